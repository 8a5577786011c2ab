// Opening and recovering the saved store from arbitrary bytes. The input is cut at "|VLMR|" into
// the store file, its journal, a backup and a file under a backup name the game does not make;
// the store must open (from them, from the backup or fresh) without crashing, take a write, open
// again afterwards as a normal store, and leave the foreign file as it was.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "fuzz_target.h"

namespace {

namespace fs = std::filesystem;
using velmora::engine::store::Store;

const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "velmora-store-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    velmora::engine::core::setConsoleLogging(false);
    std::atexit([] { fs::remove_all(scratch()); });
    return fs::path(pattern);
  }();
  return dir;
}

void put(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = scratch();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());

  std::vector<std::string_view> parts;
  std::string_view rest = velmora::fuzz::asText(data, size);
  for (std::size_t cut; parts.size() < 3 && (cut = rest.find("|VLMR|")) != std::string_view::npos;) {
    parts.push_back(rest.substr(0, cut));
    rest.remove_prefix(cut + 6);
  }
  parts.push_back(rest);
  const char* names[] = {"prefs.db", "prefs.db-wal", "backups/prefs-00000001.db",
                         "backups/prefs-999999999999999999.db"};
  for (std::size_t i = 0; i < parts.size(); ++i) put(dir / names[i], parts[i]);

  Store::Access access;
  {
    auto store = Store::open(dir);
    access = store->access();
    store->entries();
    store->setInt("Coins", 400);
    store->holdWrites(true);
    store->setText("last_day_play", "2026-12-23");
    store->commit();
  }
  // Whatever it was, it is a store now: the next start says nothing and can save.
  std::vector<std::string> notices;
  auto again = Store::open(dir, [&notices](const std::string& message) { notices.push_back(message); });
  if (access == Store::Access::kReadWrite &&
      (!notices.empty() || again->access() != Store::Access::kReadWrite || again->getInt("Coins") != 400)) {
    __builtin_trap();
  }
  if (parts.size() == 4) {
    std::ifstream in(dir / names[3], std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (kept != parts[3]) __builtin_trap();
  }
  return 0;
}
