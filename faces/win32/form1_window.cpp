// The main window's Win32 face: its native controls at their places, in their
// looks and start state, its menus, and its events routed to the controls.
#include "faces/win32/form1_window.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cstring>

#include "about/web_addresses.h"
#include "faces/win32/package_contents_window.h"
#include "faces/win32/win32_text.h"
#include "window/form1_shortcuts.h"

namespace qh::ui::win32 {
namespace {

// Outer width as designed; the form narrows it to its own widths at start.
constexpr int kOuterWidth = 1027;
constexpr int kClientHeight = 428;
constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kIconResource = 1;
// The left column, where every label of the window stays: from the labels'
// margin to the hex view's edge.
constexpr int kColumnLeft = 8;
constexpr int kColumnRight = 384;
const wchar_t* const kNoticeFamily = L"黑体";
constexpr int kNoticePixels = 21;

// A hint shown after the mouse rests 500 ms on `tool`, for 2500 ms at most.
void addHint(HWND owner, HWND tool, const std::wstring& hint) {
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = owner;
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = const_cast<wchar_t*>(hint.c_str());
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2500);
}

TopWindowLook form1Look() {
  TopWindowLook look;
  look.className = L"QuillhavenForm1";
  look.caption = wide("Quillhaven （支持拖放打开）");
  look.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  look.x = 284;
  look.y = 214;
  look.clientWidth = kOuterWidth;  // set to the outer width once the frame is known
  look.clientHeight = kClientHeight;
  look.background = kMoneyGreen;
  look.menu = CreateMenu();
  look.icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource));
  return look;
}

}  // namespace

Form1Controls32::Form1Controls32(Win32Dialogs& dialogs)
    : context_(dialogs),
      uiFont_(makeFont(L"MS Sans Serif", 11)),
      fileLabelFont_(makeFont(L"MS Sans Serif", 13, true)),
      noticeFont_(makeFont(kNoticeFamily, kNoticePixels, true)),
      checkFont_(makeFont(L"MS Sans Serif", 11, false, true)) {
  const TopWindowLook look = form1Look();
  frame_ = std::make_unique<TopWindow>(look, context_);
  desktop_.setWindow(*frame_);
  dialogs.setOwner(frame_->window());
  windowMenu_ = CreatePopupMenu();
  hexMenu_ = CreatePopupMenu();
  buildControls();
  buildMenus();
  frame_->setOuterWidth(kOuterWidth);
  controls_.window = frame_.get();
  controls_.makePackageContents = [this, &dialogs] {
    return std::make_unique<PackageContentsWindow32>(frame_->window(), dialogs);
  };
}

Form1Controls32::~Form1Controls32() {
  DestroyMenu(windowMenu_);
  DestroyMenu(hexMenu_);
}

HWND Form1Controls32::controlWindow(const char* name) const {
  for (const auto& [known, window] : names_)
    if (std::strcmp(known, name) == 0) return window;
  return nullptr;
}

Win32Label* Form1Controls32::label(const char* name, const char* caption, Place place, COLORREF colour, HFONT font,
                                   LabelSizing sizing) {
  // The path label shortens the path it shows in the middle (Win32Label); its text stays whole.
  HWND window = createChild(frame_->window(), L"STATIC", wide(caption), WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX,
                            place, font);
  auto control = std::make_unique<Win32Label>(window, context_, TextLook{colour, frame_->background()});
  Win32Label* raw = control.get();
  Win32Label::Sizing fit;
  fit.sizing = sizing;
  fit.designed = place;
  fit.left = kColumnLeft;
  fit.right = kColumnRight;
  if (sizing == LabelSizing::notice) {
    fit.family = kNoticeFamily;
    fit.pixels = kNoticePixels;
    fit.bold = true;
  }
  raw->setSizing(fit);
  children_.push_back(std::move(control));
  names_.emplace_back(name, window);
  return raw;
}

GbkEditBox* Form1Controls32::edit(const char* name, Place place, bool multiLine) {
  auto control = std::make_unique<GbkEditBox>(frame_->window(), place, multiLine, uiFont_.get(), context_);
  GbkEditBox* raw = control.get();
  children_.push_back(std::move(control));
  names_.emplace_back(name, raw->window());
  return raw;
}

Win32Button* Form1Controls32::button(const char* name, const char* caption, Place place) {
  HWND window = createChild(frame_->window(), L"BUTTON", wide(caption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            place, uiFont_.get());
  auto control = std::make_unique<Win32Button>(window, context_);
  Win32Button* raw = control.get();
  children_.push_back(std::move(control));
  names_.emplace_back(name, window);
  return raw;
}

Win32MenuItem* Form1Controls32::item(HMENU menu, const std::string& caption) {
  // Captions carry no "&", so no accelerator letter is added to any item.
  auto control = std::make_unique<Win32MenuItem>(nextCommand_++);
  AppendMenuW(menu, MF_STRING, control->id(), wide(caption).c_str());
  frame_->addMenuItem(*control);
  Win32MenuItem* raw = control.get();
  items_.push_back(std::move(control));
  return raw;
}

void Form1Controls32::buildControls() {
  Form1Controls& c = controls_;
  HFONT ui = uiFont_.get();
  c.Label8 = label("Label8", "文件：", {30, 16, 41, 17}, kBlue, fileLabelFont_.get());
  c.Label9 = label("Label9", "", {72, 20, 313, 16}, kRed, ui, LabelSizing::path);
  c.Label1 = label("Label1", "显示名：", {8, 48, 48, 13}, kBlack, ui);
  c.Label2 = label("Label2", "内部名：", {8, 88, 48, 13}, kBlack, ui);
  c.Label3 = label("Label3", "序列号：", {8, 133, 57, 20}, kBlack, ui);
  // Labels paint no background of their own, so the notice lies on the window's colour.
  c.Label10 = label("Label10", "注意", {72, 151, 329, 24}, kRed, noticeFont_.get(), LabelSizing::notice);
  c.Label10->setVisible(false);
  c.Label6 = label("Label6", "App ID：", {8, 185, 57, 20}, kBlack, ui);
  c.Label7 = label("Label7", "版本 ID：", {200, 189, 57, 20}, kBlack, ui);
  c.Label4 = label("Label4", "制作人：", {8, 229, 57, 20}, kBlack, ui);
  c.Label5 = label("Label5", "应用说明：", {8, 277, 65, 20}, kBlack, ui);

  // Created in the order Tab moves through them.
  c.Edit1 = edit("Edit1", {72, 48, 297, 19});
  c.Edit2 = edit("Edit2", {72, 88, 297, 19});
  c.Edit3 = edit("Edit3", {72, 128, 297, 19});
  c.Edit4 = edit("Edit4", {72, 184, 105, 19});
  c.Edit5 = edit("Edit5", {264, 184, 105, 19});
  c.Edit6 = edit("Edit6", {72, 224, 297, 19});
  c.InfoSaveBtn = button("InfoSaveBtn", "保存修改", {32, 344, 97, 25});
  c.InfoSaveBtn->setEnabled(false);
  c.backBtn = button("backBtn", "退出", {272, 344, 97, 25});
  c.openmrp = button("openmrp", "打开mrp", {152, 344, 97, 25});
  c.Edit7 = edit("Edit7", {72, 256, 297, 73}, true);
  c.ReName1 = button("ReName1", "重命名为显示名", {32, 376, 121, 25});
  c.ReName2 = button("ReName2", "重命名为内部名", {160, 376, 121, 25});
  addHint(frame_->window(), controlWindow("Edit2"), wide("要替换自带QQ此处输入‘qq2008.mrp’"));
  addHint(frame_->window(), controlWindow("Edit4"), wide("设为‘203103’即可替换自带QQ2008"));

  HWND check = createChild(frame_->window(), L"BUTTON", wide("Hex 查看"), WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                           {296, 376, 73, 25}, checkFont_.get());
  // Without the theme the check box takes its own text colour.
  SetWindowTheme(check, L"", L"");
  auto hexCheck = std::make_unique<Win32CheckBox>(check, context_, TextLook{kBlue, frame_->background()});
  c.HexCheck = hexCheck.get();
  children_.push_back(std::move(hexCheck));
  names_.emplace_back("HexCheck", check);
  c.HexCheck->setEnabled(false);

  auto hexView = std::make_unique<Win32HexView>(frame_->window(), Place{384, 0, 641, 409}, context_);
  hexView->setVisible(false);
  hexView->setPopupMenu(hexMenu_, frame_->window());
  c.HexView = hexView.get();
  names_.emplace_back("HexView", hexView->window());
  children_.push_back(std::move(hexView));

  statusBar_ = std::make_unique<Win32StatusBar>(frame_->window(), std::vector<int>{130, 300, 100, 100, 50}, ui);
  frame_->setStatusBar(statusBar_.get());
  c.StatusBar1 = statusBar_.get();
  names_.emplace_back("StatusBar1", statusBar_->window());
  c.StatusBar1->setPanelText(0, "作者：Morwenfeld");
  c.StatusBar1->setPanelText(1, std::string("更多精彩请访问 ") + qh::about::kWebsiteAddressText);
  c.StatusBar1->setPanelText(2, "偏移：");
  c.StatusBar1->setPanelText(3, "数值：");

  timer_ = std::make_unique<Win32Timer>(frame_->window(), 1, 2000, context_);
  frame_->addTimer(*timer_);
  c.Timer1 = timer_.get();
  SetFocus(controlWindow("Edit1"));
}

void Form1Controls32::buildMenus() {
  HMENU bar = GetMenu(frame_->window());
  HMENU file = CreatePopupMenu();
  // Each item shows its key after a tab; the key reaches the window as a stroke.
  controls_.N2 = item(file, withShortcut("打开mrp", Form1Command::open));
  controls_.PackageContentsItem = item(file, withShortcut("包内容...", Form1Command::packageContents));
  controls_.FixCrcItem = item(file, withShortcut("修复 CRC", Form1Command::fixCrc));
  controls_.N3 = item(file, "退出");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), wide("文件").c_str());
  HMENU help = CreatePopupMenu();
  controls_.N5 = item(help, "关于");
  controls_.N6 = item(help, "检查更新");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), wide("帮助").c_str());
  DrawMenuBar(frame_->window());

  controls_.QQ1 = item(windowMenu_, "替换自带QQ配置");
  controls_.N8 = item(windowMenu_, withShortcut("保存修改", Form1Command::save));
  frame_->setContextMenu(windowMenu_);
  controls_.N7 = item(hexMenu_, withShortcut("保存修改", Form1Command::save));
  AppendMenuW(hexMenu_, MF_SEPARATOR, 0, nullptr);
  controls_.HexCopyItem = item(hexMenu_, withShortcut("复制", Form1Command::copy));
  controls_.HexPasteItem = item(hexMenu_, withShortcut("粘贴", Form1Command::paste));
  controls_.HexSelectAllItem = item(hexMenu_, withShortcut("全选", Form1Command::selectAll));
  AppendMenuW(hexMenu_, MF_SEPARATOR, 0, nullptr);
  controls_.HexFindItem = item(hexMenu_, withShortcut("查找...", Form1Command::find));
  controls_.HexFindNextItem = item(hexMenu_, withShortcut("查找下一个", Form1Command::findNext));
  controls_.HexGoToItem = item(hexMenu_, withShortcut("转到偏移...", Form1Command::goTo));
}

Form1Window::Form1Window(Win32Dialogs& dialogs) : Form1Controls32(dialogs), TForm1(controls(), dialogs, desktop()) {}

}  // namespace qh::ui::win32
