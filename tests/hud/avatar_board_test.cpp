// The avatar board and the off-screen pointers over a headless match: each colour's health and
// mark, a fighter that is out greyed until a live one of its colour is back; a pointer at the
// view's edge for each fighter out of view, toward it, never over another.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fighters/char_ui.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_look.h"
#include "hud/avatar_board.h"
#include "hud/game_hud_builder.h"
#include "hud/offscreen_arrows.h"
#include "platform/ui/image.h"

namespace tb {
namespace {

class AvatarBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.AddGround(-12, 12);
    player = &fx.AddPlayer({0, 0.05f});
    bot = &fx.AddBot({4, 0.05f});
    bot->anchored = true;
    fx.engine.Construct([&] {
      game = &fx.engine.CreateObject("GameManager").AddComponent<GameManager>();
      game->fakeDamage = false;
      BuildGameHud(fx.engine);
    });
    game->characters.push_back(player);
    game->characters.push_back(bot);
    board = fx.engine.FindObjectOfType<AvatarBoard>();
    ASSERT_NE(board, nullptr);
    fx.Step(2);
  }
  const AvatarBoard::Slot& SlotOf(SkinColor c) {
    for (const auto& s : board->slots)
      if (s.color == c) return s;
    static AvatarBoard::Slot none;
    return none;
  }

  test::FightFixture fx;
  Player* player = nullptr;
  test::ScriptedFighter* bot = nullptr;
  GameManager* game = nullptr;
  AvatarBoard* board = nullptr;
};

TEST_F(AvatarBoardTest, ShowsHealthAndMarksAndGreysOutAFighterThatIsOut) {
  test::FightFixture::SetHealth(*bot, 100);
  bot->AddHp(false, -40, false);
  fx.Step();
  EXPECT_EQ(board->StandingOf(SkinColor::Blue), AvatarBoard::Standing::In);
  EXPECT_NEAR(board->HealthOf(SkinColor::Blue), 0.6f, 1e-4f);
  EXPECT_NEAR(SlotOf(SkinColor::Blue).healthFill->fillAmount, 0.6f, 1e-4f);
  EXPECT_NEAR(board->HealthOf(SkinColor::Red), 1.0f, 1e-4f);
  // Colours not in this match wait, untouched.
  EXPECT_EQ(board->StandingOf(SkinColor::Yellow), AvatarBoard::Standing::Waiting);
  EXPECT_EQ(SlotOf(SkinColor::Yellow).avatar->color, Color::White());
  // Every slot carries its colour's own mark.
  for (const auto& s : board->slots) EXPECT_EQ(s.mark->sprite, FighterLook::Mark(s.color));

  const Color lit = SlotOf(SkinColor::Blue).avatar->color;
  bot->AddHp(false, -1000, false);
  fx.Step();
  EXPECT_EQ(board->StandingOf(SkinColor::Blue), AvatarBoard::Standing::Out);
  EXPECT_EQ(board->HealthOf(SkinColor::Blue), 0);
  const Color grey = SlotOf(SkinColor::Blue).avatar->color;
  EXPECT_NE(grey, lit);
  EXPECT_LT(grey.r + grey.g + grey.b, lit.r + lit.g + lit.b) << "darker, greyed";
  EXPECT_NE(SlotOf(SkinColor::Blue).card->color, FighterLook::Tint(SkinColor::Blue));
  // Still out once its body has flown off and gone.
  fx.StepSeconds(4);
  EXPECT_EQ(board->StandingOf(SkinColor::Blue), AvatarBoard::Standing::Out);
  // The other fighter is untouched.
  EXPECT_EQ(board->StandingOf(SkinColor::Red), AvatarBoard::Standing::In);
  EXPECT_EQ(SlotOf(SkinColor::Red).avatar->color, Color::White());
}

TEST_F(AvatarBoardTest, ARespawnedFighterOfTheColourLightsItsSlotAgain) {
  player->AddHp(false, -100000, false);
  fx.Step();
  EXPECT_EQ(board->StandingOf(SkinColor::Red), AvatarBoard::Standing::Out);
  // A new fighter of the same colour comes in (the dead body may still be around).
  fx.AddPlayer({-2, 0.05f});
  fx.Step(30);
  EXPECT_EQ(board->StandingOf(SkinColor::Red), AvatarBoard::Standing::In);
  EXPECT_NEAR(board->HealthOf(SkinColor::Red), 1.0f, 1e-4f);
}

TEST(OffscreenArrows, PointTowardFightersOutOfViewFromInsideIt) {
  test::FightFixture f;
  f.AddGround(-60, 60);
  const Vector2 centre{0, 3}, half{8, 4.5f};
  struct Case {
    Vector2 at;
    bool pointer;
  } cases[] = {
      {{0, 0.05f}, false},    // in the middle
      {{7.8f, 0.05f}, false},  // at the edge, still showing
      {{15, 0.05f}, true},    // off to the right
      {{-30, 0.05f}, true},   // far off to the left
      {{0.5f, -12}, true},    // below, down a hole
      {{14, -9}, true},       // off a corner
  };
  for (const Case& c : cases) {
    std::vector<Character*> one{&f.AddBot(c.at)};
    one[0]->transform().SetPosition({c.at.x, c.at.y, 0});
    std::vector<OffscreenArrows::Pointer> out;
    OffscreenArrows::Place(one, centre, half, out);
    ASSERT_EQ(out.size(), c.pointer ? 1u : 0u) << c.at.x << "," << c.at.y;
    if (!c.pointer) continue;
    const OffscreenArrows::Pointer& p = out[0];
    // Inside the view with its whole badge, and pointing at the fighter.
    EXPECT_LE(std::abs(p.at.x - centre.x) + OffscreenArrows::kBadgeRadius, half.x);
    EXPECT_LE(std::abs(p.at.y - centre.y) + OffscreenArrows::kBadgeRadius, half.y);
    const Vector2 to = Vector2{c.at.x, c.at.y + 1} - p.at;
    const float len = std::sqrt(to.x * to.x + to.y * to.y);
    EXPECT_NEAR(p.direction.x, to.x / len, 1e-3f);
    EXPECT_NEAR(p.direction.y, to.y / len, 1e-3f);
  }
}

TEST(OffscreenArrows, FightersOutTheSameWayGetPointersSideBySide) {
  test::FightFixture f;
  f.AddGround(-60, 60);
  std::vector<Character*> out3{&f.AddBot({20, 0.05f}), &f.AddBot({21, 0.05f}), &f.AddBot({20.5f, 0.3f})};
  std::vector<OffscreenArrows::Pointer> out;
  OffscreenArrows::Place(out3, {0, 3}, {8, 4.5f}, out);
  ASSERT_EQ(out.size(), 3u);
  for (size_t i = 0; i < out.size(); ++i)
    for (size_t j = i + 1; j < out.size(); ++j) {
      const Vector2 d = out[i].at - out[j].at;
      EXPECT_GE(std::sqrt(d.x * d.x + d.y * d.y), OffscreenArrows::kBadgeRadius * 2) << i << " and " << j;
    }
}

// A pointer at the edge steps off the plate of a fighter that stands at that edge in view,
// along the edge it is on, and stays in view.
TEST(OffscreenArrows, PointersKeepClearOfThePlatesOnScreen) {
  test::FightFixture f;
  f.AddGround(-60, 60);
  const Vector2 centre{0, 3}, half{8, 4.5f};
  auto overlaps = [](const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  };
  struct Case {
    const char* what;
    Vector2 inView;                // the fighter whose plate is at the edge
    std::vector<Vector2> outside;  // the fighters out of view
  } cases[] = {
      {"one off to the right, a plate at the right edge", {6.5f, 0.05f}, {{20, 0.05f}}},
      {"two off to the right", {6.5f, 0.05f}, {{20, 0.05f}, {21, 0.3f}}},
      {"one off to the left", {-6.8f, 0.05f}, {{-25, 0.05f}}},
      {"one above, a plate under the top edge", {0.4f, 3.0f}, {{0.5f, 20}}},
  };
  for (const Case& c : cases) {
    Character& shown = f.AddBot(c.inView);
    shown.transform().SetPosition({c.inView.x, c.inView.y, 0});
    std::vector<Character*> out;
    for (Vector2 at : c.outside) {
      Character& b = f.AddBot(at);
      b.transform().SetPosition({at.x, at.y, 0});
      out.push_back(&b);
    }
    f.Step();
    ASSERT_NE(shown.playerUI, nullptr);
    const Rect plate = shown.playerUI->WorldRect();
    std::vector<OffscreenArrows::Pointer> unaware, pointers;
    OffscreenArrows::Place(out, centre, half, unaware);
    const Rect plates[] = {plate};
    OffscreenArrows::Place(out, centre, half, pointers, plates);
    ASSERT_EQ(pointers.size(), c.outside.size()) << c.what;
    // The case is one where a pointer lands on the plate when the plates are not given.
    bool covered = false;
    for (const auto& p : unaware) covered = covered || overlaps(OffscreenArrows::Reach(p), plate);
    EXPECT_TRUE(covered) << c.what;
    for (size_t i = 0; i < pointers.size(); ++i) {
      const auto& p = pointers[i];
      EXPECT_FALSE(overlaps(OffscreenArrows::Reach(p), plate)) << c.what << ", pointer " << i;
      EXPECT_LE(std::abs(p.at.x - centre.x) + OffscreenArrows::kBadgeRadius, half.x) << c.what;
      EXPECT_LE(std::abs(p.at.y - centre.y) + OffscreenArrows::kBadgeRadius, half.y) << c.what;
      // Still pointing at its fighter from where it now stands.
      const Vector3 to3 = p.fighter->transform().position();
      const Vector2 to = Vector2{to3.x, to3.y + 1} - p.at;
      EXPECT_GT(p.direction.x * to.x + p.direction.y * to.y, 0.999f * std::sqrt(to.x * to.x + to.y * to.y)) << c.what;
      for (size_t j = i + 1; j < pointers.size(); ++j) {
        const Vector2 d = pointers[j].at - p.at;
        EXPECT_GE(std::sqrt(d.x * d.x + d.y * d.y), OffscreenArrows::kBadgeRadius * 2) << c.what;
      }
    }
    for (Character* b : out) f.engine.Destroy(b->gameObject());
    f.engine.Destroy(shown.gameObject());
    f.Step();
  }
}

}  // namespace
}  // namespace tb
