/*
 * Keeps one list of objects per template id and hands out inactive ones for reuse.
 * ObjectPool::Awake fills the lists; GetObject then takes a free entry or grows the list, and
 * ReleaseObject frees an object by deactivating it. The active flag is the only record of use, so
 * a borrowed object deactivated by other means also counts as free.
 */
#include "common/object_pool.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tb {

GameObject& ObjectPoolBase::MakeOne(const Template& pref, Vector3 position, float rotationZ) {
  GameObject& made = pref.Instantiate(position, rotationZ, &transform());
  return made;
}

GameObject& ObjectPoolBase::GetObject(const Template& pref, Vector3 position, float rotationZ) {
  auto& list = pools[pref.id()];
  for (auto& ref : list) {
    GameObject* o = ref.Get();
    if (!o || o->activeSelf() || o->isDestroying()) continue;
    // Placed before activation, so nothing that runs on activation sees the old position.
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotationZ);
    o->SetActive(true);
    return *o;
  }
  Log::Error("ObjectPool: no free '" + pref.name() + "', made one more");
  GameObject& made = MakeOne(pref, position, rotationZ);
  list.push_back(made);
  return made;
}

void ObjectPoolBase::ReleaseObject(GameObject& object) {
  object.transform().SetParent(&transform());
  object.SetActive(false);
}

void ObjectPoolBase::ReleaseAll() {
  for (auto& [id, list] : pools) {
    // Dead entries go first, so the loop below can dereference every Get().
    std::erase_if(list, [](const Ref<GameObject>& r) {
      GameObject* o = r.Get();
      return !o || o->isDestroying();
    });
    for (auto& ref : list) ReleaseObject(*ref.Get());
  }
}

size_t ObjectPoolBase::PoolSize(const Template& pref) const {
  auto it = pools.find(pref.id());
  return it == pools.end() ? 0 : it->second.size();
}

GameObject* ObjectPoolBase::CreateObjects(const Template* pref, int amount) {
  // Any existing list blocks pre-creation, even one GetObject began: a template configured with 5
  // and again with 3 gets 5 objects.
  if (!pref || pools.count(pref->id())) return nullptr;
  auto& list = pools[pref->id()];
  GameObject* first = nullptr;
  for (int i = 0; i < amount; ++i) {
    GameObject& made = MakeOne(*pref, transform().position(), 0);
    made.SetActive(false);
    list.push_back(made);
    if (!first) first = &made;
  }
  return first;
}

void ObjectPoolBase::CreateConfiguredObjects() {
  for (const auto& pa : prefAmounts)
    if (pa.pref) CreateObjects(pa.pref, pa.amount);
  for (const auto& [pref, amount] : newPrefAmounts)
    if (pref) CreateObjects(pref, amount);
}

void ObjectPool::Awake() {
  // A surplus pool leaves before creating anything, and the check in OnDestroy keeps its end from
  // clearing the live Instance.
  if (Instance && Instance != this) {
    engine().Destroy(gameObject());
    return;
  }
  Instance = this;
  transform().SetParent(nullptr);
  transform().SetAsFirstSibling();
  engine().DontDestroyOnLoad(gameObject());
  CreateConfiguredObjects();
}

void ObjectPool::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace tb
