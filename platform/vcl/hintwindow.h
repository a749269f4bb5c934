#pragma once
// THintWindow: the small window that shows a hint: ActivateHint places it
// at a screen rectangle with a text; it hides when the mouse moves on.

#include "platform/vcl/customcontrol.h"

namespace vcl {

class THintWindow : public TCustomControl {
    KS_RTL_CLASS(THintWindow, "THintWindow", TCustomControl)
public:
    explicit THintWindow(rtl::TComponent* owner = nullptr);

    // Shows hint in r (screen coordinates).
    void ActivateHint(const TRect& r, const QString& hint);
    // The size a hint text needs, at most maxWidth wide.
    TRect CalcHintRect(int maxWidth, const QString& hint);
    // True once the mouse left the place the hint was shown for.
    bool ShouldHideHint() const;
    // Hides the window and lets its widget go.
    void ReleaseHandle();
    TColor defaultColor() const override { return clInfoBk; }
    bool focusable() const override { return false; }

protected:
    void Paint() override;
    void CreateWindowHandle() override;

private:
    TPoint shownAt_;
};

} // namespace vcl
