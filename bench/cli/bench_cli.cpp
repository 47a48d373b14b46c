// quillhaven-cli show --json over 10,000 small files, run in a few invocations
// the way xargs would batch them. Output goes to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kFiles = 10000;
constexpr int kBatch = 2500;

// 10,000 headers of 240 bytes, each a little different, in a temporary folder.
class FileSet {
 public:
  FileSet() {
    char templ[] = "/tmp/quillhaven-bench-cli-XXXXXX";
    if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
    std::string image(240, '\0');
    const std::string name = "\xD6\xD0\xCE\xC4 game";
    image.replace(28, name.size(), name);
    image.replace(16, 8, "game.mrp");
    image.replace(88, 6, "Author");
    image.replace(128, 12, "Line\r\nSecond");
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = dir_ + "/f" + std::to_string(i) + ".mrp";
      image[68] = static_cast<char>(i & 0xFF);
      image[69] = static_cast<char>(i >> 8 & 0xFF);
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::write(fd, image.data(), image.size()) != static_cast<ssize_t>(image.size())) {
        throw std::runtime_error("cannot write " + path);
      }
      ::close(fd);
      paths_.push_back(path);
    }
  }
  ~FileSet() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::string dir_;
  std::vector<std::string> paths_;
};

// Runs the program on paths[first, last) with output to /dev/null; returns its exit status.
int runBatch(const std::vector<std::string>& paths, std::size_t first, std::size_t last) {
  std::vector<std::string> args = {QH_CLI_PATH, "show", "--json"};
  args.insert(args.end(), paths.begin() + static_cast<long>(first), paths.begin() + static_cast<long>(last));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ShowJson10000Files(benchmark::State& state) {
  static const FileSet files;
  const auto& paths = files.paths();
  for (auto _ : state) {
    for (std::size_t first = 0; first < paths.size(); first += kBatch) {
      const std::size_t last = std::min(paths.size(), first + kBatch);
      if (runBatch(paths, first, last) != 0) state.SkipWithError("quillhaven-cli failed");
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["us/file"] = benchmark::Counter(static_cast<double>(kFiles) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShowJson10000Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
