// The settings file a packager or player edits by hand, read as the store reads it: the
// packager's keys, the player's choices and key bindings, and written back.
#include "fuzz_support.h"
#include "platform/input/input_map.h"
#include "platform/storage/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Sandbox();
  tb::Settings s = tb::Settings::FromJson(tb::fuzz::Text(data, size), "settings.json");
  for (const char* key : {"remoteConfigUrl", "remoteConfigTimeoutSeconds", "geoLookupUrl", "adsEnabled", ""}) {
    s.GetString(key, "fallback");
    s.GetNumber(key, 1.5);
    s.GetBool(key, true);
  }
  const tb::PlayerSettings player = tb::PlayerSettings::FromJson(s.values());
  tb::InputMap map = tb::InputMap::Default();
  map.ApplyActionsJson(player.bindings);
  nlohmann::json out = s.values();
  player.WriteTo(out);
  (void)out.dump();
  (void)map.ActionsJson().dump();
  return 0;
}
