#pragma once
// The skeleton viewer (`tilebrawl --scene viewer`): one fighter, big, on a plain backdrop,
// dressed in any body skin and weapon, playing any of its animations, with a hat; the
// keyboard steps through them. With --screenshot FILE the app's offscreen run writes the
// picture after --frames frames.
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
class SkeletonData;
class Text;
struct CommandLine;

struct ViewerSelection {
  std::string skin = "Blue";
  std::string weapon;  // a catalogue weapon id or a weapon skin name; empty: bare hands
  std::string anim = "idle";
  int hat = -1;        // -1: none
};

// What the viewer can show: the body skins and weapons the catalogues list (and any other
// body skin of the fighter), the hats, and the fighter's animations for each weapon.
struct ViewerChoices {
  struct Weapon {
    std::string id, skin, suffix;
  };
  struct Pick {
    size_t skin = 0, weapon = 0, anim = 0;
    int hat = -1;
    std::vector<std::string> animations;  // offered with that weapon
  };

  std::vector<std::string> skins;
  std::vector<Weapon> weapons;  // bare hands first
  int hatCount = 0;
  const SkeletonData* fighter = nullptr;

  // From the catalogues under the assets folder and the shipped skeletons.
  static ViewerChoices Load();
  // Every animation offered with weapon `weapon`: each move in that weapon's version (or
  // the plain one), then the skills and the throw.
  std::vector<std::string> AnimationsFor(size_t weapon) const;
  // Finds what `s` names; the animation is composed with the weapon's suffix when that name
  // exists. False (and why) when a name is unknown.
  bool Resolve(const ViewerSelection& s, Pick& out, std::string* error) const;
};

class SkeletonViewer final : public Component {
 public:
  using Weapon = ViewerChoices::Weapon;

  // Dresses and plays what `s` names; false (and why) when something is unknown, leaving
  // what shows unchanged.
  bool Select(const ViewerSelection& s, std::string* error = nullptr);

  void StepSkin(int by);
  void StepWeapon(int by);
  void StepAnimation(int by);
  void StepHat(int by);

  const std::string& skin() const { return choices_.skins[pick_.skin]; }
  const Weapon& weapon() const { return choices_.weapons[pick_.weapon]; }
  const std::string& animation() const;
  int hat() const { return pick_.hat; }
  bool paused() const { return paused_; }
  int events() const { return events_; }
  int completions() const { return completions_; }
  SkeletonAnimation& fighter() const { return *fighter_; }
  const std::vector<std::string>& animations() const { return pick_.animations; }

  void Update() override;
  void LateUpdate() override;

 private:
  friend SkeletonViewer* BuildViewerScene(Engine& engine, const ViewerSelection& start);
  void Dress();
  void Play();
  void ShowInfo();

  ViewerChoices choices_;
  ViewerChoices::Pick pick_;
  SkeletonAnimation* fighter_ = nullptr;
  SkeletonAnimation* hatAnim_ = nullptr;
  Text* info_ = nullptr;
  bool paused_ = false;
  float rate_ = 1;
  int events_ = 0, completions_ = 0;
  float flash_ = 0;  // seconds the last event stays highlighted
  std::string lastEvent_;
};

// Builds the viewer (camera, backdrop, fighter, hat, captions) into the current scene,
// showing `start`; null (one error line) when the skeletons or the selection are missing.
SkeletonViewer* BuildViewerScene(Engine& engine, const ViewerSelection& start);

// Registers the scene "viewer", showing what the command line's --skin, --weapon, --anim
// and --hat name. When the viewer is the scene asked for and something named is unknown, it
// logs why and ends the run before its first frame (a picture run then fails).
void RegisterViewerScene(Engine& engine, const CommandLine& cl);

}  // namespace tb
