#pragma once
// TPSImport_ImageEx (place 23): the picture control TImageEx
// (media/imageex.h) as a graphic control: LoadFromFile, Clear and the
// properties Clickable and DrawFrame. It is made by the constructor it
// inherits, Create(AOwner), and belongs to its owner.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ImageEx final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ImageEx"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
