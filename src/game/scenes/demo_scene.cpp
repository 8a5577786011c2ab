#include "game/scenes/demo_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/constants.h"
#include "engine/core/game_object.h"
#include "engine/platform/window/input.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level/builders/scenery.h"
#include "game/state/layers.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace render = engine::render;
namespace ui = engine::ui;

namespace {

// The track: two 160 m straights joined by 45 m half circles, about 600 m a lap, which is a
// lap in under half a minute at the demo car's cruising speed.
constexpr float kStraightMetres = 160.0f;
// Measured to the centre line, so the two straights run at x = +45 and x = -45.
constexpr float kTurnRadiusMetres = 45.0f;
constexpr float kRoadWidthMetres = 12.0f;
constexpr float kRoadPieceMetres = 4.0f;  // short pieces follow the curve without visible kinks
constexpr float kCruiseSpeedMs = 24.0f;   // about 86 km/h
// Serves both as the forward speed limit and as the full mark of the HUD's speed bar.
constexpr float kTopSpeedMs = 40.0f;

float lapLength() { return 2.0f * kStraightMetres + 2.0f * glm::pi<float>() * kTurnRadiusMetres; }

// The centre line at distance s along the lap, and its heading in radians about +Y (0 = +Z).
struct TrackPoint {
  glm::vec3 position;
  float heading;
};

// Takes a distance of either sign: the double fmod wraps it into one lap, so -10 becomes about
// 592.7. The lap is then walked in four stretches (straight, half circle, straight, half circle),
// subtracting each length so that s restarts at 0 in the next. Heading falls from 0 to -2 pi over
// the lap, which is the same direction again at the start line.
TrackPoint trackAt(float s) {
  const float L = lapLength();
  s = std::fmod(std::fmod(s, L) + L, L);
  const float half = kStraightMetres * 0.5f;
  const float arc = glm::pi<float>() * kTurnRadiusMetres;
  if (s < kStraightMetres) return {{kTurnRadiusMetres, 0, -half + s}, 0.0f};
  s -= kStraightMetres;
  if (s < arc) {
    const float a = s / kTurnRadiusMetres;  // 0..pi, turning left round the far end
    return {{kTurnRadiusMetres * std::cos(a), 0, half + kTurnRadiusMetres * std::sin(a)}, -a};
  }
  s -= arc;
  if (s < kStraightMetres) return {{-kTurnRadiusMetres, 0, half - s}, -glm::pi<float>()};
  s -= kStraightMetres;
  const float a = s / kTurnRadiusMetres;
  return {{-kTurnRadiusMetres * std::cos(a), 0, -half - kTurnRadiusMetres * std::sin(a)}, -glm::pi<float>() - a};
}

// Turns +Z towards +X for positive angles, matching the (sin, 0, cos) direction in which DemoCar
// drives.
glm::quat yaw(float radians) { return glm::angleAxis(radians, glm::vec3(0, 1, 0)); }

core::GameObject& piece(core::World& world, const char* name, const render::SharedMesh& mesh,
                        const render::SharedMaterial& mat, glm::vec3 position, glm::quat rotation, glm::vec3 scale,
                        core::GameObject* parent) {
  core::GameObject& o = world.createObject(name, parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(rotation);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<render::MeshRenderer>(mesh, mat);
  // Static pieces can be merged into shared draws, so a piece has to keep the transform set above;
  // an object that moves needs its own MeshRenderer with this flag left off.
  r.isStatic = true;
  return o;
}

// The demo car: follows the centre line by itself, or takes the arrow keys / WASD / left stick
// when the world has an input service and a key is held.
class DemoCar : public core::Component {
  VELMORA_COMPONENT(DemoCar)
 public:
  float speedMs = 0.0f;
  // Keeps growing past the end of a lap; trackAt and the HUD do the wrapping. It stands still once
  // the driver takes over.
  float distanceMetres = 0.0f;  // along the lap while on autopilot
  int laps = 0;
  // The first non-zero axis value clears this, and nothing in the class sets it again, so letting
  // go of the keys does not bring the autopilot back.
  bool autopilot = true;
  float heading = 0.0f;
  VELMORA_FIELDS(speedMs, laps, autopilot)

 protected:
  void update() override {
    const float dt = world().time().deltaTime;
    const auto* input = world().service<engine::platform::Input>();
    const float throttle = input ? input->getAxis("Vertical") : 0.0f;
    const float steer = input ? input->getAxis("Horizontal") : 0.0f;
    if (throttle != 0.0f || steer != 0.0f) autopilot = false;
    core::Transform& t = transform();
    if (autopilot) {
      // Closes a share of the gap to cruising speed each frame: from rest with dt = 0.02 the share
      // is 0.016, giving 0.384 m/s. The cap at 1 keeps a very long frame from overshooting.
      speedMs += (kCruiseSpeedMs - speedMs) * std::min(1.0f, dt * 0.8f);
      const float before = distanceMetres;
      distanceMetres += speedMs * dt;
      // A lap counts when the whole number of laps driven goes up: 602.5 m to 602.9 m crosses the
      // 602.74 m lap, so the floor goes from 0 to 1.
      if (std::floor(distanceMetres / lapLength()) > std::floor(before / lapLength())) ++laps;
      const TrackPoint p = trackAt(distanceMetres);
      heading = p.heading;
      // The lift is the 0.2 m hub drop plus the 0.35 m wheel radius, which rests the tyres on y =
      // 0, the top of the road. Changing either in buildDemo means changing it here.
      t.setPosition(p.position + glm::vec3(0, 0.55f, 0));
    } else {
      // Simple arcade handling: throttle accelerates, drag slows, steering turns with speed.
      speedMs += throttle * 14.0f * dt - speedMs * 0.35f * dt;
      // At a throttle of 1, drag balances the push at 14 / 0.35 = 40 m/s, exactly the forward
      // limit. In reverse the limit of 8 m/s cuts in long before drag would.
      speedMs = std::clamp(speedMs, -8.0f, kTopSpeedMs);
      // Steering fades with speed: none at a standstill, half the full rate at 5 m/s, the full 1.6
      // rad/s from 10 m/s. The factor turns negative in reverse, which swaps the turning direction
      // as in a real car.
      heading += steer * dt * 1.6f * std::clamp(speedMs / 10.0f, -1.0f, 1.0f);
      // Moves on from the current position and heading, so taking over from the autopilot causes
      // no jump. The step has no vertical part, so the ride height is kept.
      t.setPosition(t.position() + glm::vec3(std::sin(heading), 0, std::cos(heading)) * speedMs * dt);
    }
    t.setRotation(yaw(heading));
    // Distance over the 0.35 m radius is the angle in radians: 0.35 m of travel turns a wheel by 1
    // radian, about 57.3 degrees. A negative speed spins it backwards.
    for (auto* w : wheels) w->transform().rotate(glm::vec3(glm::degrees(speedMs * dt / 0.35f), 0, 0));
  }

 public:
  std::vector<core::GameObject*> wheels;  // spun by the distance driven
};

// Behind and above the target, eased so that the turns swing the view a little.
class DemoChaseCamera : public core::Component {
  VELMORA_COMPONENT(DemoChaseCamera)
 public:
  core::Ref<core::GameObject> target;
  float distance = 8.0f;  // metres behind
  float height = 3.2f;    // metres above

 protected:
  void lateUpdate() override {
    core::GameObject* tgt = target.get();
    if (!tgt) return;
    const core::Transform& tt = tgt->transform();
    // Holds the target's forward direction, flattened so that pitch cannot move the camera up or
    // down; subtracting it below gives the place behind.
    glm::vec3 back = tt.forward();
    back.y = 0.0f;
    // A target pointing straight up or down leaves almost no horizontal part, and normalizing that
    // would give NaN, so +Z stands in.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
    // For a car at (45, 0.55, 0) heading along +Z this gives (45, 3.75, -8).
    const glm::vec3 wanted = tt.position() - back * distance + glm::vec3(0, height, 0);
    const float dt = world().time().deltaTime;
    // Critically damped-ish follow: a third of the gap closes in about 0.07 s.
    const float k = started_ ? std::min(1.0f, dt * 6.0f) : 1.0f;
    // Set after k is chosen: the first frame uses k = 1 and jumps straight to the wanted place,
    // and later frames ease.
    started_ = true;
    transform().setPosition(glm::mix(transform().position(), wanted, k));
    // Aims after the move, because the direction depends on the new position. The aim itself is
    // not eased, so the car stays in the middle of the view while the camera lags.
    transform().lookAt(tt.position() + glm::vec3(0, 1.0f, 0));
  }

 private:
  bool started_ = false;
};

// Shows the car's speed on the fill bar.
class DemoHud : public core::Component {
  VELMORA_COMPONENT(DemoHud)
 public:
  core::Ref<DemoCar> car;
  core::Ref<ui::Image> speedFill;
  core::Ref<ui::Image> lapDial;
  core::Ref<ui::Text> speedText;

 protected:
  void update() override {
    DemoCar* c = car.get();
    if (!c) return;
    if (auto* f = speedFill.get()) f->setFillAmount(std::abs(c->speedMs) / kTopSpeedMs);
    if (auto* d = lapDial.get()) d->setFillAmount(std::fmod(c->distanceMetres, lapLength()) / lapLength());
    if (auto* t = speedText.get())
      t->text = std::to_string(static_cast<int>(std::abs(c->speedMs) * core::kKmhPerMetrePerSecond)) + " km/h";
  }
};

// Both anchors are the same point, so `size` is the real size of the box and does not stretch with
// the parent.
ui::RectTransform& rect(core::GameObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
  ui::RectLayout l;
  l.anchorMin = l.anchorMax = anchor;
  l.pivot = pivot;
  l.anchoredPosition = pos;
  l.sizeDelta = size;
  return o.addComponent<ui::RectTransform>(l);
}

// Uses the anchor as the pivot as well, so `pos` is the offset between matching corners of the
// label and its parent.
ui::Text& label(core::World& world, const char* name, core::GameObject& parent, std::string text, int size,
                glm::vec2 anchor, glm::vec2 pos, glm::vec2 boxSize, ui::TextAlignment align) {
  core::GameObject& o = world.createObject(name, &parent);
  rect(o, anchor, anchor, pos, boxSize);
  auto& t = o.addComponent<ui::Text>(std::move(text), size);
  t.alignment = align;
  return t;
}

// The sky, its settings and the sun; the settings are what the sky button changes.
render::RenderSettings& buildSkyAndSun(core::World& world) {
  core::GameObject& env = world.createObject("Environment");
  auto& settings = env.addComponent<render::RenderSettings>();
  settings.skybox = render::makeSkyMaterial("Day");
  core::GameObject& sun = world.createObject("Sun");
  sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
  sun.addComponent<render::Light>();

  return settings;
}

// The lap's road, its kerbs, lamps and ramps, and the stunt levels' dressing around it.
void buildTrack(core::World& world) {
  // Materials: one each, so the whole static track is a handful of merged draws.
  auto road = render::makeMaterial("Road", {0.26f, 0.27f, 0.29f, 1});
  auto line = render::makeMaterial("Line", {0.95f, 0.95f, 0.92f, 1}, render::ShaderKind::Unlit);
  auto ramp = render::makeMaterial("Ramp", {0.95f, 0.7f, 0.1f, 1});
  auto pole = render::makeMaterial("Pole", {0.6f, 0.62f, 0.65f, 1});

  core::GameObject& track = world.createObject("Track");
  // Kerbs, trees, rocks and houses, and the land to the horizon: the stunt levels' dressing.
  level::TrackDressing dressing(world, track);
  dressing.horizonGround({0, 0, 0}, -0.02f, {0.32f, 0.55f, 0.25f});
  const float L = lapLength();
  const int pieces = static_cast<int>(L / kRoadPieceMetres);
  const float step = L / static_cast<float>(pieces);
  for (int i = 0; i < pieces; ++i) {
    const TrackPoint p = trackAt((static_cast<float>(i) + 0.5f) * step);
    const glm::quat q = yaw(p.heading);
    piece(world, "Road", render::boxMesh(), road, p.position + glm::vec3(0, -0.05f, 0), q,
          {kRoadWidthMetres, 0.1f, step * 1.04f}, &track);
    if (i % 3 == 0)
      piece(world, "Line", render::boxMesh(), line, p.position + glm::vec3(0, 0.005f, 0), q, {0.3f, 0.02f, step * 0.5f},
            &track);
  }
  // Kerbs on both edges all the way round, a block every 2 m.
  std::vector<level::EdgeSample> left, right;
  std::vector<level::KeepClear> clear;
  const int blocks = static_cast<int>(L / 2.0f);
  for (int i = 0; i <= blocks; ++i) {
    const TrackPoint p = trackAt(L * static_cast<float>(i) / static_cast<float>(blocks));
    const glm::vec3 side = yaw(p.heading) * glm::vec3(1, 0, 0);
    left.push_back({p.position - side * (kRoadWidthMetres * 0.5f), side, {0, 1, 0}});
    right.push_back({p.position + side * (kRoadWidthMetres * 0.5f), -side, {0, 1, 0}});
    if (i % 5 == 0) {
      const glm::vec3 next = trackAt(L * static_cast<float>(i + 5) / static_cast<float>(blocks)).position;
      clear.push_back({{p.position.x, p.position.z}, {next.x, next.z}, kRoadWidthMetres * 0.5f + 4.0f});
    }
  }
  dressing.kerb(left);
  dressing.kerb(right);
  // Lamps stand outside the loop, the scenery beyond; a few ramps sit beside the far straight.
  for (int i = 1; i < 48; i += 4) {
    const TrackPoint p = trackAt(static_cast<float>(i) * L / 48.0f);
    const glm::vec3 outward = glm::normalize(glm::vec3(p.position.x, 0, p.position.z * 0.35f));
    const glm::vec3 base = p.position + outward * (kRoadWidthMetres + 6.0f + static_cast<float>(i % 4) * 3.0f);
    piece(world, "LampPole", render::cylinderMesh(), pole, base + glm::vec3(0, 4, 0), {1, 0, 0, 0}, {0.25f, 8, 0.25f},
          &track);
    clear.push_back({{base.x, base.z}, {base.x, base.z}, 2.0f});
  }
  dressing.scatter({-450.0f, -450.0f}, {450.0f, 450.0f}, 0.0f, clear, 7u);
  dressing.finish();
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 at(-kTurnRadiusMetres - 22.0f, 0.75f, -45.0f + 30.0f * static_cast<float>(i));
    piece(world, "Ramp", render::wedgeMesh(), ramp, at, yaw(glm::pi<float>()), {6, 1.5f, 8}, &track);
  }
}

// The car: a body, a see-through cabin and four wheels that share one mesh and material,
// so they are one instanced draw.
DemoCar& buildCar(core::World& world) {
  auto paint = render::makeMaterial("CarPaint", {0.85f, 0.1f, 0.12f, 1});
  auto glass = render::makeMaterial("Glass", {0.55f, 0.75f, 0.9f, 0.45f});
  auto tyre = render::makeMaterial("Tyre", {0.08f, 0.08f, 0.09f, 1});
  core::GameObject& car = world.createObject("PlayerCar");
  car.setTag(state::tags::kPlayer);
  auto& driver = car.addComponent<DemoCar>();
  car.addComponent<render::BlobShadow>();
  {
    core::GameObject& body = world.createObject("Body", &car);
    body.transform().setLocalPosition({0, 0.15f, 0});
    body.transform().setLocalScale({1.8f, 0.55f, 4.0f});
    body.addComponent<render::MeshRenderer>(render::boxMesh(), paint);
    core::GameObject& cabin = world.createObject("Cabin", &car);
    cabin.transform().setLocalPosition({0, 0.65f, -0.3f});
    cabin.transform().setLocalScale({1.5f, 0.5f, 1.9f});
    cabin.addComponent<render::MeshRenderer>(render::boxMesh(), glass);
    for (int i = 0; i < 4; ++i) {
      core::GameObject& hub = world.createObject("WheelHub", &car);
      hub.transform().setLocalPosition({(i % 2) ? 0.95f : -0.95f, -0.2f, (i / 2) ? 1.3f : -1.3f});
      core::GameObject& w = world.createObject("Wheel", &hub);
      w.transform().setLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
      w.transform().setLocalScale({0.7f, 0.3f, 0.7f});
      w.addComponent<render::MeshRenderer>(render::tyreMesh(), tyre);
      driver.wheels.push_back(&hub);
    }
    core::GameObject& dust = world.createObject("Dust", &car);
    dust.transform().setLocalPosition({0, -0.4f, -2.2f});
    dust.addComponent<render::ParticleSystem>(render::ParticlePreset::Dust);
  }
  return driver;
}

// A bonfire by the start line shows smoke and fire.
void buildBonfire(core::World& world) {
  core::GameObject& fire = world.createObject("Bonfire");
  fire.transform().setPosition({kTurnRadiusMetres + 16.0f, 0.3f, -20.0f});
  fire.addComponent<render::ParticleSystem>(render::ParticlePreset::Fire);
  core::GameObject& smoke = world.createObject("BonfireSmoke");
  smoke.transform().setPosition({kTurnRadiusMetres + 16.0f, 1.5f, -20.0f});
  smoke.addComponent<render::ParticleSystem>(render::ParticlePreset::Smoke);
}

// The camera that follows the car.
void buildCamera(core::World& world, core::GameObject& car) {
  core::GameObject& camObj = world.createObject("MainCamera");
  auto& cam = camObj.addComponent<render::Camera>();
  cam.farClipPlane = 800.0f;
  auto& chase = camObj.addComponent<DemoChaseCamera>();
  chase.target = &car;
  camObj.transform().setPosition({kTurnRadiusMetres, 4, -90});
}

// What the HUD's component and the sound are wired to.
struct DemoHudParts {
  core::GameObject* canvas = nullptr;
  ui::Image* speedFill = nullptr;
  ui::Image* lapDial = nullptr;
  ui::Text* speedText = nullptr;
  ui::Button* skyButton = nullptr;
};

// The info panel, the speed bar, the lap dial and the sky button, which shows the next sky.
DemoHudParts buildHud(core::World& world, render::RenderSettings& settings, const std::vector<std::string>& skies) {
  core::GameObject& canvasObj = world.createObject("DemoCanvas");
  canvasObj.addComponent<ui::Canvas>();
  core::GameObject& panel = world.createObject("InfoPanel", &canvasObj);
  rect(panel, {0, 1}, {0, 1}, {24, -24}, {440, 150});
  auto& panelImage = panel.addComponent<ui::Image>();
  panelImage.color = {0.05f, 0.07f, 0.12f, 0.7f};
  label(world, "TitleText", panel, "Velmora demo", 40, {0, 1}, {20, -14}, {400, 50}, ui::TextAlignment::Left);
  auto& skyText = label(world, "SkyText", panel, "Sky: Day", 26, {0, 1}, {20, -66}, {400, 34}, ui::TextAlignment::Left);
  auto& speedText =
      label(world, "SpeedText", panel, "0 km/h", 26, {0, 1}, {20, -104}, {400, 34}, ui::TextAlignment::Left);

  core::GameObject& barBack = world.createObject("SpeedBarBack", &canvasObj);
  rect(barBack, {0, 1}, {0, 1}, {24, -186}, {440, 22});
  barBack.addComponent<ui::Image>().color = {0, 0, 0, 0.5f};
  core::GameObject& bar = world.createObject("SpeedFill", &barBack);
  bar.addComponent<ui::RectTransform>(ui::RectLayout::stretch());
  auto& barImage = bar.addComponent<ui::Image>();
  barImage.color = {1.0f, 0.8f, 0.1f, 1};
  barImage.fillMethod = ui::FillMethod::Horizontal;
  barImage.raycastTarget = false;

  core::GameObject& dial = world.createObject("LapDial", &canvasObj);
  rect(dial, {1, 1}, {1, 1}, {-24, -24}, {110, 110});
  auto& dialImage = dial.addComponent<ui::Image>();
  dialImage.color = {0.2f, 0.8f, 1.0f, 0.9f};
  dialImage.fillMethod = ui::FillMethod::Radial360;
  dialImage.fillOrigin = 2;
  dialImage.raycastTarget = false;

  core::GameObject& button = world.createObject("SkyButton", &canvasObj);
  rect(button, {1, 0}, {1, 0}, {-32, 32}, {300, 96});
  button.addComponent<ui::Image>().color = {0.12f, 0.45f, 0.85f, 1};
  auto& btn = button.addComponent<ui::Button>();
  label(world, "SkyButtonText", button, "CHANGE SKY", 34, {0.5f, 0.5f}, {0, 0}, {290, 60}, ui::TextAlignment::Center);
  // Each press shows the next sky: the smoke test checks the picture changes colour.
  auto nextSky = std::make_shared<std::size_t>(0);
  btn.addOnClick("ChangeSky", [&settings, &skyText, nextSky, skies] {
    *nextSky = (*nextSky + 1) % skies.size();
    const float rotation = settings.skybox ? settings.skybox->getFloat("_Rotation") : 0.0f;
    settings.skybox = render::makeSkyMaterial(skies[*nextSky]);
    settings.skybox->setFloat("_Rotation", rotation);
    skyText.text = "Sky: " + skies[*nextSky];
  });

  return {&canvasObj, &barImage, &dialImage, &speedText, &btn};
}

// Sound: a music loop and the engine's hum under it; the button clicks.
void buildSound(core::World& world, core::GameObject& car, ui::Button& btn) {
  engine::audio::AudioLibrary sounds(&world.resources());
  core::GameObject& audio = world.createObject("DemoSound");
  auto& music = audio.addComponent<engine::audio::AudioSource>(sounds.load("sounds/music_race"));
  music.loop = true;
  music.playOnAwake = true;
  music.setVolume(0.35f);
  auto& hum = car.addComponent<engine::audio::AudioSource>(sounds.load("sounds/engine_idle"));
  hum.loop = true;
  hum.playOnAwake = true;
  hum.setVolume(0.5f);
  auto& click = audio.addComponent<engine::audio::AudioSource>(sounds.load("sounds/click"));
  btn.addOnClick("PlayClick", [&click] { click.play(); });
}

void buildDemo(core::World& world) {
  core::World::BuildScope scope(world);
  const std::vector<std::string> skies = render::skyNames();
  render::RenderSettings& settings = buildSkyAndSun(world);
  buildTrack(world);
  DemoCar& driver = buildCar(world);
  buildBonfire(world);
  buildCamera(world, driver.gameObject());
  const DemoHudParts parts = buildHud(world, settings, skies);
  buildSound(world, driver.gameObject(), *parts.skyButton);

  auto& hud = parts.canvas->addComponent<DemoHud>();
  hud.car = &driver;
  hud.speedFill = parts.speedFill;
  hud.lapDial = parts.lapDial;
  hud.speedText = parts.speedText;
}

}  // namespace

// Hands over buildDemo as a function without calling it, so registering creates no objects.
void registerDemoScene(core::World& world) { world.scenes().add(kDemoSceneName, kDemoBuildIndex, buildDemo); }

}  // namespace velmora::game::scenes
