// The program entry: the Qt face's windows (app/program.cpp).
#include <cstring>
#include <iostream>

#include "app/program.h"

int main(int argc, char* argv[]) {
  // Answered before any window or display is needed, as quillhaven-cli answers it.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "quillhaven " QH_VERSION "\n";
    return 0;
  }
  return runProgram(argc, argv);
}
