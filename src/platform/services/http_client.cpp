/*
 * Runs a GET through the curl functions that Curl() hands out and turns each outcome into one
 * HttpResponse. HttpGet gives curl two callbacks: OnData grows the response body through a
 * Transfer on the stack, and OnProgress polls the caller's cancel flag. Transfer and error buffer
 * may live on the stack because easyPerform blocks until the transfer ends; the flag must outlive
 * the call.
 */
#include "platform/services/http_client.h"

#include <algorithm>
#include <cmath>

#include "platform/services/curl_library.h"

namespace tb {
namespace {

struct Transfer {
  std::string* body;
  size_t maxBytes;
  bool tooLong = false;
};

// Curl may call this many times for one reply, so the cap is tested against the running total:
// with maxBytes 10 and 8 bytes stored, a chunk of 2 still fits and a chunk of 3 is refused whole.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body->size() + n > t->maxBytes) {
    t->tooLong = true;
    return 0;  // makes curl stop with a write error
  }
  t->body->append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

double HttpTimeoutSeconds(double requested) {
  // Caught first because NaN fails both comparisons in std::clamp and would come out unchanged.
  if (std::isnan(requested)) return kDefaultHttpTimeoutSeconds;
  return std::clamp(requested, kMinHttpTimeoutSeconds, kMaxHttpTimeoutSeconds);
}

HttpResponse HttpGet(const HttpRequest& request) {
  HttpResponse response;
  if (!(request.url.starts_with("http://") || request.url.starts_with("https://"))) {
    response.error = "only http and https addresses are allowed";
    return response;
  }
  const char* missing = nullptr;
  const CurlLibrary* lib = Curl(&missing);
  if (!lib) {
    response.error = missing;
    return response;
  }
  CURL* curl = lib->easyInit();
  if (!curl) {
    response.error = "cannot start a transfer";
    return response;
  }
  Transfer transfer{&response.body, request.maxBytes};
  char errorText[CURL_ERROR_SIZE] = {};
  lib->easySetopt(curl, CURLOPT_URL, request.url.c_str());
  lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads must not get SIGALRM
  lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, std::lround(HttpTimeoutSeconds(request.timeoutSeconds) * 1000));
  lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Curl leaves the progress callback off by default; without this the cancel flag would never be
  // read.
  lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  lib->easySetopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
  lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);

  CURLcode rc = lib->easyPerform(curl);
  lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  lib->easyCleanup(curl);

  // Tested before rc, since the refused chunk also makes rc an error and would otherwise be
  // reported as a plain write failure.
  if (transfer.tooLong) {
    response.error = "reply longer than " + std::to_string(request.maxBytes) + " bytes";
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    response.error = "cancelled";
  } else if (rc != CURLE_OK) {
    response.error = errorText[0] ? errorText : lib->easyStrerror(rc);
  } else if (response.status < 200 || response.status > 299) {
    response.error = "HTTP status " + std::to_string(response.status);
  } else {
    response.ok = true;
  }
  // Drops a partial reply or an error page, while status stays for the caller.
  if (!response.ok) response.body.clear();
  return response;
}

}  // namespace tb
