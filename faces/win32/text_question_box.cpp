/*
 * Asks for a line of text, and optionally one of several choices, in a box that runs its own
 * message loop until it is answered. The window procedure does no more than write the outcome into
 * a local variable of askTextInBox(), reached through the window's user data. The loop watches
 * that variable, and the controls are read after it ends and before the box is destroyed.
 */
#include "faces/win32/text_question_box.h"

#include <stdexcept>
#include <vector>

#include "faces/win32/face_context.h"
#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

const wchar_t kClassName[] = L"QuillhavenTextQuestion";
constexpr int kWidth = 344;
constexpr int kChoiceWidth = 100;
constexpr int kChoiceHeight = 22;
// The choices fill rows of the box's width, as many rows as they need.
constexpr int kChoicesPerRow = (kWidth - 24) / kChoiceWidth;

enum class Outcome { open, accepted, cancelled };

LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* outcome = reinterpret_cast<Outcome*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // The pointer is null while the box is being created and again while it is destroyed; messages
  // then get the default handling.
  if (outcome && message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    *outcome = LOWORD(wParam) == IDOK ? Outcome::accepted : Outcome::cancelled;
    return 0;
  }
  // Not passed on, since the default handling would destroy the box before its text is read.
  if (outcome && message == WM_CLOSE) {
    *outcome = Outcome::cancelled;
    return 0;
  }
  if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  return DefWindowProcW(window, message, wParam, lParam);
}

void registerClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // The class stays registered after a box is gone, so later questions find it here.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &windowClass)) return;
  windowClass.lpfnWndProc = boxProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

}  // namespace

std::optional<TextAnswer> askTextInBox(HWND owner, const std::string& title, const TextQuestion& question) {
  registerClass();
  // Rounds up: with 3 choices to a row, 4 choices make (4 + 2) / 3 = 2 rows. They take 2 * 22 + 4
  // = 48, the buttons start at 110 and the client area is 147 high.
  const int choiceRows = static_cast<int>((question.choices.size() + kChoicesPerRow - 1) / kChoicesPerRow);
  const int choicesRow = question.choices.empty() ? 0 : choiceRows * kChoiceHeight + 4;
  const int buttonsTop = 62 + choicesRow;
  const int height = buttonsTop + 37;
  RECT frame{0, 0, scaled(kWidth), scaled(height)};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  const int width = frame.right - frame.left, outerHeight = frame.bottom - frame.top;
  // Without an owner the box is centred on the primary screen.
  RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &over);
  HWND box = CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, wide(title).c_str(), style,
                             over.left + (over.right - over.left - width) / 2,
                             over.top + (over.bottom - over.top - outerHeight) / 2, width, outerHeight, owner, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!box) throw std::runtime_error("The text question box could not be created");
  Outcome outcome = Outcome::open;
  // Points into this call's stack, so it must be cleared before the function returns.
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&outcome));

  const Font font = makeFont(L"MS Sans Serif", 11);
  createChild(box, L"STATIC", wide(question.text), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, {12, 10, kWidth - 24, 16},
              font.get());
  HWND line = createChild(box, L"EDIT", wide(question.initialText), WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                          {12, 30, kWidth - 24, 21}, font.get(), WS_EX_CLIENTEDGE);
  std::vector<HWND> choices;
  for (std::size_t i = 0; i < question.choices.size(); ++i) {
    // WS_GROUP on the first choice opens the group and on 确定 ends it. The arrow keys and the
    // automatic unchecking of option buttons stay within that range.
    const DWORD group = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
    // Choice 4 (the fifth) stands in column 1 of row 1, at x = 12 + 100 and y = 60 + 22.
    HWND choice = createChild(box, L"BUTTON", wide(question.choices[i]), WS_VISIBLE | BS_AUTORADIOBUTTON | group,
                              {12 + static_cast<int>(i % kChoicesPerRow) * kChoiceWidth,
                               60 + static_cast<int>(i / kChoicesPerRow) * kChoiceHeight, kChoiceWidth - 8, 20},
                              font.get());
    // An initialChoice outside the list checks none of them.
    SendMessageW(choice, BM_SETCHECK, static_cast<int>(i) == question.initialChoice ? BST_CHECKED : BST_UNCHECKED, 0);
    choices.push_back(choice);
  }
  HWND ok = createChild(box, L"BUTTON", wide("确定"), WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
                        {kWidth - 172, buttonsTop, 76, 25}, font.get());
  // IsDialogMessageW and boxProc know the two buttons by these ids.
  SetWindowLongPtrW(ok, GWLP_ID, IDOK);
  HWND cancel = createChild(box, L"BUTTON", wide("取消"), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            {kWidth - 88, buttonsTop, 76, 25}, font.get());
  SetWindowLongPtrW(cancel, GWLP_ID, IDCANCEL);

  // Disabled only after the box is complete, so the throw above cannot leave the owner disabled.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(box, SW_SHOW);
  SetFocus(line);
  // Selects the whole initial text, so that typing replaces it.
  SendMessageW(line, EM_SETSEL, 0, -1);
  MSG message;
  while (outcome == Outcome::open) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // 0 is WM_QUIT and -1 an error; both count as cancelling.
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));  // for the loop that ends the program
      outcome = Outcome::cancelled;
      break;
    }
    if (IsDialogMessageW(box, &message)) continue;  // Enter gives IDOK, Escape IDCANCEL
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  TextAnswer answer;
  answer.text = utf8(windowText(line));
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // With no choice checked, answer.choice keeps its default.
    if (SendMessageW(choices[i], BM_GETCHECK, 0, 0) == BST_CHECKED) answer.choice = static_cast<int>(i);
  }
  // The owner is enabled before the box goes: Windows does not activate a disabled window and
  // would bring another one to the front.
  if (owner) EnableWindow(owner, TRUE);
  // Messages sent during DestroyWindow must not reach `outcome` any more.
  SetWindowLongPtrW(box, GWLP_USERDATA, 0);
  DestroyWindow(box);
  if (owner) SetActiveWindow(owner);
  if (outcome != Outcome::accepted) return std::nullopt;
  return answer;
}

}  // namespace qh::ui::win32
