#pragma once
// What the folder window keeps of each file: a package's row (its name, the
// file's identity and first bytes as read, the values, the user's unsaved edits,
// the checksum state and problems once worked out, what the last save said), or
// a file that is no package with why. Only this per row, so that ten thousand
// rows stay small: no hex document, no open file.

#include <cstdint>
#include <optional>
#include <string>

#include "header/header_layout.h"
#include "model/open_package.h"
#include "platform/os/base_file.h"

namespace qh::model::folder {

// The checksum state and the problems of one package, once worked out.
struct RowCheck {
  CrcFinding crc;        // outcome.known false: no state (too short, unreadable: see error)
  std::string problems;  // worded by the caller; empty: none
};

struct PackageRow {
  std::string name;            // exact bytes, in the folder
  os::FileIdentity identity;   // the file before its header was read
  std::string image;           // its first bytes as read (up to kHeaderEnd)
  MemberValues values;         // as read; none where the bytes did not reach
  MemberValues edits;          // the user's, not saved yet: GBK for a text, digits for a number
  std::optional<RowCheck> check;
  std::string result;          // what the last save or 修复 CRC said
  bool changedUnderEdit = false;  // read again with edits kept while another program had changed it

  bool edited() const {
    for (const auto& edit : edits) {
      if (edit) return true;
    }
    return false;
  }
  // The value the table shows: the edit if any, else the value read.
  const std::optional<std::string>& shown(header::Member member) const {
    const auto i = static_cast<std::size_t>(member);
    return edits[i] ? edits[i] : values[i];
  }
};

// Why a file in the folder is not a row.
enum class OtherReason { folder, link, special, tooShort, notPackage, unreadable };

struct OtherFile {
  std::string name;  // exact bytes
  OtherReason reason = OtherReason::notPackage;
  std::string error;  // unreadable: the error's words
};

}  // namespace qh::model::folder
