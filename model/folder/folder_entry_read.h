#pragma once
// One entry of a folder read as the table needs it: a file that starts with
// "MRPG" (whatever its name ends in) becomes a row with its first bytes read
// read-only under a shared lock, as the command line's show reads them; anything
// else is a file apart, with why. Runs on the reading thread.

#include <string>
#include <variant>

#include "model/folder/package_row.h"
#include "platform/os/folder_list.h"

namespace qh::model::folder {

std::variant<PackageRow, OtherFile> readEntry(const std::string& folder, const os::FolderEntry& entry);

}  // namespace qh::model::folder
