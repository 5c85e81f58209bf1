#pragma once
// The game scene's screens over the match HUD, laid out at the 1280x720 reference and kept
// inside the middle 960 units so a 4:3 window shows them whole: the respawn panel, the
// reward popup, the end of the match (result, cups, chest bar, double coins, "Next", the
// rating question, the coin counter), the victory chest, and below them the wardrobe and the
// lucky spin that the HUD's buttons open (a house ad's "GET IT" opens the wardrobe too). Call it while the scene is
// built, after the HUD; it hands the panels to the HUD.

namespace tb {

class ChangeSkinPopupView;
class ChestCanvas;
class EndGameScreen;
class Engine;
class GameUI;
class LuckySpinPopupView;
class MatchHistoryRecorder;
class RespawnUI;
class RewardPopupView;
class Transform;
class UpgradeCanvas;

struct MatchScreens {
  RespawnUI* respawn = nullptr;
  RewardPopupView* rewardPopup = nullptr;
  EndGameScreen* endGame = nullptr;
  ChestCanvas* chest = nullptr;
  ChangeSkinPopupView* wardrobe = nullptr;
  LuckySpinPopupView* spin = nullptr;
  UpgradeCanvas* upgrade = nullptr;  // opened from the end of the match
  MatchHistoryRecorder* history = nullptr;  // puts the decided match in the profile's history
};

MatchScreens BuildMatchScreens(Engine& engine, GameUI& ui);

// The reward popup alone, hidden, stretched over `root` (the menu has one; a scene without the
// match screens shows the spin's prizes with it).
RewardPopupView& BuildRewardPopup(Transform& root);

}  // namespace tb
