// Start-up of the window program: from the start of a new process to the first
// paint of its empty main window, on the offscreen platform. Each iteration
// starts this binary again as the program (app/program.h, as main() runs it) with
// a settings folder of its own; the child reports the moment of its first paint
// on the system's monotonic clock and ends. Target: today's figure (below), so
// later changes are held to it.
//
// The same start with a save of a 5 GiB file pending (a sparse file, a journal
// of one changed byte in the state folder, made again before each start):
// the window shows first and the journals are looked at after it. Target: at
// most 1.5x the start without one, in the same run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

#include "app/program.h"
#include "platform/os/save_journal.h"


extern char** environ;

namespace {

// The figure measured when this benchmark was written, rounded up: medians of
// 143 and 146 ms on 2 cores shared with other builds (load about 10).
constexpr double kTargetMs = 150.0;

std::uint64_t monotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// Reports the first paint of the window on stdout and ends the program.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      std::printf("%llu\n", static_cast<unsigned long long>(monotonicNs()));
      std::fflush(stdout);
      QCoreApplication::exit(0);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool reported_ = false;
};

// The program as app/main.cpp runs it, ended at its first paint.
int runProgramToFirstPaint(char** argv) {
  FirstPaint firstPaint;
  return runProgram(argv[0], {}, [&firstPaint](QMainWindow& window) { window.installEventFilter(&firstPaint); });
}

std::string folder;
std::vector<double> samples;
std::vector<double> pendingSamples;

// Milliseconds from the spawn to the child's first paint.
double oneStart() {
  int out[2];
  if (::pipe(out) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string self = "/proc/self/exe";
  char childFlag[] = "--program";
  char* args[] = {self.data(), childFlag, nullptr};
  const std::uint64_t start = monotonicNs();
  pid_t pid = 0;
  if (::posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string reply;
  char buffer[64];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (reply.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program did not paint its window (status %d)\n", status);
    std::abort();
  }
  const std::uint64_t painted = std::strtoull(reply.c_str(), nullptr, 10);
  return static_cast<double>(painted - start) / 1e6;
}

void BM_StartToFirstPaint(benchmark::State& state) {
  oneStart();  // the libraries into the page cache, as for any second start
  for (auto _ : state) {
    const double ms = oneStart();
    samples.push_back(ms);
    state.SetIterationTime(ms / 1e3);
  }
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// A 5 GiB sparse file, and before each start a journal of one byte changed in
// it, pending: the byte on the disk is still the old one.
void leavePendingJournal(const std::string& target, const std::string& saves) {
  const int fd = ::open(target.c_str(), O_RDWR | O_CREAT, 0600);
  const unsigned char old = 'Z';
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(std::uint64_t{5} << 30)) != 0 || ::pwrite(fd, &old, 1, 4096) != 1) {
    std::abort();
  }
  struct stat st {};
  ::fstat(fd, &st);
  ::close(fd);
  qh::os::JournalRecord record;
  record.pid = 1;
  record.target = target;
  record.device = st.st_dev;
  record.inode = st.st_ino;
  record.size = std::uint64_t{5} << 30;
  record.ranges = {{4096, 1}};
  record.bytes = "ZN";
  const std::string journal = saves + "/save-AAAAAAAAAAAA.journal";
  const int jfd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string text = qh::os::journalText(record);
  if (jfd < 0 || ::write(jfd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  ::close(jfd);
}

void BM_StartWithAPendingSaveOf5GiB(benchmark::State& state) {
  const std::string root = folder + "/state";
  const std::string saves = root + "/Morwenfeld/Quillhaven/saves";
  if (std::system(("mkdir -p '" + saves + "' && chmod -R 700 '" + root + "'").c_str()) != 0) std::abort();
  const std::string target = folder + "/pending-5GiB.mrp";
  ::setenv("XDG_STATE_HOME", root.c_str(), 1);
  for (auto _ : state) {
    leavePendingJournal(target, saves);
    const double ms = oneStart();
    pendingSamples.push_back(ms);
    state.SetIterationTime(ms / 1e3);
  }
  ::unsetenv("XDG_STATE_HOME");
}
BENCHMARK(BM_StartWithAPendingSaveOf5GiB)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void summary() {
  const double median = medianOf(samples);
  double load[3] = {};
  ::getloadavg(load, 3);
  std::printf("\n==== start-up figures (medians of %zu starts; load %.2f %.2f %.2f) ====\n", samples.size(), load[0],
              load[1], load[2]);
  std::printf("%-40s %10.1f ms   target <= %.0f ms   %s\n", "start to first paint, empty window", median, kTargetMs,
              median <= kTargetMs ? "met" : "MISSED");
  if (pendingSamples.empty()) return;
  const double pending = medianOf(pendingSamples);
  std::printf("%-40s %10.1f ms   without %8.1f ms   ratio %5.2fx   target <= 1.5x   %s\n",
              "start, a 5 GiB save pending", pending, median, pending / median, pending <= 1.5 * median ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--program") return runProgramToFirstPaint(argv);

  // The child paints offscreen and writes its settings into a folder of its own.
  const char* tmp = std::getenv("TMPDIR");
  folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillhaven-bench-startup-XXXXXX";
  if (!::mkdtemp(folder.data())) return 1;
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  summary();

  std::system(("rm -rf '" + folder + "'").c_str());
  return 0;
}
