/*
 * Checks how a fighter is dressed: the body skin and the weapon's skin are joined into one
 * combined skin, the slots return to the setup pose, and an animation is started. The weapon is
 * looked up by id in the loaded catalogue, so GameData must exist first. A recording fake checks
 * the exact calls and their order, and a small real skeleton then shows that they have the
 * intended effect.
 */
#include "progression/spin_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_loader.h"

namespace tb {
namespace {

// Records what SpinUtil asks of a skeleton.
class FakeLook final : public SkeletonLook {
 public:
  void SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts) override {
    calls.push_back("skin " + std::string(name));
    // The parts are copied into strings because the views are only sure to be valid during the
    // call.
    skinParts.assign(parts.begin(), parts.end());
  }
  void SetSlotsToSetupPose() override { calls.push_back("setup pose"); }
  void SetAnimation(std::string_view name, bool loop) override {
    // The loop flag becomes part of the recorded text, so an animation started without looping
    // would fail the comparison.
    calls.push_back(std::string(loop ? "loop " : "once ") + std::string(name));
  }
  std::vector<std::string> calls;
  std::vector<std::string> skinParts;
};

using SpinUtilTest = test::CatalogueTest;

TEST_F(SpinUtilTest, BareHandsPlayTheAskedAnimationAndWeaponsTheirOwnIdle) {
  MakeGameData();
  struct Case {
    const char* skin;
    const char* weapon;
    const char* anim;
    std::vector<std::string> parts;
    std::vector<std::string> calls;
  };
  // A weapon that is not a default one adds its skin after the body and replaces the asked
  // animation with its own idle: "wood" with "run" plays "idle_sword". An empty or unknown id
  // counts as bare hands and keeps the asked animation. An empty animation name still dresses the
  // skeleton but starts nothing, even with a gun. An empty body skin stops everything, so no call
  // is made at all.
  const Case cases[] = {
      {"Red", "default", "run", {"Red"}, {"skin character-combined", "setup pose", "loop run"}},
      {"Ninja", "", "idle", {"Ninja"}, {"skin character-combined", "setup pose", "loop idle"}},
      {"Ninja", "unknown", "walk", {"Ninja"}, {"skin character-combined", "setup pose", "loop walk"}},
      {"Ninja", "wood", "run", {"Ninja", "wood_sword"}, {"skin character-combined", "setup pose", "loop idle_sword"}},
      {"Blue", "gun", "idle", {"Blue", "ak47"}, {"skin character-combined", "setup pose", "loop idle_gun"}},
      // A default weapon other than the first still draws no weapon skin.
      {"Blue", "spare", "idle", {"Blue"}, {"skin character-combined", "setup pose", "loop idle"}},
      {"Blue", "gun", "", {"Blue", "ak47"}, {"skin character-combined", "setup pose"}},
      {"", "gun", "idle", {}, {}},
  };
  for (const auto& c : cases) {
    // A new fake for each case, so the recorded calls start out empty.
    FakeLook look;
    SpinUtil::LoadAnim(look, c.skin, c.weapon, c.anim);
    EXPECT_EQ(look.skinParts, c.parts) << c.skin << " " << c.weapon;
    EXPECT_EQ(look.calls, c.calls) << c.skin << " " << c.weapon;
  }
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// Body and weapon skins on a two-slot skeleton, with the idle animations SpinUtil picks.
const char* kDressSkeleton = R"json({
  "bones": [{"name": "root"}, {"name": "hand", "parent": "root", "x": 1}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}, {"name": "weapon", "bone": "hand", "attachment": "blade"}],
  "skins": {
    "Ninja": {"body": {"body": {"type": "circle", "radius": 1, "color": "1e293b"}}},
    "wood_sword": {"weapon": {"blade": {"type": "polygon", "points": [0, -0.1, 2, 0, 0, 0.1], "color": "a16207"}}}
  },
  "animations": {
    "run": {"bones": {"root": {"rotate": [[0, 0], [1, 10]]}}},
    "idle_sword": {"bones": {"hand": {"rotate": [[0, 0], [1, 20]]}}}
  }
})json";

TEST_F(SpinUtilTest, DressesARuntimeSkeletonInBodyAndWeapon) {
  MakeGameData();
  SkeletonLoadResult loaded = SkeletonLoader::Parse(kDressSkeleton, "dress.json");
  ASSERT_TRUE(loaded.data) << loaded.error;
  SkeletonAnimation& anim = engine.CreateObject("fighter").AddComponent<SkeletonAnimation>();
  // The component goes on using the parsed data, which therefore has to stay alive as long as it
  // does.
  anim.Initialize(*loaded.data);
  int weaponSlot = loaded.data->FindSlot("weapon");

  SpinUtil::LoadAnim(anim, "Ninja", "wood", "run");
  EXPECT_EQ(anim.skeleton().skinName(), "character-combined");
  // The slot asks for "blade", which only the wood_sword skin provides, so finding it proves that
  // the weapon skin was joined in.
  EXPECT_NE(anim.skeleton().GetAttachment(weaponSlot), nullptr);  // the blade is drawn
  EXPECT_EQ(anim.GetCurrent(0).animationName(), "idle_sword");

  SpinUtil::LoadAnim(anim, "Ninja", "default", "run");
  // The same skeleton is dressed again, so the blade from before has to go. The new combined skin
  // has no "blade", and returning the slots to the setup pose leaves this one empty.
  EXPECT_EQ(anim.skeleton().GetAttachment(weaponSlot), nullptr);  // bare hands: no weapon skin
  EXPECT_EQ(anim.GetCurrent(0).animationName(), "run");

  SkeletonAnimation& empty = engine.CreateObject("not loaded").AddComponent<SkeletonAnimation>();
  SpinUtil::LoadAnim(empty, "Ninja", "wood", "run");  // no skeleton: nothing happens
  EXPECT_FALSE(empty.valid());
  // The parsed data is a local and ends with this test, while the engine belongs to the fixture
  // and lives longer. Without the destruction and the frame that carries it out, the component
  // would be left pointing at freed data.
  engine.Destroy(anim.gameObject());  // before the skeleton data goes
  engine.RunFrames(1);
}

}  // namespace
}  // namespace tb
