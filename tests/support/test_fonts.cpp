// Linked into every program under tests/ (tests/CMakeLists.txt): before main,
// points fontconfig at the test font set, so that what a test measures, clicks
// or photographs does not depend on the fonts this machine happens to have.
// QH_TEST_SYSTEM_FONTS=1 keeps the machine's fonts, to try a test against them.
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

bool useTestFonts() {
  const char* own = std::getenv("QH_TEST_SYSTEM_FONTS");
  if (own != nullptr && *own != '\0' && *own != '0') return false;
  if (!std::ifstream(QH_TEST_FONTS_CONF)) {
    std::fprintf(stderr, "test fonts: %s is missing (configure the build again)\n", QH_TEST_FONTS_CONF);
    std::exit(2);
  }
  ::setenv("FONTCONFIG_FILE", QH_TEST_FONTS_CONF, 1);
  return true;
}

[[maybe_unused]] const bool kTestFonts = useTestFonts();

}  // namespace
