#pragma once
// HttpGet: one blocking HTTP(S) GET with libcurl, for worker threads. Only http and https
// addresses are followed (also on redirects), the reply is capped in size, and a cancel flag
// stops a transfer early. It never logs (the log belongs to the main thread); the caller
// reports `error`.

#include <atomic>
#include <cstddef>
#include <string>

namespace tb {

// Limits of a transfer, in seconds. A transfer always has one: a stalled server must not
// hold its worker thread for good.
inline constexpr double kMinHttpTimeoutSeconds = 1;
inline constexpr double kMaxHttpTimeoutSeconds = 30;
inline constexpr double kDefaultHttpTimeoutSeconds = 10;

// The limit HttpGet applies for `requested` seconds: kept within the bounds above, the
// default for a value that is not a number.
double HttpTimeoutSeconds(double requested);

struct HttpRequest {
  std::string url;
  double timeoutSeconds = kDefaultHttpTimeoutSeconds;  // the whole transfer, connection included
  size_t maxBytes = 1024 * 1024;   // a longer reply fails
  const std::atomic<bool>* cancel = nullptr;  // set to true to abandon the transfer
};

struct HttpResponse {
  bool ok = false;     // a 2xx reply, read in full
  long status = 0;     // HTTP status, 0 when no reply came
  std::string body;
  std::string error;   // why ok is false
};

HttpResponse HttpGet(const HttpRequest& request);

}  // namespace tb
