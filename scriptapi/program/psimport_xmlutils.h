#pragma once
// TPSImport_XMLUtils (place 22): the settings store for scripts: saving
// the document, the file and folder dialogs that remember their folder
// under a store name, and typed reads and writes of element texts and
// attributes (codelib/settings.h, codelib/dialoghistory.h). Every path is
// taken below the store's current section, which is the running script's.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_XMLUtils final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_XMLUtils"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
