// ksrun: the script runner. Every option of the engine's runner
// (scriptapi/tools/ksrun.cpp: [--bare] [-l] FILE, -c FILE -o OUT) works as
// there; this build adds
//   ksrun --host FILE [TOKENS]
// which runs FILE as the program runs a catalogue script: the real data
// module and script host with every plug-in, units looked up as the host
// does, the tokens read as the program's command line (Files=a|b fills
// CmdFiles, others go to CmdExtra). The log is printed on the standard
// output; exit code 0 when the script ran to its end, 2 when it failed.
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
    if (argc < 3) {
        std::fprintf(stderr, "ksrun --host FILE [TOKENS]\n");
        return 1;
    }
    app::useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    QStringList tokens = QCoreApplication::arguments().mid(3);
    const QString file = QCoreApplication::arguments().value(2);
    int code = 2;
    {
        app::ProgramLife life;
        code = app::runScriptWindowless(file, tokens, printLine);
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--host") == 0) return hostMain(argc, argv);
    return ksrunPlatformMain(argc, argv);
}
