/*
 * Checks the remote configuration service from fetch to activation, with values coming from a
 * local JSON file, an HTTP server inside the test, or the cache file of an earlier fetch. A fetch
 * only stages its values; ActivateAsync makes them visible to GetValue, and defaults show through
 * for keys that were not fetched. Completion callbacks arrive through a MainThreadQueue, so a test
 * has to drain the queue before it can see a result. Time comes from a fixture field, which lets
 * cache ages be tested without waiting.
 */
#include "platform/services/embedded_remote_config.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/core/log.h"
#include "platform/services/main_thread_queue.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

using namespace std::chrono_literals;

// Drains the queue until `done` or about five seconds have passed.
bool PumpUntil(MainThreadQueue& queue, const bool& done) {
  // Up to 500 rounds of 10 ms make the five seconds. The flag is taken by reference because the
  // callbacks run by Drain() set it while this loop is watching.
  for (int i = 0; i < 500 && !done; ++i) {
    queue.Drain();
    if (!done) std::this_thread::sleep_for(10ms);
  }
  return done;
}

class EmbeddedRemoteConfigTest : public ::testing::Test {
 protected:
  // The definition points back into the fixture: the queue by address and the clock through this,
  // so changing now also moves the time for a service already built. Services are locals of the
  // tests and so end before these members.
  EmbeddedRemoteConfigDef Def(std::string url = {}) {
    EmbeddedRemoteConfigDef def;
    def.dataFolder = dir.path();
    def.url = std::move(url);
    def.queue = &queue;
    def.timeoutSeconds = 2;
    def.nowUnixSeconds = [this] { return now; };
    return def;
  }
  // Fetches and activates; returns the status the fetch reported.
  FetchStatus FetchAndActivate(EmbeddedRemoteConfig& config, TimeSpan maxAge = TimeSpan::FromSeconds(6 * 3600)) {
    bool fetched = false;
    config.FetchAsync(maxAge, [&] { fetched = true; });
    // Even a local file or a cached reply must not complete inside the call: the status stays
    // Pending until the queue is drained.
    EXPECT_EQ(config.lastFetchStatus(), FetchStatus::Pending);
    EXPECT_TRUE(PumpUntil(queue, fetched));
    // Activation is skipped after a failure, so callers can then check that the values from before
    // the fetch still stand.
    if (config.lastFetchStatus() == FetchStatus::Success) {
      bool activated = false;
      config.ActivateAsync([&](bool) { activated = true; });
      EXPECT_TRUE(PumpUntil(queue, activated));
    }
    return config.lastFetchStatus();
  }
  void WriteFile(std::string_view name, std::string_view text) { std::ofstream(dir / std::string(name)) << text; }

  test::TempDir dir;
  MainThreadQueue queue;
  int64_t now = 1'800'000'000;
  LogCapture log;
};

TEST_F(EmbeddedRemoteConfigTest, DefaultsAreKnownKeysUntilFetchedValuesAreActivated) {
  EmbeddedRemoteConfig config(Def());
  config.SetDefaultsAsync({{"winMatchRp", int64_t{100}}, {"showInterOnGameComplete", true}, {"scale", 1.5}});
  EXPECT_EQ(config.GetValue("winMatchRp"), "100");
  EXPECT_EQ(config.GetValue("showInterOnGameComplete"), "true");
  EXPECT_EQ(config.GetValue("scale"), "1.5");
  EXPECT_EQ(config.GetValue("unknown"), "");
  EXPECT_EQ(config.keys().size(), 3u);

  // With no url in the definition, the service reads this file from the data folder.
  WriteFile("remote_config.json", R"({"winMatchRp": 250, "extra": "x"})");
  bool fetched = false;
  config.FetchAsync(TimeSpan::FromSeconds(60), [&] { fetched = true; });
  ASSERT_TRUE(PumpUntil(queue, fetched));
  EXPECT_EQ(config.lastFetchStatus(), FetchStatus::Success);
  EXPECT_EQ(config.GetValue("winMatchRp"), "100");  // fetched, not yet active
  bool changed = false, activated = false;
  config.ActivateAsync([&](bool c) { changed = c; activated = true; });
  ASSERT_TRUE(PumpUntil(queue, activated));
  EXPECT_TRUE(changed);
  EXPECT_EQ(config.GetValue("winMatchRp"), "250");
  EXPECT_EQ(config.GetValue("scale"), "1.5");
  EXPECT_TRUE(config.keys().contains("extra"));
}

TEST_F(EmbeddedRemoteConfigTest, LocalFileProblemsFailTheFetchAndKeepTheDefaults) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    int errors;
  };
  const Case cases[] = {
      {"no file (the usual case: the built-in values, quietly)", nullptr, 0},
      {"not JSON", "{ winMatchRp: 5 ", 1},
      {"not an object", "[1, 2, 3]", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the file of the case before must go or the "no file" state
    // would depend on the order of the table.
    std::filesystem::remove(dir / "remote_config.json");
    if (c.content) WriteFile("remote_config.json", c.content);
    EmbeddedRemoteConfig config(Def());
    config.SetDefaultsAsync({{"winMatchRp", int64_t{100}}});
    // Cleared after construction and defaults, so the count below belongs to the fetch alone.
    log.Clear();
    EXPECT_EQ(FetchAndActivate(config), FetchStatus::Failure);
    EXPECT_EQ(config.GetValue("winMatchRp"), "100");
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
  }
}

TEST_F(EmbeddedRemoteConfigTest, ValuesKeepTheirTextAndUnusableOnesAreNamed) {
  // "1,5" is text and must come back untouched rather than be read as a number. The array and the
  // null cannot be given as text, so each is left out and named once in the log, without failing
  // the fetch.
  WriteFile("remote_config.json", R"({"a": "1,5", "b": 1.5, "c": false, "d": -3, "e": [1], "f": null})");
  EmbeddedRemoteConfig config(Def());
  ASSERT_EQ(FetchAndActivate(config), FetchStatus::Success);
  EXPECT_EQ(config.GetValue("a"), "1,5");
  EXPECT_EQ(config.GetValue("b"), "1.5");
  EXPECT_EQ(config.GetValue("c"), "false");
  EXPECT_EQ(config.GetValue("d"), "-3");
  EXPECT_FALSE(config.keys().contains("e"));
  EXPECT_EQ(log.CountContaining("\"e\""), 1);
  EXPECT_EQ(log.CountContaining("\"f\""), 1);
}

// A local HTTP server standing in for the configuration server.
class TestServer {
 public:
  TestServer() {
    // Runs on a server thread while the test goes on, which is why the counters and flags it
    // shares are atomic. body, status and delay are plain fields: a test sets them before starting
    // the fetch that reads them.
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      if (delay.count()) std::this_thread::sleep_for(delay);
      if (holding) {
        // Held until the test lets go (the bound only keeps a broken test from hanging).
        std::unique_lock lock(holdMutex_);
        holdCv_.wait_for(lock, 30s, [this] { return !holding; });
      }
      responded = true;
      res.status = status;
      res.set_content(body, "application/json");
    });
    // The system picks a free port, so runs side by side do not collide. The constructor then
    // waits until the server is running, so that url() can be fetched at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~TestServer() {
    // A handler still held would keep the server thread busy and make the join wait for the 30
    // second bound, so it is let go first.
    Release();
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

  std::atomic<int> hits{0};
  std::string body = R"({"winMatchRp": "300"})";
  int status = 200;
  std::chrono::milliseconds delay{0};
  std::atomic<bool> holding{false};  // answers wait for Release()
  std::atomic<bool> responded{false};
  void Release() {
    {
      // Cleared under the mutex so that the change cannot slip in between the handler's check of
      // the flag and its going to sleep, which would lose the wake-up.
      std::lock_guard lock(holdMutex_);
      holding = false;
    }
    holdCv_.notify_all();
  }

 private:
  std::mutex holdMutex_;
  std::condition_variable holdCv_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(EmbeddedRemoteConfigTest, HttpFetchesAreCachedForTheAcceptedAge) {
  TestServer server;
  {
    EmbeddedRemoteConfig config(Def(server.url()));
    config.SetDefaultsAsync({{"winMatchRp", int64_t{100}}});
    ASSERT_EQ(FetchAndActivate(config), FetchStatus::Success);
    EXPECT_EQ(config.GetValue("winMatchRp"), "300");
    EXPECT_EQ(server.hits, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "remote_config_cache.json"));
  }
  // From here the reply differs from the cached one, so the value read tells whether it came from
  // the cache or from the server.
  server.body = R"({"winMatchRp": "400"})";
  struct Step {
    int64_t secondsLater;
    const char* expected;
    int hits;
  };
  // Ages measured from the first fetch; the cache is refreshed by the refetch at 7 h.
  const Step steps[] = {{60, "300", 1}, {6 * 3600 - 1, "300", 1}, {7 * 3600, "400", 2}, {7 * 3600 + 10, "400", 2}};
  int64_t start = now;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.secondsLater);
    now = start + s.secondsLater;
    EmbeddedRemoteConfig config(Def(server.url()));  // a later run of the game
    ASSERT_EQ(FetchAndActivate(config), FetchStatus::Success);
    EXPECT_EQ(config.GetValue("winMatchRp"), s.expected);
    EXPECT_EQ(server.hits, s.hits);
  }
  // A cache from another address is not used.
  now = start + 7 * 3600 + 20;
  // The cache is only twenty seconds old here, so it is the changed query string that causes the
  // third request.
  EmbeddedRemoteConfig other(Def(server.url() + "?v=2"));
  ASSERT_EQ(FetchAndActivate(other), FetchStatus::Success);
  EXPECT_EQ(server.hits, 3);
}

TEST_F(EmbeddedRemoteConfigTest, ADeeplyNestedReplyIsCachedAsItsValuesAlone) {
  // Under the size limit, but nested deeper than a recursive copy or print survives.
  TestServer server;
  // The brackets alone come to 260,000 bytes, and the assertion below makes sure that the size
  // limit is not what is being tested.
  const size_t depth = 130'000;
  server.body = R"({"winMatchRp": 300, "deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
  ASSERT_LT(server.body.size(), EmbeddedRemoteConfigDef{}.maxBytes);
  {
    EmbeddedRemoteConfig config(Def(server.url()));
    ASSERT_EQ(FetchAndActivate(config), FetchStatus::Success);
    EXPECT_EQ(config.GetValue("winMatchRp"), "300");
    EXPECT_EQ(log.CountContaining("value of \"deep\" is not a number, boolean or text"), 1);
  }
  std::ifstream in(dir / "remote_config_cache.json");
  std::string cache((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_LT(cache.size(), 200u) << "the reply's shape is not kept";
  // Still within the accepted age, so the small cache file has to be enough for a full fetch: the
  // hit count stays at 1.
  now += 60;
  EmbeddedRemoteConfig later(Def(server.url()));
  ASSERT_EQ(FetchAndActivate(later), FetchStatus::Success);
  EXPECT_EQ(later.GetValue("winMatchRp"), "300");
  EXPECT_EQ(server.hits, 1);
}

TEST_F(EmbeddedRemoteConfigTest, HttpFailuresReportFailureWithOneErrorLine) {
  TestServer server;
  struct Case {
    const char* name;
    int status;
    const char* body;
    int delayMs;
  };
  const Case cases[] = {
      {"server error", 500, "{}", 0},
      {"not JSON", 200, "<html>hello</html>", 0},
      {"too slow", 200, "{}", 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.status = c.status;
    server.body = c.body;
    server.delay = std::chrono::milliseconds(c.delayMs);
    EmbeddedRemoteConfig config(Def(server.url()));
    config.SetDefaultsAsync({{"winMatchRp", int64_t{100}}});
    log.Clear();
    EXPECT_EQ(FetchAndActivate(config), FetchStatus::Failure);
    EXPECT_EQ(config.GetValue("winMatchRp"), "100");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // A failed reply must not be cached: the cases share folder, address and time, so a cache file
    // would answer the next fetch in place of the server.
    EXPECT_FALSE(std::filesystem::exists(dir / "remote_config_cache.json"));
  }
}

TEST_F(EmbeddedRemoteConfigTest, OnlyWebAddressesAreFetched) {
  // The file exists and holds valid values, so the failure comes from the kind of address and not
  // from a missing or broken file.
  WriteFile("secret.json", R"({"winMatchRp": "999"})");
  EmbeddedRemoteConfig config(Def("file://" + (dir / "secret.json").string()));
  EXPECT_EQ(FetchAndActivate(config), FetchStatus::Failure);
  EXPECT_EQ(config.GetValue("winMatchRp"), "");
}

TEST_F(EmbeddedRemoteConfigTest, AServiceDestroyedMidFetchNeverCallsBack) {
  TestServer server;
  server.holding = true;
  // Declared outside the block because the callback refers to it and could, if the service got
  // this wrong, run after the service is gone.
  bool called = false;
  {
    EmbeddedRemoteConfigDef def = Def(server.url());
    def.timeoutSeconds = 120;  // only the cancel can end the transfer before the server answers
    EmbeddedRemoteConfig config(def);
    config.FetchAsync(TimeSpan::FromSeconds(0), [&] { called = true; });
    // Waits up to a minute for the request to reach the handler; destroying the service earlier
    // would not test a running transfer.
    for (int i = 0; i < 6000 && server.hits == 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server.hits, 1);  // the transfer is under way
  }  // cancels the transfer: it does not wait for the answer
  // The handler is still held, so a false flag shows that the destructor came back without an
  // answer. Draining after the release would then run any callback left in the queue.
  EXPECT_FALSE(server.responded);
  server.Release();
  queue.Drain();
  EXPECT_FALSE(called);
}

TEST_F(EmbeddedRemoteConfigTest, AFetchAskedWhileOneRunsIsAnsweredByIt) {
  TestServer server;
  // Keeps the first transfer open long enough for the second call to find it running. One hit with
  // two callbacks shows that both callers were answered by the same request.
  server.delay = 100ms;
  EmbeddedRemoteConfig config(Def(server.url()));
  int calls = 0;
  bool second = false;
  config.FetchAsync(TimeSpan::FromSeconds(0), [&] { ++calls; });
  config.FetchAsync(TimeSpan::FromSeconds(0), [&] { ++calls; second = true; });
  ASSERT_TRUE(PumpUntil(queue, second));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(server.hits, 1);
}

}  // namespace
}  // namespace tb
