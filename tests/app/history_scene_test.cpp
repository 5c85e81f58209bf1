// The menu's match history on a headless engine: what it shows of a profile's matches, the
// "Watch" of a replay still there, the empty history's way to a match, and the keys moving
// the focus down the list with the list and the chart following.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/headless_game_systems.h"
#include "app/menu_scene.h"
#include "common/config.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "progression/match_history.h"
#include "progression/player_data.h"
#include "screens/history_screen.h"
#include "screens/menu_screens.h"
#include "screens/menu_ui.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Takes null as not shown, and asks for the whole hierarchy, so an active object under a hidden
// parent counts as hidden.
bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// Arena, length and date are fixed so that row texts can be compared whole: 31 seconds reads
// "0:31", and 9 March is "Yesterday" to the rig's clock on 10 March. An empty replay id means the
// match has none.
MatchRecord Played(MatchResult result, int level, int coins, std::string replay = {}) {
  MatchRecord r;
  r.result = result;
  r.botLevel = level;
  r.coins = coins;
  r.arena = 3;
  r.seconds = 31;
  r.playedAt = DateTime::FromCivil(2026, 3, 9, 20, 15, 0);
  r.replay = std::move(replay);
  return r;
}

// The menu scene over a profile in `folder`, the history opened from its button.
class HistoryRig {
 public:
  // Opens the profile without building a scene, so a test can record matches first and call Open()
  // afterwards. The folder must outlive the rig, hence each test declares it first.
  explicit HistoryRig(const test::TempDir& folder) {
    Resources::SetRoot(test::AssetDir());
    PlayerPrefs::Open(folder.path());
    Config::Reset();
    PlayerData::ResetInstance();
  }
  // The body runs before the members are destroyed, so the profile is closed while the engine
  // still exists, and before the test's folder goes.
  ~HistoryRig() { PlayerPrefs::Close(); }

  // Call once, after the matches are recorded. It builds the engine and the menu, then reaches the
  // history as a player would, through the menu's button; `history` is null until then.
  void Open() {
    EngineDef def;
    def.seed = 3;
    def.advanceManualClock = false;
    // Noon on 10 March 2026, the day after the date in Played(). The clock does not advance with
    // the frames, so "Yesterday" holds however long a test runs.
    def.clock = std::make_unique<ManualClock>(DateTime::FromCivil(2026, 3, 10, 12, 0, 0));
    engine = std::make_unique<Engine>(std::move(def));
    test::AddHeadlessGameSystems(*engine);
    // The empty history's "Play" needs this scene to load; the menu alone would have nowhere to
    // go.
    RegisterGameScene(*engine, {});
    engine->scenes().Register("menu-test", [this](Engine& e) {
      screens = BuildMenuScene(e);
      // Stands in for the replay player: a watch request only notes the id, so tests can check
      // which match was asked for and how often.
      screens.history->onWatch = [this](const std::string& id) { watched.push_back(id); };
    });
    engine->scenes().LoadScene("menu-test");
    Step(2);
    Key(KeyCode::Tab);  // a player on keys: the history opens with its focus put
    screens.menu->historyBtn->Press();
    Step(2);
    history = screens.history;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60);
  }
  // Down and up each get a frame of their own, so repeated calls with one key arrive as separate
  // presses.
  void Key(KeyCode key) {
    InputSystem& input = *engine->GetSystem<InputSystem>();
    input.InjectKey(key, true);
    Step(1);
    input.InjectKey(key, false);
    Step(1);
  }

  // Declared before the engine and so destroyed after it, which keeps the capture alive through
  // the engine's teardown.
  LogCapture quiet;
  std::unique_ptr<Engine> engine;
  MenuScreens screens;
  HistoryScreen* history = nullptr;
  std::vector<std::string> watched;
};

TEST(HistoryScreen, ShowsTheMatchesNewestFirstWithTheChartAndTheWinRates) {
  test::TempDir folder;
  HistoryRig rig(folder);
  MatchHistory::Record(Played(MatchResult::Win, 2, 240));
  MatchHistory::Record(Played(MatchResult::Loss, 2, 50));
  MatchHistory::Record(Played(MatchResult::TimeUp, 5, 60));
  rig.Open();
  HistoryScreen& h = *rig.history;
  ASSERT_TRUE(Shown(&h.gameObject()));
  EXPECT_TRUE(Shown(h.content));
  EXPECT_FALSE(Shown(h.emptyHint));

  ASSERT_EQ(h.rowCount(), 3);
  // Rows run from newest to oldest, so row 0 is the time-up recorded last and row 2 the win
  // recorded first.
  EXPECT_EQ(h.row(0)->resultTxt->text, "TIME");
  EXPECT_EQ(h.row(0)->titleTxt->text, "Bot level 5 \xC2\xB7 Arena 3");
  EXPECT_EQ(h.row(0)->detailTxt->text, "Yesterday 20:15 \xC2\xB7 0:31");
  EXPECT_EQ(h.row(2)->resultTxt->text, "WIN");
  EXPECT_EQ(h.row(2)->coinsTxt->text, "+240");

  // Oldest left; the chart's top is the most coins, the others in proportion.
  ASSERT_EQ(h.chart->bars.size(), 3u);
  EXPECT_EQ(h.chart->bars[0].color, HistoryScreen::kWinColor);
  EXPECT_EQ(h.chart->bars[1].color, HistoryScreen::kLossColor);
  EXPECT_EQ(h.chart->bars[2].color, HistoryScreen::kTimeUpColor);
  // The best match, 240 coins, sets the scale. Against it 60 coins are 0.25 and 50 about 0.21,
  // which gives the order checked next.
  EXPECT_FLOAT_EQ(h.chart->bars[0].height, 1);
  EXPECT_LT(h.chart->bars[1].height, h.chart->bars[2].height);
  EXPECT_GE(h.chart->bars[1].height, HistoryScreen::kMinBar);
  EXPECT_EQ(h.chartScaleTxt->text, "240");

  // One win of three is 33%, and 240 + 50 + 60 makes 350 coins.
  EXPECT_EQ(h.summaryTxt->text, "3 matches \xC2\xB7 1 win (33%) \xC2\xB7 350 coins earned");
  // The index is the bot level less one. Level 2 has a win and a loss, so 50%; level 5 has only a
  // time-up, which counts as played but not won; level 1 was never played and says so instead of
  // showing 0%.
  EXPECT_EQ(h.levels[1].rateTxt->text, "50%");
  EXPECT_EQ(h.levels[1].countTxt->text, "1 of 2");
  EXPECT_EQ(h.levels[4].rateTxt->text, "0%");
  EXPECT_EQ(h.levels[0].countTxt->text, "none yet");

  // A match played while the screen is closed shows at the next opening.
  h.closeBtn->Press();
  EXPECT_FALSE(Shown(&h.gameObject()));
  // Recorded straight into the profile with the screen already built, so the fourth row can appear
  // only if opening reads the history again.
  MatchHistory::Record(Played(MatchResult::Win, 3, 100));
  rig.screens.menu->historyBtn->Press();
  rig.Step(1);
  EXPECT_EQ(h.rowCount(), 4);
  EXPECT_EQ(h.row(0)->titleTxt->text, "Bot level 3 \xC2\xB7 Arena 3");
}

// A history of losses alone reads low, not as tall as a run of wins.
TEST(HistoryScreen, ARunOfLossesStandsLow) {
  test::TempDir folder;
  HistoryRig rig(folder);
  for (int i = 0; i < 3; ++i) MatchHistory::Record(Played(MatchResult::Loss, 1, 50));
  rig.Open();
  ASSERT_EQ(rig.history->chart->bars.size(), 3u);
  // The scale reads 200 although the best match paid 50, so each bar stands at about 50 / 200 =
  // 0.25. Scaled to their own best, all three would be full height.
  for (const HistoryChart::Bar& bar : rig.history->chart->bars) EXPECT_LT(bar.height, 0.5f);
  EXPECT_EQ(rig.history->chartScaleTxt->text, "200");
}

// A row offers "Watch" when three things hold: its record names a replay, the file exists and
// onWatch is set. Each row or step here takes away one of them.
TEST(HistoryScreen, WatchOnlyWhileTheReplayIsThereAndTheGameCanPlayIt) {
  test::TempDir folder;
  HistoryRig rig(folder);
  MatchHistory::Record(Played(MatchResult::Win, 1, 100, "kept"));
  MatchHistory::Record(Played(MatchResult::Win, 1, 100, "gone"));
  MatchHistory::Record(Played(MatchResult::Loss, 1, 50));
  std::filesystem::create_directories(folder / "replays");
  // The replay's path is the record's id plus ".tbreplay" in the profile's replays folder. Only
  // "kept" gets a file, and it must exist before Open() fills the rows.
  std::ofstream(folder / "replays" / "kept.tbreplay") << "replay";
  rig.Open();
  HistoryScreen& h = *rig.history;
  ASSERT_EQ(h.rowCount(), 3);
  EXPECT_FALSE(Shown(h.row(0)->watch));  // no replay
  EXPECT_FALSE(Shown(h.row(1)->watch));  // its file is gone
  EXPECT_TRUE(Shown(h.row(2)->watch));

  // The row's button can still be pressed without a replay, so the press itself must do nothing,
  // not just the label be hidden.
  h.row(1)->button->Press();
  h.row(0)->button->Press();
  EXPECT_TRUE(rig.watched.empty());
  h.row(2)->button->Press();
  EXPECT_EQ(rig.watched, std::vector<std::string>{"kept"});

  // Without a replay player the game offers none.
  h.onWatch = nullptr;
  // The rows are filled when the screen is shown, so the missing handler shows up only after this
  // call.
  h.Show();
  EXPECT_FALSE(Shown(h.row(2)->watch));
  h.row(2)->button->Press();
  EXPECT_EQ(rig.watched.size(), 1u);
}

TEST(HistoryScreen, AnEmptyHistorySaysSoAndOffersAMatch) {
  test::TempDir folder;
  HistoryRig rig(folder);
  rig.Open();
  HistoryScreen& h = *rig.history;
  EXPECT_TRUE(Shown(h.emptyHint));
  EXPECT_FALSE(Shown(h.content));
  EXPECT_EQ(h.rowCount(), 0);
  rig.Key(KeyCode::Return);  // the focus starts on "Play"
  rig.Step(1);
  EXPECT_NE(GameManager::instance(), nullptr);
  // "Play" must lead to a real match, and the practice flag tells the two apart.
  EXPECT_FALSE(GameManager::instance()->practice);
}

TEST(HistoryScreen, KeysWalkDownTheListAndTheListAndChartFollow) {
  test::TempDir folder;
  HistoryRig rig(folder);
  // Twenty matches make the list longer than its view, so walking down has to scroll. The 21st is
  // the newest and the only one with a replay.
  for (int i = 0; i < 20; ++i) MatchHistory::Record(Played(i % 2 ? MatchResult::Win : MatchResult::Loss, 1, 50 + i));
  MatchHistory::Record(Played(MatchResult::Win, 1, 100, "last"));
  std::filesystem::create_directories(folder / "replays");
  std::ofstream(folder / "replays" / "last.tbreplay") << "replay";
  rig.Open();
  HistoryScreen& h = *rig.history;
  ASSERT_EQ(h.rowCount(), 21);
  ASSERT_FLOAT_EQ(h.scroll->normalizedPosition().y, 1);

  EXPECT_EQ(h.navigator->focused(), h.row(0)->button);  // the newest match
  // The chart runs oldest to newest and the list the other way, so with 21 matches row i belongs
  // to bar 20 - i: row 0 to bar 20, row 12 to bar 8.
  EXPECT_EQ(h.chart->highlighted, 20);
  for (int i = 0; i < 12; ++i) rig.Key(KeyCode::DownArrow);
  EXPECT_EQ(h.navigator->focused(), h.row(12)->button);
  EXPECT_EQ(h.chart->highlighted, 8);
  EXPECT_LT(h.scroll->normalizedPosition().y, 1);  // scrolled down to it

  for (int i = 0; i < 12; ++i) rig.Key(KeyCode::UpArrow);
  EXPECT_EQ(h.navigator->focused(), h.row(0)->button);
  // Return presses the focused row, so this also proves that the focus came back to the newest
  // match.
  rig.Key(KeyCode::Return);
  EXPECT_EQ(rig.watched, std::vector<std::string>{"last"});
  rig.Key(KeyCode::Escape);
  EXPECT_FALSE(Shown(&h.gameObject()));
}

TEST(HistoryScreen, ClickingABarBringsItsMatchIntoView) {
  test::TempDir folder;
  HistoryRig rig(folder);
  for (int i = 0; i < 20; ++i) MatchHistory::Record(Played(MatchResult::Loss, 1, 50 + i));
  rig.Open();
  HistoryScreen& h = *rig.history;
  ASSERT_EQ(h.rowCount(), 20);
  // The oldest match's bar, at the chart's left end.
  const Rect r = h.chart->rectTransform().rect();
  // One hundredth of the width lies well inside the first of 20 bars, each about a twentieth wide.
  // The point is local to the chart and must be turned into screen coordinates for the pointer.
  const Vector2 at = h.chart->rectTransform().ScreenPoint({r.x + r.w / 100, r.y + 4});
  InputSystem& input = *rig.engine->GetSystem<InputSystem>();
  input.InjectPointer(InputEvent::Type::PointerDown, 1, at);
  rig.Step(1);
  // The release comes a frame after the press and at the same point, so the two make a click and
  // not a drag.
  input.InjectPointer(InputEvent::Type::PointerUp, 1, at);
  rig.Step(2);
  // Bar 0 is the oldest match and so the last of the 20 rows, row 19.
  EXPECT_EQ(h.navigator->focused(), h.row(19)->button);
  EXPECT_EQ(h.chart->highlighted, 0);
  EXPECT_LT(h.scroll->normalizedPosition().y, 0.1f);  // the list's far end
  EXPECT_GT(h.row(19)->face->color.a, h.row(18)->face->color.a);  // the row is lit too
}

}  // namespace
}  // namespace tb
