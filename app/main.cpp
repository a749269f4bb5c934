// kestrune: the program. Start-up runs the modules' start-up steps (the
// settings section "Application" among them), sets the user-interface font,
// initialises the application and creates the data module, which reads the
// command line. A catalogue script named by "Script=" with "Execute=1" then
// runs through the data module; its log lines go to the standard error
// stream. Shutdown frees the data module and runs the modules' clean-up,
// which writes "Settings.xml" last.
#include "codelib/desktop.h"
#include "host/data.h"
#include "host/textscriptlog.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/lifecycle.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/oserrorsource.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

void printLine(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

// What the program does once it is up; its exit code.
int runProgram(host::TData& data) {
    const host::CommandLine& cmd = data.Cmd();
    if (cmd.CmdScriptFile.isEmpty() || !cmd.CmdExecute) {
        printLine(
            QStringLiteral("kestrune: the main window is not built yet; "
                           "kestrune Script=FILE Execute=1 runs a script of the catalogue (%1)")
                .arg(data.CatalogPath()));
        return 1;
    }
    host::TextScriptLog log;
    log.Sink = printLine;
    data.MainLog = &log;
    try {
        return data.RunScript(cmd.CmdScriptFile, log, true) ? 0 : 2;
    } catch (const rtl::Exception& e) {
        printLine(e.message());
    } catch (const std::exception& e) {
        printLine(QString::fromLocal8Bit(e.what()));
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    win::installOSErrorSource(); // scripts see the system's error codes and texts
    QApplication app(argc, argv);
    int code = 1;
    try {
        rtl::runStartup();
        codelib::InitDefaultFont();
        vcl::initialize();
        QStringList tokens = QCoreApplication::arguments();
        if (!tokens.isEmpty()) tokens.removeFirst();
        {
            host::TData data(tokens);
            code = runProgram(data);
        }
    } catch (const std::exception& e) {
        printLine(QString::fromLocal8Bit(e.what()));
        code = 2;
    }
    vcl::finalize();
    rtl::runCleanup();
    return code;
}
