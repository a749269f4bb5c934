/*
 * Thin routines that scripts call to find controls by window handle or screen point, read and set
 * the mouse capture, and reach a control's parent form. The point and capture lookups return
 * nothing when win::haveWidgets is false; the rest forward to TWinControl, widgetops or the
 * control itself.
 */
#include "platform/vcl/controlroutines.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/widgetbackend.h"
#include "platform/vcl/wincontrol.h"
#include "platform/win/gui.h"

#include <QGuiApplication>

namespace vcl {

bool IsVCLControl(rtl::Handle handle) {
    return TWinControl::FindControl(handle) != nullptr;
}

TWinControl* FindControl(rtl::Handle handle) {
    return TWinControl::FindControl(handle);
}

TControl* FindDragTarget(const TPoint& pos, bool allowDisabled) {
    if (!win::haveWidgets()) return nullptr;
    TControl* c = widgetops::controlAt(pos);
    if (!c) return nullptr;
    // A control counts as disabled when it or any ancestor is disabled; one disabled link in the
    // parent chain hides the control.
    if (!allowDisabled) {
        for (TControl* p = c; p; p = p->Parent())
            if (!p->Enabled()) return nullptr;
    }
    return c;
}

TWinControl* FindVCLWindow(const TPoint& pos) {
    // Disabled controls are kept here, then the chain is climbed to the nearest windowed control:
    // a point over a label on a panel yields the panel.
    TControl* c = FindDragTarget(pos, true);
    while (c && !dynamic_cast<TWinControl*>(c))
        c = c->Parent();
    return static_cast<TWinControl*>(c);
}

TControl* GetCaptureControl() {
    if (!win::haveWidgets()) return nullptr;
    return widgetops::captureControl();
}

void SetCaptureControl(TControl* control) {
    if (!win::haveWidgets()) return;
    widgetops::setCaptureControl(control);
}

std::int32_t SendAppMessage(std::uint32_t, std::int32_t, std::int32_t) {
    return 0;
}

TCustomForm* GetParentForm(TControl* control, bool top) {
    return control ? control->parentForm(top) : nullptr;
}

TCustomForm* ValidParentForm(TControl* control, bool top) {
    TCustomForm* form = GetParentForm(control, top);
    // A null control also reaches this and is reported with an empty name.
    if (!form)
        throw rtl::EInvalidOperation(QStringLiteral("Control '%1' has no parent window")
                                         .arg(control ? control->Name() : QString()));
    return form;
}

bool IsWideCharAccel(std::uint16_t charCode, const QString& caption) {
    return IsAccel(charCode, caption);
}

bool ForegroundTask() {
    return win::haveGui() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace vcl
