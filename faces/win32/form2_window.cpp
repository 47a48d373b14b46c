#include "faces/win32/form2_window.h"

#include "about/web_addresses.h"
#include "faces/win32/win32_text.h"

#ifndef QH_VERSION_TEXT
#define QH_VERSION_TEXT "unknown"
#endif

namespace qh::ui::win32 {
namespace {

constexpr COLORREF kBtnFace = RGB(240, 240, 240);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kIconResource = 1;
constexpr int kPictureSize = 105;
constexpr int kClientWidth = 324;

TopWindowLook form2Look(HWND owner) {
  TopWindowLook look;
  look.className = L"QuillhavenForm2";
  look.caption = wide("关于...");
  look.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  look.x = 668;
  look.y = 573;
  look.clientWidth = kClientWidth;
  look.clientHeight = 198;
  look.background = kBtnFace;
  look.owner = owner;
  return look;
}

}  // namespace

Form2Controls32::Form2Controls32(HWND owner, Dialogs& dialogs)
    : context_(dialogs), font_(makeFont(L"MS Sans Serif", 11)) {
  frame_ = std::make_unique<TopWindow>(form2Look(owner), context_);
  desktop_.setWindow(*frame_);
  picture_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                           scaled(kPictureSize), scaled(kPictureSize), LR_DEFAULTCOLOR));
  HWND image = createChild(frame_->window(), L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_REALSIZEIMAGE,
                           {16, 32, 105, 137}, nullptr);
  if (picture_) SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(picture_), 0);

  label("Quillhaven " QH_VERSION_TEXT, {144, 16, 137, 17}, kBlack);
  label("作者：Morwenfeld", {144, 40, 113, 17}, kBlack);
  label("Morwenfeld 出品", {144, 64, 89, 17}, kBlack);
  label("功能简介：1.真正智能化编辑mrp各个参数，确保手机流畅运行。"
        "2.可以一键修改为替换内置QQ，单击右键‘替换自带QQ配置’。",
        {144, 88, 169, 65}, kRed, false);
  label("欢迎访问我们的网站：", {144, 160, 113, 17}, kBlack);
  controls_.Label5 = label(qh::about::kWebsiteAddressText, {160, 176, 89, 17}, kBlue);
  controls_.window = frame_.get();
}

Form2Controls32::~Form2Controls32() {
  if (picture_) DestroyIcon(picture_);
}

Win32Label* Form2Controls32::label(const char* caption, Place place, COLORREF colour, bool toText) {
  HWND window = createChild(frame_->window(), L"STATIC", wide(caption), WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX,
                            place, font_.get());
  labels_.push_back(std::make_unique<Win32Label>(window, context_, TextLook{colour, frame_->background()}));
  // One-line labels size themselves to their text; the wrapped one keeps its designed box.
  if (toText) {
    Win32Label::Sizing fit;
    fit.designed = place;
    fit.left = 0;
    fit.right = kClientWidth;
    labels_.back()->setSizing(fit);
  }
  return labels_.back().get();
}

Form2Window::Form2Window(HWND owner, Dialogs& dialogs)
    : Form2Controls32(owner, dialogs), TForm2(controls(), desktop()) {}

}  // namespace qh::ui::win32
