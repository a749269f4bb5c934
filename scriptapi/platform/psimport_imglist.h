#pragma once
// TPSImport_ImgList (place 7): the image list base class and its types.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ImgList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ImgList"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptUnit(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
};

} // namespace scriptapi
