/*
 * Switches the match HUD between touch buttons and key or pad hints, following the device last
 * used or the one a replay recorded. BuildHints makes the caps; after that LateUpdate picks the
 * mode, relabels caps whose binding changed, and moves touchShown_ towards 1 (touch) or 0 (hints).
 * ApplyFade turns that one number into the alphas and the skill buttons' place and size, so the
 * two looks cross over together. The same per-frame pass dims the throw hint and fades HUD groups
 * that overlap fighters. CoveredRects reports the screen parts taken up, measured from the current
 * layout.
 */
#include "hud/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <string>

#include "common/scene_context.h"
#include "match/game_manager.h"
#include "match/match_fighter.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb {
namespace {

constexpr float kCapHeight = 38;
constexpr float kCapFont = 22;
constexpr float kLabelFont = 24;
// Lato Bold's mean advance at these sizes, close enough to size caps and rows without a
// renderer to measure with.
constexpr float kCapCharWidth = 13;
constexpr float kLabelCharWidth = 12.5f;
// In order: between the caps of one entry, between two entries, and between the last cap and its
// label.
constexpr float kCapGap = 6, kEntryGap = 18, kLabelGap = 8;
const Color kCapInk = Color{0.06f, 0.09f, 0.16f, 0.82f};
constexpr float kOffHintAlpha = 0.45f;  // a hint for what cannot be done now

// What a cap names: a key, a pad button (+kPadCode), the stick, or nothing.
constexpr uint16_t kPadCode = 0x100, kStickCode = 0x200, kNoneCode = 0x300, kHiddenCode = 0x301;

// Never narrower than it is high, so a single letter gets a square cap: 18 + 13 = 31 becomes 38,
// while "Esc" gives 18 + 39 = 57.
float CapWidth(std::string_view text) {
  return std::max(kCapHeight, 18 + kCapCharWidth * static_cast<float>(text.size()));
}

float LabelWidth(std::string_view text) { return kLabelCharWidth * static_cast<float>(text.size()) + 4; }

// Whatever is neither keyboard nor gamepad ends up with the touch controls.
HudMode ModeOf(InputDevice device) {
  switch (device) {
    case InputDevice::Keyboard:
      return HudMode::Keys;
    case InputDevice::Gamepad:
      return HudMode::Pad;
    case InputDevice::Pointer:
      break;
  }
  return HudMode::Touch;
}

float SmoothStep(float t) { return t * t * (3 - 2 * t); }

// Set while a replay plays (HudLayout::FollowRecording).
bool gFollowsRecording = false;
// Empty while gFollowsRecording is set means the replay shows no controls at all. Both variables
// are shared by all layouts, not kept per HudLayout.
std::optional<InputDevice> gRecordedDevice;

// What the live map binds to an input, as a cap code: the first key (keys), the first pad
// button or the stick (pad); part 1 is a key axis's positive end.
uint16_t BoundCode(const InputMap& map, std::string_view input, int part, bool axis, HudMode mode) {
  // kNoneCode and kHiddenCode differ on screen: an unbound input keeps a cap reading "-", a hidden
  // cap is switched off. On a pad one stick cap stands for both ends of the axis, so part 1 is
  // hidden.
  if (axis) {
    const int i = map.FindAxis(input);
    if (i < 0) return kNoneCode;
    if (mode == HudMode::Pad) return part == 0 ? kStickCode : kHiddenCode;
    const auto& keys = part == 0 ? map.axes[i].negative : map.axes[i].positive;
    return keys.empty() ? kNoneCode : static_cast<uint16_t>(keys.front());
  }
  // A button needs one cap, so the second cap that BuildRow makes for it stays hidden.
  if (part != 0) return kHiddenCode;
  const int i = map.FindButton(input);
  if (i < 0) return kNoneCode;
  const ButtonBinding& b = map.buttons[i];
  if (mode == HudMode::Pad)
    return b.gamepadButtons.empty() ? kNoneCode : static_cast<uint16_t>(kPadCode + static_cast<uint16_t>(b.gamepadButtons.front()));
  return b.keys.empty() ? kNoneCode : static_cast<uint16_t>(b.keys.front());
}

std::string_view CodeName(uint16_t code) {
  // The special codes are larger than kPadCode, so they must be tested before the pad range or
  // they would be cast to a pad button.
  if (code == kStickCode) return "Stick";
  if (code == kNoneCode || code == kHiddenCode) return "-";
  if (code >= kPadCode) return PadCapName(static_cast<GamepadButton>(code - kPadCode));
  return KeyCapName(static_cast<KeyCode>(code));
}

}  // namespace

// Shortens the long names, because a cap widens with each character; other keys keep their
// KeyName.
std::string_view KeyCapName(KeyCode key) {
  switch (key) {
    case KeyCode::Escape: return "Esc";
    case KeyCode::Return: return "Enter";
    case KeyCode::Backspace: return "Bksp";
    case KeyCode::Delete: return "Del";
    case KeyCode::LeftShift: return "L-Shift";
    case KeyCode::RightShift: return "R-Shift";
    case KeyCode::LeftControl: return "L-Ctrl";
    case KeyCode::RightControl: return "R-Ctrl";
    case KeyCode::LeftAlt: return "L-Alt";
    case KeyCode::RightAlt: return "R-Alt";
    default: return KeyName(key);
  }
}

std::string_view PadCapName(GamepadButton button) {
  switch (button) {
    case GamepadButton::South: return "A";
    case GamepadButton::East: return "B";
    case GamepadButton::West: return "X";
    case GamepadButton::North: return "Y";
    case GamepadButton::LeftShoulder: return "LB";
    case GamepadButton::RightShoulder: return "RB";
    case GamepadButton::Back: return "Back";
    case GamepadButton::Start: return "Start";
    case GamepadButton::DpadUp: return "D-Up";
    case GamepadButton::DpadDown: return "D-Down";
    case GamepadButton::DpadLeft: return "D-Left";
    case GamepadButton::DpadRight: return "D-Right";
    case GamepadButton::LeftStick: return "LS";
    case GamepadButton::RightStick: return "RS";
    case GamepadButton::Count: break;
  }
  // Reached for Count and for values outside the enum.
  return "?";
}

// ---- building --------------------------------------------------------------------------------

HudLayout::Cap HudLayout::BuildCap(Transform& parent, float fontSize) {
  Cap cap;
  cap.face = &Ui::CreateImage(parent, "Cap", Ui::kLeft, {0, 0}, {kCapHeight, kCapHeight}, kCapInk);
  cap.face->cornerRadius = 9;
  // Caps are labels, not controls: a touch on one must pass through to what lies beneath.
  cap.face->raycastTarget = false;
  cap.text = &Ui::CreateText(cap.face->transform(), "Key", Ui::kCenter, {0, 1}, {kCapHeight, kCapHeight}, "", fontSize);
  cap.text->alignment = TextAnchor::MiddleCenter;
  cap.text->outlineWidth = 0;
  return cap;
}

void HudLayout::BuildRow(Row& row, Vector2 anchor, Vector2 position,
                         std::initializer_list<std::pair<const char*, const char*>> items) {
  // The width starts at 0 and is set by ArrangeRow once the caps have their names.
  row.rect = &Ui::CreateRect(hints->transform(), anchor.x > 0.5f ? "RightHints" : "LeftHints", anchor, position,
                             {0, kCapHeight});
  row.fromRight = anchor.x > 0.5f;
  for (const auto& [input, label] : items) {
    // The axis flag decides whether BoundCode looks among the map's axes or its buttons;
    // "Horizontal" is the one axis here.
    Entry e{input, label, std::string_view(input) == "Horizontal", {}, nullptr};
    e.caps[0] = BuildCap(row.rect->transform(), kCapFont);
    e.caps[1] = BuildCap(row.rect->transform(), kCapFont);
    e.labelText = &Ui::CreateOutlinedText(row.rect->transform(), label, Ui::kLeft, {0, 0},
                                          {LabelWidth(label), kCapHeight}, kLabelFont);
    e.labelText->SetText(label);
    e.labelText->alignment = TextAnchor::MiddleLeft;
    row.entries.push_back(e);
  }
}

void HudLayout::BuildHints() {
  // Without the hints group no caps are made, the skill buttons' included. Call this once:
  // BuildRow appends, so a second call would add the entries again.
  if (!hints) return;
  BuildRow(rows_[0], Ui::kBottomLeft, {22, 14}, {{"Horizontal", "Move"}, {"Jump", "Jump"}});
  BuildRow(rows_[1], Ui::kBottomRight, {-22, 14}, {{"Attack", "Attack"}, {"Throw", "Throw"}});
  for (size_t i = 0; i < skills.size(); ++i) {
    if (!skills[i]) continue;
    // The key sits on the button's lower left, over its edge, like the stock on the upper right.
    RectTransform& holder = Ui::CreateRect(skills[i]->transform(), "KeyHint", Ui::kBottomLeft, {-6, -6},
                                           {kCapHeight, kCapHeight});
    // A group of its own lets ApplyFade fade the cap while the skill button under it stays opaque.
    // It lets touches through, so pressing the cap still reaches the button.
    auto& group = holder.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    group.interactable = false;
    skillCapGroups_[i] = &group;
    skillCaps_[i] = BuildCap(holder.transform(), kCapFont + 4);
    // Pinned by its lower left corner, the cap grows to the right and upwards when a longer name
    // widens it.
    skillCaps_[i].face->rectTransform().anchorMin = skillCaps_[i].face->rectTransform().anchorMax = {0, 0};
    skillCaps_[i].face->rectTransform().pivot = {0, 0};
  }
  // Names and sizes the caps and sets the alphas right away, so the HUD is correct before the
  // first LateUpdate.
  RefreshCaps();
  ApplyFade();
}

// ---- lifetime ----------------------------------------------------------------------------------

void HudLayout::Awake() {
  // Room for the usual rectangles without allocating again; it is not a limit.
  covered_.reserve(24);
  if (hints) {
    hints->blocksRaycasts = false;
    hints->interactable = false;
  }
}

// The layout is the scene's HudCover while enabled, which is how others reach CoveredRects.
void HudLayout::OnEnable() { SceneContext::Set<HudCover>(this, *this); }

void HudLayout::OnDisable() { SceneContext::Clear<HudCover>(this); }

void HudLayout::OnDestroy() { SceneContext::Clear<HudCover>(this); }

// Pass no device to hide the controls for the replay. The setting holds until FollowLiveInput is
// called.
void HudLayout::FollowRecording(std::optional<InputDevice> device) {
  gFollowsRecording = true;
  gRecordedDevice = device;
}

void HudLayout::FollowLiveInput() {
  gFollowsRecording = false;
  gRecordedDevice.reset();
}

// The mode is settled first because RefreshCaps and the fade goal both read it. Hiding takes
// effect at once through ApplyFade, whereas a change of device is faded.
void HudLayout::LateUpdate() {
  const bool hide = gFollowsRecording && !gRecordedDevice;
  // Without controls the skill buttons stand in the corner, as with keys, without their caps.
  const HudMode wanted = hide ? HudMode::Keys : ModeOf(gFollowsRecording ? *gRecordedDevice : Input::lastDevice());
  if (wanted != mode_) mode_ = wanted;
  if (hide != hidden_) {
    hidden_ = hide;
    ApplyFade();
  }
  RefreshCaps();
  // MoveTowards stops exactly on the goal, so comparing floats with != does end the fade. A full
  // change takes kFadeSeconds, and a switch halfway turns back from the current value.
  const float goal = mode_ == HudMode::Touch ? 1.0f : 0.0f;
  if (touchShown_ != goal) {
    // Unscaled: the layout follows the hands also while the match stands still.
    touchShown_ = Mathf::MoveTowards(touchShown_, goal, Time::UnscaledDeltaTime() / kFadeSeconds);
    ApplyFade();
  }
  SeeFightersThrough();
  FollowThrowButton();
}

void HudLayout::FollowThrowButton() {
  if (!throwButton) return;
  const bool on = throwButton->interactable();
  for (Row& row : rows_)
    for (Entry& e : row.entries) {
      // The colours are written only when the button's state differs from the one last shown in
      // lit.
      if (std::string_view(e.input) != "Throw" || e.lit == on) continue;
      e.lit = on;
      // The cap's face is translucent already, so its own alpha is scaled: 0.82 * 0.45 = 0.369
      // when off. Text and label go to 0.45.
      const float a = on ? 1.0f : kOffHintAlpha;
      for (Cap& cap : e.caps)
        if (cap.face) cap.face->color.a = kCapInk.a * a, cap.text->color.a = a;
      e.labelText->color.a = a;
    }
}

// Fades a HUD group while a live fighter's body overlaps it and brings it back afterwards. If the
// manager, camera or canvas is missing, the alphas stay as they are.
void HudLayout::SeeFightersThrough() {
  if (seeThrough.empty()) return;
  const GameManager* gm = GameManager::instance();
  const Camera* camera = Camera::main();
  // The bodies are converted once, on the first group's canvas, so the groups in seeThrough have
  // to share that canvas.
  Canvas* canvas = seeThrough.front() ? seeThrough.front()->GetComponent<RectTransform>()->canvas() : nullptr;
  if (!gm || !camera || !canvas) return;
  // Each fighter's body on the canvas, a little larger than the body itself.
  std::array<Rect, 8> bodies;
  size_t n = 0;
  for (MatchFighter* f : gm->characters) {
    // At most eight bodies are tested; live fighters beyond that do not fade anything.
    if (n == bodies.size() || !f->IsLive()) continue;
    const Vector3 at = f->transform().position();
    // A fighter at (3, 1) gives the world box from (2.4, 0.8) to (3.6, 3.4).
    const Vector2 lo = canvas->ScreenToCanvas(camera->WorldToScreenPoint({at.x - 0.6f, at.y - 0.2f, 0}).xy());
    const Vector2 hi = canvas->ScreenToCanvas(camera->WorldToScreenPoint({at.x + 0.6f, at.y + 2.4f, 0}).xy());
    bodies[n++] = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // Scaled by the distance between the two alphas, so the whole fade takes kSeeThroughSeconds
  // whatever kSeeThroughAlpha is.
  const float step = Time::UnscaledDeltaTime() / kSeeThroughSeconds * (1 - kSeeThroughAlpha);
  for (CanvasGroup* group : seeThrough) {
    RectTransform* rect = group ? group->GetComponent<RectTransform>() : nullptr;
    if (!rect || !rect->gameObject().activeInHierarchy()) continue;
    const Rect own = rect->rect();
    const Matrix2D m = rect->LocalToCanvas();
    const Vector2 a = m.Apply({own.x, own.y}), b = m.Apply({own.xMax(), own.yMax()});
    // Min and fabs put the corners in order even if the transform mirrors the group.
    const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    // The comparisons are strict: a body that merely touches the group's edge does not count as
    // behind it.
    bool behind = false;
    for (size_t i = 0; i < n && !behind; ++i)
      behind = bodies[i].x < r.xMax() && r.x < bodies[i].xMax() && bodies[i].y < r.yMax() && r.y < bodies[i].yMax();
    const float goal = behind ? kSeeThroughAlpha : 1.0f;
    if (group->alpha != goal) group->alpha = Mathf::MoveTowards(group->alpha, goal, step);
  }
}

// ---- hints -------------------------------------------------------------------------------------

bool HudLayout::RefreshCap(Cap& cap, std::string_view input, int part, bool axis) {
  if (!cap.face) return false;
  InputSystem* system = InputSystem::Current();
  // Under the touch controls the hints wait, unseen, with the keys.
  const HudMode names = mode_ == HudMode::Touch ? HudMode::Keys : mode_;
  const uint16_t code = system ? BoundCode(system->map(), input, part, axis, names) : kNoneCode;
  // Runs for each cap every frame, so an unchanged binding stops here, before text and sizes are
  // touched.
  if (code == cap.shown) return false;
  cap.shown = code;
  const std::string_view name = CodeName(code);
  cap.text->SetText(name);
  const float w = CapWidth(name);
  cap.face->rectTransform().sizeDelta = {w, kCapHeight};
  cap.text->rectTransform().sizeDelta = {w, kCapHeight};
  // An inactive cap takes no room, as ArrangeRow passes over it.
  const bool visible = code != kHiddenCode;
  if (cap.face->gameObject().activeSelf() != visible) cap.face->gameObject().SetActive(visible);
  return true;
}

bool HudLayout::RefreshCaps() {
  bool changed = false;
  for (Row& row : rows_) {
    bool rowChanged = false;
    // The |= evaluates its right side regardless, so one changed cap does not keep the others from
    // being refreshed.
    for (Entry& e : row.entries)
      for (int part = 0; part < 2; ++part) rowChanged |= RefreshCap(e.caps[part], e.input, part, e.axis);
    if (rowChanged) ArrangeRow(row);
    changed |= rowChanged;
  }
  // Indexed together with skillCaps_, so there must be a name here for each of its slots. These
  // caps stand alone on their buttons and need no arranging.
  static constexpr const char* kSkillInputs[] = {"Skill1", "Skill2"};
  for (size_t i = 0; i < skillCaps_.size(); ++i) changed |= RefreshCap(skillCaps_[i], kSkillInputs[i], 0, false);
  return changed;
}

// Lays the entries out from left to right. With caps "A" and "D" for Move they stand at 0 and 44,
// the label at 90 and 54 wide, and the next entry starts at 144 + 18 = 162.
void HudLayout::ArrangeRow(Row& row) {
  float x = 0;
  for (size_t n = 0; n < row.entries.size(); ++n) {
    Entry& e = row.entries[n];
    if (n > 0) x += kEntryGap;
    for (Cap& cap : e.caps) {
      if (!cap.face || !cap.face->gameObject().activeSelf()) continue;
      cap.face->rectTransform().SetAnchoredPosition({x, 0});
      x += cap.face->rectTransform().sizeDelta.x + kCapGap;
    }
    // The last cap already left kCapGap behind it; adding the difference makes the space before
    // the label kLabelGap, 6 + 2 = 8.
    x += kLabelGap - kCapGap;
    e.labelText->rectTransform().SetAnchoredPosition({x, 0});
    x += e.labelText->rectTransform().sizeDelta.x;
  }
  row.rect->sizeDelta = {x, kCapHeight};
}

// For an axis this is the first cap, its negative end. The result is empty for an unknown input or
// an unbuilt cap, and it views the widget's own text, so copy it to keep it past a relabel.
std::string_view HudLayout::HintText(std::string_view input) const {
  for (const Row& row : rows_)
    for (const Entry& e : row.entries)
      if (input == e.input && e.caps[0].text) return e.caps[0].text->text;
  if (input == "Skill1" && skillCaps_[0].text) return skillCaps_[0].text->text;
  if (input == "Skill2" && skillCaps_[1].text) return skillCaps_[1].text->text;
  return {};
}

// The label's own alpha, 0.45 for a dimmed throw, without the fade of the whole hints group.
// Skills have no label and give 0, like unknown inputs.
float HudLayout::HintAlpha(std::string_view input) const {
  for (const Row& row : rows_)
    for (const Entry& e : row.entries)
      if (input == e.input && e.labelText) return e.labelText->color.a;
  return 0;
}

// ---- the fade ----------------------------------------------------------------------------------

void HudLayout::ApplyFade() {
  // Alphas follow t directly and positions follow the eased value: at 0.25 the buttons show at
  // 0.25, the hints at 0.75, and the skills are 0.156 of the way to their touch places. hidden_
  // clears buttons and hints but leaves the skill buttons visible.
  const float t = touchShown_;
  const float shown = hidden_ ? 0.0f : 1.0f;
  if (buttons) buttons->alpha = t * shown;
  if (hints) hints->alpha = (1 - t) * shown;
  for (CanvasGroup* g : skillCapGroups_)
    if (g) g->alpha = (1 - t) * shown;
  const float e = SmoothStep(t);
  for (size_t i = 0; i < skills.size(); ++i) {
    if (!skills[i]) continue;
    skills[i]->SetAnchoredPosition(Vector2::Lerp(cornerSkillPositions[i], touchSkillPositions[i], e));
    const float s = Mathf::Lerp(kCornerSkillScale, 1.0f, e);
    skills[i]->transform().SetLocalScale({s, s, 1});
  }
}

// ---- what the HUD covers -----------------------------------------------------------------------

void HudLayout::AddPiece(RectTransform* rect, CoverEdge edge) {
  if (!rect || !rect->gameObject().activeInHierarchy()) return;
  Canvas* canvas = rect->canvas();
  if (!canvas) return;
  const Rect root = canvas->rootRect();
  // An empty canvas would mean dividing by zero below.
  if (root.w <= 0 || root.h <= 0) return;
  const Rect own = rect->rect();
  const Matrix2D m = rect->LocalToCanvas();
  const Vector2 a = m.Apply({own.x, own.y}), b = m.Apply({own.xMax(), own.yMax()});
  // A little room all round: badges stick out of their buttons, and the fighter should not
  // touch a control's edge.
  constexpr float kPad = 10;
  const float x0 = std::min(a.x, b.x) - kPad, y0 = std::min(a.y, b.y) - kPad;
  const float x1 = std::max(a.x, b.x) + kPad, y1 = std::max(a.y, b.y) + kPad;
  // Stored as fractions of the canvas: on one 1000 wide, a piece from 100 to 200 is padded to
  // 90..210 and gives x 0.09, width 0.12. Nothing is clamped, so a piece at the border can reach
  // below 0 or above 1.
  covered_.push_back({{x0 / root.w, y0 / root.h, (x1 - x0) / root.w, (y1 - y0) / root.h}, edge});
}

// The span points into covered_, which the next call clears and refills, so use it before asking
// again.
std::span<const CoverRect> HudLayout::CoveredRects() {
  covered_.clear();
  for (const Piece& p : topPieces) AddPiece(p.rect, p.edge);
  // Controls that are hidden or switched off cover nothing; the top pieces and skill buttons still
  // count.
  const bool controlsUp = !hidden_ && (!controls || controls->activeInHierarchy());
  // mode_ changes at once while the fade is still running, so the choice of pieces jumps, but the
  // skill buttons are measured where they are at that moment.
  if (mode_ == HudMode::Touch) {
    if (controlsUp)
      for (const Piece& p : touchPieces) AddPiece(p.rect, p.edge);
    for (RectTransform* s : skills) AddPiece(s, CoverEdge::Right);
  } else {
    if (controlsUp)
      for (const Row& row : rows_) AddPiece(row.rect, CoverEdge::Bottom);
    for (RectTransform* s : skills) AddPiece(s, CoverEdge::Bottom);
  }
  return covered_;
}

}  // namespace tb
