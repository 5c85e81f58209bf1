#pragma once
// MyUtil: small text helpers for names and coin amounts.

#include <string>
#include <string_view>

namespace tb {

class MyUtil {
 public:
  // The first letter upper-cased and the rest unchanged; a one-letter text upper-cased whole;
  // "" stays "". Letters are ASCII and Latin-1 (UTF-8); other first letters stay as they are.
  static std::string FirstLetterToUpper(std::string_view str);
  // The amount with the device's digit grouping and no decimals, every ',' shown as '.'
  // (12500 reads "12.500" where the device groups with commas).
  static std::string FormatMoney(int amount);
};

}  // namespace tb
