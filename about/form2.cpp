/*
 * Ties a double-click on Label5 to openWebAddress_, which starts as the desktop's opener; the
 * handler looks it up at click time, so a later setWebAddressOpener takes effect.
 */
#include "about/form2.h"

#include <utility>

#include "about/web_addresses.h"

TForm2::TForm2(const Form2Controls& controls, qh::ui::Desktop& desktop)
    : window_(*controls.window),
      openWebAddress_([&desktop](const std::string& address) { desktop.openWebAddress(address); }) {
  controls.Label5->onDoubleClick = [this] { Label5DblClick(); };
}

void TForm2::showAbout() { window_.showModal(); }

void TForm2::setWebAddressOpener(WebAddressOpener opener) { openWebAddress_ = std::move(opener); }

void TForm2::Label5DblClick() { openWebAddress_(qh::about::kWebsiteAddress); }
