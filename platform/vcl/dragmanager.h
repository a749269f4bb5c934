#pragma once
// The drag manager: one in-process drag of a control at a time, as the
// platform runs them. A drag begins (BeginDrag) at once or once the pointer
// has moved past the threshold; the source's OnStartDrag may supply the drag
// object. While it runs, every pointer move asks the control under the
// pointer (OnDragOver: entering, moving, leaving) whether it accepts, and the
// cursor shows the answer (the source's DragCursor, else crNoDrop).
// Releasing the button drops on an accepting target (OnDragDrop); Escape,
// a right click when RightClickCancels, or CancelDrag cancel. OnEndDrag of
// the source runs in every case (target nil when nothing took the drop).
// There is no docking: dkDock drags as dkDrag.

#include "platform/vcl/cursors.h"
#include "platform/vcl/types.h"

namespace rtl {
class TObject;
}

namespace vcl {

class TControl;
class TDragObject;

class DragManager {
public:
    // Starts (or prepares) a drag of control; nothing while one runs.
    // threshold < 0: Mouse.DragThreshold.
    static void beginDrag(TControl* control, bool immediate, int threshold);
    // The same from a press at a screen point (the threshold counts from it).
    static void beginDragAt(TControl* control, bool immediate, int threshold,
                            const TPoint& screenPos);
    // Ends the drag: drop (when the target accepts) or cancel.
    static void endDrag(bool drop);
    static void cancel();
    // The control being dragged (nullptr: no drag runs).
    static TControl* source();
    static TDragObject* dragObject();
    static bool dragging();
    // The cursor the drag shows now.
    static TCursor cursor();
    // Moves the drag to a screen point (the pointer's moves call this).
    static void moveTo(const TPoint& screenPos);
};

// The routines of the platform's unit.
void CancelDrag();
bool IsDragObject(rtl::TObject* sender);

} // namespace vcl
