#include "game/control/FollowWorldSized.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {
// Smaller text is a smudge, not a number.
constexpr float kSmallestReadable = 3;
// Taller than a sixth of the screen, a value is no longer a label on the track.
constexpr float kLargestShare = 1.0f / 6;
}  // namespace

void FollowWorldSized::OnStart() {
  cam = platform::Camera::Main(RT());
}

void FollowWorldSized::OnFrame() {
  platform::UiRect* rect = rect_.Of(Owner());
  platform::TextLabel* label = label_.Of(Owner());
  if (!lookAt || !cam || !rect || !label) return;
  platform::Vec3 at = lookAt->Position() + offset;
  platform::Vec3 screen = cam->WorldToScreen(at);
  float size = std::fabs(cam->WorldToScreen(at + platform::Vec3{0, worldHeight, 0}).y - screen.y);
  // A label passing the camera would grow to cover the whole view: it is gone by then.
  float largest = static_cast<float>(RT().Screen().height) * kLargestShare;
  bool shown = screen.z > cam->nearClip && size >= kSmallestReadable && size <= largest;
  if (label->IsEnabled() != shown) label->SetEnabled(shown);
  if (!shown) return;
  rect->SetScreenPosition(screen);
  // Room for a short value on one line.
  rect->sizeDelta = {size * 8, size * 2};
  label->fontSize = std::max(1, static_cast<int>(std::lround(size)));
}

void FollowWorldSized::Reflect(platform::Fields& f) {
  f("lookAt", lookAt);
  f("offset", offset);
  f("worldHeight", worldHeight);
  f("cam", cam);
}

}  // namespace game
