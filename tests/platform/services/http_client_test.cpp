/*
 * Checks the HTTP client's time limits from two sides: HttpTimeoutSeconds is called alone with
 * edge values, and HttpGet is run against a local httplib server whose handler blocks. The server
 * listens on a second thread and shares a mutex, a flag and a condition variable with the test
 * body, which sets the flag before it stops the server and joins the thread.
 */
#include "platform/services/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace tb {
namespace {

using namespace std::chrono_literals;

// No value asks for an unlimited transfer or reaches the integer conversion out of range.
TEST(HttpClientTest, TimeoutsAreKeptWithinTheirBounds) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double requested, used;
  };
  // 1e-9 is raised to 1 and 30.5 lowered to 30; NaN, which compares false with both bounds, gets
  // the default.
  const Case cases[] = {
      {10, 10},   {2.5, 2.5}, {1, 1},     {30, 30},    {0, 1},     {-0.0, 1},      {-1, 1},
      {1e-9, 1},  {30.5, 30}, {1e308, 30}, {kInf, 30}, {-kInf, 1}, {-1e308, 1},
      {std::numeric_limits<double>::quiet_NaN(), kDefaultHttpTimeoutSeconds},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpTimeoutSeconds(c.requested), c.used) << c.requested;
}

// A server that never answers: a request that asks for no limit still gives up.
TEST(HttpClientTest, AZeroTimeoutStillEndsAStalledTransfer) {
  std::mutex mutex;
  std::condition_variable wake;
  bool release = false;
  httplib::Server server;
  server.Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex);
    wake.wait_for(lock, 10s, [&] { return release; });
    res.set_content("{}", "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(port) + "/stall";
  request.timeoutSeconds = 0;
  HttpResponse response = HttpGet(request);
  bool stillStalled = false;
  {
    std::lock_guard lock(mutex);
    stillStalled = !release;
    release = true;
  }
  // Wakes the handler first, so that shutting down need not sit out the rest of its 10 s wait.
  wake.notify_all();
  server.stop();
  thread.join();

  EXPECT_TRUE(stillStalled);
  EXPECT_FALSE(response.ok);
  // Leaving off the first letter accepts both "Timed out" and "timed out".
  EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
}

}  // namespace
}  // namespace tb
