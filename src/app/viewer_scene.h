#pragma once
// The skeleton viewer (`tilebrawl --scene viewer`): one fighter, big, on a plain backdrop,
// dressed in any body skin and weapon, playing any of its animations, with a hat; the
// keyboard steps through them. With --screenshot it renders offscreen and writes a PNG.
//
// Keys: Left/Right animation, Up/Down skin, Q/E weapon, G/H hat, F facing, Space pause,
// Tab one frame while paused, 1/2/3 a quarter, the game's and double speed, Z/X zoom,
// Escape quits. Fighters play at the game's rate (twice the speed of their files).

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tb {

class Engine;
class SkeletonAnimation;
class Text;
struct CommandLine;

struct ViewerSelection {
  std::string skin = "Blue";
  std::string weapon;  // a catalogue weapon id or a weapon skin name; empty: bare hands
  std::string anim = "idle";
  int hat = -1;        // -1: none
};

class SkeletonViewer final : public Component {
 public:
  struct Weapon {
    std::string id, skin, suffix;
  };

  // Dresses and plays what `s` names. False (with `error`) when the skin, weapon or animation
  // is unknown; the animation is composed with the weapon's suffix when that name exists.
  bool Select(const ViewerSelection& s, std::string* error = nullptr);

  void StepSkin(int by);
  void StepWeapon(int by);
  void StepAnimation(int by);
  void StepHat(int by);

  const std::string& skin() const { return skins_[skin_]; }
  const Weapon& weapon() const { return weapons_[weapon_]; }
  const std::string& animation() const;
  int hat() const { return hat_; }
  bool paused() const { return paused_; }
  int events() const { return events_; }
  int completions() const { return completions_; }
  SkeletonAnimation& fighter() const { return *fighter_; }
  // The animations offered with the current weapon.
  const std::vector<std::string>& animations() const { return anims_; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  friend SkeletonViewer& BuildViewerScene(Engine& engine, const ViewerSelection& start);
  void Dress();
  void Play();
  void ListAnimations();
  std::vector<std::string> AnimationsFor(size_t weapon) const;
  void ShowInfo();

  SkeletonAnimation* fighter_ = nullptr;
  SkeletonAnimation* hatAnim_ = nullptr;
  Text* info_ = nullptr;
  std::vector<std::string> skins_;
  std::vector<Weapon> weapons_;
  std::vector<std::string> anims_;
  size_t skin_ = 0, weapon_ = 0, anim_ = 0;
  int hat_ = -1;
  int hatCount_ = 0;
  bool paused_ = false;
  float rate_ = 1;
  int events_ = 0, completions_ = 0;
  float flash_ = 0;  // seconds the last event stays highlighted
  std::string lastEvent_;
};

// Builds the viewer (camera, backdrop, fighter, hat, captions) into the current scene.
SkeletonViewer& BuildViewerScene(Engine& engine, const ViewerSelection& start);

// The whole run of `--scene viewer`: a window, or with --screenshot an offscreen picture
// after --frames frames (1 when not given). The process exit code.
int RunViewer(const CommandLine& cl);

}  // namespace tb
