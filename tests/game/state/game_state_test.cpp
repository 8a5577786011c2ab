/*
 * Exercises the game's saved state and its shared objects on real components, in a small world
 * whose store is on disk in a folder of the test's own. The fixture opens the store, builds the
 * world and platform over it and hands both to the world as plain pointers; a test then adds
 * components, steps frames and reads the outcome from the store, the audio mixer or the captured
 * log. Instances, the sound switch and the mission hook are statics that outlive a world, so tests
 * set them to a known value or clear them. Sound tests lend the world a local mixer and must
 * withdraw it before they return.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "game/state/audio_control.h"
#include "game/state/buttong_sound_control.h"
#include "game/state/game_manager.h"
#include "game/state/prefs.h"
#include "game/state/singleton.h"
#include "game/state/sound_manager.h"

namespace velmora::game::state {
namespace {

namespace core = engine::core;
namespace fs = std::filesystem;

// A world with a store in a fresh folder and a platform on the world's real clock.
class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setConsoleLogging(false);
    // The process id and the test's name keep tests that run side by side out of one another's
    // store.
    dir = fs::temp_directory_path() / ("velmora_state_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "Flags");
    // These files hold only the word "png", so the flag tests can compare paths and tell whether a
    // file is there, but no picture can be decoded from them.
    std::ofstream(dir / "assets" / "Flags" / "us_64.png") << "png";
    std::ofstream(dir / "assets" / "Flags" / "fr_64.png") << "png";
    std::ofstream(dir / "assets" / "NameCar.txt") << "Ana,Bo,";
    store = engine::store::Store::open(dir / "data");
    world = std::make_unique<core::World>(dir / "assets", 3);
    // The clock reads the world through a plain pointer, so nothing may ask the platform for real
    // time once the world is gone.
    platform =
        std::make_unique<engine::platform::Platform>([w = world.get()] { return w->time().realtimeSinceStartup; });
    platform->setClock(1767225600);  // 2026-01-01T00:00:00
    world->provide<engine::store::Store>(store.get());
    world->provide<engine::platform::Platform>(platform.get());
    // A manager left by an earlier test would make this test's first manager look like a second
    // copy.
    GameManager::instance = nullptr;
  }
  void TearDown() override {
    // The world goes first because it holds a plain pointer to the store; the store closes before
    // its folder is deleted.
    world.reset();
    store.reset();
    fs::remove_all(dir);
    core::setConsoleLogging(true);
  }

  // Adds a manager without running a frame. Tests that need what it loads, such as the list of
  // names, run one frame afterwards; the country codes need none.
  GameManager& addManager(const char* name = "GameManager") {
    core::World::BuildScope scope(*world);
    return world->createObject(name).addComponent<GameManager>();
  }

  fs::path dir;
  std::unique_ptr<engine::store::Store> store;
  std::unique_ptr<core::World> world;
  std::unique_ptr<engine::platform::Platform> platform;
};

TEST_F(GameStateTest, SecondManagerFromASceneRemovesItselfBeforeItsStart) {
  GameManager& first = addManager();
  world->runFrame();
  world->scenes().add("WithCopy", 2, [](core::World& w) { w.createObject("CopyHolder").addComponent<GameManager>(); });
  // Drops what the first manager logged in its own first frame, so a line with "YourCountry" found
  // below could only come from after the load.
  core::clearLogCapture();
  world->loadScene("WithCopy");
  // The first frame builds the scene and the second is where a surviving copy would start, so both
  // must pass before its absence proves anything.
  world->runFrame();
  world->runFrame();
  EXPECT_EQ(GameManager::instance.get(), &first);
  EXPECT_EQ(world->findObjectIncludingInactive("CopyHolder"), nullptr);
  EXPECT_NE(world->findObject("GameManager"), nullptr) << "the first survives the load";
  for (const auto& line : core::capturedLogLines()) EXPECT_EQ(line.find("YourCountry"), std::string::npos) << line;
}

TEST_F(GameStateTest, CountryCodes) {
  GameManager& gm = addManager();
  // Indices outside the table, such as -1 and 999, must give "us" rather than fail. The codes are
  // pinned exactly as returned, "fu" and "sp" included, because a code becomes part of a flag's
  // file name: "fr" leads to Flags/fr_64.
  const std::pair<int, const char*> cases[] = {{0, "za"},  {2, "us"},  {4, "bj"},  {7, "hk"},  {12, "fu"}, {16, "us"},
                                               {31, "sp"}, {41, "cn"}, {42, "us"}, {43, "us"}, {-1, "us"}, {999, "us"}};
  for (auto [language, code] : cases) EXPECT_EQ(gm.ToCountryCode(language), code) << language;
}

TEST_F(GameStateTest, FlagPicturesFallBackToUs) {
  GameManager& gm = addManager();
  world->runFrame();
  gm.YourCountry = "fr";
  EXPECT_EQ(gm.GetYouSprite().path, "Flags/fr_64");
  // No bj picture was written in SetUp, so the lookup falls back to us and logs "null". The log is
  // cleared first so that its last line belongs to this call.
  gm.YourCountry = "bj";
  core::clearLogCapture();
  EXPECT_EQ(gm.GetYouSprite().path, "Flags/us_64");
  ASSERT_FALSE(core::capturedLogLines().empty());
  EXPECT_EQ(core::capturedLogLines().back(), "null");
  // Only us and fr exist here: every random flag is one of them, and us comes up most.
  for (int i = 0; i < 200; ++i) {
    const std::string p = gm.GetRandomSprite().path;
    ASSERT_TRUE(p == "Flags/us_64" || p == "Flags/fr_64") << p;
  }
}

TEST_F(GameStateTest, NamesKeepEmptyPieceOfTrailingComma) {
  GameManager& gm = addManager();
  world->runFrame();
  EXPECT_EQ(gm.listNameAICar, (std::vector<std::string>{"Ana", "Bo", ""}));
  bool sawEmpty = false;
  // If the three names are equally likely, 100 draws miss the empty one with a chance of
  // (2/3)^100, about 10^-18, so this does not fail by bad luck.
  for (int i = 0; i < 100; ++i) sawEmpty |= gm.GetRandomName().empty();
  EXPECT_TRUE(sawEmpty);
}

TEST_F(GameStateTest, CountersWriteThroughAndResetBigBonusRestartsOnce) {
  GameManager& gm = addManager();
  world->runFrame();
  int checks = 0;
  GameManager::missionCheck = [&] { ++checks; };
  gm.IncreaseCountWatchAds();
  gm.IncreaseCountWinGame();
  gm.IncreaseCountWinGame();
  // The hook is static and captures the local counter by reference, so it must be cleared before
  // this test returns. One ad and two wins gave a single check, which fits a call made by the ad
  // alone.
  GameManager::missionCheck = nullptr;
  EXPECT_EQ(store->getInt("CountWatchAds"), 1);
  EXPECT_EQ(store->getInt("CountWinGame"), 2);
  EXPECT_EQ(checks, 1);
  // The counts fit frames of a sixtieth of a second: 250 frames are about 4.2 seconds, giving one
  // count at the start and four more, 5 in all.
  for (int i = 0; i < 250; ++i) world->runFrame();
  EXPECT_EQ(gm.currentTimeBigBonus, 5) << "started on the first frame, one per second since";
  gm.ResetTimeBigBonus();
  EXPECT_EQ(gm.currentTimeBigBonus, 0);
  // About 1.7 seconds: one count at once and one a second later make 2. An old countdown still
  // running beside the new one would push it higher.
  for (int i = 0; i < 100; ++i) world->runFrame();
  EXPECT_EQ(gm.currentTimeBigBonus, 2) << "one countdown, not two";
}

// Saved counts stop at the top of the int range: a saved 2147483000 plus a video's coins is a
// full purse, not a negative one (which would take every coin).
TEST_F(GameStateTest, SavedCountsHoldAtTheEndsOfTheRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    int value, amount, sum;
  } cases[] = {{2147483000, 1000, kMax}, {kMax, 1, kMax}, {kMax - 5, 5, kMax}, {10, -3, 7},
               {kMin, -1, kMin},         {0, kMax, kMax}};
  // Each case goes through the bare sum and through the saved count, and the store is read back,
  // so the returned and the written values cannot drift apart. For example, kMax - 5 plus 5 lands
  // exactly on the limit, while 2147483000 plus 1000 would pass it and is held there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(saturatingAdd(c.value, c.amount), c.sum);
    store->setInt("TotalPoints", c.value);
    EXPECT_EQ(Prefs::AddInt("TotalPoints", c.amount), c.sum);
    EXPECT_EQ(store->getInt("TotalPoints"), c.sum);
  }
  EXPECT_EQ(Prefs::AddInt("CountAdsUnlockCar3", 1), 1) << "absent counts start at 0";

  GameManager& gm = addManager();
  world->runFrame();
  // As loaded from a store that holds the largest counts.
  gm.countWatchAds = kMax;
  gm.countWinGame = kMax;
  // A plain increment of kMax would overflow a signed int, which is undefined; the counters have
  // to hold at the limit and still write it to the store.
  gm.IncreaseCountWatchAds();
  gm.IncreaseCountWinGame();
  EXPECT_EQ(store->getInt("CountWatchAds"), kMax);
  EXPECT_EQ(store->getInt("CountWinGame"), kMax);
}

// --- singleton bases

class Music : public SingletonDontDestroyMono<Music> {
  VELMORA_COMPONENT(Music)
};
class Hud : public SingletonMono<Hud> {
  VELMORA_COMPONENT(Hud)
};
class Vibration : public SingletonDontDestroyMonoAuto<Vibration> {
  VELMORA_COMPONENT(Vibration)
};
struct Settings {
  // Counts constructions, so a count of 1 after two calls to Instance() shows that both got the
  // same object.
  int made = ++count;
  static inline int count = 0;
};
class SettingsHolder : public Singleton<Settings> {};

TEST_F(GameStateTest, SingletonBases) {
  EXPECT_EQ(&SettingsHolder::Instance(), &SettingsHolder::Instance());
  EXPECT_EQ(Settings::count, 1);

  EXPECT_EQ(Hud::Instance(), nullptr) << "none in the scene";
  // The null answer just before must not be remembered, or this later Hud would never be found.
  Hud& hud = world->createObject("Hud").addComponent<Hud>();
  EXPECT_EQ(Hud::Instance(), &hud) << "asks again on the next call";

  Music& music = world->createObject("Music").addComponent<Music>();
  EXPECT_EQ(Music::instance.get(), &music);
  core::GameObject& copy = world->createObject("MusicCopy");
  copy.addComponent<Music>();
  EXPECT_TRUE(copy.isDestroyed()) << "a second copy is removed at once";
  EXPECT_EQ(Music::instance.get(), &music);

  // With no instance set, Instance() has to create the object itself and name it after the type;
  // the second call must return that one, not make another.
  Vibration::instance = nullptr;
  Vibration* v = Vibration::Instance();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->gameObject().name(), "Vibration");
  EXPECT_EQ(Vibration::Instance(), v);

  // An empty scene replaces the current one, which separates the kinds: Music and Vibration are
  // kept, Hud goes.
  world->scenes().add("Next", 5, [](core::World&) {});
  world->loadScene("Next");
  world->runFrame();
  EXPECT_EQ(Music::instance.get(), &music) << "persistent kinds survive loads";
  EXPECT_EQ(Vibration::Instance(), v);
  EXPECT_EQ(Hud::Instance(), nullptr) << "a scene singleton ends with its scene";
  Music::instance = nullptr;
  Vibration::instance = nullptr;
}

TEST_F(GameStateTest, TwoCoinsInQuickSuccessionPlayTheSoundOnce) {
  engine::audio::AudioMixer mixer;
  world->provide<engine::audio::AudioMixer>(&mixer);
  engine::audio::AudioLibrary clips;
  core::GameObject& o = world->createObject("SoundManager");
  auto& source = o.addComponent<engine::audio::AudioSource>(clips.define("Coin", 0.5f));
  auto& sm = o.addComponent<SoundManager>();
  sm.sourceCoin = &source;
  EXPECT_EQ(SoundManager::instance.get(), &sm);
  world->runFrame();
  sm.CallSourceCoin();
  // Five frames are well inside the half second clip, so the second coin finds the source still
  // playing and is dropped. The 30 frames after that bring the total to 35, about 0.58 seconds at
  // sixty a second, past the clip's end.
  for (int i = 0; i < 5; ++i) world->runFrame();
  sm.CallSourceCoin();
  EXPECT_EQ(mixer.playCount("Coin"), 1);
  for (int i = 0; i < 30; ++i) world->runFrame();
  sm.CallSourceCoin();
  EXPECT_EQ(mixer.playCount("Coin"), 2) << "after the sound ended, the next coin plays it again";
  // The mixer and the clips are locals that die before the fixture's world. The source is
  // therefore destroyed at once and the mixer withdrawn, or the world would be left pointing at
  // both.
  SoundManager::instance = nullptr;
  world->destroyImmediate(o);
  world->provide<engine::audio::AudioMixer>(nullptr);
}

TEST_F(GameStateTest, ImpactsSoundByTheirSpeedAndAClusterOfContactsOnce) {
  struct Case {
    float speed, volume;
  };
  // Sound begins at 1.5 m/s with a volume of 0.2 and is full by 18 m/s; 60 m/s gets no louder.
  // Slower, negative and not-a-number speeds give 0, so a bad contact speed never reaches the
  // mixer as a volume.
  for (Case c : {Case{-3.0f, 0.0f}, Case{0.5f, 0.0f}, Case{1.4f, 0.0f}, Case{1.5f, 0.2f}, Case{18.0f, 1.0f},
                 Case{60.0f, 1.0f}, Case{std::nanf(""), 0.0f}})
    EXPECT_NEAR(SoundManager::impactVolume(c.speed), c.volume, 1e-5f) << c.speed << " m/s";
  EXPECT_LT(SoundManager::impactVolume(4.0f), SoundManager::impactVolume(10.0f)) << "harder is louder";

  SoundManager::Impact(20.0f);  // no sound manager in the scene: nothing, no crash
  engine::audio::AudioMixer mixer;
  world->provide<engine::audio::AudioMixer>(&mixer);
  engine::audio::AudioLibrary clips;
  core::GameObject& o = world->createObject("SoundManager");
  auto& sm = o.addComponent<SoundManager>();
  sm.clips[static_cast<std::size_t>(Sfx::ImpactSoft)] = clips.define("Knock", 0.3f);
  sm.clips[static_cast<std::size_t>(Sfx::ImpactHard)] = clips.define("Crash", 0.6f);
  // The voices are the sources that cues play on; two are enough for a knock and a crash together.
  for (int i = 0; i < 2; ++i)
    sm.voices.emplace_back(&world->createObject("Cue", &o).addComponent<engine::audio::AudioSource>());
  world->runFrame();
  SoundManager::Impact(3.0f);
  SoundManager::Impact(3.5f);  // the same knock's next contact
  EXPECT_EQ(mixer.playCount("Knock"), 1);
  SoundManager::Impact(15.0f);  // clearly harder at once: heard
  EXPECT_EQ(mixer.playCount("Crash"), 1);
  // Ten frames outlast the gap that swallowed the 3.5 m/s contact. The final total of 3 is two
  // knocks and one crash, so neither the slow contact nor the cue without a clip was played.
  for (int i = 0; i < 10; ++i) world->runFrame();
  SoundManager::Impact(3.0f);
  SoundManager::Impact(1.0f);  // too slow to hear
  EXPECT_EQ(mixer.playCount("Knock"), 2) << "after the gap the next knock is heard";
  SoundManager::Play(Sfx::Finish);  // a cue without a clip: nothing
  EXPECT_EQ(mixer.playCount(), 3);
  SoundManager::instance = nullptr;
  world->destroyImmediate(o);
  world->provide<engine::audio::AudioMixer>(nullptr);
}

TEST_F(GameStateTest, RestoringTheSoundKeepsTheSwitchOff) {
  engine::audio::AudioMixer mixer;
  world->provide<engine::audio::AudioMixer>(&mixer);
  AudioControl::enbaleSound = false;
  mixer.setMasterVolume(0.0f);
  // Restoring has to follow the switch and not simply write full volume, or resuming would bring
  // back sound the player had turned off.
  AudioControl::RestoreMasterVolume(*world);  // a Resume or a scene's start
  EXPECT_EQ(mixer.masterVolume(), 0.0f);
  AudioControl::enbaleSound = true;
  AudioControl::RestoreMasterVolume(*world);
  EXPECT_EQ(mixer.masterVolume(), 1.0f);
  world->provide<engine::audio::AudioMixer>(nullptr);
}

TEST_F(GameStateTest, SoundButtonFlipsTheSwitch) {
  AudioControl::enbaleSound = true;
  engine::audio::AudioMixer mixer;
  world->provide<engine::audio::AudioMixer>(&mixer);
  core::GameObject& control = world->createObject("AudioControl");
  control.addComponent<AudioControl>();
  core::GameObject& b = world->createObject("SoundButton");
  auto& image = b.addComponent<engine::ui::Image>();
  // The button is switched off while it is put together, so its two sprites are set before
  // activation picks one of them. The picture is then checked without running a frame.
  b.setActive(false);
  auto& button = b.addComponent<buttongSoundControl>();
  button.sprOn = core::Sprite{"Icons/sound_on"};
  button.sprOff = core::Sprite{"Icons/sound_off"};
  b.setActive(true);
  EXPECT_EQ(image.sprite.path, "Icons/sound_on");
  button.ClickSound();
  EXPECT_FALSE(AudioControl::enbaleSound);
  EXPECT_EQ(image.sprite.path, "Icons/sound_off");
  EXPECT_EQ(mixer.masterVolume(), 0.0f) << "the whole game goes quiet";
  core::clearLogCapture();
  button.ClickSound();
  EXPECT_TRUE(AudioControl::enbaleSound);
  EXPECT_EQ(image.sprite.path, "Icons/sound_on");
  EXPECT_EQ(mixer.masterVolume(), 1.0f);
  ASSERT_FALSE(core::capturedLogLines().empty());
  EXPECT_EQ(core::capturedLogLines().back(), "theem dong mo am thanh bg vao");
  AudioControl::Instance = nullptr;
  button.ClickSound();  // no persistent audio object: still flips, no crash
  EXPECT_FALSE(AudioControl::enbaleSound);
  // The switch is static, so it is turned back on for whatever test runs next in this process.
  AudioControl::enbaleSound = true;
  world->provide<engine::audio::AudioMixer>(nullptr);
}

TEST_F(GameStateTest, PrefsWithoutStoreGiveDefaults) {
  // With no store the write of 5 is dropped without failing, and a read returns the caller's
  // default, 7, not the value just set.
  world->provide<engine::store::Store>(nullptr);
  Prefs::SetInt("TotalPoints", 5);
  EXPECT_EQ(Prefs::GetInt("TotalPoints", 7), 7);
  EXPECT_EQ(Prefs::GetString("last_day_play", "x"), "x");
}

}  // namespace
}  // namespace velmora::game::state
