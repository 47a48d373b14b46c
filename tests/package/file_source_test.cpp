// Reading a package from a file gives what reading it from memory gives, for
// packages smaller and larger than the part read at once.
#include "platform/os/header_file.h"
#include "package/package_check.h"
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace {

class FileSourceSize : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FileSourceSize, ReadsAsMemoryDoes) {
  std::string filler;
  for (std::size_t i = 0; i < GetParam(); ++i) filler += static_cast<char>(i * 131 % 251);
  const std::string image =
      qh::test::buildPackage({{"start.mr", "code"}, {"big.bin", filler, false}, {"last.txt", "the end", false}}).image;
  qh::test::TempDir dir;
  qh::test::writeFile(dir.file("p.mrp"), image);
  qh::os::HeaderFile file(dir.file("p.mrp"), qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
  // The head buffer a caller keeps from file to file: it held a larger file's bytes before.
  qh::os::PageBuffer headBuffer(qh::package::FileSource::kHeadSize);
  std::fill(headBuffer.data(), headBuffer.data() + headBuffer.size(), 'x');
  qh::package::FileSource fromFile(file, headBuffer);
  qh::package::MemorySource fromMemory(image);
  EXPECT_EQ(fromFile.size(), image.size());
  EXPECT_EQ(fromFile.read(image.size() - 7, 100), "the end");
  qh::package::EntryInflater inflater;
  const auto a = qh::package::checkPackage(fromFile, qh::package::CheckDepth::thorough, inflater);
  const auto b = qh::package::checkPackage(fromMemory, qh::package::CheckDepth::thorough, inflater);
  EXPECT_TRUE(a.ok()) << describe(a.problems.front(), a.package.entries);
  EXPECT_EQ(a.computedCrc, b.computedCrc);
  ASSERT_EQ(a.package.entries.size(), 3u);
  EXPECT_EQ(a.package.entries[2].offset, b.package.entries[2].offset);
}

// Around the 64 KiB read at once: the whole file in it, the last entry just past it, far past it.
INSTANTIATE_TEST_SUITE_P(Sizes, FileSourceSize, ::testing::Values(100u, 65000u, 65536u, 300000u),
                         [](const auto& info) { return "Filler" + std::to_string(info.param); });

}  // namespace
