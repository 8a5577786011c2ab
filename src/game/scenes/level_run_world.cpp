#include "game/scenes/level_run_world.h"

#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/engine_sound.h"
#include "game/level/builders/car_paint.h"
#include "game/level/run/autopilot_reset.h"
#include "game/scenes/scene_sounds.h"
#include "game/state/layers.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace render = engine::render;
namespace vehicle = engine::vehicle;

core::GameObject& buildRunCamera(core::World& world, level::LevelRunManager& run) {
  core::GameObject& cam = world.createObject("MainCamera");
  cam.addComponent<render::Camera>();
  auto& chase = cam.addComponent<vehicle::ChaseCamera>();
  // Looking past the car at the road ahead keeps the car in the lower third of the picture and
  // tens of metres of track in view.
  chase.distance = 7.0f;
  chase.height = 3.4f;
  chase.lookAheadMetres = 12.0f;
  // At a straight's top speed the look point is about a second ahead, which puts the road two
  // seconds ahead in the upper half of the picture, big enough to read a bend from.
  chase.lookAheadSeconds = 0.25f;
  run.chaseCamera = &chase;
  addListener(cam);

  core::GameObject& sun = world.createObject("Sun");
  sun.addComponent<render::Light>();
  sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});

  core::GameObject& env = world.createObject("RenderSettings");
  auto& settings = env.addComponent<render::RenderSettings>();
  for (const std::string& sky : render::skyNames()) run.Skyboxes.push_back(render::makeSkyMaterial(sky));
  if (!run.Skyboxes.empty()) settings.skybox = run.Skyboxes.front();
  run.Rotateskybox = true;
  return cam;
}

void addPlayerVehicles(core::World& /*world*/, level::LevelRunManager& run, std::vector<core::Template> cars,
                       std::function<void(core::GameObject&)> addModeParts) {
  for (std::size_t n = 0; n < cars.size(); ++n) {
    core::Template& tpl = cars[n];
    auto build = std::move(tpl.build);
    tpl.name = "Player";
    tpl.build = [build, addModeParts, carNumber = static_cast<int>(n)](core::GameObject& root) {
      if (build) build(root);
      // The paint the player chose in the garage.
      level::paintAsPlayerCar(root, carNumber);
      addEngineSound(root.world(), root, CarVoice::Player);
      addImpactSounds(root);
      root.setTag(state::tags::kPlayer);
      if (auto* car = root.getComponent<vehicle::CarController>()) car->setPlayerControlled(true);
      if (addModeParts) addModeParts(root);
      // Without a path (the derby) the autopilot chases the nearest computer's car.
      root.addComponent<vehicle::Autopilot>().chaseTag = state::tags::kOpponent;
      root.addComponent<level::AutopilotReset>();
    };
    run.PlayerVehicles.push_back(std::move(tpl));
  }
}

}  // namespace velmora::game::scenes
