// Which texts go out as they are: the test runs eight bytes at a time, and must
// agree with the plain definition for every byte wherever it stands.
#include "cli/text_display.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool printableByByte(const std::string& text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

TEST(PrintableAscii, AgreesWithTheByteByByteTestForEveryByteAtEveryPlace) {
  const std::string plain = "Az09 ~!}{|`_^]\\[@?>=<;:";
  ASSERT_TRUE(qh::cli::isPrintableAscii(plain));
  EXPECT_TRUE(qh::cli::isPrintableAscii(""));
  // Every length up to three words: short texts are read in other ways than long ones.
  for (std::size_t length = 1; length <= plain.size(); ++length) {
    for (int value = 0; value < 256; ++value) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text = plain.substr(0, length);
        text[at] = static_cast<char>(value);
        EXPECT_EQ(qh::cli::isPrintableAscii(text), printableByByte(text))
            << "byte " << value << " at " << at << " of " << length;
      }
    }
  }
}

}  // namespace
