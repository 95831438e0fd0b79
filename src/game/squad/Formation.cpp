#include "game/squad/Formation.h"

#include <cmath>
#include <string>

#include "game/StoreKeys.h"
#include "game/squad/RunningAgents.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace game {

void Formation::OnStart() {
  Slot<Formation>() = this;
  AddRunners(numberToStart);
}

void Formation::AddRunners(int amount) {
  platform::SceneObject& squad = Owner();
  if (runnerTemplate) {
    for (int i = 0; i < amount; ++i) {
      platform::SceneObject& copy = RT().Spawn(runnerTemplate->Owner(), &squad);
      copy.SetName("Runner_" + std::to_string(copy.SiblingIndex()));
    }
  } else if (amount > 0) {
    RT().GetLog().Warning("Formation on \"" + squad.Name() + "\" has no runnerTemplate; no runner added");
  }
  RefreshText();
}

void Formation::RefreshText() {
  if (squadAmountText) squadAmountText->SetText(std::to_string(Owner().ChildCount()));
}

float Formation::GetSquadRadius() const {
  return radiusFactor * std::sqrt(static_cast<float>(Owner().ChildCount()));
}

void Formation::OnFrame() {
  platform::ProgressStore& store = RT().Store();
  store.Write(keys::kCrowd, Owner().ChildCount());
  num = store.Read(keys::kCrowd);
  if (squadAmountText) {
    std::string text = std::to_string(num);
    if (squadAmountText->Text() != text) squadAmountText->SetText(text);
  }
  FermatSpiralPlacement();
}

void Formation::FermatSpiralPlacement() {
  platform::SceneObject& squad = Owner();
  const auto count = static_cast<size_t>(squad.ChildCount());
  if (radiusFactor != slotsRadius_ || angleFactor != slotsAngle_) {
    slots_.clear();
    slotsRadius_ = radiusFactor;
    slotsAngle_ = angleFactor;
  }
  if (slots_.size() < count) {
    const float step = angleFactor * 137.5f * 0.017453292f;
    for (size_t i = slots_.size(); i < count; ++i) {
      // Slots count from 1 so the first runner is not at the centre.
      float k = static_cast<float>(i + 1);
      float r = radiusFactor * std::sqrt(k);
      float theta = step * k;
      slots_.push_back({r * std::cos(theta), 0, r * std::sin(theta)});
    }
  }
  // A runner that did not move in the last pass would not move again while the squad is as that
  // pass left it: a settled squad is not visited at all, a settling one only where it still moves.
  const Settled now{RT().HierarchyVersion(), squad.ChildPositionsVersion(), count, slotsRadius_, slotsAngle_};
  const bool onlyMoving = settled_ && *settled_ == now;
  if (onlyMoving && moving_.empty()) return;
  // A runner that has glided as close to its slot as floats get stays where it is: writing the
  // same bits again would only tell its caches (and its children's) that it moved.
  auto place = [&](size_t i) {
    platform::SceneObject* child = squad.Child(static_cast<int>(i));
    platform::Vec3 old = child->LocalPosition();
    platform::Vec3 next = old + (slots_[i] - old) * 0.04f;
    if (platform::SameBits(next, old)) return false;
    child->SetLocalPosition(next);
    return true;
  };
  // A big squad's runners are out of the cache by the time their turn comes: ask ahead.
  constexpr size_t kAhead = 8;
  if (onlyMoving) {
    size_t kept = 0;
    for (size_t k = 0; k < moving_.size(); ++k) {
      if (k + kAhead < moving_.size())
        squad.Child(static_cast<int>(moving_[k + kAhead]))->PrefetchLocalPlacement();
      if (place(moving_[k])) moving_[kept++] = moving_[k];
    }
    moving_.resize(kept);
  } else {
    moving_.clear();
    for (size_t i = 0; i < count; ++i) {
      if (i + kAhead < count) squad.Child(static_cast<int>(i + kAhead))->PrefetchLocalPlacement();
      if (place(i)) moving_.push_back(static_cast<uint32_t>(i));
    }
  }
  // The placements above count among the squad's: a change after them shows against this.
  settled_ =
      Settled{RT().HierarchyVersion(), squad.ChildPositionsVersion(), count, slotsRadius_, slotsAngle_};
}

void Formation::Reflect(platform::Fields& f) {
  f("numberToStart", numberToStart);
  f("squadAmountText", squadAmountText);
  f("radiusFactor", radiusFactor);
  f("angleFactor", angleFactor);
  f("num", num);
  f("runnerTemplate", runnerTemplate);
  f.Method("RefreshText", &Formation::RefreshText);
}

}  // namespace game
