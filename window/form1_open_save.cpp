// Opening and saving files.
#include <QFile>

#include "window/form1.h"

namespace {
// Label9 keeps the exact path bytes beside the text it shows.
constexpr char kPathBytesProperty[] = "pathBytes";
}  // namespace

std::string TForm1::currentPath() const {
  return Label9->property(kPathBytesProperty).toByteArray().toStdString();
}

void TForm1::setCurrentPath(const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  Label9->setProperty(kPathBytesProperty, bytes);
  Label9->setText(QFile::decodeName(bytes));
}

// The open sequence comes with the open-and-save work.
void TForm1::LoadMrpFile(const std::string&) {}

// The file dialog comes with the open-and-save work.
void TForm1::openmrpClick() {}

// Writing the boxes back comes with the open-and-save work.
void TForm1::InfoSaveBtnClick() {}
