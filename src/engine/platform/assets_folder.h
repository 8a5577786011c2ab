#pragma once
// Where the game's shipped assets are: the folder given on the command line, $VELMORA_ASSETS,
// beside the executable as installed (<prefix>/bin/velmora finds <prefix>/share/velmora/assets,
// wherever the prefix was moved; the build tree has the same layout), then each $XDG_DATA_DIRS
// entry's velmora/assets.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::engine::platform {

// What the search looks at; read from the process by AssetSearch::fromEnvironment.
struct AssetSearch {
  std::filesystem::path given;          // --assets; when set, the only candidate
  std::filesystem::path environment;    // $VELMORA_ASSETS
  std::filesystem::path executableDir;  // the folder of the running binary
  std::string xdgDataDirs;              // $XDG_DATA_DIRS, colon separated (empty: the standard default)

  static AssetSearch fromEnvironment(std::filesystem::path given);
};

// The folders tried, in order.
std::vector<std::filesystem::path> assetCandidates(const AssetSearch& search);
// The given folder if it is one, else the first candidate that holds the game's assets (a levels
// folder); nullopt when none does.
std::optional<std::filesystem::path> findAssetsFolder(const AssetSearch& search);

}  // namespace velmora::engine::platform
