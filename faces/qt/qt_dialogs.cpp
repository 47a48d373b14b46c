/*
 * Shows the program's modal boxes: messages, questions, file and folder choice, and a wait with
 * progress. Each call builds its box on the stack, runs it with exec() and turns the outcome into
 * a plain value, an optional being empty when the user cancels. Chosen paths come back as file
 * system bytes from QFile::encodeName, not as UTF-8. Message and question texts are set as plain
 * text, so markup in them is shown as written.
 */
#include "faces/qt/qt_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QLabel>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "ui/error_text.h"
#include "faces/qt/text_question_box.h"

namespace qh::ui {
namespace {

// The common end of errorBox and messageBox. OK is both default and escape button, so Return and
// Esc close the box alike.
void runBox(QMessageBox& box) {
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  // The label is found by the name Qt gives it inside the box; if there is none, only the wrapping
  // is lost.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setWordWrap(true);
  box.exec();
}

// The file list's sizes, kinds and dates in Chinese: Qt's list writes them in
// the system's language, which may be any ("527 bytes", "Folder", "16 Dec").
class ChineseFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // Names, and roles other than the display text, such as icons, pass through unchanged, as does
    // everything when the source is not a QFileSystemModel.
    if (role != Qt::DisplayRole || files == nullptr || index.column() == kName) {
      return QIdentityProxyModel::data(index, role);
    }
    // The index belongs to this proxy; the file system model understands only its own.
    const QModelIndex source = mapToSource(index);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    switch (index.column()) {
      case kSize: return files->isDir(source) ? QString() : chinese.formattedDataSize(files->size(source));
      case kKind: {
        if (files->isDir(source)) return QString::fromUtf8("文件夹");
        // Only what follows the last dot counts: "a.tar.gz" gives "GZ 文件", and a name without a
        // suffix just "文件".
        const QString suffix = files->fileInfo(source).suffix().toUpper();
        return suffix.isEmpty() ? QString::fromUtf8("文件") : suffix + QString::fromUtf8(" 文件");
      }
      case kModified: return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
      default: return QIdentityProxyModel::data(index, role);
    }
  }

 private:
  // QFileSystemModel's columns: name, size, type, date modified.
  static constexpr int kName = 0;
  static constexpr int kSize = 1;
  static constexpr int kKind = 2;
  static constexpr int kModified = 3;
};

}  // namespace

void QtDialogs::errorBox(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(withClosingPeriod(message)));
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
  QFileDialog dialog(nullptr, QString::fromStdString(request.title), QString::fromStdString(request.startFolder),
                     QString::fromStdString(request.filterText + " (" + request.filterPattern + ")"));
  // The proxy model works only in Qt's own dialog; a native one would not use it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // A child of the dialog, so it is deleted with it.
  dialog.setProxyModel(new ChineseFileDetails(&dialog));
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

std::optional<std::string> QtDialogs::chooseFolder(const std::string& title, const std::string& startFolder) {
  // The start folder is file system bytes here, whereas chooseOpenFile reads its start folder as
  // UTF-8.
  QFileDialog dialog(nullptr, QString::fromStdString(title),
                     QFile::decodeName(QByteArray(startFolder.data(), static_cast<qsizetype>(startFolder.size()))));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The list's kinds and dates in Chinese whatever the system's language, as in the open dialog.
  dialog.setProxyModel(new ChineseFileDetails(&dialog));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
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
    buttons.push_back(box.addButton(QString::fromStdString(answer), QMessageBox::AcceptRole));
  }
  // With no answers there is nothing to show, and the question counts as cancelled.
  if (buttons.empty()) return question.cancelAnswer;
  // Null for an index out of range; the default then falls to the first button.
  const auto at = [&buttons](int index) {
    return index >= 0 && index < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(index)] : nullptr;
  };
  // The default button also takes the focus, so Space answers as Return does.
  auto* defaultButton = static_cast<QPushButton*>(at(question.defaultAnswer) ? at(question.defaultAnswer) : buttons.front());
  box.setDefaultButton(defaultButton);
  defaultButton->setFocus();
  // A cancelAnswer out of range, such as -1, names no escape button and leaves Esc to Qt's own
  // rules.
  if (question.cancelAnswer >= 0 && question.cancelAnswer < static_cast<int>(buttons.size()))
    box.setEscapeButton(buttons[static_cast<size_t>(question.cancelAnswer)]);
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setWordWrap(true);
  box.exec();
  // The answer is the place of the clicked button in question.answers. The value of exec() is not
  // used, as Qt gives it no fixed meaning for added buttons.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return question.cancelAnswer;
}

bool QtDialogs::showWait(const Wait& wait) {
  // A wait that ends within a moment shows no box at all.
  QElapsedTimer moment;
  // Blocks this thread for up to about 300 ms, looking every 10 ms; no events are handled
  // meanwhile.
  moment.start();
  while (!wait.finished() && moment.elapsed() < 300) QThread::msleep(10);
  if (wait.finished()) return true;

  constexpr int kSteps = 1000;
  QProgressDialog box(QString::fromStdString(wait.text), QString::fromUtf8("取消"), 0, kSteps);
  box.setWindowTitle(title_);
  box.setWindowModality(Qt::ApplicationModal);
  // Without these two the box would close or reset itself on reaching the last step, although
  // finished() may still be false.
  box.setAutoClose(false);
  box.setAutoReset(false);
  box.setMinimumDuration(0);
  QTimer poll;
  // Runs inside exec() below, so the locals it holds by reference are still alive. accept() is
  // what ends exec() when the work is done.
  QObject::connect(&poll, &QTimer::timeout, &box, [&] {
    if (wait.finished()) {
      box.accept();
      return;
    }
    const std::uint64_t total = wait.total ? wait.total() : 0;
    const std::uint64_t done = wait.done ? wait.done() : 0;
    // Scales to 1000 steps, rounding down: 3 of 8 gives 375. done is cut to total, so the bar
    // cannot pass its end; while total is 0 the bar stays where it is.
    if (total > 0) box.setValue(static_cast<int>(std::min<std::uint64_t>(done, total) * kSteps / total));
  });
  poll.start(50);
  box.exec();
  // Cancelling gives false even if the work has just finished. Nothing here stops the work itself.
  return !box.wasCanceled() && wait.finished();
}

std::optional<TextAnswer> QtDialogs::showTextQuestion(const TextQuestion& question) {
  TextQuestionBox box(question, title_);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.answer();
}

}  // namespace qh::ui
