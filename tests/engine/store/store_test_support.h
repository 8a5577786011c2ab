#pragma once
// Helpers shared by the store tests: a scratch data folder, a notice recorder, file bytes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/store.h"

namespace velmora::engine::store::testing {

namespace fs = std::filesystem;

// A fresh folder under the system temp dir, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "velmora-store-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Records the player notices a store shows.
struct NoticeLog {
  std::vector<std::string> messages;
  Store::NoticeFn fn() {
    return [this](const std::string& message) { messages.push_back(message); };
  }
};

inline std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Damaged store files moved aside (without their -wal/-shm/-journal companions), by name.
inline std::vector<fs::path> corruptFiles(const fs::path& dataDir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dataDir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
        !name.ends_with("-journal")) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

inline std::vector<fs::path> backupFiles(const fs::path& dataDir) {
  std::vector<fs::path> found;
  if (!fs::exists(dataDir / "backups")) return found;
  for (const auto& entry : fs::directory_iterator(dataDir / "backups")) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace velmora::engine::store::testing
