#pragma once
// Script commands that decide what the simulated ad networks do:
//   ads first|second|third interstitial|rewarded fill|nofill
//   ads rewarded finish|skip|fail      how the next shown rewarded video ends
//   expect ads shown N                 interstitials shown since the last such check
#include "app/script.h"

namespace velmora::app {

// Adds the ad commands to a runner.
void addAdsCommands(ScriptRunner& runner);

}  // namespace velmora::app
