// Contacts of the Box2D world: the layer filter, the touching pairs after a step, and the
// enter, stay and exit callbacks made from them.

#include "platform/physics/box2d_world.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/layers.h"

namespace tb::physics_detail {
namespace {

// Rounds of exit calls made by exit calls before we stop (a guard against ping-pong).
constexpr int kMaxFlushRounds = 32;

// The order of pairs_ and next_. Sorting, the search in FindPair and the merge in Diff depend on
// it, so it must agree with ComparePairs.
bool PairLess(const TouchingPair& x, const TouchingPair& y) {
  return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

int ComparePairs(const TouchingPair& x, const TouchingPair& y) {
  if (x.idA != y.idA) return x.idA < y.idA ? -1 : 1;
  if (x.idB != y.idB) return x.idB < y.idB ? -1 : 1;
  return 0;
}

}  // namespace

// Box2D asks this before making a contact. Layer lb is bit lb in the row of la, so layer 3 tests
// bit value 8. Only one row is read, so a pair's setting has to be in both rows to hold whichever
// fixture comes first.
bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider2D* ca = ColliderOf(a);
  const Collider2D* cb = ColliderOf(b);
  if (!ca || !cb) return false;
  int la = ca->gameObject().layer(), lb = cb->gameObject().layer();
  if (la < 0 || la >= PhysicsLayer::kCount || lb < 0 || lb >= PhysicsLayer::kCount) return false;
  return (CollisionRows()[la] & (1u << lb)) != 0;
}

// Fills next_ with the touching pairs after a step, sorted and with one entry per two colliders.
// Diff then compares it with pairs_.
void WorldImpl::CollectPairs() {
  next_.clear();
  for (b2Contact* ct = world.GetContactList(); ct; ct = ct->GetNext()) {
    if (!ct->IsTouching()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) continue;
    TouchingPair p;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    // The lower instance id goes first, so a pair has the same key whichever way round Box2D lists
    // its fixtures.
    bool swap = a->GetInstanceID() > b->GetInstanceID();
    // Sensors have no contact points in Box2D, so triggers skip the manifold.
    if (!p.trigger) {
      b2WorldManifold wm;
      ct->GetWorldManifold(&wm);
      p.pointCount = std::min(ct->GetManifold()->pointCount, 2);
      for (int i = 0; i < p.pointCount; ++i) {
        p.points[i] = wm.points[i];
        p.separations[i] = wm.separations[i];
      }
      // Box2D's normal runs from fixture A to B and must turn round when the colliders are
      // swapped.
      p.normal = swap ? -wm.normal : wm.normal;
    }
    if (swap) std::swap(a, b);
    p.a = a;
    p.b = b;
    p.idA = a->GetInstanceID();
    p.idB = b->GetInstanceID();
    next_.push_back(p);
  }
  std::sort(next_.begin(), next_.end(), PairLess);
  // A collider of several shapes makes one pair per shape: fold them.
  size_t out = 0;
  // Equal keys are neighbours after sorting: (3,7), (3,7), (4,9) becomes two entries. The first
  // keeps its normal and takes further points up to two; one sensor shape makes the whole pair a
  // trigger.
  for (size_t i = 0; i < next_.size(); ++i) {
    if (out > 0 && ComparePairs(next_[out - 1], next_[i]) == 0) {
      TouchingPair& kept = next_[out - 1];
      kept.trigger = kept.trigger || next_[i].trigger;
      for (int k = 0; k < next_[i].pointCount && kept.pointCount < 2; ++k) {
        kept.points[kept.pointCount] = next_[i].points[k];
        kept.separations[kept.pointCount] = next_[i].separations[k];
        ++kept.pointCount;
      }
      continue;
    }
    next_[out++] = next_[i];
  }
  next_.resize(out);
}

// Walks both sorted lists together. With old pairs (1,2), (3,4), already announced, and new pairs
// (3,4), (5,6), the events are Exit, Stay, Enter. announced records that the Enter was sent:
// without it there is no Exit, and a pair that still touches gets Enter again instead of Stay.
void WorldImpl::Diff() {
  events_.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < next_.size()) {
    // Once one list has run out, the other supplies the remaining events.
    int cmp = i == pairs_.size() ? 1 : j == next_.size() ? -1 : ComparePairs(pairs_[i], next_[j]);
    if (cmp < 0) {
      if (pairs_[i].announced) events_.push_back({ContactKind::Exit, pairs_[i]});
      ++i;
    } else if (cmp > 0) {
      next_[j].announced = false;
      events_.push_back({ContactKind::Enter, next_[j]});
      ++j;
    } else {
      // A pair that changed between trigger and solid ends as the old kind and begins as the new
      // one.
      if (pairs_[i].trigger != next_[j].trigger) {
        if (pairs_[i].announced) events_.push_back({ContactKind::Exit, pairs_[i]});
        next_[j].announced = false;
        events_.push_back({ContactKind::Enter, next_[j]});
      } else {
        next_[j].announced = pairs_[i].announced;
        events_.push_back({pairs_[i].announced ? ContactKind::Stay : ContactKind::Enter, next_[j]});
      }
      ++i;
      ++j;
    }
  }
  // pairs_ now holds the current state, which FindPair searches during delivery.
  pairs_.swap(next_);
}

// The pointer is good only until pairs_ changes, which a callback can cause, so look the pair up
// again after each one.
TouchingPair* WorldImpl::FindPair(int idA, int idB) {
  TouchingPair key;
  key.idA = idA;
  key.idB = idB;
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, PairLess);
  if (it == pairs_.end() || it->idA != idA || it->idB != idB) return nullptr;
  return &*it;
}

// Queues exits with no contact points and then forgets the pairs. Nothing is sent here; the caller
// follows with FlushIfIdle.
void WorldImpl::EndContactsOf(const Collider2D& c) {
  for (const TouchingPair& p : pairs_)
    if ((p.a == &c || p.b == &c) && p.announced) {
      ContactEvent e{ContactKind::Exit, p};
      e.pair.pointCount = 0;
      deferred_.push_back(e);
    }
  std::erase_if(pairs_, [&](const TouchingPair& p) { return p.a == &c || p.b == &c; });
}

void WorldImpl::FlushIfIdle() {
  // Inside a batch or another delivery the exits stay queued, and whoever finishes that work
  // flushes them.
  if (batchDepth_ > 0 || delivering_) return;
  delivering_ = true;
  for (int round = 0; round < kMaxFlushRounds && !deferred_.empty(); ++round) {
    // Swapping lets callbacks add to deferred_ while flushing_ is being read; the additions are
    // handled in the next round.
    flushing_.swap(deferred_);
    for (const ContactEvent& e : flushing_) Deliver(e);
    flushing_.clear();
  }
  if (!deferred_.empty()) {
    Log::Error("Physics: exit callbacks kept causing more exits; dropped " + std::to_string(deferred_.size()));
    deferred_.clear();
  }
  delivering_ = false;
}

void WorldImpl::DeliverStep() {
  delivering_ = true;
  for (size_t k = 0; k < events_.size(); ++k) {
    const ContactEvent& e = events_[k];
    if (e.kind != ContactKind::Exit) {
      // Skip pairs that ended while earlier callbacks ran.
      TouchingPair* live = FindPair(e.pair.idA, e.pair.idB);
      if (!live || live->a != e.pair.a || live->b != e.pair.b) continue;
      // Set before the callbacks run, so that a collider removed by one of them still gets the
      // Exit matching this Enter.
      if (e.kind == ContactKind::Enter) live->announced = true;
    }
    Deliver(e);
  }
  events_.clear();
  delivering_ = false;
  // Sends the exits that the callbacks above caused and that were held back by delivering_.
  FlushIfIdle();
}

void WorldImpl::Deliver(const ContactEvent& e) {
  SendTo(*e.pair.a, *e.pair.b, e, true);
  // The first side's callbacks may have ended the pair, and then the second side gets no Enter or
  // Stay. An Exit goes to both, as its pair has already left the list.
  if (e.kind != ContactKind::Exit) {
    TouchingPair* live = FindPair(e.pair.idA, e.pair.idB);
    if (!live || live->a != e.pair.a || live->b != e.pair.b) return;
  }
  SendTo(*e.pair.b, *e.pair.a, e, false);
}

void WorldImpl::SendTo(Collider2D& self, Collider2D& other, const ContactEvent& e, bool selfIsA) {
  GameObject& obj = self.gameObject();
  if (!obj.activeInHierarchy()) return;
  const bool trigger = e.pair.trigger;
  Collision2D col;
  if (!trigger) {
    col.collider = &other;
    col.otherCollider = &self;
    col.rigidbody = other.attachedRigidbody();
    // The step has already resolved the impact: report the speeds the bodies came in with.
    auto speed = [&](const Collider2D& c) {
      const Rigidbody2D* rb = c.rigidbody_;
      if (!rb || !rb->body_) return Vector2{};
      return inStep_ ? rb->preStepVelocity_ : FromB2(rb->body_->GetLinearVelocity());
    };
    // Velocity of the other as seen from self: falling at (0, -5) onto something still gives (0,
    // 5). A collider without a body counts as standing still.
    col.relativeVelocity = speed(other) - speed(self);
    col.contactCount = e.kind == ContactKind::Exit ? 0 : e.pair.pointCount;
    // The pair's normal runs from a to b; ours points from the other collider into us.
    Vector2 n = FromB2(e.pair.normal);
    if (selfIsA) n = -n;
    for (int i = 0; i < col.contactCount; ++i)
      col.contacts[i] = {FromB2(e.pair.points[i]), n, e.pair.separations[i]};
  }
  const auto& comps = obj.components();
  // Uses an index and reads the size anew each time, because a callback may add components and
  // invalidate iterators.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->isActiveAndEnabled() || c->isDestroying()) continue;
    switch (e.kind) {
      case ContactKind::Enter:
        if (trigger)
          CallGuarded(*c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
        else
          CallGuarded(*c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(col); });
        break;
      case ContactKind::Stay:
        if (trigger)
          CallGuarded(*c, "OnTriggerStay2D", [&] { c->OnTriggerStay2D(other); });
        else
          CallGuarded(*c, "OnCollisionStay2D", [&] { c->OnCollisionStay2D(col); });
        break;
      case ContactKind::Exit:
        if (trigger)
          CallGuarded(*c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
        else
          CallGuarded(*c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(col); });
        break;
    }
    // A callback may have switched the object off; its remaining components then hear nothing.
    if (!obj.activeInHierarchy()) return;
  }
}

}  // namespace tb::physics_detail
