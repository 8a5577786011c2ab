#pragma once
// The ears of a scene, on its camera: each frame, every placed AudioSource (maxDistanceMetres
// above 0) gets its gain and stereo side from where it stands, and of the placed sources
// playing one clip only the nearest few stay audible, so a field of cars is a few engines,
// not a wall of them.
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace velmora::engine::audio {

class AudioSource;
struct AudioClip;

class AudioListener : public core::Component {
  VELMORA_COMPONENT(AudioListener)
 public:
  int audiblePerClip = 3;   // the nearest this many of one clip are heard
  float panWidth = 0.7f;    // how far to one side a sound right beside the listener goes
  float nearMetres = 4.0f;  // closer than this, full volume

  // Gain for a source at distance metres whose silence starts at maxDistance: full inside
  // nearMetres, then falling smoothly to 0 at maxDistance.
  float gainAt(float metres, float maxDistance) const;
  // Places one source now (a cue that starts this frame), without the nearest-few rule.
  void place(AudioSource& source) const;

 protected:
  void lateUpdate() override;

 private:
  struct Placed {
    AudioSource* source;
    float metres;
    float pan;
  };
  // The frame's sources by clip, kept from frame to frame so that placing them allocates
  // nothing once every clip has been met.
  std::map<const AudioClip*, std::vector<Placed>> byClip_;
};

}  // namespace velmora::engine::audio
