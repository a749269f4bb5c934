#pragma once
// The program's start-up and shutdown around whatever it does in between:
// the modules' start-up steps, the user-interface font and the visual layer
// (Application and Screen) and Qt's own texts in Russian on the way up; the visual layer's end and
// the modules' clean-up (which writes "Settings.xml" last) on the way down. kestrune and ksrun
// --host both live inside one.

#include <functional>
#include <memory>

#include <QStringList>

class QTranslator;

namespace host {
class TData;
class TMain;
} // namespace host

namespace app {

class ProgramLife {
public:
    // Needs the QApplication to exist already.
    ProgramLife();
    ~ProgramLife();
    ProgramLife(const ProgramLife&) = delete;
    ProgramLife& operator=(const ProgramLife&) = delete;

    // Whether Qt's own texts (its dialogs' buttons, context menus) are the
    // Russian ones; False when the translation is not installed.
    bool QtTranslated() const { return qtTranslated_; }

private:
    std::unique_ptr<QTranslator> qtTexts_;
    bool qtTranslated_ = false;
};

// The main window on a data module with the services the program gives it:
// the error dialog behind HandleAppException, the tray, home-page, dialog
// and update services, the script editor with its unit view and search
// dialogs, the upload plug-ins' log. The window is made the application's
// main window but not shown. Freeing it stores its placement, then frees
// the windows made on its behalf (connection window, tray icon).
class ProgramWindow {
public:
    struct Options {
        // The automatic update check at start-up (kestrune: on).
        bool updateCheck = true;
    };
    ProgramWindow(host::TData& data, Options options);
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    host::TMain& Main() const { return *main_; }

private:
    std::unique_ptr<host::TMain> main_;
};

// The ends of a session that come from outside: SIGTERM, SIGINT, SIGHUP
// and the session manager's end of session (commit-data request) close the
// program as closing its main window does. Every running script is asked
// to stop, from the signal handler itself (a busy script never returns to
// the event loop; the handler does only async-signal-safe work and wakes
// the loop through a pipe), open modal windows are closed, then close()
// closes the main window and the normal shutdown writes the settings. A
// second signal ends the program at once. When close() answers that the
// window stayed open (the user kept a changed file in the editor), the
// program goes on: scripts may run again and the next signal is a first
// one. One at a time; needs the QApplication. The signals' previous
// handling comes back with its end.
class SessionEnd {
public:
    // close: closes the main window; true when it closed.
    explicit SessionEnd(std::function<bool()> close);
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

// The program between start-up and shutdown: the application initialised,
// the data module made (it reads the command line tokens), the main window
// made and made the application's main window, the message loop until the
// window has closed (or a signal or the session's end has closed it,
// SessionEnd); then the window freed (it stores its placement) and
// the data module. Needs a ProgramLife. Returns the exit code.
int runWizard(const QStringList& tokens);

// Before the QApplication: a program started without a display (a terminal,
// CI) draws offscreen instead of failing to start.
void useOffscreenWithoutDisplay();

} // namespace app
