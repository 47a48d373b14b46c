// Folder, name and extension of arbitrary path bytes, against a byte-by-byte model.
#include "fuzz/fuzz_check.h"
#include "platform/os/paths.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  // For "/a.b/c.d" the loop ends with nameStart 5 and lastDot 6, so the expected parts are
  // "/a.b/", "c.d" and ".d".
  std::size_t nameStart = 0, lastDot = std::string::npos;
  for (std::size_t i = 0; i < size; ++i) {
    if (path[i] == '/') {
      nameStart = i + 1;
      // A dot before this slash belongs to a folder's name, so it is forgotten: "a.b/c" has no
      // extension.
      lastDot = std::string::npos;
    } else if (path[i] == '.') {
      lastDot = i;
    }
  }
  std::string_view folder = qh::os::folderPart(path), name = qh::os::namePart(path), ext = qh::os::extensionPart(path);
  FUZZ_CHECK(folder == std::string_view(path).substr(0, nameStart));
  FUZZ_CHECK(name == std::string_view(path).substr(nameStart));
  FUZZ_CHECK(std::string(folder) + std::string(name) == path);
  // The extension keeps its dot, and a leading dot counts like any other: "a." gives "." and ".x"
  // is all extension.
  FUZZ_CHECK(ext == (lastDot == std::string::npos ? std::string_view() : std::string_view(path).substr(lastDot)));
  FUZZ_CHECK(ext.empty() || (ext.front() == '.' && ext.find('/') == std::string_view::npos));
  return 0;
}
