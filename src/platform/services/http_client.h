#pragma once
// HttpGet: one blocking HTTP(S) GET with libcurl, for worker threads. Only http and https
// addresses are followed (also on redirects), the reply is capped in size, and a cancel flag
// stops a transfer early. It never logs (the log belongs to the main thread); the caller
// reports `error`.

#include <atomic>
#include <cstddef>
#include <string>

namespace tb {

struct HttpRequest {
  std::string url;
  double timeoutSeconds = 10;      // the whole transfer, connection included; 0: none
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
