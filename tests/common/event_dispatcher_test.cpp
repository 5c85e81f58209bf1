// The event bus: delivery order, re-entrancy, errors, removal and the single instance.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/event_dispatcher.h"
#include "platform/core/engine.h"

namespace tb {
namespace {

// Shared by the listeners of a test, in the order they were called. It outlives each test, so
// SetUp has to clear it.
std::vector<std::string> heard;

// A listener whose reactions a test scripts per instance.
class Listener : public Component {
 public:
  explicit Listener(std::string name) : name_(std::move(name)) {}
  // An int parameter is added to the name, so "a" hearing 7 logs "a:7"; with no parameter, or one
  // of another type, it logs just "a".
  void OnEvent(Component*, const std::any& param) {
    std::string text = name_;
    if (auto* n = std::any_cast<int>(&param)) text += ":" + std::to_string(*n);
    // Logged before the script runs: a nested post shows up after its cause, and a handler that
    // throws still counts as heard.
    heard.push_back(text);
    if (onEvent) onEvent();
  }
  // Same signature as OnEvent, so two handlers can differ by method alone.
  void Other(Component*, const std::any&) { heard.push_back(name_ + ".other"); }
  // Makes a new handler on every call. Removing with it works because handlers bound to the same
  // object and method compare equal.
  EventHandler Handler() { return EventHandler::Bind(this, &Listener::OnEvent); }
  std::function<void()> onEvent;

 private:
  std::string name_;
};

// Each test gets its own engine and bus, so registrations don't carry over from one test to the
// next. The engine owns the bus object; the raw pointer dangles once a test destroys it.
class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    bus = &engine.CreateObject("bus").AddComponent<EventDispatcher>();
  }
  Listener& Make(const std::string& name) { return engine.CreateObject(name).AddComponent<Listener>(name); }
  Engine engine;
  EventDispatcher* bus = nullptr;
};

TEST_F(BusTest, HandlersRunInRegistrationOrderWithSenderAndParam) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Component* seenSender = nullptr;
  // b is registered first although a was created first, so the expected "b:7", "a:7" can only
  // follow registration order.
  bus->RegisterListener(EventID::CoinChange, b.Handler());
  bus->RegisterListener(EventID::CoinChange, a.Handler());
  bus->RegisterListener(EventID::CoinChange, EventHandler::FromFunction([&](Component* s, const std::any&) { seenSender = s; }));
  bus->PostEvent(EventID::CoinChange, &a, 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:7", "a:7"}));
  EXPECT_EQ(seenSender, &a);
}

TEST_F(BusTest, EqualHandlersAreSameObjectAndMethod) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  EXPECT_EQ(a.Handler(), a.Handler());
  EXPECT_FALSE(a.Handler() == b.Handler());
  EXPECT_FALSE(a.Handler() == EventHandler::Bind(&a, &Listener::Other));
  // A plain function has no object and method to compare: the handler equals itself, but not one
  // made from a lambda with the same body. Whoever wants to remove such a handler must keep it.
  auto fn = EventHandler::FromFunction([](Component*, const std::any&) {});
  EXPECT_EQ(fn, fn);
  EXPECT_FALSE(fn == EventHandler::FromFunction([](Component*, const std::any&) {}));
}

TEST_F(BusTest, TwiceRegisteredRunsTwiceAndOneRemoveTakesOne) {
  Listener& a = Make("a");
  bus->RegisterListener(EventID::StartGame, a.Handler());
  bus->RegisterListener(EventID::StartGame, a.Handler());
  bus->PostEvent(EventID::StartGame, nullptr);
  EXPECT_EQ(heard.size(), 2u);
  bus->RemoveListener(EventID::StartGame, a.Handler());  // a fresh but equal handler
  heard.clear();
  bus->PostEvent(EventID::StartGame, nullptr);
  // The two registrations were equal, and one remove took just one of them.
  EXPECT_EQ(heard.size(), 1u);
  bus->RemoveListener(EventID::StartGame, a.Handler());
  EXPECT_EQ(bus->listenersDict().count(EventID::StartGame), 0u);  // the entry goes with its last handler
  bus->RemoveListener(EventID::StartGame, a.Handler());          // silent no-op
  bus->RemoveListener(EventID::GetGun, a.Handler());
}

TEST_F(BusTest, RegisteringDuringDeliveryRunsTheNewHandlerLater) {
  Listener& a = Make("a");
  Listener& late = Make("late");
  // The script clears itself so that it registers once. That assignment destroys the lambda while
  // it runs, so it must stay the last statement.
  a.onEvent = [&] { bus->RegisterListener(EventID::StartGame, late.Handler()); a.onEvent = nullptr; };
  bus->RegisterListener(EventID::StartGame, a.Handler());
  bus->PostEvent(EventID::StartGame, nullptr);
  // The new handler joins the end of the list being delivered, and the same post still reaches it.
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "late"}));
}

TEST_F(BusTest, RemovingSelfDuringDeliverySkipsTheNextHandler) {
  // A listener disabled from inside its own handler: the one right after it misses this post.
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  a.onEvent = [&] { bus->RemoveListener(EventID::EndGameByWin, a.Handler()); };
  for (Listener* l : {&a, &b, &c}) bus->RegisterListener(EventID::EndGameByWin, l->Handler());
  // Removing a from index 0 moves b to 0 and c to 1. Delivery goes on at index 1, so c is heard
  // and b is passed over; the second post finds b and c in place and calls both.
  bus->PostEvent(EventID::EndGameByWin, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
  heard.clear();
  bus->PostEvent(EventID::EndGameByWin, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "c"}));
}

TEST_F(BusTest, EmptyingTheListEndsTheDelivery) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  // Taking out the last handler drops the event's entry, so registering b again opens a separate
  // list. The running delivery stays with the old, now empty one and ends, which is why b is not
  // heard.
  a.onEvent = [&] {
    bus->RemoveListener(EventID::GetGun, a.Handler());
    bus->RemoveListener(EventID::GetGun, b.Handler());
    bus->RegisterListener(EventID::GetGun, b.Handler());  // a new list: not this delivery's
  };
  bus->RegisterListener(EventID::GetGun, a.Handler());
  bus->RegisterListener(EventID::GetGun, b.Handler());
  bus->PostEvent(EventID::GetGun, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

TEST_F(BusTest, NestedPostCompletesBeforeTheOuterGoesOn) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& inner = Make("inner");
  // Posts a different event from the one being delivered, with its own parameter, so the log shows
  // which post each entry belongs to.
  a.onEvent = [&] { bus->PostEvent(EventID::RemoveGun, &a, 2); };
  bus->RegisterListener(EventID::GetGun, a.Handler());
  bus->RegisterListener(EventID::GetGun, b.Handler());
  bus->RegisterListener(EventID::RemoveGun, inner.Handler());
  bus->PostEvent(EventID::GetGun, nullptr, 1);
  // PostEvent returns only when its handlers have run: a hears 1, its nested post runs inner with
  // 2, and only then does b hear 1.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "inner:2", "b:1"}));
}

TEST_F(BusTest, HandlerErrorEndsDeliveryAndReachesThePoster) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  a.onEvent = [] { throw std::runtime_error("bad handler"); };
  bus->RegisterListener(EventID::CharacterDied, a.Handler());
  bus->RegisterListener(EventID::CharacterDied, b.Handler());
  // The bus lets the exception through to the caller, so handlers after the failing one miss the
  // event.
  EXPECT_THROW(bus->PostEvent(EventID::CharacterDied, nullptr), std::runtime_error);
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

TEST_F(BusTest, RemoveRedundanciesDropsDestroyedListenersKeepingOrder) {
  Listener& a = Make("a");
  Listener& gone = Make("gone");
  Listener& c = Make("c");
  for (Listener* l : {&a, &gone, &c}) bus->RegisterListener(EventID::SkinPicked, l->Handler());
  bus->RegisterListener(EventID::HatPicked, gone.Handler());
  engine.Destroy(gone.gameObject());  // destroyed without removing its handler
  // Run a frame so that the destruction has taken effect before the post.
  engine.Frame(0.02f);
  bus->PostEvent(EventID::SkinPicked, nullptr);  // a stale handler is never called
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
  bus->RemoveRedundancies();
  // SkinPicked keeps two of its three handlers. HatPicked had only the destroyed listener's, so
  // its whole entry goes.
  EXPECT_EQ(bus->listenersDict().at(EventID::SkinPicked)->size(), 2u);
  EXPECT_EQ(bus->listenersDict().count(EventID::HatPicked), 0u);
  heard.clear();
  bus->PostEvent(EventID::SkinPicked, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
}

TEST_F(BusTest, ClearAllListenerLeavesNobody) {
  Listener& a = Make("a");
  bus->RegisterListener(EventID::CoinChange, a.Handler());
  // A second event, so that clearing is shown to reach beyond a single list.
  bus->RegisterListener(EventID::StartGame, a.Handler());
  bus->ClearAllListener();
  bus->PostEvent(EventID::CoinChange, nullptr);
  bus->PostEvent(EventID::StartGame, nullptr);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(bus->listenersDict().empty());
}

TEST_F(BusTest, FirstDispatcherSurvivesScenesAndASecondDestroysItself) {
  // The next scene brings a dispatcher of its own, as happens when each scene holds one; the one
  // already running has to win.
  engine.scenes().Register("Next", [](Engine& e) { e.CreateObject("bus2").AddComponent<EventDispatcher>(); });
  // Unlike the raw pointer, the Ref turns false when its component is destroyed, so it can tell
  // whether the first bus outlived the scene change.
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
  EventDispatcherExtension::RegisterListener(a, EventID::PlayerRespawn, a.Handler());
  // The extension finds the bus through EventDispatcher::Instance and takes the component in place
  // of an explicit sender.
  EventDispatcherExtension::PostEvent(a, EventID::PlayerRespawn, 3);
  EventDispatcherExtension::PostEvent(a, EventID::PlayerRespawn);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:3", "a"}));
  engine.Destroy(bus->gameObject());
  engine.Frame(0.02f);
  // Instance must be cleared with its object, since the three calls below rely on null to do
  // nothing. From here on bus must not be used.
  EXPECT_EQ(EventDispatcher::Instance, nullptr);
  heard.clear();
  EventDispatcherExtension::RegisterListener(a, EventID::PlayerRespawn, a.Handler());
  EventDispatcherExtension::PostEvent(a, EventID::PlayerRespawn, 3);
  EventDispatcherExtension::RemoveListener(a, EventID::PlayerRespawn, a.Handler());
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace tb
