// Which files a pending save may touch, when someone else has been at its files
// since: the copy, the file it was saving, or the folder around it. The test
// process is root, to play the other user; the user whose save was killed acts
// in a child that has become that user for good, as the program would.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

using qh::test::patternOf;
using qh::test::readFile;
using qh::test::UserIdentity;
using qh::test::writeFile;

const UserIdentity kVictim{qh::test::kNobody, qh::test::kNoGroup, {}};
constexpr uid_t kOther = 1;  // the other user on the machine

enum class Answer { Restore, Keep, Start };
const char* nameOf(Answer a) { return a == Answer::Restore ? "恢复" : a == Answer::Keep ? "保留当前文件" : "start"; }

// The files of one trial.
struct Scene {
  qh::test::TempDir dir;
  std::string state = dir.file("state");     // the victim's XDG_STATE_HOME
  std::string work = dir.file("work");       // the file's folder
  std::string target = work + "/game.mrp";
  std::string second = work + "/second-name";
  std::string victimOther = work + "/other.mrp";  // another file of the victim's
  std::string planted = dir.file("planted");       // the other user's
  std::string oldContent = patternOf(40 * 1024, 1);
  std::string newContent = patternOf(60 * 1024, 2);
  std::string journal;  // found once the save was killed
  std::string copy;

  std::string saves() const { return state + "/Morwenfeld/Quillhaven/saves"; }
};

// What each file holds ("-" when it is gone, "link" for a link).
std::map<std::string, std::string> snapshot(const Scene& s) {
  std::map<std::string, std::string> out;
  for (const std::string& path : {s.target, s.second, s.victimOther, s.planted, s.copy}) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      out[path] = "-";
    } else if (S_ISLNK(st.st_mode)) {
      out[path] = "link";
    } else {
      out[path] = readFile(path);
    }
  }
  return out;
}

void ownBy(const std::string& path, uid_t uid, gid_t gid) { ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path; }

// What the other user did, and what each answer then may do.
struct Rule {
  const char* name;
  std::function<void(Scene&)> meddle;
  bool restoreWrites;  // 恢复 finishes the save (else: refused, nothing touched)
  bool keepRemovesCopy;  // 保留当前文件 removes the copy (else: it touches nothing of the files)
  const char* found;     // what the question says was found; empty when nothing is wrong
};

const std::vector<Rule> kRules = {
    {"copy of another owner",
     [](Scene& s) {
       ASSERT_EQ(::unlink(s.copy.c_str()), 0);
       writeFile(s.copy, patternOf(60 * 1024, 9));
       ownBy(s.copy, kOther, kOther);
     },
     false, false, "另一个用户"},
    {"copy is a link",
     [](Scene& s) {
       ASSERT_EQ(::unlink(s.copy.c_str()), 0);
       ASSERT_EQ(::symlink(s.planted.c_str(), s.copy.c_str()), 0);
       ownBy(s.copy, qh::test::kNobody, qh::test::kNoGroup);
     },
     false, false, "链接"},
    {"copy size differs", [](Scene& s) { ASSERT_EQ(::truncate(s.copy.c_str(), 1000), 0); }, false, false, "大小"},
    {"copy outside the folder",
     [](Scene& s) {
       std::optional<qh::os::JournalRecord> record = qh::os::parseJournal(readFile(s.journal));
       ASSERT_TRUE(record);
       record->copy = s.victimOther;  // the victim's own file, of the right size
       writeFile(s.journal, qh::os::journalText(*record));
     },
     false, false, "不在保存记录的文件夹中"},
    {"target now a link",
     [](Scene& s) {
       ASSERT_EQ(::unlink(s.target.c_str()), 0);
       ASSERT_EQ(::symlink(s.victimOther.c_str(), s.target.c_str()), 0);
     },
     false, true, "链接"},
    {"target now another file",
     [](Scene& s) {
       ASSERT_EQ(::rename(s.victimOther.c_str(), s.target.c_str()), 0);
       writeFile(s.victimOther, patternOf(60 * 1024, 5));
       ownBy(s.victimOther, qh::test::kNobody, qh::test::kNoGroup);
     },
     false, true, "另一个文件"},
    {"target in a shared folder, untouched", [](Scene& s) { ASSERT_EQ(::chmod(s.work.c_str(), 01777), 0); }, true, true,
     ""},
    {"target in a shared folder, the other user's link in its place",
     [](Scene& s) {
       ASSERT_EQ(::chmod(s.work.c_str(), 01777), 0);
       ASSERT_EQ(::rename(s.target.c_str(), (s.work + "/moved-away").c_str()), 0);
       ASSERT_EQ(::symlink(s.victimOther.c_str(), s.target.c_str()), 0);
       ownBy(s.target, kOther, kOther);
     },
     false, true, "链接"},
};

void PrintTo(const Rule& rule, std::ostream* os) { *os << rule.name; }
void PrintTo(Answer answer, std::ostream* os) { *os << nameOf(answer); }

class RestoreRules : public ::testing::TestWithParam<std::tuple<Rule, Answer>> {};

TEST_P(RestoreRules, TouchOnlyTheJournalsOwnFiles) {
  if (!qh::test::canActAsOtherUsers()) GTEST_SKIP() << "needs root to play the other user";
  const Rule& rule = std::get<0>(GetParam());
  const Answer answer = std::get<1>(GetParam());
  Scene s;
  ASSERT_EQ(::chmod(s.dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(s.state.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(s.work.c_str(), 0755), 0);
  writeFile(s.target, s.oldContent);
  ASSERT_EQ(::link(s.target.c_str(), s.second.c_str()), 0);  // so the save goes in place
  writeFile(s.victimOther, patternOf(60 * 1024, 3));
  writeFile(s.planted, patternOf(60 * 1024, 4));
  for (const std::string& path : {s.state, s.work, s.target, s.victimOther}) ownBy(path, qh::test::kNobody, qh::test::kNoGroup);
  ownBy(s.planted, kOther, kOther);

  // The victim's save, killed once its journal is on the disk.
  const qh::test::ChildOutcome killed = qh::test::runInChildAs(kVictim, [&]() -> std::string {
    ::setenv("XDG_STATE_HOME", s.state.c_str(), 1);
    return qh::test::saveKilledAt([&] { return qh::test::requestFor(s.target, s.newContent); }, "recorded") ? "killed"
                                                                                                           : "not killed";
  });
  ASSERT_EQ(killed.report, "killed");
  for (const std::string& name : qh::test::namesIn(s.saves())) {
    (name.compare(0, 5, "save-") == 0 ? s.journal : s.copy) = s.saves() + "/" + name;
  }
  ASSERT_FALSE(s.journal.empty());
  ASSERT_FALSE(s.copy.empty());

  rule.meddle(s);
  const std::map<std::string, std::string> before = snapshot(s);

  const qh::test::ChildOutcome acted = qh::test::runInChildAs(kVictim, [&]() -> std::string {
    ::setenv("XDG_STATE_HOME", s.state.c_str(), 1);
    const std::vector<qh::os::PendingSave> pending = qh::os::pendingSaves();
    if (pending.size() != 1) return "pending: " + std::to_string(pending.size());
    const std::string found = pending[0].problem.empty() ? "found nothing" : "found: " + pending[0].problem;
    try {
      if (answer == Answer::Restore) qh::os::restorePendingSave(pending[0]);
      if (answer == Answer::Keep) qh::os::discardPendingSave(pending[0]);
      return found + " | done";
    } catch (const qh::os::PendingSaveRefused& e) {
      return found + " | refused";
    }
  });
  SCOPED_TRACE(acted.report);
  if (*rule.found) {
    EXPECT_NE(acted.report.find(std::string("found: ")), std::string::npos);
    EXPECT_NE(acted.report.find(rule.found), std::string::npos);
  } else {
    EXPECT_EQ(acted.report.rfind("found nothing", 0), 0u);
  }

  std::map<std::string, std::string> expected = before;
  if (answer == Answer::Restore && rule.restoreWrites) {
    expected[s.target] = s.newContent;
    expected[s.second] = s.newContent;
    expected[s.copy] = "-";
  }
  if (answer == Answer::Keep && rule.keepRemovesCopy) expected[s.copy] = "-";
  EXPECT_EQ(acted.report.substr(acted.report.size() - 7) == "refused", answer == Answer::Restore && !rule.restoreWrites);
  const std::map<std::string, std::string> after = snapshot(s);
  for (const auto& [path, content] : expected) {
    EXPECT_TRUE(after.at(path) == content) << path << " changed: " << after.at(path).size() << " bytes, "
                                           << (content == "-" ? "expected gone" : "expected as it was");
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, RestoreRules,
                         ::testing::Combine(::testing::ValuesIn(kRules),
                                            ::testing::Values(Answer::Restore, Answer::Keep, Answer::Start)),
                         [](const auto& info) {
                           std::string name = std::string(std::get<0>(info.param).name) + "_";
                           const Answer a = std::get<1>(info.param);
                           name += a == Answer::Restore ? "Restore" : a == Answer::Keep ? "Keep" : "Start";
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
