// Pointer and keyboard state for one frame. Backends and tests queue raw events; the frame
// turns them into "went down", "held" and "released" and hands pointer events to the UI.
#pragma once

#include <array>
#include <vector>

#include "platform/math/Vec.h"

namespace platform {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase;
  Vec2 position;  // screen pixels, x right, y up from the bottom-left corner
};

enum class Key { B, V, Escape, F, Space, Left, Right, Count };

class Input {
 public:
  // Raw events from a backend or a test, applied at the next frame's input step.
  void QueuePointer(PointerPhase phase, Vec2 position) { queued_.push_back({phase, position}); }
  void QueueKey(Key key, bool down) { queuedKeys_.push_back({key, down}); }

  // The input step of the frame.
  void BeginFrame();

  bool PointerHeld() const { return held_; }
  bool PointerWentDown() const { return wentDown_; }
  bool PointerReleased() const { return released_; }
  Vec2 PointerPosition() const { return position_; }
  // This frame's pointer events, in order, for the UI's handlers.
  const std::vector<PointerEvent>& FrameEvents() const { return frameEvents_; }

  bool KeyHeld(Key k) const { return keys_[static_cast<size_t>(k)]; }
  bool KeyWentDown(Key k) const { return keysDown_[static_cast<size_t>(k)]; }
  bool KeyReleased(Key k) const { return keysUp_[static_cast<size_t>(k)]; }

 private:
  struct KeyEvent {
    Key key;
    bool down;
  };
  std::vector<PointerEvent> queued_, frameEvents_;
  std::vector<KeyEvent> queuedKeys_;
  bool held_ = false, wentDown_ = false, released_ = false;
  Vec2 position_;
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> keys_{}, keysDown_{}, keysUp_{};
};

}  // namespace platform
