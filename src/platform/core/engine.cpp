/*
 * Owns the objects, components and systems of a running game and drives them through one frame
 * after another. Components sit in components_ beside three parallel flag lists, and ForLive uses
 * these to visit just the ones that are live and override the callback. Activate and Deactivate
 * set live state and flags; Start calls are queued and run by RunStartPass ahead of Update.
 * Destroy marks and queues, DestroyComponentNow and DestroyNow empty the slots, and
 * ProcessDestroys closes up the lists, which has to happen outside the callback passes because
 * these go by index.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace tb {
namespace {

// The engine made last; each keeps the one before it in previous_ and puts it back when destroyed,
// so nested engines must end in reverse order.
Engine* current = nullptr;

}  // namespace

Engine::Engine(EngineDef def)
    : headless_(def.headless),
      advanceManualClock_(def.advanceManualClock),
      fixedDelta_(def.fixedDeltaTime),
      maxFixedSteps_(def.maxFixedStepsPerFrame),
      maxDelta_(def.maxDeltaTime),
      clock_(std::move(def.clock)),
      scenes_(*this),
      routines_(std::make_unique<RoutineScheduler>()) {
  if (!clock_) {
    if (headless_)
      clock_ = std::make_unique<ManualClock>();
    else
      clock_ = std::make_unique<SystemClock>();
  }
  previous_ = current;
  current = this;
  Time::s_ = {};
  Time::s_.fixedDelta = fixedDelta_;
  Time::s_.clock = clock_.get();
  Random::InitState(def.seed);
  objects_.reserve(256);
  components_.reserve(1024);
  fixedFlags_.reserve(1024);
  updateFlags_.reserve(1024);
  lateFlags_.reserve(1024);
}

Engine::~Engine() {
  shuttingDown_ = true;
  inFrame_ = true;
  // Everything goes: first every OnDisable, then every OnDestroy.
  std::vector<Ref<GameObject>> roots(roots_.begin(), roots_.end());
  for (auto& ref : roots) {
    GameObject* r = ref.Get();
    if (!r || !r->activeInHierarchy_) continue;
    UpdateHierarchyState(*r, false);
    DeactivateTree(*r);
  }
  for (auto& ref : roots)
    if (GameObject* r = ref.Get()) DestroyNow(*r);
  // OnDestroy may have made objects or queued destroys; take them all.
  while (!roots_.empty()) {
    std::vector<Ref<GameObject>> rest(roots_.begin(), roots_.end());
    for (auto& ref : rest)
      if (GameObject* r = ref.Get()) DestroyNow(*r);
  }
  ProcessDestroys();
  routines_->Clear();
  // Systems go after the objects, so they are still there during OnDisable and OnDestroy.
  systemLookups_ = {};
  systems_.clear();
  systemLookups_ = {};
  Time::s_.clock = nullptr;
  current = previous_ == this ? nullptr : previous_;
}

Engine& Engine::Current() { return *current; }
Engine* Engine::CurrentOrNull() { return current; }

void Engine::SetClock(std::unique_ptr<WallClock> clock) {
  if (!clock) return;
  clock_ = std::move(clock);
  // The move frees the old clock, so Time must be given the new pointer.
  Time::s_.clock = clock_.get();
}

void Engine::AddSystemImpl(std::unique_ptr<EngineSystem> system) {
  auto order = system->order();
  // upper_bound puts a system behind those of equal order: adding 10 to 0, 10, 20 makes the new
  // one third of four, so ties run in the order added.
  auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](int o, const auto& s) { return o < s->order(); });
  systems_.insert(it, std::move(system));
  systemLookups_ = {};
}

bool Engine::RemoveSystem(EngineSystem& system) {
  auto it = std::find_if(systems_.begin(), systems_.end(), [&](const auto& s) { return s.get() == &system; });
  if (it == systems_.end()) return false;
  systems_.erase(it);
  systemLookups_ = {};
  return true;
}

// ---- objects ------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& obj = *owned;
  obj.engineIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    GameObject& p = parent->gameObject();
    obj.sceneId_ = p.sceneId_;
    obj.transform_.parent_ = parent;
    parent->children_.push_back(&obj.transform_);
    p.StructureChanged();
    obj.activeInHierarchy_ = p.activeInHierarchy_;
  } else {
    obj.sceneId_ = scenes_.activeScene().id;
    roots_.push_back(&obj);
  }
  // pending_ holds back activation until EndConstruction, when the whole graph exists.
  if (constructing()) {
    obj.pending_ = true;
    constructed_.push_back(&obj);
  }
  return obj;
}

// The four lists grow together, so one engineIndex_ serves them all; the flags stay 0 until
// Activate makes the component live.
void Engine::RegisterComponent(Component& c) {
  c.engineIndex_ = components_.size();
  components_.push_back(&c);
  fixedFlags_.push_back(0);
  updateFlags_.push_back(0);
  lateFlags_.push_back(0);
}

void Engine::RootAdded(GameObject& object) {
  if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) roots_.push_back(&object);
}

void Engine::RootRemoved(GameObject& object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

// Moves the whole tree, from its topmost object down, because UnloadScene chooses what to remove
// by the scene id of the roots.
void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root()->gameObject();
  int id = scenes_.persistentScene().id;
  struct Walk {
    static void Set(GameObject& o, int sceneId) {
      o.sceneId_ = sceneId;
      for (int i = 0; i < o.transform().childCount(); ++i) Set(o.transform().GetChild(i)->gameObject(), sceneId);
    }
  };
  Walk::Set(root, id);
}

void Engine::BeginConstruction() { ++constructionDepth_; }

void Engine::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  std::vector<GameObject*> made;
  made.swap(constructed_);
  // Nothing is deleted during a construction (destroys wait for the frame end), so the
  // pointers are good; Refs guard against destroys run by an Awake below.
  std::vector<Ref<GameObject>> refs(made.begin(), made.end());
  // Cleared for all before the first Awake, so a SetEnabled on another new object takes effect at
  // once.
  for (GameObject* o : made) o->pending_ = false;
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (!o || o->destroying_ || !o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (!o->activeInHierarchy_) break;
      Activate(*o->components_[i]);
    }
  }
}

// Awake runs even on a disabled component, OnEnable does not. The conditions are tested again
// after Awake because it may itself disable, destroy or activate the component.
void Engine::Activate(Component& c) {
  if (c.destroying_ || c.live_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    CallGuarded(c, "Awake", [&] { c.Awake(); });
  }
  if (c.live_ || c.destroying_ || !c.enabled_ || !c.owner_->activeInHierarchy_) return;
  c.live_ = true;
  SetLiveFlag(c, true);
  CallGuarded(c, "OnEnable", [&] { c.OnEnable(); });
  // Start waits for RunStartPass. Switching off and on again before then queues the component
  // twice, and started_ lets it through once.
  if (!c.started_) pendingStart_.push_back(&c);
}

// The && reduces each mask to 0 or 1: for LateUpdate, live && 4 stores 1. ForLive depends on this,
// as its memchr looks for the byte 1.
void Engine::SetFlags(size_t i, const Component& c, bool live) {
  fixedFlags_[i] = live && (c.frameCalls_ & Component::kFixedUpdateCall);
  updateFlags_[i] = live && (c.frameCalls_ & Component::kUpdateCall);
  lateFlags_[i] = live && (c.frameCalls_ & Component::kLateUpdateCall);
}

void Engine::SetLiveFlag(const Component& c, bool live) {
  c.owner_->StructureChanged();
  // engineIndex_ starts at 0, so the slot is compared with the component before its flags are
  // written; otherwise an unregistered one would change those of slot 0.
  if (c.engineIndex_ < components_.size() && components_[c.engineIndex_] == &c) SetFlags(c.engineIndex_, c, live);
}

void Engine::Deactivate(Component& c) {
  if (!c.live_) return;
  // Cleared before OnDisable, so a Deactivate from inside the callback returns at once.
  c.live_ = false;
  SetLiveFlag(c, false);
  CallGuarded(c, "OnDisable", [&] { c.OnDisable(); });
}

// Sets the state of the whole tree without any callback; ActivateTree or DeactivateTree comes
// afterwards, so callbacks see a finished hierarchy.
void Engine::UpdateHierarchyState(GameObject& object, bool parentActive) {
  object.activeInHierarchy_ = parentActive && object.activeSelf_;
  for (Transform* child : object.transform_.children_) UpdateHierarchyState(child->gameObject(), object.activeInHierarchy_);
}

void Engine::ActivateTree(GameObject& root) {
  Ref<GameObject> ref(root);
  for (size_t i = 0; i < root.components_.size(); ++i) {
    if (!root.activeInHierarchy_) return;
    Activate(*root.components_[i]);
  }
  // A callback may have destroyed the root, hence ref. Pending children are left to
  // EndConstruction.
  for (size_t i = 0; ref && i < root.transform_.children_.size(); ++i) {
    GameObject& child = root.transform_.children_[i]->gameObject();
    if (child.activeInHierarchy_ && !child.pending_) ActivateTree(child);
  }
}

void Engine::DeactivateTree(GameObject& root) {
  for (size_t i = 0; i < root.components_.size(); ++i) Deactivate(*root.components_[i]);
  routines_->StopAllOn(root);
  for (size_t i = 0; i < root.transform_.children_.size(); ++i) DeactivateTree(root.transform_.children_[i]->gameObject());
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
  if (object.destroying_) return;
  if (delaySeconds > 0) {
    // The object is not marked yet and lives on as usual; Frame counts the delay down in scaled
    // time and then calls Destroy again.
    delayedDestroys_.push_back({&object, delaySeconds});
    return;
  }
  // Find and the tag lookups skip marked objects at once, but their components are not marked and
  // keep getting callbacks until ProcessDestroys. Queueing the top object is enough, as DestroyNow
  // takes the tree below it.
  struct Mark {
    static void Set(GameObject& o) {
      o.destroying_ = true;
      for (Transform* c : o.transform_.children_) Set(c->gameObject());
    }
  };
  Mark::Set(object);
  destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroying_) return;
  // Here the mark does stop Start and the frame callbacks at once; OnDisable and OnDestroy follow
  // in DestroyComponentNow.
  component.destroying_ = true;
  componentDestroyQueue_.push_back(&component);
}

void Engine::DestroyComponentNow(Component& c) {
  Deactivate(c);
  routines_->StopAll(c);
  if (c.awoken_ && !c.destroyed_) {
    c.destroyed_ = true;
    CallGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  // Emptied rather than erased, so other components keep their engineIndex_ until ProcessDestroys
  // closes the gaps.
  components_[c.engineIndex_] = nullptr;
  SetFlags(c.engineIndex_, c, false);
  componentsDirty_ = true;
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  c.owner_->ForgetLookups();
  if (it != list.end()) list.erase(it);  // `c` is gone after this
}

void Engine::DestroyNow(GameObject& object) {
  // OnDisable for what is still live, then OnDestroy for everything awoken, parents first.
  std::vector<GameObject*> tree;
  struct Collect {
    static void Add(GameObject& o, std::vector<GameObject*>& out) {
      o.destroying_ = true;
      out.push_back(&o);
      for (Transform* c : o.transform_.children_) Add(c->gameObject(), out);
    }
  };
  Collect::Add(object, tree);
  if (object.activeInHierarchy_) {
    UpdateHierarchyState(object, false);
    DeactivateTree(object);
  }
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (!o) continue;
    routines_->StopAllOn(*o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      c.destroying_ = true;
      if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        CallGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
      }
    }
  }
  // Unlinks the tree from a parent that lives on, which would otherwise keep a pointer to a freed
  // child.
  object.transform_.DetachFromParent();
  RootRemoved(object);
  // Children first, so no parent outlives its children's pointers to it for long.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* o = it->Get();
    if (!o) continue;
    RootRemoved(*o);
    for (auto& c : o->components_) {
      components_[c->engineIndex_] = nullptr;
      SetFlags(c->engineIndex_, *c, false);
    }
    objects_[o->engineIndex_].reset();
  }
  componentsDirty_ = true;
  objectsDirty_ = true;
}

void Engine::ProcessDestroys() {
  std::vector<Ref<Component>> components;
  std::vector<Ref<GameObject>> objects;
  // OnDestroy may queue more, so this goes on until both queues are empty; the swaps leave
  // callbacks an empty queue to fill while the taken one is walked.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    components.swap(componentDestroyQueue_);
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    components.clear();
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (GameObject* o = ref.Get()) DestroyNow(*o);
    objects.clear();
  }
  if (componentsDirty_) {
    // Closes the gaps and renumbers: A, null, B becomes A, B, with B's index going from 2 to 1 and
    // its flags written anew from live_.
    std::erase(components_, nullptr);
    fixedFlags_.resize(components_.size());
    updateFlags_.resize(components_.size());
    lateFlags_.resize(components_.size());
    for (size_t i = 0; i < components_.size(); ++i) {
      components_[i]->engineIndex_ = i;
      SetFlags(i, *components_[i], components_[i]->live_);
    }
    componentsDirty_ = false;
  }
  if (objectsDirty_) {
    std::erase_if(objects_, [](const auto& p) { return !p; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->engineIndex_ = i;
    objectsDirty_ = false;
  }
}

// The scene's active roots are all switched off before the first OnDestroy of this call. Not for
// use inside a ForLive pass, as ProcessDestroys shortens the lists being walked.
void Engine::UnloadScene(int sceneId) {
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (r->sceneId_ == sceneId) doomed.push_back(r);
  std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
  for (auto& ref : refs) {
    GameObject* r = ref.Get();
    if (!r || !r->activeInHierarchy_) continue;
    UpdateHierarchyState(*r, false);
    DeactivateTree(*r);
  }
  for (auto& ref : refs)
    if (GameObject* r = ref.Get()) DestroyNow(*r);
  ProcessDestroys();
}

// ---- lookups --------------------------------------------------------------------------

GameObject* Engine::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->destroying_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (const auto& o : objects_)
    if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
}

// ---- the frame ------------------------------------------------------------------------

template <class F>
void Engine::ForLive(const std::vector<uint8_t>& flags, F&& call) {
  const size_t n = components_.size();  // made during the pass: not started yet anyway
  for (size_t i = 0; i < n; ++i) {
    // The pooled, switched-off objects of a match and the components without this callback
    // cost no visit. Index, not pointer: a call may grow the list.
    const auto* from = flags.data() + i;
    // With flags 0 0 1 0 1 the first search moves i from 0 to 2 and the next from 3 to 4.
    const void* next = std::memchr(from, 1, n - i);
    if (!next) break;
    i += static_cast<size_t>(static_cast<const uint8_t*>(next) - from);
    Component* c = components_[i];
    // The flag is set before Start has run, so started_ needs its own test.
    if (c && c->live_ && c->started_ && !c->destroying_) call(*c);
  }
}

void Engine::RunStartPass() {
  // Repeats until nothing is queued, so components made live by a Start get theirs in the same
  // pass.
  while (!pendingStart_.empty()) {
    startScratch_.swap(pendingStart_);
    for (auto& ref : startScratch_) {
      Component* c = ref.Get();
      if (!c || !c->live_ || c->started_ || c->destroying_) continue;
      c->started_ = true;
      CallGuarded(*c, "Start", [&] { c->Start(); });
    }
    startScratch_.clear();
  }
}

void Engine::AdvanceTime(float realDelta) {
  // A long stall is cut to maxDelta_ and a negative delta to 0. With a limit of 0.1 and a
  // timeScale of 0.5, 2 seconds give 0.1 unscaled and a delta of 0.05.
  float unscaled = std::clamp(realDelta, 0.0f, maxDelta_);
  auto& t = Time::s_;
  t.unscaledDelta = unscaled;
  t.delta = unscaled * t.timeScale;
  t.time += t.delta;
  t.unscaledTime += unscaled;
  ++t.frame;
  if (advanceManualClock_)
    if (auto* manual = manualClock()) manual->AdvanceSeconds(unscaled);
}

void Engine::Frame(float realDelta) {
  inFrame_ = true;
  AdvanceTime(realDelta);
  auto& t = Time::s_;
  // Kept because the fixed steps put their own length in t.delta; it is restored after them.
  const float delta = t.delta;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();
  scenes_.ProcessPending();
  RunStartPass();

  fixedAccumulator_ += delta;
  // The margin absorbs rounding, so a step short by a hair is still due. With steps of 0.02, a
  // delta of 0.05 on an empty accumulator runs two and carries 0.01 over.
  auto stepDue = [this] { return fixedAccumulator_ + 1e-7 >= fixedDelta_; };
  int steps = 0;
  while (stepDue() && steps < maxFixedSteps_) {
    t.delta = fixedDelta_;
    t.inFixed = true;
    ForLive(fixedFlags_, [](Component& c) { CallGuarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(fixedDelta_);
    t.inFixed = false;
    fixedAccumulator_ -= fixedDelta_;
    ++steps;
  }
  // Capped with a step still due: drop the backlog rather than catch up over later frames.
  if (stepDue()) fixedAccumulator_ = 0;
  t.delta = delta;

  // For components that the fixed steps made or enabled, so their Start precedes Update.
  RunStartPass();
  ForLive(updateFlags_, [](Component& c) { CallGuarded(c, "Update", [&] { c.Update(); }); });
  routines_->Tick(delta, t.unscaledDelta, t.frame);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAnimate(delta);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnTween(delta, t.unscaledDelta);
  ForLive(lateFlags_, [](Component& c) { CallGuarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();

  if (!delayedDestroys_.empty()) {
    for (auto& d : delayedDestroys_) {
      d.remaining -= delta;
      // Same limit as in the erase below, so an entry that fires is also removed and cannot fire
      // twice.
      if (d.remaining <= 1e-6)
        if (GameObject* o = d.object.Get()) Destroy(*o);
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.remaining <= 1e-6 || !d.object; });
  }
  ProcessDestroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
  inFrame_ = false;
}

// Begins and renders a frame for the systems alone: time stands still, and no component pass or
// destroy runs.
void Engine::PresentFrame() {
  inFrame_ = true;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();
  inFrame_ = false;
}

void Engine::RunFrames(int n, float delta) {
  for (int i = 0; i < n && !quitRequested_; ++i) Frame(delta);
}

void Engine::SendApplicationPause(bool paused) {
  // Goes to live components whether started or not; the fixed count leaves out those a callback
  // makes.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && !c->destroying_) CallGuarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

}  // namespace tb
