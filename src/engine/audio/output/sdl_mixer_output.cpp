#include "engine/audio/output/sdl_mixer_output.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace velmora::engine::audio {

namespace {
// Enough for music, the engine, a crash and a burst of coins with room to spare.
constexpr int kChannels = 32;
// 1024 frames at 44.1 kHz is 23 ms: short enough that a click sounds with the press.
constexpr int kBufferFrames = 1024;

void resample(int channel, void* stream, int len, void* state);
}  // namespace

// Reads the playing clip's samples at the voice's pitch in place of what the channel would
// mix. The mixer's own read position is not exposed, so this keeps its own from the start.
struct SdlMixerOutput::Resampler {
  const Sint16* samples = nullptr;
  std::size_t frames = 0;
  int channels = 2;
  bool loop = false;
  double position = 0.0;  // frames into the clip; touched only by the audio thread once playing
  std::atomic<float> pitch{1.0f};

  void run(Sint16* out, std::size_t outFrames) {
    const float p = pitch.load(std::memory_order_relaxed);
    if (p == 1.0f || frames == 0) {
      // As recorded, the channel's own samples are right; only the position follows them.
      position += static_cast<double>(outFrames);
      if (loop) position = std::fmod(position, static_cast<double>(frames));
      return;
    }
    for (std::size_t i = 0; i < outFrames; ++i) {
      if (position >= static_cast<double>(frames)) {
        if (!loop) {
          std::memset(out + i * channels, 0, (outFrames - i) * channels * sizeof(Sint16));
          return;
        }
        position = std::fmod(position, static_cast<double>(frames));
      }
      const auto i0 = static_cast<std::size_t>(position);
      const std::size_t i1 = i0 + 1 < frames ? i0 + 1 : (loop ? 0 : i0);
      const float t = static_cast<float>(position - static_cast<double>(i0));
      for (int c = 0; c < channels; ++c) {
        const float a = samples[i0 * channels + c], b = samples[i1 * channels + c];
        out[i * channels + c] = static_cast<Sint16>(a + (b - a) * t);
      }
      position += p;
    }
  }
};

namespace {
void resample(int, void* stream, int len, void* state) {
  auto* r = static_cast<SdlMixerOutput::Resampler*>(state);
  const std::size_t frameBytes = sizeof(Sint16) * static_cast<std::size_t>(r->channels);
  r->run(static_cast<Sint16*>(stream), static_cast<std::size_t>(len) / frameBytes);
}

int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlMixerOutput> SdlMixerOutput::open() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    core::logWarn("no sound: {}", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    core::logWarn("no sound device: {}", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  std::unique_ptr<SdlMixerOutput> out(new SdlMixerOutput());
  out->owners_.assign(kChannels, 0);
  for (int i = 0; i < kChannels; ++i) out->resamplers_.push_back(std::make_unique<Resampler>());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS && channels > 0) {
    out->resampling_ = true;
    for (auto& r : out->resamplers_) r->channels = channels;
  } else {
    core::logWarn("sound device format {:#x}: the engine hum keeps one pitch", format);
  }
  return out;
}

SdlMixerOutput::~SdlMixerOutput() {
  Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerOutput::chunk(const AudioClip& clip) {
  if (clip.file.empty()) return nullptr;
  const std::string key = clip.file.string();
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  // Through SDL's RWops, as every shipped file is read (engine/core/asset_file.h).
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(key.c_str(), "rb"), 1);
  if (!c) core::logWarn("sound {} not loaded: {}", clip.name, Mix_GetError());
  return chunks_[key] = c;
}

int SdlMixerOutput::channelOf(VoiceId voice) const {
  auto it = channels_.find(voice);
  if (it == channels_.end()) return -1;
  // A channel that finished may since carry another voice's sound; that one is not ours to touch.
  return owners_[static_cast<std::size_t>(it->second)] == voice ? it->second : -1;
}

void SdlMixerOutput::play(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
  stop(voice);
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  // A free channel is chosen first, so the resampler is in place before its first sample mixes.
  int channel = -1;
  for (int i = 0; i < kChannels && channel < 0; ++i)
    if (!Mix_Playing(i)) channel = i;
  if (channel >= 0 && resampling_) {
    Resampler& r = *resamplers_[static_cast<std::size_t>(channel)];
    r.samples = reinterpret_cast<const Sint16*>(c->abuf);
    r.frames = c->alen / (sizeof(Sint16) * static_cast<std::size_t>(r.channels));
    r.loop = loop;
    r.position = 0.0;
    r.pitch.store(1.0f);
    Mix_RegisterEffect(channel, resample, nullptr, &r);
  }
  if (channel >= 0) channel = Mix_PlayChannel(channel, c, loop ? -1 : 0);
  if (channel < 0) {
    core::logWarn("sound {} dropped: every channel busy", clip.name);
    return;
  }
  Mix_Volume(channel, mixVolume(volume));
  owners_[static_cast<std::size_t>(channel)] = voice;
  channels_[voice] = channel;
}

void SdlMixerOutput::stop(VoiceId voice) {
  if (const int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
  channels_.erase(voice);
}

void SdlMixerOutput::pause(VoiceId voice) {
  if (const int ch = channelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlMixerOutput::resume(VoiceId voice) {
  if (const int ch = channelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlMixerOutput::setVolume(VoiceId voice, float volume) {
  if (const int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void SdlMixerOutput::setPitch(VoiceId voice, float pitch) {
  if (const int ch = channelOf(voice); ch >= 0 && resampling_)
    resamplers_[static_cast<std::size_t>(ch)]->pitch.store(pitch, std::memory_order_relaxed);
}

}  // namespace velmora::engine::audio
