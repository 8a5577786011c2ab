/*
 * Mixes the playing voices into one limited stereo stream. The control calls only set targets and
 * flags under mutex_; mix() takes the same lock, lets renderVoice move each voice towards its
 * targets and add it to the buffer, then sends the sum through limit. A replaced or stopped voice
 * moves from voices_ to tails_, where it fades while its id is free for a new sound. The limiter's
 * frame count at_ is also the clock that scene fades are measured on.
 */
#include "engine/audio/software_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace velmora::engine::audio {
namespace {
// std::clamp would let NaN through, and a NaN gain would spoil the whole sum.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// At 44100 Hz the 8 ms ramp is 352.8 frames, so rampStep_ is about 0.0028, and the lookahead is 66
// frames. The box starts full of ones with a matching sum, so the limiter begins at unity gain.
SoftwareMixer::SoftwareMixer(int rate)
    : rate_(std::max(8000, rate)),
      rampStep_(static_cast<float>(1.0 / (kRampSeconds * std::max(8000, rate)))),
      pitchGlide_(static_cast<float>(1.0 - std::exp(-1.0 / (kRampSeconds * std::max(8000, rate))))),
      lookahead_(std::max<std::size_t>(2, static_cast<std::size_t>(kLimiterLookaheadSeconds * std::max(8000, rate)))),
      releaseStep_(static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterReleaseSeconds * std::max(8000, rate))))) {
  delay_.assign(2 * lookahead_, 0.0f);
  needed_.assign(lookahead_, 1.0f);
  minQueue_.assign(lookahead_ + 1, 0);
  box_.assign(lookahead_, 1.0f);
  boxSum_ = static_cast<double>(lookahead_);
}

void SoftwareMixer::provide(const std::string& file, SharedPcm pcm) {
  std::lock_guard lock(mutex_);
  decoded_[file] = std::move(pcm);
}

// The caller must hold mutex_, which is not recursive. A voice with no gain yet, or a paused one,
// is dropped at once instead of becoming a tail.
void SoftwareMixer::retire(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice v = std::move(it->second);
  voices_.erase(it);
  if (v.gain <= 0.0f || v.paused) return;
  v.ending = true;
  v.targetGain = 0.0f;
  tails_.push_back(std::move(v));
}

void SoftwareMixer::play(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
  const std::string key = clip.file.empty() ? clip.name : clip.file.string();
  SharedPcm pcm;
  bool known = false;
  {
    std::lock_guard lock(mutex_);
    if (auto it = decoded_.find(key); it != decoded_.end()) pcm = it->second, known = true;
  }
  // Decoding happens outside the lock, so the audio thread never waits on a file.
  if (!known) {
    SharedPcm decoded = clip.file.empty() ? nullptr : decodeWav(clip.file);
    if (!decoded && !clip.file.empty()) core::logWarn("sound {} could not be decoded; it plays silent", clip.name);
    std::lock_guard lock(mutex_);
    // A failed decode is stored as null too, so the file is not read again on each play. emplace
    // keeps an entry that another thread added while this one was decoding.
    pcm = decoded_.emplace(key, decoded).first->second;
  }
  std::lock_guard lock(mutex_);
  Voice old;
  const auto found = voices_.find(voice);
  const bool had = found != voices_.end();
  // Copied before retire, which erases the map entry that found points to.
  if (had) old = found->second;
  retire(voice);
  if (!pcm || pcm->frames() == 0) return;
  Voice v;
  v.pcm = std::move(pcm);
  v.loop = loop;
  v.volume = v.targetGain = clamp01(volume);
  // The rise covers what is left of the fade, so sounds started at different moments reach full
  // volume together: 0.5 s into a 2 s fade, the gain climbs over the last 1.5 s.
  if (fadeEnd_ > at_) v.riseStep = v.volume / static_cast<float>(fadeEnd_ - at_);
  // A voice keeps its pitch and place across plays, as a source keeps them.
  if (had) {
    v.pitch = v.targetPitch = old.targetPitch;
    v.pan = v.targetPan = old.targetPan;
  }
  voices_[voice] = std::move(v);
}

void SoftwareMixer::stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  retire(voice);
}

void SoftwareMixer::pause(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.paused = true;
    // Only the target changes here; renderVoice fades the gain and then stops advancing the
    // position, so resume carries on from where the sound fell silent.
    it->second.targetGain = 0.0f;
  }
}

void SoftwareMixer::resume(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.paused = false;
    it->second.targetGain = it->second.volume;
  }
}

void SoftwareMixer::setVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.volume = clamp01(volume);
    // While paused, the new volume is only remembered, and resume makes it the target.
    if (!it->second.paused) it->second.targetGain = it->second.volume;
  }
}

void SoftwareMixer::setPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end() && std::isfinite(pitch)) {
    it->second.targetPitch = std::clamp(pitch, 0.05f, 8.0f);
    if (it->second.fresh) it->second.pitch = it->second.targetPitch;
  }
}

void SoftwareMixer::setPan(VoiceId voice, float pan) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end() && std::isfinite(pan)) {
    it->second.targetPan = std::clamp(pan, -1.0f, 1.0f);
    if (it->second.fresh) it->second.pan = it->second.targetPan;
  }
}

void SoftwareMixer::seek(VoiceId voice, float seconds) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end() || !std::isfinite(seconds) || seconds <= 0.0f) return;
  Voice& v = it->second;
  const double frames = static_cast<double>(v.pcm->frames());
  double at = static_cast<double>(seconds) * v.pcm->rate;
  // Counted in the clip's own frames, not the output's. Seeking 5 s into a 2 s clip lands at 1 s
  // when it loops and at the end, silent, when it does not. play admits no empty clip, so frames
  // is above zero here.
  v.position = v.loop ? std::fmod(at, frames) : std::min(at, frames);
}

void SoftwareMixer::fadeInNewSounds(float seconds) {
  std::lock_guard lock(mutex_);
  if (std::isfinite(seconds) && seconds > 0.0f)
    fadeEnd_ = at_ + static_cast<std::size_t>(static_cast<double>(seconds) * rate_);
}

// Adds to out rather than overwriting it, and expects mutex_ to be held. Gain, pan and pitch move
// on every frame, so the ramps do not depend on the block size.
void SoftwareMixer::renderVoice(Voice& v, float* out, std::size_t frames) {
  const Pcm& pcm = *v.pcm;
  const std::size_t n = pcm.frames();
  const double length = static_cast<double>(n);
  // A 22050 Hz clip in a 44100 Hz mix advances half a frame per output frame at pitch 1.
  const double rateRatio = static_cast<double>(pcm.rate) / rate_;
  v.fresh = false;
  const int ch = pcm.channels;
  for (std::size_t i = 0; i < frames; ++i) {
    v.pitch += (v.targetPitch - v.pitch) * pitchGlide_;
    if (v.gain < v.targetGain)
      v.gain = std::min(v.targetGain, v.gain + (v.riseStep > 0.0f ? std::min(v.riseStep, rampStep_) : rampStep_));
    // Once the scene's rise is complete its slow step is cleared, so later volume changes use the
    // normal ramp.
    if (v.riseStep > 0.0f && v.gain >= v.targetGain)
      v.riseStep = 0.0f;
    else if (v.gain > v.targetGain)
      v.gain = std::max(v.targetGain, v.gain - rampStep_);
    // Pan spans 2 where gain spans 1, so the doubled step makes a full swing last one ramp too.
    if (v.pan < v.targetPan)
      v.pan = std::min(v.targetPan, v.pan + 2.0f * rampStep_);
    else if (v.pan > v.targetPan)
      v.pan = std::max(v.targetPan, v.pan - 2.0f * rampStep_);
    if (v.paused && v.gain <= 0.0f) return;  // held where it is until resumed
    if (v.position >= length) {
      if (!v.loop) return;
      v.position = std::fmod(v.position, length);
    }
    const auto i0 = static_cast<std::size_t>(v.position);
    // The next frame after the last is the first when looping, so the wrap is seamless.
    const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
    const float t = static_cast<float>(v.position - static_cast<double>(i0));
    const float* a = &pcm.samples[i0 * static_cast<std::size_t>(ch)];
    const float* b = &pcm.samples[i1 * static_cast<std::size_t>(ch)];
    const float left = a[0] + (b[0] - a[0]) * t;
    const float right = ch > 1 ? a[1] + (b[1] - a[1]) * t : left;
    // Balance: the centre keeps both sides at full, so a mono sound is as loud as recorded.
    const float gl = v.gain * std::min(1.0f, 1.0f - v.pan);
    // At pan 0.5 the right stays at full gain and the left is halved.
    const float gr = v.gain * std::min(1.0f, 1.0f + v.pan);
    out[2 * i] += left * gl;
    out[2 * i + 1] += right * gr;
    v.position += static_cast<double>(v.pitch) * rateRatio;
  }
}

void SoftwareMixer::limit(float* buf, std::size_t frames) {
  const std::size_t L = lookahead_;
  const std::size_t Q = minQueue_.size();
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t k = at_++;
    const float l = buf[2 * f], r = buf[2 * f + 1];
    const float peak = std::max(std::abs(l), std::abs(r));
    const float need = std::isfinite(peak) ? (peak > kCeiling ? kCeiling / peak : 1.0f) : 0.0f;
    // Running minimum of the needed gain over the last L frames.
    needed_[k % L] = need;
    // Older entries needing no less reduction than this frame's can never be the minimum again, so
    // they go. Needs of 1, 0.8 and 0.5 leave only 0.5, and the head is always the window's
    // minimum.
    while (minTail_ != minHead_ && needed_[minQueue_[(minTail_ + Q - 1) % Q] % L] >= need)
      minTail_ = (minTail_ + Q - 1) % Q;
    minQueue_[minTail_] = k;
    minTail_ = (minTail_ + 1) % Q;
    while (minQueue_[minHead_] + L <= k) minHead_ = (minHead_ + 1) % Q;
    const float windowMin = needed_[minQueue_[minHead_] % L];
    // Rises slowly, falls at once: never above the window's minimum.
    envelope_ = std::min(windowMin, envelope_ + (1.0f - envelope_) * releaseStep_);
    boxSum_ += static_cast<double>(envelope_) - static_cast<double>(box_[k % L]);
    box_[k % L] = envelope_;
    const float gain = std::min(1.0f, static_cast<float>(boxSum_ / static_cast<double>(L)));
    // Every gain averaged here saw the frame leaving the delay now, so that frame is under the ceiling.
    const std::size_t slot = k % L;
    // The next slot holds the oldest frame, written L - 1 frames ago, so the output lags by that
    // much. It is read before the new frame is stored.
    const float outL = delay_[2 * ((k + 1) % L)], outR = delay_[2 * ((k + 1) % L) + 1];
    // A non-finite sample is stored as silence, so it cannot reach the output.
    delay_[2 * slot] = std::isfinite(l) ? l : 0.0f;
    delay_[2 * slot + 1] = std::isfinite(r) ? r : 0.0f;
    // The gain already holds the ceiling; the clamp catches rounding in the running sum.
    buf[2 * f] = std::clamp(outL * gain, -kCeiling, kCeiling);
    buf[2 * f + 1] = std::clamp(outR * gain, -kCeiling, kCeiling);
    if (gain < 0.999f) ++stats_.limitedFrames;
    stats_.peak = std::max({stats_.peak, std::abs(buf[2 * f]), std::abs(buf[2 * f + 1])});
  }
  stats_.framesMixed += frames;
}

void SoftwareMixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard lock(mutex_);
  for (auto& [id, v] : voices_) renderVoice(v, out, frames);
  for (Voice& v : tails_) renderVoice(v, out, frames);
  // Tails go after rendering, once faded out or, for a one-shot, once the clip has run out.
  std::erase_if(tails_, [](const Voice& v) {
    return v.gain <= 0.0f || (!v.loop && v.position >= static_cast<double>(v.pcm->frames()));
  });
  // Runs even with no voices, which empties the delay and keeps at_ counting.
  limit(out, frames);
}

MixStats SoftwareMixer::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

int SoftwareMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  int n = static_cast<int>(tails_.size());
  // A finished one-shot stays in voices_ until it is stopped or replaced, so it has to be left out
  // here.
  for (const auto& [id, v] : voices_)
    if (!(v.paused && v.gain <= 0.0f) && (v.loop || v.position < static_cast<double>(v.pcm->frames()))) ++n;
  return n;
}

}  // namespace velmora::engine::audio
