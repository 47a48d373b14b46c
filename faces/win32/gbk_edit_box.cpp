/*
 * Keeps a native edit control and its GBK bytes in step, with bytes_ holding the last accepted
 * text. Typed characters, input method results and pastes are filtered and measured first, then
 * inserted through replaceSelection(). The control reports the insertion as EN_CHANGE, which
 * reaches changedByControl() by way of command(), and there bytes_ is updated and onChange runs.
 * setText() writes the control and bytes_ itself, with settingText_ raised so that the control's
 * own notification is ignored.
 */
#include "faces/win32/gbk_edit_box.h"

#include <commctrl.h>
#include <imm.h>

#include <optional>

#include "platform/codepage/gbk.h"
#include "ui/box_input.h"
#include "faces/win32/clipboard.h"
#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

constexpr char32_t kBackspace = 8, kLineFeed = 10, kEnter = 13;
// WM_CHAR delivers Ctrl with a letter as the letter's place in the alphabet: A is 1, C is 3, V is
// 22.
constexpr char32_t kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26;

DWORD editStyle(bool multiLine) {
  const DWORD common = WS_VISIBLE | WS_TABSTOP | ES_LEFT;
  // Long lines wrap; no scroll bars.
  return multiLine ? common | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL : common | ES_AUTOHSCROLL;
}

}  // namespace

GbkEditBox::GbkEditBox(HWND parent, Place place, bool multiLine, HFONT font, FaceContext& context)
    : Win32Control<TextBox>(createChild(parent, L"EDIT", L"", editStyle(multiLine), place, font, WS_EX_CLIENTEDGE),
                            context),
      multiLine_(multiLine) {
  // The native limit counts characters; ours counts GBK bytes and is kept here.
  SendMessageW(window(), EM_SETLIMITTEXT, 0, 0);
  // The handler is looked up at each key, so it may be set or changed after construction.
  rules_.keyHook = [this](char32_t& key) {
    if (onKeyPress) onKeyPress(key);
  };
  rules_.errorSink = [this](std::exception_ptr error) {
    if (!onChangeError) std::rethrow_exception(error);
    onChangeError(error);
  };
  SetWindowSubclass(window(), &GbkEditBox::subclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

GbkEditBox::~GbkEditBox() {
  // The control may already have gone with its parent window; its subclass was then removed at
  // WM_NCDESTROY.
  if (IsWindow(window())) RemoveWindowSubclass(window(), &GbkEditBox::subclassProc, 1);
}

void GbkEditBox::setText(const std::string& gbk) {
  const std::string bytes = multiLine_ ? withCrLf(gbk) : gbk;
  // Compared after the line breaks are made alike, so setting the same text again neither runs
  // onChange nor moves the caret.
  if (bytes == bytes_) return;
  settingText_ = true;
  SetWindowTextW(window(), wideFromGbk(bytes).c_str());
  settingText_ = false;
  // Stored before the dispatch, so that an onChange handler calling text() reads the new text.
  bytes_ = bytes;
  rules_.dispatchChange([this] {
    if (onChange) onChange();
  });
}

LRESULT CALLBACK GbkEditBox::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
  auto* box = reinterpret_cast<GbkEditBox*>(self);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &GbkEditBox::subclassProc, 1);
  return box->handle(message, wParam, lParam);
}

LRESULT GbkEditBox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR: {
      const auto unit = static_cast<char32_t>(wParam & 0xFFFF);
      bool passOn = false;
      context().run([&] { passOn = typeCharacter(unit); });
      // Only Backspace goes on to the control; everything else was done here.
      return passOn ? DefSubclassProc(window(), WM_CHAR, kBackspace, lParam) : 0;
    }
    case WM_IME_COMPOSITION:
      if (lParam & GCS_RESULTSTR) {
        // The input method's result counts as typed, character by character,
        // so it stops where the limit does; what the control would insert
        // itself is left out, the rest of the composition goes on as usual.
        context().run([&] {
          for (wchar_t unit : imeResult()) typeCharacter(static_cast<char32_t>(unit));
        });
        const LPARAM rest = lParam & ~(GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADSTR | GCS_RESULTREADCLAUSE);
        return rest ? DefSubclassProc(window(), message, wParam, rest) : 0;
      }
      return DefSubclassProc(window(), message, wParam, lParam);
    case WM_PASTE:
      context().run([&] {
        if (std::optional<std::wstring> clip = clipboardText(window())) pasteText(*clip);
      });
      return 0;
    case WM_DROPFILES:
      // Files dropped on a box belong to the window.
      return SendMessageW(GetParent(window()), message, wParam, lParam);
    default:
      return DefSubclassProc(window(), message, wParam, lParam);
  }
}

// True when the control itself is to take the key (Backspace).
bool GbkEditBox::typeCharacter(char32_t key) {
  // The filter gives onKeyPress its turn through keyHook; the handler may replace the key, or set
  // it to 0 to drop it.
  key = rules_.filter(key);
  switch (key) {
    case 0: return false;
    case kBackspace: return true;
    case kCtrlA: SendMessageW(window(), EM_SETSEL, 0, -1); return false;
    case kCtrlC: SendMessageW(window(), WM_COPY, 0, 0); return false;
    case kCtrlX: SendMessageW(window(), WM_CUT, 0, 0); return false;
    // Comes back through handle(), so Ctrl+V obeys the same paste rules as the menu.
    case kCtrlV: SendMessageW(window(), WM_PASTE, 0, 0); return false;
    case kCtrlZ: SendMessageW(window(), EM_UNDO, 0, 0); return false;
    case kEnter:
    case kLineFeed:
      // CR LF goes in whole or not at all: with one byte of room left, Enter does nothing.
      if (multiLine_ && rules_.room(bytes_.size(), selectedBytes()) >= 2) replaceSelection(L"\r\n");
      return false;
    default: break;
  }
  if (key < 0x20 || key == 0x7F) return false;  // Escape and the other codes type nothing
  const std::size_t length = qh::gbk::encodedLength(key);
  // A length of 0 means GBK has no code for the character. With one byte of room a Latin letter
  // still fits, but a Chinese character, which takes two, is dropped.
  if (length == 0 || length > rules_.room(bytes_.size(), selectedBytes())) return false;
  replaceSelection(std::wstring(1, static_cast<wchar_t>(key)));
  return false;
}

std::wstring GbkEditBox::imeResult() const {
  HIMC context = ImmGetContext(window());
  if (!context) return {};
  std::wstring result;
  // The first call asks for the size, in bytes and not characters: 6 bytes make 3 wide characters.
  // Zero or a negative error code leaves the result empty.
  const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  if (bytes > 0) {
    result.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
    ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
  }
  ImmReleaseContext(window(), context);
  return result;
}

void GbkEditBox::pasteText(const std::wstring& clip) {
  // WM_PASTE is answered here and never reaches the control, so its own read-only check has to be
  // made in its place.
  if (GetWindowLongPtrW(window(), GWL_STYLE) & ES_READONLY) return;
  const PasteText paste = qh::ui::pasteText(u16(clip), multiLine_, rules_.room(bytes_.size(), selectedBytes()));
  if (paste.refused) {
    if (onPasteRefused) onPasteRefused();
    return;
  }
  // Replacing with an empty text would delete the selection.
  if (!paste.text.empty()) replaceSelection(fromU16(paste.text));
}

void GbkEditBox::replaceSelection(const std::wstring& text) {
  // TRUE makes the replacement undoable with Ctrl+Z.
  SendMessageW(window(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

std::size_t GbkEditBox::selectedBytes() const {
  DWORD start = 0, end = 0;
  // The control gives positions in UTF-16 units, while the limit counts GBK bytes: a selected
  // Latin letter and Chinese character are 2 units but 3 bytes.
  SendMessageW(window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = windowText(window());
  if (end > text.size() || start >= end) return 0;
  return qh::gbk::encode(u16(text).substr(start, end - start)).value_or(std::string()).size();
}

void GbkEditBox::command(WORD code) {
  if (code == EN_CHANGE && !settingText_) changedByControl();
  if ((code == EN_SETFOCUS || code == EN_KILLFOCUS) && onFocusChange) {
    context().run([&] { onFocusChange(code == EN_SETFOCUS); });
  }
}

// The check after each change: what passes the limit, or GBK cannot hold, is taken back.
void GbkEditBox::changedByControl() {
  const std::wstring after = windowText(window());
  // The control already shows the new text here, while bytes_ still holds the one before it.
  std::optional<std::string> accepted = acceptedEdit(u16(after), bytes_, rules_.maxBytes);
  if (!accepted) {
    DWORD caret = 0;
    SendMessageW(window(), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    const std::wstring before = wideFromGbk(bytes_);
    // Puts the caret back where it stood before an insertion: if 5 units became 8 with the caret
    // at 8, grown is 3 and the caret returns to 5. A caret smaller than grown goes to 0.
    const DWORD grown = after.size() > before.size() ? static_cast<DWORD>(after.size() - before.size()) : 0;
    settingText_ = true;
    SetWindowTextW(window(), before.c_str());
    settingText_ = false;
    const DWORD back = caret > grown ? caret - grown : 0;
    SendMessageW(window(), EM_SETSEL, back, back);
    return;
  }
  if (*accepted == bytes_) return;
  bytes_ = std::move(*accepted);
  rules_.dispatchChange([this] {
    if (onChange) onChange();
  });
}

}  // namespace qh::ui::win32
