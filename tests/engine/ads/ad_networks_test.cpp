/*
 * Drives the three simulated networks through AdNetworks and checks what each one tells the game.
 * A test builds them with makeNetworks, starts a load or a show, then moves the virtual clock with
 * frames or seconds, because answers arrive only while frames run. The first network answers
 * through callbacks on an ad object, the second through events to subscribed handlers, the third
 * through placements that load on their own once initialised. They share one overlay and one
 * interstitial count, so an ad shown by one blocks the others.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads_test_support.h"

namespace velmora::engine::ads {
namespace {

using testing::AdsWorld;
using testing::quickSettings;

class AdNetworksTest : public AdsWorld {};

FillSetting never() { return {FillSetting::Mode::Never, 0.0}; }

// What came back from a network, in order.
struct Answers {
  std::vector<std::string> items;
  std::int64_t frame = -1;
};

// A first-network interstitial whose callbacks write into answers.
std::shared_ptr<FirstInterstitialAd> watchedInterstitial(AdNetworks& n, Answers& answers, const core::World& w,
                                                         std::string placement = "first-interstitial") {
  // Both callbacks keep references to answers and w, so these must live through every frame in
  // which an answer may arrive. The caller must also hold the returned pointer, or the pending
  // load falls silent.
  auto ad = n.first().createInterstitial(std::move(placement));
  ad->setOnLoaded([&answers, &w] {
    answers.items.push_back("loaded");
    answers.frame = w.time().frameCount;
  });
  ad->setOnLoadFailed([&answers, &w](const std::string& error) {
    answers.items.push_back("failed: " + error);
    answers.frame = w.time().frameCount;
  });
  return ad;
}

// Pins down the exact frame of the answer. With a latency of 0.1 s four frames pass with nothing
// and the fifth answers; with 1.0 s it is the fiftieth, so a frame moves the clock by 0.02 s. Even
// a latency of 0 waits for the next frame, so no callback runs inside the request.
TEST_F(AdNetworksTest, AnswersComeOnALaterFrameAfterTheLatencyNeverInsideTheRequest) {
  struct Case {
    double latencySeconds;
    int framesBeforeAnswer;  // frames that pass with no answer yet
  };
  for (Case c : {Case{0.0, 0}, Case{0.1, 4}, Case{1.0, 49}}) {
    SCOPED_TRACE(c.latencySeconds);
    AdSettings s = quickSettings();
    s.first.interstitial.loadLatencySeconds = c.latencySeconds;
    s.second.interstitial.loadLatencySeconds = c.latencySeconds;
    s.third.interstitial.loadLatencySeconds = c.latencySeconds;
    AdNetworks& n = makeNetworks(s);
    Answers first, second;
    auto ad = watchedInterstitial(n, first, *world);
    n.second().initialize("second-app", {});
    auto owner = std::make_shared<int>(0);
    n.second().addInterstitialEventHandler(
        owner, [&](const std::string& name, const std::string&) { second.items.push_back(name); });

    frames(1);
    ad->loadAd();
    n.second().loadInterstitial("second-interstitial");
    // Initialising is the load request here: the third network fills its placements without a load
    // call.
    n.third().initialize("third-game");
    EXPECT_TRUE(first.items.empty());
    EXPECT_TRUE(second.items.empty());
    EXPECT_FALSE(n.third().isReady("video"));

    frames(c.framesBeforeAnswer);
    EXPECT_TRUE(first.items.empty());
    EXPECT_TRUE(second.items.empty());
    EXPECT_FALSE(n.third().isReady("video"));
    frames(1);
    EXPECT_EQ(first.items, std::vector<std::string>{"loaded"});
    EXPECT_EQ(second.items, std::vector<std::string>{"onAdLoaded"});
    EXPECT_TRUE(n.third().isReady("video"));
    // Destroys this row's networks first; makeNetworks alone would construct the next ones while
    // these still exist.
    networks.reset();
  }
}

// Runs one load per network under the same fill setting and expects the same verdict from all
// three. A default FillSetting always fills, but an unreachable internet turns even that into a
// no-fill answer.
TEST_F(AdNetworksTest, FillDecidesEachLoad) {
  struct Case {
    const char* name;
    FillSetting fill;
    bool internet;
    const char* firstAnswer;
    const char* secondEvent;
    bool thirdReady;
  };
  const Case cases[] = {
      {"always", {}, true, "loaded", "onAdLoaded", true},
      {"never", never(), true, "failed: No fill", "onAdFailedToLoad", false},
      {"no internet", {}, false, "failed: No fill", "onAdFailedToLoad", false},
      {"chance 0", {FillSetting::Mode::Chance, 0.0}, true, "failed: No fill", "onAdFailedToLoad", false},
      {"chance 1", {FillSetting::Mode::Chance, 1.0}, true, "loaded", "onAdLoaded", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in every row because the platform outlives the row: otherwise the offline row would
    // leave the chance rows without internet too.
    platform->setNetworkReachable(c.internet);
    AdSettings s = quickSettings();
    s.first.interstitial.fill = s.second.interstitial.fill = s.third.interstitial.fill = c.fill;
    AdNetworks& n = makeNetworks(s);
    Answers first;
    std::vector<std::string> second;
    auto ad = watchedInterstitial(n, first, *world);
    auto owner = std::make_shared<int>(0);
    n.second().initialize("second-app", {});
    n.second().addInterstitialEventHandler(
        owner, [&](const std::string& name, const std::string&) { second.push_back(name); });
    ad->loadAd();
    n.second().loadInterstitial("second-interstitial");
    n.third().initialize("third-game");
    // Longer than the 0.1 s latency but shorter than the third network's 1 s retry, so each result
    // comes from a single load.
    seconds(0.2);
    EXPECT_EQ(first.items, std::vector<std::string>{c.firstAnswer});
    EXPECT_EQ(second, std::vector<std::string>{c.secondEvent});
    EXPECT_EQ(n.third().isReady("video"), c.thirdReady);
    EXPECT_EQ(ad->isLoaded(), c.thirdReady);
    networks.reset();
  }
}

// Writes 24 loads at a chance of 0.5 as a string of y and n, and expects the same seed to give the
// same string. The clock isn't rewound between the two runs, so the draws must follow the seed and
// not the time.
TEST_F(AdNetworksTest, ChanceFillFollowsTheSeed) {
  auto outcomes = [&](std::uint64_t seed) {
    world->random().setSeed(seed);
    AdSettings s = quickSettings();
    s.first.interstitial.fill = {FillSetting::Mode::Chance, 0.5};
    AdNetworks& n = makeNetworks(s);
    std::string out;
    for (int i = 0; i < 24; ++i) {
      Answers a;
      auto ad = watchedInterstitial(n, a, *world);
      ad->loadAd();
      seconds(0.2);
      out += a.items.at(0) == "loaded" ? 'y' : 'n';
    }
    networks.reset();
    return out;
  };
  const std::string once = outcomes(11);
  EXPECT_EQ(outcomes(11), once);
  // Rules out a chance that always or never fills, which would pass the comparison above as well.
  EXPECT_NE(once.find('y'), std::string::npos);
  EXPECT_NE(once.find('n'), std::string::npos);
}

// Takes away the target of a pending load in different ways. The action runs between the request
// and the answer, the window in which a dropped ad, a disposed one or a destroyed receiver could
// still be called.
TEST_F(AdNetworksTest, FirstNetworkObjectsThatCannotCallBackStaySilent) {
  AdNetworks& n = makeNetworks();
  struct Case {
    const char* name;
    // Takes the pointer by reference, so a reset drops the test's own handle and not a copy.
    std::function<void(std::shared_ptr<FirstInterstitialAd>&, core::GameObject&)> after;
    bool answered;
  };
  const Case cases[] = {
      {"kept", [](auto&, auto&) {}, true},
      {"dropped", [](auto& ad, auto&) { ad.reset(); }, false},
      {"disposed", [](auto& ad, auto&) { ad->dispose(); }, false},
      {"receiver removed", [this](auto&, auto& receiver) { world->destroy(receiver); }, false},
      {"empty placement id", [](auto&, auto&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::GameObject& receiver = world->createObject("Receiver");
    Answers a;
    auto ad =
        watchedInterstitial(n, a, *world, std::string(c.name) == "empty placement id" ? "" : "first-interstitial");
    ad->tieTo(receiver);
    ad->loadAd();
    c.after(ad, receiver);
    seconds(0.2);
    EXPECT_EQ(!a.items.empty(), c.answered);
    if (std::string(c.name) == "empty placement id") {
      EXPECT_EQ(a.items, std::vector<std::string>{"failed: Invalid placement id"});
    }
    world->destroy(receiver);
    frames(1);
  }
}

// Unlike a pending load, which falls silent once its object is dropped, a video already shown must
// still report. It lasts 0.5 s, so there is no completion after 0.4 s and exactly one after 0.6 s.
TEST_F(AdNetworksTest, ShownRewardedVideoCompletesEvenAfterTheGameDroppedItsObject) {
  AdNetworks& n = makeNetworks();
  int completed = 0;
  auto video = n.first().createRewardedVideo("first-rewarded");
  video->setOnCompleted([&] { ++completed; });
  video->loadAd();
  seconds(0.2);
  ASSERT_TRUE(video->isLoaded());
  ASSERT_TRUE(video->show());
  EXPECT_FALSE(video->isLoaded());
  video.reset();  // the game starts a fresh load at once and drops this one
  seconds(0.4);
  EXPECT_EQ(completed, 0) << "the video is still playing";
  seconds(0.2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(n.overlay());
}

// How a shown rewarded video ends, per network, as each one reports it.
TEST_F(AdNetworksTest, RewardedVideoEndsAsSetPerNetwork) {
  // Only the third network reports skips and failures. The first two speak up for a completed
  // video alone, so with them a missing reward shows as silence.
  struct Case {
    NetworkId network;
    VideoEnd end;
    bool fromScript;     // set through setNextRewardedEnd instead of the settings
    const char* report;  // what reached the game; "" for nothing
  };
  const Case cases[] = {
      {NetworkId::First, VideoEnd::Finish, false, "completed"},
      {NetworkId::First, VideoEnd::Skip, false, ""},
      {NetworkId::First, VideoEnd::Fail, true, ""},
      {NetworkId::Second, VideoEnd::Finish, true, "onRewardedVideoCompleted"},
      {NetworkId::Second, VideoEnd::Skip, true, ""},
      {NetworkId::Second, VideoEnd::Fail, false, ""},
      {NetworkId::Third, VideoEnd::Finish, false, "Finished"},
      {NetworkId::Third, VideoEnd::Skip, true, "Skipped"},
      {NetworkId::Third, VideoEnd::Fail, false, "Failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.network) << "/" << static_cast<int>(c.end) << "/"
                                      << c.fromScript);
    AdSettings s = quickSettings();
    // Scripted rows keep the default end in the settings, so a Skip or Fail there can only come
    // from the script.
    if (!c.fromScript) networkSettings(s, c.network).rewardedEnd = c.end;
    AdNetworks& n = makeNetworks(s);
    if (c.fromScript) n.setNextRewardedEnd(c.end);
    std::vector<std::string> reports;
    auto owner = std::make_shared<int>(0);
    auto video = n.first().createRewardedVideo("first-rewarded");
    video->setOnCompleted([&] { reports.push_back("completed"); });
    n.second().initialize("second-app", {});
    n.second().addRewardedVideoEventHandler(owner, [&](const std::string& name, const std::string&) {
      if (name != SecondNetwork::kEventAdLoaded) reports.push_back(name);
    });
    // All three networks load a video in every row although just one shows it, so a report from
    // the wrong network would turn up as an extra entry.
    video->loadAd();
    n.second().loadRewardedVideo("second-rewarded");
    n.third().initialize("third-game");
    seconds(0.2);

    if (c.network == NetworkId::First) {
      EXPECT_TRUE(video->show());
    }
    if (c.network == NetworkId::Second) n.second().showRewardedVideo();
    if (c.network == NetworkId::Third)
      n.third().show("rewardedVideo", {[&](ShowResult r) {
                       // Indexed by the enum value, so the order must match ShowResult: Failed is
                       // 0, Skipped 1 and Finished 2.
                       static const char* names[] = {"Failed", "Skipped", "Finished"};
                       reports.push_back(names[static_cast<int>(r)]);
                     }});
    EXPECT_EQ(n.overlay().has_value(), c.end != VideoEnd::Fail);
    seconds(0.6);
    EXPECT_EQ(reports, c.report[0] ? std::vector<std::string>{c.report} : std::vector<std::string>{});
    EXPECT_FALSE(n.overlay());
    EXPECT_EQ(n.interstitialsShown(), 0);
    networks.reset();
  }
}

// Traces one scripted end over three shows. The first comes too early, reports Failed and leaves
// the script waiting; the second uses it up and reports Skipped; the third falls back to the
// settings and reports Finished.
TEST_F(AdNetworksTest, ScriptedVideoEndAppliesToTheNextShownVideoOnly) {
  AdNetworks& n = makeNetworks();
  n.third().initialize("third-game");
  n.setNextRewardedEnd(VideoEnd::Skip);
  std::vector<ShowResult> results;
  auto record = ShowOptions{[&](ShowResult r) { results.push_back(r); }};
  n.third().show("rewardedVideo", record);  // not ready yet: nothing shown, the setting waits
  seconds(0.2);
  n.third().show("rewardedVideo", record);
  seconds(0.2);
  // Possible 0.2 s after the previous show because a skipped video leaves the screen before its
  // full 0.5 s and the placement has reloaded by then.
  n.third().show("rewardedVideo", record);
  seconds(0.6);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}));
}

TEST_F(AdNetworksTest, OneAdOnScreenAtATime) {
  AdNetworks& n = makeNetworks();
  n.third().initialize("third-game");
  Answers a;
  auto ad = watchedInterstitial(n, a, *world);
  ad->loadAd();
  seconds(0.2);
  ASSERT_TRUE(ad->show());
  std::vector<ShowResult> results;
  n.third().show("video", {[&](ShowResult r) { results.push_back(r); }});
  EXPECT_TRUE(n.third().isReady("video")) << "a refused show keeps the placement's ad";
  frames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
  ASSERT_TRUE(n.overlay());
  EXPECT_EQ(n.overlay()->networkName, "Ardent");
  EXPECT_EQ(n.takeInterstitialsShown(), 1);
}

TEST_F(AdNetworksTest, InterstitialOverlayClosesAfterItsCountdown) {
  AdNetworks& n = makeNetworks();
  n.third().initialize("third-game");
  seconds(0.2);
  // The second pass relies on the first: within the 0.24 s the overlay has closed by itself and
  // the placement has reloaded, so it can be shown again.
  for (bool autoClose : {true, false}) {
    SCOPED_TRACE(autoClose);
    n.setAutoCloseInterstitials(autoClose);
    ASSERT_TRUE(n.third().isReady("video"));
    n.third().show("video");
    ASSERT_TRUE(n.overlay());
    EXPECT_EQ(n.overlay()->networkName, "Cobalt");
    EXPECT_FALSE(n.overlay()->closeButtonShown);
    EXPECT_FALSE(n.pressOverlayClose()) << "no close button during the countdown";
    // Just past the 0.2 s countdown. With auto close off, the close button has appeared but the
    // overlay stays until it is pressed.
    seconds(0.24);
    EXPECT_EQ(n.overlay().has_value(), !autoClose);
    if (!autoClose) {
      EXPECT_TRUE(n.overlay()->closeButtonShown);
      EXPECT_TRUE(n.pressOverlayClose());
      EXPECT_FALSE(n.overlay());
    }
  }
  // take returns the shows counted since the last take and clears them, hence 2 and then 0, while
  // interstitialsShown keeps the running total.
  EXPECT_EQ(n.takeInterstitialsShown(), 2);
  EXPECT_EQ(n.takeInterstitialsShown(), 0);
  EXPECT_EQ(n.interstitialsShown(), 2);
}

TEST_F(AdNetworksTest, ClosingARewardedVideoEarlyGrantsNothing) {
  AdNetworks& n = makeNetworks();
  n.third().initialize("third-game");
  seconds(0.2);
  std::vector<ShowResult> results;
  n.third().show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
  // The close button is already there after 0.1 s of the 0.5 s video, and pressing it ends the
  // video as Skipped.
  seconds(0.1);
  ASSERT_TRUE(n.overlay() && n.overlay()->closeButtonShown);
  EXPECT_TRUE(n.pressOverlayClose());
  frames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
}

TEST_F(AdNetworksTest, ThirdNetworkPlacementsReloadByThemselves) {
  AdNetworks& n = makeNetworks();
  EXPECT_FALSE(n.third().isReady("video")) << "not before initialising";
  n.third().initialize("third-game");
  seconds(0.2);
  ASSERT_TRUE(n.third().isReady("video"));
  EXPECT_FALSE(n.third().isReady("banner"));

  n.third().show("video");
  EXPECT_FALSE(n.third().isReady("video"));
  seconds(0.2);
  EXPECT_TRUE(n.third().isReady("video")) << "a shown placement loads again";

  // A new fill acts on an ad already loaded, but only for the given kind, so the rewarded
  // placement keeps its ad.
  n.setFill(NetworkId::Third, AdKind::Interstitial, never());
  EXPECT_FALSE(n.third().isReady("video")) << "no fill empties the placement at once";
  EXPECT_TRUE(n.third().isReady("rewardedVideo"));
  seconds(0.2);
  EXPECT_FALSE(n.third().isReady("video"));
  // Ready 0.2 s later, well before the 1 s retry could come round, so setting the fill starts a
  // load by itself.
  n.setFill(NetworkId::Third, AdKind::Interstitial, {});
  seconds(0.2);
  EXPECT_TRUE(n.third().isReady("video"));

  // Offline, an empty placement tries again after thirdRetrySeconds and fills once back online.
  platform->setNetworkReachable(false);
  // The loaded ad still shows offline, and its reload fails about 0.1 s later. The retry is due 1
  // s after that and takes 0.1 s to answer, so the placement fills at about 1.2 s: empty at 0.3 s
  // and 0.9 s, ready at 1.5 s. Coming back online doesn't shorten the wait.
  n.third().show("video");
  seconds(0.3);
  EXPECT_FALSE(n.third().isReady("video"));
  platform->setNetworkReachable(true);
  seconds(0.6);
  EXPECT_FALSE(n.third().isReady("video"));
  seconds(0.6);
  EXPECT_TRUE(n.third().isReady("video"));
}

TEST_F(AdNetworksTest, SecondNetworkEventsReachEveryLiveSubscription) {
  AdNetworks& n = makeNetworks();
  std::vector<std::string> events;
  auto kept = std::make_shared<int>(0);
  auto gone = std::make_shared<int>(0);
  // This load isn't lost but answered with a failure event on a later frame. The handler added
  // after the request still hears it, since events go to whoever is subscribed when the answer
  // arrives.
  n.second().loadInterstitial("second-interstitial");  // before initialising
  n.second().addInterstitialEventHandler(
      kept, [&](const std::string& name, const std::string& msg) { events.push_back("a " + name + " " + msg); });
  seconds(0.2);
  EXPECT_EQ(events, std::vector<std::string>{"a onAdFailedToLoad SDK not initialised"});

  events.clear();
  n.second().initialize("second-app", {});
  n.second().initialize("", {});  // a later call keeps the first
  EXPECT_TRUE(n.second().isInitialized());
  n.second().addInterstitialEventHandler(
      kept, [&](const std::string& name, const std::string&) { events.push_back("b " + name); });
  n.second().addInterstitialEventHandler(
      gone, [&](const std::string& name, const std::string&) { events.push_back("c " + name); });
  // Releasing the owner ends its subscription without a call to remove it, which leaves handlers a
  // and b.
  gone.reset();
  EXPECT_EQ(n.second().handlerCount(AdKind::Interstitial), 2u);
  n.second().loadInterstitial("second-interstitial");
  n.second().loadInterstitial("second-interstitial");  // the newer load replaces the first
  seconds(0.2);
  // One event per handler for two loads, as the replaced load gives no answer. Handlers run in the
  // order they were added.
  EXPECT_EQ(events, (std::vector<std::string>{"a onAdLoaded second-interstitial", "b onAdLoaded"}));
  EXPECT_TRUE(n.second().isInterstitialLoaded());
  n.second().showInterstitial();
  EXPECT_FALSE(n.second().isInterstitialLoaded());
  EXPECT_EQ(n.overlay()->networkName, "Brightwave");
  EXPECT_EQ(n.second().handlerCount(AdKind::RewardedVideo), 0u);
}

}  // namespace
}  // namespace velmora::engine::ads
