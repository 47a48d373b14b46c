// Start-up of the window program: from the start of a new process to the first
// paint of its empty main window, on the offscreen platform. Each iteration
// starts this binary again as the program (app/program.h, as main() runs it) with
// a settings folder of its own; the child reports the moment of its first paint
// on the system's monotonic clock and ends. Target: today's figure (below), so
// later changes are held to it.
#include <benchmark/benchmark.h>

#include <spawn.h>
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

void summary() {
  std::sort(samples.begin(), samples.end());
  const double median = samples[samples.size() / 2];
  std::printf("\n==== start-up figures (medians of %zu starts) ====\n", samples.size());
  std::printf("%-40s %10.1f ms   target <= %.0f ms   %s\n", "start to first paint, empty window", median, kTargetMs,
              median <= kTargetMs ? "met" : "MISSED");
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
