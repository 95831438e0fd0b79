// Drives an object's animations through named boolean parameters. The state model is kept
// small on purpose: each parameter knows how long it has been true, which is all the
// procedural poses need, and animation events call methods by name when that time passes
// their mark.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform {

// A method called on the behaviours of the controller's object while a parameter is true.
struct AnimationEvent {
  std::string parameter;  // the boolean parameter whose true state plays the clip
  float time = 0;         // seconds after the parameter turned true
  float repeat = 0;       // period of later calls; 0 calls once per true state
  std::string method;     // listed by a behaviour with f.Method(...)
};

class AnimationController final : public Component {
  SQ_COMPONENT(AnimationController)

 public:
  AnimationController() = default;

  // Setting a parameter to the value it has changes nothing; turning it true restarts its clock.
  void SetBool(std::string_view name, bool value);
  // False for a parameter never set.
  bool GetBool(std::string_view name) const;
  // Seconds of scaled time the parameter has been true while the controller ran; 0 when false.
  float TimeInState(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }
  std::vector<std::string> ParameterNames() const;

  // Adds an event; false, with a log line naming the object, when its times or names are unusable.
  bool AddEvent(AnimationEvent e);
  const std::vector<AnimationEvent>& Events() const { return events_; }
  void ClearEvents();

  // Advances the clocks of the true parameters and fires the events that came due.
  // The animation system calls it each late frame while the controller is active and enabled.
  void Advance(float seconds);

 private:
  friend class AnimationSystem;
  static constexpr float kNever = std::numeric_limits<float>::infinity();
  struct Parameter {
    std::string name;
    bool value = false;
    float time = 0;
  };
  struct EventState {
    float nextDue = 0;
    bool missingReported = false;
  };

  void OnAttach() override;
  void OnDetach() override;
  const Parameter* Find(std::string_view name) const;
  Parameter* Find(std::string_view name);
  void Rearm(size_t eventIndex, const Parameter& p);
  void Fire(size_t eventIndex);
  std::string Describe() const;

  std::vector<Parameter> params_;
  std::vector<AnimationEvent> events_;
  std::vector<EventState> eventStates_;
  size_t systemIndex_ = 0;  // slot in the animation system's list while attached
};

}  // namespace platform
