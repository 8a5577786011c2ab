// The garage: browsing the 18 cars, buying one with coins or unlocking it by videos, tinting it,
// and picking the car the play scenes spawn.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "game/ads/rewarded_manager.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/ui_manager.h"
#include "game/state/car_number.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::menu {

namespace keys = state::keys;
using state::Prefs;

namespace {

using engine::core::setActive;

void setActive(const core::Ref<engine::ui::Button>& button, bool active) {
  if (auto* b = button.get()) b->gameObject().setActive(active);
}

void showNumber(const MainMenuManager::TextRef& text, int value) {
  if (auto* t = text.get()) t->text = std::to_string(value);
}

// A per-car table entry; a table shorter than the car list reads as the type's zero.
template <typename T>
T entry(const std::vector<T>& table, int carNumber) {
  return carNumber >= 0 && carNumber < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(carNumber)]
                                                                      : T{};
}

// Car 0 is always owned, whatever "car0" holds.
bool owned(int carNumber) {
  return carNumber == 0 || Prefs::GetInt(keys::indexed(keys::CAR_PREFIX, carNumber), 0) != 0;
}

// Shows entry i of a per-car list of marks exactly when shown(i).
template <typename Shown>
void showWhere(const std::vector<MainMenuManager::ObjectRef>& marks, Shown shown) {
  for (int i = 0; i < static_cast<int>(marks.size()); ++i) setActive(marks[static_cast<std::size_t>(i)], shown(i));
}

void showText(const MainMenuManager::TextRef& text, bool shown) {
  if (auto* t = text.get()) t->gameObject().setActive(shown);
}

int videosWatched(int carNumber) { return Prefs::GetInt(keys::indexed(keys::COUNT_ADS_UNLOCK_CAR, carNumber), 0); }

void refreshCoinDisplay() {
  if (auto* ui = UIManager::instance.get()) ui->UpdatePoints();
}

}  // namespace

int MainMenuManager::carCount() const {
  return PlayerVehicles.empty() ? keys::kCarCount : static_cast<int>(PlayerVehicles.size());
}

// ------------------------------------------------------------------ showing a car

void MainMenuManager::showCar(int number) {
  if (auto* old = Player.get()) world().destroy(*old);
  Player = nullptr;
  currentVehicle = state::carNumberInList(number, carCount(), "shown car");
  if (currentVehicle < static_cast<int>(PlayerVehicles.size())) {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (auto* spot = SpawnObject.get()) {
      position = spot->transform().position();
      rotation = spot->transform().rotation();
    }
    Player = &world().instantiate(PlayerVehicles[static_cast<std::size_t>(currentVehicle)], position, rotation);
  }
  CheckVehicle();
  // The video button names its car's count: left over from the car before, it would offer
  // videos for one car with another car's numbers.
  CheckBtnWatchAdsUnlockCar();
}

void MainMenuManager::SpawnShownCar() { showCar(currentVehicle); }

void MainMenuManager::NextCar() { showCar(currentVehicle >= carCount() - 1 ? 0 : currentVehicle + 1); }

void MainMenuManager::PreviousCar() { showCar(currentVehicle <= 0 ? carCount() - 1 : currentVehicle - 1); }

void MainMenuManager::ChangeCar(int number) {
  if (number < 0 || number >= carCount()) return;
  showCar(number);
  SetupListCar();
}

void MainMenuManager::NextCarUnlockLV89(int levelCar) {
  setActive(LevelSelectionPanel, false);
  setActive(MainMenuCar, true);
  showCar(levelCar);
}

// ------------------------------------------------------------------ buying and unlocking

bool MainMenuManager::forSale(int carNumber) const { return entry(carNotForSale, carNumber).empty(); }

void MainMenuManager::CheckVehicle() {
  const int n = currentVehicle;
  showText(carNotForSaleText, false);
  if (owned(n)) {
    setActive(ColorSelectionPanel, true);
    setActive(PlayBTN, true);
    setActive(BuyBTN, false);
    return;
  }
  setActive(PlayBTN, false);
  if (!forSale(n)) {
    setActive(BuyBTN, false);
    setActive(ColorSelectionPanel, false);
    if (auto* t = carNotForSaleText.get()) t->text = entry(carNotForSale, n);
    showText(carNotForSaleText, true);
    return;
  }
  setActive(BuyBTN, true);
  showNumber(vehiclePrice, entry(CarUnlockingPoints, n));
  setActive(ColorSelectionPanel, false);
}

void MainMenuManager::BuyVehicle() {
  const int n = currentVehicle;
  if (!forSale(n)) return;
  const int price = entry(CarUnlockingPoints, n);
  const int coins = Prefs::GetInt(keys::TOTAL_POINTS, 0);
  if (coins < price) {
    // The buy button stays away until the next car is shown, so the notice is not tapped again.
    setActive(BuyBTN, false);
    setActive(insufficeintCoinsPanel, true);
    refreshCoinDisplay();
    return;
  }
  Prefs::SetInt(keys::indexed(keys::CAR_PREFIX, n), 1);
  Prefs::SetInt(keys::TOTAL_POINTS, coins - price);
  setActive(BuyBTN, false);
  setActive(PlayBTN, true);
  // An owned car can be tinted, as when it is shown again.
  setActive(ColorSelectionPanel, true);
  refreshCoinDisplay();
  setActive(buySuccessCoinsPanel, true);
  SetUpUnlockCar();
  CheckBtnWatchAdsUnlockCar();
}

void MainMenuManager::WatchAdsUnlockCar() {
  auto* rewarded = ads::RewardedManager::instance.get();
  if (!rewarded) {
    core::logWarn("no rewarded video service: car video ignored");
    return;
  }
  // The menu may be gone with its scene by the time a video ends.
  core::Ref<MainMenuManager> self(this);
  rewarded->ShowRewardedVideoAds([self] {
    if (auto* m = self.get()) m->WatchAdsUnlockCarSuccess();
  });
}

void MainMenuManager::WatchAdsUnlockCarSuccess() {
  const int n = currentVehicle;
  if (n == 0 || !forSale(n)) return;
  const int count = Prefs::AddInt(keys::indexed(keys::COUNT_ADS_UNLOCK_CAR, n), 1);
  showNumber(txtCurrentCountWatchAds, count);
  if (count >= entry(maxCountWatchAds, n)) UnlockCarByAds();
}

void MainMenuManager::UnlockCarByAds() {
  Prefs::SetInt(keys::indexed(keys::CAR_PREFIX, currentVehicle), 1);
  setActive(BuyBTN, false);
  setActive(PlayBTN, true);
  setActive(ColorSelectionPanel, true);
  setActive(buySuccessCoinsPanel, true);
  SetUpUnlockCar();
  CheckBtnWatchAdsUnlockCar();
}

void MainMenuManager::UnlockCar(int levelCar) {
  if (levelCar < 0 || levelCar >= carCount()) return;
  Prefs::SetInt(keys::indexed(keys::CAR_PREFIX, levelCar), 1);
  setActive(BuyBTN, false);
  setActive(PlayBTN, true);
  showCar(levelCar);
  SetUpUnlockCar();
  CheckBtnWatchAdsUnlockCar();
}

void MainMenuManager::onSavedValuesRestored() {
  setActive(buySuccessCoinsPanel, false);
  CheckVehicle();
  SetUpUnlockCar();
  CheckBtnWatchAdsUnlockCar();
  refreshCoinDisplay();
}

// ------------------------------------------------------------------ the car list and video button

void MainMenuManager::SetupListCar() {
  auto isShown = [this](int i) { return i == currentVehicle; };
  showWhere(arrowCurentCar, isShown);
  showWhere(imgPopCurentCar, isShown);
  CheckBtnWatchAdsUnlockCar();

  // A car picked while the bars still fill for the one before restarts them from empty.
  const int n = currentVehicle;
  auto fill = [this](core::SequenceHandle& running, float target, const ImageRef& bar) {
    stopSequence(running);
    running = startSequence(EffectFillParam(target, bar));
  };
  fill(fillSpeedSequence_, entry(valueSpeed, n), imageFillSpeed);
  fill(fillAcelerateSequence_, entry(valueAcelerate, n), imageFillAcelerate);
  fill(fillControlSequence_, entry(valueControl, n), imageFillControl);
}

void MainMenuManager::SetUpUnlockCar() {
  showWhere(imgLockCar, [](int i) { return !owned(i); });
}

void MainMenuManager::CheckBtnWatchAdsUnlockCar() {
  if (currentVehicle == 0) {
    HideBtnWatchAdsUnlockCar();
    return;
  }
  if (owned(currentVehicle) || !forSale(currentVehicle)) {
    setActive(btnWatchAdsUnlockCar, false);
    return;
  }
  setActive(btnWatchAdsUnlockCar, true);
  SetupTextWatchAdsUnlockCar();
}

void MainMenuManager::HideBtnWatchAdsUnlockCar() { setActive(btnWatchAdsUnlockCar, false); }

void MainMenuManager::SetupTextWatchAdsUnlockCar() {
  showNumber(txtCurrentCountWatchAds, videosWatched(currentVehicle));
  showNumber(txtMaxCountWatchAds, entry(maxCountWatchAds, currentVehicle));
}

// One full bar per second of game time, stopping on the first frame at or above the target.
core::Sequence MainMenuManager::EffectFillParam(float target, ImageRef img) {
  // The fill cannot pass a full bar: a larger target would never be reached.
  const float goal = std::min(target, 1.0f);
  if (auto* bar = img.get()) bar->setFillAmount(0.0f);
  while (auto* bar = img.get()) {
    if (bar->fillAmount() >= goal) co_return;
    bar->setFillAmount(bar->fillAmount() + world().time().deltaTime);
    co_await core::nextFrame();
  }
}

// ------------------------------------------------------------------ colour and choice

void MainMenuManager::ChangeColor(int colorIndex) {
  if (colorIndex < 0 || colorIndex >= static_cast<int>(Colors.size())) return;
  const engine::render::SharedMaterial body = entry(CarsMAterial, currentVehicle);
  if (body) body->setColor("_Color", Colors[static_cast<std::size_t>(colorIndex)]);
}

void MainMenuManager::SelectCar() { Prefs::SetInt(keys::SELECTED_VEHICLE, currentVehicle); }

}  // namespace velmora::game::menu
