/*
 * Runs the end of a match as two chained routines followed by button callbacks. EndGame stores the
 * outcome and starts Result, which pays and displays it and then starts ButtonsSequence for
 * streaks, rank points and the timed arrival of the buttons. On a win the cup's landing calls
 * AddChestPoint, which may hand over to the chest canvas; RestoreChestBtn is the way back from
 * there. The match's coins live in GameManager::gameCoin, which must be paid before the double
 * offer reads it. NextMatch reports the match and reloads the scene.
 */
#include "screens/end_game_screen.h"

#include "common/player_requests.h"
#include "screens/reward_offer.h"

#include <optional>
#include <string>

#include "common/config.h"
#include "common/object_pool.h"
#include "common/saturating.h"
#include "fighters/fighter_look.h"
#include "fighters/character.h"
#include "hud/game_ui.h"
#include "hud/hud_panels.h"
#include "sound/audio_manager.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/services/number_format.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/profile_values.h"
#include "services/analytics_manager.h"
#include "progression/remote_config_controller.h"
#include "progression/string_define.h"
#include "screens/chest_canvas.h"
#include "screens/coin_view.h"
#include "screens/toast.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

constexpr float kDisabledAlpha = 0.5f;
constexpr int kWinStreakBonusFrom = 6;
constexpr int kWinStreakStep = 3;

// Does nothing for a null object or one already in the wanted state, so callers need no checks of
// their own and SetActive runs only on a real change.
void SetActiveIf(GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

// The same for a component: W needs a gameObject(), and it is that whole object which is shown or
// hidden, not just the component.
template <class W>
void ShowWidget(W* widget, bool active) {
  if (widget) SetActiveIf(&widget->gameObject(), active);
}

// The result reads on any tint: a light outline round a dark colour, a dark one round a light.
void OutlineForTint(Text& text) {
  const Color c = text.color;
  // Weighted brightness, green counting most and blue least: pure yellow gives about 0.93 and gets
  // the dark outline, pure blue gives 0.07 and gets the light one.
  const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  text.outlineColor = luminance > 0.5f ? Color{0.04f, 0.06f, 0.12f, 0.95f} : Color{1, 1, 1, 0.95f};
}

// The winner's colour on the result text, the same tint as its card on the avatar board (a
// skin set counts as its colour family); other names keep the text's tint.
bool WinnerTint(const std::string& colorName, Color& out) {
  // A name that matches no SkinColor, or matches None, returns false and leaves out unwritten, so
  // the caller must test the result before using the colour.
  const std::optional<SkinColor> color = EnumFromName<SkinColor>(colorName);
  if (!color || *color == SkinColor::None) return false;
  out = FighterLook::Tint(*color);
  return true;
}

// The match's coins: counted for the match and put in the purse.
void PayMatchCoins(GameManager* gm, int coins) {
  if (gm) gm->gameCoin = SaturatingAdd(gm->gameCoin, coins, 0);
  CoinView::AddCoin(coins);
}

}  // namespace

// ---- lifetime --------------------------------------------------------------------------------

void EndGameScreen::Awake() {
  SetActiveIf(endGamePanel, false);
  SetActiveIf(hideWhenClickChestBtn, false);
  SetActiveIf(ratePopup, false);
  // A first value for RestoreChestBtn; ButtonsSequence takes the position again on a win, just
  // before the chest can fly.
  if (chestBtn) chestBtnPosFirst = chestBtn->transform().localPosition();
  if (x2Btn) x2Btn->onClick.AddListener([this] { X2Clicked(); });
  // This button and nextMatchBtn share one handler, and leaving_ in NextMatch keeps a second press
  // from reporting the match twice.
  if (noThanksBtn) noThanksBtn->onClick.AddListener([this] { NextMatch(); });
  if (nextMatchBtn) nextMatchBtn->onClick.AddListener([this] { NextMatch(); });
  if (rate4Btn) rate4Btn->onClick.AddListener([this] { Rate4Star(); });
  if (rate5Btn) rate5Btn->onClick.AddListener([this] { Rate5Star(); });
  if (rateLaterBtn) rateLaterBtn->onClick.AddListener([this] { RateLater(); });
}

// The starting point for report.coins in NextMatch, so it has to be read before the match changes
// the purse.
void EndGameScreen::Start() { balanceAtStart_ = Balance(); }

int EndGameScreen::Balance() const { return PlayerData::instance().Coin(); }

// ---- the end ---------------------------------------------------------------------------------

void EndGameScreen::EndGame(const MatchOutcome& outcome) {
  // The steps above the guard run on every call, even a repeated one: the respawn panel goes away
  // and the trial hat, skin and weapon are cleared. Only what follows the guard is limited to
  // once.
  if (gameUI && gameUI->respawnUI) SetActiveIf(&gameUI->respawnUI->panelObject(), false);
  PlayerPrefs::SetInt(StringDefine::TRIAL_HAT_ID, -1);
  PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "");
  PlayerPrefs::SetString(StringDefine::TRIAL_WEAPON_ID, "");
  if (processedEndGame) return;
  // Set before the routine starts, so a second call during the result delay cannot start another
  // Result and pay the match twice.
  processedEndGame = true;
  outcome_ = outcome;
  StartRoutine(Result());
}

Routine EndGameScreen::Result() {
  co_await WaitSeconds(kResultDelaySeconds);
  GameManager* gm = SceneContext::Require<GameManager>("GameManager", "EndGameScreen");

  ShowWidget(nextMatchBtn, false);
  if (gameUI) gameUI->HideControls();
  SetActiveIf(endGamePanel, true);
  ShowWidget(noThanksBtn, false);
  if (chestBtn) chestBtn->SetInteractable(false);

  // The points from before this match. A win adds its own only when the cup lands, so the bar
  // first shows the old count.
  const int chestPoints = ProfileValues::Get(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST);
  ShowChestProgress(chestPoints);
  SetChestTint(kChestNotReady);

  ProfileValues::Add(StringDefine::PLAYED_MATCH_AMOUNT, 1);

  // Decided by the controller when the match ended; what happened since changes nothing.
  const bool isWin = outcome_.playerWon;
  AnalyticsManager* analytics = AnalyticsManager::instance;
  if (isWin) {
    PlayerData& data = PlayerData::instance();
    // The level just played is kept for the log; the saved level is already one higher when LogWin
    // runs.
    const int level = data.Level();
    data.SetLevel(SaturatingAdd(level, 1));
    if (analytics) analytics->LogWin(level);
  } else if (analytics) {
    analytics->LogLoose(PlayerData::instance().Level());
  }
  // Paid before the double-coins label and ButtonsSequence read gameCoin, since both rely on this
  // sum being included.
  if (const int coins = MatchEndReward(outcome_); coins > 0) PayMatchCoins(gm, coins);
  if (outcome_.winner.empty()) {
    if (winnerNameTxt) winnerNameTxt->SetText("No one WIN!");
  } else {
    // WinnerTint fills tint only when it returns true, so an unknown colour name leaves the text
    // as it was laid out.
    Color tint;
    if (winnerNameTxt && WinnerTint(outcome_.winner, tint)) winnerNameTxt->color = tint;
    // Counted before the HUD is asked for the win amounts. The map is keyed by outcome_.winner,
    // while the text shows winnerName.
    ++CharacterData::CharacterWin[outcome_.winner];
    if (gameUI) gameUI->ShowWinMatchAmount();
    if (winnerNameTxt) winnerNameTxt->SetText(outcome_.winnerName + " WIN!");
  }
  playerWon_ = isWin;
  // Comes after the winner's tint is set, because the outline is chosen from the text's final
  // colour.
  if (winnerNameTxt) OutlineForTint(*winnerNameTxt);

  ShowWidget(cupImgOff, !isWin);
  ShowWidget(cupImgOn, isWin);
  ShowWidget(cupImgOn2, isWin);
  SetActiveIf(cupGlow, isWin);
  // The cups and the result pop in; the lit cup's flight then starts from full size.
  if (cupGroup) {
    cupGroup->SetLocalScale({0.2f, 0.2f, 1});
    Tweens::Scale(*cupGroup, {1, 1, 1}, kPopSeconds).SetEase(Ease::OutBack).SetTarget(cupGroup->gameObject());
  }
  if (winnerNameTxt) {
    winnerNameTxt->transform().SetLocalScale({0.6f, 0.6f, 1});
    Tweens::Scale(winnerNameTxt->transform(), {1, 1, 1}, kPopSeconds)
        .SetEase(Ease::OutBack)
        .SetTarget(winnerNameTxt->gameObject());
  }
  // Blocks touches early when this win will fill the chest: with 9 points saved and 1 to add, 10 >
  // 9 holds. Otherwise buttons could be pressed while the cup is still on its way.
  if (isWin && chestPoints + Config::winChestPoint > 9) SetActiveIf(hideWhenClickChestBtn, true);

  ShowWidget(x2Btn, false);
  // The coin text is found by position, as child 1, so reordering the button's children would lose
  // it.
  if (x2Btn && x2Btn->transform().childCount() > 1)
    if (Text* coinsTxt = x2Btn->transform().GetChild(1)->gameObject().GetComponent<Text>())
      coinsTxt->SetText("+" + NumberFormat::Device().FormatInteger(gm ? gm->gameCoin : 0));

  if (AudioManager::instance) AudioManager::instance->StopAll();
  // Raised before the advertisement is asked for, so both calls below and the rating check see a
  // count that includes this match.
  ++Config::playedMatchInSession;
  resultShown_ = true;

  AdsManager* ads = AdsManager::instance;
  if (ads && ads->IsLoadedInterAd(kInterKeyEvent, Config::playedMatchInSession, false)) {
    // With an advertisement the result sound waits for its callback, so the two do not overlap.
    // The button routine is started here either way and does not depend on that callback.
    ads->ShowInterAd([this, isWin] { PlayResultSound(isWin); }, kInterKeyEvent, Config::playedMatchInSession, isWin);
    StartRoutine(ButtonsSequence(isWin, true));
  } else {
    PlayResultSound(isWin);
    StartRoutine(ButtonsSequence(isWin, false));
  }
}

void EndGameScreen::PlayResultSound(bool isWin) {
  if (AudioManager::instance) AudioManager::instance->PlaySoundInGame(isWin ? AudioType::Win : AudioType::Lose, true);
}

Routine EndGameScreen::ButtonsSequence(bool isWin, bool haveInter) {
  if (isWin) {
    // A win resets the loss streak and a loss resets the win streak, so at most one of the two is
    // above zero. The bonus below reads the streak with this match included.
    ++Config::WinContinuos;
    Config::LooseContinuos = 0;
  } else {
    Config::WinContinuos = 0;
    ++Config::LooseContinuos;
  }
  PlayerData& data = PlayerData::instance();
  const RemoteConfigController& remote = RemoteConfigController::instance();
  // A loss or a draw clears every rank point.
  data.SetRankPoint(isWin ? SaturatingAdd(data.RankPoint(), remote.winMatchRp, 0) : 0);
  // The bonus comes on top of the win's own points and uses whole division: streaks of 6, 7 and 8
  // add 2 x winStreakRp, a streak of 9 adds 3 x.
  if (Config::WinContinuos >= kWinStreakBonusFrom)
    data.SetRankPoint(SaturatingAdd(data.RankPoint(), SaturatingMul(remote.winStreakRp, Config::WinContinuos / kWinStreakStep), 0));

  GameManager* gm = SceneContext::Require<GameManager>("GameManager", "EndGameScreen");
  const int gameCoin = gm ? gm->gameCoin : 0;
  // With nothing to double the offer is dimmed and disabled, but it still appears later. Otherwise
  // it pulses without end, and the handle is kept so that DisableX2 can stop it.
  if (gameCoin <= 0) {
    DisableX2();
  } else if (x2Btn) {
    x2Pulse_ = Tweens::Scale(x2Btn->transform(), {kX2PulseScale, kX2PulseScale, 1}, kX2PulseSeconds)
                   .SetEase(Ease::InOutSine)
                   .SetLoops(-1, LoopType::Yoyo)
                   .SetTarget(x2Btn->gameObject());
  }

  if (haveInter) co_await WaitSeconds(kAfterInterSeconds);

  if (isWin) {
    // The place RestoreChestBtn returns the chest to, so it is read before AddChestPoint can start
    // the flight.
    if (chestBtn) chestBtnPosFirst = chestBtn->transform().localPosition();
    if (cupImgOn2 && cupImg2) {
      Sequence flight = Tweens::CreateSequence();
      // Moves and shrinks at the same time. Both positions are local, so the two cups need parents
      // with the same frame for the landing to match. The chest point is added on arrival; without
      // the pictures it is added at once.
      flight.Append(Tweens::MoveLocal(cupImgOn2->transform(), cupImg2->transform().localPosition(), kCupFlightSeconds))
          .Join(Tweens::Scale(cupImgOn2->transform(), cupImg2->transform().localScale(), kCupFlightSeconds))
          .SetTarget(cupImgOn2->gameObject())
          .OnComplete([this] { AddChestPoint(); });
    } else {
      AddChestPoint();
    }
  } else {
    SetChestTint(kChestNotReady);
  }

  // The test is for equality, so a run asks only at its fourth finished match. The saved flag is
  // set when the question is shown, not when it is answered.
  if (Config::playedMatchInSession == kRateAtMatchOfRun && PlayerPrefs::GetInt(StringDefine::SHOW_RATE_DIALOG, 0) == 0) {
    SetActiveIf(ratePopup, true);
    PlayerPrefs::SetInt(StringDefine::SHOW_RATE_DIALOG, 1);
  }

  if (isWin) co_await WaitSeconds(kAfterWinSeconds);

  ShowWidget(x2Btn, true);
  // The wait gives the double offer its time alone on screen. After a win with coins "Next" comes
  // 0.5 + 2.5 = 3 s after the steps above; without coins this pause is skipped.
  if (gameCoin > 0) co_await WaitSeconds(kNoThanksWaitSeconds);

  if (noThanksBtn) {
    // Shrunk to nothing before it is shown, or it would flash at full size for a moment before
    // growing.
    noThanksBtn->transform().SetLocalScale({0, 0, 1});
    ShowWidget(noThanksBtn, true);
    Tweens::Scale(noThanksBtn->transform(), {1, 1, 1}, kNoThanksGrowSeconds)
        .SetEase(Ease::OutBack)
        .SetTarget(noThanksBtn->gameObject());
    if (navigator) navigator->Offer(noThanksBtn, true);
  }
}

void EndGameScreen::AddChestPoint() {
  const int points = SaturatingAdd(ProfileValues::Get(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST), Config::winChestPoint);
  // Saved before any animation, so points below ten are kept even if the player leaves at once.
  PlayerPrefs::SetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, points);
  ShowChestProgress(points);
  if (processToChestTxt) {
    processToChestTxt->transform().SetLocalScale({1, 1, 1});
    Tweens::PunchScale(processToChestTxt->transform(), {1.2f, 1.2f, 0}, 0.5f, 1, 1)
        .SetTarget(processToChestTxt->gameObject());
  }
  if (points <= 9) {
    SetChestTint(kChestNotReady);
    return;
  }
  // The tenth point: the progress starts again and the chest opens.
  PlayerPrefs::SetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, 0);
  // The saved count is already 0 here while the bar still shows the full one. Points beyond ten
  // are not carried over: 9 + 3 also restarts at 0.
  SetChestTint(Color::White());
  SetActiveIf(hideWhenClickChestBtn, true);
  if (!chestBtn) return;
  // The chest flies to the double-coins button's place. Without that button it moves to where it
  // already stands, so the completion below still runs after the same time.
  const Vector3 to = x2Btn ? x2Btn->transform().localPosition() : chestBtn->transform().localPosition();
  Tweens::MoveLocal(chestBtn->transform(), to, kChestFlightSeconds)
      .SetEase(Ease::InOutSine)
      .SetTarget(chestBtn->gameObject())
      .OnComplete([this] {
        // On arrival the bar takes the saved count, now back at 0, and the blocker is lifted as
        // the canvas takes over. The canvas is made active before Show, which expects to be
        // visible.
        ShowChestProgress(ProfileValues::Get(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST));
        ShowWidget(chestBtn, false);
        SetActiveIf(hideWhenClickChestBtn, false);
        if (chestCanvas) {
          chestCanvas->gameObject().SetActive(true);
          chestCanvas->Show();
        }
      });
}

void EndGameScreen::ShowChestProgress(int points) {
  if (processToChestTxt)
    processToChestTxt->SetText(std::to_string(points) + "/" + std::to_string(Config::nMatchToGetChest));
  // Full at ten points: 7 gives 0.7, and 12 is held at 1.
  if (processToChest) processToChest->SetValueWithoutNotify(std::min(1.0f, static_cast<float>(points) / 10.0f));
}

void EndGameScreen::SetChestTint(Color color) {
  if (chestGraphic) chestGraphic->color = color;
}

// Undoes the end of the chest's flight. "Next" is set to full scale because ButtonsSequence may
// have left it at 0 or partway through growing.
void EndGameScreen::RestoreChestBtn() {
  SetChestTint(kChestNotReady);
  if (chestBtn) {
    chestBtn->transform().SetLocalPosition(chestBtnPosFirst);
    chestBtn->SetInteractable(false);
    ShowWidget(chestBtn, true);
  }
  ShowWidget(noThanksBtn, true);
  if (noThanksBtn) noThanksBtn->transform().SetLocalScale({1, 1, 1});
  ShowWidget(x2Btn, true);
  if (navigator) navigator->Offer(noThanksBtn);
}

// ---- the buttons -----------------------------------------------------------------------------

void EndGameScreen::DisableX2() {
  // The endless pulse is stopped first, since it would otherwise keep overwriting the scale reset
  // below.
  x2Pulse_.Kill();
  if (!x2Btn) return;
  x2Btn->transform().SetLocalScale({1, 1, 1});
  x2Btn->SetInteractable(false);
  GameUI::SetAlphaAll(x2Btn->transform(), kDisabledAlpha);
  // The focus leaves the spent offer for "Next" when that is up (else it takes it as it comes).
  if (navigator) navigator->Offer(noThanksBtn);
}

void EndGameScreen::X2Clicked() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  // The reward goes through X2Earned only when the offer pays; pressing the button changes no
  // coins by itself. The lambda captures nothing and is handed the screen as its argument.
  OfferRewarded<EndGameScreen>(*this, toast, kX2KeyEvent, [](EndGameScreen& end) { end.X2Earned(); });
}

void EndGameScreen::X2Earned() {
  DisableX2();
  // The match's coins once more; the match's own count stays as it was.
  const GameManager* gm = SceneContext::Require<GameManager>("GameManager", "EndGameScreen");
  const int coins = gm ? gm->gameCoin : 0;
  // AddCoin is called directly instead of PayMatchCoins, which would raise gameCoin too. A match
  // worth 300 puts 300 in the purse at the result and 300 here, and gameCoin stays at 300.
  CoinView::AddCoin(coins);
  doubledCoins_ = SaturatingAdd(doubledCoins_, coins, 0);
}

void EndGameScreen::Rate4Star() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  SetActiveIf(ratePopup, false);
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogRate("4star");
}

void EndGameScreen::Rate5Star() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  SetActiveIf(ratePopup, false);
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogRate("5star");
  // Where a store would take a review, the game thanks the player; nothing leaves the machine.
  if (toast) toast->Show("Thanks for rating Tilebrawl!");
}

void EndGameScreen::RateLater() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  SetActiveIf(ratePopup, false);
}

void EndGameScreen::NextMatch() {
  // A second press while the scene is being replaced ends here.
  if (leaving_) return;
  // Tested before leaving_ is set, so a refused press leaves the button usable for another try.
  if (!PlayerRequests::Live(PlayerRequest::NextMatch)) return;
  leaving_ = true;
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::ClickNextMatch);
  if (onMatchOver) {
    // The decision as it was made, the fight counts as they are now.
    MatchOutcome report = outcome_;
    if (const GameManager* gm = SceneContext::Require<GameManager>("GameManager", "EndGameScreen")) {
      const MatchOutcome& live = gm->outcome();
      report.pickups = live.pickups;
      report.shots = live.shots;
      report.throws = live.throws;
      report.skills = live.skills;
      report.holeDeaths = live.holeDeaths;
      report.firstDeath = live.firstDeath;
      report.botSwings = live.botSwings;
      report.botSwingsLanded = live.botSwingsLanded;
    }
    // The change in the purse since Start, so it covers everything paid in between, such as the
    // match's coins and the doubled ones, and not gameCoin alone.
    report.coins = Balance() - balanceAtStart_;
    onMatchOver(report);
  }
  // Pooled objects are released before the scene is loaded again under its own name.
  if (ObjectPool::Instance) ObjectPool::Instance->ReleaseAll();
  engine().scenes().LoadScene(engine().scenes().activeScene().name);
}

}  // namespace tb
