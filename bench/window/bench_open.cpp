// Opening a package in the window, from the open to the boxes filled (the hex
// view loaded, the package checksum only started): a 5 GiB package against a
// 1 MiB one, on the offscreen platform. The checksum of the whole file follows
// the boxes on a thread of its own, so the size of the file must not show here.
// Target: the 5 GiB open within 1.5x of the 1 MiB open.
// Also a header save in the window (保存修改 of one changed box, through the
// owner of the open package, the checksum kept valid, the hex view reloaded):
// a 1 GiB package against a 1 MiB one. Target: within 2x.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <QApplication>

#include "bench/support/sparse_package.h"
#include "package/byte_source.h"
#include "package/package_crc.h"
#include "platform/os/header_file.h"
#include "faces/qt/form1_window.h"
#include "faces/fake/recording_dialogs.h"

namespace {

constexpr double kTargetRatio = 1.5;
constexpr double kSaveTargetRatio = 2.0;

std::string folder;
std::string smallPath, bigPath, saveSmallPath, saveBigPath;
std::map<std::string, double> medians;

// A sparse package of `size` bytes in the benchmark's folder.
std::string makePackage(const std::string& name, std::uint64_t size) {
  const std::string path = folder + "/" + name;
  qh::bench::writeSparsePackage(path, size, /*signed_=*/true);
  return path;
}

void BM_OpenToFilledBoxes(benchmark::State& state) {
  const bool large = state.range(0) == 1;
  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form(dialogs);
  form.FormCreate();
  std::vector<double> samples;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    form.LoadMrpFile(large ? bigPath : smallPath);
    const auto t1 = std::chrono::steady_clock::now();
    if (form.Edit6->text() != "Maker") std::abort();  // the boxes are filled
    samples.push_back(std::chrono::duration<double>(t1 - t0).count());
    state.SetIterationTime(samples.back());
  }
  std::sort(samples.begin(), samples.end());
  medians[large ? "5GiB" : "1MiB"] = samples[samples.size() / 2] * 1e3;
}
BENCHMARK(BM_OpenToFilledBoxes)->DenseRange(0, 1)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The package's checksum stored, so a header save keeps it valid.
void storeCrc(const std::string& path) {
  qh::os::HeaderFile file(path);
  qh::package::FileSource source(file);
  const std::uint32_t crc = qh::package::computeCrc(source);
  file.writeAt(84, qh::package::crcBytes(crc));
  file.close();
}

// Saves of one changed box, the checksum's state known before the first.
void BM_HeaderSave(benchmark::State& state) {
  const bool large = state.range(0) == 1;
  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form(dialogs);
  form.FormCreate();
  form.LoadMrpFile(large ? saveBigPath : saveSmallPath);
  while (!form.crcOutcome()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  std::vector<double> samples;
  int round = 0;
  for (auto _ : state) {
    form.Edit6->setText("Maker " + std::to_string(round++ % 1000));
    const auto t0 = std::chrono::steady_clock::now();
    form.InfoSaveBtnClick();
    const auto t1 = std::chrono::steady_clock::now();
    if (!dialogs.errors.empty() || !dialogs.waits.empty()) std::abort();  // saved, without a wait
    samples.push_back(std::chrono::duration<double>(t1 - t0).count());
    state.SetIterationTime(samples.back());
  }
  if (!form.crcOutcome() || form.crcOutcome()->state != qh::package::CrcState::ok) std::abort();  // kept valid
  std::sort(samples.begin(), samples.end());
  medians[large ? "save 1GiB" : "save 1MiB"] = samples[samples.size() / 2] * 1e3;
}
BENCHMARK(BM_HeaderSave)->DenseRange(0, 1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void summary() {
  const double small = medians.at("1MiB");
  const double big = medians.at("5GiB");
  const double ratio = big / small;
  std::printf("\n==== open to filled boxes (medians) ====\n");
  std::printf("%-40s %10.2f ms\n", "1 MiB package", small);
  std::printf("%-40s %10.2f ms   %.2fx   target <= %.1fx   %s\n", "5 GiB package", big, ratio, kTargetRatio,
              ratio <= kTargetRatio ? "met" : "MISSED");
  if (medians.count("save 1MiB") && medians.count("save 1GiB")) {
    const double saveSmall = medians.at("save 1MiB");
    const double saveBig = medians.at("save 1GiB");
    const double saveRatio = saveBig / saveSmall;
    std::printf("\n==== header save in the window (medians) ====\n");
    std::printf("%-40s %10.3f ms\n", "1 MiB package", saveSmall);
    std::printf("%-40s %10.3f ms   %.2fx   target <= %.1fx   %s\n", "1 GiB package", saveBig, saveRatio,
                kSaveTargetRatio, saveRatio <= kSaveTargetRatio ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillhaven-bench-open-XXXXXX";
  if (!::mkdtemp(folder.data())) return 1;
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  smallPath = makePackage("small.mrp", 1ull << 20);
  bigPath = makePackage("big.mrp", 5ull << 30);
  saveSmallPath = makePackage("save-small.mrp", 1ull << 20);
  saveBigPath = makePackage("save-big.mrp", 1ull << 30);
  storeCrc(saveSmallPath);
  storeCrc(saveBigPath);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (medians.count("1MiB") && medians.count("5GiB")) summary();

  std::system(("rm -rf '" + folder + "'").c_str());
  return 0;
}
