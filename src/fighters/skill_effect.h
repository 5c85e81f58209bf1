#pragma once
// SkillEffect: what a special skill's blow looks like. Kame is a glowing beam that shoots out
// from the caster's hands to the end of its reach, crackling with sparks; Rasengan is a bright
// core with two rings racing out to the blast's edge and a spray of sparks. Each fighter has
// one (its template makes it); Play starts it when the blow begins, with a short screen shake.

#include <array>
#include <cstdint>

#include "common/enums.h"
#include "platform/core/math.h"
#include "platform/render/drawable.h"

namespace tb {

class SkillEffect final : public Drawable {
 public:
  // The blow's reach, as the hit test uses it: the beam's length and the blast's radius.
  static constexpr float kBeamLength = 22;
  static constexpr float kBeamWidth = 3;
  static constexpr float kBlastRadius = 7;
  // How long each shows, in seconds of game time (about its blow animation).
  static constexpr float kBeamSeconds = 1.0f;
  static constexpr float kBlastSeconds = 0.9f;

  // Starts the effect of `skill` at `origin` (the beam runs toward `facingRight`). `anchor`,
  // when given, is followed while the effect plays.
  void Play(CharacterSkill skill, const Transform* anchor, Vector2 origin, bool facingRight);
  void Stop() { skill_ = CharacterSkill::None; }
  bool isPlaying() const { return skill_ != CharacterSkill::None; }
  CharacterSkill skill() const { return skill_; }

  void Update() override;
  void Draw(DrawContext& context) override;

 private:
  struct Spark {
    Vector2 position, velocity;
    float life = 0, size = 0;
  };
  void DrawBeam(DrawContext& context, Vector2 origin, float t);
  void DrawBlast(DrawContext& context, Vector2 origin, float t);
  float NextUnit();  // its own small random stream, so effects never shift the match's draws

  CharacterSkill skill_ = CharacterSkill::None;
  const Transform* anchor_ = nullptr;
  Vector2 origin_;
  float direction_ = 1;
  float elapsed_ = 0;
  float duration_ = 1;
  uint32_t seed_ = 0x9E3779B9u;
  std::array<Spark, 32> sparks_{};
};

}  // namespace tb
