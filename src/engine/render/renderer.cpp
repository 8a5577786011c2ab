#include "engine/render/renderer.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components.h"
#include "engine/render/gl_program.h"
#include "engine/render/particles.h"
#include "engine/render/quality.h"
#include "engine/render/shaders.h"

namespace velmora::engine::render {

namespace {

constexpr GLuint kModelAttrib = 3;  // four vec4 columns at 3..6

struct GpuMesh {
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  std::weak_ptr<const Texture> source;
  GLuint id = 0;
};

struct StaticBatch {
  SharedMaterial material;
  float extent = 0.0f;  // the largest single piece's size, metres
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct DynamicItem {
  const MeshRenderer* renderer;
  glm::mat4 model;
};

void setVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Static batches draw without instance data: the model matrix attribute is a constant identity.
void setIdentityModel() {
  for (GLuint i = 0; i < 4; ++i) {
    glDisableVertexAttribArray(kModelAttrib + i);
    glVertexAttrib4f(kModelAttrib + i, i == 0 ? 1.f : 0.f, i == 1 ? 1.f : 0.f, i == 2 ? 1.f : 0.f, i == 3 ? 1.f : 0.f);
  }
}

void setInstanceModel(GLuint buffer, std::size_t byteOffset) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModelAttrib + i);
    glVertexAttribPointer(kModelAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          reinterpret_cast<void*>(byteOffset + sizeof(glm::vec4) * i));
    glVertexAttribDivisor(kModelAttrib + i, 1);
  }
}

}  // namespace

struct Renderer::Impl {
  core::World& world;
  glm::ivec2 viewport{1280, 720};
  RenderStats stats;
  GlProgram mesh, sky, particle;
  GLuint emptyVao = 0;
  GLuint instanceVbo = 0;
  GLuint particleVao = 0, particleCornerVbo = 0, particleIbo = 0, particleInstanceVbo = 0;
  GLuint whiteTexture = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;
  std::vector<StaticBatch> staticBatches;
  std::vector<const MeshRenderer*> staticSet;  // what the batches were built from
  bool staticDirty = true;

  explicit Impl(core::World& w) : world(w) {
    core::logInfo("renderer: {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    mesh = GlProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    sky = GlProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    particle = GlProgram("particle", shaders::kParticleVertex, shaders::kParticleFragment);
    glGenVertexArrays(1, &emptyVao);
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
    for (auto& [id, m] : meshes) freeMesh(m);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &particleVao);
    const GLuint buffers[] = {instanceVbo, particleCornerVbo, particleIbo, particleInstanceVbo};
    glDeleteBuffers(4, buffers);
  }

  static void freeMesh(const GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }

  void clearStatic() {
    for (StaticBatch& b : staticBatches) {
      glDeleteVertexArrays(1, &b.vao);
      glDeleteBuffers(1, &b.vbo);
      glDeleteBuffers(1, &b.ibo);
    }
    staticBatches.clear();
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
    std::map<std::uint64_t, std::pair<SharedMaterial, std::vector<const MeshRenderer*>>> byMaterial;
    for (const MeshRenderer* r : staticSet) {
      auto& slot = byMaterial[r->material->id()];
      slot.first = r->material;
      slot.second.push_back(r);
    }
    for (auto& [id, entry] : byMaterial) {
      std::vector<Vertex> vertices;
      std::vector<std::uint32_t> indices;
      float extent = 0.0f;
      for (const MeshRenderer* r : entry.second) {
        const glm::mat4 m = r->transform().localToWorldMatrix();
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        const auto base = static_cast<std::uint32_t>(vertices.size());
        extent = std::max(extent, glm::length(r->transform().lossyScale()));
        for (const Vertex& v : r->mesh->vertices)
          vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal), v.uv});
        for (std::uint32_t i : r->mesh->indices) indices.push_back(base + i);
      }
      StaticBatch b;
      b.material = entry.first;
      b.extent = extent;
      glGenVertexArrays(1, &b.vao);
      glBindVertexArray(b.vao);
      glGenBuffers(1, &b.vbo);
      glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                   GL_STATIC_DRAW);
      setVertexLayout();
      glGenBuffers(1, &b.ibo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
      b.indexCount = static_cast<GLsizei>(indices.size());
      glBindVertexArray(0);
      staticBatches.push_back(std::move(b));
    }
    // Opaque batches from small to large: the ground, drawn last, then loses most of its pixels
    // to early depth rejection instead of being shaded and painted over.
    std::stable_sort(staticBatches.begin(), staticBatches.end(), [](const StaticBatch& a, const StaticBatch& b) {
      if (a.material->transparent != b.material->transparent) return a.material->transparent < b.material->transparent;
      return a.extent < b.extent;
    });
    staticDirty = false;
  }

  void useMaterial(const Material& m, int mode) {
    glUniform4fv(mesh.uniform("uColor"), 1, glm::value_ptr(m.color()));
    glUniform1i(mesh.uniform("uMode"), m.shader == ShaderKind::Unlit ? 1 : mode);
    glUniform2fv(mesh.uniform("uTexOffset"), 1, glm::value_ptr(m.getTextureOffset("_MainTex")));
    glUniform2fv(mesh.uniform("uTexScale"), 1, glm::value_ptr(m.textureScale()));
    const GLuint tex = gpuTexture(m.mainTexture);
    glUniform1i(mesh.uniform("uTextured"), tex != whiteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
  }

  void drawSky(const Material& skyMat, const glm::mat4& proj, const glm::mat4& view, bool hazed) {
    glm::mat4 rotOnly = glm::mat4(glm::mat3(view));
    const glm::mat4 inv = glm::inverse(proj * rotOnly);
    glUseProgram(sky.id());
    glUniformMatrix4fv(sky.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform1f(sky.uniform("uRotation"), skyMat.getFloat("_Rotation"));
    glUniform3fv(sky.uniform("uZenith"), 1, glm::value_ptr(glm::vec3(skyMat.getColor("_SkyTint"))));
    glUniform3fv(sky.uniform("uHorizon"), 1, glm::value_ptr(glm::vec3(skyMat.getColor("_HorizonColor"))));
    glUniform3fv(sky.uniform("uGround"), 1, glm::value_ptr(glm::vec3(skyMat.getColor("_GroundColor"))));
    glUniform1f(sky.uniform("uGroundShare"), hazed ? 0.0f : 1.0f);
    glUniform3fv(sky.uniform("uSunColor"), 1, glm::value_ptr(glm::vec3(skyMat.getColor("_SunColor"))));
    const float el = glm::radians(skyMat.getFloat("_SunElevation")), az = glm::radians(skyMat.getFloat("_SunAzimuth"));
    const glm::vec3 sunDir(std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az));
    glUniform3fv(sky.uniform("uSunDir"), 1, glm::value_ptr(sunDir));
    glUniform1f(sky.uniform("uSunSize"), skyMat.getFloat("_SunSize"));
    glUniform1f(sky.uniform("uClouds"), skyMat.getFloat("_Clouds"));
    glUniform1f(sky.uniform("uStars"), skyMat.getFloat("_Stars"));
    glBindVertexArray(emptyVao);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glUseProgram(mesh.id());
    ++stats.drawCalls;
    ++stats.triangles;
  }

  void draw() {
    stats = {};
    glViewport(0, 0, viewport.x, viewport.y);
    const Camera* cam = nullptr;
    for (const Camera* c : world.findAll<Camera>())
      if (c->isActiveAndEnabled() && (!cam || c->depth > cam->depth)) cam = c;
    const RenderSettings* settings = world.findFirst<RenderSettings>();
    while (settings && !settings->isActiveAndEnabled()) settings = nullptr;

    glDepthMask(GL_TRUE);
    const glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4(0.05f, 0.05f, 0.06f, 1.0f);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam || !mesh.ok()) return;

    if (epoxy_is_desktop_gl()) {
      if (QualitySettings::msaaSamples() > 0) glEnable(GL_MULTISAMPLE); else glDisable(GL_MULTISAMPLE);
    }
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(std::max(1, viewport.y));
    const float farClip = std::max(cam->nearClipPlane * 2.0f, cam->farClipPlane * QualitySettings::farClipScale());
    // Cheap quality levels pull the far clip in; the fog end follows so nothing pops.
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect, cam->nearClipPlane, farClip);
    const core::Transform& ct = cam->transform();
    const glm::vec3 eye = ct.position();
    const glm::mat4 view = cam->viewMatrix();
    const glm::mat4 viewProj = proj * view;


    // Gather: static pieces feed the merged batches; moving ones are grouped for instancing.
    std::vector<const MeshRenderer*> nowStatic;
    std::vector<DynamicItem> opaque, seeThrough;
    for (const MeshRenderer* r : world.findAll<MeshRenderer>()) {
      if (!r->isActiveAndEnabled() || !r->mesh || !r->material || r->material->shader == ShaderKind::Sky) continue;
      if (r->isStatic) {
        nowStatic.push_back(r);
        continue;
      }
      (r->material->transparent ? seeThrough : opaque).push_back({r, r->transform().localToWorldMatrix()});
    }
    if (staticDirty || nowStatic != staticSet) {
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

    glUseProgram(mesh.id());
    glUniformMatrix4fv(mesh.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(mesh.uniform("uMainTex"), 0);
    glUniform3fv(mesh.uniform("uCameraPos"), 1, glm::value_ptr(eye));
    const Light* sun = nullptr;
    for (const Light* l : world.findAll<Light>())
      if (l->isActiveAndEnabled()) {
        sun = l;
        break;
      }
    const glm::vec3 lightDir = sun ? glm::normalize(sun->transform().forward()) : glm::normalize(glm::vec3(0.3f, -1, 0.4f));
    const glm::vec3 lightColor = sun ? sun->color * sun->intensity : glm::vec3(0.0f);
    glUniform3fv(mesh.uniform("uLightDir"), 1, glm::value_ptr(lightDir));
    glUniform3fv(mesh.uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    const glm::vec3 ambient = settings ? settings->ambientLight : glm::vec3(0.5f);
    glUniform3fv(mesh.uniform("uAmbient"), 1, glm::value_ptr(ambient));
    const bool fog = settings && settings->fog;
    const glm::vec3 fogColour = settings ? settings->hazeColour() : glm::vec3(0.0f);
    glUniform3fv(mesh.uniform("uFogColor"), 1, glm::value_ptr(fogColour));
    // A far clip shorter than the haze (a cheap quality level, a scene's own setting) pulls the
    // whole ramp in, so the last of the land is always fully hazed where it is cut off.
    const float fogEnd = settings ? std::min(settings->fogEndDistance, farClip) : 1.0f;
    const float fogStart = settings ? std::min(settings->fogStartDistance, fogEnd * 0.5f) : 0.0f;
    glUniform3f(mesh.uniform("uFog"), fogStart, fogEnd, fog ? 1.0f : 0.0f);

    // Opaque merged track.
    for (const StaticBatch& b : staticBatches) {
      if (b.material->transparent) continue;
      drawStatic(b);
    }
    // Opaque moving objects, instanced by (material, mesh).
    std::sort(opaque.begin(), opaque.end(), [](const DynamicItem& a, const DynamicItem& b) {
      if (a.renderer->material->shader != b.renderer->material->shader)
        return a.renderer->material->shader < b.renderer->material->shader;
      if (a.renderer->material->id() != b.renderer->material->id())
        return a.renderer->material->id() < b.renderer->material->id();
      return a.renderer->mesh->id < b.renderer->mesh->id;
    });
    drawInstanced(opaque, true);

    // The sky after the opaque scene, only where nothing was drawn: on software rasterisers
    // early depth rejection skips its costly pixels under the ground.
    if (settings && settings->skybox && cam->clearToSky && sky.ok()) drawSky(*settings->skybox, proj, view, settings->fog);
    drawShadows();

    // See-through last: far to near so nearer glass blends over what lies behind it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(mesh.id());
    for (const StaticBatch& b : staticBatches)
      if (b.material->transparent) drawStatic(b);
    std::sort(seeThrough.begin(), seeThrough.end(), [&](const DynamicItem& a, const DynamicItem& b) {
      return glm::distance(glm::vec3(a.model[3]), eye) > glm::distance(glm::vec3(b.model[3]), eye);
    });
    drawInstanced(seeThrough, false);
    drawParticles(viewProj, ct.right(), ct.up());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  void drawStatic(const StaticBatch& b) {
    useMaterial(*b.material, 0);
    glBindVertexArray(b.vao);
    setIdentityModel();
    glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.staticBatches;
    stats.triangles += b.indexCount / 3;
  }

  // Draws runs of equal (material, mesh) as one instanced call each; unbatched keeps the order
  // (see-through objects) and draws each alone.
  void drawInstanced(const std::vector<DynamicItem>& items, bool batch) {
    if (items.empty()) return;
    std::vector<glm::mat4> models;
    models.reserve(items.size());
    for (const DynamicItem& it : items) models.push_back(it.model);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(),
                 GL_STREAM_DRAW);
    std::size_t i = 0;
    const Material* current = nullptr;
    while (i < items.size()) {
      std::size_t j = i + 1;
      if (batch) {
        while (j < items.size() && items[j].renderer->material == items[i].renderer->material &&
               items[j].renderer->mesh->id == items[i].renderer->mesh->id)
          ++j;
      }
      const MeshRenderer& r = *items[i].renderer;
      if (current != r.material.get()) {
        useMaterial(*r.material, 0);
        current = r.material.get();
      }
      GpuMesh& g = gpuMesh(r.mesh);
      glBindVertexArray(g.vao);
      setInstanceModel(instanceVbo, i * sizeof(glm::mat4));
      const auto count = static_cast<GLsizei>(j - i);
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
      ++stats.drawCalls;
      if (count > 1) ++stats.instancedDraws;
      stats.triangles += g.indexCount / 3 * count;
      i = j;
    }
  }

  void drawShadows() {
    if (!QualitySettings::blobShadows()) return;
    std::vector<glm::mat4> models;
    float opacity = 0.0f;
    for (const BlobShadow* s : world.findAll<BlobShadow>()) {
      if (!s->isActiveAndEnabled()) continue;
      const core::Transform& t = s->transform();
      const glm::vec3 p = t.position();
      const glm::vec3 up = s->hasSurface ? glm::normalize(s->surfaceNormal) : glm::vec3(0, 1, 0);
      // A hair above the ground so the disc never fights the road for depth.
      const glm::vec3 at = s->hasSurface ? s->surfacePoint + up * 0.03f
                                         : glm::vec3(p.x, p.y - s->heightAboveGroundMetres + 0.03f, p.z);
      // Along the car's nose, laid into the surface.
      glm::vec3 along = t.forward() - up * glm::dot(t.forward(), up);
      if (glm::length(along) < 1e-4f) along = glm::abs(up.z) < 0.9f ? glm::cross(up, glm::vec3(1, 0, 0)) : glm::vec3(1, 0, 0);
      along = glm::normalize(along);
      const glm::vec3 across = glm::cross(up, along);
      glm::mat4 m(glm::vec4(across * s->sizeMetres.x, 0.0f), glm::vec4(up, 0.0f), glm::vec4(along * s->sizeMetres.y, 0.0f),
                  glm::vec4(at, 1.0f));
      models.push_back(m);
      opacity = std::max(opacity, s->opacity);
    }
    if (models.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform4f(mesh.uniform("uColor"), 0, 0, 0, opacity);
    glUniform1i(mesh.uniform("uMode"), 2);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(),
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

  void drawParticles(const glm::mat4& viewProj, glm::vec3 right, glm::vec3 up) {
    struct Instance {
      glm::vec4 posSize, color;
    };
    std::vector<Instance> covering, glowing;
    for (const ParticleSystem* ps : world.findAll<ParticleSystem>()) {
      auto& out = ps->additive ? glowing : covering;
      for (const Particle& p : ps->particles()) {
        const float t = std::clamp(p.ageSeconds / p.lifeSeconds, 0.0f, 1.0f);
        out.push_back({glm::vec4(p.position, glm::mix(p.startSize, p.endSize, t)), glm::mix(ps->startColor, ps->endColor, t)});
      }
    }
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
      if (pass == 0) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); else glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), nullptr);
      glVertexAttribDivisor(1, 1);
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(sizeof(glm::vec4)));
      glVertexAttribDivisor(2, 1);
      glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
      ++stats.drawCalls;
      stats.triangles += 2 * static_cast<int>(list.size());
    }
    glEnable(GL_CULL_FACE);
  }
};

Renderer::Renderer(core::World& world) : impl_(std::make_unique<Impl>(world)) {}
Renderer::~Renderer() = default;
bool Renderer::ok() const { return impl_->mesh.ok() && impl_->sky.ok() && impl_->particle.ok(); }
void Renderer::setViewport(glm::ivec2 p) { impl_->viewport = glm::max(p, glm::ivec2(1)); }
glm::ivec2 Renderer::viewport() const { return impl_->viewport; }
void Renderer::draw() { impl_->draw(); }
void Renderer::sceneLoaded() {
  impl_->staticDirty = true;
  impl_->purge();
}
const RenderStats& Renderer::stats() const { return impl_->stats; }

}  // namespace velmora::engine::render
