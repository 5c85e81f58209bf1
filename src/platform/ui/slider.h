#pragma once
// Slider: a value between minValue and maxValue, shown by a fill (its anchors stretch from
// the left to the value) and a handle (anchored at the value). Pressing or dragging on the
// slider sets the value from the pointer's place along it, when interactable. Also a plain
// progress bar (not interactable).

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tb {

class RectTransform;

class Slider final : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);  // clamped (and rounded); notifies when it changes
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void Start() override { UpdateVisuals(); }
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool wantsDrag() const override { return true; }

 private:
  float Clamp(float v) const;
  void FromPointer(const PointerEventData& e);
  void UpdateVisuals();
  float value_ = 0;
  bool dragging_ = false;
};

}  // namespace tb
