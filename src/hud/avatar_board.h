#pragma once
// AvatarBoard: the four colours' row at the top of the match. Beside each avatar and its win
// count it shows that fighter's health and its colour's mark, and greys out a fighter that is
// out of the match (dead, or gone from the arena), so the player sees who is left at a glance.

#include <array>
#include <vector>

#include "common/enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tb {

class Character;
class Image;

class AvatarBoard final : public Component {
 public:
  struct Slot {
    SkinColor color = SkinColor::None;
    Image* avatar = nullptr;
    Image* card = nullptr;
    Image* healthFill = nullptr;  // a horizontal fill: its amount is the health left
    Image* mark = nullptr;
  };
  // Red, Yellow, Blue, Purple (the board's order).
  std::array<Slot, 4> slots{};

  // How a slot reads now.
  enum class Standing { Waiting, In, Out };
  Standing StandingOf(SkinColor color) const;
  float HealthOf(SkinColor color) const;

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Seen {
    Standing standing = Standing::Waiting;
    float health = 1;
  };
  std::array<Seen, 4> seen_{};
  std::array<Ref<Character>, 4> fighter_{};  // the fighter wearing each slot's colour
  std::vector<Character*> found_;
  int rescanIn_ = 0;  // frames until the scene is searched for fighters again
  bool marksShown_ = true;  // the marks switch as the slots last showed it
  void Refresh();
  void ShowMarks();
  void Present(const Slot& slot, const Seen& seen) const;
};

}  // namespace tb
