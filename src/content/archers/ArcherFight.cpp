/*
 * Runs an arrow exchange between two crowds. Contact opens the fight and starts the timer; each
 * frame then updates the gauge, checks whether the fight is over and, when the timer runs out,
 * looses an enemy volley. The player's volley comes from a separate call and shares the launch
 * code and the list of flying arrows. Both sides pick shooters and targets only among agents that
 * still count as standing.
 */
#include "content/archers/ArcherFight.h"

#include <algorithm>

#include "game/control/RunningPlayer.h"
#include "game/ranged/BallisticArc.h"
#include "game/ranged/KillEnemyByArrow.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "game/ringcrowd/MeshRendererComponents.h"
#include "game/services/SoundsManager.h"
#include "game/util/Refs.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/physics/Body.h"
#include "platform/ui/FillBar.h"

namespace content {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

namespace {
// Only a disabled mesh counts as felled: an agent without the components, the renderer or the mesh
// is taken as standing.
bool Standing(const SceneObject& agent) {
  auto* parts = agent.GetComponent<game::MeshRendererComponents>();
  if (!parts || !parts->renderer) return true;
  auto* mesh = parts->renderer->GetComponent<platform::SkinnedMesh>();
  return !mesh || mesh->IsEnabled();
}

// The agents still standing: a felled agent stays listed, hidden, for a second.
std::vector<SceneObject*> StandingAgents(const std::vector<Ref<SceneObject>>& list) {
  std::vector<SceneObject*> out;
  for (auto& a : list)
    if (a && Standing(*a)) out.push_back(a.Get());
  return out;
}
}  // namespace

void ArcherFight::OnContactEnter(SceneObject& other) {
  if (fighting || !other.CompareTag("MyPlayer") || !crowdEnemy || crowdEnemy->agents.empty()) return;
  fighting = true;
  timer_ = firstVolley;
  // Fixed for the whole fight as the gauge's full mark: 20 agents at the start and 15 still
  // standing later fill it to 0.75.
  enemyStart_ = static_cast<int>(crowdEnemy->agents.size());
  if (mainPlayer)
    if (auto* leader = mainPlayer->GetComponent<game::RunningPlayer>()) leader->SetEnabled(false);
  game::SetActiveIf(fightBox, true);
  game::SetActiveIf(button, true);
  game::SetActiveIf(controller, false);
  crowdEnemy->ResetAgents();
}

void ArcherFight::OnFrame() {
  if (gauge && crowdEnemy && enemyStart_ > 0)
    gauge->SetFill(static_cast<float>(StandingAgents(crowdEnemy->agents).size()) /
                   static_cast<float>(enemyStart_));
  if (!fighting) return;
  // The fight box closed, or the enemy crowd is gone: no more volleys from here.
  if (!crowdEnemy || crowdEnemy->agents.empty() || (fightBox && !fightBox->ActiveSelf())) {
    fighting = false;
    return;
  }
  timer_ -= DeltaTime();
  if (timer_ > 0) return;
  // With the defaults volleys fall about 2, 5 and 8 s after contact; what the timer overran is
  // dropped, not carried over.
  timer_ = volleyInterval;
  EnemyVolley();
}

// The arrow must not be null, which both callers check.
void ArcherFight::Launch(const Ref<SceneObject>& arrow, Vec3 from, Vec3 to) {
  SceneObject& copy = RT().Spawn(*arrow, from, platform::Quat::LookRotation(to - from));
  auto* body = copy.GetComponent<platform::Body>();
  std::optional<Vec3> v = game::BallisticVelocity(from, to, apex, gravity);
  if (body && v) game::LaunchAlongArc(RT(), *body, *v, gravity);
  // Landed arrows read null: drop them before adding.
  inFlight_.erase(
      std::remove_if(inFlight_.begin(), inFlight_.end(), [](const Ref<SceneObject>& a) { return !a; }),
      inFlight_.end());
  inFlight_.emplace_back(&copy);
}

void ArcherFight::EnemyVolley() {
  game::Crowd* crowd = FindObjectOfType<game::Crowd>();
  if (!crowd || !enemyArrow || !crowdEnemy) return;
  std::vector<SceneObject*> shooters = StandingAgents(crowdEnemy->agents);
  std::vector<SceneObject*> targets = StandingAgents(crowd->agents);
  if (shooters.empty() || targets.empty()) return;
  platform::Random& rnd = RT().GetRandom();
  for (int k = 0; k < arrowsPerVolley; ++k) {
    // Picked anew for each arrow, so five arrows leave even when two archers stand, and one target
    // can draw several.
    SceneObject* s = shooters[static_cast<size_t>(rnd.Range(0, static_cast<int>(shooters.size())))];
    SceneObject* t = targets[static_cast<size_t>(rnd.Range(0, static_cast<int>(targets.size())))];
    Launch(enemyArrow, s->Position() + Vec3{0, 1.2f, 0}, t->Position() + Vec3{0, 0.3f, 0});
  }
  if (game::SoundsManager* sound = game::SoundsManager::Instance(RT())) sound->ThrowArrow();
}

bool ArcherFight::PlayerVolleyInFlight() const {
  return std::any_of(inFlight_.begin(), inFlight_.end(), [](const Ref<SceneObject>& a) {
    // The list holds arrows of both sides; this component marks the player's, so enemy arrows in
    // the air do not hold back the next volley.
    return a && a->GetComponent<game::KillEnemyByArrow>();
  });
}

bool ArcherFight::FirePlayerVolley() {
  game::Crowd* crowd = FindObjectOfType<game::Crowd>();
  if (!fighting || !crowd || !playerArrow || !crowdEnemy || PlayerVolleyInFlight()) return false;
  std::vector<SceneObject*> shooters = StandingAgents(crowd->agents);
  std::vector<SceneObject*> targets = StandingAgents(crowdEnemy->agents);
  if (shooters.empty() || targets.empty()) return false;
  // Reached only after all checks, so a refused call changes nothing. Every standing archer with a
  // controller gets the pose, though the arrows come from random picks.
  for (SceneObject* s : shooters)
    if (auto* anim = s->GetComponent<platform::AnimationController>()) anim->SetBool("isFiring", true);
  platform::Random& rnd = RT().GetRandom();
  for (int k = 0; k < arrowsPerVolley; ++k) {
    SceneObject* s = shooters[static_cast<size_t>(rnd.Range(0, static_cast<int>(shooters.size())))];
    SceneObject* t = targets[static_cast<size_t>(rnd.Range(0, static_cast<int>(targets.size())))];
    Launch(playerArrow, s->Position() + Vec3{0, 1.2f, 0}, t->Position() + Vec3{0, 0.3f, 0});
  }
  if (game::SoundsManager* sound = game::SoundsManager::Instance(RT())) sound->ThrowArrow();
  return true;
}

// The timer, the starting count and the arrows in flight are not listed here.
void ArcherFight::Reflect(platform::Fields& f) {
  f("crowdEnemy", crowdEnemy);
  f("mainPlayer", mainPlayer);
  f("fightBox", fightBox);
  f("button", button);
  f("controller", controller);
  f("playerArrow", playerArrow);
  f("enemyArrow", enemyArrow);
  f("gauge", gauge);
  f("arrowsPerVolley", arrowsPerVolley);
  f("firstVolley", firstVolley);
  f("volleyInterval", volleyInterval);
  f("apex", apex);
  f("gravity", gravity);
  f("fighting", fighting);
}

}  // namespace content
