#include "scriptapi/program/psimport_connectsettings.h"

#include "codelib/connectsettings.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

namespace scriptapi {

namespace {

using pascal::NativeCall;

// The settings are no runtime-library object, so scripts hold this stand-in:
// one program-owned object whose properties read and write the process's
// settings themselves.
class ConnectSettingsObject final : public rtl::TObject {
    KS_RTL_CLASS(ConnectSettingsObject, "TConnectSettings", rtl::TObject)
};

codelib::TConnectSettings& settings(const NativeCall& c) {
    (void)self<ConnectSettingsObject>(c);
    return codelib::ConnectSettings();
}

void TConnectSettings_UseProxy_Read(NativeCall& c) {
    c.returnBool(settings(c).UseProxy);
}
void TConnectSettings_UseProxy_Write(NativeCall& c) {
    settings(c).UseProxy = c.boolArg(1);
}
void TConnectSettings_UseAuth_Read(NativeCall& c) {
    c.returnBool(settings(c).UseAuth);
}
void TConnectSettings_UseAuth_Write(NativeCall& c) {
    settings(c).UseAuth = c.boolArg(1);
}
#define KS_TEXT(Name)                                                                              \
    void TConnectSettings_##Name##_Read(NativeCall& c) {                                           \
        returnAnsi(c, settings(c).Name);                                                           \
    }                                                                                              \
    void TConnectSettings_##Name##_Write(NativeCall& c) {                                          \
        settings(c).Name = std::string(c.strArg(1));                                               \
    }
KS_TEXT(Server)
KS_TEXT(Port)
KS_TEXT(Login)
// The clear password: scripts copy it into their clients' proxy fields. A
// catalogue script can already call native libraries, so this gives it
// nothing it could not reach; what it writes is stored sealed at the end.
KS_TEXT(PassWord)
#undef KS_TEXT

void ConnectSettings(NativeCall& c) {
    static ConnectSettingsObject* object = [] {
        auto* o = new ConnectSettingsObject; // lives to the program's end
        o->setProgramOwned(true);
        return o;
    }();
    (void)codelib::ConnectSettings(); // loaded on first use
    returnObject(c, object);
}

#define KS_RW(Name, Type)                                                                          \
    property(#Name, Type, 0, TConnectSettings_##Name##_Read, TConnectSettings_##Name##_Write)
const MemberDecl kMembers[] = {
    KS_RW(UseProxy, "Boolean"), KS_RW(UseAuth, "Boolean"), KS_RW(Server, "string"),
    KS_RW(Port, "string"),      KS_RW(Login, "string"),    KS_RW(PassWord, "string"),
};
#undef KS_RW

const ClassTable kTConnectSettings = {
    "TConnectSettings", "TOBJECT", &ConnectSettingsObject::staticClassInfo, kMembers, nullptr, {}};

const RoutineDecl kRoutines[] = {{"Function ConnectSettings : TConnectSettings", ConnectSettings}};

} // namespace

void TPSImport_ConnectSettings::DeclareScriptUnit(pascal::Compiler& c) {
    DeclareScriptClass(c, kTConnectSettings);
    declareRoutines(c, kRoutines);
}

void TPSImport_ConnectSettings::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTConnectSettings);
}

void TPSImport_ConnectSettings::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
