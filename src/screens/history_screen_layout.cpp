// The history screen's layout at the 1280x720 reference: left the chart of the last matches
// over the win rate at each bot level, right the list of matches; an empty history shows a
// friendly hint with "Play" instead.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "screens/history_screen.h"
#include "screens/screen_kit.h"

namespace tb {

namespace kit = ScreenKit;

namespace {

// Creates the object tree of the match history once and hands its parts to a HistoryScreen
// component as plain pointers, through which that component fills in texts, bars and rows.
// BuildHistoryScreen sets the order: the component first, then the two left cards, the list, the
// empty hint and the close button, and the navigator last because it needs the list and that
// button. The list starts without rows; BuildHistoryRow adds one per call. Positions count from
// the parent's centre unless another anchor is passed, with y growing upwards.
constexpr float kColumnX = 292;
// The columns mirror each other at plus and minus 292. Each covers 14 to 570 from the middle,
// which leaves 28 between them and 32 to the edge of the 1204 wide panel.
constexpr float kColumnWidth = 556;
// The width is kColumnWidth less kListPadding on both sides, 556 - 20 = 536. It is written as a
// number, so it has to be changed by hand with either of them.
constexpr Vector2 kRowSize{536, HistoryScreen::kRowHeight};
constexpr float kLevelSpacing = 74;
constexpr float kLevelBarHeight = 84;

// A card takes no raycasts itself, so a part on it that wants clicks, like the chart, has to ask
// for them.
Image& Card(Transform& parent, const char* name, Vector2 position, Vector2 size) {
  Image& card = Ui::CreateImage(parent, name, Ui::kCenter, position, size, Color{0, 0, 0, 0.28f});
  card.cornerRadius = 22;
  card.raycastTarget = false;
  return card;
}

// The position is the centre of the box, not the start of the text, which begins half a width
// further left. A caption at -118 with width 280 starts at -258, 20 inside the 556 wide card.
Text& LeftLabel(Transform& parent, const char* name, Vector2 position, Vector2 size, std::string_view text,
                float fontSize, Color color = Color::White()) {
  Text& t = kit::Label(parent, name, Ui::kCenter, position, size, text, fontSize, color);
  t.alignment = TextAnchor::MiddleLeft;
  return t;
}

// In the panel the card covers y from -38 to 190, so its top lines up with the top of the list at
// the right.
void BuildChartCard(Transform& content, HistoryScreen& screen) {
  Image& card = Card(content, "ChartCard", {-kColumnX, 76}, {kColumnWidth, 228});
  Transform& c = card.transform();
  screen.chartCaptionTxt = &LeftLabel(c, "Caption", {-118, 88}, {280, 36}, "Last 50 matches", 26, kit::kSoft);
  Text& scale = kit::Label(c, "Scale", Ui::kCenter, {112, 88}, {200, 30}, "0", 22, kit::kGold);
  scale.alignment = TextAnchor::MiddleRight;
  kit::Icon(c, "Coin", {236, 88}, 28, "sprites/items/coin.png");
  screen.chartScaleTxt = &scale;

  // 132 tall round the card's centre means y from -66 to 66, between the caption row, which ends
  // at 70, and the legend, which starts at -75.
  RectTransform& area = Ui::CreateRect(c, "Chart", Ui::kCenter, {0, 0}, {kColumnWidth - 40, 132});
  HistoryChart& chart = area.gameObject().AddComponent<HistoryChart>();
  chart.raycastTarget = true;  // a click on a bar finds its match in the list
  screen.chart = &chart;

  // The legend: what the colours say, and that a bar is as tall as its coins.
  struct Key {
    const char* name;
    const char* text;
    Color color;
    float x;
  } keys[] = {{"Win", "Win", HistoryScreen::kWinColor, -246},
              {"Loss", "Loss", HistoryScreen::kLossColor, -150},
              {"TimeUp", "Time-out", HistoryScreen::kTimeUpColor, -44}};
  // Each x is the centre of a swatch, and its label box runs from x + 10 to x + 110. The last one
  // ends at 66, and the bar height text begins at 68, so a longer legend needs new positions.
  for (const Key& k : keys) {
    Image& swatch = Ui::CreateImage(c, std::string(k.name) + "Swatch", Ui::kCenter, {k.x, -90}, {20, 20}, k.color);
    swatch.cornerRadius = 6;
    swatch.raycastTarget = false;
    LeftLabel(c, k.name, {k.x + 60, -90}, {100, 30}, k.text, 20, kit::kSoft);
  }
  Text& height = kit::Label(c, "Height", Ui::kCenter, {168, -90}, {200, 30}, "bar height: coins", 20, kit::kSoft);
  height.alignment = TextAnchor::MiddleRight;
}

// The card ends at y -290 like the list beside it, and its top at -54 leaves 16 below the chart
// card.
void BuildLevelsCard(Transform& content, HistoryScreen& screen) {
  Image& card = Card(content, "LevelsCard", {-kColumnX, -172}, {kColumnWidth, 236});
  Transform& c = card.transform();
  LeftLabel(c, "Caption", {-118, 92}, {280, 36}, "Wins by bot level", 26, kit::kSoft);
  for (int i = 0; i < MatchHistory::kBotLevels; ++i) {
    // The offset of 3 puts the fourth level at x 0 and the first at -222. The row is centred only
    // for seven levels, so another kBotLevels needs another offset.
    const float x = kLevelSpacing * (static_cast<float>(i) - 3);
    const std::string n = std::to_string(i + 1);
    kit::Label(c, "Level" + n, Ui::kCenter, {x, 58}, {70, 28}, "Lv " + n, 20, kit::kSoft);
    Image& track = Ui::CreateImage(c, "Track" + n, Ui::kCenter, {x, 0}, {40, kLevelBarHeight}, Color{1, 1, 1, 0.08f});
    track.cornerRadius = 10;
    track.raycastTarget = false;
    // Anchored to the bottom of its track and built at full height. The same height goes into
    // fillHeight below, as the 100 % that a rate is scaled from.
    Image& fill = Ui::CreateImage(track.transform(), "Fill", Ui::kBottom, {0, 0}, {40, kLevelBarHeight},
                                  HistoryScreen::kWinColor);
    fill.cornerRadius = 10;
    fill.raycastTarget = false;
    HistoryLevelCell& cell = screen.levels[static_cast<size_t>(i)];
    cell.fill = &fill;
    cell.fillHeight = kLevelBarHeight;
    cell.rateTxt = &kit::Label(c, "Rate" + n, Ui::kCenter, {x, -60}, {76, 32}, "", 24);
    cell.countTxt = &kit::Label(c, "Count" + n, Ui::kCenter, {x, -88}, {76, 26}, "", 17, kit::kSoft);
  }
}

// The viewport is the fixed, masked window of 480, and "Rows" is the taller strip that the
// ScrollRect moves behind it. Rows belong under screen.list, not under the viewport, or they would
// miss both the layout and the scrolling.
void BuildList(Transform& content, HistoryScreen& screen) {
  Image& view = Ui::CreateImage(content, "Viewport", Ui::kCenter, {kColumnX, -50}, {kColumnWidth, 480},
                                Color{0, 0, 0, 0.28f});
  view.cornerRadius = 22;
  view.gameObject().AddComponent<RectMask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& rows = Ui::CreateRect(view.transform(), "Rows", Ui::kTop, {0, 0}, {kColumnWidth, 10});
  VerticalLayoutGroup& column = rows.gameObject().AddComponent<VerticalLayoutGroup>();
  // The gap comes from the header's constants, 84 - 76 = 8, so one row to the next is exactly
  // kRowPitch and code that computes a row's place from it agrees with the layout.
  column.spacing = HistoryScreen::kRowPitch - HistoryScreen::kRowHeight;
  column.padding = {HistoryScreen::kListPadding, HistoryScreen::kListPadding, HistoryScreen::kListPadding,
                    HistoryScreen::kListPadding};
  column.childAlignment = TextAnchor::UpperCenter;
  // The strip's height follows its rows, so the 10 it was created with is only a start. Three rows
  // need 2 * 10 + 3 * 76 + 2 * 8 = 264 and fit the window; six need 516 and scroll.
  column.fitHeight = true;
  scroll.content = &rows;
  screen.scroll = &scroll;
  screen.list = &rows;
}

// The hint hangs on the panel beside "Content", not inside it, so it can show while the content is
// hidden.
void BuildEmptyHint(Transform& panel, HistoryScreen& screen) {
  RectTransform& hint = Ui::CreateRect(panel, "Empty", Ui::kCenter, {0, 0}, {0, 0});
  hint.Stretch();
  Transform& h = hint.transform();
  kit::Icon(h, "Chart", {0, 100}, 150, "sprites/menu/history.png");
  kit::Label(h, "Title", Ui::kCenter, {0, -12}, {700, 60}, "No matches yet", 44, kit::kGold);
  Text& line = kit::Label(h, "Line", Ui::kCenter, {0, -82}, {700, 76},
                          "Play a match and it shows up here: how it ended, the coins it paid, and how you do at "
                          "every bot level.",
                          24, kit::kSoft);
  line.wrap = true;
  Button& play = kit::ActionButton(h, "PlayBtn", Ui::kCenter, {0, -186}, {280, 96}, kit::kGreen);
  // Relies on ActionButton putting the Image on the button's own object; the pointer is used
  // without a check, here and in BuildHistoryRow.
  play.GetComponent<Image>()->cornerRadius = 30;
  kit::Label(play.transform(), "Label", Ui::kCenter, {-20, 0}, {180, 80}, "PLAY", 48);
  kit::Icon(play.transform(), "Arrow", {92, 0}, 48, "sprites/hud/arrow_right.png");
  screen.playBtn = &play;
  screen.emptyHint = &hint.gameObject();
}

}  // namespace

// Makes the row with stand-by values only: the green "WIN" badge, the empty texts, the empty
// replay id and index -1 all last until the caller fills the row in. The position is zero because
// the list's layout group places it.
HistoryEntryView& BuildHistoryRow(Transform& list) {
  Button& row = kit::ActionButton(list, "Match", Ui::kTop, {0, 0}, kRowSize, Color{1, 1, 1, HistoryScreen::kRowAlpha});
  Image& face = *row.GetComponent<Image>();
  face.cornerRadius = 18;
  // The resting face is almost clear, with an alpha of 0.07. Taken as factors on it, these tints
  // give about 0.11 when highlighted and 0.14 when pressed.
  row.highlightedColor = Color{2.2f, 2.2f, 2.2f, 1.6f};
  row.pressedColor = Color{3, 3, 3, 2};
  Transform& r = row.transform();
  HistoryEntryView& view = row.gameObject().AddComponent<HistoryEntryView>();
  view.button = &row;
  view.face = &face;

  Image& badge = Ui::CreateImage(r, "Badge", Ui::kCenter, {-212, 0}, {92, 46}, HistoryScreen::kWinColor);
  badge.cornerRadius = 23;
  badge.raycastTarget = false;
  view.badge = &badge;
  view.resultTxt = &kit::Label(badge.transform(), "Result", Ui::kCenter, {0, 0}, {90, 40}, "WIN", 24);
  view.titleTxt = &LeftLabel(r, "Title", {-32, 14}, {260, 32}, "", 22);
  view.detailTxt = &LeftLabel(r, "Detail", {-32, -16}, {260, 28}, "", 18, kit::kSoft);
  kit::Icon(r, "Coin", {86, 0}, 30, "sprites/items/coin.png");
  view.coinsTxt = &LeftLabel(r, "Coins", {140, 0}, {80, 34}, "", 24, kit::kGold);

  // "Watch": a picture only; the whole row is the button.
  Image& watch = Ui::CreateImage(r, "Watch", Ui::kCenter, {214, 0}, {96, 46}, kit::kBlue);
  watch.cornerRadius = 23;
  watch.raycastTarget = false;
  kit::Icon(watch.transform(), "Play", {-28, 0}, 26, "sprites/menu/watch.png");
  kit::Label(watch.transform(), "Label", Ui::kCenter, {12, 0}, {70, 36}, "Watch", 20);
  view.watch = &watch.gameObject();
  return view;
}

// Fills every layout pointer of the screen before returning. The callbacks onWatch and onPlay are
// not set here and are left to the caller.
HistoryScreen& BuildHistoryScreen(Transform& root) {
  RectTransform& screenRect = Ui::CreateRect(root, "HistoryScreen", Ui::kCenter, {0, 0}, {0, 0});
  screenRect.Stretch();
  kit::Blocker(screenRect.transform(), "Dim", 0.72f);
  // Its top stays under the banner strip of the top right corner, so the banner never hides
  // the close button.
  Image& panel = kit::Panel(screenRect.transform(), "Panel", {0, -34}, {1204, 604});
  Transform& p = panel.transform();
  // Made before the navigator, so each opening has its rows before the focus is put.
  HistoryScreen& screen = screenRect.gameObject().AddComponent<HistoryScreen>();
  kit::Label(p, "Title", Ui::kCenter, {0, 260}, {600, 60}, "Match history", 48, kit::kGold);
  screen.summaryTxt = &kit::Label(p, "Summary", Ui::kCenter, {0, 216}, {900, 34}, "", 24, kit::kSoft);

  // One parent for chart, levels and list, so a single SetActive on screen.content hides or shows
  // all three. Title, summary and close button stay outside it and remain visible with an empty
  // history.
  RectTransform& content = Ui::CreateRect(p, "Content", Ui::kCenter, {0, 0}, {0, 0});
  content.Stretch();
  BuildChartCard(content.transform(), screen);
  BuildLevelsCard(content.transform(), screen);
  BuildList(content.transform(), screen);
  screen.content = &content.gameObject();
  BuildEmptyHint(p, screen);

  Button& close = kit::ActionButton(p, "CloseBtn", Ui::kCenter, {556, 258}, {76, 76}, Color::FromRgb(0xEF4444));
  kit::Icon(close.transform(), "Cross", {0, 0}, 44, "sprites/menu/close.png");
  screen.closeBtn = &close;

  FocusNavigator& nav = screenRect.gameObject().AddComponent<FocusNavigator>();
  nav.cancelButton = &close;
  // Copies the pointer that BuildList stored, so BuildList has to run before this.
  nav.scrollLists = {screen.scroll};
  screen.navigator = &nav;
  screenRect.gameObject().SetActive(false);
  return screen;
}

}  // namespace tb
