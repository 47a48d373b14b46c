#pragma once
// A package's problems and entries in the window's own words (Chinese); the
// command line words the same values in English (package/package_problem.h).

#include <cstddef>
#include <string>
#include <vector>

#include "package/entry_extract.h"
#include "package/package_problem.h"
#include "package/package_reader.h"

// 条目 3“名称”: an entry as the window names it (counted from 1; the name on one line).
std::string entryWords(std::size_t index, const qh::package::Entry& entry);

// The problem alone, e.g. "数据超出文件末尾（偏移 40，100 字节）".
std::string problemWords(const qh::package::Problem& problem, const std::vector<qh::package::Entry>& entries);

// The problem led by its entry, as the list of problems shows it.
std::string problemLine(const qh::package::Problem& problem, const std::vector<qh::package::Entry>& entries);

// Why a name cannot be a file in the folder.
std::string unsafeNameWords(qh::package::UnsafeName why);
