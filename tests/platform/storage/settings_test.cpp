/*
 * Exercises the settings file from both ends: Settings looks values up by key with a fallback,
 * while SettingsStore loads settings.json into a PlayerSettings, applies edits through Change and
 * writes the file back. The tests put a settings.json in a temporary folder, act on it, then
 * reopen it or parse it raw with ReadJson to see what reached the disk. LogCapture counts what is
 * reported while it exists, so its place relative to a load or a save decides what a test counts.
 */
#include "platform/storage/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// The fallback covers a wrong type as well as an absent key, and nothing is converted: "n" holds
// the text "7", so GetNumber returns the 10 passed in, and "timeout" holds 4.5, so GetString
// returns "d".
TEST(SettingsTest, ValuesOfTheWrongTypeOrMissingGiveTheDefault) {
  Settings s = Settings::FromJson(R"({"remoteConfigUrl": "http://x/c", "timeout": 4.5, "flag": true, "n": "7"})", "test");
  EXPECT_EQ(s.GetString("remoteConfigUrl"), "http://x/c");
  EXPECT_EQ(s.GetNumber("timeout", 10), 4.5);
  EXPECT_TRUE(s.GetBool("flag", false));
  EXPECT_EQ(s.GetNumber("n", 10), 10);  // text is not a number
  EXPECT_EQ(s.GetString("timeout", "d"), "d");
  EXPECT_EQ(s.GetString("missing", "d"), "d");
}

TEST(SettingsTest, AMissingFileIsQuietAndABrokenOneIsReportedOnce) {
  test::TempDir dir;
  // One capture spans both loads. The error count must still be 0 after the absent file, so the
  // single message found at the end belongs to the broken one.
  LogCapture log;
  EXPECT_EQ(Settings::Load(dir.path()).GetString("remoteConfigUrl", "none"), "none");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The stream is a temporary destroyed at the semicolon, so the text is flushed and the file
  // closed before Load opens it.
  std::ofstream(dir / "settings.json") << "{ not json";
  EXPECT_EQ(Settings::Load(dir.path()).GetString("remoteConfigUrl", "none"), "none");
  EXPECT_EQ(log.CountContaining("settings.json is not a JSON object"), 1);
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions turned off, text that does not parse gives a discarded value instead of
  // throwing. is_object() is false for it, which the damaged-file test relies on.
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(SettingsStoreTest, TheNewestChoicesSurviveARestart) {
  test::TempDir dir;
  {
    SettingsStore store(dir.path());
    store.Change([](PlayerSettings& p) {
      p.musicVolume = 0.25f;
      p.fullScreen = true;
      p.frameCap = 144;
      p.clockInSeconds = true;
      // A two-element list that starts with a string becomes a key and its value, while {"L"}
      // becomes an array of one, which is why the check after the restart reads ["keys"][0].
      p.bindings = {{"Attack", {{"keys", {"L"}}, {"pad", "West"}}}};
    });
    // Sets one field only, so the checks after the restart also show that a second save keeps what
    // the first one set.
    store.Change([](PlayerSettings& p) { p.effectsVolume = 0.5f; });
  }
  // A save goes through this temporary name, and a finished one must not leave it behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
  SettingsStore again(dir.path());
  const PlayerSettings& p = again.player();
  EXPECT_FLOAT_EQ(p.musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(p.effectsVolume, 0.5f);
  EXPECT_TRUE(p.fullScreen);
  EXPECT_EQ(p.frameCap, 144);
  EXPECT_TRUE(p.clockInSeconds);
  EXPECT_EQ(p.bindings["Attack"]["keys"][0], "L");
}

TEST(SettingsStoreTest, APackagersKeysSurviveThePlayersSaves) {
  test::TempDir dir;
  std::ofstream(dir / "settings.json")
      << R"({"remoteConfigUrl": "https://tuning.example/c", "adsFill": false, "someFutureKey": {"a": [1, 2]}})";
  {
    SettingsStore store(dir.path());
    store.Change([](PlayerSettings& p) { p.showFps = true; });
  }
  const nlohmann::json doc = ReadJson(dir / "settings.json");
  EXPECT_EQ(doc["remoteConfigUrl"], "https://tuning.example/c");
  EXPECT_EQ(doc["adsFill"], false);
  EXPECT_EQ(doc["someFutureKey"]["a"][1], 2);
  EXPECT_EQ(doc["showFps"], true);
  // Read back the way the services read them.
  EXPECT_EQ(Settings::Load(dir.path()).GetString("remoteConfigUrl"), "https://tuning.example/c");
}

TEST(SettingsStoreTest, ADamagedFileFallsBackToDefaultsKeepsWhatItCouldReadAndIsWrittenSound) {
  struct Case {
    const char* text;
    const char* keptUrl;  // the packager key read before the fault, or null
  } cases[] = {
      // Cut short in the middle of the player's values.
      {R"({"remoteConfigUrl": "https://t.example/c", "musicVolume": 0.2, "bindings": {"Jump": {"keys": ["Spa)",
       "https://t.example/c"},
      {"\x01garbage", nullptr},
      {R"(["an", "array"])", nullptr},
  };
  // Nested deeper than any setting: it would be written back as deep.
  const std::string deep = R"({"remoteConfigUrl": "https://t.example/c", "x": )" + std::string(200, '[') +
                           std::string(200, ']') + "}";
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // This text is valid JSON and is refused for its depth alone. The key ahead of the nesting is
  // kept, "x" is dropped. The pointer stays good because deep outlives the loop.
  all.push_back({deep.c_str(), "https://t.example/c"});
  for (const auto& c : all) {
    test::TempDir dir;
    std::ofstream(dir / "settings.json") << c.text;
    // Declared before the store because the store's constructor does the loading and reports the
    // fault.
    LogCapture log;
    SettingsStore store(dir.path());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.text;
    EXPECT_EQ(log.CountContaining("settings.json is not a JSON object"), 1) << c.text;
    // The player's values are the defaults, even those read before the fault.
    EXPECT_EQ(store.player(), PlayerSettings{}) << c.text;
    EXPECT_EQ(store.file().GetString("remoteConfigUrl", "none"), c.keptUrl ? c.keptUrl : "none");
    // No Change has been made yet, so it is the constructor that replaced the damaged file.
    const nlohmann::json doc = ReadJson(dir / "settings.json");
    ASSERT_TRUE(doc.is_object()) << c.text;
    // The first case's text had 0.2 here, so 1.0 shows that the default went to the disk and not
    // just into memory.
    EXPECT_FLOAT_EQ(doc["musicVolume"].get<float>(), 1.0f);
    EXPECT_EQ(doc.contains("remoteConfigUrl"), c.keptUrl != nullptr);
    EXPECT_FALSE(doc.contains("x"));
    // And the rewritten file reads quietly next time.
    log.Clear();
    SettingsStore again(dir.path());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

TEST(SettingsStoreTest, AWriteThatFailsIsReportedAndTheChangeHoldsForTheRun) {
  test::TempDir dir;
  std::ofstream(dir / "settings.json") << R"({"musicVolume": 0.5})";
  // A folder in the way of the new file (not empty: it stays).
  std::filesystem::create_directory(dir / "settings.json.tmp");
  std::ofstream(dir / "settings.json.tmp" / "keep") << "x";
  SettingsStore store(dir.path());
  // Starts after the load, so it counts only what the two failing saves report: one message for
  // both, which keeps a dragged slider from filling the log.
  LogCapture log;
  store.Change([](PlayerSettings& p) { p.musicVolume = 0.25f; });
  store.Change([](PlayerSettings& p) { p.musicVolume = 0.3f; });  // a slider dragged on
  EXPECT_EQ(log.CountContaining("cannot write"), 1);
  EXPECT_FLOAT_EQ(store.player().musicVolume, 0.3f);
  EXPECT_FLOAT_EQ(ReadJson(dir / "settings.json")["musicVolume"].get<float>(), 0.5f);  // the old file, whole
}

// Numbers outside a range are clamped, so a volume of 7 reads as 1 and one of -1 as 0. A wrong
// type gives the default instead: the text "lots" reads as a shake of 1, and the number 1 is not
// taken as true for fullScreen.
TEST(SettingsStoreTest, ValuesOutOfRangeOrOfTheWrongTypeReadAsTheNearestBoundOrTheDefault) {
  const PlayerSettings p = PlayerSettings::FromJson(nlohmann::json::parse(R"({
    "musicVolume": 7, "effectsVolume": -1, "uiScale": 3, "screenShake": "lots",
    "windowWidth": 10, "windowHeight": 100000, "frameCap": 75, "fullScreen": 1, "clock": "minutes"
  })"));
  EXPECT_FLOAT_EQ(p.musicVolume, 1);
  EXPECT_FLOAT_EQ(p.effectsVolume, 0);
  EXPECT_FLOAT_EQ(p.uiScale, PlayerSettings::kMaxUiScale);
  EXPECT_FLOAT_EQ(p.screenShake, 1);
  EXPECT_EQ(p.windowWidth, PlayerSettings::kMinWindowWidth);
  EXPECT_EQ(p.windowHeight, PlayerSettings::kMaxWindowSide);
  EXPECT_EQ(p.frameCap, 0);  // not a cap on offer: vsync
  EXPECT_FALSE(p.fullScreen);
  EXPECT_FALSE(p.clockInSeconds);
}

TEST(SettingsStoreTest, ListenersHearEachRealChangeAndAReadOnlyStoreWritesNothing) {
  test::TempDir dir;
  std::ofstream(dir / "settings.json") << R"({"musicVolume": 0.5})";
  SettingsStore store(dir.path(), /*writable=*/false);
  std::vector<float> heard;
  const int id = store.Listen([&](const PlayerSettings& p) { heard.push_back(p.musicVolume); });
  store.Change([](PlayerSettings& p) { p.musicVolume = 0.5f; });  // no change
  store.Change([](PlayerSettings& p) { p.musicVolume = 0.75f; });
  store.Unlisten(id);
  store.Change([](PlayerSettings& p) { p.musicVolume = 0.1f; });
  // A single 0.5 is expected, so Listen and the Change to the value already held may make just one
  // call between them. The 0.1 is absent because the listener was removed before it.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.75f}));
  EXPECT_FLOAT_EQ(ReadJson(dir / "settings.json")["musicVolume"].get<float>(), 0.5f);
}

}  // namespace
}  // namespace tb
