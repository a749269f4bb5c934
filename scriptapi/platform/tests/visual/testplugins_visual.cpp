// The visual test program runs scripts with every platform plug-in, the
// visual ones included, inside one QApplication with the visual layer set up.
#include "scriptrunner.h"

#include "scriptapi/platform/hostobjects.h"
#include "scriptapi/platform/visualplugins.h"

#include "platform/vcl/vclsetup.h"

#include <QApplication>

namespace scripttest {

namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "scriptapi_visual_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        vcl::initialize();
        return a;
    }();
    (void)app;
}

} // namespace

std::vector<std::unique_ptr<pascal::TPSPlugin>> testPlugins() {
    ensureApplication();
    return scriptapi::platformPluginsWithVisual();
}

std::vector<const char*> testPluginNames() {
    return {"TPSImport_Graphics", "TPSImport_ImgList",  "TPSImport_ActnList", "TPSImport_Menus",
            "TPSImport_Clipbrd",  "TPSImport_Controls", "TPSImport_Forms"};
}

void declareTestVariables(pascal::Compiler& compiler) {
    scriptapi::applicationAndScreen(compiler);
}
void setTestVariables(pascal::Executor& exec) {
    scriptapi::applicationAndScreen(exec);
}

} // namespace scripttest
