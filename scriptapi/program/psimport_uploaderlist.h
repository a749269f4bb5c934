#pragma once
// TPSImport_UploaderList (place 28): the tree of upload plug-ins of
// host/uploaderlist.h, with TChangePluginEvent and TFilterPluginEvent (both
// over the upload manager's TPluginInfo record, place 27).

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_UploaderList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_UploaderList"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
