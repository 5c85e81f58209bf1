/*
 * Keeps four colour slots in step with the fighters in the scene. LateUpdate reads each slot's
 * cached fighter, lets Refresh search again when one is missing or dead, notes the result in seen_
 * and has Present colour the images. A slot leaves Waiting when a live fighter of its colour is
 * first seen, and from then on switches between In and Out. slots, seen_ and fighter_ share one
 * index order, which IndexOf repeats.
 */
#include "hud/avatar_board.h"

#include <algorithm>

#include "fighters/character.h"
#include "fighters/fighter_look.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace tb {
namespace {

// A fighter found once stays cached; the scene is searched again only while a colour has no
// live fighter (a death, a respawn), and then not every frame.
constexpr int kBoardRescanFrames = 10;

const Color kOutTint{0.42f, 0.44f, 0.48f, 0.85f};
const Color kOutCard = Color::FromRgb(0x4B5563);

Color HealthColor(float health) {
  if (health > 0.5f) return Color::FromRgb(0x4ADE80);
  if (health > 0.25f) return Color::FromRgb(0xFBBF24);
  return Color::FromRgb(0xF87171);
}

// None gives 4, one past the last slot; StandingOf and HealthOf check the bound and answer Waiting
// and 0.
size_t IndexOf(SkinColor color) {
  switch (color) {
    case SkinColor::Red: return 0;
    case SkinColor::Yellow: return 1;
    case SkinColor::Blue: return 2;
    case SkinColor::Purple: return 3;
    case SkinColor::None: break;
  }
  return 4;
}

}  // namespace

void AvatarBoard::Awake() {
  found_.reserve(16);
  ShowMarks();
}

// Stores the switch it acted on, so LateUpdate calls it again only after a change. A colour
// without a mark sprite gets its image hidden.
void AvatarBoard::ShowMarks() {
  marksShown_ = FighterLook::MarksShown();
  for (const Slot& s : slots) {
    if (!s.mark) continue;
    const Sprite* mark = FighterLook::MarksShown() ? FighterLook::Mark(s.color) : nullptr;
    s.mark->sprite = mark;
    s.mark->color = FighterLook::Tint(s.color);
    s.mark->gameObject().SetActive(mark != nullptr);
  }
}

AvatarBoard::Standing AvatarBoard::StandingOf(SkinColor color) const {
  size_t i = IndexOf(color);
  return i < seen_.size() ? seen_[i].standing : Standing::Waiting;
}

float AvatarBoard::HealthOf(SkinColor color) const {
  size_t i = IndexOf(color);
  return i < seen_.size() ? seen_[i].health : 0;
}

void AvatarBoard::Refresh() {
  found_.clear();
  engine().FindObjectsOfType(found_);
  for (size_t i = 0; i < slots.size(); ++i) {
    Character* best = fighter_[i].Get();
    // A live fighter keeps its slot. Otherwise the first of the colour is taken, and only a live
    // one can replace a dead one.
    if (best && best->IsLive()) continue;
    for (Character* c : found_)
      if (c->FighterColor() == slots[i].color && (!best || (c->IsLive() && !best->IsLive()))) best = c;
    fighter_[i] = best;
  }
}

void AvatarBoard::LateUpdate() {
  if (marksShown_ != FighterLook::MarksShown()) ShowMarks();
  bool wantsRescan = false;
  for (size_t i = 0; i < slots.size(); ++i) {
    Character* c = fighter_[i].Get();
    if (!c || !c->IsLive()) wantsRescan = true;
  }
  // The count drops only on frames that want a search. It starts at 0, so the first is immediate
  // and later ones come every tenth such frame.
  if (wantsRescan && --rescanIn_ <= 0) {
    rescanIn_ = kBoardRescanFrames;
    Refresh();
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    Seen& seen = seen_[i];
    const Character* c = fighter_[i].Get();
    if (c && c->IsLive()) {
      seen.standing = Standing::In;
      // The hp test keeps a fighter with no maximum from dividing by zero.
      seen.health = c->hp > 0 ? std::clamp(static_cast<float>(c->currentHp) / static_cast<float>(c->hp), 0.0f, 1.0f) : 0;
    } else if (seen.standing != Standing::Waiting) {
      // Seen in the match and now dead or gone: out until a live one of the colour is back.
      seen.standing = Standing::Out;
      seen.health = 0;
    }
    Present(slots[i], seen);
  }
}

void AvatarBoard::Present(const Slot& slot, const Seen& seen) const {
  const bool out = seen.standing == Standing::Out;
  if (slot.avatar) slot.avatar->color = out ? kOutTint : Color::White();
  if (slot.card) slot.card->color = out ? kOutCard : FighterLook::Tint(slot.color);
  if (slot.mark) slot.mark->color = out ? kOutTint : FighterLook::Tint(slot.color);
  if (slot.healthFill) {
    slot.healthFill->fillAmount = seen.health;
    slot.healthFill->color = HealthColor(seen.health);
  }
}

}  // namespace tb
