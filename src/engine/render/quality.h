#pragma once
// Quality levels 0..5 the game picks by device memory: level 2 is the cheap one, 4 and 5 add
// anti-aliasing, shadows under every moving object and more particles. One setting for the
// whole game, as on the phone.
#include <string>

namespace velmora::engine::render {

class QualitySettings {
 public:
  static constexpr int kLevelCount = 6;
  static int getQualityLevel();
  static void setQualityLevel(int level);  // clamped to 0..5
  static std::string levelName(int level);  // "Fastest" .. "Ultra"

  static int msaaSamples();        // for the window at start: 4 on levels 3 to 5
  static float particleScale();    // share of each system's particles drawn
  static float particleScreens();  // particle area a frame may paint, in screens (see particle_budget.h)
  static bool blobShadows();       // shadows under cars (levels 3 and up)
  static float farClipScale();     // the camera's far clip is shortened on cheap levels
  static float detailMetres();     // how far small static scenery is drawn (MeshRenderer::detailReach)
};

}  // namespace velmora::engine::render
