// ReadHeader and WriteHeader on a warm file, beside the bare calls they need:
// open, seven preads (or nine pwrites), close. The target is to stay within
// 1.5 times the bare calls; the ratios of the medians are printed after the runs.
#include "header/header_access.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// A 256-byte header in a temporary folder, removed at exit.
class WarmFile {
 public:
  WarmFile() {
    char templ[] = "/tmp/quillhaven-bench-XXXXXX";
    if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
    path_ = dir_ + "/warm.mrp";
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string zeros(256, '\0');
    if (fd < 0 || ::write(fd, zeros.data(), zeros.size()) != 256) throw std::runtime_error("cannot write " + path_);
    ::close(fd);
    mrp::WriteHeaderFields(path_, fields());
  }
  ~WarmFile() {
    ::unlink(path_.c_str());
    ::rmdir(dir_.c_str());
  }
  const std::string& path() const { return path_; }

  static mrp::MrpHeaderFields fields() {
    mrp::MrpHeaderFields f;
    f.displayName = "\xD6\xD0\xCE\xC4 Display";
    f.internalName = "game.mrp";
    f.code = "CODE-0001";
    f.appId = "203103";
    f.version = "258";
    f.author = "Author";
    f.description = "First line\r\nSecond line";
    return f;
  }

 private:
  std::string dir_;
  std::string path_;
};

const WarmFile& warmFile() {
  static const WarmFile file;
  return file;
}

void BM_ReadHeader(benchmark::State& state) {
  const std::string& path = warmFile().path();
  mrp::MrpHeaderFields fields;
  for (auto _ : state) {
    mrp::ReadHeader(path, [&](mrp::Member m, const std::string& v) { fields[m] = v; });
    benchmark::DoNotOptimize(fields);
  }
}
BENCHMARK(BM_ReadHeader)->Repetitions(5);

void BM_BareReadCalls(benchmark::State& state) {
  const std::string& path = warmFile().path();
  static constexpr std::array<std::pair<off_t, std::size_t>, 7> kReads = {
      {{28, 22}, {16, 12}, {52, 16}, {68, 4}, {72, 4}, {88, 38}, {128, 62}}};
  char buffer[64];
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    for (const auto& [offset, width] : kReads) {
      if (::pread(fd, buffer, width, offset) != static_cast<ssize_t>(width)) state.SkipWithError("short read");
      benchmark::DoNotOptimize(buffer);
    }
    ::close(fd);
  }
}
BENCHMARK(BM_BareReadCalls)->Repetitions(5);

void BM_WriteHeader(benchmark::State& state) {
  const std::string& path = warmFile().path();
  const mrp::MrpHeaderFields fields = WarmFile::fields();
  for (auto _ : state) mrp::WriteHeaderFields(path, fields);
}
BENCHMARK(BM_WriteHeader)->Repetitions(5);

void BM_BareWriteCalls(benchmark::State& state) {
  const std::string& path = warmFile().path();
  static constexpr std::array<std::pair<off_t, std::size_t>, 9> kWrites = {
      {{28, 22}, {16, 12}, {52, 16}, {68, 4}, {192, 4}, {72, 4}, {196, 4}, {88, 38}, {128, 62}}};
  char buffer[64] = {};
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    for (const auto& [offset, width] : kWrites) {
      if (::pwrite(fd, buffer, width, offset) != static_cast<ssize_t>(width)) state.SkipWithError("short write");
    }
    ::close(fd);
  }
  mrp::WriteHeaderFields(path, WarmFile::fields());  // leave the file as the other runs expect it
}
BENCHMARK(BM_BareWriteCalls)->Repetitions(5);

// Prints as usual and keeps each benchmark's time per iteration (the median
// when repeated), for the ratios. Other work on the machine disturbs real time
// more than CPU time, so both ratios are given.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter does.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (single || median) times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printRatio(const char* label, const std::string& library, const std::string& bare) const {
    auto lib = times_.find(library);
    auto raw = times_.find(bare);
    if (lib == times_.end() || raw == times_.end() || raw->second.real <= 0 || raw->second.cpu <= 0) return;
    const double real = lib->second.real / raw->second.real;
    const double cpu = lib->second.cpu / raw->second.cpu;
    std::printf("%s: %.2fx the bare calls in real time, %.2fx in CPU time (target: within 1.5x): %s\n", label, real,
                cpu, real <= 1.5 && cpu <= 1.5 ? "met" : "MISSED");
  }

 private:
  struct Times {
    double real;
    double cpu;
  };
  std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);
  reporter.printRatio("ReadHeader", "BM_ReadHeader", "BM_BareReadCalls");
  reporter.printRatio("WriteHeader", "BM_WriteHeader", "BM_BareWriteCalls");
  benchmark::Shutdown();
  return 0;
}
