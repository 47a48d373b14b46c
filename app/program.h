#pragma once
// The program's run from start to end: the application with its error
// handler, the dialogs, the main window and the hidden About window, the
// message loop. main() runs it; the start-up benchmark runs it as well. Files
// named as arguments open as if dropped onto the window.

#include <functional>

class QMainWindow;

// `built`, when given, runs once the windows are built, just before the main window shows.
int runProgram(int& argc, char** argv, const std::function<void(QMainWindow&)>& built = {});
