#pragma once
// The saved store as game code uses it: read with a default, write at the moment of a change.
// It serves the running world's store; with none (a bare test world) reads give the defaults.
#include <string>
#include <string_view>

namespace velmora::game::state {

struct Prefs {
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);  // a failed write is reported by the store
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
};

}  // namespace velmora::game::state
