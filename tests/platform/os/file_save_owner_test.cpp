// Owner, group, ACL and folder rights when users who are not root save files of
// others. The test process is root, to make the files of other users; each save
// runs in a child that has become the saving user for good.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

using qh::test::AclEntry;
using qh::test::basePiece;
using qh::test::bytesPiece;
using qh::test::factsOf;
using qh::test::namesIn;
using qh::test::patternOf;
using qh::test::Piece;
using qh::test::readFile;
using qh::test::Route;
using qh::test::UserIdentity;

constexpr uid_t kRoot = 0;
constexpr uid_t kOther = 1;      // another user, owner of the files that are not the saver's
constexpr gid_t kShared = 4242;  // a group the saver is a member of
constexpr gid_t kForeign = 4343; // a group the saver is not a member of
const UserIdentity kNobodyAlone{qh::test::kNobody, qh::test::kNoGroup, {}};
const UserIdentity kNobodyInShared{qh::test::kNobody, qh::test::kNoGroup, {kShared}};
const UserIdentity kOtherUser{kOther, kOther, {}};

// Owner and owning group may write; the named user 1 and the named group 4343 too.
const std::vector<AclEntry> kNamedAcl = {
    {AclEntry::Owner, 6},        {AclEntry::User, 6, kOther}, {AclEntry::OwningGroup, 4},
    {AclEntry::Group, 6, kForeign}, {AclEntry::Mask, 6},         {AclEntry::Other, 4},
};

struct OwnerCase {
  const char* name;
  uid_t owner;
  gid_t group;
  mode_t mode;
  mode_t folderMode;
  UserIdentity saver;  // uid 0: root saves
  bool withAcl;
  Route expected;
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

const OwnerCase kOwnerCases[] = {
    // Root can give the new file to anyone.
    {"RootSavesAnotherUsersFile", kOther, kShared, 0664, 0755, {kRoot, 0, {}}, false, Route::Renamed},
    // The new file would belong to the saver: written in place.
    {"GroupMemberSavesAnotherUsersFile", kOther, kShared, 0664, 0777, kNobodyInShared, false, Route::InPlace},
    {"OwnerSavesInAGroupOfHis", qh::test::kNobody, kShared, 0644, 0777, kNobodyInShared, false, Route::Renamed},
    {"OwnerSavesInAGroupNotHis", qh::test::kNobody, kForeign, 0644, 0777, kNobodyAlone, false, Route::InPlace},
    // A sticky folder (like /tmp) lets only the owner take the name away.
    {"StickyFolderAnotherUsersFile", kOther, kShared, 0664, 01777, kNobodyInShared, false, Route::InPlace},
    {"StickyFolderOwnFile", qh::test::kNobody, qh::test::kNoGroup, 0644, 01777, kNobodyAlone, false, Route::Renamed},
    {"AclSavedByTheOwner", qh::test::kNobody, qh::test::kNoGroup, 0644, 0777, kNobodyAlone, true, Route::Renamed},
    {"AclSavedByRoot", qh::test::kNobody, qh::test::kNoGroup, 0644, 0755, {kRoot, 0, {}}, true, Route::Renamed},
    // The named user may write the file but not give a new one to its owner.
    {"AclSavedByTheNamedUser", qh::test::kNobody, qh::test::kNoGroup, 0644, 0777, kOtherUser, true, Route::InPlace},
};

class SaveByAnotherUser : public ::testing::TestWithParam<OwnerCase> {};

std::string writableFor(const UserIdentity& who, const std::string& path) {
  return qh::test::runInChildAs(who, [&] { return std::string(qh::test::mayWrite(path) ? "may write" : "may not write"); })
      .report;
}

TEST_P(SaveByAnotherUser, KeepsOwnerGroupModeAndAcl) {
  if (!qh::test::canActAsOtherUsers()) GTEST_SKIP() << "needs root to make files of other users and become them";
  const OwnerCase& c = GetParam();
  qh::test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string folder = dir.file("work");
  const std::string copies = dir.file("copies");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(copies.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
  ASSERT_EQ(::chmod(copies.c_str(), 01777), 0);
  const std::string path = folder + "/game.mrp";
  const std::string old = patternOf(5000, 1);
  qh::test::writeFile(path, old);
  ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
  ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
  if (c.withAcl) {
    const std::string acl = qh::test::aclAttribute(kNamedAcl);
    if (::setxattr(path.c_str(), qh::test::kAclAccess, acl.data(), acl.size(), 0) != 0) {
      if (errno == ENOTSUP) GTEST_SKIP() << "the file system holds no ACL";
      FAIL() << "cannot set the ACL: " << std::strerror(errno);
    }
  }
  const qh::test::FileFacts before = factsOf(path);

  // Bytes inserted: a new length, so the save takes the whole-file way whose
  // choice this test is about.
  const std::vector<Piece> pieces = {basePiece(0, 1000), bytesPiece("new"), basePiece(1000, 4000)};
  auto save = [&]() -> std::string {
    ::setenv("XDG_STATE_HOME", copies.c_str(), 1);  // journals and copies
    try {
      qh::test::OpenForReading base(path);
      qh::os::saveFile(qh::test::requestFor(path, base.fd(), pieces));
      return "saved";
    } catch (const qh::os::FileSaveError& e) {
      return "failed " + std::to_string(e.code()) + " " + e.what();
    }
  };
  const std::string outcome = c.saver.uid == kRoot ? qh::test::runInChild(save).report
                                                   : qh::test::runInChildAs(c.saver, save).report;
  ASSERT_EQ(outcome, "saved");

  EXPECT_EQ(readFile(path), qh::test::contentOf(pieces, old));
  const qh::test::FileFacts after = factsOf(path);
  EXPECT_EQ(after, before) << "before: " << describe(before) << "\nafter:  " << describe(after);
  EXPECT_EQ(after.inode == before.inode ? Route::InPlace : Route::Renamed, c.expected)
      << "expected the file " << nameOf(c.expected);
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"game.mrp"});
  EXPECT_TRUE(namesIn(copies + "/Morwenfeld/Quillhaven/saves").empty());
  if (c.withAcl) {
    // What the ACL is for: the named user and a member of the named group may
    // still write, a stranger still may not.
    EXPECT_EQ(writableFor(kOtherUser, path), "may write");
    EXPECT_EQ(writableFor({5000, 5000, {kForeign}}, path), "may write");
    EXPECT_EQ(writableFor({5001, 5001, {}}, path), "may not write");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveByAnotherUser, ::testing::ValuesIn(kOwnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing in place is no way around a file the saver may not write.
TEST(SaveByAnotherUser, AFileTheUserMayNotWriteIsRefusedInAnyFolder) {
  if (!qh::test::canActAsOtherUsers()) GTEST_SKIP() << "needs root to make files of other users and become them";
  for (mode_t folderMode : {0777, 01777, 0555}) {
    qh::test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), folderMode), 0);
    const std::string path = dir.file("game.mrp");
    qh::test::writeFile(path, "old");
    ASSERT_EQ(::chown(path.c_str(), kOther, kShared), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    const auto outcome = qh::test::runInChildAs(kNobodyInShared, [&]() -> std::string {
      try {
        qh::os::saveFile(qh::test::requestFor(path, "new"));
        return "saved";
      } catch (const qh::os::FileSaveError& e) {
        return "failed " + std::to_string(e.code());
      }
    });
    EXPECT_EQ(outcome.report, "failed " + std::to_string(EACCES)) << "folder mode " << std::oct << folderMode;
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
  }
}

}  // namespace
