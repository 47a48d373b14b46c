#pragma once
// A file system of 64 KiB of its own, for a full disk produced for real: a
// private tmpfs mounted in a child process (which needs mount rights).

#include <string>

namespace qh::test {

// In a child: a private mount namespace and a 64 KiB tmpfs on `folder`; false
// when the machine does not allow it (no right to mount, no mount namespaces).
bool mountSmallFileSystem(const std::string& folder);

// Takes every free block of the file system that holds `folder`, through a file
// named "filler" there.
void fillUp(const std::string& folder);

// What a child reports when it cannot mount one.
inline constexpr const char* kNoSmallFileSystem = "no small file system here";

}  // namespace qh::test
