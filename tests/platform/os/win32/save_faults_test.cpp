// The one save plan on Windows, with a fault at every call it makes: the Nth
// call of each kind fails, or the process is killed there (a child of this
// program, ended by TerminateProcess before the call or half-way through a
// write). After each, the rule every save keeps is checked: the file holds the
// old content whole, or the new content whole, or a journal of ours in
// %LOCALAPPDATA% whose 恢复 makes it new. Same-length saves go in place.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/base_file.h"
#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"
#include "platform/os/save_primitives.h"
#include "tests/platform/os/fault_primitives.h"
#include "tests/platform/os/save_rule_check.h"
#include "tests/platform/os/win32/win32_test_files.h"
#include "tests/support/test_files.h"

namespace {

using qh::os::ContentPiece;
using qh::os::save::CallKind;
using qh::test::Fault;
using qh::test::FaultPrimitives;
using qh::test::fileIndexOf;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::wide;
using qh::test::writeFile;

constexpr const wchar_t* kChildVariable = L"QH_SAVE_FAULT_CHILD";
constexpr std::size_t kSize = 40 * 1024;

std::string oldContent() {
  std::string out(kSize, '\0');
  for (std::size_t i = 0; i < kSize; ++i) out[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return out;
}

// A piece of the new content: bytes, or a stretch of the base.
struct Part {
  std::string bytes;
  std::uint64_t baseOffset = 0;
  std::uint64_t baseSize = 0;
};
Part bytes(std::string b) { return {std::move(b), 0, 0}; }
Part stretch(std::uint64_t offset, std::uint64_t size) { return {{}, offset, size}; }

struct Scenario {
  const char* name;
  bool secondName;  // a hard link: a length-changing save goes in place
  std::vector<Part> parts;
};

const std::vector<Scenario> kScenarios = {
    {"same_length_three_ranges",
     false,
     {stretch(0, 10), bytes("AAAA"), stretch(14, 10000), bytes(std::string(3000, 'B')), stretch(13014, 20000),
      bytes("CC"), stretch(33016, kSize - 33016)}},
    {"longer_replaced", false, {bytes("MRPG"), stretch(0, kSize), bytes(std::string(30000, 'x'))}},
    {"longer_in_place", true, {bytes("MRPG"), stretch(0, kSize), bytes(std::string(30000, 'x'))}},
};

std::string contentOf(const Scenario& s) {
  const std::string old = oldContent();
  std::string out;
  for (const Part& p : s.parts) out += p.bytes.empty() ? old.substr(p.baseOffset, p.baseSize) : p.bytes;
  return out;
}

qh::os::SaveRequest requestFor(const std::string& path, const Scenario& s, int baseDescriptor) {
  qh::os::SaveRequest request;
  request.path = path;
  request.baseDescriptor = baseDescriptor;
  for (const Part& p : s.parts) request.totalSize += p.bytes.empty() ? p.baseSize : p.bytes.size();
  auto next = std::make_shared<std::size_t>(0);
  const std::vector<Part> parts = s.parts;
  request.source = [parts, next]() {
    if (*next == parts.size()) return ContentPiece{};
    const Part& p = parts[(*next)++];
    if (!p.bytes.empty()) return ContentPiece{reinterpret_cast<const unsigned char*>(p.bytes.data()), 0, p.bytes.size()};
    return ContentPiece{nullptr, p.baseOffset, p.baseSize};
  };
  return request;
}

[[noreturn]] void killed() {
  ::TerminateProcess(::GetCurrentProcess(), 9);
  std::abort();
}

// Saves as told; true when the save ended without an error.
bool saveWith(qh::os::save::Primitives& os, const std::string& path, const Scenario& s, std::string& keptCopy) {
  qh::os::BaseFile base(path);
  try {
    qh::os::save::saveFileWith(os, requestFor(path, s, base.descriptor()));
    return true;
  } catch (const qh::os::FileSaveError& e) {
    keptCopy = e.keptCopy();
    return false;
  }
}

// The child: "<scenario> <fault> <kind> <nth> <path>" in its environment.
int runChild(const std::string& order) {
  std::istringstream in(order);
  int scenario = 0, fault = 0, kind = 0, nth = 0;
  std::string path;
  in >> scenario >> fault >> kind >> nth;
  std::getline(in >> std::ws, path);
  FaultPrimitives faulty(static_cast<Fault>(fault), static_cast<CallKind>(kind), nth, killed);
  std::string kept;
  return saveWith(faulty, path, kScenarios.at(static_cast<std::size_t>(scenario)), kept) ? 0 : 1;
}

// Runs this program as the child; its exit code (9: killed).
DWORD runChildProcess(const std::string& order) {
  wchar_t self[MAX_PATH + 1] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  ::SetEnvironmentVariableW(kChildVariable, wide(order).c_str());
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started =
      ::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  ::SetEnvironmentVariableW(kChildVariable, nullptr);
  if (!started) return 0xFFFFFFFFu;
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return code;
}

// Points %LOCALAPPDATA%, where journals and copies go, at a folder of the test's own.
class OwnStateFolder {
 public:
  OwnStateFolder() { ::SetEnvironmentVariableW(L"LOCALAPPDATA", wide(folder_.path()).c_str()); }
  ~OwnStateFolder() { ::SetEnvironmentVariableW(L"LOCALAPPDATA", before_.empty() ? nullptr : before_.c_str()); }
  std::string saves() const { return qh::os::saveJournalFolder(); }

 private:
  std::wstring before_ = [] {
    wchar_t value[32768] = {};
    const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value, 32768);
    return std::wstring(value, n);
  }();
  TempDir folder_;
};

class WindowsSaveFaults : public ::testing::TestWithParam<std::size_t> {
 protected:
  TempDir dir;
  OwnStateFolder state;
  std::string path = dir.file("game.mrp");
  std::string old = oldContent();
  const Scenario& scenario = kScenarios[GetParam()];
  std::string expected = contentOf(scenario);

  void SetUp() override {
    writeFile(path, old);
    if (scenario.secondName) {
      ASSERT_TRUE(::CreateHardLinkW(wide(dir.file("other.mrp")).c_str(), wide(path).c_str(), nullptr));
    }
  }

  // Writes `content` into the file itself, keeping its other name.
  void rewrite(const std::string& content) {
    HANDLE h = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, TRUNCATE_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &n, nullptr));
    ::CloseHandle(h);
  }

  void checkAndReset(const std::string& where, bool failed, const std::string& keptCopy) {
    SCOPED_TRACE(where);
    qh::test::checkTheSaveRule(path, old, expected, failed, keptCopy);
    if (::testing::Test::HasFatalFailure()) return;
    for (const std::string& name : namesIn(dir.path())) {
      if (name != "game.mrp" && name != "other.mrp") ::DeleteFileW(wide(dir.file(name)).c_str());
    }
    for (const std::string& name : namesIn(state.saves())) ::DeleteFileW(wide(state.saves() + "\\" + name).c_str());
    rewrite(old);
  }
};

TEST_P(WindowsSaveFaults, EveryCallThatFailsLeavesTheFileWholeOrAJournalThatFinishesIt) {
  int rounds = 0;
  for (const CallKind kind : qh::test::kCallKinds) {
    for (int nth = 1;; ++nth) {
      FaultPrimitives faulty(Fault::Fail, kind, nth, killed);
      std::string keptCopy;
      const bool done = saveWith(faulty, path, scenario, keptCopy);
      checkAndReset(std::string(qh::test::nameOf(kind)) + " #" + std::to_string(nth) + " fails", !done, keptCopy);
      if (HasFatalFailure()) return;
      if (!faulty.struck()) break;
      ++rounds;
    }
  }
  EXPECT_GT(rounds, 10);
}

TEST_P(WindowsSaveFaults, EveryCallTheProcessIsKilledAtLeavesTheFileWholeOrAJournalThatFinishesIt) {
  int kills = 0;
  for (const Fault fault : {Fault::Die, Fault::DieTorn}) {
    for (const CallKind kind : qh::test::kCallKinds) {
      if (fault == Fault::DieTorn && kind != CallKind::Write) continue;
      for (int nth = 1;; ++nth) {
        std::ostringstream order;
        order << GetParam() << ' ' << static_cast<int>(fault) << ' ' << static_cast<int>(kind) << ' ' << nth << ' '
              << path;
        const DWORD code = runChildProcess(order.str());
        const std::string where =
            std::string(qh::test::nameOf(kind)) + " #" + std::to_string(nth) + " " + qh::test::nameOf(fault);
        ASSERT_TRUE(code == 0 || code == 9) << where << ": the child ended with " << code;
        checkAndReset(where, false, {});
        if (HasFatalFailure()) return;
        if (code == 0) break;  // no call left to be killed at: the save went through
        ++kills;
      }
    }
  }
  EXPECT_GT(kills, 10);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WindowsSaveFaults, ::testing::Range<std::size_t>(0, kScenarios.size()),
                         [](const auto& info) { return std::string(kScenarios[info.param].name); });

// A same-length save goes in place on Windows too: the file keeps its index,
// and neither a journal nor a copy stays.
TEST(WindowsSameLengthSave, WritesOnlyTheChangesIntoTheSameFile) {
  TempDir dir;
  OwnStateFolder state;
  const std::string path = dir.file(u8"应用.mrp");
  writeFile(path, oldContent());
  const unsigned long long index = fileIndexOf(path);
  std::vector<std::string> steps;
  {
    qh::os::BaseFile base(path);
    qh::os::SaveRequest request = requestFor(path, kScenarios[0], base.descriptor());
    request.onStep = [&](const char* step) { steps.push_back(step); };
    qh::os::saveFile(request);
  }
  EXPECT_TRUE(readFile(path) == contentOf(kScenarios[0]));
  EXPECT_EQ(fileIndexOf(path), index);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "decided");
  EXPECT_EQ(steps.back(), "finished");
  EXPECT_TRUE(namesIn(state.saves()).empty());
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{u8"应用.mrp"});
}

}  // namespace

int main(int argc, char** argv) {
  wchar_t order[4096] = {};
  const DWORD n = ::GetEnvironmentVariableW(kChildVariable, order, 4096);
  if (n > 0 && n < 4096) return runChild(qh::os::utf8FromWide(std::wstring(order, n)));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
