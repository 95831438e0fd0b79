// The player's squad: the children of its object are the runners. It spawns runners, draws them
// onto a Fermat spiral every frame, and shows and stores the squad size.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}

namespace game {

class RunningAgents;

class Formation : public platform::Behaviour {
  SQ_COMPONENT(Formation)
 public:
  static Formation* Instance(platform::Runtime& rt) { return rt.Slot<Formation>().Get(); }

  int numberToStart = 0;
  platform::Ref<platform::TextLabel> squadAmountText;
  float radiusFactor = 0.3f;
  float angleFactor = 1;
  int num = 0;
  platform::Ref<RunningAgents> runnerTemplate;

  void OnStart() override;
  void OnFrame() override;
  // Spawns `amount` runners as the last children of the squad object (none for 0 or less).
  void AddRunners(int amount);
  void RefreshText();
  float GetSquadRadius() const;
  void Reflect(platform::Fields& f) override;

 private:
  void FermatSpiralPlacement();

  // The spiral's slots depend only on the index and the two factors: computed once, not per
  // runner per frame.
  std::vector<platform::Vec3> slots_;
  float slotsRadius_ = 0, slotsAngle_ = 0;
  // What the squad was like right after the last pass, and the runners that pass moved (in
  // order). While the squad is still like that, nobody else placed a runner, none came or went
  // and the slots hold: every other runner was left where the glide keeps it, and would be left
  // again, so only those need visiting.
  struct Settled {
    uint64_t hierarchy;
    uint32_t positions;
    size_t count;
    float radius, angle;
    bool operator==(const Settled&) const = default;
  };
  std::optional<Settled> settled_;
  std::vector<uint32_t> moving_;
};

}  // namespace game
