#pragma once
// TPSImport_FileList (place 35): the file list control of media/filelist.h,
// declared to scripts as a TVirtualList descendant with its own members,
// TOnAcceptFile and FileName as the default property.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_FileList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_FileList"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
