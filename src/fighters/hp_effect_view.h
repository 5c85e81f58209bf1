#pragma once
// HpEffectView: the floating number of a health change. Pooled; Show rises and fades the
// number, then hands the object back to the pool. A number starts just above the fighter's
// plate and rides along with the fighter, so it stays on the one who took it (also one that
// falls or flies away); numbers that show at the same time near one spot take different places
// side by side instead of printing over each other. Its colour says whose it is: the player's
// losses, the player's blows, and the bots' among themselves each read differently.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace tb {

class Text;
class Transform;

// Whose health change a number shows, from the player's side.
enum class HpNumberKind { Other, PlayerHurt, PlayerBlow };

class HpEffectView final : public Component {
 public:
  // Above the plate's anchor: clear of the plate's name line.
  static constexpr float kAbovePlate = 0.95f;
  // Neighbouring numbers within this distance take another place.
  static constexpr float kNear = 1.2f;
  // The room a shown number takes (a three-digit one), in world units.
  static constexpr float kNumberWidth = 0.8f;
  static constexpr float kNumberHeight = 0.4f;

  Text* hpText = nullptr;

  // "-5" for a loss, "+3" for a gain, "0" for none. The object stands where the pool put it
  // (the fighter's plate anchor) and moves to its own place above it.
  // With `follow`, the number keeps its place relative to that object while it shows.
  void Show(int dt, HpNumberKind kind = HpNumberKind::Other, Transform* follow = nullptr);
  int place() const { return place_; }
  // The text's colour for a change of `dt` of this kind.
  static Color ColorFor(int dt, HpNumberKind kind);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Vector3 origin_{};  // where the pool put it
  int place_ = -1;    // -1: not showing
  Ref<GameObject> follow_;
  Vector3 fromFollow_{};  // where it stands relative to the followed object
  Vector3 originFromFollow_{};
};

}  // namespace tb
