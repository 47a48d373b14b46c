// Renders the hex view offscreen into PNG files for a look by eye:
//   hex_look_render <folder>
// writes plain.png (a 3 KiB file as loaded) and edited.png (changed bytes, a
// selection, the caret in the character pane).
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "faces/qt/hex/hex_editor_control.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);

  char folder[] = "/tmp/quillhaven-hex-look-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string path = std::string(folder) + "/sample.mrp";
  {
    std::string bytes = "MRPG";
    bytes += std::string("\x00\x00\x00\xF0", 4);
    bytes += "qq2008.mrp";
    while (bytes.size() < 3 * 1024) bytes += static_cast<char>((bytes.size() * 7) & 0xFF);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  qh::hex::HexEditorControl view;
  view.resize(641, 409);
  view.show();
  view.setFocus();
  (void)QTest::qWaitForWindowExposed(&view);
  view.LoadHexFile(path);
  QCoreApplication::processEvents();  // scroll bars appear through a queued call
  view.grab().save(out + QStringLiteral("/plain.png"));

  view.moveCaret(0x22, qh::hex::Pane::Hex, 0, false);
  QTest::keyClicks(&view, QStringLiteral("DEADBEEF"));
  view.selectRange(0x45, 0x57);
  view.switchPane();
  QCoreApplication::processEvents();
  view.grab().save(out + QStringLiteral("/edited.png"));

  std::remove(path.c_str());
  ::rmdir(folder);
  return 0;
}
