/*
 * Reads the sound table, gives each sound its own AudioSource and plays sounds by type. The sounds
 * list must be filled before OnEnable first runs on the kept instance, since channels are made
 * once and an entry without one stays silent. Match, interface and music requests each check the
 * sound switch, then meet in Play, which looks the entry up with Find. The loop flag divides the
 * list: looped entries follow the music level and StopMusic, the others the effects level.
 */
#include "sound/audio_manager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "common/config.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/settings.h"
#include "progression/string_define.h"
#include "platform/core/run_singleton.h"

namespace tb {

namespace {

// A number field of a sound entry: 1 when absent; a value of another type or out of
// range is refused with one error line and 1 taken.
float SoundNumber(const nlohmann::json& e, const char* key, double low, bool lowIncluded, double high,
                  const std::string& where) {
  constexpr float kFallback = 1;  // both fields: as the clip was made
  auto it = e.find(key);
  if (it == e.end()) return kFallback;
  char range[48];
  // Written as an interval for the error lines: volume gives "(0, 1]", pitch gives "[0.5, 2]".
  std::snprintf(range, sizeof range, "%c%g, %g]", lowIncluded ? '[' : '(', low, high);
  if (!it->is_number()) {
    Log::Error("Sound table " + where + ": \"" + key + "\" must be a number in " + range + "; 1 used");
    return kFallback;
  }
  double v = it->get<double>();
  // The low end is refused only when it is excluded: volume 0 falls back to 1, while pitch 0.5 is
  // kept.
  if (v > high || v < low || (v == low && !lowIncluded)) {
    Log::Error("Sound table " + where + ": \"" + key + "\" " + it->dump() + " is outside " + range + "; 1 used");
    return kFallback;
  }
  return static_cast<float>(v);
}

}  // namespace

std::vector<Sound> AudioManager::LoadSoundTable(std::string_view path) {
  std::vector<Sound> out;
  std::string error;
  auto text = Resources::ReadText(path, &error);
  const std::string file(path);
  if (!text) {
    Log::Error("Sound table " + file + ": " + error);
    return out;
  }
  // With exceptions off, broken JSON comes back as a discarded value, which is not an array, so
  // the check below catches bad syntax and a wrong top level alike.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_array()) {
    Log::Error("Sound table " + file + ": not a JSON list of sounds");
    return out;
  }
  for (size_t i = 0; i < json.size(); ++i) {
    const auto& e = json[i];
    std::string where = file + " entry " + std::to_string(i);
    // The order matters: e is const, and indexing a const object with an absent key is undefined,
    // so contains has to come before each lookup.
    if (!e.is_object() || !e.contains("audioType") || !e["audioType"].is_string() || !e.contains("clip") ||
        !e["clip"].is_string()) {
      Log::Error("Sound table " + where + ": needs \"audioType\" and \"clip\" texts");
      continue;
    }
    auto type = EnumFromName<AudioType>(e["audioType"].get<std::string>());
    if (!type) {
      Log::Error("Sound table " + where + ": unknown sound type \"" + e["audioType"].get<std::string>() + "\"");
      continue;
    }
    Sound s;
    s.audioType = *type;
    s.clip = AudioClip::Load(e["clip"].get<std::string>());
    if (!s.clip) {
      Log::Error("Sound table " + where + ": clip \"" + e["clip"].get<std::string>() + "\" cannot be loaded");
      continue;
    }
    s.volume = SoundNumber(e, "volume", 0.0, false, 1.0, where);
    s.pitch = SoundNumber(e, "pitch", 0.5, true, 2.0, where);
    if (auto it = e.find("loop"); it != e.end()) {
      if (it->is_boolean())
        s.loop = it->get<bool>();
      else
        Log::Error("Sound table " + where + ": \"loop\" must be true or false; not looped");
    }
    out.push_back(s);
  }
  return out;
}

// A later copy leaves here without a settings listener, and OnEnable gives it no channels because
// instance is not this.
void AudioManager::Awake() {
  if (!KeepFirstForRun(*this, instance)) return;
  transform().SetAsFirstSibling();
  if (SettingsStore* store = SettingsStore::Current())
    settingsListener_ = store->Listen([this](const PlayerSettings& s) { SetLevels(s.musicVolume, s.effectsVolume); });
}

void AudioManager::OnEnable() {
  // channelsMade_ keeps a disable and re-enable from adding a second set of sources.
  if (instance != this || channelsMade_) return;
  channelsMade_ = true;
  for (Sound& s : sounds) {
    AudioSource& src = gameObject().AddComponent<AudioSource>();
    src.SetClip(s.clip);
    src.SetVolume(s.volume);
    src.SetPitch(s.pitch);
    src.SetLoop(s.loop);
    src.SetMixGain(s.loop ? musicLevel_ : effectsLevel_);
    s.source = &src;
  }
}

// The levels are stored as well as applied, so channels made afterwards in OnEnable start at them.
void AudioManager::SetLevels(float music, float effects) {
  musicLevel_ = music;
  effectsLevel_ = effects;
  for (Sound& s : sounds)
    if (s.source) s.source->SetMixGain(s.loop ? music : effects);
}

void AudioManager::OnDestroy() {
  // The store is asked for again, as it may have gone before this component; a zero id means
  // nothing was registered.
  if (settingsListener_ && SettingsStore::Current()) SettingsStore::Current()->Unlisten(settingsListener_);
  settingsListener_ = 0;
  if (instance == this) instance = nullptr;
}

// A setting never saved counts as on; any stored value other than 1 is off.
bool AudioManager::SoundOn() { return PlayerPrefs::GetInt(StringDefine::SOUND, 1) == 1; }

Sound* AudioManager::Find(AudioType type) {
  for (Sound& s : sounds)
    if (s.audioType == type) return &s;
  return nullptr;
}

void AudioManager::Play(AudioType type, float volume) {
  Sound* s = Find(type);
  if (!s || !s->source) return;
  s->source->SetVolume(volume);
  s->source->Play();
}

void AudioManager::PlaySoundInGame(AudioType soundType, bool isPlayer) {
  if (Component* menu = menuScreen.Get(); menu && menu->gameObject().activeInHierarchy()) return;
  if (!SoundOn()) return;
  // Win and Lose skip only the match state test; an active menu or the sound switch still silences
  // them.
  bool sting = soundType == AudioType::Win || soundType == AudioType::Lose;
  bool playing = matchState && *matchState == GameState::Playing;
  if (!sting && !playing) return;
  Play(soundType, isPlayer ? 1.0f : 0.65f);
}

void AudioManager::PlaySoundUI(AudioType soundType) {
  if (!SoundOn()) return;
  Play(soundType, 1.0f);
}

void AudioManager::PlayMusicMenu(bool _inGame, bool first) {
  // With sound off nothing below changes, so inGame and the last track keep their earlier values.
  if (!SoundOn()) return;
  int track = Random::Range(0, 3);
  // Here inGame still holds the previous request's value. After a menu request the first in-game
  // one draws anew, throwing away a draw equal to the last track; the next one, with first false,
  // takes the last track again.
  if (!inGame || first) {
    while (track == Config::lastMusic) track = Random::Range(0, 3);
  } else {
    track = Config::lastMusic;
  }
  inGame = _inGame;
  Config::lastMusic = track;
  static constexpr AudioType kTracks[] = {AudioType::Background_1, AudioType::Background_2, AudioType::Background_3};
  // A repeated in-game request before any track ran has none to resume.
  if (track < 0 || track > 2) return;
  Play(kTracks[track], 1.0f);
}

void AudioManager::StopMusic() {
  for (Sound& s : sounds)
    if (s.loop && s.source) s.source->Stop();
}

void AudioManager::StopAll() {
  for (Sound& s : sounds)
    if (s.source) s.source->Stop();
}

void AudioManager::PauseSounds(bool paused) {
  // Repeated calls with the same value are dropped, so two pauses in a row need only one resume.
  if (paused == soundsPaused_) return;
  soundsPaused_ = paused;
  AudioSystem& audio = AudioSystem::Of(engine());
  if (paused)
    audio.PauseAll();
  else
    audio.ResumeAll();
}

}  // namespace tb
