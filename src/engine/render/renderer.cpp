#include "engine/render/renderer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/viewpoint.h"
#include "engine/render/components.h"
#include "engine/render/gl_program.h"
#include "engine/render/mesh_shaders.h"
#include "engine/render/particle_budget.h"
#include "engine/render/particles.h"
#include "engine/render/quality.h"
#include "engine/render/shaders.h"
#include "engine/render/sky_picture.h"
#include "engine/render/static_world.h"

namespace velmora::engine::render {

namespace {

// The baked sky's faces: 384 texels across 90 degrees is about half the screen's detail at a
// 60 degree view on 720 lines, which the soft clouds and horizon never show, for 3.4 MB. The six
// faces lie side by side in one picture, three across and two up.
constexpr GLsizei kSkyFaceTexels = 384;
// Static cells: the plain ones are small, since a frame draws the ones in view in one call
// whatever their number; each textured cell is a draw of its own, so those are larger.
constexpr CellSizes kCells{32.0f, 256.0f};

constexpr GLuint kModelAttrib = 3;  // four vec4 columns at 3..6
constexpr GLuint kColorAttrib = 7;  // the instance's colour
constexpr GLuint kTintAttrib = 8;   // baked models: the part's colour and paint share
constexpr GLuint kUnlitAttrib = 9;  // baked models: 1 on glowing parts

// What each drawn copy of a mesh gets: where it is and its colour.
struct Instance {
  glm::mat4 model;
  glm::vec4 color;
};

struct GpuMesh {
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  std::weak_ptr<const Texture> source;
  GLuint id = 0;
};

// Front to back: the nearer box's centre first.
bool nearer(const Aabb& a, const Aabb& b, glm::vec3 eye) {
  return glm::distance(a.centre(), eye) < glm::distance(b.centre(), eye);
}

// A cell of the merged plain looks: where it lies and its triangles in the shared index list.
struct PlainCell {
  Aabb bounds;
  std::uint32_t first = 0, count = 0;
  float detailReach = 0.0f;
  ShapeBand band;
};

// A static batch on the GPU: what it is drawn with and where it lies.
struct GpuBatch {
  SharedMaterial look;
  bool merged = false, large = false, seeThrough = false;
  ShapeBand band;
  Aabb bounds;
  GpuMesh mesh;
};

struct DynamicItem {
  const MeshRenderer* renderer;
  glm::mat4 model;
  const SharedMesh* mesh;  // the renderer's mesh, or one of its far shapes at a distance
};

// A part of a baked model: its renderer, the shape it has at the model's distance, its place in
// the model.
struct BakedPart {
  const MeshRenderer* renderer;
  const Mesh* shape;
  glm::mat4 model;
};

struct BakedItem {
  const GpuMesh* mesh;
  Instance instance;
};

// Materials that differ only in colour draw together: the colour travels with each instance.
bool sameLook(const Material& a, const Material& b) {
  if (&a == &b) return true;
  const std::uint64_t ta = a.mainTexture ? a.mainTexture->id : 0, tb = b.mainTexture ? b.mainTexture->id : 0;
  return a.shader == b.shader && ta == tb && a.transparent == b.transparent &&
         a.getTextureOffset("_MainTex") == b.getTextureOffset("_MainTex") && a.textureScale() == b.textureScale();
}

// An order that keeps equal looks, then equal meshes, side by side.
bool lookBefore(const DynamicItem& a, const DynamicItem& b) {
  const Material& ma = *a.renderer->material;
  const Material& mb = *b.renderer->material;
  if (ma.shader != mb.shader) return ma.shader < mb.shader;
  const std::uint64_t ta = ma.mainTexture ? ma.mainTexture->id : 0, tb = mb.mainTexture ? mb.mainTexture->id : 0;
  if (ta != tb) return ta < tb;
  if (!sameLook(ma, mb)) return ma.id() < mb.id();
  return (*a.mesh)->id < (*b.mesh)->id;
}

glm::mat4 localMatrix(const core::Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1.0f), t.localScale());
}

std::uint64_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Merged geometry: each vertex carries its part's tint and unlit mark.
void setBakedLayout() {
  const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BakedVertex), at(offsetof(BakedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(BakedVertex), at(offsetof(BakedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BakedVertex), at(offsetof(BakedVertex, uv)));
  glEnableVertexAttribArray(kTintAttrib);
  glVertexAttribPointer(kTintAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BakedVertex),
                        at(offsetof(BakedVertex, tint)));
  glEnableVertexAttribArray(kUnlitAttrib);
  glVertexAttribPointer(kUnlitAttrib, 1, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BakedVertex),
                        at(offsetof(BakedVertex, unlit)));
}

// Merged geometry uploaded into a mesh of its own.
GpuMesh uploadBaked(const std::vector<BakedVertex>& vertices, const std::vector<std::uint32_t>& indices) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BakedVertex)), vertices.data(),
               GL_STATIC_DRAW);
  setBakedLayout();
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(indices.size());
  glBindVertexArray(0);
  return g;
}

void setVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Static batches draw without instance data: they are in world space, and their colour is a
// constant (white for merged cells, whose vertices carry their colours).
void setConstantColor(glm::vec4 color) {
  glDisableVertexAttribArray(kColorAttrib);
  glVertexAttrib4fv(kColorAttrib, glm::value_ptr(color));
}

// Geometry already in world space drawn with the instanced programs: the model matrix is the
// identity, as constant attributes.
void setConstantIdentityModel() {
  for (GLuint i = 0; i < 4; ++i) {
    glDisableVertexAttribArray(kModelAttrib + i);
    glm::vec4 column(0.0f);
    column[static_cast<int>(i)] = 1.0f;
    glVertexAttrib4fv(kModelAttrib + i, glm::value_ptr(column));
  }
}

void setInstanceModel(GLuint buffer, std::size_t byteOffset) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModelAttrib + i);
    glVertexAttribPointer(kModelAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(byteOffset + sizeof(glm::vec4) * i));
    glVertexAttribDivisor(kModelAttrib + i, 1);
  }
  glEnableVertexAttribArray(kColorAttrib);
  glVertexAttribPointer(kColorAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(byteOffset + offsetof(Instance, color)));
  glVertexAttribDivisor(kColorAttrib, 1);
}

}  // namespace

struct Renderer::Impl {
  core::World& world;
  glm::ivec2 viewport{1280, 720};
  RenderStats stats;
  MeshShaders meshShaders;
  GlProgram skyBox, particle;
  GLuint skyTexture = 0;
  GLuint skyBoxVao = 0, skyBoxVbo = 0;
  GLsizei skyBoxVertices = 0, skyUpperVertices = 0;  // the box's upper half comes first
  std::optional<SkyLook> skyBakedFrom;               // the sky the picture holds
  GLuint instanceVbo = 0;
  // One instanced draw of `count` copies of a mesh, from instance `first` of the instance buffer.
  void drawInstances(const GpuMesh& g, std::size_t first, std::size_t count) {
    glBindVertexArray(g.vao);
    setInstanceModel(instanceVbo, first * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    if (count > 1) ++stats.instancedDraws;
    stats.triangles += g.indexCount / 3 * static_cast<int>(count);
  }
  GLuint particleVao = 0, particleCornerVbo = 0, particleIbo = 0, particleInstanceVbo = 0;
  GLuint whiteTexture = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;
  std::vector<GpuBatch> staticBatches;
  // The merged plain cells share one vertex buffer; each frame the indices of the cells in view,
  // near to far, go into its index buffer and are drawn in one call.
  GpuMesh plainMesh;
  std::vector<PlainCell> plainCells;
  std::vector<std::uint32_t> plainIndices, frameIndices;
  // What the batches were built from: each static piece with the mesh and look it had then, so a
  // piece given another look (an arena's surfaces at start) builds them again.
  struct StaticEntry {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const Material* material;
    bool operator==(const StaticEntry&) const = default;
  };
  std::vector<StaticEntry> staticSet;
  std::vector<BakedLook> staticLooks;  // the colours the merged cells hold
  // Looks recoloured after a build: from then on drawn on their own, taking their colour at each
  // draw, so a look that changes every frame never rebuilds the cells every frame.
  std::unordered_set<const Material*> liveLooks;
  bool staticDirty = true;
  bool fogOn = false;  // this frame's
  // Baked models by what they are made of (parts, their looks and places); dropped at scene loads.
  std::map<std::vector<std::uint64_t>, GpuMesh> bakedModels;

  explicit Impl(core::World& w) : world(w) {
    core::logInfo("renderer: {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    skyBox = GlProgram("sky box", shaders::kSkyBoxVertex, shaders::kSkyBoxFragment);
    particle = GlProgram("particle", shaders::kParticleVertex, shaders::kParticleFragment);
    glGenBuffers(1, &instanceVbo);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    const std::uint16_t quad[] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleCornerVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glGenBuffers(1, &particleInstanceVbo);
    glBindVertexArray(0);
  }

  ~Impl() {
    clearStatic();
    clearBaked();
    for (auto& [id, m] : meshes) freeMesh(m);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture);
    if (skyTexture) glDeleteTextures(1, &skyTexture);
    if (skyBoxVao) glDeleteVertexArrays(1, &skyBoxVao);
    if (skyBoxVbo) glDeleteBuffers(1, &skyBoxVbo);
    glDeleteVertexArrays(1, &particleVao);
    const GLuint buffers[] = {instanceVbo, particleCornerVbo, particleIbo, particleInstanceVbo};
    glDeleteBuffers(4, buffers);
  }

  static void freeMesh(const GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }

  void clearBaked() {
    for (auto& [key, m] : bakedModels) freeMesh(m);
    bakedModels.clear();
  }

  void clearStatic() {
    for (GpuBatch& b : staticBatches) freeMesh(b.mesh);
    staticBatches.clear();
    if (plainMesh.vao) freeMesh(plainMesh);
    plainMesh = {};
    plainCells.clear();
    plainIndices.clear();
  }

  // Meshes and pictures whose owners are gone are dropped at scene loads, where a frame is lost anyway.
  void purge() {
    std::erase_if(meshes, [](auto& kv) {
      if (!kv.second.source.expired()) return false;
      freeMesh(kv.second);
      return true;
    });
    std::erase_if(textures, [](auto& kv) {
      if (!kv.second.source.expired()) return false;
      glDeleteTextures(1, &kv.second.id);
      return true;
    });
  }

  GpuMesh& gpuMesh(const SharedMesh& m) {
    auto it = meshes.find(m->id);
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    g.source = m;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(),
                 GL_STATIC_DRAW);
    setVertexLayout();
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(m->indices.size());
    glBindVertexArray(0);
    return meshes[m->id] = g;
  }

  GLuint gpuTexture(const SharedTexture& t) {
    if (!t || t->rgba.empty()) return whiteTexture;
    auto it = textures.find(t->id);
    if (it != textures.end()) return it->second.id;
    GpuTexture g;
    g.source = t;
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    textures[t->id] = g;
    return g.id;
  }

  void buildStatic() {
    clearStatic();
    std::vector<StaticPiece> pieces;
    pieces.reserve(staticSet.size());
    for (const StaticEntry& e : staticSet) {
      const MeshRenderer* r = e.renderer;
      StaticPiece& piece =
          pieces.emplace_back(StaticPiece{r->mesh.get(), r->transform().localToWorldMatrix(), r->material,
                                          r->detailReach, liveLooks.contains(r->material.get())});
      for (const FarShape& f : r->farShapes) piece.farShapes.push_back({f.metres, f.mesh.get()});
    }
    StaticWorld built = buildStaticWorld(pieces, kCells);
    // The plain cells go into one buffer; each cell's own lists go as soon as they are in it, so
    // the level's geometry is held twice at most (here and in the driver), never three times.
    std::size_t plainVertexCount = 0, plainIndexCount = 0;
    for (const StaticBatch& b : built.batches) {
      if (!b.merged || b.large) continue;
      plainVertexCount += b.vertices.size();
      plainIndexCount += b.indices.size();
    }
    std::vector<BakedVertex> plainVertices;
    plainVertices.reserve(plainVertexCount);
    plainIndices.reserve(plainIndexCount);
    for (StaticBatch& b : built.batches) {
      if (b.merged && !b.large) {
        const auto base = static_cast<std::uint32_t>(plainVertices.size());
        plainCells.push_back({b.bounds, static_cast<std::uint32_t>(plainIndices.size()),
                              static_cast<std::uint32_t>(b.indices.size()), b.detailReach, b.band});
        plainVertices.insert(plainVertices.end(), b.vertices.begin(), b.vertices.end());
        for (std::uint32_t i : b.indices) plainIndices.push_back(base + i);
        std::vector<BakedVertex>().swap(b.vertices);
        std::vector<std::uint32_t>().swap(b.indices);
        continue;
      }
      GpuBatch g;
      g.look = b.look;
      g.merged = b.merged;
      g.large = b.large;
      g.band = b.band;
      g.seeThrough = b.look->transparent;
      g.bounds = b.bounds;
      g.mesh = uploadBaked(b.vertices, b.indices);
      staticBatches.push_back(std::move(g));
    }
    if (!plainVertices.empty()) plainMesh = uploadBaked(plainVertices, plainIndices);
    staticLooks = std::move(built.bakedLooks);
    staticDirty = false;
  }

  // A merged cell holds its looks' colours of the moment it was built; a look recoloured since
  // (a level's own track colour) builds the cells again.
  bool staticLooksChanged() {
    bool changed = false;
    for (const BakedLook& l : staticLooks) {
      if (l.material->color() == l.color && mergeableLook(*l.material)) continue;
      liveLooks.insert(l.material.get());
      changed = true;
    }
    return changed;
  }

  // This frame's haze: triangles far smaller than the haze's ramp (a cell's, a moving object's)
  // are hazed per vertex, large ones per pixel.
  unsigned haze(bool smallTriangles) const { return !fogOn ? 0u : smallTriangles ? kMeshVertexFog : kMeshFog; }

  // The program for a material's look, in use, with the material's texture bound. Unlit looks
  // take the lit program with the unlit mark set (as a baked model's glowing parts do), so no
  // program is compiled and kept for them alone; merged geometry carries the mark per vertex.
  const GlProgram* useMaterial(const Material& m, unsigned variant, bool smallTriangles) {
    const GLuint tex = gpuTexture(m.mainTexture);
    variant |= kMeshLit;
    glVertexAttrib1f(kUnlitAttrib, m.shader == ShaderKind::Unlit ? 1.0f : 0.0f);
    if (tex != whiteTexture) variant |= kMeshTextured;
    variant |= haze(smallTriangles);
    const GlProgram* p = meshShaders.use(variant);
    if (!p) return nullptr;
    if (variant & kMeshTextured) {
      glUniform2fv(p->uniform("uTexOffset"), 1, glm::value_ptr(m.getTextureOffset("_MainTex")));
      glUniform2fv(p->uniform("uTexScale"), 1, glm::value_ptr(m.textureScale()));
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
    }
    return p;
  }

  // The sky's six views: a 90 degree look through each face of a cube around the eye.
  static glm::mat4 skyFaceInverse(int face) {
    const glm::mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f);
    const glm::vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const glm::vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    return glm::inverse(proj * glm::lookAt(glm::vec3(0.0f), dirs[face], ups[face]));
  }

  static glm::ivec2 skyFaceOrigin(int face) { return {face % 3 * kSkyFaceTexels, face / 3 * kSkyFaceTexels}; }

  // The box the sky is drawn on: each face's corners where its view's corners look, with the
  // texture coordinates of the face's square in the picture (half a texel in from its edges, so
  // no face ever takes a texel of its neighbour). The side faces are cut at the horizon, and the
  // halves above it come first, so a frame can draw the upper half alone.
  void makeSkyBox() {
    struct SkyVertex {
      glm::vec3 dir;
      glm::vec2 uv;
    };
    std::vector<SkyVertex> upper, lower;
    const glm::vec2 size(3 * kSkyFaceTexels, 2 * kSkyFaceTexels);
    for (int face = 0; face < 6; ++face) {
      const glm::mat4 inv = skyFaceInverse(face);
      const glm::vec2 origin(skyFaceOrigin(face));
      auto corner = [&](float x, float y) {
        const glm::vec4 w = inv * glm::vec4(x, y, 1.0f, 1.0f);
        const glm::vec2 texel = origin + 0.5f + (glm::vec2(x, y) + 1.0f) * 0.5f * (kSkyFaceTexels - 1.0f);
        return SkyVertex{glm::vec3(w) / w.w, texel / size};
      };
      // The side faces' horizon runs across the middle of their view.
      const bool side = face != 2 && face != 3;
      const std::vector<glm::vec2> spans =
          side ? std::vector<glm::vec2>{{-1, 0}, {0, 1}} : std::vector<glm::vec2>{{-1, 1}};
      for (const glm::vec2 span : spans) {
        const SkyVertex a = corner(-1, span.x), b = corner(1, span.x), c = corner(1, span.y), d = corner(-1, span.y);
        auto& half = corner(0, (span.x + span.y) * 0.5f).dir.y > 0.0f ? upper : lower;
        half.insert(half.end(), {a, b, c, a, c, d});
      }
    }
    std::vector<SkyVertex> v = upper;
    v.insert(v.end(), lower.begin(), lower.end());
    skyUpperVertices = static_cast<GLsizei>(upper.size());
    skyBoxVertices = static_cast<GLsizei>(v.size());
    glGenVertexArrays(1, &skyBoxVao);
    glBindVertexArray(skyBoxVao);
    glGenBuffers(1, &skyBoxVbo);
    glBindBuffer(GL_ARRAY_BUFFER, skyBoxVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SkyVertex)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SkyVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SkyVertex), reinterpret_cast<void*>(sizeof(glm::vec3)));
    glBindVertexArray(0);
  }

  // The sky's noise is far too costly per pixel for software rasterisers, so it is worked out
  // once per sky on the CPU into the faces of a box, and each frame only draws the box.
  void bakeSky(const Material& skyMat, bool hazed) {
    const SkyLook look = SkyLook::of(skyMat, hazed);
    if (skyTexture && skyBakedFrom == look) return;
    skyBakedFrom = look;
    if (!skyTexture) {
      glGenTextures(1, &skyTexture);
      glBindTexture(GL_TEXTURE_2D, skyTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3 * kSkyFaceTexels, 2 * kSkyFaceTexels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      // Nearest texels of a flat picture: the sky's soft gradients and clouds look the same, and
      // a filtered cube look-up was a sixth of a software frame.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      makeSkyBox();
    }
    glBindTexture(GL_TEXTURE_2D, skyTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A face at a time: one face's pixels in memory, never the whole picture twice.
    for (int face = 0; face < 6; ++face) {
      const std::vector<std::uint8_t> pixels = skyFace(look, skyFaceInverse(face), kSkyFaceTexels);
      const glm::ivec2 origin = skyFaceOrigin(face);
      glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, kSkyFaceTexels, kSkyFaceTexels, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels.data());
    }
  }

  // Under haze the frame was cleared to the sky's colour below the horizon: only the upper half
  // is drawn, half the pixels a software rasteriser has to test.
  void drawSky(const Material& skyMat, const glm::mat4& proj, const glm::mat4& view) {
    const glm::mat4 rotOnly = glm::mat4(glm::mat3(view));
    // The sky's turn about the up axis: the picture's direction t shows where the eye looks
    // along turn^-1 t.
    const float a = glm::radians(skyMat.getFloat("_Rotation"));
    glm::mat4 turn(1.0f);
    turn[0] = glm::vec4(std::cos(a), 0.0f, std::sin(a), 0.0f);
    turn[2] = glm::vec4(-std::sin(a), 0.0f, std::cos(a), 0.0f);
    const glm::mat4 skyViewProj = proj * rotOnly * glm::transpose(turn);
    glUseProgram(skyBox.id());
    glUniformMatrix4fv(skyBox.uniform("uSkyViewProj"), 1, GL_FALSE, glm::value_ptr(skyViewProj));
    glUniform1i(skyBox.uniform("uSky"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, skyTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(skyBoxVao);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const GLsizei vertices = skyBakedFrom->plainBelowHorizon() ? skyUpperVertices : skyBoxVertices;
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.triangles += vertices / 3;
  }

  void draw() {
    stats = {};
    glViewport(0, 0, viewport.x, viewport.y);
    const Camera* cam = core::drawnCamera<Camera>(world);
    const RenderSettings* settings = world.findFirst<RenderSettings>();
    while (settings && !settings->isActiveAndEnabled()) settings = nullptr;

    const bool skyShown = cam && settings && settings->skybox && cam->clearToSky && skyBox.ok();
    if (skyShown) bakeSky(*settings->skybox, settings->fog);
    glDepthMask(GL_TRUE);
    glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4(0.05f, 0.05f, 0.06f, 1.0f);
    if (skyShown && skyBakedFrom->plainBelowHorizon())
      bg = glm::vec4(glm::clamp(skyColour(*skyBakedFrom, glm::vec3(0, -1, 0)), 0.0f, 1.0f), 1.0f);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam || !meshShaders.ok()) return;

    if (epoxy_is_desktop_gl()) {
      if (QualitySettings::msaaSamples() > 0)
        glEnable(GL_MULTISAMPLE);
      else
        glDisable(GL_MULTISAMPLE);
    }
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(std::max(1, viewport.y));
    const float farClip = std::max(cam->nearClipPlane * 2.0f, cam->farClipPlane * QualitySettings::farClipScale());
    // Cheap quality levels pull the far clip in; the fog end follows so nothing pops.
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect, cam->nearClipPlane, farClip);
    const core::Transform& ct = cam->transform();
    const glm::vec3 eye = ct.position();
    const glm::mat4 view = cam->viewMatrix();
    const glm::mat4 viewProj = proj * view;

    // Gather: baked models take their parts; static pieces feed the merged batches; moving ones
    // are grouped for instancing.
    std::vector<BakedItem> baked;
    std::unordered_set<const MeshRenderer*> inBaked;
    gatherBaked(baked, inBaked, eye);
    std::vector<StaticEntry> nowStatic;
    std::vector<DynamicItem> opaque, seeThrough;
    for (const MeshRenderer* r : world.findAll<MeshRenderer>()) {
      if (!r->isActiveAndEnabled() || !r->mesh || !r->material || r->material->shader == ShaderKind::Sky) continue;
      if (inBaked.contains(r)) continue;
      if (r->isStatic) {
        nowStatic.push_back({r, r->mesh.get(), r->material.get()});
        continue;
      }
      const glm::mat4 model = r->transform().localToWorldMatrix();
      const SharedMesh& shape = r->shapeAt(glm::distance(glm::vec3(model[3]), eye));
      if (!shape) continue;
      (r->material->transparent ? seeThrough : opaque).push_back({r, model, &shape});
    }
    if (staticDirty || nowStatic != staticSet || staticLooksChanged()) {
      staticSet = std::move(nowStatic);
      buildStatic();
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The level data's axes are left-handed (+Z forward, +X right), which mirrors the winding.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Plain meshes have no tint of their own: the constants stand for it.
    glVertexAttrib4f(kTintAttrib, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib1f(kUnlitAttrib, 0.0f);
    MeshFrame frame;
    frame.viewProj = viewProj;
    frame.cameraPos = eye;
    const Light* sun = nullptr;
    for (const Light* l : world.findAll<Light>())
      if (l->isActiveAndEnabled()) {
        sun = l;
        break;
      }
    frame.lightDir = sun ? glm::normalize(sun->transform().forward()) : glm::normalize(glm::vec3(0.3f, -1, 0.4f));
    frame.lightColor = sun ? sun->color * sun->intensity : glm::vec3(0.0f);
    frame.ambient = settings ? settings->ambientLight : glm::vec3(0.5f);
    fogOn = settings && settings->fog;
    frame.fogColor = settings ? settings->hazeColour() : glm::vec3(0.0f);
    // A far clip shorter than the haze (a cheap quality level, a scene's own setting) pulls the
    // whole ramp in, so the last of the land is always fully hazed where it is cut off.
    const float fogEnd = settings ? std::min(settings->fogEndDistance, farClip) : 1.0f;
    const float fogStart = settings ? std::min(settings->fogStartDistance, fogEnd * 0.5f) : 0.0f;
    const float fogRange = std::max(fogEnd - fogStart, 0.001f);
    frame.fogRamp = {1.0f / fogRange, -fogStart / fogRange};
    meshShaders.beginFrame(frame);

    // Opaque static cells in view, near to far so the farther lose their hidden pixels to early
    // depth rejection, the large pieces (the ground to the horizon) after them; moving objects
    // before all of these.
    const Frustum frustum(viewProj);
    std::vector<const GpuBatch*> cells;
    for (const GpuBatch& b : staticBatches) {
      if (b.seeThrough || !b.band.shows(eye)) continue;
      if (frustum.sees(b.bounds))
        cells.push_back(&b);
      else
        ++stats.culledBatches;
    }
    std::stable_sort(cells.begin(), cells.end(), [&](const GpuBatch* a, const GpuBatch* b) {
      if (a->large != b->large) return b->large;
      return nearer(a->bounds, b->bounds, eye);
    });
    // Moving objects first: the cars are nearest the eye and hide the road under them.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DynamicItem& a, const DynamicItem& b) { return lookBefore(a, b); });
    drawInstanced(opaque, true);
    drawBaked(baked);
    drawPlainCells(frustum, eye);
    for (const GpuBatch* b : cells) drawStatic(*b);

    // The sky after the opaque scene, only where nothing was drawn: on software rasterisers
    // early depth rejection skips its costly pixels under the ground.
    if (skyShown) drawSky(*settings->skybox, proj, view);
    drawShadows();

    // See-through last: far to near so nearer glass blends over what lies behind it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const GpuBatch& b : staticBatches) {
      if (!b.seeThrough || !b.band.shows(eye)) continue;
      if (frustum.sees(b.bounds))
        drawStatic(b);
      else
        ++stats.culledBatches;
    }
    std::sort(seeThrough.begin(), seeThrough.end(), [&](const DynamicItem& a, const DynamicItem& b) {
      return glm::distance(glm::vec3(a.model[3]), eye) > glm::distance(glm::vec3(b.model[3]), eye);
    });
    drawInstanced(seeThrough, false);
    drawParticles(viewProj, proj, ct.right(), ct.up());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  // Parts a baked model can take: opaque, plain-coloured, moving with it.
  static bool bakeable(const MeshRenderer& r) {
    return r.isActiveAndEnabled() && r.mesh && r.material && !r.isStatic && !r.material->transparent &&
           !r.material->mainTexture && r.material->shader != ShaderKind::Sky;
  }

  void gatherBaked(std::vector<BakedItem>& out, std::unordered_set<const MeshRenderer*>& taken, glm::vec3 eye) {
    std::vector<std::uint64_t> key;
    std::vector<BakedPart> parts;
    for (const BakedModel* model : world.findAll<BakedModel>()) {
      if (!model->isActiveAndEnabled()) continue;
      const core::GameObject& root = model->gameObject();
      const MeshRenderer* own = root.getComponent<MeshRenderer>();
      const Material* paint = own && own->material ? own->material.get() : nullptr;
      const float distance = glm::distance(root.transform().position(), eye);
      key.clear();
      parts.clear();
      for (const MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
        if (!bakeable(*r)) continue;
        // Taken even when its shape here is none, so it is not drawn on its own either.
        taken.insert(r);
        const Mesh* shape = r->shapeAt(distance).get();
        if (!shape) continue;
        // Local matrices multiplied up to the model, never a world matrix undone: every copy of
        // a model then gives the same numbers to the bit, and so the same key.
        glm::mat4 m(1.0f);
        for (const core::Transform* t = &r->transform(); t && t != &root.transform(); t = t->parent())
          m = localMatrix(*t) * m;
        const Material& mat = *r->material;
        const bool painted = &mat == paint;
        const glm::vec4 c = painted ? glm::vec4(1.0f) : mat.color();
        key.push_back(shape->id);
        key.push_back((painted ? 1u : 0u) | (mat.shader == ShaderKind::Unlit ? 2u : 0u));
        for (int i = 0; i < 4; ++i) key.push_back(bitsOf(c[i]));
        for (int col = 0; col < 4; ++col)
          for (int row = 0; row < 4; ++row) key.push_back(bitsOf(m[col][row]));
        parts.push_back({r, shape, m});
      }
      if (parts.empty()) continue;
      auto it = bakedModels.find(key);
      if (it == bakedModels.end()) it = bakedModels.emplace(key, bake(parts, paint)).first;
      out.push_back({&it->second, {root.transform().localToWorldMatrix(), paint ? paint->color() : glm::vec4(1.0f)}});
    }
  }

  GpuMesh bake(const std::vector<BakedPart>& parts, const Material* paint) {
    std::vector<BakedVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const auto& [r, shape, m] : parts) {
      const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
      const Material& mat = *r->material;
      const bool painted = &mat == paint;
      const glm::vec4 tint = painted ? glm::vec4(1.0f) : glm::vec4(glm::vec3(mat.color()), 0.0f);
      const float unlit = mat.shader == ShaderKind::Unlit ? 1.0f : 0.0f;
      const auto base = static_cast<std::uint32_t>(vertices.size());
      for (const Vertex& v : shape->vertices)
        vertices.push_back(BakedVertex::make(glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal),
                                             v.uv, tint, unlit));
      for (std::uint32_t i : shape->indices) indices.push_back(base + i);
    }
    return uploadBaked(vertices, indices);
  }

  // Every copy of one baked model in one call, lit, plain-coloured.
  void drawBaked(std::vector<BakedItem>& items) {
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(),
                     [](const BakedItem& a, const BakedItem& b) { return a.mesh < b.mesh; });
    std::vector<Instance> instances;
    instances.reserve(items.size());
    for (const BakedItem& it : items) instances.push_back(it.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    // A car's triangles are a few metres at most: hazed per vertex, as other moving objects are.
    if (!meshShaders.use(kMeshInstanced | kMeshLit | haze(true))) return;
    for (std::size_t i = 0; i < items.size();) {
      std::size_t j = i + 1;
      while (j < items.size() && items[j].mesh == items[i].mesh) ++j;
      const GpuMesh& g = *items[i].mesh;
      drawInstances(g, i, j - i);
      i = j;
    }
  }

  void drawPlainCells(const Frustum& frustum, glm::vec3 eye) {
    if (!plainMesh.vao) return;
    const float detailMetres = QualitySettings::detailMetres();
    std::vector<const PlainCell*> seen;
    for (const PlainCell& c : plainCells) {
      if (!c.band.shows(eye)) continue;
      // By the cell's middle: a cell reaching across the edge of the distance is drawn as often
      // as it is left out, so the edge lies where the distance says on average.
      // A cell with any part near the eye is drawn whole whatever its reach.
      const glm::vec3 nearest = glm::clamp(eye, c.bounds.min, c.bounds.max);
      if (c.detailReach > 0.0f && glm::distance(nearest, eye) > kFullDetailMetres &&
          glm::distance(c.bounds.centre(), eye) > c.detailReach * detailMetres) {
        ++stats.culledBatches;
        continue;
      }
      if (frustum.sees(c.bounds))
        seen.push_back(&c);
      else
        ++stats.culledBatches;
    }
    if (seen.empty()) return;
    std::sort(seen.begin(), seen.end(),
              [&](const PlainCell* a, const PlainCell* b) { return nearer(a->bounds, b->bounds, eye); });
    frameIndices.clear();
    for (const PlainCell* c : seen)
      frameIndices.insert(frameIndices.end(), plainIndices.begin() + c->first,
                          plainIndices.begin() + c->first + c->count);
    // The moving objects' program, drawn just before: one change of program fewer in the frame.
    if (!meshShaders.use(kMeshInstanced | kMeshLit | haze(true))) return;
    glBindVertexArray(plainMesh.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameIndices.size() * sizeof(std::uint32_t)),
                 frameIndices.data(), GL_STREAM_DRAW);
    setConstantIdentityModel();
    setConstantColor(glm::vec4(1.0f));
    const auto count = static_cast<GLsizei>(frameIndices.size());
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.staticBatches;
    stats.triangles += count / 3;
  }

  void drawStatic(const GpuBatch& b) {
    // Merged cells are lit per vertex (their unlit parts say so) and carry their colours. See-through
    // looks are not split into cells: their triangles may be as wide as a lake.
    const bool small = !b.large && !b.seeThrough;
    const GlProgram* p = b.merged ? meshShaders.use(kMeshLit | haze(small)) : useMaterial(*b.look, 0, small);
    if (!p) return;
    glBindVertexArray(b.mesh.vao);
    setConstantColor(b.merged ? glm::vec4(1.0f) : b.look->color());
    glDrawElements(GL_TRIANGLES, b.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.staticBatches;
    stats.triangles += b.mesh.indexCount / 3;
  }

  // Draws runs of one mesh in one look (materials alike but for colour) as one instanced call
  // each; unbatched keeps the order (see-through objects) and draws each alone.
  void drawInstanced(const std::vector<DynamicItem>& items, bool batch) {
    if (items.empty()) return;
    std::vector<Instance> instances;
    instances.reserve(items.size());
    for (const DynamicItem& it : items) instances.push_back({it.model, it.renderer->material->color()});
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    std::size_t i = 0;
    const Material* current = nullptr;
    while (i < items.size()) {
      std::size_t j = i + 1;
      if (batch) {
        while (j < items.size() && (*items[j].mesh)->id == (*items[i].mesh)->id &&
               sameLook(*items[j].renderer->material, *items[i].renderer->material))
          ++j;
      }
      const MeshRenderer& r = *items[i].renderer;
      if (!current || !sameLook(*current, *r.material)) {
        if (!useMaterial(*r.material, kMeshInstanced, true)) return;
        current = r.material.get();
      }
      GpuMesh& g = gpuMesh(*items[i].mesh);
      drawInstances(g, i, j - i);
      i = j;
    }
  }

  void drawShadows() {
    if (!QualitySettings::blobShadows()) return;
    std::vector<Instance> models;
    for (const BlobShadow* s : world.findAll<BlobShadow>()) {
      if (!s->isActiveAndEnabled()) continue;
      const core::Transform& t = s->transform();
      const glm::vec3 p = t.position();
      const glm::vec3 up = s->hasSurface ? glm::normalize(s->surfaceNormal) : glm::vec3(0, 1, 0);
      // A hair above the ground so the disc never fights the road for depth.
      const glm::vec3 at =
          s->hasSurface ? s->surfacePoint + up * 0.03f : glm::vec3(p.x, p.y - s->heightAboveGroundMetres + 0.03f, p.z);
      // Along the car's nose, laid into the surface.
      glm::vec3 along = t.forward() - up * glm::dot(t.forward(), up);
      if (glm::length(along) < 1e-4f)
        along = glm::abs(up.z) < 0.9f ? glm::cross(up, glm::vec3(1, 0, 0)) : glm::vec3(1, 0, 0);
      along = glm::normalize(along);
      const glm::vec3 across = glm::cross(up, along);
      glm::mat4 m(glm::vec4(across * s->sizeMetres.x, 0.0f), glm::vec4(up, 0.0f),
                  glm::vec4(along * s->sizeMetres.y, 0.0f), glm::vec4(at, 1.0f));
      models.push_back({m, glm::vec4(0.0f, 0.0f, 0.0f, s->opacity)});
    }
    if (models.empty()) return;
    if (!meshShaders.use(kMeshInstanced | kMeshBlob)) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(Instance)), models.data(),
                 GL_STREAM_DRAW);
    GpuMesh& g = gpuMesh(planeMesh());
    glBindVertexArray(g.vao);
    setInstanceModel(instanceVbo, 0);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(models.size()));
    ++stats.drawCalls;
    ++stats.instancedDraws;
    stats.triangles += g.indexCount / 3 * static_cast<int>(models.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void drawParticles(const glm::mat4& viewProj, const glm::mat4& proj, glm::vec3 right, glm::vec3 up) {
    using Instance = ParticleSprite;
    std::vector<Instance> covering, glowing;
    for (const ParticleSystem* ps : world.findAll<ParticleSystem>()) {
      auto& out = ps->additive ? glowing : covering;
      for (const Particle& p : ps->particles()) {
        const float t = std::clamp(p.ageSeconds / p.lifeSeconds, 0.0f, 1.0f);
        out.push_back(
            {glm::vec4(p.position, glm::mix(p.startSize, p.endSize, t)), glm::mix(ps->startColor, ps->endColor, t)});
      }
    }
    if (covering.empty() && glowing.empty()) return;
    // One budget for both kinds, the covering smoke first: it hides the road, the glow is small.
    const float focal = proj[1][1] * static_cast<float>(viewport.y) * 0.5f;
    const float screen = static_cast<float>(viewport.x) * static_cast<float>(viewport.y);
    const float budget = QualitySettings::particleScreens() * screen;
    float used = 0.0f;
    stats.particlesCulled += static_cast<int>(fitParticleBudget(covering, viewProj, focal, budget, &used));
    stats.particlesCulled +=
        static_cast<int>(fitParticleBudget(glowing, viewProj, focal, std::max(0.0f, budget - used)));
    if (covering.empty() && glowing.empty()) return;
    glUseProgram(particle.id());
    glUniformMatrix4fv(particle.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(particle.uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(particle.uniform("uUp"), 1, glm::value_ptr(up));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao);
    for (int pass = 0; pass < 2; ++pass) {
      const auto& list = pass == 0 ? covering : glowing;
      if (list.empty()) continue;
      if (pass == 0)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                   GL_STREAM_DRAW);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), nullptr);
      glVertexAttribDivisor(1, 1);
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(sizeof(glm::vec4)));
      glVertexAttribDivisor(2, 1);
      glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
      ++stats.drawCalls;
      stats.triangles += 2 * static_cast<int>(list.size());
      stats.particles += static_cast<int>(list.size());
    }
    glEnable(GL_CULL_FACE);
  }
};

Renderer::Renderer(core::World& world) : impl_(std::make_unique<Impl>(world)) {}
Renderer::~Renderer() = default;
bool Renderer::ok() const { return impl_->meshShaders.ok() && impl_->skyBox.ok() && impl_->particle.ok(); }
void Renderer::setViewport(glm::ivec2 p) { impl_->viewport = glm::max(p, glm::ivec2(1)); }
glm::ivec2 Renderer::viewport() const { return impl_->viewport; }
void Renderer::draw() { impl_->draw(); }
void Renderer::sceneLoaded() {
  impl_->staticDirty = true;
  impl_->liveLooks.clear();
  impl_->clearBaked();
  impl_->purge();
}
const RenderStats& Renderer::stats() const { return impl_->stats; }

}  // namespace velmora::engine::render
