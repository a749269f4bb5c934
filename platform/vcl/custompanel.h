#pragma once
// TCustomPanel: a container that paints its own bevels and caption. Its
// border width and bevels lie inside the client area and keep the aligned
// children off the edges.

#include "platform/vcl/customcontrol.h"

namespace vcl {

// Where a panel's caption stands between its top and bottom.
enum class TVerticalAlignment : std::uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };

class TCustomPanel : public TCustomControl {
    KS_RTL_CLASS(TCustomPanel, "TCustomPanel", TCustomControl)
public:
    explicit TCustomPanel(rtl::TComponent* owner = nullptr);

    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment a);
    TVerticalAlignment VerticalAlignment() const noexcept { return verticalAlignment_; }
    void SetVerticalAlignment(TVerticalAlignment a);
    TBevelCut BevelInner() const noexcept { return bevelInner_; }
    void SetBevelInner(TBevelCut b);
    TBevelCut BevelOuter() const noexcept { return bevelOuter_; }
    void SetBevelOuter(TBevelCut b);
    int BevelWidth() const noexcept { return bevelWidth_; }
    void SetBevelWidth(int w);
    // The panel's own border between the bevels (not a window frame).
    int BorderWidth() const noexcept { return panelBorder_; }
    void SetBorderWidth(int w);
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    bool FullRepaint() const noexcept { return fullRepaint_; }
    void SetFullRepaint(bool v) { fullRepaint_ = v; }
    bool Locked() const noexcept { return locked_; }
    void SetLocked(bool v) { locked_ = v; }
    bool ShowCaption() const noexcept { return showCaption_; }
    void SetShowCaption(bool v);

    TRect AdjustClientRect(TRect rect) const override;
    bool focusable() const override { return false; }
    TColor defaultColor() const override { return clBtnFace; }

protected:
    void Paint() override;

private:
    void changed();

    TAlignment alignment_ = TAlignment::taCenter;
    TVerticalAlignment verticalAlignment_ = TVerticalAlignment::taVerticalCenter;
    TBevelCut bevelInner_ = TBevelCut::bvNone;
    TBevelCut bevelOuter_ = TBevelCut::bvRaised;
    int bevelWidth_ = 1;
    int panelBorder_ = 0;
    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
    bool fullRepaint_ = true;
    bool locked_ = false;
    bool showCaption_ = true;
};

} // namespace vcl
