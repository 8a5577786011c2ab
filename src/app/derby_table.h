#pragma once
// The derby arenas proven headless on each of some seeds, on a scratch save folder: the derby
// autopilot with car 10 on every arena and car 0 on arenas 1-3. Prints, by seed, level, car,
// result, time used, opponents wrecked by ram / rocket / fall, health left, chances used and the
// tipped cars righted, then (for more than one seed) a table of the time used by seed; returns
// whether every run was won within its time limit.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "app/game_app.h"

namespace velmora::app {

// Seeds written as "3", "1,4,7", "1-10" or a mix ("1-3,8"), at most kMaxTableSeeds of them;
// nothing for any other text.
inline constexpr std::size_t kMaxTableSeeds = 1000;
std::optional<std::vector<std::uint64_t>> parseSeedList(std::string_view text);

// No seeds: the options' seed alone.
bool runDerbyTable(const AppOptions& options, const std::vector<std::uint64_t>& seeds, std::ostream& out);

}  // namespace velmora::app
