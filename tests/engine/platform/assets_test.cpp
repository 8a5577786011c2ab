// The game loads these by resource name ("Flags/<code>_64", "NameCar"); a missing or misshapen
// one only shows up at run time, so check the committed files here.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kAssetsDir = VELMORA_ASSETS_DIR;

// PNG stores its integers most significant byte first, so the bytes 00 00 00 40 read as 64. Each
// byte is widened to 32 unsigned bits before the shift; as a plain int, a first byte of 0x80 or
// more would be shifted into the sign bit.
std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

TEST(Assets, EveryFlagIsA64WideRgbaPng) {
  const char* codes[] = {"za", "sa", "us", "by", "bj", "es", "cn", "hk", "dk", "be", "ee", "fu", "fi",
                         "fr", "de", "il", "hu", "is", "id", "it", "jp", "kr", "lv", "lt", "no", "pl",
                         "pt", "ro", "ru", "sp", "sk", "si", "se", "th", "tr", "ua", "vn"};
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const char* code : codes) {
    const fs::path file = kAssetsDir / "Flags" / (std::string(code) + "_64.png");
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << file;
    // These 26 bytes reach exactly as far as the checks need: 8 of signature, 4 of chunk length, 4
    // of chunk type at 12, width at 16, height at 20, bit depth at 24 and colour type at 25.
    std::array<unsigned char, 26> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    // A file cut short stops the test here, before the zeros left in the array could be read as
    // header fields.
    ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(header.size())) << file;
    EXPECT_TRUE(std::equal(std::begin(kSignature), std::end(kSignature), header.begin())) << file;
    EXPECT_EQ(std::string(header.begin() + 12, header.begin() + 16), "IHDR") << file;
    EXPECT_EQ(bigEndian32(&header[16]), 64u) << file;
    const std::uint32_t height = bigEndian32(&header[20]);
    EXPECT_TRUE(height == 40 || height == 43) << file << " is " << height << " high";
    EXPECT_EQ(header[24], 8) << file << " bit depth";
    // In a PNG header colour type 6 means red, green and blue with an alpha channel.
    EXPECT_EQ(header[25], 6) << file << " is not RGBA";
  }
}

TEST(Assets, NameCarIsOneLineOfDistinctCommaSeparatedNames) {
  std::ifstream in(kAssetsDir / "NameCar.txt", std::ios::binary);
  ASSERT_TRUE(in);
  // The extra parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  // The game splits on commas only, so any line break or padding would end up inside a name.
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  std::vector<std::string> names;
  std::stringstream stream(text);
  for (std::string name; std::getline(stream, name, ',');) names.push_back(name);
  // Splitting cannot show a trailing comma: getline gives just "a" and "b" for "a,b,", so the last
  // byte of the text is checked itself.
  EXPECT_NE(text.back(), ',');
  EXPECT_GE(names.size(), 40u);
  std::set<std::string> seen;
  for (const std::string& name : names) {
    EXPECT_FALSE(name.empty());
    // front() and back() below are undefined on an empty string.
    if (name.empty()) continue;
    EXPECT_NE(name.front(), ' ') << '"' << name << '"';
    EXPECT_NE(name.back(), ' ') << '"' << name << '"';
    EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
  }
}

}  // namespace
