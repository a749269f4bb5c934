#pragma once
// TPSImport_FreeImage (place 30): the code types of the FreeImage layer,
// each an Integer carrying FreeImage's own numeric values. Nothing is bound
// at run time.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_FreeImage final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_FreeImage"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor&) override {}
};

} // namespace scriptapi
