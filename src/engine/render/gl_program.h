#pragma once
// Private to the renderers: shader programs written once for OpenGL 3.3 core and OpenGL ES 3.00.
// The sources use only what both languages share; the version line and the precision are
// added here for the context in use.
#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

namespace velmora::engine::render {

// True when the current context is OpenGL ES (Android, the ES smoke test).
bool contextIsGles();

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GlProgram(GlProgram&& other) noexcept : id_(other.id_), uniforms_(std::move(other.uniforms_)) { other.id_ = 0; }
  GlProgram& operator=(GlProgram&& other) noexcept;

  bool ok() const { return id_ != 0; }
  GLuint id() const { return id_; }
  // A uniform's location: asked of the driver once per name, then remembered (a driver looks it
  // up by its name, every time, and the renderers set a dozen uniforms a draw).
  GLint uniform(const char* name) const;

 private:
  GLuint id_ = 0;
  mutable std::vector<std::pair<std::string, GLint>> uniforms_;
};

}  // namespace velmora::engine::render
