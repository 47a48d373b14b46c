// The hex view's save of a 1 GiB file with one byte changed (the content: a
// stretch of the loaded file, one byte, the rest of the loaded file), against
// /bin/cp of the same file, run from this binary in the same iteration. Target:
// at most 1.5x cp.
//
// cp (coreutils 9) copies with copy_file_range, as the save does, but leaves the
// bytes in the page cache; the save also makes them durable (fsync) before the
// rename. So "cp + fsync" is printed beside it for the record, and the save in
// place (the file has a second name), which copies to the temporary folder first.
// Everything is flushed (sync) before each measured step, so no step pays for the
// writeback of the one before. Files live in /tmp, a regular disk here, and are
// removed at the end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/os/file_save.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t MiB = 1024 * 1024;
constexpr std::uint64_t kSize = 1024 * MiB;

std::string folder;
std::string big;

std::map<std::string, std::vector<double>> samples;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void writePatternFile(const std::string& path, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  std::vector<unsigned char> chunk(8 * MiB);
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<unsigned char>((i * 131) ^ (i >> 9));
  for (std::uint64_t done = 0; done < size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - done));
    chunk[0] = static_cast<unsigned char>(done >> 23);  // no two chunks alike
    if (::write(fd, chunk.data(), n) != static_cast<ssize_t>(n)) std::abort();
    done += n;
  }
  ::fsync(fd);
  ::close(fd);
}

void runCp(const std::string& from, const std::string& to) {
  const char* argv[] = {"/bin/cp", from.c_str(), to.c_str(), nullptr};
  pid_t child;
  if (::posix_spawn(&child, "/bin/cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) std::abort();
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

void fsyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  ::fsync(fd);
  ::close(fd);
}

// The view's content after one byte in the middle was overwritten.
void saveOneByteChanged(const std::string& path) {
  const int base = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (base < 0) std::abort();
  static const unsigned char changed = 'X';
  int next = 0;
  qh::os::SaveRequest request;
  request.path = path;
  request.baseDescriptor = base;
  request.totalSize = kSize;
  request.source = [&]() -> qh::os::ContentPiece {
    switch (next++) {
      case 0: return {nullptr, 0, kSize / 2};
      case 1: return {&changed, 0, 1};
      case 2: return {nullptr, kSize / 2 + 1, kSize - kSize / 2 - 1};
      default: return {};
    }
  };
  qh::os::saveFile(request);
  ::close(base);
}

void BM_SaveOneByteChanged1GiB(benchmark::State& state) {
  const std::string copy = folder + "/copy.bin";
  for (auto _ : state) {
    // The file in the page cache, as after the view showed it, for both.
    ::sync();
    auto t0 = Clock::now();
    runCp(big, copy);
    auto t1 = Clock::now();
    fsyncFile(copy);
    auto t2 = Clock::now();
    ::unlink(copy.c_str());
    ::sync();
    auto t3 = Clock::now();
    saveOneByteChanged(big);
    auto t4 = Clock::now();
    samples["cp"].push_back(seconds(t0, t1));
    samples["cp+fsync"].push_back(seconds(t0, t2));
    samples["save"].push_back(seconds(t3, t4));
    state.SetIterationTime(seconds(t3, t4));
  }
  state.counters["cp_ms"] = median(samples["cp"]) * 1e3;
}
BENCHMARK(BM_SaveOneByteChanged1GiB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// For the record: the same save where the file has a second name, so it is
// written in place after a copy of the whole content in the temporary folder.
void BM_SaveInPlaceOneByteChanged1GiB(benchmark::State& state) {
  const std::string other = folder + "/second-name.bin";
  if (::link(big.c_str(), other.c_str()) != 0) std::abort();
  for (auto _ : state) {
    ::sync();
    auto t0 = Clock::now();
    saveOneByteChanged(big);
    auto t1 = Clock::now();
    samples["save in place"].push_back(seconds(t0, t1));
    state.SetIterationTime(seconds(t0, t1));
  }
  ::unlink(other.c_str());
}
BENCHMARK(BM_SaveInPlaceOneByteChanged1GiB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void summary() {
  const double ms = 1e3;
  const double save = median(samples["save"]) * ms;
  const double cp = median(samples["cp"]) * ms;
  std::printf("\n==== hex save figures (medians) ====\n");
  std::printf("%-40s %10.1f ms   baseline /bin/cp %10.1f ms   ratio %5.2fx   target <= 1.5x cp   %s\n",
              "save 1 GiB, one byte changed", save, cp, save / cp, save <= 1.5 * cp ? "met" : "MISSED");
  std::printf("%-40s %10.1f ms   (cp and an fsync of the copy: what the save also guarantees; ratio %5.2fx)\n",
              "  cp + fsync", median(samples["cp+fsync"]) * ms, save / (median(samples["cp+fsync"]) * ms));
  std::printf("%-40s %10.1f ms   (for the record: second name, so a copy first)\n", "  save in place, one byte changed",
              median(samples["save in place"]) * ms);
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillhaven-bench-save-XXXXXX";
  if (!::mkdtemp(templ.data())) return 1;
  folder = templ;
  big = folder + "/big.bin";
  writePatternFile(big, kSize);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  summary();

  std::remove(big.c_str());
  std::remove((folder + "/copy.bin").c_str());
  ::rmdir(folder.c_str());
  return 0;
}
