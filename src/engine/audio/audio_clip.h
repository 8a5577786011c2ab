#pragma once
// A sound the game can play: its name and length. Clips are shared values made by AudioLibrary.
#include <filesystem>
#include <memory>
#include <string>

namespace velmora::engine::audio {

struct AudioClip {
  std::string name;            // as the game asks for it ("Sounds/Coin")
  float lengthSeconds = 0.0f;  // playing time at normal pitch
  std::filesystem::path file;  // the sound file for an output to load; empty for clips without one
};

using SharedClip = std::shared_ptr<const AudioClip>;

}  // namespace velmora::engine::audio
