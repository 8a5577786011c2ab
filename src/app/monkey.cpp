#include "app/monkey.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/drive_commands.h"
#include "app/script.h"
#include "app/write_log.h"
#include "engine/ads/ad_networks.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/player_input.h"
#include "game/menu/main_menu_manager.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/records.h"
#include "game/stunt/ingame_manager.h"

namespace velmora::app {
namespace {

namespace core = engine::core;
namespace keys = game::state::keys;
using engine::store::Store;
using game::menu::MainMenuManager;
using game::state::Mode;

// The play scenes the menu launches, with the mode picked for each and how many levels it has.
// Only those this build registers are played, so a mode joins the soak when its scene arrives.
struct PlayScene {
  std::string_view name;
  Mode mode;
  // Levels count from 1, so this is also the highest number that openALevel may draw.
  int levels;
};
constexpr PlayScene kPlayScenes[] = {
    {MainMenuManager::kStuntScene, Mode::Stunts, 15},    {MainMenuManager::kRaceScene, Mode::Racing, 10},
    {MainMenuManager::kDerbyScene, Mode::Derby, 10},     {MainMenuManager::kRaceTrialScene, Mode::Racing, 1},
    {MainMenuManager::kDerbyTrialScene, Mode::Derby, 4}, {MainMenuManager::kOnlineDerbyScene, Mode::DerbyOnline, 5},
};

// 9999-06-01T00:00:00 UTC: a clock set far ahead by mistake.
constexpr std::int64_t kFarAheadEpochSeconds = 253383811200;

// Progress that only ever grows, short of the player erasing everything.
std::vector<std::string> growingKeys() {
  std::vector<std::string> out{std::string(keys::UNLOCKED_LEVELS), std::string(keys::UNLOCKED_RACE_LEVELS),
                               std::string(keys::UNLOCKED_DERBY_LEVELS), std::string(keys::MODE_LOCKS)};
  for (int n = 1; n < keys::kCarCount; ++n) out.push_back(keys::indexed(keys::CAR_PREFIX, n));
  // The longest air time only ever grows too.
  for (int n = 1; n <= 15; ++n) out.push_back(keys::indexed(game::state::record_keys::BEST_AIR_STUNT, n));
  return out;
}

// Records that only ever get faster: once kept, a time never grows.
std::vector<std::string> shrinkingKeys() {
  std::vector<std::string> out;
  for (const PlayScene& scene : kPlayScenes) {
    for (int n = 1; n <= scene.levels; ++n) {
      const std::string key = game::state::bestTimeKey(scene.mode, n);
      if (!key.empty() && std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
    }
  }
  return out;
}

std::string changeText(const Store::Change& change) {
  switch (change.kind) {
    case Store::Change::Kind::kDeleteAll:
      return "* -";
    case Store::Change::Kind::kDelete:
      return logWord(change.key) + " -";
    case Store::Change::Kind::kSet:
      break;
  }
  return logWord(change.key) + " " + logValue(change.value);
}

class Monkey {
 public:
  Monkey(const AppOptions& options, const MonkeyOptions& monkey, std::ostream& out)
      : options_(options),
        monkey_(monkey),
        out_(out),
        random_(monkey.seed),
        growing_(growingKeys()),
        shrinking_(shrinkingKeys()) {
    options_.seed = monkey.seed;
  }

  int run() {
    session_ = std::make_unique<Session>(options_);
    attach();
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 1.25 s is 62.5 frames and
    // runs 63.
    const long frames = static_cast<long>(monkey_.seconds * 50.0 + 0.5);
    for (frame_ = 0; frame_ < frames; ++frame_) {
      act();
      session_->frames(1);
      // Checked after the frame and before frame_ moves on, so the number printed is that of the
      // frame that broke the rule, counted from 0.
      if (const std::optional<std::string> broken = check()) {
        out_ << "monkey: invariant broken (seed " << monkey_.seed << ", frame " << frame_ << "): " << *broken << "\n";
        summary(1);
        return 1;
      }
    }
    summary(0);
    return 0;
  }

 private:
  GameApp& app() { return session_->app(); }
  core::World& world() { return app().world(); }

  bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
  // Both ends can be drawn, and lo must not exceed hi. Callers that pick from a list therefore
  // return first when it is empty, and pass its size less one.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  float axis() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_); }

  // Each run of the game has its own store and world: the log and the counts follow them.
  void attach() {
    app().store()->observeCommits([this](Store::CommitPhase phase, std::span<const Store::Change> changes) {
      for (const Store::Change& change : changes) {
        if (phase == Store::CommitPhase::kPending)
          out_ << "P " << nextWrite_ + (&change - changes.data()) << " " << changeText(change) << "\n";
        if (phase == Store::CommitPhase::kDurable) {
          out_ << "W " << nextWrite_ + (&change - changes.data()) << " " << changeText(change) << "\n";
          if (change.kind != Store::Change::Kind::kSet) seen_.clear();  // the player erased progress
        }
      }
      if (phase == Store::CommitPhase::kUndone) out_ << "U " << nextWrite_ << "\n";
      if (phase != Store::CommitPhase::kPending) nextWrite_ += static_cast<long>(changes.size());
      if (phase == Store::CommitPhase::kDurable) acknowledged_ += static_cast<long>(changes.size());
      out_.flush();
    });
    world().addSceneLoadListener([this](const core::SceneInfo& scene) {
      ++sceneLoads_;
      out_ << "S " << scene.name << "\n";
      out_.flush();
      if (scene.buildIndex == 1) checkObjectsAtFrame_ = frame_ + 2;
    });
  }

  void act() {
    if (chance(0.08)) pressSomething();
    if (chance(0.03)) {
      if (auto* input = world().service<engine::vehicle::PlayerInput>()) {
        input->car = {axis(), std::max(0.0f, axis()), axis(), chance(0.2) ? 1.0f : 0.0f};
      }
    }
    if (chance(0.005)) engine::vehicle::setAutopilot(world(), chance(0.5));
    if (chance(0.005)) app().input().tapKey(chance(0.5) ? "escape" : "back");
    if (chance(0.002)) app().input().tapKey(chance(0.5) ? "r" : "backspace");  // the retry key, and one no level reads
    if (chance(0.005)) steerTheAds();
    // Across midnight now and then: the daily reset and the calendar meet restarts.
    if (chance(0.002)) {
      auto& platform = session_->device().platform();
      platform.setClock(platform.utcNow().epochSeconds + between(3600, 3 * 86400));
    }
    // One start with the clock far ahead, then the real date again: the daily reset must not
    // stay held by the far date (checked a few frames after the start back at the real date).
    if (chance(0.0003)) {
      auto& platform = session_->device().platform();
      const std::int64_t real = platform.utcNow().epochSeconds;
      platform.setClock(kFarAheadEpochSeconds);
      restart();
      session_->frames(3);
      platform.setClock(real + between(60, 86400));
      restart();
      farClockBackAtFrame_ = frame_ + 3;
    }
    if (chance(0.001)) openALevel();
    if (chance(0.01)) jumpToTheFinish();
    if (chance(0.0005)) world().loadScene(1);
    if (chance(0.0005)) restart();
  }

  void restart() {
    ++restarts_;
    session_->restart();
    attach();
  }

  void pressSomething() {
    std::vector<engine::ui::Button*> pressable;
    // Gathered anew for each press, since the buttons change with the scenes and panels.
    for (engine::ui::Button* b : world().findAll<engine::ui::Button>()) {
      if (b->pressable()) pressable.push_back(b);
    }
    if (pressable.empty()) return;
    pressable[static_cast<std::size_t>(between(0, static_cast<int>(pressable.size()) - 1))]->click();
  }

  // Now and then the player's car lands on the finish line, so that levels are won and records
  // kept (and killed while they are written) in every soak.
  void jumpToTheFinish() {
    // A stunt run's clock starts at SKIP: a win before it keeps no time.
    if (auto* run = game::level::IngameManager::instance.get(); run && run->driveStartStep() < 0) run->SkipBtn();
    core::GameObject* player = findPlaceTarget(world(), "Player");
    core::GameObject* finish = findPlaceTarget(world(), "tag:finish");
    if (player && finish) {
      engine::physics::place(*player, finish->transform().position(), finish->transform().rotation());
    }
  }

  void steerTheAds() {
    auto* ads = world().service<engine::ads::AdNetworks>();
    if (!ads) return;
    namespace eads = engine::ads;
    const eads::NetworkId network[] = {eads::NetworkId::First, eads::NetworkId::Second, eads::NetworkId::Third};
    eads::FillSetting fill;
    fill.mode = chance(0.6) ? eads::FillSetting::Mode::Always : eads::FillSetting::Mode::Never;
    ads->setFill(network[between(0, 2)], chance(0.5) ? eads::AdKind::Interstitial : eads::AdKind::RewardedVideo, fill);
    const eads::VideoEnd ends[] = {eads::VideoEnd::Finish, eads::VideoEnd::Skip, eads::VideoEnd::Fail};
    ads->setNextRewardedEnd(ends[between(0, 2)]);
  }

  void openALevel() {
    std::vector<const PlayScene*> built;
    for (const PlayScene& scene : kPlayScenes) {
      if (world().scenes().find(scene.name)) built.push_back(&scene);
    }
    if (built.empty()) return;
    const PlayScene& scene = *built[static_cast<std::size_t>(between(0, static_cast<int>(built.size()) - 1))];
    // Level and mode are set before the load is asked for, so that the scene finds them in place
    // when it starts.
    app().store()->setInt(keys::CURRENT_LEVEL, between(1, scene.levels));
    if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = scene.mode;
    world().loadScene(scene.name);
  }

  std::optional<std::string> check() {
    const auto managers = world().findAll<game::state::GameManager>(true);
    if (managers.size() != 1) return std::to_string(managers.size()) + " GameManager objects, expected one";
    const float scale = world().timeScale();
    if (scale != 0.0f && scale != 1.0f) return "time scale " + std::to_string(scale) + ", expected 0 or 1";
    const Store& store = *app().store();
    if (const int coins = store.getInt(keys::TOTAL_POINTS, 0); coins < 0) return "coins " + std::to_string(coins);
    for (const std::string& key : growing_) {
      const int now = store.getInt(key, 0);
      int& most = seen_[key];
      if (now < most) return key + " went down from " + std::to_string(most) + " to " + std::to_string(now);
      most = now;
    }
    if (frame_ == farClockBackAtFrame_) {
      const int year = session_->device().platform().utcNow().year;
      if (const int saved = store.getInt(keys::LAST_YEAR, 0); saved != year)
        return "the daily reset stayed at year " + std::to_string(saved) + " after the clock came back to " +
               std::to_string(year);
    }
    for (const std::string& key : shrinking_) {
      const int now = store.getInt(key, 0);
      int& best = seen_[key];
      if (best > 0 && (now <= 0 || now > best))
        return key + " went from " + std::to_string(best) + " to " + std::to_string(now) +
               ", a record never gets worse";
      best = now;
    }
    if (frame_ == checkObjectsAtFrame_ && world().activeScene().buildIndex == 1) {
      const std::size_t live = world().liveObjects().size();
      // The first visit of the menu sets the measure; each return may differ by what the menu
      // shows (a car, a panel's rows), never by what earlier scenes left behind.
      if (menuObjects_ == 0) menuObjects_ = live;
      ++menuReturns_;
      if (live > menuObjects_ + menuObjects_ / 4 + 50)
        return std::to_string(live) + " live objects back in the menu, against " + std::to_string(menuObjects_) +
               " the first time";
    }
    return std::nullopt;
  }

  void summary(int reports) {
    out_ << "monkey: seed " << monkey_.seed << ", " << frame_ << " frames, " << sceneLoads_ << " scene loads, "
         << restarts_ << " restarts, " << menuReturns_ << " returns to the menu, " << acknowledged_
         << " writes acknowledged, " << reports << " reports\n";
    out_.flush();
  }

  AppOptions options_;
  MonkeyOptions monkey_;
  std::ostream& out_;
  std::mt19937_64 random_;
  std::unique_ptr<Session> session_;
  const std::vector<std::string> growing_;
  const std::vector<std::string> shrinking_;
  std::map<std::string, int> seen_;
  long frame_ = 0;
  long checkObjectsAtFrame_ = -1;
  long farClockBackAtFrame_ = -1;
  std::size_t menuObjects_ = 0;
  long nextWrite_ = 1, acknowledged_ = 0;
  int sceneLoads_ = 0, restarts_ = 0, menuReturns_ = 0;
};

}  // namespace

int runMonkey(const AppOptions& options, const MonkeyOptions& monkey, std::ostream& out) {
  // Switched off before the monkey makes its session, so the game's start is covered as well.
  core::setConsoleLogging(false);
  return Monkey(options, monkey, out).run();
}

}  // namespace velmora::app
