/*
 * Builds the stunt level scene in code: camera, light, sky, level records, car templates, sounds,
 * HUD and panels. buildGameScene first creates the manager and the HUD component, and the builders
 * then write references to what they make into those two. Buttons call back into them through
 * captured references, so both have to live as long as the canvas. The on-screen controls feed the
 * shared PlayerInput service, and the component that resets a stuck car reads its autopilot flag
 * from the same place. The focus scopes are set up last because they read panel fields the other
 * builders fill.
 */
#include "game/scenes/game_scene.h"

#include <string>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/ui/pointer_handler.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/control_settings.h"
#include "engine/vehicle/engine_sound.h"
#include "engine/vehicle/steering_wheel.h"
#include "engine/vehicle/player_input.h"
#include "game/level/build/car_template.h"
#include "game/level/build/track_builder.h"
#include "game/level/data/level_data.h"
#include "game/level/hud/animation_popup.h"
#include "game/level/hud/effect_coin.h"
#include "game/level/hud/effect_up_score.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/panels/mission_complete.h"
#include "game/level/panels/time_finished.h"
#include "game/level/player/player_script.h"
#include "game/level/player/path_follow.h"
#include "game/level/player/starting_message.h"
#include "game/level/run/ingame_manager.h"
#include "game/scenes/rate_popup_ui.h"
#include "game/scenes/ui_builder.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/sound_manager.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
namespace render = engine::render;
namespace vehicle = engine::vehicle;
using level::IngameManager;
using level::UIGamePlay;
using namespace ui_build;

namespace {

constexpr int kCoinPayoutCoins = 10;  // coins that fly on a reward payout

// A pedal or steering button: holds its input while a finger is on it, as a phone's controls do.
class DriveControl : public ui::PointerHandler {
  VELMORA_COMPONENT(DriveControl)
 public:
  enum class Axis { Throttle, Brake, SteerLeft, SteerRight };
  explicit DriveControl(Axis axis) : axis_(axis) {}
  // There is no half press: the input is 1 while held and 0 otherwise.
  void onPointerDown(const ui::PointerEvent&) override { apply(1.0f); }
  void onPointerUp(const ui::PointerEvent&) override { apply(0.0f); }

 protected:
  // A control hidden under a panel lets go, or the car would drive on by itself.
  void onDisable() override { apply(0.0f); }

 private:
  // Writes straight into the shared input state. Both steer buttons use the one steer field with
  // opposite signs, so the latest press or release decides its value.
  void apply(float v) {
    auto* input = world().service<vehicle::PlayerInput>();
    // Without the input service a press or a release has no effect.
    if (!input) return;
    switch (axis_) {
      case Axis::Throttle: input->car.throttle = v; break;
      case Axis::Brake: input->car.brake = v; break;
      case Axis::SteerLeft: input->car.steer = -v; break;
      case Axis::SteerRight: input->car.steer = v; break;
    }
  }
  Axis axis_;
};

// When the autopilot drives and the car has not moved for a while (hung on a step, on its
// roof), it presses the reset button as a player would; that costs a life like any reset.
class AutopilotReset : public core::Component {
  VELMORA_COMPONENT(AutopilotReset)
 public:
  // The car has to stay at or below kMovingKmh for this long without a break; a single faster
  // frame starts the count again.
  static constexpr float kStuckSeconds = 6.0f;
  static constexpr float kMovingKmh = 2.0f;

 protected:
  void update() override {
    auto* input = world().service<vehicle::PlayerInput>();
    auto* car = gameObject().getComponent<vehicle::CarController>();
    IngameManager* m = IngameManager::instance.get();
    // Any of these clears the count, so time spent with the timer off or after the finish is not
    // held against the car. The pointers are tested before they are used, and that order has to
    // stay.
    if (!input || !input->autopilot || !car || !m || !m->useTimer || m->GameFinished ||
        car->speedKmh() > kMovingKmh) {
      stillSeconds_ = 0.0f;
      return;
    }
    // Adds frame time, so the wait does not depend on the frame rate: at 60 frames a second it
    // takes about 360 frames.
    stillSeconds_ += world().time().deltaTime;
    if (stillSeconds_ < kStuckSeconds) return;
    // Cleared before the reset, so the car gets another full six seconds before the next one.
    stillSeconds_ = 0.0f;
    m->ResetCar();
  }

 private:
  float stillSeconds_ = 0.0f;
};

// Shows the steering wheel or the steer buttons, whichever the control scheme asks for.
class SteerSchemeView : public core::Component {
  VELMORA_COMPONENT(SteerSchemeView)
 public:
  core::Ref<core::GameObject> wheel, buttons;

 protected:
  // Checks the setting every frame, so a change in the pause panel takes effect without a message.
  // setActive is called only on a real difference, and hiding the steer buttons makes their
  // DriveControl release the steering.
  void update() override {
    const bool useWheel = vehicle::controlSettings().steeringWheelControl;
    if (auto* w = wheel.get(); w && w->activeSelf() != useWheel) w->setActive(useWheel);
    // The buttons must be in the opposite state to the wheel, so here equality is the sign that
    // something has to change: wheel wanted and buttons still active means hide them.
    if (auto* b = buttons.get(); b && b->activeSelf() == useWheel) b->setActive(!useWheel);
  }
};

// An image with zero alpha: it draws nothing but gives a point on the canvas. The anchor is a
// fraction of the parent, so the point follows the screen's size.
core::GameObject& marker(core::World& world, const std::string& name, core::GameObject& parent, glm::vec2 anchor) {
  return image(world, name, parent, {anchor, {0.5f, 0.5f}, {0, 0}, {10, 10}}, {1, 1, 1, 0}).gameObject();
}

// Returns null when there is no audio library; callers pass the result on without a test, so a
// scene can be built without sound.
engine::audio::SharedClip clip(core::World& world, const char* name) {
  auto* library = world.service<engine::audio::AudioLibrary>();
  return library ? library->load(std::string("sounds/") + name) : nullptr;
}

// --- the 3D part: camera, light, sky, the played level and the car templates

void buildWorld(core::World& world, IngameManager& m) {
  core::GameObject& cam = world.createObject("MainCamera");
  cam.addComponent<render::Camera>();
  m.chaseCamera = &cam.addComponent<vehicle::ChaseCamera>();
  // The manager gets both the camera's object and its chase component, so either can be switched
  // without looking it up.
  m.cameraObject = &cam;

  core::GameObject& sun = world.createObject("Sun");
  sun.addComponent<render::Light>();
  sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});

  core::GameObject& env = world.createObject("RenderSettings");
  auto& settings = env.addComponent<render::RenderSettings>();
  for (const std::string& sky : render::skyNames()) m.Skyboxes.push_back(render::makeSkyMaterial(sky));
  // The first sky is the starting one; without any sky the setting keeps its default.
  if (!m.Skyboxes.empty()) settings.skybox = m.Skyboxes.front();
  m.Rotateskybox = true;

  // Every level has its record; only the one played gets its track built, which keeps the load
  // of a level to the pieces it needs.
  int played = state::Prefs::GetInt(state::keys::CURRENT_LEVEL, 0);
  // An unset key reads as 0 and is caught here in the same way as a number past the last level.
  if (played < 1 || played > level::kStuntLevelCount) played = 1;  // the manager plays level 1 then
  core::GameObject& levels = world.createObject("Levels");
  m.LevlesScript.emplace_back();  // entry 0 is never played
  for (int n = 1; n <= level::kStuntLevelCount; ++n) {
    core::GameObject& root = world.createObject("Level" + std::to_string(n), &levels);
    // Applies to the played level too; this function does not activate any root.
    root.setActive(false);
    auto& record = root.addComponent<level::LevelDataScript>();
    m.LevlesScript.emplace_back(&record);
    if (n != played) continue;
    // The file is read only for the played level, after the check above has skipped the others.
    auto data = level::loadLevel(level::stuntLevelPath(world.resources().root(), n));
    if (!data) {
      // A damaged level file is refused, never played half-built: the player is told and the
      // game goes back to the menu.
      core::logError("level {} refused: {}", n, data.error);
      if (auto* platform = world.service<engine::platform::Platform>())
        platform->showNotice("Level " + std::to_string(n) + " could not be loaded.");
      world.loadScene(1);
      // Continues instead of returning, so the level list still reaches its full length and the
      // car templates below are still made.
      continue;
    }
    level::StuntTrack track = level::buildStuntLevel(world, *data, root);
    // From here the record takes over what the builder returned: places and cameras from the
    // track, limits and speeds from the level file.
    record.spawnPoint = track.spawnPoint;
    record.checkpoints = track.checkpoints;
    record.CameraPosition = track.cameraPosition;
    record.finishCameraTargetPosition = track.finishCamera;
    record.LevelTimer = data->LevelTimer;
    record.autopilotPath = track.autopilotPath;
    record.autopilotSpeedKmh = level::autopilotSpeedKmh(*data);
    // The flight over the level needs both a path in the file and a camera object to move; with
    // either one missing the level simply has no intro component.
    if (data->introPath && track.cameraPosition) {
      auto& fly = track.cameraPosition->addComponent<level::pathFollow>();
      fly.PathGroup = track.introPath;
      fly.RestartingPoint = data->introPath->RestartingPoint;
      fly.movingSpeed = data->introPath->movingSpeed;
      fly.damping = data->introPath->damping;
      fly.DistanceFrompoint = data->introPath->DistanceFrompoint;
    }
  }

  // Taken by value, since each template is renamed, rewrapped and finally moved into the manager's
  // list.
  for (core::Template tpl : level::loadCarTemplates(world.resources().root())) {
    // The player's car: tagged for the zones, driven by the keys and, when asked, the autopilot.
    auto build = tpl.build;
    tpl.name = "Player";
    // Loaded once for each template, outside the closure, so creating a car does not ask the
    // library again.
    auto hum = clip(world, "engine_hum");
    // Wraps the template's own build function. That one must run first, because the lookup of
    // CarController below would otherwise find nothing.
    tpl.build = [build, hum](core::GameObject& root) {
      if (build) build(root);
      auto& engine = root.addComponent<engine::audio::AudioSource>(hum);
      engine.loop = true;
      engine.playOnAwake = true;
      engine.setVolume(0.6f);
      root.addComponent<vehicle::EngineSound>();
      root.setTag("Player");
      // Tested because a template may lack the controller; such a car is still tagged and scripted
      // but not marked as the player's to drive.
      if (auto* car = root.getComponent<vehicle::CarController>()) car->setPlayerControlled(true);
      root.addComponent<level::PlayerScript>();
      root.addComponent<vehicle::Autopilot>();
      // Always attached, but idle until the input service's autopilot flag is on.
      root.addComponent<AutopilotReset>();
    };
    m.PlayerVehicles.push_back(std::move(tpl));
  }
}

// --- sounds

void buildSounds(core::World& world, IngameManager& m) {
  core::GameObject& audio = world.createObject("Audio");
  // Has no clip yet: the candidates are collected in listSoundBG below, and the source only gets
  // its looping set here.
  auto& music = world.createObject("BackGroundMusic", &audio).addComponent<engine::audio::AudioSource>();
  music.loop = true;
  m.BackGroundMusic = &music;
  // An entry is added even when clip() returns null, so the position of each piece of music in the
  // list stays the same.
  for (const char* name : {"music_race", "music_derby", "music_menu"}) m.listSoundBG.push_back(clip(world, name));
  m.ButtonClickSound = &world.createObject("ButtonClickSound", &audio).addComponent<engine::audio::AudioSource>(clip(world, "click"));
  m.ButtonBackSound = &world.createObject("ButtonBackSound", &audio).addComponent<engine::audio::AudioSource>(clip(world, "back"));
  core::GameObject& coins = world.createObject("SoundManager", &audio);
  auto& coinSource = coins.addComponent<engine::audio::AudioSource>(clip(world, "coin"));
  // The SoundManager sits on the same object as the coin source and is given it explicitly, not by
  // a lookup.
  coins.addComponent<state::SoundManager>().sourceCoin = &coinSource;
}

// --- the HUD and its panels

void buildPausePanel(core::World& world, core::GameObject& canvasObj, IngameManager& m) {
  // Built together with the button that opens it, because both sides need the same panel
  // reference.
  core::GameObject& pause = panel(world, "PausePanel", canvasObj);
  core::GameObject& card = *pause.findChild("Card");
  text(world, "PauseTitle", card, "PAUSED", 44, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -24}, {600, 60}});
  // The manager has no field for this panel set here; each callback carries the Ref and passes the
  // panel along when it is clicked.
  core::Ref<core::GameObject> panelRef(&pause);
  button(world, "ResumeButton", card, "RESUME", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {320, 64}}, "ResumeButton",
         [&m, panelRef] { m.ResumeButton(panelRef.get()); });
  // Restart and menu buttons exist on three panels. The suffix after the @ keeps their object
  // names apart, while the action name stays the same for all.
  button(world, "RestartLevel@PausePanel", card, "RESTART", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-170, 10}, {300, 60}},
         "RestartLevel", [&m] { m.RestartLevel(); });
  button(world, "modeSelectionClick@PausePanel", card, "MENU", {{0.5f, 0.5f}, {0.5f, 0.5f}, {170, 10}, {300, 60}},
         "modeSelectionClick", [&m] { m.modeSelectionClick(); });
  // The three control schemes and the sound switch.
  m.ButtonsControlIMG = button(world, "ButtonsControlIMG", card, "BUTTONS", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-230, 110}, {210, 56}},
                                "SetButtonControls", [&m] { m.SetButtonControls(); }).gameObject().getComponent<ui::Image>();
  // What is kept is the button's Image, not the button, so the manager can change the look of the
  // chosen scheme.
  m.SteeringControlsIMG = button(world, "SteeringControlsIMG", card, "WHEEL", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 110}, {210, 56}},
                                  "SetSteeringControls", [&m] { m.SetSteeringControls(); }).gameObject().getComponent<ui::Image>();
  m.TiltControlsIMG = button(world, "TiltControlsIMG", card, "TILT", {{0.5f, 0.0f}, {0.5f, 0.0f}, {230, 110}, {210, 56}},
                              "SettiltControls", [&m] { m.SettiltControls(); }).gameObject().getComponent<ui::Image>();
  ui::Button& sound = button(world, "ControlSound", card, "", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 30}, {120, 56}},
                             "ControlSound", [&m] { m.ControlSound(); });
  // Both captions fill the same rectangle of the button and are created active, so one of them has
  // to be hidden for the other to be readable.
  m.ImgSoundOn = &text(world, "ImgSoundOn", sound.gameObject(), "SOUND ON", 22, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 56}}).gameObject();
  m.ImgSoundOff = &text(world, "ImgSoundOff", sound.gameObject(), "SOUND OFF", 22, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 56}}).gameObject();
  // Done here and not in addFocusScopes, which works from manager and HUD fields and has none for
  // this panel.
  focusScope(&pause, "ResumeButton");
  pause.setActive(false);

  // A child of the canvas and not of the panel, since it has to be reachable while the panel is
  // hidden.
  button(world, "PauseButton", canvasObj, "II", {{1, 1}, {1, 1}, {-20, -20}, {80, 80}}, "PauseButton",
         [&m, panelRef] { m.PauseButton(panelRef.get()); });
}

// The panel works in two steps that share its lower edge. buttonBot1 offers the reward, plain or
// for a video; buttonBot2 offers next, retry and menu and starts hidden. The rows overlap, so the
// second must only be shown once the first is gone.
void buildCompletePanel(core::World& world, core::GameObject& canvasObj, IngameManager& m) {
  core::GameObject& done = panel(world, "MissionCompletePanel", canvasObj, {820, 520});
  m.MissionCompletePanel = &done;
  core::GameObject& card = *done.findChild("Card");
  text(world, "CompleteTitle", card, "LEVEL COMPLETE!", 46, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -24}, {700, 64}});
  text(world, "RewardLabel", card, "REWARD", 26, {{0.5f, 1.0f}, {0.5f, 1.0f}, {-160, -110}, {300, 40}});
  m.currentPoints = &text(world, "currentPoints", card, "0", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {-160, -160}, {300, 56}});
  text(world, "TotalLabel", card, "COINS", 26, {{0.5f, 1.0f}, {0.5f, 1.0f}, {160, -110}, {300, 40}});
  m.TotalPoints = &text(world, "TotalPoints", card, "0", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {160, -160}, {300, 56}});

  core::GameObject& rowReward = group(world, "buttonBot1", card);
  m.buttonBot1 = &rowReward;
  button(world, "CollectReward", rowReward, "COLLECT", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-180, 60}, {300, 72}}, "CollectReward",
         [&m] { m.CollectReward(); });
  // Its caption is left empty because the text added next shows the amount in the same rectangle.
  ui::Button& triple = button(world, "WatchAdsX2Reward", rowReward, "", {{0.5f, 0.0f}, {0.5f, 0.0f}, {180, 60}, {300, 72}},
                              "WatchAdsX2Reward", [&m] { m.WatchAdsX2Reward(); }, kVideoButtonColour);
  m.txtPointsX3 = &text(world, "txtPointsX3", triple.gameObject(), "0", 30, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 72}});

  core::GameObject& rowAfter = group(world, "buttonBot2", card);
  m.buttonBot2 = &rowAfter;
  m.NextBTN = &button(world, "NextBTN", rowAfter, "NEXT", {{0.5f, 0.0f}, {0.5f, 0.0f}, {220, 60}, {220, 72}}, "NextLevel",
                      [&m] { m.NextLevel(); }).gameObject();
  button(world, "RestartLevel@MissionCompletePanel", rowAfter, "RETRY", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {200, 72}},
         "RestartLevel", [&m] { m.RestartLevel(); });
  button(world, "modeSelectionClick@MissionCompletePanel", rowAfter, "MENU", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-220, 60}, {200, 72}},
         "modeSelectionClick", [&m] { m.modeSelectionClick(); });
  // Only the second row is hidden here, so the panel opens with the reward choice.
  rowAfter.setActive(false);

  // The countdown that tempts the player towards the tripled reward.
  auto& countdown = done.addComponent<level::MissionComplete>();
  // Shares the video button's x of 180 and spans 118 to 182 in height, so the clock straddles that
  // button's upper edge at 132.
  countdown.imageTime = &image(world, "imageTime", card, {{0.5f, 0.0f}, {0.5f, 0.5f}, {180, 150}, {64, 64}}, kVideoButtonColour).gameObject();
  // A child of the clock image, so hiding the clock takes the number with it.
  countdown.txtCountDown = &text(world, "txtCountDown", *countdown.imageTime, "5", 34, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}});
  countdown.imageHand = &image(world, "imageHand", card, {{0.5f, 0.0f}, {0.5f, 0.5f}, {300, 40}, {56, 56}}, {1, 0.9f, 0.7f, 1}).gameObject();
  // Belongs to the reward row and disappears with it. It runs the same CollectReward as the
  // COLLECT button, so declining the video still pays the plain reward. The pivot at its top edge
  // lets it hang just below the row.
  countdown.btnCancel = &button(world, "btnCancel@MissionCompletePanel", rowReward, "NO THANKS",
                                {{0.5f, 0.0f}, {0.5f, 1.0f}, {0, 0}, {220, 40}}, "CollectReward", [&m] { m.CollectReward(); },
                                {0.3f, 0.3f, 0.35f, 1}).gameObject();
  done.setActive(false);
}

// Makes four panels that end or interrupt a run: failed, time up, out of lives, and the offer of
// lives. The first two are stored in the manager and the last two in the HUD component, and each
// one's extra buttons call the side that holds it. All four start hidden.
void buildFailAndTimePanels(core::World& world, core::GameObject& canvasObj, IngameManager& m, UIGamePlay& hud) {
  core::GameObject& fail = panel(world, "MissionFailPanel", canvasObj, {700, 400});
  m.MissionFailPanel = &fail;
  core::GameObject& failCard = *fail.findChild("Card");
  text(world, "FailTitle", failCard, "LEVEL FAILED", 46, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {600, 64}});
  button(world, "RestartLevel@MissionFailPanel", failCard, "RETRY", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-150, 60}, {260, 72}},
         "RestartLevel", [&m] { m.RestartLevel(); });
  button(world, "modeSelectionClick@MissionFailPanel", failCard, "MENU", {{0.5f, 0.0f}, {0.5f, 0.0f}, {150, 60}, {260, 72}},
         "modeSelectionClick", [&m] { m.modeSelectionClick(); });
  fail.setActive(false);

  core::GameObject& timeUp = panel(world, "timeFinishedPanel", canvasObj, {700, 420});
  m.timeFinishedPanel = &timeUp;
  core::GameObject& timeCard = *timeUp.findChild("Card");
  text(world, "TimeUpTitle", timeCard, "TIME UP!", 46, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {600, 64}});
  button(world, "ExtraTimeBTN", timeCard, "+60 SECONDS", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {360, 80}}, "ExtraTimeBTN",
         [&m] { m.ExtraTimeBTN(); }, kVideoButtonColour);
  // The same countdown component serves the time panel and the lives panel; each instance is given
  // its own number and its own give-up button.
  auto& timeCountdown = timeUp.addComponent<level::TimeFinished>();
  timeCountdown.txtCountDown = &text(world, "txtCountDown@timeFinishedPanel", timeCard, "5", 40,
                                     {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -100}, {100, 56}});
  // Copies of these handles go into the give-up callback, which may run long after the local
  // references are gone.
  core::Ref<core::GameObject> failRef(&fail), timeRef(&timeUp);
  timeCountdown.btnCancel = &button(world, "LevelFail@timeFinishedPanel", timeCard, "GIVE UP",
                                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {240, 60}}, "LevelFail",
                                    [&m, failRef, timeRef] {
                                      // The manager records the failure first, and only then are
                                      // the panels exchanged, so the fail panel is the one left
                                      // showing. Each handle is tested, so a panel that no longer
                                      // exists is skipped.
                                      m.LevelFail();
                                      if (timeRef) timeRef->setActive(false);
                                      if (failRef) failRef->setActive(true);
                                    },
                                    {0.3f, 0.3f, 0.35f, 1}).gameObject();
  timeUp.setActive(false);

  // Out of lives: six more for a video, or give up.
  core::GameObject& lives = panel(world, "popLives", canvasObj, {700, 420});
  // Held by the HUD component, not the manager, so this panel's buttons call hud.
  hud.popLives = &lives;
  core::GameObject& livesCard = *lives.findChild("Card");
  text(world, "LivesTitle", livesCard, "OUT OF LIVES", 46, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {600, 64}});
  button(world, "ExtraLifeBTN", livesCard, "+6 LIVES", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {360, 80}}, "ExtraLifeBTN",
         [&hud] { hud.ExtraLifeBTN(); }, kVideoButtonColour);
  auto& livesCountdown = lives.addComponent<level::TimeFinished>();
  livesCountdown.txtCountDown = &text(world, "txtCountDown@popLives", livesCard, "5", 40,
                                      {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -100}, {100, 56}});
  // Giving up here goes through the HUD's own LevelFail, which gets no panel handles; the time
  // panel's button above swaps its panels itself.
  livesCountdown.btnCancel = &button(world, "LevelFail@popLives", livesCard, "GIVE UP",
                                     {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {240, 60}}, "LevelFail",
                                     [&hud] { hud.LevelFail(); }, {0.3f, 0.3f, 0.35f, 1}).gameObject();
  lives.setActive(false);

  // A calmer version of the same offer: it has no countdown, and a CLOSE button instead of giving
  // up the level.
  core::GameObject& offer = panel(world, "popLiveButton", canvasObj, {640, 360});
  hud.popLiveButton = &offer;
  core::GameObject& offerCard = *offer.findChild("Card");
  text(world, "OfferTitle", offerCard, "NO LIVES LEFT", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {560, 56}});
  button(world, "ExtraLifeBTN@popLiveButton", offerCard, "+6 LIVES", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 76}},
         "ExtraLifeBTN", [&hud] { hud.ExtraLifeBTN(); }, kVideoButtonColour);
  button(world, "HintPopupGetLive", offerCard, "CLOSE", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 36}, {220, 56}},
         "HintPopupGetLive", [&hud] { hud.HintPopupGetLive(); }, {0.3f, 0.3f, 0.35f, 1});
  offer.setActive(false);
}

// These panels are mostly notices laid over the run. Those a later caller has to open are stored
// in a field and hidden; the starting hint and the loading screen are left as panel() makes them.
void buildPopups(core::World& world, core::GameObject& canvasObj, IngameManager& m, UIGamePlay& hud) {
  // Built by a separate function, but its result matters here: addFocusScopes later reads
  // hud.popRate.
  buildRatePopup(world, canvasObj, hud);

  core::GameObject& carNotice = panel(world, "popNotiUnlockCar", canvasObj, {700, 380});
  hud.popNotiUnlockCar = &carNotice;
  core::GameObject& carCard = *carNotice.findChild("Card");
  text(world, "NoticeText", carCard, "UNLOCK A BETTER CAR FOR THE NEXT LEVEL!", 28, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -50}, {660, 50}});
  button(world, "HintPopNotiUnlockCar", carCard, "GO TO GARAGE", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 50}, {320, 72}},
         "HintPopNotiUnlockCar", [&hud] { hud.HintPopNotiUnlockCar(); });
  carNotice.setActive(false);

  // Makes one message box with an OK button and stores it in the two fields passed by reference.
  // The text starts empty, so it has to be filled before the box is shown.
  auto dialog = [&](const std::string& name, core::Ref<core::GameObject>& field, core::Ref<ui::Text>& textField) {
    core::GameObject& d = panel(world, name, canvasObj, {760, 340});
    field = &d;
    core::GameObject& card = *d.findChild("Card");
    // The text object's name depends on the dialogue's name, and anything other than modeDialogue
    // gets oldcarText; a third dialogue would need a case of its own.
    textField = &text(world, name == "modeDialogue" ? "textUnlockMode" : "oldcarText", card, "", 30,
                      {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {700, 120}});
    // Captured by value, because d is a local of this lambda and the button is pressed long after
    // it has returned.
    core::Ref<core::GameObject> self(&d);
    // The name is put together from the panel's name, and addFocusScopes spells out the same
    // result, for example DeactivatePanel@modeDialogue; change both together.
    button(world, "DeactivatePanel@" + name, card, "OK", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {200, 64}}, "DeactivatePanel",
           [&m, self] { m.DeactivatePanel(self.get()); }, kButtonColour, name);
    d.setActive(false);
  };
  dialog("modeDialogue", m.modeDialogue, m.textUnlockMode);
  dialog("oldCarShowDialogue", m.oldCarShowDialogue, m.oldcarText);

  core::GameObject& own = panel(world, "ownAd", canvasObj, {600, 320});
  m.ownAd = &own;
  core::GameObject& ownCard = *own.findChild("Card");
  text(world, "OwnAdText", ownCard, "MORE STUNTS IN THE GARAGE: NEW CARS EVERY WEEK", 26, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {560, 90}});
  button(world, "ownadClick", ownCard, "SEE CARS", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-110, 40}, {200, 60}}, "ownadClick",
         [&m] { m.ownadClick(); });
  button(world, "ownadCloseClick", ownCard, "CLOSE", {{0.5f, 0.0f}, {0.5f, 0.0f}, {110, 40}, {200, 60}}, "ownadCloseClick",
         [&m] { m.ownadCloseClick(); }, {0.3f, 0.3f, 0.35f, 1});
  own.setActive(false);

  // The hint shown at the start of a level, over the intro view.
  core::GameObject& hint = panel(world, "StartingMessage", canvasObj, {640, 300});
  core::GameObject& hintCard = *hint.findChild("Card");
  text(world, "HintText", hintCard, "REACH THE FINISH BEFORE THE TIME RUNS OUT!", 28, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {600, 90}});
  auto& message = hint.addComponent<level::StartingMessage>();
  core::Ref<core::GameObject> hintRef(&hint);
  // The tips button works on the component and the OK button on the panel, hence two handles; this
  // one is tested again at the click.
  core::Ref<level::StartingMessage> messageRef(&message);
  message.btnGotit = &button(world, "btnGotit", hintCard, "GOT IT", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-120, 40}, {200, 60}},
                            "DeactivatePanel", [&m, hintRef] { m.DeactivatePanel(hintRef.get()); }, kButtonColour,
                            "StartingMessage").gameObject();
  message.btnAds = &button(world, "btnAds", hintCard, "MORE TIPS", {{0.5f, 0.0f}, {0.5f, 0.0f}, {120, 40}, {200, 60}},
                           "HintBtnAds", [messageRef] { if (auto* s = messageRef.get()) s->HintBtnAds(); },
                           kVideoButtonColour).gameObject();

  // The hint is not stored in any manager field, so its scope has to be set here, like that of the
  // pause panel.
  focusScope(&hint, "btnGotit");

  // Not hidden after it is built, unlike most panels here, so its first state is the one panel()
  // gives it.
  core::GameObject& loading = panel(world, "loadingScreen", canvasObj, {500, 160});
  m.loadingScreen = &loading;
  text(world, "LoadingText", *loading.findChild("Card"), "LOADING...", 40, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 60}});
}

// Creates what stays on screen during the drive. Displays are stored in the manager or the HUD
// component so they can be updated, and the touch controls and tool buttons are gathered in two
// groups that can each be switched as one.
void buildHud(core::World& world, core::GameObject& canvasObj, IngameManager& m, UIGamePlay& hud) {
  m.TimeShow = &text(world, "TimeShow", canvasObj, "00:00", 44, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -16}, {300, 60}});
  image(world, "LivesIcon", canvasObj, {{0, 1}, {0, 1}, {20, -20}, {56, 56}}, kWhite, "Icons/heart");
  hud.text_Lives = &text(world, "text_Lives", canvasObj, "5", 40, {{0, 1}, {0, 1}, {86, -20}, {100, 56}}, ui::TextAlignment::Left);
  soundSwitch(world, canvasObj, {{0, 1}, {0, 1}, {190, -20}, {56, 56}});
  image(world, "CoinIcon", canvasObj, {{1, 1}, {1, 1}, {-300, -20}, {56, 56}}, kWhite, "Icons/coin");
  hud.textPointsGamePlay = &text(world, "textPointsGamePlay", canvasObj, "0", 40, {{1, 1}, {1, 1}, {-120, -20}, {170, 56}}, ui::TextAlignment::Left);
  // Placed on the same object as the counter's text, as with the total below, so each counter has
  // an effect of its own.
  hud.textPointsGamePlay->gameObject().addComponent<level::EffectUpScore>();
  hud.TotalCoins = &text(world, "TotalCoins", canvasObj, "", 30, {{1, 1}, {1, 1}, {-120, -84}, {170, 40}}, ui::TextAlignment::Left);
  hud.TotalCoins->gameObject().addComponent<level::EffectUpScore>();

  // The coin that flies to the counter on a pick-up, and the payout coins of a reward.
  hud.coinAnimUI = &image(world, "coinAnimUI", canvasObj, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48}}, kWhite, "Icons/coin").gameObject();
  hud.coinAnimUI->setActive(false);
  // Start, middle and end of the pick-up coin's way: from below the centre at (0.5, 0.4), out to
  // the right, and up to (0.78, 0.95) beside the coin counter.
  hud.posStartAnimCoin = &marker(world, "posStartAnimCoin", canvasObj, {0.5f, 0.4f});
  hud.posMidAnimCoin = &marker(world, "posMidAnimCoin", canvasObj, {0.7f, 0.7f});
  hud.posEndAnimCoin = &marker(world, "posEndAnimCoin", canvasObj, {0.78f, 0.95f});
  // Two starting points, left and right of the middle, for the payout coins.
  hud.posStartEffCoin.emplace_back(&marker(world, "posStartEffCoin0", canvasObj, {0.4f, 0.25f}));
  hud.posStartEffCoin.emplace_back(&marker(world, "posStartEffCoin1", canvasObj, {0.6f, 0.25f}));
  // The payout coins are made once and kept hidden, so a reward reuses these ten and creates
  // nothing during play.
  for (int i = 0; i < kCoinPayoutCoins; ++i) {
    core::GameObject& c = image(world, "effcoin" + std::to_string(i), canvasObj, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}},
                                kWhite, "Icons/coin").gameObject();
    hud.effcoin.emplace_back(&c.addComponent<level::EffectCoin>());
    c.setActive(false);
  }
  // Covers the whole 1280 by 720 layout, so it must stay hidden until it is wanted.
  hud.effCrack = &image(world, "effCrack", canvasObj, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720}}, kWhite, "Icons/crack").gameObject();
  hud.effCrack->setActive(false);

  // Driving controls: hidden while a panel is up.
  core::GameObject& controls = group(world, "Controls", canvasObj);
  // Makes one touch control: a faint image that takes the finger, a caption over its full size,
  // and a DriveControl on the image's own object.
  auto pad = [&](core::GameObject& parent, const std::string& name, const char* caption, Place place,
                 DriveControl::Axis axis) {
    ui::Image& img = image(world, name, parent, place, {1, 1, 1, 0.35f});
    text(world, "Caption", img.gameObject(), caption, 34, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, place.size});
    img.gameObject().addComponent<DriveControl>(axis);
  };
  // The two steer buttons get a group of their own, so that SteerSchemeView can switch them with
  // one call while the pedals stay.
  core::GameObject& steerButtons = group(world, "SteerButtons", controls);
  pad(steerButtons, "SteerLeft", "<", {{0, 0}, {0, 0}, {30, 30}, {150, 150}}, DriveControl::Axis::SteerLeft);
  pad(steerButtons, "SteerRight", ">", {{0, 0}, {0, 0}, {200, 30}, {150, 150}}, DriveControl::Axis::SteerRight);
  // Occupies the same lower left corner as the steer buttons, x 40 to 300 against 30 to 350, which
  // is why only one of the two may be visible.
  ui::Image& wheel = image(world, "SteeringWheel", controls, {{0, 0}, {0, 0}, {40, 30}, {260, 260}}, {1, 1, 1, 0.85f},
                           "Icons/steering_wheel");
  wheel.gameObject().addComponent<vehicle::SteeringWheel>();
  // Sits on the parent and not on the wheel or the buttons: on one of those it would be hidden
  // along with it and could not bring it back.
  auto& view = controls.addComponent<SteerSchemeView>();
  view.wheel = &wheel.gameObject();
  view.buttons = &steerButtons;
  pad(controls, "Brake", "BRAKE", {{1, 0}, {1, 0}, {-200, 30}, {150, 150}}, DriveControl::Axis::Brake);
  pad(controls, "Throttle", "GO", {{1, 0}, {1, 0}, {-30, 30}, {150, 180}}, DriveControl::Axis::Throttle);
  // Hiding this group also disables every DriveControl in it, which lets go of the throttle, brake
  // and steering.
  m.OptionalItems.emplace_back(&controls);
  core::GameObject& tools = group(world, "DriveTools", canvasObj);
  button(world, "ResetCar", tools, "RESET", {{0, 1}, {0, 1}, {20, -100}, {150, 56}}, "ResetCar", [&m] { m.ResetCar(); });
  button(world, "camAngleChange", tools, "VIEW", {{1, 1}, {1, 1}, {-120, -100}, {120, 56}}, "camAngleChange",
         [&m] { m.camAngleChange(); });
  // A second entry in the same list, so the reset and view buttons are switched together with the
  // driving controls.
  m.OptionalItems.emplace_back(&tools);

  m.SkipButton = &button(world, "SkipButton", canvasObj, "SKIP", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {260, 76}}, "SkipBtn",
                         [&m] { m.SkipBtn(); }).gameObject();
  // Hidden from the start; the manager keeps the object, not the button, in order to show it.
  m.SkipButton->setActive(false);

  core::GameObject& tutorial = text(world, "tutoObjects", canvasObj, "HOLD GO TO DRIVE, STEER WITH < AND >", 30,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 140}, {900, 50}}).gameObject();
  tutorial.setActive(false);
  // A list with a single entry here; further hints can be added without changing the manager's
  // side.
  m.tutoObjects.emplace_back(&tutorial);
}

// Keyboard and pad focus inside the panel in front; Escape closes those that can be closed.
void addFocusScopes(IngameManager& m, UIGamePlay& hud) {
  // With no second argument a panel names no closing button, so Escape does not dismiss it; the
  // player has to choose one of its buttons, or wait in the case of the loading screen.
  focusScope(m.MissionCompletePanel.get());
  focusScope(m.MissionFailPanel.get());
  focusScope(m.timeFinishedPanel.get());
  focusScope(m.loadingScreen.get());
  // The second argument is the object name of the button that closes the panel and must match the
  // name it was created with.
  focusScope(m.modeDialogue.get(), "DeactivatePanel@modeDialogue");
  focusScope(m.oldCarShowDialogue.get(), "DeactivatePanel@oldCarShowDialogue");
  focusScope(m.ownAd.get(), "ownadCloseClick");
  focusScope(hud.popLives.get());
  focusScope(hud.popLiveButton.get(), "HintPopupGetLive");
  // This button is created by buildRatePopup, so a change of its name there has to be repeated
  // here.
  focusScope(hud.popRate.get(), "HintPopRate");
  focusScope(hud.popNotiUnlockCar.get());
}

}  // namespace

void buildGameScene(core::World& world) {
  // The manager and the HUD component live on objects of their own outside the canvas, and exist
  // before any builder runs because every builder writes into them.
  core::GameObject& managerObj = world.createObject("IngameManager");
  auto& m = managerObj.addComponent<IngameManager>();
  core::GameObject& hudObj = world.createObject("UIGamePlay");
  auto& hud = hudObj.addComponent<UIGamePlay>();

  // Uses no widget, so it can run before the canvas exists.
  buildWorld(world, m);
  buildSounds(world, m);

  core::GameObject& canvasObj = canvas(world, "Canvas");
  // The HUD goes onto the canvas before the panels, so that panels created later lie over it.
  buildHud(world, canvasObj, m, hud);
  buildPausePanel(world, canvasObj, m);
  buildCompletePanel(world, canvasObj, m);
  buildFailAndTimePanels(world, canvasObj, m, hud);
  buildPopups(world, canvasObj, m, hud);
  // Must stay last: it takes the panels from fields that are only filled by the calls above.
  addFocusScopes(m, hud);
}

// Only hands over the builder; the scene itself is made when it is loaded.
void registerGameScene(core::World& world) { world.scenes().add(kGameScene, kGameBuildIndex, buildGameScene); }

}  // namespace velmora::game::scenes
