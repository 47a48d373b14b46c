// The built-in QQ preset.
#include "window/form1.h"

// Filling the boxes from the settings file comes with the settings file's work.
void TForm1::QQ1Click() {}
