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

#include "faces/qt/folder_window.h"
#include "faces/qt/package_contents_window.h"
#include "faces/qt/qt_controls.h"
#include "faces/qt/system_palette.h"
#include "ui/focused_button_keys.h"
#include "window/form1_design.h"
#include "window/form1_shortcuts.h"

namespace qh::ui::qt {
namespace {

const int kClientHeight = form1Design().clientHeight;

// Border with the system menu and its close box only: no minimise, no maximise.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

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

// The window's own look comes first: the controls take their fonts and colours from it.
Form1Widgets::Form1Widgets(QMainWindow& window) : frame_(window), builder_(form1Design(), window) {
  builder_.applyWindowLook();
  window.setWindowIcon(QIcon(QStringLiteral(":/quillhaven/quillhaven.png")));

  client_ = new QWidget(&window);
  client_->setFixedHeight(kClientHeight);
  client_->installEventFilter(&window);
  window.setCentralWidget(client_);
  builder_.buildControls(*client_, [this](const ControlDesign&, QWidget* parent) {
    auto* view = new qh::hex::HexEditorControl(parent);
    hexView_ = std::make_unique<QtHexView>(view);
    HexView = view;
    return QtFormBuilder::Made{view, hexView_.get()};
  });

  MainMenu1 = window.menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // Menus keep the system's look, not the window's colour and font.
  MainMenu1->setPalette(systemPalette());
  MainMenu1->setFont(QApplication::font());
  MainMenu1->setAutoFillBackground(true);
  builder_.buildMenus(MainMenu1);
  // A right click on the menu bar opens nothing, as on the system the window follows.
  MainMenu1->setContextMenuPolicy(Qt::PreventContextMenu);

  Label1 = builder_.widget<QLabel>("Label1");
  Label2 = builder_.widget<QLabel>("Label2");
  Label3 = builder_.widget<QLabel>("Label3");
  Label4 = builder_.widget<QLabel>("Label4");
  Label5 = builder_.widget<QLabel>("Label5");
  Label6 = builder_.widget<QLabel>("Label6");
  Label7 = builder_.widget<QLabel>("Label7");
  Label8 = builder_.widget<QLabel>("Label8");
  Label9 = builder_.widget<QLabel>("Label9");
  Label10 = builder_.widget<QLabel>("Label10");
  Edit1 = builder_.widget<GbkLineEdit>("Edit1");
  Edit2 = builder_.widget<GbkLineEdit>("Edit2");
  Edit3 = builder_.widget<GbkLineEdit>("Edit3");
  Edit4 = builder_.widget<GbkLineEdit>("Edit4");
  Edit5 = builder_.widget<GbkLineEdit>("Edit5");
  Edit6 = builder_.widget<GbkLineEdit>("Edit6");
  Edit7 = builder_.widget<GbkMemo>("Edit7");
  InfoSaveBtn = builder_.widget<QPushButton>("InfoSaveBtn");
  openmrp = builder_.widget<QPushButton>("openmrp");
  backBtn = builder_.widget<QPushButton>("backBtn");
  ReName1 = builder_.widget<QPushButton>("ReName1");
  ReName2 = builder_.widget<QPushButton>("ReName2");
  HexCheck = builder_.widget<QCheckBox>("HexCheck");
  StatusBar1 = builder_.widget<PanelStatusBar>("StatusBar1");
  Timer1 = window.findChild<NoticeTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
  N1 = builder_.menu("N1");
  N2 = builder_.action("N2");
  PackageContentsItem = builder_.action("PackageContentsItem");
  FixCrcItem = builder_.action("FixCrcItem");
  PreviousPackageItem = builder_.action("PreviousPackageItem");
  NextPackageItem = builder_.action("NextPackageItem");
  RecentFilesList = builder_.menu("RecentFilesList");
  N3 = builder_.action("N3");
  N4 = builder_.menu("N4");
  N5 = builder_.action("N5");
  N6 = builder_.action("N6");
  PopupMenu2 = builder_.menu("PopupMenu2");
  QQ1 = builder_.action("QQ1");
  N8 = builder_.action("N8");
  PopupMenu1 = builder_.menu("PopupMenu1");
  N7 = builder_.action("N7");
  HexCopyItem = builder_.action("HexCopyItem");
  HexPasteItem = builder_.action("HexPasteItem");
  HexSelectAllItem = builder_.action("HexSelectAllItem");
  HexFindItem = builder_.action("HexFindItem");
  HexFindNextItem = builder_.action("HexFindNextItem");
  HexGoToItem = builder_.action("HexGoToItem");
  HexView->setPopupMenu(PopupMenu1);

  for (QWidget* control : {static_cast<QWidget*>(InfoSaveBtn), static_cast<QWidget*>(openmrp),
                           static_cast<QWidget*>(backBtn), static_cast<QWidget*>(ReName1),
                           static_cast<QWidget*>(ReName2), static_cast<QWidget*>(HexCheck)}) {
    control->installEventFilter(&window);
  }

  controls_ = form1ControlsFrom(builder_.built(), frame_);
  controls_.makePackageContents = [&window] { return std::make_unique<PackageContentsDialog>(&window); };
  controls_.makeFolderWindow = [&window] { return std::make_unique<QtFolderWindow>(&window); };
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
  const FormDesign& design = form1Design();
  move(design.screenPlace->x, design.screenPlace->y);
  setOuterWidth(design.clientWidth);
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
  // Enter and keypad Enter press a focused button (ui/focused_button_keys.h).
  if (event->type() == QEvent::KeyPress) {
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const Qt::KeyboardModifiers mods = key->modifiers();
      // Meta and the other modifiers count as Ctrl does: any of them makes it no press.
      const bool ctrl = (mods & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::AltModifier)) != Qt::NoModifier;
      switch (enterOnFocusedControl({button != nullptr, mods.testFlag(Qt::ShiftModifier), ctrl,
                                     mods.testFlag(Qt::AltModifier), key->isAutoRepeat()})) {
        case EnterAnswer::press: button->click(); return true;
        case EnterAnswer::swallow: return true;
        case EnterAnswer::notOurs: break;
      }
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
