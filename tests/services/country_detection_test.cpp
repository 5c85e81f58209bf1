// Country detection: the flag preselected from the two web services (a local server on
// 127.0.0.1 stands in for both) or from the locale, and every way a reply can be refused,
// each ending in one onDone and the flag as it was.

#include "services/country_detection.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/services/main_thread_queue.h"
#include "platform/storage/player_prefs.h"
#include "progression/string_define.h"

namespace tb {
namespace {

using namespace std::chrono_literals;

// Checks CountryDetection in two layers: its parsing helpers directly from tables, then the whole
// detection against an HTTP server running on its own thread. A detection asks /ip for an address,
// passes it in the path to /json/, and stores the resulting flag and a selected mark in
// PlayerPrefs, where the tests read them. Detect() configures, creates the engine, starts and
// pumps frames until onDone arrives. Tests that loop over cases reopen the preferences and drop
// the engine first, since both carry state from one round to the next.
constexpr const char* kGermany = "TeamLogo-Backgrounds-01_germany";
constexpr const char* kPicked = "TeamLogo-Backgrounds-01_france";

TEST(CountryDetectionParts, LocaleRegion) {
  // The region is the two letters after the underscore, lowercased, with any ".encoding" or
  // "@modifier" cut off: "pt_BR.utf8@euro" gives "br". Digits, three letters or no underscore give
  // an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"en_US", "us"},   {"pt_BR.utf8@euro", "br"}, {"fr_fr", "fr"}, {"C", ""},
      {"C.UTF-8", ""},       {"POSIX", ""},     {"", ""},                 {"de", ""},      {"es_419", ""},
      {"sr_RS@latin", "rs"}, {"en_USA.UTF-8", ""}, {"de_D1", ""},
  };
  for (const auto& [locale, region] : cases) EXPECT_EQ(CountryDetection::LocaleRegion(locale), region) << locale;
}

TEST(CountryDetectionParts, OnlyAPlainAddressIsAnIp) {
  for (const char* ip : {"203.0.113.7", "0.0.0.0", "2001:db8::1", "::1", "::ffff:192.0.2.1"})
    EXPECT_TRUE(CountryDetection::IsIpAddress(ip)) << ip;
  // An accepted address becomes part of the second request's path, so a slash, a query or markup
  // around a good address must refuse the whole text. The list also holds an octet over 255, a
  // zone suffix and a doubled "::".
  for (const char* bad : {"", "localhost", "203.0.113", "203.0.113.256", " 203.0.113.7", "203.0.113.7/../x",
                          "1.2.3.4?x=1", "fe80::1%eth0", "<html>203.0.113.7</html>", "2001:db8::1::2"})
    EXPECT_FALSE(CountryDetection::IsIpAddress(bad)) << bad;
  EXPECT_EQ(CountryDetection::EncodePathSegment("2001:db8::1"), "2001:db8::1");
  // Reserved characters become a percent sign and two uppercase hex digits, "/" being 2F. The
  // percent sign is escaped as well, so the result reads back unambiguously, while the colons of
  // an IPv6 address stay as they are.
  EXPECT_EQ(CountryDetection::EncodePathSegment("a/b?c#d %"), "a%2Fb%3Fc%23d%20%25");
}

TEST(CountryDetectionParts, GeoDataReadsFieldsByName) {
  auto geo = GeoData::FromJson(R"({"status":"success","country":"Germany","countryCode":"DE","lat":52.5,
                                   "city":7,"extra":[1]})");
  ASSERT_TRUE(geo);
  EXPECT_EQ(geo->country, "Germany");
  EXPECT_EQ(geo->countryCode, "DE");
  EXPECT_EQ(geo->lat, 52.5);
  EXPECT_EQ(geo->city, "");  // a number where a text belongs is left empty
  EXPECT_FALSE(GeoData::FromJson("not json"));
  EXPECT_FALSE(GeoData::FromJson("[\"Germany\"]"));
  EXPECT_FALSE(GeoData::FromJson(""));
}

// The two services on one local server; each route answers what the test set.
class CountryDetectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(TILEBRAWL_ASSET_DIR);
    PlayerPrefs::OpenInMemory();
    // The queue is shared by the whole process, so callbacks left by an earlier test are dropped
    // here.
    MainThreadQueue::Instance().Clear();
    // The handler looks up ipRoute on each request, so a test can swap the reply after the server
    // has started. It runs on a server thread, hence the atomic counters and the lock around
    // geoPath.
    server.Get("/ip", [this](const httplib::Request& req, httplib::Response& res) {
      ++ipHits;
      ipRoute(req, res);
    });
    server.Get(R"(/json/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      ++geoHits;
      {
        std::lock_guard lock(mutex);
        geoPath = req.path;
      }
      geoRoute(req, res);
    });
    // Binding comes first because it yields the port the URLs need. The wait for is_running()
    // keeps a test from going on before the server thread is listening.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    def.ipServiceUrl = Url("/ip");
    // Only the base address: the detection itself adds "/json/" and the IP.
    def.geoServiceUrl = Url("");
    def.timeOutSeconds = 1;
    // This locale has no region, so a flag found in a test that keeps it came from the services
    // and not from the locale fallback.
    def.localeName = "C.UTF-8";
  }
  void TearDown() override {
    // Held routes are woken first; otherwise the steps below could wait for them up to the ten
    // seconds in Hold().
    Release();
    engine.reset();  // joins a worker still waiting on the server
    server.stop();
    thread.join();
    // The configuration is static and would otherwise carry this server's address into later
    // tests.
    CountryDetection::Configure({});
    PlayerPrefs::Close();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  void Release() {
    {
      // Changing the flag under the mutex means a route cannot test it, miss the notification and
      // then sleep on.
      std::lock_guard lock(mutex);
      released = true;
    }
    wake.notify_all();
  }
  // The server's routes stall here until Release().
  void Hold() {
    std::unique_lock lock(mutex);
    // The predicate covers spurious wakeups and a release that came earlier; the limit keeps a
    // failed test from hanging.
    wake.wait_for(lock, 10s, [this] { return released; });
  }
  static void Reply(httplib::Response& res, const std::string& body, const char* type = "text/plain") {
    res.set_content(body, type);
  }

  // Starts the detection and runs frames until its onDone ran, or for ten seconds at most.
  void Detect() {
    // Start() is handed neither settings nor an engine, so both are put in place before it.
    CountryDetection::Configure(def);
    engine = std::make_unique<Engine>();
    CountryDetection::Start([this] { ++doneCalls; });
    for (int i = 0; i < 2000 && doneCalls == 0; ++i) {
      engine->Frame(1.0f / 60.0f);
      // Frames advance game time only. The sleep gives the requests real time: 2000 rounds of 5 ms
      // make the ten seconds.
      if (doneCalls == 0) std::this_thread::sleep_for(5ms);
    }
    engine->RunFrames(3);  // a second call would come now
  }
  std::string Flag() const { return PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, ""); }
  // Zero means no choice has been recorded; a finished detection leaves 1, whether or not it found
  // a flag.
  int Selected() const { return PlayerPrefs::GetInt(StringDefine::SELECTED_FLAG, 0); }

  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  bool released = false;
  std::string geoPath;
  std::atomic<int> ipHits{0}, geoHits{0};
  // The trailing newline is deliberate input: geoPath is later expected without it, so the reply
  // must be trimmed before use.
  std::function<void(const httplib::Request&, httplib::Response&)> ipRoute = [](auto&, auto& res) {
    Reply(res, "203.0.113.7\n");
  };
  std::function<void(const httplib::Request&, httplib::Response&)> geoRoute = [](auto&, auto& res) {
    Reply(res, R"({"status":"success","country":"Germany","countryCode":"DE","query":"203.0.113.7"})",
          "application/json");
  };
  CountryServiceDef def;
  std::unique_ptr<Engine> engine;
  int doneCalls = 0;
};

TEST_F(CountryDetectionTest, AGoodReplyPreselectsTheCountrysFlag) {
  Detect();
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(Flag(), kGermany);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(geoPath, "/json/203.0.113.7");
  EXPECT_EQ(ipHits, 1);
  EXPECT_EQ(geoHits, 1);
}

TEST_F(CountryDetectionTest, AFlagPickedBeforeSkipsDetection) {
  PlayerPrefs::SetString(StringDefine::PLAYER_FLAG_NAME, kPicked);
  // The mark is what skips the detection. The refused replies below set only the flag name, and
  // the services are still asked.
  PlayerPrefs::SetInt(StringDefine::SELECTED_FLAG, 1);
  Detect();
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(Flag(), kPicked);
  EXPECT_EQ(ipHits, 0);
}

// Every refused reply: the flag stays, detection counts as done, onDone runs once.
TEST_F(CountryDetectionTest, ARefusedReplyLeavesTheFlag) {
  using Route = std::function<void(const httplib::Request&, httplib::Response&)>;
  // The body is captured by value because the route runs long after this call returns.
  auto text = [](std::string body) -> Route { return [body](auto&, auto& res) { Reply(res, body); }; };
  struct Case {
    const char* name;
    Route ip, geo;  // empty: the good reply
    int geoHits;
  };
  // Location replies mostly spoil one thing. The oversized one is well-formed and names Germany,
  // so only its length can refuse it, and "DEU" beside "Germany" shows that the country name does
  // not make up for a bad code.
  const Case cases[] = {
      {"the IP reply is empty", text(""), {}, 0},
      {"the IP reply is blanks", text(" \r\n"), {}, 0},
      {"the IP reply is a page", text("<html>203.0.113.7</html>"), {}, 0},
      {"the IP reply is a path", text("203.0.113.7/../../admin"), {}, 0},
      {"the IP service fails", [](auto&, auto& res) { res.status = 500; }, {}, 0},
      {"the IP service redirects to another scheme",
       [](auto&, auto& res) { res.set_redirect("ftp://127.0.0.1/ip"); }, {}, 0},
      {"the IP reply is oversized", text(std::string(20000, '1')), {}, 0},
      {"the location reply is garbage", {}, text("<<<not json"), 1},
      {"the location reply is a list", {}, text(R"(["Germany","DE"])"), 1},
      {"the location reply has no country", {}, text(R"({"status":"fail","message":"private range"})"), 1},
      {"the country code is unknown", {}, text(R"({"country":"Atlantis","countryCode":"QQ"})"), 1},
      {"the country code is three letters", {}, text(R"({"country":"Germany","countryCode":"DEU"})"), 1},
      {"the country code is no text", {}, text(R"({"country":"Germany","countryCode":49})"), 1},
      {"the location reply is oversized", {},
       text(R"({"country":"Germany","countryCode":"DE","isp":")" + std::string(20000, 'x') + "\"}"), 1},
      {"the location service redirects to another scheme", {},
       [](auto&, auto& res) { res.set_redirect("file:///etc/passwd"); }, 1},
      {"the location service fails", {}, [](auto&, auto& res) { res.status = 404; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::Close();
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetString(StringDefine::PLAYER_FLAG_NAME, kPicked);
    // Dropping the engine joins its worker, so this comes before the counters are cleared; a late
    // request from the previous case would otherwise be counted in this one.
    engine.reset();
    ipHits = geoHits = 0;
    doneCalls = 0;
    // An empty std::function tests false and selects the good reply, so each case fails only at
    // the service it names.
    ipRoute = c.ip ? c.ip : text("203.0.113.7");
    geoRoute = c.geo ? c.geo : text(R"({"country":"Germany","countryCode":"DE"})");
    Detect();
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(Flag(), kPicked);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(ipHits, 1);
    // Zero for the broken IP replies proves that the second service is not asked without a valid
    // address.
    EXPECT_EQ(geoHits, c.geoHits);
  }
}

// Each request gives up on its own: a stalled service still ends in onDone, before it answers.
TEST_F(CountryDetectionTest, AStalledServiceTimesOut) {
  for (bool stallIp : {true, false}) {
    SCOPED_TRACE(stallIp ? "IP service" : "location service");
    PlayerPrefs::Close();
    PlayerPrefs::OpenInMemory();
    engine.reset();
    {
      std::lock_guard lock(mutex);
      // The previous round ended with Release(), so the gate has to be closed again or the route
      // would answer at once.
      released = false;
    }
    doneCalls = 0;
    auto hold = [this](auto&, auto& res) {
      Hold();
      // The held answer names Germany, so an empty flag at the end shows that it was not used.
      Reply(res, R"({"country":"Germany","countryCode":"DE"})");
    };
    ipRoute = stallIp ? std::function<void(const httplib::Request&, httplib::Response&)>(hold)
                      : [](auto&, auto& res) { Reply(res, "203.0.113.7"); };
    geoRoute = hold;
    Detect();
    bool stillHeld;
    {
      std::lock_guard lock(mutex);
      stillHeld = !released;
    }
    // Lets the stalled handler finish now instead of at its own time limit.
    Release();
    EXPECT_TRUE(stillHeld);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(Flag(), "");
    EXPECT_EQ(Selected(), 1);
  }
}

TEST_F(CountryDetectionTest, WithoutServicesTheLocaleDecides) {
  struct Case {
    std::string ip, geo, locale, flag;
  };
  const Case cases[] = {
      {"", "", "de_DE.UTF-8", kGermany},
      {"", "", "C.UTF-8", ""},
      {"", "", "xx_QQ.UTF-8", ""},  // a region without a flag
      {Url("/ip"), "", "de_DE.UTF-8", kGermany},  // one service alone asks nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    PlayerPrefs::Close();
    PlayerPrefs::OpenInMemory();
    engine.reset();
    doneCalls = 0;
    def.ipServiceUrl = c.ip;
    def.geoServiceUrl = c.geo;
    def.localeName = c.locale;
    Detect();
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(Flag(), c.flag);
    EXPECT_EQ(Selected(), 1);
  }
  // The counter is not reset between rounds, so one check covers all the rows, including the one
  // with only an IP service.
  EXPECT_EQ(ipHits, 0);
}

TEST_F(CountryDetectionTest, AnOfflineDeviceAsksNothing) {
  // Both service addresses stay configured, so this switch alone must stop the requests and leave
  // the choice to the locale.
  def.networkReachable = false;
  def.localeName = "de_DE.UTF-8";
  Detect();
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(ipHits, 0);
  EXPECT_EQ(Flag(), kGermany);
}

// The loading screen and the first scene may both ask: one detection, each onDone once.
TEST_F(CountryDetectionTest, EveryCallerIsToldOnce) {
  int early = 0, late = 0;
  CountryDetection::Configure(def);
  engine = std::make_unique<Engine>();
  CountryDetection::Start([&] { ++early; });
  // Joins the detection already under way instead of starting another; ipHits stays at 1 below.
  CountryDetection::Start([this] { ++doneCalls; });
  EXPECT_EQ(early + doneCalls, 0);  // never inside the call
  for (int i = 0; i < 2000 && doneCalls == 0; ++i) {
    engine->Frame(1.0f / 60.0f);
    if (doneCalls == 0) std::this_thread::sleep_for(5ms);
  }
  // Asked after the detection has finished, this caller is still answered on a later frame and not
  // inside Start(), so callers can rely on one order.
  CountryDetection::Start([&] { ++late; });
  EXPECT_EQ(late, 0);
  engine->RunFrames(3);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(ipHits, 1);
  EXPECT_EQ(Flag(), kGermany);
}

}  // namespace
}  // namespace tb
