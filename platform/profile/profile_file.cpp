#include "platform/profile/profile_file.h"

#include "header/conversions.h"
#include "platform/profile/profile_edit.h"
#include "platform/profile/profile_lookup.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace qh::profile {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::string> readAll(std::FILE* f) {
  std::string bytes;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  if (std::ferror(f)) return std::nullopt;
  return bytes;
}

// What a read sees: the file's bytes, or nothing when it cannot be read (missing,
// a folder, no right to read), which the reader treats like an empty file.
std::string bytesForReading(const std::string& path) {
  FileHandle f(std::fopen(path.c_str(), "rb"));
  if (!f) return {};
  return readAll(f.get()).value_or(std::string());
}

}  // namespace

ProfileWriteError::ProfileWriteError(const std::string& path)
    : MrpError("Unable to write to " + path), path_(path) {}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  std::optional<std::string> value = lookUpValue(bytesForReading(path_), section, key);
  return value ? *value : std::string(defaultValue);
}

std::int32_t ProfileFile::readInteger(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
  std::optional<std::string> text = lookUpValue(bytesForReading(path_), section, key);
  std::int32_t value;
  return text && mrp::tryParseInt32(*text, &value) ? value : defaultValue;
}

// The file is rewritten in place through one handle, as Windows does: no temporary
// file, so a file the user may write in a folder they may not still takes the write,
// and the file keeps its owner, mode and links.
void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  FileHandle f(std::fopen(path_.c_str(), "r+b"));
  if (!f && errno == ENOENT) f.reset(std::fopen(path_.c_str(), "w+b"));
  if (!f) throw ProfileWriteError(path_);

  std::optional<std::string> old = readAll(f.get());
  if (!old) throw ProfileWriteError(path_);
  const std::string updated = withValue(*old, section, key, value);

  // Only the bytes from the first change on need writing.
  std::size_t same = 0;
  while (same < old->size() && same < updated.size() && (*old)[same] == updated[same]) ++same;
  if (std::fseek(f.get(), static_cast<long>(same), SEEK_SET) != 0 ||
      std::fwrite(updated.data() + same, 1, updated.size() - same, f.get()) != updated.size() - same ||
      std::fflush(f.get()) != 0) {
    throw ProfileWriteError(path_);
  }
  if (updated.size() < old->size()) {
    std::error_code ec;
    std::filesystem::resize_file(path_, updated.size(), ec);
    if (ec) throw ProfileWriteError(path_);
  }
  if (std::fclose(f.release()) != 0) throw ProfileWriteError(path_);
}

}  // namespace qh::profile
