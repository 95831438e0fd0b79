/*
 * Places a label over the anchor picked at start by the stored level index, and keeps a shared
 * roster of the enabled labels. Enabling and disabling maintain that roster, which Enabled() turns
 * into a plain list for callers that need a stable order.
 */
#include "game/control/FollowWorldForEnemy.h"

#include <algorithm>

#include "game/StoreKeys.h"
#include "platform/render/Camera.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {
// Shared through the runtime by all these labels; numbering starts at 1 because 0 marks a label
// never enabled.
struct Roster {
  uint64_t nextSequence = 1;
  struct Entry {
    uint64_t sequence;
    platform::Ref<FollowWorldForEnemy> label;
  };
  std::vector<Entry> entries;  // ascending sequence
};
}  // namespace

void FollowWorldForEnemy::OnEnable() {
  auto& roster = RT().Shared<Roster>();
  if (firstEnabled_ == 0) firstEnabled_ = roster.nextSequence++;
  // A label enabled again returns to its old place: with 1 and 3 listed, number 2 goes between
  // them.
  auto at = std::lower_bound(roster.entries.begin(), roster.entries.end(), firstEnabled_,
                             [](const Roster::Entry& e, uint64_t s) { return e.sequence < s; });
  roster.entries.insert(at, {firstEnabled_, this});
}

void FollowWorldForEnemy::OnDisable() {
  auto& entries = RT().Shared<Roster>().entries;
  // Also drops entries whose label no longer exists.
  std::erase_if(entries, [&](const Roster::Entry& e) { return !e.label || e.label.Get() == this; });
}

std::vector<FollowWorldForEnemy*> FollowWorldForEnemy::Enabled(platform::Runtime& rt) {
  std::vector<FollowWorldForEnemy*> out;
  for (const auto& e : rt.Shared<Roster>().entries)
    if (FollowWorldForEnemy* f = e.label.Get()) out.push_back(f);
  return out;
}

void FollowWorldForEnemy::OnStart() {
  cam = platform::Camera::Main(RT());
  int v = RT().Store().Read(keys::kLevelId);
  // A level index outside 0 to 19 falls back to the first anchor, but one within that range and
  // past the list's end leaves no anchor, and OnFrame then does nothing.
  size_t index = v >= 0 && v <= 19 ? static_cast<size_t>(v) : 0;
  lookAt = index < offsetsLevels.size() ? offsetsLevels[index] : nullptr;
}

platform::UiRect* FollowWorldForEnemy::Rect() {
  return rect_.Of(Owner());
}

platform::TextLabel* FollowWorldForEnemy::Label() {
  return label_.Of(Owner());
}

void FollowWorldForEnemy::OnFrame() {
  platform::UiRect* rect = Rect();
  if (!lookAt || !cam || !rect) return;
  platform::Vec3 target = cam->WorldToScreen(lookAt->Position() + offset);
  if (rect->ScreenPosition() != target) rect->SetScreenPosition(target);
}

void FollowWorldForEnemy::Reflect(platform::Fields& f) {
  f("lookAt", lookAt);
  f("offset", offset);
  f("offsetsLevels", offsetsLevels);
  f("cam", cam);
}

}  // namespace game
