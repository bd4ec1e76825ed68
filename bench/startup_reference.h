#pragma once
// The plain reference for the start-up figures: a bare Qt 6 multiple-document window, a
// main window with a menu bar and an MDI area holding four subwindows laid out as the
// programs lay out theirs (the two on the right with a read-only text control each).
namespace startup_reference {

// Builds and shows the window in the running application and lets it paint once.
void ShowBareMdiWindow();
void CloseBareMdiWindow();
// Gives the shown window's Message In the title "Message In [ n ]" and lets it repaint.
void RetitleMessageIn(int n);
// A whole program that shows the window and runs until it is closed.
int RunBareMdiProgram(int argc, char** argv);

}  // namespace startup_reference
