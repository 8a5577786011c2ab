// Reading a file the game is given (through the one file layer) never hangs on a FIFO or reads
// a device without end, and refuses anything past its size limit.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/asset_file.h"

namespace velmora::engine::core {
namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFile, ReadsOnlyRegularFilesWithinTheLimit) {
  std::string pattern = (fs::temp_directory_path() / "velmora-file-read-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::ofstream(dir / "small.json") << R"({"a": 1})";
  std::ofstream(dir / "big.json") << std::string(2000, ' ');
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.json");
  fs::create_symlink(dir / "small.json", dir / "link.json");
  fs::create_directory(dir / "folder.json");

  struct Case {
    const char* name;
    const char* expected;  // the bytes, or nullptr when refused
    const char* error;     // part of the reason given
  };
  const Case cases[] = {
      {"small.json", R"({"a": 1})", ""},
      {"link.json", R"({"a": 1})", ""},  // a link to a regular file is read
      {"big.json", nullptr, "at most 1000 bytes"},
      {"fifo.json", nullptr, "not a regular file"},  // would block for ever on an open for reading
      {"zero.json", nullptr, "not a regular file"},  // would read without end
      {"folder.json", nullptr, "not a regular file"},
      {"missing.json", nullptr, "cannot read the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<std::string> bytes = readAssetFile(dir / c.name, 1000, error);
    if (c.expected) {
      ASSERT_TRUE(bytes.has_value()) << error;
      EXPECT_EQ(*bytes, c.expected);
    } else {
      EXPECT_FALSE(bytes.has_value());
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora::engine::core
