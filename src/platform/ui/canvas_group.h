#pragma once
// CanvasGroup: fades a whole widget subtree (alpha multiplies down the tree) and can make it
// ignore pointers or stop being interactable.

#include "platform/core/component.h"

namespace tb {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Whether every canvas group above (and on) the object lets its widgets be used.
bool GroupsAllowInteraction(const Component& widget);

}  // namespace tb
