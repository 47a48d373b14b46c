#pragma once
// Carrying a file's owner, group and extended attributes over to the new file
// that is to take its place.

#include <sys/stat.h>

namespace qh::os::save {

// Gives `to` the owner, group and extended attributes (the ACL among them) of
// `from`, and takes away those `from` does not have. False when any of it cannot
// be done; `to` may then be half done and is not to be used.
bool carryOverOwnerAndAttributes(int from, const struct stat& fromStat, int to);

}  // namespace qh::os::save
