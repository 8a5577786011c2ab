/*
 * Runs the clock, the queue and the single overlay slot behind the ad networks. Requests become
 * deliveries through schedule, and tick, called once per frame, first runs those that are due and
 * then looks at whether the overlay's time is up. All delays use real time, while frame numbers
 * keep an answer out of the frame that asked for it.
 */
#include "engine/ads/ad_hub.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace velmora::engine::ads::detail {

namespace {
// Frame times add up in binary fractions; a latency of exactly 1 s must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;

const char* kindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded video"; }
}  // namespace

void AdHub::schedule(double delaySeconds, std::function<void()> fn) {
  queue_.push_back({world.time().frameCount + 1, now() + std::max(0.0, delaySeconds), nextOrder_++, std::move(fn)});
}

// Settled when the load is requested, so a later settings change does not alter an answer already
// queued. The random generator is drawn from only for a chance below 1.
bool AdHub::fills(NetworkId network, AdKind kind) {
  if (auto* platform = world.service<platform::Platform>();
      platform && platform->networkReachability() == platform::NetworkReachability::NotReachable)
    return false;
  const FillSetting& f = kindSettings(settings, network, kind).fill;
  switch (f.mode) {
    case FillSetting::Mode::Always:
      return true;
    case FillSetting::Mode::Never:
      return false;
    case FillSetting::Mode::Chance:
      break;
  }
  return f.chance >= 1.0 || world.random().value() < f.chance;
}

bool AdHub::present(NetworkId network, AdKind kind, std::function<void(VideoEnd)> onEnd) {
  if (overlay) {
    core::logInfo("[ads] {} {} not shown: another ad is on screen", displayName(network), kindName(kind));
    return false;
  }
  VideoEnd planned = VideoEnd::Finish;
  if (kind == AdKind::RewardedVideo) {
    // A one-time choice wins over the network's setting and is used up here; a refused present
    // above leaves it for the next video.
    planned = nextRewardedEnd.value_or(networkSettings(settings, network).rewardedEnd);
    nextRewardedEnd.reset();
    if (planned == VideoEnd::Fail) {
      core::logInfo("[ads] {} rewarded video failed to show", displayName(network));
      // Counts as accepted although no overlay appears: the zero delay still means the next frame,
      // so the caller finishes its own state change before onEnd runs.
      schedule(0.0, [fn = std::move(onEnd)] { fn(VideoEnd::Fail); });
      return true;
    }
  } else {
    ++interstitialsShown;
  }
  core::logInfo("[ads] {} {} shown", displayName(network), kindName(kind));
  overlay = Overlay{network, kind, now(), world.time().frameCount, planned, std::move(onEnd)};
  return true;
}

void AdHub::endOverlay(VideoEnd end) {
  if (!overlay) return;
  // Moved out and cleared before the report, so onEnd can present another ad at once.
  Overlay ended = std::move(*overlay);
  overlay.reset();
  static constexpr const char* kEndNames[] = {"finished", "closed early", "failed"};
  core::logInfo("[ads] {} {} {}", displayName(ended.network), kindName(ended.kind), kEndNames[static_cast<int>(end)]);
  if (ended.onEnd) core::guarded("ad result", [&] { ended.onEnd(end); });
}

void AdHub::tick() {
  const std::int64_t frame = world.time().frameCount;
  const double t = now() + kTimeEpsilon;
  // Due deliveries leave the queue before any runs, because a callback may schedule more and grow
  // queue_. One asked for at 10.0 s in frame 100 with a 1 s delay runs in the first frame from 101
  // on whose time reaches 11.0 s.
  std::vector<Delivery> due;
  auto split = std::stable_partition(queue_.begin(), queue_.end(), [&](const Delivery& d) {
    return !(d.notBeforeFrame <= frame && d.dueSeconds <= t);
  });
  std::move(split, queue_.end(), std::back_inserter(due));
  queue_.erase(split, queue_.end());
  std::sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
    return a.dueSeconds != b.dueSeconds ? a.dueSeconds < b.dueSeconds : a.order < b.order;
  });
  for (Delivery& d : due) core::guarded("ad network answer", d.fn);

  if (overlay && overlay->shownFrame < frame) {
    const double elapsed = t - overlay->shownAtSeconds;
    if (overlay->kind == AdKind::Interstitial) {
      if (autoCloseInterstitials && elapsed >= settings.interstitialCloseSeconds) endOverlay(VideoEnd::Finish);
    } else if (overlay->plannedEnd == VideoEnd::Skip) {
      endOverlay(VideoEnd::Skip);
    } else if (elapsed >= settings.rewardedVideoSeconds) {
      endOverlay(VideoEnd::Finish);
    }
  }
}

}  // namespace velmora::engine::ads::detail
