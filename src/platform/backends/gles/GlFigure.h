// Characters drawn as little jointed figures: a pose per animation state, computed as a
// procedural cycle, blended by weights that follow the controller's boolean parameters, and
// turned into the shapes that draw it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/backends/gles/GlMath.h"
#include "platform/math/Vec.h"
#include "platform/render/MeshShape.h"

namespace platform {

class AnimationController;

// In the order they are layered: a later state drawn over an earlier one wins as it blends in.
enum class FigureState { Idle, Walk, Run, Fire, Attack, Throw, Jump, Die, Count };
inline constexpr size_t kFigureStates = static_cast<size_t>(FigureState::Count);
// The controller parameter that drives each state ("isIdle", "isRunning"...).
const char* FigureParameter(FigureState s);

// Joint angles in degrees. Limb pitch is positive forward; knees bend back, elbows forward.
struct FigurePose {
  float hipL = 0, hipR = 0, kneeL = 0, kneeR = 0;
  float shoulderL = 0, shoulderR = 0, spreadL = 8, spreadR = 8, elbowL = 10, elbowR = 10;
  float lean = 0;   // torso pitch forward
  float twist = 0;  // torso yaw
  float lift = 0;   // body height above the ground, in figure units
  float fall = 0;   // whole body tipped backward about the feet; 90 lies flat
};

FigurePose Blend(const FigurePose& a, const FigurePose& b, float weight);
// The pose of one state: `stateTime` is how long the state has been on (one-shot states
// play out on it), `cycleTime` a running clock for the loops.
FigurePose StatePose(FigureState s, float stateTime, float cycleTime);

// Follows a controller's parameters, blending each state in and out over kBlendSeconds.
class FigureAnimator {
 public:
  static constexpr float kBlendSeconds = 0.15f;

  explicit FigureAnimator(float phase = 0) : cycle_(phase) {}
  // `active` and `stateTime` per state, from the controller; `seconds` of scaled time.
  void Update(const std::array<bool, kFigureStates>& active,
              const std::array<float, kFigureStates>& stateTime, float seconds);
  // Reads the parameters from a controller (none: idle).
  void Update(const AnimationController* controller, float seconds);
  float Weight(FigureState s) const { return weights_[static_cast<size_t>(s)]; }
  FigurePose Pose() const;

 private:
  std::array<float, kFigureStates> weights_{1, 0, 0, 0, 0, 0, 0, 0};
  std::array<float, kFigureStates> times_{};
  float cycle_ = 0;
};

struct FigurePart {
  ShapeKind kind;
  Mat4 model;
  Vec3 colour;
  bool skin = false;  // head and hands keep their colour under any material
};

// Where a figure carries props, as frames in the same space as its parts: a hand's frame has
// +y along the forearm away from the elbow (a weapon held in it points that way), the head's
// sits on the crown, the back's between the shoulder blades facing back.
struct FigureSockets {
  Mat4 handRight, handLeft, head, back;
};

// A figure about 1.4 units tall at scale 1, feet at the origin of `root`, facing +z.
// Appends its parts (torso, head, four limbs in two segments each) to `out`.
void BuildFigure(const FigurePose& pose, const Mat4& root, Vec3 colour, std::vector<FigurePart>& out,
                 FigureSockets* sockets = nullptr);
inline constexpr size_t kFigurePartCount = 10;

}  // namespace platform
