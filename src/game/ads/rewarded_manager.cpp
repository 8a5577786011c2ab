/*
 * Keeps one pending action and runs it when a network reports a rewarded video watched to the end.
 * Loading falls from the first network to the second on failure, and showing falls back to the
 * third when neither flag is set. Completion arrives by the first ad's callback, the second
 * network's event or the third's show result, and all three routes meet in runReward. Each show is
 * followed by a fresh load, which leaves the pending action alone.
 */
#include "game/ads/rewarded_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/upper.h"

namespace velmora::game::ads {

namespace core = engine::core;
namespace eads = engine::ads;

eads::AdNetworks* RewardedManager::networks() const { return networksOf(*this); }

void RewardedManager::awake() { registerFirstCopy(instance, this); }

void RewardedManager::start() {
  auto* n = networks();
  if (!n) {
    core::logWarn("RewardedManager: no ad networks; no rewarded videos this run");
    return;
  }
  n->third().initialize(gameIdThird);
  isLoadedRewardedFirst = false;
  isLoadedRewardedSecond = false;
  isLoadedRewardedThird = false;
  // Sets ad before the load, because the failure callback below returns early while ad is null and
  // the second network would not be tried.
  initSecond();
  LoadRewardedVideoAds();
}

void RewardedManager::onDestroy() {
  if (rewardedVideoAd) rewardedVideoAd->dispose();
}

void RewardedManager::initSecond() {
  if (auto* sdk = initSecondNetwork(*this, appID)) ad = sdk;
}

void RewardedManager::LoadRewardedVideoAds() {
  auto* n = networks();
  if (!n) return;
  isLoadedRewardedFirst = false;
  isLoadedRewardedSecond = false;
  isLoadedRewardedThird = false;

  rewardedVideoAd = n->first().createRewardedVideo(id_first_rewarded);
  rewardedVideoAd->tieTo(gameObject());
  core::Ref<RewardedManager> self = this;
  rewardedVideoAd->setOnLoaded([self] {
    if (self) self->isLoadedRewardedFirst = true;
  });
  rewardedVideoAd->setOnLoadFailed([self](const std::string&) {
    if (!self || !self->ad) return;
    core::logInfo("====> Load {} rewarded ads error", eads::kFirstNetworkName);
    self->isLoadedRewardedFirst = false;
    core::logInfo("====> Start Load {} rewarded ads", upper(eads::kSecondNetworkName));
    self->ad->loadRewardedVideo(self->video_second_ID);
    // One more subscription per failure; a repeated completion finds the action already cleared.
    self->ad->addRewardedVideoEventHandler(self->weakFromThis(),
                                           [self](const std::string& eventName, const std::string& msg) {
                                             if (self) self->onSecondRewardedEvent(eventName, msg);
                                           });
  });
  // The callback carries no action of its own: whatever reward holds when the completion arrives
  // is what runs.
  rewardedVideoAd->setOnCompleted([self] {
    if (self) self->RewardedHere(0);
  });
  rewardedVideoAd->loadAd();
}

void RewardedManager::onSecondRewardedEvent(const std::string& eventName, const std::string& /*msg*/) {
  if (eventName == eads::SecondNetwork::kEventAdLoaded) {
    core::logInfo("====> Load {} ads completed", eads::kSecondNetworkName);
    isLoadedRewardedSecond = true;
  }
  if (eventName == eads::SecondNetwork::kEventAdFailedToLoad) {
    core::logInfo("====> Load {} ads Error", eads::kSecondNetworkName);
    isLoadedRewardedSecond = false;
    auto* n = networks();
    // Readiness is asked once, when the second network fails; ShowRewardedVideoAds does not read
    // this flag and tries the third network anyway.
    isLoadedRewardedThird = n && n->third().isReady(eads::ThirdNetwork::kRewardedVideoPlacement);
  }
  // The event names no offer, so it pays out the action stored last.
  if (eventName == eads::SecondNetwork::kEventRewardedVideoCompleted) RewardedHere(0);
}

void RewardedManager::ShowRewardedVideoAds(std::function<void()> rewarded) {
  // One slot holds the action, so a newer offer replaces one still waiting. If the video for A is
  // closed early and B is then offered, a finished video runs B alone. The action is stored before
  // the networks are looked up, so it stays pending even when there are none.
  if (rewarded) reward = std::move(rewarded);
  auto* n = networks();
  if (!n) return;
  if (isLoadedRewardedFirst && rewardedVideoAd) {
    rewardedVideoAd->show();
  } else if (isLoadedRewardedSecond && ad) {
    ad->showRewardedVideo();
  } else {
    core::Ref<RewardedManager> self = this;
    // The third network reports through a callback given with this show, while the other two use
    // handlers attached during loading.
    n->third().show(eads::ThirdNetwork::kRewardedVideoPlacement, {[self](eads::ShowResult result) {
                      if (self) self->HandleShowResult(result);
                    }});
  }
  LoadRewardedVideoAds();
}

void RewardedManager::RewardedHere(int /*idRewarded*/) {
  core::logInfo("====>Xem xong video rewarded ");
  runReward();
}

void RewardedManager::HandleShowResult(eads::ShowResult result) {
  // Any other result leaves the action stored, so a later finished video can still run it unless a
  // new offer replaces it.
  if (result == eads::ShowResult::Finished) runReward();
}

void RewardedManager::runReward() {
  // Completions can repeat, since each failed first load adds another event handler; the later
  // ones find the slot empty and stop here.
  if (!reward) return;
  // Cleared before it runs, so an action that asks for another video keeps that new request.
  auto action = std::move(reward);
  reward = nullptr;
  action();
}

}  // namespace velmora::game::ads
