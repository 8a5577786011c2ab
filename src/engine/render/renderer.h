#pragma once
// The scene renderer, a System drawn after the frame's updates. It needs a current OpenGL 3.3
// core or ES 3.0 context (the window's), so only the windowed game makes one.
//
// Batching, so a whole track costs a handful of draws: static renderers are merged per
// material into one buffer at scene load; moving renderers that share a mesh and a material
// are drawn instanced; opaque draws are sorted by shader, material and mesh; see-through
// ones go last, far to near; all particles of a blend mode are one draw.
#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/world.h"

namespace velmora::engine::render {

struct RenderStats {
  int drawCalls = 0;  // of the last drawn frame
  int triangles = 0;
  int staticBatches = 0;  // merged draws among the calls
  int culledBatches = 0;  // static cells out of view, not drawn
  int instancedDraws = 0;
  int particles = 0;        // drawn this frame
  int particlesCulled = 0;  // left out to keep within the quality level's overdraw budget
};

class Renderer : public core::System {
 public:
  explicit Renderer(core::World& world);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool ok() const;                              // false when a shader failed (logged)
  void setViewport(glm::ivec2 drawablePixels);  // the window's back buffer size
  glm::ivec2 viewport() const;
  void draw() override;
  void sceneLoaded() override;
  const RenderStats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes the current back buffer (what the next swap shows) to a PNG; false (logged) on failure.
bool saveScreenshot(const std::filesystem::path& file, glm::ivec2 drawablePixels);

}  // namespace velmora::engine::render
