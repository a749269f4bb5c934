#pragma once
// The control routines scripts call: finding controls by window handle and
// screen position, the mouse capture, the application's window message,
// and the parent-form helpers.

#include "platform/rtl/handles.h"
#include "platform/vcl/types.h"

#include <cstdint>

namespace vcl {

class TControl;
class TWinControl;
class TCustomForm;

// True for a window handle of one of the program's controls.
bool IsVCLControl(rtl::Handle handle);
TWinControl* FindControl(rtl::Handle handle);
// The window control under a screen point, or nullptr.
TWinControl* FindVCLWindow(const TPoint& pos);
// The control (windowed or not) under a screen point, or nullptr.
TControl* FindDragTarget(const TPoint& pos, bool allowDisabled);
// The control that holds the mouse capture, or nullptr.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// There is no separate application window: the answer is always 0.
std::int32_t SendAppMessage(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam);

// The form a control is on (the outermost one when top), or nullptr.
TCustomForm* GetParentForm(TControl* control, bool top = true);
// The same; raises EInvalidOperation "Control '%s' has no parent window"
// when there is none.
TCustomForm* ValidParentForm(TControl* control, bool top = true);
// True when the key is the hotkey ("&" letter) of the caption.
bool IsWideCharAccel(std::uint16_t charCode, const QString& caption);
// True while the program is the active application.
bool ForegroundTask();

} // namespace vcl
