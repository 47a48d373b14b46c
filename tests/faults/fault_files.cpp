#include "tests/faults/fault_files.h"

#include <dirent.h>

#include <algorithm>
#include <memory>

namespace qh::test {

mrp::MrpHeaderFields sampleFields() {
  mrp::MrpHeaderFields f;
  f.displayName = "Display";
  f.internalName = "inner.mrp";
  f.code = "CODE";
  f.appId = "203103";
  f.version = "7";
  f.author = "author";
  f.description = "description";
  return f;
}

std::string patternBytes(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(seed * 77 + i * 31 + (i >> 9));
  return out;
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return names;
  while (dirent* e = ::readdir(dir.get())) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qh::test
