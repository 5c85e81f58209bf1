#pragma once
// DateTime: a local civil date and time with microsecond resolution, as the profile stores
// it ("yyyy-MM-dd HH:mm:ss"). TimeSpan: a signed duration. WallClock: where "now" comes
// from; the engine injects a simulated one in headless runs and tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

struct TimeSpan {
  int64_t micros = 0;

  static constexpr TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * 1e6)}; }
  static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
  constexpr double TotalSeconds() const { return static_cast<double>(micros) / 1e6; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(micros) / 1e3; }
  constexpr double TotalMinutes() const { return TotalSeconds() / 60.0; }
  constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
  constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }
  // Whole components, truncated toward zero like a clock display.
  constexpr int Days() const { return static_cast<int>(micros / 86400000000LL); }
  constexpr int Hours() const { return static_cast<int>(micros / 3600000000LL % 24); }
  constexpr int Minutes() const { return static_cast<int>(micros / 60000000LL % 60); }
  constexpr int Seconds() const { return static_cast<int>(micros / 1000000LL % 60); }

  constexpr auto operator<=>(const TimeSpan&) const = default;
  constexpr TimeSpan operator+(TimeSpan o) const { return {micros + o.micros}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {micros - o.micros}; }
};

class DateTime {
 public:
  // The zero date, 0001-01-01 00:00:00: "never".
  constexpr DateTime() = default;

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, int micro = 0);
  static constexpr DateTime MinValue() { return DateTime(); }
  // Local now from the engine's wall clock (the system clock when no engine runs).
  static DateTime Now();
  // Local civil time of a Unix time in microseconds, using the machine's time zone.
  static DateTime FromUnixMicrosLocal(int64_t unixMicros);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // 0 = Sunday.
  int DayOfWeek() const;
  // Midnight of the same day.
  DateTime Date() const;

  DateTime AddSeconds(double s) const { return DateTime(ticks_ + static_cast<int64_t>(s * 1e6)); }
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
  DateTime operator+(TimeSpan t) const { return DateTime(ticks_ + t.micros); }
  DateTime operator-(TimeSpan t) const { return DateTime(ticks_ - t.micros); }
  TimeSpan operator-(DateTime o) const { return {ticks_ - o.ticks_}; }
  constexpr auto operator<=>(const DateTime&) const = default;

  // Pattern letters: yyyy, MM, M, dd, d, HH, H, mm, ss, fff; '/' and ':' are the locale's
  // date and time separators (slash and colon here); anything else is literal.
  std::string Format(std::string_view pattern) const;
  // The same into `out`, which keeps its room (an event's time allocates nothing).
  void FormatInto(std::string& out, std::string_view pattern) const;
  // The device's short date ("M/d/yyyy").
  std::string ToShortDateString() const;
  // General parsing: "yyyy-MM-dd[ HH:mm[:ss]]", "yyyy/MM/dd[ HH:mm[:ss]]" and
  // "M/d/yyyy[ H:mm[:ss]]". Out-of-range fields fail.
  static std::optional<DateTime> TryParse(std::string_view text);
  // Exact parsing against a pattern of the letters above.
  static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

  int64_t ticks() const { return ticks_; }  // microseconds since the zero date
  static constexpr DateTime FromTicks(int64_t ticks) { return DateTime(ticks); }

 private:
  explicit constexpr DateTime(int64_t ticks) : ticks_(ticks) {}
  int64_t ticks_ = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime Now() const = 0;
};

// The machine's clock in local time.
class SystemClock final : public WallClock {
 public:
  DateTime Now() const override;
};

// A clock that moves only when told: headless runs advance it by the frame time.
class ManualClock final : public WallClock {
 public:
  explicit ManualClock(DateTime start = DateTime::FromCivil(2026, 1, 1, 12, 0, 0)) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime t) { now_ = t; }
  void AdvanceSeconds(double s) { now_ = now_.AddSeconds(s); }

 private:
  DateTime now_;
};

}  // namespace tb
