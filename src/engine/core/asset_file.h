#pragma once
// The one way the game reads its shipped files: through SDL's RWops, which read a plain file on
// the desktop and a file packed in the APK on Android (a relative path there names an asset in
// the package). Writable data (the store, logs, settings) never goes through here.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora::engine::core {

// Larger than any asset we ship (the font is 0.7 MB); a bigger file is refused, not read.
inline constexpr std::size_t kMaxAssetFileBytes = 64u << 20;

// The whole file's bytes; nullopt when it is missing, a folder, unreadable or larger than
// maxBytes, with the reason in *error when given ("cannot read the file (...)").
std::optional<std::string> readAssetFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxAssetFileBytes,
                                         std::string* error = nullptr);
// The file can be opened and read (a folder cannot).
bool assetFileExists(const std::filesystem::path& file);

}  // namespace velmora::engine::core
