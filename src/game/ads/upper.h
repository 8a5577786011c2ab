#pragma once
// Private to the ad services: a network's name in capitals, as the fallback log lines write it.
#include <cctype>
#include <string>
#include <string_view>

namespace velmora::game::ads {

inline std::string upper(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace velmora::game::ads
