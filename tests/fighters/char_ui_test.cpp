// The plates over the fighters: never over one another, however the fighters stand, also while
// they settle; the player's fighter and plate in front of the bots'; each colour's mark.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fighters/char_ui.h"
#include "fighters/charge_glow.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_look.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace tb::test {
namespace {

// Two plates overlap when their rectangles do (both a plate wide and a plate high).
bool Overlap(const CharUI& a, const CharUI& b) {
  Vector3 p = a.transform().position(), q = b.transform().position();
  return std::abs(p.x - q.x) < CharUI::kWidth - 1e-3f && std::abs(p.y - q.y) < CharUI::kHeight - 1e-3f;
}

TEST(Plates, NeverOverlapWhereverTheFightersStand) {
  struct Case {
    const char* what;
    std::vector<Vector2> at;  // the player first, then the bots
  } cases[] = {
      {"all four on one spot", {{0, 0.05f}, {0, 0.05f}, {0, 0.05f}, {0, 0.05f}}},
      {"a tight row", {{0, 0.05f}, {0.4f, 0.05f}, {0.8f, 0.05f}, {1.2f, 0.05f}}},
      {"two pairs", {{-3, 0.05f}, {-2.9f, 0.05f}, {3, 0.05f}, {3.2f, 0.05f}}},
      {"one on a step just above", {{0, 0.05f}, {0.3f, 0.05f}, {0.2f, 0.35f}, {6, 0.05f}}},
      {"against a wall", {{-9.6f, 0.05f}, {-9.4f, 0.05f}, {-9.5f, 0.05f}, {-9.3f, 0.05f}}},
  };
  for (const Case& c : cases) {
    FightFixture f;
    f.AddGround(-10, 10);
    f.AddGround(-1, 1, 0.3f);  // the step
    std::vector<Character*> fighters{&f.AddPlayer(c.at[0])};
    for (size_t i = 1; i < c.at.size(); ++i) fighters.push_back(&f.AddBot(c.at[i]));
    // Every frame, from the first, while the plates settle and after.
    for (int frame = 0; frame < 40; ++frame) {
      f.Step();
      for (size_t i = 0; i < fighters.size(); ++i)
        for (size_t j = i + 1; j < fighters.size(); ++j)
          ASSERT_FALSE(Overlap(*fighters[i]->playerUI, *fighters[j]->playerUI))
              << c.what << ": plates " << i << " and " << j << " at frame " << frame;
    }
  }
}

TEST(Plates, FightersWalkingIntoEachOtherKeepTheirPlatesApart) {
  FightFixture f;
  f.AddGround(-10, 10);
  Player& p = f.AddPlayer({-3, 0.05f});
  ScriptedFighter& b = f.AddBot({3, 0.05f});
  f.StartMatch();
  p.MoveBtnClicked(false);  // to the right
  b.Walk(-1);
  for (int frame = 0; frame < 60; ++frame) {
    f.Step();
    ASSERT_FALSE(Overlap(*p.playerUI, *b.playerUI)) << "frame " << frame;
  }
}

TEST(Plates, ThePlayerIsDrawnInFrontAndEveryColourHasItsMark) {
  FightFixture f;
  f.AddGround(-10, 10);
  Player& p = f.AddPlayer({0, 0.05f});
  ScriptedFighter& b = f.AddBot({0.2f, 0.05f});
  f.Step();
  EXPECT_GT(p.anim->sortingOrder(), b.anim->sortingOrder());
  EXPECT_GT(p.playerUI->GetComponent<Canvas>()->sortingOrder(), b.playerUI->GetComponent<Canvas>()->sortingOrder());

  const SkinColor colors[] = {SkinColor::Red, SkinColor::Yellow, SkinColor::Blue, SkinColor::Purple};
  std::vector<const Sprite*> marks;
  for (SkinColor c : colors) {
    b.InitInfo(std::string(EnumName(c)), "Bot", false, nullptr);
    ASSERT_TRUE(b.playerUI->markImg->gameObject().activeSelf()) << EnumName(c);
    EXPECT_EQ(b.playerUI->markImg->sprite, FighterLook::Mark(c));
    EXPECT_EQ(b.playerUI->markImg->color, FighterLook::Tint(c));
    for (const Sprite* m : marks) EXPECT_NE(m, b.playerUI->markImg->sprite) << "each colour its own mark";
    marks.push_back(b.playerUI->markImg->sprite);
  }
  // A set counts as its colour family.
  b.InitInfo("Ninja", "Bot", false, nullptr);
  EXPECT_EQ(b.playerUI->markImg->sprite, FighterLook::Mark(b.FighterColor()));
  // Switched off mid-match, the plates follow at the next frame; switched on, they come back.
  FighterLook::SetMarksShown(false);
  f.Step();
  EXPECT_FALSE(b.playerUI->markImg->gameObject().activeSelf());
  EXPECT_FALSE(p.playerUI->markImg->gameObject().activeSelf());
  b.InitInfo("Blue", "Bot", false, nullptr);
  EXPECT_FALSE(b.playerUI->markImg->gameObject().activeSelf());
  FighterLook::SetMarksShown(true);
  f.Step();
  EXPECT_TRUE(b.playerUI->markImg->gameObject().activeSelf());
  EXPECT_EQ(b.playerUI->markImg->sprite, FighterLook::Mark(SkinColor::Blue));
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

// A held heavy blow shows its charge building, then its release.
TEST(ChargeGlow, FillsWhileHeldGlowsWhileChargingAndBurstsOnRelease) {
  FightFixture f;
  f.AddGround(-10, 10);
  Player& p = f.AddPlayer({0, 0.05f});
  f.StartMatch();
  f.Step(5);
  ChargeGlow* glow = p.GetComponentInChildren<ChargeGlow>();
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->phase(), ChargeGlow::Phase::None);
  p.AttackBtnClicked();
  std::vector<ChargeGlow::Phase> seen;
  float lastLevel = 0;
  bool neverFell = true;
  for (int i = 0; i < 120; ++i) {
    f.Step();
    if (seen.empty() || seen.back() != glow->phase()) seen.push_back(glow->phase());
    if (glow->phase() != ChargeGlow::Phase::None && glow->level() + 1e-4f < lastLevel) neverFell = false;
    lastLevel = glow->level();
  }
  EXPECT_TRUE(neverFell) << "the meter only fills while the button is held";
  EXPECT_EQ(glow->phase(), ChargeGlow::Phase::Full);
  EXPECT_FLOAT_EQ(glow->level(), 1);
  p.AttackBtnUp();
  ASSERT_TRUE(f.StepUntil([&] { return glow->phase() == ChargeGlow::Phase::Release; }, 60));
  ASSERT_TRUE(f.StepUntil([&] { return glow->phase() == ChargeGlow::Phase::None; }, 200));
  ASSERT_GE(seen.size(), 2u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), ChargeGlow::Phase::Charging), seen.end());
}

}  // namespace
}  // namespace tb::test
