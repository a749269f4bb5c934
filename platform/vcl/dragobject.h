#pragma once
// TDragObject: what is being dragged between controls while the drag
// manager (dragmanager.h) runs a drag. TDragControlObject drags a control;
// the manager makes one for a control whose OnStartDrag supplies none.

#include "platform/rtl/handles.h"
#include "platform/rtl/object.h"
#include "platform/vcl/types.h"

namespace vcl {

class TControl;

class TDragObject : public rtl::TObject {
    KS_RTL_CLASS(TDragObject, "TDragObject", rtl::TObject)
public:
    TDragObject() = default;

    virtual void Assign(TDragObject* source);
    // The class name, as the platform's default.
    virtual QString GetName() const { return ClassName(); }
    // There is no separate drag image window: the cursor shows the drag.
    void HideDragImage() {}
    void ShowDragImage() {}
    // The module instance (the program's own: 0 here).
    rtl::Handle Instance() const { return rtl::kNoHandle; }

    bool AlwaysShowDragImages() const noexcept { return alwaysShowDragImages_; }
    void SetAlwaysShowDragImages(bool v) { alwaysShowDragImages_ = v; }
    bool Cancelling() const noexcept { return cancelling_; }
    void SetCancelling(bool v) { cancelling_ = v; }
    rtl::Handle DragHandle() const noexcept { return dragHandle_; }
    void SetDragHandle(rtl::Handle h) { dragHandle_ = h; }
    // Screen position of the pointer, and the same in the target's client area.
    TPoint DragPos() const noexcept { return dragPos_; }
    void SetDragPos(const TPoint& p) { dragPos_ = p; }
    TPoint DragTargetPos() const noexcept { return dragTargetPos_; }
    void SetDragTargetPos(const TPoint& p) { dragTargetPos_ = p; }
    // The control under the pointer that accepts the drop (nullptr: none).
    TControl* DragTarget() const;
    bool Dropped() const noexcept { return dropped_; }
    double MouseDeltaX() const noexcept { return mouseDeltaX_; }
    double MouseDeltaY() const noexcept { return mouseDeltaY_; }
    bool RightClickCancels() const noexcept { return rightClickCancels_; }
    void SetRightClickCancels(bool v) { rightClickCancels_ = v; }

    // Kept up to date by the drag manager.
    void noteMove(const TPoint& screenPos);
    void noteTarget(TControl* acceptingTarget, const TPoint& targetPos);
    void noteEnd(bool cancelled, bool dropped);

private:
    bool alwaysShowDragImages_ = false;
    bool cancelling_ = false;
    rtl::Handle dragHandle_ = rtl::kNoHandle;
    TPoint dragPos_, dragTargetPos_;
    rtl::TWeak<rtl::TObject> dragTarget_;
    bool dropped_ = false;
    double mouseDeltaX_ = 0, mouseDeltaY_ = 0;
    bool rightClickCancels_ = false;
};

class TDragControlObject : public TDragObject {
    KS_RTL_CLASS(TDragControlObject, "TDragControlObject", TDragObject)
public:
    explicit TDragControlObject(TControl* control);
    TControl* Control() const;
    void Assign(TDragObject* source) override;

private:
    rtl::TWeak<rtl::TObject> control_;
};

} // namespace vcl
