/*
 * Shows the chosen image in a frameless, translucent tool window that ignores the mouse and moves
 * with the drag, offset by the hot spot. BeginDrag starts the drag and creates the window;
 * DragMove, DragLock and ShowDragImage act only while a drag runs. EndDrag hides the window but
 * keeps it for the next drag.
 */
#include "platform/vcl/dragimagelist.h"

#include "platform/vcl/wincontrol.h"
#include "platform/win/gui.h"

#include <QLabel>
#include <QPixmap>

namespace vcl {

// The window has no parent, so it is deleted here; the QPointer is null if the window was already
// destroyed.
TDragImageList::~TDragImageList() {
    if (view_) delete view_.data();
}

// A handle that names no control leaves the point as screen coordinates.
TPoint TDragImageList::toScreen(rtl::Handle window, int x, int y) const {
    if (TWinControl* w = TWinControl::FindControl(window)) return w->ClientToScreen(TPoint{x, y});
    return TPoint{x, y};
}

bool TDragImageList::SetDragImage(int index, int hotSpotX, int hotSpotY) {
    if (index < 0 || index >= Count()) return false;
    dragIndex_ = index;
    hotSpot_ = TPoint{hotSpotX, hotSpotY};
    if (view_) view_->setPixmap(QPixmap::fromImage(image(index)));
    return true;
}

bool TDragImageList::BeginDrag(rtl::Handle window, int x, int y) {
    if (dragIndex_ < 0 || dragIndex_ >= Count()) return false;
    dragging_ = true;
    lockWindow_ = window;
    // Without widgets the drag still runs, just with no window; an existing window is reused.
    if (win::haveWidgets() && !view_) {
        view_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
        view_->setAttribute(Qt::WA_TranslucentBackground);
        view_->setPixmap(QPixmap::fromImage(image(dragIndex_)));
        view_->resize(Width(), Height());
    }
    DragMove(x, y);
    ShowDragImage();
    return true;
}

bool TDragImageList::DragLock(rtl::Handle window, int x, int y) {
    if (!dragging_) return false;
    lockWindow_ = window;
    DragMove(x, y);
    ShowDragImage();
    return true;
}

bool TDragImageList::DragMove(int x, int y) {
    if (!dragging_) return false;
    const TPoint p = toScreen(lockWindow_, x, y);
    // Example: the pointer at 100,50 with a hot spot of 8,8 places the window at 92,42.
    if (view_) view_->move(p.X - hotSpot_.X, p.Y - hotSpot_.Y);
    return true;
}

void TDragImageList::DragUnlock() {
    // Moves after this are taken as screen coordinates.
    lockWindow_ = rtl::kNoHandle;
}

bool TDragImageList::EndDrag() {
    if (!dragging_) return false;
    dragging_ = false;
    lockWindow_ = rtl::kNoHandle;
    HideDragImage();
    return true;
}

void TDragImageList::HideDragImage() {
    if (view_) view_->hide();
}

void TDragImageList::ShowDragImage() {
    if (view_ && dragging_) view_->show();
}

} // namespace vcl
