// The shared sound manager: one-shot effects on one source, plus the giant's flight sound and
// the squad's footsteps loop.
#pragma once

#include <memory>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"

namespace game {

// Gives the game named sound calls that other behaviours reach through Instance. Each one-shot
// method only picks a clip and leaves playback to OneShot, so the checks for a missing source or
// clip sit in one place. The looped sounds have their own sources and are controlled by volume or
// by enabling them.
class SoundsManager : public platform::Behaviour {
  SQ_COMPONENT(SoundsManager)
 public:
  using Clip = std::shared_ptr<const platform::SoundClip>;
  // Callers have to test the result for null, as no manager is registered before its OnStart.
  static SoundsManager* Instance(platform::Runtime& rt) { return rt.Slot<SoundsManager>().Get(); }

  platform::Ref<platform::SoundSource> otherAudioSource;
  Clip onDie, onAdd, buttonTrigger, playGiantFootsteps, fireworks, giantThrowSound, giantAlertSound,
      giantFall, giantDeath;
  platform::Ref<platform::SoundSource> giantAir;
  Clip throwArrow, yay, hammer;
  // The footsteps source; OnStart overwrites whatever was assigned here with the source on the
  // manager's own object.
  platform::Ref<platform::SoundSource> audioSource;

  void OnStart() override;
  void DieSound() { OneShot(onDie); }
  void AddSound() { OneShot(onAdd); }
  void ButtonTriggerSound() { OneShot(buttonTrigger); }
  void PlayhammerSound() { OneShot(hammer); }
  void PlayGiantFootsteps() { OneShot(playGiantFootsteps); }
  void GiantFightAlert() { OneShot(giantAlertSound); }
  void GiantThrow() { OneShot(giantThrowSound); }
  void ThrowArrow() { OneShot(throwArrow); }
  void GiantFallSound() { OneShot(giantFall); }
  void GiantDeath() { OneShot(giantDeath); }
  void PlayFireWorkSound() { OneShot(fireworks); }
  void YaySound() { OneShot(yay); }
  void PlayGiantAirSound();
  void StopGiantAirSound();
  void DisableFootsteps();
  void StopHammerSound();
  void Reflect(platform::Fields& f) override;

 private:
  // Silently skips a clip that was not assigned.
  void OneShot(const Clip& clip);
};

}  // namespace game
