/*
 * Builds a GL program from two shader bodies and owns it through its id. Each body is compiled
 * behind a version line chosen for the current context, so a context must be current before a
 * program is built. A failed compile or link is logged and leaves the id at 0, which is what ok()
 * tests.
 */
#include "engine/render/gl_program.h"

#include "engine/core/log.h"

namespace velmora::engine::render {

namespace {

std::string header() {
  // highp in the fragment stage: world positions for fog and sky directions need it, and
  // every ES 3.0 device must support it.
  return contextIsGles() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GLuint compile(const char* name, GLenum stage, const std::string& body) {
  const std::string src = header() + body;
  const char* p = src.c_str();
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    core::logError("shader {} ({}) did not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool contextIsGles() { return !epoxy_is_desktop_gl(); }

GlProgram::GlProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  // Both stages are compiled before this test, so one run logs the errors of both; a stage that
  // did compile is released here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL keeps an attached shader alive until its program goes, so from here deleting the program
  // frees all three.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    core::logError("shader {} did not link: {}", name, log);
    glDeleteProgram(id_);
    id_ = 0;
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = other.id_;
    uniforms_ = std::move(other.uniforms_);
    // With its id at 0 the moved-from object's destructor leaves the program alone.
    other.id_ = 0;
    other.uniforms_.clear();
  }
  return *this;
}

GLint GlProgram::uniform(const char* name) const {
  for (const auto& [known, location] : uniforms_)
    if (known == name) return location;
  const GLint location = glGetUniformLocation(id_, name);
  // A location of -1 is remembered too, so an absent uniform is also asked for once.
  uniforms_.emplace_back(name, location);
  return location;
}

}  // namespace velmora::engine::render
