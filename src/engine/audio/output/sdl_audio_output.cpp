#include "engine/audio/output/sdl_audio_output.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace velmora::engine::audio {

namespace {
// 1024 frames at 44.1 kHz is 23 ms: short enough that a click sounds with the press.
constexpr int kBufferFrames = 1024;
}  // namespace

void SdlAudioOutput::pull(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  out->mix_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    core::logWarn("no sound: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  SDL_AudioSpec want{};
  want.freq = SoftwareMixer::kDefaultRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioOutput::pull;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our float stereo to what the device takes.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out->device_ == 0) {
    core::logWarn("no sound device: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace velmora::engine::audio
