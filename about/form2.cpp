#include "about/form2.h"

#include "about/double_click_label.h"
#include "about/web_addresses.h"
#include "platform/shell/web_address.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

#ifndef QH_VERSION_TEXT
#define QH_VERSION_TEXT "1.0"
#endif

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

TForm2::TForm2(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      openWebAddress_(qh::shell::openWebAddress) {
  setWindowTitle(QString::fromUtf8("关于..."));
  setFixedSize(324, 198);
  move(668, 573);

  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kBtnFace);
  setPalette(palette);
  setAutoFillBackground(true);

  Image1 = makeLabel(this, "Image1", QRect(16, 32, 105, 137), QString());
  Image1->setPixmap(QPixmap(QStringLiteral(":/quillhaven/quillhaven.png"))
                        .scaled(105, 105, Qt::KeepAspectRatio, Qt::SmoothTransformation));

  Label2 = makeLabel(this, "Label2", QRect(144, 16, 137, 17), QStringLiteral("Quillhaven " QH_VERSION_TEXT));
  Label1 = makeLabel(this, "Label1", QRect(144, 40, 113, 17), QString::fromUtf8("作者：Morwenfeld"));
  Label3 = makeLabel(this, "Label3", QRect(144, 64, 89, 17), QString::fromUtf8("Morwenfeld 出品"));
  Label6 = makeLabel(this, "Label6", QRect(144, 88, 169, 65),
                     QString::fromUtf8("功能简介：1.真正智能化编辑mrp各个参数，确保手机流畅运行。"
                                       "2.可以一键修改为替换内置QQ，单击右键‘替换自带QQ配置’。"));
  Label6->setWordWrap(true);
  setTextColour(Label6, kRed);
  Label4 = makeLabel(this, "Label4", QRect(144, 160, 113, 17), QString::fromUtf8("欢迎访问我们的网站："));
  Label5 = makeLabel<DoubleClickLabel>(this, "Label5", QRect(160, 176, 89, 17),
                                       QString::fromLatin1(qh::about::kWebsiteAddressText));
  setTextColour(Label5, kBlue);
  connect(Label5, &DoubleClickLabel::doubleClicked, this, &TForm2::Label5DblClick);
}

void TForm2::showAbout() { exec(); }

void TForm2::setWebAddressOpener(WebAddressOpener opener) { openWebAddress_ = std::move(opener); }

void TForm2::Label5DblClick() { openWebAddress_(QString::fromLatin1(qh::about::kWebsiteAddress)); }
