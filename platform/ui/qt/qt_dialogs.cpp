/*
 * Shows the program's dialogs with Qt widgets, each call blocking in exec() until the user
 * answers. Strings come in as UTF-8 and become QString here; a chosen file goes back in the file
 * system's encoding. Cancelling gives nullopt, or the question's cancelAnswer where an index is
 * due.
 */
#include "platform/ui/qt/qt_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/error_text.h"
#include "platform/ui/qt/text_question_box.h"

namespace qh::ui {
namespace {

void runBox(QMessageBox& box) {
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  // The label is found by the object name Qt gives it internally; if that name is absent, the text
  // just stays unwrapped.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setWordWrap(true);
  box.exec();
}

}  // namespace

void QtDialogs::errorBox(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(withClosingPeriod(message)));
  // Plain text, or Qt might take a message containing tags for rich text and drop parts of it.
  box.setTextFormat(Qt::PlainText);
  runBox(box);
}

void QtDialogs::messageBox(const std::string& text) {
  // No parent: Qt centres a parentless box on the screen.
  QMessageBox box(QMessageBox::NoIcon, title_, QString::fromStdString(text));
  box.setTextFormat(Qt::PlainText);
  runBox(box);
}

std::optional<std::string> QtDialogs::chooseOpenFile(const OpenFileRequest& request) {
  // Qt wants the pattern in brackets after the text: "mrp文件" and "*.mrp" become "mrp文件 (*.mrp)".
  QFileDialog dialog(nullptr, QString::fromStdString(request.title), QString::fromStdString(request.startFolder),
                     QString::fromStdString(request.filterText + " (" + request.filterPattern + ")"));
  // Set before the other properties, since it decides which dialog they apply to.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // A typed name that does not exist is handed on; the open reports it.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setSizeGripEnabled(true);
  // The filter list shows its display text only; the pattern still filters.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (!request.startName.empty()) dialog.selectFile(QString::fromStdString(request.startName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.first()).toStdString();
}

int QtDialogs::showQuestion(const Question& question) {
  QMessageBox box(QMessageBox::Question, title_, QString::fromStdString(question.text));
  box.setTextFormat(Qt::PlainText);
  std::vector<QAbstractButton*> buttons;
  for (const std::string& answer : question.answers) {
    // All answers share one role, so with several of them Qt cannot tell by itself which one
    // Escape means; it is set below.
    buttons.push_back(box.addButton(QString::fromStdString(answer), QMessageBox::AcceptRole));
  }
  // With no answers there is nothing to click, so no box is shown.
  if (buttons.empty()) return question.cancelAnswer;
  box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
  // An index outside the answers, such as -1, sets no escape button.
  if (question.cancelAnswer >= 0 && question.cancelAnswer < static_cast<int>(buttons.size()))
    box.setEscapeButton(buttons[static_cast<size_t>(question.cancelAnswer)]);
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setWordWrap(true);
  box.exec();
  // Buttons were added in answer order, so the position of the clicked one is the answer's index.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return question.cancelAnswer;
}

std::optional<TextAnswer> QtDialogs::showTextQuestion(const TextQuestion& question) {
  TextQuestionBox box(question, title_);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.answer();
}

}  // namespace qh::ui
