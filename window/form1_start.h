#pragma once
// The program's start, in its one order for every face: the main window's
// FormCreate (a failure is shown before the window and skips the rest of it;
// the program starts all the same), the About window made hidden and given to
// the main window, the main window shown; once it shows, the saves a kill cut
// short are asked about, then the files named on the command line open as a
// drop of them would. The face says how each of its steps is done.

#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs.h"
#include "window/form1.h"

struct Form1StartSteps {
  // Makes the About window, hidden, and hands it to the main window (TForm1::Form2).
  std::function<void()> makeAbout;
  // Shows the main window.
  std::function<void()> show;
  // Runs `step` once the window shows: at once where show() returns with the
  // window on screen, or queued behind the showing.
  std::function<void(std::function<void()> step)> onceShown;
};

void StartForm1(TForm1& form, qh::ui::Dialogs& dialogs, const std::vector<std::string>& files,
                const Form1StartSteps& steps);
