#pragma once
// The object pool: reusable objects made from templates (hit sparks, health numbers,
// pickups, thrown weapons, list entries), so fights do not create and destroy objects over
// and over. The pool owns every object it made; users release them, never destroy them.
// One pool lives for the whole run (ObjectPool::Instance).

#include <map>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace tb {

struct PrefAmount {
  const Template* pref = nullptr;
  int amount = 0;
};

class ObjectPoolBase : public Component {
 public:
  // Editor data: templates to pre-create, with how many.
  std::vector<PrefAmount> prefAmounts;
  std::vector<std::pair<const Template*, int>> newPrefAmounts;

  // A free object of the template, moved and activated; when none is free, a new one under
  // the pool (and an error line naming the template, since pools should be sized to never
  // grow during play).
  GameObject& GetObject(const Template& pref, Vector3 position, float rotationZ = 0);
  // Back under the pool and inactive: free again.
  void ReleaseObject(GameObject& object);
  // Releases everything; entries whose object was destroyed by someone else are dropped.
  void ReleaseAll();

  // Objects made from a template so far (free or not), for tests and tools.
  size_t PoolSize(const Template& pref) const;

 protected:
  // Pre-creates `amount` inactive objects; nothing (and null) when the template is absent or
  // already has a list. Returns the first object made.
  GameObject* CreateObjects(const Template* pref, int amount);
  // Creates the pre-configured lists; called once at start-up.
  void CreateConfiguredObjects();

 private:
  GameObject& MakeOne(const Template& pref, Vector3 position, float rotationZ);
  std::map<int, std::vector<Ref<GameObject>>> pools;
};

class ObjectPool final : public ObjectPoolBase {
 public:
  static inline ObjectPool* Instance = nullptr;

  // Editor templates the fighters use.
  const Template* hitEffectPf = nullptr;
  const Template* hpViewPf = nullptr;
  const Template* bulletWeaponPf = nullptr;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tb
