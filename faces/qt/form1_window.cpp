// The main window's Qt face: its widgets at their places, in their looks and
// start state, and Qt's events turned into the form's.
#include "faces/qt/form1_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

#include "about/web_addresses.h"
#include "faces/qt/label_sizing.h"
#include "faces/qt/package_contents_window.h"
#include "faces/qt/qt_controls.h"
#include "faces/qt/system_palette.h"
#include "window/form1_shortcuts.h"

namespace qh::ui::qt {
namespace {

constexpr int kClientWidth = 1027;
constexpr int kClientHeight = 428;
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

// The left column, where every label of the window stays: from the labels'
// margin to the hex view's edge.
constexpr int kColumnLeft = 8;
constexpr int kColumnRight = 384;

// Labels draw from the top left and size themselves to their text, as the old
// window library's labels do.
template <class Label = QLabel>
Label* makeLabel(QWidget* parent, const char* name, const char* caption, const QRect& place) {
  auto* label = new Label(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(place);
  return label;
}

void fitToText(QLabel* label) {
  fitLabel(*label, LabelSizing::toText, label->geometry(), kColumnLeft, kColumnRight);
}

// The byte limits are the form's (window/form1_boxes.h).
GbkLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& place) {
  auto* edit = new GbkLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(place);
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

// An item that shows its key beside the caption; the key itself reaches the
// window (or the hex view) as a stroke, not through the item.
QAction* addItem(QMenu* menu, const char* name, const char* caption, Form1Command command) {
  return addItem(menu, name, withShortcut(caption, command).c_str());
}

// The exact bytes of the file name a URL carries. A name that is not valid
// UTF-8 travels percent-encoded; decoding the percent signs, not the text,
// keeps every byte.
std::string localPathBytes(const QUrl& url) {
  if (!url.host().isEmpty()) return QFile::encodeName(url.toLocalFile()).toStdString();
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

// Local files only; other URLs and plain text are no files to open.
std::vector<std::string> droppedFiles(const QMimeData* data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    std::string path = localPathBytes(url);
    if (!path.empty()) names.push_back(std::move(path));
  }
  return names;
}

const QRect kPathPlace(72, 20, 313, 16);
const QRect kNoticePlace(72, 151, 329, 24);
constexpr int kNoticePixels = 21;

void fitNotice(QLabel* label) {
  fitLabel(*label, LabelSizing::notice, kNoticePlace, kColumnLeft, kColumnRight, kNoticePixels);
}

void fitPath(QLabel* label) { fitLabel(*label, LabelSizing::path, kPathPlace, kColumnLeft, kColumnRight); }

}  // namespace

void QtForm1Frame::setOuterWidth(int width) {
  outerWidth_ = width;
  applyOuterWidth();
}

void QtForm1Frame::applyOuterWidth() {
  const int frame = window_.frameGeometry().width() - window_.geometry().width();
  const int clientWidth = outerWidth_ - frame;
  if (clientWidth != window_.minimumWidth() || clientWidth != window_.maximumWidth()) {
    window_.setFixedWidth(clientWidth);
  }
}

template <class Adapter, class Widget>
Adapter* Form1Widgets::adapt(Widget* widget) {
  auto adapter = std::make_shared<Adapter>(widget);
  Adapter* raw = adapter.get();
  adapters_.push_back(std::move(adapter));
  return raw;
}

// The window's own look comes first: the controls take their fonts and colours from it.
Form1Widgets::Form1Widgets(QMainWindow& window) : frame_(window) {
  window.setObjectName(QStringLiteral("Form1"));
  window.setWindowTitle(QString::fromUtf8("Quillhaven （支持拖放打开）"));
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, kMoneyGreen);
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
  window.setWindowIcon(QIcon(QStringLiteral(":/quillhaven/quillhaven.png")));

  client_ = new QWidget(&window);
  client_->setFixedHeight(kClientHeight);
  client_->installEventFilter(&window);
  window.setCentralWidget(client_);
  buildControls(window);
  buildMenus(window);

  controls_.window = &frame_;
  controls_.Label1 = adapt<QtLabel>(Label1);
  controls_.Label2 = adapt<QtLabel>(Label2);
  controls_.Label3 = adapt<QtLabel>(Label3);
  controls_.Label4 = adapt<QtLabel>(Label4);
  controls_.Label5 = adapt<QtLabel>(Label5);
  controls_.Label6 = adapt<QtLabel>(Label6);
  controls_.Label7 = adapt<QtLabel>(Label7);
  controls_.Label8 = adapt<QtLabel>(Label8);
  QtLabel* pathLabel = adapt<QtLabel>(Label9);
  pathLabel->fit = [this] { fitPath(Label9); };
  controls_.Label9 = pathLabel;
  QtLabel* noticeLabel = adapt<QtLabel>(Label10);
  noticeLabel->fit = [this] { fitNotice(Label10); };
  controls_.Label10 = noticeLabel;
  controls_.Edit1 = adapt<QtTextBox<GbkLineEdit>>(Edit1);
  controls_.Edit2 = adapt<QtTextBox<GbkLineEdit>>(Edit2);
  controls_.Edit3 = adapt<QtTextBox<GbkLineEdit>>(Edit3);
  controls_.Edit4 = adapt<QtTextBox<GbkLineEdit>>(Edit4);
  controls_.Edit5 = adapt<QtTextBox<GbkLineEdit>>(Edit5);
  controls_.Edit6 = adapt<QtTextBox<GbkLineEdit>>(Edit6);
  controls_.Edit7 = adapt<QtTextBox<GbkMemo>>(Edit7);
  controls_.InfoSaveBtn = adapt<QtButton>(InfoSaveBtn);
  controls_.openmrp = adapt<QtButton>(openmrp);
  controls_.backBtn = adapt<QtButton>(backBtn);
  controls_.ReName1 = adapt<QtButton>(ReName1);
  controls_.ReName2 = adapt<QtButton>(ReName2);
  controls_.HexCheck = adapt<QtCheckBox>(HexCheck);
  controls_.HexView = adapt<QtHexView>(HexView);
  controls_.StatusBar1 = adapt<QtStatusBar>(StatusBar1);
  controls_.Timer1 = adapt<QtTimer>(Timer1);
  controls_.N2 = adapt<QtMenuItem>(N2);
  controls_.N3 = adapt<QtMenuItem>(N3);
  controls_.N5 = adapt<QtMenuItem>(N5);
  controls_.N6 = adapt<QtMenuItem>(N6);
  controls_.QQ1 = adapt<QtMenuItem>(QQ1);
  controls_.N8 = adapt<QtMenuItem>(N8);
  controls_.N7 = adapt<QtMenuItem>(N7);
  controls_.FixCrcItem = adapt<QtMenuItem>(FixCrcItem);
  controls_.PackageContentsItem = adapt<QtMenuItem>(PackageContentsItem);
  controls_.makePackageContents = [&window] { return std::make_unique<PackageContentsDialog>(&window); };
  controls_.HexCopyItem = adapt<QtMenuItem>(HexCopyItem);
  controls_.HexPasteItem = adapt<QtMenuItem>(HexPasteItem);
  controls_.HexSelectAllItem = adapt<QtMenuItem>(HexSelectAllItem);
  controls_.HexFindItem = adapt<QtMenuItem>(HexFindItem);
  controls_.HexFindNextItem = adapt<QtMenuItem>(HexFindNextItem);
  controls_.HexGoToItem = adapt<QtMenuItem>(HexGoToItem);
}

void Form1Widgets::buildControls(QMainWindow& window) {
  QWidget* c = client_;
  Label8 = makeLabel(c, "Label8", "文件：", {30, 16, 41, 17});
  Label8->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
  setTextColour(Label8, kBlue);
  Label9 = makeLabel<PathLabel>(c, "Label9", "", kPathPlace);
  setTextColour(Label9, kRed);

  Label1 = makeLabel(c, "Label1", "显示名：", {8, 48, 48, 13});
  Edit1 = makeEdit(c, "Edit1", {72, 48, 297, 19});
  Label2 = makeLabel(c, "Label2", "内部名：", {8, 88, 48, 13});
  Edit2 = makeEdit(c, "Edit2", {72, 88, 297, 19});
  Edit2->setHint(QString::fromUtf8("要替换自带QQ此处输入‘qq2008.mrp’"));
  Label3 = makeLabel(c, "Label3", "序列号：", {8, 133, 57, 20});
  Edit3 = makeEdit(c, "Edit3", {72, 128, 297, 19});

  Label10 = makeLabel(c, "Label10", "注意", kNoticePlace);
  Label10->setFont(pixelFont(QString::fromUtf8("黑体"), kNoticePixels, true));
  setTextColour(Label10, kRed);
  // Labels paint no background of their own, so the notice lies on the window's colour.
  Label10->hide();

  Label6 = makeLabel(c, "Label6", "App ID：", {8, 185, 57, 20});
  Edit4 = makeEdit(c, "Edit4", {72, 184, 105, 19});
  Edit4->setHint(QString::fromUtf8("设为‘203103’即可替换自带QQ2008"));
  Label7 = makeLabel(c, "Label7", "版本 ID：", {200, 189, 57, 20});
  Edit5 = makeEdit(c, "Edit5", {264, 184, 105, 19});
  Label4 = makeLabel(c, "Label4", "制作人：", {8, 229, 57, 20});
  Edit6 = makeEdit(c, "Edit6", {72, 224, 297, 19});
  Label5 = makeLabel(c, "Label5", "应用说明：", {8, 277, 65, 20});
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) fitToText(label);
  fitNotice(Label10);
  fitPath(Label9);
  Edit7 = new GbkMemo(c);
  Edit7->setObjectName(QStringLiteral("Edit7"));
  Edit7->setGeometry(72, 256, 297, 73);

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
    control->installEventFilter(&window);
  }

  HexView = new qh::hex::HexEditorControl(c);
  HexView->setObjectName(QStringLiteral("HexView"));
  HexView->setGeometry(384, 0, 641, 409);
  HexView->hide();

  StatusBar1 = new PanelStatusBar({130, 300, 100, 100, 50}, c);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setGeometry(0, kClientHeight - PanelStatusBar::kHeight, kClientWidth, PanelStatusBar::kHeight);
  StatusBar1->setPanelText(0, QString::fromUtf8("作者：Morwenfeld"));
  StatusBar1->setPanelText(1, QString::fromUtf8("更多精彩请访问 ") + QString::fromLatin1(qh::about::kWebsiteAddressText));
  StatusBar1->setPanelText(2, QString::fromUtf8("偏移："));
  StatusBar1->setPanelText(3, QString::fromUtf8("数值："));

  Timer1 = new NoticeTimer(2000, &window);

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

void Form1Widgets::buildMenus(QMainWindow& window) {
  MainMenu1 = window.menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // Menus keep the system's look, not the window's colour and font.
  MainMenu1->setPalette(systemPalette());
  MainMenu1->setFont(QApplication::font());
  MainMenu1->setAutoFillBackground(true);

  N1 = MainMenu1->addMenu(QString::fromUtf8("文件"));
  N1->setObjectName(QStringLiteral("N1"));
  N2 = addItem(N1, "N2", "打开mrp", Form1Command::open);
  PackageContentsItem = addItem(N1, "PackageContentsItem", "包内容...", Form1Command::packageContents);
  FixCrcItem = addItem(N1, "FixCrcItem", "修复 CRC", Form1Command::fixCrc);
  N3 = addItem(N1, "N3", "退出");
  N4 = MainMenu1->addMenu(QString::fromUtf8("帮助"));
  N4->setObjectName(QStringLiteral("N4"));
  N5 = addItem(N4, "N5", "关于");
  N6 = addItem(N4, "N6", "检查更新");

  PopupMenu2 = new QMenu(&window);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  QQ1 = addItem(PopupMenu2, "QQ1", "替换自带QQ配置");
  N8 = addItem(PopupMenu2, "N8", "保存修改", Form1Command::save);

  PopupMenu1 = new QMenu(&window);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N7 = addItem(PopupMenu1, "N7", "保存修改", Form1Command::save);
  PopupMenu1->addSeparator();
  HexCopyItem = addItem(PopupMenu1, "HexCopyItem", "复制", Form1Command::copy);
  HexPasteItem = addItem(PopupMenu1, "HexPasteItem", "粘贴", Form1Command::paste);
  HexSelectAllItem = addItem(PopupMenu1, "HexSelectAllItem", "全选", Form1Command::selectAll);
  PopupMenu1->addSeparator();
  HexFindItem = addItem(PopupMenu1, "HexFindItem", "查找...", Form1Command::find);
  HexFindNextItem = addItem(PopupMenu1, "HexFindNextItem", "查找下一个", Form1Command::findNext);
  HexGoToItem = addItem(PopupMenu1, "HexGoToItem", "转到偏移...", Form1Command::goTo);
  HexView->setPopupMenu(PopupMenu1);

  // A right click on the menu bar opens nothing, as on the system the window follows.
  MainMenu1->setContextMenuPolicy(Qt::PreventContextMenu);

  for (QMenu* menu : {N1, N4, PopupMenu2, PopupMenu1}) {
    menu->setPalette(systemPalette());
    menu->setFont(QApplication::font());
  }
}

Form1Window::Form1Window(qh::ui::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, kWindowFlags),
      Form1Widgets(static_cast<QMainWindow&>(*this)),
      TForm1(controls(), dialogs, desktop()) {
  // The system ending the session asks before unsaved work goes.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, &Form1Window::commitData, Qt::DirectConnection);
  }

  addShortcuts();
  move(284, 214);
  setOuterWidth(kClientWidth);
  setFixedHeight(MainMenu1->sizeHint().height() + kClientHeight);
}

void Form1Window::addShortcuts() {
  const auto add = [this](const QKeySequence& keys, const KeyStroke& stroke) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, stroke] {
      if (frame().onKeyStroke) frame().onKeyStroke(stroke);
    });
  };
  for (const Form1Key& key : kForm1Keys) {
    if (!key.window) continue;  // the hex view's own keys stay its own
    const KeyStroke& s = key.stroke;
    QKeyCombination keys = s.functionKey ? QKeyCombination(static_cast<Qt::Key>(Qt::Key_F1 + s.functionKey - 1))
                                         : QKeyCombination(static_cast<Qt::Key>(Qt::Key_A + (s.letter - 'A')));
    Qt::KeyboardModifiers mods;
    if (s.ctrl) mods |= Qt::ControlModifier;
    if (s.shift) mods |= Qt::ShiftModifier;
    if (s.alt) mods |= Qt::AltModifier;
    add(QKeySequence(QKeyCombination(mods, keys.key())), s);
  }
}

bool Form1Window::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::Show || event->type() == QEvent::Move) frame().applyOuterWidth();
  return handled;
}

bool Form1Window::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client() && event->type() == QEvent::Resize) {
    StatusBar1->setGeometry(0, client()->height() - PanelStatusBar::kHeight, client()->width(),
                            PanelStatusBar::kHeight);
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
void Form1Window::contextMenuEvent(QContextMenuEvent* event) {
  PopupMenu2->popup(event->globalPos());
  event->accept();
}

void Form1Window::closeEvent(QCloseEvent* event) {
  // "退出", the menu's "退出", the close box and a quit of the whole program
  // (which closes the window) all come through here.
  if (frame().onCloseQuery && !frame().onCloseQuery()) {
    event->ignore();
  } else {
    event->accept();
  }
}

void Form1Window::commitData(QSessionManager& manager) {
  const bool interact = manager.allowsInteraction();
  const bool endSession = !frame().onSessionEnd || frame().onSessionEnd(interact);
  if (!endSession) {
    manager.cancel();
  } else if (interact) {
    manager.release();
  }
}

// A drag is taken while it carries local files.
void Form1Window::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void Form1Window::dragMoveEvent(QDragMoveEvent* event) {
  if (droppedFiles(event->mimeData()).empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

// The names are handed over once the drag has ended, as the shell hands a drop
// over after it is done: the message boxes and the open never hold the drag source.
void Form1Window::dropEvent(QDropEvent* event) {
  std::vector<std::string> names = droppedFiles(event->mimeData());
  if (names.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  QMetaObject::invokeMethod(
      this,
      [this, names = std::move(names)] {
        if (frame().onDropFiles) frame().onDropFiles(names);
      },
      Qt::QueuedConnection);
}

}  // namespace qh::ui::qt
