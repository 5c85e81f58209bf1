/*
 * Loads libcurl on the first call and fills a table of function pointers that later calls share.
 * The set-up runs once whether it works or not, so a failed load is not tried again and its reason
 * is kept for later callers.
 */
#include "platform/services/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace tb {
namespace {

// The cast takes its type from the field passed in, so the compiler cannot notice a name paired
// with the wrong field.
template <class F>
bool Resolve(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

}  // namespace

const CurlLibrary* Curl(const char** error) {
  static std::once_flag once;
  static CurlLibrary library;
  static const CurlLibrary* loaded = nullptr;
  static std::string why;
  std::call_once(once, [] {
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = dlerror();
      why = std::string("libcurl cannot be loaded: ") + (e ? e : "unknown error");
      return;
    }
    CurlLibrary& l = library;
    if (!(Resolve(handle, "curl_global_init", l.globalInit) && Resolve(handle, "curl_easy_init", l.easyInit) &&
          Resolve(handle, "curl_easy_setopt", l.easySetopt) && Resolve(handle, "curl_easy_perform", l.easyPerform) &&
          Resolve(handle, "curl_easy_getinfo", l.easyGetinfo) && Resolve(handle, "curl_easy_cleanup", l.easyCleanup) &&
          Resolve(handle, "curl_easy_strerror", l.easyStrerror))) {
      why = "libcurl lacks a function the game needs";
      return;
    }
    if (l.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      why = "libcurl failed to start";
      return;
    }
    loaded = &library;  // never unloaded: transfers may run until the process ends
  });
  // The text is static, so the caller may keep the pointer; on success `error` is left untouched.
  if (!loaded && error) *error = why.c_str();
  return loaded;
}

}  // namespace tb
