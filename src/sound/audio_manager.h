#pragma once
// AudioManager: the sound service of the whole run. One channel per configured sound;
// effects of the fighters, interface clicks, and one of three looping background tracks, all
// behind the player's sound switch. One instance lives across scenes (AudioManager::instance).

#include <string>
#include <string_view>
#include <vector>

#include "common/enums.h"
#include "platform/core/component.h"

namespace tb {

class AudioClip;
class AudioSource;

struct Sound {
  AudioType audioType = AudioType::Run;
  const AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;  // the music tracks
  AudioSource* source = nullptr;
};

class AudioManager final : public Component {
 public:
  static inline AudioManager* instance = nullptr;
  // The menu screen while it exists; sounds of the match stay silent while it is active.
  // The menu sets it when it is created.
  static inline Ref<Component> menuScreen;
  // The state of the match being played, null outside a match: the match controller points
  // it at its own state while it lives (the sound service sits below the match).
  static inline const GameState* matchState = nullptr;

  std::vector<Sound> sounds;  // the first entry of a type is the one played
  bool inGame = false;

  // The sound table (assets/data/sounds.json): one entry per type with clip, volume, pitch
  // and loop. Entries that name an unknown type or a missing clip are skipped with an error
  // line naming the file and the entry.
  static std::vector<Sound> LoadSoundTable(std::string_view path = "data/sounds.json");

  // At volume 1 for the player's fighter, 0.65 for a bot; only with no menu on screen, the
  // sound switch on, and the match playing (Win and Lose play regardless of the match).
  void PlaySoundInGame(AudioType soundType, bool isPlayer);
  void PlaySoundUI(AudioType soundType);
  // Starts a background track: a new one, different from the last, unless this is a
  // repeated request inside the match (after an advertisement), which resumes the same.
  void PlayMusicMenu(bool _inGame, bool first);
  void StopMusic();
  void StopAll();
  // Holds every sound where it is while the match is paused (the music too) and lets them
  // go on; clicks on the pause panel play meanwhile.
  void PauseSounds(bool paused);
  bool soundsPaused() const { return soundsPaused_; }

  static bool SoundOn();
  // The player's music and effects levels (the settings), over every channel at once; the
  // sound switch stays the master.
  void SetLevels(float music, float effects);
  // The entry for a type, or null.
  Sound* Find(AudioType type);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Play(AudioType type, float volume);
  bool channelsMade_ = false;
  bool soundsPaused_ = false;
  float musicLevel_ = 1, effectsLevel_ = 1;
  int settingsListener_ = 0;
};

}  // namespace tb
