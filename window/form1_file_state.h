#pragma once
// What status panel 1 says while a file is open. The panel's own line (the
// makers' website) gives way to it then: at the start-up width it is the only
// panel besides the credit line that can be seen.

#include <string>

struct FileStateLine {
  std::string checksum;  // the package CRC's state, e.g. "CRC 正确"
  std::string boxUse;    // the focused box's use, e.g. "制作人 18/38 字节"
  std::string event;     // the last thing done to the file, e.g. "已保存"

  // The parts that are set, in that order, two spaces apart; empty when none is.
  std::string text() const;
};
