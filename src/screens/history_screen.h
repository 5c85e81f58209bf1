#pragma once
// HistoryScreen: the menu's match history. A chart of the last matches (a bar each, oldest
// left, coloured by the result, as tall as the coins it paid), the player's win rate at each
// bot level, and the matches as a list, newest first; a match whose replay is still there
// offers "Watch". Every opening reads the profile again; it keeps nothing of its own. An
// empty history says how to fill it and offers a match.
//
// Keys and pad: the list's rows take the focus one by one and the list scrolls after it;
// Return presses the focused row (watching its replay), Escape closes.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "match/match_outcome.h"
#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "progression/match_history.h"

namespace tb {

class Button;
class FocusNavigator;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;

// The bars of the chart, drawn in one graphic: a faint guide for each of the `slots`
// places, a bar per match from the left.
class HistoryChart final : public Graphic, public PointerHandler {
 public:
  struct Bar {
    float height = 0;  // 0..1 of the chart
    Color color;
  };
  std::vector<Bar> bars;
  int slots = MatchHistory::kKept;
  int highlighted = -1;  // a bar drawn with a light rim (the row in focus)
  std::function<void(int bar)> onBarClicked;

  // The bar under a point of the chart's own space, -1 for none.
  int BarAt(Vector2 localPoint);
  void DrawGraphic(DrawContext& context, const Rect& rect, float alpha) override;
  void OnPointerClick(const PointerEventData& e) override;
};

// One row of the list.
class HistoryEntryView final : public Component {
 public:
  Button* button = nullptr;
  Image* face = nullptr;  // lit while its bar is marked in the chart
  Image* badge = nullptr;
  Text* resultTxt = nullptr;
  Text* titleTxt = nullptr;   // bot level and arena
  Text* detailTxt = nullptr;  // when and how long
  Text* coinsTxt = nullptr;
  GameObject* watch = nullptr;  // shown when the replay can be watched
  std::string replay;           // what "Watch" plays
  int index = -1;               // into HistoryScreen::shown()
};

// One bot level's win rate.
struct HistoryLevelCell {
  Text* rateTxt = nullptr;
  Text* countTxt = nullptr;
  Image* fill = nullptr;  // grows with the rate
  float fillHeight = 0;   // its height at 100 %
};

class HistoryScreen final : public Component {
 public:
  static constexpr Color kWinColor = Color::FromRgb(0x22C55E);
  static constexpr Color kLossColor = Color::FromRgb(0xEF4444);
  static constexpr Color kTimeUpColor = Color::FromRgb(0xF59E0B);
  // The shortest bar, of the tallest: a match that paid little still shows its colour.
  static constexpr float kMinBar = 0.12f;
  // The least the top of the chart stands for: four losses' pay.
  static constexpr int kChartFloorCoins = 4 * kMatchLossCoins;
  // The list's rows: their height with the gap to the next, and the list's inner margin.
  static constexpr float kRowHeight = 76;
  static constexpr float kRowPitch = 84;
  static constexpr float kRowAlpha = 0.07f;
  static constexpr float kMarkedRowAlpha = 0.2f;
  static constexpr float kListPadding = 10;

  // ---- layout ----------------------------------------------------------------------------
  Text* summaryTxt = nullptr;
  Text* chartCaptionTxt = nullptr;
  HistoryChart* chart = nullptr;
  Text* chartScaleTxt = nullptr;  // the coins at the top of the chart
  std::array<HistoryLevelCell, MatchHistory::kBotLevels> levels{};
  ScrollRect* scroll = nullptr;
  RectTransform* list = nullptr;  // the rows, made as needed
  GameObject* content = nullptr;  // chart, levels and list: hidden while there is nothing
  GameObject* emptyHint = nullptr;
  Button* playBtn = nullptr;      // in the empty hint
  Button* closeBtn = nullptr;
  FocusNavigator* navigator = nullptr;

  // Plays a replay by its id; "Watch" shows only while this is set.
  std::function<void(const std::string& replayId)> onWatch;
  // Whether a replay is still there; the default looks for the file under replays/ beside
  // the profile.
  std::function<bool(const std::string& replayId)> replayAvailable;
  // The empty history's "Play".
  std::function<void()> onPlay;

  // Reads the profile and redraws everything (each time the screen is shown).
  void Show();
  void CloseClicked();
  // The row of shown()[index] was pressed: its replay plays when it can be watched.
  void EntryClicked(int index);
  // Brings the row of shown()[index] into view and puts the focus on it (a bar was clicked).
  void ShowEntry(int index);
  bool CanWatch(const MatchRecord& record) const;

  // The matches as shown, oldest first (the list shows them newest first).
  const std::vector<MatchRecord>& shown() const { return shown_; }
  int rowCount() const;
  HistoryEntryView* row(int i) const { return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[i] : nullptr; }

  // What a row says, for a reader of the list.
  static std::string TitleText(const MatchRecord& record);
  static std::string DetailText(const MatchRecord& record, const DateTime& now);
  static std::string LengthText(float seconds);
  static Color ResultColor(MatchResult result);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  HistoryEntryView& Row(int i);
  void ShowChart();
  void ShowLevels();
  void ShowList();

  std::vector<MatchRecord> shown_;
  std::vector<HistoryEntryView*> rows_;
};

// The history screen, hidden, stretched over `root` (the menu's).
HistoryScreen& BuildHistoryScreen(Transform& root);
// One row of the list, appended under `list`.
HistoryEntryView& BuildHistoryRow(Transform& list);

// The file a replay id names under replays/ beside the profile; empty for a profile kept in
// memory or an id that is not a plain file name.
std::string ReplayPathOf(const std::string& replayId);

}  // namespace tb
