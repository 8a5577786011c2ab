// Writes to the store until killed: "R" once open, then "C <n>" after each acknowledged Counter
// write and "T <n>" after each acknowledged Note, so the test knows what the store promised
// before the kill.
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

int main(int argc, char** argv) {
  using velmora::engine::store::Store;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
    return 2;
  }
  velmora::engine::core::setConsoleLogging(false);
  auto store = Store::open(argv[1], [](const std::string& message) {
    std::printf("N %s\n", message.c_str());
    std::fflush(stdout);
  });
  std::printf("R\n");
  std::fflush(stdout);
  for (int counter = store->getInt("Counter") + 1;; ++counter) {
    if (!store->setInt("Counter", counter)) return 1;
    std::printf("C %d\n", counter);
    std::fflush(stdout);
    if (counter % 8 == 0) {
      if (!store->setText("Note", "note " + std::to_string(counter))) return 1;
      std::printf("T %d\n", counter);
      std::fflush(stdout);
    }
  }
}
