#pragma once
// The saved store: all of the player's progress as integer and text values by key, kept in one
// SQLite file and written through at each change. Used from the game thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora::engine::store {

class Store {
 public:
  // Shows the player a short on-screen notice (damaged save restored, progress not saved, ...).
  using NoticeFn = std::function<void(const std::string& playerMessage)>;

  // One saved value, as listed by entries().
  struct Entry {
    std::string key;
    std::variant<int, std::string> value;
  };

  // Opens or creates dataDir/prefs.db, recovering from damage; never throws for damaged data.
  static std::unique_ptr<Store> open(const std::filesystem::path& dataDir, NoticeFn notice = {});

  // Checkpoints the journal and closes the file.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The integer under key, or defaultValue if absent or holding text.
  int getInt(std::string_view key, int defaultValue = 0) const;
  // The text under key, or defaultValue if absent or holding an integer.
  std::string getText(std::string_view key, std::string_view defaultValue = "") const;
  // Whether any value is stored under key.
  bool hasKey(std::string_view key) const;

  // Stores an integer (replacing any value); true once durably written, else nothing changes.
  bool setInt(std::string_view key, int value);
  // Stores a text (replacing any value); true once durably written, else nothing changes.
  bool setText(std::string_view key, std::string_view value);
  // Removes key; true once durably written (also when it was absent).
  bool deleteKey(std::string_view key);
  // Erases every value; true once durably written.
  bool deleteAll();

  // Folds the write-ahead journal into the file; call where a stall is hidden (scene loads).
  void checkpoint();

  // Every value, sorted by key (for the state dump).
  std::vector<Entry> entries() const;
  // The store file (dataDir/prefs.db).
  const std::filesystem::path& path() const;

 private:
  struct Impl;
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::engine::store
