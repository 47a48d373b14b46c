// The hex view panel.
#include "window/form1.h"

// Showing the hex view and saving from it come with the hex control.
void TForm1::HexCheckClick() {}

void TForm1::N7Click() {}

// Loading the hex view comes with the hex control; until then there is nothing to load.
void TForm1::ReloadHexView() {}
