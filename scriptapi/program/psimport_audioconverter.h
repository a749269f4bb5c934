#pragma once
// TPSImport_AudioConverter (place 43): declarations only. The record
// TInputInfo, the interface IAudioConverter (32 methods after IUnknown's
// three; the seven that name BOOL keep their slots without a name, so
// scripts cannot call them) and the FORMAT_ and STATUS_ constants. Nothing
// in the program implements the interface: a script gets such an object
// from a library it declares as external. The run-time import is empty.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_AudioConverter final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_AudioConverter"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
