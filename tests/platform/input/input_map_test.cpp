// Binding the game's actions again: what a new key does, and what the old one's owner gets.

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_map.h"
#include "platform/input/input_system.h"

namespace tb {
namespace {

using K = KeyCode;
using G = GamepadButton;

class InputMapTest : public ::testing::Test {
 protected:
  InputMapTest() : input(engine.AddSystem<InputSystem>()) {}
  void Press(K key) {
    input.InjectKey(key, true);
    engine.RunFrames(1);
  }
  void Release(K key) {
    input.InjectKey(key, false);
    engine.RunFrames(1);
  }
  Engine engine;
  InputSystem& input;
};

TEST_F(InputMapTest, ARemappedKeyDrivesTheButtonAndTheAxisTheDefaultOneDid) {
  InputMap& map = input.map();
  ASSERT_TRUE(map.BindKey("Attack", 0, K::L).changed);
  ASSERT_TRUE(map.BindKey("MoveLeft", 0, K::Z).changed);
  Press(K::L);
  EXPECT_TRUE(Input::GetButtonDown("Attack"));
  EXPECT_TRUE(Input::GetButton("Attack"));
  Release(K::L);
  EXPECT_TRUE(Input::GetButtonUp("Attack"));
  Press(K::J);  // the old key is free now
  EXPECT_FALSE(Input::GetButton("Attack"));
  Release(K::J);
  Press(K::Z);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  Release(K::Z);
  Press(K::A);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  Release(K::A);
  // The second key of the move stays where it was.
  Press(K::LeftArrow);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
}

TEST_F(InputMapTest, ARemappedPadButtonDrivesTheButton) {
  input.map().BindPad("Jump", G::RightStick);
  input.InjectGamepadButton(0, G::RightStick, true);
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  input.InjectGamepadButton(0, G::RightStick, false);
  input.InjectGamepadButton(0, G::South, true);
  engine.RunFrames(1);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButton("Submit"));  // the screens keep their own
}

TEST(InputMapRebindTest, AKeyOrButtonTakenFromAnotherActionSwapsTheTwo) {
  struct Case {
    const char* action;
    int slot;
    K key;
    const char* other;
    std::vector<K> mine, theirs;
    K gave;
  } cases[] = {
      {"Attack", 0, K::K, "Throw", {K::K}, {K::J}, K::J},
      {"MoveLeft", 0, K::D, "MoveRight", {K::D, K::LeftArrow}, {K::A, K::RightArrow}, K::A},
      // An empty slot has nothing to give: the other action just loses the key it had two of.
      {"Attack", 1, K::W, "Jump", {K::J, K::W}, {K::Space, K::UpArrow}, K::None},
      // Within one action the slots change places.
      {"Jump", 0, K::UpArrow, "", {K::UpArrow, K::W, K::Space}, {}, K::None},
  };
  for (const auto& c : cases) {
    InputMap map = InputMap::Default();
    const Rebinding r = map.BindKey(c.action, c.slot, c.key);
    EXPECT_TRUE(r.changed) << c.action;
    EXPECT_EQ(r.swappedWith, c.other) << c.action;
    EXPECT_EQ(r.gaveKey, c.gave) << c.action;
    EXPECT_EQ(map.KeysOf(c.action), c.mine) << c.action;
    if (*c.other) {
      EXPECT_EQ(map.KeysOf(c.other), c.theirs) << c.action;
    }
  }

  InputMap map = InputMap::Default();
  const Rebinding r = map.BindPad("Jump", G::West);
  EXPECT_EQ(r.swappedWith, "Attack");
  EXPECT_EQ(map.PadOf("Jump"), G::West);
  EXPECT_EQ(map.PadOf("Attack"), G::South);
  EXPECT_EQ(map.PadOf("MoveLeft"), G::DpadLeft);
}

TEST(InputMapRebindTest, ReservedKeysTheLastKeyAndUnknownActionsAreRefused) {
  InputMap map = InputMap::Default();
  EXPECT_FALSE(map.BindKey("Attack", 0, K::Escape).changed);
  EXPECT_FALSE(map.BindKey("Attack", 0, K::F11).changed);
  EXPECT_FALSE(map.BindPad("Attack", G::Start).changed);
  EXPECT_FALSE(map.BindKey("Attack", 0, K::None).changed);  // its only key
  EXPECT_FALSE(map.BindKey("Submit", 0, K::L).changed);     // a screen's key
  EXPECT_FALSE(map.BindKey("Attack", 3, K::L).changed);     // past the slots
  // Throw's only key cannot be taken into an empty slot: Throw would have none left.
  EXPECT_FALSE(map.BindKey("Attack", 1, K::K).changed);
  EXPECT_EQ(map.KeysOf("Throw"), std::vector<K>{K::K});
  // A slot of an action with more keys clears.
  EXPECT_TRUE(map.BindKey("Jump", 1, K::None).changed);
  EXPECT_EQ(map.KeysOf("Jump"), (std::vector<K>{K::Space, K::UpArrow}));
}

TEST(InputMapRebindTest, BindingsRoundTripThroughTheSettingsAndABadFileCannotDoubleAKey) {
  InputMap edited = InputMap::Default();
  edited.BindKey("Attack", 0, K::K);  // swaps with Throw
  edited.BindPad("Skill1", G::East);
  const nlohmann::json doc = edited.ActionsJson();
  EXPECT_EQ(doc.size(), 3u);  // Attack, Throw, Skill1: the others are as they come
  InputMap loaded = InputMap::Default();
  loaded.ApplyActionsJson(doc);
  for (const RemapAction& a : InputMap::RemappableActions()) {
    EXPECT_EQ(loaded.KeysOf(a.id), edited.KeysOf(a.id)) << a.id;
    EXPECT_EQ(loaded.PadOf(a.id), edited.PadOf(a.id)) << a.id;
  }
  loaded.ResetActions();
  EXPECT_TRUE(loaded.ActionsJson().empty());

  // Hand-edited: J twice, a key that does not exist, Escape.
  InputMap bad = InputMap::Default();
  bad.ApplyActionsJson(nlohmann::json::parse(
      R"({"Attack": {"keys": ["J", "L", "NoSuchKey", "Escape"]}, "Skill1": {"keys": ["J"]}, "Nope": {}})"));
  EXPECT_EQ(bad.KeysOf("Attack"), (std::vector<K>{K::J, K::L}));
  EXPECT_EQ(bad.KeysOf("Skill1"), std::vector<K>{K::Alpha1});  // nothing left of its own: its default
  // Taking Throw's only key would leave it with none: the defaults, all of them.
  LogCapture log;
  bad.ApplyActionsJson(nlohmann::json::parse(R"({"Attack": {"keys": ["K"]}})"));
  EXPECT_EQ(bad.KeysOf("Attack"), std::vector<K>{K::J});
  EXPECT_EQ(bad.KeysOf("Throw"), std::vector<K>{K::K});
  EXPECT_EQ(log.CountContaining("leave Throw without a key"), 1);
}

}  // namespace
}  // namespace tb
