// Fights on the fight fixture: the cost of one simulated frame (physics, logic, animation,
// effects, pools), and the heap allocations of a frame once warmed up — two fighters trading
// blows, and four with shots, throws, skills and pickups in play.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "fighters/fight_fixture.h"
#include "fighters/fighter_prefabs.h"
#include "match/item.h"
#include "support/alloc_counter.h"

namespace tb::test {
namespace {

void Trade(ScriptedFighter& a) {
  if (a.characterState == CharacterState::Idle && a.doneAttack) a.AttackOnce();
}

void BM_TwoFightersTradingBlows(benchmark::State& state) {
  FightFixture f;
  f.AddGround(-20, 20);
  ScriptedFighter& a = f.AddBot({-0.7f, 0.05f}, true);
  ScriptedFighter& b = f.AddBot({0.7f, 0.05f}, false);
  a.anchored = b.anchored = true;
  f.StartMatch();
  for (ScriptedFighter* c : {&a, &b}) FightFixture::SetHealth(*c, 100000000);
  // Warm up: every pool and list grows to its peak, every animation name is composed.
  for (int i = 0; i < 600; ++i) {
    Trade(a);
    Trade(b);
    f.Step();
  }
  const int hpBefore = a.currentHp + b.currentHp;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    Trade(a);
    Trade(b);
    f.Step();
  }
  long long made = bench::allocations.load() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["blows_landed"] = static_cast<double>(hpBefore - a.currentHp - b.currentHp > 0);
  if (made != 0) state.SkipWithError("a fight frame allocated after warm-up");
  if (hpBefore == a.currentHp + b.currentHp && state.iterations() > 200) state.SkipWithError("no blow landed");
}
BENCHMARK(BM_TwoFightersTradingBlows)->Unit(benchmark::kMicrosecond);

// Four fighters with everything at a distance in play: a gunner firing without pause, a
// caster alternating the beam and the blast, a thrower whose weapon lands as a pickup it
// takes again, and apples dropping at their feet. The fight is set up and warmed up once
// for the whole run (the benchmark library calls the function several times): its peaks of
// simultaneous hit numbers, tweens and physics pairs take tens of thousands of frames to
// reach, and a frame allocates only when one is passed.
class RangedFight {
 public:
  RangedFight()
      : gunner(f.AddBot({-6, 0.05f}, true)),
        target(f.AddBot({-2, 0.05f}, false)),
        caster(f.AddBot({2, 0.05f}, false)),
        thrower(f.AddBot({6, 0.05f}, false)) {
    f.AddGround(-30, 30);
    for (ScriptedFighter* c : all()) c->anchored = true;
    f.StartMatch();
    for (ScriptedFighter* c : all()) FightFixture::SetHealth(*c, 100000000);
    gunner.hasItemType = ItemType::Gun2;
    // Armed, so only the thrower takes the swords.
    target.hasItemType = caster.hasItemType = ItemType::Punch;
    FillPools();
    ComposeNames();
    for (int i = 0; i < 50000; ++i) Step();
  }

  void Step() {
    ++frame;
    // A skill blow takes a fifth of what is left: top everyone up so nobody ever falls.
    for (ScriptedFighter* c : all())
      if (c->currentHp < c->hp / 2) c->currentHp = c->hp;
    if (gunner.characterState == CharacterState::Idle && gunner.doneAttack) gunner.AttackOnce();
    if (caster.characterState == CharacterState::Idle && caster.doneAttack) {
      caster.characterSkill = skills % 2 ? CharacterSkill::Kame : CharacterSkill::Rasengan;
      caster.AttackSkill();
      ++skills;
    }
    if (thrower.hasItemType != ItemType::None && thrower.TryThrowWeapon()) ++throws;
    GameManager& gm = *f.game;
    if (frame % 40 == 0) {
      // A sword at the thrower's feet (it takes it when unarmed), an apple at the target's.
      gm.GenWeaponItem(thrower.transform().position() + Vector3{0, 0.8f, 0}, ItemType::Sword, 0);
      gm.GenWeaponItem(target.transform().position() + Vector3{0, 0.8f, 0}, ItemType::Apple, 0);
    }
    if (frame % 200 == 0) {
      // Whatever nobody took goes back to the pool.
      while (!gm.weaponItems.empty()) gm.weaponItems.at(0)->DestroyItem();
    }
    const int before = gunner.shootGunCnt;
    f.Step();
    shots += gunner.shootGunCnt - before;
  }

  FightFixture f;
  ScriptedFighter &gunner, &target, &caster, &thrower;
  int frame = 0, shots = 0, skills = 0, throws = 0;

 private:
  std::array<ScriptedFighter*, 4> all() { return {&gunner, &target, &caster, &thrower}; }

  // The pools hold what a busy fight needs at once, as the game's own pools do.
  static void FillPools() {
    ObjectPool& pool = *ObjectPool::Instance;
    std::vector<GameObject*> taken;
    auto fill = [&](const Template& t, int n) {
      for (int i = 0; i < n; ++i) taken.push_back(&pool.GetObject(t, {0, -40, 0}));
    };
    fill(*Item::TemplateFor(ItemType::Sword), 12);
    fill(*Item::TemplateFor(ItemType::Apple), 12);
    fill(FighterPrefabs::ThrownWeapon(), 8);
    fill(FighterPrefabs::Bullet(), 24);
    fill(FighterPrefabs::HitSpark(), 32);
    fill(FighterPrefabs::HpNumber(), 32);
    for (GameObject* o : taken) pool.ReleaseObject(*o);
  }

  // Every animation name each fighter can show with the weapons it holds, composed now: the
  // rarer get-hit and fall names would otherwise come up for the first time much later.
  void ComposeNames() {
    for (ScriptedFighter* c : all())
      for (ItemType held : {c->hasItemType, ItemType::None, ItemType::Sword}) {
        const ItemType keep = c->hasItemType;
        c->hasItemType = held;
        for (int level = 0; level <= 3; ++level) {
          c->get_hit_anim(level);
          c->air_get_hit_anim(level);
        }
        for (auto name : {&Character::idle_anim, &Character::run_anim, &Character::jump_1_anim,
                          &Character::jump_2_anim, &Character::jump_3_anim, &Character::jump_4_anim,
                          &Character::attack_1_anim, &Character::attack_2_anim, &Character::attack_3_anim,
                          &Character::attack_4_anim, &Character::air_kick_1_anim, &Character::air_kick_2_anim,
                          &Character::air_kick_3_anim, &Character::power_1_anim, &Character::power_2_anim,
                          &Character::power_3_anim, &Character::power_4_anim, &Character::power_5_anim,
                          &Character::high_kick_1_anim, &Character::high_kick_2_anim, &Character::high_kick_3_anim,
                          &Character::fall_1_anim, &Character::fall_2_anim, &Character::fall_3_anim,
                          &Character::fall_5_anim, &Character::die_anim})
          (c->*name)();
        c->hasItemType = keep;
      }
  }
};

void BM_FourFightersWithShotsThrowsSkillsAndPickups(benchmark::State& state) {
  static RangedFight fight;
  const int hpBefore = fight.target.currentHp;
  const int shots = fight.shots, skills = fight.skills, throws = fight.throws;
  fight.f.log.Clear();
  long long before = bench::allocations.load();
  for (auto _ : state) fight.Step();
  long long made = bench::allocations.load() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["shots"] = fight.shots - shots;
  state.counters["skills"] = fight.skills - skills;
  state.counters["throws"] = fight.throws - throws;
  state.counters["pool_growths"] = fight.f.log.CountContaining("made one more");
  state.counters["target_hp_lost"] = hpBefore - fight.target.currentHp;
  if (made != 0) state.SkipWithError("a frame with shots, throws, skills and pickups allocated after warm-up");
  if (fight.shots == shots && state.iterations() > 200) state.SkipWithError("the gunner stopped firing");
}
BENCHMARK(BM_FourFightersWithShotsThrowsSkillsAndPickups)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb::test

BENCHMARK_MAIN();
