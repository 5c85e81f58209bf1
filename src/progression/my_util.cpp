#include "progression/my_util.h"

#include "platform/services/number_format.h"

namespace tb {
namespace {

// Upper-cases the character at the start of `s` in place (ASCII and Latin-1 letters).
void UpperFirstChar(std::string& s, size_t at) {
  auto c = static_cast<unsigned char>(s[at]);
  if (c >= 'a' && c <= 'z') {
    s[at] = static_cast<char>(c - 'a' + 'A');
  } else if (c == 0xC3 && at + 1 < s.size()) {
    // U+00E0..U+00FE are the lower-case forms of U+00C0..U+00DE, except U+00F7 (÷).
    auto next = static_cast<unsigned char>(s[at + 1]);
    if (next >= 0xA0 && next <= 0xBE && next != 0xB7) s[at + 1] = static_cast<char>(next - 0x20);
  }
}

}  // namespace

std::string MyUtil::FirstLetterToUpper(std::string_view str) {
  // A one-letter text upper-cased whole is its first letter upper-cased, so one rule serves.
  std::string out(str);
  if (!out.empty()) UpperFirstChar(out, 0);
  return out;
}

std::string MyUtil::FormatMoney(int amount) {
  std::string text = NumberFormat::Device().FormatInteger(amount);
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

}  // namespace tb
