#pragma once
// The box that asks for a line of text (find, go to): the question, a line to
// type in, option buttons when the question offers a choice, 确定 and 取消.

#include <QDialog>

#include <vector>

#include "ui/dialogs.h"

class QLineEdit;
class QRadioButton;

namespace qh::ui {

class TextQuestionBox : public QDialog {
 public:
  TextQuestionBox(const TextQuestion& question, const QString& title, QWidget* parent = nullptr);
  TextAnswer answer() const;

 private:
  QLineEdit* line_;
  std::vector<QRadioButton*> choices_;
};

}  // namespace qh::ui
