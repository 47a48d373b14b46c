// quillhaven-cli --version: what scripts and the package check ask first.
#include "tests/cli/cli_runner.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace {

TEST(CliVersion, PrintsTheProjectVersionAndEndsWell) {
  qh::test::TempDir dir;
  const auto r = qh::test::runCli({"--version"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "quillhaven-cli " QH_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

TEST(CliVersion, NoCommandIsStillAUsageError) {
  qh::test::TempDir dir;
  EXPECT_EQ(qh::test::runCli({}, dir.path()).exitStatus, 2);
}

}  // namespace
