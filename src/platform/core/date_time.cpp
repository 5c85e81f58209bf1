/*
 * Turns ticks, microseconds counted from 0001-01-01 00:00, into calendar fields and text and back.
 * The day part goes through DaysFromCivil and CivilFromDays, which are inverses; the time of day
 * is plain division of the remainder. Format and TryParseExact walk the same pattern letters, and
 * TryParse runs a fixed list of patterns through the latter. Unix times are made local before they
 * become ticks, so a DateTime carries no zone of its own.
 */
#include "platform/core/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/time.h"

namespace tb {
namespace {

constexpr int64_t kMicrosPerDay = 86400000000LL;

// Days from 0001-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int y, int m, int d) {
  // Years start in March here, so a leap day is the last day of its year, and January and February
  // belong to the year before. For 0001-01-01, y becomes 0 and doy is (153 * 10 + 2) / 5 + 0 =
  // 306; 306 - 719468 + 719162 gives day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t daysFromEpoch1970 = era * 146097 + doe - 719468;
  return daysFromEpoch1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// Inverse of DaysFromCivil, by way of the same March-based year. Day 0 gives z = 306, yoe = 0, doy
// = 306 and mp = 10, hence d = 306 - 306 + 1 = 1, m = 1 and, as m <= 2, y = 0 + 1.
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  // m must be 1 to 12; ValidCivil tests the month before it asks.
  return kDays[m - 1];
}

// Rounds down where / truncates toward zero: -1 over 1000000 gives -1, not 0, so times before the
// epoch land in the second or day that holds them. b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool ValidCivil(int y, int mo, int d, int h, int mi, int s) {
  return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) &&
         h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// Reads 1..maxDigits digits (exactly maxDigits when exact) at pos.
bool ReadNumber(std::string_view t, size_t& pos, int minDigits, int maxDigits, int& out) {
  int n = 0, v = 0;
  while (pos < t.size() && n < maxDigits && t[pos] >= '0' && t[pos] <= '9') {
    v = v * 10 + (t[pos] - '0');
    ++pos;
    ++n;
  }
  // On failure out keeps its value, but pos has already moved past the digits read.
  if (n < minDigits) return false;
  out = v;
  return true;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int micro) {
  // Nothing is checked here: the arithmetic is linear from the day down, so a second of 60 simply
  // carries into the next minute.
  int64_t days = DaysFromCivil(year, month, day);
  int64_t t = days * kMicrosPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000000LL + micro;
  return DateTime(t);
}

DateTime DateTime::Now() { return Time::Clock().Now(); }

DateTime DateTime::FromUnixMicrosLocal(int64_t unixMicros) {
  std::time_t secs = static_cast<std::time_t>(FloorDiv(unixMicros, 1000000));
  // An input of -1 gives secs = -1 and micro = 999999, so micro stays in 0 to 999999.
  int micro = static_cast<int>(unixMicros - static_cast<int64_t>(secs) * 1000000);
  std::tm local{};
  localtime_r(&secs, &local);
  return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min, local.tm_sec, micro);
}

int DateTime::Year() const { int y, m, d; CivilFromDays(FloorDiv(ticks_, kMicrosPerDay), y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(FloorDiv(ticks_, kMicrosPerDay), y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(FloorDiv(ticks_, kMicrosPerDay), y, m, d); return d; }
int DateTime::Hour() const { return static_cast<int>(ticks_ % kMicrosPerDay / 3600000000LL); }
int DateTime::Minute() const { return static_cast<int>(ticks_ % 3600000000LL / 60000000LL); }
int DateTime::Second() const { return static_cast<int>(ticks_ % 60000000LL / 1000000LL); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ % 1000000LL / 1000LL); }
int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((FloorDiv(ticks_, kMicrosPerDay) + 1) % 7);
}
DateTime DateTime::Date() const { return DateTime(FloorDiv(ticks_, kMicrosPerDay) * kMicrosPerDay); }

std::string DateTime::Format(std::string_view p) const {
  std::string out;
  FormatInto(out, p);
  return out;
}

void DateTime::FormatInto(std::string& out, std::string_view p) const {
  int y, mo, d;
  CivilFromDays(FloorDiv(ticks_, kMicrosPerDay), y, mo, d);
  const int h = Hour(), mi = Minute(), s = Second(), ms = Millisecond();
  // p must not view out's own text, which is gone from here on.
  out.clear();
  char buf[16];
  size_t i = 0;
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < p.size() && p[i + n] == c) ++n;
    return n;
  };
  while (i < p.size()) {
    char c = p[i];
    // A run of one letter sets the zero-padded width: day 5 is "5" under d and "05" under dd.
    size_t n = (c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'f') ? run(c) : 1;
    int value = 0, width = static_cast<int>(n);
    switch (c) {
      // Under four letters the year is cut to two digits, 2026 to 26.
      case 'y': value = y; width = n >= 4 ? 4 : 2; if (n < 4) value %= 100; break;
      case 'M': value = mo; break;
      case 'd': value = d; break;
      case 'H': value = h; break;
      case 'm': value = mi; break;
      case 's': value = s; break;
      case 'f': value = ms; width = 3; break;
      default: out.push_back(c); ++i; continue;
    }
    std::snprintf(buf, sizeof buf, "%0*d", width > 1 ? width : 1, value);
    out += buf;
    i += n;
  }
}

std::string DateTime::ToShortDateString() const { return Format("M/d/yyyy"); }

std::optional<DateTime> DateTime::TryParseExact(std::string_view t, std::string_view p) {
  // Fields the pattern lacks keep these values, so a date alone parses to midnight.
  int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0, ms = 0;
  size_t ti = 0, pi = 0;
  while (pi < p.size()) {
    char c = p[pi];
    size_t n = 0;
    while (pi + n < p.size() && p[pi + n] == c) ++n;
    int* field = nullptr;
    int minD = 1, maxD = 2;
    switch (c) {
      case 'y': field = &y; minD = maxD = n >= 4 ? 4 : 2; break;
      case 'M': field = &mo; break;
      case 'd': field = &d; break;
      case 'H': field = &h; break;
      case 'm': field = &mi; break;
      case 's': field = &s; break;
      case 'f': field = &ms; minD = maxD = 3; break;
      default:
        if (ti >= t.size() || t[ti] != c) return std::nullopt;
        ++ti;
        ++pi;
        continue;
    }
    // MM takes exactly two digits, M one or two.
    if (n >= 2 && c != 'y' && c != 'f') minD = 2;
    if (!ReadNumber(t, ti, minD, maxD, *field)) return std::nullopt;
    // "26" becomes 2026; the century is fixed.
    if (c == 'y' && n < 4) y += 2000;
    pi += n;
  }
  // Trailing text fails the parse, so in TryParse a date-only pattern cannot accept a text that
  // goes on with a time.
  if (ti != t.size() || !ValidCivil(y, mo, d, h, mi, s)) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s, ms * 1000);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  static const char* kPatterns[] = {
      "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
      "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd H:mm:ss", "yyyy/MM/dd HH:mm", "yyyy/MM/dd",
      "yyyy/M/d HH:mm:ss",   "yyyy/M/d H:mm:ss",   "yyyy/M/d",
      "M/d/yyyy H:mm:ss",    "M/d/yyyy H:mm",      "M/d/yyyy",
      "yyyy-MM-ddTHH:mm:ss",
  };
  for (const char* pattern : kPatterns) {
    if (auto r = TryParseExact(text, pattern)) return r;
  }
  return std::nullopt;
}

DateTime SystemClock::Now() const {
  auto now = std::chrono::system_clock::now();
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  return DateTime::FromUnixMicrosLocal(us);
}

}  // namespace tb
