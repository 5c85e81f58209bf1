// The events file as a crash, a disk or a hand left it: the summary counts what it can, and
// an event appended after any such content is still read back as one whole event.
#include "fuzz_support.h"
#include "platform/services/event_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = tb::fuzz::Sandbox() / "profile";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  // The first half as the older file, the rest as the current one.
  const std::string_view bytes = tb::fuzz::Text(data, size);
  std::ofstream(folder / tb::EventLog::kRotatedName, std::ios::binary) << bytes.substr(0, size / 2);
  std::ofstream(folder / tb::EventLog::kFileName, std::ios::binary) << bytes.substr(size / 2);

  const tb::EventSummary before = tb::SummariseEvents(folder);
  int counted = 0;
  for (const auto& [name, n] : before.counts) counted += n;
  TB_FUZZ_CHECK(counted == before.events && before.problems.empty());
  const int hadMark = before.counts.count("FuzzMark") ? before.counts.at("FuzzMark") : 0;
  {
    tb::EventLog log(folder, false);
    log.Append("2026-01-02 10:00:00.000", "analytics", "FuzzMark", {{"n", std::string("1")}});
  }
  const tb::EventSummary after = tb::SummariseEvents(folder);
  TB_FUZZ_CHECK(after.counts.count("FuzzMark") && after.counts.at("FuzzMark") == hadMark + 1);
  return 0;
}
