#pragma once
// TCustomLabel: text drawn by the control itself (no window on the
// platform): alignment, vertical layout, word wrap, ellipsis, the "&"
// hotkey mark, a transparent or coloured background. AutoSize (on by
// default) fits the bounds to the text, keeping the right edge for
// right-aligned text; a wrapped label keeps its width and fits its height,
// again whenever its width changes.

#include "platform/vcl/graphiccontrol.h"

namespace vcl {

class TWinControl;

enum class TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
enum class TEllipsisPosition : std::uint8_t {
    epNone,
    epPathEllipsis,
    epEndEllipsis,
    epWordEllipsis
};

class TCustomLabel : public TGraphicControl {
    KS_RTL_CLASS(TCustomLabel, "TCustomLabel", TGraphicControl)
public:
    explicit TCustomLabel(rtl::TComponent* owner = nullptr);

    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment a);
    TTextLayout Layout() const noexcept { return layout_; }
    void SetLayout(TTextLayout l);
    bool WordWrap() const noexcept { return wordWrap_; }
    void SetWordWrap(bool v);
    bool ShowAccelChar() const noexcept { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool v);
    TEllipsisPosition EllipsisPosition() const noexcept { return ellipsis_; }
    void SetEllipsisPosition(TEllipsisPosition e);
    // The control the label's hotkey focuses.
    TWinControl* FocusControl() const;
    void SetFocusControl(TWinControl* control);

    bool CanAutoSize(int& width, int& height) override;
    // The hotkey focuses FocusControl.
    bool dialogChar(QChar key) override;
    TColor defaultColor() const override { return clBtnFace; }

protected:
    void Paint() override;
    // A wrapped label that sizes itself re-fits its height to a new width.
    void Resize() override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;
    // The Qt text flags of the label's settings.
    int textFlags() const;

private:
    void changed();

    TAlignment alignment_ = TAlignment::taLeftJustify;
    TTextLayout layout_ = TTextLayout::tlTop;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    int fittedWidth_ = -1; // the width a wrapped label last fitted its height to
    bool transparent_ = false;
    TEllipsisPosition ellipsis_ = TEllipsisPosition::epNone;
    rtl::TComponent* focusControl_ = nullptr;
};

} // namespace vcl
