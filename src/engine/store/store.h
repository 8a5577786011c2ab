#pragma once
// The saved store: all of the player's progress as integer and text values by key, kept in one
// SQLite file. Used from the game thread only (a backup may run on a thread of its own).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora::engine::store {

// Thrown by Store::open when another running game owns the data folder: two games writing one
// store would each write back their own idea of the coins.
struct FolderInUse : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Store {
 public:
  // Shows the player a short on-screen notice (damaged save restored, progress not saved, ...).
  using NoticeFn = std::function<void(const std::string& playerMessage)>;

  // One saved value, as listed by entries().
  struct Entry {
    std::string key;
    std::variant<int, std::string> value;
  };

  // One write, as a commit reports it: a value set, a key removed, or everything erased.
  struct Change {
    enum class Kind { kSet, kDelete, kDeleteAll };
    Kind kind = Kind::kSet;
    std::string key;                       // empty for kDeleteAll
    std::variant<int, std::string> value;  // kSet only
  };
  // Where a commit stands when the observer hears of its writes: about to be made (a kill from
  // here on may or may not keep them), durable (acknowledged), or undone after a failure.
  enum class CommitPhase { kPending, kDurable, kUndone };
  // Told about the writes of each commit (for logs of acknowledged writes).
  using CommitObserver = std::function<void(CommitPhase phase, std::span<const Change> changes)>;

  // What the open store can do.
  enum class Access {
    kReadWrite,  // values read and saved
    kReadOnly,   // values read (from the store or its backup) but nothing can be saved
    kNone,       // nothing could be read: defaults, and nothing saved
  };

  // Opens or creates dataDir/prefs.db, recovering from damage, and takes the folder for this
  // game; throws FolderInUse if another game has it, never throws for damaged data.
  static std::unique_ptr<Store> open(const std::filesystem::path& dataDir, NoticeFn notice = {});

  // Commits held writes, waits for a running backup, checkpoints the journal and closes the file.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  Access access() const;

  // The integer under key, or defaultValue if absent or holding text.
  int getInt(std::string_view key, int defaultValue = 0) const;
  // The text under key, or defaultValue if absent or holding an integer.
  std::string getText(std::string_view key, std::string_view defaultValue = "") const;
  // Whether any value is stored under key.
  bool hasKey(std::string_view key) const;

  // The writes: reads see them at once. Each one is durable when it returns true, or, with
  // holdWrites on, when the next commit() returns true. A refused write changes nothing.
  bool setInt(std::string_view key, int value);
  bool setText(std::string_view key, std::string_view value);
  bool deleteKey(std::string_view key);  // also when it was absent
  bool deleteAll();

  // On: the writes until commit() share one transaction, synced once (the game commits once a
  // frame). Off (the default): every write is its own transaction.
  void holdWrites(bool on);
  // Makes the held writes durable together; true also when there were none. When it fails,
  // none of them is kept, reads return the values from before them, and the player is told once.
  // While another program holds the file's lock it waits a few milliseconds at most and returns
  // false with the writes still held, to be tried again at the next commit (the player is told
  // once if that lasts).
  bool commit();
  // How many times writes did not reach the store: held writes undone by a failed commit, or a
  // write refused by a store that cannot be written. When it changes, whatever showed those
  // writes must show the store's values again.
  std::uint64_t undoneCommits() const;
  void observeCommits(CommitObserver observer);

  // Commits, then folds the write-ahead journal into the file; call where a stall is hidden
  // (scene loads).
  void checkpoint();
  // Starts a fresh backup of what is committed, on a thread of its own, if anything changed
  // since the last one; a running backup is not waited for (the next call catches up).
  void refreshBackup();
  // Waits for a running backup (tests and benchmarks).
  void waitForBackup();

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
