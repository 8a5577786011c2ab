// Level files: any bytes are loaded or refused with a reason, never a crash.
#include "fuzz_target.h"
#include "game/level/data/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace lvl = velmora::game::level;
  const auto level = lvl::parseLevel(velmora::fuzz::asText(data, size), "fuzz.json");
  if (!level && level.error.empty()) __builtin_trap();  // refused without saying why
  return 0;
}
