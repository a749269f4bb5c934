#pragma once
// TPSPlugin: the base of every import plug-in. A plug-in holds no state; the
// engine calls its hooks in slot order around each compile and each load
// (ImportSet runs them). The plug-ins of this folder override CompileImport
// and ExecImport only.
//
// The engine's own plug-in base is not there yet; this is the adapter the
// plug-ins stand on meanwhile. CompileImport gets the compiler the plug-in
// declares on; ExecImport gets the executor, which serves as the class
// importer (bindClass) and the routine table (registerRoutine) at once.

#include "scriptapi/platform/scriptcompiler.h"

#include "platform/pascal/executor.h"

namespace scriptapi {

class TPSPlugin {
public:
    virtual ~TPSPlugin() = default;
    // The plug-in's class name ("TPSImport_Classes").
    virtual const char* name() const = 0;

    // The six hooks, in slot order.
    virtual void CompileUses(ScriptCompiler& compiler) { (void)compiler; }
    virtual void ExecUses(pascal::Executor& exec) { (void)exec; }
    virtual void CompileImport(ScriptCompiler& compiler) { (void)compiler; }
    virtual void CompileImport2(ScriptCompiler& compiler) { (void)compiler; }
    virtual void ExecImport(pascal::Executor& exec) { (void)exec; }
    virtual void ExecImport2(pascal::Executor& exec) { (void)exec; }
};

} // namespace scriptapi
