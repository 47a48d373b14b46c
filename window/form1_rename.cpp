// Renaming the current file after a box.
#include "window/form1.h"

// The rename commands come with their own work.
void TForm1::ReName1Click() {}

void TForm1::ReName2Click() {}
