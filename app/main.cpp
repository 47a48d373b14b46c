// Placeholder entry until the main window lands: starts and shows an empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("Quillhaven （支持拖放打开）"));
  window.resize(400, 428);
  window.show();
  return app.exec();
}
