// A match history entry as a hand, an old build or a broken tool left it in the profile: it
// is read or refused, a record that was read is written back as a text that reads again the
// same, and a replay id that was kept is a plain file name.
#include "fuzz_support.h"
#include "progression/match_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Sandbox();
  const std::optional<tb::MatchRecord> read = tb::MatchHistory::Decode(tb::fuzz::Text(data, size));
  if (!read) return 0;
  TB_FUZZ_CHECK(read->replay.empty() || tb::MatchHistory::SafeReplayId(read->replay));
  const std::string text = tb::MatchHistory::Encode(*read);
  const std::optional<tb::MatchRecord> again = tb::MatchHistory::Decode(text);
  TB_FUZZ_CHECK(again.has_value());
  TB_FUZZ_CHECK(tb::MatchHistory::Encode(*again) == text);
  return 0;
}
