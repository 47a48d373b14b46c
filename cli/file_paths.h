#pragma once
// The files a reading command works on: paths that end at their zero byte, kept by
// the caller for the whole run (main's arguments, or the full parser's strings).
// Scripts pass thousands at once; a string of its own for each cost more than
// reading a small package.

#include <string>
#include <vector>

namespace qh::cli {

using FilePaths = std::vector<const char*>;

// Points at each of `files`, which must outlive the result.
inline FilePaths pathsOf(const std::vector<std::string>& files) {
  FilePaths paths;
  paths.reserve(files.size());
  for (const std::string& file : files) paths.push_back(file.c_str());
  return paths;
}

}  // namespace qh::cli
