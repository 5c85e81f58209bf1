#pragma once
// LuckySpinPopupView: the lucky spin. A ring of twelve prizes dealt from the prize table
// (assets/data/lucky_spin.json, five rarity tiers); one free spin per calendar day, more for
// a rewarded advertisement ("MoreSpin") or 3000 coins. A spin picks the prize at once by
// weighted chance and saves it, then a highlight runs round the ring, slows down and stops on
// it, and ShowRewardPopup announces it. Refresh deals a new ring. An odds panel shows each
// tier's chance on the ring as it stands.
//
// Prizes already owned (hats, sets and weapons alike) are left out of the draw; when every
// slot is left out, the wheel still turns and pays the coins of the slot it lands on. The
// gold spin spins only once its 3000 coins are paid. A LAST_SPIN that cannot be read counts
// as never spun.
//
// BuildLuckySpinPopup lays it out under a canvas; activating its object shows it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/enums.h"
#include "common/event_dispatcher.h"
#include "hud/hud_panels.h"
#include "platform/core/component.h"
#include "platform/core/date_time.h"
#include "platform/core/routine.h"

namespace tb {

class Button;
class GameObject;
class Image;
class FocusNavigator;
class RectTransform;
class Text;
class Toast;
class Transform;

enum class LuckySpinType { Common = 0, Rare = 1, SuperRare = 2, Master = 3, Legend = 4 };
inline constexpr int kLuckySpinTiers = 5;

struct LuckySpinInfo {
  std::string id;
  ItemRewardType itemRewardType = ItemRewardType::None;
  std::string name;  // the set's name, the hat's id in decimal, the weapon's id
  int amount = 0;    // coins of a coin prize; for an item, its worth in coins once owned
  LuckySpinType luckySpinType = LuckySpinType::Common;
};

// The prize table, in its stored order.
struct LuckySpinItems {
  std::vector<LuckySpinInfo> data;

  // Reads a table ("data/lucky_spin.json" by default); an unreadable one is empty, with an
  // error line, and an entry with an unknown kind or tier is skipped with one.
  static LuckySpinItems Load(std::string_view path = "data/lucky_spin.json");
  static LuckySpinItems FromJson(std::string_view text, std::string_view source);
};

// The rules of the wheel, apart from the screen.
struct LuckySpin {
  static constexpr int kRingSize = 12;
  static constexpr int kGoldPrice = 3000;
  static constexpr const char* kAdKeyEvent = "MoreSpin";
  static constexpr std::array<int, kLuckySpinTiers> kDealt = {4, 3, 2, 2, 1};
  static constexpr std::array<int, kLuckySpinTiers> kWeights = {15, 7, 5, 4, 1};

  static int Weight(LuckySpinType tier) { return kWeights[static_cast<size_t>(tier)]; }
  // An item prize the player already owns (a coin prize never is).
  static bool Owned(const LuckySpinInfo& info);
  // n prizes of one tier: items not owned first, then coin prizes (tier Common) worth what
  // the remaining entries are worth; removes what it takes from `tier`.
  static std::vector<LuckySpinInfo> RandomTier(std::vector<LuckySpinInfo>& tier, int n);
  // A ring: the tier draws joined in tier order, then shuffled onto the slots.
  static std::vector<LuckySpinInfo> Deal(const LuckySpinItems& table, int slots = kRingSize);
  // The winning slot: weighted by tier among the prizes not owned; -1 when every one is.
  static int Pick(const std::vector<LuckySpinInfo>& ring);
  // Each tier's chance of the next spin on this ring (0..1), as Pick weighs them.
  static std::array<float, kLuckySpinTiers> Odds(const std::vector<LuckySpinInfo>& ring);
  // Whether today (local date) has its free spin, given the saved LAST_SPIN.
  static bool FreeSpin(std::string_view lastSpin, DateTime now);
  // Saves the prize: coins added, an item unlocked, nothing worn.
  static void Give(const LuckySpinInfo& prize);
};

class LuckySpinItemView final : public Component {
 public:
  Image* frame = nullptr;    // in the tier's colour
  Image* picture = nullptr;  // coin, hat, set or weapon
  Text* amount = nullptr;    // "x{coins}" for coins only
  GameObject* ownedMark = nullptr;
  int index = 0;
  LuckySpinInfo luckySpinData;

  void Setup(const LuckySpinInfo& info);
};

class LuckySpinPopupView final : public Component, public LuckySpinPopup {
 public:
  static constexpr float kRunUpStep = 0.1f;
  static constexpr float kLapStep = 0.05f;
  // The run-out to the prize slows from the first step to the last.
  static constexpr float kRunOutFirstStep = 0.07f;
  static constexpr float kRunOutLastStep = 0.32f;

  LuckySpinItems data;
  std::vector<LuckySpinItemView*> container;  // the ring, in order
  Button* spin = nullptr;                     // child 0: the advertisement marker, child 1: the free one
  RectTransform* round = nullptr;             // the highlight
  Button* refreshBtn = nullptr;
  Button* spinGoldBtn = nullptr;
  Button* closeBtn = nullptr;
  LuckySpinItemView* resultSpinItemview = nullptr;
  GameObject* celebration = nullptr;  // shown when the wheel stops
  std::array<Text*, kLuckySpinTiers> oddsTxt{};
  FocusNavigator* navigator = nullptr;
  Toast* toast = nullptr;

  bool needAd = false;
  int currentIndex = 0;
  RoutineHandle spinCo;
  LuckySpinItemView* realResultSpinItemview = nullptr;
  // The prize of the running or last spin (coins when an owned slot had to pay).
  LuckySpinInfo prize;

  GameObject& panelObject() override { return gameObject(); }

  void SpinClicked();
  void SpinGoldClicked();
  void Refresh();
  void CloseBtnClicked();
  void ChangeState();
  bool spinning() const { return static_cast<bool>(spinCo); }

  void CoinChangeEvent();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventListeners events_;
  static const char* kAdKeyEvent() { return LuckySpin::kAdKeyEvent; }
  void Spin();
  Routine SpinAnimation(int winner, int laps);
  void Visit(int slot);
  void Announce();
  void ShowOdds();

  bool dealt_ = false;
  bool announced_ = true;
};

// Lays the lucky spin out under `root` (a canvas or a full-screen rect), hidden.
LuckySpinPopupView& BuildLuckySpinPopup(Transform& root);

}  // namespace tb
