/*
 * Turns distance and direction into a gain and a pan for sound sources. Each late update groups
 * the placed sources by clip, sorts each group by distance and hands the results to setPlacement,
 * with gain 0 past the nearest few. place() does the same sums for a single source without the
 * grouping, until the next late update sets it again.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::engine::audio {

float AudioListener::gainAt(float metres, float maxDistance) const {
  // Written as a negation so that a NaN maxDistance also gives silence.
  if (!(maxDistance > 0.0f) || !std::isfinite(metres)) return 0.0f;
  if (metres <= nearMetres) return 1.0f;
  if (metres >= maxDistance) return 0.0f;
  // Roughly inverse distance near, bent to reach silence at the edge rather than stop there.
  const float t = (metres - nearMetres) / std::max(0.01f, maxDistance - nearMetres);
  // With nearMetres 4, maxDistance 20 and metres 12, t and edge are 0.5 and the gain is 0.25 * 4 /
  // 8 = 0.125.
  const float edge = 1.0f - t;
  return edge * edge * nearMetres / std::max(nearMetres, metres * 0.5f + nearMetres * 0.5f);
}

namespace {
// Within a centimetre there is no useful direction and the division could be by zero, so the sound
// is centred.
float panOf(const glm::vec3& offset, float metres, const glm::vec3& right, float width) {
  return metres > 0.01f ? std::clamp(glm::dot(offset / metres, right), -1.0f, 1.0f) * width : 0.0f;
}
}  // namespace

void AudioListener::place(AudioSource& source) const {
  const glm::vec3 offset = source.transform().position() - transform().position();
  const float metres = glm::length(offset);
  source.setPlacement(gainAt(metres, source.maxDistanceMetres), panOf(offset, metres, transform().right(), panWidth));
}

void AudioListener::lateUpdate() {
  const core::Transform& ears = transform();
  const glm::vec3 at = ears.position();
  const glm::vec3 right = ears.right();
  for (auto& entry : byClip_) entry.second.clear();
  for (AudioSource* s : world().findAll<AudioSource>()) {
    if (!(s->maxDistanceMetres > 0.0f)) continue;
    const glm::vec3 offset = s->transform().position() - at;
    const float metres = glm::length(offset);
    const float pan = panOf(offset, metres, right, panWidth);
    // Nothing here asks isPlaying(), so a silent source nearby still takes one of its clip's
    // audible places.
    byClip_[s->clip.get()].push_back({s, metres, pan});
  }
  for (auto& [clip, placed] : byClip_) {
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.metres < b.metres; });
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const Placed& p = placed[i];
      // The cast keeps the comparison signed, so a negative audiblePerClip silences all of them
      // rather than none.
      const bool heard = static_cast<int>(i) < audiblePerClip;
      p.source->setPlacement(heard ? gainAt(p.metres, p.source->maxDistanceMetres) : 0.0f, p.pan);
    }
  }
}

}  // namespace velmora::engine::audio
