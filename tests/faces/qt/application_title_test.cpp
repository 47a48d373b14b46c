#include <gtest/gtest.h>

#include "faces/qt/application_title.h"

namespace qh::ui {
namespace {

TEST(ApplicationTitle, FileNameCutAtTheFirstDotWithTheRestInLowerCase) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/quillhaven", "quillhaven"},
      {"/opt/QuillHaven.bin", "Quillhaven"},
      {"C:\\Tools\\MRPEdit.v2.exe", "Mrpedit"},
      {"/a.b/Name", "Name"},
      {"/x/ABC", "Abc"},
      {"noFolder", "nofolder"},
      {"/x/.hidden", ""},
      {"/x/中文Ab.exe", "中文ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(applicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

}  // namespace
}  // namespace qh::ui
