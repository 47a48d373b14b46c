// 文件 → 最近的文件: the packages opened or saved last, newest first, kept in
// the settings file so that they outlive the run (model/settings/recent_files.h).
#include <exception>

#include "model/settings/recent_files.h"
#include "platform/os/errors.h"
#include "platform/os/header_file.h"
#include "window/form1.h"

namespace {

bool isGone(const std::exception& e) {
  const auto* io = dynamic_cast<const qh::os::IoError*>(&e);
  return io != nullptr && (io->code() == qh::os::iocode::kFileNotFound || io->code() == qh::os::iocode::kInvalidFilename);
}

}  // namespace

std::vector<std::string> TForm1::storedRecentFiles() const {
  return SettingsFile ? qh::profile::readRecentFiles(*SettingsFile) : recentFiles_;
}

void TForm1::setRecentFiles(const std::vector<std::string>& list) {
  recentFiles_ = list;
  if (SettingsFile) {
    try {
      qh::profile::writeRecentFiles(*SettingsFile, list);
    } catch (const qh::profile::ProfileWriteError&) {
      // The open or save it follows went well; a settings file that takes no
      // writes was reported at the start, and the list still serves this run.
    }
  }
  std::vector<std::string> captions;
  for (std::size_t i = 0; i < list.size(); ++i) {
    captions.push_back(std::to_string(i + 1) + " " + desktop_.displayPath(list[i]));
  }
  RecentFilesList->setItems(captions);
}

void TForm1::rememberRecentFile(const std::string& path, const std::string& replaced) {
  std::vector<std::string> list = storedRecentFiles();
  if (!replaced.empty()) list = qh::profile::withoutRecentFile(std::move(list), replaced);
  setRecentFiles(qh::profile::withRecentFile(std::move(list), path));
}

void TForm1::forgetRecentFile(const std::string& path) {
  setRecentFiles(qh::profile::withoutRecentFile(storedRecentFiles(), path));
}

void TForm1::RecentFilesListChoose(std::size_t index) {
  if (dialogs_.questionOpen()) return;
  if (index >= recentFiles_.size()) return;
  const std::string path = recentFiles_[index];
  // Looked at before anything is asked or changed: a file that is gone leaves
  // the list, and the window keeps what it shows.
  try {
    qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly);
  } catch (const std::exception& e) {
    const bool gone = isGone(e);
    if (gone) forgetRecentFile(path);
    throw qh::os::MrpError(desktop_.displayPath(path) + "\n" + e.what() + (gone ? "\n已从最近的文件中移除" : ""));
  }
  if (!mayDropUnsavedWork(kAllUnsavedWork)) return;
  LoadMrpFile(path);
}
