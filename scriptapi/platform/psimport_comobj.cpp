#include "scriptapi/platform/psimport_comobj.h"

#include "scriptapi/platform/bindingtables.h"

namespace scriptapi {

namespace {

// Creating or finding a COM object by its class name: there is no COM here.
void comNotAvailable(pascal::NativeCall& c) {
    c.raise("EOleSysError", "COM is not available on this system");
}

const RoutineDecl kRoutines[] = {
    {"function CreateOleObject(const ClassName: String): IDispatch", comNotAvailable},
    {"function GetActiveOleObject(const ClassName: String): IDispatch", comNotAvailable},
};

} // namespace

void TPSImport_ComObj::DeclareScriptUnit(pascal::Compiler& compiler) {
    declareRoutines(compiler, kRoutines);
}

void TPSImport_ComObj::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
