/*
 * Range-checks a car number against the length of a list; the saved selection passes its own key
 * along to name it in the warning.
 */
#include "game/state/car_number.h"

#include "engine/core/log.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::state {

// With 5 cars, 4 passes while 5 and -1 give 0. An empty list gives 0 too, so carCount must be at
// least 1 before the result is used as an index.
int carNumberInList(int carNumber, int carCount, std::string_view source) {
  if (carNumber >= 0 && carNumber < carCount) return carNumber;
  engine::core::logWarn("{} {} is not a car of the list of {}; car 0 is used", source, carNumber, carCount);
  return 0;
}

int selectedVehicleIn(int carCount) {
  return carNumberInList(Prefs::GetInt(keys::SELECTED_VEHICLE, 0), carCount, keys::SELECTED_VEHICLE);
}

}  // namespace velmora::game::state
