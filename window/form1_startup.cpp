// The main window's controls and start state, start-up, notices and exit.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "about/web_addresses.h"
#include "platform/profile/settings_file.h"
#include "platform/ui/error_text.h"
#include "platform/ui/system_palette.h"
#include "window/form1.h"

using qh::ui::GbkLineEdit;
using qh::ui::GbkMemo;

namespace {

constexpr int kClientWidth = 1027;
constexpr int kClientHeight = 428;
constexpr int kStartWidth = 400;
const QColor kMoneyGreen(192, 220, 192);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// Border with the system menu and its close box only: no minimise, no maximise.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QFont pixelFont(const QString& family, int pixels, bool bold = false) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Disabled controls keep the system's grey text.
void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, colour);
    palette.setColor(group, QPalette::Text, colour);
  }
  widget->setPalette(palette);
}

// Labels keep their size and draw from the top left, as designed.
QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const QRect& place) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(place);
  return label;
}

GbkLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& place, std::size_t maxBytes) {
  auto* edit = new GbkLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(place);
  edit->setMaxBytes(maxBytes);
  return edit;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const QRect& place) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  button->setAutoDefault(false);
  return button;
}

QAction* addItem(QMenu* menu, const char* name, const char* caption) {
  // Captions carry no "&", so no accelerator letter is added to any item.
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

// Each command runs as the top-level handler of its message (see runCommand).
template <class Sender, class Signal>
void connectCommand(TForm1* form, Sender* sender, Signal signal, void (TForm1::*handler)()) {
  QObject::connect(sender, signal, form, [form, handler] { form->runCommand([form, handler] { (form->*handler)(); }); });
}

}  // namespace

TForm1::TForm1(qh::ui::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, kWindowFlags),
      dialogs_(dialogs),
      localeSettings_(qh::ui::localeTimeSettings(QLocale::system())) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8("Quillhaven （支持拖放打开）"));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kMoneyGreen);
  setPalette(palette);
  setAutoFillBackground(true);
  setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
  setWindowIcon(QIcon(QStringLiteral(":/quillhaven/quillhaven.png")));

  client_ = new QWidget(this);
  client_->setFixedHeight(kClientHeight);
  client_->installEventFilter(this);
  setCentralWidget(client_);

  buildControls();
  buildMenus();
  connectRules();
  connectCommands();

  move(284, 214);
  setOuterWidth(kClientWidth);
  setFixedHeight(MainMenu1->sizeHint().height() + kClientHeight);
}

void TForm1::buildControls() {
  QWidget* c = client_;
  Label8 = makeLabel(c, "Label8", "文件：", {30, 16, 41, 17});
  Label8->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
  setTextColour(Label8, kBlue);
  Label9 = makeLabel(c, "Label9", "", {72, 20, 313, 16});
  setTextColour(Label9, kRed);

  Label1 = makeLabel(c, "Label1", "显示名：", {8, 48, 48, 13});
  Edit1 = makeEdit(c, "Edit1", {72, 48, 297, 19}, 22);
  Label2 = makeLabel(c, "Label2", "内部名：", {8, 88, 48, 13});
  Edit2 = makeEdit(c, "Edit2", {72, 88, 297, 19}, 12);
  Edit2->setHint(QString::fromUtf8("要替换自带QQ此处输入‘qq2008.mrp’"));
  Label3 = makeLabel(c, "Label3", "序列号：", {8, 133, 57, 20});
  Edit3 = makeEdit(c, "Edit3", {72, 128, 297, 19}, 16);

  Label10 = makeLabel(c, "Label10", "注意", {72, 151, 329, 24});
  Label10->setFont(pixelFont(QString::fromUtf8("黑体"), 21, true));
  setTextColour(Label10, kRed);
  // Labels paint no background of their own, so the notice lies on the window's colour.
  Label10->hide();

  Label6 = makeLabel(c, "Label6", "App ID：", {8, 185, 57, 20});
  Edit4 = makeEdit(c, "Edit4", {72, 184, 105, 19}, 10);
  Edit4->setHint(QString::fromUtf8("设为‘203103’即可替换自带QQ2008"));
  Label7 = makeLabel(c, "Label7", "版本 ID：", {200, 189, 57, 20});
  Edit5 = makeEdit(c, "Edit5", {264, 184, 105, 19}, 10);
  Label4 = makeLabel(c, "Label4", "制作人：", {8, 229, 57, 20});
  Edit6 = makeEdit(c, "Edit6", {72, 224, 297, 19}, 40);
  Label5 = makeLabel(c, "Label5", "应用说明：", {8, 277, 65, 20});
  Edit7 = new GbkMemo(c);
  Edit7->setObjectName(QStringLiteral("Edit7"));
  Edit7->setGeometry(72, 256, 297, 73);
  Edit7->setMaxBytes(64);

  InfoSaveBtn = makeButton(c, "InfoSaveBtn", "保存修改", {32, 344, 97, 25});
  InfoSaveBtn->setEnabled(false);
  openmrp = makeButton(c, "openmrp", "打开mrp", {152, 344, 97, 25});
  backBtn = makeButton(c, "backBtn", "退出", {272, 344, 97, 25});
  ReName1 = makeButton(c, "ReName1", "重命名为显示名", {32, 376, 121, 25});
  ReName2 = makeButton(c, "ReName2", "重命名为内部名", {160, 376, 121, 25});

  HexCheck = new QCheckBox(QString::fromUtf8("Hex 查看"), c);
  HexCheck->setObjectName(QStringLiteral("HexCheck"));
  HexCheck->setGeometry(296, 376, 73, 25);
  QFont underlined = HexCheck->font();
  underlined.setUnderline(true);
  HexCheck->setFont(underlined);
  setTextColour(HexCheck, kBlue);
  HexCheck->setChecked(false);
  HexCheck->setEnabled(false);

  for (QWidget* control : {static_cast<QWidget*>(InfoSaveBtn), static_cast<QWidget*>(openmrp),
                           static_cast<QWidget*>(backBtn), static_cast<QWidget*>(ReName1),
                           static_cast<QWidget*>(ReName2), static_cast<QWidget*>(HexCheck)}) {
    control->installEventFilter(this);
  }

  HexView = new qh::hex::HexEditorControl(c);
  HexView->setObjectName(QStringLiteral("HexView"));
  HexView->setGeometry(384, 0, 641, 409);
  HexView->hide();

  StatusBar1 = new qh::ui::PanelStatusBar({130, 300, 100, 100, 50}, c);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setGeometry(0, kClientHeight - qh::ui::PanelStatusBar::kHeight, kClientWidth,
                          qh::ui::PanelStatusBar::kHeight);
  StatusBar1->setPanelText(0, QString::fromUtf8("作者：Morwenfeld"));
  StatusBar1->setPanelText(1, QString::fromUtf8("更多精彩请访问 ") + QString::fromLatin1(qh::about::kWebsiteAddressText));
  StatusBar1->setPanelText(2, QString::fromUtf8("偏移："));
  StatusBar1->setPanelText(3, QString::fromUtf8("数值："));

  Timer1 = new qh::ui::NoticeTimer(2000, this);

  QWidget::setTabOrder(Edit1, Edit2);
  QWidget::setTabOrder(Edit2, Edit3);
  QWidget::setTabOrder(Edit3, Edit4);
  QWidget::setTabOrder(Edit4, Edit5);
  QWidget::setTabOrder(Edit5, Edit6);
  QWidget::setTabOrder(Edit6, InfoSaveBtn);
  QWidget::setTabOrder(InfoSaveBtn, backBtn);
  QWidget::setTabOrder(backBtn, openmrp);
  QWidget::setTabOrder(openmrp, Edit7);
  QWidget::setTabOrder(Edit7, ReName1);
  QWidget::setTabOrder(ReName1, ReName2);
  QWidget::setTabOrder(ReName2, HexCheck);
  QWidget::setTabOrder(HexCheck, HexView);
  Edit1->setFocus();
}

void TForm1::buildMenus() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // Menus keep the system's look, not the window's colour and font.
  MainMenu1->setPalette(qh::ui::systemPalette());
  MainMenu1->setFont(QApplication::font());
  MainMenu1->setAutoFillBackground(true);

  N1 = MainMenu1->addMenu(QString::fromUtf8("文件"));
  N1->setObjectName(QStringLiteral("N1"));
  N2 = addItem(N1, "N2", "打开mrp");
  N3 = addItem(N1, "N3", "退出");
  N4 = MainMenu1->addMenu(QString::fromUtf8("帮助"));
  N4->setObjectName(QStringLiteral("N4"));
  N5 = addItem(N4, "N5", "关于");
  N6 = addItem(N4, "N6", "检查更新");

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  QQ1 = addItem(PopupMenu2, "QQ1", "替换自带QQ配置");
  N8 = addItem(PopupMenu2, "N8", "保存修改");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N7 = addItem(PopupMenu1, "N7", "保存修改");
  HexView->setPopupMenu(PopupMenu1);

  // A right click on the menu bar opens nothing, as on the system the window follows.
  MainMenu1->setContextMenuPolicy(Qt::PreventContextMenu);

  for (QMenu* menu : {N1, N4, PopupMenu2, PopupMenu1}) {
    menu->setPalette(qh::ui::systemPalette());
    menu->setFont(QApplication::font());
  }
}

void TForm1::connectCommands() {
  connectCommand(this, Timer1, &qh::ui::NoticeTimer::timeout, &TForm1::Timer1Timer);
  connectCommand(this, backBtn, &QPushButton::clicked, &TForm1::backBtnClick);
  connectCommand(this, N3, &QAction::triggered, &TForm1::N3Click);

  connectCommand(this, openmrp, &QPushButton::clicked, &TForm1::openmrpClick);
  connectCommand(this, N2, &QAction::triggered, &TForm1::openmrpClick);
  connectCommand(this, InfoSaveBtn, &QPushButton::clicked, &TForm1::InfoSaveBtnClick);
  connectCommand(this, N8, &QAction::triggered, &TForm1::InfoSaveBtnClick);
  connectCommand(this, ReName1, &QPushButton::clicked, &TForm1::ReName1Click);
  connectCommand(this, ReName2, &QPushButton::clicked, &TForm1::ReName2Click);
  connectCommand(this, HexCheck, &QCheckBox::clicked, &TForm1::HexCheckClick);
  connectCommand(this, QQ1, &QAction::triggered, &TForm1::QQ1Click);
  connectCommand(this, N5, &QAction::triggered, &TForm1::N5Click);
  connectCommand(this, N6, &QAction::triggered, &TForm1::N6Click);
  connectCommand(this, N7, &QAction::triggered, &TForm1::N7Click);
  connectCommand(this, HexView, &qh::hex::HexEditorControl::clicked, &TForm1::HexViewClick);
  connectCommand(this, HexView, &qh::hex::HexEditorControl::fileChangedOnDisk, &TForm1::HexViewFileChanged);
  // The system ending the session asks before unsaved work goes (form1_unsaved_work.cpp).
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, &TForm1::commitData, Qt::DirectConnection);
  }
}

void TForm1::setOuterWidth(int width) {
  outerWidth_ = width;
  applyOuterWidth();
}

// The frame is known only once the window system has framed the window, so the
// width is applied again when it shows or its frame changes.
void TForm1::applyOuterWidth() {
  const int frame = frameGeometry().width() - geometry().width();
  const int clientWidth = outerWidth_ - frame;
  if (clientWidth != minimumWidth() || clientWidth != maximumWidth()) setFixedWidth(clientWidth);
}

bool TForm1::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::Show || event->type() == QEvent::Move) applyOuterWidth();
  return handled;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    StatusBar1->setGeometry(0, client_->height() - qh::ui::PanelStatusBar::kHeight, client_->width(),
                            qh::ui::PanelStatusBar::kHeight);
  }
  // Enter and keypad Enter press a focused button, as Space does.
  if (event->type() == QEvent::KeyPress) {
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (button != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!key->isAutoRepeat()) button->click();
      return true;
    }
  }
  // Qt swallows a right click on a disabled control; here it reaches the
  // window like any other (the save button and the check box start disabled).
  if (event->type() == QEvent::ContextMenu && watched->isWidgetType() &&
      !static_cast<QWidget*>(watched)->isEnabled()) {
    PopupMenu2->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// The window background, labels, buttons, the check box and the status bar
// pass right clicks up to here; the boxes show their own edit menu.
void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  PopupMenu2->popup(event->globalPos());
  event->accept();
}

void TForm1::FormCreate() {
  setOuterWidth(kStartWidth);
  // Files dropped anywhere on the window arrive here (form1_drop.cpp).
  setAcceptDrops(true);
  StatusBar1->setPanelText(
      4, QString::fromUtf8("当前时间系统：") + qh::ui::formatDateTime(localeSettings_, QDateTime::currentDateTime()));
  // A refused write ("Unable to write to ...") leaves here: the caller shows it and
  // the program starts all the same, with SettingsFile already made.
  qh::profile::prepareSettingsFile(SettingsFile);
}

void TForm1::FormDestroy() { SettingsFile.reset(); }

void TForm1::ShowNotice(const QString& text) {
  Label10->setText(text);
  Timer1->setEnabled(true);
  Label10->setVisible(true);
}

void TForm1::Timer1Timer() {
  Label10->setVisible(false);
  Timer1->setEnabled(false);
}

// Both close the window, which asks first when work would be lost (closeEvent).
void TForm1::backBtnClick() { close(); }

void TForm1::N3Click() { close(); }
