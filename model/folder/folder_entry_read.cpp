#include "model/folder/folder_entry_read.h"

#include <exception>

#include "header/header_access.h"
#include "package/package_layout.h"
#include "platform/os/header_file.h"

namespace qh::model::folder {

namespace {

OtherFile other(const os::FolderEntry& entry, OtherReason reason, std::string error = {}) {
  return OtherFile{entry.name, reason, std::move(error)};
}

}  // namespace

std::variant<PackageRow, OtherFile> readEntry(const std::string& folder, const os::FolderEntry& entry) {
  switch (entry.kind) {
    case os::FolderEntryKind::folder: return other(entry, OtherReason::folder);
    case os::FolderEntryKind::link: return other(entry, OtherReason::link);
    case os::FolderEntryKind::other: return other(entry, OtherReason::special);
    case os::FolderEntryKind::file: break;
  }
  const std::string path = os::pathInFolder(folder, entry.name);
  PackageRow row;
  row.name = entry.name;
  try {
    // Taken before the read: a write that lands during it shows as a change at the save.
    if (!os::identityOf(path, row.identity)) throw os::OpenError(os::iocode::kFileNotFound);
    os::HeaderFile file(path, os::FileAccess::ReadOnly, os::FileLock::Shared);
    row.image = file.readUpTo(0, kHeaderEnd);
    file.close();
  } catch (const std::exception& e) {
    return other(entry, OtherReason::unreadable, e.what());
  }
  if (row.image.size() < package::kSignature.size()) return other(entry, OtherReason::tooShort);
  if (row.image.compare(0, package::kSignature.size(), package::kSignature) != 0) {
    return other(entry, OtherReason::notPackage);
  }
  try {
    header::DecodeHeader(row.image, [&row](header::Member member, const std::string& value) {
      row.values[static_cast<std::size_t>(member)] = value;
    });
  } catch (const std::exception&) {
    // A short package: the values its bytes reach are shown, its problems say the rest.
  }
  row.image.shrink_to_fit();
  return row;
}

}  // namespace qh::model::folder
