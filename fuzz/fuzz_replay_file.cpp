// A replay file as a disk, a download or a hand left it: it is refused, or it is read whole
// and every value in it is one the game makes; what is read writes back to the same bytes.
// Each input is tried as a file, and as a body under a right header, so the fuzzer gets past
// the checksum into the body's reader.
#include <cstring>

#include "fuzz_support.h"
#include "match/replay.h"

namespace {

uint32_t Crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

std::string Sealed(std::string_view body) {
  std::string b(tb::kReplayHeaderSize, '\0');
  std::memcpy(b.data(), tb::kReplayMagic, sizeof tb::kReplayMagic);
  b[8] = static_cast<char>(tb::kReplayFormat);
  b[10] = static_cast<char>(tb::kReplayHeaderSize);
  PutU32(b, 16, static_cast<uint32_t>(body.size()));
  PutU32(b, 20, Crc32(body));
  PutU32(b, 28, Crc32(std::string_view(b).substr(0, 28)));
  return b + std::string(body);
}

void Check(std::string_view bytes) {
  tb::Replay r;
  std::string why;
  if (!tb::DecodeReplay(bytes, r, why)) {
    TB_FUZZ_CHECK(!why.empty() && r.frames.empty() && r.requests.empty());
    return;
  }
  size_t requests = 0;
  for (const tb::ReplayFrame& f : r.frames) {
    TB_FUZZ_CHECK(f.firstRequest == requests && f.requestCount <= tb::kReplayMaxRequestsPerFrame);
    TB_FUZZ_CHECK(f.delta >= 0 && f.delta <= 1 && f.timeScale >= 0 && f.timeScale <= 100);
    requests += f.requestCount;
  }
  TB_FUZZ_CHECK(requests == r.requests.size());
  TB_FUZZ_CHECK(tb::IsReplayId(r.setup.id));
  const std::string again = tb::EncodeReplay(r);
  tb::Replay back;
  TB_FUZZ_CHECK(tb::DecodeReplay(again, back, why));
  TB_FUZZ_CHECK(tb::EncodeReplay(back) == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Sandbox();
  const std::string_view bytes = tb::fuzz::Text(data, size);
  Check(bytes);
  if (size >= tb::kReplayHeaderSize) Check(Sealed(bytes.substr(tb::kReplayHeaderSize)));
  Check(Sealed(bytes));
  return 0;
}
