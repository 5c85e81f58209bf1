#pragma once
// The game scene's screens over the match HUD, laid out at the 1280x720 reference and kept
// inside the middle 960 units so a 4:3 window shows them whole: the respawn panel, the
// reward popup, the end of the match (result, cups, chest bar, double coins, "Next", the
// rating question, the coin counter) and the victory chest. Call it while the scene is
// built, after the HUD; it hands the panels to the HUD.

namespace tb {

class ChestCanvas;
class EndGameScreen;
class Engine;
class GameUI;
class RespawnUI;
class RewardPopupView;
class Transform;
class UpgradeCanvas;

struct MatchScreens {
  RespawnUI* respawn = nullptr;
  RewardPopupView* rewardPopup = nullptr;
  EndGameScreen* endGame = nullptr;
  ChestCanvas* chest = nullptr;
  UpgradeCanvas* upgrade = nullptr;  // opened from the end of the match
};

MatchScreens BuildMatchScreens(Engine& engine, GameUI& ui);

// The reward popup alone (the menu has one too), hidden, stretched over `root`.
RewardPopupView& BuildRewardPopup(Transform& root);

}  // namespace tb
