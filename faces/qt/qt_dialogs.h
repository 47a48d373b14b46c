/*
 * Declares the Qt implementation of the Dialogs interface. Boxes and choosers can be called
 * directly on a QtDialogs; the question, wait and text-question steps are protected, so code
 * holding one cannot call them itself.
 */
#pragma once
// The real dialogs: Qt's message boxes and file dialog.

#include <QString>

#include "ui/dialogs.h"

namespace qh::ui {

class QtDialogs : public Dialogs {
 public:
  // Taken by value and moved, so a temporary title is stored without a copy.
  explicit QtDialogs(QString applicationTitle) : title_(std::move(applicationTitle)) {}

  void errorBox(const std::string& message) override;
  void messageBox(const std::string& text) override;
  std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;
  std::optional<std::string> chooseFolder(const std::string& title, const std::string& startFolder) override;

 protected:
  int showQuestion(const Question& question) override;
  bool showWait(const Wait& wait) override;
  std::optional<TextAnswer> showTextQuestion(const TextQuestion& question) override;

 private:
  QString title_;
};

}  // namespace qh::ui
