#pragma once
// Whether the process runs a GUI: the program and the GUI tests create a
// QApplication, the command-line tools and the core tests only a
// QCoreApplication (or none). Code that reaches screens, fonts, cursors or
// widgets asks first and falls back to what a process without a display
// answers.

class QString;

namespace win {

// A QGuiApplication (or QApplication) exists: screens, fonts, cursors,
// clipboard and windows may be used.
bool haveGui();
// A QApplication exists: widgets may be created and looked up.
bool haveWidgets();

// The width a window needs for the window manager to show its whole title:
// the title in the bold user-interface font, beside the window's icon and
// its buttons. 0 without a GUI.
int titleBarWidth(const QString& title);

} // namespace win
