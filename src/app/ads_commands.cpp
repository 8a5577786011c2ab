#include "app/ads_commands.h"

#include <charconv>

#include "engine/ads/ad_networks.h"

namespace velmora::app {

namespace eads = engine::ads;

namespace {

constexpr const char* kUsage =
    "usage: ads first|second|third interstitial|rewarded fill|nofill | ads rewarded finish|skip|fail";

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
                  if (w.size() == 4 && networkNamed(w[1]) && (w[2] == "interstitial" || w[2] == "rewarded") &&
                      (w[3] == "fill" || w[3] == "nofill"))
                    return std::nullopt;
                  return std::string(kUsage);
                },
                [](Session& s, const ScriptLine& l) -> std::string {
                  auto* n = networks(s);
                  if (!n) return "expected the ad networks, found none";
                  const auto& w = l.words;
                  if (w.size() == 3) {
                    n->setNextRewardedEnd(*endNamed(w[2]));
                    return {};
                  }
                  eads::FillSetting fill;
                  fill.mode = w[3] == "fill" ? eads::FillSetting::Mode::Always : eads::FillSetting::Mode::Never;
                  n->setFill(*networkNamed(w[1]),
                             w[2] == "interstitial" ? eads::AdKind::Interstitial : eads::AdKind::RewardedVideo, fill);
                  return {};
                }});

  r.add("expect ads", {[](const ScriptLine& l) -> std::optional<std::string> {
                         if (l.words.size() != 4 || l.words[2] != "shown" || !count(l.words[3]))
                           return "usage: expect ads shown N";
                         return std::nullopt;
                       },
                       [](Session& s, const ScriptLine& l) -> std::string {
                         auto* n = networks(s);
                         if (!n) return "expected the ad networks, found none";
                         const int want = *count(l.words[3]);
                         const int shown = n->takeInterstitialsShown();
                         if (shown == want) return {};
                         return "expected " + std::to_string(want) + " interstitials shown since the last check, found " +
                                std::to_string(shown);
                       }});
}

}  // namespace velmora::app
