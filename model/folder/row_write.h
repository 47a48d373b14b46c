#pragma once
// Writing one row's package through the open package's owner (model/open_package.h),
// under the same rules as the main window: only the places of the edited values
// (and a number's disagreeing big-endian copy), in one positioned write under the
// exclusive lock, after checking that the file is the version read; a valid
// checksum kept valid from the header bytes alone. The owner is made for the one
// write and gone after it: the table keeps no more than the row.

#include <string>

#include "model/folder/package_row.h"

namespace qh::model::folder {

enum class RowWrite {
  written,
  fileChanged,  // not the version read: nothing written
  crcUnknown,   // the checksum state was not worked out for this very file: nothing written
  crcValid,     // 修复 CRC: the stored checksum is right already, nothing to write
};

// Writes `row`'s edits into the file at `path`. Once written, the row holds the
// file as written (identity, first bytes, values, checksum state) and no edits.
// Throws OpenError when the file could not be opened, IoError or ConvertError later.
RowWrite saveRow(const std::string& path, PackageRow& row);

// Stores the computed checksum when the state was worked out for exactly the
// file there now; the row takes the file as written.
RowWrite fixRowCrc(const std::string& path, PackageRow& row);

}  // namespace qh::model::folder
