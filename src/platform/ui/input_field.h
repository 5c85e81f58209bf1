#pragma once
// InputField: one line of typed text (a player's name). A press focuses it and starts text
// entry (the on-screen keyboard on phones); typing inserts at the caret; Backspace/Delete
// remove whole characters, Left/Right/Home/End move the caret; Return, Escape or a press
// elsewhere end the edit (onEndEdit). Text is UTF-8: invalid bytes, control characters
// and line breaks are dropped, and characterLimit counts characters, not bytes.

#include <string>
#include <string_view>

#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tb {

class Text;

class InputField final : public Selectable {
 public:
  Text* textComponent = nullptr;
  Text* placeholder = nullptr;  // shown while the text is empty
  int characterLimit = 0;       // characters; 0 = no limit
  Color caretColor = Color::Black();
  UiEvent<std::string_view> onValueChanged;
  UiEvent<std::string_view> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (cleaned and cut to the limit); the caret goes to the end.
  void SetText(std::string_view text);
  bool isFocused() const { return focused_; }
  // Byte offset of the caret, always on a character boundary.
  size_t caretPosition() const { return caret_; }

  // Sets the texts the field shows (and gives the text its caret).
  void Bind(Text* text, Text* placeholderText);
  void Focus();
  void EndEdit();
  // What the widget system feeds a focused field.
  void Insert(std::string_view utf8);
  void HandleKey(const KeyEvent& key);

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;

 private:
  friend class InputCaret;
  void Refresh();
  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0;
};

// Draws a focused field's caret after its text (added to the text object by the field).
class InputCaret final : public Graphic {
 public:
  InputCaret() { raycastTarget = false; }
  InputField* field = nullptr;
  void DrawGraphic(DrawContext& context, const Rect& rect, float alpha) override;
};

// UTF-8 helpers the field uses, exposed for tests.
namespace Utf8 {
// Keeps valid, printable characters of a single line.
std::string Clean(std::string_view text);
size_t CodePoints(std::string_view text);
size_t PrevBoundary(std::string_view text, size_t pos);
size_t NextBoundary(std::string_view text, size_t pos);
}  // namespace Utf8

}  // namespace tb
