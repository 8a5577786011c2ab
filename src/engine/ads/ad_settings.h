#pragma once
// What the three simulated ad networks do, and the ids the game asks them for. Both come from
// assets/settings/ads.json, so a build can change them without touching the game.
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::engine::ads {

// The three networks, by their place in the game's fallback chain.
enum class NetworkId { First, Second, Third };
// The two kinds of full-screen ad.
enum class AdKind { Interstitial, RewardedVideo };
// How a shown rewarded video ends: watched to the end, closed early, or not shown at all.
enum class VideoEnd { Finish, Skip, Fail };

// The networks' display names, as the game's log lines and the ad overlay show them.
inline constexpr std::string_view kFirstNetworkName = "Ardent";
inline constexpr std::string_view kSecondNetworkName = "Brightwave";
inline constexpr std::string_view kThirdNetworkName = "Cobalt";
std::string_view displayName(NetworkId network);

// Whether a load request gets an ad: always, never, or with a chance from the seeded generator.
struct FillSetting {
  enum class Mode { Always, Never, Chance };
  Mode mode = Mode::Always;
  double chance = 1.0;  // 0..1, used by Mode::Chance
};

struct AdKindSettings {
  FillSetting fill;
  double loadLatencySeconds = 1.0;  // real seconds from a load request to its answer
};

struct NetworkSettings {
  AdKindSettings interstitial;
  AdKindSettings rewarded;
  VideoEnd rewardedEnd = VideoEnd::Finish;  // how its shown rewarded videos end
};

// The build's ad ids; the values in the shipped file are placeholders.
struct AdIds {
  std::string firstInterstitialPlacement;  // first network: interstitial placement id
  std::string firstRewardedPlacement;      // first network: rewarded-video placement id
  std::string secondAppId;                 // second network: app id
  std::string secondInterstitialUnit;      // second network: interstitial unit id
  std::string secondRewardedUnit;          // second network: rewarded-video unit id
  std::string thirdGameId;                 // third network: game id
};

struct AdSettings {
  AdIds ids;
  NetworkSettings first, second, third;
  double interstitialCloseSeconds = 3.0;  // real seconds before an interstitial's close button shows
  double rewardedVideoSeconds = 5.0;      // real seconds of a rewarded video watched to the end
  double thirdRetrySeconds = 10.0;        // real seconds before the third network retries an empty placement
};

// Settings under which no network ever fills: the game runs on, with no ads.
AdSettings noAdsSettings();

// Reads settings from JSON text; on a bad shape returns false and sets error to the JSON path
// of the field and what was expected.
bool parseAdSettings(std::string_view jsonText, AdSettings& out, std::string& error);

// Reads the settings file; a missing or bad file is logged with its path and field, and the
// game gets noAdsSettings().
AdSettings loadAdSettings(const std::filesystem::path& file);

// The settings of one network.
NetworkSettings& networkSettings(AdSettings& settings, NetworkId network);
const NetworkSettings& networkSettings(const AdSettings& settings, NetworkId network);
// The settings of one kind of ad of one network.
AdKindSettings& kindSettings(AdSettings& settings, NetworkId network, AdKind kind);

}  // namespace velmora::engine::ads
