#pragma once
// The store pages the game links to: its own page (the rate popups), the privacy page and the
// games it promotes. They are build settings, read from assets/settings/store.json at start, so
// a release can set them without touching the game.
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::game::state {

struct StoreSettings {
  std::string ownPackage = "com.velmora.stunts";                     // the game's own store package
  std::string privacyPolicyUrl = "https://velmora.example/privacy";  // the privacy-policy page
  std::string moreGamePackage = "com.velmora.offroad";               // MoreGame's promoted game
  std::string promotedFirstPackage = "com.velmora.drift";            // PopMoreGame's btn_mg1
  std::string promotedSecondPackage = "com.velmora.parking";         // PopMoreGame's btn_mg2 .. btn_mg4
};

// Reads settings from JSON text; on a bad shape returns false and sets error to the JSON path
// of the field and what was expected.
bool parseStoreSettings(std::string_view jsonText, StoreSettings& out, std::string& error);

// Reads the settings file; a missing or bad file is logged with its path and field, and the
// game gets the defaults above.
StoreSettings loadStoreSettings(const std::filesystem::path& file);

// The store page of a package: "market://details?id=" + package.
std::string storePage(std::string_view package);

// The settings provided to the running world, or the defaults when it has none.
const StoreSettings& storeSettings();

}  // namespace velmora::game::state
