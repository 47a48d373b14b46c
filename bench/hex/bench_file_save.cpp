// The hex view's saves against their floors, run in the same process and the
// same iteration:
// - one byte changed in a 1 GiB and a 5 GiB file (sparse, the byte in its data):
//   the document's save, reload included, against a tiny floor that opens the
//   file, writes that byte and flushes it. Target: at most 3x the floor, no
//   growth from 1 to 5 GiB, and the file's allocated blocks unchanged.
// - a byte inserted into a 1 GiB file (the length changes, so the whole file is
//   written again): the save against /bin/cp plus an fsync of the copy. Target:
//   at most 1.5x.
// Everything is flushed (sync) before each measured step, so no step pays for the
// writeback of the one before. Files live in $TMPDIR (else /tmp), a regular disk
// here, and are removed at the end; the journals go to a state folder there too.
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

#include "model/hex/hex_document.h"
#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"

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

std::uint64_t allocatedBlocks(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) std::abort();
  return static_cast<std::uint64_t>(st.st_blocks);
}

// The floor: one byte written where it lies and flushed, nothing else.
void floorWriteOneByte(const std::string& path, std::uint64_t offset, unsigned char byte) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 || ::pwrite(fd, &byte, 1, static_cast<off_t>(offset)) != 1 || ::fdatasync(fd) != 0) std::abort();
  ::close(fd);
}

std::map<std::uint64_t, std::string> sparseFiles;
bool blocksKept = true;

// A sparse file of `size` with 1 MiB of data at its start.
const std::string& sparseFile(std::uint64_t size) {
  std::string& path = sparseFiles[size];
  if (path.empty()) {
    path = folder + "/sparse-" + std::to_string(size >> 30) + ".bin";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<unsigned char> head(MiB, 0x5A);
    if (fd < 0 || ::write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()) ||
        ::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::fsync(fd) != 0) {
      std::abort();
    }
    ::close(fd);
  }
  return path;
}

// One byte changed in the hex view and saved, against the floor, in turns.
void BM_OneByteSaved(benchmark::State& state) {
  const std::uint64_t size = static_cast<std::uint64_t>(state.range(0)) << 30;
  const std::string& path = sparseFile(size);
  const std::string name = std::to_string(state.range(0)) + " GiB";
  qh::hex::HexDocument document;
  document.load(path);
  unsigned char byte = 0;
  for (auto _ : state) {
    ++byte;
    ::sync();
    auto t0 = Clock::now();
    floorWriteOneByte(path, 4096, byte);
    auto t1 = Clock::now();
    document.load(path);  // the view shows the file as it now is
    ++byte;
    document.model().overwrite(4096, &byte, 1);
    const std::uint64_t blocksBefore = allocatedBlocks(path);
    ::sync();
    auto t2 = Clock::now();
    if (!document.save(path)) std::abort();
    auto t3 = Clock::now();
    blocksKept = blocksKept && allocatedBlocks(path) == blocksBefore;
    samples["floor " + name].push_back(seconds(t0, t1));
    samples["save " + name].push_back(seconds(t2, t3));
    state.SetIterationTime(seconds(t2, t3));
  }
}
// Many rounds, the median taken: a single flush varies by several times with
// what else the disk does.
BENCHMARK(BM_OneByteSaved)->Arg(1)->Arg(5)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);

// A byte inserted in the middle: a new length, so the whole file is written
// again (beside it, then renamed over it), against cp and an fsync of the copy.
void BM_ByteInsertedSaved1GiB(benchmark::State& state) {
  const std::string copy = folder + "/copy.bin";
  qh::hex::HexDocument document;
  for (auto _ : state) {
    document.load(big);
    static const unsigned char inserted = 'X';
    document.model().insert(kSize / 2, &inserted, 1);
    ::sync();
    auto t0 = Clock::now();
    runCp(big, copy);
    auto t1 = Clock::now();
    fsyncFile(copy);
    auto t2 = Clock::now();
    ::unlink(copy.c_str());
    ::sync();
    auto t3 = Clock::now();
    if (!document.save(big)) std::abort();
    auto t4 = Clock::now();
    samples["cp"].push_back(seconds(t0, t1));
    samples["cp+fsync"].push_back(seconds(t0, t2));
    samples["save"].push_back(seconds(t3, t4));
    state.SetIterationTime(seconds(t3, t4));
    // Back to its length for the next turn.
    document.model().remove(kSize / 2, 1);
    if (!document.save(big)) std::abort();
  }
}
BENCHMARK(BM_ByteInsertedSaved1GiB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// What the start does before its question: the look at the journals, with a
// pending save in place of a 5 GiB file (a whole copy of 5 GiB beside it)
// against an empty folder. The look opens and checks files, never reads them
// through, so its time does not grow with the file.
void BM_LookAtJournals(benchmark::State& state) {
  const bool pending = state.range(0) != 0;
  const std::string root = folder + (pending ? "/state-pending" : "/state-empty");
  ::setenv("XDG_STATE_HOME", root.c_str(), 1);
  const std::string saves = root + "/Morwenfeld/Quillhaven/saves";
  std::string target, copy, journal;
  if (::system(("mkdir -p '" + saves + "' && chmod -R 700 '" + root + "'").c_str()) != 0) std::abort();
  if (pending) {
    target = sparseFile(std::uint64_t{5} << 30);
    copy = saves + "/copy-AAAAAAAAAAAA";
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(std::uint64_t{5} << 30)) != 0) std::abort();
    ::close(fd);
    struct stat st {};
    ::stat(target.c_str(), &st);
    qh::os::JournalRecord record;
    record.pid = 1;
    record.target = target;
    record.device = st.st_dev;
    record.inode = st.st_ino;
    record.size = std::uint64_t{5} << 30;
    record.copy = copy;
    record.ranges = {{0, record.size}};
    journal = saves + "/save-AAAAAAAAAAAA.journal";
    const int jfd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const std::string text = qh::os::journalText(record);
    if (jfd < 0 || ::write(jfd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    ::close(jfd);
  }
  for (auto _ : state) {
    auto t0 = Clock::now();
    const std::size_t found = qh::os::pendingSaves().size();
    auto t1 = Clock::now();
    if (found != (pending ? 1u : 0u)) std::abort();
    samples[pending ? "look pending" : "look empty"].push_back(seconds(t0, t1));
    state.SetIterationTime(seconds(t0, t1));
  }
  if (pending) {
    ::unlink(journal.c_str());
    ::unlink(copy.c_str());
  }
  ::system(("rm -rf '" + root + "'").c_str());
  ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
}
BENCHMARK(BM_LookAtJournals)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

void summary() {
  const double ms = 1e3;
  double load[3] = {};
  ::getloadavg(load, 3);
  std::printf("\n==== hex save figures (medians; load %.2f %.2f %.2f) ====\n", load[0], load[1], load[2]);
  for (const char* name : {"1 GiB", "5 GiB"}) {
    if (samples[std::string("save ") + name].empty()) continue;  // not run
    const double save = median(samples[std::string("save ") + name]) * ms;
    const double floor = median(samples[std::string("floor ") + name]) * ms;
    std::printf("%-40s %10.2f ms   floor (write + flush one byte) %8.2f ms   ratio %5.2fx   target <= 3x   %s   (%zu rounds)\n",
                (std::string("one byte saved, ") + name).c_str(), save, floor, save / floor,
                save <= 3 * floor ? "met" : "MISSED", samples[std::string("save ") + name].size());
  }
  const double one = median(samples["save 1 GiB"]), five = median(samples["save 5 GiB"]);
  if (one > 0 && five > 0) {
  std::printf("%-40s %10.2fx  target: no growth (<= 1.5x, within noise)   %s\n", "  5 GiB against 1 GiB", five / one,
              five <= 1.5 * one ? "met" : "MISSED");
  std::printf("%-40s %10s   target: unchanged   %s\n", "  allocated blocks of the sparse file", blocksKept ? "kept" : "grew",
              blocksKept ? "met" : "MISSED");
  }
  if (!samples["look pending"].empty()) {
    const double pendingMs = median(samples["look pending"]) * ms, emptyMs = median(samples["look empty"]) * ms;
    std::printf("%-40s %10.3f ms   no journal %8.3f ms   (the look before the question; for the record)\n",
                "look at a pending 5 GiB save", pendingMs, emptyMs);
  }
  if (samples["save"].empty()) return;
  const double save = median(samples["save"]) * ms;
  const double cpSync = median(samples["cp+fsync"]) * ms;
  std::printf("%-40s %10.1f ms   cp + fsync %10.1f ms   ratio %5.2fx   target <= 1.5x   %s\n",
              "byte inserted, 1 GiB (whole file)", save, cpSync, save / cpSync, save <= 1.5 * cpSync ? "met" : "MISSED");
  std::printf("%-40s %10.1f ms   (cp alone, for the record)\n", "  cp", median(samples["cp"]) * ms);
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillhaven-bench-save-XXXXXX";
  if (!::mkdtemp(templ.data())) return 1;
  folder = templ;
  big = folder + "/big.bin";
  writePatternFile(big, kSize);
  ::setenv("XDG_STATE_HOME", folder.c_str(), 1);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  summary();

  std::remove(big.c_str());
  std::remove((folder + "/copy.bin").c_str());
  for (const auto& [size, path] : sparseFiles) std::remove(path.c_str());
  for (const char* part : {"/Morwenfeld/Quillhaven/saves", "/Morwenfeld/Quillhaven", "/Morwenfeld", ""}) {
    ::rmdir((folder + part).c_str());
  }
  return 0;
}
