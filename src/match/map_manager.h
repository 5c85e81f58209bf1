#pragma once
// MapManager: chooses the sky and the arena when the game scene is made. The sky is drawn
// from skySps, never the same as last time (Config.lastBg) when there is a choice; the arena
// is the tutorial "Map/MapTut" until the first match has been finished
// (PLAYED_MATCH_AMOUNT still 1), afterwards one of `maps` (keys 1..N) other than the last
// (Config.lastMap). A menu scene's manager (realMap false) only sets the sky.

#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tb {

class SkyBackground;
class Sprite;
class Template;

class MapManager final : public Component {
 public:
  // Editor data.
  Ref<SkyBackground> bgImg;
  std::vector<const Sprite*> skySps;
  bool realMap = true;
  std::map<int, const Template*> maps;

  // The arena made by Awake, or null.
  GameObject* arena() const { return arena_.Get(); }

  void Awake() override;

 private:
  void ChooseSky();
  void ChooseArena();
  Ref<GameObject> arena_;
};

}  // namespace tb
