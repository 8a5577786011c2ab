#pragma once
// Physical keys by their place on the keyboard: USB HID usage ids, which SDL's scancodes are,
// so a key bound here drives from the same place on an AZERTY or a QWERTZ keyboard. The names
// are those of a US layout, as players and scripts call the places.
#include <optional>
#include <string>
#include <string_view>

namespace velmora::engine::platform {

using Scancode = int;

namespace scancode {
inline constexpr Scancode A = 4;  // A..Z are 4..29
inline constexpr Scancode D = 7;
inline constexpr Scancode F = 9;
inline constexpr Scancode P = 19;
inline constexpr Scancode R = 21;
inline constexpr Scancode S = 22;
inline constexpr Scancode W = 26;
inline constexpr Scancode Return = 40;
inline constexpr Scancode Escape = 41;
inline constexpr Scancode Space = 44;
inline constexpr Scancode Right = 79;
inline constexpr Scancode Left = 80;
inline constexpr Scancode Down = 81;
inline constexpr Scancode Up = 82;
inline constexpr Scancode LeftShift = 225;
inline constexpr Scancode Count = 512;  // every scancode is below this
}  // namespace scancode

// "W", "UP", "SPACE", "LEFT SHIFT", "F5"...; "KEY 123" for a place without a name.
std::string scancodeName(Scancode code);
// The place of a key name as scripts write it ("w", "up", "space", "return", "lshift", "f5");
// nullopt for a name that is no key.
std::optional<Scancode> scancodeNamed(std::string_view name);

}  // namespace velmora::engine::platform
