// An engine subsystem driven by the frame (physics, navigation, animation, audio, UI, render).
#pragma once

namespace platform {

class Runtime;

class Subsystem {
 public:
  explicit Subsystem(Runtime& rt) : rt_(rt) {}
  virtual ~Subsystem() = default;
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;

  // After the behaviours' OnPhysicsStep, once per physics step.
  virtual void PhysicsStep(float stepSeconds) { (void)stepSeconds; }
  // The input step: pointer events are routed here.
  virtual void InputStep() {}
  // After delayed calls: animation, agents, camera, layout, drawing. Scaled and real seconds.
  virtual void LateFrame(float scaledSeconds, float realSeconds) { (void)scaledSeconds, (void)realSeconds; }

 protected:
  Runtime& rt_;
};

}  // namespace platform
