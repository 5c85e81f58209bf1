/*
 * Checks playback on a headless backend, without a sound device. The tests play a 0.5 s clip
 * through an AudioSource, move the engine on in frames of 0.1 s, and read the outcome from the
 * source's isPlaying or from the backend's counts. Playback advances with the engine's frames, so
 * results do not depend on real time.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace tb {
namespace {

// A fixture with one headless audio system, frames of 0.1 s, and a 0.5 s clip.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : clip("beep", 1000, 1, std::vector<int16_t>(500, 1000)) {
    auto b = std::make_unique<HeadlessAudioBackend>();
    // The pointer is taken before the move; the audio system owns the backend afterwards, so this
    // is only a view for reading its counts.
    backend = b.get();
    engine.AddSystem<AudioSystem>(std::move(b));
    source = &engine.CreateObject("speaker").AddComponent<AudioSource>();
    source->SetClip(&clip);
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame count, so a product just under a whole number loses
    // no frame: 0.6 s gives 6 frames.
    for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) engine.Frame(0.1f);
  }
  Engine engine;
  AudioClip clip;
  HeadlessAudioBackend* backend;
  AudioSource* source;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthThenStops) {
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.4f);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsFromTheStart) {
  source->Play();
  Seconds(0.3f);
  source->Play();
  EXPECT_EQ(backend->playingCount(), 1);  // one channel, restarted, not two
  Seconds(0.4f);                           // 0.7 s after the first start
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(backend->playsStarted(), 2);
}

TEST_F(AudioSourceTest, StopLoopAndStopAll) {
  source->SetLoop(true);
  source->Play();
  Seconds(2);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  AudioSource& other = engine.CreateObject("other").AddComponent<AudioSource>();
  other.SetClip(&clip);
  source->Play();
  other.Play();
  EXPECT_EQ(backend->playingCount(), 2);
  AudioSystem::Of(engine).StopAll();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(other.isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesHowLongItPlaysAndVolumeAppliesLive) {
  source->SetPitch(2);
  source->Play();
  Seconds(0.3f);
  EXPECT_FALSE(source->isPlaying());  // 0.5 s at double speed lasts 0.25 s

  source->SetPitch(1);
  source->SetVolume(0.65f);
  source->Play();
  source->SetVolume(0.3f);
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

TEST_F(AudioSourceTest, GameTimeScaleDoesNotPauseSound) {
  // Scale 0 freezes game time, yet the 0.5 s clip still ends within 0.6 s. The scale is static, so
  // it is set back to 1 for later tests.
  Time::SetTimeScale(0);
  source->Play();
  Seconds(0.6f);
  EXPECT_FALSE(source->isPlaying());
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsItsSound) {
  source->SetLoop(true);
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_EQ(backend->playingCount(), 0);
  source->gameObject().SetActive(true);
  // Activating the object again does not resume the loop; it takes a new Play.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

// No audio system is added here; one exists once the source has been used.
TEST(AudioSourceNoSystemTest, AnEngineWithoutAudioGetsAHeadlessSystem) {
  Engine engine;
  AudioClip clip("c", 100, 1, std::vector<int16_t>(100));
  auto& s = engine.CreateObject("o").AddComponent<AudioSource>();
  s.SetClip(&clip);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NE(engine.GetSystem<AudioSystem>(), nullptr);
}

}  // namespace
}  // namespace tb
