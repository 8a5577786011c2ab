#pragma once
// The render benchmark's same-work baseline: a frame's GL calls, recorded as the game makes them
// (every state change, uniform, buffer and texture upload, and draw, with the data the uploads
// carried), then issued again by plain GL on the same buffers, textures and programs.
// What it leaves out is exactly the engine's own work for a frame: walking the scene, culling,
// sorting and batching. Calls are caught by swapping libepoxy's function pointers while one
// frame runs; a frame that makes or deletes GL objects cannot be replayed and is recorded again.
#include <cstddef>
#include <functional>
#include <vector>

namespace velmora::bench {

class GlFrameRecording {
 public:
  // Records the GL calls `frame` makes (it draws one frame and presents it). False when the
  // frame made or deleted GL objects, so that its calls cannot stand alone.
  bool record(const std::function<void()>& frame);
  // Issues the recorded calls again, in order.
  void replay() const;
  std::size_t calls() const { return calls_.size(); }
  std::size_t draws() const { return draws_; }

 private:
  std::vector<std::function<void()>> calls_;
  std::size_t draws_ = 0;
};

}  // namespace velmora::bench
