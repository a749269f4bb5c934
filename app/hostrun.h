#pragma once
// ksrun --host: one script run as the program runs a catalogue script, in a
// process without anyone at the screen. The program's start-up, the data
// module and the main window with its services as kestrune builds them (the
// window is not shown; offscreen without a display); the script runs in
// wizard mode, as Next starts it, its log lines go to the sink in the form
// the log window saves them. Nothing waits on a user: a message box or the
// error dialog becomes one line in the sink and takes its default button,
// and the keys of the run are pressed whenever the script waits for a
// wizard button or shows a modal window.

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace app {

struct HostRun {
    QString fileName;
    // The program's command line: "Files=a|b" fills CmdFiles, the others go
    // to CmdExtra.
    QStringList tokens;
    // Pressed one at a time, as key press and release: to the focused
    // control of an open modal window, else, while the script waits for a
    // wizard button, to the main window's focused control (or the window).
    // Once they are used up, a script that waits for a button gets Cancel:
    // the window closes, as nothing can press a button any more.
    QList<QKeyCombination> keys;
    std::function<void(const QString& line)> sink;
};

// Needs the QApplication, and no program start-up yet (it makes its own).
// Exit codes: 0 the script ran to its end, 2 it failed to compile, to load,
// to be read or to run.
int runHosted(const HostRun& run);

// "Return,Esc,Ctrl+O": the key combinations in Qt's portable text, comma
// separated. False when one of them names no key.
bool parseKeys(const QString& text, QList<QKeyCombination>& keys);

} // namespace app
