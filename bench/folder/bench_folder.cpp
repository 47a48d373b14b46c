// The folder window over 10,000 packages the size of real ones, on the fake
// face (the behaviour and its threads, no toolkit), beside quillhaven-cli over
// the same files in the same run, batched as xargs would (2,500 a run):
// - the table with every value in it (and the first screen of rows asked for)
//   against `quillhaven-cli show --json`; target: within 2x;
// - resident memory with every row's values, checksum state and problems,
//   against the empty window, in a child process of its own; target: at most
//   100 MiB more;
// - 制作人 set on every row with 设置字段... and 保存 against
//   `quillhaven-cli set --author`; target: within 2x, and every checksum that
//   was valid is valid after it.
// Times are wall clock, the fastest of the rounds: the form's work is spread
// over threads, as the user waits for it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/realistic_packages.h"
#include "bench/support/run_quietly.h"
#include "faces/fake/fake_folder.h"
#include "package/byte_source.h"
#include "package/package_crc.h"
#include "platform/os/header_file.h"

namespace {

using qh::bench::runQuietly;

constexpr int kFiles = 10000;
constexpr int kBatch = 2500;
constexpr int kScreenRows = 40;
constexpr double kTimeTarget = 2.0;
constexpr double kMemoryTargetMiB = 100.0;
const char* const kAuthor = "Bench 作者";

std::map<std::string, double> gSeconds;
double gMemoryMiB = -1;

const qh::bench::RealisticPackages& packages() {
  static const qh::bench::RealisticPackages made(kFiles);
  return made;
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void keepFastest(const std::string& name, double seconds) {
  auto [at, added] = gSeconds.emplace(name, seconds);
  if (!added) at->second = std::min(at->second, seconds);
}

bool cliOverAll(const std::vector<std::string>& command, const std::vector<std::string>& files) {
  bool ok = true;
  for (std::size_t first = 0; first < files.size(); first += kBatch) {
    std::vector<std::string> args = {QH_CLI_PATH};
    args.insert(args.end(), command.begin(), command.end());
    const std::size_t last = std::min(files.size(), first + kBatch);
    args.insert(args.end(), files.begin() + static_cast<long>(first), files.begin() + static_cast<long>(last));
    ok &= runQuietly(std::move(args)) == 0;
  }
  return ok;
}

// A copy of the package folder that a save may change.
class FolderCopy {
 public:
  FolderCopy() {
    for (std::size_t i = 0; i < packages().paths().size(); ++i) {
      const std::string path = dir_.file("c" + std::to_string(i) + ".mrp");
      qh::test::writeFile(path, qh::test::readFile(packages().paths()[i]));
      paths_.push_back(path);
    }
  }
  const std::string& folder() const { return dir_.path(); }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  qh::test::TempDir dir_;
  std::vector<std::string> paths_;
};

bool crcValid(const std::string& path) {
  qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly);
  qh::package::FileSource source(file);
  return qh::package::storedCrc(source) == qh::package::computeCrc(source);
}

std::vector<bool> crcValidity(const std::vector<std::string>& paths) {
  std::vector<bool> valid;
  for (const std::string& path : paths) valid.push_back(crcValid(path));
  return valid;
}

// What a user sees first: the rows of one screen, every column.
void readFirstScreen(qh::test::FakeFolderForm& window) {
  auto& table = window.fake.PackageTable;
  const std::size_t rows = std::min<std::size_t>(table.rowCount(), kScreenRows);
  for (std::size_t row = 0; row < rows; ++row) {
    for (int column = 0; column < 12; ++column) benchmark::DoNotOptimize(table.cell(row, column));
  }
}

void BM_CliShowJson(benchmark::State& state) {
  for (auto _ : state) {
    const double start = now();
    if (!cliOverAll({"show", "--json"}, packages().paths())) state.SkipWithError("quillhaven-cli show failed");
    keepFastest("cli show", now() - start);
  }
}

void BM_TableValues(benchmark::State& state) {
  for (auto _ : state) {
    auto window = std::make_unique<qh::test::FakeFolderForm>();
    const double start = now();
    window->form.ShowFolder(packages().folder());
    if (!window->waitForValues()) state.SkipWithError("the values did not arrive");
    readFirstScreen(*window);
    keepFastest("table values", now() - start);
    if (window->fake.PackageTable.rowCount() != static_cast<std::size_t>(kFiles)) state.SkipWithError("rows missing");
    state.PauseTiming();
    window.reset();  // stops the checks still running
    state.ResumeTiming();
  }
}

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// In a child of its own, so that nothing the other benchmarks left counts.
void BM_TableMemory(benchmark::State& state) {
  for (auto _ : state) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) state.SkipWithError("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      auto window = std::make_unique<qh::test::FakeFolderForm>();
      const std::size_t empty = residentBytes();
      window->form.ShowFolder(packages().folder());
      const bool done = window->waitForValues() && window->waitForChecks();
      readFirstScreen(*window);
      const double mib = done ? static_cast<double>(residentBytes() - empty) / (1 << 20) : -1;
      (void)!::write(pipeEnds[1], &mib, sizeof mib);
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    double mib = -1;
    (void)!::read(pipeEnds[0], &mib, sizeof mib);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (mib < 0) state.SkipWithError("the table did not fill");
    gMemoryMiB = std::max(gMemoryMiB, mib);
  }
}

void BM_CliSetAuthor(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FolderCopy copy;
    const std::vector<bool> before = crcValidity(copy.paths());
    state.ResumeTiming();
    const double start = now();
    if (!cliOverAll({"set", "--author", kAuthor}, copy.paths())) state.SkipWithError("quillhaven-cli set failed");
    keepFastest("cli set", now() - start);
    benchmark::DoNotOptimize(before);
  }
}

void BM_TableSetAuthorAndSave(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FolderCopy copy;
    const std::vector<bool> before = crcValidity(copy.paths());
    auto window = std::make_unique<qh::test::FakeFolderForm>();
    window->form.ShowFolder(copy.folder());
    if (!window->waitForValues() || !window->waitForChecks()) state.SkipWithError("the table did not fill");
    std::vector<std::size_t> all(window->fake.PackageTable.rowCount());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    state.ResumeTiming();

    const double start = now();
    window->fake.PackageTable.setSelectedRows(all);
    window->dialogs.textAnswers.push_back(qh::ui::TextAnswer{kAuthor, 5});  // 制作人
    window->form.SetFieldButtonClick();
    window->form.SaveButtonClick();
    window->desktop.runPostedTasksUntil([&] { return !window->form.hasUnsavedEdits(); });
    keepFastest("table set and save", now() - start);

    state.PauseTiming();
    if (window->form.hasUnsavedEdits() || !window->dialogs.errors.empty()) state.SkipWithError("the save did not end");
    const std::vector<bool> after = crcValidity(copy.paths());
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i] && !after[i]) {
        state.SkipWithError("a valid checksum became stale");
        break;
      }
    }
    window.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_TableMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliShowJson)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableValues)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliSetAuthor)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableSetAuthorAndSave)->Iterations(3)->Unit(benchmark::kMillisecond);

void printVerdict(const char* what, double value, double target, const char* unit) {
  std::printf("%-58s %8.2f%s (target <= %.1f%s) %s\n", what, value, unit, target, unit,
              value >= 0 && value <= target ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  packages();  // made before any timing
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nFolder window over %d packages, fastest round (wall clock):\n", kFiles);
  for (const auto& [name, seconds] : gSeconds) std::printf("  %-24s %8.3f s\n", name.c_str(), seconds);
  if (gSeconds.count("cli show") && gSeconds.count("table values")) {
    printVerdict("table with its values / quillhaven-cli show --json", gSeconds["table values"] / gSeconds["cli show"],
                 kTimeTarget, "x");
  }
  if (gSeconds.count("cli set") && gSeconds.count("table set and save")) {
    printVerdict("制作人 on all and 保存 / quillhaven-cli set --author", gSeconds["table set and save"] / gSeconds["cli set"],
                 kTimeTarget, "x");
  }
  if (gMemoryMiB >= 0) printVerdict("resident memory above the empty window", gMemoryMiB, kMemoryTargetMiB, " MiB");
  return 0;
}
