// ksrun: the script runner. Every option of the engine's runner
// (scriptapi/tools/ksrun.cpp: [--bare] [--press KEYS] [-l] FILE, -c FILE
// -o OUT) works as there; this build adds
//   ksrun --host [--press KEYS] FILE [TOKENS]
// which runs FILE as the program runs a catalogue script (hostrun.h): the
// real data module, script host and main window with its services, the
// tokens read as the program's command line (Files=a|b fills CmdFiles,
// others go to CmdExtra). KEYS ("Return,Return,Esc") are pressed whenever
// the script waits for a wizard button or shows a modal window. The log is
// printed on the standard output, a message box as one line of it; exit
// code 0 when the script ran to its end, 2 when it failed.
#include "app/hostrun.h"
#include "app/programlife.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

// The engine runner's own main, compiled into this program under this name.
int ksrunPlatformMain(int argc, char** argv);

namespace {

void printLine(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int hostMain(int argc, char** argv) {
    app::useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(2);
    app::HostRun run;
    if (args.size() > 1 && args[0] == QLatin1String("--press")) {
        if (!app::parseKeys(args[1], run.keys)) {
            std::fprintf(stderr, "ksrun: unknown keys %s\n", qPrintable(args[1]));
            return 1;
        }
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "ksrun --host [--press KEYS] FILE [TOKENS]\n");
        return 1;
    }
    run.fileName = args.takeFirst();
    run.tokens = args;
    run.sink = printLine;
    return app::runHosted(run);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--host") == 0) return hostMain(argc, argv);
    return ksrunPlatformMain(argc, argv);
}
