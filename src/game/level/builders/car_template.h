#pragma once
// The 18 player cars as templates built from their data files: a procedural body in the car's
// own look, the controller tuned from its tuning, and a blob shadow. The caller tags the car
// ("Player") and adds the player's components in its own template wrapper.
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/data/car_data.h"

namespace velmora::game::level {

// The object whose MeshRenderer has the car's paint: one material per car instance, shared by
// every painted part, so setting its colour repaints the whole car (the garage's tint).
inline constexpr std::string_view kCarBodyObjectName = "Body";

// The controller's tuning from a car file: the engine pull is the file's first-gear force, the
// gearbox has as many gears as the file has ratios, the chassis and wheels follow the look.
engine::vehicle::CarDefinition definitionFrom(const CarData& car);

// Builds car `carNumber`; the template's name is "Car05" for car 5.
engine::core::Template carTemplate(const CarData& car, int carNumber);

// All kCarCount cars from assets/cars/. A file that does not load is logged with the loader's
// message and stands in as car 0's template (car 0 itself: built-in defaults), so car numbers
// stay valid indices.
std::vector<engine::core::Template> loadCarTemplates(const std::filesystem::path& assetsDir);

// The same from car files already read (one result per car number), for callers that also use
// the files' other data.
std::vector<engine::core::Template> carTemplatesFrom(const std::vector<LoadResult<CarData>>& cars);
// Reads the kCarCount car files of assets/cars/, in car-number order.
std::vector<LoadResult<CarData>> loadCarFiles(const std::filesystem::path& assetsDir);

}  // namespace velmora::game::level
