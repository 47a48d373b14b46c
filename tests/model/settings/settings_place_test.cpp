// What start-up finds at the settings file's place: only a regular file (or a
// link to one in a folder nobody else can write) is read or written, every
// refusal says why, and nothing hangs. Each case runs in a child process under
// a generous time limit, so a start-up that blocks fails instead of hanging.
#include "platform/os/settings_file_access.h"
#include "model/settings/qq_preset.h"
#include "model/settings/settings_file.h"

#include "tests/support/child_process.h"
#include "tests/model/settings/gbk_text.h"
#include "tests/support/test_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace qh::profile {
namespace {

using qh::test::fileExists;
using qh::test::gbk;
using qh::test::modeOf;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

constexpr std::chrono::milliseconds kNeverHangsLimit(20000);

// A start-up in the child: prepare the settings file, then read the preset.
// Report: "written" or "refused: <message>", then the App ID and author read.
std::string startUp(const os::SettingsLocation& where) {
  std::string report;
  std::unique_ptr<ProfileFile> settings;
  try {
    prepareSettingsFile(settings, where);
    report = "written";
  } catch (const ProfileWriteError& e) {
    report = std::string("refused: ") + e.what();
  }
  if (!settings) return report + "\nno settings object";
  const QqPreset preset = readQqPreset(*settings);
  return report + "\nAPPID=" + preset.appIdText + "\nauthor=" + preset.author;
}

struct Place {
  TempDir root;
  os::SettingsLocation where = os::settingsLocationFor(root.file("config").c_str(), nullptr);
  std::string outside = root.file("elsewhere");  // a folder beside the configuration root

  Place() {
    os::createSettingsFolder(where);
    ::mkdir(outside.c_str(), 0700);
  }
};

struct PlaceCase {
  const char* label;
  std::function<void(Place&)> arrange;
  const char* refusedBecause;  // nullptr: the start writes the preset
  std::function<void(const Place&)> check;
  std::function<void()> inChild = [] {};
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.label; }

const std::string kUserFile = gbk(u8"[自带QQ参数]\r\nAPPID=12345\r\n");
const std::string kBom = "\xEF\xBB\xBF";

class SettingsPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlace, StartsWithinTheLimitAndWritesOnlyARegularFile) {
  const PlaceCase& c = GetParam();
  Place place;
  c.arrange(place);
  const qh::test::ChildOutcome result = qh::test::runInChildWithin(
      [&] {
        c.inChild();
        return startUp(place.where);
      },
      kNeverHangsLimit);
  ASSERT_FALSE(result.timedOut) << "start-up did not end within the limit";
  ASSERT_TRUE(result.exited && result.exitCode == 0) << result.report;
  if (c.refusedBecause == nullptr) {
    EXPECT_EQ(result.report.rfind("written\n", 0), 0u) << result.report;
  } else {
    // The Part's message, and why: the user can act on it.
    const std::string refused = "refused: Unable to write to " + place.where.file + ": ";
    EXPECT_EQ(result.report.rfind(refused, 0), 0u) << result.report;
    EXPECT_NE(result.report.find(c.refusedBecause), std::string::npos) << result.report;
    // Nothing was read from the place either: the preset has its defaults.
    EXPECT_NE(result.report.find("\nAPPID=203103\nauthor=Morwenfeld"), std::string::npos) << result.report;
  }
  if (c.check) c.check(place);
}

std::string linkTarget(const std::string& path) {
  char buffer[4096];
  const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPlace,
    ::testing::Values(
        PlaceCase{"LinkToAFile",
                  [](Place& p) {
                    writeFile(p.outside + "/managed.ini", kUserFile);
                    ASSERT_EQ(::symlink((p.outside + "/managed.ini").c_str(), p.where.file.c_str()), 0);
                  },
                  nullptr,
                  [](const Place& p) {
                    EXPECT_EQ(linkTarget(p.where.file), p.outside + "/managed.ini");
                    const std::string written = readFile(p.outside + "/managed.ini");
                    EXPECT_NE(written.find("APPID=203103"), std::string::npos);
                    EXPECT_NE(written.find(gbk(u8"内部名=qq2008.mrp")), std::string::npos);
                  }},
        PlaceCase{"LinkInAFolderOthersCanWrite",
                  [](Place& p) {
                    writeFile(p.outside + "/passwd", "root:x:0:0:root:/root:/bin/sh\n");
                    ASSERT_EQ(::symlink((p.outside + "/passwd").c_str(), p.where.file.c_str()), 0);
                    ASSERT_EQ(::chmod(p.where.folder.c_str(), 0777), 0);
                  },
                  "其他用户可写的文件夹中的符号链接",
                  [](const Place& p) {
                    EXPECT_EQ(readFile(p.outside + "/passwd"), "root:x:0:0:root:/root:/bin/sh\n");
                  }},
        PlaceCase{"DanglingLink",
                  [](Place& p) {
                    ASSERT_EQ(::symlink((p.outside + "/gone.ini").c_str(), p.where.file.c_str()), 0);
                  },
                  "指向不存在目标的符号链接",
                  [](const Place& p) { EXPECT_FALSE(fileExists(p.outside + "/gone.ini")); }},
        PlaceCase{"Fifo", [](Place& p) { ASSERT_EQ(::mkfifo(p.where.file.c_str(), 0600), 0); },
                  "不是普通文件", nullptr},
        PlaceCase{"LinkToDevZero",
                  [](Place& p) { ASSERT_EQ(::symlink("/dev/zero", p.where.file.c_str()), 0); },
                  "不是普通文件", nullptr},
        PlaceCase{"Folder", [](Place& p) { ASSERT_EQ(::mkdir(p.where.file.c_str(), 0700), 0); },
                  "不是普通文件", nullptr},
        PlaceCase{"TwoMiBFile",
                  [](Place& p) { writeFile(p.where.file, kUserFile + std::string(2 * 1024 * 1024, ';')); },
                  "大于 1 MiB",
                  [](const Place& p) { EXPECT_EQ(readFile(p.where.file), kUserFile + std::string(2 * 1024 * 1024, ';')); }},
        PlaceCase{"Utf8WithByteOrderMark",
                  [](Place& p) {
                    writeFile(p.where.file, kBom + u8"[自带QQ参数]\r\n制作人=旧作者\r\n; 用户的注释\r\n");
                  },
                  nullptr,
                  [](const Place& p) {
                    // Written in UTF-8, mark and the user's line kept; no GBK section added.
                    const std::string written = readFile(p.where.file);
                    EXPECT_EQ(written,
                              kBom + u8"[自带QQ参数]\r\n制作人=Morwenfeld\r\n; 用户的注释\r\n内部名=qq2008.mrp\r\n"
                                     u8"应用说明=Quillhaven 助你一键把应用变成手机自带QQ，简单快捷好用\r\nAPPID=203103\r\n");
                    // Values the user then writes in UTF-8 are read as the program's GBK.
                    writeFile(p.where.file, kBom + u8"[自带QQ参数]\r\n制作人=某人\r\nAPPID=12345\r\n");
                    const ProfileFile file(p.where.file);
                    EXPECT_EQ(readQqPreset(file).author, gbk(u8"某人"));
                    EXPECT_EQ(readQqPreset(file).appIdText, "12345");
                  }},
        PlaceCase{"FreshStartUnderUmask000",
                  [](Place& p) {
                    ::rmdir(p.where.folder.c_str());
                    ::rmdir(p.where.configRoot.c_str());
                  },
                  nullptr,
                  [](const Place& p) {
                    EXPECT_EQ(modeOf(p.where.configRoot), 0700u);
                    EXPECT_EQ(modeOf(p.where.folder), 0700u);
                    EXPECT_EQ(modeOf(p.where.file), 0600u);
                  },
                  [] { ::umask(0); }},
        PlaceCase{"FreshStartUnderAUmaskThatTakesTheOwnersBits",
                  [](Place& p) {
                    ::rmdir(p.where.folder.c_str());
                    ::rmdir(p.where.configRoot.c_str());
                  },
                  nullptr,
                  [](const Place& p) {
                    EXPECT_EQ(modeOf(p.where.folder), 0700u);
                    EXPECT_EQ(modeOf(p.where.file), 0600u);
                    EXPECT_NE(readFile(p.where.file).find("APPID=203103"), std::string::npos);
                  },
                  [] { ::umask(0277); }}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.label); });

TEST(SettingsFileAccess, AFileThatGrowsPastTheCapWhileReadIsNotReadWhole) {
  // A regular file is checked by its size; the read stops at the cap all the same.
  TempDir dir;
  writeFile(dir.file("s.ini"), std::string(os::kMaxSettingsFileBytes, 'a'));
  EXPECT_TRUE(os::readSettingsFile(dir.file("s.ini")).has_value());
  writeFile(dir.file("s.ini"), std::string(os::kMaxSettingsFileBytes + 1, 'a'));
  EXPECT_FALSE(os::readSettingsFile(dir.file("s.ini")).has_value());
}

}  // namespace
}  // namespace qh::profile
