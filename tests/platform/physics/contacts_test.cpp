// Contact callbacks: trigger and collision enter/stay/exit, what callbacks may do to the
// objects involved, objects leaving the world, and the layer matrix.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/log.h"

namespace tb::test {
namespace {

// Writes "<object>:<call>:<other>" for every contact call it receives.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEnter2D(Collider2D& o) override { Add("TriggerEnter", o.name()); }
  void OnTriggerStay2D(Collider2D& o) override { Add("TriggerStay", o.name()); }
  void OnTriggerExit2D(Collider2D& o) override { Add("TriggerExit", o.name()); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Add("CollisionEnter", c.gameObject().name());
    // A copy is kept because the landing test reads the contact data long after the callback has
    // returned.
    lastEnter = c;
  }
  void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", c.gameObject().name()); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c.gameObject().name()); }
  Collision2D lastEnter;

 private:
  void Add(const char* what, const std::string& other) { log_.push_back(name() + ":" + what + ":" + other); }
  std::vector<std::string>& log_;
};

// Runs of repeated entries collapsed to one ("a", "a", "b" -> "a", "b"): stays come every step.
std::vector<std::string> Runs(const std::vector<std::string>& log, const std::string& prefix) {
  // The prefix filter runs before the collapse, so calls heard by other objects do not split a
  // run: "zone:TriggerStay:ball", "ball:TriggerStay:zone", "zone:TriggerStay:ball" with prefix
  // "zone" gives a single entry.
  std::vector<std::string> out;
  for (const auto& s : log)
    if (s.rfind(prefix, 0) == 0 && (out.empty() || out.back() != s)) out.push_back(s);
  return out;
}

// A test hands this one log to all its recorders, so the position of an entry also tells which
// object was called first.
class ContactsTest : public PhysicsTest {
 protected:
  std::vector<std::string> log;
};

TEST_F(ContactsTest, TriggerEnterStayExitInOrderOnBothObjects) {
  BoxCollider2D& zone = Block("zone", {3, 0}, {2, 2}, PhysicsLayer::kDefault, /*trigger=*/true);
  zone.gameObject().AddComponent<Recorder>(log);
  Rigidbody2D& ball = Body("ball", {0, 0}, {0.5f, 0.5f});
  ball.gameObject().AddComponent<Recorder>(log);
  // At 10 units per second the ball moves 0.2 per step. It overlaps the zone (x from 2 to 4) while
  // its centre is between 1.75 and 4.25, about 12 steps, so the minimum of 5 stays below leaves
  // plenty of room.
  ball.SetVelocity({10, 0});
  Steps(60);  // 12 units: through the zone and well past it

  const std::vector<std::string> zoneCalls = {"zone:TriggerEnter:ball", "zone:TriggerStay:ball", "zone:TriggerExit:ball"};
  const std::vector<std::string> ballCalls = {"ball:TriggerEnter:zone", "ball:TriggerStay:zone", "ball:TriggerExit:zone"};
  EXPECT_EQ(Runs(log, "zone"), zoneCalls);
  EXPECT_EQ(Runs(log, "ball"), ballCalls);
  // Enter and exit once each, stays only in between; the zone (made first) hears first.
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone:TriggerEnter:ball"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone:TriggerExit:ball"), 1);
  EXPECT_EQ(log.front(), "zone:TriggerEnter:ball");
  EXPECT_GE(std::count(log.begin(), log.end(), "ball:TriggerStay:zone"), 5);
}

TEST_F(ContactsTest, LandingReportsOneCollisionEnterWithImpactVelocityAndNormal) {
  Block("ground", {0, -0.5f}, {10, 1}).gameObject().AddComponent<Recorder>(log);
  // The bottom of the box starts 1.5 above the ground, so it lands after about 0.55 s (28 steps)
  // at roughly 5.4 units per second. Fifty steps therefore include both the impact and some time
  // at rest.
  Rigidbody2D& box = Body("box", {0, 2}, {1, 1}, PhysicsLayer::kDefault, 1);
  auto& rec = box.gameObject().AddComponent<Recorder>(log);
  Steps(50);

  // The list holds no exit, so the resting contact must not break and start again between steps.
  EXPECT_EQ(Runs(log, "box"), (std::vector<std::string>{"box:CollisionEnter:ground", "box:CollisionStay:ground"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "ground:CollisionEnter:box"), 1);
  const Collision2D& c = rec.lastEnter;
  ASSERT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.contacts[0].normal.x, 0, 1e-4f);
  EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4f);  // out of the ground, into the box
  EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
  EXPECT_GT(c.relativeVelocity.y, 3);  // the ground comes at the falling box
  // The ground has a collider but no Rigidbody2D, so there is no body to report.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

  log.clear();
  // Moving the transform does not call back by itself here; the following step finds the pair
  // apart. Comparing the whole run also shows that this step sends no further stay.
  box.transform().SetPosition({0, 5});
  Steps(1);
  EXPECT_EQ(Runs(log, "box"), (std::vector<std::string>{"box:CollisionExit:ground"}));
}

TEST_F(ContactsTest, CallbackDestroyingTheOtherObjectEndsThePairSafely) {
  struct Killer : Recorder {
    using Recorder::Recorder;
    void OnTriggerEnter2D(Collider2D& o) override {
      // The enter is logged before the destroy is requested, so the log starts with the call that
      // caused the rest.
      Recorder::OnTriggerEnter2D(o);
      Destroy(o.gameObject());
    }
  };
  Block("zone", {0, 0}, {2, 2}, PhysicsLayer::kDefault, true).gameObject().AddComponent<Killer>(log);
  Rigidbody2D& ball = Body("ball", {0, 3}, {0.5f, 0.5f}, PhysicsLayer::kDefault, 1);
  ball.gameObject().AddComponent<Recorder>(log);
  Ref<GameObject> ballRef(ball.gameObject());
  // Whole frames are run instead of bare physics steps because a destroyed object only goes away
  // at the end of a frame. The ball needs about 30 frames to fall 1.75 units to the zone; the
  // limit of 60 keeps the loop finite if the ball never dies.
  for (int i = 0; i < 60 && ballRef; ++i) engine.Frame(0.02f);
  ASSERT_FALSE(ballRef);
  // These extra frames would bring out any late call for a pair that has already ended.
  engine.RunFrames(10, 0.02f);
  // The ball still hears its enter (it lives to the end of the frame); the zone hears the
  // exit when the ball leaves the world, and nothing after.
  EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:ball", "ball:TriggerEnter:zone", "zone:TriggerExit:ball"}));
  EXPECT_EQ(world.contactCount(), 0);
}

TEST_F(ContactsTest, CallbackDeactivatingTheOtherStopsItsCallsUntilItComesBack) {
  struct Hider : Recorder {
    using Recorder::Recorder;
    void OnTriggerEnter2D(Collider2D& o) override {
      Recorder::OnTriggerEnter2D(o);
      hidden = &o.gameObject();
      // The object is switched off in the middle of contact dispatch, before its own recorder has
      // had its turn.
      o.gameObject().SetActive(false);
    }
    GameObject* hidden = nullptr;
  };
  auto& hider = Block("zone", {0, 0}, {4, 4}, PhysicsLayer::kDefault, true).gameObject().AddComponent<Hider>(log);
  Rigidbody2D& ball = Body("ball", {0, 0}, {0.5f, 0.5f});
  ball.gameObject().AddComponent<Recorder>(log);
  Steps(3);
  // The ball has no entry at all: the zone hears first and deactivates it, so its own enter is
  // dropped, while the zone still gets the exit that balances its enter.
  EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:ball", "zone:TriggerExit:ball"}));
  ASSERT_EQ(hider.hidden, &ball.gameObject());
  log.clear();
  hider.hidden = nullptr;
  ball.gameObject().SetActive(true);
  Steps(1);
  // Coming back counts as a new meeting, hence a fresh enter. Only the first entry is checked,
  // because the hider deactivates the ball again during the same step and more calls follow.
  EXPECT_EQ(log.front(), "zone:TriggerEnter:ball");
}

TEST_F(ContactsTest, LeavingTheWorldGivesTheOtherSideItsExitAtOnce) {
  for (const char* how : {"deactivate", "disable collider", "unsimulate"}) {
    SCOPED_TRACE(how);
    // All rounds share one world and one log, so entries left by the previous round's cleanup must
    // go before the new objects are made.
    log.clear();
    GameObject& zone = Block("zone", {0, 0}, {4, 4}, PhysicsLayer::kDefault, true).gameObject();
    zone.AddComponent<Recorder>(log);
    Rigidbody2D& ball = Body("ball", {0, 0}, {0.5f, 0.5f});
    Steps(2);
    // The step that begins a contact sends only the enter; the stay comes from the second step.
    ASSERT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:ball", "zone:TriggerStay:ball"}));
    log.clear();
    if (std::string(how) == "deactivate")
      ball.gameObject().SetActive(false);
    else if (std::string(how) == "disable collider")
      ball.GetComponent<BoxCollider2D>()->SetEnabled(false);
    else
      ball.SetSimulated(false);
    // No step has run since the change, so the exit must be sent from within the call that took
    // the ball out of the world.
    EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerExit:ball"}));
    Steps(2);
    // Later steps must not report the same exit a second time.
    EXPECT_EQ(log.size(), 1u);
    engine.Destroy(zone);
    engine.Destroy(ball.gameObject());
    // A frame of zero length completes the two destroys, so the next round does not start with an
    // old zone in the same place.
    engine.Frame(0);
  }
}

TEST_F(ContactsTest, LayerMatrixDecidesWhatMeets) {
  using namespace PhysicsLayer;
  struct Case {
    int falling, resting;
    bool restingIsTrigger;
    bool meets;
  };
  // Each row gives the falling layer, the resting layer, whether the resting block is a trigger,
  // and whether the two should meet.
  const Case cases[] = {
      {kFighter, kGround, false, true},   {kFighter, kFighter, false, false}, {kFighter, kMarker, true, false},
      {kProbe, kMarker, true, true},      {kProbe, kFighter, false, false},   {kPickup, kDie, false, true},
      {kPickup, kPickup, false, false},   {kBullet, kWall, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(LayerMask::LayerToName(c.falling)) + " on " + std::string(LayerMask::LayerToName(c.resting)));
    log.clear();
    GameObject& below = Block("below", {0, -0.5f}, {4, 1}, c.resting, c.restingIsTrigger).gameObject();
    below.AddComponent<Recorder>(log);
    Rigidbody2D& faller = Body("faller", {0, 1}, {1, 1}, c.falling, 1);
    // The faller starts 0.5 above the block and reaches it after about 16 steps. With nothing to
    // stop it, 40 steps (0.8 s) drop it about 3.1 units, from y = 1 to about -2.1, which is
    // clearly under the -1 checked below.
    Steps(40);
    EXPECT_EQ(!log.empty(), c.meets);
    // A trigger that meets the faller reports contact but does not hold it up, so for that row the
    // log is the only check.
    if (c.meets && !c.restingIsTrigger) {
      EXPECT_NEAR(faller.transform().position().y, 0.5f, 0.05f);  // stands on it
    } else if (!c.meets) {
      EXPECT_LT(faller.transform().position().y, -1);  // fell through
    }
    engine.Destroy(below);
    engine.Destroy(faller.gameObject());
    engine.Frame(0);
  }
}

TEST_F(ContactsTest, IgnoringLayersWhileTouchingEndsTheContact) {
  Block("ground", {0, -0.5f}, {4, 1}).gameObject().AddComponent<Recorder>(log);
  // The box starts with its lower edge exactly on the top of the ground, so a few steps are enough
  // to establish the contact.
  Rigidbody2D& box = Body("box", {0, 0.5f}, {1, 1}, PhysicsLayer::kFighter, 1);
  Steps(5);
  EXPECT_TRUE(box.IsTouchingLayers(LayerMask::GetMask("Ground")));
  // The layer matrix is global state. The fixture resets it before and after each test, so this
  // change does not reach other tests.
  Physics2D::IgnoreLayerCollision(PhysicsLayer::kFighter, PhysicsLayer::kGround);
  Steps(2);
  EXPECT_EQ(Runs(log, "ground").back(), "ground:CollisionExit:box");
  Steps(20);
  EXPECT_LT(box.transform().position().y, 0);
  EXPECT_FALSE(box.IsTouchingLayers(LayerMask::GetMask("Ground")));
}

TEST_F(ContactsTest, ThrowingCallbackIsLoggedAndTheRestStillHear) {
  struct Thrower : Component {
    void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
  };
  LogCapture capture;
  GameObject& zone = Block("zone", {0, 0}, {4, 4}, PhysicsLayer::kDefault, true).gameObject();
  // The throwing component is added ahead of the recorder on the same object, so the recorder's
  // entry shows that the exception did not end dispatch to the remaining components.
  zone.AddComponent<Thrower>();
  zone.AddComponent<Recorder>(log);
  Body("ball", {0, 0}, {0.5f, 0.5f});
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:ball"}));
  // The log message carries the callback, the object's name and the exception text, and appears
  // once for the single enter.
  EXPECT_EQ(capture.CountContaining("OnTriggerEnter2D of 'zone': boom"), 1);
}

TEST_F(ContactsTest, ChildProbeContactsGoToTheProbeNotToTheBodysObject) {
  Rigidbody2D& fighter = Body("fighter", {0, 3}, {1, 1}, PhysicsLayer::kFighter);
  fighter.gameObject().AddComponent<Recorder>(log);
  GameObject& feet = engine.CreateObject("feet", &fighter.transform());
  feet.SetLayer(PhysicsLayer::kProbe);
  auto& probe = feet.AddComponent<BoxCollider2D>();
  probe.SetTrigger(true);
  probe.SetSize({0.5f, 0.5f});
  // This centres the probe on the lower edge of the body, so it reaches 0.25 below the body and
  // touches the ground first.
  probe.SetOffset({0, -0.5f});
  feet.AddComponent<Recorder>(log);
  Block("ground", {0, -0.5f}, {4, 1});
  fighter.SetVelocity({0, -10});
  Steps(30);
  EXPECT_EQ(Runs(log, "feet").front(), "feet:TriggerEnter:ground");
  EXPECT_EQ(Runs(log, "fighter").front(), "fighter:CollisionEnter:ground");
  // The fighter owns the body the probe rides on, yet it must hear no trigger calls: contacts
  // belong to the object that holds the collider.
  for (const auto& s : log) EXPECT_EQ(s.find("fighter:Trigger"), std::string::npos) << s;
}

}  // namespace
}  // namespace tb::test
