// The settings files (ad networks, store pages): read or refused with a reason, never a crash.
#include <string>

#include "engine/ads/ad_settings.h"
#include "fuzz_target.h"
#include "game/state/store_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::asText(data, size);
  std::string error;
  velmora::engine::ads::AdSettings ads;
  if (!velmora::engine::ads::parseAdSettings(text, ads, error) && error.empty()) __builtin_trap();
  error.clear();
  velmora::game::state::StoreSettings store;
  if (!velmora::game::state::parseStoreSettings(text, store, error) && error.empty()) __builtin_trap();
  return 0;
}
