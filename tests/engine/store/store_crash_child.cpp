// Writes to the store until killed: "R" once open, then "C <n>" after each acknowledged Counter
// write and "T <n>" after each acknowledged Note, so the test knows what the store promised
// before the kill. With "frames", the writes are held and committed a few at a time, as the game
// commits once a frame: a write is acknowledged once its frame's commit has returned.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"

int main(int argc, char** argv) {
  using velmora::engine::store::Store;
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "frames") != 0)) {
    std::fprintf(stderr, "usage: %s DATA_DIR [frames]\n", argv[0]);
    return 2;
  }
  const bool frames = argc == 3;
  velmora::engine::core::setConsoleLogging(false);
  auto store = Store::open(argv[1], [](const std::string& message) {
    std::printf("N %s\n", message.c_str());
    std::fflush(stdout);
  });
  store->holdWrites(frames);
  std::printf("R\n");
  std::fflush(stdout);
  std::vector<std::string> pending;
  for (int counter = store->getInt("Counter") + 1;; ++counter) {
    if (!store->setInt("Counter", counter)) return 1;
    pending.push_back("C " + std::to_string(counter));
    if (counter % 8 == 0) {
      if (!store->setText("Note", "note " + std::to_string(counter))) return 1;
      pending.push_back("T " + std::to_string(counter));
    }
    // Three writes of Counter to a frame, and a frame's Note with them.
    if (frames && counter % 3 != 0) continue;
    if (!store->commit()) return 1;
    for (const std::string& line : pending) std::printf("%s\n", line.c_str());
    pending.clear();
    std::fflush(stdout);
  }
}
