#include "engine/vehicle/engine_sound.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"

namespace velmora::engine::vehicle {
namespace {

constexpr float kDipSeconds = 0.14f;  // the clutch in and out at a change up
constexpr float kDipPitch = 0.06f;    // share the pitch sags in the dip
constexpr float kDipLoad = 0.6f;      // share of the pull lost in the dip
constexpr float kRpmFollowSeconds = 0.06f;
constexpr float kThrottleUpSeconds = 0.08f;
constexpr float kThrottleDownSeconds = 0.25f;
constexpr float kFadeOutSeconds = 1.2f;  // under a result panel
constexpr float kFadeInSeconds = 0.3f;

float follow(float value, float target, float seconds, float dt) {
  if (seconds <= 0.0f) return target;
  return value + (target - value) * (1.0f - std::exp(-dt / seconds));
}

// 0..1 from a name, the same every run, so each car keeps its own voice without drawing on
// the game's random generator.
float unitFromName(const std::string& name, unsigned salt) {
  const std::size_t h = std::hash<std::string>{}(name) ^ (salt * 0x9E3779B9u);
  return static_cast<float>((h >> 8) % 10007u) / 10006.0f;
}

}  // namespace

float EngineSound::pitchFor(float engineRpm) const {
  const float ref = referenceRpm > 1.0f ? referenceRpm : 3000.0f;
  return std::clamp(detune_ * std::max(0.0f, engineRpm) / ref, 0.1f, 3.0f);
}

float EngineSound::loudnessFor(float throttle, float rpmShare) {
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  rpmShare = std::clamp(rpmShare, 0.0f, 1.0f);
  return 0.35f + 0.3f * rpmShare + 0.35f * throttle;
}

void EngineSound::awake() {}

void EngineSound::makeLayers() {
  if (made_) return;
  made_ = true;
  // Name and place among the scene's engines (creation order): cars of one template still differ.
  const std::vector<EngineSound*> engines = world().findAll<EngineSound>(true);
  const auto place = std::find(engines.begin(), engines.end(), this) - engines.begin();
  const std::string name = gameObject().name() + "#" + std::to_string(place);
  detune_ = 1.0f + detuneShare * (2.0f * unitFromName(name, 1) - 1.0f);
  auto layer = [this](const char* childName, const audio::SharedClip& clip) -> audio::AudioSource* {
    if (!clip) return nullptr;
    core::GameObject& child = world().createObject(childName, &gameObject());
    auto& source = child.addComponent<audio::AudioSource>(clip);
    source.loop = true;
    source.maxDistanceMetres = maxDistanceMetres;
    source.setVolume(0.0f);
    return &source;
  };
  idle_ = layer("EngineIdle", idleClip);
  load_source_ = layer("EngineLoad", loadClip);
  const float length = idleClip ? idleClip->lengthSeconds : 1.0f;
  startOffset_ = unitFromName(name, 2) * length;
  drive_ = 0.0f;
}

void EngineSound::onEnable() {
  if (made_) startLayers();
}

void EngineSound::startLayers() {
  for (audio::AudioSource* s : {idle_.get(), load_source_.get()})
    if (s && s->isActiveAndEnabled() && !s->isPlaying()) s->playFrom(startOffset_);
}

void EngineSound::update() {
  const auto* car = gameObject().getComponent<CarController>();
  if (!car) return;
  const float dt = static_cast<float>(world().time().unscaledDeltaTime);
  // Made at the first frame, once the builder has set the clips; then kept playing.
  makeLayers();
  startLayers();

  const CarInput& in = car->currentInput();
  const bool driven = car->acceptsInput();
  // Idling on the grid before the start is not the end of a drive: only a car that was driven
  // and is not any more (a result panel) falls silent.
  everDriven_ = everDriven_ || driven;
  const bool running = driven || !everDriven_;
  float throttle = driven ? std::abs(in.throttle) : 0.0f;
  if (driven && car->gear() == -1) throttle = std::max(throttle, in.brake);
  if (car->gear() > gear_ && gear_ > 0) dip_ = kDipSeconds;
  gear_ = car->gear();
  dip_ = std::max(0.0f, dip_ - dt);
  const float dip = dip_ > 0.0f ? std::sin(std::numbers::pi_v<float> * dip_ / kDipSeconds) : 0.0f;

  rpm_ = rpm_ <= 0.0f ? car->engineRpm() : follow(rpm_, car->engineRpm(), kRpmFollowSeconds, dt);
  load_ = follow(load_, throttle * (1.0f - kDipLoad * dip),
                 throttle > load_ ? kThrottleUpSeconds : kThrottleDownSeconds, dt);
  drive_ = follow(drive_, running ? 1.0f : 0.0f, running ? kFadeInSeconds : kFadeOutSeconds / 3.0f, dt);

  const float share = car->maxEngineRpm() > 0.0f ? rpm_ / car->maxEngineRpm() : 0.0f;
  pitch_ = std::clamp(pitchFor(rpm_) * (1.0f - kDipPitch * dip), 0.1f, 3.0f);
  loudness_ = loudnessFor(load_, share) * drive_;
  // Equal power across the crossfade, so the engine is as loud halfway as at either end.
  const float angle = load_ * std::numbers::pi_v<float> * 0.5f;
  if (auto* s = idle_.get()) {
    s->setPitch(pitch_ * referenceRpm / std::max(1.0f, idleReferenceRpm));
    s->setVolume(volume * loudness_ * std::cos(angle));
  }
  if (auto* s = load_source_.get()) {
    s->setPitch(pitch_);
    s->setVolume(volume * loudness_ * std::sin(angle));
  }
}

}  // namespace velmora::engine::vehicle
