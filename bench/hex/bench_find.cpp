// Find in the hex view: a 4-byte pattern near the end of a 1 GiB file, searched
// through the byte model over the file read on demand (as the view searches),
// block reads included, against grep -F over the same file in the same run, the
// best of seven rounds each. Target: the find within 1.5x grep's time, and at
// most 64 MiB more resident memory during the search.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/hex/byte_model.h"
#include "model/hex/byte_search.h"
#include "model/hex/file_bytes.h"
#include "platform/os/base_file.h"

namespace {

constexpr std::uint64_t MiB = 1024 * 1024;
constexpr std::uint64_t kSize = 1024 * MiB;
constexpr std::size_t kBlock = 1 * MiB;
const std::string kPattern = "\x4d\x52\x50\x47";  // "MRPG"
constexpr std::uint64_t kMatchAt = kSize - 1000;

std::string path;

void writeFile() {
  char name[] = "/tmp/qh-bench-find-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) std::abort();
  path = name;
  std::vector<unsigned char> chunk(8 * MiB);
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<unsigned char>((i * 131) ^ (i >> 9));
  // No "MRPG" anywhere else: the pattern bytes never follow each other in the filler.
  for (std::size_t i = 0; i + 1 < chunk.size(); ++i) {
    if (chunk[i] == 0x4d && chunk[i + 1] == 0x52) chunk[i + 1] = 0;
  }
  for (std::uint64_t done = 0; done < kSize; done += chunk.size()) {
    if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) std::abort();
  }
  if (::pwrite(fd, kPattern.data(), 4, static_cast<off_t>(kMatchAt)) != 4) std::abort();
  ::close(fd);
}

long residentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Time of one run: wall clock, and CPU time (user and system) of the work itself.
// On a machine shared by several builds the wall clock mostly says how long the
// process waited for a processor; the CPU time is the figure's own.
struct Times {
  double wall = 1e300, cpu = 1e300;
  void keepBest(const Times& t) {
    wall = std::min(wall, t.wall);
    cpu = std::min(cpu, t.cpu);
  }
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double childrenCpu() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadCpu() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// grep -F over the file, stopping at the first match (-q), bytes as they are (LC_ALL=C, -a).
Times grepTimes() {
  static const std::string program = "/bin/grep";
  std::vector<std::string> args = {program, "-F", "-q", "-a", "--", kPattern, path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  char locale[] = "LC_ALL=C";
  char* envp[] = {locale, nullptr};
  const double c0 = childrenCpu();
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp) != 0) std::abort();
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  const auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();  // 0: found
  return {std::chrono::duration<double>(t1 - t0).count(), childrenCpu() - c0};
}

Times findTimes() {
  const double c0 = threadCpu();
  const auto start = std::chrono::steady_clock::now();
  qh::hex::ByteModel model;
  model.resetToBase(std::make_shared<qh::hex::FileBytes>(std::make_shared<qh::os::BaseFile>(path)), kSize);
  const auto result = qh::hex::findForward(
      {model.size(), 0, kPattern, kBlock},
      [&](std::uint64_t offset, unsigned char* out, std::size_t count) { model.read(offset, out, count); });
  if (result.outcome != qh::hex::SearchOutcome::found || result.offset != kMatchAt) std::abort();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), threadCpu() - c0};
}

void BM_FindNearTheEndOf1GiB(benchmark::State& state) {
  Times grep, find;
  long before = residentKiB(), after = before;
  grepTimes();  // the file into the page cache
  for (auto _ : state) {
    grep.keepBest(grepTimes());
    before = residentKiB();
    const Times once = findTimes();
    after = residentKiB();
    find.keepBest(once);
    state.SetIterationTime(once.wall);
  }
  const double ratio = find.cpu / grep.cpu;
  state.counters["grep_cpu_s"] = grep.cpu;
  state.counters["find_cpu_s"] = find.cpu;
  state.counters["time_vs_grep"] = ratio;
  state.counters["rss_growth_MiB"] = static_cast<double>(after - before) / 1024.0;
  std::printf("find near the end of 1 GiB: CPU %.3f s, grep -F %.3f s: %.2fx its time (target: within 1.5x) %s"
              "   [wall clock %.3f s against %.3f s: %.2fx]\n",
              find.cpu, grep.cpu, ratio, ratio <= 1.5 ? "met" : "MISSED", find.wall, grep.wall, find.wall / grep.wall);
  std::printf("resident memory growth during the find: %.1f MiB (target <= 64 MiB) %s\n",
              static_cast<double>(after - before) / 1024.0, after - before <= 64 * 1024 ? "met" : "MISSED");
}
BENCHMARK(BM_FindNearTheEndOf1GiB)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  writeFile();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!std::getenv("QH_KEEP")) ::unlink(path.c_str()); else std::printf("%s\n", path.c_str());
  return 0;
}
