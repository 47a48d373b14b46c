#pragma once
// The program's run from start to end: its own command line read first
// (program_arguments.h), then the application with its error handler, the
// dialogs, the main window and the hidden About window, the message loop.
// main() runs it; the start-up benchmark and the tests run it as well. Files
// named as arguments open as if dropped onto the window.

#include <functional>
#include <string>
#include <vector>

class QMainWindow;

// The whole program as main() runs it: --help, --version and a refused command
// line answer on the terminal and open no window. `built`, when given, runs once
// the windows are built and the start's own steps are queued, before the event
// loop paints the main window.
int runMain(int argc, char** argv, const std::string& version,
            const std::function<void(QMainWindow&)>& built = {});

// The window with `files` to open. Qt is given `programPath` alone: none of the
// user's arguments reaches it.
int runProgram(const char* programPath, const std::vector<std::string>& files,
               const std::function<void(QMainWindow&)>& built = {});
