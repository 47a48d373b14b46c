// Find in the hex view: a 4-byte pattern near the end of a 1 GiB file, searched
// through the byte model over the file read on demand (as the view searches),
// against a plain memmem scan of the same file read with pread in the same block
// size, in the same run. Target: the find at least 0.5x the scan's speed, and at
// most 64 MiB more resident memory during the search.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/hex/byte_model.h"
#include "platform/hex/byte_search.h"
#include "platform/hex/file_bytes.h"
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

double scanSeconds() {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(kBlock + kPattern.size() - 1);
  std::uint64_t found = 0;
  for (std::uint64_t at = 0; at < kSize; at += kBlock) {
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(at));
    if (got <= 0) break;
    if (const void* hit = ::memmem(buffer.data(), static_cast<std::size_t>(got), kPattern.data(), kPattern.size())) {
      found = at + static_cast<std::uint64_t>(static_cast<const char*>(hit) - buffer.data());
      break;
    }
  }
  ::close(fd);
  if (found != kMatchAt) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double findSeconds() {
  const auto start = std::chrono::steady_clock::now();
  qh::hex::ByteModel model;
  model.resetToBase(std::make_shared<qh::hex::FileBytes>(std::make_shared<qh::os::BaseFile>(path)), kSize);
  const auto result = qh::hex::findForward(
      {model.size(), 0, kPattern, kBlock},
      [&](std::uint64_t offset, unsigned char* out, std::size_t count) { model.read(offset, out, count); });
  if (result.outcome != qh::hex::SearchOutcome::found || result.offset != kMatchAt) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FindNearTheEndOf1GiB(benchmark::State& state) {
  double scan = 0, find = 0;
  long before = residentKiB(), after = before;
  for (auto _ : state) {
    scan = scanSeconds();
    before = residentKiB();
    find = findSeconds();
    after = residentKiB();
    state.SetIterationTime(find);
  }
  const double ratio = scan / find;
  state.counters["scan_s"] = scan;
  state.counters["find_s"] = find;
  state.counters["speed_vs_memmem"] = ratio;
  state.counters["rss_growth_MiB"] = static_cast<double>(after - before) / 1024.0;
  std::printf("find near the end of 1 GiB: %.3f s, memmem scan %.3f s: %.2fx its speed (target >= 0.5x) %s\n", find,
              scan, ratio, ratio >= 0.5 ? "ok" : "MISSED");
  std::printf("resident memory growth during the find: %.1f MiB (target <= 64 MiB) %s\n",
              static_cast<double>(after - before) / 1024.0, after - before <= 64 * 1024 ? "ok" : "MISSED");
}
BENCHMARK(BM_FindNearTheEndOf1GiB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  writeFile();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!std::getenv("QH_KEEP")) ::unlink(path.c_str()); else std::printf("%s\n", path.c_str());
  return 0;
}
