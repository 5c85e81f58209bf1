#pragma once
// The embedded ad service: house ads that promote the game's own content (a skin set, a hat,
// a weapon, an arena). It stands in for both outside ad services the game talks to: the
// mediation service with its cross-network facade (HouseMediation) and the direct mobile-ads
// platform with its ad objects (HouseMobileAds, HouseAd).
//
// An ad is loaded (a short, random time), shown full screen by the game's presenter with a
// countdown, and used up: the owner loads another. A rewarded ad whose countdown runs out has
// earned its reward and then closes itself; the close button before that closes it unearned.
// Countdowns and loads run on unscaled time (a rewarded ad stops game time) and stand still
// while the application is paused. Main thread only: the service ticks once a frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace tb {

enum class HouseAdFormat { Rewarded, Interstitial, AppOpen };

// A promotion: what it shows and the art it shows it with (a path under assets).
struct HouseCreative {
  std::string kind;   // "NEW SKIN SET", "NEW HAT", ...
  std::string title;  // "Samurai Set"
  std::string line;   // the call to action
  std::string art;    // the picture of the item
  uint32_t rgb = 0x2F80ED;  // the panel's accent colour
  // What "GET IT" opens, for the game to read ("Skin:Samurai", "Weapon:fire_sword",
  // "Hat:7"); empty when the ad promotes nothing the player can get.
  std::string item;
};

struct HouseAdConfig {
  bool fill = true;        // "adsFill": ads load
  bool removed = false;    // "adsRemoved": the player has ads removed
  bool showFails = false;  // every show fails (--ads fail)
  float minLoadSeconds = 0.6f, maxLoadSeconds = 1.8f;
  float rewardedSeconds = 5, interstitialSeconds = 3, appOpenSeconds = 3;
  // How long a finished ad stays up with its close button before it closes itself.
  float lingerSeconds = 0.6f;
  // The banner shows the next promotion after this long.
  float bannerRefreshSeconds = 30;

  // The settings' values ("adsFill", "adsRemoved"), then `mode` from the command line
  // ("none": no fill, "fill": everything serves, "fail": ads load but fail to show; empty:
  // the settings stand).
  static HouseAdConfig From(bool fill, bool removed, std::string_view mode);
};

// A full-screen ad on screen, as the presenter draws it.
struct HouseAdShowing {
  HouseAdFormat format = HouseAdFormat::Interstitial;
  HouseCreative creative;
  float duration = 0;
  float remaining = 0;
  bool finished = false;  // the countdown ran out (a rewarded ad has paid)
};

class HouseAdPresenter {
 public:
  virtual ~HouseAdPresenter() = default;
  virtual void PresentAd(const HouseAdShowing& showing) = 0;
  virtual void DismissAd() = 0;
  virtual void ShowBannerStrip(bool top, const HouseCreative& creative) = 0;
  virtual void HideBannerStrip() = 0;
};

class HouseAdService;

// One loadable, showable ad, used once.
class HouseAdService;

// Only the service makes ads (it passes this to the constructor).
class HouseAdKey {
  friend class HouseAdService;
  HouseAdKey() = default;
};

class HouseAd {
 public:
  using Notice = std::function<void()>;
  HouseAd(HouseAdKey, HouseAdService& service, HouseAdFormat format, std::string unit)
      : service_(&service), format_(format), unit_(std::move(unit)) {}
  HouseAdFormat format() const { return format_; }
  const std::string& unit() const { return unit_; }

  // `done(error)`: empty error means loaded.
  void Load(std::function<void(const std::string& error)> done);
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Starts the ad; its notices follow. False when it is not loaded or another ad is up.
  bool Show();

  Notice onOpening, onImpression, onEarnedReward, onClosed;
  std::function<void(const std::string& error)> onFailedToShow;
  std::function<void(const std::string& currency, double value)> onPaid;

 private:
  friend class HouseAdService;
  enum class State { Empty, Loading, Loaded, Shown };
  HouseAdService* service_;
  HouseAdFormat format_;
  std::string unit_;
  State state_ = State::Empty;
  // Shared with the service's list: loading an ad copies no strings.
  std::shared_ptr<const HouseCreative> creative_;
};

class HouseAdService {
 public:
  explicit HouseAdService(HouseAdConfig config = {});
  ~HouseAdService();

  // The one the game's adapters use (set by whoever owns it; null: none).
  static HouseAdService* Instance() { return instance_; }
  static void SetInstance(HouseAdService* service) { instance_ = service; }

  HouseAdConfig config;

  std::shared_ptr<HouseAd> CreateAd(HouseAdFormat format, std::string unit);
  void SetCreatives(std::vector<HouseCreative> creatives);
  const std::vector<HouseCreative>& creatives() const { return creatives_; }
  void SetPresenter(HouseAdPresenter* presenter);
  HouseAdPresenter* presenter() const { return presenter_; }

  // Advances loads and the ad on screen by real seconds.
  void Tick(float seconds);
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  // The full-screen ad up now, or null.
  const HouseAdShowing* showing() const { return current_ ? &showing_ : nullptr; }
  // The close button.
  void CloseShowing();

  // The banner strip; false when there is nothing to show (no fill, ads removed).
  bool ShowBanner(bool top);
  void HideBanner();
  bool bannerVisible() const { return bannerVisible_; }
  // A tap on the strip; every listener hears it.
  void ClickBanner();
  int AddBannerClickListener(std::function<void()> listener);
  void RemoveBannerClickListener(int id);

  // Whether an outside network could be reached; the setting, read at the moment.
  static bool Reachable();

 private:
  friend class HouseAd;
  struct Pending {
    std::weak_ptr<HouseAd> ad;
    float left = 0;
    std::function<void(const std::string&)> done;
  };
  void StartLoad(HouseAd& ad, std::function<void(const std::string&)> done);
  bool StartShow(HouseAd& ad);
  void Finish();
  float DurationOf(HouseAdFormat format) const;
  // The next promotion in turn, shared: a load or a banner refresh builds no copy of it.
  const std::shared_ptr<const HouseCreative>& NextCreative();
  std::shared_ptr<HouseAd> Find(HouseAd& ad);

  // Ads' memory, kept once freed: an ad is made again after every showing.
  class AdBlocks;
  template <class T>
  struct AdAllocator;

  static inline HouseAdService* instance_ = nullptr;
  std::shared_ptr<AdBlocks> adBlocks_;
  std::vector<std::weak_ptr<HouseAd>> ads_;
  std::vector<Pending> pending_;
  std::vector<HouseCreative> creatives_;
  std::vector<std::shared_ptr<const HouseCreative>> shared_;  // the same, as loaded ads hold them
  size_t nextCreative_ = 0;
  HouseAdPresenter* presenter_ = nullptr;
  std::shared_ptr<HouseAd> current_;
  HouseAdShowing showing_;
  bool opened_ = false, failing_ = false;
  float linger_ = 0;
  bool paused_ = false;
  bool bannerVisible_ = false, bannerTop_ = true;
  float bannerAge_ = 0;
  std::vector<std::pair<int, std::function<void()>>> bannerListeners_;
  int nextListener_ = 1;
};

// Ticks HouseAdService::Instance() each frame on the real frame time.
class HouseAdSystem final : public EngineSystem {
 public:
  void OnTween(float /*delta*/, float unscaledDelta) override {
    if (HouseAdService* s = HouseAdService::Instance()) s->Tick(unscaledDelta);
  }
  static void EnsureOn(Engine& engine);
};

// What a served impression reports (the paid-impression event's fields).
struct HouseImpression {
  std::string adNetwork = "house";
  std::string adUnit;
  std::string instanceName;
  std::optional<double> revenue;
};

// The mediation service's cross-network facade: one rewarded and one interstitial kept
// loaded (reloaded after every use and after a failed load), the banner, and its notices.
class HouseMediation {
 public:
  using Notice = std::function<void()>;
  explicit HouseMediation(HouseAdService& service);
  ~HouseMediation();
  HouseMediation(const HouseMediation&) = delete;
  HouseMediation& operator=(const HouseMediation&) = delete;

  // Starts loading; initialised from then on.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  bool AdsRemoved() const { return service_.config.removed; }
  bool IsRewardedReady() const { return rewarded_ && rewarded_->IsLoaded(); }
  bool IsInterstitialReady() const { return interstitial_ && interstitial_->IsLoaded(); }
  void ShowRewarded();
  void ShowInterstitial();
  bool ShowBanner(bool top);
  void HideBanner() { service_.HideBanner(); }

  // The facade's notices, then the mediation service's.
  Notice onRewardedCompleted, onRewardedSkipped, onInterstitialCompleted;
  Notice onRewardedOpened, onRewardedShowFailed, onInterstitialShowFailed, onInterstitialOpened, onBannerClicked;
  std::function<void(const HouseImpression&)> onImpression;
  std::string platformName = "house";  // the "adPlatformName" setting

 private:
  void LoadRewarded();
  void LoadInterstitial();
  void Retry(bool rewarded);
  HouseAdService& service_;
  std::shared_ptr<HouseAd> rewarded_, interstitial_;
  bool initialized_ = false;
  bool rewardEarned_ = false;
  int bannerListener_ = 0;
};

// The direct mobile-ads platform: initialisation with its adapters' states, then ad objects
// made by the caller (HouseAdService::CreateAd) and the banner view.
class HouseMobileAds {
 public:
  struct AdapterState {
    std::string name;
    bool ready = false;
  };
  // `done` runs on a later frame with the adapters' states.
  static void Initialize(std::function<void(const std::vector<AdapterState>&)> done);
};

}  // namespace tb
