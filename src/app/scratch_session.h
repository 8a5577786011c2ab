#pragma once
// Runs a body on a session whose store lives in a scratch folder, so the player's own progress
// stays out of it (the autopilot tables write levels, cars and coins).
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/script.h"
#include "engine/core/log.h"

namespace velmora::app {

template <typename Body>
bool inScratchSession(const AppOptions& options, std::ostream& out, Body body) {
  char pattern[] = "/tmp/velmora-table-XXXXXX";
  const char* scratch = mkdtemp(pattern);
  if (!scratch) {
    out << "velmora: no scratch folder for the runs\n";
    return false;
  }
  AppOptions o = options;
  o.dataDir = scratch;
  engine::core::setConsoleLogging(false);
  bool ok = false;
  {
    Session session(o);
    session.frames(2);
    ok = body(session, o);
  }
  engine::core::setConsoleLogging(true);
  std::filesystem::remove_all(scratch);
  return ok;
}

}  // namespace velmora::app
