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

#include <QApplication>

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
    // TPSImport_FreeImage declares types only: nothing to call.
    return {"TPSImport_Functions",  "TPSImport_XMLUtils",    "TPSImport_FIClasses",
            "TPSImport_HTMLViewer", "TPSImport_BalloonHint", "TPSImport_ClipboardMonitor"};
}

// Application and Screen, as the visual plug-ins' test program has them.
void declareTestVariables(pascal::Compiler& compiler) {
    scriptapi::applicationAndScreen(compiler);
}
void setTestVariables(pascal::Executor& exec) {
    scriptapi::applicationAndScreen(exec);
}

} // namespace scripttest
