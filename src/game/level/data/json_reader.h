#pragma once
// Private to the data loaders: walks a parsed JSON document while keeping the JSON path of the
// value in hand, so that every complaint names the field it is about.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/asset_file.h"
#include "engine/core/strict_json.h"
#include "game/level/data/load_result.h"

namespace velmora::game::level::detail {

// Thrown inside a loader only; the loader's entry point turns it into an error line.
struct BadField : std::runtime_error {
  BadField(const std::string& path, const std::string& expected)
      : std::runtime_error((path.empty() ? std::string("/") : path) + ": " + expected) {}
};

// Numbers in messages: short, and without trailing zeros ("0.1", "200", "2.5").
std::string numberText(double v);

class Node {
 public:
  Node(const nlohmann::json& value, std::string path) : v_(&value), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  const nlohmann::json& raw() const { return *v_; }

  [[noreturn]] void fail(const std::string& expected) const { throw BadField(path_, expected); }

  // Objects. `only` rejects keys outside the list, so a misspelt field is not silently ignored.
  void expectObject() const;
  void only(const std::vector<std::string_view>& keys) const;
  bool has(std::string_view key) const;
  Node at(std::string_view key) const;  // required member
  std::optional<Node> find(std::string_view key) const;

  // Arrays: the size must lie in [minItems, maxItems].
  std::size_t items(std::size_t minItems, std::size_t maxItems) const;
  Node operator[](std::size_t index) const;

  double number() const;                        // any finite number
  double numberIn(double lo, double hi) const;  // lo <= x <= hi
  double positiveAtMost(double hi) const;       // 0 < x <= hi
  int integerIn(int lo, int hi) const;
  bool boolean() const;
  std::string text(std::size_t maxLength) const;
  glm::vec3 vec3(double limit) const;  // [x, y, z], each |v| <= limit
  glm::vec3 color() const;             // "#RRGGBB", as 0..1 per channel

 private:
  const nlohmann::json* v_;
  std::string path_;
};

// Data files are small; anything bigger is not one of ours and is refused before parsing.
inline constexpr std::uintmax_t kMaxDataFileBytes = engine::core::kMaxTextFileBytes;

// Reads and parses a file, then hands the root to `read`. Every failure, of the file, the JSON
// or the shape, becomes "<file>: <what>" in `error`; nothing escapes.
template <class T, class Read>
LoadResult<T> parseWith(std::string_view jsonText, const std::string& fileName, Read read);
template <class T, class Read>
LoadResult<T> loadWith(const std::filesystem::path& file, Read read);

std::optional<std::string> readFile(const std::filesystem::path& file, std::string& error);

}  // namespace velmora::game::level::detail

#include "game/level/data/json_reader_impl.h"
