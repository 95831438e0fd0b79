// What the drawn front ends (desktop and web) share: how a game starts, with the bot or a
// player, the renderer and what it is handed before each draw (the theme, the ad panel), and
// tapping an ad away.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/StoreKeys.h"
#include "platform/backends/gles/GlRenderer.h"
#include "platform/services/SimulatedAdService.h"
#include "platform/store/ProgressStore.h"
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

// The GL renderer as the runtime's last subsystem, calling `beforeDraw` at the start of each
// draw; null with the reason when it cannot start.
inline platform::GlRenderer* AddRenderer(
    platform::Runtime& rt, std::shared_ptr<const platform::Font> font,
    std::function<void(platform::Runtime&, platform::GlRenderer&)> beforeDraw, std::string& error) {
  auto renderer = std::make_unique<platform::GlRenderer>(rt, std::move(font));
  if (!renderer->Ok()) {
    error = "the renderer cannot start: " + renderer->Error();
    return nullptr;
  }
  platform::GlRenderer* r = renderer.get();
  r->SetBeforeDraw(std::move(beforeDraw));
  rt.AddSubsystem(std::move(renderer));
  return r;
}

// The renderer draws the theme the player chose in the menu.
inline void HandTheme(platform::Runtime& rt, platform::GlRenderer& r) {
  r.theme = rt.Store().Read(game::keys::kModeStatus);
}

// The panel that covers the screen while a simulated ad is up. (The labels over the squad and
// the gates are the game's own pinned labels: the scene places them, headless runs included.)
inline void ShowAdPanel(platform::GlRenderer& r, const platform::SimulatedAdService* ads) {
  r.overlayText =
      ads && ads->Showing() ? "<size=30>ADVERTISEMENT</size>\n\n<size=22>tap or wait to close</size>" : "";
}

// A tap on the ad panel closes it, as its text says.
inline void CloseAdOnTap(platform::Runtime& rt, platform::SimulatedAdService* ads) {
  if (ads && ads->Showing() && rt.GetInput().PointerWentDown()) ads->CloseShown();
}

}  // namespace frontend
