#include "app/programlife.h"

#include "codelib/desktop.h"
#include "host/animationnotice.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/dlgdownload.h"
#include "host/dlghelpviewer.h"
#include "host/dlgsearchinfiles.h"
#include "host/dlgviewunit.h"
#include "host/mainform.h"
#include "host/psscriptex.h"
#include "host/scriptlogcontrol.h"
#include "host/updates.h"
#include "host/uploadfiles.h"
#include "platform/pascal/executor.h"
#include "platform/rtl/lifecycle.h"
#include "platform/vcl/application.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/oserrorsource.h"
#include "scriptapi/program/programplugins.h"
#include "scriptapi/program/psimport_functions.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTranslator>
#include <QWidget>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace app {

ProgramLife::ProgramLife() : qtTexts_(std::make_unique<QTranslator>()) {
    win::installOSErrorSource(); // scripts see the system's error codes and texts
    try {
        rtl::runStartup();
    } catch (...) {
        rtl::runCleanup(); // the modules that did start are cleaned up
        throw;
    }
    // The program speaks Russian: so do Qt's own buttons and menus.
    qtTranslated_ = qtTexts_->load(QStringLiteral("qtbase_ru"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                    QCoreApplication::installTranslator(qtTexts_.get());
    codelib::InitDefaultFont();
    vcl::initialize();
    host::TPSScriptEx::SetProgramPluginGroup(scriptapi::programPlugins);
    // Scripts' ShowDownloadProgress and HideDownloadProgress drive the
    // program's connection window.
    scriptapi::SetConnectionWindowSeam(
        {[](const QString& caption) { host::ShowDownloadProgress(caption); },
         [] { host::HideDownloadProgress(); }});
}

ProgramLife::~ProgramLife() {
    host::TPSScriptEx::SetProgramPluginGroup(nullptr);
    scriptapi::SetConnectionWindowSeam({});
    host::FreeDownloadDialog(); // a script's window, while the visual layer is there
    vcl::finalize();
    rtl::runCleanup();
    QCoreApplication::removeTranslator(qtTexts_.get());
}

ProgramWindow::ProgramWindow(host::TData& data, Options options) {
    host::InstallAppExceptionDialog();
    host::TMainServices services;
    services.ApplyTraySettings = &host::ApplyTraySettings;
    services.HideToTray = &host::HideToTray;
    services.MinimizeToTrayIfSet = &host::MinimizeToTrayIfSet;
    services.OpenHomePage = &host::OpenHomePage;
    services.ShowSettingsDialog = &host::ShowSettingsDialog;
    services.ShowAboutDialog = &host::ShowAboutDialog;
    services.ShowHelp = &host::ShowHelp;
    services.ShowUpdateDialog = &host::ShowUpdateDialog;
    if (options.updateCheck) services.StartUpdateCheck = &host::StartMainUpdateCheck;
    // The script editor, made on its first use; closing the main window
    // closes its tabs first.
    host::InstallCodeEditor(data);
    host::InstallUnitView(data);
    host::InstallSearchDialogs(); // find and replace, search in files
    services.CloseEditorTabs = &host::CloseCodeEditorTabs;
    // Owned by the application, freed here: its placement is stored before
    // the data module goes and the settings are written.
    main_ = std::make_unique<host::TMain>(data, services);
    vcl::Application->CreateForm(main_.get());
    host::SetUploadLog(main_->ScriptLog()); // the upload plug-ins' messages
}

ProgramWindow::~ProgramWindow() {
    vcl::Application->SetMainForm(nullptr);
    host::SetUploadLog(nullptr);
    host::Morpheus().Close();
    main_.reset();
    host::FreeDownloadDialog();
    host::FreeTrayIcon();
}

namespace {

// The write end of the pipe the signal handler wakes the loop through, and
// the signals seen so far.
std::atomic<int> gWakeFd{-1};
std::atomic<int> gSignals{0};
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onEndSignal(int sig) {
    if (gSignals.fetch_add(1) > 0) {
        // The second: at once, with the signal's own default end.
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    pascal::Executor::requestStopAll();
    const int fd = gWakeFd.load();
    if (fd >= 0) {
        const char byte = 1;
        const ssize_t written = ::write(fd, &byte, 1);
        (void)written; // a full pipe is woken already
    }
}

} // namespace

struct SessionEnd::Private {
    std::function<bool()> close;
    int pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previous[std::size(kEndSignals)] = {};
    QMetaObject::Connection commitData;

    void end() {
        pascal::Executor::requestStopAll();
        // A modal window (a box, a script's dialog) would keep the loop
        // that closing the main window ends from being reached.
        for (int i = 0; i < 32; ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) break;
            modal->close();
        }
        if (!close || close()) return;
        pascal::Executor::cancelStopAll();
        gSignals.store(0);
    }
};

SessionEnd::SessionEnd(std::function<bool()> close) : d_(std::make_unique<Private>()) {
    d_->close = std::move(close);
    if (::pipe2(d_->pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        d_->notifier = std::make_unique<QSocketNotifier>(d_->pipe[0], QSocketNotifier::Read);
        QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, [p = d_.get()] {
            char bytes[16];
            while (::read(p->pipe[0], bytes, sizeof bytes) > 0) {
            }
            p->end();
        });
        gWakeFd.store(d_->pipe[1]);
    }
    gSignals.store(0);
    struct sigaction action = {};
    action.sa_handler = &onEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : kEndSignals)
        sigaddset(&action.sa_mask, sig); // one handler at a time, in any thread
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        ::sigaction(kEndSignals[i], &action, &d_->previous[i]);
    d_->commitData = QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                                      [p = d_.get()](QSessionManager&) { p->end(); });
}

SessionEnd::~SessionEnd() {
    QObject::disconnect(d_->commitData);
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        ::sigaction(kEndSignals[i], &d_->previous[i], nullptr);
    gWakeFd.store(-1);
    d_->notifier.reset();
    for (int fd : d_->pipe)
        if (fd >= 0) ::close(fd);
}

int runWizard(const QStringList& tokens) {
    vcl::Application->Initialize();
    host::TData data(tokens);
    {
        ProgramWindow window(data, {});
        SessionEnd sessionEnd([&window] {
            window.Main().Close();
            return !window.Main().IsOpen();
        });
        vcl::Application->Run();
    }
    return 0;
}

void useOffscreenWithoutDisplay() {
    const auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace app
