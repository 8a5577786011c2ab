// A player's gamecontrollerdb.txt teaches SDL a pad it does not know; a missing file is no error.
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/window/event_pump.h"

namespace {

namespace fs = std::filesystem;

TEST(GamepadMappings, AFileOfMappingsIsLoadedWhenThere) {
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("velmora-pads-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  constexpr const char* kGuid = "03000000ad1b0000ab12000000000000";
  // The temporary stream is flushed and closed when this statement ends, so the file is complete
  // before it is loaded. SDL skips mappings written for another platform, hence the running
  // platform's own name in the line.
  std::ofstream(dir / "gamecontrollerdb.txt")
      << "# a pad of our own\n"
      << kGuid << ",Velmora Test Pad,a:b0,b:b1,x:b2,start:b7,leftx:a0,lefty:a1,lefttrigger:a2,righttrigger:a5,platform:"
      << SDL_GetPlatform() << ",\n";
  EXPECT_FALSE(velmora::engine::platform::loadGamepadMappings(dir / "missing.txt"));
  EXPECT_FALSE(velmora::engine::platform::loadGamepadMappings(dir)) << "a folder is no mapping file";
  EXPECT_TRUE(velmora::engine::platform::loadGamepadMappings(dir / "gamecontrollerdb.txt"));
  // The lookup goes by GUID, so no such pad has to be plugged in.
  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(std::string(mapping).find("Velmora Test Pad"), std::string::npos);
  // SDL hands over this string, and the caller must release it with SDL_free.
  SDL_free(mapping);
  fs::remove_all(dir);
  SDL_Quit();
}

}  // namespace
