#pragma once
// Names for the cases of parameterised tests, made from the case's own text, so
// that ctest lists "Forms/NumberRuleRefuses.X/0x_1", not the parameter's bytes.

#include <string>
#include <string_view>

namespace qh::test {

// Letters and digits stay; a blank becomes "_", common signs become words and
// any other byte its hexadecimal code ("xD6"). The empty text is "Empty".
inline std::string testName(std::string_view text) {
  if (text.empty()) return "Empty";
  static const char* kDigits = "0123456789ABCDEF";
  std::string name;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      name += c;
      continue;
    }
    switch (c) {
      case ' ': name += '_'; break;
      case '-': name += "Minus"; break;
      case '+': name += "Plus"; break;
      case '$': name += "Dollar"; break;
      case '.': name += "Dot"; break;
      case ',': name += "Comma"; break;
      case '=': name += "Eq"; break;
      case '"': name += "Quote"; break;
      case '\'': name += "Apos"; break;
      case ';': name += "Semi"; break;
      case '\t': name += "Tab"; break;
      case '/': name += "Slash"; break;
      default:
        name += 'x';
        name += kDigits[b >> 4];
        name += kDigits[b & 0xF];
    }
  }
  return name;
}

}  // namespace qh::test
