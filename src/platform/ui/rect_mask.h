#pragma once
// RectMask: children of this widget are only drawn, and only hit, inside its rectangle
// (axis-aligned on screen; scroll lists, progress bars).

#include "platform/core/component.h"

namespace tb {

class RectMask final : public Component {};

}  // namespace tb
