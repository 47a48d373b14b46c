// A header save of a package with a valid checksum, the state already known, on
// a 1 MiB and a 1 GiB package (sparse: the save reads no more of it either way).
// Target: the 1 GiB save within 2x the 1 MiB save. After the last save the
// stored checksum is compared with one computed over the whole file, as
// quillhaven-cli check computes it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "header/header_access.h"
#include "package/byte_source.h"
#include "package/crc_keeping_write.h"
#include "package/package_crc.h"
#include "platform/os/header_file.h"

namespace {

std::map<std::uint64_t, double> medianSeconds;

std::string makePackage(std::uint64_t size) {
  char name[] = "/tmp/qh-bench-crc-save-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) std::abort();
  if (::pwrite(fd, "MRPG", 4, 0) != 4) std::abort();
  ::close(fd);
  return name;
}

std::uint32_t wholeFileCrc(const std::string& path) {
  qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly);
  qh::package::FileSource source(file);
  return qh::package::computeCrc(source);
}

std::uint32_t storedCrc(const std::string& path) {
  qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly);
  qh::package::FileSource source(file);
  return qh::package::storedCrc(source);
}

void BM_HeaderSaveKeepingCrc(benchmark::State& state) {
  const auto size = static_cast<std::uint64_t>(state.range(0));
  const std::string path = makePackage(size);
  std::uint32_t crc = wholeFileCrc(path);
  {
    // Store it, so the package starts valid.
    const std::string bytes = qh::package::crcBytes(crc);
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (::pwrite(fd, bytes.data(), 4, 84) != 4) std::abort();
    ::close(fd);
  }
  int round = 0;
  for (auto _ : state) {
    const std::string author = "author " + std::to_string(round++);
    struct : qh::header::HeaderSource {
      const std::string* author = nullptr;
      std::string fetch(qh::header::Member m) override {
        return m == qh::header::Member::author ? *author : m == qh::header::Member::appId || m == qh::header::Member::version ? "1" : "x";
      }
    } source;
    source.author = &author;
    qh::package::CrcKept kept = qh::package::CrcKept::leftAlone;
    qh::header::WriteHeader(path, source, qh::package::keepingCrcValid(crc, &kept));
    if (kept != qh::package::CrcKept::updated) std::abort();
    state.PauseTiming();
    crc = storedCrc(path);
    state.ResumeTiming();
  }
  const bool agrees = wholeFileCrc(path) == crc;
  std::printf("%llu MiB package: stored checksum %s the one computed over the whole file\n",
              static_cast<unsigned long long>(size >> 20), agrees ? "equals" : "DIFFERS FROM");
  if (!agrees) state.SkipWithError("checksum differs");
  ::unlink(path.c_str());
}
BENCHMARK(BM_HeaderSaveKeepingCrc)->Arg(1 << 20)->Arg(1 << 30)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The comparison of the two sizes, with its target.
  struct Reporter : benchmark::ConsoleReporter {
    std::map<std::int64_t, double> perSave;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const Run& run : runs) {
        perSave[run.run_name.args.empty() ? 0 : std::stoll(run.run_name.args)] = run.GetAdjustedRealTime();
      }
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.perSave.count(1 << 20) && reporter.perSave.count(1 << 30)) {
    const double ratio = reporter.perSave[1 << 30] / reporter.perSave[1 << 20];
    std::printf("header save keeping the checksum, 1 GiB against 1 MiB: %.2fx (target <= 2x) %s\n", ratio,
                ratio <= 2.0 ? "ok" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
