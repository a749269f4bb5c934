// The program plug-ins' test program runs scripts with every plug-in built
// so far, in place order, inside one QApplication with the visual layer set
// up; its whole-API test covers the program's plug-ins.
#include "scriptrunner.h"

#include "scriptapi/platform/hostobjects.h"
#include "scriptapi/platform/visualplugins.h"
#include "scriptapi/program/programplugins.h"

#include "platform/vcl/vclsetup.h"
#include "platform/win/filedialogdouble.h"
#include "platform/win/messageboxresponder.h"
#include "platform/win/shellmenu.h"

#include "platform/rtl/lifecycle.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The program's modules start and end as the program's own do, so the proxy
// settings a script used are saved while the settings store is still there.
class ModulesEnd : public ::testing::Environment {
public:
    void SetUp() override { rtl::runStartup(); }
    void TearDown() override { rtl::runCleanup(); }
};
[[maybe_unused]] ::testing::Environment* const kModulesEnd =
    ::testing::AddGlobalTestEnvironment(new ModulesEnd);

} // namespace

namespace scripttest {

std::vector<std::unique_ptr<pascal::TPSPlugin>> testPlugins() {
    static int argc = 1;
    static char name[] = "scriptapi_program_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        vcl::initialize();
        // No routine a test runs may wait for the user: message boxes answer
        // with their default button, file dialogs and the shell menu cancel.
        win::setMessageBoxService(std::make_unique<win::MessageBoxResponder>());
        win::FileDialogDouble::install();
        win::setShellMenuPresenter(std::make_unique<win::ShellMenuDouble>());
        return a;
    }();
    (void)app;
    auto list = scriptapi::platformPluginsWithVisual();
    for (auto& p : scriptapi::programPlugins())
        list.push_back(std::move(p));
    return list;
}

const char* conformanceScripts() {
    return KS_SCRIPTAPI_SCRIPTS;
}

std::vector<const char*> testPluginNames() {
    // TPSImport_FreeImage declares types only and TPSImport_AudioConverter
    // types, an interface and constants: nothing to call. TPSImport_DlgAbout
    // and TPSImport_DlgAddImage declare members no binding serves, so their
    // probe leaves those out (dialogs_binding_test.cpp). TPSImport_UploaderList
    // is left out on purpose: its Canvas is declared read-write without a
    // write helper, so a script that writes every property cannot load
    // (listbind_test.cpp tests that and the rest).
    return {"TPSImport_ConnectSettings", "TPSImport_Functions",      "TPSImport_XMLUtils",
            "TPSImport_ImageEx",         "TPSImport_MediaInfo",      "TPSImport_AudioTrack",
            "TPSImport_AudioTrackList",  "TPSImport_UploadManager",  "TPSImport_ExtList",
            "TPSImport_FIClasses",       "TPSImport_VirtualList",    "TPSImport_FileList",
            "TPSImport_DlgMusicList",    "TPSImport_DlgSelectGenre", "TPSImport_DlgSelectUploader",
            "TPSImport_HTMLViewer",      "TPSImport_BalloonHint",    "TPSImport_ClipboardMonitor",
            "TPSImport_ListView",        "TPSImport_ImagesList"};
}

// Application and Screen, as the visual plug-ins' test program has them.
void declareTestVariables(pascal::Compiler& compiler) {
    scriptapi::applicationAndScreen(compiler);
}
void setTestVariables(pascal::Executor& exec) {
    scriptapi::applicationAndScreen(exec);
}

} // namespace scripttest
