#include "game/control/PinnedLabelSpacing.h"

#include <algorithm>
#include <vector>

#include "game/control/FollowWorldForEnemy.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {
struct Placed {
  platform::UiRect* rect;
  platform::Vec2 half;  // half the text's extent
  platform::Vec3 at;
};

// The extent of a short one-line value at its size: what must stay clear, not the rectangle.
platform::Vec2 HalfExtent(const platform::TextLabel& label) {
  float size = static_cast<float>(label.fontSize);
  float chars = static_cast<float>(std::max<size_t>(1, label.PlainText().size()));
  return {size * 0.32f * chars + 6, size * 0.55f};
}

bool Overlap(const Placed& a, const Placed& b) {
  return std::abs(a.at.x - b.at.x) < a.half.x + b.half.x && std::abs(a.at.y - b.at.y) < a.half.y + b.half.y;
}
}  // namespace

void PinnedLabelSpacing::OnFrame() {
  const float width = static_cast<float>(RT().Screen().width);
  const float height = static_cast<float>(RT().Screen().height);
  std::vector<Placed> placed;
  for (FollowWorldForEnemy* f : FollowWorldForEnemy::Enabled(RT())) {
    if (!f->IsActiveAndEnabled()) continue;
    platform::UiRect* rect = f->Rect();
    platform::TextLabel* label = f->Label();
    if (!rect || !label || label->Text().empty()) continue;
    Placed p{rect, HalfExtent(*label), rect->ScreenPosition()};
    if (p.at.z < 0) continue;  // behind the camera: not drawn
    p.at.x = std::clamp(p.at.x, sideMargin + p.half.x,
                        std::max(sideMargin + p.half.x, width - sideMargin - p.half.x));
    p.at.y = std::min(p.at.y, height - topBar - p.half.y);
    // Down past every earlier label it would cover, as often as that takes.
    for (bool moved = true; moved;) {
      moved = false;
      for (const Placed& q : placed)
        if (Overlap(p, q)) {
          p.at.y = q.at.y - q.half.y - p.half.y - 2;
          moved = true;
        }
    }
    if (rect->ScreenPosition() != p.at) rect->SetScreenPosition(p.at);
    placed.push_back(p);
  }
}

void PinnedLabelSpacing::Reflect(platform::Fields& f) {
  f("topBar", topBar);
  f("sideMargin", sideMargin);
}

}  // namespace game
