// Car files and the garage colours: loaded or refused with a reason, never a crash.
#include <cmath>

#include "fuzz_target.h"
#include "game/level/data/car_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace lvl = velmora::game::level;
  const std::string_view text = velmora::fuzz::asText(data, size);
  const auto car = lvl::parseCar(text, "car.json");
  if (!car && car.error.empty()) __builtin_trap();
  // A car that loads must give the controller numbers it can drive with.
  if (car && !(std::isfinite(lvl::firstGearForceNewtons(*car)) && lvl::gearedTopSpeedKmh(*car) > 0)) __builtin_trap();
  const auto colours = lvl::parseCarColors(text, "colors.json");
  if (!colours && colours.error.empty()) __builtin_trap();
  return 0;
}
