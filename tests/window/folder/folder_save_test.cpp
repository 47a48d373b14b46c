// What 保存 and 修复 CRC write from the folder window, file by file, and what
// each row's result says; F5 keeps edits. Runs unprivileged (see CMakeLists.txt),
// so that a read-only file refuses the write.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepage/gbk.h"
#include "tests/window/folder/folder_fixture.h"

namespace qh::test {
namespace {

std::string gbk(const char* utf8) { return *qh::gbk::encode(*qh::gbk::fromUtf8(utf8)); }

// `image` with `bytes` at `place`, zero-filled to its width: what a save of one
// text value must leave, every other byte as it was.
std::string withPlace(std::string image, Place place, const std::string& bytes) {
  image.replace(place.offset, place.width, field(bytes, place.width));
  return image;
}

class FolderSaveTest : public FolderWindowTest {};

TEST_F(FolderSaveTest, SaveWritesExactlyTheChangedPlacesOfEachPackageAndKeepsAValidCrcValid) {
  const std::string one = packageWith("One", "Ann", 1), two = packageWith("Two", "Bob", 2);
  std::string stale = packageWith("Three", "Cy", 3);
  putLe32(stale, kCrcPlace.offset, 0x12345678);  // a stale CRC stays stale, and as it is
  put("one.mrp", one);
  put("two.mrp", two);
  put("three.mrp", stale);
  showFolder();
  selectAll();
  setField(kAuthor, "新作者");
  ASSERT_TRUE(table.typeInto(rowOf("two.mrp"), kAppId, "77"));
  // Nothing is written before 保存.
  EXPECT_EQ(readFile(path("one.mrp")), one);
  pressKey('S', 0, true);

  const std::string author = gbk("新作者");
  std::string expectedOne = withPlace(one, kAuthorPlace, author);
  putLe32(expectedOne, kCrcPlace.offset, packageCrcOf(expectedOne));
  std::string expectedTwo = withPlace(two, kAuthorPlace, author);
  putLe32(expectedTwo, kAppIdPlace.offset, 77);
  putBe32(expectedTwo, kAppIdCopyPlace.offset, 77);
  putLe32(expectedTwo, kCrcPlace.offset, packageCrcOf(expectedTwo));
  const std::string expectedThree = withPlace(stale, kAuthorPlace, author);
  EXPECT_EQ(readFile(path("one.mrp")), expectedOne);
  EXPECT_EQ(readFile(path("two.mrp")), expectedTwo);
  EXPECT_EQ(readFile(path("three.mrp")), expectedThree);
  EXPECT_TRUE(crcValid(readFile(path("one.mrp"))));
  EXPECT_TRUE(crcValid(readFile(path("two.mrp"))));

  for (const char* name : {"one.mrp", "two.mrp", "three.mrp"}) {
    EXPECT_EQ(cellOf(name, kResult), "已保存") << name;
    EXPECT_FALSE(table.cellAt(rowOf(name), kAuthor).marked) << name;
    EXPECT_EQ(cellOf(name, kAuthor), "新作者") << name;
  }
  EXPECT_EQ(cellOf("one.mrp", kCrc), "正确");
  EXPECT_EQ(cellOf("three.mrp", kCrc), "已过期");
  EXPECT_FALSE(w.form.hasUnsavedEdits());
  EXPECT_EQ(w.fake.StatusLabel.text(), "已保存 3 个文件");
}

TEST_F(FolderSaveTest, AFileChangedOrMadeReadOnlyOrRemovedIsRefusedUntouchedAndTheOthersAreSaved) {
  if (!permissionBitsBind()) GTEST_SKIP() << "root writes through permission bits";
  const std::string good = packageWith("Good", "A", 1), locked = packageWith("Locked", "B", 2);
  put("good.mrp", good);
  put("changed.mrp", packageWith("Changed", "C", 3));
  put("locked.mrp", locked);
  put("gone.mrp", packageWith("Gone", "D", 4));
  ASSERT_EQ(::chmod(path("locked.mrp").c_str(), 0444), 0);  // before the read: the table reads that version
  showFolder();
  selectAll();
  setField(kDisplayName, "New");
  // Another program writes one file after the table read it, and removes another.
  const std::string theirs = packageWith("Theirs", "X", 9);
  put("changed.mrp", theirs);
  ASSERT_EQ(::unlink(path("gone.mrp").c_str()), 0);
  w.fake.SaveButton.click();

  EXPECT_EQ(cellOf("good.mrp", kResult), "已保存");
  EXPECT_EQ(readFile(path("good.mrp")).substr(kDisplayNamePlace.offset, kDisplayNamePlace.width),
            field("New", kDisplayNamePlace.width));
  EXPECT_EQ(cellOf("changed.mrp", kResult), "未保存：文件在读取后被其他程序修改（按 F5 重新读取）");
  EXPECT_EQ(readFile(path("changed.mrp")), theirs);
  EXPECT_EQ(cellOf("locked.mrp", kResult), "未保存：文件只读或无权写入");
  EXPECT_EQ(readFile(path("locked.mrp")), locked);
  EXPECT_EQ(cellOf("gone.mrp", kResult), "未保存：文件已不存在");
  EXPECT_FALSE(fileExists(path("gone.mrp")));
  EXPECT_EQ(w.fake.StatusLabel.text(), "已保存 1 个文件，3 个未保存（见结果列）");
  // The refused keep their edits, marked, for another try.
  EXPECT_TRUE(table.cellAt(rowOf("changed.mrp"), kDisplayName).marked);
  EXPECT_TRUE(w.form.hasUnsavedEdits());
}

TEST_F(FolderSaveTest, F5ReadsAgainKeepingEditsAndTellsOfAFileChangedUnderOne) {
  put("kept.mrp", packageWith("Kept", "A", 1));
  put("moved.mrp", packageWith("Moved", "B", 2));
  put("gone.mrp", packageWith("Gone", "G", 3));
  showFolder();
  ASSERT_TRUE(table.typeInto(rowOf("kept.mrp"), kAuthor, "Edited"));
  ASSERT_TRUE(table.typeInto(rowOf("moved.mrp"), kAuthor, "Mine"));
  ASSERT_TRUE(table.typeInto(rowOf("gone.mrp"), kAuthor, "Lost"));
  const std::string theirs = packageWith("Theirs", "X", 9);
  put("moved.mrp", theirs);
  put("new.mrp", packageWith("New", "N", 5));
  ASSERT_EQ(::unlink(path("gone.mrp").c_str()), 0);
  pressKey(0, 5, false);
  // Before the rows are back, the edits waiting for them still count as unsaved.
  EXPECT_TRUE(w.form.hasUnsavedEdits());
  ASSERT_TRUE(w.waitForChecks());
  EXPECT_EQ(w.fake.StatusLabel.text(), "1 个有未保存修改的文件已不在文件夹中，其修改已放弃");

  EXPECT_EQ(table.rowCount(), 3u);
  EXPECT_EQ(cellOf("kept.mrp", kAuthor), "Edited");
  EXPECT_TRUE(table.cellAt(rowOf("kept.mrp"), kAuthor).marked);
  EXPECT_EQ(cellOf("kept.mrp", kResult), "");
  // The other program's values show; the edit stays, and the row says why it stands out.
  EXPECT_EQ(cellOf("moved.mrp", kDisplayName), "Theirs");
  EXPECT_EQ(cellOf("moved.mrp", kAuthor), "Mine");
  EXPECT_TRUE(table.cellAt(rowOf("moved.mrp"), kName).marked);
  EXPECT_EQ(cellOf("moved.mrp", kResult), "文件已被其他程序修改，修改保留，请核对后保存");
  EXPECT_EQ(cellOf("new.mrp", kAuthor), "N");
  EXPECT_EQ(readFile(path("moved.mrp")), theirs);
  // Saved now, over the version the user was shown.
  w.fake.SaveButton.click();
  EXPECT_EQ(cellOf("moved.mrp", kResult), "已保存");
  const std::string written = readFile(path("moved.mrp"));
  EXPECT_EQ(written.substr(kAuthorPlace.offset, kAuthorPlace.width), field("Mine", kAuthorPlace.width));
  EXPECT_EQ(written.substr(kDisplayNamePlace.offset, kDisplayNamePlace.width), field("Theirs", kDisplayNamePlace.width));
  EXPECT_TRUE(crcValid(written));
}

TEST_F(FolderSaveTest, FixCrcStoresTheComputedCrcOnTheSelectedRowsOnly) {
  std::string staleA = packageWith("A", "A", 1), staleB = packageWith("B", "B", 2);
  putLe32(staleA, kCrcPlace.offset, 0);
  putLe32(staleB, kCrcPlace.offset, 7);
  const std::string good = packageWith("C", "C", 3);
  put("a.mrp", staleA);
  put("b.mrp", staleB);
  put("c.mrp", good);
  showFolder();
  EXPECT_EQ(cellOf("a.mrp", kCrc), "为零");
  table.select({rowOf("a.mrp"), rowOf("c.mrp")});
  w.fake.FixCrcButton.click();
  std::string mended = staleA;
  putLe32(mended, kCrcPlace.offset, packageCrcOf(staleA));
  EXPECT_EQ(readFile(path("a.mrp")), mended);
  EXPECT_EQ(readFile(path("b.mrp")), staleB);
  EXPECT_EQ(readFile(path("c.mrp")), good);
  EXPECT_EQ(cellOf("a.mrp", kResult), "CRC 已修复");
  EXPECT_EQ(cellOf("a.mrp", kCrc), "正确");
  EXPECT_EQ(cellOf("c.mrp", kResult), "CRC 正确，无需修复");
  EXPECT_EQ(cellOf("b.mrp", kResult), "");
}

TEST_F(FolderSaveTest, ASaveAsSoonAsTheValuesAreInKeepsAValidCrcValid) {
  put("one.mrp", packageWith("One", "A", 1));
  ASSERT_TRUE(w.form.ShowFolder(dir.path()));
  ASSERT_TRUE(w.waitForValues());
  ASSERT_TRUE(table.typeInto(rowOf("one.mrp"), kAuthor, "Z"));
  // The checks may still run: the save waits for them rather than drop the CRC.
  w.fake.SaveButton.click();
  EXPECT_EQ(cellOf("one.mrp", kResult), "已保存");
  EXPECT_TRUE(crcValid(readFile(path("one.mrp"))));
}

}  // namespace
}  // namespace qh::test
