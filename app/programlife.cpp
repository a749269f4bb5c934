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
#include "platform/rtl/lifecycle.h"
#include "platform/vcl/application.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/oserrorsource.h"
#include "scriptapi/program/programplugins.h"
#include "scriptapi/program/psimport_functions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>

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

int runWizard(const QStringList& tokens) {
    vcl::Application->Initialize();
    host::TData data(tokens);
    {
        ProgramWindow window(data, {});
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
