#pragma once
// TSplitter: a bar between an aligned control and the rest of its parent;
// dragging it resizes that control (the neighbour: the visible sibling with
// the same Align whose edge touches the splitter's). The new size stays
// between MinSize and what leaves MinSize for the rest; with AutoSnap, a
// drag below half MinSize closes the neighbour (size 0). OnCanResize may
// change the size or refuse it. rsUpdate resizes while the mouse moves;
// rsLine and rsPattern show a line (solid, or a pattern) where the edge
// will be and resize on release, rsNone resizes on release. OnMoved follows
// each resize. The cursor is crHSplit beside a left or right neighbour and
// crVSplit above or below one; turned from one axis to the other it keeps
// its thickness. It runs as the Unicode control set's
// "TTntSplitter".

#include "platform/vcl/graphiccontrol.h"

#include <memory>

namespace vcl {

enum class TResizeStyle : std::uint8_t { rsNone, rsLine, rsUpdate, rsPattern };
using TSplitterCanResizeEvent = rtl::TEvent<void(rtl::TObject* sender, int& newSize, bool& accept)>;

class SplitterLine;

class TSplitter : public TGraphicControl {
    KS_RTL_CLASS(TSplitter, "TTntSplitter", TGraphicControl)
public:
    explicit TSplitter(rtl::TComponent* owner = nullptr);
    ~TSplitter() override;

    bool AutoSnap() const noexcept { return autoSnap_; }
    void SetAutoSnap(bool v) { autoSnap_ = v; }
    bool Beveled() const noexcept { return beveled_; }
    void SetBeveled(bool v);
    int MinSize() const noexcept { return minSize_; }
    // At least 1.
    void SetMinSize(int v) { minSize_ = std::max(1, v); }
    TResizeStyle ResizeStyle() const noexcept { return resizeStyle_; }
    void SetResizeStyle(TResizeStyle s) { resizeStyle_ = s; }
    const TSplitterCanResizeEvent& OnCanResize() const noexcept { return onCanResize_; }
    void SetOnCanResize(TSplitterCanResizeEvent e) { onCanResize_ = std::move(e); }
    const TNotifyEvent& OnMoved() const noexcept { return onMoved_; }
    void SetOnMoved(TNotifyEvent e) { onMoved_ = std::move(e); }
    const TNotifyEvent& OnPaint() const noexcept { return onPaint_; }
    void SetOnPaint(TNotifyEvent e) {
        onPaint_ = std::move(e);
        Invalidate();
    }
    TColor defaultColor() const override { return clBtnFace; }

    // The control a drag would resize now (nullptr: none).
    TControl* neighbour() const;
    // The line shown during an rsLine or rsPattern drag (nullptr otherwise).
    TControl* dragLine() const;

protected:
    void Paint() override;
    void AlignChanged() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool horizontal() const; // the bar resizes widths (alLeft, alRight)
    int sizeOf(const TControl* c) const;
    int maxSize() const;
    // The size a drag to pos (parent coordinates) asks for; false: refused.
    bool proposedSize(int pos, int& size);
    void applySize(int size);
    void showLine(int size);
    void stopSizing();

    bool autoSnap_ = true;
    bool beveled_ = false;
    bool wasHorizontal_ = true; // the axis of the last Align (alLeft at first)
    int minSize_ = 30;
    TResizeStyle resizeStyle_ = TResizeStyle::rsPattern;
    TSplitterCanResizeEvent onCanResize_;
    TNotifyEvent onMoved_, onPaint_;

    rtl::TWeak<TControl> control_; // the neighbour being resized
    bool sizing_ = false;
    int downPos_ = 0;
    int startSize_ = 0;
    int newSize_ = 0;
    // Weak: the parent may free it first.
    rtl::TWeak<TControl> line_;
};

} // namespace vcl
