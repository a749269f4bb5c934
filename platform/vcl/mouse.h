#pragma once
// TMouse: the mouse as the program sees it: the cursor position on the
// screen, the control window that holds the capture, the drag threshold
// and the wheel's settings.

#include "platform/rtl/handles.h"
#include "platform/rtl/object.h"
#include "platform/vcl/types.h"

namespace vcl {

class TMouse : public rtl::TObject {
    KS_RTL_CLASS(TMouse, "TMouse", rtl::TObject)
public:
    TMouse() = default;

    TPoint CursorPos() const;
    // Moves the pointer (the window system may refuse).
    void SetCursorPos(const TPoint& p);
    // The window handle of the control holding the capture (0: none).
    rtl::Handle Capture() const;
    void SetCapture(rtl::Handle window);
    bool DragImmediate() const noexcept { return dragImmediate_; }
    void SetDragImmediate(bool v) { dragImmediate_ = v; }
    int DragThreshold() const noexcept { return dragThreshold_; }
    void SetDragThreshold(int v) { dragThreshold_ = v; }
    bool MousePresent() const { return true; }
    bool WheelPresent() const { return true; }
    bool IsDragging() const;
    bool IsPanning() const { return false; }
    int WheelScrollLines() const;
    // Reads the system's mouse settings again (the drag threshold).
    void SettingChanged(int setting);

private:
    bool dragImmediate_ = true;
    int dragThreshold_ = 5;
};

// The program's mouse object (made by vcl::initialize, program-owned).
extern TMouse* Mouse;

} // namespace vcl
