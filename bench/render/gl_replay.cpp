/*
 * Captures the OpenGL calls of one rendered frame and plays them back without running the code
 * that made them. libepoxy reaches each GL function through a global function pointer, so
 * recording swaps those pointers for hooks, runs the frame, then puts the saved pointers back. A
 * hook stores a closure holding the real function and its arguments, and also makes the call, so
 * the frame is really drawn while it is recorded. The hooks find the list of closures through one
 * global recorder, which is set only while a recording runs.
 */
#include "gl_replay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include <epoxy/gl.h>

namespace velmora::bench {
namespace {

// Lives on the stack of record() for one recording; calls points at the closure list of the
// GlFrameRecording being filled.
struct Recorder {
  std::vector<std::function<void()>>* calls = nullptr;
  std::size_t draws = 0;
  bool madeObjects = false;
  // Begins at GL's initial value for each recording and then follows the glPixelStorei calls made
  // inside the frame.
  GLint unpackAlignment = 4;
};
// The hooks use this without a null check, so it must be set before they are installed and cleared
// only after they are removed.
Recorder* gRecorder = nullptr;

// Draw differs from State only in raising the draw count, which record() requires to be above
// zero.
enum class Kind { State, Draw, Object };

// One libepoxy entry point: while installed, each call is kept (State, Draw) or only noted
// (Object: a GL object made or deleted), then made as usual.
template <auto P, Kind K = Kind::State>
struct Hook;
// Matches only entry points that return void, and deduces their argument types from the pointer.
// Each entry point gets its own static original, so it may stand in the hook list only once: a
// second install would save the hook as its own original and the call would recurse for ever.
template <typename... A, void (**P)(A...), Kind K>
struct Hook<P, K> {
  static inline void (*original)(A...) = nullptr;
  static void call(A... a) {
    auto o = original;
    if (K == Kind::Object) {
      gRecorder->madeObjects = true;
    } else {
      // Arguments are captured by value, so a pointer argument is kept as an address and not as
      // the data behind it. That suits buffer offsets; calls that pass client data go through
      // DataHooks instead.
      gRecorder->calls->push_back([o, a...] { o(a...); });
      if (K == Kind::Draw) ++gRecorder->draws;
    }
    o(a...);
  }
  static void install() {
    original = *P;
    *P = &call;
  }
  static bool intact() { return *P == &call; }
  static void remove() { *P = original; }
};

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
// Shared ownership lets the closure be copied, as std::function demands, without copying the bytes
// again.
Bytes copyOf(const void* data, std::size_t size) {
  auto v = std::make_shared<std::vector<std::uint8_t>>(size);
  if (data && size) std::memcpy(v->data(), data, size);
  return v;
}

// Calls whose pointers carry data: the data is copied, as the driver copies it.
struct DataHooks {
  static inline PFNGLBUFFERDATAPROC bufferData = nullptr;
  static inline PFNGLUNIFORM2FVPROC uniform2fv = nullptr;
  static inline PFNGLUNIFORM3FVPROC uniform3fv = nullptr;
  static inline PFNGLUNIFORMMATRIX4FVPROC uniformMatrix4fv = nullptr;
  static inline PFNGLVERTEXATTRIB4FVPROC vertexAttrib4fv = nullptr;
  static inline PFNGLTEXSUBIMAGE2DPROC texSubImage2D = nullptr;
  static inline PFNGLTEXIMAGE2DPROC texImage2D = nullptr;
  static inline PFNGLPIXELSTOREIPROC pixelStorei = nullptr;

  static void onBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    auto o = bufferData;
    // Null data stays null on replay, so the call still only allocates storage, as it did in the
    // frame.
    Bytes b = data ? copyOf(data, static_cast<std::size_t>(size)) : nullptr;
    gRecorder->calls->push_back([o, target, size, b, usage] { o(target, size, b ? b->data() : nullptr, usage); });
    o(target, size, data, usage);
  }
  template <int N, typename Fn>
  static void uniformFloats(Fn o, GLint location, GLsizei count, const GLfloat* v) {
    // N floats for each element: three vec2 values give 2 * 3 = 6 floats.
    auto values =
        std::make_shared<std::vector<GLfloat>>(v, v + static_cast<std::size_t>(N) * static_cast<std::size_t>(count));
    gRecorder->calls->push_back([o, location, count, values] { o(location, count, values->data()); });
    o(location, count, v);
  }
  static void onUniform2fv(GLint l, GLsizei c, const GLfloat* v) { uniformFloats<2>(uniform2fv, l, c, v); }
  static void onUniform3fv(GLint l, GLsizei c, const GLfloat* v) { uniformFloats<3>(uniform3fv, l, c, v); }
  static void onUniformMatrix4fv(GLint l, GLsizei c, GLboolean t, const GLfloat* v) {
    auto o = uniformMatrix4fv;
    auto values = std::make_shared<std::vector<GLfloat>>(v, v + 16 * static_cast<std::size_t>(c));
    gRecorder->calls->push_back([o, l, c, t, values] { o(l, c, t, values->data()); });
    o(l, c, t, v);
  }
  static void onVertexAttrib4fv(GLuint index, const GLfloat* v) {
    auto o = vertexAttrib4fv;
    // The array is held inside the closure itself, so the pointer given to GL on replay stays
    // valid for the call.
    const std::array<GLfloat, 4> values{v[0], v[1], v[2], v[3]};
    gRecorder->calls->push_back([o, index, values] { o(index, values.data()); });
    o(index, v);
  }
  static void onPixelStorei(GLenum name, GLint value) {
    // Remembered for pictureBytes(), which needs the alignment in force when a later upload is
    // made.
    if (name == GL_UNPACK_ALIGNMENT) gRecorder->unpackAlignment = value;
    auto o = pixelStorei;
    gRecorder->calls->push_back([o, name, value] { o(name, value); });
    o(name, value);
  }
  // The bytes of a w x h picture of 8-bit channels as the unpack alignment lays it out.
  static std::size_t pictureBytes(GLsizei w, GLsizei h, GLenum format) {
    const std::size_t channels = format == GL_RED ? 1 : format == GL_RG ? 2 : format == GL_RGB ? 3 : 4;
    const std::size_t a = static_cast<std::size_t>(std::max(1, gRecorder->unpackAlignment));
    // Rounds each row up to a multiple of the alignment: 5 RGB pixels take 15 bytes, and with
    // alignment 4 this gives (15 + 3) / 4 * 4 = 16.
    const std::size_t row = (static_cast<std::size_t>(w) * channels + a - 1) / a * a;
    return row * static_cast<std::size_t>(h);
  }
  static void onTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                              GLenum type, const void* pixels) {
    auto o = texSubImage2D;
    Bytes b = pixels ? copyOf(pixels, pictureBytes(w, h, format)) : nullptr;
    gRecorder->calls->push_back([o, target, level, x, y, w, h, format, type, b] {
      o(target, level, x, y, w, h, format, type, b ? b->data() : nullptr);
    });
    o(target, level, x, y, w, h, format, type, pixels);
  }
  static void onTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                           GLenum format, GLenum type, const void* pixels) {
    auto o = texImage2D;
    Bytes b = pixels ? copyOf(pixels, pictureBytes(w, h, format)) : nullptr;
    gRecorder->calls->push_back([o, target, level, internal, w, h, border, format, type, b] {
      o(target, level, internal, w, h, border, format, type, b ? b->data() : nullptr);
    });
    o(target, level, internal, w, h, border, format, type, pixels);
  }

  // The old pointer must be saved before the entry is overwritten, or the hook would end up
  // calling itself.
  template <typename Fn>
  static void swap(Fn& saved, Fn& entry, Fn hook) {
    saved = entry;
    entry = hook;
  }
  static void install() {
    swap(bufferData, epoxy_glBufferData, &onBufferData);
    swap(uniform2fv, epoxy_glUniform2fv, &onUniform2fv);
    swap(uniform3fv, epoxy_glUniform3fv, &onUniform3fv);
    swap(uniformMatrix4fv, epoxy_glUniformMatrix4fv, &onUniformMatrix4fv);
    swap(vertexAttrib4fv, epoxy_glVertexAttrib4fv, &onVertexAttrib4fv);
    swap(texSubImage2D, epoxy_glTexSubImage2D, &onTexSubImage2D);
    swap(texImage2D, epoxy_glTexImage2D, &onTexImage2D);
    swap(pixelStorei, epoxy_glPixelStorei, &onPixelStorei);
  }
  static bool intact() {
    return epoxy_glBufferData == &onBufferData && epoxy_glUniform2fv == &onUniform2fv &&
           epoxy_glUniform3fv == &onUniform3fv && epoxy_glUniformMatrix4fv == &onUniformMatrix4fv &&
           epoxy_glVertexAttrib4fv == &onVertexAttrib4fv && epoxy_glTexSubImage2D == &onTexSubImage2D &&
           epoxy_glTexImage2D == &onTexImage2D && epoxy_glPixelStorei == &onPixelStorei;
  }
  static void remove() {
    epoxy_glBufferData = bufferData;
    epoxy_glUniform2fv = uniform2fv;
    epoxy_glUniform3fv = uniform3fv;
    epoxy_glUniformMatrix4fv = uniformMatrix4fv;
    epoxy_glVertexAttrib4fv = vertexAttrib4fv;
    epoxy_glTexSubImage2D = texSubImage2D;
    epoxy_glTexImage2D = texImage2D;
    epoxy_glPixelStorei = pixelStorei;
  }
};

// Treats Hook instances and DataHooks alike, since both offer the same three static functions. An
// empty slot is not possible in the check: one replaced hook makes the whole set not intact.
template <typename... H>
struct HookSet {
  static void install() { (H::install(), ...); }
  static bool intact() { return (H::intact() && ...); }
  static void remove() { (H::remove(), ...); }
};

// Every GL call the game's renderers make in a frame.
using FrameHooks =
    HookSet<Hook<&epoxy_glBindVertexArray>, Hook<&epoxy_glVertexAttribPointer>, Hook<&epoxy_glEnableVertexAttribArray>,
            Hook<&epoxy_glDisableVertexAttribArray>, Hook<&epoxy_glVertexAttribDivisor>, Hook<&epoxy_glBindBuffer>,
            Hook<&epoxy_glBindTexture>, Hook<&epoxy_glActiveTexture>, Hook<&epoxy_glTexParameteri>,
            Hook<&epoxy_glGenerateMipmap>, Hook<&epoxy_glEnable>, Hook<&epoxy_glDisable>, Hook<&epoxy_glDepthMask>,
            Hook<&epoxy_glDepthFunc>, Hook<&epoxy_glBlendFunc>, Hook<&epoxy_glCullFace>, Hook<&epoxy_glFrontFace>,
            Hook<&epoxy_glUseProgram>, Hook<&epoxy_glUniform1i>, Hook<&epoxy_glUniform2f>,
            Hook<&epoxy_glVertexAttrib4f>, Hook<&epoxy_glVertexAttrib1f>, Hook<&epoxy_glViewport>,
            Hook<&epoxy_glClearColor>, Hook<&epoxy_glClear>, Hook<&epoxy_glDrawElements, Kind::Draw>,
            Hook<&epoxy_glDrawElementsInstanced, Kind::Draw>, Hook<&epoxy_glDrawArrays, Kind::Draw>,
            Hook<&epoxy_glGenBuffers, Kind::Object>, Hook<&epoxy_glGenTextures, Kind::Object>,
            Hook<&epoxy_glGenVertexArrays, Kind::Object>, Hook<&epoxy_glDeleteBuffers, Kind::Object>,
            Hook<&epoxy_glDeleteTextures, Kind::Object>, Hook<&epoxy_glDeleteVertexArrays, Kind::Object>,
            Hook<&epoxy_glDeleteProgram, Kind::Object>, DataHooks>;

}  // namespace

// Returns true only if the hooks were still in place at the end, no GL object was made or deleted,
// and something was drawn. The closures are kept even when it returns false, so the caller must
// check the result before replaying.
bool GlFrameRecording::record(const std::function<void()>& frame) {
  calls_.clear();
  Recorder r;
  r.calls = &calls_;
  gRecorder = &r;
  FrameHooks::install();
  frame();
  // An entry point first called inside the frame resolves itself over our hook: record again.
  const bool whole = FrameHooks::intact();
  FrameHooks::remove();
  gRecorder = nullptr;
  draws_ = r.draws;
  // A frame that makes or deletes objects is refused because those calls are not in the list, and
  // replayed calls could then name objects that no longer match.
  return whole && !r.madeObjects && draws_ > 0;
}

// Runs the closures in recorded order against the saved functions, so it needs no hooks and can be
// repeated. The same GL context must be current and the objects the frame used must still exist.
// State the frame relied on but did not set itself is taken as it stands at the time.
void GlFrameRecording::replay() const {
  for (const auto& call : calls_) call();
}

}  // namespace velmora::bench
