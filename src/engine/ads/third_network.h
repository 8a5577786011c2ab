#pragma once
// The third ad network: initialised with a game id, it keeps its placements loaded by itself;
// the game only asks whether a placement is ready and shows it by name.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/ads/ad_settings.h"

namespace velmora::engine::ads {

namespace detail {
class AdHub;
}

// How a show ended, as the third network reports it.
enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;  // may be empty
};

class ThirdNetwork {
 public:
  // The placements of the game's account on this network.
  static constexpr std::string_view kVideoPlacement = "video";
  static constexpr std::string_view kRewardedVideoPlacement = "rewardedVideo";

  explicit ThirdNetwork(detail::AdHub& hub);

  // Initialises with the game id and starts loading every placement; later calls do nothing.
  void initialize(const std::string& gameId);
  bool isInitialized() const { return initialized_; }
  // True when the placement has an ad to show now.
  bool isReady(std::string_view placementId) const;
  // Shows a placement; when it has nothing, nothing is shown and the callback gets Failed.
  void show(std::string_view placementId, ShowOptions options = {});
  // Forgets what the placements of one kind hold and loads them again (after a fill change).
  void reload(AdKind kind);

 private:
  struct Placement {
    AdKind kind;
    bool ready = false;
    std::uint64_t loadNumber = 0;
  };
  void load(const std::string& name);

  detail::AdHub& hub_;
  bool initialized_ = false;
  std::map<std::string, Placement, std::less<>> placements_;
};

}  // namespace velmora::engine::ads
