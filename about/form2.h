#pragma once
// The About window. Built hidden at start, shown modally from the main window's
// "帮助" → "关于" and reused every time.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class DoubleClickLabel;

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  using WebAddressOpener = std::function<void(const QString& url)>;

  explicit TForm2(QWidget* parent = nullptr);

  // Shows the window modally where it stands (left 668, top 573 at first, never
  // moved to stay on the screen) and returns when it is closed.
  void showAbout();

  // What opens a web address; qh::shell::openWebAddress unless replaced (tests
  // record the address instead of starting a browser).
  void setWebAddressOpener(WebAddressOpener opener);

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  DoubleClickLabel* Label5;
  QLabel* Label6;

 public slots:
  // Opens the makers' website.
  void Label5DblClick();

 private:
  WebAddressOpener openWebAddress_;
};
