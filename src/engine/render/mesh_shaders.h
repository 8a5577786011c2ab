#pragma once
// Private to the renderer: the mesh shader in the variants a frame asks for, each compiled the
// first time it is used. Software rasterisers run every instruction of a shader on every pixel,
// branches on uniforms included, so each kind of draw gets a program with only its own work.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/gl_program.h"

namespace velmora::engine::render {

enum MeshVariant : unsigned {
  kMeshInstanced = 1,  // a model matrix and colour per instance
  kMeshLit = 2,
  kMeshTextured = 4,
  kMeshFog = 8,
  kMeshBlob = 16,       // the blob shadow's disc (with kMeshInstanced)
  kMeshVertexFog = 32,  // haze worked out per vertex, for small triangles
};

// What every program of a frame gets, set on each the first time it is used in that frame.
struct MeshFrame {
  glm::mat4 viewProj{1.0f};
  glm::vec3 cameraPos{0.0f};
  glm::vec3 lightDir{0.0f, -1.0f, 0.0f};
  glm::vec3 lightColor{0.0f};
  glm::vec3 ambient{0.5f};
  glm::vec3 fogColor{0.0f};
  glm::vec2 fogRamp{0.0f};  // haze = distance * x + y
};

class MeshShaders {
 public:
  MeshShaders();
  bool ok() const;  // the fullest variant compiled (a failure is logged)
  void beginFrame(const MeshFrame& frame);
  // The program of that variant, in use, with the frame's values; nullptr if it failed.
  const GlProgram* use(unsigned variant);

 private:
  static constexpr std::size_t kVariants = 64;
  // Where each program takes the frame's values, looked up once at its compile (-1 where a
  // variant leaves one out, which GL ignores).
  struct FrameSlots {
    GLint viewProj = -1, mainTex = -1, cameraPos = -1, lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1,
          fogRamp = -1;
  };
  std::array<GlProgram, kVariants> programs_;
  std::array<FrameSlots, kVariants> slots_{};
  std::array<bool, kVariants> tried_{};
  std::array<std::uint64_t, kVariants> frameOf_{};
  std::uint64_t frame_ = 0;
  MeshFrame values_;
  bool ok_ = false;
};

}  // namespace velmora::engine::render
