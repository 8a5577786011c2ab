/*
 * Adds two commands to the automation scripts: `ads`, which steers the ad networks or asks the
 * game for an ad, and `expect ads`, which compares what they did with what the script wants. Each
 * is a pair of functions, one checking the words of a line and one running it against the session.
 * The check returns nothing for a good line and a usage text otherwise; the run returns an empty
 * string for success and a message for failure. The run half indexes words and dereferences parsed
 * optionals without testing them again, so it relies on the check having accepted the same line.
 */
#include "app/ads_commands.h"

#include <charconv>

#include "engine/ads/ad_networks.h"
#include "engine/store/store.h"
#include "game/ads/full_ads_manager.h"
#include "game/ads/rewarded_manager.h"

namespace velmora::app {

namespace eads = engine::ads;

namespace {

constexpr const char* kUsage =
    "usage: ads first|second|third interstitial|rewarded fill|nofill | ads rewarded finish|skip|fail | "
    "ads show interstitial|rewarded";
// What a script's rewarded video grants: one more on this saved key, which `expect pref` reads.
constexpr const char* kScriptRewardKey = "ScriptAdRewards";

bool isKind(const std::string& word) { return word == "interstitial" || word == "rewarded"; }

// Asks the game's services for an ad, as a level's end or a reward offer would.
std::string showAd(Session& s, const std::string& kind) {
  namespace gads = game::ads;
  if (kind == "interstitial") {
    auto* full = gads::FullAdsManager::instance.get();
    if (!full) return "expected the FullAdsManager, found none";
    // An empty result means only that the request was made; whether an ad came up is for `expect
    // ads` to find out.
    full->ShowFullAds();
    return {};
  }
  auto* rewarded = gads::RewardedManager::instance.get();
  if (!rewarded) return "expected the RewardedManager, found none";
  // The reward callback holds the world, not the session reference, and looks the store up when it
  // is called. The world must therefore outlive the callback, and with no store the reward is
  // dropped without a message.
  engine::core::World* world = &s.app().world();
  rewarded->ShowRewardedVideoAds([world] {
    if (auto* store = world->service<engine::store::Store>())
      store->setInt(kScriptRewardKey, store->getInt(kScriptRewardKey) + 1);
  });
  return {};
}

std::optional<eads::NetworkId> networkNamed(const std::string& word) {
  if (word == "first") return eads::NetworkId::First;
  if (word == "second") return eads::NetworkId::Second;
  if (word == "third") return eads::NetworkId::Third;
  return std::nullopt;
}

std::optional<eads::VideoEnd> endNamed(const std::string& word) {
  // "complete" is kept beside "finish" since the automation's own examples use it.
  if (word == "finish" || word == "complete") return eads::VideoEnd::Finish;
  if (word == "skip") return eads::VideoEnd::Skip;
  if (word == "fail") return eads::VideoEnd::Fail;
  return std::nullopt;
}

// Takes the whole word or nothing: "3" gives 3, while "3x" stops before the end of the word, "-1"
// is negative, and an empty or overflowing word sets an error, so all of these are refused.
std::optional<int> count(const std::string& word) {
  int v = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || p != word.data() + word.size() || v < 0) return std::nullopt;
  return v;
}

eads::AdNetworks* networks(Session& s) { return s.app().world().service<eads::AdNetworks>(); }

}  // namespace

void addAdsCommands(ScriptRunner& r) {
  r.add("ads", {[](const ScriptLine& l) -> std::optional<std::string> {
                  const auto& w = l.words;
                  if (w.size() == 3 && w[1] == "rewarded" && endNamed(w[2])) return std::nullopt;
                  if (w.size() == 3 && w[1] == "show" && isKind(w[2])) return std::nullopt;
                  if (w.size() == 4 && networkNamed(w[1]) && (w[2] == "interstitial" || w[2] == "rewarded") &&
                      (w[3] == "fill" || w[3] == "nofill"))
                    return std::nullopt;
                  return std::string(kUsage);
                },
                [](Session& s, const ScriptLine& l) -> std::string {
                  auto* n = networks(s);
                  if (!n) return "expected the ad networks, found none";
                  const auto& w = l.words;
                  // This has to come before the three-word case: "ads show interstitial" also has
                  // three words, and endNamed would find no video end in "interstitial" to
                  // dereference.
                  if (w[1] == "show") return showAd(s, w[2]);
                  if (w.size() == 3) {
                    n->setNextRewardedEnd(*endNamed(w[2]));
                    return {};
                  }
                  // For example, "ads second rewarded nofill" sets the second network's rewarded
                  // videos to Never and leaves its interstitials alone.
                  eads::FillSetting fill;
                  fill.mode = w[3] == "fill" ? eads::FillSetting::Mode::Always : eads::FillSetting::Mode::Never;
                  n->setFill(*networkNamed(w[1]),
                             w[2] == "interstitial" ? eads::AdKind::Interstitial : eads::AdKind::RewardedVideo, fill);
                  return {};
                }});

  r.add("expect ads", {[](const ScriptLine& l) -> std::optional<std::string> {
                         // The command's own name takes up the first two words, so the arguments
                         // start at index 2.
                         const auto& w = l.words;
                         if (w.size() == 4 && w[2] == "shown" && count(w[3])) return std::nullopt;
                         if (w.size() == 4 && w[2] == "overlay" && (w[3] == "none" || isKind(w[3])))
                           return std::nullopt;
                         return "usage: expect ads shown N | expect ads overlay none|interstitial|rewarded";
                       },
                       [](Session& s, const ScriptLine& l) -> std::string {
                         auto* n = networks(s);
                         if (!n) return "expected the ad networks, found none";
                         if (l.words[2] == "overlay") {
                           const auto o = n->overlay();
                           const std::string found = !o                                      ? "none"
                                                     : o->kind == eads::AdKind::Interstitial ? "interstitial"
                                                                                             : "rewarded";
                           if (found == l.words[3]) return {};
                           return "expected the ad on screen to be " + l.words[3] + ", found " + found;
                         }
                         const int want = *count(l.words[3]);
                         // Taken once into a local, since the figure runs from the last check and
                         // both the comparison and the message need it.
                         const int shown = n->takeInterstitialsShown();
                         if (shown == want) return {};
                         return "expected " + std::to_string(want) +
                                " interstitials shown since the last check, found " + std::to_string(shown);
                       }});
}

}  // namespace velmora::app
