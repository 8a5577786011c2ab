/*
 * Keeps two named placements filled by a cycle that runs without the game: a load either marks its
 * placement ready or retries after a delay, and a successful show starts the next load.
 * Initialising starts the cycle. Each load takes a new loadNumber, and a delayed callback acts
 * only while its number is current.
 */
#include "engine/ads/third_network.h"

#include "engine/ads/ad_hub.h"
#include "engine/core/log.h"

namespace velmora::engine::ads {

namespace {
ShowResult resultOf(VideoEnd end) {
  switch (end) {
    case VideoEnd::Finish:
      return ShowResult::Finished;
    case VideoEnd::Skip:
      return ShowResult::Skipped;
    case VideoEnd::Fail:
      break;
  }
  return ShowResult::Failed;
}
}  // namespace

ThirdNetwork::ThirdNetwork(detail::AdHub& hub) : hub_(hub) {
  // The map gains entries only in this constructor and loses none, so at() lookups and references
  // elsewhere stay valid.
  placements_.emplace(std::string(kVideoPlacement), Placement{AdKind::Interstitial});
  placements_.emplace(std::string(kRewardedVideoPlacement), Placement{AdKind::RewardedVideo});
}

void ThirdNetwork::initialize(const std::string& gameId) {
  if (initialized_) return;
  if (gameId.empty()) {
    core::logWarn("[ads] {} not initialised: no game id", kThirdNetworkName);
    return;
  }
  initialized_ = true;
  for (auto& [name, p] : placements_) load(name);
}

bool ThirdNetwork::isReady(std::string_view placementId) const {
  auto it = placements_.find(placementId);
  return initialized_ && it != placements_.end() && it->second.ready;
}

void ThirdNetwork::show(std::string_view placementId, ShowOptions options) {
  // Failure goes through the scheduler with no delay; the callback is copied because options is
  // gone once show() returns.
  auto fail = [&] {
    if (options.resultCallback) hub_.schedule(0.0, [cb = options.resultCallback] { cb(ShowResult::Failed); });
  };
  auto it = placements_.find(placementId);
  // An unknown name, a missing initialisation and an empty placement all end here, so the iterator
  // is valid below.
  if (!isReady(placementId)) return fail();
  Placement& p = it->second;
  if (!hub_.present(NetworkId::Third, p.kind, [cb = options.resultCallback](VideoEnd end) {
        if (cb) cb(resultOf(end));
      }))
    return fail();
  p.ready = false;
  load(it->first);
}

void ThirdNetwork::reload(AdKind kind) {
  for (auto& [name, p] : placements_) {
    if (p.kind != kind) continue;
    p.ready = false;
    // Makes waiting callbacks and retries stale: with number 1 pending, this gives 2 and load()
    // gives 3, so the old one drops out.
    ++p.loadNumber;
    if (initialized_) load(name);
  }
}

void ThirdNetwork::load(const std::string& name) {
  Placement& p = placements_.at(name);
  const std::uint64_t number = ++p.loadNumber;
  const bool fill = hub_.fills(NetworkId::Third, p.kind);
  hub_.schedule(kindSettings(hub_.settings, NetworkId::Third, p.kind).loadLatencySeconds, [this, name, number, fill] {
    Placement& now = placements_.at(name);
    if (now.loadNumber != number) return;
    if (fill) {
      now.ready = true;
      return;
    }
    // An empty placement tries again later, as the SDK does, so that fill can come back.
    hub_.schedule(hub_.settings.thirdRetrySeconds, [this, name, number] {
      if (placements_.at(name).loadNumber == number) load(name);
    });
  });
}

}  // namespace velmora::engine::ads
