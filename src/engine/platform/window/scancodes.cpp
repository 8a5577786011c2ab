/*
 * Translates between key places and their names, in both directions. Letters, digits and F1-F12
 * are worked out from runs of consecutive codes, and the other keys are looked up in one table
 * that both directions share. The directions use different spellings: captions have upper-case
 * letters, script names lower-case ones, so a caption such as "UP" is not accepted back.
 */
#include "engine/platform/window/scancodes.h"

#include <array>
#include <utility>

namespace velmora::engine::platform {

namespace {

struct Named {
  Scancode code;
  std::string_view script;   // as scripts and Input name it
  std::string_view caption;  // as the KEYS popup shows it
};

// The keys beyond letters, digits and F1-F12.
constexpr std::array<Named, 32> kNamed{{
    {40, "return", "ENTER"},
    {41, "escape", "ESCAPE"},
    {42, "backspace", "BACKSPACE"},
    {43, "tab", "TAB"},
    {44, "space", "SPACE"},
    {45, "minus", "-"},
    {46, "equals", "="},
    {47, "leftbracket", "["},
    {48, "rightbracket", "]"},
    {49, "backslash", "\\"},
    {51, "semicolon", ";"},
    {52, "apostrophe", "'"},
    {53, "grave", "`"},
    {54, "comma", ","},
    {55, "period", "."},
    {56, "slash", "/"},
    {73, "insert", "INSERT"},
    {74, "home", "HOME"},
    {75, "pageup", "PAGE UP"},
    {76, "delete", "DELETE"},
    {77, "end", "END"},
    {78, "pagedown", "PAGE DOWN"},
    {79, "right", "RIGHT"},
    {80, "left", "LEFT"},
    {81, "down", "DOWN"},
    {82, "up", "UP"},
    {224, "lctrl", "LEFT CTRL"},
    {225, "lshift", "LEFT SHIFT"},
    {226, "lalt", "LEFT ALT"},
    {228, "rctrl", "RIGHT CTRL"},
    {229, "rshift", "RIGHT SHIFT"},
    {230, "ralt", "RIGHT ALT"},
}};

// The digit run goes 1 to 9 and then 0, so 0 has the highest code and needs its own case in both
// functions.
constexpr Scancode kLetterA = 4, kDigit1 = 30, kDigit0 = 39, kF1 = 58;

}  // namespace

std::string scancodeName(Scancode code) {
  // Code 26 is 22 past the first letter and gives "W".
  if (code >= kLetterA && code < kLetterA + 26) return std::string(1, static_cast<char>('A' + (code - kLetterA)));
  if (code >= kDigit1 && code < kDigit0) return std::string(1, static_cast<char>('1' + (code - kDigit1)));
  if (code == kDigit0) return "0";
  if (code >= kF1 && code < kF1 + 12) return "F" + std::to_string(code - kF1 + 1);
  for (const Named& n : kNamed)
    if (n.code == code) return std::string(n.caption);
  return "KEY " + std::to_string(code);
}

std::optional<Scancode> scancodeNamed(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return kLetterA + (name[0] - 'a');
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return kDigit1 + (name[0] - '1');
  if (name == "0") return kDigit0;
  // A lone "f" was already taken as a letter above. At most two characters follow here, so n
  // cannot pass 99. "f10" gives n = 10 and code 58 + 10 - 1 = 67.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return kF1 + n - 1;
    // Names of this shape never reach the table, so a two or three letter script name starting
    // with f would not be found there.
    return std::nullopt;
  }
  // The table knows only the left and right shift keys, so the plain name is settled here as the
  // left one.
  if (name == "shift") return scancode::LeftShift;
  for (const Named& n : kNamed)
    if (n.script == name) return n.code;
  return std::nullopt;
}

}  // namespace velmora::engine::platform
