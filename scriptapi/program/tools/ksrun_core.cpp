// ksrun of the core build: every option of the engine's runner
// (scriptapi/tools/ksrun.cpp: [--bare] [-l] FILE, -c FILE -o OUT) works as
// there, and
//   ksrun --host FILE [TOKENS]
// runs FILE as the program runs a catalogue script, with the plug-ins this
// build has at their places (CoreScriptHost): the log lines on the standard
// output in the log's save form, exit code 0 when the script ran to its
// end, 2 when it failed. The full build's ksrun (app/) runs the real data
// module and script host instead; this one lets the sanitizer build run the
// network scripts. The process ends through the modules' clean-up and
// returns from main, so the leak checker sees its end.
#include "platform/rtl/lifecycle.h"
#include "platform/win/oserrorsource.h"
#include "scriptapi/program/tools/corescripthost.h"
#ifdef KS_VISUAL_PLUGINS
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <cstdio>
#include <cstdlib>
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
    win::installOSErrorSource(); // scripts see the system's error codes and texts
#ifdef KS_VISUAL_PLUGINS
    const auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    const QStringList arguments = QCoreApplication::arguments();
    try {
        rtl::runStartup();
    } catch (...) {
        rtl::runCleanup(); // the modules that did start are cleaned up
        throw;
    }
#ifdef KS_VISUAL_PLUGINS
    vcl::initialize();
#endif
    int code = 2;
    {
        scriptapi::CoreScriptHost host(arguments.mid(3), printLine);
        code = host.Run(arguments.value(2));
    }
#ifdef KS_VISUAL_PLUGINS
    vcl::finalize();
#endif
    rtl::runCleanup();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--host") == 0) return hostMain(argc, argv);
    return ksrunPlatformMain(argc, argv);
}
