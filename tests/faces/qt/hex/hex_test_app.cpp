/*
 * Creates a visible hex control for the tests and feeds it bytes through a real file. The
 * constructor shows and focuses the control and waits until it is exposed, so events and grabs
 * work from then on. The QApplication must already exist, as app() only looks it up.
 */
#include "tests/faces/qt/hex/hex_test_app.h"

#include <gtest/gtest.h>

#include <QTest>

namespace qh::hex::test {

QApplication& app() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

ShownControl::ShownControl() {
  app();
  control_ = std::make_unique<HexEditorControl>();
  control_->resize(641, 409);
  control_->show();
  control_->activateWindow();
  control_->setFocus();
  (void)QTest::qWaitForWindowExposed(control_.get());
}

ShownControl::~ShownControl() = default;

std::string ShownControl::loadBytes(const std::string& bytes, const std::string& name) {
  const std::string path = dir_.file(name);
  qh::test::writeFile(path, bytes);
  control_->LoadHexFile(path);
  return path;
}

std::string counting(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i & 0xFF);
  return s;
}

}  // namespace qh::hex::test
