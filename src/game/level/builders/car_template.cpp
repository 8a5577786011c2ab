#include "game/level/builders/car_template.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/level/builders/mesh_builder.h"

namespace velmora::game::level {

namespace core = engine::core;
namespace render = engine::render;
namespace vehicle = engine::vehicle;
using detail::MeshBuilder;

namespace {

const char* const kWheelSuffix[vehicle::kWheelCount] = {"FL", "FR", "RL", "RR"};
// The suspension meets the chassis this far above the chassis floor: with the usual 0.3 m rest
// length the wheels then stand a hand's width below the body, as the tracks' kerbs expect.
constexpr float kMountAboveFloorMetres = 0.2f;
// Axles this far in from the bumpers beyond the wheel radius: short overhangs keep the nose off
// the ramps' foot.
constexpr float kFrontOverhangMetres = 0.45f;
constexpr float kRearOverhangMetres = 0.5f;
// The centre of mass sits low in the body (as the controller's default does for a 0.6 m body),
// so landings do not roll the car over.
constexpr float kCentreOfMassDepthShare = 0.42f;
// Beyond this the wheels are drawn with fewer sides (nearer, every shape is whole): a wheel is
// then under 25 pixels across, the pack ahead in a race.
constexpr float kWheelFarMetres = 30.0f;
// Beyond this a wheel is under 12 pixels across: six sides read as round, and it turns too fast
// to see its corners.
constexpr float kWheelFarthestMetres = 60.0f;
// Beyond this a car is under 40 pixels across: the sills, the spoiler's struts and the roof
// panel's edges, a few centimetres, are under a pixel.
constexpr float kCarDetailFarMetres = 30.0f;

vehicle::DriveWheels driveOf(DriveWheels d) {
  switch (d) {
    case DriveWheels::Front:
      return vehicle::DriveWheels::Front;
    case DriveWheels::Rear:
      return vehicle::DriveWheels::Rear;
    case DriveWheels::All:
      break;
  }
  return vehicle::DriveWheels::All;
}

// The meshes of one car's look, built once per template and shared by its instances.
struct CarMeshes {
  render::SharedMesh body, cabin, roof, trim, lights, tail, spoiler, tyre, rim;
  // Beyond kCarDetailFarMetres: the roof panel's top, the bumpers without the sills, the wing
  // without its struts.
  render::SharedMesh farRoof, farTrim, farSpoiler;
};

// The lower body: a side profile (nose and tail slopes) lofted across the car; the outer rings
// are pulled in by the roundness, so a round car has soft shoulders and a square one hard edges.
render::SharedMesh bodyMesh(const CarLook& k) {
  const float w = k.bodySize.x, h = k.bodySize.y, l = k.bodySize.z;
  const std::vector<glm::vec2> profile{
      {-l / 2, -h / 2},
      {l / 2, -h / 2},
      {l / 2, -h / 2 + h * (1.0f - 0.6f * k.noseSlope)},
      {l / 2 - 0.28f * l * k.noseSlope, h / 2},
      {-l / 2 + 0.18f * l * k.tailSlope, h / 2},
      {-l / 2, -h / 2 + h * (1.0f - 0.5f * k.tailSlope)},
  };
  const float bevel = std::max(0.02f, 0.12f * w * k.bodyRoundness);
  const float squeeze = 1.0f - 0.35f * k.bodyRoundness;
  auto ring = [&](float x, bool outer) {
    std::vector<glm::vec3> r;
    for (glm::vec2 p : profile)
      r.push_back(outer ? glm::vec3(x, p.y * squeeze, p.x * (1.0f - 0.03f * k.bodyRoundness)) : glm::vec3(x, p.y, p.x));
    return r;
  };
  MeshBuilder mb;
  const auto a = ring(-w / 2, true), b = ring(-w / 2 + bevel, false), c = ring(w / 2 - bevel, false),
             d = ring(w / 2, true);
  mb.loft(a, b, true, false);
  mb.loft(b, c, false, false);
  mb.loft(c, d, false, true);
  return mb.mesh("CarBody");
}

struct CabinShape {
  float bottom, top, rearBottom, frontBottom, rearTop, frontTop, halfBottom, halfTop;
};

CabinShape cabinShape(const CarLook& k) {
  const float h = k.bodySize.y, cl = k.cabinSize.z, co = k.cabinOffsetMetres;
  CabinShape s{};
  s.bottom = h / 2;
  s.top = h / 2 + k.cabinSize.y;
  s.rearBottom = co - cl / 2;
  s.frontBottom = co + cl / 2;
  // A raked cabin leans its windscreen far back and its rear window a little: fastback to van.
  s.frontTop = s.frontBottom - cl * (0.15f + 0.3f * k.cabinRake);
  s.rearTop = s.rearBottom + cl * (0.05f + 0.25f * k.cabinRake);
  s.halfBottom = k.cabinSize.x / 2;
  s.halfTop = k.cabinSize.x / 2 - 0.12f;
  return s;
}

render::SharedMesh cabinMesh(const CabinShape& s) {
  auto ring = [&](float side) {
    return std::vector<glm::vec3>{{side * s.halfBottom, s.bottom, s.rearBottom},
                                  {side * s.halfBottom, s.bottom, s.frontBottom},
                                  {side * s.halfTop, s.top, s.frontTop},
                                  {side * s.halfTop, s.top, s.rearTop}};
  };
  MeshBuilder mb;
  // Its floor stands on the body and its top lies under the roof panel.
  mb.loft(ring(-1), ring(1), true, true, MeshBuilder::side(0) | MeshBuilder::side(2));
  return mb.mesh("CarCabin");
}

// A lamp panel of `size` (across, up) at `centre`, facing along z by `facing` (+1 the nose).
void lamp(MeshBuilder& mb, glm::vec3 centre, glm::vec2 size, float facing) {
  const float x = size.x / 2, y = size.y / 2;
  mb.face({centre + glm::vec3(-x, -y, 0), centre + glm::vec3(x, -y, 0), centre + glm::vec3(x, y, 0),
           centre + glm::vec3(-x, y, 0)},
          centre - glm::vec3(0, 0, facing));
}

CarMeshes buildMeshes(const CarLook& k) {
  const float w = k.bodySize.x, h = k.bodySize.y, l = k.bodySize.z;
  CarMeshes m;
  m.body = bodyMesh(k);
  const CabinShape cab = cabinShape(k);
  m.cabin = cabinMesh(cab);
  {
    MeshBuilder mb;  // a painted roof panel keeps the glass house from reading as one dark block
    mb.box({0.0f, cab.top + 0.02f, (cab.frontTop + cab.rearTop) / 2},
           {2 * cab.halfTop + 0.04f, 0.05f, cab.frontTop - cab.rearTop + 0.04f});
    m.roof = mb.mesh("CarRoof");
    MeshBuilder far;
    const float x = cab.halfTop + 0.02f, y = cab.top + 0.045f, z0 = cab.rearTop - 0.02f, z1 = cab.frontTop + 0.02f;
    far.face({{-x, y, z0}, {x, y, z0}, {x, y, z1}, {-x, y, z1}}, {0.0f, cab.top, (z0 + z1) / 2});
    m.farRoof = far.mesh("CarRoofFar");
  }
  {
    MeshBuilder mb;  // bumpers and sills, without the floors under the car and the faces inside the body
    const glm::mat3 straight(1.0f);
    for (float end : {-1.0f, 1.0f})
      mb.box({0.0f, -h / 2 + 0.1f, end * (l / 2 + 0.04f)}, {w + 0.04f, 0.16f, 0.14f}, straight,
             MeshBuilder::kNoFloor | (end > 0.0f ? MeshBuilder::kNoBack : MeshBuilder::kNoFront));
    m.farTrim = mb.mesh("CarTrimFar");
    for (float side : {-1.0f, 1.0f})
      mb.box({side * (w / 2 + 0.02f), -h / 2 + 0.06f, 0.0f}, {0.06f, 0.12f, l * 0.55f}, straight,
             MeshBuilder::kNoFloor | (side > 0.0f ? MeshBuilder::kNoLeft : MeshBuilder::kNoRight));
    m.trim = mb.mesh("CarTrim");
  }
  const float noseTop = -h / 2 + h * (1.0f - 0.6f * k.noseSlope);
  const float tailTop = -h / 2 + h * (1.0f - 0.5f * k.tailSlope);
  // Lamps are panels a centimetre proud of the nose and tail: their faces only.
  {
    MeshBuilder mb;
    for (float side : {-1.0f, 1.0f})
      lamp(mb, {side * w * 0.33f, noseTop - 0.08f, l / 2 + 0.01f}, {w * 0.2f, 0.09f}, 1.0f);
    m.lights = mb.mesh("CarHeadlights");
  }
  {
    MeshBuilder mb;
    for (float side : {-1.0f, 1.0f})
      lamp(mb, {side * w * 0.35f, tailTop - 0.08f, -l / 2 - 0.01f}, {w * 0.18f, 0.08f}, -1.0f);
    m.tail = mb.mesh("CarTaillights");
  }
  if (k.spoiler) {
    MeshBuilder mb;
    const float deckY = h / 2 - 0.05f, z = -l / 2 + 0.3f;
    mb.box({0.0f, deckY + 0.3f, z}, {w * 0.92f, 0.05f, 0.38f});
    m.farSpoiler = mb.mesh("CarSpoilerFar");
    // Struts between the deck and the wing: their ends are in both.
    for (float side : {-1.0f, 1.0f})
      mb.box({side * w * 0.3f, deckY + 0.15f, z}, {0.06f, 0.3f, 0.12f}, glm::mat3(1.0f),
             MeshBuilder::kNoFloor | MeshBuilder::kNoTop);
    m.spoiler = mb.mesh("CarSpoiler");
  }
  m.tyre = render::tyreMesh();
  m.rim = render::rimMesh();
  return m;
}

render::MeshRenderer& part(core::World& world, const char* name, core::GameObject& parent,
                           const render::SharedMesh& mesh, const render::SharedMaterial& material) {
  core::GameObject& o = world.createObject(name, &parent);
  return o.addComponent<render::MeshRenderer>(mesh, material);
}

// Materials every car shares: a change to one of them is a change to all cars' glass or tyres.
struct SharedLooks {
  render::SharedMaterial glass = render::makeMaterial("CarGlass", {0.08f, 0.12f, 0.18f, 1.0f});
  render::SharedMaterial tyre = render::makeMaterial("CarTyre", {0.07f, 0.07f, 0.08f, 1.0f});
  render::SharedMaterial rim = render::makeMaterial("CarRim", {0.72f, 0.74f, 0.78f, 1.0f});
  render::SharedMaterial headlight =
      render::makeMaterial("CarHeadlight", {1.0f, 0.97f, 0.82f, 1.0f}, render::ShaderKind::Unlit);
  render::SharedMaterial taillight =
      render::makeMaterial("CarTaillight", {0.85f, 0.05f, 0.05f, 1.0f}, render::ShaderKind::Unlit);
};

std::string templateName(int carNumber) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Car%02d", carNumber);
  return buf;
}

}  // namespace

vehicle::CarDefinition definitionFrom(const CarData& car) {
  const CarLook& k = car.look;
  const CarTuning& t = car.tuning;
  vehicle::CarDefinition d;
  d.massKg = t.massKg;
  d.chassisSizeMetres = k.bodySize;
  d.centreOfMassMetres = {0.0f, -kCentreOfMassDepthShare * k.bodySize.y, 0.05f};
  d.engineForceNewtons = firstGearForceNewtons(car);
  d.brakeForceNewtons = t.brakeForceNewtons;
  d.topSpeedKmh = t.topSpeedKmh;
  d.maxEngineRpm = t.maxEngineRpm;
  d.idleRpm = t.idleRpm;
  d.gearCount = std::max(1, static_cast<int>(t.gearRatios.size()));
  d.driveWheels = driveOf(t.driveWheels);
  d.maxSteerAngleDegrees = t.maxSteerAngleDegrees;
  d.steerDegreesPerSecond = t.steerDegreesPerSecond;
  d.highSpeedSteerFraction = t.highSpeedSteerFraction;
  d.grip = t.grip;
  d.rearGripFactor = t.rearGripFactor;
  d.suspensionStiffness = t.suspensionStiffness;
  d.suspensionCompression = t.suspensionCompression;
  d.suspensionDamping = t.suspensionDamping;
  d.suspensionRestLengthMetres = t.suspensionRestLengthMetres;
  d.suspensionTravelMetres = t.suspensionTravelMetres;
  d.rollInfluence = t.rollInfluence;
  d.wheelRadiusMetres = k.wheelRadiusMetres;
  d.halfTrackMetres = k.bodySize.x / 2 - k.wheelWidthMetres / 2 - 0.02f;
  d.frontAxleMetres = k.bodySize.z / 2 - k.wheelRadiusMetres - kFrontOverhangMetres;
  d.rearAxleMetres = -(k.bodySize.z / 2 - k.wheelRadiusMetres - kRearOverhangMetres);
  d.wheelMountHeightMetres = -k.bodySize.y / 2 + kMountAboveFloorMetres;
  return d;
}

core::Template carTemplate(const CarData& car, int carNumber) {
  auto meshes = std::make_shared<const CarMeshes>(buildMeshes(car.look));
  static const auto looks = std::make_shared<const SharedLooks>();
  const vehicle::CarDefinition def = definitionFrom(car);
  const CarLook look = car.look;
  return {
      templateName(carNumber), [meshes, looks = looks, def, look](core::GameObject& root) {
        core::World& world = root.world();
        core::World::BuildScope scope(world);
        // Made per instance: painting this car in the garage must not repaint the others.
        const render::SharedMaterial paint = render::makeMaterial("Body", glm::vec4(look.bodyColor, 1.0f));
        const render::SharedMaterial trim = render::makeMaterial("Trim", glm::vec4(look.trimColor, 1.0f));

        core::GameObject& body = world.createObject(std::string(kCarBodyObjectName), &root);
        body.addComponent<render::MeshRenderer>(meshes->body, paint);
        // The body and its fixed parts are drawn as one mesh, every car of this look at once.
        body.addComponent<render::BakedModel>();
        part(world, "Cabin", body, meshes->cabin, looks->glass);
        part(world, "Roof", body, meshes->roof, paint).farShapes = {{kCarDetailFarMetres, meshes->farRoof}};
        part(world, "Trim", body, meshes->trim, trim).farShapes = {{kCarDetailFarMetres, meshes->farTrim}};
        part(world, "Headlights", body, meshes->lights, looks->headlight);
        part(world, "Taillights", body, meshes->tail, looks->taillight);
        if (meshes->spoiler)
          part(world, "Spoiler", body, meshes->spoiler, paint).farShapes = {{kCarDetailFarMetres, meshes->farSpoiler}};

        vehicle::CarController& controller = vehicle::addCar(root, def);
        const float x[vehicle::kWheelCount] = {-def.halfTrackMetres, def.halfTrackMetres, -def.halfTrackMetres,
                                               def.halfTrackMetres};
        const float z[vehicle::kWheelCount] = {def.frontAxleMetres, def.frontAxleMetres, def.rearAxleMetres,
                                               def.rearAxleMetres};
        const float r = look.wheelRadiusMetres;
        for (int i = 0; i < vehicle::kWheelCount; ++i) {
          // The tyre cylinder stands along Y; turned onto the axle (the wheel's own X) with its
          // +Y end, where the rim's disc is, facing out of the car.
          const float outwards = x[i] < 0.0f ? 1.0f : -1.0f;
          const glm::quat onAxle = glm::angleAxis(glm::radians(90.0f * outwards), glm::vec3(0, 0, 1));
          const glm::vec3 mount(x[i], def.wheelMountHeightMetres, z[i]);
          core::GameObject& collider = world.createObject(std::string("WheelCollider") + kWheelSuffix[i], &root);
          collider.transform().setLocalPosition(mount);
          core::GameObject& model = world.createObject(std::string("Wheel") + kWheelSuffix[i], &root);
          model.transform().setLocalPosition(mount - glm::vec3(0.0f, def.suspensionRestLengthMetres, 0.0f));
          auto& tyre = part(world, "Tyre", model, meshes->tyre, looks->tyre);
          tyre.farShapes = {{kWheelFarMetres, render::tyreMesh(render::WheelDetail::Far)},
                            {kWheelFarthestMetres, render::tyreMesh(render::WheelDetail::Farthest)}};
          tyre.transform().setLocalRotation(onAxle);
          tyre.transform().setLocalScale({2 * r, look.wheelWidthMetres, 2 * r});
          auto& rim = part(world, "Rim", model, meshes->rim, looks->rim);
          rim.farShapes = {{kWheelFarMetres, render::rimMesh(render::WheelDetail::Far)},
                           {kWheelFarthestMetres, render::rimMesh(render::WheelDetail::Farthest)}};
          rim.transform().setLocalRotation(onAxle);
          rim.transform().setLocalScale({1.2f * r, look.wheelWidthMetres + 0.02f, 1.2f * r});
          controller.setWheelObjects(i, &collider, &model);
        }

        auto& shadow = root.addComponent<render::BlobShadow>();
        shadow.sizeMetres = {look.bodySize.x + 0.8f, look.bodySize.z + 0.8f};
        shadow.heightAboveGroundMetres = -def.wheelMountHeightMetres + def.suspensionRestLengthMetres + r;
      }};
}

std::vector<LoadResult<CarData>> loadCarFiles(const std::filesystem::path& assetsDir) {
  std::vector<LoadResult<CarData>> cars;
  cars.reserve(kCarCount);
  for (int n = 0; n < kCarCount; ++n) cars.push_back(loadCar(carPath(assetsDir, n)));
  return cars;
}

std::vector<core::Template> carTemplatesFrom(const std::vector<LoadResult<CarData>>& cars) {
  std::vector<core::Template> out;
  out.reserve(cars.size());
  for (int n = 0; n < static_cast<int>(cars.size()); ++n) {
    const LoadResult<CarData>& car = cars[static_cast<std::size_t>(n)];
    if (car) {
      out.push_back(carTemplate(*car, n));
      continue;
    }
    core::logError("car {} refused, car 0 stands in for it: {}", n, car.error);
    out.push_back(n == 0 ? carTemplate(CarData{}, 0) : out.front());
  }
  return out;
}

std::vector<core::Template> loadCarTemplates(const std::filesystem::path& assetsDir) {
  return carTemplatesFrom(loadCarFiles(assetsDir));
}

}  // namespace velmora::game::level
