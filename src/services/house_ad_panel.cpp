/*
 * Draws the house ads on a canvas of their own: a full-screen card with a countdown, and a banner
 * strip. Create builds both hidden and registers the panel as the service's presenter; the present
 * and show methods then fill the widgets from a creative, and their counterparts hide them. The
 * panel keeps no time itself: while the card is up, LateUpdate reads the remaining seconds from
 * the service's current showing. PrepareAhead runs the promotions through the same widgets
 * beforehand, so that an ad appearing mid-match costs little.
 */
#include "services/house_ad_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fit_beside_centre.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/core/run_singleton.h"

namespace tb {
namespace {

const Color kInk = Color::FromRgb(0x0F172A);
const Color kGold = Color::FromRgb(0xFFE066);

// Scales the colour channels and keeps alpha: with k = 0.55 a channel of 0.8 becomes 0.44.
Color Darker(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

constexpr float kBannerWidth = 468, kBannerHeight = 70, kBannerMargin = 16;
constexpr float kClockHalfWidth = 96;


}  // namespace

std::vector<HouseCreative> HouseAdPanel::DefaultCreatives() {
  // The last field is the item that the banner's tap hands to getItHook. The arena has none, so
  // tapping its banner does no more than report the click to the service.
  return {
      {"NEW SKIN SET", "Samurai Set", "Headband, blade and honour. In the Wardrobe now!", "sprites/skins/samurai.png",
       0xD9485F, "Skin:Samurai"},
      {"NEW WEAPON", "Fire Sword", "Every slash burns. Find it in the Wardrobe!", "sprites/weapons/fire_sword.png",
       0xF08C00, "Weapon:fire_sword"},
      {"NEW HAT", "Chef's Hat", "Cook up a win in style. Unlock it today!", "sprites/hats/hat_07.png", 0x1C7ED6,
       "Hat:7"},
      {"NEW ARENA", "Sunset Rooftops", "Lava, traps and a long way down. Play it now!", "sprites/sky/sky_sunset.png",
       0x7048E8, ""},
      {"NEW SKIN SET", "Ninja Set", "Silent, swift, deadly. In the Wardrobe now!", "sprites/skins/ninja.png",
       0x2B8A3E, "Skin:Ninja"},
      {"NEW WEAPON", "Ura Sword", "A legend's blade for your fighter. Unlock it!", "sprites/weapons/ura_sword.png",
       0x0C8599, "Weapon:ura_sword"},
  };
}

HouseAdPanel& HouseAdPanel::Create(Engine& engine, HouseAdService& service) {
  HouseAdPanel* made = nullptr;
  // The code relies on Construct running the lambda before it returns, because made is
  // dereferenced at the end.
  engine.Construct([&] {
    Canvas& canvas = Ui::CreateCanvas(engine, "HouseAds", kSortingOrder);
    Transform& root = canvas.transform();
    HouseAdPanel& panel = canvas.gameObject().AddComponent<HouseAdPanel>();
    made = &panel;

    // ---- the full-screen ad ------------------------------------------------------------------
    RectTransform& ad = Ui::CreateRect(root, "Ad", Ui::kCenter, {0, 0}, {0, 0});
    ad.Stretch();
    panel.adRoot = &ad.gameObject();
    auto& shade = ad.gameObject().AddComponent<InputBlocker>();
    shade.color = Color{0.03f, 0.05f, 0.12f, 0.82f};

    // The card with a dark outline, like the HUD's plates.
    Image& edge = Ui::CreateImage(ad.transform(), "Edge", Ui::kCenter, {0, 0}, {876, 556}, kInk);
    edge.cornerRadius = 46;
    edge.raycastTarget = false;
    Image& card = Ui::CreateImage(ad.transform(), "Card", Ui::kCenter, {0, 0}, {860, 540}, Color::White());
    card.cornerRadius = 40;
    panel.card = &card;

    Image& glow = Ui::CreateImage(card.transform(), "Glow", Ui::kLeft, {40, 10}, {330, 330}, Color{1, 1, 1, 0.22f});
    // Half of 330, which makes the square a circle. The tags, the pill and the ring parts take
    // half their height in the same way.
    glow.cornerRadius = 165;
    glow.raycastTarget = false;
    panel.artGlow = &glow;
    Image& art = Ui::CreateImage(glow.transform(), "Art", Ui::kCenter, {0, 0}, {250, 250});
    art.preserveAspect = true;
    art.raycastTarget = false;
    panel.art = &art;

    Image& tag = Ui::CreateImage(card.transform(), "AdTag", Ui::kTopLeft, {28, -26}, {64, 34}, Color{0, 0, 0, 0.35f});
    tag.cornerRadius = 17;
    tag.raycastTarget = false;
    Text& tagText = Ui::CreateText(tag.transform(), "Label", Ui::kCenter, {0, 0}, {64, 34}, "AD", 22);
    tagText.alignment = TextAnchor::MiddleCenter;

    panel.kind = &Ui::CreateOutlinedText(card.transform(), "Kind", Ui::kTopLeft, {400, -70}, {420, 50}, 32, kGold);
    panel.kind->alignment = TextAnchor::MiddleLeft;
    panel.title = &Ui::CreateOutlinedText(card.transform(), "Title", Ui::kTopLeft, {400, -130}, {440, 90}, 60);
    panel.title->alignment = TextAnchor::MiddleLeft;
    panel.title->outlineWidth = 4;
    panel.line = &Ui::CreateOutlinedText(card.transform(), "Line", Ui::kTopLeft, {400, -230}, {420, 120}, 28);
    panel.line->alignment = TextAnchor::UpperLeft;
    panel.line->wrap = true;

    // The status pill along the bottom: what the countdown means.
    Image& pill = Ui::CreateImage(card.transform(), "StatusPill", Ui::kBottom, {150, 44}, {440, 64}, Color{0, 0, 0, 0.28f});
    pill.cornerRadius = 32;
    pill.raycastTarget = false;
    panel.status = &Ui::CreateOutlinedText(pill.transform(), "Status", Ui::kCenter, {0, 0}, {420, 60}, 28);
    panel.status->alignment = TextAnchor::MiddleCenter;

    // The countdown: a ring that empties, the seconds inside.
    Image& ringBack = Ui::CreateImage(card.transform(), "RingBack", Ui::kTopRight, {-110, -28}, {76, 76}, Color{0, 0, 0, 0.3f});
    ringBack.cornerRadius = 38;
    ringBack.raycastTarget = false;
    // A round picture, so the sweep keeps the ring's shape.
    Image& ring = Ui::CreateImage(ringBack.transform(), "Ring", Ui::kCenter, {0, 0}, {76, 76}, kGold,
                                  Sprites::Load("sprites/hud/button.png"));
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.raycastTarget = false;
    panel.ring = &ring;
    // A dark disc over the filled one: of the 76 units, 58 are covered, which leaves a visible
    // band (76 - 58) / 2 = 9 wide.
    Image& hole = Ui::CreateImage(ringBack.transform(), "Hole", Ui::kCenter, {0, 0}, {58, 58}, kInk);
    hole.cornerRadius = 29;
    hole.raycastTarget = false;
    panel.countdown = &Ui::CreateOutlinedText(ringBack.transform(), "Seconds", Ui::kCenter, {0, 0}, {58, 58}, 32);
    panel.countdown->changing = true;
    panel.countdown->alignment = TextAnchor::MiddleCenter;

    Button& close = Ui::CreateButton(card.transform(), "CloseBtn", Ui::kTopRight, {-24, -30}, {70, 70}, "X",
                                     Color::FromRgb(0xE03131));
    if (Image* face = close.GetComponent<Image>()) face->cornerRadius = 35;
    // The press is passed on to the service and the card is not hidden here; that happens in
    // DismissAd. service_ is read at the press, since it is assigned only at the end of this
    // block.
    close.onClick.AddListener([&panel] {
      if (panel.service_) panel.service_->CloseShowing();
    });
    panel.closeBtn = &close;
    // Keys and the pad: the close button has the focus, Return or Escape press it, and no
    // screen under the ad hears a key while it is up.
    auto& nav = ad.gameObject().AddComponent<FocusNavigator>();
    nav.firstSelected = &close;
    // The same button serves as first selection and as cancel target, so confirming and cancelling
    // both close the ad.
    nav.cancelButton = &close;
    nav.modal = true;
    nav.holdKeys = true;
    // Hidden until PresentAd; LateUpdate also takes the inactive root as a sign that there is no
    // countdown to draw.
    ad.gameObject().SetActive(false);

    // ---- the banner strip ----------------------------------------------------------------
    // A standard-size banner in the free stretch of the top edge, right of the match clock.
    Image& strip = Ui::CreateImage(root, "Banner", Ui::kTopRight, {-kBannerMargin, -10}, {kBannerWidth, kBannerHeight},
                                   Color{0.06f, 0.09f, 0.2f, 0.94f});
    strip.cornerRadius = 18;
    // Clear of the clock on narrow screens.
    auto& fit = strip.gameObject().AddComponent<FitBesideCentre>();
    fit.target = &strip.rectTransform();
    fit.width = kBannerWidth;
    fit.margin = kBannerMargin;
    // Half the clock's width plus 16 units of air: 96 + 16 = 112.
    fit.gap = kClockHalfWidth + 16;
    Button& tap = strip.gameObject().AddComponent<Button>();
    tap.targetGraphic = &strip;
    tap.onClick.AddListener([&panel] {
      if (panel.service_) panel.service_->ClickBanner();
      // "GET IT": the scene shows the promoted item where it can.
      if (panel.getItHook && !panel.bannerItem_.empty()) panel.getItHook(panel.bannerItem_);
    });
    Image& adTag = Ui::CreateImage(strip.transform(), "AdTag", Ui::kTopLeft, {10, -8}, {36, 20}, Color{1, 1, 1, 0.2f});
    adTag.cornerRadius = 10;
    adTag.raycastTarget = false;
    Text& adText = Ui::CreateText(adTag.transform(), "Label", Ui::kCenter, {0, 0}, {36, 20}, "AD", 14);
    adText.alignment = TextAnchor::MiddleCenter;
    Image& bannerGlow = Ui::CreateImage(strip.transform(), "Glow", Ui::kLeft, {52, 0}, {58, 58}, Color{1, 1, 1, 0.16f});
    bannerGlow.cornerRadius = 29;
    bannerGlow.raycastTarget = false;
    Image& bannerArt = Ui::CreateImage(bannerGlow.transform(), "Art", Ui::kCenter, {0, 0}, {52, 52});
    bannerArt.preserveAspect = true;
    bannerArt.raycastTarget = false;
    panel.bannerArt = &bannerArt;
    panel.bannerLine = &Ui::CreateOutlinedText(strip.transform(), "Kind", Ui::kLeft, {122, 14}, {200, 26}, 18, kGold);
    panel.bannerLine->alignment = TextAnchor::MiddleLeft;
    panel.bannerTitle = &Ui::CreateOutlinedText(strip.transform(), "Title", Ui::kLeft, {122, -11}, {210, 34}, 27);
    panel.bannerTitle->alignment = TextAnchor::MiddleLeft;
    Image& go = Ui::CreateImage(strip.transform(), "Get", Ui::kRight, {-12, 0}, {96, 44}, kGold);
    go.cornerRadius = 22;
    // The label plate takes no touches itself, so a tap on it reaches the strip's button; the
    // glow, the art and the tag are set up alike.
    go.raycastTarget = false;
    Text& goText = Ui::CreateText(go.transform(), "Label", Ui::kCenter, {0, 0}, {96, 44}, "GET IT", 22, kInk);
    goText.alignment = TextAnchor::MiddleCenter;
    panel.bannerRoot = &strip.gameObject();
    // The strip was created after the ad and would otherwise lie above it.
    strip.transform().SetSiblingIndex(0);  // under a full-screen ad
    strip.gameObject().SetActive(false);
    panel.service_ = &service;
  });
  // Registered after the building is done, so the service never meets a panel whose widget
  // pointers are still null.
  service.SetPresenter(made);
  return *made;
}

void HouseAdPanel::Awake() {
  KeepFirstForRun(*this, instance);
}

void HouseAdPanel::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The service may be gone already (it belongs to the start-up, not to a scene).
  HouseAdService* service = HouseAdService::Instance();
  // Takes back the registration only if the live service is the one this panel was made for and
  // still presents through it; a newer panel's registration stays. service_ is just compared, not
  // dereferenced, as it may point to a service that is gone.
  if (service && service == service_ && service->presenter() == this) service->SetPresenter(nullptr);
}

void HouseAdPanel::PresentAd(const HouseAdShowing& showing) {
  // A panel that was not built through Create has no widgets to fill.
  if (!adRoot) return;
  const HouseCreative& c = showing.creative;
  const Color accent = Color::FromRgb(c.rgb);
  card->color = accent;
  artGlow->color = Color{1, 1, 1, 0.22f};
  art->sprite = c.art.empty() ? nullptr : Sprites::Load(c.art);
  // An Image without a sprite is drawn as a plain coloured shape, so a creative without art gets a
  // clear colour instead of a white box.
  art->color = art->sprite ? Color::White() : Color::Clear();
  kind->SetText(c.kind);
  title->SetText(c.title);
  line->SetText(c.line);
  // The card itself has the accent colour, so the button needs a darker shade to stand out. This
  // replaces the red given in Create.
  if (Image* face = closeBtn->GetComponent<Image>()) face->color = Darker(accent, 0.55f);
  adRoot->SetActive(true);
  // Fills in the countdown and the status at once, so the first frame does not show the previous
  // ad's. It has to follow SetActive, because LateUpdate returns early while the root is inactive.
  LateUpdate();
}

void HouseAdPanel::DismissAd() {
  if (adRoot) adRoot->SetActive(false);
}

void HouseAdPanel::ShowBannerStrip(bool top, const HouseCreative& creative) {
  if (!bannerRoot) return;
  auto* rect = bannerRoot->GetComponent<RectTransform>();
  const float y = top ? 1.0f : 0.0f;
  // Anchor and pivot share the same right-hand corner, so the offsets are plain margins: 16 in
  // from the right, and 10 down from the top or 10 up from the bottom.
  rect->anchorMin = rect->anchorMax = rect->pivot = {1, y};
  rect->SetAnchoredPosition({-kBannerMargin, top ? -10.0f : 10.0f});
  bannerArt->sprite = creative.art.empty() ? nullptr : Sprites::Load(creative.art);
  bannerArt->color = bannerArt->sprite ? Color::White() : Color::Clear();
  bannerTitle->SetText(creative.title);
  // Kept for the tap listener, which runs long after the creative was passed in.
  bannerItem_ = creative.item;
  bannerLine->SetText(creative.kind);
  bannerRoot->SetActive(true);
}

void HouseAdPanel::HideBannerStrip() {
  if (bannerRoot) bannerRoot->SetActive(false);
}

void HouseAdPanel::PrepareAhead() {
  RenderSystem* render = RenderSystem::Current();
  Canvas* canvas = gameObject().GetComponent<Canvas>();
  if (!render || !canvas || !service_ || !adRoot || !bannerRoot) return;
  // Noted only after the checks above, so a pass that had to give up is tried again in the next
  // LateUpdate.
  preparedPass_ = render->preparations();
  // Woken once while hidden, so its first showing makes no objects (the focus ring).
  if (!adRoot->activeSelf() && !woken_) {
    woken_ = true;
    adRoot->SetActive(true);
    adRoot->SetActive(false);
  }
  // Without pixels nothing is drawn ahead, but the labels still take each text once, so
  // they have the room when an advertisement shows mid-match.
  const bool draws = render->backend().drawsPixels();
  // Each promotion in turn on the hidden panel and strip, then back to what they said.
  const std::string was[] = {kind->text, title->text, line->text, status->text, bannerTitle->text, bannerLine->text};
  const Sprite* wasArt[] = {art->sprite, bannerArt->sprite};
  for (const HouseCreative& c : service_->creatives()) {
    art->sprite = bannerArt->sprite = c.art.empty() ? nullptr : Sprites::Load(c.art);
    kind->SetText(c.kind);
    title->SetText(c.title);
    line->SetText(c.line);
    bannerTitle->SetText(c.title);
    bannerLine->SetText(c.kind);
    // Makes room for the item names without changing the current one, so a tap still gets the
    // right item and ShowBannerStrip can later assign without allocating.
    bannerItem_.reserve(c.item.size());
    if (draws) render->Prepare(*canvas);
  }
  // The status lines the countdown can write (see LateUpdate).
  const HouseAdConfig& config = service_->config;
  const float longest = std::max({config.rewardedSeconds, config.interstitialSeconds, config.appOpenSeconds});
  char buffer[48];
  // The countdown shows rounded-up seconds, so the range runs from 0 to the rounded-up longest
  // duration: 5.5 s gives the seven texts 0 to 6. The limit of 600 bounds the work for very long
  // settings.
  for (int seconds = 0; seconds <= static_cast<int>(std::ceil(longest)) && seconds < 600; ++seconds) {
    std::snprintf(buffer, sizeof buffer, "Back to the game in %ds", seconds);
    status->SetText(buffer);
    if (draws) render->Prepare(*canvas);
  }
  // These must stay word for word the same as in LateUpdate; a text changed only there would no
  // longer be prepared.
  for (const char* words : {"Reward earned!", "Watch to the end for your reward", "Thanks for watching!"}) {
    status->SetText(words);
    if (draws) render->Prepare(*canvas);
  }
  Text* labels[] = {kind, title, line, status, bannerTitle, bannerLine};
  // The pass can run while an ad or the banner is visible, so what the widgets showed is put back
  // before the frame goes on.
  for (int i = 0; i < 6; ++i) labels[i]->SetText(was[i]);
  art->sprite = wasArt[0];
  bannerArt->sprite = wasArt[1];
}

void HouseAdPanel::LateUpdate() {
  // Comes before the early return below, because the preparation is meant for the time when no ad
  // is up.
  if (RenderSystem* render = RenderSystem::Current(); render && render->preparations() != preparedPass_) PrepareAhead();
  const HouseAdShowing* s = service_ ? service_->showing() : nullptr;
  if (!s || !adRoot || !adRoot->activeSelf()) return;
  // Rounded up, so 2.1 s left reads as 3 and 0 appears only when the time has run out.
  const int seconds = static_cast<int>(std::ceil(s->remaining));
  // Written into small buffers: the countdown changes every second of the ad and the frame
  // must not allocate for it (the labels keep their own room).
  char line[48];
  int n = std::snprintf(line, sizeof line, "%d", s->finished ? 0 : seconds);
  // snprintf returns the length it wanted, or a negative number on failure; the clamp to 0..47
  // keeps the view inside the buffer.
  countdown->SetText(std::string_view(line, static_cast<size_t>(std::clamp(n, 0, int(sizeof line) - 1))));
  // The share of time left: 3 s of 5 fills 0.6 of the ring. A duration of zero gives an empty ring
  // instead of a division by zero.
  ring->fillAmount = s->duration > 0 ? s->remaining / s->duration : 0;
  // A rewarded ad names the condition for the reward rather than the seconds, which the ring still
  // counts.
  if (s->format == HouseAdFormat::Rewarded) {
    status->SetText(s->finished ? "Reward earned!" : "Watch to the end for your reward");
  } else if (s->finished) {
    status->SetText("Thanks for watching!");
  } else {
    n = std::snprintf(line, sizeof line, "Back to the game in %ds", seconds);
    status->SetText(std::string_view(line, static_cast<size_t>(std::clamp(n, 0, int(sizeof line) - 1))));
  }
}

}  // namespace tb
