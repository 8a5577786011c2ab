// Draws the garage's car-list pictures: each of the 18 car templates rendered by the game's own
// OpenGL renderer in a three-quarter front view, written as ImageCar/Car_<n>.png (256 x 160,
// transparent around the car). Needs a GL context; under SDL's offscreen driver no display is
// needed. Usage: velmora_make_car_pictures ASSETS_DIR OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/window/window.h"
#include "engine/render/components.h"
#include "engine/render/renderer.h"
#include "game/level/builders/car_template.h"
#include "game/level/data/car_data.h"

namespace {

namespace core = velmora::engine::core;
namespace render = velmora::engine::render;
namespace level = velmora::game::level;

constexpr int kWidth = 256, kHeight = 160;
constexpr int kSupersample = 2;  // drawn at twice the size and averaged down: smooth edges
// The showroom angle: from the front-left quarter, a little above the roof line.
constexpr float kYawDegrees = 215.0f;
constexpr float kPitchDegrees = 14.0f;
// A long lens keeps the car's proportions; the distance then fits the car's length in the frame.
constexpr float kFieldOfViewDegrees = 24.0f;
constexpr float kFrameFill = 0.85f;  // share of the picture's width the car's length may take

using Pixels = std::vector<std::uint8_t>;

Pixels readBackBuffer(int w, int h) {
  Pixels px(static_cast<std::size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

Pixels drawOn(core::World& world, render::Camera& camera, glm::vec3 background, int w, int h) {
  camera.backgroundColor = glm::vec4(background, 1.0f);
  world.runFrame();
  return readBackBuffer(w, h);
}

// The same picture on black and on white tells each pixel's coverage: where the two differ the
// background shows through. Averaged down to the output size, rows flipped to top-first.
Pixels compose(const Pixels& onBlack, const Pixels& onWhite, int w, int h) {
  Pixels out(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSupersample; ++sy) {
        for (int sx = 0; sx < kSupersample; ++sx) {
          const int srcY = h - 1 - (y * kSupersample + sy);
          const std::size_t i = (static_cast<std::size_t>(srcY) * w + x * kSupersample + sx) * 4;
          double alpha = 0.0;
          for (int c = 0; c < 3; ++c) alpha += 1.0 - (onWhite[i + c] - onBlack[i + c]) / 255.0;
          alpha = std::clamp(alpha / 3.0, 0.0, 1.0);
          // On black a pixel is its colour times its coverage.
          r += onBlack[i] / 255.0;
          g += onBlack[i + 1] / 255.0;
          b += onBlack[i + 2] / 255.0;
          a += alpha;
        }
      }
      const double n = kSupersample * kSupersample;
      const std::size_t o = (static_cast<std::size_t>(y) * kWidth + x) * 4;
      const double cover = a / n;
      auto channel = [&](double premultiplied) {
        return static_cast<std::uint8_t>(
            std::lround(cover > 0 ? std::clamp(premultiplied / n / cover, 0.0, 1.0) * 255 : 0));
      };
      out[o] = channel(r);
      out[o + 1] = channel(g);
      out[o + 2] = channel(b);
      out[o + 3] = static_cast<std::uint8_t>(std::lround(cover * 255));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR OUTDIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path assets = argv[1], outDir = argv[2];
  std::filesystem::create_directories(outDir);

  velmora::engine::platform::WindowDefinition def;
  def.title = "Velmora car pictures";
  def.widthPixels = kWidth * kSupersample;
  def.heightPixels = kHeight * kSupersample;
  auto window = velmora::engine::platform::Window::open(def);
  if (!window) {
    std::fprintf(stderr, "no OpenGL window (try SDL_VIDEODRIVER=offscreen)\n");
    return 1;
  }
  const glm::ivec2 size = window->drawableSize();
  if (size != glm::ivec2(kWidth * kSupersample, kHeight * kSupersample)) {
    std::fprintf(stderr, "the window is %d x %d, not the size asked for\n", size.x, size.y);
    return 1;
  }

  core::World world(assets, 1);
  render::Renderer renderer(world);
  if (!renderer.ok()) return 1;
  renderer.setViewport(size);
  world.addSystem(&renderer);
  // Physics stands still: the cars keep the pose their template gives them.
  world.setTimeScale(0.0f);

  core::GameObject& cam = world.createObject("Camera");
  auto& camera = cam.addComponent<render::Camera>();
  camera.clearToSky = false;
  camera.fieldOfView = kFieldOfViewDegrees;
  core::GameObject& sun = world.createObject("Sun");
  sun.addComponent<render::Light>();
  sun.transform().setEulerAngles({45.0f, -40.0f, 0.0f});
  auto& settings = world.createObject("RenderSettings").addComponent<render::RenderSettings>();
  settings.fog = false;
  settings.ambientLight = {0.5f, 0.52f, 0.56f};

  const std::vector<core::Template> cars = level::loadCarTemplates(assets);
  // Without a physics world every car body says so once; that is the point here, not news.
  core::setConsoleLogging(false);
  int written = 0;
  for (int n = 0; n < static_cast<int>(cars.size()); ++n) {
    const auto data = level::loadCar(level::carPath(assets, n));
    const level::CarData car = data ? *data : level::CarData{};
    core::GameObject& shown = world.instantiate(cars[static_cast<std::size_t>(n)]);
    // Frame the car's length across the picture, looking at the middle of its body.
    const float length = car.look.bodySize.z;
    const float aspect = static_cast<float>(kWidth) / kHeight;
    const float halfWidthAngle = std::atan(std::tan(glm::radians(kFieldOfViewDegrees) / 2.0f) * aspect);
    const float distance = (length / 2.0f) / (std::tan(halfWidthAngle) * kFrameFill) + length / 2.0f;
    const glm::quat view = core::Transform::fromEuler({kPitchDegrees, kYawDegrees, 0.0f});
    const glm::vec3 centre{0.0f, car.look.cabinSize.y * 0.3f, 0.0f};
    cam.transform().setRotation(view);
    cam.transform().setPosition(centre + view * glm::vec3(0.0f, 0.0f, -distance));

    const Pixels black = drawOn(world, camera, glm::vec3(0.0f), size.x, size.y);
    const Pixels white = drawOn(world, camera, glm::vec3(1.0f), size.x, size.y);
    const Pixels picture = compose(black, white, size.x, size.y);
    const std::filesystem::path file = outDir / ("Car_" + std::to_string(n) + ".png");
    if (stbi_write_png(file.string().c_str(), kWidth, kHeight, 4, picture.data(), kWidth * 4)) {
      ++written;
    } else {
      core::logError("not written: {}", file.string());
    }
    world.destroyImmediate(shown);
  }
  std::printf("%d car pictures in %s\n", written, outDir.string().c_str());
  return written == static_cast<int>(cars.size()) ? 0 : 1;
}
