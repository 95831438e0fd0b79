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
  const float step = angleFactor * 137.5f * 0.017453292f;
  platform::SceneObject& squad = Owner();
  for (int i = 0; i < squad.ChildCount(); ++i) {
    platform::SceneObject* child = squad.Child(i);
    // Slots count from 1 so the first runner is not at the centre.
    float k = static_cast<float>(i + 1);
    float r = radiusFactor * std::sqrt(k);
    float theta = step * k;
    platform::Vec3 target{r * std::cos(theta), 0, r * std::sin(theta)};
    platform::Vec3 old = child->LocalPosition();
    child->SetLocalPosition(old + (target - old) * 0.04f);
  }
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
