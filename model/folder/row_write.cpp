/*
 * Carries out a save or a checksum fix for one table row. Each builds a temporary OpenPackage from
 * what the row remembers, lets it write, and copies the new state back only after success, so a
 * refused write leaves the row and its edits as they were.
 */
#include "model/folder/row_write.h"

#include "platform/os/errors.h"

namespace qh::model::folder {

namespace {

void adopt(OpenPackage& package, const std::string& path, const PackageRow& row) {
  package.adoptRead(path, row.identity, row.image);
  // A row not checked yet passes on no checksum state.
  if (row.check) package.setCrc(row.check->crc);
}

// The row takes what the owner knows of the file after its write.
void takeWritten(const OpenPackage& package, PackageRow& row) {
  if (package.identity()) row.identity = *package.identity();
  row.image = package.headerAsRead();
  for (header::Member member : header::kAllMembers) {
    row.values[static_cast<std::size_t>(member)] = package.valueAsRead(member);
  }
  // The problems were found in parts a header write does not touch; only the
  // checksum state needs the version written.
  const std::string problems = row.check ? row.check->problems : std::string();
  if (package.crc()) {
    row.check = RowCheck{*package.crc(), problems};
  } else {
    // Without a checksum state the whole check goes, problems included.
    row.check.reset();
  }
}

}  // namespace

RowWrite saveRow(const std::string& path, PackageRow& row) {
  OpenPackage package;
  adopt(package, path, row);
  const HeaderSavePlan plan = package.planHeaderSave(row.edits);
  const LockedWriteResult result = package.writeHeader(plan, std::nullopt, false);
  switch (result.outcome) {
    case LockedWrite::fileChanged: return RowWrite::fileChanged;
    case LockedWrite::crcUnknown: return RowWrite::crcUnknown;
    case LockedWrite::written: break;
  }
  takeWritten(package, row);
  row.edits = MemberValues{};
  row.changedUnderEdit = false;
  return RowWrite::written;
}

RowWrite fixRowCrc(const std::string& path, PackageRow& row) {
  // The computed checksum is usable only if it is known and tied to a file version; that version
  // goes along to writeCrc() below.
  if (!row.check || !row.check->crc.outcome.known || !row.check->crc.forFile) return RowWrite::crcUnknown;
  if (row.check->crc.outcome.state == package::CrcState::ok) return RowWrite::crcValid;
  OpenPackage package;
  adopt(package, path, row);
  const LockedWriteResult result = package.writeCrc(row.check->crc.outcome.computed, *row.check->crc.forFile);
  // Any outcome but written is reported as a changed file.
  if (result.outcome != LockedWrite::written) return RowWrite::fileChanged;
  // Unsaved edits stay in the row, since only saveRow() clears them.
  takeWritten(package, row);
  return RowWrite::written;
}

}  // namespace qh::model::folder
