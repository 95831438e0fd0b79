#include "platform/navigation/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Squeeze.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Walkable.h"

namespace platform {

namespace {

float Length2(Vec2 a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}

std::string Describe(Vec3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

// Pairs closer than this many times their radii sum are kept for the step's passes, so that
// agents pushed toward each other during a pass are still seen.
constexpr float kPairMargin = 1.25f;
constexpr int kSeparationPasses = 4;
constexpr float kArrive = 1e-4f;
// An agent that gains less than this share of its step toward the goal is blocked.
constexpr float kBlockedGain = 0.25f;
// How many agents ahead the step asks the cache for.
constexpr size_t kAhead = 8;

}  // namespace

NavWorld::NavWorld(Runtime& rt) : Subsystem(rt) {}

NavWorld::~NavWorld() {
  for (NavAgent* a : agents_)
    if (a) a->world_ = nullptr;
}

// ---- registration ----

void NavWorld::AddAgent(NavAgent& a) {
  a.navIndex_ = agents_.size();
  a.world_ = this;
  agents_.push_back(&a);
  owners_.push_back(&a.Owner());
  if (a.hasPath_) PathChanged(a, true);
}

void NavWorld::PathChanged(NavAgent& a, bool on) {
  if (on) {
    a.pathIndex_ = withPath_.size();
    withPath_.push_back(&a);
    return;
  }
  NavAgent* last = withPath_.back();
  withPath_[a.pathIndex_] = last;
  last->pathIndex_ = a.pathIndex_;
  withPath_.pop_back();
}

void NavWorld::RemoveAgent(NavAgent& a) {
  size_t i = a.navIndex_;
  if (i >= agents_.size() || agents_[i] != &a) return;
  if (a.hasPath_) PathChanged(a, false);
  a.world_ = nullptr;
  agents_[i] = nullptr;
  owners_[i] = nullptr;
  if (++holes_ * 2 < agents_.size() + 1) return;
  // Squeezing keeps the attach order for the rest, so a destroyed agent does not reorder a run.
  SqueezeHoles(
      agents_, [](NavAgent& b, size_t at) { b.navIndex_ = at; }, owners_);
  holes_ = 0;
}

void NavWorld::AddPiece(Walkable& w) {
  w.navIndex_ = pieces_.size();
  pieces_.push_back(&w);
  dirty_ = true;
}

void NavWorld::RemovePiece(Walkable& w) {
  size_t i = w.navIndex_;
  if (i >= pieces_.size() || pieces_[i] != &w) return;
  pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(i));
  for (size_t k = i; k < pieces_.size(); ++k) pieces_[k]->navIndex_ = k;
  dirty_ = true;
}

// ---- the area ----

void NavWorld::Rebuild() {
  dirty_ = false;
  scratchArea_.Clear();
  for (Walkable* w : pieces_) {
    if (!w->IsActiveAndEnabled()) continue;
    float height = 0;
    std::string why;
    const char* shapeWhy = nullptr;
    bool ok = w->WorldOutline(outline_, height, &why);
    if (ok && !scratchArea_.AddPiece(outline_, height, &shapeWhy)) {
      ok = false;
      why = std::string("its outline is unusable: ") + shapeWhy;
    }
    if (!ok) {
      if (w->reported_ != why)
        rt_.GetLog().Error("Walkable on \"" + w->Owner().Name() +
                           "\" is left out of the walkable area: " + why);
      w->reported_ = why;
    } else {
      w->reported_.clear();
    }
  }
  if (scratchArea_.SameShapeAs(area_)) return;
  scratchArea_.Finish();
  std::swap(area_, scratchArea_);
  ++areaVersion_;
}

const WalkableArea& NavWorld::Area() {
  Refresh();
  return area_;
}

bool NavWorld::IsOnWalkable(Vec3 p, float tolerance) {
  Refresh();
  return area_.PieceAt(p, tolerance, verticalTolerance_) >= 0;
}

std::optional<Vec3> NavWorld::ClosestPoint(Vec3 p) {
  Refresh();
  Vec3 out;
  if (!area_.ClosestPoint(p, &out)) return std::nullopt;
  return out;
}

bool NavWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  Refresh();
  corners.clear();
  if (area_.PieceAt(from, kOnAreaTolerance, verticalTolerance_) < 0) return false;
  if (area_.PieceAt(to, kOnAreaTolerance, verticalTolerance_) < 0) return false;
  std::vector<Vec2> flat;
  if (!area_.FindPath({from.x, from.z}, {to.x, to.z}, flat)) return false;
  for (Vec2 c : flat) {
    int piece = area_.PieceAt({c.x, to.y, c.y}, WalkableArea::kJoin * 2, 1e30f);
    float h = piece >= 0 ? area_.GetPiece(static_cast<size_t>(piece)).height : to.y;
    corners.push_back({c.x, h, c.y});
  }
  return true;
}

bool NavWorld::AgentOnArea(const NavAgent& agent) {
  Refresh();
  return area_.PieceAt(agent.Owner().Position(), kOnAreaTolerance, verticalTolerance_, agent.pieceHint_) >= 0;
}

bool NavWorld::Plan(NavAgent& agent, Vec3 target, std::string* why) {
  Refresh();
  Vec3 from = agent.Owner().Position();
  if (area_.PieceAt(from, kOnAreaTolerance, verticalTolerance_, agent.pieceHint_) < 0) {
    *why = "the agent at " + Describe(from) + " is not on the walkable area";
    return false;
  }
  if (!std::isfinite(target.x) || !std::isfinite(target.z)) {
    *why = "the target " + Describe(target) + " is not a finite position";
    return false;
  }
  Vec3 dest;
  int piece = -1;
  area_.ClosestPoint(target, &dest, &piece, true);
  float off = Length2({target.x - dest.x, target.z - dest.z});
  if (off > destinationReach_) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f units off the walkable area (reach %.2f)", static_cast<double>(off),
                  static_cast<double>(destinationReach_));
    *why = "the target " + Describe(target) + " is " + buf;
    return false;
  }
  std::vector<Vec2> corners;
  if (!area_.FindPath({from.x, from.z}, {dest.x, dest.z}, corners)) {
    *why = "no way leads from " + Describe(from) + " to " + Describe(dest);
    return false;
  }
  agent.corners_ = std::move(corners);
  agent.destination_ = dest;
  agent.SetHasPath(true);
  agent.arrived_ = false;
  return true;
}

// ---- movement ----

inline void NavWorld::WalkToGoal(NavAgent& agent, Vec2& p, Vec2 d, float dist, float step) {
  float left = dist - agent.stoppingDistance;
  if (left <= kArrive) {
    agent.Arrive();
    return;
  }
  if (step <= 0) return;
  float move = std::min(step, left);
  p = p + d * (move / dist);
  if (move >= left - kArrive) agent.Arrive();
}

void NavWorld::Advance(NavAgent& agent, Vec2& p, float step) {
  auto& corners = agent.corners_;
  // A push may have opened a straight line past the next corner.
  while (corners.size() >= 2 && area_.SegmentInside(p, corners[1])) corners.erase(corners.begin());
  while (!corners.empty()) {
    // The last corner is the destination, read without touching the list.
    Vec2 target = corners.size() == 1 ? agent.Goal() : corners.front();
    Vec2 d = target - p;
    float dist = Length2(d);
    if (corners.size() == 1) {
      WalkToGoal(agent, p, d, dist, step);
      return;
    }
    if (step <= 0) return;
    if (dist <= step) {
      p = target;
      step -= dist;
      corners.erase(corners.begin());
    } else {
      p = p + d * (step / dist);
      return;
    }
  }
}

[[gnu::always_inline]] inline int NavWorld::PieceUnder(NavAgent& a, Vec3 p) {
  // The test tries the hint first, so where it held before it holds again; where it failed
  // with the same hint, it fails again.
  if (a.onAreaVersion_ == areaVersion_ && SameBits(p, a.onAreaAt_)) {
    // The copy holds: only the flag could differ from what the test would store.
    const int piece = a.offArea_ ? -1 : a.pieceHint_;
    a.offArea_ = piece < 0;
    return piece;
  }
  const int piece = area_.PieceAt(p, kOnAreaTolerance, verticalTolerance_, a.pieceHint_);
  a.onAreaAt_ = p;
  a.onAreaVersion_ = areaVersion_;
  a.offArea_ = piece < 0;
  if (piece >= 0) a.pieceHint_ = piece;
  return piece;
}

bool NavWorld::AnyCanMove() {
  // In a level the agents with a path are often all in the air (thrown, or falling): then
  // nobody moves or is pushed, and the step reads none of the standing crowd. Their test is
  // the one the step would make, so the step's own finds the same answer.
  for (NavAgent* a : withPath_)
    if (a->IsEnabled() && a->Owner().ActiveInHierarchy() && PieceUnder(*a, a->Owner().Position()) >= 0)
      return true;
  return false;
}

void NavWorld::LateFrame(float scaledSeconds, float realSeconds) {
  (void)realSeconds;
  // Track pieces may have been moved by code; re-reading a few outlines is cheap.
  Rebuild();
  if (!(scaledSeconds > 0)) return;
  const float dt = scaledSeconds;
  // Agents without a path neither move nor get pushed: with none moving there is nothing to do.
  live_.clear();
  pos_.clear();
  bool anyMoving = false;
  float maxRadius = 0;
  Vec2 lo, hi;
  if (AnyCanMove()) {
    const size_t count = agents_.size();
    // A crowd that mostly stands (runners kept in place by other code) is mostly out of the
    // cache by now: ask for the agents and their objects a few ahead. The object is known
    // without reading the agent, so neither waits for the other. A crowd that walks was moved
    // here a step ago and is still at hand.
    const bool standing = withPath_.size() * 2 < count;
    for (size_t k = 0; k < count; ++k) {
      if (standing && k + kAhead < count && agents_[k + kAhead]) {
        // From its start to the on-area copy: what the step reads of an agent without a path.
        const NavAgent* next = agents_[k + kAhead];
        __builtin_prefetch(next);
        __builtin_prefetch(&next->destination_);
        __builtin_prefetch(&next->offArea_);
        owners_[k + kAhead]->PrefetchPlacement();
      }
      NavAgent* a = agents_[k];
      if (!a || !a->IsEnabled()) continue;
      const SceneObject& owner = *owners_[k];
      if (!owner.ActiveInHierarchy()) continue;
      Vec3 p = owner.Position();
      int piece = PieceUnder(*a, p);
      if (piece < 0) {
        // Off the area (carried or thrown away by other code): it waits, keeping its path.
        a->velocity_ = {};
        continue;
      }
      Vec2 flat{p.x, p.z};
      Vec2 moved = flat;
      float step = std::max(0.0f, a->speed) * dt;
      float goalDistance = 0;
      if (a->hasPath_) {
        anyMoving = true;
        Vec2 g = a->Goal() - flat;
        goalDistance = Length2(g);
        // With one corner left, the distance to it was just taken.
        if (a->corners_.size() == 1)
          WalkToGoal(*a, moved, g, goalDistance, step);
        else
          Advance(*a, moved, step);
      }
      // Field by field: a whole-struct copy would read back the bytes just written piecemeal
      // before they reached the cache, which stalls.
      Live& l = live_.emplace_back();
      l.agent = a;
      l.y = p.y;
      l.radius = std::max(0.0f, a->radius);
      l.weight = a->hasPath_ ? 1.0f : 0.0f;
      l.step = step;
      l.goalDistance = goalDistance;
      l.start = flat;
      l.piece = piece;
      l.destination = a->Goal();
      l.hasPath = a->hasPath_;
      l.oneCorner = a->corners_.size() == 1;
      l.arrived = a->arrived_;
      l.still = !a->hasPath_ && SameBits(a->velocity_, Vec3{});
      // The bounds and the widest radius, which the grid is laid out from, taken in passing.
      if (pos_.empty()) lo = hi = moved;
      maxRadius = std::max(maxRadius, l.radius);
      lo = {std::min(lo.x, moved.x), std::min(lo.y, moved.y)};
      hi = {std::max(hi.x, moved.x), std::max(hi.y, moved.y)};
      pos_.push_back(moved);
    }
  }
  if (!anyMoving) {
    if (velocitiesSet_)
      for (NavAgent* a : agents_)
        if (a) a->velocity_ = {};
    velocitiesSet_ = false;
    live_.clear();
    pos_.clear();
    return;
  }

  Separate(maxRadius, lo, hi);
  ArriveByContact();

  const float perSecond = 1.0f / dt;

  // Counted and reached once: the calls below could change any vector as far as the compiler knows.
  const size_t liveCount = live_.size();
  Live* const lives = live_.data();
  const Vec2* const moved = pos_.data();
  for (size_t i = 0; i < liveCount; ++i) {
    Live& l = lives[i];
    NavAgent& a = *l.agent;
    Vec2 p = moved[i];
    int at = l.piece;
    if (l.weight > 0)
      at = area_.PieceAt({p.x, l.y, p.y}, kOnAreaTolerance * 0.5f, verticalTolerance_, l.piece);
    if (at < 0) {
      // Pushed over an edge: back onto the closest point of the area.
      Vec3 c;
      int piece = -1;
      if (area_.ClosestPoint({p.x, l.y, p.y}, &c, &piece)) {
        p = {c.x, c.z};
        a.pieceHint_ = piece;
      }
    }
    // Within half the tolerance of the hinted piece, the next step's test passes on it.
    if (l.weight > 0) {
      if (at == l.piece)
        a.onAreaAt_ = {p.x, l.y, p.y};
      else
        a.onAreaVersion_ = 0;
    }
    Vec2 delta = p - l.start;
    if (delta.x == 0 && delta.y == 0) {
      // Most agents stand still step after step: not writing the zero again spares reaching
      // for an agent that has left the cache since.
      if (!l.still) a.velocity_ = {};
      continue;
    }
    a.Owner().SetPosition({p.x, l.y, p.y});
    a.velocity_ = Vec3{delta.x, 0, delta.y} * perSecond;
    velocitiesSet_ = true;
    if (a.updateRotation && a.velocity_.LengthSquared() > 1e-8f)
      a.Owner().SetRotation(Quat::LookRotation(a.velocity_));
  }
}

void NavWorld::ArriveByContact() {
  // Several agents cannot all stand on one point: one that touches another bound for the same
  // place, and either that one has arrived or both are as close as they can get, stops there.
  // Arrivals spread through a crowd frame by frame, so it settles around the point.
  auto sameGoal = [](const Live& a, const Live& b) {
    float dx = a.destination.x - b.destination.x, dz = a.destination.y - b.destination.y;
    return dx * dx + dz * dz < 1e-6f;
  };
  auto arrive = [](Live& l) {
    l.agent->Arrive();
    l.hasPath = l.oneCorner = false;
    l.arrived = true;
  };
  auto tryArrive = [&](uint32_t self, uint32_t other, float reach) {
    Live& a = live_[self];
    const Live& b = live_[other];
    if (!a.hasPath || !a.oneCorner || !(b.hasPath || b.arrived) || !sameGoal(a, b)) return;
    Vec2 d = a.destination - pos_[self];
    float d2 = d.x * d.x + d.y * d.y;
    if (d2 <= reach * reach) {
      arrive(a);
      return;
    }
    // Against an arrived one it stops once it is blocked: it slides past while it still gains.
    float gained = a.goalDistance - std::sqrt(d2);
    if (b.arrived && gained < kBlockedGain * a.step) arrive(a);
  };
  for (const Pair& pr : Pairs()) {
    uint32_t i = pr.i, j = pr.j;
    // Neither can stop, or they are bound for different places: most pairs end here, before
    // their distance is looked at.
    const Live& li = live_[i];
    const Live& lj = live_[j];
    if (!(li.hasPath && li.oneCorner) && !(lj.hasPath && lj.oneCorner)) continue;
    if (!sameGoal(li, lj)) continue;
    float reach = pr.want;
    Vec2 d = pos_[j] - pos_[i];
    float touch = reach * 1.05f + 1e-3f;
    if (d.x * d.x + d.y * d.y > touch * touch) continue;
    tryArrive(i, j, reach);
    tryArrive(j, i, reach);
  }
}

void NavWorld::Separate(float maxRadius, Vec2 lo, Vec2 hi) {
  const size_t n = live_.size();
  pairCount_ = 0;
  if (n < 2) return;
  if (maxRadius <= 0) return;

  // A dense grid over the agents' bounds, cells at least one contact wide. Agents spread over
  // a huge area get larger cells, so the grid never has many more cells than agents.
  float cell = 2 * maxRadius * kPairMargin;
  const double maxCells = 4.0 * static_cast<double>(n) + 64;
  auto span = [&](float extent) { return std::floor(static_cast<double>(extent) / cell) + 1; };
  while (span(hi.x - lo.x) * span(hi.y - lo.y) > maxCells) cell *= 2;
  const float inv = 1.0f / cell;
  const auto cols = static_cast<int32_t>(span(hi.x - lo.x));
  const auto rows = static_cast<int32_t>(span(hi.y - lo.y));
  const size_t cells = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  const auto ucols = static_cast<uint32_t>(cols);

  // Counting sort by cell; stable, so each cell lists its agents in attach order. What the
  // pair search reads is copied out in that order, so it walks one contiguous array.
  cellOf_.resize(n);
  colOf_.resize(n);
  weights_.resize(n);
  sorted_.resize(n);
  runs_.resize(n);
  // Each cell's count of agents and, above bit 32, of movers: one sum gives both.
  constexpr uint64_t kMover = uint64_t{1} << 32;
  counts_.assign(cells + 1, 0);
  size_t moverCount = 0;
  for (size_t i = 0; i < n; ++i) {
    int32_t cx = std::min(cols - 1, static_cast<int32_t>((pos_[i].x - lo.x) * inv));
    int32_t cz = std::min(rows - 1, static_cast<int32_t>((pos_[i].y - lo.y) * inv));
    uint32_t c = static_cast<uint32_t>(cz * cols + cx);
    cellOf_[i] = c;
    colOf_[i] = static_cast<uint32_t>(cx);
    const float weight = live_[i].weight;
    counts_[c + 1] += weight > 0 ? kMover + 1 : 1;
    weights_[i] = weight;
    moverCount += weight > 0 ? 1 : 0;
  }
  // A pair is kept only when one of the two moves, and the other then lies in a cell next to
  // the mover's. An agent with no mover in the nine cells around it is in no kept pair: with
  // few movers, such agents are left out of the sort. The rest keep their order, and every kept
  // pair is found as before, in the same order. Most of a crowd standing around a few walkers
  // drops out; a crowd that walks keeps everyone, and is spared the extra passes.
  const bool few = moverCount * 8 < n;
  uint32_t kept = static_cast<uint32_t>(n);
  if (few) {
    near_.assign(cells, 0);
    uint8_t* const near = near_.data();
    for (size_t i = 0; i < n; ++i) {
      if (!(weights_[i] > 0)) continue;
      const uint32_t c = cellOf_[i];
      const auto cx = static_cast<int32_t>(colOf_[i]), cz = static_cast<int32_t>(c / ucols);
      const int32_t x0 = std::max(0, cx - 1), x1 = std::min(cols - 1, cx + 1);
      for (int32_t z = std::max(0, cz - 1); z <= std::min(rows - 1, cz + 1); ++z)
        for (int32_t x = x0; x <= x1; ++x)
          near[static_cast<size_t>(z) * static_cast<size_t>(cols) + static_cast<size_t>(x)] = 1;
    }
    // Which agents stay is as irregular as where they stand: counted and listed without a branch.
    counts_.assign(cells + 1, 0);
    nearList_.resize(n);
    uint32_t* const nearList = nearList_.data();
    kept = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t c = cellOf_[i];
      const uint64_t in = near[c];
      counts_[c + 1] += in * (weights_[i] > 0 ? kMover + 1 : 1);
      nearList[kept] = static_cast<uint32_t>(i);
      kept += static_cast<uint32_t>(in);
    }
  }
  // The sums are carried in a register: read back from the array, each cell would wait for
  // the store of the one before.
  cursor_.resize(cells);
  uint64_t soFar = 0;
  for (size_t c = 1; c <= cells; ++c) {
    soFar += counts_[c];
    counts_[c] = soFar;
    cursor_[c - 1] = static_cast<uint32_t>(counts_[c - 1]);
  }
  const uint64_t* const before = counts_.data();
  auto start = [before](uint32_t c) { return static_cast<uint32_t>(before[c]); };
  auto movers = [before](uint32_t c) { return before[c] >> 32; };
  // Each agent meets the agents after it in its own cell, then those of the cell to its right,
  // then those of the three cells below it: two runs of the sorted list, since the later ones
  // of its cell are followed by the right cell's and the three below lie next to each other.
  // That finds every close pair once. The list of pairs is in another order than cell by
  // cell, but each agent's own pairs keep their order, which is all the passes and arrivals
  // depend on. An agent holding its place among others that do too has no run: agents that
  // do not move do not push each other.
  size_t candidates = 0;
  // Agent i's slot and runs. A crowd that walks takes every agent in order, without a list.
  auto place = [&](uint32_t i) __attribute__((always_inline)) {
    const uint32_t c = cellOf_[i];
    const Live& l = live_[i];
    const uint32_t cx = colOf_[i];
    const uint32_t slot = cursor_[c]++;
    sorted_[slot] = {pos_[i], l.y, l.radius, l.weight, i};
    const uint32_t sideEnd = c + (cx + 1 < ucols ? 2 : 1);
    uint32_t belowFirst = 0, belowEnd = 0;
    if (c + ucols < cells) {
      belowFirst = c + ucols - (cx > 0 ? 1 : 0);
      belowEnd = c + ucols + (cx + 1 < ucols ? 2 : 1);
    }
    const bool still =
        !(l.weight > 0) && movers(sideEnd) == movers(c) && movers(belowEnd) == movers(belowFirst);
    if (still) {
      runs_[slot] = {slot + 1, 0, 0};
    } else {
      const Runs r{start(sideEnd), start(belowFirst), start(belowEnd)};
      runs_[slot] = r;
      candidates += (r.sideEnd - (slot + 1)) + (r.belowEnd - r.belowFirst);
    }
  };
  if (few) {
    const uint32_t* const list = nearList_.data();
    for (uint32_t k = 0; k < kept; ++k) place(list[k]);
  } else {
    for (uint32_t i = 0; i < kept; ++i) place(i);
  }

  // Candidates are written unconditionally and kept by advancing the count: whether a pair is
  // close is a coin toss the branch predictor loses.
  if (pairs_.size() < candidates) pairs_.resize(candidates);
  Pair* const out = pairs_.data();
  const Sorted* const sorted = sorted_.data();
  size_t count = 0;
  const float vertical = verticalTolerance_;
  // Weights are 0 or 1, so a pair with a mover in it always has weight to share: `oneMoves`
  // says so beforehand, and spares the test.
  auto consider = [&](const Sorted& a, const Sorted& b, auto oneMoves) __attribute__((always_inline)) {
    bool keep;
    float want = a.radius + b.radius;
    float reach = want * kPairMargin;
    Vec2 d = b.p - a.p;
    if constexpr (decltype(oneMoves)::value) {
      keep = !(std::fabs(a.y - b.y) > vertical) & !(d.x * d.x + d.y * d.y >= reach * reach);
    } else {
      float total = a.weight + b.weight;
      keep = !(total <= 0) & !(std::fabs(a.y - b.y) > vertical) & !(d.x * d.x + d.y * d.y >= reach * reach);
    }
    out[count] = {a.index, b.index, want};
    count += keep ? 1 : 0;
  };
  auto considerRuns = [&](uint32_t s, const Sorted& a, auto oneMoves) __attribute__((always_inline)) {
    const Runs r = runs_[s];
    for (uint32_t m = s + 1; m < r.sideEnd; ++m) consider(a, sorted[m], oneMoves);
    for (uint32_t m = r.belowFirst; m < r.belowEnd; ++m) consider(a, sorted[m], oneMoves);
  };
  constexpr std::true_type kMoves;
  constexpr std::false_type kMaybe;
  // An agent that holds its place keeps pairs only with movers: it steps from mover to mover
  // through its runs, which finds the same pairs in the same order.
  const auto placed = static_cast<uint32_t>(soFar);
  if (!few) {
    for (uint32_t s = 0; s < placed; ++s) {
      const Sorted& a = sorted[s];
      if (a.weight > 0)
        considerRuns(s, a, kMoves);
      else
        considerRuns(s, a, kMaybe);
    }
  } else {
    nextMover_.resize(placed + 1);
    uint32_t* const nextMover = nextMover_.data();
    nextMover[placed] = placed;
    for (uint32_t s = placed; s-- > 0;) nextMover[s] = sorted[s].weight > 0 ? s : nextMover[s + 1];
    for (uint32_t s = 0; s < placed; ++s) {
      const Sorted& a = sorted[s];
      if (a.weight > 0) {
        considerRuns(s, a, kMoves);
      } else {
        // Each of its partners here moves.
        const Runs r = runs_[s];
        for (uint32_t m = nextMover[s + 1]; m < r.sideEnd; m = nextMover[m + 1])
          consider(a, sorted[m], kMoves);
        for (uint32_t m = nextMover[r.belowFirst]; m < r.belowEnd; m = nextMover[m + 1])
          consider(a, sorted[m], kMoves);
      }
    }
  }
  pairCount_ = count;
  passes_.Run(Pairs(), weights_, pos_, kSeparationPasses);
}

}  // namespace platform
