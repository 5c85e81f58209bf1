// Lifecycle order, activation, deferred destroy and scene loads of the engine core.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/template.h"

namespace tb {
namespace {

// Drives an engine frame by frame with chosen time steps and compares the component callbacks that
// result, in order or by count, with exact expectations. Probe components append to this one
// shared list, and tests clear it after their set-up so that a comparison covers only the calls of
// interest. Small components local to a test spawn, destroy, throw or count in the middle of a
// pass, which shows when the engine lets such a change take effect. Destroys and scene loads are
// carried out inside a Frame call, so their outcome is checked after one. The time scale is set
// through static functions, and the tests that set it to 0 put it back to 1.
std::vector<std::string> calls;

// Records every lifecycle call as "<tag>.<call>".
class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { calls.push_back(tag_ + ".Start"); }
  void FixedUpdate() override { if (logFrames) calls.push_back(tag_ + ".FixedUpdate"); }
  void Update() override { if (logFrames) calls.push_back(tag_ + ".Update"); }
  void LateUpdate() override { if (logFrames) calls.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }
  // Off by default, so tests of creation and teardown can compare the whole list without an entry
  // for each pass of each frame. Start, Awake and the enable, disable and destroy calls are
  // recorded either way.
  bool logFrames = false;

 private:
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  // The list is a global that outlives the fixture, so entries left by an earlier test would
  // otherwise show up in this one's comparisons.
  void SetUp() override { calls.clear(); }
  Engine engine;
};

TEST_F(EngineTest, InstantiationAwakesWholeGraphThenStartsBeforeFirstUpdate) {
  // B's Awake must see C already built: the graph exists before any Awake runs.
  bool childExistedAtAwake = false;
  // Added to the root before the child is created, so its Awake can find the child only if the
  // engine holds back every Awake until the builder has returned.
  struct Looker : Component {
    bool* seen;
    explicit Looker(bool* s) : seen(s) {}
    void Awake() override { *seen = transform().Find("child") != nullptr; }
  };
  Template tmpl("Thing", [&](GameObject& root) {
    root.AddComponent<Probe>("A");
    root.AddComponent<Looker>(&childExistedAtAwake);
    GameObject& child = root.engine().CreateObject("child", &root.transform());
    child.AddComponent<Probe>("C");
  });
  tmpl.Instantiate({1, 2, 0});
  EXPECT_TRUE(childExistedAtAwake);
  // Awake and OnEnable come in pairs per object, the root before its child; they are not two
  // separate passes over the graph.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"}));

  calls.clear();
  engine.Frame(0.02f);
  // No FixedUpdate or Update entries appear here because logFrames is left off, not because the
  // passes were skipped.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Start", "C.Start"}));
}

TEST_F(EngineTest, FrameOrderAndStartForObjectsMadeDuringUpdate) {
  struct Spawner : Component {
    // Spawns once only; without the flag a second "late" object would appear in the next frame and
    // spoil the second comparison.
    void Update() override {
      if (done) return;
      done = true;
      calls.push_back("spawn");
      auto& p = engine().CreateObject("late").AddComponent<Probe>("L");
      // Set after AddComponent has already run Awake and OnEnable, which is early enough because
      // the flag only gates the frame passes.
      p.logFrames = true;
    }
    bool done = false;
  };
  auto& a = engine.CreateObject("a").AddComponent<Probe>("A");
  a.logFrames = true;
  engine.CreateObject("s").AddComponent<Spawner>();
  // Drops A's Awake and OnEnable, which ran as soon as the component was added to an active object
  // outside a template.
  calls.clear();
  engine.Frame(0.02f);
  // The object made in Update awakes at once but starts (and updates) only next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "spawn", "L.Awake",
                                             "L.OnEnable", "A.LateUpdate"}));
  calls.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"L.Start", "A.FixedUpdate", "L.FixedUpdate", "A.Update",
                                             "L.Update", "A.LateUpdate", "L.LateUpdate"}));
}

TEST_F(EngineTest, InactiveObjectsWaitForActivationAndGetNoCalls) {
  GameObject* child = nullptr;
  Template tmpl("T", [&](GameObject& root) {
    child = &root.engine().CreateObject("child", &root.transform());
    // Switched off before the Probe is added, so that even Awake has to wait for the activation
    // below.
    child->SetActive(false);
    child->AddComponent<Probe>("C").logFrames = true;
  });
  GameObject& root = tmpl.Instantiate();
  engine.RunFrames(2);
  EXPECT_TRUE(calls.empty());

  child->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
  calls.clear();
  // No frame has run since the child was activated, so its Start is still owed; that is why
  // C.Start turns up only after the root is switched on again. The child's own flag stays set
  // meanwhile, and only its state in the hierarchy changes.
  root.SetActive(false);  // the parent's deactivation reaches the child
  EXPECT_EQ(calls, (std::vector<std::string>{"C.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  calls.clear();
  engine.RunFrames(2);
  EXPECT_TRUE(calls.empty());
  root.SetActive(true);
  engine.Frame(0.02f);
  // Awake ran once only; Start waited for the first enabled frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"C.OnEnable", "C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtFrameEnd) {
  // Destroys its victim during Update and looks at once whether the handle still resolves while
  // the search by name already fails. Both must hold in the same call for the flag to be set.
  struct Killer : Component {
    Ref<GameObject> victim;
    bool sawVictimAfterDestroy = false;
    void Update() override {
      if (GameObject* v = victim.Get()) {
        engine().Destroy(*v);
        sawVictimAfterDestroy = victim.Get() != nullptr && engine().Find("victim") == nullptr;
      }
    }
  };
  GameObject& victim = engine.CreateObject("victim");
  victim.AddComponent<Probe>("V");
  engine.CreateObject("child", &victim.transform()).AddComponent<Probe>("VC");
  auto& killer = engine.CreateObject("killer").AddComponent<Killer>();
  killer.victim = victim;
  engine.Frame(0.02f);  // Start pass, then the kill in Update
  // Still reachable through the Ref until the end of the frame, but not found by name.
  EXPECT_TRUE(killer.sawVictimAfterDestroy);
  EXPECT_FALSE(killer.victim);
  // Only the last four entries matter, as the creation calls come before them. The whole tree is
  // disabled first and then destroyed, parent before child in both rounds.
  std::vector<std::string> tail(calls.end() - 4, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"V.OnDisable", "VC.OnDisable", "V.OnDestroy", "VC.OnDestroy"}));
}

TEST_F(EngineTest, DelayedDestroyCountsGameTime) {
  GameObject& o = engine.CreateObject("o");
  Ref<GameObject> ref(o);
  engine.Destroy(o, 0.1f);
  // Four frames make 0.08 s of the 0.1 s delay. The ten frames at time scale 0 add nothing, and
  // the single frame after them brings the total to 0.1 s.
  engine.RunFrames(4, 0.02f);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(0);
  engine.RunFrames(10, 0.02f);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(1);
  engine.RunFrames(1, 0.02f);
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  LogCapture log;
  // Created before the good object, so its Update throws first and G.Update can be recorded only
  // if the pass goes on after the exception.
  engine.CreateObject("bad").AddComponent<Thrower>();
  auto& good = engine.CreateObject("good").AddComponent<Probe>("G");
  good.logFrames = true;
  engine.Frame(0.02f);
  EXPECT_EQ(log.Count(LogLevel::Exception), 1);
  EXPECT_EQ(log.CountContaining("boom"), 1);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "G.Update"), calls.end());
}

TEST_F(EngineTest, FixedStepsFollowAccumulatedGameTime) {
  struct Counter : Component {
    int fixed = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++fixed;
      // Inside a fixed step DeltaTime must give the step length, 0.02 s, and not the 1/60 s of the
      // frame around it.
      seenDelta = Time::DeltaTime();
    }
  };
  auto& c = engine.CreateObject("c").AddComponent<Counter>();
  engine.RunFrames(30, 1.0f / 60.0f);  // 0.5 s
  // 0.5 s divided into steps of 0.02 s gives 25, although no single frame of 1/60 s is as long as
  // a step; the time left over has to add up between frames.
  EXPECT_EQ(c.fixed, 25);
  EXPECT_FLOAT_EQ(c.seenDelta, 0.02f);
  Time::SetTimeScale(0);
  engine.RunFrames(30, 1.0f / 60.0f);
  EXPECT_EQ(c.fixed, 25);
  Time::SetTimeScale(1);
  c.fixed = 0;
  // 0.25 s would owe 12 whole steps, so the cap of 8 is what decides the count.
  engine.Frame(1.0f);  // a stall: cut to 0.25 s, and at most 8 steps
  EXPECT_EQ(c.fixed, 8);
}

// A frame that owes more fixed steps than the cap runs the cap and drops the rest of its
// backlog: the frames after a stall must not keep catching up. A remainder under one step
// is not backlog and carries over.
TEST(EngineFixedSteps, CappedFrameDropsItsBacklog) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  struct Case {
    const char* name;
    std::vector<float> frames;
    std::vector<int> steps;  // fixed steps run in each frame
  };
  // With steps of 0.02 s and a cap of 3, a frame of 0.07 s runs 3 steps and keeps 0.01 s, so the
  // next 0.01 s completes a fourth. A frame of 0.08 s leaves a full step over, which is dropped,
  // so the empty frame after it runs none. After the 1 s stall, cut to 0.25 s, the odd 0.01 s goes
  // with the backlog too: the next 0.01 s runs no step.
  const Case cases[] = {
      {"stall then normal frames", {0.2f, 0.01f, 0.01f, 0.02f}, {3, 0, 1, 1}},
      {"stall at the frame-time cut", {1.0f, 0.01f, 0.01f}, {3, 0, 1}},
      {"capped with under a step left", {0.07f, 0.01f}, {3, 1}},
      {"capped with nothing left", {0.06f, 0.01f, 0.01f}, {3, 0, 1}},
      {"one step over the cap", {0.08f, 0.0f, 0.02f}, {3, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineDef def;
    def.maxFixedStepsPerFrame = 3;
    // A new engine for each case, so that no leftover step time carries over and game time is
    // counted from zero.
    Engine engine(std::move(def));
    auto& counter = engine.CreateObject("counter").AddComponent<Counter>();
    engine.Frame(0);  // Start runs; no time passes
    std::vector<int> steps;
    double gameTime = 0;
    for (float delta : c.frames) {
      const int before = counter.fixed;
      engine.Frame(delta);
      steps.push_back(counter.fixed - before);
      // Mirrors the engine's cut of long frames: the 1 s stall counts as 0.25 s, and with two
      // frames of 0.01 s the case ends at 0.27 s. The steps that were dropped make no difference
      // to this sum.
      gameTime += std::min(delta, 0.25f);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(Time::GameTime(), gameTime, 1e-5);  // game time itself is never dropped
  }
}

// ---- scenes -------------------------------------------------------------------------------

TEST_F(EngineTest, SceneLoadDestroysOldSceneButKeepsSurvivors) {
  engine.scenes().Register("One", [](Engine& e) {
    e.CreateObject("stay").AddComponent<Probe>("S");
    // Must be marked while its scene is being built or at least before the next load, since that
    // load destroys whatever still belongs to the old scene.
    e.DontDestroyOnLoad(*e.Find("stay"));
    e.CreateObject("go").AddComponent<Probe>("G");
  });
  engine.scenes().Register("Two", [](Engine& e) { e.CreateObject("new").AddComponent<Probe>("N"); });
  engine.scenes().LoadScene("One");
  engine.Frame(0.02f);
  EXPECT_EQ(engine.scenes().activeScene().name, "One");
  calls.clear();
  engine.scenes().LoadScene("Two");
  engine.Frame(0.02f);
  // The old scene is torn down before the new builder runs, and the new object starts within the
  // same frame. Nothing from S is listed, as a survivor is neither disabled nor woken again.
  EXPECT_EQ(calls, (std::vector<std::string>{"G.OnDisable", "G.OnDestroy", "N.Awake", "N.OnEnable", "N.Start"}));
  EXPECT_NE(engine.Find("stay"), nullptr);
  EXPECT_EQ(engine.Find("go"), nullptr);
  EXPECT_TRUE(engine.Find("stay")->scene().persistent);
}

TEST_F(EngineTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  int preloaded = 0;
  // The list holds preload steps, run one per frame before the builder. Together they make up 0.9
  // of the progress, so the first of three gives 0.3 and the third 0.9.
  engine.scenes().Register("Big", [](Engine& e) { e.CreateObject("big"); },
                           {[&] { ++preloaded; }, [&] { ++preloaded; }, [&] { ++preloaded; }});
  auto op = engine.scenes().LoadSceneAsync("Big");
  // Holds the load at 0.9 once the preloading is finished: the two spare frames of the loop change
  // nothing, and the scene's builder has not run until the flag is set again.
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 5; ++i) {
    engine.Frame(0.02f);
    progress.push_back(op->progress());
  }
  EXPECT_EQ(preloaded, 3);
  EXPECT_NEAR(progress[0], 0.3f, 1e-5);
  EXPECT_NEAR(progress[2], 0.9f, 1e-5);
  EXPECT_NEAR(progress[4], 0.9f, 1e-5);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.Find("big"), nullptr);
  op->allowSceneActivation = true;
  engine.Frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(engine.Find("big"), nullptr);
}

TEST_F(EngineTest, UnknownSceneIsAnErrorNotACrash) {
  LogCapture log;
  engine.scenes().LoadScene("Nowhere");
  engine.Frame(0.02f);
  EXPECT_EQ(log.CountContaining("Nowhere"), 1);
}

// ---- lookups and handles --------------------------------------------------------------------

TEST_F(EngineTest, LookupsSkipInactiveUnlessAsked) {
  GameObject& a = engine.CreateObject("a");
  a.SetTag("Player");
  a.AddComponent<Probe>("A");
  GameObject& b = engine.CreateObject("b");
  b.SetTag("Player");
  b.SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Player"), &a);
  std::vector<GameObject*> tagged;
  engine.FindGameObjectsWithTag("Player", tagged);
  // This count is what proves that b is skipped; the single lookup above could return a merely
  // because it was created first.
  EXPECT_EQ(tagged.size(), 1u);
  a.SetActive(false);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(EngineTest, StaleRefAfterDestroyAndSlotReuse) {
  GameObject& a = engine.CreateObject("a");
  Ref<GameObject> ref(a);
  int id = a.GetInstanceID();
  engine.Destroy(a);
  engine.Frame(0.02f);
  EXPECT_FALSE(ref);
  GameObject& b = engine.CreateObject("b");  // may reuse the slot: the generation tells apart
  EXPECT_FALSE(ref);
  // Instance ids must differ even when the storage is reused, so an id kept from a destroyed
  // object cannot match its successor.
  EXPECT_NE(b.GetInstanceID(), id);
}

// A pass calls only the classes that override its callback, found through the whole chain:
// a grandchild inherits its parent's override, a private override still counts.
struct OnlyLate : Component {
  void LateUpdate() override { calls.push_back("late"); }
};
struct InheritsLate final : OnlyLate {};
class HiddenUpdate final : public Component {
  void Update() override { calls.push_back("hidden"); }
};
static_assert(FrameCallsOf<Component>() == 0);
static_assert(FrameCallsOf<OnlyLate>() == Component::kLateUpdateCall);
static_assert(FrameCallsOf<InheritsLate>() == Component::kLateUpdateCall);
// Depends on which callbacks the class overrides, not on logFrames, so a quiet Probe is still
// called in each pass.
static_assert(FrameCallsOf<Probe>() == Component::kAllFrameCalls);
// Tests the update bit alone and leaves the other bits open, unlike the exact comparisons above.
static_assert((FrameCallsOf<HiddenUpdate>() & Component::kUpdateCall) != 0);

TEST_F(EngineTest, PassesCallOverridersInCreationOrderAcrossComings) {
  GameObject& a = engine.CreateObject("a");
  a.AddComponent<InheritsLate>();
  GameObject& b = engine.CreateObject("b");
  b.AddComponent<HiddenUpdate>();
  auto& probe = b.AddComponent<Probe>("P");
  probe.logFrames = true;
  calls.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"P.Start", "P.FixedUpdate", "hidden", "P.Update", "late", "P.LateUpdate"}));

  // Off and on again: the flags follow the activity, the order stays that of creation.
  a.SetActive(false);
  calls.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"P.FixedUpdate", "hidden", "P.Update", "P.LateUpdate"}));
  a.SetActive(true);
  // The Destroy is requested before the frame, yet b still gets all its passes in it and the
  // disable and destroy calls come last. The "late" entry is again ahead of P.LateUpdate, although
  // a was enabled after b this time.
  engine.Destroy(b.GetComponent<HiddenUpdate>()->gameObject());
  calls.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"P.FixedUpdate", "hidden", "P.Update", "late", "P.LateUpdate",
                                             "P.OnDisable", "P.OnDestroy"}));
  calls.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

struct Marker : Component {};
struct OtherMarker : Component {};
struct CountingSystem : EngineSystem {};

// Lookups are kept per object and per engine; a component or system that comes or goes must
// be seen by the next lookup, including "none" answers asked for before it came.
TEST(EngineLookupTest, KeptLookupsFollowComponentsAndSystemsComingAndGoing) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  // Asked before any component exists, so that a "none" answer is there to be kept and must be
  // given up when the Marker is added.
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(o.GetComponent<OtherMarker>(), nullptr);
  Marker& m = o.AddComponent<Marker>();
  EXPECT_EQ(o.GetComponent<Marker>(), &m);
  // A base class matches too and yields the first component of the object, here the Marker.
  EXPECT_EQ(o.GetComponent<Component>(), o.components().front().get());
  // More kinds asked for than are kept: the answers stay right as the old ones are pushed out.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(o.GetComponent<Marker>(), &m);
    EXPECT_EQ(o.GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    // The transform is not found as a component; it is reached through transform() instead. The
    // two system types below can never match a component either and serve to ask for more kinds.
    EXPECT_EQ(o.GetComponent<Transform>(), nullptr);
    EXPECT_EQ(o.GetComponent<CountingSystem>(), nullptr);
    EXPECT_EQ(o.GetComponent<EngineSystem>(), nullptr);
    EXPECT_EQ(o.GetComponent<Object>(), static_cast<Object*>(o.components().front().get()));
  }
  // Destroys the component alone; its object lives on and is used again below. The reference m
  // must not be used once the frame has run.
  engine.Destroy(m);
  engine.RunFrames(1);
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  std::vector<Marker*> found;
  engine.FindObjectsOfType(found);
  EXPECT_TRUE(found.empty());
  // Follows a lookup that answered "none" after the removal, so both the object's and the engine's
  // answers have to change a second time.
  Marker& again = o.AddComponent<Marker>();
  engine.FindObjectsOfType(found);
  EXPECT_EQ(found, std::vector<Marker*>{&again});

  EXPECT_EQ(engine.GetSystem<CountingSystem>(), nullptr);
  CountingSystem& system = engine.AddSystem<CountingSystem>();
  EXPECT_EQ(engine.GetSystem<CountingSystem>(), &system);
  EXPECT_TRUE(engine.RemoveSystem(system));
  // Asks by type only, as the reference to the removed system may no longer be valid.
  EXPECT_EQ(engine.GetSystem<CountingSystem>(), nullptr);
}

}  // namespace
}  // namespace tb
