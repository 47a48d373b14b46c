/*
 * Rebuilds status panel 1 from the file-state parts; a changed part shows only after ShowFileState
 * runs.
 */
#include "window/form1_file_state.h"

#include "window/form1.h"

std::string FileStateLine::text() const {
  std::string line;
  for (const std::string* part : {&checksum, &boxUse, &event}) {
    if (part->empty()) continue;
    // Tests the line so far, so an empty checksum leaves no leading gap.
    if (!line.empty()) line += "  ";
    line += *part;
  }
  return line;
}

void TForm1::ShowFileState() {
  const std::string line = fileState_.text();
  StatusBar1->setPanelText(1, line.empty() ? websiteLine_ : line);
}
