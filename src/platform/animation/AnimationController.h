// Drives an object's animations through named boolean parameters. The state model is kept
// small on purpose: each parameter knows how long it has been true, which is all the
// procedural poses need, and animation events call methods by name when that time passes
// their mark. Clips move things: keyframed tracks that set a position, rotation, scale or
// colour over time, started by a parameter turning true or, for a clip with no parameter,
// by the controller running. A disabled controller (or one on an inactive object) freezes
// its clips where they are and resumes them when it runs again.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vec.h"

namespace platform {

// A method called on the behaviours of the controller's object while a parameter is true.
struct AnimationEvent {
  std::string parameter;  // the boolean parameter whose true state plays the clip
  float time = 0;         // seconds after the parameter turned true
  float repeat = 0;       // period of later calls; 0 calls once per true state
  std::string method;     // listed by a behaviour with f.Method(...)
};

// What a clip track writes on its target object.
enum class ClipChannel {
  Position = 0,  // local position
  Rotation = 1,  // local Euler angles in degrees (interpolated per axis, so a key may pass 360)
  Scale = 2,     // local scale
  Colour = 3,    // colour of the object's MeshShape, SkinnedMesh and Image, whichever it has
};

// How a clip goes on past its last key.
enum class ClipWrap {
  Once = 0,      // ends on the last key
  Loop = 1,      // starts over from the first key
  PingPong = 2,  // plays backward to the first key, then forward again
};

struct Keyframe {
  float time = 0;  // seconds from the clip's start; keys in increasing time
  Vec3 value;
};

struct ClipTrack {
  ClipChannel channel = ClipChannel::Position;
  // The target: a child of the controller's object by name, "a/b" for a grandchild; empty is
  // the controller's own object.
  std::string target{};
  std::vector<Keyframe> keys{};
  // Keys are offsets added to (for Scale: factors multiplying) the value the target had when
  // the clip started.
  bool relative = false;
};

struct AnimationClip {
  std::string name{};
  // The boolean parameter whose true state plays the clip (from its start each time it turns
  // true; held where it is while false). Empty: the default clip, playing whenever the
  // controller runs.
  std::string parameter{};
  ClipWrap wrap = ClipWrap::Once;
  std::vector<ClipTrack> tracks{};
};

// A track's value at a time in the clip (linear between keys; before the first key, the first).
Vec3 SampleTrack(const ClipTrack& track, float time, ClipWrap wrap);
// The time of the clip's last key over all its tracks.
float ClipDuration(const AnimationClip& clip);

class AnimationController final : public Component {
  SQ_COMPONENT(AnimationController)

 public:
  AnimationController() = default;
  // A copy starts detached, with the source's clocks as they read now.
  AnimationController(const AnimationController& o);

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

  // Adds a clip; false, with a log line naming the object, when its name is empty or taken, a
  // track has no keys, or key times are not finite, >= 0 and increasing.
  bool AddClip(AnimationClip clip);
  const std::vector<AnimationClip>& Clips() const { return clips_; }
  // Restarts a clip from its start now, whatever starts it otherwise; false for an unknown name.
  bool Play(std::string_view clip);
  // Stops a clip where it is until its parameter turns true again (or Play).
  void Stop(std::string_view clip);
  // Whether a clip is playing: started and not stopped since (a parameter clip stops when its
  // parameter turns false). A Once clip stops at its end, after writing its last keys, so what
  // it moved may be moved by others afterwards.
  bool IsPlaying(std::string_view clip) const;
  // Seconds the clip has played since it started (frozen while the controller is off).
  float ClipTime(std::string_view clip) const;

  // Advances the clocks of the true parameters and fires the events that came due.
  // The animation system calls it each late frame while the controller is active and enabled.
  // Then samples the playing clips and writes their tracks.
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
  void OnEnable() override;
  void OnDisable() override;
  const Parameter* Find(std::string_view name) const;
  Parameter* Find(std::string_view name);
  void Rearm(size_t eventIndex, const Parameter& p);
  void Fire(size_t eventIndex);
  std::string Describe() const;

  struct ClipState {
    bool playing = false;
    bool started = false;  // a default clip has begun once
    float time = 0;
    std::vector<Vec3> base;  // each relative track's value at the start
  };
  size_t ClipIndex(std::string_view name) const;  // Clips().size() when there is none
  void StartClip(size_t clipIndex);
  void AdvanceClips(float seconds);
  void ApplyClip(size_t clipIndex);

  // One late-frame pass of the system: the clocks already hold its seconds.
  void RunPass(float seconds);
  // Plays the clips and fires the events that came due.
  void Step(float seconds);
  // Adds the seconds of the passes not yet counted to the true parameters' clocks.
  void SettleClocks() const;
  void StopClocks();
  // Tells the system whether passes have work for this controller beyond its clocks.
  void RefreshBusy();
  bool NeedsPasses() const;

  // Settled lazily while the clocks run, hence mutable: reading a clock brings it up to date.
  mutable std::vector<Parameter> params_;
  std::vector<AnimationClip> clips_;
  std::vector<ClipState> clipStates_;
  std::vector<AnimationEvent> events_;
  std::vector<EventState> eventStates_;
  size_t systemIndex_ = 0;            // slot in the animation system's list while attached
  bool clocksRunning_ = false;        // active and enabled in a runtime: passes count
  mutable uint64_t settledPass_ = 0;  // passes of the system already added to the clocks
};

}  // namespace platform
