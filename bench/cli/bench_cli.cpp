// quillhaven-cli over 10,000 small packages (check also over 10,000 of real
// sizes beside a plain Python script with zlib), each command beside the bare system
// calls it needs (open, reads or writes, close) done in this binary; check --quick
// beside open, read and zlib's CRC-32; check of a 100 MiB package beside reading
// it, its CRC-32 and inflating its entries; check --quick of a 1 GiB package
// beside cat of it, and the cost of the read buffer's alignment.
//
// The program runs the way xargs would batch it: 2,500 files per run, output to
// /dev/null. Each round runs the command over all files and then the bare calls
// over the same files, and keeps the fastest round of each: fifteen rounds, as
// on a shared machine five left the figures a tenth apart from run to run. Time is CPU time (the
// children's user and system time against this thread's): on a machine shared by
// several builds a new process waits for a processor most of its wall time, which
// says nothing about the program. Wall-clock ratios are shown beside them.
#include "bench/support/realistic_packages.h"
#include "bench/support/run_quietly.h"
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using qh::bench::runQuietly;

constexpr int kFiles = 10000;
constexpr int kBatch = 2500;
constexpr int kRounds = 15;
constexpr std::size_t kLargeSize = 100u << 20;
constexpr std::size_t kHugeSize = 1u << 30;

// BM_ReadAlignment's figures, for the summary: CPU seconds per page offset.
std::map<std::size_t, double> gAlignment;

// 10,000 packages of about 600 bytes (two gzip entries, as small real ones have),
// each a little different.
class SmallPackages {
 public:
  SmallPackages() {
    for (int i = 0; i < kFiles; ++i) {
      std::string image = qh::test::buildPackage({{"start.mr", "code " + std::to_string(i) + std::string(200, 'c')},
                                                  {"logo.bmp", "BM" + std::string(64, static_cast<char>(i))}})
                              .image;
      qh::test::putLe32(image, 68, static_cast<std::uint32_t>(i));
      qh::test::putBe32(image, 192, static_cast<std::uint32_t>(i));
      qh::test::storeCrc(image);
      const std::string path = dir_.file("p" + std::to_string(i) + ".mrp");
      qh::test::writeFile(path, image);
      paths_.push_back(path);
    }
  }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  qh::test::TempDir dir_;
  std::vector<std::string> paths_;
};

const SmallPackages& smallPackages() {
  static const SmallPackages packages;
  return packages;
}

const qh::bench::RealisticPackages& realisticPackages() {
  static const qh::bench::RealisticPackages packages(kFiles);
  return packages;
}

// One package of 100 MiB: a few small gzip entries and one large stored entry
// (already-compressed media, as large packages carry), so the work is the
// checksum over every byte.
class LargePackage {
 public:
  explicit LargePackage(std::size_t size) {
    std::string media(size - 4096, '\0');
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i + 8 <= media.size(); i += 8) {
      const std::uint64_t v = random();
      std::memcpy(&media[i], &v, 8);
    }
    std::string image = qh::test::buildPackage({{"start.mr", std::string(2000, 's')},
                                                {"logo.bmp", std::string(500, 'l')},
                                                {"media.bin", media, false}})
                            .image;
    path_ = dir_.file("large.mrp");
    qh::test::writeFile(path_, image);
  }
  const std::string& path() const { return path_; }

 private:
  qh::test::TempDir dir_;
  std::string path_;
};

const LargePackage& largePackage() {
  static const LargePackage package(kLargeSize);
  return package;
}

const LargePackage& hugePackage() {
  static const LargePackage package(kHugeSize);
  return package;
}

// CPU seconds used by children that ended so far.
double childrenCpu() {
  struct rusage usage {};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpu() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int runCli(const std::vector<std::string>& command, const std::vector<std::string>& files, std::size_t first,
           std::size_t last) {
  std::vector<std::string> args = {QH_CLI_PATH};
  args.insert(args.end(), command.begin(), command.end());
  args.insert(args.end(), files.begin() + static_cast<long>(first), files.begin() + static_cast<long>(last));
  return runQuietly(std::move(args));
}

bool runCliOverAll(const std::vector<std::string>& command, const std::vector<std::string>& files) {
  bool ok = true;
  for (std::size_t first = 0; first < files.size(); first += kBatch) {
    ok &= runCli(command, files, first, std::min(files.size(), first + kBatch)) == 0;
  }
  return ok;
}

// --- the bare calls ---
//
// Two sets: the plain open, read or write, close; and the same with the two calls
// every command also needs, the file-type check (fstat, so that a FIFO is refused
// instead of waited on) and the advisory lock (flock), which the commands must take.

char gBuffer[1 << 16];
bool gWithLockAndCheck = true;

int bareOpen(const std::string& path, int flags, int lock) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0 || !gWithLockAndCheck) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, lock) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool bareRead(const std::string& path, std::size_t bytes) {
  const int fd = bareOpen(path, O_RDONLY, LOCK_SH);
  if (fd < 0) return false;
  const bool ok = ::pread(fd, gBuffer, bytes, 0) > 0;
  ::close(fd);
  return ok;
}

bool bareReadWhole(const std::string& path) {
  const int fd = bareOpen(path, O_RDONLY, LOCK_SH);
  if (fd < 0) return false;
  const bool ok = ::pread(fd, gBuffer, sizeof gBuffer, 0) > 0;
  ::close(fd);
  return ok;
}

bool bareWriteAuthor(const std::string& path) {
  const int fd = bareOpen(path, O_RDWR, LOCK_EX);
  if (fd < 0) return false;
  char field[38] = {'X'};
  const bool ok = ::pwrite(fd, field, sizeof field, 88) == static_cast<ssize_t>(sizeof field);
  ::close(fd);
  return ok;
}

bool bareOverAll(const std::function<bool(const std::string&)>& bare) {
  bool ok = true;
  for (const std::string& path : smallPackages().paths()) ok &= bare(path);
  return ok;
}

// Reads the whole file in pieces and takes zlib's CRC-32 of it.
bool bareReadAndCrc(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  static std::vector<char> piece(1 << 20);
  uLong crc = crc32(0L, Z_NULL, 0);
  for (;;) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n <= 0) break;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(n));
  }
  ::close(fd);
  benchmark::DoNotOptimize(crc);
  return true;
}

// Opens, reads the whole file and takes zlib's CRC-32 of it: what check --quick
// needs of a small package at the least (with or without the lock and the check).
bool bareReadWholeAndCrc(const std::string& path) {
  const int fd = bareOpen(path, O_RDONLY, LOCK_SH);
  if (fd < 0) return false;
  const ssize_t n = ::pread(fd, gBuffer, sizeof gBuffer, 0);
  ::close(fd);
  if (n <= 0) return false;
  benchmark::DoNotOptimize(crc32(0L, reinterpret_cast<const Bytef*>(gBuffer), static_cast<uInt>(n)));
  return true;
}

// zlib's inflation of every gzip entry of the large package, as a plain program
// would do it after reading the file.
bool bareInflateEntries(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  static std::string image;
  image.resize(1 << 16);
  const ssize_t n = ::pread(fd, image.data(), image.size(), 0);
  ::close(fd);
  if (n < 240) return false;
  // The built package's small gzip entries lie in its first 64 KiB.
  static std::vector<unsigned char> out(1 << 20);
  for (std::size_t at = 240; at + 3 < static_cast<std::size_t>(n); ++at) {
    if (std::memcmp(&image[at], "\x1F\x8B\x08", 3) != 0) continue;
    z_stream zs{};
    inflateInit2(&zs, 16 + MAX_WBITS);
    zs.next_in = reinterpret_cast<Bytef*>(&image[at]);
    zs.avail_in = static_cast<uInt>(static_cast<std::size_t>(n) - at);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
  }
  return true;
}

// cat of the file to /dev/null: the bare read of a whole file, as a user would time it.
bool catToNull(const std::string& path) { return runQuietly({"/bin/cat", "--", path}) == 0; }

// Seconds of CPU time for reading the whole file with 1 MiB preads into a buffer
// that starts `pageOffset` bytes past a page boundary (16: where a std::vector's
// large storage starts).
double readAtPageOffset(const std::string& path, std::size_t pageOffset) {
  static char* const memory = static_cast<char*>(::operator new((2u << 20) + 4096, std::align_val_t{4096}));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const double c0 = threadCpu();
  off_t at = 0;
  for (ssize_t n; (n = ::pread(fd, memory + pageOffset, 1u << 20, at)) > 0;) at += n;
  const double c1 = threadCpu();
  ::close(fd);
  return c1 - c0;
}

// Runs `program` with `leading` and the files in batches, as for the command,
// standard output appended to `out` (or thrown away).
bool runOverAll(const std::vector<std::string>& leading, const std::vector<std::string>& files, const char* out) {
  bool ok = true;
  for (std::size_t first = 0; first < files.size(); first += kBatch) {
    std::vector<std::string> args = leading;
    args.insert(args.end(), files.begin() + static_cast<long>(first),
                files.begin() + static_cast<long>(std::min(files.size(), first + kBatch)));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out ? out : "/dev/null", out ? O_WRONLY | O_APPEND | O_CREAT : O_WRONLY,
                                     0600);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ok &= WIFEXITED(status) && WEXITSTATUS(status) <= 1;  // 1: a problem was found
  }
  return ok;
}

// The files each checker's report calls not ok.
std::vector<std::string> notOk(const std::string& report, const char* mark) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while ((at = report.find(mark, at)) != std::string::npos) {
    const std::size_t start = report.rfind('\n', at);
    names.push_back(report.substr(start == std::string::npos ? 0 : start + 1, at - (start == std::string::npos ? 0 : start + 1)));
    at += std::strlen(mark);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// --- paired rounds ---

// Where the bare calls run: in this thread, or in children as the command does
// (cat, the Python script), whose CPU time then counts as the children's.
enum class BareIn { thisThread, children };

// Each round runs the command and then the bare calls (in this thread also
// without the lock and the file-type check), and keeps the best of each.
template <typename Command, typename Bare>
void pairedRounds(benchmark::State& state, Command command, Bare bare, double files,
                  BareIn where = BareIn::thisThread) {
  using Clock = std::chrono::steady_clock;
  const auto bareCpu = [where] { return where == BareIn::children ? childrenCpu() : threadCpu(); };
  double bestCommand = 1e300, bestBare = 1e300, bestCommandWall = 1e300, bestBareWall = 1e300, bestPlain = 1e300;
  for (auto _ : state) {
    const double c0 = childrenCpu();
    const auto t0 = Clock::now();
    if (!command()) state.SkipWithError("quillhaven-cli failed");
    const auto t1 = Clock::now();
    const double c1 = childrenCpu();
    const double b0 = bareCpu();
    if (!bare()) state.SkipWithError("the bare calls failed");
    const double b1 = bareCpu();
    const auto t2 = Clock::now();
    double plain = b1 - b0;
    if (where == BareIn::thisThread) {
      gWithLockAndCheck = false;
      const double p0 = threadCpu();
      if (!bare()) state.SkipWithError("the bare calls failed");
      plain = threadCpu() - p0;
      gWithLockAndCheck = true;
    }
    bestPlain = std::min(bestPlain, plain * 1e6);
    bestCommand = std::min(bestCommand, (c1 - c0) * 1e6);
    bestBare = std::min(bestBare, (b1 - b0) * 1e6);
    bestCommandWall = std::min(bestCommandWall, std::chrono::duration<double, std::micro>(t1 - t0).count());
    bestBareWall = std::min(bestBareWall, std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  state.counters["cli_cpu_us_per_file"] = bestCommand / files;
  state.counters["bare_cpu_us_per_file"] = bestBare / files;
  state.counters["ratio"] = bestCommand / bestBare;
  state.counters["wall_ratio"] = bestCommandWall / bestBareWall;
  state.counters["plain_ratio"] = bestCommand / bestPlain;
}

bool gSameProblems = false;
std::size_t gProblemFiles = 0;

// check over 10,000 packages of real sizes against the plain Python script with
// zlib doing the same (bench/cli/check_packages.py), each in children, best round.
void BM_CheckAgainstPython(benchmark::State& state) {
  const auto& packages = realisticPackages();
  const std::vector<std::string> python = {"python3", QH_CHECK_SCRIPT};
  const std::vector<std::string> cli = {QH_CLI_PATH, "check"};
  // One round with the reports kept: both must find the same files at fault.
  const std::string cliOut = packages.folder() + "/cli.txt", pythonOut = packages.folder() + "/python.txt";
  if (!runOverAll(cli, packages.paths(), cliOut.c_str()) || !runOverAll(python, packages.paths(), pythonOut.c_str())) {
    state.SkipWithError("a checker failed to run (is python3 there?)");
    for (auto _ : state) {
    }
    return;
  }
  const std::vector<std::string> cliFaults = notOk(qh::test::readFile(cliOut), ": NOT ok");
  gSameProblems = cliFaults == notOk(qh::test::readFile(pythonOut), ": NOT ok");
  gProblemFiles = cliFaults.size();
  pairedRounds(state, [&] { return runOverAll(cli, packages.paths(), nullptr); },
               [&] { return runOverAll(python, packages.paths(), nullptr); }, kFiles, BareIn::children);
}
BENCHMARK(BM_CheckAgainstPython)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ShowJson(benchmark::State& state) {
  const auto& files = smallPackages().paths();
  pairedRounds(state, [&] { return runCliOverAll({"show", "--json"}, files); },
               [] { return bareOverAll([](const std::string& p) { return bareRead(p, 190); }); }, kFiles);
}
BENCHMARK(BM_ShowJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRounds);

void BM_Check(benchmark::State& state) {
  const auto& files = smallPackages().paths();
  pairedRounds(state, [&] { return runCliOverAll({"check"}, files); }, [] { return bareOverAll(bareReadWhole); },
               kFiles);
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRounds);

void BM_CheckQuick(benchmark::State& state) {
  const auto& files = smallPackages().paths();
  pairedRounds(state, [&] { return runCliOverAll({"check", "--quick"}, files); },
               [] { return bareOverAll(bareReadWholeAndCrc); }, kFiles);
}
BENCHMARK(BM_CheckQuick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRounds);

void BM_List(benchmark::State& state) {
  const auto& files = smallPackages().paths();
  pairedRounds(state, [&] { return runCliOverAll({"list"}, files); }, [] { return bareOverAll(bareReadWhole); },
               kFiles);
}
BENCHMARK(BM_List)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRounds);

void BM_SetAuthor(benchmark::State& state) {
  const auto& files = smallPackages().paths();
  pairedRounds(state, [&] { return runCliOverAll({"set", "--author", "X"}, files); },
               [] { return bareOverAll(bareWriteAuthor); }, kFiles);
}
BENCHMARK(BM_SetAuthor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRounds);

void BM_CheckLarge(benchmark::State& state) {
  const std::vector<std::string> file = {largePackage().path()};
  pairedRounds(state, [&] { return runCliOverAll({"check"}, file); },
               [&] { return bareReadAndCrc(file.front()) && bareInflateEntries(file.front()); }, 1);
}
BENCHMARK(BM_CheckLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// The bare calls are cat's, in a child like the command.
void BM_CheckQuickHuge(benchmark::State& state) {
  const std::vector<std::string> file = {hugePackage().path()};
  catToNull(file.front());  // into the page cache
  pairedRounds(state, [&] { return runCliOverAll({"check", "--quick"}, file); }, [&] { return catToNull(file.front()); },
               1, BareIn::children);
}
BENCHMARK(BM_CheckQuickHuge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// Why the reads go into page-aligned memory: 1 GiB read in 1 MiB preads into a
// buffer at page offset 0, 16 (a std::vector's) and 64, best of the rounds.
void BM_ReadAlignment(benchmark::State& state) {
  const std::string& path = hugePackage().path();
  std::map<std::size_t, double> best = {{0, 1e300}, {16, 1e300}, {64, 1e300}};
  for (auto _ : state) {
    for (auto& [offset, seconds] : best) seconds = std::min(seconds, readAtPageOffset(path, offset));
  }
  for (const auto& [offset, seconds] : best) state.counters["s_at_" + std::to_string(offset)] = seconds;
  gAlignment = best;
}
BENCHMARK(BM_ReadAlignment)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto ratio = run.counters.find("ratio");
      if (!run.error_occurred && ratio != run.counters.end()) ratios_[run.run_name.function_name] = ratio->second;
      auto wall = run.counters.find("wall_ratio");
      if (!run.error_occurred && wall != run.counters.end()) wallRatios_[run.run_name.function_name] = wall->second;
      auto plain = run.counters.find("plain_ratio");
      if (!run.error_occurred && plain != run.counters.end()) plainRatios_[run.run_name.function_name] = plain->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // `plain`: the target holds against the bare calls without the lock and the
  // file-type check, which the commands need.
  bool printSummary(const char* label, const std::string& name, const char* against, double target,
                    bool plain = false) const {
    const auto& figures = plain ? plainRatios_ : ratios_;
    auto it = figures.find(name);
    if (it == figures.end()) {
      std::printf("%s: no figure (not run, or the run failed)\n", label);
      return false;
    }
    const bool met = it->second.value <= target;
    std::printf("%-34s CPU %.2fx %s (target: within %.1fx): %s   [wall clock %.2fx; %.2fx %s]\n", label,
                it->second.value, against, target, met ? "met" : "MISSED", wallRatios_.at(name).value,
                (plain ? ratios_ : plainRatios_).at(name).value,
                plain ? "with the lock and the file-type check" : "without them");
    return met;
  }

 private:
  std::map<std::string, benchmark::Counter> ratios_, wallRatios_, plainRatios_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);
  const char* bare = "the bare calls";  // open, fstat, flock, read or write, close
  // About 1 ms of every run of 2,500 files is the process start alone.
  reporter.printSummary("show --json, 10,000 packages", "BM_ShowJson", bare, 3.0);
  reporter.printSummary("check, 10,000 packages", "BM_Check", bare, 3.0);
  reporter.printSummary("list, 10,000 packages", "BM_List", bare, 3.0);
  reporter.printSummary("set --author X, 10,000 packages", "BM_SetAuthor", bare, 3.0);
  reporter.printSummary("check --quick, 10,000 packages", "BM_CheckQuick", "open, read and zlib's CRC-32", 1.5,
                        true);
  reporter.printSummary("check, 10,000 packages of real sizes", "BM_CheckAgainstPython",
                        "a Python script with zlib", 0.5);
  std::printf("  the same problems found by both: %s (%zu files at fault)\n", gSameProblems ? "yes" : "NO", gProblemFiles);
  reporter.printSummary("check, one 100 MiB package", "BM_CheckLarge", "reading it, its CRC-32, inflating", 1.3);
  reporter.printSummary("check --quick, one 1 GiB package", "BM_CheckQuickHuge", "cat of it", 1.3);
  if (!gAlignment.empty()) {
    std::printf("1 GiB in 1 MiB preads, CPU: %.3f s at page offset 0, %.3f s at 16 (a vector's), %.3f s at 64\n",
                gAlignment[0], gAlignment[16], gAlignment[64]);
  }
  benchmark::Shutdown();
  return 0;
}
