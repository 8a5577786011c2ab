/*
 * Turns the ad settings JSON into an AdSettings and looks up parts of it. Small readers each take
 * one field and throw BadField with its JSON path; parseAdSettings catches that and returns it as
 * an error text. loadAdSettings adds the file reading and falls back to settings that never fill.
 * The lookups at the end return references into the caller's settings, so writing through them
 * changes those settings.
 */
#include "engine/ads/ad_settings.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/asset_file.h"
#include "engine/core/log.h"
#include "engine/core/strict_json.h"

namespace velmora::engine::ads {

namespace {

using nlohmann::json;

// A shape error with the JSON path of the field it is about.
struct BadField : std::runtime_error {
  BadField(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

// The result points into object, so the parsed root must stay alive while it is used. The root's
// own path is empty: a missing "ids" reads "/ids: missing", and a missing field in it
// "/ids/secondAppId: missing".
const json& member(const json& object, const std::string& path, const char* key) {
  if (!object.is_object()) throw BadField(path, "expected an object");
  auto it = object.find(key);
  if (it == object.end()) throw BadField(path + "/" + key, "missing");
  return *it;
}

// An empty string passes; only a missing or non-string value is refused.
std::string text(const json& object, const std::string& path, const char* key) {
  const json& v = member(object, path, key);
  if (!v.is_string()) throw BadField(path + "/" + key, "expected a string");
  return v.get<std::string>();
}

double seconds(const json& object, const std::string& path, const char* key) {
  const json& v = member(object, path, key);
  // The type test must come first, since get<double> throws a json type error on a string, and
  // that message would lack the field's path.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0)
    throw BadField(path + "/" + key, "expected a number of seconds, 0 or more");
  return v.get<double>();
}

FillSetting fill(const json& object, const std::string& path) {
  const json& v = member(object, path, "fill");
  FillSetting f;
  // A new FillSetting already means always, so it is returned unchanged.
  if (v.is_string() && v.get<std::string>() == "always") return f;
  if (v.is_string() && v.get<std::string>() == "never") {
    f.mode = FillSetting::Mode::Never;
    return f;
  }
  // Both ends are allowed and keep Mode::Chance: 0.25 fills about one load in four, and 1 fills
  // without a random draw in AdHub::fills.
  if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0) {
    f.mode = FillSetting::Mode::Chance;
    f.chance = v.get<double>();
    return f;
  }
  throw BadField(path + "/fill", "expected \"always\", \"never\" or a chance from 0 to 1");
}

AdKindSettings kind(const json& object, const std::string& path, const char* key) {
  const json& v = member(object, path, key);
  const std::string here = path + "/" + key;
  // Braces evaluate left to right, so when both fields are bad the error names fill.
  return AdKindSettings{fill(v, here), seconds(v, here, "loadLatencySeconds")};
}

// Comparing a JSON value of another type with a string gives false, so a number or null also ends
// in the error below.
VideoEnd videoEnd(const json& object, const std::string& path) {
  const json& v = member(object, path, "rewardedEnd");
  if (v == "finish") return VideoEnd::Finish;
  if (v == "skip") return VideoEnd::Skip;
  if (v == "fail") return VideoEnd::Fail;
  throw BadField(path + "/rewardedEnd", "expected \"finish\", \"skip\" or \"fail\"");
}

// The path grows with each level, so a bad latency is reported as, for example,
// "/networks/first/rewarded/loadLatencySeconds".
NetworkSettings network(const json& networks, const char* key) {
  const json& v = member(networks, "/networks", key);
  const std::string here = std::string("/networks/") + key;
  return NetworkSettings{kind(v, here, "interstitial"), kind(v, here, "rewarded"), videoEnd(v, here)};
}

}  // namespace

std::string_view displayName(NetworkId network) {
  switch (network) {
    case NetworkId::First:
      return kFirstNetworkName;
    case NetworkId::Second:
      return kSecondNetworkName;
    case NetworkId::Third:
      break;
  }
  return kThirdNetworkName;
}

// Only the fill modes differ from the defaults; the ids stay empty and the timings keep their
// initial values.
AdSettings noAdsSettings() {
  AdSettings s;
  for (NetworkSettings* n : {&s.first, &s.second, &s.third}) {
    n->interstitial.fill.mode = FillSetting::Mode::Never;
    n->rewarded.fill.mode = FillSetting::Mode::Never;
  }
  return s;
}

// Reading stops at the first bad field. The values gather in a local and move to out only at the
// end, so a failure leaves out as it was, and a success leaves error untouched.
bool parseAdSettings(std::string_view jsonText, AdSettings& out, std::string& error) {
  try {
    const json root = core::parseStrictJson(jsonText);
    AdSettings s;
    const json& ids = member(root, "", "ids");
    s.ids.firstInterstitialPlacement = text(ids, "/ids", "firstInterstitialPlacement");
    s.ids.firstRewardedPlacement = text(ids, "/ids", "firstRewardedPlacement");
    s.ids.secondAppId = text(ids, "/ids", "secondAppId");
    s.ids.secondInterstitialUnit = text(ids, "/ids", "secondInterstitialUnit");
    s.ids.secondRewardedUnit = text(ids, "/ids", "secondRewardedUnit");
    s.ids.thirdGameId = text(ids, "/ids", "thirdGameId");
    const json& networks = member(root, "", "networks");
    s.first = network(networks, "first");
    s.second = network(networks, "second");
    s.third = network(networks, "third");
    s.interstitialCloseSeconds = seconds(root, "", "interstitialCloseSeconds");
    s.rewardedVideoSeconds = seconds(root, "", "rewardedVideoSeconds");
    s.thirdRetrySeconds = seconds(root, "", "thirdRetrySeconds");
    out = std::move(s);
    return true;
  } catch (const BadField& e) {
    // The three handlers cover a wrong shape, a JSON library error and a repeated key; exceptions
    // of other types pass on to the caller.
    error = e.what();
  } catch (const json::exception& e) {
    error = e.what();
  } catch (const core::DuplicateJsonKey& e) {
    error = e.what();
  }
  return false;
}

AdSettings loadAdSettings(const std::filesystem::path& file) {
  std::string error;
  std::string readError;
  if (const std::optional<std::string> text = core::readAssetFile(file, core::kMaxTextFileBytes, readError)) {
    AdSettings s;
    if (parseAdSettings(*text, s, error)) return s;
  } else {
    // Reached only when the read itself failed; a parse failure has already put its own message in
    // error, and both share the log line below.
    error = "the file could not be read: " + readError;
  }
  core::logError("ad settings {}: {}; the game runs without ads", file.string(), error);
  return noAdsSettings();
}

NetworkSettings& networkSettings(AdSettings& settings, NetworkId network) {
  switch (network) {
    case NetworkId::First:
      return settings.first;
    case NetworkId::Second:
      return settings.second;
    case NetworkId::Third:
      break;
  }
  return settings.third;
}

const NetworkSettings& networkSettings(const AdSettings& settings, NetworkId network) {
  // Casting const away lets both overloads share one switch. The other overload only picks a
  // member and writes nothing, and the result is const again on return.
  return networkSettings(const_cast<AdSettings&>(settings), network);
}

AdKindSettings& kindSettings(AdSettings& settings, NetworkId network, AdKind kind) {
  NetworkSettings& n = networkSettings(settings, network);
  return kind == AdKind::Interstitial ? n.interstitial : n.rewarded;
}

}  // namespace velmora::engine::ads
