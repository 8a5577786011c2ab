#pragma once
// Makes and keeps the game's clips by name or resource path. A missing sound never stops the
// game: it gets a default length and a warning in the log.
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/resources.h"

namespace velmora::engine::audio {

class AudioLibrary {
 public:
  // A second is about as long as the game's short effects, so waits on a missing one stay sane.
  static constexpr float kDefaultLengthSeconds = 1.0f;

  // resources (not owned, may be null) finds sound files under assets/.
  explicit AudioLibrary(const core::Resources* resources = nullptr) : resources_(resources) {}

  // Registers a clip of known length (generated sounds, tests); replaces one of the same name.
  SharedClip define(std::string name, float lengthSeconds);
  // The clip of that name: defined, else measured from its WAV file, else kDefaultLengthSeconds
  // (warned once). Asking again returns the same clip.
  SharedClip load(std::string_view name);
  bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }

 private:
  const core::Resources* resources_;
  std::map<std::string, SharedClip, std::less<>> clips_;
};

}  // namespace velmora::engine::audio
