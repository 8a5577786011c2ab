#include "engine/render/quality.h"

#include <algorithm>
#include <array>

#include "engine/core/run_statics.h"

namespace velmora::engine::render {

namespace {
// The game starts on the middle level until it has measured the device.
constexpr int kStartLevel = 3;
int gLevel = kStartLevel;
const bool gLevelReset = core::registerRunStatic([] { gLevel = kStartLevel; });
}  // namespace

int QualitySettings::getQualityLevel() { return gLevel; }
void QualitySettings::setQualityLevel(int level) { gLevel = std::clamp(level, 0, kLevelCount - 1); }

std::string QualitySettings::levelName(int level) {
  static const std::array<const char*, kLevelCount> names{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Ultra"};
  return names[static_cast<std::size_t>(std::clamp(level, 0, kLevelCount - 1))];
}

int QualitySettings::msaaSamples() { return gLevel >= 3 ? 4 : 0; }

float QualitySettings::particleScale() {
  // Software and low-end GPUs choke on overdraw first, so particles go before anything else.
  static const std::array<float, kLevelCount> scale{0.25f, 0.35f, 0.5f, 1.0f, 1.0f, 1.5f};
  return scale[static_cast<std::size_t>(gLevel)];
}

float QualitySettings::particleScreens() {
  static const std::array<float, kLevelCount> screens{0.35f, 0.5f, 0.75f, 1.5f, 2.5f, 4.0f};
  return screens[static_cast<std::size_t>(gLevel)];
}

float QualitySettings::detailMetres() {
  // The top two levels alike: past 350 m a tree is a dozen pixels in the haze, and drawing them
  // to 400 m costs a race a tenth of its triangles.
  static const std::array<float, kLevelCount> metres{150.0f, 200.0f, 250.0f, 300.0f, 350.0f, 350.0f};
  return metres[static_cast<std::size_t>(gLevel)];
}

bool QualitySettings::blobShadows() { return gLevel >= 3; }

float QualitySettings::farClipScale() {
  static const std::array<float, kLevelCount> scale{0.5f, 0.6f, 0.75f, 1.0f, 1.0f, 1.0f};
  return scale[static_cast<std::size_t>(gLevel)];
}

}  // namespace velmora::engine::render
