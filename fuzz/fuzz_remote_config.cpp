// Replies of the remote-configuration server, and the cache written from them: what is kept
// must read back as the same values.
#include "fuzz_support.h"
#include "platform/services/embedded_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Sandbox();
  std::string_view text = tb::fuzz::Text(data, size);
  using Config = tb::EmbeddedRemoteConfig;
  Config::Values values;
  std::string error;
  std::vector<std::string> skipped;
  if (Config::ParseValues(text, values, error, &skipped)) {
    std::string cache = Config::CacheText("http://127.0.0.1/config", 1700000000, values);
    std::string url;
    int64_t at = 0;
    Config::Values back;
    TB_FUZZ_CHECK(Config::ReadCache(cache, url, at, back));
    TB_FUZZ_CHECK(url == "http://127.0.0.1/config" && at == 1700000000 && back == values);
  } else {
    TB_FUZZ_CHECK(!error.empty());
  }
  // The same bytes as a cache file someone edited.
  std::string url;
  int64_t at = 0;
  Config::Values cached;
  Config::ReadCache(text, url, at, cached);
  return 0;
}
