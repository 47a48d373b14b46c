#pragma once
// The save's rule, checked after a save that may have been cut short: the file
// holds the old content or the new, whole, or a mix that one journal of ours
// names, and 恢复 of it makes the file new; a failed save that names no copy
// left the file as it was. Shared by the POSIX and the Windows fault loops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/save_journal.h"
#include "tests/support/test_files.h"

namespace qh::test {

inline void checkTheSaveRule(const std::string& path, const std::string& old, const std::string& expected,
                             bool failed, const std::string& keptCopy) {
  const std::string now = readFile(path);
  const std::vector<qh::os::PendingSave> pending = qh::os::pendingSavesFor(path);
  if (now != old && now != expected) ASSERT_EQ(pending.size(), 1u) << "a mix and no journal";
  if (failed && keptCopy.empty()) EXPECT_TRUE(now == old) << "a failed save that names no copy leaves the file as it was";
  for (const qh::os::PendingSave& p : pending) {
    ASSERT_TRUE(p.problem.empty()) << p.problem;
    qh::os::restorePendingSave(p);
    ASSERT_TRUE(readFile(path) == expected) << "恢复 makes it new";
  }
  EXPECT_TRUE(qh::os::pendingSavesFor(path).empty());
}

}  // namespace qh::test
