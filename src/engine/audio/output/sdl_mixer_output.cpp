#include "engine/audio/output/sdl_mixer_output.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace velmora::engine::audio {

namespace {
// Enough for music, the engine, a crash and a burst of coins with room to spare.
constexpr int kChannels = 32;
// 1024 frames at 44.1 kHz is 23 ms: short enough that a click sounds with the press.
constexpr int kBufferFrames = 1024;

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
  Mix_Chunk* c = Mix_LoadWAV(key.c_str());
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
  const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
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

}  // namespace velmora::engine::audio
