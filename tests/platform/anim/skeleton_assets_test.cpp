// The shipped skeletons against what the game and its catalogues ask of them: every
// animation name a fighter composes for every weapon, the blows at "shoot" keys, the bones
// the game follows, every hat, skin and weapon skin the catalogues name, seamless loops, and
// the other skeletons' animations.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/skeleton_loader.h"
#include "platform/anim/skeleton_mesh.h"
#include "platform/anim/skeleton_player.h"
#include "platform/core/resources.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

using nlohmann::json;

// Checks the shipped skeletons by composing names from the JSON catalogues and looking them up as
// animations and skins. The fixture loads five skeletons once, before the first test, into a
// static list that the tests share and read through Get. Some tests stop at lookups and event key
// times. Others pose a skeleton or play an animation on a player, build a mesh from the result and
// judge its bounds and triangle counts, so a name that exists but draws nothing also fails.
json ReadCatalogue(const std::string& relative) {
  std::ifstream in(test::AssetDir() / relative);
  EXPECT_TRUE(in) << "missing catalogue " << relative;
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next check
  // reports with the catalogue's path instead of a parse exception. The checks are EXPECTs because
  // an ASSERT cannot be used in a function that returns a value.
  json j = json::parse(in, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << relative;
  return j;
}

// Every base name a fighter composes with its weapon's suffix (the showcase adds "walk").
const std::vector<std::string> kComposedBases = {
    "idle", "run", "walk", "jump_1", "jump_2", "jump_3", "jump_4", "attack_1", "attack_2", "attack_3", "attack_4",
    "air_kick_1", "air_kick_2", "air_kick_3", "power_1", "power_2", "power_3", "power_4", "power_5",
    "high_kick_1", "high_kick_2", "high_kick_3", "get_hit_1", "get_hit_2", "get_hit_3",
    "fall_1", "fall_2", "fall_3", "fall_5", "die"};
const std::vector<std::string> kPlainNames = {"skill_active", "skill_kame_1", "skill_kame_2", "skill_rasengan_1",
                                              "skill_rasengan_2", "throw"};

class SkeletonAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Resources::SetRoot(test::AssetDir());
    // An ASSERT leaves this function at the first skeleton that fails to load, so the names after
    // it never reach the list.
    for (const char* name : {"fighter", "hat", "bullet", "chest", "ready"}) {
      auto r = SkeletonLoader::LoadAsset(std::string("skeletons/") + name + ".json");
      ASSERT_TRUE(r.data) << r.error;
      loaded().push_back(std::move(r.data));
    }
  }
  // The list holds pointers, so references handed out by Get stay valid when the vector grows.
  static std::vector<std::unique_ptr<SkeletonData>>& loaded() {
    static std::vector<std::unique_ptr<SkeletonData>> all;
    return all;
  }
  static const SkeletonData& Get(const std::string& name) {
    for (auto& d : loaded())
      if (d->name() == name) return *d;
    // A reference must be returned even for an unknown name, so the test is marked as failed and
    // goes on with the first skeleton loaded. That needs a list with at least one entry.
    ADD_FAILURE() << "no skeleton " << name;
    return *loaded().front();
  }
  static const SkeletonData& fighter() { return Get("fighter"); }

  // Bare hands and every weapon suffix of the catalogue.
  static std::vector<std::string> Suffixes() {
    // The empty suffix stands for bare hands. Weapons without an "idleAnim" also give an empty
    // string, and the set merges these and all repeats, so each suffix is tried once however many
    // weapons share it.
    std::set<std::string> s{""};
    for (const auto& w : ReadCatalogue("data/weapons.json")) s.insert(w.value("idleAnim", ""));
    return {s.begin(), s.end()};
  }
  // Counts the keys whose event index matches "shoot". Times are appended to the caller's vector
  // without clearing it, so a caller passes a fresh one for each animation.
  static int ShootKeys(const Animation& a, const SkeletonData& d, std::vector<float>* times = nullptr) {
    int shoot = d.FindEvent("shoot"), n = 0;
    for (const auto& e : a.events())
      if (e.event == shoot) {
        ++n;
        if (times) times->push_back(e.time);
      }
    return n;
  }
};

TEST_F(SkeletonAssets, EveryComposedNameExistsForBareHandsAndEveryWeapon) {
  auto suffixes = Suffixes();
  EXPECT_GE(suffixes.size(), 4u);  // bare hands, swords, guns, gloves
  // Missing names are gathered first and checked once, so a single failure lists them all.
  std::vector<std::string> missing;
  for (const auto& suffix : suffixes)
    for (const auto& base : kComposedBases)
      if (!fighter().FindAnimation(base + suffix)) missing.push_back(base + suffix);
  for (const auto& name : kPlainNames)
    if (!fighter().FindAnimation(name)) missing.push_back(name);
  EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
}

TEST_F(SkeletonAssets, BlowsShotsThrowsAndSkillsLandAtShootKeys) {
  std::vector<std::string> names = {"throw"};
  for (const auto& suffix : Suffixes())
    for (const char* base : {"attack_1", "attack_2", "attack_3", "attack_4", "power_4", "power_5"})
      names.push_back(base + suffix);
  // The air attack fires a gun or cuts with a blade as it starts; bare hands and gloves hit
  // on the dive's contact and the landing instead, so a key there would add a light attack.
  names.push_back("air_kick_1_gun");
  names.push_back("air_kick_1_sword");
  for (const char* name : {"air_kick_1", "air_kick_1_punch"}) {
    const Animation* a = fighter().FindAnimation(name);
    ASSERT_TRUE(a) << name;
    EXPECT_EQ(ShootKeys(*a, fighter()), 0) << name;
  }
  for (const auto& name : names) {
    const Animation* a = fighter().FindAnimation(name);
    ASSERT_TRUE(a) << name;
    std::vector<float> times;
    EXPECT_GE(ShootKeys(*a, fighter(), &times), 1) << name;
    // The comparison is strict: a key exactly at the duration fails too.
    for (float t : times) EXPECT_LT(t, a->duration()) << name << ": the blow must land before the end";
  }
  for (const char* name : {"skill_kame_2", "skill_rasengan_2"})
    EXPECT_GE(ShootKeys(*fighter().FindAnimation(name), fighter()), 3) << name << " strikes several times";
  // A gun keeps firing while its continuous fire loops.
  EXPECT_GE(ShootKeys(*fighter().FindAnimation("attack_2_gun"), fighter()), 1);
}

TEST_F(SkeletonAssets, SwordBlowsOfOneAnimationAreFarEnoughApartToAllCount) {
  // The game drops a sword animation's blow that follows the one before within 0.25 s of
  // play; fighters play their files at twice their speed.
  constexpr float kFighterRate = 2;
  // Spacing is measured in file time and halved to get play time. Keys 0.6 s apart are 0.3 s apart
  // in play and pass, while keys 0.5 s apart come to exactly 0.25 s and fail. Animations with no
  // key or just one have no pair to compare.
  for (const auto& anim : fighter().animations()) {
    if (anim->name().find("sword") == std::string::npos) continue;
    std::vector<float> times;
    ShootKeys(*anim, fighter(), &times);
    for (size_t i = 1; i < times.size(); ++i)
      EXPECT_GT((times[i] - times[i - 1]) / kFighterRate, 0.25f) << anim->name();
  }
}

TEST_F(SkeletonAssets, FighterHasTheBonesTheGameFollows) {
  for (const char* bone : {"hat_tip", "hp_tip", "gun_tip2", "gun_tip3", "gun_tip4", "gun_tip5"})
    EXPECT_GE(fighter().FindBone(bone), 0) << bone;
  // The plate floats above the hat, and the hat sits on top of the head.
  Skeleton s(fighter());
  // No animation has been applied, so these are the bones' heights on a newly made skeleton.
  Vector2 hat = s.BoneWorldPosition(s.FindBone("hat_tip")), hp = s.BoneWorldPosition(s.FindBone("hp_tip"));
  EXPECT_GT(hat.y, 1.8f);
  EXPECT_GT(hp.y, hat.y + 0.3f);
}

TEST_F(SkeletonAssets, EveryCatalogueSkinExistsAndEveryDressDrawsAStandingFighter) {
  std::vector<std::string> bodies, weapons;
  for (const auto& c : ReadCatalogue("data/Color/colors.json")) bodies.push_back(c.at("skinColor"));
  for (const auto& s : ReadCatalogue("data/Skin/skins.json")) bodies.push_back(s.at("name"));
  // Weapons with a missing or empty "SkinName" are left out, which is why this key is read with a
  // default first. The body catalogues use at(), which throws if an entry lacks its key.
  for (const auto& w : ReadCatalogue("data/weapons.json"))
    if (!w.value("SkinName", "").empty()) weapons.push_back(w.at("SkinName"));
  // These counts are exact, so adding or removing a catalogue entry means changing them here as
  // well.
  EXPECT_EQ(bodies.size(), 16u);
  EXPECT_EQ(weapons.size(), 14u);
  for (const auto& name : bodies) EXPECT_TRUE(fighter().FindSkin(name)) << "body skin " << name;
  for (const auto& name : weapons) EXPECT_TRUE(fighter().FindSkin(name)) << "weapon skin " << name;
  EXPECT_TRUE(fighter().FindSkin("Jinx"));  // the online reward's showcase

  SkeletonPlayer p(fighter());
  SkeletonMesh mesh;
  // Dresses the shared player, poses it and builds its mesh, in that order, because the mesh is
  // made from the skin and pose of the moment. The weapon comes after the body since later parts
  // win, and with no weapon the span covers the body alone, so no skin with an empty name is asked
  // for. Advancing by 0 poses the new animation without moving time on. The caller can read the
  // triangle count of this dress from the mesh until the next call.
  auto dress = [&](const std::string& body, const std::string& weapon, const std::string& anim) {
    std::string_view parts[2] = {body, weapon};
    p.skeleton.SetCombinedSkin("character-combined", std::span<const std::string_view>(parts, weapon.empty() ? 1 : 2));
    p.state.SetAnimation(0, anim, true);
    p.Advance(0);
    mesh.Build(p.skeleton, {}, Color::White(), 100);
    return mesh.bounds();
  };
  // Bare hands must stay first: that pass sets the triangle count which the three armed passes
  // have to exceed. Placed later, the comparisons before it would be against 0.
  const std::vector<std::pair<std::string, std::string>> held = {
      {"", ""}, {"steel_sword", "_sword"}, {"ak47", "_gun"}, {"blue_gloves", "_punch"}};
  for (const auto& body : bodies) {
    size_t bare = 0;
    for (const auto& [weapon, suffix] : held) {
      Rect b = dress(body, weapon, "idle" + suffix);
      // The lower edge of the bounds is where the feet are, so it must lie within 0.06 of the
      // ground at y = 0.
      EXPECT_NEAR(b.y, 0, 0.06f) << body << "+" << weapon << ": feet on the ground";
      EXPECT_GT(b.yMax(), 2.0f) << body << "+" << weapon;
      EXPECT_LT(b.yMax(), 3.0f) << body << "+" << weapon;
      if (weapon.empty()) bare = mesh.triangleCount();
      else EXPECT_GT(mesh.triangleCount(), bare) << body << " + " << weapon << " draws the weapon too";
    }
  }
  for (const auto& weapon : weapons) {
    // The comma operator dresses the fighter first and then yields the triangle count. Both sides
    // use the same body and the same "idle" animation, so the only difference in the request is
    // the weapon skin.
    size_t before = (dress("Red", "", "idle"), mesh.triangleCount());
    EXPECT_GT((dress("Red", weapon, "idle"), mesh.triangleCount()), before) << weapon;
  }
}

TEST_F(SkeletonAssets, LoopingAnimationsEndInThePoseTheyStartIn) {
  std::vector<std::string> loops = {"attack_2_gun"};
  for (const auto& suffix : Suffixes())
    for (const char* base : {"idle", "run", "walk", "jump_2", "jump_4", "fall_2", "die", "power_3", "high_kick_2",
                             "air_kick_2"})
      loops.push_back(base + suffix);
  Skeleton s(fighter());
  Pose start = s.setupPose(), end = s.setupPose();
  for (const auto& name : loops) {
    const Animation* a = fighter().FindAnimation(name);
    ASSERT_TRUE(a) << name;
    // Both poses are reused for every animation and start again from the setup pose, so nothing an
    // earlier animation set can leak into this comparison.
    start = s.setupPose();
    end = s.setupPose();
    a->Apply(s.setupPose(), start, 0);
    a->Apply(s.setupPose(), end, a->duration());
    for (size_t b = 0; b < start.bones.size(); ++b) {
      // Rotations are compared as angles on a circle, so a bone that makes full turns still counts
      // as seamless. A difference of 360 gives a turn of 0, and one of 359.995 gives min(359.995,
      // 0.005) = 0.005, which passes.
      float turn = std::fmod(std::fabs(end.bones[b].rotation - start.bones[b].rotation), 360.0f);
      EXPECT_LT(std::min(turn, 360 - turn), 0.01f) << name << " bone " << fighter().bones()[b].name;
      EXPECT_NEAR(end.bones[b].x, start.bones[b].x, 1e-3f) << name;
      EXPECT_NEAR(end.bones[b].y, start.bones[b].y, 1e-3f) << name;
    }
  }
}

TEST_F(SkeletonAssets, EveryCatalogueHatHasItsAnimationAndDrawsIt) {
  const SkeletonData& hat = Get("hat");
  auto hats = ReadCatalogue("data/Hat/hats.json");
  EXPECT_GE(hats.size(), 21u);
  SkeletonPlayer p(hat);
  SkeletonMesh mesh;
  for (const auto& h : hats) {
    int id = h.at("id");
    char name[8];
    // Hat animations are named by the id padded to two digits: id 7 looks for "07" and id 21 for
    // "21".
    std::snprintf(name, sizeof name, "%02d", id);
    ASSERT_TRUE(hat.FindAnimation(name)) << "hat " << id;
    p.state.SetAnimation(0, name, true);
    // The animation is moved on by 0.1 s so that the mesh is built from a pose within it, not from
    // the hat shown before.
    p.Advance(0.1f);
    mesh.Build(p.skeleton, {}, Color::White(), 100);
    EXPECT_GT(mesh.triangleCount(), 4u) << "hat " << name << " shows nothing";
  }
}

TEST_F(SkeletonAssets, BulletChestAndBannerHaveTheirAnimations) {
  const SkeletonData& bullet = Get("bullet");
  EXPECT_TRUE(bullet.FindAnimation("gun_shoot_2"));
  EXPECT_TRUE(bullet.FindAnimation("gun_shoot_3"));

  const SkeletonData& chest = Get("chest");
  ASSERT_TRUE(chest.FindAnimation("idle") && chest.FindAnimation("open"));
  int open = chest.FindEvent("open");
  // The event must be declared before its index is compared below, or a negative index could be
  // taken for a real one.
  ASSERT_GE(open, 0);
  const auto& keys = chest.FindAnimation("open")->events();
  // Exactly one key is required, so one play of the animation up to its end has a single opening
  // moment.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].event, open);

  const Animation* ready = Get("ready").FindAnimation("ready");
  ASSERT_TRUE(ready);
  EXPECT_GT(ready->duration(), 1.0f);
  EXPECT_LT(ready->duration(), 3.0f);
}

}  // namespace
}  // namespace tb
