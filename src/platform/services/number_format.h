#pragma once
// NumberFormat: how the device writes numbers (decimal and group separators), for texts the
// player reads and for parsing remote values "in the device's format". The device's format
// is set once at start-up (NumberFormat::SetDevice); until then it is the invariant one
// ("12,500.5").
//
// Parsing is strict and explicit: optional blanks, an optional sign, digits with at most one
// decimal separator (the format's own, never the other one), an optional exponent, optional
// blanks. Group separators are not accepted, so on a device with a decimal comma "1.5" does
// not parse at all, and "1,5" is one and a half.

#include <optional>
#include <string>
#include <string_view>

namespace tb {

struct NumberFormat {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";  // empty: no grouping

  static NumberFormat Invariant() { return {}; }
  // The LC_NUMERIC conventions of a named locale ("de_DE.UTF-8", "" for the environment's);
  // nullopt when the locale is not installed. The C and POSIX locales give the invariant
  // format.
  static std::optional<NumberFormat> FromLocale(const char* name);

  static const NumberFormat& Device();
  static void SetDevice(NumberFormat format);

  // Whole number with digit grouping and no decimals.
  std::string FormatInteger(long long value) const;
  bool TryParseFloat(std::string_view text, float& out) const;
  bool TryParseInt(std::string_view text, int& out) const;
};

}  // namespace tb
