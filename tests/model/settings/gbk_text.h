#pragma once
// GBK bytes of a UTF-8 literal, for building expected file contents.

#include "platform/codepage/gbk.h"

#include <stdexcept>
#include <string>

namespace qh::test {

inline std::string gbk(const char* utf8) {
  auto text = qh::gbk::fromUtf8(utf8);
  auto bytes = text ? qh::gbk::encode(*text) : std::nullopt;
  if (!bytes) throw std::invalid_argument("no GBK form");
  return *bytes;
}

}  // namespace qh::test
