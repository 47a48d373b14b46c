// show, check and list read files a batch ahead of the work on them. Over more
// files than one batch, with every kind of file among them, what they print must
// be exactly what they print for each file alone, in the same order.
#include "tests/cli/cli_runner.h"
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using qh::test::runCli;
using qh::test::TempDir;
using qh::test::writeFile;

// 45 names, past a batch of 32: good packages, and among them a missing file, a
// folder, a package too large for the first read, a file shorter than the
// header, a package with a stale checksum and a file that is no package.
std::vector<std::string> makeFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (int i = 0; i < 45; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.mrp", i);
    names.push_back(name);
    std::string image = qh::test::typicalPackage().image;
    qh::test::putLe32(image, 68, static_cast<std::uint32_t>(i));
    qh::test::putBe32(image, 192, static_cast<std::uint32_t>(i));
    qh::test::storeCrc(image);
    switch (i) {
      case 3: continue;  // missing
      case 10: ::mkdir(dir.file(name).c_str(), 0755); continue;
      case 20:
        image = qh::test::buildPackage({{"start.mr", "code"}, {"media.bin", std::string(100000, 'm'), false}}).image;
        qh::test::storeCrc(image);
        break;
      case 31: image = image.substr(0, 100); break;
      case 33: qh::test::putLe32(image, 84, 1); break;
      case 44: image = "plain text, no package at all"; break;
      default: break;
    }
    writeFile(dir.file(name), image);
  }
  return names;
}

struct Command {
  const char* name;
  std::vector<std::string> args;
  bool json;
};
void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class ReadAhead : public ::testing::TestWithParam<Command> {};

TEST_P(ReadAhead, PrintsWhatEachFileAloneWouldPrint) {
  const Command& command = GetParam();
  TempDir dir;
  const std::vector<std::string> names = makeFiles(dir);

  std::vector<std::string> args = command.args;
  args.insert(args.end(), names.begin(), names.end());
  const auto all = runCli(args, dir.path());

  std::string out, err;
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  int worst = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::vector<std::string> one = command.args;
    one.push_back(names[i]);
    const auto alone = runCli(one, dir.path());
    worst = std::max(worst, alone.exitStatus);
    err += alone.err;
    if (command.json) {
      for (const auto& o : nlohmann::ordered_json::parse(alone.out)) objects.push_back(o);
    } else {
      // show puts an empty line between files.
      if (i > 0 && command.args.front() == "show") out += '\n';
      out += alone.out;
    }
  }
  // The package larger than the first read is read where it lies, not cut at it.
  if (command.json && command.args.front() != "show") {
    const auto parsed = nlohmann::ordered_json::parse(all.out);
    const auto& large = parsed.at(20);
    ASSERT_EQ(large["file"], "f20.mrp");
    if (command.args.front() == "check") {
      EXPECT_EQ(large["ok"], true) << large.dump();
    } else {
      ASSERT_EQ(large["entries"].size(), 2u);
      EXPECT_EQ(large["entries"][1]["size"], 100000);
    }
  }
  EXPECT_EQ(all.exitStatus, worst);
  EXPECT_EQ(all.err, err);
  if (command.json) {
    EXPECT_EQ(nlohmann::ordered_json::parse(all.out), objects);
  } else {
    EXPECT_EQ(all.out, out);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, ReadAhead,
                         ::testing::Values(Command{"Check", {"check"}, false}, Command{"CheckJson", {"check", "--json"}, true},
                                           Command{"List", {"list"}, false}, Command{"ListJson", {"list", "--json"}, true},
                                           Command{"Show", {"show"}, false}, Command{"ShowJson", {"show", "--json"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
