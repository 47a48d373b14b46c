#pragma once
// A started main window whose boxes report to recording dialogs.

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "faces/qt/gbk_text.h"
#include "faces/fake/recording_dialogs.h"
#include "faces/qt/form1_window.h"

namespace qh::test {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }
inline std::string gbk(const char* utf8) { return qh::ui::toGbk(QString::fromUtf8(utf8)).value(); }

struct Form1Test : ::testing::Test {
  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form{dialogs};

  Form1Test() { form.FormCreate(); }

  bool noticeShown() const { return !form.Label10->isHidden(); }
  QString notice() const { return form.Label10->text(); }
  // The notice as the timer's tick leaves it, so the next one can be seen.
  void clearNotice() { form.Timer1Timer(); }
};

}  // namespace qh::test
