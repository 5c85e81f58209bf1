/*
 * Turns the saved match records into a summary, a bar chart, figures per level and a scrolling
 * list. Show loads the records into shown_ each time the screen is enabled, and the other parts
 * read that copy. Records and bars run oldest first while the list runs newest first, so position
 * and index convert as n - 1 - i in both directions. Each row keeps its record index, which ties
 * clicks, chart bars and focus together. LateUpdate follows the focus and marks the matching bar
 * and row.
 */
#include "screens/history_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "match/replay.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/draw_context.h"
#include "platform/services/number_format.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "sound/audio_manager.h"

namespace tb {
namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void Click() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
}

void SetShown(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Rounds to the nearest whole percent: 2 wins of 3 give 67%.
std::string Percent(float rate) { return std::to_string(static_cast<int>(std::lround(rate * 100))) + "%"; }

std::string Count(int n, const char* one, const char* many) {
  return NumberFormat::Device().FormatInteger(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// ---- the chart -------------------------------------------------------------------------------

void HistoryChart::DrawGraphic(DrawContext& context, const Rect& rect, float alpha) {
  if (slots <= 0) return;
  const float slot = rect.w / static_cast<float>(slots);
  // A bar takes 70% of its slot and is centred in it: 500 units over 50 slots give slots of 10,
  // bars of 7 and a margin of 1.5 on each side. Crowded slots still get 2 units.
  const float barWidth = std::max(2.0f, slot * 0.7f);
  const float radius = std::min(barWidth / 2, 5.0f);
  Color guide = Effective(alpha);
  guide.a *= 0.12f;
  Color rim{1, 1, 1, 0.9f * alpha};
  for (int i = 0; i < slots; ++i) {
    const float x = rect.x + slot * static_cast<float>(i) + (slot - barWidth) / 2;
    // Every place shows, so a short history reads as the start of fifty.
    context.DrawRoundedRect(Rect{x, rect.y, barWidth, rect.h}, radius, guide);
    // Skipped only after the guide is drawn, so slots without a match keep their faint column.
    if (i >= static_cast<int>(bars.size())) continue;
    const Bar& bar = bars[static_cast<size_t>(i)];
    const float h = std::clamp(bar.height, 0.0f, 1.0f) * rect.h;
    // Drawn before the bar and 3 units larger on each side, so only its edge shows as a rim.
    if (i == highlighted)
      context.DrawRoundedRect(Rect{x - 3, rect.y - 3, barWidth + 6, h + 6}, radius + 3, rim);
    Color c = bar.color;
    c.a *= alpha;
    context.DrawRoundedRect(Rect{x, rect.y, barWidth, h}, radius, c);
  }
}

// Finds the bar for a point in the chart's local space, or -1. The whole column counts, gaps and
// the space beyond a short bar included: with slots of 10, a point 123 from the left gives bar 12.
// A slot that has no match yet gives -1.
int HistoryChart::BarAt(Vector2 p) {
  const Rect r = rectTransform().rect();
  if (slots <= 0 || r.w <= 0 || !r.Contains(p)) return -1;
  const int i = static_cast<int>((p.x - r.x) / (r.w / static_cast<float>(slots)));
  return i >= 0 && i < static_cast<int>(bars.size()) ? i : -1;
}

void HistoryChart::OnPointerClick(const PointerEventData& e) {
  const int bar = BarAt(rectTransform().CanvasToLocal(e.canvasPosition));
  if (bar >= 0 && onBarClicked) onBarClicked(bar);
}

// ---- what a row says -------------------------------------------------------------------------

Color HistoryScreen::ResultColor(MatchResult result) {
  switch (result) {
    case MatchResult::Win: return kWinColor;
    case MatchResult::TimeUp: return kTimeUpColor;
    case MatchResult::Loss: break;
  }
  // Losses leave the switch and end here, as would a value the switch does not name.
  return kLossColor;
}

std::string HistoryScreen::LengthText(float seconds) {
  // Rounded to whole seconds before splitting, so 119.6 becomes 2:00 and never 1:60. Negative
  // lengths count as 0.
  const int s = std::max(0, static_cast<int>(std::lround(seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

std::string HistoryScreen::TitleText(const MatchRecord& r) {
  return "Bot level " + std::to_string(r.botLevel) + " \xC2\xB7 " +
         (r.arena == 0 ? std::string("Tutorial") : "Arena " + std::to_string(r.arena));
}

std::string HistoryScreen::DetailText(const MatchRecord& r, const DateTime& now) {
  // Calendar days are compared, not hours: a match at 23:50 looked at ten minutes after midnight
  // already reads "Yesterday".
  const DateTime day = r.playedAt.Date();
  std::string when;
  if (day == now.Date()) {
    when = "Today";
  } else if (day == now.Date().AddDays(-1)) {
    when = "Yesterday";
  } else {
    // The clamp keeps the index inside the twelve names even for a month out of range. The year is
    // added only when it differs from the current one.
    when = std::string(kMonths[std::clamp(r.playedAt.Month(), 1, 12) - 1]) + " " + std::to_string(r.playedAt.Day());
    if (r.playedAt.Year() != now.Year()) when += ", " + std::to_string(r.playedAt.Year());
  }
  return when + " " + r.playedAt.Format("HH:mm") + " \xC2\xB7 " + LengthText(r.seconds);
}

// ---- life ------------------------------------------------------------------------------------

std::string ReplayPathOf(const std::string& replayId) {
  const std::filesystem::path& prefs = PlayerPrefs::path();
  // An empty result means there is no path to use. The id is checked before it becomes part of a
  // file name, and CanWatch reads the empty string as "cannot watch".
  if (prefs.empty() || !MatchHistory::SafeReplayId(replayId)) return {};
  return ReplayFileOf(prefs.parent_path(), replayId).string();
}

// Takes an index into shown_, oldest first, as the chart's bars do. Any other index is ignored
// without a click sound.
void HistoryScreen::ShowEntry(int index) {
  const int n = static_cast<int>(shown_.size());
  if (index < 0 || index >= n) return;
  Click();
  const int at = n - 1 - index;  // its place in the list, newest first
  if (HistoryEntryView* entry = row(at); entry && navigator) navigator->Focus(entry->button);
  if (!scroll || !list) return;
  const float viewHeight = scroll->rectTransform().size().y;
  // How far the list can scroll: both paddings and all row pitches, less the gap after the last
  // row and the height of the view. At zero or below everything fits and there is nothing to
  // scroll.
  const float range = kListPadding * 2 + kRowPitch * static_cast<float>(n) - (kRowPitch - kRowHeight) - viewHeight;
  if (range <= 0) return;
  // The row a little below the top of the view, the one before it peeking out.
  const float top = kListPadding + kRowPitch * static_cast<float>(at) - kRowPitch / 3;
  // Stops leftover motion first, so it cannot carry the list past the chosen row.
  scroll->StopMovement();
  // The scroll position is 1 at the top and 0 at the bottom: a target 250 down a range of 1000
  // gives 0.75. The clamp holds the first and last rows at the ends.
  scroll->SetNormalizedPosition({0, std::clamp(1 - top / range, 0.0f, 1.0f)});
}

void HistoryScreen::Awake() {
  if (chart) chart->onBarClicked = [this](int bar) { ShowEntry(bar); };
  if (closeBtn) closeBtn->onClick.AddListener([this] { CloseClicked(); });
  if (playBtn)
    playBtn->onClick.AddListener([this] {
      if (onPlay) onPlay();
    });
}

void HistoryScreen::OnEnable() { Show(); }

void HistoryScreen::CloseClicked() {
  Click();
  // Closing only deactivates the object, and enabling it again runs Show, so matches played in
  // between appear.
  gameObject().SetActive(false);
}

// Needs a listener and an accepted replay id first. A replayAvailable callback, when set, decides
// in place of the disk check.
bool HistoryScreen::CanWatch(const MatchRecord& r) const {
  if (!onWatch || !MatchHistory::SafeReplayId(r.replay)) return false;
  if (replayAvailable) return replayAvailable(r.replay);
  const std::string path = ReplayPathOf(r.replay);
  std::error_code error;
  // The overload with an error code reports a missing or unreadable path as false instead of
  // throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The index is the record's place in shown_, taken from the row, and not the row's place in the
// list.
void HistoryScreen::EntryClicked(int index) {
  Click();
  if (index < 0 || index >= static_cast<int>(shown_.size())) return;
  const MatchRecord& r = shown_[static_cast<size_t>(index)];
  // Asked again at the press: the file may have gone since the screen opened.
  if (CanWatch(r)) onWatch(r.replay);
}

int HistoryScreen::rowCount() const {
  // Hidden rows are kept for reuse, so the size of rows_ can be larger than the number of matches
  // shown.
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(),
                                        [](const HistoryEntryView* v) { return v->gameObject().activeSelf(); }));
}

void HistoryScreen::Show() {
  // Has to come first: the chart, the levels and the list all read shown_.
  shown_ = MatchHistory::Load();
  const bool any = !shown_.empty();
  SetShown(content, any);
  SetShown(emptyHint, !any);

  int wins = 0;
  // Wider than the int in each record, so a long history cannot overflow the sum.
  long long coins = 0;
  for (const MatchRecord& r : shown_) {
    wins += r.result == MatchResult::Win;
    coins += r.coins;
  }
  if (summaryTxt) {
    const int n = static_cast<int>(shown_.size());
    summaryTxt->SetText(any ? Count(n, "match", "matches") + " \xC2\xB7 " + Count(wins, "win", "wins") + " (" +
                                  Percent(static_cast<float>(wins) / static_cast<float>(n)) + ") \xC2\xB7 " +
                                  NumberFormat::Device().FormatInteger(coins) + " coins earned"
                            : std::string());
  }
  ShowChart();
  ShowLevels();
  ShowList();
  // Runs after ShowList, which makes the rows. The test on any matters because rows from an
  // earlier showing stay in rows_ while hidden; with no matches the play button gets the focus.
  if (navigator) navigator->firstSelected = any && !rows_.empty() ? rows_[0]->button : playBtn;
}

void HistoryScreen::ShowChart() {
  if (!chart) return;
  chart->bars.clear();
  // The top of the chart: the most a match paid, and never less than a few losses' worth,
  // so a run of losses does not stand as tall as a run of wins.
  int most = kChartFloorCoins;
  for (const MatchRecord& r : shown_) most = std::max(most, r.coins);
  for (const MatchRecord& r : shown_) {
    const float share = static_cast<float>(r.coins) / static_cast<float>(most);
    // Even a match that paid nothing keeps a bar of kMinBar. If kMinBar were 0.1, half of the top
    // amount would give 0.1 + 0.9 x 0.5 = 0.55.
    chart->bars.push_back({kMinBar + (1 - kMinBar) * share, ResultColor(r.result)});
  }
  // The old mark belonged to the previous set of bars; LateUpdate sets it again from the focus.
  chart->highlighted = -1;
  if (chartCaptionTxt) {
    const int n = static_cast<int>(shown_.size());
    chartCaptionTxt->SetText(n == 1 ? std::string("The last match") : "Last " + std::to_string(n) + " matches");
  }
  if (chartScaleTxt) chartScaleTxt->SetText(NumberFormat::Device().FormatInteger(most));
}

void HistoryScreen::ShowLevels() {
  // Cells and level records are matched by position, so levels must not hold more cells than
  // ByLevel returns entries.
  const auto byLevel = MatchHistory::ByLevel(shown_);
  for (size_t i = 0; i < levels.size(); ++i) {
    const HistoryLevelCell& cell = levels[i];
    const LevelRecord& at = byLevel[i];
    const bool played = at.matches > 0;
    if (cell.rateTxt) {
      cell.rateTxt->SetText(played ? Percent(at.rate()) : "\xE2\x80\x93");
      cell.rateTxt->color = played ? Color::White() : Color{1, 1, 1, 0.35f};
    }
    if (cell.countTxt)
      cell.countTxt->SetText(played ? std::to_string(at.wins) + " of " + std::to_string(at.matches) : "none yet");
    if (cell.fill) {
      // Hidden without a win, because the minimum height below would otherwise draw a sliver for a
      // rate of 0.
      cell.fill->gameObject().SetActive(played && at.wins > 0);
      // With a fillHeight of 100, 3 wins of 4 give 75, while 1 of 50 would give 2 and is raised to
      // 4.
      cell.fill->rectTransform().SetHeight(std::max(4.0f, cell.fillHeight * at.rate()));
    }
  }
}

void HistoryScreen::ShowList() {
  const int n = static_cast<int>(shown_.size());
  // Read once, so every row is dated against the same moment even around midnight.
  const DateTime now = DateTime::Now();
  for (int i = 0; i < n; ++i) {
    HistoryEntryView& row = Row(i);
    const int index = n - 1 - i;  // newest first
    const MatchRecord& r = shown_[static_cast<size_t>(index)];
    // Rows are reused, so index and replay are rewritten at each showing; clicks and LateUpdate go
    // by this index.
    row.index = index;
    row.replay = r.replay;
    SetShown(&row.gameObject(), true);
    if (row.badge) row.badge->color = ResultColor(r.result);
    if (row.resultTxt)
      row.resultTxt->SetText(r.result == MatchResult::Win ? "WIN" : r.result == MatchResult::TimeUp ? "TIME" : "LOSS");
    if (row.titleTxt) row.titleTxt->SetText(TitleText(r));
    if (row.detailTxt) row.detailTxt->SetText(DetailText(r, now));
    if (row.coinsTxt) row.coinsTxt->SetText("+" + NumberFormat::Device().FormatInteger(r.coins));
    SetShown(row.watch, CanWatch(r));
  }
  // Rows left over from a longer list are hidden, not destroyed.
  for (size_t i = static_cast<size_t>(n); i < rows_.size(); ++i) SetShown(&rows_[i]->gameObject(), false);
  if (scroll) {
    scroll->StopMovement();
    scroll->SetNormalizedPosition({0, 1});
  }
}

// Returns row i and builds rows up to it when there are too few. Each row gets its listener once,
// when built. The listener holds the row and reads its index at the press, so it stays right after
// the row is given another match.
HistoryEntryView& HistoryScreen::Row(int i) {
  while (static_cast<int>(rows_.size()) <= i) {
    HistoryEntryView& made = BuildHistoryRow(list->transform());
    made.button->onClick.AddListener([this, view = &made] { EntryClicked(view->index); });
    rows_.push_back(&made);
  }
  return *rows_[static_cast<size_t>(i)];
}

void HistoryScreen::LateUpdate() {
  // The focused row's bar is marked in the chart, and the row is lit, so a bar clicked with
  // the mouse shows its match too.
  if (!chart || !navigator) return;
  // Stays -1 when the focus is on no visible row, which clears the chart's mark and sets each row
  // to kRowAlpha. Hidden rows are passed over because they still carry an old index.
  int mark = -1;
  for (const HistoryEntryView* row : rows_)
    if (row->button == navigator->focused() && row->gameObject().activeSelf()) mark = row->index;
  chart->highlighted = mark;
  for (HistoryEntryView* row : rows_)
    if (row->face) row->face->color.a = row->index == mark ? kMarkedRowAlpha : kRowAlpha;
}

}  // namespace tb
