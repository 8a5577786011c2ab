#include "game/extras/fire_loading.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace velmora::game::extras {

void FireLoading::start() {
  auto* image = gameObject().getComponent<engine::ui::Image>();
  if (!image) return;
  // An image without a material of its own gets one here, so the offset has somewhere to go.
  if (!image->material) image->material = engine::render::makeMaterial("FireLoading", glm::vec4(1.0f));
  materialFire = image->material;
}

void FireLoading::update() {
  offset = offset + speed;
  // Only an exact whole turn wraps; a repeating texture looks the same a whole width on.
  if (offset == 1.0f) offset = 0.0f;
  if (materialFire) materialFire->setTextureOffset("_MainTex", {offset, 0.0f});
}

}  // namespace velmora::game::extras
