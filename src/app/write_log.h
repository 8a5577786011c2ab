#pragma once
// The words of the monkey's write log, shared by the soak that writes it and the harness that
// checks it against the store.
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

namespace velmora::app {

// Spaces, '%' and odd bytes as %XX, so a key or text stays one word of its line; a lone "%" is
// the empty word.
inline std::string logWord(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c > ' ' && c < 0x7f && c != '%') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out.empty() ? "%" : out;
}

// "i:N" for an integer, "t:TEXT" for a text.
inline std::string logValue(const std::variant<int, std::string>& value) {
  if (const int* number = std::get_if<int>(&value)) return "i:" + std::to_string(*number);
  return "t:" + logWord(std::get<std::string>(value));
}

}  // namespace velmora::app
