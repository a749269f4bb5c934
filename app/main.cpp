// kestrune: the program. Start-up runs the modules' start-up steps (the
// settings section "Application" among them), sets the user-interface font,
// initialises the application, creates the data module (which reads the
// command line) and the main window, and runs the message loop until the
// window has closed. Shutdown frees the window (storing its placement) and
// the data module, then runs the modules' clean-up, which writes
// "Settings.xml" last.
#include "app/programlife.h"
#include "platform/pascal/hugepageheap.h"

#include <QApplication>
#include <cstdio>

namespace {

void printLine(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    // First thing: start-up's blocks (Qt's, the plug-ins' declarations) then
    // fill a few huge pages instead of some six hundred fresh base pages.
    pascal::heapInHugePages();
    QApplication application(argc, argv);
    int code = 1;
    try {
        app::ProgramLife life;
        QStringList tokens = QCoreApplication::arguments();
        if (!tokens.isEmpty()) tokens.removeFirst();
        code = app::runWizard(tokens);
    } catch (const std::exception& e) {
        printLine(QString::fromLocal8Bit(e.what()));
        code = 2;
    }
    return code;
}
