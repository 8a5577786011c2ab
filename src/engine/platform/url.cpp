/*
 * Checks, prints, rewrites and launches addresses. These are separate steps that do not call the
 * check themselves, so a caller must run isOpenableUrl before handing an address to launchUrl.
 */
#include "engine/platform/url.h"

#include <array>

#include <SDL.h>

#include "engine/core/log.h"

namespace velmora::engine::platform {
namespace {

constexpr std::array<std::string_view, 2> kAllowedSchemes = {"https://", "market://"};

}  // namespace

bool isOpenableUrl(std::string_view url) {
  if (url.size() > kMaxUrlLength) return false;
  bool schemeOk = false;
  for (std::string_view scheme : kAllowedSchemes) {
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) schemeOk = true;
  }
  if (!schemeOk) return false;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
  }
  return true;
}

std::string printableUrl(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // Byte 0xC3 prints as \xc3: the high half, 12, picks c and the low half picks 3. The
      // unsigned cast above keeps the index from going negative.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::string desktopAddress(std::string_view url) {
  constexpr std::string_view kMarket = "market://";
  if (url.substr(0, kMarket.size()) != kMarket) return std::string(url);
  const std::string_view rest = url.substr(kMarket.size());
  // The store's search lives beside its apps; details and developer pages under them.
  if (rest.substr(0, 7) == "search?") return "https://play.google.com/store/" + std::string(rest);
  return "https://play.google.com/store/apps/" + std::string(rest);
}

bool launchUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  core::logWarn("cannot open url ({}): {}", SDL_GetError(), printableUrl(url));
  return false;
}

}  // namespace velmora::engine::platform
