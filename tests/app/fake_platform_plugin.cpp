// A platform plugin made by the tests: loading it leaves a mark. Qt loads it only
// if someone points its plugin search at the folder it lies in; the program must
// never let a file name do that.
#include <QObject>
#include <QtPlugin>

#include <cstdio>
#include <cstdlib>

namespace {
struct LeavesAMark {
  LeavesAMark() {
    if (const char* path = std::getenv("QH_TEST_PLUGIN_MARK")) {
      if (std::FILE* mark = std::fopen(path, "w")) std::fclose(mark);
    }
  }
} leavesAMark;
}  // namespace

class FakePlatformPlugin : public QObject {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "fake_platform_plugin.json")
};

#include "fake_platform_plugin.moc"
