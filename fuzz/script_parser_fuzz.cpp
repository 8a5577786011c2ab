// Automation scripts: any text is checked whole and accepted or refused line by line, never a
// crash (the checks run before anything runs, so they must hold against anything).
#include <sstream>

#include "app/script.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::app::ScriptRunner runner;
  std::ostringstream errors;
  const bool ok = runner.load(std::string(velmora::fuzz::asText(data, size)), errors);
  if (!ok && errors.str().empty()) __builtin_trap();  // refused without a line saying why
  return 0;
}
