#pragma once
// For benchmarks only: a folder of packages as real ones are.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

namespace qh::bench {

// `count` packages the size of real ones (a few KiB to over 100 KiB, three to
// six gzip entries of code-like bytes that deflate to about a third), made from
// 64 different ones with the App ID changed. Every 97th has an entry damaged
// and every 89th a stale CRC, so that both checkers have problems to find.
class RealisticPackages {
 public:
  explicit RealisticPackages(int count) {
    std::mt19937 random(11);
    static const char* const kWords[] = {"mrc_", "int ", "return ", "if (", "0x", "buffer", "->", "len",
                                         "++i", "; ", "\n", "  ", "void ", "char* ", "= ", "sizeof"};
    std::vector<std::string> templates;
    for (int t = 0; t < 64; ++t) {
      std::vector<qh::test::EntrySpec> entries;
      const int entryCount = 3 + static_cast<int>(random() % 4);
      for (int e = 0; e < entryCount; ++e) {
        const std::size_t size = 1000 + random() % (e == 0 ? 60000 : 12000);
        std::string data;
        while (data.size() < size) {
          data += kWords[random() % 16];
          if (random() % 4 == 0) data += std::to_string(random() % 100000);
        }
        entries.push_back({"part" + std::to_string(e) + ".mr", data});
      }
      templates.push_back(qh::test::buildPackage(entries).image);
    }
    for (int i = 0; i < count; ++i) {
      std::string image = templates[static_cast<std::size_t>(i) % templates.size()];
      qh::test::putLe32(image, 68, static_cast<std::uint32_t>(i));
      qh::test::putBe32(image, 192, static_cast<std::uint32_t>(i));
      if (i % 97 == 5) image[image.size() - 40] = static_cast<char>(image[image.size() - 40] ^ 0x5A);
      qh::test::storeCrc(image);
      if (i % 89 == 7) image[300] = static_cast<char>(image[300] ^ 1);
      const std::string path = dir_.file("r" + std::to_string(i) + ".mrp");
      qh::test::writeFile(path, image);
      paths_.push_back(path);
    }
  }
  const std::vector<std::string>& paths() const { return paths_; }
  const std::string& folder() const { return dir_.path(); }

 private:
  qh::test::TempDir dir_;
  std::vector<std::string> paths_;
};


}  // namespace qh::bench
