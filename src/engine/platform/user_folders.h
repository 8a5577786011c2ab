#pragma once
// The player's own folders on the desktop, by the XDG base-directory rules. HOME may be unset
// (a service, a bare `env -i`): the password database then names the home folder, never the
// current one.
#include <filesystem>

namespace velmora::engine::platform {

// $HOME when it is an absolute path, else the user's home from the password database; empty
// when neither is known.
std::filesystem::path homeFolder();
// $XDG_STATE_HOME/velmora, else <home>/.local/state/velmora (logs); empty when no home is known.
std::filesystem::path stateFolder();

}  // namespace velmora::engine::platform
