/*
 * Works out where the agents of a ring crowd stand and spawns them. Plan splits a total over the
 * rings and SlotPosition spaces one ring evenly, while RerangeSlotOf goes the other way, from an
 * agent's index to its ring. Both directions use one capacity table, but the re-layout has its own
 * radii. No function here keeps state between calls.
 */
#include "game/ringcrowd/RingLayout.h"

#include <array>
#include <cmath>

#include "game/ringcrowd/MeshRendererComponents.h"
#include "platform/animation/SkinnedMesh.h"

namespace game::ring {

namespace {
// Listed from the innermost ring outward; the sum has to stay equal to kCapacityAll.
constexpr std::array<int, kRings> kCapacity = {10, 20, 40, 50, 60, 70, 80, 90, 100, 110};
// The re-layout's radii: the fifth and sixth rings share radius 5.
constexpr std::array<int, kRings> kRerangeRadius = {1, 2, 3, 4, 5, 5, 6, 7, 8, 9};
}  // namespace

int Capacity(int ring) {
  return ring >= 1 && ring <= kRings ? kCapacity[static_cast<size_t>(ring - 1)] : 1;
}

// For a total of 35, ring 1 takes 10, ring 2 takes 20 and ring 3 the remaining 5. A total of 0
// gives no steps.
std::vector<RingStep> Plan(int total, int& numberLefts) {
  std::vector<RingStep> steps;
  numberLefts = total;
  if (total == 1) {
    steps.push_back({0, numberLefts, true});
    numberLefts = 0;
  }
  int inner = 0;
  for (int k = 1; k <= kRings; ++k) {
    int cap = Capacity(k);
    // Ring 1 takes the totals from 2: a lone agent stands on the centre.
    int lo = k == 1 ? 2 : inner + 1;
    int hi = inner + cap;
    // The upper bound is inclusive, so a total of exactly 10 ends on ring 1 as a remainder step of
    // 10.
    if (total >= lo && total <= hi) {
      steps.push_back({k, numberLefts, true});
      numberLefts = 0;
    } else if (total > hi) {
      steps.push_back({k, cap, false});
      numberLefts -= cap;
    }
    inner = hi;
  }
  return steps;
}

platform::Vec3 SlotPosition(platform::Vec3 point, float radius, int index, int count) {
  float a = kTwoPi / static_cast<float>(count) * static_cast<float>(index);
  return {point.x + std::cos(a) * radius, point.y, point.z + std::sin(a) * radius};
}

// Agent 32 in a crowd of 35 passes the first 30 places and lands on the third ring: radius 3,
// first 30, capacity 40, fills 70, members 5. An index below crowdSize keeps members at 1 or more;
// on false, out is left untouched.
bool RerangeSlotOf(int index, int crowdSize, RerangeSlot& out) {
  int first = 0;
  for (int k = 0; k < kRings; ++k) {
    int cap = kCapacity[static_cast<size_t>(k)];
    if (index < first + cap) {
      out.radius = kRerangeRadius[static_cast<size_t>(k)];
      out.capacity = cap;
      out.first = first;
      out.fills = first + cap;
      out.members = crowdSize >= first + cap ? cap : crowdSize - first;
      return true;
    }
    first += cap;
  }
  return false;
}

platform::SceneObject* SpawnAgent(platform::Runtime& rt, const platform::Ref<platform::SceneObject>& prefab,
                                  platform::Vec3 position, const platform::Ref<platform::SceneObject>& parent,
                                  const platform::Ref<platform::SceneObject>& endPoint) {
  if (!prefab) return nullptr;
  // Under the parent at once, keeping the world placement: one activation per agent.
  platform::SceneObject& agent = rt.Spawn(*prefab, position, platform::Quat{}, parent.Get());
  if (endPoint) agent.LookAt(endPoint->Position());
  return &agent;
}

void LiftHalfHeight(platform::SceneObject& agent) {
  agent.Translate({0, agent.LocalScale().y / 2, 0});
}

void SpawnEffect(platform::Runtime& rt, const platform::Ref<platform::SceneObject>& effect,
                 const platform::SceneObject& at, float lift) {
  if (!effect) return;
  rt.Spawn(*effect, at.Position() + platform::Vec3{0, lift, 0}, effect->Rotation());
}

void SetShown(platform::SceneObject& agent, bool shown) {
  auto* parts = agent.GetComponent<MeshRendererComponents>();
  if (!parts) return;
  // Only the mesh component is switched, so its object stays active, whereas the bow is
  // deactivated as a whole object.
  if (parts->renderer)
    if (auto* mesh = parts->renderer->GetComponent<platform::SkinnedMesh>()) mesh->SetEnabled(shown);
  if (parts->bow) parts->bow->SetActive(shown);
}

}  // namespace game::ring
