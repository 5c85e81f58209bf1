#pragma once
// Inside the physics module only: the Box2D world behind PhysicsWorld, the bookkeeping of
// touching pairs, and the delivery of contact callbacks.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb::physics_detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}
inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Two colliders touching after a step; a (lower instance id) first.
struct TouchingPair {
  int idA = 0, idB = 0;
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  bool trigger = false;
  bool announced = false;  // its enter call has been made
  int pointCount = 0;
  b2Vec2 points[2];
  float separations[2] = {0, 0};
  b2Vec2 normal{0, 0};  // from a towards b
};

enum class ContactKind : uint8_t { Enter, Stay, Exit };

struct ContactEvent {
  ContactKind kind;
  TouchingPair pair;
};

class LayerFilter final : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  void Attach(Collider2D& c);
  void Detach(Collider2D& c);
  // Without callbacks: for a collider torn down outside the lifecycle.
  void DetachSilently(Collider2D& c);
  // New fixtures after a change of shape, friction or bounciness; contacts carry on.
  void Rebuild(Collider2D& c);
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void RemoveBodySilently(Rigidbody2D& rb);
  void DestroyBodyOf(Rigidbody2D& rb);
  // The body stops meeting things (simulation off, type change): exits for its colliders.
  void EndBodyContacts(Rigidbody2D& rb);
  void ApplyMass(Rigidbody2D& rb);

  void SyncTransforms();
  void Step(float dt, int velocityIterations, int positionIterations);

  b2World world;
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int pairCount() const { return static_cast<int>(pairs_.size()); }

 private:
  Rigidbody2D* FindBodyFor(const Collider2D& c) const;
  Matrix2D ShapeMatrix(const Collider2D& c) const;
  void MakeFixtures(Collider2D& c);
  void DestroyFixtures(Collider2D& c);
  void WakeTouching(const Collider2D& c);
  void RemoveFromList(Collider2D& c);
  void EndContactsOf(const Collider2D& c);
  void WriteBack();
  void CollectPairs();
  void Diff();
  void DeliverStep();
  void FlushIfIdle();
  void Deliver(const ContactEvent& e);
  void SendTo(Collider2D& self, Collider2D& other, const ContactEvent& e, bool selfIsA);
  TouchingPair* FindPair(int idA, int idB);

  LayerFilter filter_;
  unsigned matrixVersion_ = 0;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<TouchingPair> pairs_;  // sorted by (idA, idB)
  std::vector<TouchingPair> next_;
  std::vector<ContactEvent> events_;
  std::vector<ContactEvent> deferred_;
  std::vector<ContactEvent> flushing_;
  std::vector<Collider2D*> moving_;
  int batchDepth_ = 0;
  bool delivering_ = false;
  bool inStep_ = false;
};

}  // namespace tb::physics_detail
