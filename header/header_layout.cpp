/*
 * Maps each Member to its printable name and to the string in MrpHeaderFields that holds its
 * value. The switches cover every enumerator, so the returns after them serve only a value outside
 * the enum.
 */
#include "header/header_layout.h"

namespace qh::header {

const char* memberName(Member m) {
  switch (m) {
    case Member::displayName: return "displayName";
    case Member::internalName: return "internalName";
    case Member::code: return "code";
    case Member::appId: return "appId";
    case Member::version: return "version";
    case Member::author: return "author";
    case Member::description: return "description";
  }
  return "";
}

std::string& MrpHeaderFields::operator[](Member m) {
  // The const overload does the lookup, so the mapping stands in one place; this object is not
  // const here, so casting const away is allowed.
  return const_cast<std::string&>(static_cast<const MrpHeaderFields&>(*this)[m]);
}

const std::string& MrpHeaderFields::operator[](Member m) const {
  switch (m) {
    case Member::displayName: return displayName;
    case Member::internalName: return internalName;
    case Member::code: return code;
    case Member::appId: return appId;
    case Member::version: return version;
    case Member::author: return author;
    case Member::description: return description;
  }
  return description;
}

}  // namespace qh::header
