// The skeleton viewer: what a selection dresses and plays, and stepping through skins,
// weapons, animations and hats with the keyboard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/viewer_scene.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/core/log.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() : input(engine.AddSystem<InputSystem>()) {
    Resources::SetRoot(test::AssetDir());
    engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>());
    viewer = BuildViewerScene(engine, {});
    engine.RunFrames(1);
  }
  void Press(KeyCode key) {
    input.InjectKey(key, true);
    engine.RunFrames(1);
    input.InjectKey(key, false);
    engine.RunFrames(1);
  }
  // Whether the worn skin draws something in the weapon slot (a blade, a gun).
  bool HoldsWeapon() const {
    const Skeleton& s = viewer->fighter().skeleton();
    int slot = s.data().FindSlot("weapon");
    return s.GetAttachment(slot, s.data().FindAttachmentName("weapon")) != nullptr;
  }

  Engine engine;
  InputSystem& input;
  SkeletonViewer* viewer = nullptr;
};

TEST_F(ViewerTest, ASelectionDressesTheFighterAndPlaysTheWeaponsVersion) {
  std::string error;
  ASSERT_TRUE(viewer->Select({"Jinx", "diamond_sword", "attack_1", 5}, &error)) << error;
  EXPECT_EQ(viewer->animation(), "attack_1_sword");
  EXPECT_EQ(viewer->fighter().GetCurrent().animationName(), "attack_1_sword");
  EXPECT_EQ(viewer->fighter().skeleton().skinName(), "character-combined");
  EXPECT_TRUE(HoldsWeapon());
  // A catalogue weapon id works as well as its skin name; a full name is played as given.
  ASSERT_TRUE(viewer->Select({"Red", "sword", "run_sword", -1}, &error)) << error;
  EXPECT_EQ(viewer->weapon().skin, "steel_sword");
  EXPECT_EQ(viewer->animation(), "run_sword");

  struct Bad {
    ViewerSelection s;
    const char* says;
  } bad[] = {{{"Green", "", "idle", -1}, "no skin 'Green'"},
             {{"Red", "bazooka", "idle", -1}, "no weapon 'bazooka'"},
             {{"Red", "", "moonwalk", -1}, "no animation 'moonwalk'"},
             {{"Red", "", "idle", 99}, "no hat 99"}};
  for (const auto& b : bad) {
    EXPECT_FALSE(viewer->Select(b.s, &error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
  EXPECT_EQ(viewer->animation(), "run_sword");  // a refused selection changes nothing
}

TEST_F(ViewerTest, KeysStepThroughAnimationsWeaponsSkinsAndHats) {
  ASSERT_TRUE(viewer->Select({"Blue", "", "idle", -1}));
  Press(KeyCode::RightArrow);
  EXPECT_EQ(viewer->animation(), "walk");
  Press(KeyCode::LeftArrow);
  Press(KeyCode::LeftArrow);  // round to the end of the list
  EXPECT_EQ(viewer->animation(), viewer->animations().back());
  Press(KeyCode::RightArrow);
  EXPECT_EQ(viewer->animation(), "idle");

  // A new weapon keeps the move, in that weapon's version, and shows the weapon.
  Press(KeyCode::E);
  EXPECT_EQ(viewer->weapon().id, "wood_sword");
  EXPECT_EQ(viewer->animation(), "idle_sword");
  EXPECT_EQ(viewer->fighter().GetCurrent().animationName(), "idle_sword");
  EXPECT_TRUE(HoldsWeapon());
  Press(KeyCode::Q);
  EXPECT_EQ(viewer->animation(), "idle");
  EXPECT_FALSE(HoldsWeapon());

  std::string first = viewer->skin();
  Press(KeyCode::DownArrow);
  EXPECT_NE(viewer->skin(), first);
  Press(KeyCode::UpArrow);
  EXPECT_EQ(viewer->skin(), first);

  // The hat appears and sits on the fighter's hat bone.
  EXPECT_EQ(viewer->hat(), -1);
  Press(KeyCode::H);
  EXPECT_EQ(viewer->hat(), 0);
  GameObject* hat = engine.Find("hat");
  ASSERT_TRUE(hat);
  Vector3 tip;
  ASSERT_TRUE(viewer->fighter().TryGetBoneWorldPosition("hat_tip", tip));
  EXPECT_NEAR(hat->transform().position().x, tip.x, 1e-3f);
  EXPECT_NEAR(hat->transform().position().y, tip.y, 1e-3f);
  Press(KeyCode::G);
  EXPECT_EQ(viewer->hat(), -1);
  EXPECT_EQ(engine.Find("hat"), nullptr);  // hidden
}

TEST_F(ViewerTest, SpacePausesAndTabStepsOneFrame) {
  ASSERT_TRUE(viewer->Select({"Blue", "", "run", -1}));
  Press(KeyCode::Space);
  ASSERT_TRUE(viewer->paused());
  float t = viewer->fighter().GetCurrent().trackTime();
  engine.RunFrames(10);
  EXPECT_EQ(viewer->fighter().GetCurrent().trackTime(), t);
  Press(KeyCode::Tab);  // one frame of play: 1/60 s at the fighters' rate of 2
  EXPECT_NEAR(viewer->fighter().GetCurrent().trackTime(), t + 2.0f / 60, 1e-4f);
  Press(KeyCode::Space);
  engine.RunFrames(6);
  EXPECT_GT(viewer->fighter().GetCurrent().trackTime(), t + 0.1f);
}

TEST(ViewerChoicesTest, BrokenCatalogueEntriesAreSkippedWithOneLineEach) {
  test::TempDir dir;
  auto write = [&](const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir / path).parent_path());
    std::ofstream(dir / path) << text;
  };
  write("data/Color/colors.json", R"([{"skinColor": 5}, {"skinColor": "Red"}, 3])");
  // Nested far deeper than a recursive copy of the document survives.
  write("data/Skin/skins.json", "[" + std::string(200'000, '[') + std::string(200'000, ']') + "]");
  write("data/weapons.json", R"([{"SkinName": ["ak47"]}, {"SkinName": "ak47", "id": 9, "idleAnim": "_gun"},
                                  {"SkinName": "laser", "id": "laser"}])");
  Skeletons::ClearCache();
  Resources::SetRoot(dir.path());
  LogCapture log;
  ViewerChoices c = ViewerChoices::Load();
  Resources::SetRoot(test::AssetDir());
  Skeletons::ClearCache();

  EXPECT_EQ(c.skins, std::vector<std::string>{"Red"});
  ASSERT_EQ(c.weapons.size(), 3u);
  EXPECT_EQ(c.weapons[1].id, "ak47");  // its id was no text: known by its skin
  EXPECT_EQ(c.weapons[1].suffix, "_gun");
  EXPECT_EQ(c.weapons[2].id, "laser");
  EXPECT_EQ(log.CountContaining("data/Color/colors.json entry 1: \"skinColor\" is not a text"), 1);
  EXPECT_EQ(log.CountContaining("data/Color/colors.json entry 3 is not a record"), 1);
  EXPECT_EQ(log.CountContaining("data/Skin/skins.json entry 1 is not a record"), 1);
  EXPECT_EQ(log.CountContaining("data/weapons.json entry 1: \"SkinName\" is not a text"), 1);
  EXPECT_EQ(log.CountContaining("data/weapons.json entry 2: \"id\" is not a text"), 1);
  EXPECT_EQ(log.CountContaining("Viewer: "), 5);
}

}  // namespace
}  // namespace tb
