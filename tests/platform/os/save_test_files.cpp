/*
 * Builds the inputs of save tests and reads back what a save left on disk. A test describes new
 * content as pieces, either literal bytes or ranges of a base file; requestFor turns them into a
 * save request that hands them out one by one, while contentOf works out the same result in memory
 * for comparison. saveKilledAt runs such a request in a child that dies at a named step, so the
 * parent can study the leftovers.
 */
#include "tests/platform/os/save_test_files.h"

#include "platform/os/save_journal.h"
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace qh::test {

// A xorshift generator, so size and seed fix every byte, and a shorter pattern is the start of a
// longer one with the same seed.
std::string patternOf(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  std::uint32_t x = 2463534242u ^ (seed * 2654435761u);
  for (std::size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out[i] = static_cast<char>(x);
  }
  return out;
}

TemporaryFolderForCopies::TemporaryFolderForCopies(const std::string& folder) {
  const char* now = std::getenv("XDG_STATE_HOME");
  had_ = now != nullptr;
  // Copied before setenv, which may invalidate the pointer getenv gave. had_ keeps a variable that
  // was unset apart from one set to empty.
  if (now) before_ = now;
  ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
}

std::string TemporaryFolderForCopies::copiesFolder() { return qh::os::saveJournalFolder(); }

TemporaryFolderForCopies::~TemporaryFolderForCopies() {
  if (had_) {
    ::setenv("XDG_STATE_HOME", before_.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

Piece bytesPiece(std::string bytes) {
  Piece p;
  p.bytes = std::move(bytes);
  return p;
}

Piece basePiece(std::uint64_t offset, std::uint64_t size) {
  Piece p;
  p.fromBase = true;
  p.baseOffset = offset;
  p.baseSize = size;
  return p;
}

// Pieces and position sit behind shared pointers, so copies of the source continue one single
// pass, and the byte pointers it hands out last as long as some copy does. A null pointer marks a
// range of the base; a default piece marks the end.
qh::os::ContentSource sourceOf(std::vector<Piece> pieces) {
  auto held = std::make_shared<std::vector<Piece>>(std::move(pieces));
  auto next = std::make_shared<std::size_t>(0);
  return [held, next]() -> qh::os::ContentPiece {
    if (*next >= held->size()) return {};
    const Piece& p = (*held)[(*next)++];
    if (p.fromBase) return {nullptr, p.baseOffset, p.baseSize};
    return {reinterpret_cast<const unsigned char*>(p.bytes.data()), 0, p.bytes.size()};
  };
}

std::string contentOf(const std::vector<Piece>& pieces, const std::string& base) {
  std::string out;
  for (const Piece& p : pieces) {
    if (!p.fromBase && p.bytes.empty()) break;  // an empty piece ends the content
    out += p.fromBase ? base.substr(p.baseOffset, p.baseSize) : p.bytes;
  }
  return out;
}

std::uint64_t sizeOf(const std::vector<Piece>& pieces) {
  std::uint64_t size = 0;
  for (const Piece& p : pieces) size += p.fromBase ? p.baseSize : p.bytes.size();
  return size;
}

qh::os::SaveRequest requestFor(const std::string& path, int baseFd, std::vector<Piece> pieces,
                               qh::os::SaveProgress progress) {
  qh::os::SaveRequest request;
  request.path = path;
  request.baseDescriptor = baseFd;
  // Must come before the pieces are moved into the source, or the total would be 0.
  request.totalSize = sizeOf(pieces);
  request.source = sourceOf(std::move(pieces));
  request.progress = std::move(progress);
  return request;
}

qh::os::SaveRequest requestFor(const std::string& path, const std::string& content, qh::os::SaveProgress progress) {
  return requestFor(path, -1, {bytesPiece(content)}, std::move(progress));
}

// A throw here means the destructor never runs, so it only closes a valid descriptor.
OpenForReading::OpenForReading(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
}

OpenForReading::~OpenForReading() { ::close(fd_); }

FileFacts factsOf(const std::string& path) {
  FileFacts facts;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot look at " + path);
  facts.inode = st.st_ino;
  facts.mode = st.st_mode & 07777;
  facts.owner = st.st_uid;
  facts.group = st.st_gid;
  facts.links = st.st_nlink;
  char names[65536];
  const ssize_t length = ::listxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; length > 0 && at < length;) {
    const std::string name(names + at);
    // Names lie end to end, each closed by a NUL: "user.a" and "user.b" give length 14, and at
    // goes 0, 7, 14.
    at += static_cast<ssize_t>(name.size()) + 1;
    char value[65536];
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
    facts.attributes[name] = size >= 0 ? std::string(value, static_cast<std::size_t>(size)) : "<unreadable>";
  }
  return facts;
}

std::string describe(const FileFacts& f) {
  std::ostringstream out;
  out << "mode " << std::oct << f.mode << std::dec << ", owner " << f.owner << ":" << f.group << ", " << f.links
      << " link(s), attributes";
  for (const auto& [name, value] : f.attributes) out << " " << name << "(" << value.size() << " bytes)";
  return out.str();
}

const char* nameOf(Route route) { return route == Route::Renamed ? "renamed over" : "written in place"; }

std::string aclAttribute(const std::vector<AclEntry>& entries) {
  auto le16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  // Low half first: 65534 becomes FE FF 00 00. With the 4-byte header and 8 bytes an entry, two
  // entries make 20 bytes.
  auto le32 = [&](std::string& s, unsigned v) {
    le16(s, v & 0xFFFF);
    le16(s, v >> 16);
  };
  std::string out;
  le32(out, 2);  // the format's version
  for (const AclEntry& e : entries) {
    le16(out, e.kind);
    le16(out, e.perm);
    le32(out, e.id);
  }
  return out;
}

bool mayWrite(const std::string& path) {
  // Neither creates nor truncates, so asking leaves the content alone; a missing file answers
  // false.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The request is made inside the child, so descriptors it opens belong there. SIGKILL allows no
// cleanup, which leaves the files just as they stood at that step. Only matching steps count, from
// 1; if the nth never comes, the save runs on and the answer is false.
bool saveKilledAt(const std::function<qh::os::SaveRequest()>& make, const std::string& step, int nth) {
  const pid_t child = startChild([&] {
    qh::os::SaveRequest request = make();
    int seen = 0;
    request.onStep = [&](const char* name) {
      if (step == name && ++seen == nth) ::raise(SIGKILL);
    };
    qh::os::saveFile(request);
  });
  return waitForChild(child).signal == SIGKILL;
}

}  // namespace qh::test
