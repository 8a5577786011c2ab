#include "app/desktop.h"

#include <charconv>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/user_folders.h"
#include "engine/platform/window/window.h"

namespace velmora::app {

std::optional<glm::ivec2> parseWindowSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view part) -> std::optional<int> {
    int v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return v;
  };
  const auto w = number(text.substr(0, x)), h = number(text.substr(x + 1));
  if (!w || !h || !engine::platform::windowSizeAllowed({*w, *h})) return std::nullopt;
  return glm::ivec2(*w, *h);
}

void showMessageBox(const std::string& title, const std::string& text) {
  // With video started the box is the running video driver's own (without, SDL tries the
  // drivers in turn and gives up at the first that has no helper program); without a display
  // there is none, and stderr has said it.
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
    engine::core::logDebug("no message box: {}", SDL_GetError());
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::filesystem::path logFilePath() {
  const auto state = engine::platform::stateFolder();
  return state.empty() ? state : state / "velmora.log";
}

}  // namespace velmora::app
