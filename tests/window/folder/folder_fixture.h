#pragma once
// A folder made by the test, the folder window on the fake face over it, and the
// header's places as the test itself knows them, to read what a save wrote
// without the code under test.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "faces/fake/fake_folder.h"
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

namespace qh::test {

// The table's columns as the window lays them out.
enum Column { kName = 0, kDisplayName, kInternalName, kCode, kAppId, kVersion, kAuthor, kDescription, kSize, kCrc,
              kProblems, kResult };

// A header place: offset and width, as the file format has them.
struct Place {
  std::size_t offset, width;
};
inline constexpr Place kInternalNamePlace{16, 12}, kDisplayNamePlace{28, 22}, kAuthorPlace{88, 38},
    kDescriptionPlace{128, 62}, kAppIdPlace{68, 4}, kAppIdCopyPlace{192, 4}, kCrcPlace{84, 4};

inline std::string field(const std::string& text, std::size_t width) {
  std::string bytes = text;
  bytes.resize(width, '\0');
  return bytes;
}

// A valid package (CRC right) with these values; the rest as buildPackage makes it.
inline std::string packageWith(const std::string& displayName, const std::string& author, std::uint32_t appId,
                               const std::string& description = "one line") {
  std::string image = buildPackage({{"start.mr", "code of " + displayName, true}}).image;
  image.replace(kDisplayNamePlace.offset, kDisplayNamePlace.width, field(displayName, kDisplayNamePlace.width));
  image.replace(kAuthorPlace.offset, kAuthorPlace.width, field(author, kAuthorPlace.width));
  image.replace(kDescriptionPlace.offset, kDescriptionPlace.width, field(description, kDescriptionPlace.width));
  putLe32(image, kAppIdPlace.offset, appId);
  putBe32(image, kAppIdCopyPlace.offset, appId);
  storeCrc(image);
  return image;
}

inline bool crcValid(const std::string& image) { return getLe32(image, kCrcPlace.offset) == packageCrcOf(image); }

class FolderWindowTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakeFolderForm w;
  ui::testing::FakeDataTable& table = w.fake.PackageTable;

  std::string path(const std::string& name) const { return dir.file(name); }
  void put(const std::string& name, const std::string& bytes) { writeFile(path(name), bytes); }

  // Shows the folder and waits until every value and check is in.
  void showFolder() {
    ASSERT_TRUE(w.form.ShowFolder(dir.path()));
    ASSERT_TRUE(w.waitForChecks());
  }
  // The shown row of a file.
  std::size_t rowOf(const std::string& name) const {
    const std::size_t row = table.findRow(kName, name);
    EXPECT_LT(row, table.rowCount()) << name << " is not in the table";
    return row;
  }
  std::string cellOf(const std::string& name, Column column) const { return table.text(rowOf(name), column); }
  void selectAll() {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < table.rowCount(); ++i) rows.push_back(i);
    table.select(rows);
  }
  // 设置字段... answered with `text` for the value of `column`.
  void setField(Column column, const std::string& text) {
    w.dialogs.textAnswers.push_back(ui::TextAnswer{text, column - 1});
    w.fake.SetFieldButton.click();
  }
  void pressKey(char letter, int functionKey, bool ctrl) {
    ui::KeyStroke key;
    key.letter = letter;
    key.functionKey = functionKey;
    key.ctrl = ctrl;
    EXPECT_TRUE(w.fake.window.press(key));
  }
};

}  // namespace qh::test
