// The visual test program runs scripts with every platform plug-in, the
// visual ones included, inside the harness's application (vcltesting.h).
#include "scriptrunner.h"
#include "vcltesting.h"

#include "scriptapi/platform/hostobjects.h"
#include "scriptapi/platform/visualplugins.h"

namespace scripttest {

std::vector<std::unique_ptr<pascal::TPSPlugin>> testPlugins() {
    vcltest::app();
    return scriptapi::platformPluginsWithVisual();
}

std::vector<const char*> testPluginNames() {
    return {"TPSImport_Graphics", "TPSImport_ImgList",  "TPSImport_ActnList",
            "TPSImport_Menus",    "TPSImport_Clipbrd",  "TPSImport_Controls",
            "TPSImport_Forms",    "TPSImport_StdCtrls", "TPSImport_ComCtrls"};
}

void declareTestVariables(pascal::Compiler& compiler) {
    scriptapi::applicationAndScreen(compiler);
}
void setTestVariables(pascal::Executor& exec) {
    scriptapi::applicationAndScreen(exec);
}

const char* conformanceScripts() {
    return KS_SCRIPTAPI_SCRIPTS;
}

} // namespace scripttest
