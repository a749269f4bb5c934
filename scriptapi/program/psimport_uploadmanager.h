#pragma once
// TPSImport_UploadManager (place 27): the upload manager for scripts
// (host/uploadmanager.h): TWideStringArray, TPluginInfo, TUploadManager with
// its plug-in descriptions and upload calls, and the routine UploadManager,
// the program's manager.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_UploadManager final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_UploadManager"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override {
        BindScriptUnit(exec);
        BindScriptRoutines(exec);
    }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
