/*
 * Plays the course of banners, interstitials and rewarded videos on a clock of its own. The calls
 * put entries with a due time into one queue; Pump advances the clock and delivers what has come
 * due, so no handler runs inside a show or hide call. When a full-screen ad's Closed is delivered,
 * the next load of its kind is scheduled.
 */
#include "platform/services/SimulatedAdService.h"

#include <algorithm>

namespace platform {

void SimulatedAdService::Schedule(double delay, What what, int channel, AdEventKind kind) {
  pending_.push_back({now_ + delay, what, channel, kind});
}

void SimulatedAdService::Initialize() {
  if (initialised_) return;
  initialised_ = true;
  Schedule(0, What::Init);
  // With ads off the init handler still hears success; only the loads are left out.
  if (!settings_.enabled) return;
  Schedule(settings_.loadSeconds, What::LoadInterstitial);
  Schedule(settings_.loadSeconds, What::LoadRewarded);
}

void SimulatedAdService::ShowBanner(int alignFlags) {
  bannerFlags_ = alignFlags;
  if (settings_.enabled) Schedule(0, What::Event, 0, AdEventKind::Opened);
}

void SimulatedAdService::HideBanner() {
  if (bannerFlags_ == 0) return;
  bannerFlags_ = 0;
  Schedule(0, What::Event, 0, AdEventKind::Closed);
}

void SimulatedAdService::ShowInterstitial() {
  // One flag covers both full-screen kinds, so they cannot overlap. A refused show raises no
  // event.
  if (!interstitialLoaded_ || showing_) return;
  interstitialLoaded_ = false;
  showing_ = true;
  shownChannel_ = 1;
  Schedule(0, What::Event, 1, AdEventKind::Opened);
  Schedule(settings_.displaySeconds, What::Event, 1, AdEventKind::Closed);
}

void SimulatedAdService::ShowRewarded() {
  if (!rewardedLoaded_ || showing_) return;
  rewardedLoaded_ = false;
  showing_ = true;
  shownChannel_ = 2;
  Schedule(0, What::Event, 2, AdEventKind::Opened);
  // Reward and Closed fall due together; Reward is queued first and therefore delivered first.
  Schedule(settings_.displaySeconds, What::Event, 2, AdEventKind::Reward);
  Schedule(settings_.displaySeconds, What::Event, 2, AdEventKind::Closed);
}

void SimulatedAdService::CloseShown() {
  if (!showing_) return;
  int channel = shownChannel_;
  // A waiting Opened is kept, so it still arrives before the new Closed.
  std::erase_if(pending_, [channel](const Pending& p) {
    return p.what == What::Event && p.channel == channel &&
           (p.kind == AdEventKind::Closed || p.kind == AdEventKind::Reward);
  });
  Schedule(0, What::Event, channel, AdEventKind::Closed);
}

void SimulatedAdService::Pump(double realSeconds) {
  // The whole step is added before anything is delivered, so follow-ups count from the new time:
  // an ad due to close at 7 but pumped at 14 reloads at 18 with a loadSeconds of 4.
  now_ += std::max(0.0, realSeconds);
  // Deliver in due order; handlers may show another ad, which schedules more.
  for (;;) {
    // Among equal due times min_element picks the first, which keeps the order of scheduling.
    auto it = std::min_element(pending_.begin(), pending_.end(),
                               [](const Pending& a, const Pending& b) { return a.due < b.due; });
    if (it == pending_.end() || it->due > now_ + 1e-9) return;
    // Copied and erased before delivery, because a handler may add to the vector and invalidate
    // the iterator.
    Pending p = *it;
    pending_.erase(it);
    Deliver(p);
  }
}

void SimulatedAdService::Deliver(const Pending& p) {
  switch (p.what) {
    case What::Init:
      if (init_) init_(true, "");
      return;
    case What::LoadInterstitial:
      interstitialLoaded_ = true;
      return;
    case What::LoadRewarded:
      rewardedLoaded_ = true;
      return;
    case What::Event:
      break;
  }
  if (p.kind == AdEventKind::Closed && p.channel != 0) {
    // Cleared before the handler runs, so a Closed handler can already show the other ad.
    showing_ = false;
    Schedule(settings_.loadSeconds, p.channel == 1 ? What::LoadInterstitial : What::LoadRewarded);
  }
  const EventHandler& h = p.channel == 0 ? banner_ : (p.channel == 1 ? interstitial_ : rewarded_);
  if (h) h(AdEvent{p.kind, AdEventName(p.kind), ""});
}

}  // namespace platform
