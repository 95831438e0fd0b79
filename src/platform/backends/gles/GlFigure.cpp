/*
 * Turns animation state flags into the capsules and spheres of a jointed figure.
 * FigureAnimator::Update moves the blend weights and clocks, Pose layers the weighted StatePose
 * results into one set of joint angles, and BuildFigure converts those angles into part matrices
 * and prop frames. StatePose, Blend and BuildFigure keep no state of their own and work from their
 * arguments alone. Looping states read the running clock, while Throw and Die read the time in
 * state and hold their final pose.
 */
#include "platform/backends/gles/GlFigure.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationController.h"

namespace platform {

namespace {
constexpr float kTau = 2 * kPi;

// Eases from 0 at e0 to 1 at e1 with zero slope at both ends, and holds those values outside the
// range. e0 and e1 must differ, since their difference is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
float Mix(float a, float b, float w) {
  return a + (b - a) * w;
}

// The rotation that turns +y onto `to` (both unit length).
Quat FromUp(Vec3 to) {
  Vec3 up{0, 1, 0};
  float d = Dot(up, to);
  // Near straight down both the cross product and 1 + d approach zero, which leaves nothing to
  // normalise, so a fixed half turn is used.
  if (d < -0.9999f) return {1, 0, 0, 0};  // straight down: half a turn about x
  Vec3 c = Cross(up, to);
  // The cross product has length sin(angle) and w is 1 + cos(angle); normalised, that is the
  // half-angle quaternion, with no trigonometry needed. For +x, d is 0 and the result is a quarter
  // turn about -z.
  return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

// A limb direction from its pitch (forward positive) and its spread away from the body.
Vec3 LimbDir(float pitchDeg, float spreadDeg, float side) {
  float p = pitchDeg * kDegToRad, s = spreadDeg * kDegToRad;
  // Pitch 0 with spread 0 gives (0, -1, 0), a hanging limb; pitch 90 gives (0, 0, 1), straight
  // ahead. Spread moves the limb towards x on the given side.
  return Vec3{side * std::sin(s), -std::cos(p) * std::cos(s), std::sin(p) * std::cos(s)}.Normalized();
}

void Segment(const Mat4& frame, Vec3 from, Vec3 dir, float length, float thick, Vec3 colour,
             std::vector<FigurePart>& out) {
  // The shape is centred halfway along the limb and lengthened by its thickness, so that
  // neighbouring segments overlap at the joint instead of leaving a gap.
  Mat4 local = Mat4::Trs(from + dir * (length * 0.5f), FromUp(dir), {thick, length + thick, thick});
  out.push_back({ShapeKind::Capsule, frame * local, colour});
}
// A held prop's frame at the hand: +y across the forearm, turned a quarter up from it about the
// figure's sideways axis (forward while the arm hangs), +z along the forearm.
Mat4 HandFrame(Vec3 at, Vec3 fore) {
  // For a hanging forearm (0, -1, 0) this gives (0, 0, 1). The forearm must not point purely along
  // x: y would then be parallel to it and the cross product below would be zero.
  Vec3 y = Vec3{fore.x, fore.z, -fore.y}.Normalized();
  Vec3 x = Cross(y, fore).Normalized();
  // Recomputed from x and y so the axes stay perpendicular; it equals the forearm direction
  // exactly when that has no sideways part.
  Vec3 z = Cross(x, y);
  Mat4 r;
  const Vec3 cols[4] = {x, y, z, at};
  for (int c = 0; c < 4; ++c) {
    r.At(0, c) = cols[c].x;
    r.At(1, c) = cols[c].y;
    r.At(2, c) = cols[c].z;
  }
  return r;
}
}  // namespace

const char* FigureParameter(FigureState s) {
  switch (s) {
    case FigureState::Idle:
      return "isIdle";
    case FigureState::Walk:
      return "isWalking";
    case FigureState::Run:
      return "isRunning";
    case FigureState::Fire:
      return "isFiring";
    case FigureState::Attack:
      return "isAttacking";
    case FigureState::Throw:
      return "isThrowing";
    case FigureState::Jump:
      return "isJumping";
    // Die shares the final return with Count, so the result is a valid string for every
    // enumerator.
    case FigureState::Die:
    case FigureState::Count:
      break;
  }
  return "isDying";
}

// Plain linear mixing: weight 0 gives a, 1 gives b. A field added to FigurePose must be added here
// too, or it falls back to its default whenever poses are blended.
FigurePose Blend(const FigurePose& a, const FigurePose& b, float w) {
  FigurePose r;
  r.hipL = Mix(a.hipL, b.hipL, w), r.hipR = Mix(a.hipR, b.hipR, w);
  r.kneeL = Mix(a.kneeL, b.kneeL, w), r.kneeR = Mix(a.kneeR, b.kneeR, w);
  r.shoulderL = Mix(a.shoulderL, b.shoulderL, w), r.shoulderR = Mix(a.shoulderR, b.shoulderR, w);
  r.spreadL = Mix(a.spreadL, b.spreadL, w), r.spreadR = Mix(a.spreadR, b.spreadR, w);
  r.elbowL = Mix(a.elbowL, b.elbowL, w), r.elbowR = Mix(a.elbowR, b.elbowR, w);
  r.lean = Mix(a.lean, b.lean, w), r.twist = Mix(a.twist, b.twist, w);
  r.lift = Mix(a.lift, b.lift, w), r.fall = Mix(a.fall, b.fall, w);
  return r;
}

FigurePose StatePose(FigureState s, float t, float c) {
  FigurePose p;
  switch (s) {
    case FigureState::Idle: {
      float breathe = std::sin(kTau * 0.5f * c);
      p.spreadL = p.spreadR = 8 + 3 * breathe;
      p.lean = 2 * breathe;
      break;
    }
    case FigureState::Walk: {
      float w = std::sin(kTau * 1.6f * c);
      p.hipL = 25 * w, p.hipR = -25 * w;
      // A knee bends only while its own leg is pitched back: at w = -1 the left hip is at -25 and
      // the left knee at 25, while the right knee stays straight.
      p.kneeL = 25 * std::max(0.0f, -w), p.kneeR = 25 * std::max(0.0f, w);
      p.shoulderL = -20 * w, p.shoulderR = 20 * w;
      p.elbowL = p.elbowR = 20;
      p.lift = 0.02f * std::fabs(w);
      break;
    }
    case FigureState::Run: {
      float w = std::sin(kTau * 2.6f * c);
      p.hipL = 45 * w, p.hipR = -45 * w;
      p.kneeL = 15 + 65 * std::max(0.0f, -w), p.kneeR = 15 + 65 * std::max(0.0f, w);
      p.shoulderL = -50 * w, p.shoulderR = 50 * w;
      p.elbowL = p.elbowR = 85;
      p.lean = 14;
      // The cosine peaks when the sine is zero, so the body is highest as the legs pass each
      // other.
      p.lift = 0.06f * std::fabs(std::cos(kTau * 2.6f * c));
      break;
    }
    case FigureState::Fire: {
      // Bow held out in front; the drawing hand pulls back and lets go about once a second.
      float draw = Smooth(0, 0.7f, std::fmod(c, 1.1f));
      p.shoulderL = 90, p.spreadL = 5, p.elbowL = 0;
      p.shoulderR = 85, p.spreadR = 10, p.elbowR = 30 + 100 * draw;
      p.twist = 25;
      break;
    }
    case FigureState::Attack: {
      float swing = 0.5f + 0.5f * std::sin(kTau * 3 * c);
      p.shoulderR = -50 + 170 * swing, p.elbowR = 20;
      p.shoulderL = 40 - 60 * swing, p.elbowL = 60;
      p.lean = 18, p.hipL = 20, p.hipR = -15, p.kneeL = 20, p.kneeR = 25;
      p.twist = -20 + 40 * swing;
      break;
    }
    case FigureState::Throw: {
      // Wind up behind, then bring the arm over the top and follow through.
      float wind = Smooth(0, 0.3f, t), release = Smooth(0.3f, 0.55f, t);
      // The second Mix starts from wherever the wind-up has got to: the shoulder is at -120 at 0.3
      // s, 15 at 0.425 s and 150 from 0.55 s on.
      p.shoulderR = Mix(-120 * wind, 150, release), p.elbowR = Mix(40, 5, release);
      p.shoulderL = Mix(30, -20, release);
      p.lean = Mix(-10 * wind, 25, release);
      p.twist = Mix(-35 * wind, 20, release);
      p.hipL = 25, p.hipR = -20, p.kneeR = 20;
      break;
    }
    case FigureState::Jump: {
      // The absolute sine gives 1.4 hops per second. Hips and knees are fully bent at ground level
      // and straight at the top.
      float hop = std::fabs(std::sin(kPi * 1.4f * c));
      p.lift = 0.45f * hop;
      p.shoulderL = p.shoulderR = 160 + 15 * hop;
      p.spreadL = p.spreadR = 25;
      p.elbowL = p.elbowR = 15;
      p.kneeL = p.kneeR = 60 * (1 - hop);
      p.hipL = p.hipR = 35 * (1 - hop);
      break;
    }
    case FigureState::Die: {
      float down = Smooth(0, 0.55f, t);
      p.fall = 90 * down;
      // The body tips about its feet, which would leave its centre line at ground level; 0.12 is
      // half the torso's depth of 0.24 in BuildFigure.
      p.lift = 0.12f * down;
      p.spreadL = p.spreadR = 8 + 55 * down;
      p.shoulderL = p.shoulderR = 40 * down;
      p.kneeL = 10 + 20 * down, p.kneeR = 10;
      p.hipL = 15 * down;
      break;
    }
    case FigureState::Count:
      break;
  }
  return p;
}

void FigureAnimator::Update(const std::array<bool, kFigureStates>& active,
                            const std::array<float, kFigureStates>& stateTime, float seconds) {
  // A negative step would run the clock backwards and reverse the fades.
  seconds = std::max(0.0f, seconds);
  cycle_ += seconds;
  bool any = false;
  for (size_t i = 1; i < kFigureStates; ++i) any = any || active[i];
  // A 0.03 s update moves each weight by 0.2; one of 0.15 s or more completes a fade at once.
  float step = seconds / kBlendSeconds;
  for (size_t i = 0; i < kFigureStates; ++i) {
    // Idle is the rest pose: on when asked for, or when nothing else is.
    bool on = i == 0 ? (active[0] || !any) : active[i];
    weights_[i] = std::clamp(weights_[i] + (on ? step : -step), 0.0f, 1.0f);
    // A state fading out keeps the time it reached, so a fall does not spring back up.
    if (on) times_[i] = stateTime[i];
  }
}

void FigureAnimator::Update(const AnimationController* controller, float seconds) {
  // Zeroed flags make a null controller read as no active state, which turns idle on.
  std::array<bool, kFigureStates> active{};
  std::array<float, kFigureStates> times{};
  if (controller)
    for (size_t i = 0; i < kFigureStates; ++i) {
      const char* name = FigureParameter(static_cast<FigureState>(i));
      active[i] = controller->GetBool(name);
      times[i] = controller->TimeInState(name);
    }
  Update(active, times, seconds);
}

// Idle is the base at full strength whatever its weight, and later states are laid over it in enum
// order. With Run at 1 and Jump at 0.5 the result is halfway between the two; Die at 1 hides
// everything below it.
FigurePose FigureAnimator::Pose() const {
  FigurePose pose = StatePose(FigureState::Idle, times_[0], cycle_);
  for (size_t i = 1; i < kFigureStates; ++i)
    if (weights_[i] > 0)
      pose = Blend(pose, StatePose(static_cast<FigureState>(i), times_[i], cycle_), weights_[i]);
  return pose;
}

void BuildFigure(const FigurePose& p, const Mat4& root, Vec3 colour, std::vector<FigurePart>& out,
                 FigureSockets* sockets) {
  // Thigh plus shin is 0.66, just under the hip height; changing one without the others lifts the
  // feet or sinks them.
  constexpr float kHip = 0.68f, kThigh = 0.34f, kShin = 0.32f, kUpperArm = 0.25f, kForearm = 0.24f;
  Vec3 dark = colour * 0.7f;
  Vec3 skin{0.98f, 0.82f, 0.68f};
  // The lift stands outside the fall rotation, so it stays along the root's up axis even when the
  // body lies flat.
  Mat4 body = root * Mat4::Translation({0, p.lift, 0}) * Mat4::Rotation(Quat::AngleAxis(-p.fall, {1, 0, 0}));
  Mat4 pelvis = body * Mat4::Translation({0, kHip, 0}) * Mat4::Rotation(Quat::AngleAxis(p.twist, {0, 1, 0})) *
                Mat4::Rotation(Quat::AngleAxis(p.lean, {1, 0, 0}));
  out.push_back({ShapeKind::Capsule, pelvis * Mat4::Trs({0, 0.22f, 0}, {}, {0.34f, 0.5f, 0.24f}), colour});
  out.push_back(
      {ShapeKind::Sphere, pelvis * Mat4::Trs({0, 0.58f, 0}, {}, {0.28f, 0.28f, 0.28f}), skin, true});
  if (sockets) {
    sockets->head = pelvis * Mat4::Translation({0, 0.58f, 0});
    // Facing back, between the shoulder blades: +z of the frame points away from the body.
    sockets->back = pelvis * Mat4::Trs({0, 0.32f, -0.13f}, Quat::AngleAxis(180, {0, 1, 0}), {1, 1, 1});
  }
  // Hips sit on the body, not the leaning torso, so a lean bends at the waist.
  Mat4 hips = body * Mat4::Translation({0, kHip, 0});
  // Each side appends thigh, shin, upper arm and forearm; with torso and head that makes the ten
  // parts of kFigurePartCount.
  for (int side = -1; side <= 1; side += 2) {
    bool left = side < 0;
    float hip = left ? p.hipL : p.hipR, knee = left ? p.kneeL : p.kneeR;
    Vec3 at{side * 0.09f, 0, 0};
    Vec3 thigh = LimbDir(hip, 3, static_cast<float>(side));
    Segment(hips, at, thigh, kThigh, 0.13f, dark, out);
    // Knees bend back, so the knee angle is subtracted: hip -25 with knee 25 puts the shin at -50.
    // The elbow is added to the shoulder instead.
    Segment(hips, at + thigh * kThigh, LimbDir(hip - knee, 3, static_cast<float>(side)), kShin, 0.11f, dark,
            out);

    float shoulder = left ? p.shoulderL : p.shoulderR, spread = left ? p.spreadL : p.spreadR;
    float elbow = left ? p.elbowL : p.elbowR;
    Vec3 sAt{side * 0.2f, 0.4f, 0};
    Vec3 upper = LimbDir(shoulder, spread, static_cast<float>(side));
    Segment(pelvis, sAt, upper, kUpperArm, 0.1f, colour, out);
    Vec3 elbowAt = sAt + upper * kUpperArm;
    Vec3 fore = LimbDir(shoulder + elbow, spread, static_cast<float>(side));
    Segment(pelvis, elbowAt, fore, kForearm, 0.09f, skin, out);
    // Segment does not set the flag, so this must directly follow the call that appended the
    // forearm.
    out.back().skin = true;
    if (sockets)
      (left ? sockets->handLeft : sockets->handRight) = pelvis * HandFrame(elbowAt + fore * kForearm, fore);
  }
}

}  // namespace platform
