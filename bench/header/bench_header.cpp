// ReadHeader and WriteHeader on a warm file, beside the bare calls they need:
// open, seven preads (or nine pwrites), close. The target is to stay within
// 1.5 times the bare calls.
//
// The machine is shared, so besides the plain runs there is a paired run per
// direction: it alternates short batches of library and bare calls and keeps
// the fastest batch of each, which leaves out time lost to other processes.
// Its ratio is printed after the runs.
#include "header/conversions.h"
#include "header/header_access.h"

#include "tests/support/test_files.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Members that preparedWrites() passes to parseInt32 have to be decimal text here. In displayName
// the space after \xC4 ends the hex escape; a "D" directly after it would be taken as one more hex
// digit.
qh::header::MrpHeaderFields sampleFields() {
  qh::header::MrpHeaderFields f;
  f.displayName = "\xD6\xD0\xCE\xC4 Display";
  f.internalName = "game.mrp";
  f.code = "CODE-0001";
  f.appId = "203103";
  f.version = "258";
  f.author = "Author";
  f.description = "First line\r\nSecond line";
  return f;
}

// A 256-byte header in a temporary folder, removed at exit.
class WarmFile {
 public:
  WarmFile() : path_(dir_.file("warm.mrp")) {
    // The file gets its full length before any benchmark touches it. The furthest bare read ends
    // at 128 + 62 = 190, so all seven fit within the 256 bytes and none comes back short.
    qh::test::writeFile(path_, std::string(256, '\0'));
    qh::header::WriteHeaderFields(path_, sampleFields());
  }
  const std::string& path() const { return path_; }

 private:
  // Declared before path_ because members are initialised in this order and path_ is built from
  // dir_.
  qh::test::TempDir dir_;
  std::string path_;
};

// Built on the first call and then shared by all benchmarks here. Library and bare writes both
// store the values of sampleFields(), so the order or choice of benchmarks does not change what
// later reads find.
const WarmFile& warmFile() {
  static const WarmFile file;
  return file;
}

// --- the four operations measured ---

void readWithLibrary(const std::string& path, qh::header::MrpHeaderFields& fields) {
  qh::header::ReadHeader(path, [&](qh::header::Member m, const std::string& v) { fields[m] = v; });
  benchmark::DoNotOptimize(fields);
}

bool readBare(const std::string& path) {
  // Pairs of offset and width. The widest is 62 bytes, so each fits the 64-byte buffer; a wider
  // entry needs a larger buffer too.
  static constexpr std::array<std::pair<off_t, std::size_t>, 7> kReads = {
      {{28, 22}, {16, 12}, {52, 16}, {68, 4}, {72, 4}, {88, 38}, {128, 62}}};
  char buffer[64];
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  bool ok = fd >= 0;
  for (const auto& [offset, width] : kReads) {
    // pread takes its own offset, so no seeks are added to the count of calls. &= does not
    // short-circuit: all seven calls are made even after one fails, and a failed open also ends in
    // false.
    ok &= ::pread(fd, buffer, width, offset) == static_cast<ssize_t>(width);
    benchmark::DoNotOptimize(buffer);
  }
  ::close(fd);
  return ok;
}

void writeWithLibrary(const std::string& path, const qh::header::MrpHeaderFields& fields) {
  qh::header::WriteHeaderFields(path, fields);
}

// The nine places as the library writes them for sampleFields(), ready to go.
struct PreparedWrite {
  off_t offset;
  std::string bytes;
};

// Does the text and number conversions ahead of the timed loops, so the bare side pays for system
// calls alone while the library side pays for its conversions as well.
std::vector<PreparedWrite> preparedWrites() {
  const qh::header::MrpHeaderFields f = sampleFields();
  std::vector<PreparedWrite> writes;
  for (std::size_t index : qh::header::kWriteOrder) {
    const qh::header::HeaderPlace& place = qh::header::kHeaderPlaces[index];
    const std::string& value = f[place.member];
    std::string bytes;
    switch (place.kind) {
      case qh::header::PlaceKind::Text: bytes = qh::header::fieldFromText(value, place.width); break;
      case qh::header::PlaceKind::Number: bytes = qh::header::littleEndianFromInt32(qh::header::parseInt32(value)); break;
      // The same number with its bytes reversed: for 258 (0x00000102) the plain place holds 02 01
      // 00 00 and the mirror 00 00 01 02. The swap is done on the unsigned type, hence the casts
      // there and back.
      case qh::header::PlaceKind::NumberMirror:
        bytes = qh::header::littleEndianFromInt32(
            static_cast<std::int32_t>(qh::header::SwapBytes32(static_cast<std::uint32_t>(qh::header::parseInt32(value)))));
        break;
    }
    writes.push_back({static_cast<off_t>(place.offset), bytes});
  }
  return writes;
}

bool writeBare(const std::string& path, const std::vector<PreparedWrite>& writes) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  bool ok = fd >= 0;
  for (const PreparedWrite& w : writes) {
    // The length comes from the prepared bytes, so a partial write counts as a failure. Nothing is
    // flushed to disk, so the time is that of the calls and not of the device.
    ok &= ::pwrite(fd, w.bytes.data(), w.bytes.size(), w.offset) == static_cast<ssize_t>(w.bytes.size());
  }
  ::close(fd);
  return ok;
}

// --- plain runs ---

void BM_ReadHeader(benchmark::State& state) {
  qh::header::MrpHeaderFields fields;
  for (auto _ : state) readWithLibrary(warmFile().path(), fields);
}
BENCHMARK(BM_ReadHeader);

void BM_BareReadCalls(benchmark::State& state) {
  for (auto _ : state) {
    if (!readBare(warmFile().path())) state.SkipWithError("short read");
  }
}
BENCHMARK(BM_BareReadCalls);

void BM_WriteHeader(benchmark::State& state) {
  const qh::header::MrpHeaderFields fields = sampleFields();
  for (auto _ : state) writeWithLibrary(warmFile().path(), fields);
}
BENCHMARK(BM_WriteHeader);

void BM_BareWriteCalls(benchmark::State& state) {
  const std::vector<PreparedWrite> writes = preparedWrites();
  for (auto _ : state) {
    if (!writeBare(warmFile().path(), writes)) state.SkipWithError("short write");
  }
}
BENCHMARK(BM_BareWriteCalls);

// --- paired runs ---

constexpr int kBatch = 32;

// Each iteration times one batch of library calls and then one of bare calls, so both sides meet
// much the same machine load. With 400 iterations that makes 12,800 calls a side.
template <typename Library, typename Bare>
void pairedRun(benchmark::State& state, Library library, Bare bare) {
  using Clock = std::chrono::steady_clock;
  // Larger than any real time, so the first batch always replaces it.
  double bestLibrary = 1e300;
  double bestBare = 1e300;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) library();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) bare();
    const auto t2 = Clock::now();
    // Divided by the batch size to give time per call: a batch of 64,000 ns counts as 2,000 ns.
    bestLibrary = std::min(bestLibrary, std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch);
    bestBare = std::min(bestBare, std::chrono::duration<double, std::nano>(t2 - t1).count() / kBatch);
  }
  state.counters["library_ns"] = bestLibrary;
  state.counters["bare_ns"] = bestBare;
  // The two minima may come from different iterations, so this is not the best ratio of any single
  // pair.
  state.counters["ratio"] = bestLibrary / bestBare;
}

void BM_ReadHeaderPaired(benchmark::State& state) {
  qh::header::MrpHeaderFields fields;
  pairedRun(state, [&] { readWithLibrary(warmFile().path(), fields); }, [] { readBare(warmFile().path()); });
}
BENCHMARK(BM_ReadHeaderPaired)->Iterations(400);

void BM_WriteHeaderPaired(benchmark::State& state) {
  const qh::header::MrpHeaderFields fields = sampleFields();
  const std::vector<PreparedWrite> writes = preparedWrites();
  pairedRun(state, [&] { writeWithLibrary(warmFile().path(), fields); }, [&] { writeBare(warmFile().path(), writes); });
}
BENCHMARK(BM_WriteHeaderPaired)->Iterations(400);

// Prints as usual and keeps the paired runs' ratios for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter does.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto ratio = run.counters.find("ratio");
      // Keyed by the bare function name, because the full run name also carries the
      // "/iterations:400" suffix and would not match what main() asks for. Plain runs have no
      // "ratio" counter and are passed over.
      if (!run.error_occurred && ratio != run.counters.end()) ratios_[run.run_name.function_name] = ratio->second;
    }
    // The base class does the printing; without this call the usual result table would be lost.
    ConsoleReporter::ReportRuns(runs);
  }

  void printSummary(const char* label, const std::string& paired) const {
    auto it = ratios_.find(paired);
    // A paired run left out by a benchmark filter, or one that failed, has no entry and prints no
    // verdict.
    if (it == ratios_.end()) return;
    std::printf("%s: %.2fx the bare calls (target: within 1.5x): %s\n", label, it->second.value,
                it->second.value <= 1.5 ? "met" : "MISSED");
  }

 private:
  std::map<std::string, benchmark::Counter> ratios_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken the library's own flags out of argv, so whatever remains is a
  // mistake and ends the program before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);
  // The second argument must equal the name of the registered function; after a rename the summary
  // line would vanish without an error.
  reporter.printSummary("ReadHeader", "BM_ReadHeaderPaired");
  reporter.printSummary("WriteHeader", "BM_WriteHeaderPaired");
  benchmark::Shutdown();
  return 0;
}
