#pragma once
// HudLayout: the match HUD for the device in hand (Input::lastDevice()). After a key or pad
// press the on-screen controls fade out and small hints of the bound keys (or pad buttons)
// fade in where they were; the skill buttons slide into the bottom-right corner, their
// stock and cool-down still showing, each with its key on it. A touch or a mouse press
// brings the controls back: they stay touchable while faded, so that first press also acts
// on the control it lands on. The hints read the live input map each frame and change only
// when a binding did, so a remap shows at once.
//
// It is the scene's HudCover: the HUD's rectangles for the layout it is heading to, which
// the camera keeps the fighter out of.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "match/camera_controller.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"

namespace tb {

class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;

enum class HudMode : uint8_t { Touch, Keys, Pad };

class HudLayout final : public Component, public HudCover {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kCornerSkillScale = 0.72f;
  // A control with a fighter behind it turns this see-through, so nobody hides under it.
  static constexpr float kSeeThroughAlpha = 0.4f;
  static constexpr float kSeeThroughSeconds = 0.15f;

  // A piece of the HUD the camera keeps the fighter away from, from the edge it stands on.
  struct Piece {
    RectTransform* rect = nullptr;
    CoverEdge edge = CoverEdge::Bottom;
  };

  // ---- layout (BuildGameHud) ---------------------------------------------------------------
  GameObject* controls = nullptr;  // what the HUD hides while the player is out (controlRect)
  CanvasGroup* buttons = nullptr;  // the on-screen controls, under `controls`
  CanvasGroup* hints = nullptr;    // the key hints, under `controls`
  std::vector<Piece> touchPieces;  // the on-screen controls
  std::vector<Piece> topPieces;    // always there: avatars, clock, the popup buttons
  // The two skill buttons (Kame, Rasengan) with where they stand in the touch layout; in the
  // key layouts they stand in the corner at kCornerSkillScale.
  std::array<RectTransform*, 2> skills{};
  std::array<Vector2, 2> touchSkillPositions{};
  std::array<Vector2, 2> cornerSkillPositions{{{-113, 62}, {-18, 62}}};
  // The controls that turn see-through over a fighter, each with its own group.
  std::vector<CanvasGroup*> seeThrough;
  // The throw button: its hint dims with it while there is nothing to throw.
  Button* throwButton = nullptr;

  // Builds the hint rows (move and jump bottom left; attack and throw bottom right) under
  // `hints` and a key cap on each skill button. Call once the skill buttons are set.
  void BuildHints();

  // A replay shows what the recorded player had in hand, whatever the viewer presses: that
  // device's layout, or no controls at all when the recording does not say (nullopt).
  static void FollowRecording(std::optional<InputDevice> device);
  // Back to the hands at the controls.
  static void FollowLiveInput();

  HudMode mode() const { return mode_; }
  // No controls show (a replay that does not know the player's device).
  bool controlsHidden() const { return hidden_; }
  // 1 while the on-screen controls show fully, 0 once the hints have taken their place.
  float touchShown() const { return touchShown_; }
  // The text on the first cap of an input's hint ("Jump", "Attack", "Throw", "Skill1",
  // "Skill2", "Horizontal"), empty when there is none.
  std::string_view HintText(std::string_view input) const;
  // How bright an input's hint label stands (dimmed while it can do nothing), 0 without one.
  float HintAlpha(std::string_view input) const;

  std::span<const CoverRect> CoveredRects() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  struct Cap {
    Image* face = nullptr;
    Text* text = nullptr;
    uint16_t shown = 0xFFFF;  // what it names now (a key or pad button code), to spot a change
  };
  struct Entry {
    const char* input;
    const char* label;
    bool axis;
    std::array<Cap, 2> caps;  // the second only for a key axis (its two ends)
    Text* labelText = nullptr;
    bool lit = true;
  };
  struct Row {
    RectTransform* rect = nullptr;
    bool fromRight = false;
    std::vector<Entry> entries;
  };

  void BuildRow(Row& row, Vector2 anchor, Vector2 position, std::initializer_list<std::pair<const char*, const char*>> items);
  Cap BuildCap(Transform& parent, float fontSize);
  // Brings every cap in line with the input map; true when one changed.
  bool RefreshCaps();
  bool RefreshCap(Cap& cap, std::string_view input, int part, bool axis);
  void ArrangeRow(Row& row);
  void ApplyFade();
  // Dims the throw hint while the throw button is off.
  void FollowThrowButton();
  // Lightens each control with a fighter behind it, darkens the others back.
  void SeeFightersThrough();
  void AddPiece(RectTransform* rect, CoverEdge edge);

  HudMode mode_ = HudMode::Touch;
  bool hidden_ = false;
  float touchShown_ = 1;
  std::array<Row, 2> rows_;
  std::array<Cap, 2> skillCaps_;
  std::array<CanvasGroup*, 2> skillCapGroups_{};
  std::vector<CoverRect> covered_;
};

// A key's name as a hint cap shows it ("Space", "Esc", "L-Shift").
std::string_view KeyCapName(KeyCode key);
// A gamepad button's name as a hint cap shows it ("A", "LB", "Start").
std::string_view PadCapName(GamepadButton button);

}  // namespace tb
