// Work that touches more than the screen shows: a save and large copies report
// progress and can be cancelled, leaving the file, the view and the clipboard
// as they were; large copies go as raw bytes only. And loads that must never
// wait: what is not a regular file is refused at once with the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <chrono>
#include <cstdio>
#include <ostream>

#include "faces/qt/hex/hex_clipboard.h"
#include "faces/fake/recording_progress.h"
#include "tests/faces/qt/hex/hex_test_app.h"

namespace {

using qh::hex::HexEditorControl;
using qh::hex::HexFileError;
using qh::hex::Pane;
using qh::hex::test::counting;
using qh::hex::test::ShownControl;
using qh::test::readFile;

// One kind of non-regular file and the system error text the view must give for it. The reason is
// compared word for word, without the full stop that the message adds after it.
struct SpecialCase {
  qh::test::SpecialFileKind kind;
  const char* reason;
};

// Lets a failing parameterised test print the kind by name, where googletest would otherwise dump
// the bytes of the struct.
void PrintTo(const SpecialCase& c, std::ostream* os) { *os << qh::test::specialFileKindName(c.kind); }

class ViewRefusesSpecialFiles : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(ViewRefusesSpecialFiles, AtOnceWithTheLoadErrorAndTheSystemsText) {
  const SpecialCase& c = GetParam();
  ShownControl control;
  // A good file is loaded first, so that the refused load has something to damage: its name and
  // its four bytes are compared at the end.
  const std::string before = control.loadBytes("kept");
  const qh::test::SpecialFile special(c.kind, control.dir().path());
  const auto start = std::chrono::steady_clock::now();
  try {
    control->LoadHexFile(special.path());
    // Reached only when the load returns without throwing. ADD_FAILURE does not leave the test, so
    // the checks after the try block still run.
    ADD_FAILURE() << "loaded";
  } catch (const HexFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open " + special.path() + ".\r\n(" + c.reason + ".)");
  }
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here. Five
  // seconds is a wide bound for a slow machine, not an expected duration.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "never waits for a writer";
  EXPECT_EQ(control->fileName(), before);
  // Asks for ten bytes of a four-byte content: the result is expected to stop at the end, not to
  // be padded.
  EXPECT_EQ(control->contentBytes(0, 10).toStdString(), "kept");
}

using qh::test::SpecialFileKind;
// The reasons are the C library's English messages for ESPIPE, ENXIO, ENODEV and EISDIR, so they
// depend on its wording.
INSTANTIATE_TEST_SUITE_P(Kinds, ViewRefusesSpecialFiles,
                         ::testing::Values(SpecialCase{SpecialFileKind::Fifo, "Illegal seek"},
                                           SpecialCase{SpecialFileKind::Socket, "No such device or address"},
                                           SpecialCase{SpecialFileKind::DevZero, "No such device"},
                                           SpecialCase{SpecialFileKind::Folder, "Is a directory"}),
                         [](const ::testing::TestParamInfo<SpecialCase>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // suite and hold only letters, digits and underscores.
                           return std::string(qh::test::specialFileKindName(info.param.kind));
                         });

struct LongWork : ::testing::Test {
  ShownControl control;
  qh::ui::RecordingProgressUi progress;
  LongWork() { control->setProgressUi(&progress); }
};

TEST_F(LongWork, ACancelledSaveLeavesTheFileAndTheViewAsTheyWere) {
  const std::string original = counting(3u << 20);
  const std::string path = control.loadBytes(original);
  control->moveCaret(10, Pane::Hex, 0, false);
  control->typeCharacter(QLatin1Char('f'));
  // The second edit lies 2 MiB into the 3 MiB file, far from the first at offset 10. Typing
  // overwrites, so the size stays that of the original, which the reported total relies on below.
  control->moveCaret(2u << 20, Pane::Hex, 0, false);
  control->typeCharacter(QLatin1Char('f'));
  const std::string edited = control->contentBytes(0, control->contentSize()).toStdString();
  // Cancels at the first report of progress. Zero, set further down, lets the work run to its end.
  progress.cancelAtReport = 1;

  EXPECT_FALSE(control->SaveHexFile(path));
  // An ASSERT, because the next lines index works[0].
  ASSERT_EQ(progress.works.size(), 1u);
  EXPECT_TRUE(progress.works[0].cancelled);
  EXPECT_EQ(progress.works[0].label, "正在保存…");
  EXPECT_EQ(progress.works[0].total, original.size());
  EXPECT_EQ(readFile(path), original);
  // The edits must still count as unsaved and stay undoable after the cancel, or the user would
  // lose them without having a saved file.
  EXPECT_TRUE(control->isModified());
  EXPECT_TRUE(control->model().canUndo());
  EXPECT_EQ(control->contentBytes(0, control->contentSize()).toStdString(), edited);

  // Saving again with the same control shows that the cancelled save left it usable: the file now
  // receives both edits, and only this success clears the modified state.
  progress.cancelAtReport = 0;
  EXPECT_TRUE(control->SaveHexFile(path));
  EXPECT_EQ(readFile(path), edited);
  EXPECT_FALSE(control->isModified());
  EXPECT_EQ(control->contentBytes(0, control->contentSize()).toStdString(), edited);
}

struct CopyCase {
  const char* name;
  std::size_t length;
  bool withText;
  bool reportsProgress;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class Copies : public LongWork, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(Copies, PutTheBytesOnTheClipboardAndTextOnlyWhereItCanBePasted) {
  const CopyCase& c = GetParam();
  // The 100 extra bytes leave 50 on either side of the selection, so a copy that starts or ends
  // one byte off gives different data.
  const std::string bytes = counting(c.length + 100);
  control.loadBytes(bytes);
  // Both ends of selectRange are included, hence the minus one: a length of 100 selects offsets 50
  // to 149.
  control->selectRange(50, 50 + c.length - 1);
  control->copy();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data(QString::fromLatin1(qh::hex::kBytesMimeType)).toStdString(), bytes.substr(50, c.length));
  EXPECT_EQ(data->hasText(), c.withText);
  EXPECT_EQ(!progress.works.empty(), c.reportsProgress);
  if (!progress.works.empty()) EXPECT_EQ(progress.works[0].label, "正在复制…");
}

// The second and third sizes pin the limit from both sides: text is still offered at exactly
// kTextCopyLimit bytes and gone at one more. Neither of them reports progress, while 9 MiB does.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Copies,
    ::testing::Values(CopyCase{"Small", 100, true, false},
                      CopyCase{"AtTheTextLimit", HexEditorControl::kTextCopyLimit, true, false},
                      CopyCase{"PastTheTextLimit", HexEditorControl::kTextCopyLimit + 1, false, false},
                      CopyCase{"LargeWithProgress", 9u << 20, false, true}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(LongWork, ACancelledCutTakesNothingAndLeavesTheClipboard) {
  const std::string bytes = counting(12u << 20);
  control.loadBytes(bytes);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  // Selects offsets 1 to 10485760, which is exactly 10 MiB, and leaves bytes unselected at both
  // ends.
  control->selectRange(1, (10u << 20));
  // The first report passes and the second cancels, so the copy stops after it has begun. The cut
  // may therefore remove bytes only once the copy is complete.
  progress.cancelAtReport = 2;
  control->cut();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  EXPECT_EQ(control->contentSize(), bytes.size());
  EXPECT_FALSE(control->isModified());
}

TEST_F(LongWork, ALargePasteIsOneUndoStepAndReadsBackExactly) {
  const std::string bytes = counting(1000);
  control.loadBytes(bytes);
  const QByteArray clip(static_cast<qsizetype>(3u << 20), 'p');
  control->moveCaret(500, Pane::Hex, 0, false);
  control->insertBytes(clip);
  EXPECT_EQ(control->contentSize(), bytes.size() + clip.size());
  // Checks the seam before the paste: byte 499 holds 499 & 0xFF = 0xF3, followed by the first two
  // pasted bytes (0x70).
  EXPECT_EQ(control->contentBytes(499, 3).toStdString(), std::string(1, bytes[499]) + "pp");
  // Checks the seam after it: the last pasted byte, then the old byte 500 (0xF4), which has moved
  // up by the 3 MiB of the clip.
  EXPECT_EQ(control->contentBytes(500 + clip.size() - 1, 2).toStdString(), "p" + std::string(1, bytes[500]));
  // A single undo has to bring back all 1000 bytes, so the paste must not be recorded in pieces.
  control->undo();
  EXPECT_EQ(control->contentBytes(0, control->contentSize()).toStdString(), bytes);
}

}  // namespace
