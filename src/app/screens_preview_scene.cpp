/*
 * Registers named scenes that bring one screen up without a player. The match scenes build the
 * ordinary game scene and add a component whose Update waits until the match is playing, then
 * kills chosen fighters or pauses, so the screens come from the game's own flow. For the chest a
 * second component watches for the button and presses it. The popup scenes build no match: they
 * lay the wardrobe or the spin over a bare arena, and a component opens it, shows rewards
 * announced by event and reopens it on Submit. The registered builders do their work only when
 * their scene is built.
 */
#include "app/screens_preview_scene.h"

#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/match_services.h"
#include "common/event_dispatcher.h"
#include "fighters/character.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/storage/player_prefs.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_factory.h"
#include "progression/string_define.h"
#include "screens/change_skin_popup.h"
#include "screens/chest_canvas.h"
#include "screens/lucky_spin_popup.h"
#include "screens/match_screens.h"
#include "screens/pause_panel.h"
#include "screens/reward_popup_view.h"
#include "services/ad_base.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

enum class Preview { Win, Loss, Respawn, Chest, Pause };

// An advertisement that is watched to its end the moment it is asked for.
class PaidAtOnceNetwork final : public AdBase {
 public:
  // The callback goes to the base before the reward is reported, and both happen inside this call,
  // so no frame passes between asking and earning.
  bool ShowRewardedAd(Callback callback, const std::string& keyEvent, int lvl) override {
    ShowRewardedAdBase(std::move(callback), keyEvent, lvl);
    OnUserEarnedReward();
    return true;
  }
};

// Decides the match the way the preview asks, as soon as it has started.
class PreviewDirector final : public Component {
 public:
  Preview preview = Preview::Win;

  void Update() override {
    GameManager* gm = SceneContext::Require<GameManager>("GameManager", "PreviewDirector");
    if (!gm || gm->gameState != GameState::Playing) return;
    if (preview == Preview::Pause) {
      // A moment of the fight first, so the panel lies over a match under way.
      playing_ += Time::DeltaTime();
      // decided_ takes what Pause() returns, so a pause that is refused, or a panel not found yet,
      // is tried again on the next Update.
      if (!decided_ && playing_ >= kPauseAfterSeconds)
        if (auto* pause = engine().FindObjectOfType<PausePanel>()) decided_ = pause->Pause();
      return;
    }
    if (!decided_) {
      // Set before anyone dies, so the deaths are dealt once however many frames the match stays
      // in Playing.
      decided_ = true;
      std::vector<Character*> bots;
      Character* player = nullptr;
      for (MatchFighter* f : gm->characters) {
        auto* c = dynamic_cast<Character*>(f);
        if (!c) continue;
        if (c->entityType() == EntityType::Player)
          player = c;
        else
          bots.push_back(c);
      }
      if (preview == Preview::Win || preview == Preview::Chest) {
        // The chest needs a won match too, so it shares this branch.
        for (Character* b : bots) b->Die(true, false);
      } else if (preview == Preview::Loss) {
        if (player) player->Die(true, false);
        // Starts at 1 to leave bots[0] standing as the winner: of three bots, the second and third
        // die. With no bots the loop does not run.
        for (size_t i = 1; i < bots.size(); ++i) bots[i]->Die(true, false);
      } else if (player) {
        // Respawn: only the player falls and every bot lives on, so the match is not decided by
        // this death.
        player->Die(true, false);
      }
    }
  }

 private:
  static constexpr float kPauseAfterSeconds = 1.5f;
  bool decided_ = false;
  float playing_ = 0;
};

// Presses the chest's "Open" once it shows.
class ChestOpener final : public Component {
 public:
  void Update() override {
    if (pressed_) return;
    auto* chest = engine().FindObjectOfType<ChestCanvas>();
    // The button can exist while its screen is still hidden; the press waits until it and all its
    // parents are active.
    if (chest && chest->adBtn && chest->adBtn->gameObject().activeInHierarchy()) {
      pressed_ = true;
      // Served by a network that pays at once, put in place only now: the ad facade lives
      // across scenes and fills in its own networks when it starts.
      static PaidAtOnceNetwork network;
      // The facade outlives this scene and its list holds a bare pointer to the network, which is
      // why the network is static. The list is replaced whole, so no other network can answer the
      // press below.
      AdsManager* ads = AdsManager::instance;
      if (!ads) ads = &engine().CreateObject("AdsManager").AddComponent<AdsManager>();
      ads->ads = {&network};
      chest->adBtn->Press();
    }
  }

 private:
  bool pressed_ = false;
};

void BuildPreview(Engine& engine, Preview preview, int arena) {
  // Written before the game scene is built, over whatever count the profile held.
  if (preview == Preview::Chest) PlayerPrefs::SetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, 9);
  GameSceneOptions options;
  options.arena = arena;
  BuildGameScene(engine, options);
  engine.CreateObject("PreviewDirector").AddComponent<PreviewDirector>().preview = preview;
  if (preview == Preview::Chest) engine.CreateObject("ChestOpener").AddComponent<ChestOpener>();
}

// The wardrobe or the lucky spin alone over an empty arena, as the menu or the HUD would
// open it; once closed, Return (pad A) opens it again.
enum class Popup { Wardrobe, Spin };

class PopupPreview final : public Component {
 public:
  Popup popup = Popup::Wardrobe;
  TabType tab = TabType::Color;
  // The item put under the cursor on that tab ("" keeps the worn one).
  ItemRewardType itemKind = ItemRewardType::None;
  std::string item;
  bool spinAtOnce = false;
  ChangeSkinPopupView* wardrobe = nullptr;
  LuckySpinPopupView* spin = nullptr;
  RewardPopupView* reward = nullptr;

  void OnEnable() override { events_.Listen<EventID::ShowRewardPopup>(this, &PopupPreview::ShowRewardPopupEvent); }
  void OnDisable() override { events_.RemoveAll(); }
  void ShowRewardPopupEvent(const ItemRewardData& param) {
    // The reward popup is the last field BuildPopupPreview fills in; an event that comes sooner is
    // dropped.
    if (!reward) return;
    reward->gameObject().SetActive(true);
    reward->Show(param);
  }
  void Start() override { Open(); }
  void Update() override {
    // The count runs only when a spin was asked for, and equality makes it fire once, on the 20th
    // Update. It goes on past 20, so a popup closed and reopened does not spin by itself again.
    if (spinAtOnce && spin && ++frames_ == 20) spin->SpinClicked();
    // Only the popup that `popup` names has been built; the other pointer is null, so it must not
    // be touched here.
    GameObject& shown = popup == Popup::Wardrobe ? wardrobe->gameObject() : spin->gameObject();
    const bool rewardUp = reward && reward->gameObject().activeSelf();
    // While a reward is showing, Submit does not reopen the popup behind it.
    if (!shown.activeSelf() && !rewardUp && Input::GetButtonDown("Submit")) Open();
  }

 private:
  void Open() {
    if (popup == Popup::Wardrobe) {
      wardrobe->gameObject().SetActive(true);
      wardrobe->Show(SkinColor::None);
      // An item wins over the tab: "wardrobe-hats" carries item "5", so ShowItem gets Hat and "5"
      // and `tab` is not read. TabSelect serves a tab given without an item, and Color needs
      // neither call.
      if (!item.empty())
        wardrobe->ShowItem(itemKind, item);
      else if (tab != TabType::Color)
        wardrobe->TabSelect(tab);
    } else {
      spin->gameObject().SetActive(true);
    }
  }
  int frames_ = 0;
  EventListeners events_;
};

void BuildPopupPreview(Engine& engine, Popup popup, TabType tab, ItemRewardType kind, const std::string& item,
                       bool spinAtOnce) {
  BuildArenaShell(engine);
  // Start opens the popup through these pointers without a null check, so the one matching `popup`
  // has to be set before Start runs.
  engine.Construct([&] {
    Canvas& canvas = Ui::CreateCanvas(engine, "PreviewPopups", 25);
    Canvas& over = Ui::CreateCanvas(engine, "PreviewReward", 30);
    auto& preview = engine.CreateObject("PopupPreview").AddComponent<PopupPreview>();
    preview.popup = popup;
    preview.tab = tab;
    preview.itemKind = kind;
    preview.item = item;
    preview.spinAtOnce = spinAtOnce;
    if (popup == Popup::Wardrobe) {
      preview.wardrobe = &BuildChangeSkinPopup(canvas.transform());
      // Put on the canvas, not on the popup, because the popup's own object is switched off when
      // it closes.
      canvas.gameObject().AddComponent<WardrobeAdLink>().wardrobe = preview.wardrobe;
    } else {
      preview.spin = &BuildLuckySpinPopup(canvas.transform());
    }
    preview.reward = &BuildRewardPopup(over.transform());
  });
}

}  // namespace

void RegisterScreensPreviewScenes(Engine& engine, int arena) {
  // Each wardrobe tab opens on an item for sale, as a house ad's "GET IT" would.
  const struct {
    const char* name;
    Popup popup;
    TabType tab;
    ItemRewardType kind;
    const char* item;
    bool spinAtOnce;
  } popups[] = {{"wardrobe", Popup::Wardrobe, TabType::Color, ItemRewardType::None, "", false},
                {"wardrobe-hats", Popup::Wardrobe, TabType::Hat, ItemRewardType::Hat, "5", false},
                {"wardrobe-sets", Popup::Wardrobe, TabType::Set, ItemRewardType::Skin, "Samurai", false},
                {"wardrobe-weapons", Popup::Wardrobe, TabType::Sword, ItemRewardType::Weapon, "fire_sword", false},
                {"spin", Popup::Spin, TabType::Color, ItemRewardType::None, "", false},
                {"spin-turning", Popup::Spin, TabType::Color, ItemRewardType::None, "", true}};
  // The builders run after this function has returned, so each one keeps its own copy of the row;
  // the name and item pointers in it stay good because they point at string literals.
  for (const auto& p : popups)
    engine.scenes().Register(p.name, [p](Engine& e) {
      BuildPopupPreview(e, p.popup, p.tab, p.kind, p.item, p.spinAtOnce);
    });

  const struct {
    const char* name;
    Preview preview;
  } scenes[] = {{"end-win", Preview::Win}, {"end-loss", Preview::Loss}, {"respawn", Preview::Respawn},
                {"chest", Preview::Chest}, {"pause", Preview::Pause}};
  // Only these scenes take `arena`; the popup scenes above ignore it.
  for (const auto& s : scenes)
    engine.scenes().Register(s.name, [preview = s.preview, arena](Engine& e) { BuildPreview(e, preview, arena); });
}

}  // namespace tb
