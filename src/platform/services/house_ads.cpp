/*
 * Plays an ad network's life cycle on a timer: HouseAdService creates ads, loads them after a
 * random delay, shows one full-screen ad at a time and reports through callbacks. HouseAd::Load
 * and Show only pass an allowed request on; HouseAdService::Tick then answers the loads, refreshes
 * the banner and takes the current showing through opening, countdown, reward, linger and close.
 * An ad serves one showing, so HouseMediation makes and loads a new one after each close or
 * failure. The ads, their block pool and the service share state without a lock, so they must stay
 * on one thread.
 */
#include "platform/services/house_ads.h"

#include <algorithm>
#include <random>

#include "platform/services/analytics_service.h"
#include "platform/services/main_thread_queue.h"

namespace tb {
namespace {

// Load times come from a generator of their own, so ads never shift the game's draws.
std::minstd_rand& LoadTimes() {
  // The fixed seed gives the same sequence of draws on each run; every service shares this one
  // generator.
  static std::minstd_rand gen(20261225u);
  return gen;
}

}  // namespace

// `mode` overrides the two flags: "none" stops the fill, "fill" forces ads on, and "fail" lets
// loads succeed so that the failure comes at the show. Any other text leaves the flags as passed.
HouseAdConfig HouseAdConfig::From(bool fill, bool removed, std::string_view mode) {
  HouseAdConfig c;
  c.fill = fill;
  c.removed = removed;
  if (mode == "none") {
    c.fill = false;
  } else if (mode == "fill") {
    c.fill = true;
    c.removed = false;
  } else if (mode == "fail") {
    c.fill = true;
    c.removed = false;
    c.showFails = true;
  }
  return c;
}

// ---- HouseAd --------------------------------------------------------------------------------

void HouseAd::Load(std::function<void(const std::string& error)> done) {
  // A refusal is answered inside this call, while an accepted load is answered later from Tick. An
  // Empty or Loaded ad may load again; a Shown one may not, nor may an ad whose service is gone.
  if (!service_ || state_ == State::Loading || state_ == State::Shown) {
    if (done) done(state_ == State::Loading ? "Already loading" : "Ad already used");
    return;
  }
  service_->StartLoad(*this, std::move(done));
}

bool HouseAd::Show() { return service_ && state_ == State::Loaded && service_->StartShow(*this); }

// ---- HouseAdService -------------------------------------------------------------------------

class HouseAdService::AdBlocks {
 public:
  // Room for kKept pointers up front means that Give's push_back never allocates.
  AdBlocks() { free_.reserve(kKept); }
  AdBlocks(const AdBlocks&) = delete;
  AdBlocks& operator=(const AdBlocks&) = delete;
  ~AdBlocks() {
    for (void* block : free_) ::operator delete(block);
  }
  void* Take(size_t bytes) {
    // Example: the first Take makes 8 blocks and hands one out, leaving 7 for the next ads. A
    // request of another size goes straight to operator new and is never pooled.
    if (size_ == 0) {
      // The first ad sets the size; a few more are made with it.
      size_ = bytes;
      for (size_t i = 0; i < kAhead; ++i) free_.push_back(::operator new(bytes));
    }
    if (bytes == size_ && !free_.empty()) {
      void* block = free_.back();
      free_.pop_back();
      return block;
    }
    return ::operator new(bytes);
  }
  void Give(void* block, size_t bytes) {
    if (bytes == size_ && free_.size() < kKept) {
      free_.push_back(block);
      return;
    }
    ::operator delete(block);
  }

 private:
  static constexpr size_t kAhead = 8;
  static constexpr size_t kKept = 16;
  size_t size_ = 0;
  std::vector<void*> free_;
};

template <class T>
struct HouseAdService::AdAllocator {
  using value_type = T;
  explicit AdAllocator(std::shared_ptr<AdBlocks> b) : blocks(std::move(b)) {}
  // allocate_shared rebinds the allocator to its own type, which holds the counts and the ad
  // together; this conversion carries the same pool across.
  template <class U>
  AdAllocator(const AdAllocator<U>& other) : blocks(other.blocks) {}
  T* allocate(size_t n) { return static_cast<T*>(blocks->Take(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { blocks->Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const AdAllocator<U>& other) const {
    return blocks == other.blocks;
  }
  std::shared_ptr<AdBlocks> blocks;  // held by every ad, so it outlives them all
};

HouseAdService::HouseAdService(HouseAdConfig c) : config(c), adBlocks_(std::make_shared<AdBlocks>()) {}

HouseAdService::~HouseAdService() {
  // Ads can outlive the service, so each living one loses its pointer here; its Load and Show then
  // refuse instead of calling into a destroyed object.
  if (instance_ == this) instance_ = nullptr;
  for (auto& weak : ads_)
    if (auto ad = weak.lock()) ad->service_ = nullptr;
}

bool HouseAdService::Reachable() { return Reachability::Reachable(); }

std::shared_ptr<HouseAd> HouseAdService::CreateAd(HouseAdFormat format, std::string unit) {
  std::shared_ptr<HouseAd> ad =
      std::allocate_shared<HouseAd>(AdAllocator<HouseAd>(adBlocks_), HouseAdKey{}, *this, format, std::move(unit));
  // A weak pointer keeps an allocate_shared block from being freed even after the ad is destroyed.
  // Dropping the expired entries is what lets those blocks go back to the pool.
  std::erase_if(ads_, [](const std::weak_ptr<HouseAd>& w) { return w.expired(); });
  ads_.push_back(ad);
  return ad;
}

// Turns a plain reference back into an owning pointer by comparing addresses; null when no living
// ad of this service matches.
std::shared_ptr<HouseAd> HouseAdService::Find(HouseAd& ad) {
  for (auto& weak : ads_)
    if (auto held = weak.lock(); held.get() == &ad) return held;
  return nullptr;
}

// The presenter is not owned. One that is set while an ad or banner is up is told of it at once,
// and the banner then takes the next creative in turn.
void HouseAdService::SetPresenter(HouseAdPresenter* presenter) {
  presenter_ = presenter;
  if (presenter_ && current_) presenter_->PresentAd(showing_);
  if (presenter_ && bannerVisible_) presenter_->ShowBannerStrip(bannerTop_, *NextCreative());
}

void HouseAdService::SetCreatives(std::vector<HouseCreative> creatives) {
  creatives_ = std::move(creatives);
  shared_.clear();
  shared_.reserve(creatives_.size());
  // Loaded ads hold a share of their creative, so replacing the list leaves theirs intact.
  for (const HouseCreative& c : creatives_) shared_.push_back(std::make_shared<const HouseCreative>(c));
  // The showing's copy has room for the longest of each text, so no showing allocates.
  HouseCreative& shown = showing_.creative;
  for (const HouseCreative& c : creatives_) {
    shown.kind.reserve(c.kind.size());
    shown.title.reserve(c.title.size());
    shown.line.reserve(c.line.size());
    shown.art.reserve(c.art.size());
    shown.item.reserve(c.item.size());
  }
}

// Loads and banners draw from one rotating counter: with 3 creatives, count 4 gives index 1. The
// reference points into shared_, so it must not be kept across SetCreatives.
const std::shared_ptr<const HouseCreative>& HouseAdService::NextCreative() {
  static const std::shared_ptr<const HouseCreative> kPlain =
      std::make_shared<const HouseCreative>(HouseCreative{"", "Tilebrawl", "", "", 0x2F80ED, ""});
  if (shared_.empty()) return kPlain;
  return shared_[nextCreative_++ % shared_.size()];
}

float HouseAdService::DurationOf(HouseAdFormat format) const {
  switch (format) {
    case HouseAdFormat::Rewarded: return config.rewardedSeconds;
    case HouseAdFormat::Interstitial: return config.interstitialSeconds;
    case HouseAdFormat::AppOpen: return config.appOpenSeconds;
  }
  return config.interstitialSeconds;
}

void HouseAdService::StartLoad(HouseAd& ad, std::function<void(const std::string&)> done) {
  ad.state_ = HouseAd::State::Loading;
  // The distribution needs its lower bound not to exceed the upper, so a maximum below the minimum
  // is raised to it: 2 and 1 give a span of 2 to 2.
  std::uniform_real_distribution<float> span(config.minLoadSeconds, std::max(config.minLoadSeconds, config.maxLoadSeconds));
  pending_.push_back({Find(ad), span(LoadTimes()), std::move(done)});
}

bool HouseAdService::StartShow(HouseAd& ad) {
  if (current_) return false;  // one full-screen ad at a time
  // An owning hold: the ad stays alive through its showing even if its owner lets go.
  current_ = Find(ad);
  if (!current_) return false;
  ad.state_ = HouseAd::State::Shown;
  // Field by field: the creative's strings reuse what the last showing held.
  showing_.format = ad.format_;
  if (ad.creative_) showing_.creative = *ad.creative_;
  else showing_.creative = HouseCreative{};
  showing_.duration = showing_.remaining = DurationOf(ad.format_);
  showing_.finished = false;
  opened_ = false;
  linger_ = 0;
  // Only noted here. Show still returns true, and the next Tick that is not paused reports the
  // failure, without the presenter having been given the ad.
  failing_ = config.showFails;
  if (!failing_ && presenter_) presenter_->PresentAd(showing_);
  return true;
}

// Example with a 5 s ad, 2 s linger and 1 s ticks: tick 1 only sends the opening notices, ticks 2
// to 6 count down to 0, tick 6 also gives the reward and starts the linger, and tick 7 closes.
// Pausing freezes loads, banner and showing alike.
void HouseAdService::Tick(float seconds) {
  if (paused_) return;
  // Loads: answer the ones whose time is up (a callback may start another load).
  for (size_t i = 0; i < pending_.size();) {
    pending_[i].left -= seconds;
    if (pending_[i].left > 0) {
      ++i;
      continue;
    }
    // Moved out and erased before the callback runs, because a new load appends to pending_ and
    // may move its storage. The index stays put, as the next entry has slid into this place.
    Pending done = std::move(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    auto ad = done.ad.lock();
    if (!ad) continue;
    // Network and fill are judged when the load ends, not when it starts, and a missing network is
    // reported ahead of no fill.
    std::string error;
    if (!Reachable())
      error = "Network unreachable";
    else if (!config.fill)
      error = "No fill";
    if (error.empty()) {
      ad->state_ = HouseAd::State::Loaded;
      ad->creative_ = NextCreative();
    } else {
      ad->state_ = HouseAd::State::Empty;
    }
    if (done.done) done.done(error);
  }

  if (bannerVisible_ && (bannerAge_ += seconds) >= config.bannerRefreshSeconds) {
    bannerAge_ = 0;
    if (presenter_) presenter_->ShowBannerStrip(bannerTop_, *NextCreative());
  }

  if (!current_) return;
  std::shared_ptr<HouseAd> ad = current_;  // the notices may drop every other hold on it
  if (failing_) {
    // Cleared before the notice, so that the handler can show another ad; StartShow refuses while
    // current_ is set.
    current_ = nullptr;
    if (ad->onFailedToShow) ad->onFailedToShow("The ad could not be shown");
    return;
  }
  if (!opened_) {
    // Set ahead of the notices, so a handler may already call CloseShowing, which ignores an
    // unopened ad.
    opened_ = true;
    if (ad->onOpening) ad->onOpening();
    if (ad->onImpression) ad->onImpression();
    // House ads earn nothing; the report still goes out like a paid network's.
    if (ad->onPaid) ad->onPaid("USD", 0.0);
    return;
  }
  if (!showing_.finished) {
    showing_.remaining = std::max(0.0f, showing_.remaining - seconds);
    if (showing_.remaining > 0) return;
    showing_.finished = true;
    if (ad->format_ == HouseAdFormat::Rewarded && ad->onEarnedReward) ad->onEarnedReward();
    // The handler may also have started another ad, whose time must not be advanced by this one's
    // linger.
    if (current_ != ad) return;  // closed from inside the reward
  }
  linger_ += seconds;
  if (linger_ >= config.lingerSeconds) Finish();
}

// Closing before the countdown ends sends onClosed without a reward, which HouseMediation reports
// as skipped.
void HouseAdService::CloseShowing() {
  if (current_ && opened_) Finish();
}

void HouseAdService::Finish() {
  std::shared_ptr<HouseAd> ad = std::move(current_);
  current_ = nullptr;
  // Dismissed before onClosed, since that handler may show another ad and a later dismissal would
  // take the new one down.
  if (presenter_) presenter_->DismissAd();
  if (ad && ad->onClosed) ad->onClosed();
}

bool HouseAdService::ShowBanner(bool top) {
  if (config.removed || !config.fill || !Reachable()) return false;
  bannerTop_ = top;
  // While the strip is already up, a call only records the side, which the presenter receives at
  // the next refresh.
  if (!bannerVisible_ && presenter_) presenter_->ShowBannerStrip(top, *NextCreative());
  if (!bannerVisible_) bannerAge_ = 0;
  bannerVisible_ = true;
  return true;
}

void HouseAdService::HideBanner() {
  if (bannerVisible_ && presenter_) presenter_->HideBannerStrip();
  bannerVisible_ = false;
}

void HouseAdService::ClickBanner() {
  if (!bannerVisible_) return;
  auto listeners = bannerListeners_;  // a listener may remove itself
  for (auto& [id, listener] : listeners)
    if (listener) listener();
}

int HouseAdService::AddBannerClickListener(std::function<void()> listener) {
  // The id stored here is the one returned below; ids count upwards and are not handed out again
  // after a removal.
  bannerListeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void HouseAdService::RemoveBannerClickListener(int id) {
  std::erase_if(bannerListeners_, [id](const auto& p) { return p.first == id; });
}

void HouseAdSystem::EnsureOn(Engine& engine) {
  if (!engine.GetSystem<HouseAdSystem>()) engine.AddSystem<HouseAdSystem>();
}

// ---- HouseMediation -------------------------------------------------------------------------

HouseMediation::HouseMediation(HouseAdService& service) : service_(service) {
  // The listener captures `this`, so the destructor must remove it, and the service has to outlive
  // this object.
  bannerListener_ = service_.AddBannerClickListener([this] {
    if (onBannerClicked) onBannerClicked();
  });
}

HouseMediation::~HouseMediation() { service_.RemoveBannerClickListener(bannerListener_); }

void HouseMediation::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  LoadRewarded();
  LoadInterstitial();
}

void HouseMediation::Retry(bool rewarded) {
  // A failed load tries again a little later, as a mediation service does; the load time
  // itself spaces the attempts.
  if (rewarded)
    LoadRewarded();
  else
    LoadInterstitial();
}

void HouseMediation::LoadRewarded() {
  rewarded_ = service_.CreateAd(HouseAdFormat::Rewarded, "house-mediated-rewarded");
  HouseAd& ad = *rewarded_;
  ad.onOpening = [this] {
    // Reset at each opening, so a reward earned on the previous ad cannot hide a skip of this one.
    rewardEarned_ = false;
    if (onRewardedOpened) onRewardedOpened();
  };
  // The unit is copied into the callback; capturing the owning pointer would make the ad hold
  // itself alive.
  ad.onImpression = [this, unit = ad.unit()] {
    if (onImpression) onImpression(HouseImpression{"house", unit, "Rewarded", 0.0});
  };
  ad.onEarnedReward = [this] {
    rewardEarned_ = true;
    if (onRewardedCompleted) onRewardedCompleted();
  };
  // LoadRewarded replaces rewarded_ while this callback, stored in the old ad, is still running;
  // the hold kept in HouseAdService::Finish keeps it alive until the callback returns. The new ad
  // is only loading when the handler runs, so showing it from there fails.
  ad.onClosed = [this] {
    const bool earned = rewardEarned_;
    LoadRewarded();
    if (!earned && onRewardedSkipped) onRewardedSkipped();
  };
  ad.onFailedToShow = [this](const std::string&) {
    LoadRewarded();
    if (onRewardedShowFailed) onRewardedShowFailed();
  };
  ad.Load([this](const std::string& error) {
    if (!error.empty()) Retry(true);
  });
}

void HouseMediation::LoadInterstitial() {
  interstitial_ = service_.CreateAd(HouseAdFormat::Interstitial, "house-mediated-interstitial");
  HouseAd& ad = *interstitial_;
  ad.onOpening = [this] {
    if (onInterstitialOpened) onInterstitialOpened();
  };
  ad.onImpression = [this, unit = ad.unit()] {
    if (onImpression) onImpression(HouseImpression{"house", unit, "Interstitial", 0.0});
  };
  // Reported as completed however early the ad was closed, as there is no reward to tell a skip
  // by.
  ad.onClosed = [this] {
    LoadInterstitial();
    if (onInterstitialCompleted) onInterstitialCompleted();
  };
  ad.onFailedToShow = [this](const std::string&) {
    LoadInterstitial();
    if (onInterstitialShowFailed) onInterstitialShowFailed();
  };
  ad.Load([this](const std::string& error) {
    if (!error.empty()) Retry(false);
  });
}

void HouseMediation::ShowRewarded() {
  // Not ready or another ad up: said as a failed show, so whoever waits on it goes on.
  if (!rewarded_ || !rewarded_->Show())
    if (onRewardedShowFailed) onRewardedShowFailed();
}

void HouseMediation::ShowInterstitial() {
  // This covers a refusal on the spot. A show that was accepted and then fails reaches the same
  // handler through onFailedToShow, so each failed attempt is reported once.
  if (!interstitial_ || !interstitial_->Show())
    if (onInterstitialShowFailed) onInterstitialShowFailed();
}

bool HouseMediation::ShowBanner(bool top) { return initialized_ && service_.ShowBanner(top); }

// ---- HouseMobileAds -------------------------------------------------------------------------

void HouseMobileAds::Initialize(std::function<void(const std::vector<AdapterState>&)> done) {
  // The answer goes through the main thread queue, and the list is fixed: one adapter, reported as
  // ready.
  MainThreadQueue::Instance().Post([done = std::move(done)] {
    if (done) done({{"HouseAds", true}});
  });
}

}  // namespace tb
