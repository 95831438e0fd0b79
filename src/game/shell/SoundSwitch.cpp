/*
 * Keeps the master volume and the two buttons in step with the stored mute flag. Each button
 * writes the flag and then calls Apply, which sets the volume and refreshes the buttons; the frame
 * update refreshes only the buttons.
 */
#include "game/shell/SoundSwitch.h"

#include "game/StoreKeys.h"
#include "game/util/Refs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/ProgressStore.h"

namespace game {

void SoundSwitch::OnStart() {
  Apply();
}

void SoundSwitch::OnFrame() {
  bool shown = shownWith && shownWith->ActiveInHierarchy();
  bool muted = RT().Store().Read(keys::kSoundMuted) == 1;
  // SetActive is called only on a change. When shownWith is unset or inactive, both buttons are
  // hidden whatever the flag says.
  if (onButton && onButton->ActiveSelf() != (shown && !muted)) onButton->SetActive(shown && !muted);
  if (offButton && offButton->ActiveSelf() != (shown && muted)) offButton->SetActive(shown && muted);
}

void SoundSwitch::SoundOn() {
  RT().Store().Write(keys::kSoundMuted, 0);
  Apply();
}

void SoundSwitch::SoundOff() {
  RT().Store().Write(keys::kSoundMuted, 1);
  Apply();
}

void SoundSwitch::Apply() {
  RT().Audio().SetMasterVolume(RT().Store().Read(keys::kSoundMuted) == 1 ? 0.0f : 1.0f);
  OnFrame();
}

void SoundSwitch::Reflect(platform::Fields& f) {
  f("onButton", onButton);
  f("offButton", offButton);
  f("shownWith", shownWith);
  f.Method("SoundOn", &SoundSwitch::SoundOn);
  f.Method("SoundOff", &SoundSwitch::SoundOff);
}

}  // namespace game
