#pragma once
// Script commands that decide what the simulated ad networks do:
//   ads first|second|third interstitial|rewarded fill|nofill
//   ads rewarded finish|skip|fail      how the next shown rewarded video ends
//   ads show interstitial|rewarded     asks the game's services for one (the reward adds 1 to
//                                      the saved key ScriptAdRewards)
//   expect ads shown N                 interstitials shown since the last such check
//   expect ads overlay none|interstitial|rewarded   the ad on screen
#include "app/script.h"

namespace velmora::app {

// Adds the ad commands to a runner.
void addAdsCommands(ScriptRunner& runner);

}  // namespace velmora::app
