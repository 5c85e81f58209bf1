/*
 * Edits one line of UTF-8 text and draws its caret. SetText and Insert pass new text through
 * Utf8::Clean before it reaches text_, so the boundary helpers can step over whole characters and
 * caret_ stays between them. Each change calls Refresh before onValueChanged, so listeners find
 * the shown text up to date. Focus and EndEdit switch text entry on and off in pairs, guarded by
 * focused_. InputCaret reads the field's state when it draws.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/draw_context.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace tb {

namespace Utf8 {

std::string Clean(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Sequence length from the lead byte; 0 marks a continuation byte or an invalid lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      ++i;  // a stray or cut-off byte
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point allowed for each length, which rejects overlong forms: C0 AF decodes to
    // 0x2F, below the 0x80 needed for two bytes. Surrogates and values past 0x10FFFF are refused
    // too.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Skips only the lead byte, so a valid character right after a broken sequence is still
      // found.
      ++i;
      continue;
    }
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
    if (!control) out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  // Counts the bytes that are not continuation bytes, one per character in clean text.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

size_t PrevBoundary(std::string_view s, size_t pos) {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

size_t NextBoundary(std::string_view s, size_t pos) {
  if (pos >= s.size()) return s.size();
  ++pos;
  while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
  return pos;
}

}  // namespace Utf8

namespace {
// Cuts a clean string to at most `limit` characters.
void Limit(std::string& s, int limit) {
  if (limit <= 0) return;
  size_t pos = 0;
  // Steps by whole characters, so the cut cannot split a sequence.
  for (int n = 0; n < limit && pos < s.size(); ++n) pos = Utf8::NextBoundary(s, pos);
  s.resize(pos);
}
}  // namespace

void InputField::Bind(Text* text, Text* placeholderText) {
  textComponent = text;
  placeholder = placeholderText;
  if (textComponent) {
    // Looks for an existing caret first, so binding the same text again, or Awake after Bind, does
    // not add a second one.
    auto* caret = textComponent->GetComponent<InputCaret>();
    if (!caret) caret = &textComponent->gameObject().AddComponent<InputCaret>();
    caret->field = this;
  }
  Refresh();
}

void InputField::Awake() {
  Selectable::Awake();
  if (textComponent) {
    auto* caret = textComponent->GetComponent<InputCaret>();
    if (!caret) caret = &textComponent->gameObject().AddComponent<InputCaret>();
    caret->field = this;
  }
  Refresh();
}

void InputField::SetText(std::string_view value) {
  std::string clean = Utf8::Clean(value);
  Limit(clean, characterLimit);
  // Unchanged text leaves the caret where it is and raises no event.
  if (clean == text_) return;
  text_ = std::move(clean);
  caret_ = text_.size();
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::Insert(std::string_view utf8) {
  std::string add = Utf8::Clean(utf8);
  if (add.empty()) return;
  if (characterLimit > 0) {
    // Only the new text is cut, not what is already there: with a limit of 8 and 6 characters
    // present, inserting 5 keeps the first 2.
    int room = characterLimit - static_cast<int>(Utf8::CodePoints(text_));
    if (room <= 0) return;
    Limit(add, room);
  }
  text_.insert(caret_, add);
  caret_ += add.size();
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::HandleKey(const KeyEvent& k) {
  if (!k.down) return;
  switch (k.key) {
    case KeyCode::Backspace:
      if (caret_ > 0) {
        size_t from = Utf8::PrevBoundary(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Refresh();
        onValueChanged.Invoke(text_);
      }
      break;
    case KeyCode::Delete:
      if (caret_ < text_.size()) {
        size_t to = Utf8::NextBoundary(text_, caret_);
        text_.erase(caret_, to - caret_);
        Refresh();
        onValueChanged.Invoke(text_);
      }
      break;
    case KeyCode::LeftArrow: caret_ = Utf8::PrevBoundary(text_, caret_); break;
    case KeyCode::RightArrow: caret_ = Utf8::NextBoundary(text_, caret_); break;
    case KeyCode::Home: caret_ = 0; break;
    case KeyCode::End: caret_ = text_.size(); break;
    case KeyCode::Return:
    case KeyCode::Escape:
      // A held key's repeats do not end the edit.
      if (!k.repeat) EndEdit();
      break;
    default: break;
  }
  focusTime_ = Time::UnscaledTime();  // the caret shows while typing
}

void InputField::Focus() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  if (!focused_) {
    focused_ = true;
    caret_ = text_.size();
    focusTime_ = Time::UnscaledTime();
    Input::StartTextInput();
  }
  // Runs even if the field is already focused, so a second press selects it again without
  // restarting text entry or moving the caret.
  if (auto* ui = UiSystem::Current()) ui->Select(this);
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the calls below, so an EndEdit reached from them or from a listener returns at
  // once.
  focused_ = false;
  Input::StopTextInput();
  if (auto* ui = UiSystem::Current()) ui->Deselect(this);
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  // Disabling a focused field also stops text entry and raises onEndEdit.
  EndEdit();
  Selectable::OnDisable();
}

void InputField::OnPointerDown(const PointerEventData&) { Focus(); }

void InputField::Refresh() {
  if (textComponent) textComponent->text = text_;
  // Enabled while the text is non-empty, or disabled while it is empty, means the placeholder is
  // in the wrong state; only then is it switched.
  if (placeholder && placeholder->enabled() == !text_.empty()) placeholder->SetEnabled(text_.empty());
}

void InputCaret::DrawGraphic(DrawContext& dc, const Rect& rect, float alpha) {
  if (!field || !field->isFocused() || !field->textComponent) return;
  // Blinks once a second, visible for the first half. Typing and focusing reset focusTime_, so the
  // caret shows at once.
  if (std::fmod(Time::UnscaledTime() - field->focusTime_, 1.0) >= 0.5) return;
  const Text& t = *field->textComponent;
  TextStyle style = t.Style(alpha);
  std::string_view all = field->text_;
  float total = dc.MeasureText(all, style).x;
  // Width of the text before the caret. Centred and right-aligned text also need the total width
  // to find where the line begins: 80 wide in a 200 wide rectangle starts at 60, so a prefix of 30
  // puts the caret at 90.
  float prefix = dc.MeasureText(all.substr(0, field->caret_), style).x;
  float x = rect.x + prefix;
  switch (t.alignment) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
      x = rect.x + (rect.w - total) / 2 + prefix;
      break;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight:
      x = rect.xMax() - total + prefix;
      break;
    default: break;
  }
  float h = t.fontSize * 1.1f;
  Color c = field->caretColor;
  c.a *= alpha;
  // At least 2 units wide, which applies to font sizes below 25.
  dc.DrawRect({x, rect.y + (rect.h - h) / 2, std::max(2.0f, t.fontSize * 0.08f), h}, c);
}

}  // namespace tb
