// The help menu: About window and update page.
#include "about/form2.h"
#include "about/web_addresses.h"
#include "window/form1.h"

void TForm1::N5Click() {
  // The program entry makes the About window after the main window; until then there is none to show.
  if (Form2 != nullptr) Form2->showAbout();
}

// What the shell makes of the address is not looked at: nothing is shown when no browser opens.
void TForm1::N6Click() { desktop_.openWebAddress(qh::about::kUpdatePageAddress); }
