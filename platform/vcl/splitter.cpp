/*
 * Resizes the sibling aligned to the same side when the bar is dragged with the left button.
 * MouseDown picks that sibling and records the start position and size. MouseMove asks
 * proposedSize for a clamped, snapped and possibly handler-adjusted size; depending on the style
 * it applies the size at once or moves a temporary SplitterLine. MouseUp applies the last size for
 * the deferred styles and frees the line through stopSizing. Both the neighbour and the line are
 * held weakly, so either may be freed during a drag.
 */
#include "platform/vcl/splitter.h"

#include "platform/rtl/scopeguard.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customcontrol.h"
#include "platform/vcl/wincontrol.h"

#include <QPainter>

namespace vcl {

// The line an rsLine or rsPattern drag shows: a window above the parent's
// other children, where the neighbour's edge will be.
class SplitterLine : public TCustomControl {
public:
    // The line has no owner; it lives as a child of the splitter's parent until stopSizing frees
    // it.
    SplitterLine(TWinControl* parent, bool pattern) : TCustomControl(nullptr), pattern_(pattern) {
        SetParent(parent);
    }
    TColor defaultColor() const override { return clBlack; }

protected:
    void Paint() override {
        // Without an active painter nothing is drawn.
        QPainter* p = Canvas()->painter();
        if (!p) return;
        const QRect r(0, 0, Width(), Height());
        if (pattern_) {
            // A white base under the black Dense4Pattern gives a half-tone line instead of a solid
            // one.
            p->fillRect(r, Qt::white);
            p->fillRect(r, QBrush(Qt::black, Qt::Dense4Pattern));
        } else {
            p->fillRect(r, Qt::black);
        }
    }

private:
    bool pattern_;
};

// Defaults to a 3-by-100 bar on the left edge.
TSplitter::TSplitter(rtl::TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 3, 100);
    SetColor(clBtnFace);
    SetAlign(TAlign::alLeft);
    SetCursor(crHSplit);
}

TSplitter::~TSplitter() {
    // Frees a drag line that is still shown, since the line belongs to the parent and not to the
    // splitter.
    stopSizing();
}

void TSplitter::SetBeveled(bool v) {
    if (v == beveled_) return;
    beveled_ = v;
    Invalidate();
}

void TSplitter::AlignChanged() {
    // Turned across (a side edge to the top or bottom, or back), the bar
    // keeps its thickness: the size along the old axis is what the
    // alignment gave it (a parent's whole height or width).
    const bool now = horizontal();
    if (now != wasHorizontal_) {
        const int thickness = wasHorizontal_ ? Width() : Height();
        wasHorizontal_ = now;
        if (now)
            SetWidth(thickness);
        else
            SetHeight(thickness);
    }
    // The cursor follows the axis on every alignment change, even when the axis is unchanged.
    SetCursor(now ? crHSplit : crVSplit);
}

bool TSplitter::horizontal() const {
    // Every alignment except alTop and alBottom counts as horizontal, including alNone and
    // alClient.
    return Align() != TAlign::alTop && Align() != TAlign::alBottom;
}

int TSplitter::sizeOf(const TControl* c) const {
    return horizontal() ? c->Width() : c->Height();
}

TControl* TSplitter::neighbour() const {
    TWinControl* p = Parent();
    // These alignments have no side to resize from, so no neighbour exists.
    if (!p || Align() == TAlign::alNone || Align() == TAlign::alClient ||
        Align() == TAlign::alCustom)
        return nullptr;
    // A neighbour the splitter closed has no extent: alignment may put it
    // on either side of the splitter, and it is still the one to open.
    if (TControl* closed = control_.get(); closed && closed->Parent() == p && closed->Visible() &&
                                           closed->Align() == Align() && sizeOf(closed) == 0)
        return closed;
    // The nearest sibling on the resizing side wins; among equal gaps, the first in Controls order
    // is kept.
    TControl* best = nullptr;
    int bestGap = 0;
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        // The gap between the control's edge and the splitter's, on the
        // side the splitter resizes from; negative: on the other side.
        int gap = 0;
        // With an alLeft splitter at Left 100 and a neighbour at Left 0 and Width 100, the gap is
        // 0.
        switch (Align()) {
        case TAlign::alLeft:
            gap = Left() - (c->Left() + c->Width());
            break;
        case TAlign::alRight:
            gap = c->Left() - (Left() + Width());
            break;
        case TAlign::alTop:
            gap = Top() - (c->Top() + c->Height());
            break;
        default:
            gap = c->Top() - (Top() + Height());
            break;
        }
        // A sibling beyond the splitter, on the side away from its edge, is not a candidate.
        if (gap < 0) continue;
        if (!best || gap < bestGap) {
            best = c;
            bestGap = gap;
        }
    }
    return best;
}

TControl* TSplitter::dragLine() const {
    return line_.get();
}

// Called only after MouseDown has set control_; the neighbour's own size is not subtracted.
int TSplitter::maxSize() const {
    TWinControl* p = Parent();
    if (!p) return 0;
    const TRect client = p->AdjustClientRect(p->ClientRect());
    // The splitter itself is a visible, same-axis control, so its thickness is subtracted too.
    // With a client width of 500, a 3-pixel splitter, a 100-pixel left panel and MinSize 30, the
    // result is 500 - 3 - 100 - 30 = 367.
    int room = horizontal() ? client.Width() : client.Height();
    // What the other controls along the same axis take stays theirs.
    const TControl* n = control_.get();
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c == n || !c->Visible()) continue;
        const TAlign a = c->Align();
        const bool sameAxis = horizontal() ? (a == TAlign::alLeft || a == TAlign::alRight)
                                           : (a == TAlign::alTop || a == TAlign::alBottom);
        if (sameAxis) room -= sizeOf(c);
    }
    return std::max(0, room - minSize_);
}

bool TSplitter::proposedSize(int pos, int& size) {
    const bool growsForward = Align() == TAlign::alLeft || Align() == TAlign::alTop;
    // The size changes by how far the pointer moved toward the splitter's growing side. For alLeft
    // with startSize 120, downPos 200 and pos 150, the size is 70.
    size = startSize_ + (growsForward ? pos - downPos_ : downPos_ - pos);
    // The maximum is applied before the minimum, so the minimum wins when maxSize is below it.
    size = std::min(size, maxSize());
    // With MinSize 30 and AutoSnap, a size of 20 becomes 30 but a size of 10 (below 15) becomes 0;
    // without AutoSnap, both become 30.
    if (size < minSize_) size = autoSnap_ && size < minSize_ / 2 ? 0 : minSize_;
    size = std::max(0, size);
    bool accept = true;
    if (onCanResize_) onCanResize_(this, size, accept);
    if (!accept) return false;
    // A handler's value below MinSize snaps to 0 under AutoSnap. Without AutoSnap it stands, even
    // above maxSize.
    if (autoSnap_ && size < minSize_) size = 0;
    size = std::max(0, size);
    return true;
}

void TSplitter::applySize(int size) {
    TControl* c = control_.get();
    TWinControl* p = Parent();
    // An unchanged size returns early, so OnMoved does not fire for a click without movement.
    if (!c || !p || size == sizeOf(c)) return;
    // The pair is placed anew, the neighbour on the edge's side and the
    // splitter beside it, so that alignment keeps their order (a closed
    // neighbour may have been put behind the splitter).
    p->DisableAlign();
    {
        // Alignment is disabled while both controls move, so the parent cannot realign between the
        // two SetBounds calls. The guard re-enables it even if a call throws.
        const auto enable = rtl::onScopeExit([p] { p->EnableAlign(); });
        switch (Align()) {
        case TAlign::alLeft: {
            // The pair starts at the smaller left edge. With the neighbour at 0, the splitter at
            // 100 and size 150, the neighbour spans 0 to 150 and the splitter moves to 150.
            const int start = std::min(c->Left(), Left());
            c->SetBounds(start, c->Top(), size, c->Height());
            SetLeft(start + size);
            break;
        }
        case TAlign::alRight: {
            // For right alignment the pair ends at the larger right edge; the neighbour ends
            // there, with the splitter just before it.
            const int end = std::max(c->Left() + c->Width(), Left() + Width());
            c->SetBounds(end - size, c->Top(), size, c->Height());
            SetLeft(end - size - Width());
            break;
        }
        case TAlign::alTop: {
            const int start = std::min(c->Top(), Top());
            c->SetBounds(c->Left(), start, c->Width(), size);
            SetTop(start + size);
            break;
        }
        default: {
            const int end = std::max(c->Top() + c->Height(), Top() + Height());
            c->SetBounds(c->Left(), end - size, c->Width(), size);
            SetTop(end - size - Height());
            break;
        }
        }
    }
    if (onMoved_) onMoved_(this);
}

void TSplitter::showLine(int size) {
    TControl* c = control_.get();
    TWinControl* p = Parent();
    if (!c || !p) return;
    TControl* line = line_.get();
    if (!line) {
        // The line is created once per drag. Its solid or pattern look is fixed at creation, and
        // BringToFront lifts it above its siblings.
        line = new SplitterLine(p, resizeStyle_ == TResizeStyle::rsPattern);
        line->BringToFront();
        line_ = line;
    }
    int at = 0;
    switch (Align()) {
    case TAlign::alLeft:
        at = c->Left() + size;
        break;
    case TAlign::alRight:
        // The line marks the neighbour's new edge on the splitter's side. With the neighbour at
        // Left 400, Width 100, size 80 and a splitter 3 wide, the line sits at 417.
        at = c->Left() + c->Width() - size - Width();
        break;
    case TAlign::alTop:
        at = c->Top() + size;
        break;
    default:
        at = c->Top() + c->Height() - size - Height();
        break;
    }
    if (horizontal())
        line->SetBounds(at, Top(), Width(), Height());
    else
        line->SetBounds(Left(), at, Width(), Height());
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // A second press during a drag, or any other button, starts nothing.
    if (button != TMouseButton::mbLeft || sizing_) return;
    TControl* c = neighbour();
    if (!c) return;
    control_ = c;
    sizing_ = true;
    // The press is stored in parent coordinates, so later moves compare against the same frame
    // even as the splitter moves.
    downPos_ = horizontal() ? Left() + x : Top() + y;
    // newSize_ starts at the current size, so a release without movement changes nothing.
    startSize_ = newSize_ = sizeOf(c);
    if (resizeStyle_ == TResizeStyle::rsLine || resizeStyle_ == TResizeStyle::rsPattern)
        showLine(newSize_);
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!sizing_) return;
    // A neighbour freed mid-drag cancels the drag.
    if (!control_.get()) {
        stopSizing();
        return;
    }
    int size = 0;
    // A refused or unchanged size leaves both the line and the neighbour as they are.
    if (!proposedSize(horizontal() ? Left() + x : Top() + y, size) || size == newSize_) return;
    newSize_ = size;
    if (resizeStyle_ == TResizeStyle::rsUpdate)
        applySize(size);
    else if (line_.get())
        showLine(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (sizing_ && button == TMouseButton::mbLeft) {
        // The size and style are read before stopSizing frees the line. rsNone, rsLine and
        // rsPattern apply the size only here.
        const int size = newSize_;
        const bool later = resizeStyle_ != TResizeStyle::rsUpdate;
        stopSizing();
        if (later) applySize(size);
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSplitter::stopSizing() {
    sizing_ = false;
    // Free releases the line; the weak pointer is cleared as well, so a later showLine creates a
    // new one.
    if (TControl* line = line_.get()) line->Free();
    line_ = nullptr;
}

void TSplitter::Paint() {
    TCanvas* c = Canvas();
    if (QPainter* p = c->painter()) {
        const QRect r(0, 0, Width(), Height());
        p->fillRect(r, toQColor(Color()));
        // A bevel needs at least 2 pixels each way: light on the top and left edges, shadow on the
        // bottom and right.
        if (beveled_ && r.width() > 1 && r.height() > 1) {
            const QColor light = toQColor(clBtnHighlight), shadow = toQColor(clBtnShadow);
            p->fillRect(QRect(0, 0, r.width(), 1), light);
            p->fillRect(QRect(0, 0, 1, r.height()), light);
            p->fillRect(QRect(0, r.height() - 1, r.width(), 1), shadow);
            p->fillRect(QRect(r.width() - 1, 0, 1, r.height()), shadow);
        }
    }
    // OnPaint runs after the bar is drawn, even when no painter was available.
    if (onPaint_) onPaint_(this);
}

} // namespace vcl
