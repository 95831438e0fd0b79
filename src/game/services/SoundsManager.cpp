/*
 * Plays the game's shared sounds through three separate sources. One-shot effects go through
 * OneShot to otherAudioSource, the giant's flight sound is switched on and off as a source of its
 * own, and the footsteps loop sits on this object. A missing source or clip makes a call do
 * nothing.
 */
#include "game/services/SoundsManager.h"

#include "game/control/RunningPlayer.h"
#include "platform/audio/SoundSource.h"

namespace game {

void SoundsManager::OnStart() {
  // Instance finds this manager only once this has run; a manager that starts later takes the slot
  // over.
  Slot<SoundsManager>() = this;
  audioSource = GetComponent<platform::SoundSource>();
}

void SoundsManager::OneShot(const Clip& clip) {
  if (otherAudioSource && clip) otherAudioSource->PlayOneShot(clip);
}

void SoundsManager::PlayGiantAirSound() {
  // Enabling a dedicated source, instead of firing a one-shot, gives StopGiantAirSound something
  // to switch off.
  if (giantAir) giantAir->SetEnabled(true);
}

void SoundsManager::StopGiantAirSound() {
  if (giantAir) giantAir->SetEnabled(false);
}

void SoundsManager::DisableFootsteps() {
  // Mutes by volume alone, so the source stays enabled; no method of this class turns the volume
  // up again.
  if (audioSource) audioSource->SetVolume(0);
}

// Silences the footsteps loop; hammer one-shots play on the other source and go on.
void SoundsManager::StopHammerSound() {
  if (audioSource) audioSource->SetEnabled(false);
}

void SoundsManager::Reflect(platform::Fields& f) {
  f("otherAudioSource", otherAudioSource);
  f("giantAir", giantAir);
  f("audioSource", audioSource);
  f.Method("DieSound", &SoundsManager::DieSound);
  f.Method("AddSound", &SoundsManager::AddSound);
  f.Method("ButtonTriggerSound", &SoundsManager::ButtonTriggerSound);
  f.Method("PlayhammerSound", &SoundsManager::PlayhammerSound);
  f.Method("PlayGiantFootsteps", &SoundsManager::PlayGiantFootsteps);
  f.Method("GiantFightAlert", &SoundsManager::GiantFightAlert);
  f.Method("GiantThrow", &SoundsManager::GiantThrow);
  f.Method("ThrowArrow", &SoundsManager::ThrowArrow);
  f.Method("GiantFallSound", &SoundsManager::GiantFallSound);
  f.Method("GiantDeath", &SoundsManager::GiantDeath);
  f.Method("PlayFireWorkSound", &SoundsManager::PlayFireWorkSound);
  f.Method("YaySound", &SoundsManager::YaySound);
  f.Method("PlayGiantAirSound", &SoundsManager::PlayGiantAirSound);
  f.Method("StopGiantAirSound", &SoundsManager::StopGiantAirSound);
  f.Method("DisableFootsteps", &SoundsManager::DisableFootsteps);
  f.Method("StopHammerSound", &SoundsManager::StopHammerSound);
}

}  // namespace game
