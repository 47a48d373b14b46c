#pragma once
// The folder window's words for what its model tells as data: why a file is not
// in the table, a checksum state, a package's problems, why a write was refused.

#include <exception>
#include <optional>
#include <string>

#include "model/folder/package_row.h"
#include "package/package_check.h"

std::string otherFileWords(const qh::model::folder::OtherFile& file);
// The CRC column: 校验中 until the state is worked out.
std::string crcWords(const std::optional<qh::model::folder::RowCheck>& check);
// Every problem of a package on one line, as the package contents window words them.
std::string problemsWords(const qh::package::CheckReport& report);
// Why a write failed, from its error: read-only, gone, locked, or the error's words.
std::string writeErrorWords(std::exception_ptr error);
// A text on one line: each line break shown as "↵".
std::string oneLine(const std::string& utf8);
