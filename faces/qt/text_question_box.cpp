/*
 * Builds a dialog from a TextQuestion and reads the entry back as a TextAnswer. The constructor
 * keeps the line and the radio buttons, in the order of the question's choices, so that answer()
 * can turn the checked button back into an index.
 */
#include "faces/qt/text_question_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qh::ui {

TextQuestionBox::TextQuestionBox(const TextQuestion& question, const QString& title, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QString::fromStdString(question.text), this);
  layout->addWidget(label);
  line_ = new QLineEdit(QString::fromStdString(question.initialText), this);
  line_->selectAll();
  line_->setMinimumWidth(320);
  // With a buddy set, an & in the question marks a shortcut key that moves the focus to the line.
  label->setBuddy(line_);
  layout->addWidget(line_);
  if (!question.choices.empty()) {
    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < question.choices.size(); ++i) {
      auto* choice = new QRadioButton(QString::fromStdString(question.choices[i]), this);
      // An initialChoice outside the list, such as -1, leaves all buttons unchecked.
      choice->setChecked(static_cast<int>(i) == question.initialChoice);
      choices_.push_back(choice);
      row->addWidget(choice);
    }
    row->addStretch();
    layout->addLayout(row);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  line_->setFocus();
}

TextAnswer TextQuestionBox::answer() const {
  TextAnswer a;
  a.text = line_->text().toStdString();
  // With no button checked, or none made, a.choice keeps the value a new TextAnswer starts with.
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i]->isChecked()) a.choice = static_cast<int>(i);
  }
  return a;
}

}  // namespace qh::ui
