#pragma once
// TPSImport_FIClasses (place 31): the FreeImage object layer for scripts —
// TFIObject, TFIInformer, TFITag, TFIBitmap (with the exchange members of
// codelib/fibitmapexchange.h), TFIMemoryIO, TFIMultiBitmap — and the
// routines Informer, LookupX11Color, LookupSVGColor, JPEGTransform and
// JPEGCrop. Members that take or give raw memory, the library's own handles
// or colour records are declared with types no plug-in declares, so the
// compiler drops them and scripts cannot name them.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_FIClasses final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_FIClasses"; }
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
