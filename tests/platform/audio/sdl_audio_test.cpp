#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sdl_audio_backend.h"

namespace tb {
namespace {

// The mixer on SDL's dummy device, which plays in real time without a sound card.
TEST(SdlAudioTest, RestartStopLoopAndEndOnTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  auto mixer = SdlAudioBackend::Open(&error);
  if (!mixer) GTEST_SKIP() << "no audio driver: " << error;
  // The mixer plays on its own thread in real time: only looping voices are sure to be still
  // playing when the next line looks, however slow the machine.
  AudioClip blip("blip", 22050, 1, std::vector<int16_t>(1102, 3000));  // 0.05 s
  AudioClip loop("loop", 22050, 1, std::vector<int16_t>(2205, 3000));

  VoiceId a = mixer->Play(loop, 1.5f, 1, true, 0);
  ASSERT_NE(a, 0u);
  EXPECT_TRUE(mixer->IsPlaying(a));
  VoiceId b = mixer->Play(loop, 1.5f, 0.5f, true, a);  // restart on the same channel
  EXPECT_NE(b, a);
  EXPECT_FALSE(mixer->IsPlaying(a));
  EXPECT_TRUE(mixer->IsPlaying(b));
  EXPECT_EQ(b & 0xff, a & 0xff);

  VoiceId music = mixer->Play(loop, 1, 1, true, 0);
  EXPECT_EQ(mixer->playingCount(), 2);
  mixer->Stop(music);
  EXPECT_FALSE(mixer->IsPlaying(music));
  EXPECT_EQ(mixer->playingCount(), 1);
  mixer->Stop(b);
  EXPECT_EQ(mixer->playingCount(), 0);

  // A one-shot ends by itself; the loop beside it does not. (The wait's bound only keeps a
  // broken mixer from hanging the run.)
  VoiceId once = mixer->Play(blip, 1, 1, false, 0);
  ASSERT_NE(once, 0u);
  VoiceId forever = mixer->Play(loop, 1, 1, true, 0);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (mixer->IsPlaying(once) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(mixer->IsPlaying(once));
  EXPECT_TRUE(mixer->IsPlaying(forever));
  EXPECT_EQ(mixer->playingCount(), 1);
  mixer->StopAll();
  EXPECT_FALSE(mixer->IsPlaying(forever));
  EXPECT_EQ(mixer->playingCount(), 0);
}

// Preparing queues the conversion for the frames after it; a play does not wait for them.
TEST(SdlAudioTest, PreparedClipsConvertInLaterFramesAndPlayAtOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  auto mixer = SdlAudioBackend::Open(&error);
  if (!mixer) GTEST_SKIP() << "no audio driver: " << error;
  AudioClip a("a", 22050, 1, std::vector<int16_t>(4410, 1000));
  AudioClip b("b", 22050, 1, std::vector<int16_t>(4410, 1000));
  mixer->Prepare(a, 1);
  mixer->Prepare(a, 1);  // once per clip and pitch
  mixer->Prepare(a, 1.5f);
  mixer->Prepare(b, 1);
  EXPECT_EQ(mixer->pendingCount(), 3u);

  EXPECT_NE(mixer->Play(b, 1, 1, false, 0), 0u);  // converts on the spot
  for (int frame = 0; frame < 10 && mixer->pendingCount() > 0; ++frame) mixer->Advance(1.0f / 60);
  EXPECT_EQ(mixer->pendingCount(), 0u);
  mixer->Prepare(a, 1);  // converted already: nothing to queue
  EXPECT_EQ(mixer->pendingCount(), 0u);
  EXPECT_NE(mixer->Play(a, 1.5f, 1, false, 0), 0u);
  mixer->StopAll();
}

}  // namespace
}  // namespace tb
