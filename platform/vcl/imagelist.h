#pragma once
// TImageList: the image list scripts and forms create.

#include "platform/vcl/dragimagelist.h"

namespace vcl {

class TImageList : public TDragImageList {
    KS_RTL_CLASS(TImageList, "TImageList", TDragImageList)
public:
    explicit TImageList(rtl::TComponent* owner = nullptr) : TDragImageList(owner) {}
    TImageList(int width, int height) : TDragImageList(width, height) {}
};

} // namespace vcl
