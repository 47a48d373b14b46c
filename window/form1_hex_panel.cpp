// The hex view panel.
#include "window/form1.h"

// Showing the hex view and saving from it come with the hex control.
void TForm1::HexCheckClick() {}

void TForm1::N7Click() {}
