// Renaming the current file after its display name or internal name, within its folder.
#include "platform/codepage/gbk.h"
#include "platform/os/errors.h"
#include "platform/os/paths.h"
#include "platform/os/rename.h"
#include "window/form1.h"

namespace {

bool holdsBytesThatAreNotGbk(const std::string& bytes) {
  for (char16_t unit : qh::gbk::decode(bytes)) {
    if (qh::gbk::isRawByteCodePoint(unit)) return true;
  }
  return false;
}

}  // namespace

// Both commands: a failed rename leaves the path label on the old name, so a
// later save cannot reach another file; the caption keeps the path the file was
// opened under.
void TForm1::renameCurrentFile(const std::string& gbkName) {
  const std::string path = currentPath();
  if (path.empty()) throw qh::os::MrpError(kNoFileOpen);
  // The box texts are GBK bytes, but file names are read in the file system's
  // own encoding by every other program, so the name goes GBK -> text -> file
  // system bytes and a Chinese display name stays readable. A byte that is not
  // valid GBK has no character to carry over; such a name is refused rather
  // than turned into private-use characters.
  if (holdsBytesThatAreNotGbk(gbkName)) {
    throw qh::os::RenameError(path, std::string(qh::os::folderPart(path)) + qh::gbk::gbkToUtf8(gbkName, true), 0,
                              "新名称含有不是 GBK 字符的字节");
  }
  const std::string name = desktop_.fileSystemName(qh::gbk::toUtf8(qh::gbk::decode(gbkName)));
  // The hex view is loaded again from the renamed file.
  if (!mayDropUnsavedWork(kUnsavedBytes)) return;
  const std::string newPath = qh::os::renameInFolder(path, name);
  setCurrentPath(newPath);
  package_.moved(newPath);
  rememberRecentFile(newPath, path);
  window_.repaint();
  ReloadHexView();
}

void TForm1::ReName1Click() {
  const std::string displayName = Edit1->text();
  // ".mrp" alone would be a hidden file with no name of its own.
  if (displayName.empty() && !currentPath().empty()) {
    const std::string path = currentPath();
    throw qh::os::RenameError(path, std::string(qh::os::folderPart(path)) + ".mrp", 0, "显示名为空");
  }
  renameCurrentFile(displayName + ".mrp");
}

void TForm1::ReName2Click() { renameCurrentFile(Edit2->text()); }
