#pragma once
// TPSImport_ImagesList (place 33): the program's thumbnail list
// (media/imageslist.h) as TImagesList, a TListView to scripts, with its
// items (TImageItem, a TLVItem) and the four view-style menu routines;
// TCheckType again (the image list's values), TItemType, TImageInfo,
// TImagesListViewStyle and TListStyles.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ImagesList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ImagesList"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
