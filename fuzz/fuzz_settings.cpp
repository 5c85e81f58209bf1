// The settings file a packager or player edits by hand.
#include "fuzz_support.h"
#include "platform/storage/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Sandbox();
  tb::Settings s = tb::Settings::FromJson(tb::fuzz::Text(data, size), "settings.json");
  for (const char* key : {"remoteConfigUrl", "remoteConfigTimeoutSeconds", "geoLookupUrl", "adsEnabled", ""}) {
    s.GetString(key, "fallback");
    s.GetNumber(key, 1.5);
    s.GetBool(key, true);
  }
  return 0;
}
