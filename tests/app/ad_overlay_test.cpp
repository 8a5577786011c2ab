// The ad as the window shows it: its card counts down to its close button, then says how to close
// it on the keys (Escape, the back key on a phone), and Escape closes it.
#include "app/ad_overlay.h"

#include <gtest/gtest.h>

#include "engine/ads/ads_test_support.h"

namespace velmora::app {
namespace {

using engine::ads::testing::AdsWorld;

class AdOverlayTest : public AdsWorld {};

TEST_F(AdOverlayTest, TheInterstitialSaysHowToCloseItOnTheKeys) {
  for (bool android : {false, true}) {
    SCOPED_TRACE(android ? "android" : "desktop");
    freshWorld();
    platform->setAndroid(android);
    engine::ads::AdNetworks& n = makeNetworks();
    world->provide<engine::ads::AdNetworks>(&n);
    n.setAutoCloseInterstitials(false);
    n.third().initialize("third-game");
    seconds(0.2);
    ASSERT_TRUE(n.third().isReady("video"));
    n.third().show("video");
    AdOverlayView view(*world);
    ASSERT_TRUE(view.card());
    EXPECT_EQ(view.card()->message, "Advertisement\nClose in 1 s");
    view.key("escape", true);
    view.key("escape", false);
    EXPECT_TRUE(view.card()) << "no close button yet: Escape closes nothing";
    seconds(0.24);
    ASSERT_TRUE(view.card());
    EXPECT_EQ(view.card()->message, android ? "Advertisement\nX or BACK to close" : "Advertisement\nX or ESC to close");
    EXPECT_TRUE(view.key(android ? "back" : "escape", true));
    EXPECT_FALSE(view.card()) << "the key closed it";
  }
}

}  // namespace
}  // namespace velmora::app
