// The header reader and writer on arbitrary file contents, against a plain model
// of the layout: which values arrive, their text, the error, and what a write-back
// leaves in the file.
#include "fuzz/fuzz_check.h"
#include "platform/os/errors.h"
#include "header/header_access.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ModelPlace {
  const char* member;
  std::size_t offset, width;
  bool text;
};
// Written out again here on purpose: the model must not share the table it checks.
const ModelPlace kModelRead[] = {{"displayName", 28, 22, true}, {"internalName", 16, 12, true},
                                 {"code", 52, 16, true},        {"appId", 68, 4, false},
                                 {"version", 72, 4, false},     {"author", 88, 38, true},
                                 {"description", 128, 62, true}};

std::string modelValue(const std::string& file, const ModelPlace& p) {
  if (p.text) {
    std::string v;
    for (std::size_t i = 0; i < p.width && file[p.offset + i] != '\0'; ++i) v.push_back(file[p.offset + i]);
    return v;
  }
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<unsigned char>(file[p.offset + i]);
  return std::to_string(static_cast<std::int32_t>(u));
}

std::string fileText(int fd) {
  std::string s(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
  FUZZ_CHECK(pread(fd, s.data(), s.size(), 0) == static_cast<ssize_t>(s.size()));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string original(reinterpret_cast<const char*>(data), size);
  int fd = memfd_create("mrp", 0);
  if (fd < 0) return 0;
  FUZZ_CHECK(write(fd, data, size) == static_cast<ssize_t>(size));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  std::vector<std::pair<std::string, std::string>> got;
  std::string error;
  try {
    qh::header::ReadHeader(path, [&](qh::header::Member m, const std::string& v) { got.emplace_back(qh::header::memberName(m), v); });
  } catch (const qh::os::IoError& e) {
    error = e.what();
  }

  std::size_t expectedCount = 0;
  for (const ModelPlace& p : kModelRead) {
    if (original.size() < p.offset + p.width) break;
    FUZZ_CHECK(expectedCount < got.size());
    FUZZ_CHECK(got[expectedCount].first == p.member);
    FUZZ_CHECK(got[expectedCount].second == modelValue(original, p));
    ++expectedCount;
  }
  FUZZ_CHECK(got.size() == expectedCount);
  FUZZ_CHECK(error == (expectedCount == 7 ? "" : "Read beyond end of file"));

  if (expectedCount == 7) {
    // Writing the values back touches the nine places only and grows a short file to 200 bytes.
    qh::header::MrpHeaderFields fields;
    for (std::size_t i = 0; i < got.size(); ++i) fields[qh::header::kAllMembers[i]] = got[i].second;
    qh::header::WriteHeaderFields(path, fields);
    std::string after = fileText(fd);
    FUZZ_CHECK(after.size() == (original.size() < 200 ? 200 : original.size()));
    auto inPlace = [](std::size_t i) {
      return (i >= 16 && i < 50) || (i >= 52 && i < 76) || (i >= 88 && i < 126) || (i >= 128 && i < 190) ||
             (i >= 192 && i < 200);
    };
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (inPlace(i)) continue;
      FUZZ_CHECK(after[i] == (i < original.size() ? original[i] : '\0'));
    }
    // Reading again gives the same seven values.
    std::size_t k = 0;
    qh::header::ReadHeader(path, [&](qh::header::Member, const std::string& v) { FUZZ_CHECK(v == got[k++].second); });
    FUZZ_CHECK(k == 7);
    // Mirrors: big-endian copies of the numbers.
    for (int n = 0; n < 2; ++n) {
      std::size_t le = n == 0 ? 68 : 72, be = n == 0 ? 192 : 196;
      for (int i = 0; i < 4; ++i) FUZZ_CHECK(after[be + i] == after[le + 3 - i]);
    }
  }
  close(fd);
  return 0;
}
