#pragma once
// What the command line says about a failure: the error's own text, and for the
// codes that are only numbers there, what they mean.

#include <exception>
#include <string>

namespace qh::cli {

// "I/O error 29 (a pipe or socket, not a regular file)", "File access denied (a
// folder, not a file)"; names inside escaped as file names are; other errors as they are.
std::string describe(const std::exception& e);

}  // namespace qh::cli
