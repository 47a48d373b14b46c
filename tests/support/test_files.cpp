/*
 * Makes, inspects and clears away fixture files. TempDir owns a fresh folder from constructor to
 * destructor, and the other helpers work on paths such as those its file() gives; fsPath turns
 * these strings into the platform's path type for std::filesystem and the streams. writeFile and
 * readFile throw when the file cannot be opened, while fileExists and modeOf answer false or 0.
 * SpecialFile puts a FIFO or a bound socket into a folder it does not own, so removing the name
 * falls to that folder's owner.
 */
#include "tests/support/test_files.h"

#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#endif

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace qh::test {

namespace {

// Test paths are the program's path strings: bytes on POSIX, UTF-8 on Windows.
std::filesystem::path fsPath(const std::string& path) {
#ifdef _WIN32
  return std::filesystem::u8path(path);
#else
  return std::filesystem::path(path);
#endif
}

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace

TempDir::TempDir() {
#ifdef _WIN32
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  // create_directory gives false for a name already taken, so an existing folder is never adopted;
  // after 100 failed names, attempts 0 to 99, the constructor throws.
  for (int attempt = 0; path_.empty(); ++attempt) {
    if (attempt == 100) throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path candidate = base / ("quillhaven-test-" + std::to_string(seed()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) path_ = candidate.u8string();
  }
#else
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/quillhaven-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's in templ, so path_ can be taken from it only
  // afterwards.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
#endif
}

TempDir::~TempDir() {
  // Errors go into ec because a destructor must not throw.
  std::error_code ec;
  // Give back write bits a test took away, so everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(fsPath(path_), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // A subfolder gets its bits back before the increment steps into it, which could fail without
    // read and search rights.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(fsPath(path_), ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + kSeparator + name; }

void writeFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps Windows from turning each \n into \r\n, so the file holds exactly `bytes`.
  std::ofstream out(fsPath(path), std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write fixture " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
  std::ifstream in(fsPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(fsPath(path), ec);
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(fsPath(folder), ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
#ifdef _WIN32
    names.push_back(it->path().filename().u8string());
#else
    names.push_back(it->path().filename().string());
#endif
  }
  // Directory order is unspecified; sorting lets a test compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const std::string& path) {
  struct stat st;
  // The mask drops the file type, so 0100644 becomes 0644. stat follows a symbolic link and gives
  // the mode of its target.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

#ifdef _WIN32
// The read-only attribute binds every user on Windows, but wine started by root
// opens such a file for writing all the same; so ask the system itself.
bool permissionBitsBind() {
  TempDir dir;
  const std::string probe = dir.file("read-only-probe");
  writeFile(probe, "x");
  std::filesystem::permissions(fsPath(probe), std::filesystem::perms::owner_read);
  // Opened for update, the probe is neither created nor truncated. `out` is destroyed before
  // `dir`, so the file is closed by the time its folder is removed.
  std::fstream out(fsPath(probe), std::ios::in | std::ios::out | std::ios::binary);
  return !out.is_open();
}
#else
bool permissionBitsBind() { return ::geteuid() != 0; }
#endif

#ifndef _WIN32
// FIFOs and Unix sockets are POSIX things; the Windows tests do without them.
int bindUnixSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Equality is refused too, to leave room for the terminating zero: with Linux's 108-byte
  // sun_path, a path of 107 bytes fits and one of 108 does not.
  if (path.size() >= sizeof addr.sun_path) {
    ::close(fd);
    return -1;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

const char* specialFileKindName(SpecialFileKind kind) {
  switch (kind) {
    case SpecialFileKind::Fifo: return "Fifo";
    case SpecialFileKind::Socket: return "Socket";
    case SpecialFileKind::DevZero: return "DevZero";
    case SpecialFileKind::Folder: return "Folder";
  }
  return "?";
}

SpecialFile::SpecialFile(SpecialFileKind kind, const std::string& folder) {
  switch (kind) {
    case SpecialFileKind::Fifo:
      path_ = folder + "/pipe.mrp";
      if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
      break;
    case SpecialFileKind::Socket:
      path_ = folder + "/sock.mrp";
      socket_ = bindUnixSocket(path_);
      if (socket_ < 0) throw std::runtime_error("bind " + path_);
      break;
    case SpecialFileKind::DevZero: path_ = "/dev/zero"; break;
    case SpecialFileKind::Folder: path_ = folder; break;
  }
}

SpecialFile::~SpecialFile() {
  if (socket_ >= 0) ::close(socket_);
}

#endif

}  // namespace qh::test
