#pragma once
// The game's enumerations; values are stored and compared as integers.

namespace velmora::game::state {

// The mode picked last in the menu.
enum class Mode { Derby = 0, Stunts = 1, Racing = 2, Free = 3, DerbyOnline = 4 };
// Which kind of scene is running.
enum class StateScene { Menu = 0, GamePlay = 1 };
// Which level list a level button belongs to.
enum class ModeLevel { StuntMode = 0, RaceMode = 1, DerbyMode = 2 };
// The state of a level button.
enum class StateLevel { Lock = 0, Unlock = 1, WatchAds = 2 };

}  // namespace velmora::game::state
