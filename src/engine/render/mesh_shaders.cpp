/*
 * Compiles mesh shader variants on demand and hands them out bound and ready to draw. The
 * variant's bits serve both as the list of defines put before the shared source and as the index
 * into the per-variant arrays. beginFrame only stores the values and advances a counter; use()
 * uploads them when a program's own counter lags behind, so beginFrame must come before the
 * frame's draws.
 */
#include "engine/render/mesh_shaders.h"

#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shaders.h"

namespace velmora::engine::render {

namespace {

std::string defines(unsigned variant) {
  std::string d;
  if (variant & kMeshInstanced) d += "#define INSTANCED\n";
  if (variant & kMeshLit) d += "#define LIT\n";
  if (variant & kMeshTextured) d += "#define TEXTURED\n";
  if (variant & kMeshFog) d += "#define FOG\n";
  if (variant & kMeshBlob) d += "#define BLOB\n";
  if (variant & kMeshVertexFog) d += "#define VERTEX_FOG\n";
  return d;
}

constexpr unsigned kFullest = kMeshInstanced | kMeshLit | kMeshTextured | kMeshFog;

}  // namespace

// The fullest variant is compiled once to prove the driver takes every part of the shader, then
// let go: no scene draws with it, and a program the driver keeps holds a megabyte or two.
MeshShaders::MeshShaders() {
  ok_ = use(kFullest) != nullptr;
  // use() left the program bound, and GL puts off deleting a program that is current, so it is
  // unbound before the assignment below deletes it.
  glUseProgram(0);
  programs_[kFullest] = GlProgram();
  // Cleared so that a later request for this variant compiles it again instead of finding the
  // emptied slot.
  tried_[kFullest] = false;
}

bool MeshShaders::ok() const { return ok_; }

void MeshShaders::beginFrame(const MeshFrame& frame) {
  values_ = frame;
  ++frame_;
}

const GlProgram* MeshShaders::use(unsigned variant) {
  // Keeps the index inside the arrays; this works as a mask because kVariants is a power of two
  // (64 - 1 = 63, all six flag bits).
  variant &= kVariants - 1;
  GlProgram& p = programs_[variant];
  if (!tried_[variant]) {
    // Set before the compile, so a variant that fails is logged once and then answers nullptr
    // without another attempt.
    tried_[variant] = true;
    const std::string d = defines(variant);
    p = GlProgram("mesh", d + shaders::kMeshVertex, d + shaders::kMeshFragment);
    if (p.ok())
      slots_[variant] = {p.uniform("uViewProj"), p.uniform("uMainTex"),    p.uniform("uCameraPos"),
                         p.uniform("uLightDir"), p.uniform("uLightColor"), p.uniform("uAmbient"),
                         p.uniform("uFogColor"), p.uniform("uFogRamp")};
  }
  if (!p.ok()) return nullptr;
  glUseProgram(p.id());
  // Uniform values stay with their program, so one upload serves all its draws until the next
  // beginFrame.
  if (frameOf_[variant] != frame_) {
    frameOf_[variant] = frame_;
    const FrameSlots& at = slots_[variant];
    glUniformMatrix4fv(at.viewProj, 1, GL_FALSE, glm::value_ptr(values_.viewProj));
    glUniform1i(at.mainTex, 0);
    glUniform3fv(at.cameraPos, 1, glm::value_ptr(values_.cameraPos));
    glUniform3fv(at.lightDir, 1, glm::value_ptr(values_.lightDir));
    glUniform3fv(at.lightColor, 1, glm::value_ptr(values_.lightColor));
    glUniform3fv(at.ambient, 1, glm::value_ptr(values_.ambient));
    glUniform3fv(at.fogColor, 1, glm::value_ptr(values_.fogColor));
    glUniform2fv(at.fogRamp, 1, glm::value_ptr(values_.fogRamp));
  }
  return &p;
}

}  // namespace velmora::engine::render
