#pragma once
// The About window. Built hidden at start by a face (Qt:
// faces/qt/form2_window.h), shown modally from the main window's
// "帮助" → "关于" and reused every time.

#include <functional>
#include <string>

#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/form_window.h"

// The controls the About window's behaviour uses, as a face built them.
struct Form2Controls {
  qh::ui::ModalWindow* window = nullptr;
  qh::ui::Label* Label5 = nullptr;  // the website's address
};

class TForm2 {
 public:
  using WebAddressOpener = std::function<void(const std::string& address)>;

  // The controls and `desktop` must outlive the form.
  TForm2(const Form2Controls& controls, qh::ui::Desktop& desktop);
  virtual ~TForm2() = default;
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  // Shows the window modally where it stands and returns when it is closed.
  void showAbout();

  // What opens a web address; the desktop's browser unless replaced (tests
  // record the address instead of starting a browser).
  void setWebAddressOpener(WebAddressOpener opener);

  // Opens the makers' website.
  void Label5DblClick();

 private:
  qh::ui::ModalWindow& window_;
  WebAddressOpener openWebAddress_;
};
