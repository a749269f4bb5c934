// ksrun [--bare] [--press KEYS] [-l] FILE: compiles and runs a script (or
// loads and runs compiled code) from the command line with every import
// plug-in built so far declared and bound in the host's place order, and the
// host variables Application and Screen, so a script gives the same results
// here as under the host. In builds with the visual layer the visual
// plug-ins are there too, on an offscreen display when there is no other.
// --bare leaves the plug-ins out and runs the language alone; -c FILE -o OUT
// writes the compiled code instead of running it. --press KEYS presses the
// key combination KEYS ("Ctrl+O") in the first modal window the script
// shows, as a user would (for tests of modal forms).
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/hugepageheap.h"
#include "platform/pascal/importset.h"
#include "platform/pascal/runner.h"
#include "platform/win/oserrorsource.h"
#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/scriptobjects.h"
#ifdef KS_VISUAL_PLUGINS
#include "platform/vcl/vclsetup.h"
#include "scriptapi/platform/hostobjects.h"
#include "scriptapi/platform/visualplugins.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

#ifdef KS_VISUAL_PLUGINS
// Qt's notes about the desktop session (no runtime folder on a bare
// terminal, what the offscreen display cannot do) are not the script's
// output; everything else still shows.
QtMessageHandler qtDefaultHandler = nullptr;
void quietSessionNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && (text.startsWith(QLatin1String("QStandardPaths:")) ||
                                 text.startsWith(QLatin1String("This plugin does not support"))))
        return;
    qtDefaultHandler(type, context, text);
}

// Presses keys once a modal window is active: a press and a release to the
// window's focused widget.
void pressInFirstModal(const QString& keys) {
    const QKeySequence seq = QKeySequence::fromString(keys, QKeySequence::PortableText);
    if (seq.isEmpty()) {
        std::fprintf(stderr, "ksrun: unknown keys %s\n", qPrintable(keys));
        return;
    }
    const QKeyCombination key = seq[0];
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, key] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
        timer->stop();
        timer->deleteLater();
    });
    timer->start(20);
}
#endif

} // namespace

int main(int argc, char** argv) {
    // Before anything is declared: the declarations' blocks then fill a few
    // huge pages instead of some five hundred fresh base pages.
    pascal::heapInHugePages();
    win::installOSErrorSource(); // scripts see the system's error codes and texts
    std::vector<char*> args(argv, argv + argc);
    bool bare = args.size() > 1 && std::strcmp(args[1], "--bare") == 0;
    if (bare) args.erase(args.begin() + 1);
    std::string press;
    if (args.size() > 2 && std::strcmp(args[1], "--press") == 0) {
        press = args[2];
        args.erase(args.begin() + 1, args.begin() + 3);
    }
    const char* usage =
        "ksrun [--bare] [--press KEYS] [-l] FILE | ksrun [--bare] -c FILE -o OUT.ksc";
    if (bare) return pascal::runnerMain(int(args.size()), args.data(), {}, usage);

#ifdef KS_VISUAL_PLUGINS
    // The visual plug-ins need a display; without one the offscreen one.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qtDefaultHandler = qInstallMessageHandler(quietSessionNotes);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    vcl::initialize();
    if (!press.empty()) pressInFirstModal(QString::fromStdString(press));
    pascal::ImportSet plugins(scriptapi::platformPluginsWithVisual());
#else
    (void)press;
    pascal::ImportSet plugins(scriptapi::platformPlugins());
#endif
    pascal::RunnerHooks hooks;
    hooks.declare = [&](pascal::Compiler& c) {
        plugins.compileUses(c);
        plugins.compileImport(c);
    };
    hooks.declareLate = [&](pascal::Compiler& c) {
        plugins.compileImport2(c);
#ifdef KS_VISUAL_PLUGINS
        scriptapi::applicationAndScreen(c);
#endif
    };
    hooks.bind = [&](pascal::Executor& e) -> std::shared_ptr<void> {
        auto objects = std::make_shared<scriptapi::ScriptObjects>(e);
        plugins.execImport(e);
        return objects;
    };
    hooks.bindLate = [&](pascal::Executor& e) {
        plugins.execImport2(e);
        plugins.execUses(e);
    };
#ifdef KS_VISUAL_PLUGINS
    hooks.beforeRun = [](pascal::Executor& e) { scriptapi::applicationAndScreen(e); };
#endif
    const int rc = pascal::runnerMain(int(args.size()), args.data(), hooks, usage);
#ifdef KS_VISUAL_PLUGINS
    vcl::finalize();
    // The process ends here, its output flushed: tearing the application
    // down would first load the font configuration that nothing used (a
    // third of the instructions of a short run, on every run).
    std::fflush(nullptr);
    std::_Exit(rc);
#endif
    return rc;
}
