#include "about/form2.h"

// Its contents are not built yet: for now an empty window of the right caption.
TForm2::TForm2(QWidget* parent) : QDialog(parent) { setWindowTitle(QString::fromUtf8("关于...")); }
