// The event bus: delivery order, re-entrancy, errors, removal, the single instance, typed
// payloads and the one-line registrations of EventListeners.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/event_dispatcher.h"
#include "platform/core/engine.h"

namespace tb {
namespace {

// One log for all listeners, so the order of calls across different listeners can be compared in a
// single vector. Tests clear it between posts to look at one delivery at a time.
std::vector<std::string> heard;

// A listener whose reactions a test scripts per instance.
class Listener : public Component {
 public:
  explicit Listener(std::string name) : name_(std::move(name)) {}
  void OnEvent() { Heard(name_); }
  void OnNumber(int n) { Heard(name_ + ":" + std::to_string(n)); }
  void OnSkill(Component*, const CharacterSkill& s) { Heard(name_ + ":" + std::to_string(static_cast<int>(s))); }
  // Writes to the log directly, so it never sets off onEvent. It has OnEvent's signature, which
  // lets a test bind a second method of the same object to the same event.
  void Other() { heard.push_back(name_ + ".other"); }
  // This listener's handler of `Id`, whatever the event carries.
  template <EventID Id = EventID::HatPicked>
  Handler<Id> H() {
    // The method is chosen at compile time from the event's payload type. The branches not taken
    // are discarded, so binding a method of another signature there is no compile error. HatPicked
    // carries an int and logs "a:7"; StartGame carries nothing and logs just "a". Each call builds
    // a new handler, so removing by H() relies on handlers comparing equal.
    if constexpr (std::is_same_v<EventArg<Id>, int>)
      return Handler<Id>::Bind(this, &Listener::OnNumber);
    else if constexpr (std::is_same_v<EventArg<Id>, CharacterSkill>)
      return Handler<Id>::Bind(this, &Listener::OnSkill);
    else
      return Handler<Id>::Bind(this, &Listener::OnEvent);
  }
  // The scripted reaction, run inside the delivery once the call is logged. It may register,
  // remove, post or throw.
  std::function<void()> onEvent;
  EventListeners events;

 private:
  // Logs before reacting: a nested post's entries then come after this one, and a reaction that
  // throws still leaves its listener in the log.
  void Heard(std::string text) {
    heard.push_back(std::move(text));
    if (onEvent) onEvent();
  }
  std::string name_;
};

// What the compiler lets through: each event takes exactly its own payload.
template <EventID Id, class P>
concept Postable = requires(EventDispatcher& bus, P p) { bus.PostEvent<Id>(nullptr, p); };
// A post with the payload left out, which has to be refused for events that carry one.
template <EventID Id>
concept PostableBare = requires(EventDispatcher& bus) { bus.PostEvent<Id>(nullptr); };
// An ill-formed call inside a requires expression yields false instead of an error, so refused
// posts can be asserted as well as accepted ones.
static_assert(Postable<EventID::HatPicked, int>);
static_assert(!Postable<EventID::HatPicked, std::string>);
static_assert(!Postable<EventID::CharacterDied, int>);
static_assert(Postable<EventID::SkinPicked, std::string>);
static_assert(PostableBare<EventID::StartGame>);
static_assert(!PostableBare<EventID::HatPicked>);
static_assert(!PostableBare<EventID::MatchDecided>);

// Gives each test its own engine with one dispatcher on it. The engine holds the objects and their
// components, so bus and the references from Make are good only while their objects live.
class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is global and outlives the fixture, so entries of an earlier test would otherwise
    // show up here.
    heard.clear();
    bus = &engine.CreateObject("bus").AddComponent<EventDispatcher>();
  }
  // Each listener sits on an object of its own, so a test can destroy one and leave the others.
  Listener& Make(const std::string& name) { return engine.CreateObject(name).AddComponent<Listener>(name); }
  Engine engine;
  EventDispatcher* bus = nullptr;
};

// Here b is made after a but registered before it, so the expected order can only come from
// registration.
TEST_F(BusTest, HandlersRunInRegistrationOrderWithSenderAndParam) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Component* seenSender = nullptr;
  bus->RegisterListener(b.H());
  bus->RegisterListener(a.H());
  bus->RegisterListener(Handler<EventID::HatPicked>::FromFunction([&](Component* s, const int&) { seenSender = s; }));
  bus->PostEvent<EventID::HatPicked>(&a, 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:7", "a:7"}));
  EXPECT_EQ(seenSender, &a);
}

// An event's entry goes with its last handler and is kept aside for the next event that gets
// one; a delivery still under way when that happens must not walk the other event's handlers.
TEST_F(BusTest, AnEntryGoneMidDeliveryIsNotReusedUnderTheDelivery) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  bus->RegisterListener(a.H<EventID::StartGame>());
  bus->RegisterListener(b.H<EventID::StartGame>());
  bool once = false;
  a.onEvent = [&] {
    // The reaction must run once only: a is registered for StartGame again further down, and would
    // otherwise remove both handlers a second time. The exchange returns false on the first call
    // and true from then on.
    if (std::exchange(once, true)) return;
    bus->RemoveListener(a.H<EventID::StartGame>());
    bus->RemoveListener(b.H<EventID::StartGame>());
    bus->RegisterListener(c.H<EventID::HatPicked>());
    // Registered twice so the new list is as long as the old one. A delivery wrongly walking on to
    // the second place would find c there and log it after "a".
    bus->RegisterListener(c.H<EventID::HatPicked>());
  };
  bus->PostEvent<EventID::StartGame>(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
  EXPECT_EQ(bus->listenersDict().count(EventID::StartGame), 0u);
  heard.clear();
  bus->PostEvent<EventID::HatPicked>(nullptr, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"c:2", "c:2"}));
  // Out and in again, as a panel shown twice does: the same order and count as the first time.
  bus->RemoveListener(c.H<EventID::HatPicked>());
  bus->RemoveListener(c.H<EventID::HatPicked>());
  EXPECT_TRUE(bus->listenersDict().empty());
  bus->RegisterListener(b.H<EventID::StartGame>());
  bus->RegisterListener(a.H<EventID::StartGame>());
  heard.clear();
  bus->PostEvent<EventID::StartGame>(nullptr);
  // Nobody listens to HatPicked any more, so this post adds nothing; a handler left over in a
  // reused entry would show as "c:3".
  bus->PostEvent<EventID::HatPicked>(nullptr, 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
}

TEST_F(BusTest, EqualHandlersAreSameObjectAndMethod) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  using H = Handler<EventID::StartGame>;
  EXPECT_EQ(a.H<EventID::StartGame>(), a.H<EventID::StartGame>());
  EXPECT_FALSE(a.H<EventID::StartGame>() == b.H<EventID::StartGame>());
  EXPECT_FALSE(a.H<EventID::StartGame>() == H::Bind(&a, &Listener::Other));
  // A wrapped function has no object and method to compare. It equals itself, but a second one
  // made from the same lambda text differs, so whoever wants to remove such a handler must keep
  // it.
  auto fn = H::FromFunction([](Component*, const NoPayload&) {});
  EXPECT_EQ(fn, fn);
  EXPECT_FALSE(fn == H::FromFunction([](Component*, const NoPayload&) {}));
}

TEST_F(BusTest, TwiceRegisteredRunsTwiceAndOneRemoveTakesOne) {
  Listener& a = Make("a");
  bus->RegisterListener(a.H<EventID::StartGame>());
  bus->RegisterListener(a.H<EventID::StartGame>());
  bus->PostEvent<EventID::StartGame>(nullptr);
  EXPECT_EQ(heard.size(), 2u);
  bus->RemoveListener(a.H<EventID::StartGame>());  // a fresh but equal handler
  heard.clear();
  bus->PostEvent<EventID::StartGame>(nullptr);
  EXPECT_EQ(heard.size(), 1u);
  bus->RemoveListener(a.H<EventID::StartGame>());
  EXPECT_EQ(bus->listenersDict().count(EventID::StartGame), 0u);  // the entry goes with its last handler
  bus->RemoveListener(a.H<EventID::StartGame>());          // silent no-op
  // GetGun never had an entry, unlike StartGame, whose entry came and went; removal has to bear
  // both.
  bus->RemoveListener(a.H<EventID::GetGun>());
}

// The running delivery sees the list grow: late is added behind a and is reached by the same post,
// not the next one.
TEST_F(BusTest, RegisteringDuringDeliveryRunsTheNewHandlerLater) {
  Listener& a = Make("a");
  Listener& late = Make("late");
  a.onEvent = [&] { bus->RegisterListener(late.H<EventID::StartGame>()); a.onEvent = nullptr; };
  bus->RegisterListener(a.H<EventID::StartGame>());
  bus->PostEvent<EventID::StartGame>(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "late"}));
}

TEST_F(BusTest, RemovingSelfDuringDeliverySkipsTheNextHandler) {
  // A listener disabled from inside its own handler: the one right after it misses this post.
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  // With a, b, c at places 0, 1, 2, removing a moves b to 0 and c to 1. The delivery goes on to
  // place 1 and finds c, so b is passed over. In the second post a is gone, nothing is removed and
  // both are heard.
  a.onEvent = [&] { bus->RemoveListener(a.H<EventID::EndGameByWin>()); };
  for (Listener* l : {&a, &b, &c}) bus->RegisterListener(l->H<EventID::EndGameByWin>());
  bus->PostEvent<EventID::EndGameByWin>(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
  heard.clear();
  bus->PostEvent<EventID::EndGameByWin>(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "c"}));
}

// Registering b again does not bring it into this post, because removing the last handler ended
// the list being walked. While a list keeps at least one handler, a newly added one is still
// reached.
TEST_F(BusTest, EmptyingTheListEndsTheDelivery) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  a.onEvent = [&] {
    bus->RemoveListener(a.H<EventID::GetGun>());
    bus->RemoveListener(b.H<EventID::GetGun>());
    bus->RegisterListener(b.H<EventID::GetGun>());  // a new list: not this delivery's
  };
  bus->RegisterListener(a.H<EventID::GetGun>());
  bus->RegisterListener(b.H<EventID::GetGun>());
  bus->PostEvent<EventID::GetGun>(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

// Posting is a plain synchronous call: the inner post returns only after its own handlers have
// run, so its entry lands between a's and b's.
TEST_F(BusTest, NestedPostCompletesBeforeTheOuterGoesOn) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& inner = Make("inner");
  a.onEvent = [&] {
    a.onEvent = nullptr;
    bus->PostEvent<EventID::PlayerActionSkill>(&a, CharacterSkill::Rasengan);
  };
  bus->RegisterListener(a.H<EventID::HatPicked>());
  bus->RegisterListener(b.H<EventID::HatPicked>());
  bus->RegisterListener(inner.H<EventID::PlayerActionSkill>());
  bus->PostEvent<EventID::HatPicked>(nullptr, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "inner:2", "b:1"}));
}

// The bus does not swallow the exception. It leaves through PostEvent, so b is never reached,
// while a is in the log because it was written before the throw.
TEST_F(BusTest, HandlerErrorEndsDeliveryAndReachesThePoster) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  a.onEvent = [] { throw std::runtime_error("bad handler"); };
  bus->RegisterListener(a.H<EventID::StartGame>());
  bus->RegisterListener(b.H<EventID::StartGame>());
  EXPECT_THROW(bus->PostEvent<EventID::StartGame>(nullptr), std::runtime_error);
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

TEST_F(BusTest, RemoveRedundanciesDropsDestroyedListenersKeepingOrder) {
  Listener& a = Make("a");
  Listener& gone = Make("gone");
  Listener& c = Make("c");
  for (Listener* l : {&a, &gone, &c}) bus->RegisterListener(l->H<EventID::SkinPicked>());
  bus->RegisterListener(gone.H<EventID::HatPicked>());
  engine.Destroy(gone.gameObject());  // destroyed without removing its handler
  // The frame lets the destruction take effect before the post below.
  engine.Frame(0.02f);
  bus->PostEvent<EventID::SkinPicked>(nullptr, "Ninja");  // a stale handler is never called
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
  // Posting only skipped the stale handlers; this call takes them out. SkinPicked goes from three
  // handlers to two, and HatPicked, whose one handler was stale, loses its entry altogether.
  bus->RemoveRedundancies();
  EXPECT_EQ(bus->listenersDict().at(EventID::SkinPicked)->size(), 2u);
  EXPECT_EQ(bus->listenersDict().count(EventID::HatPicked), 0u);
  heard.clear();
  bus->PostEvent<EventID::SkinPicked>(nullptr, "");
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
}

TEST_F(BusTest, ClearAllListenerLeavesNobody) {
  Listener& a = Make("a");
  bus->RegisterListener(a.H<EventID::CoinChange>());
  bus->RegisterListener(a.H<EventID::StartGame>());
  bus->ClearAllListener();
  bus->PostEvent<EventID::CoinChange>(nullptr);
  bus->PostEvent<EventID::StartGame>(nullptr);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(bus->listenersDict().empty());
}

TEST_F(BusTest, FirstDispatcherSurvivesScenesAndASecondDestroysItself) {
  engine.scenes().Register("Next", [](Engine& e) { e.CreateObject("bus2").AddComponent<EventDispatcher>(); });
  // The reference turns false once its target is destroyed, so it can tell whether the first
  // dispatcher outlived the scene change.
  Ref<EventDispatcher> first(bus);
  engine.Frame(0.02f);
  engine.scenes().LoadScene("Next");
  engine.Frame(0.02f);
  EXPECT_TRUE(first);
  EXPECT_EQ(EventDispatcher::Instance, bus);
  EXPECT_EQ(engine.Find("bus2"), nullptr);
}

TEST_F(BusTest, ExtensionForwardsAndIsSilentWithoutADispatcher) {
  Listener& a = Make("a");
  EventDispatcherExtension::RegisterListener(a, a.H<EventID::HatPicked>());
  EventDispatcherExtension::RegisterListener(a, a.H<EventID::PlayerRespawn>());
  EventDispatcherExtension::PostEvent<EventID::HatPicked>(a, 3);
  EventDispatcherExtension::PostEvent<EventID::PlayerRespawn>(a);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:3", "a"}));
  // From here on there is no dispatcher: Instance goes back to null with its object, and the
  // forwarding calls must do nothing rather than fail.
  engine.Destroy(bus->gameObject());
  engine.Frame(0.02f);
  EXPECT_EQ(EventDispatcher::Instance, nullptr);
  heard.clear();
  EventDispatcherExtension::RegisterListener(a, a.H<EventID::HatPicked>());
  EventDispatcherExtension::PostEvent<EventID::HatPicked>(a, 3);
  EventDispatcherExtension::RemoveListener(a, a.H<EventID::HatPicked>());
  a.events.Listen<EventID::HatPicked>(&a, &Listener::OnNumber);
  // Listen without a dispatcher must not note a registration that never took place.
  EXPECT_TRUE(a.events.empty());
  EXPECT_TRUE(heard.empty());
}

TEST_F(BusTest, ListenersRegisterInOneLineAndGoTogether) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  a.events.Listen<EventID::HatPicked>(&a, &Listener::OnNumber);
  a.events.Listen<EventID::StartGame>(&a, &Listener::OnEvent);
  b.events.Listen<EventID::StartGame>(&b, &Listener::OnEvent);
  // A handler of the same object and method registered by hand is not the member's to take.
  bus->RegisterListener(a.H<EventID::StartGame>());
  bus->PostEvent<EventID::HatPicked>(nullptr, 4);
  bus->PostEvent<EventID::StartGame>(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:4", "a", "b", "a"}));

  // StartGame's list is a, b, a: the first through the member, the last by hand. RemoveAll takes
  // one equal handler for each registration it holds, and the first match goes, which leaves b, a.
  a.events.RemoveAll();
  EXPECT_TRUE(a.events.empty());
  heard.clear();
  bus->PostEvent<EventID::HatPicked>(nullptr, 5);
  bus->PostEvent<EventID::StartGame>(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(bus->listenersDict().count(EventID::HatPicked), 0u);

  // A second RemoveAll takes nothing more; the member's end removes what it holds.
  a.events.RemoveAll();
  // Had the member kept its StartGame registration, the second RemoveAll would have taken the
  // equal handler added by hand and left only b.
  heard.clear();
  bus->PostEvent<EventID::StartGame>(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
  {
    // Its destructor at the end of the block removes the handler. The bus could otherwise go on
    // calling b after the owner of the registration is gone.
    EventListeners scoped;
    scoped.Listen<EventID::GetGun>(&b, &Listener::Other);
    EXPECT_EQ(bus->listenersDict().count(EventID::GetGun), 1u);
  }
  EXPECT_EQ(bus->listenersDict().count(EventID::GetGun), 0u);
}

}  // namespace
}  // namespace tb
