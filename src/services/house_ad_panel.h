#pragma once
// HouseAdPanel: how the house ads look. A full-screen panel in the game's own style (a card
// in the promotion's colour with the item's art, its name, a countdown ring and a close
// button) and the banner strip along the top. It draws what HouseAdService says is up and
// hands the close button and banner taps back to it. Lives for the whole run, over every
// scene.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/house_ads.h"

namespace tb {

class Button;
class Canvas;
class GameObject;
class Image;
class Text;

class HouseAdPanel final : public Component, public HouseAdPresenter {
 public:
  static inline HouseAdPanel* instance = nullptr;
  static constexpr int kSortingOrder = 200;  // over the HUD and every popup

  // The promotions of the game's own content (skin sets, hats, weapons, arenas).
  static std::vector<HouseCreative> DefaultCreatives();
  // Makes the panel on its own canvas and hands it to `service`.
  static HouseAdPanel& Create(Engine& engine, HouseAdService& service);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void PresentAd(const HouseAdShowing& showing) override;
  void DismissAd() override;
  void ShowBannerStrip(bool top, const HouseCreative& creative) override;
  void HideBannerStrip() override;
  // Every promotion's words and art, and every status line, made ready for drawing (after
  // each scene load; made once, they are found again), so an ad's first frame rasterises
  // and decodes nothing.
  void PrepareAhead();

  GameObject* adRoot = nullptr;
  GameObject* bannerRoot = nullptr;
  Image* card = nullptr;
  Image* art = nullptr;
  Image* artGlow = nullptr;
  Image* ring = nullptr;
  Text* kind = nullptr;
  Text* title = nullptr;
  Text* line = nullptr;
  Text* countdown = nullptr;
  Text* status = nullptr;
  Button* closeBtn = nullptr;
  Image* bannerArt = nullptr;
  Text* bannerTitle = nullptr;
  Text* bannerLine = nullptr;

  // Set by the scene that can show the item a creative promotes (the wardrobe); a tap on the
  // banner of such a creative calls it with the creative's `item`. Cleared by that scene.
  std::function<void(const std::string& item)> getItHook;

 private:
  HouseAdService* service_ = nullptr;
  std::string bannerItem_;
  uint64_t preparedPass_ = ~uint64_t{0};
  bool woken_ = false;  // RenderSystem::preparations() when last prepared
};

}  // namespace tb
