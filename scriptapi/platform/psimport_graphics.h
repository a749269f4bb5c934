#pragma once
// TPSImport_Graphics (place 6): colours, fonts, pens, brushes, the drawing
// canvas, bitmaps, icons, metafiles and pictures, with the colour and copy
// mode constants and the UTF-16 text routines.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_Graphics final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Graphics"; }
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
