/*
 * Keeps one body material for each car number and puts it on cars built from a template.
 * paintAsPlayerCar reads the car's own body material, gets the kept one from playerCarPaint and
 * swaps it in. The first call for a number fixes the starting colour; later calls ignore the
 * colour they pass.
 */
#include "game/level/builders/car_paint.h"

#include <map>
#include <string>

#include "engine/core/run_statics.h"
#include "engine/render/components.h"
#include "game/level/builders/car_template.h"

namespace velmora::game::level {

namespace render = engine::render;

namespace {
std::map<int, render::SharedMaterial> paints;
VELMORA_RUN_STATIC(paints, {});
}  // namespace

render::SharedMaterial playerCarPaint(int carNumber, glm::vec4 ownColour) {
  render::SharedMaterial& paint = paints[carNumber];
  if (!paint) paint = render::makeMaterial("CarBody" + std::to_string(carNumber), ownColour);
  return paint;
}

void paintAsPlayerCar(engine::core::GameObject& carRoot, int carNumber) {
  engine::core::GameObject* body = carRoot.findChild(kCarBodyObjectName);
  auto* bodyRenderer = body ? body->getComponent<render::MeshRenderer>() : nullptr;
  if (!bodyRenderer || !bodyRenderer->material) return;
  // Held as a copy, because the loop below replaces the body renderer's material and must still
  // compare later parts, such as the roof and spoiler, with the old one.
  const render::SharedMaterial own = bodyRenderer->material;
  const render::SharedMaterial paint = playerCarPaint(carNumber, own->color());
  for (auto* r : carRoot.getComponentsInChildren<render::MeshRenderer>(true)) {
    if (r->material == own) r->material = paint;
  }
}

}  // namespace velmora::game::level
