// On Windows the narrow argv holds the arguments in the ANSI code page, where a
// name outside it arrives as "?"; the UTF-16 command line holds them whole.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/win32/wide_text.h"

namespace qh::os {

std::optional<std::vector<std::string>> convertedArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::nullopt;  // the narrow argv, as it is
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void prepareStandardStreams() {
  // Text mode would put a carriage return before every line feed.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A console shows the UTF-8 we write; a pipe or file gets the bytes as they are.
  ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace qh::os
