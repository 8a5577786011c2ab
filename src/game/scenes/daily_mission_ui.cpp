/*
 * Builds the four mission rows and wires them into the DailyMission component added to the popup.
 * missionRow creates one row's widgets and returns pointers to those the component needs;
 * buildDailyMission files them under the ad or win fields, then gives the popup and its rows to
 * the menu. Row 0 is the ad mission and rows 1 to 3 are the win missions, and a collect press
 * passes on that same number.
 */
#include "game/scenes/daily_mission_ui.h"

#include <string>

#include "game/menu/daily_mission.h"
#include "game/scenes/ui_builder.h"
#include "game/ui/animation_popup.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using menu::DailyMission;
using namespace ui_build;

namespace {

constexpr glm::vec2 kRowSize{860.0f, 92.0f};
constexpr float kRowGap = 104.0f;

struct Row {
  ui::Image* background;
  ui::Text* progress;
  ui::Button* collect;
  ui::Text* reward;
};

// One mission row; the progress reads "count / target" with the count in its own text.
Row missionRow(core::World& world, core::GameObject& card, DailyMission& missions, int number, const std::string& task,
               int target, float y) {
  const std::string n = std::to_string(number);
  ui::Image& row = image(world, "Mission" + n, card, {{0.5f, 1}, {0.5f, 1}, {0, y}, kRowSize}, kWhite, "Icons/row");
  core::GameObject& r = row.gameObject();
  text(world, "Task", r, task, 30, {{0, 0.5f}, {0, 0.5f}, {28, 0}, {360, 50}}, ui::TextAlignment::Left);
  const std::string countName = number == 0 ? "txtCountAds" : "txtCountWin" + n;
  // The count's right edge is at 430 and the target starts at 436, so a longer count grows
  // leftwards and the slash stays put.
  ui::Text& count =
      text(world, countName, r, "0", 30, {{0, 0.5f}, {1, 0.5f}, {430, 0}, {60, 50}}, ui::TextAlignment::Right);
  text(world, "Target", r, "/ " + std::to_string(target), 30, {{0, 0.5f}, {0, 0.5f}, {436, 0}, {70, 50}},
       ui::TextAlignment::Left);
  image(world, "CoinIcon", r, {{0, 0.5f}, {0.5f, 0.5f}, {550, 0}, {40, 40}}, kWhite, "Icons/coin");
  ui::Text& reward =
      text(world, "txtReaward" + n, r, "0", 30, {{0, 0.5f}, {0, 0.5f}, {576, 0}, {90, 50}}, ui::TextAlignment::Left);
  // The press handler keeps a Ref instead of the reference, and does nothing once the Ref is
  // empty.
  core::Ref<DailyMission> ref(&missions);
  ui::Button& collect = button(
      world, "CollectMission" + n, r, "COLLECT", {{1, 0.5f}, {1, 0.5f}, {-16, 0}, {170, 64}}, "CollectMission",
      [ref, number] {
        if (auto* d = ref.get()) d->CollectMission(number);
      },
      kWhite, n);
  // Each row starts with the off look; the ready sprite is handed to the component in
  // buildDailyMission.
  collect.gameObject().getComponent<ui::Image>()->sprite = core::Sprite{"Icons/button_off"};
  return {&row, &count, &collect, &reward};
}

}  // namespace

void buildDailyMission(core::World& world, core::GameObject& popup, menu::UIManager& u) {
  // The popup must come with its Card child already made.
  core::GameObject& card = *popup.findChild("Card");
  text(world, "DailyMissionTitle", card, "DAILY MISSIONS", 44, {{0.5f, 1}, {0.5f, 1}, {0, -22}, {700, 60}});
  auto& missions = popup.addComponent<DailyMission>();
  missions.btnCollect = core::Sprite{"Icons/button_ready"};
  missions.popSuccess = core::Sprite{"Icons/row_done"};

  const char* tasks[] = {"WATCH A VIDEO", "WIN 1 LEVEL", "WIN 3 LEVELS", "WIN 5 LEVELS"};
  for (int n = 0; n < 4; ++n) {
    // Win data starts at row 1, so row 3 uses entry 2 of maxCountWin and of the win lists below,
    // while mission and txtReaward take all four rows.
    const int target = n == 0 ? missions.maxCountAds : missions.maxCountWin[static_cast<std::size_t>(n - 1)];
    // Rows step down by 104 from -100, which puts row 3 at -412; being 92 high, they leave gaps of
    // 12.
    const Row row = missionRow(world, card, missions, n, tasks[n], target, -100.0f - kRowGap * static_cast<float>(n));
    missions.mission.emplace_back(&row.background->gameObject());
    missions.txtReaward.emplace_back(row.reward);
    if (n == 0) {
      missions.btnCollectAds = row.collect;
      missions.txtCountAds = row.progress;
      missions.imgCollectAds = row.collect->gameObject().getComponent<ui::Image>();
      missions.popMissAds = row.background;
    } else {
      missions.btnCollectWin.emplace_back(row.collect);
      missions.txtCountWin.emplace_back(row.progress);
      missions.imgCollectWin.emplace_back(row.collect->gameObject().getComponent<ui::Image>());
      missions.popMissWin.emplace_back(row.background);
    }
  }

  core::Ref<DailyMission> ref(&missions);
  core::Ref<level::AnimationPopup> anim(popup.getComponent<level::AnimationPopup>());
  button(world, "CloseDailyMission", card, "CLOSE", {{0.5f, 0}, {0.5f, 0}, {0, 26}, {220, 56}}, "Close",
         [ref, anim] {
           if (auto* d = ref.get()) d->Close();
           if (auto* a = anim.get()) a->HintAnimated();
         },
         {0.3f, 0.3f, 0.35f, 1});

  u.popDailyMission = &popup;
  // Assigned after the loop, when the list holds all the rows.
  u.mission = missions.mission;  // the badge counts the same rows
  popup.setActive(false);
}

}  // namespace velmora::game::scenes
