/*
 * Implements the mouse object over Qt: the cursor position goes through QCursor, capture is mapped
 * between controls and window handles, and wheel and drag settings come from the style hints when
 * a GUI exists.
 */
#include "platform/vcl/mouse.h"

#include "platform/vcl/dragmanager.h"

#include "platform/vcl/controlroutines.h"
#include "platform/vcl/eventbridge.h"
#include "platform/vcl/wincontrol.h"
#include "platform/win/gui.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>

namespace vcl {

TMouse* Mouse = nullptr;

bool TMouse::IsDragging() const {
    return DragManager::dragging();
}

TPoint TMouse::CursorPos() const {
    return TPoint::from(QCursor::pos());
}

void TMouse::SetCursorPos(const TPoint& p) {
    QCursor::setPos(p.toQPoint());
}

rtl::Handle TMouse::Capture() const {
    TControl* c = GetCaptureControl();
    // The capture control may have no window; walking up its parents reaches the nearest windowed
    // one, whose handle is reported only when already allocated.
    while (c && !dynamic_cast<TWinControl*>(c))
        c = c->Parent();
    auto* w = static_cast<TWinControl*>(c);
    return w && w->HandleAllocated() ? w->Handle() : rtl::kNoHandle;
}

void TMouse::SetCapture(rtl::Handle window) {
    SetCaptureControl(TWinControl::FindControl(window));
}

int TMouse::WheelScrollLines() const {
    if (!win::haveWidgets()) return 3;
    return QGuiApplication::styleHints()->wheelScrollLines();
}

void TMouse::SettingChanged(int) {
    if (win::haveGui()) dragThreshold_ = QGuiApplication::styleHints()->startDragDistance();
}

} // namespace vcl
