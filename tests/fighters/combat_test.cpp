// Melee combat and health on the fight fixture: damage numbers, the combo, hit choice,
// skill blows, healing, stuns and death.

#include <gtest/gtest.h>

#include "fighters/char_ui.h"
#include "fighters/fight_fixture.h"
#include "fighters/hp_effect_view.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"

namespace tb::test {
namespace {

class CombatTest : public ::testing::Test {
 protected:
  void SetUp() override { f.AddGround(-20, 20); }

  // The player at the origin facing right, a sturdy anchored bot just in front.
  void Duel(float botX = 1.4f) {
    auto d = f.StartDuel(botX);
    p = d.player;
    bot = d.bot;
  }

  // One tap of the attack button; returns when the player can act again.
  int Tap() {
    int before = bot->currentHp;
    EXPECT_TRUE(f.StepUntil([&] { return p->CanAction(); }));
    p->AttackBtnClicked();
    p->AttackBtnUp();
    f.Step(1);
    EXPECT_TRUE(f.StepUntil([&] { return p->characterState != CharacterState::Attack; }));
    return before - bot->currentHp;
  }

  FightFixture f;
  Player* p = nullptr;
  ScriptedFighter* bot = nullptr;
};

TEST_F(CombatTest, DamageFormula) {
  Duel();
  struct Case {
    int stat, atk;
    ItemType weapon;
    int expect;
  } cases[] = {
      {2, 5, ItemType::None, 5},  {3, 5, ItemType::Gun, 7},   {2, 10, ItemType::None, 8},
      {3, 10, ItemType::Gun, 11}, {6, 10, ItemType::Gun2, 14}, {10, 0, ItemType::Sword, 10},
      {2, 1, ItemType::None, 3},  // 2.6 rounds to 3
  };
  for (const auto& c : cases) {
    p->currentAtk = c.atk;
    p->hasItemType = c.weapon;
    EXPECT_EQ(p->GetDmg(c.stat), c.expect) << c.stat << " " << c.atk;
  }
}

TEST_F(CombatTest, BareHandComboDealsEightEightSixteenThenSixteen) {
  Duel();
  p->currentAtk = 10;
  std::vector<int> dealt, steps;
  for (int i = 0; i < 5; ++i) {
    dealt.push_back(Tap());
    steps.push_back(p->lightAttackCnt);
  }
  EXPECT_EQ(dealt, (std::vector<int>{8, 8, 16, 16, 8}));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(CombatTest, PunchComboRepeatsTheFirstTwoAnimations) {
  Duel();
  p->hasItemType = ItemType::Punch;
  std::vector<std::string> anims;
  std::vector<int> steps;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(f.StepUntil([&] { return p->CanAction(); }));
    p->AttackBtnClicked();
    p->AttackBtnUp();
    f.Step(1);
    anims.push_back(p->CurrentAnimName());
    steps.push_back(p->lightAttackCnt);
    ASSERT_TRUE(f.StepUntil([&] { return p->characterState != CharacterState::Attack; }));
  }
  EXPECT_EQ(anims, (std::vector<std::string>{"attack_1_punch", "attack_2_punch", "attack_1_punch", "attack_2_punch"}));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(CombatTest, AMissOrALongPauseRestartsTheCombo) {
  Duel(6.0f);  // out of reach: every blow misses
  for (int i = 0; i < 3; ++i) {
    Tap();
    EXPECT_EQ(p->lightAttackCnt, 1);
  }
  bot->transform().SetPosition({1.4f, 0.05f, 0});
  f.Step(2);
  Tap();
  Tap();
  EXPECT_EQ(p->lightAttackCnt, 2);
  f.StepSeconds(1.6f);  // more than 1.5 s since the last landed blow
  Tap();
  EXPECT_EQ(p->lightAttackCnt, 1);
}

TEST_F(CombatTest, OnlyOneFighterInTheBoxIsHurt) {
  p = &f.AddPlayer({0, 0.05f}, true);
  ScriptedFighter& a = f.AddBot({1.2f, 0.05f});
  ScriptedFighter& b = f.AddBot({1.6f, 0.05f});
  a.anchored = b.anchored = true;
  f.StartMatch();
  FightFixture::SetHealth(a, 100);
  FightFixture::SetHealth(b, 100);
  f.Step(10);
  bot = &a;
  Tap();
  EXPECT_EQ((a.currentHp < 100) + (b.currentHp < 100), 1);
  EXPECT_LT(a.currentHp, 100);  // the first one the query returns

  // A bot attacker prefers its own target when it stands in the box.
  FightFixture::SetHealth(a, 100);
  FightFixture::SetHealth(b, 100);
  ScriptedFighter& attacker = f.AddBot({2.8f, 0.05f}, false);
  attacker.target = &a;
  f.game->characters.push_back(&attacker);
  f.Step(5);
  attacker.AttackOnce();
  f.StepUntil([&] { return a.currentHp < 100 || b.currentHp < 100; }, 60);
  EXPECT_LT(a.currentHp, 100);
  EXPECT_EQ(b.currentHp, 100);
}

TEST_F(CombatTest, SwordBlowsOfOneAnimationNeedAQuarterSecondBetweenThem) {
  Duel();
  p->hasItemType = ItemType::Sword;
  struct Case {
    double gap;
    int hits;
  } cases[] = {{0.2, 1}, {0.3, 2}};
  for (const auto& c : cases) {
    ASSERT_TRUE(f.StepUntil([&] { return p->CanAction(); }));
    p->AssignState(CharacterState::Attack);
    p->lightAttackCnt = 1;
    TrackEntry entry = p->anim->SetAnimation(0, "attack_1_sword", false);
    p->track0 = entry;
    f.StepSeconds(0.5f);  // well clear of the last blow
    int before = bot->currentHp;
    EventData shoot{"shoot"};
    p->OnAnimEventHandle(entry, shoot);
    int afterFirst = bot->currentHp;
    f.engine.manualClock()->AdvanceSeconds(c.gap);
    p->OnAnimEventHandle(entry, shoot);
    int blows = (before != afterFirst) + (afterFirst != bot->currentHp);
    EXPECT_EQ(blows, c.hits) << c.gap;
    p->AssignState(CharacterState::Idle);
  }
}

TEST_F(CombatTest, SkillBlowTakesAFifthOfWhatIsLeftAtLeastTwo) {
  Duel();
  struct Case {
    int hp, lost;
  } cases[] = {{7, 2}, {20, 4}, {21, 5}, {3, 2}};
  p->characterState = CharacterState::SkillAttack;
  p->characterSkill = CharacterSkill::Rasengan;
  for (const auto& c : cases) {
    bot->characterState = CharacterState::Idle;
    bot->track0 = {};
    FightFixture::SetHealth(*bot, c.hp);
    ASSERT_TRUE(p->dmgChar(bot, false));
    EXPECT_EQ(c.hp - bot->currentHp, c.lost) << c.hp;
    EXPECT_EQ(bot->characterState, CharacterState::Attacked);
    EXPECT_EQ(bot->attackedTh, 1);
  }
  // A fighter in a skill is never the one hurt.
  bot->characterState = CharacterState::SkillAttack;
  EXPECT_FALSE(p->dmgChar(bot, false));
}

// The Kame beam: a box 22 wide and 3 high from the caster's Kame point forward, on either
// side. The victim's body is placed by its own bounds against each edge.
TEST_F(CombatTest, TheKameBeamReachesTwentyTwoAheadAndOneAndAHalfUpAndDown) {
  f.AddGround(-40, 40);
  Duel(30);  // the bot out of reach, to be placed by each case
  p->characterSkill = CharacterSkill::Kame;
  struct Case {
    const char* what;
    bool faceRight;
    float nearEdge;  // how far ahead of the Kame point the victim's nearer side lies
    float lift;      // how far its lower (or upper, below) side lies above (below) the point
    bool hit;
  } cases[] = {
      {"just inside the far end", true, 21.8f, 0, true},
      {"just past the far end", true, 22.2f, 0, false},
      {"the far end, facing left", false, 21.8f, 0, true},
      {"past it, facing left", false, 22.2f, 0, false},
      {"just above the top", true, 5, 1.6f, false},
      {"just under the top", true, 5, 1.4f, true},
      {"just below the bottom", true, 5, -1.6f, false},
      {"just over the bottom", true, 5, -1.4f, true},
  };
  ASSERT_NE(p->attackPointKame, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FightFixture::Face(*p, c.faceRight);
    f.Step();
    const Vector2 origin = p->attackPointKame->position().xy();
    const Rect body = bot->mCollider2D->bounds();
    const Vector2 center = bot->transform().position().xy();
    const float halfW = body.w / 2, offX = (body.x + halfW) - center.x;
    const float dir = c.faceRight ? 1.0f : -1.0f;
    Vector2 at{origin.x + dir * (c.nearEdge + halfW) - offX, center.y};
    if (c.lift > 0) at.y = center.y + (origin.y + c.lift - body.y);
    if (c.lift < 0) at.y = center.y + (origin.y + c.lift - (body.y + body.h));
    bot->transform().SetPosition({at.x, at.y, 0});
    Physics2D::SyncTransforms();
    bot->characterState = CharacterState::Idle;
    FightFixture::SetHealth(*bot, 100);
    p->characterState = CharacterState::SkillAttack;
    p->MakeDamage();
    p->characterState = CharacterState::Idle;
    EXPECT_EQ(bot->currentHp < 100, c.hit) << "victim at " << at.x << "," << at.y << " beam from " << origin.x << ","
                                           << origin.y;
  }
}

TEST_F(CombatTest, HealingStopsAtMaximumButTheNumberShowsTheWholeGain) {
  Duel();
  FightFixture::SetHealth(*bot, 100);
  bot->currentHp = 90;
  bot->AddHp(false, 45, false);
  EXPECT_EQ(bot->currentHp, 100);
  std::vector<HpEffectView*> views;
  f.engine.FindObjectsOfType<HpEffectView>(views);
  ASSERT_FALSE(views.empty());
  EXPECT_EQ(views.back()->hpText->text, "+45");
  bot->AddHp(false, -7, false);
  views.clear();
  f.engine.FindObjectsOfType<HpEffectView>(views);
  bool shown = false;
  for (auto* v : views) shown |= v->hpText->text == "-7";
  EXPECT_TRUE(shown);
}

// Blows in quick succession: each number gets a place of its own above the plate, and a
// place comes free again once its number is gone.
TEST_F(CombatTest, NumbersShowingTogetherSpreadInsteadOfStacking) {
  Duel();
  auto showing = [&] {
    std::vector<HpEffectView*> views, out;
    f.engine.FindObjectsOfType<HpEffectView>(views);
    for (auto* v : views)
      if (v->place() >= 0) out.push_back(v);
    return out;
  };
  for (int i = 0; i < 5; ++i) {
    bot->AddHp(false, -(100 + i), false);
    f.Step(3);
  }
  auto views = showing();
  ASSERT_EQ(views.size(), 5u);
  Vector3 tip;
  ASSERT_TRUE(bot->anim->TryGetBoneWorldPosition("hp_tip", tip));
  for (size_t i = 0; i < views.size(); ++i) {
    Vector3 a = views[i]->transform().position();
    EXPECT_GT(a.y, tip.y + CharUI::kHeight) << "a number starts above the plate";
    for (size_t j = i + 1; j < views.size(); ++j) {
      // Apart by a three-digit number's width (about 0.8) or by a line of text.
      Vector3 b = views[j]->transform().position();
      EXPECT_TRUE(std::abs(a.x - b.x) >= 0.8f || std::abs(a.y - b.y) >= 0.4f)
          << views[i]->hpText->text << " and " << views[j]->hpText->text;
    }
  }
  f.StepSeconds(1.0f);
  EXPECT_TRUE(showing().empty());
  bot->AddHp(false, -1, false);
  ASSERT_EQ(showing().size(), 1u);
  EXPECT_EQ(showing()[0]->place(), 0);
}

// Fighters in a heap: the numbers of two fighters standing a little apart do not land on
// each other either (each fighter's own spread alone put them there).
TEST_F(CombatTest, NumbersOfFightersStandingCloseDoNotCoverEachOther) {
  Duel(1.5f);  // farther apart than one fighter's own spread looks
  f.Step(2);
  for (int i = 0; i < 3; ++i) {
    p->AddHp(false, -(10 + i), false);
    bot->AddHp(false, -(20 + i), false);
    f.Step(2);
  }
  std::vector<HpEffectView*> views, shown;
  f.engine.FindObjectsOfType<HpEffectView>(views);
  for (auto* v : views)
    if (v->place() >= 0) shown.push_back(v);
  ASSERT_EQ(shown.size(), 6u);
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      Vector3 a = shown[i]->transform().position(), b = shown[j]->transform().position();
      EXPECT_TRUE(std::abs(a.x - b.x) >= 0.8f || std::abs(a.y - b.y) >= 0.4f)
          << shown[i]->hpText->text << " and " << shown[j]->hpText->text;
    }
}

// Whose number it is shows in its colour: the player's losses, the player's blows, and what
// the bots do to each other (or hazards to them) each read differently; a gain is a gain.
TEST_F(CombatTest, ANumbersColourSaysWhoseChangeItIs) {
  Duel();
  ScriptedFighter& other = f.AddBot({-3, 0.05f});
  f.Step(2);
  auto last = [&] {
    std::vector<HpEffectView*> views;
    f.engine.FindObjectsOfType<HpEffectView>(views);
    HpEffectView* newest = nullptr;
    for (auto* v : views)
      if (v->place() >= 0) newest = v;  // the pool hands out in order; the last shown is last
    return newest;
  };
  struct Case {
    const char* what;
    Character* victim;
    const Character* by;
    int change;
    HpNumberKind kind;
  } cases[] = {
      {"a bot hits the player", p, bot, -5, HpNumberKind::PlayerHurt},
      {"lava burns the player", p, nullptr, -3, HpNumberKind::PlayerHurt},
      {"the player hits a bot", bot, p, -6, HpNumberKind::PlayerBlow},
      {"a bot hits a bot", bot, &other, -4, HpNumberKind::Other},
      {"lava burns a bot", bot, nullptr, -2, HpNumberKind::Other},
      {"the player eats an apple", p, nullptr, 4, HpNumberKind::PlayerHurt},
  };
  for (const Case& c : cases) {
    f.StepSeconds(1.0f);  // the previous number is gone
    c.victim->AddHp(false, c.change, false, c.by);
    HpEffectView* v = last();
    ASSERT_NE(v, nullptr) << c.what;
    EXPECT_EQ(v->hpText->color, HpEffectView::ColorFor(c.change, c.kind)) << c.what;
  }
  // The three kinds of loss and a gain are four different colours.
  const Color hurt = HpEffectView::ColorFor(-1, HpNumberKind::PlayerHurt);
  const Color blow = HpEffectView::ColorFor(-1, HpNumberKind::PlayerBlow);
  const Color other2 = HpEffectView::ColorFor(-1, HpNumberKind::Other);
  const Color gain = HpEffectView::ColorFor(1, HpNumberKind::PlayerHurt);
  EXPECT_NE(hurt, blow);
  EXPECT_NE(hurt, other2);
  EXPECT_NE(blow, other2);
  EXPECT_NE(gain, hurt);
  // Through a real blow: the player's combo on the bot reads as the player's.
  f.StepSeconds(1.0f);
  ASSERT_GT(Tap(), 0);
  HpEffectView* v = last();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->hpText->color, blow);
}

// A fall into a hole shows the health it took, on the one who fell, and the number goes along
// with it while it drops or is carried away.
TEST_F(CombatTest, AFallsNumberShowsWhatItTookOnTheFaller) {
  Duel();
  FightFixture::SetHealth(*bot, 37);
  bot->AddHp(false, -10000, true);
  ASSERT_EQ(bot->characterState, CharacterState::Die);
  std::vector<HpEffectView*> views;
  f.engine.FindObjectsOfType<HpEffectView>(views);
  HpEffectView* number = nullptr;
  for (auto* v : views)
    if (v->place() >= 0) number = v;
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->hpText->text, "-37");
  const Vector3 offset = number->transform().position() - bot->transform().position();
  f.Step(12);  // the body flies off
  ASSERT_GE(number->place(), 0) << "still showing";
  const Vector3 now = number->transform().position() - bot->transform().position();
  EXPECT_NEAR(now.x, offset.x, 0.01f);
  EXPECT_NEAR(now.y, offset.y, 0.01f);
}

TEST_F(CombatTest, AStunnedFighterLosesHealthButIsNotStunnedAgain) {
  Duel();
  bot->AttackedNormal(true, 0, p, false);  // knocked down
  f.Step(2);
  ASSERT_TRUE(bot->InStun());
  CharacterState stunned = bot->characterState;
  int hpBefore = bot->currentHp;
  p->lightAttackCnt = 2;
  EXPECT_TRUE(p->dmgChar(bot, false));
  EXPECT_LT(bot->currentHp, hpBefore);
  EXPECT_EQ(bot->characterState, stunned);
  EXPECT_EQ(bot->attackedTh, 0);
}

TEST_F(CombatTest, KnockdownFliesBackForOneStepAndFallSequenceEndsInIdle) {
  Duel();
  bot->anchored = false;
  Vector3 start = bot->transform().position();
  bot->AttackedNormal(true, 0, p, false);
  EXPECT_GE(bot->velByAttacked.x, 180.0f);
  EXPECT_LE(bot->velByAttacked.x, 220.0f);
  f.Step(1);
  EXPECT_EQ(bot->velByAttacked.SqrMagnitude(), 0.0f);  // consumed by one physics step
  // Box2D moves a body at most 2 units a step.
  EXPECT_GE(bot->transform().position().x, start.x + 1.99f);
  std::vector<std::string> seen;
  ASSERT_TRUE(f.StepUntil([&] {
    const std::string& a = bot->CurrentAnimName();
    if (seen.empty() || seen.back() != a) seen.push_back(a);
    return bot->characterState == CharacterState::Idle;
  }));
  // Knocked down on the ground: fall_1, then fall_3 (fall_2 only while airborne), then fall_5.
  std::vector<std::string> falls;
  for (const auto& a : seen)
    if (a.rfind("fall_", 0) == 0) falls.push_back(a);
  EXPECT_EQ(falls, (std::vector<std::string>{"fall_1", "fall_3", "fall_5"}));
  EXPECT_GE(bot->idleTimeMax, 0.5f);
  EXPECT_LE(bot->idleTimeMax, 1.0f);
}

TEST_F(CombatTest, DeathIsPostedFliesAwayAndLeaves) {
  Duel();
  struct Listener : Component {
    int died = 0, gone = 0;
    CharacterState stateSeen = CharacterState::None;
    void Died(MatchFighter* dead) {
      ++died;
      stateSeen = static_cast<Character*>(dead)->characterState;
    }
    float goneX = 0;
    void Gone(MatchFighter* fighter) {
      ++gone;
      goneX = fighter->transform().position().x;
    }
  };
  auto& l = f.engine.CreateObject("listener").AddComponent<Listener>();
  EventDispatcher::Instance->RegisterListener(Handler<EventID::CharacterDied>::Bind(&l, &Listener::Died));
  EventDispatcher::Instance->RegisterListener(Handler<EventID::CharacterOutScreen>::Bind(&l, &Listener::Gone));
  Ref<GameObject> botObject(bot->gameObject());
  FightFixture::SetHealth(*bot, 5);
  PlayerData::instance().SetRankPoint(0);
  bot->AttackedNormal(true, 1, p, false);
  bot->AddHp(true, -5, false);
  EXPECT_EQ(l.died, 1);
  EXPECT_EQ(l.stateSeen, CharacterState::Attacked);  // listeners see the state before death
  EXPECT_EQ(bot->characterState, CharacterState::Die);
  EXPECT_EQ(bot->CurrentAnimName(), "die");
  EXPECT_FALSE(bot->mCollider2D->enabled());
  EXPECT_EQ(PlayerData::instance().RankPoint(), RemoteConfigController::instance().killOneBotRp);
  bot->AddHp(true, -5, false);  // the dead take nothing
  EXPECT_EQ(l.died, 1);
  // The body reads as dead: no plate, greyed and see-through once the fade is done.
  EXPECT_FALSE(bot->playerUI->gameObject().activeSelf());
  f.StepSeconds(0.5f);
  EXPECT_EQ(bot->anim->color, Character::kDeadTint);
  EXPECT_EQ(bot->hatAnim->color, Character::kDeadTint);
  EXPECT_EQ(p->anim->color, Color::White());
  f.StepSeconds(2.4f);
  EXPECT_EQ(l.gone, 0);
  f.StepSeconds(0.2f);
  EXPECT_EQ(l.gone, 1);  // three seconds of flight, to the right edge
  EXPECT_NEAR(l.goneX, 35.0f, 1e-3f);
  EXPECT_FALSE(botObject);  // the match controller removed it
}

TEST_F(CombatTest, FakeDamageAndPlayerProtectionHoldExceptTheDieLayer) {
  Duel();
  struct Case {
    bool fake, playerProtected, dieLayer;
    bool botHurt, playerHurt;
  } cases[] = {
      {false, false, false, true, true},
      {true, false, false, false, false},
      {false, true, false, true, false},
      {true, true, true, true, true},
  };
  for (const auto& c : cases) {
    f.game->fakeDamage = c.fake;
    f.game->playerNoDamage = c.playerProtected;
    FightFixture::SetHealth(*bot, 50);
    FightFixture::SetHealth(*p, 50);
    bot->AddHp(false, -3, c.dieLayer);
    p->AddHp(false, -3, c.dieLayer);
    EXPECT_EQ(bot->currentHp < 50, c.botHurt);
    EXPECT_EQ(p->currentHp < 50, c.playerHurt);
  }
}

// The bare-hand air kick hurts only by its dive contact (GetDmg(4)), whatever the combo step:
// its take-off must not also land the next light attack.
TEST_F(CombatTest, ABareHandAirKickDealsOnlyItsContactHit) {
  Duel(2.2f);
  p->currentAtk = 10;
  p->lightAttackCnt = 2;  // the next light attack would be step 3 (16)
  p->lastLightAttackDateTime = DateTime::Now();
  int before = bot->currentHp;
  p->JumpBtnClicked();
  f.Step(8);
  ASSERT_FALSE(p->IsOnGround());
  p->AttackBtnClicked();
  p->AttackBtnUp();
  ASSERT_TRUE(f.StepUntil([&] { return p->IsOnGround() && p->characterState != CharacterState::AirAttack; }));
  EXPECT_EQ(before - bot->currentHp, 10);
}

}  // namespace
}  // namespace tb::test
