#pragma once
// TPSPlugin: the base of every import plug-in. A plug-in holds no state; an
// ImportSet calls its six hooks around each compile and each bind, in the
// calling orders of the plug-in pattern. CompileUses/CompileImport/
// CompileImport2 get the compiler the plug-in declares on; ExecImport/
// ExecImport2/ExecUses get the executor, which serves as the class importer
// (bindClass) and the routine table (registerRoutine) at once.

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"

namespace pascal {

class TPSPlugin {
public:
    virtual ~TPSPlugin() = default;
    // The plug-in's class name ("TPSImport_Classes").
    virtual const char* name() const = 0;

    // The six hooks, in slot order.
    virtual void CompileUses(Compiler& compiler) { (void)compiler; }
    virtual void ExecUses(Executor& exec) { (void)exec; }
    virtual void CompileImport(Compiler& compiler) { (void)compiler; }
    virtual void CompileImport2(Compiler& compiler) { (void)compiler; }
    virtual void ExecImport(Executor& exec) { (void)exec; }
    virtual void ExecImport2(Executor& exec) { (void)exec; }
};

} // namespace pascal
