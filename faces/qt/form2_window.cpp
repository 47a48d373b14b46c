#include "faces/qt/form2_window.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>

#include "about/web_addresses.h"
#include "faces/qt/label_sizing.h"

#ifndef QH_VERSION_TEXT
#define QH_VERSION_TEXT "unknown"
#endif

namespace qh::ui::qt {
namespace {

const QColor kBtnFace(240, 240, 240);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text) {
  auto* label = new Label(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setFixedSize(place.size());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

void setTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

Form2Widgets::Form2Widgets(QDialog& window) : modal_(window) {
  window.setWindowTitle(QString::fromUtf8("关于..."));
  window.setFixedSize(324, 198);
  window.move(668, 573);

  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  window.setFont(font);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, kBtnFace);
  window.setPalette(palette);
  window.setAutoFillBackground(true);

  Image1 = makeLabel(&window, "Image1", QRect(16, 32, 105, 137), QString());
  Image1->setPixmap(QPixmap(QStringLiteral(":/quillhaven/quillhaven.png"))
                        .scaled(105, 105, Qt::KeepAspectRatio, Qt::SmoothTransformation));

  Label2 = makeLabel(&window, "Label2", QRect(144, 16, 137, 17), QStringLiteral("Quillhaven " QH_VERSION_TEXT));
  Label1 = makeLabel(&window, "Label1", QRect(144, 40, 113, 17), QString::fromUtf8("作者：Morwenfeld"));
  Label3 = makeLabel(&window, "Label3", QRect(144, 64, 89, 17), QString::fromUtf8("Morwenfeld 出品"));
  Label6 = makeLabel(&window, "Label6", QRect(144, 88, 169, 65),
                     QString::fromUtf8("功能简介：1.真正智能化编辑mrp各个参数，确保手机流畅运行。"
                                       "2.可以一键修改为替换内置QQ，单击右键‘替换自带QQ配置’。"));
  Label6->setWordWrap(true);
  setTextColour(Label6, kRed);
  Label4 = makeLabel(&window, "Label4", QRect(144, 160, 113, 17), QString::fromUtf8("欢迎访问我们的网站："));
  Label5 = makeLabel<DoubleClickLabel>(&window, "Label5", QRect(160, 176, 89, 17),
                                       QString::fromLatin1(qh::about::kWebsiteAddressText));
  setTextColour(Label5, kBlue);

  // The one-line labels size themselves to their text; the wrapped one keeps its box.
  for (QLabel* label : {Label1, Label2, Label3, Label4, static_cast<QLabel*>(Label5)}) {
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    fitLabel(*label, LabelSizing::toText, label->geometry(), 0, window.width());
    label->setFixedSize(label->size());
  }
  label5_ = std::make_unique<QtLabel>(Label5);
  controls_.window = &modal_;
  controls_.Label5 = label5_.get();
}

Form2Window::Form2Window(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Form2Widgets(static_cast<QDialog&>(*this)),
      TForm2(controls(), desktop()) {}

}  // namespace qh::ui::qt
