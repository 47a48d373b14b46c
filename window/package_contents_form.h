#pragma once
// The package contents window: a package's entries (name, offset, stored size,
// inflated size, gzip) and its problems as the package check finds them; the
// user selects entries and takes them out into a folder with 解压到..., under the
// same rules as the command line's extract (package/entry_extract.h). Plain C++
// over the neutral controls; a face builds them.

#include <memory>
#include <string>

#include "package/entry_extract.h"
#include "package/package_check.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/dialogs.h"
#include "ui/form_window.h"
#include "ui/list_table.h"

struct PackageContentsControls {
  qh::ui::ModalWindow* window = nullptr;
  qh::ui::Label* PackageLabel = nullptr;   // the package and its number of entries
  qh::ui::ListTable* EntryList = nullptr;  // one row per entry
  qh::ui::Label* ProblemsLabel = nullptr;  // one problem a line, or that there is none
  qh::ui::Button* ExtractButton = nullptr; // 解压到...
};

// A face's package contents window, built when the command asks for it; its
// controls live as long as it does.
class PackageContentsWindow {
 public:
  virtual ~PackageContentsWindow() = default;
  virtual const PackageContentsControls& controls() const = 0;
};

class PackageContentsForm {
 public:
  PackageContentsForm(const PackageContentsControls& controls, qh::ui::Dialogs& dialogs, qh::ui::Desktop& desktop);
  PackageContentsForm(const PackageContentsForm&) = delete;
  PackageContentsForm& operator=(const PackageContentsForm&) = delete;

  // Reads the package at `path` (exact bytes) and shows its entries and problems.
  void ShowPackage(const std::string& path);
  // Asks for a folder and writes the selected entries into it (every entry when
  // none is selected); a file already there is replaced only when the user says so.
  void ExtractButtonClick();

 private:
  void extractInto(const std::string& folder, const std::vector<std::size_t>& rows, bool every);
  // The question about an entry whose file is in the folder already: 替换,
  // 跳过, 全部替换 (sets `replaceAll`, asked no more) or 取消.
  qh::package::ExistingFile askAboutExisting(const qh::package::EntryExtraction& entry, bool& replaceAll) const;

  PackageContentsControls controls_;
  qh::ui::Dialogs& dialogs_;
  qh::ui::Desktop& desktop_;
  std::string path_;
  qh::package::CheckReport report_;
};
