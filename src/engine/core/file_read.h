#pragma once
// Reading a whole file the game is given (settings, levels, cars, texts, fonts) without trusting
// what stands under its name: a FIFO would hang the start, a link to /dev/zero would read for ever.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora::engine::core {

// The game's own text and data files are small; anything bigger is not one of ours.
inline constexpr std::uintmax_t kMaxTextFileBytes = 4u << 20;

// The bytes of `file` if it is a regular file (links followed) of at most maxBytes; otherwise
// nothing, with `error` saying why. Never blocks on a FIFO or a device, and a file that grows
// past maxBytes while it is read is refused too.
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           std::string& error);

}  // namespace velmora::engine::core
