// The garage as the menu scene builds it: browsing, buying, unlocking by videos, the car list's
// marks, the stat bars, the tint, the choice of car, and the orbit camera's drag.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/physics/rigid_body.h"
#include "engine/platform/window/input.h"
#include "engine/render/components.h"
#include "engine/ui/event_system.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/builders/car_template.h"
#include "game/level_play/level_play_fixture.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/rotate_camera.h"
#include "game/scenes/menu_garage.h"
#include "game/scenes/ui_builder.h"
#include "game/state/car_number.h"
#include "game/state/prefs.h"

namespace velmora::game::menu {
namespace {

namespace core = engine::core;
namespace ui = engine::ui;
using state::Prefs;

// The menu's controller with the garage built around it, on the shipped car files.
class Garage : public level::testing::LevelPlayWorld {
 protected:
  // The drag flags are static and outlive a test, so they are cleared before the new world is
  // prepared; a drag left over from the previous test would otherwise still count.
  void SetUp() override {
    LevelPlayWorld::SetUp();
    RotateCamera::isDrag = false;
    RotateCamera::isMousePressed = false;
    prepare();
  }
  // A fresh menu world on a cleared store, for the cases of a table.
  void restart() {
    // The order matters: prepare() equips the current world, so the new one must exist first, and
    // the store must be empty before the menu reads it.
    freshWorld();
    Prefs::DeleteAll();
    prepare();
  }
  void TearDown() override {
    // The static instance is cleared before the world is torn down, so it does not outlast the
    // menu it refers to.
    MainMenuManager::instance = nullptr;
    LevelPlayWorld::TearDown();
  }

  // Must run for every new world and before openMenu(): it sets the asset root, the input and the
  // ad services that the garage uses.
  void prepare() {
    MainMenuManager::instance = nullptr;
    world->resources().setRoot(VELMORA_ASSETS_DIR);
    world->provide<engine::platform::Input>(&input);
    // videoEnd is handed over here, so a fixture that wants another ending has to set it before
    // SetUp() runs.
    adServices(videoEnd);
    seconds(0.5);  // the networks fill
  }

  // Builds the garage and runs the menu's start-up (prefs set before this count as saved).
  MainMenuManager& openMenu() {
    // The first-run notice would hold the camera still; these players have seen it.
    if (!Prefs::HasKey("firsttimepolicy")) Prefs::SetInt("firsttimepolicy", 1);
    {
      // The manager, the canvas and the garage are all built inside this scope, which closes
      // before the first frame, so the start-up finds everything in place.
      core::World::BuildScope scope(*world);
      menu_ = &world->createObject("MainMenuManager").addComponent<MainMenuManager>();
      core::GameObject& canvasObj = scenes::ui_build::canvas(*world, "Canvas");
      scenes::buildGarage(*world, canvasObj, *menu_);
      menu_->MainMenuCar->setActive(true);
    }
    frames(1);
    return *menu_;
  }

  // An object that does not exist also reads as not active, so a check for false relies on the
  // name being spelled exactly as the scene spells it.
  bool active(const std::string& name) const { return world->findObject(name) != nullptr; }
  // Returns a readable marker when the object is inactive or has no text, so a failed comparison
  // shows the cause and no null is followed.
  std::string textOf(const char* name) const {
    core::GameObject* o = world->findObject(name);
    auto* t = o ? o->getComponent<ui::Text>() : nullptr;
    return t ? t->text : "(no active text)";
  }
  // The key carries the plain number, as in "car5", while the shown object's name is padded, as in
  // "Car05". A missing key means not owned.
  bool ownedCar(int n) const { return Prefs::GetInt("car" + std::to_string(n), 0) != 0; }
  int videosFor(int n) const { return Prefs::GetInt("CountAdsUnlockCar" + std::to_string(n), 0); }
  void watchVideo(MainMenuManager& m) {
    m.WatchAdsUnlockCar();
    seconds(1.0);  // a 0.5 s video and the next load
  }
  // Reads menu_, which is null until openMenu() has run, so it may be called only after that.
  std::string shownCar() const {
    auto* p = menu_->Player.get();
    return p ? p->name() : "(none)";
  }
  float fill(const MainMenuManager::ImageRef& bar) const { return bar->fillAmount(); }

  engine::ads::VideoEnd videoEnd = engine::ads::VideoEnd::Finish;
  engine::platform::Input input;
  MainMenuManager* menu_ = nullptr;
};

class GarageSkippedVideos : public Garage {
 protected:
  void SetUp() override {
    // Set before the base SetUp(), because that is where the ad services are given the ending.
    videoEnd = engine::ads::VideoEnd::Skip;
    Garage::SetUp();
  }
};

// ------------------------------------------------------------------ unlocking by videos

TEST_F(Garage, EachCarUnlocksAfterItsOwnNumberOfVideos) {
  MainMenuManager& m = openMenu();
  struct Case {
    int car, videos;
  };
  // Car 1 takes a single video, car 3 seven, and cars 10 to 17 fifteen each.
  std::vector<Case> cases{{1, 1}, {3, 7}};
  for (int car = 10; car <= 17; ++car) cases.push_back({car, 15});
  for (const Case& c : cases) {
    SCOPED_TRACE("car " + std::to_string(c.car));
    m.ChangeCar(c.car);
    ASSERT_TRUE(active("btnWatchAdsUnlockCar"));
    EXPECT_EQ(textOf("txtMaxCountWatchAds"), std::to_string(c.videos));
    // Starts at 1 so that it stops one video short: six for car 3, and none at all for car 1.
    for (int i = 1; i < c.videos; ++i) watchVideo(m);
    EXPECT_FALSE(ownedCar(c.car)) << "one video short";
    EXPECT_EQ(textOf("txtCurrentCountWatchAds"), std::to_string(c.videos - 1));
    EXPECT_TRUE(active("BuyBTN"));
    watchVideo(m);
    EXPECT_TRUE(ownedCar(c.car));
    EXPECT_TRUE(active("PlayBTN"));
    EXPECT_FALSE(active("BuyBTN"));
    EXPECT_FALSE(active("btnWatchAdsUnlockCar"));
    EXPECT_TRUE(active("buySuccessCoinsPanel"));
    EXPECT_FALSE(active(("imgLockCar" + std::to_string(c.car)).c_str()));
    // Closes the success panel, so that the next car's check cannot be met by the panel of this
    // one.
    m.DeactivatePanel(m.buySuccessCoinsPanel.get());
  }
  EXPECT_FALSE(ownedCar(2)) << "only the cars shown were unlocked";
}

TEST_F(Garage, VideoCountsStayWithTheirCarWhileBrowsing) {
  MainMenuManager& m = openMenu();
  m.ChangeCar(4);
  for (int i = 0; i < 5; ++i) watchVideo(m);
  EXPECT_EQ(textOf("txtCurrentCountWatchAds"), "5");
  EXPECT_EQ(textOf("txtMaxCountWatchAds"), "9");

  // Two steps lead from car 4 to car 6, whose target is 11 where car 4's is 9, so a stale label
  // would show.
  m.NextCar();
  m.NextCar();
  ASSERT_EQ(m.currentVehicle, 6);
  // Browsed by the arrows, the video button speaks of car 6, not of the car before.
  EXPECT_EQ(textOf("txtCurrentCountWatchAds"), "0");
  EXPECT_EQ(textOf("txtMaxCountWatchAds"), "11");
  // Watched while car 6 is shown: its count goes to 1 and car 4 stays at 5.
  watchVideo(m);
  EXPECT_EQ(videosFor(6), 1);
  EXPECT_EQ(videosFor(4), 5);

  m.ChangeCar(4);
  EXPECT_EQ(textOf("txtCurrentCountWatchAds"), "5");
  EXPECT_EQ(textOf("txtMaxCountWatchAds"), "9");
}

TEST_F(GarageSkippedVideos, AVideoNotWatchedToTheEndCountsNothing) {
  MainMenuManager& m = openMenu();
  m.ChangeCar(1);
  watchVideo(m);
  // Extra time, so a count added late, after the skipped video ended, would be noticed.
  seconds(2.0);
  EXPECT_EQ(videosFor(1), 0);
  EXPECT_FALSE(ownedCar(1));
  EXPECT_EQ(textOf("txtCurrentCountWatchAds"), "0");
}

// ------------------------------------------------------------------ buying

TEST_F(Garage, BuyingTakesThePriceOnlyWhenTheCoinsReach) {
  struct Case {
    const char* what;
    int coinsOverPrice;
    bool buys;
  };
  for (const Case& c : {Case{"exactly the price", 0, true}, Case{"one coin short", -1, false}}) {
    SCOPED_TRACE(c.what);
    restart();
    MainMenuManager& m = openMenu();
    m.ChangeCar(5);
    const int price = m.CarUnlockingPoints[5];
    // A price of zero would make the exact case trivial and the short case a negative balance.
    ASSERT_GT(price, 0);
    EXPECT_EQ(textOf("vehiclePrice"), std::to_string(price));
    // The balance is written after the menu has opened, so the purchase has to go by the store at
    // the moment of buying.
    Prefs::SetInt("TotalPoints", price + c.coinsOverPrice);
    m.BuyVehicle();
    EXPECT_EQ(ownedCar(5), c.buys);
    // A purchase at the exact price leaves 0; one coin short, the balance stays at price - 1.
    EXPECT_EQ(Prefs::GetInt("TotalPoints"), c.buys ? 0 : price - 1);
    // The buy button goes away after either outcome, so it does not tell the two apart; the play
    // button and the panels do.
    EXPECT_FALSE(active("BuyBTN"));
    EXPECT_EQ(active("PlayBTN"), c.buys);
    EXPECT_EQ(active("buySuccessCoinsPanel"), c.buys);
    EXPECT_EQ(active("insufficeintCoinsPanel"), !c.buys);
    EXPECT_EQ(active("imgLockCar5"), !c.buys);
    // Paying with coins leaves the count of watched videos alone.
    EXPECT_EQ(videosFor(5), 0);
  }
}

// A car whose file is refused or missing has no real price or video count: it is not for sale,
// and the garage says why in place of the buy button.
TEST_F(Garage, CarWhoseFileCannotBeReadIsNotForSale) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path assets = fs::temp_directory_path() / ("velmora_garage_assets_" + std::to_string(::getpid()));
  fs::remove_all(assets);
  fs::create_directories(assets / "cars");
  // All but the car folder can be linked, since nothing outside it is changed here.
  for (const auto& entry : fs::directory_iterator(VELMORA_ASSETS_DIR))
    if (entry.path().filename() != "cars") fs::create_symlink(entry.path(), assets / entry.path().filename());
  // The car files are real copies because two of them are damaged below; writing through a link
  // would damage the shipped file.
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_ASSETS_DIR) / "cars"))
    fs::copy_file(entry.path(), assets / "cars" / entry.path().filename());
  // Car 5 gets JSON that breaks off inside a string and car 12 loses its file, which covers both
  // the unreadable and the missing case.
  std::ofstream(assets / "cars" / "car_05.json", std::ios::trunc) << "{\"name\": \"half a file";
  fs::remove(assets / "cars" / "car_12.json");

  restart();
  // Comes after restart(), which sets the root back to the shipped assets, and before openMenu(),
  // which builds the garage from this root.
  world->resources().setRoot(assets);
  MainMenuManager& m = openMenu();
  Prefs::SetInt("TotalPoints", 1000000);
  for (int car : {5, 12}) {
    SCOPED_TRACE("car " + std::to_string(car));
    m.ChangeCar(car);
    EXPECT_FALSE(active("BuyBTN"));
    EXPECT_FALSE(active("PlayBTN"));
    EXPECT_FALSE(active("btnWatchAdsUnlockCar"));
    EXPECT_FALSE(active("ColorSelectionPanel"));
    EXPECT_EQ(textOf("carNotForSaleText"), "Not for sale: this car's file could not be read");
    // Both operations are called directly, past the hidden buttons, so the refusal has to lie in
    // the operations and not just in what is shown.
    m.BuyVehicle();
    m.WatchAdsUnlockCarSuccess();
    EXPECT_FALSE(ownedCar(car));
    EXPECT_EQ(videosFor(car), 0);
    EXPECT_EQ(Prefs::GetInt("TotalPoints"), 1000000);
    EXPECT_TRUE(active("imgLockCar" + std::to_string(car)));
  }
  // The cars beside them are for sale as ever.
  m.ChangeCar(6);
  EXPECT_TRUE(active("BuyBTN"));
  EXPECT_FALSE(active("carNotForSaleText"));
  // Given by the login calendar it is the player's, and plays as the stand-in car.
  m.UnlockCar(5);
  EXPECT_TRUE(active("PlayBTN"));
  EXPECT_FALSE(active("carNotForSaleText"));
  fs::remove_all(assets);
}

TEST_F(Garage, CarZeroNeverShowsBuyVideoOrLockWhateverCar0Holds) {
  // An explicit 0 would mean not owned for another car; car 0 has to ignore it.
  Prefs::SetInt("car0", 0);
  MainMenuManager& m = openMenu();
  // The second round repeats the checks after car 0 has been left and reached again by the arrows.
  for (int round = 0; round < 2; ++round) {
    m.ChangeCar(0);
    EXPECT_TRUE(active("PlayBTN"));
    EXPECT_TRUE(active("ColorSelectionPanel"));
    EXPECT_FALSE(active("BuyBTN"));
    EXPECT_FALSE(active("btnWatchAdsUnlockCar"));
    EXPECT_FALSE(active("imgLockCar0"));
    // Reports a finished video directly, since the button that would start one is hidden for car
    // 0.
    m.WatchAdsUnlockCarSuccess();
    EXPECT_EQ(videosFor(0), 0) << "no video counts for car 0";
    m.PreviousCar();
    m.NextCar();
    EXPECT_FALSE(active("BuyBTN"));
    EXPECT_FALSE(active("btnWatchAdsUnlockCar"));
  }
}

TEST_F(Garage, LoginCalendarUnlockShowsTheCarReadyToPlay) {
  MainMenuManager& m = openMenu();
  Prefs::SetInt("TotalPoints", 1234);
  EXPECT_TRUE(active("imgLockCar3"));
  // Besides marking the car as owned, this brings it into view, so the calendar's gift is what the
  // player sees.
  m.UnlockCar(3);
  EXPECT_EQ(m.currentVehicle, 3);
  EXPECT_EQ(shownCar(), "Car03");
  EXPECT_TRUE(ownedCar(3));
  EXPECT_TRUE(active("PlayBTN"));
  EXPECT_TRUE(active("ColorSelectionPanel"));
  EXPECT_FALSE(active("BuyBTN"));
  EXPECT_FALSE(active("btnWatchAdsUnlockCar"));
  EXPECT_FALSE(active("imgLockCar3"));
  EXPECT_EQ(Prefs::GetInt("TotalPoints"), 1234);

  // The list runs from 0 to 17, so 18 and -1 lie just outside it: the shown car stays, and no
  // ownership key is written for 18.
  m.UnlockCar(18);
  m.UnlockCar(-1);
  EXPECT_EQ(m.currentVehicle, 3);
  EXPECT_FALSE(Prefs::HasKey("car18"));
}

// ------------------------------------------------------------------ browsing

TEST_F(Garage, BrowsingWrapsAndShowsOneCarAtTheSpot) {
  MainMenuManager& m = openMenu();
  EXPECT_EQ(shownCar(), "Car00");
  // From car 0 the list wraps back to 17, and the next step forward wraps to 0 again.
  m.PreviousCar();
  EXPECT_EQ(m.currentVehicle, 17);
  EXPECT_EQ(shownCar(), "Car17");
  m.NextCar();
  EXPECT_EQ(m.currentVehicle, 0);
  m.NextCar();
  EXPECT_EQ(shownCar(), "Car01");
  m.ChangeCar(18);
  m.ChangeCar(-1);
  EXPECT_EQ(m.currentVehicle, 1) << "numbers outside the list are ignored";
  // A frame passes before the cars are counted, giving the removal of the earlier ones time to
  // take effect.
  frames(1);
  EXPECT_EQ(world->findAll<engine::vehicle::CarController>().size(), 1u) << "the car before is removed";
  // Only x and z are compared; the height at which the car rests is left open.
  const glm::vec3 at = m.Player->transform().position(), spot = m.SpawnObject->transform().position();
  EXPECT_NEAR(at.x, spot.x, 0.01f);
  EXPECT_NEAR(at.z, spot.z, 0.01f);
}

TEST_F(Garage, ArrowsLeaveTheListMarksThatTheListMoves) {
  MainMenuManager& m = openMenu();
  EXPECT_TRUE(active("arrowCurentCar0"));
  EXPECT_TRUE(active("imgPopCurentCar0"));
  m.NextCar();
  EXPECT_TRUE(active("arrowCurentCar0")) << "the arrows do not move the marks";
  m.ChangeCar(7);
  // Going through all 18 entries shows that the old marks were removed as well as the new ones
  // set.
  for (int i = 0; i < 18; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(active(("arrowCurentCar" + n).c_str()), i == 7) << i;
    EXPECT_EQ(active(("imgPopCurentCar" + n).c_str()), i == 7) << i;
  }
}

TEST_F(Garage, OutOfListCarNumbersShowCarZero) {
  // Stored before the menu opens, because the start-up is what reads the saved choice.
  Prefs::SetInt("SelectedVehicle", 99);
  MainMenuManager& m = openMenu();
  EXPECT_EQ(m.currentVehicle, 0);
  EXPECT_EQ(shownCar(), "Car00");
  EXPECT_TRUE(logged("99 is not a car of the list"));
  m.NextCarUnlockLV89(-4);
  EXPECT_EQ(m.currentVehicle, 0);
  EXPECT_TRUE(active("MainMenuCar"));
}

TEST_F(Garage, ShownCarsStandParkedAndTakeNoInput) {
  MainMenuManager& m = openMenu();
  m.ChangeCar(6);
  // A player's foot on the throttle reaches no garage car.
  engine::vehicle::PlayerInput keys;
  // Full throttle for three seconds would move a car that listened to input; the shown one must
  // stay below 1 km/h and within 5 cm of its spot along z.
  keys.car.throttle = 1.0f;
  world->provide<engine::vehicle::PlayerInput>(&keys);
  seconds(3.0);
  auto* car = m.Player->getComponent<engine::vehicle::CarController>();
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->acceptsInput());
  EXPECT_LT(car->speedKmh(), 1.0f);
  EXPECT_NEAR(m.Player->transform().position().z, m.SpawnObject->transform().position().z, 0.05f);
}

// ------------------------------------------------------------------ stat bars, tint, choice

TEST_F(Garage, StatBarsFillFromEmptyAtOneBarPerSecondAndRestartOnAPick) {
  MainMenuManager& m = openMenu();
  // At one bar per second car 0's speed bar needs 0.3 s to reach 0.3, so it has stopped well
  // before this second is over.
  seconds(1.0);
  EXPECT_NEAR(fill(m.imageFillSpeed), 0.3f, 0.03f) << "car 0's bars at start";
  m.ChangeCar(6);  // speed 0.8, acceleration 0.75, control 0.75
  EXPECT_LT(fill(m.imageFillSpeed), 0.05f);
  seconds(0.4);
  // After 0.4 s the bar stands near 0.4, still on its way to 0.8; the centre of 0.42 and the
  // tolerance leave room for a frame or so more.
  EXPECT_NEAR(fill(m.imageFillSpeed), 0.42f, 0.03f);
  m.ChangeCar(0);  // mid-fill: the new fill replaces the running one
  seconds(1.0);
  EXPECT_NEAR(fill(m.imageFillSpeed), 0.3f, 0.03f);
  EXPECT_NEAR(fill(m.imageFillAcelerate), 0.5f, 0.03f);
  EXPECT_NEAR(fill(m.imageFillControl), 0.6f, 0.03f);
  m.ChangeCar(6);
  seconds(1.2);
  EXPECT_GE(fill(m.imageFillSpeed), 0.8f);
  // The upper bound allows the last step to land slightly past 0.8, but a bar that kept filling
  // for the whole 1.2 s would fail.
  EXPECT_LT(fill(m.imageFillSpeed), 0.83f) << "a bar stops at its target";
}

TEST_F(Garage, ATintStaysOnItsCarAcrossShowings) {
  MainMenuManager& m = openMenu();
  // Colour 1 is used below, so the list needs at least two entries.
  ASSERT_GE(m.Colors.size(), 2u);
  // Looks the body up afresh on each call, because browsing replaces the shown car and an object
  // kept from before would be the removed one.
  auto paintOf = [&]() {
    core::GameObject* body = m.Player->findChild(level::kCarBodyObjectName);
    return body->getComponent<engine::render::MeshRenderer>()->material;
  };
  m.ChangeCar(2);
  // Car 3's colour is noted before the tint so that a tint spilling over to another car would
  // show.
  const glm::vec4 otherBefore = m.CarsMAterial[3]->color();
  m.ChangeColor(1);
  EXPECT_EQ(paintOf()->color(), m.Colors[1]);
  // Compares the materials themselves and not their colours: roof and body must share one, so that
  // a single tint reaches both.
  EXPECT_EQ(m.Player->findChild("Roof")->getComponent<engine::render::MeshRenderer>()->material, paintOf())
      << "the roof is painted with the body";
  m.NextCar();
  m.PreviousCar();
  EXPECT_EQ(paintOf()->color(), m.Colors[1]) << "shown again, car 2 keeps its tint";
  EXPECT_EQ(m.CarsMAterial[3]->color(), otherBefore);
  // The size of the list is the first index past its end.
  m.ChangeColor(static_cast<int>(m.Colors.size()));
  EXPECT_EQ(paintOf()->color(), m.Colors[1]) << "no such colour: nothing";
}

TEST_F(Garage, SelectCarStoresTheShownCar) {
  Prefs::SetInt("car5", 1);
  MainMenuManager& m = openMenu();
  m.ChangeCar(5);
  m.SelectCar();
  // The default of -1 tells a missing key apart from a stored car number.
  EXPECT_EQ(Prefs::GetInt("SelectedVehicle", -1), 5);
}

// ------------------------------------------------------------------ the orbit camera

TEST(RotateCameraAngles, ClampAngleWrapsOnceThenClamps) {
  // A turn is added or removed once at most: -370 becomes -10, but -800 becomes -440 and not -80.
  // Clamping follows the wrap, so 380 within -20 to 80 first becomes 20 and is left there, while
  // 100 is cut to 80.
  struct Case {
    float angle, min, max, want;
  };
  for (const Case& c :
       {Case{-370, -400, 400, -10}, Case{370, -400, 400, 10}, Case{-800, -1000, 1000, -440}, Case{100, -20, 80, 80},
        Case{-30, -20, 80, -20}, Case{45, -20, 80, 45}, Case{380, -20, 80, 20}}) {
    EXPECT_FLOAT_EQ(RotateCamera::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
  }
}

class GarageCamera : public Garage {
 protected:
  void SetUp() override {
    Garage::SetUp();
    m = &openMenu();
    cam = m->CameraScript.get();
    // Created after the menu, on the same world, and released in TearDown() before that world
    // goes.
    events = std::make_unique<ui::EventSystem>(*world);
  }
  void TearDown() override {
    events.reset();
    Garage::TearDown();
  }
  // A drag over the open view, from the middle of the screen (no widget there).
  void drag(glm::vec2 by, int steps = 5, int pointer = 0) {
    glm::vec2 at = kOpenView;
    // The pointer is left down at the end, so a test that wants the release has to send pointerUp
    // itself.
    events->pointerDown(pointer, at);
    for (int i = 0; i < steps; ++i) {
      at += by / static_cast<float>(steps);
      events->pointerMove(pointer, at);
      // One frame for each step lets the camera take up every part of the movement; the parts add
      // up to the whole of the requested distance.
      frames(1);
    }
  }
  static constexpr glm::vec2 kOpenView{640.0f, 300.0f};

  MainMenuManager* m = nullptr;
  RotateCamera* cam = nullptr;
  std::unique_ptr<ui::EventSystem> events;
};

TEST_F(GarageCamera, OrbitsTheCarSpotByItselfAtItsDistance) {
  EXPECT_FLOAT_EQ(cam->y, 3.0f) << "the start lowers the view";
  const float x0 = cam->x;
  seconds(1.0);
  // The turn is rate x time x xSpeed x 0.02, with one second as the time.
  EXPECT_NEAR(cam->x - x0, cam->rotationSpeed * 1.0f * cam->xSpeed * 0.02f, 0.05f);
  const glm::vec3 spot = cam->target->transform().position();
  EXPECT_NEAR(glm::length(cam->transform().position() - spot), cam->distance, 0.01f);
  const glm::vec3 toSpot = glm::normalize(spot - cam->transform().position());
  // A dot product above 0.999 allows the view to be less than three degrees off the car.
  EXPECT_GT(glm::dot(toSpot, cam->transform().forward()), 0.999f) << "it looks at the car";
}

TEST_F(GarageCamera, ADragOverTheViewTurnsItAndTheRunOutEndsIt) {
  // Stops the camera's own turning, so the change in angle comes from the drag alone.
  cam->rotationSpeed = 0.0f;
  const float x0 = cam->x, y0 = cam->y;
  drag({100.0f, -40.0f});
  EXPECT_TRUE(RotateCamera::isDrag);
  EXPECT_TRUE(RotateCamera::isMousePressed);
  // Desktop: pointer axis (a tenth of the pixels) x speed x 0.02; up the screen lowers the pitch.
  EXPECT_NEAR(cam->x - x0, 100.0f * 0.1f * 100.0f * 0.02f, 0.01f);
  // Worked out, the 100 pixels across give 20 degrees of yaw, and the 40 up give -4 degrees of
  // pitch.
  EXPECT_NEAR(cam->y - y0, -40.0f * 0.1f * 50.0f * 0.02f, 0.01f);
  events->pointerUp(0, kOpenView + glm::vec2(100.0f, -40.0f));
  EXPECT_FALSE(RotateCamera::isMousePressed);
  EXPECT_FLOAT_EQ(cam->xMouseMoved, 100.0f);
  // The distance moved is kept without its sign: the drag went -40 and this reads 40.
  EXPECT_FLOAT_EQ(cam->yMouseMoved, 40.0f);
  EXPECT_TRUE(RotateCamera::isDrag) << "the run-out lets the view coast a moment";
  // Three frames are enough for the coasting to end by itself, with no further pointer event.
  frames(3);
  EXPECT_FALSE(RotateCamera::isDrag);
}

TEST_F(GarageCamera, WhatDoesNotStartOrKeepADrag) {
  struct Case {
    const char* what;
    glm::vec2 by;
    bool touchOn;
    glm::vec2 from;
  };
  // Works out to (948, 320), a point that lies on the arrow button and not on the open view.
  const glm::vec2 onNextButton = glm::vec2(1280.0f - 300.0f - 32.0f, 360.0f - 40.0f);
  for (const Case& c : {Case{"a short release ends it at once", {60.0f, 2.0f}, true, kOpenView},
                        Case{"touch off: no drag", {60.0f, 30.0f}, false, kOpenView},
                        Case{"a drag that starts on a button", {60.0f, 30.0f}, true, onNextButton}}) {
    SCOPED_TRACE(c.what);
    // The flag is static, so each case starts it from false and owes nothing to the case before.
    RotateCamera::isDrag = false;
    cam->EnableTouch = c.touchOn;
    events->pointerDown(0, c.from);
    events->pointerMove(0, c.from + c.by);
    // The camera gets one frame between move and release; the check after the release allows none,
    // so the drag has to be over at once.
    frames(1);
    events->pointerUp(0, c.from + c.by);
    EXPECT_FALSE(RotateCamera::isDrag);
  }
}

TEST_F(GarageCamera, ClosingTheGarageMidDragLetsGoOfTheView) {
  drag({60.0f, 30.0f});
  ASSERT_TRUE(RotateCamera::isDrag);
  m->MainMenuCar->setActive(false);
  // Both flags drop as soon as the garage is switched off, without waiting for a frame or a
  // release.
  EXPECT_FALSE(RotateCamera::isDrag);
  EXPECT_FALSE(RotateCamera::isMousePressed);
  // The finger lifts while the garage is closed: the view never hears it.
  events->pointerUp(0, kOpenView);
  m->MainMenuCar->setActive(true);
  // A phone numbers each new touch: the next finger must turn the view again.
  const float x0 = cam->x;
  // Uses pointer 1, because the release of pointer 0 went unheard; a view still waiting for
  // pointer 0 would not turn.
  drag({50.0f, 0.0f}, 5, 1);
  EXPECT_TRUE(RotateCamera::isDrag);
  EXPECT_GT(cam->x, x0 + 0.5f);
}

TEST_F(GarageCamera, OnAPhoneASecondFingerEndsTheDrag) {
  platform->setAndroid(true);
  cam->rotationSpeed = 0.0f;
  const float x0 = cam->x;
  // drag() tells only the event system, so the finger is also put down on the input by hand; the
  // two must agree on how many fingers touch the screen.
  input.pointerDown(0, kOpenView);
  drag({50.0f, 0.0f}, 5);
  EXPECT_TRUE(RotateCamera::isDrag);
  // 50 pixels give 50 x 100 x 0.008 = 40 degrees, where the desktop rule would give 10.
  EXPECT_NEAR(cam->x - x0, 50.0f * 100.0f * 0.008f, 0.01f) << "a phone turns by the finger's pixels";
  input.pointerDown(1, kOpenView + glm::vec2(0.0f, 100.0f));
  events->pointerDown(1, kOpenView + glm::vec2(0.0f, 100.0f));
  EXPECT_FALSE(RotateCamera::isDrag);
  // The first finger moves on while the second still rests, and that must not start the drag
  // again.
  events->pointerMove(0, kOpenView + glm::vec2(80.0f, 0.0f));
  EXPECT_FALSE(RotateCamera::isDrag) << "two fingers never turn the view";
}

// ------------------------------------------------------------------ saved car numbers

TEST(CarNumberInList, OnlyNumbersOfTheListPassAndTheRestAreCarZero) {
  // Refused numbers are logged, so the console is silenced while the table runs and switched on
  // again at the end for later tests.
  engine::core::setConsoleLogging(false);
  struct Case {
    int car, count, want;
  };
  // The last number that passes is one below the count: 17 of 18 is kept and 18 becomes 0. With an
  // empty list, 3 gives 0 as well.
  for (const Case& c : {Case{0, 18, 0}, Case{17, 18, 17}, Case{5, 18, 5}, Case{18, 18, 0}, Case{99, 18, 0},
                        Case{-1, 18, 0}, Case{3, 0, 0}}) {
    EXPECT_EQ(state::carNumberInList(c.car, c.count, "SelectedVehicle"), c.want) << c.car << " of " << c.count;
  }
  engine::core::setConsoleLogging(true);
}

}  // namespace
}  // namespace velmora::game::menu
