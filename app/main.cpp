// kestrune: the program. Start-up runs the modules' start-up steps (the
// settings section "Application" among them), sets the user-interface font,
// initialises the application and creates the data module, which reads the
// command line. Shutdown frees the data module and runs the modules'
// clean-up, which writes "Settings.xml" last.
#include "app/programlife.h"
#include "host/data.h"

#include <QApplication>
#include <cstdio>

namespace {

void printLine(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

// What the program does once it is up; its exit code.
int runProgram(host::TData& data) {
    printLine(QStringLiteral("kestrune: the main window is not built yet; "
                             "ksrun --host FILE [TOKENS] runs a script without it (catalogue: %1)")
                  .arg(data.CatalogPath()));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int code = 1;
    try {
        app::ProgramLife life;
        QStringList tokens = QCoreApplication::arguments();
        if (!tokens.isEmpty()) tokens.removeFirst();
        host::TData data(tokens);
        code = runProgram(data);
    } catch (const std::exception& e) {
        printLine(QString::fromLocal8Bit(e.what()));
        code = 2;
    }
    return code;
}
