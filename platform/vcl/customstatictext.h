/*
 * Declares a windowed label with alignment, an optional one-pixel border, accelerator display,
 * transparency and a control that its hotkey focuses.
 */
#pragma once
// TCustomStaticText: a label that is a window: text with an optional
// border, its hotkey focusing FocusControl.

#include "platform/vcl/wincontrol.h"

namespace vcl {

// sbsSingle draws a flat frame and sbsSunken a shaded one; either adds one pixel on each side
// through frameExtent.
enum class TStaticBorderStyle : std::uint8_t { sbsNone, sbsSingle, sbsSunken };

class TCustomStaticText : public TWinControl {
    KS_RTL_CLASS(TCustomStaticText, "TCustomStaticText", TWinControl)
public:
    explicit TCustomStaticText(rtl::TComponent* owner = nullptr);

    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment a);
    TStaticBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle s);
    bool ShowAccelChar() const noexcept { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool v);
    TWinControl* FocusControl() const;
    void SetFocusControl(TWinControl* control);

    bool CanAutoSize(int& width, int& height) override;
    // The hotkey focuses FocusControl.
    bool dialogChar(QChar key) override;
    // The label never takes focus itself; its hotkey only passes focus on.
    bool focusable() const override { return false; }
    TColor defaultColor() const override { return clBtnFace; }
    // Border width on each side, used when auto sizing: 0 without a border, else 1.
    int frameExtent() const override { return borderStyle_ == TStaticBorderStyle::sbsNone ? 0 : 1; }

protected:
    void PaintWidget(QPainter& painter, const QRect& dirty) override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TStaticBorderStyle borderStyle_ = TStaticBorderStyle::sbsNone;
    // When false, an & in the caption is shown as text and dialogChar ignores the hotkey.
    bool showAccelChar_ = true;
    // When true the background is not filled, so whatever is behind shows through.
    bool transparent_ = false;
    // Kept as a component pointer for free notifications. It is only set from a TWinControl, which
    // FocusControl casts back to.
    rtl::TComponent* focusControl_ = nullptr;
};

} // namespace vcl
