#pragma once
// The one way the game reads the files it is given (levels, cars, settings, texts, pictures,
// sounds, the font): through SDL's RWops, which read a plain file on the desktop and a file
// packed in the APK on Android (a relative path there names an asset in the package). What
// stands under a name is not trusted: a FIFO would hang the start, a link to /dev/zero would
// read for ever, so only a regular file within a size limit is read. Writable data (the store,
// logs) never goes through here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora::engine::core {

// The game's own text and data files are small; anything bigger is not one of ours.
inline constexpr std::uintmax_t kMaxTextFileBytes = 4u << 20;
// Larger than any asset we ship (the largest, a music loop, is under 1 MB).
inline constexpr std::uintmax_t kMaxAssetFileBytes = 64u << 20;

// The bytes of `file` if it is a regular file (links followed) of at most maxBytes; otherwise
// nothing, with `error` saying why ("cannot read the file (...)", "not a regular file",
// "expected a file of at most N bytes"). Never blocks on a FIFO or a device, and a file that
// grows past maxBytes while it is read is refused too.
std::optional<std::string> readAssetFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string& error);
// The same with the asset limit, the reason logged as a warning.
std::optional<std::string> readAssetFile(const std::filesystem::path& file);
// A regular file is there to be read (a folder, a FIFO or a missing file is not).
bool assetFileExists(const std::filesystem::path& file);

}  // namespace velmora::engine::core
