#pragma once
// The one QApplication of the hex control tests (offscreen), and a shown control
// of the window's size with its content loaded from a fresh temporary file.

#include <QApplication>

#include <memory>
#include <string>

#include "faces/qt/hex/hex_editor_control.h"
#include "tests/support/test_files.h"

namespace qh::hex::test {

QApplication& app();

class ShownControl {
 public:
  ShownControl();
  ~ShownControl();
  HexEditorControl& operator*() { return *control_; }
  HexEditorControl* operator->() { return control_.get(); }
  HexEditorControl* get() { return control_.get(); }

  // Writes `bytes` to a file in the temporary folder and loads it.
  std::string loadBytes(const std::string& bytes, const std::string& name = "data.bin");
  const qh::test::TempDir& dir() const { return dir_; }

 private:
  qh::test::TempDir dir_;
  std::unique_ptr<HexEditorControl> control_;
};

// Bytes 0, 1, 2 ... wrapping at 256.
std::string counting(std::size_t n);

}  // namespace qh::hex::test
