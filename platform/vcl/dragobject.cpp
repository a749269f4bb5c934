/*
 * Holds the state of one drag: the drag manager updates it through the note* methods (pointer
 * move, accepting target, end of the drag), and Assign copies every field from another drag
 * object. The target and the dragged control are kept as rtl::TWeak references and cast back to
 * TControl when read.
 */
#include "platform/vcl/dragobject.h"

#include "platform/vcl/control.h"

namespace vcl {

void TDragObject::Assign(TDragObject* source) {
    // A null source or self-assignment leaves the object unchanged.
    if (!source || source == this) return;
    alwaysShowDragImages_ = source->alwaysShowDragImages_;
    cancelling_ = source->cancelling_;
    dragHandle_ = source->dragHandle_;
    dragPos_ = source->dragPos_;
    dragTargetPos_ = source->dragTargetPos_;
    dragTarget_ = source->dragTarget_;
    dropped_ = source->dropped_;
    mouseDeltaX_ = source->mouseDeltaX_;
    mouseDeltaY_ = source->mouseDeltaY_;
    rightClickCancels_ = source->rightClickCancels_;
}

TControl* TDragObject::DragTarget() const {
    return static_cast<TControl*>(dragTarget_.get());
}

void TDragObject::noteMove(const TPoint& screenPos) {
    // The delta is taken against the previous noted position before it is replaced: moving from
    // (100,50) to (104,47) gives 4 and -3.
    mouseDeltaX_ = screenPos.X - dragPos_.X;
    mouseDeltaY_ = screenPos.Y - dragPos_.Y;
    dragPos_ = screenPos;
}

void TDragObject::noteTarget(TControl* acceptingTarget, const TPoint& targetPos) {
    dragTarget_ = rtl::TWeak<rtl::TObject>(acceptingTarget);
    dragTargetPos_ = targetPos;
}

void TDragObject::noteEnd(bool cancelled, bool dropped) {
    cancelling_ = cancelled;
    dropped_ = dropped;
}

TDragControlObject::TDragControlObject(TControl* control) : control_(control) {}

TControl* TDragControlObject::Control() const {
    return static_cast<TControl*>(control_.get());
}

void TDragControlObject::Assign(TDragObject* source) {
    TDragObject::Assign(source);
    // Only a source that is itself a control drag object carries a control; any other source
    // copies the base fields and leaves control_ as it was.
    if (auto* c = dynamic_cast<TDragControlObject*>(source)) control_ = c->control_;
}

} // namespace vcl
