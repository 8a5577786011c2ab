#pragma once
// Saved car numbers checked against a car list before they index it: only a damaged store holds
// one outside the list, and car 0 (always owned) stands in for it.
#include <string_view>

namespace velmora::game::state {

// carNumber if 0 <= carNumber < carCount, else 0 with a warning naming `source` (what the number
// came from, e.g. "SelectedVehicle").
int carNumberInList(int carNumber, int carCount, std::string_view source);

// The saved "SelectedVehicle" as a car of a list of carCount cars.
int selectedVehicleIn(int carCount);

}  // namespace velmora::game::state
