#pragma once
// Toast: a short line that rises into view at the bottom of a screen, stays a moment and
// fades ("No video right now", "Thanks for rating!"). A new line replaces the one showing.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace tb {

class Image;
class Text;
class Transform;

class Toast final : public Component {
 public:
  static constexpr float kShowSeconds = 1.8f;
  static constexpr float kFadeSeconds = 0.35f;

  Image* back = nullptr;
  Text* label = nullptr;

  void Show(std::string_view text);
  bool showing() const { return gameObject().activeSelf(); }
  const std::string& text() const;

  // Makes a hidden toast under `parent`, anchored at its bottom centre.
  static Toast& Create(Transform& parent, float y = 250);

 private:
  Sequence seq_;
  float restY_ = 250;
};

}  // namespace tb
