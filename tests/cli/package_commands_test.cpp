// check, list, extract and fix-crc end to end on packages the tests build.
#include "tests/cli/cli_runner.h"
#ifndef _WIN32
#include "tests/support/child_process.h"  // other users: POSIX only
#endif
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using qh::test::BuiltPackage;
using qh::test::putBe32;
using qh::test::putLe32;
using qh::test::readFile;
using qh::test::runCli;
using qh::test::TempDir;
using qh::test::typicalPackage;
using qh::test::writeFile;

// --quick: header, sizes, table and CRC, no entry inflated; the default inflates them.
TEST(CliCheck, QuickLeavesOutOnlyTheInflation) {
  TempDir dir;
  BuiltPackage broken = typicalPackage();
  // Changes six bytes from the eleventh on. A gzip header without optional fields is ten bytes
  // long, so the damage falls into the compressed data. XOR with a value other than zero is sure
  // to change each byte.
  for (std::size_t i = 0; i < 6; ++i) broken.image[broken.places[0].dataOffset + 10 + i] ^= 0x5A;
  // The CRC is stored again after the damage, so it matches the broken bytes and only inflating
  // can show that something is wrong.
  qh::test::storeCrc(broken.image);
  writeFile(dir.file("broken.mrp"), broken.image);
  BuiltPackage stale = typicalPackage();
  // No CRC is stored after this change, which is what makes the file stale.
  stale.image[100] ^= 1;
  writeFile(dir.file("stale.mrp"), stale.image);

  const auto quick = runCli({"check", "--quick", "--json", "broken.mrp", "stale.mrp"}, dir.path());
  // The stale file alone causes the status 1, as the broken one passes the quick check. One bad
  // file among several is enough.
  EXPECT_EQ(quick.exitStatus, 1) << quick.err;
  const json all = json::parse(quick.out);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["ok"], true) << all[0].dump();
  EXPECT_EQ(all[1]["ok"], false);
  EXPECT_EQ(all[1]["crc"]["state"], "stale");

  const auto thorough = runCli({"check", "broken.mrp"}, dir.path());
  EXPECT_EQ(thorough.exitStatus, 1);
  // Entries are counted from 1 in messages, so places[0] is entry 1.
  EXPECT_NE(thorough.out.find("entry 1 \"start.mr\": its gzip data does not inflate"), std::string::npos)
      << thorough.out;
}

TEST(CliCheck, AWholePackageIsOkInEveryField) {
  TempDir dir;
  const BuiltPackage built = typicalPackage();
  writeFile(dir.file("ok.mrp"), built.image);
  auto r = runCli({"check", "--json", "ok.mrp"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  // The ordered type keeps the keys as the command wrote them. Plain json would sort them by name,
  // and the comparison of the key order below would test nothing.
  const nlohmann::ordered_json all = nlohmann::ordered_json::parse(r.out);
  ASSERT_EQ(all.size(), 1u);
  const nlohmann::ordered_json& o = all[0];
  std::vector<std::string> keys;
  for (auto it = o.begin(); it != o.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "ok", "crc", "mirrors", "size", "platform", "entries", "problems"}));
  EXPECT_EQ(o["file"], "ok.mrp");
  EXPECT_EQ(o["ok"], true);
  // Room for eight hex digits and the ending zero. %08x keeps leading zeros, so 0x1a2b is expected
  // as 00001a2b.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", qh::test::packageCrcOf(built.image));
  EXPECT_EQ(o["crc"]["stored"], crc);
  EXPECT_EQ(o["crc"]["computed"], crc);
  EXPECT_EQ(o["crc"]["state"], "ok");
  EXPECT_EQ(o["mirrors"]["appId"], true);
  EXPECT_EQ(o["mirrors"]["version"], true);
  EXPECT_EQ(o["size"]["field"], built.image.size());
  EXPECT_EQ(o["size"]["actual"], built.image.size());
  EXPECT_EQ(o["platform"], "MTK/MStar");
  EXPECT_EQ(o["entries"], 3);
  EXPECT_TRUE(o["problems"].is_array() && o["problems"].empty());

  auto plain = runCli({"check", "ok.mrp"}, dir.path());
  EXPECT_EQ(plain.exitStatus, 0);
  // Compares just the first line; what follows it in the plain report is left open by this test.
  EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')), "ok.mrp: ok");
}

struct CheckCase {
  const char* name;
  // Edits the image in place before it is written to disk. A case that expects the CRC state "ok"
  // must store the CRC as its last step, or the damage would make it stale too.
  std::function<void(std::string&)> damage;
  const char* crcState;  // "" for no crc object
  // Looked at only when crcState is not empty, since without a crc object the test does not read
  // the mirrors.
  bool appIdMirror;
  // A part of the message, looked for both in the plain report and in the dumped JSON. The dump
  // escapes quotes and backslashes, so the part must contain neither.
  const char* problem;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CliCheckFinds : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CliCheckFinds, TheProblemAndExitsWithOne) {
  const CheckCase& c = GetParam();
  TempDir dir;
  std::string image = typicalPackage().image;
  c.damage(image);
  writeFile(dir.file("p.mrp"), image);
  auto r = runCli({"check", "--json", "p.mrp"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  const json o = json::parse(r.out)[0];
  EXPECT_EQ(o["ok"], false);
  if (*c.crcState) {
    EXPECT_EQ(o["crc"]["state"], c.crcState);
    EXPECT_EQ(o["mirrors"]["appId"], c.appIdMirror);
  } else {
    // A file that is no package has a crc of null, so the key is still there for readers of the
    // JSON.
    EXPECT_TRUE(o["crc"].is_null());
  }
  EXPECT_NE(o["problems"].dump().find(c.problem), std::string::npos) << o["problems"].dump();
  auto plain = runCli({"check", "p.mrp"}, dir.path());
  EXPECT_NE(plain.out.find("p.mrp: NOT ok"), std::string::npos);
  EXPECT_NE(plain.out.find(c.problem), std::string::npos) << plain.out;
}

INSTANTIATE_TEST_SUITE_P(
    Problems, CliCheckFinds,
    ::testing::Values(
        CheckCase{"StaleCrc", [](std::string& b) { b[30] ^= 1; }, "stale", true, "(stale; fix-crc stores it)"},
        CheckCase{"ZeroCrc", [](std::string& b) { putLe32(b, 84, 0); }, "zero", true, "the CRC at 84 is zero"},
        CheckCase{"AppIdCopyDisagrees",
                  [](std::string& b) {
                    // Changes the big-endian copy and leaves the other value alone, so the two
                    // disagree. With the CRC stored afterwards, the mirror is the one thing that
                    // is off.
                    putBe32(b, 192, 1);
                    qh::test::storeCrc(b);
                  },
                  "ok", false, "its big-endian copy at 192 (which the phone reads) is 1"},
        CheckCase{"NotAPackage", [](std::string& b) { b = "PK\x03\x04 zip"; }, "", true, "not an MRP package"},
        CheckCase{"TruncatedTable",
                  [](std::string& b) {
                    // Writes 2147483647, far more than the size of the file, so the range check
                    // has to fail before anything is read there.
                    putLe32(b, 4, 0x7FFFFFFF);
                    qh::test::storeCrc(b);
                  },
                  "ok", true, "does not lie inside the file"},
        CheckCase{"DecompressionBomb",
                  [](std::string& b) {
                    b = qh::test::buildPackage({{"bomb.bin", std::string(4 << 20, '\0')}}).image;
                    // The last four bytes of gzip data state the inflated size. The single entry's
                    // data ends the image, so they are the image's last four: 64 is claimed where
                    // 4194304 bytes come out. Inflating must stop at the claim.
                    putLe32(b, b.size() - 4, 64);
                    qh::test::storeCrc(b);
                  },
                  "ok", true, "inflates past the 64 bytes its gzip trailer states"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32  // FIFOs and symbolic links are POSIX things
TEST(CliCheck, UnreadableFilesAreNamedAndNeverWaitedOn) {
  TempDir dir;
  // Nothing writes to this pipe, so a plain open for reading would block. That the run returns at
  // all is part of the test.
  ASSERT_EQ(::mkfifo(dir.file("pipe.mrp").c_str(), 0600), 0);
  writeFile(dir.file("ok.mrp"), typicalPackage().image);
  auto r = runCli({"check", "--json", "missing.mrp", "pipe.mrp", "ok.mrp"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  const json all = json::parse(r.out);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]["problems"], json::array({"File not found"}));
  EXPECT_TRUE(all[0]["crc"].is_null());
  EXPECT_EQ(all[1]["ok"], false);
  // Two unreadable files come first, and the third is still checked: a failure with one file does
  // not end the run.
  EXPECT_EQ(all[2]["ok"], true);
  EXPECT_NE(r.err.find("missing.mrp: File not found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("pipe.mrp: I/O error 29 (a pipe or socket, not a regular file)"), std::string::npos) << r.err;
}
#endif

TEST(CliList, GivesEveryEntryAsStored) {
  TempDir dir;
  const BuiltPackage built = typicalPackage();
  writeFile(dir.file("p.mrp"), built.image);
  auto r = runCli({"list", "--json", "p.mrp"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const json entries = json::parse(r.out)[0]["entries"];
  ASSERT_EQ(entries.size(), 3u);
  // Both sides are plain json, so the order of the keys does not matter here. 3004 is the 3000 x's
  // and the four letters of "code".
  EXPECT_EQ(entries[0], (json{{"name", "start.mr"},
                              {"nameRaw", "73746172742e6d72"},
                              {"offset", built.places[0].dataOffset},
                              {"size", built.places[0].dataSize},
                              {"inflatedSize", 3004},
                              {"gzip", true}}));
  // An entry stored without gzip has no inflated size; null says so, where 0 would look like an
  // empty file.
  EXPECT_TRUE(entries[2]["inflatedSize"].is_null());
  EXPECT_EQ(entries[2]["gzip"], false);

  auto plain = runCli({"list", "p.mrp"}, dir.path());
  EXPECT_NE(plain.out.find("start.mr"), std::string::npos);
  EXPECT_NE(plain.out.find("gzip, inflates to 3004"), std::string::npos) << plain.out;
}

TEST(CliList, GbkNamesAreDecodedAndTheirBytesKept) {
  TempDir dir;
  writeFile(dir.file("p.mrp"), qh::test::buildPackage({{"\xD6\xD0.bmp", "x"}}).image);
  auto r = runCli({"list", "--json", "p.mrp"}, dir.path());
  const json e = json::parse(r.out)[0]["entries"][0];
  // D6 D0 is one GBK character, and E4 B8 AD is the same character in UTF-8. nameRaw keeps the
  // stored bytes, as the decoded name no longer shows them.
  EXPECT_EQ(e["name"], "\xE4\xB8\xAD.bmp");
  EXPECT_EQ(e["nameRaw"], "d6d02e626d70");
}

TEST(CliList, ABrokenTableIsNamedWithTheFile) {
  TempDir dir;
  std::string image = typicalPackage().image;
  // All bits set, to show that the length is taken as unsigned: the message must say 4294967295
  // and not -1. The table starts at 240, right behind the header.
  putLe32(image, 240, 0xFFFFFFFF);  // the first name length
  writeFile(dir.file("p.mrp"), image);
  // The four bytes are the right start of a package, so this file gets past the signature and
  // fails on its length.
  writeFile(dir.file("q.mrp"), "MRPG");
  auto r = runCli({"list", "p.mrp", "q.mrp"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("p.mrp: the file table entry at offset 240 has a name length of 4294967295"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("q.mrp: it is 4 bytes long, shorter than the 240-byte header"), std::string::npos) << r.err;
}

TEST(CliExtract, WritesEveryEntryInflatedIntoAFolderNamedAfterThePackage) {
  TempDir dir;
  writeFile(dir.file("game.mrp"), typicalPackage().image);
  auto r = runCli({"extract", "game.mrp"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The names are compared in alphabetical order, which is not the order of the entries in the
  // package.
  EXPECT_EQ(qh::test::namesIn(dir.file("game")), (std::vector<std::string>{"logo.bmp", "readme.txt", "start.mr"}));
  EXPECT_EQ(readFile(dir.file("game/start.mr")), std::string(3000, 'x') + "code");
  EXPECT_EQ(readFile(dir.file("game/readme.txt")), "stored as it is");
  EXPECT_NE(r.out.find("game/start.mr (3004 bytes, inflated)"), std::string::npos) << r.out;
}

TEST(CliExtract, RawNamedEntriesIntoAGivenFolder) {
  TempDir dir;
  const BuiltPackage built = typicalPackage();
  writeFile(dir.file("game.mrp"), built.image);
  auto r = runCli({"extract", "game.mrp", "-o", "out", "--raw", "logo.bmp"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(qh::test::namesIn(dir.file("out")), (std::vector<std::string>{"logo.bmp"}));
  // With --raw the file holds the bytes as stored, so they are compared with the slice of the
  // image that starts at dataOffset and is dataSize long. The inflated content would differ.
  EXPECT_EQ(readFile(dir.file("out/logo.bmp")), built.image.substr(built.places[1].dataOffset, built.places[1].dataSize));
  auto missing = runCli({"extract", "game.mrp", "-o", "out2", "nothing.bin"}, dir.path());
  // Asking for a name the package does not have is a failure with status 1, not a usage error,
  // because it shows only once the package has been read.
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.err.find("no entry named \"nothing.bin\""), std::string::npos) << missing.err;
}

#ifndef _WIN32  // FIFOs and symbolic links are POSIX things
TEST(CliExtract, KeepsExistingFilesUnlessForcedAndNeverFollowsALink) {
  TempDir dir;
  writeFile(dir.file("game.mrp"), typicalPackage().image);
  ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0755), 0);
  writeFile(dir.file("out/readme.txt"), "mine");
  writeFile(dir.file("outside.txt"), "outside");
  // A relative link is resolved from the folder it stands in, so ../outside.txt seen from out/ is
  // the file written just above.
  ASSERT_EQ(::symlink("../outside.txt", dir.file("out/logo.bmp").c_str()), 0);

  auto kept = runCli({"extract", "game.mrp", "-o", "out"}, dir.path());
  // One kept file makes the status 1, yet the entries that meet nothing in their way are written,
  // as start.mr shows.
  EXPECT_EQ(kept.exitStatus, 1);
  EXPECT_NE(kept.err.find("out/readme.txt exists and is kept (--force replaces it)"), std::string::npos) << kept.err;
  EXPECT_EQ(readFile(dir.file("out/readme.txt")), "mine");
  EXPECT_EQ(readFile(dir.file("out/start.mr")), std::string(3000, 'x') + "code");

  auto forced = runCli({"extract", "game.mrp", "-o", "out", "--force"}, dir.path());
  EXPECT_EQ(forced.exitStatus, 0) << forced.err;
  EXPECT_EQ(readFile(dir.file("out/readme.txt")), "stored as it is");
  EXPECT_EQ(readFile(dir.file("outside.txt")), "outside") << "the link was replaced, not followed";
  // Read through the old link this path would give "outside"; the entry's bytes show that a file
  // now stands in its place.
  EXPECT_EQ(readFile(dir.file("out/logo.bmp")), "BM picture bytes");
}

// The user's own links on the way, in folders no one else can write, are followed
// as the system would follow them: relative, absolute, and one leading to another.
TEST(CliExtract, FollowsTheUsersOwnLinksOnTheWay) {
  TempDir dir;
  // Links are followed here because no one else can write in the folder that holds them. A wider
  // mode would take away that condition, so it is set and not left to the defaults.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  writeFile(dir.file("game.mrp"), typicalPackage().image);
  ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("real", dir.file("near").c_str()), 0);
  // An absolute link to near, itself a link to real: a path through far needs two steps to reach
  // the real folder.
  ASSERT_EQ(::symlink(dir.file("near").c_str(), dir.file("far").c_str()), 0);
  // The three paths cover the relative link, the chained links with a slash at the end, and ".."
  // after a link.
  for (const char* out : {"near/a", "far/b/", "./far/../c"}) {
    auto r = runCli({"extract", "game.mrp", "-o", out}, dir.path());
    EXPECT_EQ(r.exitStatus, 0) << out << ": " << r.err;
  }
  // ".." after a link leads up from where the link led, as the system's own walk does.
  for (const char* made : {"real/a/start.mr", "real/b/start.mr", "c/start.mr"}) {
    EXPECT_EQ(readFile(dir.file(made)), std::string(3000, 'x') + "code") << made;
  }
  // The folder itself is made, its parents are not.
  auto r = runCli({"extract", "game.mrp", "-o", "near/none/d"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("cannot open the folder near/none/d"), std::string::npos) << r.err;
}
#endif

// A folder given where a file belongs is called a folder, by every command.
TEST(CliCommands, AFolderIsCalledAFolder) {
  TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(dir.file("folder.mrp"))));
  // Each line is a valid call, so the status has to be 1 and not the 2 of a usage error. set is
  // given a value and extract a folder for that reason.
  for (const std::vector<std::string>& line :
       {std::vector<std::string>{"show", "folder.mrp"}, std::vector<std::string>{"check", "folder.mrp"},
        std::vector<std::string>{"list", "folder.mrp"}, std::vector<std::string>{"set", "folder.mrp", "--code", "x"},
        std::vector<std::string>{"fix-crc", "folder.mrp"},
        std::vector<std::string>{"extract", "folder.mrp", "-o", "out"}}) {
    auto r = runCli(line, dir.path());
    EXPECT_EQ(r.exitStatus, 1) << line[0];
    EXPECT_NE(r.err.find("folder.mrp: File access denied (a folder, not a file)"), std::string::npos)
        << line[0] << ": " << r.err;
  }
}

#ifndef _WIN32
// Another user plants the folder extract writes into as a link to the victim's
// own folder, in a folder both may write (sticky like /tmp, or shared by a group).
// The victim's extract refuses the link, names it, and writes nothing through it.
class CliExtractPlantedLink : public ::testing::TestWithParam<mode_t> {};

TEST_P(CliExtractPlantedLink, IsRefusedAndNamed) {
  // Taking on another user's identity needs root, so elsewhere the test is skipped and does not
  // count as failed.
  if (!qh::test::canActAsOtherUsers()) GTEST_SKIP() << "needs root to become two other users";
  const qh::test::UserIdentity victim{43101, 43100, {43100}};
  // The second user has a group of its own and is also a member of 43100, the group of the shared
  // folder. That membership lets it create the link when the mode is 02775; under 01777 any user
  // may.
  const qh::test::UserIdentity attacker{43102, 43103, {43103, 43100}};
  TempDir dir;
  // Both users have to pass through the temporary folder to reach the shared one, but neither gets
  // to write in it.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string shared = dir.file("shared");
  const std::string secrets = dir.file("victim");
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(::chown(shared.c_str(), 0, 43100), 0);
  // The mode is set by chmod because the umask would take bits away from the one given to mkdir.
  // Until then the folder is closed to others.
  ASSERT_EQ(::chmod(shared.c_str(), GetParam()), 0);
  ASSERT_EQ(::mkdir(secrets.c_str(), 0700), 0);
  ASSERT_EQ(::chown(secrets.c_str(), victim.uid, victim.gid), 0);
  writeFile(shared + "/cool_game.mrp", typicalPackage().image);
  ASSERT_EQ(::chown((shared + "/cool_game.mrp").c_str(), victim.uid, victim.gid), 0);

  const auto planted = qh::test::runInChildAs(attacker, [&] {
    return std::string(::symlink(secrets.c_str(), (shared + "/cool_game").c_str()) == 0 ? "planted" : "not planted");
  });
  // If the link could not be made, the rest would succeed without testing anything, so the test
  // stops here.
  ASSERT_EQ(planted.report, "planted");
  const auto extracted = qh::test::runInChildAs(victim, [&] {
    // No folder is given, so the name comes from the package: cool_game, exactly where the link
    // stands.
    const qh::test::CliResult r = runCli({"extract", "cool_game.mrp"}, shared);
    return std::to_string(r.exitStatus) + "|" + r.err;
  });
  // The child hands back a single string, status and messages joined by a bar. Comparing the bar
  // as well keeps a status such as 12 from passing for 1.
  EXPECT_EQ(extracted.report.substr(0, 2), "1|") << extracted.report;
  EXPECT_NE(extracted.report.find("will not write into cool_game: it is a symbolic link in a folder other users can write"),
            std::string::npos)
      << extracted.report;
  // The folder was made empty and belongs to the user who extracts, so permissions would not have
  // stopped a write. A name found here can only have come through the link.
  EXPECT_TRUE(qh::test::namesIn(secrets).empty()) << "written through the link";
}

// The link one level up: in the shared folder another user makes work -> the
// victim's folder, and the victim extracts into work/w. Every part of the way
// is looked at, not only the last.
TEST_P(CliExtractPlantedLink, OneLevelUpIsRefusedToo) {
  if (!qh::test::canActAsOtherUsers()) GTEST_SKIP() << "needs root to become two other users";
  const qh::test::UserIdentity victim{43101, 43100, {43100}};
  const qh::test::UserIdentity attacker{43102, 43103, {43103, 43100}};
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string shared = dir.file("shared");
  const std::string home = dir.file("victim");
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(::chown(shared.c_str(), 0, 43100), 0);
  ASSERT_EQ(::chmod(shared.c_str(), GetParam()), 0);
  ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
  // w is a real folder, so the last part of work/w is no link. A check of that part alone would
  // find nothing to refuse.
  ASSERT_EQ(::mkdir((home + "/w").c_str(), 0700), 0);
  writeFile(home + "/w/start.mr", "mine");
  for (const std::string& mine : {home, home + "/w", home + "/w/start.mr"}) {
    ASSERT_EQ(::chown(mine.c_str(), victim.uid, victim.gid), 0);
  }
  writeFile(shared + "/cool_game.mrp", typicalPackage().image);
  ASSERT_EQ(::chown((shared + "/cool_game.mrp").c_str(), victim.uid, victim.gid), 0);

  const auto planted = qh::test::runInChildAs(attacker, [&] {
    return std::string(::symlink(home.c_str(), (shared + "/work").c_str()) == 0 ? "planted" : "not planted");
  });
  ASSERT_EQ(planted.report, "planted");
  const auto extracted = qh::test::runInChildAs(victim, [&] {
    // --force takes away the rule that existing files are kept. If start.mr still says "mine"
    // afterwards, the refusal of the link is what protected it.
    const qh::test::CliResult r = runCli({"extract", "cool_game.mrp", "-o", "work/w", "--force"}, shared);
    return std::to_string(r.exitStatus) + "|" + r.err;
  });
  EXPECT_EQ(extracted.report.substr(0, 2), "1|") << extracted.report;
  EXPECT_NE(extracted.report.find("will not write into work/w: work is a symbolic link in a folder other users can write"),
            std::string::npos)
      << extracted.report;
  EXPECT_EQ(readFile(home + "/w/start.mr"), "mine") << "replaced through the link";
  EXPECT_EQ(qh::test::namesIn(home + "/w"), std::vector<std::string>{"start.mr"}) << "written through the link";
}

// 01777 lets anyone create names but remove only their own. 02775 lets the group write, and what
// is made inside takes over the folder's group. The two need separate cases, as a check of the
// sticky bit would miss the second.
INSTANTIATE_TEST_SUITE_P(SharedFolders, CliExtractPlantedLink, ::testing::Values(01777, 02775),
                         [](const auto& info) { return info.param == 01777 ? "Sticky" : "GroupWritable"; });
#endif

struct UnsafeName {
  const char* name;
  // A std::string and not a C string, since one of the names has a zero byte in the middle.
  std::string entryName;
  const char* reason;
};

void PrintTo(const UnsafeName& c, std::ostream* os) { *os << c.name; }

class CliExtractRefuses : public ::testing::TestWithParam<UnsafeName> {};

TEST_P(CliExtractRefuses, AnUnsafeNameAndWritesNothingOutside) {
  const UnsafeName& c = GetParam();
  TempDir dir;
  // The harmless second entry shows that a refused name does not stop the entries after it, even
  // though the status is 1.
  writeFile(dir.file("p.mrp"), qh::test::buildPackage({{c.entryName, "evil"}, {"good.txt", "fine"}}).image);
  ASSERT_TRUE(std::filesystem::create_directory(dir.file("deep")));
  const std::string deep = dir.file("deep");
  // Running one folder down leaves room to see an escape: ../evil.txt taken from out would land in
  // deep, and one step further up in the temporary folder. Both are listed below and may hold
  // nothing new.
  auto r = runCli({"extract", "../p.mrp", "-o", "out"}, deep);
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("its name is unsafe (" + std::string(c.reason) + ")"), std::string::npos) << r.err;
  EXPECT_EQ(qh::test::namesIn(dir.path()), (std::vector<std::string>{"deep", "p.mrp"}));
  EXPECT_EQ(qh::test::namesIn(deep), (std::vector<std::string>{"out"}));
  EXPECT_EQ(qh::test::namesIn(deep + "/out"), (std::vector<std::string>{"good.txt"}));
}

// Some names break more than one rule, and the reason shows which is reported. "../evil.txt" is
// refused for its slash and "..\evil.txt" for its backslash; ".." is named only where no separator
// is present. The zero-byte name gives its length, 7, because the literal would otherwise end
// after "ok".
INSTANTIATE_TEST_SUITE_P(
    Names, CliExtractRefuses,
    ::testing::Values(UnsafeName{"ParentFolder", "../evil.txt", "it holds \"/\""},
                      UnsafeName{"DotDot", "..", "it holds \"..\""},
                      UnsafeName{"AbsolutePath", "/tmp/evil.txt", "it holds \"/\""},
                      UnsafeName{"Backslash", "..\\evil.txt", "it holds \"\\\""},
                      UnsafeName{"Drive", "C:evil.txt", "it names a drive or stream (\":\")"},
                      UnsafeName{"ZeroByte", std::string("ok\0evil", 7), "it holds a zero byte"},
                      UnsafeName{"Empty", "", "it is empty"},
                      UnsafeName{"NotGbk", "\xFFname", "it is not GBK text"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names from a package reach the terminal escaped, in every message: a name that
// would set the window title and clear the screen, one with a zero byte, one with
// a line break.
struct HostileName {
  const char* name;
  std::string entryName;
  std::string shown;  // as the message gives it
};

void PrintTo(const HostileName& c, std::ostream* os) { *os << c.name; }

class CliExtractMessages : public ::testing::TestWithParam<HostileName> {};

TEST_P(CliExtractMessages, EscapeTheEntryName) {
  TempDir dir;
  writeFile(dir.file("p.mrp"), qh::test::buildPackage({{GetParam().entryName, "evil"}}).image);
  auto r = runCli({"extract", "p.mrp", "-o", "out"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  // The shown form is expected between the quotes of the message, with each escaped byte as \x and
  // two upper-case digits.
  EXPECT_NE(r.err.find("entry 1 \"" + GetParam().shown + "\""), std::string::npos) << r.err;
  for (char c : r.err) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the comparison with
    // 0x20, although the parts of a UTF-8 character are allowed here.
    const auto b = static_cast<unsigned char>(c);
    ASSERT_TRUE(b >= 0x20 || c == '\n') << "a control byte " << int(b) << " reached the terminal: " << r.err;
    ASSERT_NE(b, 0x7F);
  }
}

// The name's own backslash is shown as it is and not doubled. In the last case the bytes 5C FF
// therefore appear as a backslash followed by \xFF, two backslashes in a row.
INSTANTIATE_TEST_SUITE_P(
    Names, CliExtractMessages,
    ::testing::Values(HostileName{"TitleAndClear", "\x1B]0;PWNED\x07\x1B[2J/x", "\\x1B]0;PWNED\\x07\\x1B[2J/x"},
                      HostileName{"ZeroByte", std::string("a\0b", 3), "a\\x00b"},
                      HostileName{"LineBreakAndRawByte", "a\nb\\\xFF", "a\\x0Ab\\\\xFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// --force replaces files that were there before, never an entry written by the
// same run: the first of two entries of one name stays, the second is reported.
TEST(CliExtract, ASecondEntryOfTheSameNameNeverReplacesTheFirst) {
  TempDir dir;
  writeFile(dir.file("p.mrp"),
            qh::test::buildPackage({{"same.txt", "first"}, {"same.txt", "second"}, {"other.txt", "x"}}).image);
  // Both runs write into a folder that is new, so the only file in the way of the second entry is
  // the one the first entry has just made. line[3] is the folder given after -o.
  for (const std::vector<std::string>& line :
       {std::vector<std::string>{"extract", "p.mrp", "-o", "out", "--force"},
        std::vector<std::string>{"extract", "p.mrp", "-o", "again"}}) {
    auto r = runCli(line, dir.path());
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("entry 2 \"same.txt\" is not extracted: an earlier entry of the same name was (kept)"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(dir.file(line[3] + "/same.txt")), "first");
    EXPECT_EQ(readFile(dir.file(line[3] + "/other.txt")), "x");
  }
}

// The longest name a folder takes: the temporary name it goes through first must
// fit as well.
TEST(CliExtract, AnEntryWithA255ByteNameIsExtracted) {
  TempDir dir;
  // Round brackets make 255 copies of n; braces would make a string of two characters.
  const std::string name(255, 'n');
  writeFile(dir.file("p.mrp"), qh::test::buildPackage({{name, "long"}}).image);
  auto r = runCli({"extract", "p.mrp", "-o", "out"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(readFile(dir.file("out/" + name)), "long");
  // The folder holds the one name and nothing else, so the temporary name is gone once the entry
  // is in place.
  EXPECT_EQ(qh::test::namesIn(dir.file("out")), std::vector<std::string>{name});
}

TEST(CliExtract, ABombLeavesNoFileBehind) {
  TempDir dir;
  std::string image = qh::test::buildPackage({{"bomb.bin", std::string(4 << 20, '\0')}, {"ok.txt", "ok"}}).image;
  const BuiltPackage built = qh::test::buildPackage({{"bomb.bin", std::string(4 << 20, '\0')}, {"ok.txt", "ok"}});
  image = built.image;
  // The bomb is not the last entry, so its size field is found from its own place: four bytes
  // before the end of its data. It now claims 1000 bytes for the 4194304 that come out.
  putLe32(image, built.places[0].dataOffset + built.places[0].dataSize - 4, 1000);
  writeFile(dir.file("p.mrp"), image);
  auto r = runCli({"extract", "p.mrp", "-o", "out"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("p.mrp: entry 1 \"bomb.bin\" is not extracted: it inflates past the 1000 bytes"),
            std::string::npos)
      << r.err;
  // Neither a partly written bomb.bin nor a temporary file is left, and the entry behind it is
  // still extracted.
  EXPECT_EQ(qh::test::namesIn(dir.file("out")), (std::vector<std::string>{"ok.txt"}));
}

#ifndef _WIN32  // FIFOs and symbolic links are POSIX things
TEST(CliExtract, NonPackagesAndFifosAreRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe.mrp").c_str(), 0600), 0);
  writeFile(dir.file("text.mrp"), "hello");
  auto fifo = runCli({"extract", "pipe.mrp", "-o", "a"}, dir.path());
  EXPECT_EQ(fifo.exitStatus, 1);
  EXPECT_NE(fifo.err.find("pipe.mrp: I/O error 29 (a pipe or socket, not a regular file)"), std::string::npos)
      << fifo.err;
  auto text = runCli({"extract", "text.mrp", "-o", "b"}, dir.path());
  EXPECT_EQ(text.exitStatus, 1);
  EXPECT_NE(text.err.find("text.mrp: it does not start with \"MRPG\""), std::string::npos) << text.err;
  // Neither a nor b exists: the input is refused before the folder for the output is made.
  EXPECT_EQ(qh::test::namesIn(dir.path()), (std::vector<std::string>{"pipe.mrp", "text.mrp"}));
}
#endif

TEST(CliFixCrc, StoresTheComputedCrcOnlyInPackages) {
  TempDir dir;
  std::string stale = typicalPackage().image;
  // Changes a byte without storing the CRC, so the stored one no longer matches.
  stale[30] ^= 1;
  writeFile(dir.file("stale.mrp"), stale);
  writeFile(dir.file("ok.mrp"), typicalPackage().image);
  writeFile(dir.file("text.bin"), std::string(100, 't'));
  auto r = runCli({"fix-crc", "stale.mrp", "ok.mrp", "text.bin"}, dir.path());
  // The text file alone accounts for the status 1; the two packages before it are dealt with all
  // the same.
  EXPECT_EQ(r.exitStatus, 1);
  const std::string fixed = readFile(dir.file("stale.mrp"));
  EXPECT_EQ(qh::test::getLe32(fixed, 84), qh::test::packageCrcOf(fixed));
  std::string expected = stale;
  // The CRC of the stale image and that of the repaired one must agree, though the two differ in
  // the field at 84. This holds because the field's own value does not enter the sum.
  putLe32(expected, 84, qh::test::packageCrcOf(stale));
  EXPECT_EQ(fixed, expected) << "nothing but the four bytes at 84 changes";
  // A package whose CRC is already right must keep its bytes, and so must a file that is no
  // package.
  EXPECT_EQ(readFile(dir.file("ok.mrp")), typicalPackage().image);
  EXPECT_EQ(readFile(dir.file("text.bin")), std::string(100, 't'));
  EXPECT_NE(r.out.find("ok.mrp: CRC"), std::string::npos);
  EXPECT_NE(r.out.find("already stored"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("text.bin: not an MRP package"), std::string::npos) << r.err;
  // check has to accept what fix-crc stored, which ties the two commands to the same sum.
  EXPECT_EQ(runCli({"check", "stale.mrp"}, dir.path()).exitStatus, 0);
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliPackageUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliPackageUsage, ExitsWithTwo) {
  TempDir dir;
  auto r = runCli(GetParam().args, dir.path());
  // 2 stands for a wrong command line, 1 for trouble with a file. a.mrp is never created, so a
  // command that got as far as opening it would end with 1 and fail here.
  EXPECT_EQ(r.exitStatus, 2) << r.out << r.err;
  EXPECT_FALSE(r.err.empty());
}

// The cases cover missing files, an option without its value and an option the command does not
// know. "list --json" shows that an option does not count as a file.
INSTANTIATE_TEST_SUITE_P(Errors, CliPackageUsage,
                         ::testing::Values(UsageCase{"CheckNoFiles", {"check"}}, UsageCase{"ListNoFiles", {"list", "--json"}},
                                           UsageCase{"ExtractNoFile", {"extract"}},
                                           UsageCase{"ExtractOutputWithoutFolder", {"extract", "a.mrp", "-o"}},
                                           UsageCase{"FixCrcNoFiles", {"fix-crc"}},
                                           UsageCase{"CheckUnknownOption", {"check", "--xml", "a.mrp"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
