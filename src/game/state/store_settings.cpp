/*
 * Turns a JSON settings file into a StoreSettings and hands the game the one in force.
 * loadStoreSettings reads the file and parseStoreSettings checks its text against kFields, the
 * table that both the unknown-key test and the copying loop walk, so a new setting needs an entry
 * there. One bad field rejects the whole file and gives the full set of defaults, not a mix.
 * storeSettings does no loading: it looks up what the current world provides.
 */
#include "game/state/store_settings.h"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/strict_json.h"
#include "engine/core/world.h"

namespace velmora::game::state {

namespace {

using nlohmann::json;

// Every field of the file, by its key; all are required, so a misspelt key is reported rather
// than silently leaving a placeholder in a release build.
constexpr std::array<std::pair<const char*, std::string StoreSettings::*>, 5> kFields{{
    {"ownPackage", &StoreSettings::ownPackage},
    {"privacyPolicyUrl", &StoreSettings::privacyPolicyUrl},
    {"moreGamePackage", &StoreSettings::moreGamePackage},
    {"promotedFirstPackage", &StoreSettings::promotedFirstPackage},
    {"promotedSecondPackage", &StoreSettings::promotedSecondPackage},
}};

bool isKnownKey(const std::string& key) {
  for (const auto& [name, field] : kFields)
    if (key == name) return true;
  return false;
}

}  // namespace

bool parseStoreSettings(std::string_view jsonText, StoreSettings& out, std::string& error) {
  try {
    const json root = engine::core::parseStrictJson(jsonText);
    if (!root.is_object()) {
      error = "/: expected an object";
      return false;
    }
    // Unknown keys are looked for before missing ones, so a misspelt key is reported under the
    // name in the file: "ownPackge" gives "/ownPackge: unknown field", not "/ownPackage: missing".
    for (const auto& item : root.items()) {
      if (!isKnownKey(item.key())) {
        error = "/" + item.key() + ": unknown field";
        return false;
      }
    }
    // Filled apart from out, which is assigned only after every field has passed, so a failed
    // parse leaves the caller's settings as they were.
    StoreSettings s;
    for (const auto& [name, field] : kFields) {
      auto it = root.find(name);
      if (it == root.end()) {
        error = std::string("/") + name + ": missing";
        return false;
      }
      // An empty package would open the store's bare details page, which shows nothing.
      if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        error = std::string("/") + name + ": expected a non-empty string";
        return false;
      }
      s.*field = it->get<std::string>();
    }
    out = std::move(s);
    return true;
  } catch (const json::exception& e) {
    error = e.what();
  } catch (const engine::core::DuplicateJsonKey& e) {
    error = e.what();
  }
  return false;
}

StoreSettings loadStoreSettings(const std::filesystem::path& file) {
  std::string error;
  std::string readError;
  if (const std::optional<std::string> text =
          engine::core::readRegularFile(file, engine::core::kMaxTextFileBytes, readError)) {
    StoreSettings s;
    if (parseStoreSettings(*text, s, error)) return s;
  } else {
    error = "the file could not be read: " + readError;
  }
  // Read and parse failures both end here, with error holding the reason.
  engine::core::logError("store settings {}: {}; the game uses its placeholder store pages", file.string(), error);
  return StoreSettings{};
}

std::string storePage(std::string_view package) { return "market://details?id=" + std::string(package); }

// The world is asked on each call, so settings provided later are picked up; the static defaults
// keep the returned reference valid when there is no world.
const StoreSettings& storeSettings() {
  static const StoreSettings kDefaults;
  const engine::core::World* world = engine::core::World::current();
  const StoreSettings* provided = world ? world->service<StoreSettings>() : nullptr;
  return provided ? *provided : kDefaults;
}

}  // namespace velmora::game::state
