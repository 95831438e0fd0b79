// What the drawn front ends (desktop and web) share: how a game starts, with the bot or a
// player, and the UI pinned to world points that the renderer draws each frame.
#pragma once

#include <memory>
#include <string>

#include "game/StoreKeys.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/Formation.h"
#include "platform/backends/gles/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/services/SimulatedAdService.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "sim/Session.h"

namespace frontend {

// Starts at the consent scene: with the autoplay bot (the session it returns plays fixed
// frames) or for a player (null; the caller runs frames).
inline std::unique_ptr<sim::Session> StartGame(platform::Runtime& rt, int level, uint64_t seed,
                                               bool autoplay) {
  if (autoplay) {
    sim::SessionOptions so;
    so.level = level;
    so.seed = seed;
    so.driver = sim::Driver::Autoplay;
    so.maxSeconds = 36000;
    return std::make_unique<sim::Session>(rt, so);
  }
  rt.GetRandom().Seed(seed);
  if (level > 0) rt.Store().Write(game::keys::kLevel, level);
  rt.LoadScene(0);
  return nullptr;
}

// The renderer draws the theme the player chose in the menu.
inline void HandTheme(platform::Runtime& rt, platform::GlRenderer& r) {
  r.theme = rt.Store().Read(game::keys::kModeStatus);
}

// The ad panel while a simulated ad is up, the squad counter over the squad, and each gate's value.
inline void PinWorldLabels(platform::Runtime& rt, platform::GlRenderer& r,
                           const platform::SimulatedAdService* ads) {
  r.overlayText =
      ads && ads->Showing() ? "<size=30>ADVERTISEMENT</size>\n\n<size=22>tap or wait to close</size>" : "";
  platform::Camera* cam = platform::Camera::Main(rt);
  if (!cam) return;
  if (game::Formation* f = game::Formation::Instance(rt); f && f->squadAmountText) {
    if (auto* rect = f->squadAmountText->Owner().GetComponent<platform::UiRect>())
      rect->SetScreenPosition(cam->WorldToScreen(f->Owner().Position() + platform::Vec3{0, 2.6f, 0}));
  }
  for (game::AddPlayers* g : rt.FindObjectsOfType<game::AddPlayers>()) {
    std::string text =
        g->spawnPlayers == 1 ? "x" + std::to_string(g->multiply) : "+" + std::to_string(g->spawnPlayers);
    r.AddWorldLabel({g->Owner().Position() + platform::Vec3{0, 1.4f, 0}, text, 1.1f, {1, 1, 1}});
  }
}

// A tap on the ad panel closes it, as its text says.
inline void CloseAdOnTap(platform::Runtime& rt, platform::SimulatedAdService* ads) {
  if (ads && ads->Showing() && rt.GetInput().PointerWentDown()) ads->CloseShown();
}

}  // namespace frontend
