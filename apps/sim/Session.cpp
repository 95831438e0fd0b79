#include "sim/Session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/RingCrowdPrefabs.h"
#include "content/archers/RingGate.h"
#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/control/SideWall.h"
#include "game/encounters/FormationForEnemy.h"
#include "game/encounters/OnTriggerActiveHurdle.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/encounters/TowerController.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/EnemyCrowd.h"
#include "game/ringcrowd/RingLayout.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/Formation.h"
#include "platform/core/FirstComponent.h"
#include "platform/core/JsonText.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/services/Services.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiRect.h"

namespace sim {

using platform::PointerPhase;
using platform::Runtime;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

bool ParseRecording(const std::string& text, const std::string& name, std::vector<TimedPointer>& out,
                    std::string& error) {
  platform::JsonRead read = platform::ParseJsonText(text);
  if (!read.error.empty()) {
    error = name + ": " + read.error;
    return false;
  }
  const nlohmann::json& j = read.value;
  if (!j.is_array()) {
    error = name + ": must be an array of pointer events";
    return false;
  }
  out.clear();
  double last = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    std::string where = name + ": event " + std::to_string(i) + ": ";
    if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("phase") ||
        !e["phase"].is_string() || !e.contains("x") || !e["x"].is_number() || !e.contains("y") ||
        !e["y"].is_number()) {
      error = where + "needs numbers \"t\", \"x\", \"y\" and a string \"phase\"";
      return false;
    }
    TimedPointer p;
    p.t = e["t"].get<double>();
    if (!std::isfinite(p.t) || p.t < last || p.t > kMaxRecordingSeconds) {
      error = where + "\"t\" must be a time from 0 to " +
              std::to_string(static_cast<int>(kMaxRecordingSeconds)) + " s, not before the previous event";
      return false;
    }
    last = p.t;
    std::string phase = e["phase"].get<std::string>();
    if (phase == "down")
      p.phase = PointerPhase::Down;
    else if (phase == "move")
      p.phase = PointerPhase::Move;
    else if (phase == "up")
      p.phase = PointerPhase::Up;
    else {
      error = where + "\"phase\" is \"" + platform::EscapeForLog(phase.substr(0, 40)) +
              "\", not down, move or up";
      return false;
    }
    double x = e["x"].get<double>(), y = e["y"].get<double>();
    // Far off screen is still a place a finger can drag to; beyond this it is a broken file.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPointerPixels ||
        std::fabs(y) > kMaxPointerPixels) {
      error = where + "\"x\" and \"y\" must be pixels from -" +
              std::to_string(static_cast<int>(kMaxPointerPixels)) + " to " +
              std::to_string(static_cast<int>(kMaxPointerPixels));
      return false;
    }
    p.position = {static_cast<float>(x), static_cast<float>(y)};
    out.push_back(p);
  }
  return true;
}

bool LoadRecording(const std::string& path, std::vector<TimedPointer>& out, std::string& error) {
  std::string text;
  if (!platform::ReadRegularFile(path, kMaxRecordingBytes, text, error)) {
    error = path + ": " + error;
    return false;
  }
  return ParseRecording(text, path, out, error);
}

std::string SessionResult::ToJson() const {
  nlohmann::json j;
  j["level"] = level;
  j["outcome"] = outcome;
  j["remainingAgents"] = remainingAgents;
  j["stars"] = stars;
  j["levelCoins"] = levelCoins;
  j["coins"] = coins;
  j["nextLevel"] = nextLevel;
  j["frames"] = frames;
  j["simSeconds"] = std::round(simSeconds * 1000) / 1000;
  j["wallSeconds"] = std::round(wallSeconds * 1000) / 1000;
  return j.dump();
}

// Steers with pointer drags toward the better gate ahead and away from hazards.
class Session::Bot {
 public:
  explicit Bot(Runtime& rt, bool fire) : rt_(rt), fire_(fire) {}

  void Step() {
    game::RunningPlayer* leader = game::RunningPlayer::Instance(rt_);
    game::Formation* squad = game::Formation::Instance(rt_);
    game::Crowd* ring = squad ? nullptr : rt_.FindObjectOfType<game::Crowd>();
    if (!leader || (!squad && !ring)) return;
    if (!scanned_) Scan();
    platform::Input& input = rt_.GetInput();
    // An arrow fight: steering is off; press fire whenever the button is up.
    if (rt_.FindObject(content::kLaunchButton)) {
      if (held_)
        input.QueuePointer(PointerPhase::Up, {pointerX_, static_cast<float>(rt_.Screen().height) * 0.35f});
      held_ = false;
      if (fire_ && ++fireWait_ >= kFirePeriod && TapObject(rt_, content::kLaunchButton)) fireWait_ = 0;
      return;
    }
    Vec3 lp = leader->Owner().Position();
    int n = squad ? squad->Owner().ChildCount() : static_cast<int>(ring->agents.size());
    float radius = squad ? squad->GetSquadRadius() + 0.3f : RingRadius(n) + 0.4f;
    float target = ChooseTarget(lp, n, radius);
    float error = target - lp.x;
    platform::Input& in = rt_.GetInput();
    const float y = static_cast<float>(rt_.Screen().height) * 0.35f;
    if (std::fabs(error) < kDeadZone) {
      // Releasing zeroes the steering factor at once, so the squad stops where it is.
      if (held_) in.QueuePointer(PointerPhase::Up, {pointerX_, y});
      held_ = false;
      return;
    }
    float width = static_cast<float>(rt_.Screen().width);
    if (!held_ || pointerX_ < 20 || pointerX_ > width - 20 || (error > 0) != (lastDir_ > 0)) {
      if (held_) in.QueuePointer(PointerPhase::Up, {pointerX_, y});
      pointerX_ = width / 2;
      in.QueuePointer(PointerPhase::Down, {pointerX_, y});
      held_ = true;
      lastDir_ = error > 0 ? 1 : -1;
      return;
    }
    float stepPx = std::clamp(std::fabs(error) * 12, 1.5f, 8.0f);
    pointerX_ += lastDir_ * stepPx;
    in.QueuePointer(PointerPhase::Move, {pointerX_, y});
  }

 private:
  static constexpr float kDeadZone = 0.2f;
  static constexpr int kFirePeriod = 15;

  // The outermost ring radius a ring crowd of n archers stands on after its layout.
  static float RingRadius(int n) {
    static constexpr float kRadii[] = {0, 2, 3, 4.5f, 5.5f, 6, 7, 8, 9, 10, 11};
    int left = 0;
    std::vector<game::ring::RingStep> plan = game::ring::Plan(n, left);
    return plan.empty() ? 0 : kRadii[plan.back().ring];
  }
  static int OuterRing(int n) {
    int left = 0;
    std::vector<game::ring::RingStep> plan = game::ring::Plan(n, left);
    return plan.empty() ? 0 : plan.back().ring;
  }
  static constexpr float kLookAhead = 30;

  struct Interval {
    float lo, hi, z;
  };

  // Half width of an object's trigger box across the track, in world units.
  static float HalfWidth(const SceneObject& o, const platform::TriggerVolume* v) {
    if (v) return 0.5f * v->size.x * std::fabs(o.LossyScale().x);
    return 1;
  }

  // The track's pieces do not come and go during a run: find them once, not every frame.
  // Inactive ones too: a second enemy squad is switched on later in the run.
  void Scan() {
    scanned_ = true;
    for (auto* w : rt_.FindObjectsOfType<game::SideWall>())
      trackHalf_ = std::max(trackHalf_, std::fabs(w->Owner().Position().x) - 0.3f);
    std::vector<SceneObject*> stack;
    for (auto& r : rt_.Roots()) stack.push_back(r.get());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // The squad's own runners are many and hold none of these.
      if (o->GetComponent<game::Formation>()) continue;
      if (auto* g = o->GetComponent<game::AddPlayers>()) gates_.emplace_back(g);
      if (auto* h = o->GetComponent<game::OnTriggerHurdle>()) {
        hurdles_.emplace_back(h);
        hurdleVolumes_.emplace_back();
      }
      if (auto* sw = o->GetComponent<game::OnTriggerActiveHurdle>()) switches_.emplace_back(sw);
      if (auto* t = o->GetComponent<game::TowerController>()) towers_.emplace_back(t);
      if (auto* e = o->GetComponent<game::FormationForEnemy>()) enemies_.emplace_back(e);
      if (auto* rg = o->GetComponent<content::RingGate>()) ringGates_.emplace_back(rg);
      if (auto* sr = o->GetComponent<game::EnemyCrowd>()) standing_.emplace_back(sr);
      for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
    }
  }

  float ChooseTarget(Vec3 lp, int n, float radius) {
    const float trackHalf = trackHalf_;

    float target = lp.x;
    float nearestGoal = kLookAhead;
    // A switch whose hazard is still on comes first: the squad must touch its pad.
    for (const Known<game::OnTriggerActiveHurdle>& swr : switches_) {
      if (!swr.Alive() || !swr.owner->ActiveInHierarchy()) continue;
      Vec3 p = swr.owner->Position();
      if (p.z < lp.z - 1 || p.z - lp.z > kLookAhead) continue;
      game::OnTriggerActiveHurdle* sw = swr.ref.Get();
      if (!sw->deathTrigger || !sw->deathTrigger->ActiveSelf()) continue;
      if (p.z - lp.z < nearestGoal) {
        nearestGoal = p.z - lp.z;
        target = p.x;
      }
    }
    if (nearestGoal == kLookAhead) {
      // The nearest row of gates ahead; the best gate in it.
      float rowZ = 1e9f;
      for (const Known<game::AddPlayers>& gr : gates_) {
        if (!gr.Alive() || !gr.owner->ActiveInHierarchy()) continue;
        float dz = gr.owner->Position().z - lp.z;
        if (dz > 0.5f && dz < kLookAhead) rowZ = std::min(rowZ, gr.owner->Position().z);
      }
      if (rowZ < 1e8f && game::AddPlayers::isAdding(rt_)) {
        int best = -1000000;
        for (const Known<game::AddPlayers>& gr : gates_) {
          game::AddPlayers* g = gr.ref.Get();
          if (!g || !gr.owner->ActiveInHierarchy() || std::fabs(gr.owner->Position().z - rowZ) > 1) continue;
          int gain = g->spawnPlayers == 1 ? n * g->multiply - n : (g->multiply == 1 ? g->spawnPlayers : 0);
          if (gain > best) {
            best = gain;
            target = gr.owner->Position().x;
          }
        }
      }
    }
    // Ring gates: the better one of the nearest row ahead, while it is open.
    if (nearestGoal == kLookAhead) {
      float rowZ = 1e9f;
      for (const Known<content::RingGate>& gr : ringGates_)
        if (gr.Alive() && gr.owner->ActiveInHierarchy() && !gr.ref->used) {
          float dz = gr.owner->Position().z - lp.z;
          if (dz > 0.5f && dz < kLookAhead + radius) rowZ = std::min(rowZ, gr.owner->Position().z);
        }
      int best = -1000000;
      for (const Known<content::RingGate>& gr : ringGates_) {
        if (!gr.Alive() || !gr.owner->ActiveInHierarchy() || gr.ref->used ||
            std::fabs(gr.owner->Position().z - rowZ) > 1)
          continue;
        int gain = gr.ref->Result(n) - n;
        if (gain > best) {
          best = gain;
          target = gr.owner->Position().x;
        }
      }
    }
    // An enemy squad or a tower closer than any gate: line the squad up with it, since steering
    // stops once the encounter starts and a tower only counts the runners that reach it.
    float nearestGate = 1e9f;
    for (const Known<game::AddPlayers>& gr : gates_) {
      if (!gr.Alive() || !gr.owner->ActiveInHierarchy()) continue;
      float dz = gr.owner->Position().z - lp.z;
      if (dz > 0.5f) nearestGate = std::min(nearestGate, dz);
    }
    auto lineUp = [&](const SceneObject& o, float reach) {
      float dz = o.Position().z - lp.z;
      if (dz > 0 && dz < reach && dz < nearestGate && dz < nearestGoal) {
        nearestGoal = dz;
        target = o.Position().x;
      }
    };
    for (const Known<game::TowerController>& t : towers_)
      if (t.Alive() && t.owner->ActiveInHierarchy()) lineUp(*t.owner, kLookAhead + 15);
    for (const Known<game::FormationForEnemy>& e : enemies_)
      if (e.Alive() && e.owner->ActiveInHierarchy()) lineUp(*e.owner, kLookAhead);
    // Keep the squad clear of hazards ahead: hurdles, hammer lanes, active lasers.
    std::vector<Interval>& blocked = blocked_;
    blocked.clear();
    for (size_t k = 0; k < hurdles_.size(); ++k) {
      if (!hurdles_[k].Alive() || !hurdles_[k].owner->ActiveInHierarchy()) continue;
      const SceneObject& o = *hurdles_[k].owner;
      // A hurdle whose volume is off (a tower's, until the squad proves too small) kills nobody.
      const platform::TriggerVolume* v = hurdleVolumes_[k].Of(o);
      if (v && !v->IsEnabled()) continue;
      const bool hammer = o.CompareTag("hammer");
      Vec3 p = hammer && o.Parent() && o.Parent()->Parent() ? o.Parent()->Parent()->Position() : o.Position();
      float dz = p.z - lp.z;
      if (dz < -1.5f || dz > kLookAhead) continue;
      float half = hammer ? 1.3f : HalfWidth(o, v);
      if (half >= trackHalf) continue;  // spans the track: only its switch helps
      blocked.push_back({p.x - half, p.x + half, dz});
    }
    // Standing enemy rings: their guards take every archer that runs into them.
    for (const Known<game::EnemyCrowd>& sr : standing_) {
      if (!sr.Alive() || !sr.owner->ActiveInHierarchy()) continue;
      Vec3 p = sr.owner->Position();
      float dz = p.z - lp.z;
      if (dz < -radius - 2 || dz > kLookAhead) continue;
      // A standing ring's ring k has radius k.
      float half = static_cast<float>(OuterRing(sr.ref->no)) + 0.6f;
      blocked.push_back({p.x - half, p.x + half, dz});
    }
    std::sort(blocked.begin(), blocked.end(), [](const Interval& a, const Interval& b) { return a.z < b.z; });
    // How much of the squad's width a position leaves inside hazards (0 when clear).
    auto overlap = [&](float x) {
      float sum = 0;
      for (const Interval& b : blocked)
        sum += std::max(0.0f, std::min(x + radius, b.hi) - std::max(x - radius, b.lo));
      return sum;
    };
    float limit = std::max(0.0f, trackHalf - radius);
    target = std::clamp(target, -limit, limit);
    if (overlap(target) > 0) {
      float best = target;
      float bestCost = 1e9f;
      for (float x = -trackHalf; x <= trackHalf + 1e-3f; x += 0.25f) {
        float cost = overlap(x) * 100 + std::fabs(x - target) + 0.3f * std::fabs(x - lp.x);
        if (cost < bestCost) {
          bestCost = cost;
          best = x;
        }
      }
      target = best;
    }
    return target;
  }

  Runtime& rt_;
  bool scanned_ = false;
  float trackHalf_ = 4;
  // A component stays on the object it was added to: its object is kept beside the ref, so a
  // frame's look over the track reaches each object without first reading its component.
  template <class T>
  struct Known {
    explicit Known(T* c) : ref(c), owner(&c->Owner()) {}
    bool Alive() const { return static_cast<bool>(ref); }
    platform::Ref<T> ref;
    SceneObject* owner;
  };
  std::vector<Known<game::AddPlayers>> gates_;
  std::vector<Known<game::OnTriggerHurdle>> hurdles_;
  std::vector<platform::FirstComponent<platform::TriggerVolume>> hurdleVolumes_;  // one per hurdle
  std::vector<Interval> blocked_;  // ChooseTarget's, kept to spare an allocation every frame
  std::vector<Known<game::OnTriggerActiveHurdle>> switches_;
  std::vector<Known<game::TowerController>> towers_;
  std::vector<Known<game::FormationForEnemy>> enemies_;
  std::vector<Known<content::RingGate>> ringGates_;
  std::vector<Known<game::EnemyCrowd>> standing_;
  bool fire_ = true;
  int fireWait_ = 0;
  bool held_ = false;
  float pointerX_ = 0;
  int lastDir_ = 1;
};

Session::Session(Runtime& rt, SessionOptions options) : rt_(rt), options_(std::move(options)) {
  rt_.GetRandom().Seed(options_.seed);
  rt_.SetMaxFrameDuration(static_cast<float>(std::max(0.1, options_.frameSeconds)));
  if (options_.level > 0) rt_.Store().Write(game::keys::kLevel, options_.level);
  if (options_.driver == Driver::Autoplay) bot_ = std::make_unique<Bot>(rt_, options_.fire);
  rt_.LoadScene(0);
}

Session::~Session() = default;

bool Session::TapObject(Runtime& rt, const std::string& name) {
  SceneObject* o = rt.FindObject(name);
  if (!o) return false;
  auto* rect = o->GetComponent<platform::UiRect>();
  if (!rect) return false;
  Vec2 c = rect->LaidOutRect().Center();
  rt.GetInput().QueuePointer(PointerPhase::Down, c);
  rt.GetInput().QueuePointer(PointerPhase::Up, c);
  return true;
}

void Session::DriveRun() {
  if (options_.driver == Driver::Autoplay) {
    bot_->Step();
  } else if (options_.driver == Driver::Replay) {
    double t = simTime_ - runStartTime_;
    while (nextEvent_ < options_.recording.size() && options_.recording[nextEvent_].t <= t + 1e-9) {
      const TimedPointer& e = options_.recording[nextEvent_++];
      rt_.GetInput().QueuePointer(e.phase, e.position);
    }
  }
}

// A player taps the needle to a stop over the best zone, the middle one; one who waits too long
// taps wherever it is.
void Session::StopBonusNeedle() {
  SceneObject* needle = rt_.FindObject("Needle");
  SceneObject* best = rt_.FindObject("Zone50");
  if (!needle || !best) {
    needleFrames_ = 0;
    return;
  }
  ++needleFrames_;
  bool over = std::fabs(needle->Position().x - best->Position().x) < 10;
  if ((over || needleFrames_ > 240) && tapCooldown_ == 0 && TapObject(rt_, "StopNeedleButton"))
    tapCooldown_ = 10;
}

bool Session::Step() {
  if (done_) return false;
  const std::string& scene = rt_.CurrentSceneName();
  if (tapCooldown_ > 0) --tapCooldown_;
  if (scene == "Consent" && tapCooldown_ == 0) {
    if (TapObject(rt_, "AcceptButton")) tapCooldown_ = 10;
  } else if (scene == "MainMenu" && tapCooldown_ == 0) {
    // The mode stays as it is: the run is the same in every look.
    if (TapObject(rt_, "PlayButton")) tapCooldown_ = 10;
  } else if (scene == "Gameplay") {
    if (!runStarted_) {
      if (tapCooldown_ == 0 && TapObject(rt_, "TapButton")) {
        tapCooldown_ = 10;
      } else if (auto* drag = game::DragController::Instance(rt_); drag && drag->isRunning) {
        runStarted_ = true;
        runStartTime_ = simTime_;
      }
    }
    if (runStarted_) DriveRun();
    if (options_.driver == Driver::Autoplay) StopBonusNeedle();
  }

  rt_.Frame(options_.frameSeconds);
  simTime_ += options_.frameSeconds;
  result_.frames = rt_.FrameCount();
  result_.simSeconds = simTime_;

  platform::ProgressStore& store = rt_.Store();
  if (rt_.CurrentSceneName() == "Gameplay") {
    sawGameplay_ = true;
    result_.level = store.Read(game::keys::kLevel);
    if (game::Formation* f = game::Formation::Instance(rt_))
      result_.remainingAgents = f->Owner().ChildCount();
    else if (game::Crowd* c = rt_.FindObjectOfType<game::Crowd>())
      result_.remainingAgents = static_cast<int>(c->agents.size());
  } else if (rt_.CurrentSceneName() == "GameComplete" && sawGameplay_) {
    int status = store.Read(game::keys::kLevelStatus);
    result_.outcome = status == 1 ? "won" : "lost";
    if (status != 1) result_.remainingAgents = 0;
    // Read off the result screen itself: its success panel and the stars it switched on.
    auto shown = [&](const char* name) {
      SceneObject* o = rt_.FindObject(name);
      return o && o->ActiveInHierarchy();
    };
    result_.stars = shown("LevelComplete") ? 1 + shown("Star2") + shown("Star3") : 0;
    result_.levelCoins = store.Read(game::keys::kLevelCoins);
    result_.coins = store.Read(game::keys::kCoins);
    result_.nextLevel = store.Read(game::keys::kLevel);
    done_ = true;
    return false;
  }
  if (simTime_ >= options_.maxSeconds) {
    result_.outcome = "timeout";
    result_.nextLevel = store.Read(game::keys::kLevel);
    done_ = true;
    return false;
  }
  return true;
}

SessionResult Session::Run() {
  auto start = std::chrono::steady_clock::now();
  while (Step()) {
  }
  result_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result_;
}

}  // namespace sim
