// Opening and saving files.
#include "window/form1.h"

// The file dialog and the open sequence come with the open-and-save work.
void TForm1::openmrpClick() {}

// Writing the boxes back comes with the open-and-save work.
void TForm1::InfoSaveBtnClick() {}
