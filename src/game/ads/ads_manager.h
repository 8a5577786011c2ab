#pragma once
// The app-wide ad helper: sets the app's target frame rate (engine/platform/frame_rate.h), asks for the launch
// interstitial, answers whether the internet is reachable, and carries a simpler rewarded entry on the third network
// alone plus the short on-screen notice.
#include <functional>
#include <string>

#include "engine/ads/third_network.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::ads {

class AdsManager : public engine::core::Component {
  VELMORA_COMPONENT(AdsManager)

 public:
  std::function<void()> reward;

  // The manager, looked up in the loaded scenes on the first call (nullptr when there is none).
  static AdsManager* Instance();
  // Forgets the looked-up manager (a new run of the app starts afresh).
  static void resetInstance() { _instance = nullptr; }

  // True when the platform reports the internet reachable by any means; no connection is tried.
  bool GetInternet() const;
  // Stores the action (when not empty) and shows the third network's rewarded video, or tells
  // the player "No internet connection" when it has none ready.
  void ShowRewardedAd(std::function<void()> rewarded);
  // The third network's result: Finished runs and clears the stored action.
  void HandleShowResult(engine::ads::ShowResult result);
  // Shows msg as the platform's short on-screen notice; uses no state of the manager.
  static void ShowMessage(const std::string& msg);

 protected:
  void awake() override;
  void start() override;

 private:
  static inline engine::core::Ref<AdsManager> _instance;
  VELMORA_RUN_STATIC(_instance, nullptr);
};

}  // namespace velmora::game::ads
