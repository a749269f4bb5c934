// The core test program runs scripts with the non-visual plug-ins.
#include "scriptrunner.h"

#include "scriptapi/platform/platformplugins.h"

namespace scripttest {

// The core program uses exactly the platform plug-ins, with no visual ones.
std::vector<std::unique_ptr<pascal::TPSPlugin>> testPlugins() {
    return scriptapi::platformPlugins();
}

// The same eight names, in the same order, as the rows of kTable in the plug-in table test.
std::vector<const char*> testPluginNames() {
    return {"TPSImport_System",  "TPSImport_Types",    "TPSImport_Windows", "TPSImport_SysUtils",
            "TPSImport_Classes", "TPSImport_IniFiles", "TPSDllEx",          "TPSImport_ComObj"};
}

const char* conformanceScripts() {
    return KS_SCRIPTAPI_SCRIPTS;
}
// The core program has no host variables, so both hooks do nothing.
void declareTestVariables(pascal::Compiler&) {}
void setTestVariables(pascal::Executor&) {}

} // namespace scripttest
