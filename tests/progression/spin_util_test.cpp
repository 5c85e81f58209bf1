#include "progression/spin_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"

namespace tb {
namespace {

// Records what SpinUtil asks of a skeleton.
class FakeLook final : public SkeletonLook {
 public:
  void SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts) override {
    calls.push_back("skin " + std::string(name));
    skinParts.assign(parts.begin(), parts.end());
  }
  void SetSlotsToSetupPose() override { calls.push_back("setup pose"); }
  void SetAnimation(std::string_view name, bool loop) override {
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
    FakeLook look;
    SpinUtil::LoadAnim(look, c.skin, c.weapon, c.anim);
    EXPECT_EQ(look.skinParts, c.parts) << c.skin << " " << c.weapon;
    EXPECT_EQ(look.calls, c.calls) << c.skin << " " << c.weapon;
  }
}

}  // namespace
}  // namespace tb
