/*
 * Runs the menu from saved preferences. Awake wires the buttons, fills the name, flag, sound icon
 * and preview, and clears what the last match left behind. From then on, click handlers write a
 * preference or open another screen, and the picked events redraw the fighter from the preferences
 * or the event's value. The event listeners live from OnEnable to OnDisable. Scene parts are plain
 * pointers that may be null, so the handlers check them before use and a scene without a popup
 * still works.
 */
#include "screens/menu_ui.h"

#include <algorithm>
#include <cctype>

#include "common/config.h"
#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "hud/hud_panels.h"
#include "sound/audio_manager.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/my_util.h"
#include "progression/player_data.h"
#include "progression/skin_data.h"
#include "progression/spin_util.h"
#include "progression/string_define.h"
#include "screens/history_screen.h"
#include "screens/item_reward_data.h"
#include "screens/upgrade_canvas.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"

namespace tb {
namespace {

// Silent when no audio manager exists, so the handlers can call it without a check.
void MenuClick(AudioType sound = AudioType::NormalClick) {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(sound);
}

// Replaces the old handler instead of adding a second one. The flag button is bound again at each
// opening of the name popup, and a pooled flag entry may still carry an earlier handler; stacked
// handlers would toggle the panel twice in one click.
void BindClick(Button* button, std::function<void()> handler) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(handler));
}

void ShowMenuPart(Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

// Matches ASCII white space only. No byte of a multi-byte UTF-8 character has these values, so
// trimming byte by byte can't split a character.
bool IsNameSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// ---- rules ---------------------------------------------------------------------------------

std::string MenuUI::CleanName(std::string_view typed) {
  // Cleaning comes first, so the trimming and the character steps below work on valid UTF-8.
  std::string clean = Utf8::Clean(typed);
  size_t begin = 0, end = clean.size();
  while (begin < end && IsNameSpace(static_cast<unsigned char>(clean[begin]))) ++begin;
  while (end > begin && IsNameSpace(static_cast<unsigned char>(clean[end - 1]))) --end;
  clean = clean.substr(begin, end - begin);
  // Cut at a character boundary, then trim what the cut may have left at the end.
  size_t cut = 0;
  // Counts characters, not bytes: sixteen two-byte letters keep all 32 bytes. A shorter name stops
  // the loop at its end and is left whole. With 15 letters, a space and more text, the cut ends on
  // the space, which the loop below removes.
  for (int n = 0; n < kNameLimit && cut < clean.size(); ++n) cut = Utf8::NextBoundary(clean, cut);
  clean.resize(cut);
  while (!clean.empty() && IsNameSpace(static_cast<unsigned char>(clean.back()))) clean.pop_back();
  return clean;
}

std::string MenuUI::CountryName(std::string_view key) {
  const size_t at = key.find('_');
  // A key without '_' is taken whole. "TeamLogo-Backgrounds-01_usa" leaves "usa" and gives "Usa";
  // "a_b_c" leaves "b".
  std::string_view country = at == std::string_view::npos ? key : key.substr(at + 1);
  // Only the second field, as the keys are written ("picture_country").
  if (const size_t more = country.find('_'); more != std::string_view::npos) country = country.substr(0, more);
  return MyUtil::FirstLetterToUpper(country);
}

// Looks a colour up by its enum name. Null means the name is none of the colours, as with a set's
// name, and the callers then fall back to the name itself or the picked set. The pointer leads
// into the list searched, so use it at once and don't keep it.
const CharacterInfo* MenuUI::InfoFor(std::string_view skin) const {
  // The match controller's colours and default names, else each colour named after itself.
  static const std::vector<CharacterInfo> kPlain = {{SkinColor::Blue, "Blue", 0},
                                                    {SkinColor::Purple, "Purple", 0},
                                                    {SkinColor::Red, "Red", 0},
                                                    {SkinColor::Yellow, "Yellow", 0}};
  const std::vector<CharacterInfo>& infos = GameManager::instance() ? GameManager::instance()->characterInfoes : kPlain;
  for (const CharacterInfo& info : infos)
    if (EnumName(info.skinName) == skin) return &info;
  return nullptr;
}

std::string MenuUI::PreviewSkinName() const {
  // With nothing saved yet, the fighter counts as Red, here and in ShownName.
  const std::string saved = PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, EnumName(SkinColor::Red));
  if (const CharacterInfo* info = InfoFor(saved)) return std::string(EnumName(info->skinName));
  return saved;
}

// Tries three sources in order: the name the player typed, the default name of the saved colour,
// then the name of the picked set. So a typed name stays when another skin is picked, while a
// default name changes with it.
std::string MenuUI::ShownName() const {
  std::string name = PlayerPrefs::GetString(StringDefine::CURRENT_CHAR_NAME, "");
  if (!name.empty()) return name;
  const std::string saved = PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, EnumName(SkinColor::Red));
  if (const CharacterInfo* info = InfoFor(saved)) return info->charName;
  return SkinData::CurrentPickedSkinName();
}

// ---- life -----------------------------------------------------------------------------------

void MenuUI::Awake() {
  instance = this;
  AudioManager::menuScreen = this;
  Config::BannerPlace = "Menu";
  // The previews awake after the menu (they are its children): make them ready now.
  for (SkeletonGraphic* g : {charAnim, hatAnim})
    if (g && !g->valid() && !g->skeletonPath.empty()) g->Initialize(g->skeletonPath);
  if (changeSkinPopup) changeSkinPopup->panelObject().SetActive(false);

  BindClick(playBtn, [this] { OnPlayClicked(); });
  BindClick(changeSkinBtn, [this] { OnChangeSkinClicked(); });
  BindClick(soundBtn, [this] { OnSoundClicked(); });
  BindClick(editNameBtn, [this] { OnEditNameClicked(); });
  if (changeNamePopup) {
    BindClick(changeNamePopup->yesBtn, [this] { OnChangeNameYesClicked(); });
    BindClick(changeNamePopup->noBtn, [this] { OnChangeNameCloseClicked(); });
    if (changeNamePopup->inputField) changeNamePopup->inputField->characterLimit = kNameLimit;
  }
  BindClick(upgradeBtn, [this] { UpgradeBtnClicked(); });
  BindClick(spinBtn, [this] { SpinBtnClicked(); });
  BindClick(historyBtn, [this] { HistoryBtnClicked(); });

  // LoadSkeleton does nothing while the preview has no player, so this has to follow the loop that
  // initializes the previews.
  LoadSkeleton(PreviewSkinName());
  ShowName(ShownName());

  std::string flag = PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, "");
  if (flag.empty()) {
    flag = kDefaultFlag;
    // The default is saved as well as shown, so the name popup and the later redraws, which read
    // the preference, find the same flag.
    PlayerPrefs::SetString(StringDefine::PLAYER_FLAG_NAME, flag);
  }
  ShowFlag(flagImg, flag);
  ShowSoundIcons();
  if (AdsManager::instance) AdsManager::instance->RequestBanner();

  // A trial lasts one match; back in the menu every trial is over.
  PlayerPrefs::SetInt(StringDefine::TRIAL_HAT_ID, -1);
  PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "");
  PlayerPrefs::SetString(StringDefine::TRIAL_WEAPON_ID, "");
  Config::playedMatchInSession = 0;
  Config::oldColor = SkinColor::None;
  LoadHat(HatData::CurrentPickedHatId());
}

void MenuUI::OnEnable() {
  events_.Listen<EventID::SkinPicked>(this, &MenuUI::SkinPickedEvent);
  events_.Listen<EventID::HatPicked>(this, &MenuUI::HatPickedEvent);
  events_.Listen<EventID::ShowRewardPopup>(this, &MenuUI::ShowRewardPopupEvent);
  events_.Listen<EventID::WeaponPicked>(this, &MenuUI::WeaponPickedEvent);
}

// Dropping the listeners here keeps a hidden menu from reacting, and lets OnEnable register them
// again without doubling.
void MenuUI::OnDisable() {
  events_.RemoveAll();
}

void MenuUI::Start() {
  if (AudioManager::instance) AudioManager::instance->PlayMusicMenu(false, false);
  if (charAnimRect && charAnim) {
    // The rect only marks the spot and is hidden afterwards. The local position is copied as it
    // is, so both land on the same point only under the same parent.
    charAnim->transform().SetLocalPosition(charAnimRect->transform().localPosition());
    charAnimRect->gameObject().SetActive(false);
  }
}

void MenuUI::OnDestroy() {
  // If another menu has already put itself in `instance`, its pointer must survive the end of this
  // one.
  if (instance == this) instance = nullptr;
}

void MenuUI::LateUpdate() {
  // The hat rides the preview's "hat_tip"; without that bone it stays where it is.
  Vector2 tip;
  if (!charAnim || !hatAnim || !charAnim->TryGetBoneLocalPosition("hat_tip", tip)) return;
  const Transform& f = charAnim->transform();
  const Vector3 at = f.localPosition(), scale = f.localScale();
  // The bone's position is in the preview's own space, so it is scaled and then moved by the
  // preview's position. With the preview at (100, -50), scale 0.5 and the tip at (0, 300), the hat
  // goes to (100, 100). The hat takes the same scale and must share the preview's parent; rotation
  // is not counted.
  hatAnim->transform().SetLocalPosition({at.x + tip.x * scale.x, at.y + tip.y * scale.y, 0});
  hatAnim->transform().SetLocalScale(scale);
}

// ---- the preview ----------------------------------------------------------------------------

void MenuUI::LoadSkeleton(const std::string& skinName) {
  if (!charAnim || !charAnim->player()) return;
  // Skin and weapon are loaded together, so a change of either one comes through here. Without
  // game data the weapon id is empty.
  const std::string weapon = GameData::instance ? GameData::instance->GetCurWeaponId() : std::string();
  SpinUtil::LoadAnim(*charAnim->player(), skinName, weapon, "idle");
}

void MenuUI::LoadHat(int hatId) {
  if (!hatAnim) return;
  // A set that draws its own headgear wears no hat on top, as in the match.
  const SkinData* set = SkinData::CurrentPickedSkin();
  // A negative id means no hat. The set is looked up at each call, so a change of set has to call
  // LoadHat again even if the hat stayed the same.
  const bool shown = hatId >= 0 && !(set && set->headgear);
  hatAnim->gameObject().SetActive(shown);
  if (shown) hatAnim->SetAnimation(0, EquipmentUtil::GetHatId(hatId), true);
}

void MenuUI::ShowName(const std::string& name) {
  if (!nameTxt) return;
  // Remembers the full size once, before any shrinking. Otherwise each long name would shrink the
  // size left by the one before.
  if (nameFontSize <= 0) nameFontSize = nameTxt->fontSize;
  // A long name gets a smaller letter, so the longest still fits the plate.
  const auto chars = static_cast<float>(Utf8::CodePoints(name));
  // From the eleventh character on, the size falls in proportion, down to 62% of the full size. At
  // size 40, 10 characters keep 40, 16 get 25 (40 * 10 / 16), and from 17 on the floor of 24.8
  // holds. Typed names end at 16, but default and set names are not cut here.
  nameTxt->fontSize = chars > 10 ? std::max(nameFontSize * 0.62f, nameFontSize * 10 / chars) : nameFontSize;
  nameTxt->SetText(name);
}

void MenuUI::ShowSavedFlag() { ShowFlag(flagImg, PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, "")); }

void MenuUI::ShowFlag(Image* image, const std::string& key) {
  if (!image) return;
  auto it = Config::NameFlagSprirePair.find(key);
  // An unknown or empty key clears the sprite, so the picture of an earlier flag doesn't stay.
  image->sprite = it == Config::NameFlagSprirePair.end() ? nullptr : it->second;
}

void MenuUI::ShowSoundIcons() {
  if (!soundBtn) return;
  // A missing setting counts as on; a value other than 1 counts as off.
  const bool on = PlayerPrefs::GetInt(StringDefine::SOUND, 1) == 1;
  Transform& t = soundBtn->transform();
  if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(on);
  if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(!on);
}

// ---- buttons --------------------------------------------------------------------------------

void MenuUI::OnPlayClicked() {
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogStartGame(PlayerData::instance().Level());
  MenuClick(AudioType::ClickStart);
  // Pooled objects still in use, such as the entries of the flag list, go back to the pool before
  // the scene changes.
  if (ObjectPool::Instance) ObjectPool::Instance->ReleaseAll();
  engine().scenes().LoadScene(kGameScene);
}

void MenuUI::OnSoundClicked() {
  MenuClick();
  // This is the state before the click, so `!on` further down means the sound has just been
  // switched on. The icons read the preference again and must be refreshed after it is written.
  const bool on = PlayerPrefs::GetInt(StringDefine::SOUND, 1) == 1;
  PlayerPrefs::SetInt(StringDefine::SOUND, on ? 0 : 1);
  ShowSoundIcons();
  if (AudioManager::instance) {
    if (!on)
      AudioManager::instance->PlayMusicMenu(false, false);
    else
      AudioManager::instance->StopMusic();
  }
}

void MenuUI::OnChangeSkinClicked() {
  MenuClick();
  if (!changeSkinPopup) return;
  changeSkinPopup->panelObject().SetActive(true);
  changeSkinPopup->Show(SkinColor::None);
}

void MenuUI::SpinBtnClicked() {
  MenuClick();
  if (luckySpinPopup) luckySpinPopup->panelObject().SetActive(true);
}

void MenuUI::UpgradeBtnClicked() {
  MenuClick();
  if (!upgradeCanvas) return;
  // Activating a hidden screen makes it show itself, so Show is called by hand only when it is
  // already active. The history button follows the same rule.
  if (upgradeCanvas->gameObject().activeSelf())
    upgradeCanvas->Show();
  else
    upgradeCanvas->gameObject().SetActive(true);  // shows itself
}

void MenuUI::HistoryBtnClicked() {
  MenuClick();
  if (!historyScreen) return;
  if (historyScreen->gameObject().activeSelf())
    historyScreen->Show();
  else
    historyScreen->gameObject().SetActive(true);  // shows itself
}

// Finds the panel by going two levels up from the container. Putting another object between them
// in the layout would make this toggle the wrong one.
GameObject* MenuUI::flagPanel() const {
  Transform* parent = flagContainer ? flagContainer->transform().parent() : nullptr;
  Transform* grand = parent ? parent->parent() : nullptr;
  return grand ? &grand->gameObject() : nullptr;
}

void MenuUI::OnEditNameClicked() {
  MenuClick();
  if (!changeNamePopup) return;
  changeNamePopup->gameObject().SetActive(true);
  // The popup opens with the flag list closed, so the first click on the flag button opens it.
  if (GameObject* panel = flagPanel()) panel->SetActive(false);
  BindClick(flagEditBtn, [this] { OnFlagEditClicked(); });
  const std::string saved = PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, "");
  ShowFlag(newFlagImg, saved);
  if (newFlagCountryName) newFlagCountryName->SetText(CountryName(saved));
}

void MenuUI::OnFlagEditClicked() {
  MenuClick();
  GameObject* panel = flagPanel();
  if (panel) panel->SetActive(!panel->activeSelf());
  // The list is filled on the first opening only; later clicks just toggle the panel.
  if (!flagContainer || flagContainer->transform().childCount() > 0) return;
  if (!flagItemViewPf || !ObjectPool::Instance) return;
  for (const auto& [key, sprite] : Config::NameFlagSprirePair) {
    GameObject& entry = ObjectPool::Instance->GetObject(*flagItemViewPf, {0, 0, 0});
    entry.transform().SetParent(&flagContainer->transform(), false);
    // A pooled entry may come back with another scale, so it is reset under its new parent.
    entry.transform().SetLocalScale({1, 1, 1});
    auto* view = entry.GetComponent<FlagItemView>();
    if (!view) continue;
    if (view->countryImg) view->countryImg->sprite = sprite;
    if (view->countryTxt) view->countryTxt->SetText(CountryName(key));
    // The entry carries its key, because the click handler gets only the view and the label shows
    // just the country part.
    view->flagKey = key;
    BindClick(entry.GetComponent<Button>(), [this, view] { FlagItemViewClicked(*view); });
  }
}

// Changes only the popup's own picture and label. The key waits in `flagKey` until "Yes" saves it.
void MenuUI::FlagItemViewClicked(FlagItemView& item) {
  MenuClick();
  if (newFlagImg && item.countryImg) newFlagImg->sprite = item.countryImg->sprite;
  if (newFlagCountryName && item.countryTxt) newFlagCountryName->SetText(item.countryTxt->text);
  if (GameObject* panel = flagPanel()) panel->SetActive(false);
  flagKey = item.flagKey;
}

// Name and flag are handled apart: a name of spaces only cleans to an empty string and keeps the
// old name, while a picked flag is still saved. An empty `flagKey` means none was picked, and the
// saved flag stays.
void MenuUI::OnChangeNameYesClicked() {
  MenuClick();
  const std::string name = changeNamePopup && changeNamePopup->inputField
                               ? CleanName(changeNamePopup->inputField->text())
                               : std::string();
  if (!name.empty()) {
    PlayerPrefs::SetString(StringDefine::CURRENT_CHAR_NAME, name);
    ShowName(name);
  }
  ShowMenuPart(changeNamePopup, false);
  if (!flagKey.empty()) {
    PlayerPrefs::SetString(StringDefine::PLAYER_FLAG_NAME, flagKey);
    ShowFlag(flagImg, flagKey);
  }
  // The player chose: start-up never sets the flag from the location again.
  PlayerPrefs::SetInt(StringDefine::SELECTED_FLAG, 1);
}

void MenuUI::OnChangeNameCloseClicked() {
  MenuClick();
  ShowMenuPart(changeNamePopup, false);
}

// ---- events ---------------------------------------------------------------------------------

void MenuUI::SkinPickedEvent() {
  // Everything here is read back from saved state, so the new skin must be saved before the event
  // is posted.
  LoadSkeleton(PreviewSkinName());
  ShowName(ShownName());
  ShowFlag(flagImg, PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, ""));
  LoadHat(HatData::CurrentPickedHatId());  // a set with its own headgear hides the hat
}

void MenuUI::WeaponPickedEvent() { LoadSkeleton(PreviewSkinName()); }

// Uses the id sent with the event, unlike the skin and weapon handlers, which read the current
// pick.
void MenuUI::HatPickedEvent(int id) { LoadHat(id); }

void MenuUI::ShowRewardPopupEvent(const ItemRewardData& param) {
  if (!rewardPopup) return;
  rewardPopup->panelObject().SetActive(true);
  rewardPopup->Show(param);
}

}  // namespace tb
