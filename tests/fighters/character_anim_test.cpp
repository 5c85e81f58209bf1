// The animation layer: names for the weapon held, the dress refresh, what states play, the
// charge and the skill sequence.

#include <gtest/gtest.h>

#include "fighters/fight_fixture.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/physics/rigidbody_2d.h"
#include "progression/game_data.h"

namespace tb::test {
namespace {

// Drives one player and one bot through button presses, direct skill and hit calls and weapon
// changes, then checks the animation names, fighter states and health that result. SetUp lays the
// ground first and starts a duel with the bot 1.4 ahead, so a test begins with the match running
// and a target in front. Tests change a field or call an input, advance the fixture with Step or
// StepUntil, and read the player's current animation. StepUntil conditions often record names as
// they run, because an animation can come and go between two checks.
class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.AddGround(-20, 20);
    auto d = f.StartDuel(1.4f);
    p = d.player;
    bot = d.bot;
  }
  FightFixture f;
  Player* p = nullptr;
  ScriptedFighter* bot = nullptr;
};

TEST_F(AnimTest, NamesFollowTheWeaponHeld) {
  // The lambdas capture nothing, so they convert to plain function pointers and each row can ask
  // for a different name. The slot asked for and the name returned may differ: with Punch, attack
  // 3 gives attack_1_punch, and power 2 keeps its plain name.
  struct Case {
    ItemType weapon;
    std::string (*name)(Character&);
    const char* expect;
  } cases[] = {
      {ItemType::None, [](Character& c) { return c.attack_3_anim(); }, "attack_3"},
      {ItemType::Punch, [](Character& c) { return c.attack_3_anim(); }, "attack_1_punch"},
      {ItemType::Punch2, [](Character& c) { return c.attack_4_anim(); }, "attack_2_punch"},
      {ItemType::Gun, [](Character& c) { return c.attack_4_anim(); }, "attack_2_gun"},
      {ItemType::Gun, [](Character& c) { return c.attack_3_anim(); }, "attack_3_gun"},
      {ItemType::FireSword, [](Character& c) { return c.attack_4_anim(); }, "attack_4_sword"},
      {ItemType::Sword, [](Character& c) { return c.power_1_anim(); }, "power_1_sword"},
      {ItemType::Punch, [](Character& c) { return c.power_2_anim(); }, "power_2"},
      {ItemType::GunAd, [](Character& c) { return c.power_3_anim(); }, "power_3_gun"},
      {ItemType::Punch, [](Character& c) { return c.air_kick_2_anim(); }, "air_kick_2_punch"},
      {ItemType::Sword2, [](Character& c) { return c.get_hit_anim(2); }, "get_hit_2_sword"},
      {ItemType::Sword2, [](Character& c) { return c.air_get_hit_anim(2); }, "get_hit_2_sword"},
      {ItemType::Gun2, [](Character& c) { return c.high_kick_1_anim(); }, "high_kick_1_gun"},
      {ItemType::Apple, [](Character& c) { return c.idle_anim(); }, "idle"},  // no catalogue entry: unchanged
  };
  // No step is taken between rows, so the name has to come from hasItemType at the moment of
  // asking.
  for (const auto& c : cases) {
    bot->hasItemType = c.weapon;
    EXPECT_EQ(c.name(*bot), c.expect) << EnumName(c.weapon);
  }
}

// Fighters wake with every name of every catalogue weapon stored: the first strike of a
// match stores nothing mid-fight.
TEST_F(AnimTest, EveryNameOfEveryWeaponIsStoredBeforeTheFirstAsk) {
  ASSERT_NE(GameData::instance, nullptr);
  // Taken before the first ask and never refreshed. A name stored late raises the size for every
  // weapon after it too, so the first weapon reported is the one to look at.
  const size_t stored = Character::weaponTypeAnimDict().size();
  // Without this lower bound, a dictionary that stayed empty would pass the size comparison below.
  ASSERT_GT(stored, 24u);
  for (const auto& [key, weapon] : GameData::instance->weaponStats.data) {
    bot->hasItemType = weapon.itemType;
    // The returned names are dropped; asking is enough, since a missing name would show as growth
    // of the dictionary.
    for (int level = 1; level <= 3; ++level) bot->get_hit_anim(level);
    bot->idle_anim(), bot->run_anim(), bot->jump_1_anim(), bot->jump_2_anim(), bot->jump_3_anim(), bot->jump_4_anim();
    bot->attack_1_anim(), bot->attack_2_anim(), bot->attack_3_anim(), bot->attack_4_anim();
    bot->air_kick_1_anim(), bot->air_kick_2_anim(), bot->air_kick_3_anim();
    bot->power_1_anim(), bot->power_2_anim(), bot->power_3_anim(), bot->power_4_anim(), bot->power_5_anim();
    bot->high_kick_1_anim(), bot->high_kick_2_anim(), bot->high_kick_3_anim();
    bot->fall_1_anim(), bot->fall_2_anim(), bot->fall_3_anim(), bot->fall_5_anim(), bot->die_anim();
    EXPECT_EQ(Character::weaponTypeAnimDict().size(), stored) << EnumName(weapon.itemType);
  }
}

TEST_F(AnimTest, ChangingTheWeaponRedressesAndRestartsTheLoopUnderItsNewName) {
  ASSERT_EQ(p->CurrentAnimName(), "idle");
  p->hasItemType = ItemType::FireSword;
  // Setting the field changes nothing by itself here; the step lets the fighter notice that the
  // weapon differs from prevItem.
  f.Step(1);
  EXPECT_EQ(p->CurrentAnimName(), "idle_sword");
  EXPECT_EQ(p->anim->skeleton().skinName(), "character-combined");
  EXPECT_EQ(p->prevItem, ItemType::FireSword);
  // The skin changes too: the dress follows at the next name lookup.
  p->skinName = "Jinx";
  // The weapon is the same as in the step before, so the skin alone has to bring about this
  // refresh.
  f.Step(1);
  EXPECT_EQ(p->lastSkinName, "Jinx");
}

TEST_F(AnimTest, ReleasingDuringTheFirstChargeAnimationEndsWithNoBlow) {
  p->AttackBtnClicked();  // held
  ASSERT_TRUE(f.StepUntil([&] { return p->CurrentAnimName() == "power_1"; }, 60));
  // Read once power_1 is playing, so health lost to a light attack from the initial press does not
  // count.
  int hp = bot->currentHp;
  p->AttackBtnUp();
  ASSERT_TRUE(f.StepUntil([&] { return p->characterState == CharacterState::Idle; }, 120));
  EXPECT_EQ(bot->currentHp, hp);
  EXPECT_EQ(p->power2Cnt, 0);
}

TEST_F(AnimTest, FirstChargeWindsThreeTimesThenHoldsAndTheReleaseStrikes) {
  p->AttackBtnClicked();
  std::vector<std::string> starts;  // every charge animation started, repeats included
  // Entries are compared, not names: three power_2 in a row share one name and would be recorded
  // once.
  TrackEntry last;
  ASSERT_TRUE(f.StepUntil(
      [&] {
        if (!(p->track0 == last)) {
          last = p->track0;
          if (p->CurrentAnimName().rfind("power", 0) == 0) starts.push_back(p->CurrentAnimName());
        }
        return p->CurrentAnimName() == "power_3";
      },
      400));
  EXPECT_EQ(starts, (std::vector<std::string>{"power_1", "power_2", "power_2", "power_2", "power_3"}));
  EXPECT_EQ(p->power2Cnt, 3);
  // Read again just before the release, so the difference below is the release blow alone.
  int hp = bot->currentHp;
  p->AttackBtnUp();
  f.Step(1);
  EXPECT_EQ(p->CurrentAnimName(), "power_5");
  ASSERT_TRUE(f.StepUntil([&] { return p->characterState == CharacterState::Idle; }, 120));
  EXPECT_EQ(hp - bot->currentHp, p->GetDmg(10));
  EXPECT_EQ(bot->attackedTh, 0);  // a knockdown

  // A later charge winds once only: power2Cnt is never reset.
  ASSERT_TRUE(f.StepUntil([&] { return p->CanAction(); }));
  p->AttackBtnClicked();
  ASSERT_TRUE(f.StepUntil([&] { return p->CurrentAnimName() == "power_3"; }, 400));
  // The count stands at 3 from the first charge, so one more wind makes 4 and leads straight to
  // power_3.
  EXPECT_EQ(p->power2Cnt, 4);
  p->AttackBtnUp();
}

TEST_F(AnimTest, PlayerSkillFreezesTheOthersUntilTheBlowAndEndsInIdle) {
  p->PlayerActionSkillEvent(CharacterSkill::Kame);
  // Checked before any step: the skill state, the bot's freeze and the global flag are all set
  // within the call itself.
  EXPECT_EQ(p->characterState, CharacterState::SkillAttack);
  EXPECT_TRUE(bot->isPause);
  EXPECT_TRUE(Config::PauseBySkill);
  std::vector<std::string> seen;
  int hp = bot->currentHp;
  ASSERT_TRUE(f.StepUntil(
      [&] {
        const std::string& a = p->CurrentAnimName();
        if (seen.empty() || seen.back() != a) seen.push_back(a);
        // These checks run inside the condition, so they hold throughout each animation: frozen
        // during skill_kame_1, free during skill_kame_2.
        if (a == "skill_kame_1") {
          EXPECT_TRUE(bot->isPause);
        }
        if (a == "skill_kame_2") {
          EXPECT_FALSE(bot->isPause);
        }
        return p->characterState == CharacterState::Idle;
      },
      600));
  std::vector<std::string> skills;
  for (const auto& a : seen)
    if (a.find("skill") != std::string::npos) skills.push_back(a);
  EXPECT_EQ(skills, (std::vector<std::string>{"skill_active", "skill_kame_1", "skill_kame_2"}));
  EXPECT_LT(bot->currentHp, hp);
  EXPECT_FALSE(Config::PauseBySkill);
  EXPECT_EQ(p->prevCharState, CharacterState::None);
}

TEST_F(AnimTest, AStunDuringTheWindUpStillReleasesTheFrozen) {
  p->PlayerActionSkillEvent(CharacterSkill::Rasengan);
  ASSERT_TRUE(bot->isPause);
  // In an uninterrupted skill the others are freed as the blow animation plays. A stun means that
  // point is never reached, so the hit itself has to free them, and no step follows before the
  // checks.
  p->AttackedBySkill(false, bot);  // cut short before the blow, as a bullet could
  EXPECT_EQ(p->characterState, CharacterState::Attacked);
  EXPECT_FALSE(bot->isPause);
  EXPECT_FALSE(Config::PauseBySkill);
}

TEST_F(AnimTest, JumpAnimationsFollowTheFlight) {
  p->JumpBtnClicked();
  std::vector<std::string> seen;
  ASSERT_TRUE(f.StepUntil(
      [&] {
        const std::string& a = p->CurrentAnimName();
        if (seen.empty() || seen.back() != a) seen.push_back(a);
        // The fighter is still idle when recording begins, so the state alone would end the wait
        // at once. Requiring a third name means the jump is under way before idle counts as
        // landing.
        return seen.size() > 2 && p->characterState == CharacterState::Idle;
      },
      400));
  EXPECT_EQ(seen, (std::vector<std::string>{"idle", "jump_1", "jump_2", "jump_3", "jump_4", "idle"}));
}

}  // namespace
}  // namespace tb::test
