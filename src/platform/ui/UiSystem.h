// The subsystem for UI layout and pointer routing.
//
// Input step: each pointer event of the frame is routed. A down goes to the topmost active,
// enabled pointer area under the pointer (highest sortOrder, then latest in hierarchy order),
// which keeps the press: the moves while held are its drags and the up is its too, wherever
// the pointer is by then. A button clicks when its press comes up inside it.
// Late frame: every rect is laid out against its parent, top-down, for hits and drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/math/Vec.h"

namespace platform {

class UiRect;
class PointerArea;
class SceneObject;

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Runtime& rt) : Subsystem(rt) {}

  void InputStep() override;
  void LateFrame(float scaledSeconds, float realSeconds) override;

  // Lays out every rect now (the input step does it too, so a press on the first frame hits).
  void Layout();
  // The area that would take a down at this point; null when none.
  PointerArea* HitTest(Vec2 screen);
  // The area holding the current press, while its object is still there.
  PointerArea* PressedArea() const;

  size_t RectCount() const { return rects_.size() - rectHoles_; }
  size_t AreaCount() const { return areas_.size() - areaHoles_; }

  // Called by rects and areas as they attach and detach.
  void AddRect(UiRect& r);
  void RemoveRect(UiRect& r);
  void AddArea(PointerArea& a);
  void RemoveArea(PointerArea& a);

 private:
  void Down(Vec2 at);
  void Drag(Vec2 at);
  void Up(Vec2 at);
  // Sends a pointer event to the active, enabled behaviours of the area's object.
  template <class Fn>
  void Send(PointerArea& area, Fn fn);
  void LayOut(UiRect& r);
  void Compact();
  template <class T, class... InStep>
  static void CompactList(std::vector<T*>& list, size_t& holes, std::vector<InStep>&... inStep);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, size_t& holes, T& t);

  std::vector<UiRect*> rects_;
  // Each rect's object, which never changes while it is registered; null in a hole.
  std::vector<SceneObject*> rectOwners_;
  std::vector<PointerArea*> areas_;
  size_t rectHoles_ = 0, areaHoles_ = 0;
  uint64_t pass_ = 0;
  Ref<PointerArea> pressed_;
};

}  // namespace platform
