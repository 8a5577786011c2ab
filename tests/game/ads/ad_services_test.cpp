/*
 * Runs the ad services against simulated networks whose fill each test chooses, and checks which
 * network an ad comes from, when a new load starts and when a reward is granted. A test starts the
 * services, lets time pass for the loads to answer, asks for an ad, then reads the overlay, the
 * captured log and the services' flags. The services are reached through static instances and the
 * log capture outlasts a world, so a test that loops over cases builds a fresh world for each one.
 */
#include "game/ads/ad_services.h"

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "engine/ads/ads_test_support.h"
#include "engine/core/game_object.h"
#include "engine/platform/frame_rate.h"
#include "engine/store/store.h"
#include "game/ads/ads_manager.h"
#include "game/ads/full_ads_manager.h"
#include "game/ads/rewarded_manager.h"

namespace velmora::game::ads {
namespace {

namespace core = engine::core;
namespace eads = engine::ads;
namespace fs = std::filesystem;
using eads::AdKind;
using eads::FillSetting;
using eads::NetworkId;
using eads::VideoEnd;

constexpr FillSetting kNever{FillSetting::Mode::Never, 0.0};
// Relies on the defaults of FillSetting, so changing those changes what every test that names no
// fills is given.
constexpr FillSetting kAlways{};

// The ad services on the quick test networks, with a saved store for the offers' rewards.
class AdServicesTest : public eads::testing::AdsWorld {
 protected:
  // The base comes first because the world it makes is used below. The process id and test name in
  // the path keep test processes running side by side apart, and clearing the directory means no
  // coins are left from an earlier run.
  void SetUp() override {
    AdsWorld::SetUp();
    resetAdStatics();
    dir = fs::temp_directory_path() / ("velmora_ads_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    store = engine::store::Store::open(dir);
    world->provide<engine::store::Store>(store.get());
  }
  // The store and its contents carry over into the new world; only the statics and the world start
  // again. The check covers a call made before SetUp has opened the store.
  void freshWorld() override {
    resetAdStatics();
    AdsWorld::freshWorld();
    if (store) world->provide<engine::store::Store>(store.get());
  }
  // The world was given a bare pointer to the store, so the base is torn down while the store
  // still exists. The store is then released before its directory is deleted.
  void TearDown() override {
    AdsWorld::TearDown();
    store.reset();
    fs::remove_all(dir);
    resetAdStatics();
  }

  // Networks with these fills for both kinds, the services made and started (launch interstitial asked).
  void startServices(FillSetting first = kAlways, FillSetting second = kAlways, FillSetting third = kAlways) {
    // The networks are made before the services, which ask for ads as soon as they start. One
    // frame is enough to start them but not to bring the answers, so tests wait about 0.3 s more
    // before relying on a load.
    eads::AdSettings s = eads::testing::quickSettings();
    for (AdKind kind : {AdKind::Interstitial, AdKind::RewardedVideo}) {
      kindSettings(s, NetworkId::First, kind).fill = first;
      kindSettings(s, NetworkId::Second, kind).fill = second;
      kindSettings(s, NetworkId::Third, kind).fill = third;
    }
    makeNetworks(s);
    {
      core::World::BuildScope scope(*world);
      addAdServices(*world);
    }
    frames(1);
  }

  // Valid only between startServices and the destruction of the service, since the instance is
  // dereferenced unchecked.
  FullAdsManager& full() { return *FullAdsManager::instance; }
  RewardedManager& rewarded() { return *RewardedManager::instance; }
  std::optional<NetworkId> onScreen() const {
    auto o = networks->overlay();
    return o ? std::optional<NetworkId>(o->network) : std::nullopt;
  }
  // Whether these lines were logged in this order (others may come between).
  ::testing::AssertionResult loggedInOrder(const std::vector<std::string>& want) const {
    // One pass with a single cursor: wanting A, B, the log A, X, B moves it to 2 and succeeds,
    // while B, A stops at 1 and reports B as missing. An empty list succeeds.
    std::size_t i = 0;
    for (const auto& line : core::capturedLogLines())
      if (i < want.size() && line == want[i]) ++i;
    if (i == want.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing in order: \"" << want[i] << "\"";
  }
  // Lines must match exactly, trailing spaces included. The two iterators come from separate
  // calls, so capturedLogLines has to hand back the same container each time.
  int countLogged(const std::string& line) const {
    return static_cast<int>(std::count(core::capturedLogLines().begin(), core::capturedLogLines().end(), line));
  }

  fs::path dir;
  std::unique_ptr<engine::store::Store> store;
};

TEST_F(AdServicesTest, FirstCopiesRegisterAndEveryServiceSurvivesScenes) {
  startServices();
  EXPECT_EQ(engine::platform::targetFrameRate(), 50);
  FullAdsManager* fullFirst = FullAdsManager::instance.get();
  RewardedManager* rewardedFirst = RewardedManager::instance.get();
  ASSERT_TRUE(fullFirst && rewardedFirst && AdsManager::Instance());
  EXPECT_EQ(countLogged("show full ads"), 1) << "the launch interstitial";

  // Adds a second copy of each service in an ordinary scene, to see which copy the static instance
  // keeps and which objects outlive the scene.
  world->scenes().add("WithCopies", 2, [](core::World& w) {
    w.createObject("FullCopy").addComponent<FullAdsManager>();
    w.createObject("RewardedCopy").addComponent<RewardedManager>();
    w.createObject("AdsCopy").addComponent<AdsManager>();
  });
  world->scenes().add("Empty", 3, [](core::World&) {});
  world->loadScene("WithCopies");
  frames(2);
  EXPECT_EQ(FullAdsManager::instance.get(), fullFirst);
  EXPECT_EQ(RewardedManager::instance.get(), rewardedFirst);
  EXPECT_EQ(countLogged("show full ads"), 2) << "every AdsManager copy asks at its start";

  world->loadScene("Empty");
  frames(2);
  // AdsCopy is expected here beside the first services: a second AdsManager stays across scenes,
  // whereas the copies of the other two must be gone, not merely inactive.
  for (const char* name : {"FullAdsManager", "RewardedManager", "AdsManager", "AdsCopy"})
    EXPECT_NE(world->findObject(name), nullptr) << name;
  for (const char* name : {"FullCopy", "RewardedCopy"})
    EXPECT_EQ(world->findObjectIncludingInactive(name), nullptr) << name;

  // The copies subscribed to the second network when their id-less loads failed; answers that
  // arrive after their scene is gone reach only the live service.
  seconds(0.5);
  full().ShowFullAds();
  EXPECT_EQ(onScreen(), NetworkId::First);
}

TEST_F(AdServicesTest, InterstitialComesFromTheBestLoadedNetwork) {
  const std::string firstError = "====> Load Ardent ads error", fallback = "====> Start Load BRIGHTWAVE ads",
                    secondError = "====> Load Brightwave ads Error";
  struct Case {
    const char* name;
    FillSetting first, second, third;
    std::optional<NetworkId> shown;
    std::vector<std::string> lines;
  };
  // The networks are tried in order, and each failure leads to the next. The lines trace that
  // path: with first and second empty, the log shows the first error, the start of the second load
  // and the second error before the third completes.
  const Case cases[] = {
      {"first loaded", kAlways, kAlways, kAlways, NetworkId::First, {"====> Load Ardent ads completed"}},
      {"second loaded",
       kNever,
       kAlways,
       kAlways,
       NetworkId::Second,
       {firstError, fallback, "====> Load Brightwave ads completed"}},
      {"third ready",
       kNever,
       kNever,
       kAlways,
       NetworkId::Third,
       {firstError, fallback, secondError, "====> Load Cobalt ads Completed "}},
      {"nothing anywhere", kNever, kNever, kNever, std::nullopt, {firstError, fallback, secondError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshWorld();
    // Without this, lines captured in an earlier case could satisfy the order check of this one.
    core::clearLogCapture();
    startServices(c.first, c.second, c.third);
    seconds(0.3);
    EXPECT_TRUE(loggedInOrder(c.lines));
    // The third network fills in the first two cases as well, yet its flag must stay false there,
    // because it is turned to only after both others fail.
    EXPECT_EQ(full().isLoadedFullAdsThird, c.shown == NetworkId::Third);

    full().ShowFullAds();
    EXPECT_EQ(onScreen(), c.shown);
    EXPECT_EQ(networks->takeInterstitialsShown(), c.shown ? 1 : 0);
    EXPECT_FALSE(full().isLoadedFullAdsFirst || full().isLoadedFulladsSecond || full().isLoadedFullAdsThird)
        << "a show starts a fresh load";
    EXPECT_TRUE(platform->shownNotices().empty()) << "the player is never told";
  }
}

TEST_F(AdServicesTest, TwoPausesInARowAskTheThirdNetworkSecond) {
  startServices();
  seconds(0.3);
  full().ShowFullAds();
  EXPECT_EQ(onScreen(), NetworkId::First);
  core::clearLogCapture();
  // No frame runs between the two requests, so the load started by the first show has had no time
  // to answer.
  full().ShowFullAds();
  EXPECT_TRUE(logged("Cobalt interstitial not shown")) << "all flags were false, so the third network was asked";
  EXPECT_EQ(networks->takeInterstitialsShown(), 1);

  seconds(0.3);  // the first network reported a new load in between, and the card closed
  full().ShowFullAds();
  EXPECT_EQ(onScreen(), NetworkId::First);
}

TEST_F(AdServicesTest, AfterASecondNetworkShowTheReloadAsksTheFirstAgain) {
  startServices(kNever);
  seconds(0.3);
  ASSERT_TRUE(full().isLoadedFulladsSecond);
  // The first network has already failed once by now; giving it fill here lets the reload after
  // the show succeed.
  networks->setFill(NetworkId::First, AdKind::Interstitial, kAlways);
  core::clearLogCapture();
  full().ShowFullAds();
  EXPECT_EQ(onScreen(), NetworkId::Second);
  seconds(0.2);
  EXPECT_EQ(countLogged("====> Load Ardent ads completed"), 1);
  EXPECT_TRUE(full().isLoadedFullAdsFirst);
  EXPECT_FALSE(full().isLoadedFulladsSecond) << "the second network is asked only after a first-network failure";
}

TEST_F(AdServicesTest, EveryFirstNetworkFailureAddsOneSecondNetworkSubscription) {
  startServices(kNever, kNever, kNever);
  seconds(0.3);
  EXPECT_EQ(full().ad->handlerCount(AdKind::Interstitial), 1u);
  for (int i = 0; i < 2; ++i) {
    full().ShowFullAds();
    seconds(0.3);
  }
  // One subscription came from the failure at the start and one from the reload after each of the
  // two shows: 1 + 2 = 3.
  EXPECT_EQ(full().ad->handlerCount(AdKind::Interstitial), 3u);
  networks->setFill(NetworkId::Second, AdKind::Interstitial, kAlways);
  core::clearLogCapture();
  full().ShowFullAds();
  seconds(0.3);
  // The show above reloads while the first network still fails, which adds a fourth subscription
  // before the second network answers, so one load is logged four times.
  EXPECT_EQ(countLogged("====> Load Brightwave ads completed"), 4) << "each subscription repeats the line";
  EXPECT_TRUE(full().isLoadedFulladsSecond);
}

TEST_F(AdServicesTest, RemovedServicesDisposeTheirFirstNetworkObjects) {
  startServices();
  // Both handles are taken before the destruction, because the instances can't be used to reach
  // them afterwards.
  auto interstitial = full().interstitialAd;
  auto video = rewarded().rewardedVideoAd;
  ASSERT_TRUE(interstitial && video);
  world->destroy(full().gameObject());
  world->destroy(rewarded().gameObject());
  frames(1);
  EXPECT_TRUE(interstitial->isDisposed());
  EXPECT_TRUE(video->isDisposed());
}

// --- rewarded videos

// Counts how often each offer's reward ran.
struct Grants {
  int a = 0, b = 0;
  // The closure points back at this object, so a Grants must outlive any frame in which its reward
  // may still run.
  std::function<void()> offerA() {
    return [this] { ++a; };
  }
  std::function<void()> offerB() {
    return [this] { ++b; };
  }
};

TEST_F(AdServicesTest, TwoRequestsBeforeACompletionGrantOnlyTheSecond) {
  startServices();
  seconds(0.3);
  Grants g;
  rewarded().ShowRewardedVideoAds(g.offerA());
  EXPECT_EQ(onScreen(), NetworkId::First);
  // The service holds one pending action, so this request replaces offer A while the first video
  // is still on screen, and its completion pays offer B.
  rewarded().ShowRewardedVideoAds(g.offerB());
  seconds(1.0);
  EXPECT_EQ(g.a, 0);
  EXPECT_EQ(g.b, 1);
  EXPECT_FALSE(rewarded().reward);
}

TEST_F(AdServicesTest, ACompletionReportedTwiceGrantsOnce) {
  startServices(kNever);  // the first network's failures subscribe to the second network's events
  seconds(0.3);
  ASSERT_TRUE(rewarded().isLoadedRewardedSecond);
  Grants g;
  core::clearLogCapture();
  rewarded().ShowRewardedVideoAds(g.offerA());
  EXPECT_EQ(onScreen(), NetworkId::Second);
  seconds(0.3);  // the reload fails on the first network: a second subscription
  ASSERT_EQ(rewarded().ad->handlerCount(AdKind::RewardedVideo), 2u);
  seconds(0.4);
  // Both subscriptions hear the same completion, hence two lines, but there is a single stored
  // action and it must run once.
  EXPECT_EQ(countLogged("====>Xem xong video rewarded "), 2);
  EXPECT_EQ(g.a, 1);
}

TEST_F(AdServicesTest, AVideoNotWatchedToTheEndGrantsNothingAndTheOfferWaits) {
  struct Case {
    FillSetting first, second;
    NetworkId network;
    VideoEnd end;
  };
  // The fills pick the network: with the first empty the second serves, and with both empty the
  // third does, since startServices fills it by default. Each network is tried with a skipped and
  // a failed video.
  const Case cases[] = {
      {kAlways, kAlways, NetworkId::First, VideoEnd::Skip}, {kAlways, kAlways, NetworkId::First, VideoEnd::Fail},
      {kNever, kAlways, NetworkId::Second, VideoEnd::Skip}, {kNever, kAlways, NetworkId::Second, VideoEnd::Fail},
      {kNever, kNever, NetworkId::Third, VideoEnd::Skip},   {kNever, kNever, NetworkId::Third, VideoEnd::Fail}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.network) << "/" << static_cast<int>(c.end));
    freshWorld();
    startServices(c.first, c.second);
    seconds(0.3);
    Grants g;
    networks->setNextRewardedEnd(c.end);
    rewarded().ShowRewardedVideoAds(g.offerA());
    // A missing overlay passes, so a video that fails without appearing is accepted, but one from
    // the wrong network is not.
    EXPECT_EQ(onScreen().value_or(c.network), c.network);
    seconds(0.8);
    EXPECT_EQ(g.a, 0);
    EXPECT_TRUE(rewarded().reward) << "the action waits for the next request";
    EXPECT_TRUE(platform->shownNotices().empty());

    rewarded().ShowRewardedVideoAds(nullptr);  // an empty action keeps the stored one
    seconds(0.8);
    EXPECT_EQ(g.a, 1);
  }
}

TEST_F(AdServicesTest, NoVideoAnywhereThenALaterCompletedRequestGrantsOnlyTheLaterOffer) {
  startServices(kNever, kNever, kNever);
  seconds(0.3);
  Grants g;
  rewarded().ShowRewardedVideoAds(g.offerA());
  EXPECT_FALSE(onScreen());
  seconds(0.3);
  for (NetworkId id : {NetworkId::First, NetworkId::Second, NetworkId::Third})
    networks->setFill(id, AdKind::RewardedVideo, kAlways);
  // The loads asked for at the start had no fill to answer them, so a new one is requested once
  // the fills have changed.
  rewarded().LoadRewardedVideoAds();
  seconds(0.3);
  rewarded().ShowRewardedVideoAds(g.offerB());
  seconds(0.6);
  // Offer A was stored when its request found no video, then overwritten by offer B's request, so
  // the later completion must not pay it.
  EXPECT_EQ(g.a, 0);
  EXPECT_EQ(g.b, 1);
}

TEST_F(AdServicesTest, TheRewardRunsOnTheMainThreadInALaterFrame) {
  for (NetworkId network : {NetworkId::First, NetworkId::Second, NetworkId::Third}) {
    SCOPED_TRACE(static_cast<int>(network));
    freshWorld();
    // First gets fills always, always; Second gets never, always; Third gets never, never and
    // relies on the default for the third network.
    startServices(network == NetworkId::First ? kAlways : kNever, network == NetworkId::Third ? kNever : kAlways);
    seconds(0.3);
    std::int64_t askedIn = world->time().frameCount, ranIn = -1;
    std::thread::id ranOn;
    // The action writes to locals of this loop pass by reference, so it has to run within the wait
    // below. Until then ranIn keeps -1, which no frame count equals.
    rewarded().ShowRewardedVideoAds([&] {
      ranIn = world->time().frameCount;
      ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(onScreen(), network);
    EXPECT_EQ(ranIn, -1) << "never inside the request";
    seconds(0.6);
    EXPECT_GT(ranIn, askedIn);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
  }
}

// A menu offer as the game's buttons call it: 200 coins for a video.
class CoinOffer : public core::Component {
  VELMORA_COMPONENT(CoinOffer)
 public:
  void WatchAdsGet200Coin() {
    // The action runs frames later, when the button may be gone. The Ref is tested first, and a
    // button that no longer exists grants nothing.
    RewardedManager::instance->ShowRewardedVideoAds([self = core::Ref<CoinOffer>(this)] {
      if (self) self->WatchAdsGet200CoinSuccess();
    });
  }
  void WatchAdsGet200CoinSuccess() {
    // The store isn't checked for null, so the world must provide one. A missing total counts as
    // 0.
    auto* store = world().service<engine::store::Store>();
    store->setInt("TotalPoints", store->getInt("TotalPoints", 0) + 200);
  }
};

TEST_F(AdServicesTest, OfferSkippedGivesNothingThenFinishedGivesItsRewardOnce) {
  startServices();
  store->setInt("TotalPoints", 1000);
  auto& offer = world->createObject("Get200CoinButton").addComponent<CoinOffer>();
  seconds(0.3);

  networks->setNextRewardedEnd(VideoEnd::Skip);  // what `ads rewarded skip` does
  offer.WatchAdsGet200Coin();
  EXPECT_EQ(store->getInt("TotalPoints", 0), 1000) << "nothing before the video ends";
  seconds(1.0);
  EXPECT_EQ(store->getInt("TotalPoints", 0), 1000);

  // The skipped request left its action waiting; this one replaces it instead of adding to it, so
  // the total goes from 1000 to 1200, not 1400.
  offer.WatchAdsGet200Coin();
  seconds(0.4);
  EXPECT_EQ(store->getInt("TotalPoints", 0), 1000) << "still watching";
  seconds(0.2);
  EXPECT_EQ(store->getInt("TotalPoints", 0), 1200);
  // Extra time in which a late second grant would show up.
  seconds(2.0);
  EXPECT_EQ(store->getInt("TotalPoints", 0), 1200);
}

TEST_F(AdServicesTest, AdsManagerRewardedEntryUsesTheThirdNetworkOnly) {
  struct Case {
    FillSetting third;
    VideoEnd end;
    bool notice;
    int granted;
  };
  for (Case c : {Case{kAlways, VideoEnd::Finish, false, 1}, Case{kAlways, VideoEnd::Skip, false, 0},
                 Case{kAlways, VideoEnd::Fail, false, 0}, Case{kNever, VideoEnd::Finish, true, 0}}) {
    // Adds the notice flag to the trace number because two of the cases end in Finish and would
    // otherwise look alike.
    SCOPED_TRACE(static_cast<int>(c.end) * 10 + (c.notice ? 1 : 0));
    freshWorld();
    // The first two networks always have fill here, so an entry that tried them first would show
    // the wrong network.
    startServices(kAlways, kAlways, c.third);
    seconds(0.3);
    Grants g;
    networks->setNextRewardedEnd(c.end);
    AdsManager::Instance()->ShowRewardedAd(g.offerA());
    EXPECT_EQ(onScreen().value_or(NetworkId::Third), NetworkId::Third);
    seconds(0.6);
    EXPECT_EQ(g.a, c.granted);
    // A skipped or failed video stays silent; the player is told only when the third network has
    // nothing to show.
    EXPECT_EQ(platform->shownNotices().size(), c.notice ? 1u : 0u);
    if (c.notice) {
      EXPECT_EQ(platform->shownNotices().back(), "No internet connection");
    }
    // The action is cleared once granted and otherwise stays stored.
    EXPECT_EQ(static_cast<bool>(AdsManager::Instance()->reward), c.granted == 0);
  }
}

TEST_F(AdServicesTest, InternetAnswerAndNotice) {
  startServices();
  // No frame runs between the switch and the question, so the answer has to come from the
  // platform's present state.
  platform->setNetworkReachable(false);
  EXPECT_FALSE(AdsManager::Instance()->GetInternet());
  platform->setNetworkReachable(true);
  EXPECT_TRUE(AdsManager::Instance()->GetInternet());
  AdsManager::ShowMessage("Successfully!");
  EXPECT_EQ(platform->currentNotice(), "Successfully!");
}

}  // namespace
}  // namespace velmora::game::ads
