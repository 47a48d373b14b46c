// Speed and memory of the hex control, each figure beside its target and a
// baseline measured in the same run:
//   - loading a 256 MiB file against plain read() calls into fresh memory;
//   - one-byte insert, delete and overwrite (and their undo) at the start, middle
//     and end of a 256 MiB file against the same at 1 MiB, target 1 ms;
//   - painting one screenful at any place in 256 MiB against a 1 KiB file, target 5 ms;
//   - pasting 64 MiB (and undoing it) against a 64 MiB memcpy into fresh memory;
//   - resident memory after loading 256 MiB against the file size;
//   - open to first paint of a 1 GiB sparse file against mapping it with
//     MAP_POPULATE (target 0.05x), and of 5 GiB against 1 MiB (target 2x);
//   - resident memory after opening 5 GiB against an empty start (64 MiB over);
//   - one-byte edit and its undo at 5 GiB (1 ms each) and one paint (5 ms);
//   - header save plus the reload that follows it, 1 GiB against 1 MiB (2x);
//   - copy of a 64 MiB selection against a memcpy into fresh memory (3x), and
//     the memory it takes against the selection (4x).
// Temporary files live in /tmp and are removed at the end; the large ones are
// sparse.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sparse_package.h"
#include "header/header_access.h"
#include "faces/qt/hex/hex_editor_control.h"
#include "ui/progress.h"

namespace {

using Clock = std::chrono::steady_clock;
using qh::hex::HexEditorControl;
using qh::hex::Pane;

constexpr std::uint64_t MiB = 1024 * 1024;

struct Files {
  std::string folder;
  std::string big;    // 256 MiB
  std::string small;  // 1 MiB
  std::string tiny;   // 1 KiB
  std::string gib1;   // 1 GiB, sparse
  std::string gib5;   // 5 GiB, sparse
  std::string mib1;   // 1 MiB copy of the header-save fixture
};
Files files;

// Median seconds of each measured thing, for the summary at the end.
std::map<std::string, double> medians;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void writePatternFile(const std::string& path, std::uint64_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  std::vector<unsigned char> chunk(8 * MiB);
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<unsigned char>((i * 131) ^ (i >> 9));
  for (std::uint64_t done = 0; done < size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - done));
    if (::write(fd, chunk.data(), n) != static_cast<ssize_t>(n)) std::abort();
    done += n;
  }
  ::close(fd);
}

// What a plain program does: one fresh buffer, read() until full.
void plainRead(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  struct stat st;
  ::fstat(fd, &st);
  std::unique_ptr<unsigned char[]> buf(new unsigned char[static_cast<std::size_t>(st.st_size)]);
  for (off_t done = 0; done < st.st_size;) {
    ssize_t n = ::read(fd, buf.get() + done, static_cast<std::size_t>(std::min<off_t>(st.st_size - done, 64 * MiB)));
    if (n <= 0) break;
    done += n;
  }
  ::close(fd);
  benchmark::DoNotOptimize(buf.get());
}

std::unique_ptr<HexEditorControl> makeControl(const std::string& path) {
  auto c = std::make_unique<HexEditorControl>();
  c->resize(641, 409);
  c->show();
  c->LoadHexFile(path);
  QCoreApplication::processEvents();
  return c;
}

// ---------------------------------------------------------------------------

void BM_Load256MiB(benchmark::State& state) {
  HexEditorControl control;
  std::vector<double> ours, base;
  for (auto _ : state) {
    auto t0 = Clock::now();
    plainRead(files.big);
    auto t1 = Clock::now();
    control.LoadHexFile(files.big);
    auto t2 = Clock::now();
    base.push_back(seconds(t0, t1));
    ours.push_back(seconds(t1, t2));
    state.SetIterationTime(ours.back());
  }
  medians["load"] = median(ours);
  medians["load.baseline"] = median(base);
  state.counters["baseline_ms"] = medians["load.baseline"] * 1e3;
}
BENCHMARK(BM_Load256MiB)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

enum Op { Insert, Delete, Overwrite };
enum Place { Start, Middle, End };
const char* const kOpNames[] = {"insert", "delete", "overwrite"};
const char* const kPlaceNames[] = {"start", "middle", "end"};

void doOp(HexEditorControl& c, Op op, Place place) {
  const std::uint64_t size = c.contentSize();
  c.setInsertMode(op == Insert);
  const std::uint64_t at = place == Start ? 0 : place == Middle ? size / 2 : (op == Insert ? size : size - 1);
  c.moveCaret(at, Pane::Char, 0, false);
  if (op == Delete) {
    c.deleteForward(true);
  } else {
    c.typeCharacter(QLatin1Char('Q'));
  }
}

// One edit and its undo on a file of the given size; both timed apart.
void BM_Edit(benchmark::State& state) {
  const Op op = static_cast<Op>(state.range(0));
  const Place place = static_cast<Place>(state.range(1));
  const bool big = state.range(2) != 0;
  auto control = makeControl(big ? files.big : files.small);
  // Some earlier edits, so the content is more than one piece.
  for (int i = 0; i < 1000; ++i) {
    control->moveCaret(static_cast<std::uint64_t>(i) * 997 % control->contentSize(), Pane::Hex, 0, false);
    control->typeCharacter(QLatin1Char('7'));
  }
  std::vector<double> edit, undo;
  for (auto _ : state) {
    auto t0 = Clock::now();
    doOp(*control, op, place);
    auto t1 = Clock::now();
    control->undo();
    auto t2 = Clock::now();
    edit.push_back(seconds(t0, t1));
    undo.push_back(seconds(t1, t2));
    state.SetIterationTime(edit.back() + undo.back());
  }
  const std::string key = std::string(kOpNames[op]) + " " + kPlaceNames[place] + (big ? " 256MiB" : " 1MiB");
  medians[key] = median(edit);
  medians[key + " undo"] = median(undo);
  state.counters["edit_us"] = median(edit) * 1e6;
  state.counters["undo_us"] = median(undo) * 1e6;
}
BENCHMARK(BM_Edit)
    ->ArgsProduct({{Insert, Delete, Overwrite}, {Start, Middle, End}, {0, 1}})
    ->ArgNames({"op", "place", "big"})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// One full screenful rendered offscreen into an image.
void BM_Paint(benchmark::State& state) {
  const int where = static_cast<int>(state.range(0));  // 0 top, 1 middle, 2 end; 3: the 1 KiB file
  auto control = makeControl(where == 3 ? files.tiny : files.big);
  const std::uint64_t rows = control->rowCount();
  control->scrollToRow(where == 1 ? rows / 2 : where == 2 ? rows : 0);
  if (where == 1) control->moveCaret(control->contentSize() / 2, Pane::Hex, 0, false);
  control->selectRange(control->contentSize() / 2 - 40, control->contentSize() / 2 + 40);
  QImage image(control->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = Clock::now();
    control->viewport()->render(&image);
    auto t1 = Clock::now();
    times.push_back(seconds(t0, t1));
    state.SetIterationTime(times.back());
  }
  static const char* const names[] = {"paint top 256MiB", "paint middle 256MiB", "paint end 256MiB", "paint 1KiB"};
  medians[names[where]] = median(times);
}
BENCHMARK(BM_Paint)->DenseRange(0, 3)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// A 64 MiB paste into the middle of the 256 MiB file, and its undo.
void BM_Paste64MiB(benchmark::State& state) {
  auto control = makeControl(files.big);
  const QByteArray clip(static_cast<qsizetype>(64 * MiB), 'p');
  std::vector<double> paste, undo, base, warm;
  std::unique_ptr<unsigned char[]> warmTarget(new unsigned char[64 * MiB]);
  std::memset(warmTarget.get(), 0, 64 * MiB);
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      std::unique_ptr<unsigned char[]> fresh(new unsigned char[64 * MiB]);
      std::memcpy(fresh.get(), clip.constData(), 64 * MiB);
      benchmark::DoNotOptimize(fresh.get());
    }
    auto t1 = Clock::now();
    std::memcpy(warmTarget.get(), clip.constData(), 64 * MiB);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    control->moveCaret(control->contentSize() / 2, Pane::Hex, 0, false);
    const std::size_t stepsBefore = control->model().history().undoSteps();
    auto t3 = Clock::now();
    control->insertBytes(clip);
    auto t4 = Clock::now();
    if (control->model().history().undoSteps() != stepsBefore + 1 &&
        control->model().history().undoSteps() != 1) {
      state.SkipWithError("the paste is not one undo step");
      break;
    }
    control->undo();
    auto t5 = Clock::now();
    if (control->contentSize() != 256 * MiB) {
      state.SkipWithError("the undo did not take the paste out");
      break;
    }
    base.push_back(seconds(t0, t1));
    warm.push_back(seconds(t1, t2));
    paste.push_back(seconds(t3, t4));
    undo.push_back(seconds(t4, t5));
    state.SetIterationTime(paste.back() + undo.back());
  }
  medians["paste"] = median(paste);
  medians["paste undo"] = median(undo);
  medians["paste.baseline"] = median(base);
  medians["paste.warm"] = median(warm);
}
BENCHMARK(BM_Paste64MiB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Drops the file's pages from the page cache, so the next open meets a cold disk.
void dropCache(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// What a program that maps the file does before its first paint.
void mapPopulated(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  struct stat st;
  ::fstat(fd, &st);
  void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (p == MAP_FAILED) std::abort();
  benchmark::DoNotOptimize(static_cast<volatile const unsigned char*>(p)[st.st_size - 1]);
  ::munmap(p, static_cast<std::size_t>(st.st_size));
  ::close(fd);
}

void openAndPaint(HexEditorControl& c, QImage& image, const std::string& path) {
  c.LoadHexFile(path);
  c.viewport()->render(&image);
}

void BM_OpenToFirstPaint(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));  // 0: 1 MiB, 1: 1 GiB, 2: 5 GiB
  const std::string& path = which == 0 ? files.small : which == 1 ? files.gib1 : files.gib5;
  HexEditorControl control;
  control.resize(641, 409);
  control.show();
  QCoreApplication::processEvents();
  QImage image(control.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> ours, mapped, warmMapped, cold;
  for (auto _ : state) {
    if (which == 1 && mapped.size() < 3) {
      // Both sides from a cold page cache: that is the first open a user meets.
      // (Warm, the kernel maps a sparse file's cached zero pages in large
      // pieces, which says nothing of a real file; printed for reference.)
      dropCache(path);
      auto m0 = Clock::now();
      mapPopulated(path);
      auto m1 = Clock::now();
      mapPopulated(path);
      auto m2 = Clock::now();
      mapped.push_back(seconds(m0, m1));
      warmMapped.push_back(seconds(m1, m2));
      dropCache(path);
      auto c0 = Clock::now();
      openAndPaint(control, image, path);
      cold.push_back(seconds(c0, Clock::now()));
    }
    auto t0 = Clock::now();
    openAndPaint(control, image, path);
    auto t1 = Clock::now();
    ours.push_back(seconds(t0, t1));
    state.SetIterationTime(ours.back());
  }
  static const char* const names[] = {"open+paint 1MiB", "open+paint 1GiB", "open+paint 5GiB"};
  medians[names[which]] = median(ours);
  if (which == 1) {
    medians["open+paint 1GiB.mapped"] = median(mapped);
    medians["open+paint 1GiB.warmMapped"] = median(warmMapped);
    medians["open+paint 1GiB.cold"] = median(cold);
  }
}
BENCHMARK(BM_OpenToFirstPaint)->DenseRange(0, 2)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// One typed byte, its undo and one paint, at the end of the 5 GiB file.
void BM_EditAt5GiB(benchmark::State& state) {
  auto control = makeControl(files.gib5);
  const std::uint64_t size = control->contentSize();
  control->scrollToRow(control->rowCount());
  QImage image(control->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> edit, undo, paint;
  std::uint64_t i = 0;
  for (auto _ : state) {
    const std::uint64_t at = size - 1 - (i++ % 64) * 1031;
    control->moveCaret(at, Pane::Char, 0, false);
    auto t0 = Clock::now();
    control->typeCharacter(QLatin1Char('Q'));
    auto t1 = Clock::now();
    control->undo();
    auto t2 = Clock::now();
    control->viewport()->render(&image);
    auto t3 = Clock::now();
    edit.push_back(seconds(t0, t1));
    undo.push_back(seconds(t1, t2));
    paint.push_back(seconds(t2, t3));
    state.SetIterationTime(seconds(t0, t3));
  }
  medians["edit 5GiB"] = median(edit);
  medians["undo 5GiB"] = median(undo);
  medians["paint 5GiB"] = median(paint);
}
BENCHMARK(BM_EditAt5GiB)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The header save of the window and its reload of the view: the identity check,
// the nine places written, the view loaded again and painted.
void BM_HeaderSaveAndReload(benchmark::State& state) {
  const bool big = state.range(0) != 0;
  const std::string& path = big ? files.gib1 : files.mib1;
  auto control = makeControl(path);
  QImage image(control->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  const qh::header::MrpHeaderFields fields = qh::header::ReadHeaderFields(path);
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (control->fileChangeAt(path) != qh::os::FileChange::None) {
      state.SkipWithError("the file changed under the benchmark");
      break;
    }
    qh::header::WriteHeaderFields(path, fields);
    control->LoadHexFile(path);
    control->viewport()->render(&image);
    auto t1 = Clock::now();
    times.push_back(seconds(t0, t1));
    state.SetIterationTime(times.back());
  }
  medians[big ? "header save+reload 1GiB" : "header save+reload 1MiB"] = median(times);
}
BENCHMARK(BM_HeaderSaveAndReload)->DenseRange(0, 1)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Never shows a box: the benchmark measures the copy, not the progress box.
class SilentProgressUi : public qh::ui::ProgressUi {
  class Silent : public qh::ui::Progress {
    bool advance(std::uint64_t, std::uint64_t) override { return true; }
  };

 public:
  std::unique_ptr<qh::ui::Progress> begin(const std::string&) override { return std::make_unique<Silent>(); }
};

std::uint64_t peakResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  unsigned long long kib = 0;
  char line[256];
  while (f && std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "VmHWM: %llu kB", &kib) == 1) break;
  }
  if (f) std::fclose(f);
  return kib * 1024;
}

void resetPeakResident() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (f) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

std::uint64_t residentBytes();

// Copy of a 64 MiB selection of the 1 GiB file to the clipboard.
void BM_Copy64MiB(benchmark::State& state) {
  auto control = makeControl(files.gib1);
  SilentProgressUi silent;
  control->setProgressUi(&silent);
  const std::uint64_t start = 300 * MiB;
  control->selectRange(start, start + 64 * MiB - 1);
  std::unique_ptr<unsigned char[]> source(new unsigned char[64 * MiB]);
  std::memset(source.get(), 1, 64 * MiB);
  std::vector<double> copy, base;
  double memory = 0;
  for (auto _ : state) {
    QGuiApplication::clipboard()->clear();
    auto t0 = Clock::now();
    {
      std::unique_ptr<unsigned char[]> fresh(new unsigned char[64 * MiB]);
      std::memcpy(fresh.get(), source.get(), 64 * MiB);
      benchmark::DoNotOptimize(fresh.get());
    }
    auto t1 = Clock::now();
    const std::uint64_t before = residentBytes();
    resetPeakResident();
    auto t2 = Clock::now();
    control->copy();
    auto t3 = Clock::now();
    memory = std::max(memory, static_cast<double>(peakResidentBytes() - before));
    base.push_back(seconds(t0, t1));
    copy.push_back(seconds(t2, t3));
    state.SetIterationTime(copy.back());
  }
  QGuiApplication::clipboard()->clear();
  medians["copy 64MiB"] = median(copy);
  medians["copy 64MiB.baseline"] = median(base);
  medians["copy 64MiB.memory"] = memory;
}
BENCHMARK(BM_Copy64MiB)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------

std::uint64_t residentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  unsigned long long total = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%llu %llu", &total, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

void verdict(const char* what, double value, double baseline, const char* unit, double limit, const char* target) {
  std::printf("%-34s %10.3f %s   baseline %10.3f %s   target %-26s %s\n", what, value, unit, baseline, unit, target,
              value <= limit ? "met" : "MISSED");
}

void summary(std::uint64_t rssIncrease, std::uint64_t rss5GiB) {
  const double ms = 1e3;
  std::printf("\n==== hex control figures (medians) ====\n");
  verdict("load 256 MiB", medians["load"] * ms, medians["load.baseline"] * ms, "ms", medians["load.baseline"] * 1.2 * ms,
          "<= 1.2x plain read");
  for (const char* op : kOpNames) {
    for (const char* place : kPlaceNames) {
      for (const char* suffix : {"", " undo"}) {
        const std::string big = std::string(op) + " " + place + " 256MiB" + suffix;
        const std::string small = std::string(op) + " " + place + " 1MiB" + suffix;
        verdict(big.c_str(), medians[big] * 1e6, medians[small] * 1e6, "us", 1000.0, "<= 1000 us (baseline: 1 MiB)");
      }
    }
  }
  for (const char* where : {"paint top 256MiB", "paint middle 256MiB", "paint end 256MiB"}) {
    verdict(where, medians[where] * ms, medians["paint 1KiB"] * ms, "ms", 5.0, "<= 5 ms (baseline: 1 KiB)");
  }
  const double pasteBase = medians["paste.baseline"];
  verdict("paste 64 MiB", medians["paste"] * ms, pasteBase * ms, "ms", 2 * pasteBase * ms, "<= 2x memcpy to fresh");
  verdict("paste 64 MiB undo", medians["paste undo"] * ms, pasteBase * ms, "ms", 2 * pasteBase * ms,
          "<= 2x memcpy to fresh");
  std::printf("%-34s %10.3f ms   (memcpy into memory already touched)\n", "  64 MiB memcpy, warm target",
              medians["paste.warm"] * ms);
  verdict("resident after loading 256 MiB", static_cast<double>(rssIncrease) / MiB, 256.0, "MiB", 256.0 + 64.0,
          "<= file size + 64 MiB");

  std::printf("\n---- the loaded file read on demand ----\n");
  const double mapped = medians["open+paint 1GiB.mapped"];
  verdict("open+paint 1 GiB (sparse), cold", medians["open+paint 1GiB.cold"] * ms, mapped * ms, "ms",
          0.05 * mapped * ms, "<= 0.05x mmap MAP_POPULATE, cold");
  std::printf("%-34s %10.3f ms   (warm page cache; mmap MAP_POPULATE warm: %.3f ms)\n", "  open+paint 1 GiB, warm",
              medians["open+paint 1GiB"] * ms, medians["open+paint 1GiB.warmMapped"] * ms);
  const double mib = medians["open+paint 1MiB"];
  verdict("open+paint 5 GiB (sparse)", medians["open+paint 5GiB"] * ms, mib * ms, "ms", 2 * mib * ms,
          "<= 2x the same on 1 MiB");
  verdict("resident after opening 5 GiB", static_cast<double>(rss5GiB) / MiB, 0.0, "MiB", 64.0,
          "<= 64 MiB over empty start");
  verdict("one-byte edit at 5 GiB", medians["edit 5GiB"] * 1e6, 0.0, "us", 1000.0, "<= 1000 us");
  verdict("its undo at 5 GiB", medians["undo 5GiB"] * 1e6, 0.0, "us", 1000.0, "<= 1000 us");
  verdict("one paint at 5 GiB", medians["paint 5GiB"] * ms, 0.0, "ms", 5.0, "<= 5 ms");
  const double headerSmall = medians["header save+reload 1MiB"];
  verdict("header save+reload 1 GiB", medians["header save+reload 1GiB"] * ms, headerSmall * ms, "ms",
          2 * headerSmall * ms, "<= 2x the same on 1 MiB");
  const double copyBase = medians["copy 64MiB.baseline"];
  verdict("copy 64 MiB selection", medians["copy 64MiB"] * ms, copyBase * ms, "ms", 3 * copyBase * ms,
          "<= 3x memcpy to fresh");
  verdict("copy 64 MiB: memory taken", medians["copy 64MiB.memory"] / MiB, 64.0, "MiB", 4 * 64.0,
          "<= 4x the selection");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  char folder[] = "/tmp/quillhaven-bench-hex-XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  files.folder = folder;
  files.big = files.folder + "/big.bin";
  files.small = files.folder + "/small.bin";
  files.tiny = files.folder + "/tiny.bin";
  writePatternFile(files.big, 256 * MiB);
  writePatternFile(files.small, 1 * MiB);
  writePatternFile(files.tiny, 1024);
  files.gib1 = files.folder + "/sparse-1g.mrp";
  files.gib5 = files.folder + "/sparse-5g.mrp";
  files.mib1 = files.folder + "/sparse-1m.mrp";
  qh::bench::writeSparsePackage(files.gib1, 1024 * MiB, /*signed_=*/false);
  qh::bench::writeSparsePackage(files.gib5, 5 * 1024 * MiB, /*signed_=*/false);
  qh::bench::writeSparsePackage(files.mib1, MiB, /*signed_=*/false);

  // Memory first, while the process is still lean.
  std::uint64_t rss5GiB = 0;
  {
    HexEditorControl control;
    control.resize(641, 409);
    control.show();
    QCoreApplication::processEvents();
    const std::uint64_t before = residentBytes();
    control.LoadHexFile(files.gib5);
    control.scrollToRow(control.rowCount());
    QCoreApplication::processEvents();
    control.viewport()->repaint();
    rss5GiB = residentBytes() - before;
  }
  std::uint64_t rssIncrease = 0;
  {
    const std::uint64_t before = residentBytes();
    HexEditorControl control;
    control.resize(641, 409);
    control.show();
    QCoreApplication::processEvents();
    control.LoadHexFile(files.big);
    QCoreApplication::processEvents();
    rssIncrease = residentBytes() - before;
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  summary(rssIncrease, rss5GiB);

  std::remove(files.big.c_str());
  std::remove(files.small.c_str());
  std::remove(files.tiny.c_str());
  std::remove(files.gib1.c_str());
  std::remove(files.gib5.c_str());
  std::remove(files.mib1.c_str());
  ::rmdir(folder);
  return 0;
}
