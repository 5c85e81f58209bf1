/*
 * Takes separators from a locale, prints grouped integers with them and parses numbers back. The
 * parsers trim blanks, check the shape by hand, leave the conversion to std::from_chars, which
 * ignores the process locale, and write `out` only on success. One static object holds the
 * device's format without a lock, so SetDevice must not run while another thread reads it.
 */
#include "platform/services/number_format.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace tb {
namespace {

NumberFormat& DeviceFormat() {
  static NumberFormat format;
  return format;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<NumberFormat> NumberFormat::FromLocale(const char* name) {
  locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return std::nullopt;
  NumberFormat format;
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  const char* group = nl_langinfo_l(THOUSEP, loc);
  if (radix && *radix) format.decimalSeparator = radix;
  // The C locale has no group separator; it reads like the invariant format instead.
  if (group && *group) format.groupSeparator = group;
  else if (format.decimalSeparator != ".") format.groupSeparator.clear();
  // radix and group point into the locale's data, so both are copied into `format` before this
  // releases it.
  freelocale(loc);
  return format;
}

const NumberFormat& NumberFormat::Device() { return DeviceFormat(); }
void NumberFormat::SetDevice(NumberFormat format) { DeviceFormat() = std::move(format); }

std::string NumberFormat::FormatInteger(long long value) const {
  std::string digits = std::to_string(value);
  bool negative = value < 0;
  std::string_view body(digits);
  // The sign is cut from the text instead of negating the value, which would overflow for the
  // smallest long long.
  if (negative) body.remove_prefix(1);
  std::string out = negative ? "-" : "";
  for (size_t i = 0; i < body.size(); ++i) {
    // A separator goes in where the digits left are a multiple of three: 12500 has three left at i
    // = 2, giving "12,500". The i > 0 test keeps "500" from starting with one.
    if (i > 0 && (body.size() - i) % 3 == 0) out += groupSeparator;
    out += body[i];
  }
  return out;
}

bool NumberFormat::TryParseFloat(std::string_view text, float& out) const {
  std::string_view s = Trim(text);
  std::string plain;  // the number rewritten with '.' for from_chars
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') plain += '-';
    ++i;
  }
  int digits = 0;
  bool decimal = false;
  while (i < s.size()) {
    if (IsDigit(s[i])) {
      plain += s[i++];
      ++digits;
    } else if (!decimal && !decimalSeparator.empty() && s.substr(i).starts_with(decimalSeparator)) {
      plain += '.';
      i += decimalSeparator.size();
      decimal = true;
    } else {
      break;
    }
  }
  // Digits on both sides of the separator count together, so "5." and ".5" pass while a lone "."
  // fails.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    int expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      plain += s[i++];
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  float value = 0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Text of the right shape can still be out of range for a float, such as "1e99", which
  // from_chars reports through ec.
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool NumberFormat::TryParseInt(std::string_view text, int& out) const {
  std::string_view s = Trim(text);
  bool plus = !s.empty() && s.front() == '+';
  if (plus) s.remove_prefix(1);
  if (s.empty()) return false;
  // from_chars accepts a minus but no plus, hence the plus removed above. This test then refuses
  // "+-5" and a lone "-"; a value such as 2147483648 fails later through ec.
  if (s.front() == '-' ? plus || s.size() < 2 || !IsDigit(s[1]) : !IsDigit(s.front())) return false;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = value;
  return true;
}

}  // namespace tb
