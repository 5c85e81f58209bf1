/*
 * Turns a Replay into the bytes of a replay file and back, and keeps those files in a folder.
 * Encoding builds the body with a Writer, then puts a fixed header in front that carries the
 * body's size and checksum. Decoding checks that header, then walks the body with a Reader whose
 * first failure sticks, so long runs of reads need no check after each one. EncodeBody and
 * DecodeBody mirror each other field by field, so a change to one must be matched in the other.
 * The file functions at the end wrap this codec, and IsReplayId decides which names they list,
 * look up or prune.
 */
#include "match/replay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace tb {
namespace {

// The reflected CRC-32 with start and final value 0xFFFFFFFF, as zlib computes it: "123456789"
// gives 0xCBF43926 and empty input gives 0. The table is built once, on the first call.
uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  // The low byte of the running value, mixed with the input byte, picks the table entry. The char
  // must be taken as unsigned, or bytes from 0x80 up would be sign-extended.
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// ---- writing ---------------------------------------------------------------------------------

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void U64(uint64_t v) { Le(v, 8); }
  void I32(int v) { U32(static_cast<uint32_t>(v)); }
  // Floats go out as their raw bit pattern, so the reader gets back exactly the recorded value
  // with no rounding that could change the match.
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    U64(bits);
  }
  // Seven bits a byte, lowest group first, with the top bit set on every byte but the last. 300
  // becomes AC 02: 300 & 0x7F is 0x2C, plus the 0x80 mark, then 300 >> 7 is 2.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  // Zigzag: the sign moves to the lowest bit, so small negative numbers stay short. 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void SignedVar(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Text(std::string_view s) {
    Var(s.size());
    out_.append(s);
  }
  std::string& bytes() { return out_; }

 private:
  // Lowest byte first whatever the machine's own order: 0x1234 in two bytes is 34 12.
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::string out_;
};

// ---- reading ---------------------------------------------------------------------------------

// Every read checks what is left first; the first failure sticks and names itself.
class Reader {
 public:
  // Keeps only a view, so the bytes must outlive the Reader.
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  size_t left() const { return in_.size() - at_; }
  // Only the first reason is kept, since later ones merely follow from it. An empty `why_` means
  // ok, so a reason must never be an empty string.
  void Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
  }

  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  uint64_t U64() { return Le(8); }
  int I32() { return static_cast<int>(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  double F64() {
    const uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  uint64_t Var() {
    uint64_t v = 0;
    // At most ten bytes (shifts 0 to 63). A tenth byte that still has its top bit set ends the
    // loop and fails.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      if (!ok()) return 0;
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number in it runs on");
    return 0;
  }
  // Undoes the zigzag: 3 has its low bit set, so 1 ^ -1 gives -2.
  int64_t SignedVar() {
    const uint64_t v = Var();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  // A count of items at least `minBytes` long each, at most `max`.
  uint32_t Count(uint32_t max, size_t minBytes, const char* what) {
    const uint64_t n = Var();
    // The order matters: n is held to `max` before it is multiplied, so the product cannot
    // overflow. Bounding it by the bytes left keeps a tiny file from making the caller reserve
    // room for millions of items.
    if (ok() && (n > max || n * minBytes > left())) Fail(std::string("it claims too many ") + what);
    return ok() ? static_cast<uint32_t>(n) : 0;
  }
  // A length, then that many raw bytes. The length is checked against both the text limit and what
  // is left before anything is copied; a failure returns an empty string.
  std::string Text(const char* what) {
    const uint64_t n = Var();
    if (ok() && (n > kReplayMaxText || n > left())) Fail(std::string("its ") + what + " is too long");
    if (!ok()) return {};
    std::string s(in_.substr(at_, static_cast<size_t>(n)));
    at_ += static_cast<size_t>(n);
    return s;
  }
  // Both bounds are inclusive. An out-of-range value is still returned, so the caller must look at
  // ok() before relying on it.
  int Int(int lo, int hi, const char* what) {
    const int v = I32();
    if (ok() && (v < lo || v > hi)) Fail(std::string("its ") + what + " is out of range");
    return v;
  }

 private:
  // All fixed-size reads end here. After a failure it returns 0 and does not move, which is why
  // callers can go on reading until they next check ok().
  uint64_t Le(int n) {
    if (!ok()) return 0;
    if (left() < static_cast<size_t>(n)) {
      Fail("it ends early");
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
    at_ += static_cast<size_t>(n);
    return v;
  }
  std::string_view in_;
  // The next byte to read. It moves only after a length check, so it never passes in_.size() and
  // left() cannot wrap round.
  size_t at_ = 0;
  std::string why_;
};

// `w` must point to at least four words.
bool NonZero(const uint32_t* w) { return (w[0] | w[1] | w[2] | w[3]) != 0; }

// Decides whether four value bytes follow a request. Writer and reader both ask it, so a changed
// answer for an existing kind changes the file layout and makes older files misread.
bool TakesValue(PlayerRequest r) {
  return r == PlayerRequest::Skill || r == PlayerRequest::Axis || r == PlayerRequest::AdPaid ||
         r == PlayerRequest::AdFailed || r == PlayerRequest::Wardrobe;
}

// Each test is written so that NaN fails it. A Wardrobe value is an index into the looks: with 3
// looks only 0, 1 and 2 pass. Kinds without a stored value keep their default 0, which the last
// line accepts.
bool ValueFits(PlayerRequest r, float v, size_t looks) {
  if (r == PlayerRequest::Wardrobe) return v >= 0 && v < static_cast<float>(looks) && v == std::floor(v);
  if (r == PlayerRequest::Skill) return v == 1.0f || v == 2.0f;  // Kame, Rasengan
  if (r == PlayerRequest::Axis) return std::isfinite(v) && v >= -1 && v <= 1;
  if (r == PlayerRequest::AdPaid || r == PlayerRequest::AdFailed) return v >= 0 && v <= 1000 && v == std::floor(v);
  return v == 0;
}

// Frame flags: what differs from the frame before.
constexpr uint8_t kNewDelta = 1, kNewScale = 2, kNewClockStep = 4, kHasRequests = 8, kNewDevice = 16;

// Each entry is its key, a type byte (0 for a number, 1 for text) and then only the member that
// type uses.
void EncodeValues(const std::vector<ReplayProfileEntry>& values, Writer& w) {
  w.Var(values.size());
  for (const ReplayProfileEntry& e : values) {
    w.Text(e.key);
    w.U8(e.isInt ? 0 : 1);
    if (e.isInt)
      w.I32(e.number);
    else
      w.Text(e.text);
  }
}

void DecodeValues(Reader& in, std::vector<ReplayProfileEntry>& values) {
  // 3 is the least an entry can take: one byte each for the key's length, the type and a text's
  // length.
  const uint32_t entries = in.Count(kReplayMaxProfileEntries, 3, "profile values");
  values.reserve(entries);
  for (uint32_t i = 0; i < entries && in.ok(); ++i) {
    ReplayProfileEntry e;
    e.key = in.Text("profile key");
    const uint8_t type = in.U8();
    e.isInt = type == 0;
    if (in.ok() && (e.key.empty() || type > 1)) in.Fail("a profile value in it is damaged");
    if (e.isInt)
      e.number = in.I32();
    else
      e.text = in.Text("profile text");
    values.push_back(std::move(e));
  }
}

// Always writes the layout of the current format, looks included. Nothing in the body names its
// fields, so their order and width are the format.
void EncodeBody(const Replay& r, Writer& w) {
  const ReplaySetup& s = r.setup;
  w.Text(s.id);
  w.Text(s.gameVersion);
  w.U64(s.runSeed);
  w.U32(s.matchNumber);
  for (uint32_t v : s.streams.setup) w.U32(v);
  for (uint32_t v : s.streams.bots) w.U32(v);
  for (uint32_t v : s.shared) w.U32(v);
  w.F64(s.fixedAccumulator);
  w.I32(s.botLevelOverride);
  // The order of this list must match the run of Int reads in DecodeBody.
  for (int v : {s.lastMap, s.lastBg, s.lastMusic, s.playedMatchInSession, s.winStreak, s.lossStreak, s.oldColor,
                s.fakeSkillCounter, s.fakeSkillInGameCounter, s.musicInGame})
    w.I32(v);
  w.Var(s.tuning.size());
  for (const ReplayTuning& t : s.tuning) {
    w.Text(t.name);
    w.F64(t.value);
  }
  EncodeValues(s.profile, w);
  // The looks go before the frames because the reader checks each Wardrobe request against their
  // number.
  w.Var(r.looks.size());
  for (const ReplayLook& look : r.looks) {
    w.U8(static_cast<uint8_t>(look.event));
    EncodeValues(look.values, w);
  }

  w.Var(r.frames.size());
  // The first clock is stored whole and later ones as steps from it. It is written even with no
  // frames, since the reader takes it unconditionally.
  w.U64(static_cast<uint64_t>(r.frames.empty() ? 0 : r.frames.front().clock));
  // What the first frame is compared with. The reader starts from the same 0 and 1, so a first
  // frame with these values carries neither.
  float delta = 0, scale = 1;
  int64_t clock = r.frames.empty() ? 0 : r.frames.front().clock, step = 0;
  for (const ReplayFrame& f : r.frames) {
    // The step is compared with the step before, not the clock with the clock. Clocks 1000, 1010,
    // 1020, 1035 give steps 0, 10, 10, 15, and only the second and fourth frames store one.
    const int64_t thisStep = f.clock - clock;
    uint8_t flags = 0;
    if (f.delta != delta) flags |= kNewDelta;
    if (f.timeScale != scale) flags |= kNewScale;
    if (thisStep != step) flags |= kNewClockStep;
    if (f.requestCount > 0) flags |= kHasRequests;
    // Not compared with the frame before: Same itself says that nothing new was recorded.
    if (f.device != ReplayDevice::Same) flags |= kNewDevice;
    w.U8(flags);
    if (flags & kNewDelta) w.F32(f.delta);
    if (flags & kNewScale) w.F32(f.timeScale);
    if (flags & kNewClockStep) w.SignedVar(thisStep);
    if (flags & kNewDevice) w.U8(static_cast<uint8_t>(f.device));
    if (flags & kHasRequests) {
      w.Var(f.requestCount);
      for (uint32_t i = 0; i < f.requestCount; ++i) {
        // Only requests inside a frame's range are written. Each range must lie within r.requests.
        const ReplayRequest& q = r.requests[f.firstRequest + i];
        w.U8(static_cast<uint8_t>(q.point));
        w.U8(static_cast<uint8_t>(q.request));
        if (TakesValue(q.request)) w.F32(q.value);
      }
    }
    delta = f.delta;
    scale = f.timeScale;
    step = thisStep;
    clock = f.clock;
  }
  w.Text(r.outcomeLine);
}

// On failure `r` is left partly filled and the caller must drop it. Fields are read without a
// check after each, as a failed Reader yields zeros and the loops stop on ok().
bool DecodeBody(Reader& in, Replay& r, uint16_t format) {
  ReplaySetup& s = r.setup;
  s.id = in.Text("match id");
  if (in.ok() && !IsReplayId(s.id)) in.Fail("its match id is not one the game makes");
  s.gameVersion = in.Text("game version");
  s.runSeed = in.U64();
  s.matchNumber = in.U32();
  for (uint32_t& v : s.streams.setup) v = in.U32();
  for (uint32_t& v : s.streams.bots) v = in.U32();
  for (uint32_t& v : s.shared) v = in.U32();
  if (in.ok() && (!NonZero(s.streams.setup) || !NonZero(s.streams.bots) || !NonZero(s.shared)))
    in.Fail("its random streams are empty");
  s.fixedAccumulator = in.F64();
  // Written as a negated range so that NaN, for which every comparison is false, is refused too.
  // The frame time check below does the same.
  if (in.ok() && !(s.fixedAccumulator >= 0 && s.fixedAccumulator <= 1)) in.Fail("its step phase is out of range");
  s.botLevelOverride = in.Int(0, 7, "bot level");
  s.lastMap = in.Int(-1, 100000, "last arena");
  s.lastBg = in.Int(-1, 100000, "last sky");
  s.lastMusic = in.Int(-1, 100000, "last music");
  s.playedMatchInSession = in.Int(0, 1 << 30, "match count");
  s.winStreak = in.Int(0, 1 << 30, "win streak");
  s.lossStreak = in.Int(0, 1 << 30, "loss streak");
  s.oldColor = in.Int(0, 4, "colour");
  s.fakeSkillCounter = in.Int(0, 1 << 30, "skill counter");
  s.fakeSkillInGameCounter = in.Int(0, 1 << 30, "skill counter");
  s.musicInGame = in.Int(0, 1, "music state");

  // 9 is a one-byte name length plus the eight bytes of the value.
  const uint32_t tuning = in.Count(kReplayMaxTuning, 9, "tuning values");
  s.tuning.reserve(tuning);
  for (uint32_t i = 0; i < tuning && in.ok(); ++i) {
    ReplayTuning t;
    t.name = in.Text("tuning name");
    t.value = in.F64();
    if (in.ok() && (t.name.empty() || !std::isfinite(t.value))) in.Fail("a tuning value in it is damaged");
    s.tuning.push_back(std::move(t));
  }
  DecodeValues(in, s.profile);
  // Format 1 knew neither the device nor the wardrobe.
  r.knowsDevice = format >= 2;
  // The flag bits this format may use. For format 1 the device bit counts as unknown.
  const uint8_t frameFlags = kNewDelta | kNewScale | kNewClockStep | kHasRequests | (format >= 2 ? kNewDevice : 0);
  const int lastRequest = format >= 2 ? kLastPlayerRequest : static_cast<int>(PlayerRequest::NextMatch);
  if (format >= 2) {
    const uint32_t looks = in.Count(kReplayMaxLooks, 2, "wardrobe changes");
    r.looks.reserve(looks);
    for (uint32_t i = 0; i < looks && in.ok(); ++i) {
      ReplayLook look;
      const uint8_t event = in.U8();
      if (in.ok() && (event < 1 || event > static_cast<uint8_t>(ReplayLookKind::Purchase))) in.Fail("a wardrobe change in it is damaged");
      look.event = static_cast<ReplayLookKind>(event);
      DecodeValues(in, look.values);
      r.looks.push_back(std::move(look));
    }
  }

  const uint32_t frames = in.Count(kReplayMaxFrames, 1, "frames");
  int64_t clock = static_cast<int64_t>(in.U64());
  r.frames.reserve(frames);
  float delta = 0, scale = 1;
  int64_t step = 0;
  for (uint32_t i = 0; i < frames && in.ok(); ++i) {
    const uint8_t flags = in.U8();
    // An unknown bit cannot be skipped, because how many bytes belong to it is not known and
    // everything after would be misread.
    if (in.ok() && (flags & ~frameFlags)) in.Fail("a frame in it is damaged");
    // delta, scale and step live outside the loop: a value whose flag is clear carries over from
    // the frame before.
    if (flags & kNewDelta) delta = in.F32();
    if (flags & kNewScale) scale = in.F32();
    if (flags & kNewClockStep) step = in.SignedVar();
    ReplayDevice device = ReplayDevice::Same;
    if (flags & kNewDevice) {
      const uint8_t d = in.U8();
      if (in.ok() && (d < 1 || d > static_cast<uint8_t>(ReplayDevice::Pad))) in.Fail("a frame in it is damaged");
      device = static_cast<ReplayDevice>(d);
    }
    if (in.ok() && !(delta >= 0 && delta <= 1 && scale >= 0 && scale <= 100)) in.Fail("a frame's time in it is out of range");
    // Frame 0 takes the base clock as it is; each later frame adds the current step. The checked
    // addition matters because signed overflow is undefined behaviour.
    if (i > 0 && in.ok() && __builtin_add_overflow(clock, step, &clock)) in.Fail("its clock runs out of range");
    ReplayFrame f;
    f.delta = delta;
    f.timeScale = scale;
    f.clock = clock;
    f.device = device;
    // Not stored in the file but rebuilt: this frame's requests start where the list ends now, so
    // this must be taken before any are added.
    f.firstRequest = static_cast<uint32_t>(r.requests.size());
    if (flags & kHasRequests) {
      const uint32_t n = in.Count(kReplayMaxRequestsPerFrame, 2, "requests in a frame");
      // The writer sets the flag only when there are requests, so a count of zero cannot come from
      // it.
      if (in.ok() && n == 0) in.Fail("a frame in it is damaged");
      for (uint32_t k = 0; k < n && in.ok(); ++k) {
        ReplayRequest q;
        // Declarators are evaluated left to right, so the point is read before the kind, as it was
        // written.
        const uint8_t point = in.U8(), kind = in.U8();
        if (in.ok() && (point > kLastRequestPoint || kind < 1 || kind > lastRequest)) {
          in.Fail("a request in it is not one the game makes");
          break;
        }
        q.point = static_cast<RequestPoint>(point);
        q.request = static_cast<PlayerRequest>(kind);
        if (TakesValue(q.request)) q.value = in.F32();
        if (in.ok() && !ValueFits(q.request, q.value, r.looks.size())) in.Fail("a request in it is out of range");
        r.requests.push_back(q);
      }
      f.requestCount = n;
    }
    r.frames.push_back(f);
  }
  r.outcomeLine = in.Text("result line");
  // The header's size and the body's own contents must agree to the byte.
  if (in.ok() && in.left() != 0) in.Fail("it has bytes after its end");
  return in.ok();
}

// Does no bounds check: the caller must make sure that at + 4 bytes exist.
uint32_t GetU32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

}  // namespace

// The body is built first because the header needs its size and checksum. Header offsets: magic 0,
// format 8, header size 10, flags 12, body size 16, body checksum 20, reserved 24, header checksum
// 28, which makes 32 bytes.
std::string EncodeReplay(const Replay& replay) {
  Writer body;
  EncodeBody(replay, body);
  Writer head;
  for (char c : kReplayMagic) head.U8(static_cast<uint8_t>(c));
  head.U16(kReplayFormat);
  head.U16(static_cast<uint16_t>(kReplayHeaderSize));
  head.U32(0);  // flags
  head.U32(static_cast<uint32_t>(body.bytes().size()));
  head.U32(Crc32(body.bytes()));
  head.U32(0);  // reserved
  // Must stay last: it covers the 28 bytes already in `head` and not itself.
  head.U32(Crc32(head.bytes()));
  return head.bytes() + body.bytes();
}

// Tests run from cheap and general to specific, so `why` names the first thing wrong. On failure
// `out` is an empty Replay; on success `why` is left as it was.
bool DecodeReplay(std::string_view bytes, Replay& out, std::string& why) {
  out = Replay{};
  if (bytes.size() < sizeof kReplayMagic || std::memcmp(bytes.data(), kReplayMagic, sizeof kReplayMagic) != 0) {
    why = "not a replay file";
    return false;
  }
  if (bytes.size() < kReplayHeaderSize) {
    why = "the replay is cut short (its header is incomplete)";
    return false;
  }
  // Every format keeps this header; its checksum comes first, so a flipped byte is damage,
  // not a version.
  if (Crc32(bytes.substr(0, kReplayHeaderSize - 4)) != GetU32(bytes, kReplayHeaderSize - 4)) {
    why = "the replay's header is damaged";
    return false;
  }
  const uint16_t format = static_cast<uint16_t>(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8);
  if (format > kReplayFormat) {
    why = "the replay was made by a newer build of the game (replay format " + std::to_string(format) +
          "; this build plays format " + std::to_string(kReplayFormat) + ")";
    return false;
  }
  if (format < kReplayOldestFormat) {
    why = "the replay was made by an older build of the game (replay format " + std::to_string(format) +
          "), which this build cannot play";
    return false;
  }
  const uint16_t headerSize = static_cast<uint16_t>(static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8);
  const uint32_t bodySize = GetU32(bytes, 16);
  // Flags and the reserved word must be zero, so a file that sets them is refused rather than
  // played with them ignored.
  if (headerSize != kReplayHeaderSize || GetU32(bytes, 12) != 0 || GetU32(bytes, 24) != 0 || bodySize > kReplayMaxBody) {
    why = "the replay's header is damaged";
    return false;
  }
  const std::string_view body = bytes.substr(kReplayHeaderSize);
  if (body.size() != bodySize) {
    why = body.size() < bodySize ? "the replay is cut short" : "the replay has bytes after its end";
    return false;
  }
  if (Crc32(body) != GetU32(bytes, 20)) {
    why = "the replay is damaged (its checksum does not match)";
    return false;
  }
  Reader in(body);
  if (!DecodeBody(in, out, format)) {
    why = "the replay is damaged (" + in.why() + ")";
    // The body may have filled part of `out` before it failed; none of that may reach the caller.
    out = Replay{};
    return false;
  }
  return true;
}

// Failures found before decoding leave `out` untouched; from DecodeReplay on it is reset.
bool ReadReplayFile(const std::filesystem::path& file, Replay& out, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = std::filesystem::exists(file, ec) ? "not a file" : "no such file";
    return false;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    why = "cannot read it (" + ec.message() + ")";
    return false;
  }
  // Sized before it is read: nothing larger than a replay may be is taken in.
  if (size > kReplayHeaderSize + kReplayMaxBody) {
    why = "too large for a replay";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  // A read that comes up short, as when the file shrank after it was sized, counts as a failure.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    why = "cannot read it";
    return false;
  }
  return DecodeReplay(bytes, out, why);
}

bool WriteReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& why) {
  const std::string bytes = EncodeReplay(replay);
  std::filesystem::path temp = file;
  // The temporary file sits beside the target, so the rename stays within one file system. The
  // process id keeps two processes from writing the same one. Its extension is now ".part-" and
  // the id, so ListReplays passes over a leftover.
  temp += ".part-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes out buffered bytes so that a full disk shows in the check below, before the rename.
    // The enclosing block closes the file first as well.
    out.flush();
    if (!out) {
      why = "cannot write " + temp.string();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is built before the removal, which reuses and overwrites `ec`.
    why = "cannot write " + file.string() + " (" + ec.message() + ")";
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// 1 to 64 ASCII letters, digits or dashes, not starting with a dash. With no dots or slashes
// allowed, an id cannot name another folder.
bool IsReplayId(std::string_view id) {
  if (id.empty() || id.size() > 64 || id.front() == '-') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

std::vector<ReplayListing> ListReplays(const std::filesystem::path& dataFolder) {
  std::vector<ReplayListing> out;
  if (dataFolder.empty()) return out;
  std::error_code ec;
  const std::filesystem::path folder = dataFolder / kReplayFolder;
  // Uses the error-code forms throughout, so a folder that does not exist gives an empty list
  // instead of an exception.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (p.extension() != kReplayExtension || !it->is_regular_file(ec)) continue;
    const std::string id = p.stem().string();
    if (IsReplayId(id)) out.push_back({id, p});
  }
  // Plain text order, descending, so it is newest first only while ids begin with a time that
  // sorts as text. PruneReplays depends on this order.
  std::sort(out.begin(), out.end(), [](const ReplayListing& a, const ReplayListing& b) { return a.id > b.id; });
  return out;
}

std::filesystem::path ReplayFileOf(const std::filesystem::path& dataFolder, std::string_view id) {
  if (dataFolder.empty() || !IsReplayId(id)) return {};
  std::filesystem::path file = dataFolder / kReplayFolder / std::string(id);
  // += appends to the name itself, where / would start a new path component.
  file += kReplayExtension;
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path{};
}

// The list is newest first, so everything from index `keep` on is older: with 23 replays and keep
// 20, indexes 20 to 22 go. A file that cannot be removed is passed over.
void PruneReplays(const std::filesystem::path& dataFolder, size_t keep) {
  std::vector<ReplayListing> all = ListReplays(dataFolder);
  for (size_t i = keep; i < all.size(); ++i) {
    std::error_code ec;
    std::filesystem::remove(all[i].file, ec);
  }
}

}  // namespace tb
