/*
 * Runs a prize wheel from its table to its payout. The JSON table becomes a list of prizes, Deal
 * draws a ring from it, and from then on the slots hold the ring: the winner and the odds are
 * worked out from what they carry. Spin settles everything up front, choosing the winner and
 * handing the prize over, so the coroutine that moves the highlight can be cut short without
 * losing anything. Its handle doubles as the busy flag, and announced_ lets either the wheel's
 * stop or the close button announce the prize, but not both.
 */
#include "screens/lucky_spin_popup.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "common/event_dispatcher.h"
#include "sound/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/my_util.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"
#include "screens/coin_view.h"
#include "screens/item_reward_data.h"
#include "platform/ui/focus_navigator.h"
#include "screens/popup_widgets.h"
#include "screens/toast.h"
#include "services/ads_manager.h"

namespace tb {
namespace lucky_spin {

// DateTime::TryParse has to read what this pattern writes: FreeSpin takes a LAST_SPIN it cannot
// read as no spin at all, so a format the parser does not know would make each spin free.
constexpr const char* kLastSpinPattern = "yyyy/MM/dd HH:mm:ss";

// The whole text has to be the number: "12" gives 12, while "12a", an empty text or a value too
// large for int gives nothing. from_chars stops at the first character it cannot use, hence the
// check of the end pointer beside the error code.
std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

HatData* Hat(const LuckySpinInfo& info) {
  std::optional<int> id = ParseInt(info.name);
  return id ? HatData::GetHatByName(*id) : nullptr;
}

WeaponStat* Weapon(const LuckySpinInfo& info) {
  return GameData::instance ? GameData::instance->GetWeapon(info.name) : nullptr;
}

// An item prize that is in its catalogue and not owned yet.
bool Candidate(const LuckySpinInfo& info) {
  // Not the opposite of Owned: an item its catalogue does not know is false in both. RandomTier
  // therefore never deals it as an item and can only turn its amount into a coin prize, as it does
  // with coin entries and owned items.
  switch (info.itemRewardType) {
    case ItemRewardType::Skin: {
      SkinData* s = SkinData::GetSkinByName(info.name);
      return s && !s->Unlocked();
    }
    case ItemRewardType::Hat: {
      HatData* h = Hat(info);
      return h && !h->Unlocked();
    }
    case ItemRewardType::Weapon: {
      WeaponStat* w = Weapon(info);
      return w && !w->Unlocked();
    }
    default:
      return false;
  }
}

// The tier is Common whatever entry the coins came from, so Pick weighs them at 15.
LuckySpinInfo CoinPrize(int amount) {
  LuckySpinInfo coins;
  coins.itemRewardType = ItemRewardType::Coin;
  coins.amount = amount;
  coins.luckySpinType = LuckySpinType::Common;
  return coins;
}

template <class T>
T TakeAt(std::vector<T>& list, size_t i) {
  T out = std::move(list[i]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return out;
}

// Needs n > 0, so callers test for an empty list first. It counts on Random::Range leaving out its
// upper end: n = 3 must give 0, 1 or 2.
size_t RandomIndex(size_t n) { return static_cast<size_t>(Random::Range(0, static_cast<int>(n))); }

}  // namespace lucky_spin


// ---- the table ---------------------------------------------------------------------------------

LuckySpinItems LuckySpinItems::Load(std::string_view path) {
  std::string error;
  auto text = Resources::ReadText(path, &error);
  if (!text) {
    Log::Error("LuckySpinItems: cannot read " + std::string(path) + ": " + error);
    return {};
  }
  return FromJson(*text, path);
}

LuckySpinItems LuckySpinItems::FromJson(std::string_view text, std::string_view source) {
  LuckySpinItems items;
  // An object keyed by prize id, read in its stored order.
  nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
  // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
  // object, so one test covers bad syntax and a wrong root alike.
  if (!root.is_object()) {
    Log::Error("LuckySpinItems: " + std::string(source) + " is not an object of prizes");
    return items;
  }
  for (auto& item : root.items()) {
    const auto& e = item.value();
    if (!e.is_object()) continue;
    LuckySpinInfo info;
    info.id = item.key();
    // A field of the wrong type reads as missing (value() would throw on it).
    auto text = [&e](const char* field) {
      auto it = e.find(field);
      return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto kind = EnumFromName<ItemRewardType>(text("itemRewardType"));
    const std::string tierName = text("luckySpinType");
    // A name's position here becomes its LuckySpinType value in the cast below, so the order must
    // follow the enum.
    const std::array<const char*, kLuckySpinTiers> tiers = {"Common", "Rare", "SuperRare", "Master", "Legend"};
    int tier = -1;
    for (int i = 0; i < kLuckySpinTiers; ++i)
      if (tierName == tiers[static_cast<size_t>(i)]) tier = i;
    // The tier later indexes arrays unchecked (Deal, Weight, the slot colours), so an entry
    // without a valid one must not get past here.
    if (!kind || *kind == ItemRewardType::None || tier < 0) {
      Log::Error("LuckySpinItems: prize " + item.key() + " has an unknown kind or tier; left out");
      continue;
    }
    info.itemRewardType = *kind;
    info.luckySpinType = static_cast<LuckySpinType>(tier);
    info.name = text("name");
    // An amount that is missing, a string or a fraction keeps the default 0.
    if (e.contains("amount") && e["amount"].is_number_integer()) info.amount = e["amount"].get<int>();
    items.data.push_back(std::move(info));
  }
  return items;
}

// ---- the rules ---------------------------------------------------------------------------------

bool LuckySpin::Owned(const LuckySpinInfo& info) {
  switch (info.itemRewardType) {
    case ItemRewardType::Skin: {
      SkinData* s = SkinData::GetSkinByName(info.name);
      return s && s->Unlocked();
    }
    case ItemRewardType::Hat: {
      HatData* h = lucky_spin::Hat(info);
      return h && h->Unlocked();
    }
    case ItemRewardType::Weapon: {
      WeaponStat* w = lucky_spin::Weapon(info);
      return w && w->Unlocked();
    }
    default:
      return false;
  }
}

// With 6 entries, 2 of them candidates, and n = 4, both candidates are drawn, 2 of the other 4
// entries become coin prizes and 2 entries stay in the tier. Fewer than n come back when both
// lists run dry.
std::vector<LuckySpinInfo> LuckySpin::RandomTier(std::vector<LuckySpinInfo>& tier, int n) {
  std::vector<LuckySpinInfo> out;
  std::vector<size_t> candidates;
  for (size_t i = 0; i < tier.size(); ++i)
    if (lucky_spin::Candidate(tier[i])) candidates.push_back(i);
  std::vector<LuckySpinInfo> items;  // the candidates, taken out of the tier
  // Taken from the highest index down, so that an erase never shifts a candidate still to come;
  // the reverse below restores table order.
  for (size_t k = candidates.size(); k-- > 0;) items.push_back(lucky_spin::TakeAt(tier, candidates[k]));
  std::reverse(items.begin(), items.end());
  for (int i = 0; i < n; ++i) {
    if (!items.empty()) {
      out.push_back(lucky_spin::TakeAt(items, lucky_spin::RandomIndex(items.size())));
    } else if (!tier.empty()) {
      out.push_back(lucky_spin::CoinPrize(lucky_spin::TakeAt(tier, lucky_spin::RandomIndex(tier.size())).amount));
    }
  }
  // Candidates not drawn stay in the tier.
  for (auto& left : items) tier.push_back(std::move(left));
  return out;
}

std::vector<LuckySpinInfo> LuckySpin::Deal(const LuckySpinItems& table, int slots) {
  std::array<std::vector<LuckySpinInfo>, kLuckySpinTiers> tiers;
  // The tiers are copies, so what RandomTier removes does not touch the table and each Refresh
  // deals from the full one.
  for (const LuckySpinInfo& info : table.data) tiers[static_cast<size_t>(info.luckySpinType)].push_back(info);
  std::vector<LuckySpinInfo> joined;
  for (size_t t = 0; t < tiers.size(); ++t)
    for (auto& p : RandomTier(tiers[t], kDealt[t])) joined.push_back(std::move(p));
  std::vector<LuckySpinInfo> ring;
  // Drawing at random from joined is the shuffle. Prizes beyond the number of slots are dropped;
  // with too few, the ring comes back short and Refresh fills the gap.
  for (int i = 0; i < slots && !joined.empty(); ++i) ring.push_back(lucky_spin::TakeAt(joined, lucky_spin::RandomIndex(joined.size())));
  return ring;
}

int LuckySpin::Pick(const std::vector<LuckySpinInfo>& ring) {
  // With an unowned Common (15) and an unowned Legend (1) the total is 16: rolls 0 to 14 fall
  // below zero at the Common, while 15 becomes 0 there and -1 at the Legend. Testing for < 0 gives
  // each prize exactly its weight.
  int total = 0;
  for (const LuckySpinInfo& p : ring)
    if (!Owned(p)) total += Weight(p.luckySpinType);
  if (total <= 0) return -1;
  int roll = Random::Range(0, total);
  for (size_t i = 0; i < ring.size(); ++i) {
    if (Owned(ring[i])) continue;
    roll -= Weight(ring[i].luckySpinType);
    if (roll < 0) return static_cast<int>(i);
  }
  return -1;
}

std::array<float, kLuckySpinTiers> LuckySpin::Odds(const std::vector<LuckySpinInfo>& ring) {
  // For twelve unowned items dealt by kDealt the weights add up to 60 + 21 + 10 + 8 + 1 = 100, so
  // the tiers get 0.60, 0.21, 0.10, 0.08 and 0.01. The skipping and weighing must match Pick, or
  // the panel would show chances the wheel does not have.
  std::array<float, kLuckySpinTiers> odds{};
  float total = 0;
  for (const LuckySpinInfo& p : ring)
    if (!Owned(p)) {
      odds[static_cast<size_t>(p.luckySpinType)] += static_cast<float>(Weight(p.luckySpinType));
      total += static_cast<float>(Weight(p.luckySpinType));
    }
  for (float& o : odds) o = total > 0 ? o / total : 0;
  return odds;
}

bool LuckySpin::FreeSpin(std::string_view lastSpin, DateTime now) {
  if (lastSpin.empty()) return true;
  std::optional<DateTime> last = DateTime::TryParse(lastSpin);
  if (!last) return true;  // unreadable: never spun
  // Calendar dates are compared, not elapsed hours: after a spin at 23:59 the next one is free at
  // 00:00.
  return now.Date() > last->Date();
}

void LuckySpin::Give(const LuckySpinInfo& prize) {
  switch (prize.itemRewardType) {
    case ItemRewardType::Coin:
      CoinView::AddCoin(prize.amount);
      break;
    case ItemRewardType::Skin:
      if (SkinData* s = SkinData::GetSkinByName(prize.name)) s->SetUnlocked(true);
      break;
    case ItemRewardType::Hat:
      if (HatData* h = lucky_spin::Hat(prize)) h->SetUnlocked(true);
      break;
    case ItemRewardType::Weapon:
      if (WeaponStat* w = lucky_spin::Weapon(prize)) w->SetUnlocked(true);
      break;
    default:
      break;
  }
}

// ---- a slot ----------------------------------------------------------------------------------

void LuckySpinItemView::Setup(const LuckySpinInfo& info) {
  // The popup also calls this with the slot's own luckySpinData, to redraw the owned mark after an
  // unlock, so this assignment has to stand being given itself; the member-wise copy does.
  luckySpinData = info;
  static const std::array<Color, kLuckySpinTiers> tierColors = {
      Color::FromRgb(0x94A3B8), Color::FromRgb(0x3B82F6), Color::FromRgb(0xA855F7), Color::FromRgb(0xF59E0B),
      Color::FromRgb(0xEF4444)};
  if (frame) frame->color = tierColors[static_cast<size_t>(info.luckySpinType)];
  const Sprite* sprite = nullptr;
  switch (info.itemRewardType) {
    case ItemRewardType::Coin:
      sprite = Sprites::Load("sprites/items/coin.png");
      break;
    case ItemRewardType::Skin:
      if (SkinData* s = SkinData::GetSkinByName(info.name)) sprite = s->icon;
      break;
    case ItemRewardType::Hat:
      if (HatData* h = lucky_spin::Hat(info)) sprite = h->icon;
      break;
    case ItemRewardType::Weapon:
      if (WeaponStat* w = lucky_spin::Weapon(info)) sprite = w->sp;
      break;
    default:
      break;
  }
  // Assigned even when null, so a slot dealt an unknown item does not keep its former picture.
  if (picture) picture->sprite = sprite;
  const bool coins = info.itemRewardType == ItemRewardType::Coin;
  if (amount) {
    PopupWidgets::SetShown(amount, coins);
    if (coins) amount->SetText("x" + MyUtil::FormatMoney(info.amount));
  }
  PopupWidgets::SetShown(ownedMark, LuckySpin::Owned(info));
}

// ---- the popup -------------------------------------------------------------------------------

void LuckySpinPopupView::Awake() {
  if (spin) spin->onClick.AddListener([this] { SpinClicked(); });
  if (refreshBtn) refreshBtn->onClick.AddListener([this] {
      if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
      Refresh();
    });
  if (spinGoldBtn) spinGoldBtn->onClick.AddListener([this] { SpinGoldClicked(); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { CloseBtnClicked(); });
  if (data.data.empty()) data = LuckySpinItems::Load();
  Refresh();
  dealt_ = true;
}

void LuckySpinPopupView::OnEnable() {
  ChangeState();
  if (round) PopupWidgets::SetShown(round, false);
  PopupWidgets::SetShown(celebration, false);
  if (navigator && spin) navigator->Focus(spin);
  events_.Listen<EventID::CoinChange>(this, &LuckySpinPopupView::CoinChangeEvent);
}

void LuckySpinPopupView::OnDisable() {
  events_.RemoveAll();
  // The routine stops with the object; its handle must not look alive.
  spinCo = {};
}

void LuckySpinPopupView::CoinChangeEvent() {
  if (!spinning()) ChangeState();
}

void LuckySpinPopupView::Refresh() {
  std::vector<LuckySpinInfo> ring = LuckySpin::Deal(data, static_cast<int>(container.size()));
  for (size_t i = 0; i < container.size(); ++i) {
    LuckySpinItemView* v = container[i];
    v->index = static_cast<int>(i);
    // A ring with more slots than the table can fill shows coins in the rest.
    v->Setup(i < ring.size() ? ring[i] : lucky_spin::CoinPrize(100));
  }
  ShowOdds();
}

void LuckySpinPopupView::ShowOdds() {
  std::vector<LuckySpinInfo> ring;
  for (LuckySpinItemView* v : container) ring.push_back(v->luckySpinData);
  const auto odds = LuckySpin::Odds(ring);
  for (size_t t = 0; t < oddsTxt.size(); ++t) {
    if (!oddsTxt[t]) continue;
    char buf[16];
    const float pct = odds[t] * 100;
    // A chance under one percent gets a decimal, so that it is not rounded to 0% or 1%: a Legend
    // among eleven coin slots has 1 / (1 + 11 * 15), shown as 0.6%. A true zero prints as 0%.
    std::snprintf(buf, sizeof buf, pct > 0 && pct < 1 ? "%.1f%%" : "%.0f%%", static_cast<double>(pct));
    oddsTxt[t]->SetText(buf);
  }
}

void LuckySpinPopupView::ChangeState() {
  needAd = !LuckySpin::FreeSpin(PlayerPrefs::GetString(StringDefine::LAST_SPIN, ""), DateTime::Now());
  if (spin && spin->transform().childCount() >= 2) {
    PopupWidgets::SetShown(&spin->transform().GetChild(0)->gameObject(), needAd);
    PopupWidgets::SetShown(&spin->transform().GetChild(1)->gameObject(), !needAd);
  }
  if (spin) spin->SetInteractable(true);
  if (refreshBtn) refreshBtn->SetInteractable(true);
  if (spinGoldBtn) spinGoldBtn->SetInteractable(PlayerPrefs::GetInt(StringDefine::COIN, 0) >= LuckySpin::kGoldPrice);
}

void LuckySpinPopupView::SpinClicked() {
  if (spinning()) return;
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::ClickStart);
  if (needAd) {
    auto failed = [this] {
      if (toast) toast->Show("No video right now, try again in a moment");
    };
    if (AdsManager::instance)
      AdsManager::instance->ShowRewardedAd([this] { Spin(); }, failed, kAdKeyEvent(), 0);
    else
      failed();
    return;
  }
  // The day's spin is used up before the wheel starts, so closing the popup halfway does not bring
  // it back. Advertisement and gold spins leave LAST_SPIN alone.
  PlayerPrefs::SetString(StringDefine::LAST_SPIN, DateTime::Now().Format(lucky_spin::kLastSpinPattern));
  Spin();
}

void LuckySpinPopupView::SpinGoldClicked() {
  if (spinning()) return;
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::ClickStart);
  // Paid first: a refused spend spins nothing.
  if (!CoinView::AddCoin(-LuckySpin::kGoldPrice)) {
    ChangeState();
    return;
  }
  Spin();
}

void LuckySpinPopupView::Spin() {
  if (container.empty() || spinning()) return;
  if (spinGoldBtn) spinGoldBtn->SetInteractable(false);
  if (refreshBtn) refreshBtn->SetInteractable(false);
  if (spin) spin->SetInteractable(false);
  std::vector<LuckySpinInfo> ring;
  for (size_t i = 0; i < container.size(); ++i) {
    // CloseBtnClicked reads index to learn where the highlight would have stopped, so it must
    // equal the position in container.
    container[i]->index = static_cast<int>(i);
    ring.push_back(container[i]->luckySpinData);
  }
  int winner = LuckySpin::Pick(ring);
  if (winner >= 0) {
    prize = ring[static_cast<size_t>(winner)];
  } else {
    // Everything on the ring is owned: the wheel still turns, and the slot it stops on pays
    // what its prize is worth in coins.
    std::vector<LuckySpinInfo> asCoins;
    // Coin prizes are never owned, so the second Pick cannot return -1.
    for (const LuckySpinInfo& p : ring) asCoins.push_back(lucky_spin::CoinPrize(p.amount));
    // CoinPrize made them all Common; putting the tiers back keeps the landing slot weighted by
    // rarity.
    for (size_t i = 0; i < ring.size(); ++i) asCoins[i].luckySpinType = ring[i].luckySpinType;
    winner = LuckySpin::Pick(asCoins);
    // At least 100 coins: an owned item with amount 0 pays 100, one with 500 pays 500.
    prize = lucky_spin::CoinPrize(std::max(ring[static_cast<size_t>(winner)].amount, 100));
  }
  realResultSpinItemview = container[static_cast<size_t>(winner)];
  if (round) PopupWidgets::SetShown(round, true);
  PopupWidgets::SetShown(celebration, false);
  const int laps = Random::Range(3, 7);
  // Saved before the wheel turns: closing the game now keeps the prize.
  LuckySpin::Give(prize);
  // From here an announcement is owed, made by whichever comes first, the wheel's stop or the
  // close button.
  announced_ = false;
  spinCo = StartRoutine(SpinAnimation(winner, laps));
}

void LuckySpinPopupView::Visit(int slot) {
  LuckySpinItemView* v = container[static_cast<size_t>(slot)];
  if (round) round->transform().SetLocalPosition(v->transform().localPosition());
  if (resultSpinItemview) resultSpinItemview->Setup(v->luckySpinData);
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
}

Routine LuckySpinPopupView::SpinAnimation(int winner, int laps) {
  const int count = static_cast<int>(container.size());
  // Finishes the round from the last stop, so that the laps can begin at slot 0: with 12 slots and
  // currentIndex 9 it visits 9, 10 and 11.
  if (currentIndex > 0)
    for (int i = currentIndex; i < count; ++i) {
      Visit(i);
      co_await WaitSeconds(kRunUpStep);
    }
  for (int lap = 0; lap < laps; ++lap)
    for (int i = 0; i < count; ++i) {
      Visit(i);
      co_await WaitSeconds(kLapStep);
    }
  for (int i = 0; i <= winner; ++i) {
    Visit(i);
    // Slower and slower towards the stop.
    const float k = static_cast<float>(i + 1) / static_cast<float>(winner + 1);
    // k reaches 1 at the winner and is squared, so most of the slowing falls at the end: for
    // winner 2 the waits are about 0.10, 0.18 and 0.32 seconds. A winner at slot 0 gets the single
    // wait of 0.32.
    co_await WaitSeconds(kRunOutFirstStep + (kRunOutLastStep - kRunOutFirstStep) * k * k);
  }
  currentIndex = winner;
  // Shows the prize, not the slot's data: when the whole ring is owned, the slot holds an item but
  // coins were paid.
  if (resultSpinItemview) resultSpinItemview->Setup(prize);
  PopupWidgets::SetShown(celebration, true);
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::Win);
  // Cleared from inside the routine, so spinning() is already false for whatever Announce sets
  // off.
  spinCo = {};
  ChangeState();
  // Give unlocked the prize before the wheel turned; the slots and the odds catch up with it here.
  for (LuckySpinItemView* v : container) v->Setup(v->luckySpinData);
  ShowOdds();
  Announce();
}

void LuckySpinPopupView::Announce() {
  // True until a first spin, so closing a popup that has not spun announces nothing.
  if (announced_) return;
  announced_ = true;
  ItemRewardData reward;
  reward.itemRewardType = prize.itemRewardType;
  reward.amount = prize.amount;
  reward.name = prize.name;
  EventDispatcherExtension::PostEvent<EventID::ShowRewardPopup>(*this, reward);
}

void LuckySpinPopupView::CloseBtnClicked() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  if (spinning()) {
    StopRoutine(spinCo);
    spinCo = {};
    // Puts the highlight's position where the animation would have ended, as the next spin starts
    // its run from there.
    currentIndex = realResultSpinItemview ? realResultSpinItemview->index : currentIndex;
    for (LuckySpinItemView* v : container) v->Setup(v->luckySpinData);
    ShowOdds();
  }
  gameObject().SetActive(false);
  // The prize was given when the wheel started; say so now.
  Announce();
}

}  // namespace tb
