#pragma once
// The libcurl entry points HttpGet uses, looked up when the first transfer starts rather
// than linked: libcurl and the TLS, LDAP and Kerberos libraries behind it are some thirty
// shared objects that every start would otherwise map and relocate (about 9 ms), while most
// runs never fetch anything.

#define CURL_DISABLE_TYPECHECK  // calls go through the pointers below, not the checking macros
#include <curl/curl.h>

namespace tb {

struct CurlLibrary {
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_perform) easyPerform = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
};

// The library, loaded and initialised once (thread-safe); null when it cannot be loaded,
// with the reason in `error`.
const CurlLibrary* Curl(const char** error = nullptr);

}  // namespace tb
