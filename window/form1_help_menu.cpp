// The help menu: About window and update page.
#include "window/form1.h"

// The About window and the update link come with the About window's work.
void TForm1::N5Click() {}

void TForm1::N6Click() {}
