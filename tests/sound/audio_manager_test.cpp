// The sound service: who hears what, at which volume, and which background track plays.

#include <gtest/gtest.h>

#include <fstream>

#include "common/config.h"
#include "sound/audio_manager.h"
#include "match/game_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/storage/settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/storage/player_prefs.h"
#include "progression/string_define.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Each test gets an engine with one AudioManager, holding the shipped sound table, and one
// GameManager whose gameState the test sets by hand. Preferences live in memory and Config is
// reset, so neither a saved sound switch nor the last track carries over between tests.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(test::AssetDir());
    PlayerPrefs::OpenInMemory();
    Config::Reset();
    // The table is assigned in the same callback that creates the component, before the first
    // frame runs.
    engine.Construct([&] {
      audio = &engine.CreateObject("AudioManager").AddComponent<AudioManager>();
      audio->sounds = AudioManager::LoadSoundTable();
      game = &engine.CreateObject("GameManager").AddComponent<GameManager>();
    });
    engine.Frame(0.02f);
  }
  // Dereferences both Find's result and its source unchecked, so it suits only types that are in
  // the table.
  AudioSource& Source(AudioType t) { return *audio->Find(t)->source; }
  // The background track playing (0..2), or -1.
  int PlayingTrack() {
    // Numbers the tracks in the order listed, the same numbering as Config::lastMusic:
    // Background_2 playing alone gives 1. If several played at once, the last would be returned.
    int n = 0, found = -1;
    for (AudioType t : {AudioType::Background_1, AudioType::Background_2, AudioType::Background_3}) {
      if (Source(t).isPlaying()) found = n;
      ++n;
    }
    return found;
  }

  Engine engine;
  AudioManager* audio = nullptr;
  GameManager* game = nullptr;
};

TEST_F(AudioManagerTest, ShippedTableHasEverySoundAndOnlyTheMusicLoops) {
  // Walks the enum rather than the table, so a type added without a table entry fails here.
  for (AudioType t : EnumValues<AudioType>()) {
    Sound* s = audio->Find(t);
    ASSERT_NE(s, nullptr) << EnumName(t);
    ASSERT_NE(s->source, nullptr);
    bool music = t == AudioType::Background_1 || t == AudioType::Background_2 || t == AudioType::Background_3;
    EXPECT_EQ(s->loop, music) << EnumName(t);
  }
}

TEST_F(AudioManagerTest, MatchSoundsNeedAPlayingMatchAndBotsAreQuieter) {
  // The state gate depends on the sound: End blocks Slash_2 but lets Win through, and None lets
  // Lose through. The volume of a row that does not play is never compared.
  struct Case {
    GameState state;
    AudioType sound;
    bool isPlayer;
    bool plays;
    float volume;
  } cases[] = {
      {GameState::None, AudioType::Jump, true, false, 0},
      {GameState::End, AudioType::Slash_2, true, false, 0},
      {GameState::End, AudioType::Win, true, true, 1},
      {GameState::None, AudioType::Lose, true, true, 1},
      {GameState::Playing, AudioType::AttackNormal_1, true, true, 1},
      {GameState::Playing, AudioType::AttackNormal_2, false, true, 0.65f},
  };
  for (const auto& c : cases) {
    // Silences the previous row, so isPlaying speaks for this row alone.
    audio->StopAll();
    game->gameState = c.state;
    audio->PlaySoundInGame(c.sound, c.isPlayer);
    EXPECT_EQ(Source(c.sound).isPlaying(), c.plays) << EnumName(c.sound);
    if (c.plays) {
      EXPECT_FLOAT_EQ(Source(c.sound).volume(), c.volume) << EnumName(c.sound);
    }
  }
}

TEST(AudioManagerLevelsTest, ThePlayersMusicAndEffectsLevelsReachTheMixAtOnce) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  SettingsStore store;
  // The store is made current before the engine and its AudioManager exist.
  SettingsStore::SetCurrent(&store);
  store.Change([](PlayerSettings& p) {
    p.musicVolume = 0.5f;
    p.effectsVolume = 0.25f;
  });
  Engine engine;
  AudioManager* audio = nullptr;
  GameManager* game = nullptr;
  engine.Construct([&] {
    audio = &engine.CreateObject("AudioManager").AddComponent<AudioManager>();
    audio->sounds = AudioManager::LoadSoundTable();
    game = &engine.CreateObject("GameManager").AddComponent<GameManager>();
  });
  engine.Frame(0.02f);
  // Only the headless backend can report a voice's mixed volume, so the test stops here if the
  // engine runs on another.
  auto* mix = dynamic_cast<HeadlessAudioBackend*>(&AudioSystem::Of(engine).backend());
  ASSERT_NE(mix, nullptr);
  // Reads the level at the backend, after the player's settings are applied; the source's own
  // volume() does not include them.
  auto heard = [&](AudioType t) { return mix->Volume(audio->Find(t)->source->voice()); };

  game->gameState = GameState::Playing;
  audio->PlaySoundInGame(AudioType::Slash_1, false);  // a bot's: 0.65 of the effects level
  audio->PlayMusicMenu(false, true);
  // Which track starts is not assumed, so the playing one is looked up.
  AudioType track = AudioType::Background_1;
  for (AudioType t : {AudioType::Background_1, AudioType::Background_2, AudioType::Background_3})
    if (audio->Find(t)->source->isPlaying()) track = t;
  // The bot's factor and the effects level multiply: 0.65 * 0.25 = 0.1625. The music level of 0.5
  // has no part in it.
  EXPECT_FLOAT_EQ(heard(AudioType::Slash_1), 0.65f * 0.25f);
  EXPECT_FLOAT_EQ(heard(track), 0.5f);
  // Moved while the track plays: it follows at once.
  store.Change([](PlayerSettings& p) { p.musicVolume = 0.1f; });
  EXPECT_FLOAT_EQ(heard(track), 0.1f);
  EXPECT_FLOAT_EQ(audio->Find(track)->source->volume(), 1.0f);  // the track's own volume is untouched
  // The current store is a pointer to this function's local, so it is cleared before later tests
  // could follow it.
  SettingsStore::SetCurrent(nullptr);
}

TEST_F(AudioManagerTest, PlayingAgainRestartsAndStopMusicLeavesEffects) {
  game->gameState = GameState::Playing;
  audio->PlaySoundInGame(AudioType::Die, true);
  engine.RunFrames(5, 0.02f);
  audio->PlaySoundInGame(AudioType::Die, true);
  EXPECT_TRUE(Source(AudioType::Die).isPlaying());
  audio->PlayMusicMenu(false, false);
  // Makes sure a track was really playing; otherwise the -1 after StopMusic would prove nothing.
  ASSERT_GE(PlayingTrack(), 0);
  audio->StopMusic();
  EXPECT_EQ(PlayingTrack(), -1);
  EXPECT_TRUE(Source(AudioType::Die).isPlaying());
  audio->StopAll();
  EXPECT_FALSE(Source(AudioType::Die).isPlaying());
}

TEST_F(AudioManagerTest, PausedSoundsWaitWhereTheyStoodWhileClicksPlay) {
  game->gameState = GameState::Playing;
  audio->PlaySoundInGame(AudioType::Die, true);
  audio->PlayMusicMenu(true, true);
  const int track = PlayingTrack();
  ASSERT_GE(track, 0);
  const float dieLength = audio->Find(AudioType::Die)->clip->length();
  // The division truncates, and the ten extra frames more than cover that: a 0.5 s effect gives 25
  // + 10 = 35 frames, or 0.7 s.
  const int frames = static_cast<int>(dieLength / 0.02f) + 10;  // longer than the whole effect
  audio->PauseSounds(true);
  audio->PauseSounds(true);  // a second pause changes nothing
  engine.RunFrames(frames, 0.02f);
  EXPECT_TRUE(Source(AudioType::Die).isPlaying());
  EXPECT_EQ(PlayingTrack(), track);
  // A click on the pause panel plays out while the rest waits.
  audio->PlaySoundUI(AudioType::NormalClick);
  engine.RunFrames(static_cast<int>(audio->Find(AudioType::NormalClick)->clip->length() / 0.02f) + 2, 0.02f);
  EXPECT_FALSE(Source(AudioType::NormalClick).isPlaying());
  EXPECT_TRUE(Source(AudioType::Die).isPlaying());
  audio->PauseSounds(false);
  // The same number of frames that left the paused effect standing now carries it past its end,
  // while the looping track plays on.
  engine.RunFrames(frames, 0.02f);
  EXPECT_FALSE(Source(AudioType::Die).isPlaying());  // it went on and ended
  EXPECT_EQ(PlayingTrack(), track);
}

TEST_F(AudioManagerTest, SoundSwitchOffSilencesEverything) {
  // Written after the AudioManager was set up and still obeyed, as is the change back to 1 below:
  // the switch takes effect without rebuilding anything.
  PlayerPrefs::SetInt(StringDefine::SOUND, 0);
  game->gameState = GameState::Playing;
  audio->PlaySoundInGame(AudioType::Jump, true);
  audio->PlaySoundUI(AudioType::NormalClick);
  audio->PlayMusicMenu(false, false);
  EXPECT_FALSE(Source(AudioType::Jump).isPlaying());
  EXPECT_FALSE(Source(AudioType::NormalClick).isPlaying());
  EXPECT_EQ(PlayingTrack(), -1);
  PlayerPrefs::SetInt(StringDefine::SOUND, 1);
  audio->PlaySoundUI(AudioType::NormalClick);
  EXPECT_TRUE(Source(AudioType::NormalClick).isPlaying());
}

TEST_F(AudioManagerTest, AnActiveMenuScreenSilencesMatchSounds) {
  GameObject& menu = engine.CreateObject("Menu");
  auto& screen = menu.AddComponent<AudioSource>();  // any component of the menu's object
  AudioManager::menuScreen = &screen;
  game->gameState = GameState::Playing;
  audio->PlaySoundInGame(AudioType::Jump, true);
  EXPECT_FALSE(Source(AudioType::Jump).isPlaying());
  // menuScreen still points at the component here, so it is the object's active state that lifts
  // the silence, not a null pointer.
  menu.SetActive(false);
  audio->PlaySoundInGame(AudioType::Jump, true);
  EXPECT_TRUE(Source(AudioType::Jump).isPlaying());
  // The pointer is static and outlives the fixture, while the component goes with the engine; left
  // set, it would dangle into the next test.
  AudioManager::menuScreen = nullptr;
}

TEST_F(AudioManagerTest, TracksChangeBetweenScreensButResumeAfterAnAdvert) {
  // Repeated because a track choice that only sometimes picks the same one again could pass a
  // single round.
  for (int run = 0; run < 20; ++run) {
    audio->StopMusic();
    audio->PlayMusicMenu(false, false);  // the menu
    int menuTrack = Config::lastMusic;
    EXPECT_EQ(PlayingTrack(), menuTrack);
    audio->StopAll();
    // With the second argument true the track must differ from the last one; with false, as after
    // the advertisement below, the track in Config::lastMusic comes back.
    audio->PlayMusicMenu(true, true);  // the match starts: a new track
    int matchTrack = Config::lastMusic;
    EXPECT_NE(matchTrack, menuTrack);
    audio->StopMusic();  // an advertisement shows
    audio->PlayMusicMenu(true, false);
    EXPECT_EQ(Config::lastMusic, matchTrack);
    EXPECT_EQ(PlayingTrack(), matchTrack);
  }
}

TEST_F(AudioManagerTest, BadTableEntriesAreSkippedWithTheirReason) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "data");
  // Four ways to fail: a missing clip file, a misspelled type, no type at all, and an entry that
  // is not an object. The temporary stream closes at the end of the statement, so the file is
  // complete before it is loaded.
  std::ofstream(dir.path() / "data" / "sounds.json")
      << R"([{"audioType": "Jump", "clip": "sounds/none.wav"}, {"audioType": "Jmup", "clip": "sounds/jump.wav"},
            {"clip": "x"}, 5])";
  Resources::SetRoot(dir.path());
  LogCapture log;
  auto table = AudioManager::LoadSoundTable();
  // Back to the shipped assets before the temporary folder is removed.
  Resources::SetRoot(test::AssetDir());
  EXPECT_TRUE(table.empty());
  // Entries are numbered from zero in the messages.
  EXPECT_EQ(log.CountContaining("data/sounds.json entry 0"), 1);
  EXPECT_EQ(log.CountContaining("unknown sound type \"Jmup\""), 1);
  EXPECT_EQ(log.CountContaining("entry 2"), 1);
  EXPECT_EQ(log.CountContaining("entry 3"), 1);
}

TEST_F(AudioManagerTest, FieldsOfTheWrongTypeOrOutOfRangeAreRefusedAndDefaulted) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "data");
  std::filesystem::create_directories(dir.path() / "sounds");
  // A real clip, so the entries load and only their fields are at fault.
  std::filesystem::copy_file(test::AssetDir() / "sounds/jump.wav", dir.path() / "sounds/jump.wav");
  std::ofstream(dir.path() / "data" / "sounds.json") << R"([
      {"audioType": "Jump", "clip": "sounds/jump.wav", "volume": 1e12},
      {"audioType": "Run", "clip": "sounds/jump.wav", "pitch": -1},
      {"audioType": "Die", "clip": "sounds/jump.wav", "volume": "loud", "loop": 1},
      {"audioType": "Win", "clip": "sounds/jump.wav", "volume": 0.5, "pitch": 2, "loop": true}])";
  Resources::SetRoot(dir.path());
  LogCapture log;
  auto table = AudioManager::LoadSoundTable();
  Resources::SetRoot(test::AssetDir());
  struct Expected {
    float volume, pitch;
    bool loop;
  };
  // A refused field falls back to volume 1, pitch 1 or no loop and its entry stays in the table.
  // The last row shows good values kept, with pitch 2 on the inclusive upper bound.
  const Expected expected[] = {{1, 1, false}, {1, 1, false}, {1, 1, false}, {0.5f, 2, true}};
  // Must hold before the loop, which indexes expected by the table's size.
  ASSERT_EQ(table.size(), std::size(expected));
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table[i].volume, expected[i].volume);
    EXPECT_EQ(table[i].pitch, expected[i].pitch);
    EXPECT_EQ(table[i].loop, expected[i].loop);
  }
  EXPECT_EQ(log.CountContaining("entry 0: \"volume\" 1000000000000.0 is outside (0, 1]"), 1);
  EXPECT_EQ(log.CountContaining("entry 1: \"pitch\" -1 is outside [0.5, 2]"), 1);
  EXPECT_EQ(log.CountContaining("entry 2: \"volume\" must be a number"), 1);
  EXPECT_EQ(log.CountContaining("entry 2: \"loop\" must be true or false"), 1);
  // One error per bad field, not per entry: 1 + 1 + 2 + 0.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

}  // namespace
}  // namespace tb
