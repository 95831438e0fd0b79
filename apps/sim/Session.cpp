#include "sim/Session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/control/SideWall.h"
#include "game/encounters/FormationForEnemy.h"
#include "game/encounters/OnTriggerActiveHurdle.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/encounters/TowerController.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/Formation.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiRect.h"

namespace sim {

using platform::PointerPhase;
using platform::Runtime;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

bool LoadRecording(const std::string& path, std::vector<TimedPointer>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    error = path + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  if (!j.is_array()) {
    error = path + ": must be an array of pointer events";
    return false;
  }
  out.clear();
  double last = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    std::string where = path + ": event " + std::to_string(i) + ": ";
    if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("phase") ||
        !e["phase"].is_string() || !e.contains("x") || !e["x"].is_number() || !e.contains("y") ||
        !e["y"].is_number()) {
      error = where + "needs numbers \"t\", \"x\", \"y\" and a string \"phase\"";
      return false;
    }
    TimedPointer p;
    p.t = e["t"].get<double>();
    if (!std::isfinite(p.t) || p.t < last) {
      error = where + "\"t\" must be a finite time, not before the previous event";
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
      error = where + "\"phase\" is \"" + phase + "\", not down, move or up";
      return false;
    }
    p.position = {e["x"].get<float>(), e["y"].get<float>()};
    out.push_back(p);
  }
  return true;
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
  explicit Bot(Runtime& rt) : rt_(rt) {}

  void Step() {
    game::RunningPlayer* leader = game::RunningPlayer::Instance(rt_);
    game::Formation* squad = game::Formation::Instance(rt_);
    if (!leader || !squad) return;
    if (!scanned_) Scan();
    Vec3 lp = leader->Owner().Position();
    float target = ChooseTarget(lp, *squad);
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
  static constexpr float kLookAhead = 30;

  struct Interval {
    float lo, hi, z;
  };

  // Half width of a trigger box across the track, in world units.
  static float HalfWidth(const SceneObject& o) {
    if (auto* v = o.GetComponent<platform::TriggerVolume>())
      return 0.5f * v->size.x * std::fabs(o.LossyScale().x);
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
      if (auto* h = o->GetComponent<game::OnTriggerHurdle>()) hurdles_.emplace_back(h);
      if (auto* sw = o->GetComponent<game::OnTriggerActiveHurdle>()) switches_.emplace_back(sw);
      if (auto* t = o->GetComponent<game::TowerController>()) towers_.emplace_back(t);
      if (auto* e = o->GetComponent<game::FormationForEnemy>()) enemies_.emplace_back(e);
      for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
    }
  }

  float ChooseTarget(Vec3 lp, game::Formation& squad) {
    const int n = squad.Owner().ChildCount();
    const float radius = squad.GetSquadRadius() + 0.3f;
    const float trackHalf = trackHalf_;

    float target = lp.x;
    float nearestGoal = kLookAhead;
    // A switch whose hazard is still on comes first: the squad must touch its pad.
    for (auto& swr : switches_) {
      game::OnTriggerActiveHurdle* sw = swr.Get();
      if (!sw || !sw->Owner().ActiveInHierarchy()) continue;
      Vec3 p = sw->Owner().Position();
      if (p.z < lp.z - 1 || p.z - lp.z > kLookAhead || !sw->deathTrigger || !sw->deathTrigger->ActiveSelf())
        continue;
      if (p.z - lp.z < nearestGoal) {
        nearestGoal = p.z - lp.z;
        target = p.x;
      }
    }
    if (nearestGoal == kLookAhead) {
      // The nearest row of gates ahead; the best gate in it.
      float rowZ = 1e9f;
      for (auto& gr : gates_) {
        game::AddPlayers* g = gr.Get();
        if (!g || !g->Owner().ActiveInHierarchy()) continue;
        float dz = g->Owner().Position().z - lp.z;
        if (dz > 0.5f && dz < kLookAhead) rowZ = std::min(rowZ, g->Owner().Position().z);
      }
      if (rowZ < 1e8f && game::AddPlayers::isAdding(rt_)) {
        int best = -1000000;
        for (auto& gr : gates_) {
          game::AddPlayers* g = gr.Get();
          if (!g || !g->Owner().ActiveInHierarchy() || std::fabs(g->Owner().Position().z - rowZ) > 1)
            continue;
          int gain = g->spawnPlayers == 1 ? n * g->multiply - n : (g->multiply == 1 ? g->spawnPlayers : 0);
          if (gain > best) {
            best = gain;
            target = g->Owner().Position().x;
          }
        }
      }
    }
    // An enemy squad or a tower closer than any gate: line the squad up with it, since steering
    // stops once the encounter starts and a tower only counts the runners that reach it.
    float nearestGate = 1e9f;
    for (auto& gr : gates_) {
      game::AddPlayers* g = gr.Get();
      if (!g || !g->Owner().ActiveInHierarchy()) continue;
      float dz = g->Owner().Position().z - lp.z;
      if (dz > 0.5f) nearestGate = std::min(nearestGate, dz);
    }
    auto lineUp = [&](const SceneObject& o, float reach) {
      float dz = o.Position().z - lp.z;
      if (dz > 0 && dz < reach && dz < nearestGate && dz < nearestGoal) {
        nearestGoal = dz;
        target = o.Position().x;
      }
    };
    for (auto& t : towers_)
      if (t && t->Owner().ActiveInHierarchy()) lineUp(t->Owner(), kLookAhead + 15);
    for (auto& e : enemies_)
      if (e && e->Owner().ActiveInHierarchy()) lineUp(e->Owner(), kLookAhead);
    // Keep the squad clear of hazards ahead: hurdles, hammer lanes, active lasers.
    std::vector<Interval> blocked;
    for (auto& hr : hurdles_) {
      game::OnTriggerHurdle* h = hr.Get();
      if (!h || !h->Owner().ActiveInHierarchy()) continue;
      const SceneObject& o = h->Owner();
      // A hurdle whose volume is off (a tower's, until the squad proves too small) kills nobody.
      if (auto* v = o.GetComponent<platform::TriggerVolume>(); v && !v->IsEnabled()) continue;
      Vec3 p = o.CompareTag("hammer") && o.Parent() && o.Parent()->Parent() ? o.Parent()->Parent()->Position()
                                                                            : o.Position();
      float dz = p.z - lp.z;
      if (dz < -1.5f || dz > kLookAhead) continue;
      float half = o.CompareTag("hammer") ? 1.3f : HalfWidth(o);
      if (half >= trackHalf) continue;  // spans the track: only its switch helps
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
  std::vector<platform::Ref<game::AddPlayers>> gates_;
  std::vector<platform::Ref<game::OnTriggerHurdle>> hurdles_;
  std::vector<platform::Ref<game::OnTriggerActiveHurdle>> switches_;
  std::vector<platform::Ref<game::TowerController>> towers_;
  std::vector<platform::Ref<game::FormationForEnemy>> enemies_;
  bool held_ = false;
  float pointerX_ = 0;
  int lastDir_ = 1;
};

Session::Session(Runtime& rt, SessionOptions options) : rt_(rt), options_(std::move(options)) {
  rt_.GetRandom().Seed(options_.seed);
  rt_.SetMaxFrameDuration(static_cast<float>(std::max(0.1, options_.frameSeconds)));
  if (options_.level > 0) rt_.Store().Write(game::keys::kLevel, options_.level);
  if (options_.driver == Driver::Autoplay) bot_ = std::make_unique<Bot>(rt_);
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

bool Session::Step() {
  if (done_) return false;
  const std::string& scene = rt_.CurrentSceneName();
  if (tapCooldown_ > 0) --tapCooldown_;
  if (scene == "Consent" && tapCooldown_ == 0) {
    if (TapObject(rt_, "AcceptButton")) tapCooldown_ = 10;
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
  }

  rt_.Frame(options_.frameSeconds);
  simTime_ += options_.frameSeconds;
  result_.frames = rt_.FrameCount();
  result_.simSeconds = simTime_;

  platform::ProgressStore& store = rt_.Store();
  if (rt_.CurrentSceneName() == "Gameplay") {
    result_.level = store.Read(game::keys::kLevel);
    if (game::Formation* f = game::Formation::Instance(rt_))
      result_.remainingAgents = f->Owner().ChildCount();
  } else if (rt_.CurrentSceneName() == "GameComplete" && result_.level > 0) {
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
