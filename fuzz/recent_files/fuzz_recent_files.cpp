// The recent files' stored form on arbitrary input: a path's bytes come back
// from their escaped form unchanged; any value reads as a path or as nothing,
// and a path read writes back to the same value's meaning; a whole settings
// file yields at most ten distinct paths, which a write and a read keep.
#include "fuzz/fuzz_check.h"
#include "model/settings/recent_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratchFile() {
  static const std::string file = [] {
    char name[] = "/tmp/qh-fuzz-recent-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return std::string(name) + "/Quillhaven.ini";
  }();
  return file;
}

void writeWhole(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  FUZZ_CHECK(std::fclose(f) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qh::profile;
  const std::string input(reinterpret_cast<const char*>(data), size);

  if (input.find('\0') == std::string::npos && !input.empty()) {
    FUZZ_CHECK(decodeRecentPath(encodeRecentPath(input)) == input);
  }
  if (const auto path = decodeRecentPath(input)) {
    FUZZ_CHECK(!path->empty() && path->find('\0') == std::string::npos);
    FUZZ_CHECK(decodeRecentPath(encodeRecentPath(*path)) == *path);
  }

  writeWhole(scratchFile(), input);
  ProfileFile settings(scratchFile());
  const std::vector<std::string> list = readRecentFiles(settings);
  FUZZ_CHECK(list.size() <= kMaxRecentFiles);
  for (std::size_t i = 0; i < list.size(); ++i) {
    FUZZ_CHECK(!list[i].empty());
    FUZZ_CHECK(std::count(list.begin(), list.end(), list[i]) == 1);
  }
  try {
    writeRecentFiles(settings, list);
  } catch (const ProfileWriteError&) {
    return 0;  // a file the writer refuses (too large, say) is left as it was
  }
  FUZZ_CHECK(readRecentFiles(settings) == list);
  return 0;
}
