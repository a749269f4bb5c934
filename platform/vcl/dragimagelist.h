#pragma once
// TDragImageList: an image list that can show one of its images following
// the mouse while something is dragged (a small window of its own).

#include "platform/vcl/cursors.h"
#include "platform/vcl/customimagelist.h"

#include <QLabel>
#include <QPointer>

namespace vcl {

class TDragImageList : public TCustomImageList {
    KS_RTL_CLASS(TDragImageList, "TDragImageList", TCustomImageList)
public:
    explicit TDragImageList(rtl::TComponent* owner = nullptr) : TCustomImageList(owner) {}
    TDragImageList(int width, int height) : TCustomImageList(width, height) {}
    ~TDragImageList() override;

    // Starts showing the drag image at (x, y) of window (screen coordinates
    // when window is 0); false without a drag image.
    bool BeginDrag(rtl::Handle window, int x, int y);
    bool DragLock(rtl::Handle window, int x, int y);
    bool DragMove(int x, int y);
    void DragUnlock();
    bool EndDrag();
    void HideDragImage();
    void ShowDragImage();
    // Chooses the image and its hot spot.
    bool SetDragImage(int index, int hotSpotX, int hotSpotY);

    TCursor DragCursor() const noexcept { return dragCursor_; }
    void SetDragCursor(TCursor c) { dragCursor_ = c; }
    TPoint DragHotspot() const noexcept { return hotSpot_; }
    void SetDragHotspot(const TPoint& p) { hotSpot_ = p; }
    bool Dragging() const noexcept { return dragging_; }

private:
    TPoint toScreen(rtl::Handle window, int x, int y) const;

    int dragIndex_ = 0;
    TPoint hotSpot_;
    TCursor dragCursor_ = crDrag;
    bool dragging_ = false;
    rtl::Handle lockWindow_ = rtl::kNoHandle;
    QPointer<QLabel> view_;
};

} // namespace vcl
