#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// Ends a ring-crowd fight: resumes the run, or loses the level.
class FightingManager : public platform::Behaviour {
  SQ_COMPONENT(FightingManager)
 public:
  void FightingFinishedResumeGame();
  void FightingFinishedEndGame();
  void Reflect(platform::Fields& f) override {
    f.Method("FightingFinishedResumeGame", &FightingManager::FightingFinishedResumeGame);
    f.Method("FightingFinishedEndGame", &FightingManager::FightingFinishedEndGame);
  }
};

}  // namespace game
