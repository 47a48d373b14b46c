// The package's entries and problems in a window of their own, and taking
// entries out of it into a folder (window/package_contents_form.h).
#include "platform/os/errors.h"
#include "window/form1.h"
#include "window/package_contents_form.h"

void TForm1::PackageContentsItemClick() {
  if (dialogs_.questionOpen()) return;
  if (currentPath().empty()) throw qh::os::MrpError(kNoFileOpen);
  const std::unique_ptr<PackageContentsWindow> window = controls_.makePackageContents();
  PackageContentsForm contents(window->controls(), dialogs_, desktop_);
  contents.ShowPackage(currentPath());
  // Shown modally: nothing else happens in the main window meanwhile.
  const qh::ui::Dialogs::QuestionOpen busy(dialogs_);
  window->controls().window->showModal();
}
