// One physics step of a shipped arena with 4 fighters (body, feet and front probes), 15
// resting pickups and 10 flying shots, through our physics layer and through a raw Box2D
// world built from the same shapes, in the same run. Reports both costs per step, the
// layer's overhead in percent (target: at most 30), and checks that a steady step
// allocates nothing.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "match/arena_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/template.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/composite_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tilemap/tiled_map.h"
#include "support/alloc_counter.h"
#include "support/raw_box2d.h"

namespace tb {
namespace {

// Both worlds must advance by the same step, or their costs per step would not compare.
constexpr float kStep = 0.02f;
constexpr int kFighters = 4, kPickups = 15, kShots = 10;

// What a game component does with contacts: count them.
class ContactCounter final : public Component {
 public:
  // Triggers count on entering and on leaving, collisions on entering only. The handlers do next
  // to nothing, so what gets timed is the layer's delivery of the callbacks.
  void OnTriggerEnter2D(Collider2D&) override { ++count; }
  void OnTriggerExit2D(Collider2D&) override { ++count; }
  void OnCollisionEnter2D(const Collision2D&) override { ++count; }
  long count = 0;
};

// One box of a body: the body stands at `at` and the box is shifted from it by `offset`. A
// fighter's box is 1.6 high with an offset of 0.8, so its position is at its feet.
struct BodyShape {
  Vector2 at;
  Vector2 size;
  Vector2 offset;
  int layer;
  bool trigger;
};

// The moving things, placed over the arena's spawn columns.
struct Scene {
  // Flat list with three entries in a row per fighter, in that order: part k of fighter i is at i
  // * 3 + k. Both worlds index it this way, so the order of the pushes in MakeScene matters.
  std::vector<BodyShape> fighterParts;  // body, feet, front for each fighter
  std::vector<BodyShape> pickups, shots;
  float left = -20, right = 20, top = 12;
};

// Places everything from the map's bounds alone, with no randomness, so both worlds start from the
// same layout. Fighters stand 9 apart, at left + 4, 13, 22 and 31; pickups run from left + 2 to
// left + 34.2.
Scene MakeScene(const TiledMap& map) {
  Scene s;
  s.left = static_cast<float>(map.originX) + 2;
  s.right = static_cast<float>(map.originX + map.width) - 2;
  s.top = static_cast<float>(map.height) - 4;
  for (int i = 0; i < kFighters; ++i) {
    Vector2 at{s.left + 4 + i * 9.0f, 8};
    s.fighterParts.push_back({at, {0.8f, 1.6f}, {0, 0.8f}, PhysicsLayer::kFighter, false});
    s.fighterParts.push_back({at, {0.5f, 0.3f}, {0, 0}, PhysicsLayer::kProbe, true});
    s.fighterParts.push_back({at, {0.4f, 0.4f}, {0.7f, 0.5f}, PhysicsLayer::kProbe, true});
  }
  for (int i = 0; i < kPickups; ++i)
    s.pickups.push_back({{s.left + 2 + i * 2.3f, 7}, {0.6f, 0.6f}, {0, 0.3f}, PhysicsLayer::kPickup, false});
  // Shots start 3.7 apart, from left to left + 33.3, and i % 3 spreads them over three heights:
  // 6.5, 7.5 and 8.5.
  for (int i = 0; i < kShots; ++i)
    s.shots.push_back({{s.left + i * 3.7f, 6.5f + (i % 3)}, {0.4f, 0.2f}, {0, 0}, PhysicsLayer::kBullet, true});
  return s;
}

// ---- through our layer ---------------------------------------------------------------

struct Wrapped {
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  std::unique_ptr<Template> arena;
  std::vector<Rigidbody2D*> fighters, pickups, shots;
  Scene scene;

  // Builds the arena from its template, then the moving objects from the scene. Raw reads the
  // static colliders back from this engine, so this must be complete before a Raw is made.
  explicit Wrapped(std::shared_ptr<const TiledMap> map) {
    engine = std::make_unique<Engine>();
    world = &engine->AddSystem<PhysicsWorld>();
    arena = ArenaCatalog::MakeTemplate("Map/Bench", map);
    arena->Instantiate();
    scene = MakeScene(*map);
    for (int i = 0; i < kFighters; ++i) {
      const BodyShape& body = scene.fighterParts[i * 3];
      GameObject& f = engine->CreateObject("fighter");
      f.SetLayer(body.layer);
      f.transform().SetPosition(body.at);
      auto& box = f.AddComponent<BoxCollider2D>();
      box.SetSize(body.size);
      box.SetOffset(body.offset);
      // No friction, as on the raw fighters: their horizontal speed is set anew before every step,
      // and friction would work against it.
      box.SetFriction(0);
      f.AddComponent<ContactCounter>();
      for (int k = 1; k <= 2; ++k) {
        const BodyShape& p = scene.fighterParts[i * 3 + k];
        // The probes are children of the fighter and get no rigidbody of their own. They match the
        // raw side, where all three boxes hang on one body.
        GameObject& probe = engine->CreateObject(k == 1 ? "feet" : "front", &f.transform());
        probe.SetLayer(p.layer);
        auto& pb = probe.AddComponent<BoxCollider2D>();
        pb.SetTrigger(true);
        pb.SetSize(p.size);
        pb.SetOffset(p.offset);
        probe.AddComponent<ContactCounter>();
      }
      auto& rb = f.AddComponent<Rigidbody2D>();
      rb.SetFreezeRotation(true);
      rb.SetGravityScale(10);
      fighters.push_back(&rb);
    }
    // Pickups and shots differ only in gravity and in what their BodyShape says: pickups are solid
    // and fall, shots are triggers with gravity 0 and keep their height.
    auto loose = [&](const BodyShape& s, float gravity, std::vector<Rigidbody2D*>& out) {
      GameObject& o = engine->CreateObject("loose");
      o.SetLayer(s.layer);
      o.transform().SetPosition(s.at);
      auto& box = o.AddComponent<BoxCollider2D>();
      box.SetSize(s.size);
      box.SetOffset(s.offset);
      box.SetTrigger(s.trigger);
      o.AddComponent<ContactCounter>();
      auto& rb = o.AddComponent<Rigidbody2D>();
      rb.SetFreezeRotation(true);
      rb.SetGravityScale(gravity);
      out.push_back(&rb);
    };
    for (const BodyShape& s : scene.pickups) loose(s, 1, pickups);
    for (const BodyShape& s : scene.shots) loose(s, 0, shots);
  }

  void Step(int n) {
    // Fighters run back and forth; shots fly and come round again.
    for (size_t i = 0; i < fighters.size(); ++i) {
      // The direction flips every 90 steps (1.8 s), and neighbours run opposite ways: at n = 0
      // fighter 0 goes left and fighter 1 right, at n = 90 they swap.
      float dir = ((n / 90 + static_cast<int>(i)) % 2) ? 1.0f : -1.0f;
      // Only x is driven; y is passed back as it was, so falling and landing stay with the solver.
      fighters[i]->SetVelocity({6 * dir, fighters[i]->velocity().y});
    }
    for (size_t i = 0; i < shots.size(); ++i) {
      Rigidbody2D* s = shots[i];
      Vector3 p = s->transform().position();
      // A shot past the right edge returns to the left one at its own height, so the number of
      // bodies never changes. At speed 15 it moves 0.3 per step.
      if (p.x > scene.right) s->transform().SetPosition({scene.left, p.y, 0});
      s->SetVelocity({15, 0});
    }
    // Steps the physics system directly instead of running an engine frame, so the measurement
    // holds the physics layer and not the rest of the frame.
    world->Step(kStep);
  }
};

// ---- raw Box2D ------------------------------------------------------------------------

struct Raw {
  b2World world{b2Vec2(0, -9.81f)};
  bench::CountingListener listener;
  std::vector<b2Body*> fighters, pickups, shots;
  Scene scene;

  // The same static shapes the arena template made, read off its colliders.
  Raw(const Wrapped& w) : scene(w.scene) {
    world.SetContactListener(&listener);
    std::vector<Collider2D*> all;
    w.engine->FindObjectsOfType(all);
    for (const Collider2D* c : all) {
      // Colliders with a rigidbody are the fighters, probes, pickups and shots. They are made
      // below from the scene as dynamic bodies; letting them through here would add a static
      // double of each.
      if (c->attachedRigidbody()) continue;
      b2BodyDef def;
      Vector3 p = c->transform().position();
      def.position.Set(p.x, p.y);
      b2Body* body = world.CreateBody(&def);
      // A collider may hold several shapes. Each becomes a box on the same static body, with the
      // collider's layer, trigger flag and friction.
      for (int i = 0; i < c->shapeCount(); ++i) {
        ColliderShape s = c->shape(i);
        bench::AddBox(body, s.center, s.size, c->gameObject().layer(), c->isTrigger(), c->friction());
      }
    }
    // The returned body belongs to the b2World, which frees it; the vectors hold plain pointers
    // that must not be used after the world is gone.
    auto dynamic = [&](Vector2 at, float gravity) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(at.x, at.y);
      def.fixedRotation = true;
      def.gravityScale = gravity;
      return world.CreateBody(&def);
    };
    for (int i = 0; i < kFighters; ++i) {
      b2Body* b = dynamic(scene.fighterParts[i * 3].at, 10);
      for (int k = 0; k < 3; ++k) {
        const BodyShape& s = scene.fighterParts[i * 3 + k];
        bench::AddBox(b, s.offset, s.size, s.layer, s.trigger, 0);
      }
      fighters.push_back(b);
    }
    for (const BodyShape& s : scene.pickups) {
      b2Body* b = dynamic(s.at, 1);
      bench::AddBox(b, s.offset, s.size, s.layer, s.trigger, 0.4f);
      pickups.push_back(b);
    }
    for (const BodyShape& s : scene.shots) {
      b2Body* b = dynamic(s.at, 0);
      bench::AddBox(b, s.offset, s.size, s.layer, s.trigger, 0.4f);
      shots.push_back(b);
    }
  }

  // Mirrors Wrapped::Step: same turning rule, speeds and wrap-round edge. A change to one must be
  // made in the other, or the overhead would compare different work.
  void Step(int n) {
    for (size_t i = 0; i < fighters.size(); ++i) {
      float dir = ((n / 90 + static_cast<int>(i)) % 2) ? 1.0f : -1.0f;
      fighters[i]->SetLinearVelocity(b2Vec2(6 * dir, fighters[i]->GetLinearVelocity().y));
    }
    for (b2Body* s : shots) {
      b2Vec2 p = s->GetPosition();
      if (p.x > scene.right) s->SetTransform(b2Vec2(scene.left, p.y), 0);
      s->SetLinearVelocity(b2Vec2(15, 0));
    }
    // 8 velocity and 3 position iterations of the solver; these counts weigh directly on the raw
    // cost that the overhead is measured against.
    world.Step(kStep, 8, 3);
  }
};

// The asset root is set first because the map's path is relative to it. Gives null when the map
// does not load, which the benchmark reports as an error.
std::shared_ptr<const TiledMap> LoadArena() {
  Resources::SetRoot(TILEBRAWL_ASSET_DIR);
  TiledLoadResult r = LoadTiledMap("maps/Map1.tmj");
  if (!r.map) return nullptr;
  return std::make_shared<const TiledMap>(std::move(*r.map));
}

void BM_ArenaStep(benchmark::State& state) {
  auto map = LoadArena();
  if (!map) {
    state.SkipWithError("maps/Map1.tmj cannot be read");
    return;
  }
  Wrapped wrapped(map);
  Raw raw(wrapped);
  // One step counter for both worlds, carried on from settling into the timed loop, so the
  // fighters' turns continue without a jump.
  int n = 0;
  // Settle: fighters land, pickups come to rest, every list reaches its size.
  for (; n < 200; ++n) {
    wrapped.Step(n);
    raw.Step(n);
  }
  using Clock = std::chrono::steady_clock;
  // The library's own time covers both worlds together; these two sums keep them apart.
  Clock::duration inWrapper{}, inRaw{};
  long long allocs = 0;
  for (auto _ : state) {
    long long before = bench::allocations.load();
    auto t0 = Clock::now();
    wrapped.Step(n);
    auto t1 = Clock::now();
    // Read before the raw step, so only the layer's step is counted, and after t1, so the count
    // stays out of the layer's time.
    allocs += bench::allocations.load() - before;
    raw.Step(n);
    auto t2 = Clock::now();
    inWrapper += t1 - t0;
    inRaw += t2 - t1;
    ++n;
  }
  const double steps = static_cast<double>(state.iterations());
  const double wrapperUs = std::chrono::duration<double, std::micro>(inWrapper).count() / steps;
  const double rawUs = std::chrono::duration<double, std::micro>(inRaw).count() / steps;
  state.counters["wrapper_us_per_step"] = wrapperUs;
  state.counters["raw_box2d_us_per_step"] = rawUs;
  // 13 us against 10 us gives (1.3 - 1) * 100 = 30 percent. A raw time of zero reports 0 instead
  // of dividing by it.
  state.counters["overhead_percent"] = rawUs > 0 ? (wrapperUs / rawUs - 1) * 100 : 0;
  state.counters["contacts"] = wrapped.world->contactCount();
  state.counters["allocations_per_step"] = static_cast<double>(allocs) / steps;
  // Tests the total, not the average: a single allocation in a long run fails the benchmark even
  // when the figure per step rounds to nothing.
  if (allocs != 0) state.SkipWithError("a steady physics step allocated");
}
BENCHMARK(BM_ArenaStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
