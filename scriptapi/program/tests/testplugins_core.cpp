// The core test program of the program's plug-ins runs scripts with the
// platform's non-visual plug-ins and the program's plug-ins without widgets.
#include "scriptrunner.h"

#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/program/programcoreplugins.h"

namespace scripttest {

std::vector<std::unique_ptr<pascal::TPSPlugin>> testPlugins() {
    auto list = scriptapi::platformPlugins();
    for (auto& p : scriptapi::programCorePlugins())
        list.push_back(std::move(p));
    return list;
}

std::vector<const char*> testPluginNames() {
    return {"TPSImport_BufferList", "TPSImport_SynaUtil", "TPSImport_SynaCode",
            "TPSImport_SynaIP",     "TPSImport_SynaChar", "TPSImport_BlckSock",
            "TPSImport_FTPSend",    "TPSImport_HTTPSend"};
}

const char* conformanceScripts() {
    return KS_SCRIPTAPI_SCRIPTS;
}
void declareTestVariables(pascal::Compiler&) {}
void setTestVariables(pascal::Executor&) {}

} // namespace scripttest
