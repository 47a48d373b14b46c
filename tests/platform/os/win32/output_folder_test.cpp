// The folder that extract writes into, on Windows: files appear whole under
// their names, relative to the folder's own handle; a link (symbolic link or
// junction) on the way is followed only where no other user can write the
// folder holding it, and is named when refused.
#include "platform/os/output_folder.h"
#include "tests/platform/os/win32/win32_test_files.h"
#include "tests/support/test_files.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qh::os::OutputFolder;
using qh::test::wide;

bool writeText(OutputFolder& folder, const std::string& name, const std::string& text, bool replace) {
  return folder.write(name, replace, [&](const OutputFolder::Writer& w) {
           w(text.data(), text.size());
           return true;
         }) == OutputFolder::Result::written;
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(wide(folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(qh::os::utf8FromWide(name));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

std::string userSid() {
  HANDLE token = nullptr;
  ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<char> user(size);
  ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
  ::CloseHandle(token);
  wchar_t* text = nullptr;
  ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text);
  const std::string sid = qh::os::utf8FromWide(text);
  ::LocalFree(text);
  return sid;
}

// Gives `folder` an access list of its own: only this user, the system and the
// administrators, or besides them everyone with full access (a shared folder).
bool setAccess(const std::string& folder, bool shared) {
  const std::string sddl = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + userSid() + ")" +
                           (shared ? "(A;OICI;FA;;;WD)" : "");
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(wide(sddl).c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return false;
  }
  BOOL present = FALSE, defaulted = FALSE;
  PACL acl = nullptr;
  ::GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted);
  std::wstring path = wide(folder);
  const DWORD result = ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, acl, nullptr);
  ::LocalFree(descriptor);
  return result == ERROR_SUCCESS;
}

// A folder link at `link` to `target`: a symbolic link where the system lets
// this user make one (wine 8 reports success and makes none: the link must be there).
bool makeFolderLink(const std::string& link, const std::string& target) {
  if (!::CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(),
                             SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    return false;
  }
  const DWORD attributes = qh::test::attributesOf(link);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TEST(OutputFolderWin32, WritesWholeFilesAndKeepsOrReplacesAnExistingOne) {
  qh::test::TempDir dir;
  const std::string out = dir.path() + "\\out";
  OutputFolder folder(out);  // made: only the folder itself, never its parents
  EXPECT_NE(qh::test::attributesOf(out) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(writeText(folder, "start.mr", "first", false));
  EXPECT_FALSE(writeText(folder, "start.mr", "second", false));
  EXPECT_EQ(qh::test::readFile(out + "\\start.mr"), "first");
  EXPECT_TRUE(writeText(folder, "start.mr", "third", true));
  EXPECT_EQ(qh::test::readFile(out + "\\start.mr"), "third");
  // Abandoned: nothing is left, not even the temporary file.
  EXPECT_EQ(folder.write("gone.bin", false, [](const OutputFolder::Writer&) { return false; }),
            OutputFolder::Result::abandoned);
  EXPECT_EQ(namesIn(out), std::vector<std::string>{"start.mr"});
  EXPECT_EQ(qh::test::attributesOf(out + "\\start.mr") & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_THROW(OutputFolder(dir.path() + "\\no\\such"), qh::os::OutputFolderError);
}

struct LinkCase {
  const char* name;
  bool sharedHolder;   // the folder holding the link lets everyone write
  const char* dest;    // -o, below the temporary folder
  bool followed;
  const char* named;   // what the refusal names (empty: the folder given itself)
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class OutputFolderLinks : public ::testing::TestWithParam<LinkCase> {};

// share\work -> victim: "-o share\work\w" and "-o share\work" are refused where
// everyone can write share, naming the link; followed where only this user can.
TEST_P(OutputFolderLinks, ALinkOnTheWayIsFollowedOnlyWhereNoOtherUserCanWrite) {
  const LinkCase& c = GetParam();
  qh::test::TempDir dir;
  const std::string share = dir.path() + "\\share", victim = dir.path() + "\\victim";
  ASSERT_TRUE(::CreateDirectoryW(wide(share).c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(wide(victim).c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(wide(victim + "\\w").c_str(), nullptr));
  if (!setAccess(share, c.sharedHolder)) GTEST_SKIP() << "the system keeps no access list for the folder";
  if (!makeFolderLink(share + "\\work", victim)) GTEST_SKIP() << "the system makes no folder link here";
  const std::string dest = dir.path() + "\\" + c.dest;
  if (c.followed) {
    OutputFolder folder(dest);
    EXPECT_TRUE(writeText(folder, "a.txt", "x", false));
    const std::string landed = victim + (std::string(c.dest).size() > std::string("share\\work").size() ? "\\w" : "");
    EXPECT_EQ(qh::test::readFile(landed + "\\a.txt"), "x");
  } else {
    try {
      OutputFolder folder(dest);
      ADD_FAILURE() << "the link was followed";
    } catch (const qh::os::OutputFolderError& e) {
      EXPECT_EQ(e.subject(), dest);
      EXPECT_NE(e.reason().find("symbolic link in a folder other users can write"), std::string::npos) << e.reason();
      if (*c.named) EXPECT_NE(e.reason().find(std::string(c.named) + " is a symbolic link"), std::string::npos) << e.reason();
    }
    EXPECT_TRUE(namesIn(victim + "\\w").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFolderLinks,
    ::testing::Values(LinkCase{"OneLevelUpShared", true, "share\\work\\w", false, "share\\work"},
                      LinkCase{"LastPartShared", true, "share\\work", false, ""},
                      LinkCase{"OneLevelUpPrivate", false, "share\\work\\w", true, ""},
                      LinkCase{"LastPartPrivate", false, "share\\work", true, ""}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
