#pragma once
// The saved store as game code uses it: read with a default, write at the moment of a change.
// It serves the running world's store; with none (a bare test world) reads give the defaults.
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::game::state {

// value + amount, held at the ends of the int range. Every saved count is added to through this.
int saturatingAdd(int value, int amount);

struct Prefs {
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);  // a failed write is reported by the store
  // Adds to a saved count (coins, videos, wins) and returns the new value, held at the ends of
  // the int range instead of wrapping: a full purse stays full, it never turns negative.
  static int AddInt(std::string_view key, int amount, int defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // The folder the saved store lives in (for the files kept beside it); empty with no store.
  static std::filesystem::path SaveFolder();
};

}  // namespace velmora::game::state
