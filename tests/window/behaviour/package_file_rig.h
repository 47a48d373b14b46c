#pragma once
// The window on the fake face over real package files, with another program
// that changes them: in place, as `quillhaven-cli set` with a fresh checksum
// would, and from a child process holding the file's lock meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#endif

#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"

namespace qh::test {

// Writes `bytes` at `offset` into the file itself (same file, new times).
inline void writeInPlace(const std::string& path, std::size_t offset, const std::string& bytes) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Another program's change: a new author (38-byte field at 88) and the
// checksum of the file as it then is, both in place.
inline void otherProgramSetsAuthor(const std::string& path, const std::string& author) {
  std::string image = readFile(path);
  std::string field(38, '\0');
  field.replace(0, author.size(), author);
  image.replace(88, 38, field);
  storeCrc(image);
  writeInPlace(path, 88, field);
  writeInPlace(path, 84, image.substr(84, 4));
}

// Another program's change of a byte past the header (an entry), with the
// checksum of the file as it then is.
inline void otherProgramChangesABodyByte(const std::string& path) {
  std::string image = readFile(path);
  image[300] = static_cast<char>(image[300] ^ 0x20);
  storeCrc(image);
  writeInPlace(path, 300, image.substr(300, 1));
  writeInPlace(path, 84, image.substr(84, 4));
}

struct PackageFileRig : FakeForm1 {
  TempDir dir;

  std::string packageFile(const std::string& name, const std::string& image) {
    const std::string path = dir.file(name);
    writeFile(path, image);
    return path;
  }

  // The check's outcome, once its thread has handed it over.
  void settleCrc() {
    for (int i = 0; i < 10000 && !form.crcOutcome(); ++i) {
      fake.desktop.runPostedTasks();
      if (!form.crcOutcome()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string panel1() const { return fake.StatusBar1.panelText(1); }
};

// What `quillhaven-cli check` says of the checksum of the file as it is.
inline const char* crcWordOf(const std::string& path) {
  const std::string image = readFile(path);
  const std::uint32_t stored = getLe32(image, 84);
  if (stored == 0) return "CRC 为零";
  return stored == packageCrcOf(image) ? "CRC 正确" : "CRC 已过期";
}

#ifndef _WIN32
// Another program that holds the file's exclusive lock, makes its change while
// the window waits for the lock, and lets go.
class LockingWriter {
 public:
  LockingWriter(const std::string& path, void (*change)(const std::string&)) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe failed");
    child_ = startChild([path, change, ready] {
      ::close(ready[0]);
      const int fd = ::open(path.c_str(), O_RDWR);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(3);
      (void)::write(ready[1], "L", 1);
      ::close(ready[1]);
      // Long enough for the window to reach the lock and wait there.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      change(path);
      ::flock(fd, LOCK_UN);
      ::close(fd);
    });
    ::close(ready[1]);
    char byte = 0;
    const bool locked = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!locked) throw std::runtime_error("the other writer did not take the lock");
  }
  ~LockingWriter() { finish(); }
  // The other writer has ended; true when it did all it meant to.
  bool finish() {
    if (child_ <= 0) return ok_;
    const ChildOutcome outcome = waitForChild(child_);
    child_ = -1;
    ok_ = outcome.exited && outcome.exitCode == 0;
    return ok_;
  }

 private:
  pid_t child_ = -1;
  bool ok_ = false;
};
#endif

}  // namespace qh::test
