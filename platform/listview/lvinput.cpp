// Input: mouse gestures on items, groups and the header (selection with
// Ctrl and Shift, the rubber band with auto-scroll, checks, clicks and
// double clicks, column sizing and dragging), keys (focus moves, Space,
// F2, Ctrl+A, the clipboard keys, incremental search), the wheel, hot
// tracking, hints, the in-place editor and drops from other programs.

#include "platform/listview/easylistview.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/keymap.h"

#include <QDateTime>
#include <QMimeData>
#include <QTimer>
#include <algorithm>

namespace listview {

namespace {

// Any button outside the three cases maps to mbeNone.
TMouseButtonEx buttonEx(vcl::TMouseButton b) {
    switch (b) {
    case vcl::TMouseButton::mbLeft:
        return TMouseButtonEx::mbeLeft;
    case vcl::TMouseButton::mbRight:
        return TMouseButtonEx::mbeRight;
    case vcl::TMouseButton::mbMiddle:
        return TMouseButtonEx::mbeMiddle;
    }
    return TMouseButtonEx::mbeNone;
}

// Copies the flags one by one; ssDouble has no key state and is dropped.
TKeyStates keyStates(vcl::TShiftState s) {
    TKeyStates k;
    if (s.has(vcl::TShiftStateE::ssCtrl)) k.include(TKeyState::ksControl);
    if (s.has(vcl::TShiftStateE::ssShift)) k.include(TKeyState::ksShift);
    if (s.has(vcl::TShiftStateE::ssAlt)) k.include(TKeyState::ksAlt);
    if (s.has(vcl::TShiftStateE::ssLeft)) k.include(TKeyState::ksLButton);
    if (s.has(vcl::TShiftStateE::ssRight)) k.include(TKeyState::ksRButton);
    if (s.has(vcl::TShiftStateE::ssMiddle)) k.include(TKeyState::ksMButton);
    return k;
}

constexpr int kSizeGrip = 3;
// A press becomes a drag past this many pixels: item presses use dx plus dy, header presses only
// dx.
constexpr int kDragDistance = 4;

} // namespace

// --- mouse --------------------------------------------------------------------------

void TCustomEasyListview::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x,
                                    int y) {
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    // Focus is taken and an open edit is accepted before the press is hit-tested, so every new
    // gesture starts with no editor showing.
    if (CanFocus() && !Focused()) SetFocus();
    if (edit_->Editing()) endEdit(true);
    const TPoint w{x, y};
    const bool dbl = shift.has(vcl::TShiftStateE::ssDouble);
    // Presses on the shown header go wholly to the header handlers and never touch item selection.
    if (headerHeightShown() > 0 && y < headerHeightShown()) {
        headerMouseDown(button, shift, x, y);
        return;
    }
    const TPoint p = WindowToViewport(w);
    const THitInfoItem hit = hitTestItem(p);
    // Only the click-select bounds or the check box count as a press on an item; elsewhere in its
    // cell the press takes the group or empty-space path below.
    const bool onItem = hit.Item && (hit.HitInfo.has(TItemHitTestInfo::htOnClickSelectBounds) ||
                                     hit.HitInfo.has(TItemHitTestInfo::htOnCheck));
    // A double click fires only events and returns before pressItem_, gesture_ or the selection
    // change; the first click of the pair has already done the selecting.
    if (dbl) {
        if (OnDblClick) OnDblClick(this, buttonEx(button), w, shift);
        if (onItem) {
            if (OnItemDblClick) OnItemDblClick(this, buttonEx(button), w, hit);
            return;
        }
        const THitInfoGroup g = hitTestGroup(p);
        if (g.Group && g.HitInfo.has(TGroupHitTestInfo::gtOnBand)) {
            if (OnGroupDblClick) OnGroupDblClick(this, buttonEx(button), w, g);
        }
        return;
    }
    pressWindow_ = w;
    pressItem_ = onItem ? hit.Item : nullptr;
    if (onItem) {
        bool doDefault = true;
        if (OnItemMouseDown) OnItemMouseDown(this, hit.Item, buttonEx(button), doDefault);
        // Default handling stops when OnItemMouseDown refuses it or pressItem_ is null by then;
        // pressItem_ is what MouseUp uses to fire the item click.
        if (!doDefault || !pressItem_) return;
        // A left press on an enabled item's check box toggles it and ends the gesture with no
        // selection change or drag.
        if (hit.HitInfo.has(TItemHitTestInfo::htOnCheck) && button == vcl::TMouseButton::mbLeft &&
            hit.Item->Enabled()) {
            hit.Item->SetChecked(!hit.Item->Checked());
            gesture_ = Gesture::None;
            return;
        }
        // Only buttons listed in MouseButton change the selection; the press gesture still starts
        // for other buttons, but a drag is set up only for the left one.
        if (selection_->MouseButton.has(buttonEx(button))) clickItem(hit, button, shift);
        gesture_ = Gesture::Press;
        if (drag_->Enabled && button == vcl::TMouseButton::mbLeft)
            drag_->InitializeDrag(hit.Item, w, keyStates(shift));
        return;
    }
    // Empty space or a group's band.
    const THitInfoGroup g = hitTestGroup(p);
    if (g.Group && g.HitInfo.has(TGroupHitTestInfo::gtOnBand)) {
        // A press on a band focuses its group; the right button then raises only the context-menu
        // event.
        selection_->FocusedGroup = g.Group;
        if (button == vcl::TMouseButton::mbRight) {
            vcl::TPopupMenu* menu = PopupMenu();
            bool handled = false;
            if (OnGroupContextMenu) OnGroupContextMenu(this, g, w, menu, handled);
            return;
        }
        if (OnGroupClick) OnGroupClick(this, g.Group, keyStates(shift), g.HitInfo);
        // The expand button toggles the group. Otherwise its items are selected when
        // GroupSelections is on or on a Ctrl+left press in multi-select, and other items are
        // cleared unless Ctrl is held.
        if (g.HitInfo.has(TGroupHitTestInfo::gtOnExpandButton))
            g.Group->SetExpanded(!g.Group->Expanded());
        else if (selection_->GroupSelections ||
                 (selection_->MultiSelect && button == vcl::TMouseButton::mbLeft &&
                  shift.has(vcl::TShiftStateE::ssCtrl)))
            selection_->SelectGroupItems(g.Group, !shift.has(vcl::TShiftStateE::ssCtrl));
        return;
    }
    const bool ctrl = shift.has(vcl::TShiftStateE::ssCtrl);
    // A press on empty space clears the selection unless Ctrl or Shift is held.
    if (!ctrl && !shift.has(vcl::TShiftStateE::ssShift)) selection_->ClearAll();
    // With Ctrl, the current selection is kept in bandBase_ so that updateRubberBand can invert
    // what the band covers against it.
    if (selection_->MultiSelect && selection_->EnableDragSelect &&
        selection_->MouseButtonSelRect.has(buttonEx(button))) {
        gesture_ = Gesture::Band;
        selection_->selecting_ = true;
        selection_->bandStart_ = p;
        selection_->band_ = TRect{p.X, p.Y, p.X, p.Y};
        selection_->bandBase_ = ctrl ? selection_->SelectedToArray() : TEasyItemArray{};
    }
}

void TCustomEasyListview::clickItem(const THitInfoItem& hit, vcl::TMouseButton button,
                                    vcl::TShiftState shift) {
    // Applies one click to the selection between IncMultiChangeCount and DecMultiChangeCount, so
    // the changes are batched. Shift extends from the anchor and keeps it, so repeated Shift
    // clicks all extend from one item. Ctrl toggles on left clicks and moves the anchor, and a
    // plain click selects only this item.
    TEasyItem* item = hit.Item;
    // A disabled item ignores the click entirely, focus included.
    if (!item->Enabled()) return;
    const bool ctrl = shift.has(vcl::TShiftStateE::ssCtrl);
    const bool shiftKey = shift.has(vcl::TShiftStateE::ssShift);
    selection_->IncMultiChangeCount();
    if (selection_->MultiSelect && shiftKey && selection_->AnchorItem) {
        selection_->SelectRange(selection_->AnchorItem, item, selection_->RectSelect, !ctrl);
    } else if (selection_->MultiSelect && ctrl) {
        if (button == vcl::TMouseButton::mbLeft) item->SetSelected(!item->Selected());
        selection_->AnchorItem = item;
    } else if (button == vcl::TMouseButton::mbLeft || !item->Selected()) {
        // A right click on a selected item keeps the selection it is part of.
        selection_->ClearAllExcept(item);
        item->SetSelected(true);
        selection_->AnchorItem = item;
    }
    // Focus moves to the clicked item in every branch, also after a right click that keeps the
    // selection as it is.
    item->SetFocused(true);
    selection_->FocusedColumn = hit.Column;
    selection_->DecMultiChangeCount();
}

void TCustomEasyListview::MouseMove(vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseMove(shift, x, y);
    const TPoint w{x, y};
    // Once a header gesture has started, moves go to the header even after the pointer leaves the
    // header strip, so sizing and dragging keep tracking.
    if (gesture_ == Gesture::HeaderPress || gesture_ == Gesture::HeaderSize ||
        gesture_ == Gesture::HeaderDrag || (headerHeightShown() > 0 && y < headerHeightShown())) {
        headerMouseMove(shift, x, y);
        return;
    }
    const TPoint p = WindowToViewport(w);
    if (gesture_ == Gesture::Band) {
        updateRubberBand(p, shift.has(vcl::TShiftStateE::ssCtrl));
        // Auto-scroll while the pointer is near or past an edge.
        if (selection_->AutoScroll) {
            const int m = selection_->AutoScrollMargin;
            // Step is half a cell height times the accelerator, at least 1: cell height 40 with
            // accelerator 3 gives 60 pixels per move event.
            const int step =
                cellSize()->Height() * std::max<int>(1, selection_->AutoScrollAccelerator) / 2;
            const int top = headerHeightShown();
            // The vertical margins are measured from below the shown header, and the horizontal
            // ones from the window's left edge.
            if (y < top + m)
                scroll_->Scroll(0, -step);
            else if (y > top + viewportHeight() - m)
                scroll_->Scroll(0, step);
            if (x < m)
                scroll_->Scroll(-step, 0);
            else if (x > viewportWidth() - m)
                scroll_->Scroll(step, 0);
            // After a scroll, the same window point maps to another viewport point, so the band is
            // worked out again.
            updateRubberBand(WindowToViewport(w), shift.has(vcl::TShiftStateE::ssCtrl));
        }
        return;
    }
    if (gesture_ == Gesture::Press && drag_->DragItem() && drag_->Enabled) {
        // Press at (100,100) and a move to (103,102) give 3 + 2 = 5, more than 4, so dragging
        // begins.
        if (std::abs(x - pressWindow_.X) + std::abs(y - pressWindow_.Y) > kDragDistance) {
            // Dragging items inside the list: the item under the pointer is
            // the drop target; near an edge the list scrolls.
            if (!drag_->dragTarget_ && OnGetDragImage) {
                // The owner may give the picture that follows the pointer.
                vcl::TBitmap image;
                image.SetSize(drag_->DragImageWidth, drag_->DragImageHeight);
                TPoint hotSpot{pressWindow_.X, pressWindow_.Y};
                vcl::TColor transparent = vcl::clWindow;
                bool handled = false;
                OnGetDragImage(this, &image, pressWindow_, hotSpot, transparent, handled);
            }
            drag_->dragTarget_ = true;
            const THitInfoItem hit = hitTestItem(p);
            // The dragged item is never its own drop target.
            drag_->dropTarget_ = hit.Item != drag_->DragItem() ? hit.Item : nullptr;
            if (drag_->AutoScroll) {
                const int m = drag_->AutoScrollMargin;
                const int top = headerHeightShown();
                if (y < top + m)
                    scroll_->Scroll(0, -cellSize()->Height());
                else if (y > top + viewportHeight() - m)
                    scroll_->Scroll(0, cellSize()->Height());
            }
            invalidateAll();
        }
        return;
    }
    updateHotTrack(p);
    if (ShowHint()) {
        TEasyItem* item = hitTestItem(p).Item;
        // The hint is rescheduled only when the item under the pointer changes; moves within one
        // item leave a pending or shown hint alone.
        if (item != hintItem_) {
            HideHint();
            if (item) scheduleHint(item, w);
        }
    }
}

void TCustomEasyListview::updateRubberBand(TPoint p, bool ctrl) {
    const TPoint s = selection_->bandStart_;
    // The band is normalised and reaches one pixel past the larger corner: start (10,20) and p
    // (5,30) give (5,20)-(11,31).
    selection_->band_ = TRect{std::min(s.X, p.X), std::min(s.Y, p.Y), std::max(s.X, p.X) + 1,
                              std::max(s.Y, p.Y) + 1};
    selection_->IncMultiChangeCount();
    std::vector<TEasyItem*> inside;
    // itemsInRect gives candidates; only items whose drag-select bounds meet the band count as
    // inside.
    for (TEasyItem* i : itemsInRect(selection_->band_)) {
        TRectArrayObject r;
        itemRects(i, nullptr, r);
        if (intersects(r.DragSelectBoundsRect, selection_->band_)) inside.push_back(i);
    }
    const auto& base = selection_->bandBase_;
    // Without Ctrl every selected item outside the band is cleared. With Ctrl an item is cleared
    // when it was in the base and is now covered, or was not in the base and is no longer covered.
    for (TEasyItem* i : selection_->SelectedToArray()) {
        const bool wasBase = std::find(base.begin(), base.end(), i) != base.end();
        const bool in = std::find(inside.begin(), inside.end(), i) != inside.end();
        // With Ctrl the band inverts what it covers.
        if (ctrl ? (wasBase == in) : !in) i->SetSelected(false);
    }
    for (TEasyItem* i : inside) {
        const bool wasBase = std::find(base.begin(), base.end(), i) != base.end();
        // Covered items are selected unless Ctrl inverts them out of the base; disabled items are
        // never selected by the band.
        if (i->Enabled() && !(ctrl && wasBase)) i->SetSelected(true);
    }
    selection_->DecMultiChangeCount();
    invalidateAll();
}

void TCustomEasyListview::updateHotTrack(TPoint p) {
    TEasyItem* hot = nullptr;
    TEasyGroup* hotGroup = nullptr;
    // With hot tracking off, both stay null, so any hot item and hot group are released.
    if (hotTrack_->Enabled) {
        const THitInfoItem hit = hitTestItem(p);
        if (hit.Item) {
            const bool any = hotTrack_->ItemTrack.has(THotTrackRectItem::htiAnyWhere);
            const bool icon = hotTrack_->ItemTrack.has(THotTrackRectItem::htiIcon) &&
                              hit.HitInfo.has(TItemHitTestInfo::htOnIcon);
            const bool text = hotTrack_->ItemTrack.has(THotTrackRectItem::htiText) &&
                              hit.HitInfo.has(TItemHitTestInfo::htOnLabel);
            // An item is hot when tracked anywhere, or when the pointer is on its icon or label
            // and that part is tracked; OnlyFocused limits this to a focused list.
            if ((any || icon || text) && (!hotTrack_->OnlyFocused || Focused())) hot = hit.Item;
        }
        const THitInfoGroup g = hitTestGroup(p);
        if (g.Group && g.HitInfo.has(TGroupHitTestInfo::gtOnBand)) hotGroup = g.Group;
    }
    const TPoint w = ViewportToWindow(p);
    // The old hot item gets its disable event before the new one gets enable, and only on a
    // change.
    if (hot != hotTrack_->hotItem_) {
        if (hotTrack_->hotItem_ && OnItemHotTrack)
            OnItemHotTrack(this, hotTrack_->hotItem_, THotTrackState::hsDisable, w);
        hotTrack_->hotItem_ = hot;
        if (hot && OnItemHotTrack) OnItemHotTrack(this, hot, THotTrackState::hsEnable, w);
        // The hot-track cursor shows only while an item is hot.
        SetCursor(hot ? hotTrack_->Cursor : vcl::TCursor{vcl::crDefault});
        invalidateAll();
    }
    if (hotGroup != hotTrack_->hotGroup_) {
        if (hotTrack_->hotGroup_ && OnGroupHotTrack)
            OnGroupHotTrack(this, hotTrack_->hotGroup_, THotTrackState::hsDisable, w);
        hotTrack_->hotGroup_ = hotGroup;
        if (hotGroup && OnGroupHotTrack)
            OnGroupHotTrack(this, hotGroup, THotTrackState::hsEnable, w);
    }
}

void TCustomEasyListview::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseUp(button, shift, x, y);
    const Gesture g = gesture_;
    // The gesture is reset first. Header gestures put it back during headerMouseUp, which reads it
    // to tell a drag from a click.
    gesture_ = Gesture::None;
    if (g == Gesture::HeaderPress || g == Gesture::HeaderSize || g == Gesture::HeaderDrag) {
        gesture_ = g;
        headerMouseUp(button, shift, x, y);
        gesture_ = Gesture::None;
        return;
    }
    // Ending a band drops its state; the selection it made stays.
    if (g == Gesture::Band) {
        selection_->selecting_ = false;
        selection_->band_ = TRect{};
        selection_->bandBase_.clear();
        invalidateAll();
        return;
    }
    const TPoint p = WindowToViewport(TPoint{x, y});
    const THitInfoItem hit = hitTestItem(p);
    // Once a move has passed the drag distance, the release ends the drag with no item click
    // events.
    if (g == Gesture::Press && drag_->DragTarget()) {
        // An item drag inside the list ends; dropping is the owner's work.
        drag_->FinalizeDrag(keyStates(shift));
        invalidateAll();
        return;
    }
    // Called on every release that reaches this point, whether or not a drag was set up.
    drag_->FinalizeDrag(keyStates(shift));
    if (g == Gesture::Press && pressItem_) {
        TEasyItem* item = pressItem_;
        pressItem_ = nullptr;
        bool doDefault = true;
        if (OnItemMouseUp) OnItemMouseUp(this, item, buttonEx(button), doDefault);
        // The click fires only when the release is over the same item that was pressed.
        if (hit.Item == item && OnItemClick) OnItemClick(this, item, keyStates(shift), hit.HitInfo);
        if (button == vcl::TMouseButton::mbRight && hit.Item == item && OnItemContextMenu) {
            vcl::TPopupMenu* menu = PopupMenu();
            bool handled = false;
            OnItemContextMenu(this, hit, TPoint{x, y}, menu, handled);
        }
    }
}

void TCustomEasyListview::MouseLeave() {
    vcl::TCustomControl::MouseLeave();
    HideHint();
    updateHotTrack(TPoint{-1, -1000000});
}

bool TCustomEasyListview::DoMouseWheel(vcl::TShiftState shift, int delta, TPoint mousePos) {
    // When the base class handles the wheel, the list does not scroll.
    if (vcl::TCustomControl::DoMouseWheel(shift, delta, mousePos)) return true;
    // One notch (delta 120) gives -3, which moves one cell width, or one row of the larger of Line
    // and cell height, against the delta's sign. Integer division makes a delta under 120 scroll
    // nothing.
    const int lines = -delta / 120 * 3;
    // Views other than vertical ones scroll sideways by default; Shift flips the direction when
    // the modifier is enabled.
    bool horizontal = !IsVertView() || WheelMouseDefaultScroll == TDefaultWheelScroll::dwsHorz;
    if (WheelMouseScrollModifierEnabled && shift.has(vcl::TShiftStateE::ssShift))
        horizontal = !horizontal;
    if (horizontal)
        scroll_->Scroll(lines * cellSize()->Width() / 3, 0);
    else
        scroll_->Scroll(0, lines * std::max(scroll_->Line(), cellSize()->Height()) / 3);
    return true;
}

// --- hints ------------------------------------------------------------------------

namespace {
// Calls a hint handler with a copy of the list's hint description made for
// that call: a reference the handler keeps goes stale when it returns, and
// a script's Free of it is refused. What the handler changes is copied back,
// but for the canvas, which stays the list's to set.
template <class F> void withCallInfo(TEasyHintInfo& info, F&& handler) {
    TEasyHintInfo call;
    call.setProgramOwned(true);
    call.Canvas = info.Canvas;
    call.Color = info.Color;
    call.CursorPos = info.CursorPos;
    call.Bounds = info.Bounds;
    call.HideTimeout = info.HideTimeout;
    call.HintType = info.HintType;
    call.MaxWidth = info.MaxWidth;
    call.ReshowTimeout = info.ReshowTimeout;
    call.Text = info.Text;
    call.WindowPos = info.WindowPos;
    // The handler sees only the copy; the record changes only through the copy-back below.
    handler(&call);
    info.Color = call.Color;
    info.CursorPos = call.CursorPos;
    info.Bounds = call.Bounds;
    info.HideTimeout = call.HideTimeout;
    info.HintType = call.HintType;
    info.MaxWidth = call.MaxWidth;
    info.ReshowTimeout = call.ReshowTimeout;
    info.Text = call.Text;
    info.WindowPos = call.WindowPos;
}

// The hint window of a list: the owner draws a custom hint on its canvas.
class ListHintWindow : public vcl::THintWindow {
public:
    explicit ListHintWindow(TCustomEasyListview* lv) : vcl::THintWindow(nullptr), lv_(lv) {}
    bool custom = false;

protected:
    // A custom hint first fills the window with its colour. The window's canvas is lent to the
    // hint record only during the handler and cleared after it.
    void Paint() override {
        if (custom && lv_->OnHintCustomDraw) {
            Canvas()->Brush()->SetColor(Color());
            Canvas()->FillRect(ClientRect());
            lv_->hintInfo()->Canvas = Canvas();
            withCallInfo(*lv_->hintInfo(), [this](TEasyHintInfo* info) {
                lv_->OnHintCustomDraw(lv_, lv_->hintItem(), info);
            });
            lv_->hintInfo()->Canvas = nullptr;
            return;
        }
        vcl::THintWindow::Paint();
    }

private:
    TCustomEasyListview* lv_;
};
} // namespace

void TCustomEasyListview::scheduleHint(TEasyItem* item, TPoint at) {
    // The item is recorded at once, so MouseMove's change test and the timer below agree on it.
    hintItem_ = item;
    // 500 ms unless OnHintPauseTime changes it; that handler is told whether a hint window is
    // showing, and negative pauses become 0.
    int pause = 500;
    if (OnHintPauseTime) OnHintPauseTime(this, hintWindow_ && hintWindow_->Visible(), pause);
    // The weak reference lets the timer see if the list is gone. The item check drops the hint
    // when the pointer moved on, or when HideHint cleared hintItem_ meanwhile.
    rtl::TWeak<rtl::TObject> alive(this);
    QTimer::singleShot(std::max(0, pause), [this, alive, item, at] {
        if (!alive.get() || hintItem_ != item) return;
        vcl::guarded(this, [&] { ShowItemHint(item, at); });
    });
}

bool TCustomEasyListview::ShowItemHint(TEasyItem* item, TPoint at) {
    // Returns false for a null item, a refusal from OnHintPopup, or empty text on a hint that is
    // not custom-drawn.
    if (!item) return false;
    hintItem_ = item;
    // A fresh record per hint (the owner's handlers get it by pointer).
    hintInfo_ = std::make_unique<TEasyHintInfo>();
    TEasyHintInfo& info = *hintInfo_;
    info.Text = item->Caption();
    info.HintType = HintType;
    info.CursorPos = at;
    // The window sits 20 pixels below the cursor point, in screen coordinates.
    info.WindowPos = ClientToScreen(TPoint{at.X, at.Y + 20});
    if (OnHintCustomInfo)
        withCallInfo(info, [&](TEasyHintInfo* call) { OnHintCustomInfo(this, item, call); });
    QString text = info.Text;
    int hide = info.HideTimeout, reshow = info.ReshowTimeout;
    bool allow = true;
    // OnHintPopup gets plain copies, which are written back to the record afterwards.
    if (OnHintPopup) OnHintPopup(this, item, info.HintType, at, text, hide, reshow, allow);
    info.Text = text;
    info.HideTimeout = hide;
    info.ReshowTimeout = reshow;
    const bool custom = info.HintType == THintType::htCustomDraw;
    // Custom-drawn hints show even with empty text.
    if (!allow || (text.isEmpty() && !custom)) return false;
    if (!hintWindow_) hintWindow_ = std::make_unique<ListHintWindow>(this);
    auto* w = static_cast<ListHintWindow*>(hintWindow_.get());
    w->custom = custom;
    // A custom hint is sized from Bounds, each side at least 1; when Bounds is empty, it is
    // measured from the text like a plain hint.
    TRect r = custom
                  ? TRect{0, 0, std::max(1, info.Bounds.Width()), std::max(1, info.Bounds.Height())}
                  : w->CalcHintRect(info.MaxWidth, text);
    if (custom && info.Bounds.IsEmpty()) r = w->CalcHintRect(info.MaxWidth, text);
    // The final bounds are stored back in the record, so a later custom paint sees the shown size.
    info.Bounds = vcl::Bounds(info.WindowPos.X, info.WindowPos.Y, r.Width(), r.Height());
    w->ActivateHint(info.Bounds, text);
    // A timeout of 0 or less leaves the hint until HideHint; the timer hides it only while the
    // same item is still hinted.
    if (info.HideTimeout > 0) {
        rtl::TWeak<rtl::TObject> alive(this);
        QTimer::singleShot(info.HideTimeout, [this, alive, item] {
            if (alive.get() && hintItem_ == item) HideHint();
        });
    }
    return true;
}

void TCustomEasyListview::HideHint() {
    // Clearing hintItem_ makes pending hint timers for the old item do nothing.
    hintItem_ = nullptr;
    if (hintWindow_ && hintWindow_->Visible()) hintWindow_->ReleaseHandle();
}

// --- header -----------------------------------------------------------------------

void TCustomEasyListview::headerMouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x,
                                          int y) {
    TEasyColumn* col = columnAtWindow(TPoint{x, y});
    if (OnHeaderMouseDown) OnHeaderMouseDown(this, buttonEx(button), shift, x, y, col);
    // Double clicks fire only events; no sizing, dragging or column click starts.
    if (shift.has(vcl::TShiftStateE::ssDouble)) {
        if (OnHeaderDblClick) OnHeaderDblClick(this, buttonEx(button), TPoint{x, y}, shift);
        if (col && OnColumnDblClick) OnColumnDblClick(this, buttonEx(button), TPoint{x, y}, col);
        return;
    }
    // A right press offers PopupMenuHeader through OnColumnContextMenu and starts no gesture.
    if (button == vcl::TMouseButton::mbRight) {
        THitInfoColumn hit{col, {}};
        if (col) col->HitTestAt(TPoint{x + scroll_->offsetX_, y}, hit.HitInfo);
        vcl::TPopupMenu* menu = PopupMenuHeader;
        if (OnColumnContextMenu) OnColumnContextMenu(this, hit, TPoint{x, y}, menu);
        return;
    }
    if (button != vcl::TMouseButton::mbLeft) return;
    // A press near a column's right edge sizes it.
    const int vx = x + (ScrollHeaderHorz() ? scroll_->offsetX_ : 0);
    // Edges are tested before the column under the point, so a press just inside the next column
    // still sizes the left one. The first visible column in position order within 3 pixels wins.
    for (TEasyColumn* c : header_->Columns()->byPosition()) {
        if (!c->Visible()) continue;
        if (header_->Sizeable && std::abs(vx - c->DisplayRect().Right) <= kSizeGrip) {
            gesture_ = Gesture::HeaderSize;
            pressColumn_ = c;
            // headerMouseMove sets the width to the start width plus dx: width 120, pressed at x
            // 200 and moved to 230 gives 150.
            pressWidth_ = c->Width();
            pressWindow_ = TPoint{x, y};
            header_->mouseCaptured_ = true;
            return;
        }
    }
    if (!col) return;
    // The drop-down button's area at the column's right end.
    if (col->DropDownButton()->Visible() && col->DropDownButton()->Enabled()) {
        const TRect d = col->DisplayRect();
        if (vx >= d.Right - 14) {
            bool doDefault = true;
            if (OnColumnDropDownButtonClick)
                OnColumnDropDownButtonClick(this, col, buttonEx(button), shift, TPoint{x, y},
                                            doDefault);
            // A drop-down press starts no gesture and no column click, whatever doDefault holds.
            return;
        }
    }
    gesture_ = Gesture::HeaderPress;
    pressColumn_ = col;
    pressWindow_ = TPoint{x, y};
    header_->mouseCaptured_ = true;
    col->SetClicking(true);
}

void TCustomEasyListview::headerMouseMove(vcl::TShiftState shift, int x, int y) {
    if (OnHeaderMouseMove) OnHeaderMouseMove(this, shift, x, y);
    if (gesture_ == Gesture::HeaderSize && pressColumn_) {
        pressColumn_->SetWidth(pressWidth_ + x - pressWindow_.X);
        return;
    }
    // Past 4 pixels sideways a press becomes a drag when Draggable; it never turns back into a
    // press.
    if (gesture_ == Gesture::HeaderPress && header_->Draggable &&
        std::abs(x - pressWindow_.X) > kDragDistance)
        gesture_ = Gesture::HeaderDrag;
}

void TCustomEasyListview::headerMouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x,
                                        int y) {
    TEasyColumn* col = columnAtWindow(TPoint{x, y});
    if (OnHeaderMouseUp) OnHeaderMouseUp(this, buttonEx(button), shift, x, y, col);
    header_->mouseCaptured_ = false;
    TEasyColumn* pressed = pressColumn_;
    pressColumn_ = nullptr;
    if (pressed) pressed->SetClicking(false);
    // A drag released on another column moves the pressed column to that column's position. A drag
    // released on its own column does nothing, and a press is a click only when released on the
    // same column.
    if (gesture_ == Gesture::HeaderDrag && pressed && col && col != pressed) {
        pressed->SetPosition(col->Position());
        return;
    }
    if (gesture_ == Gesture::HeaderPress && pressed && col == pressed) header_->ClickColumn(col);
}

// --- keys ------------------------------------------------------------------------------

TEasyItem* TCustomEasyListview::itemInDirection(TEasyItem* from, std::uint16_t key) const {
    TEasyGroups* g = groups_.get();
    // With no focused item, every key, even an unhandled one, yields the first visible item.
    if (!from) return g->FirstVisibleItem();
    const TRect cell = itemCell(from);
    const int cw = cellSize()->Width(), ch = cellSize()->Height();
    // At least 1: a 300-pixel viewport with 40-pixel cells pages 7 items.
    const int page = std::max(1, viewportHeight() / ch);
    // Arrows step along the grid: find the item whose cell holds the point
    // one cell away, else the next item in order.
    auto at = [&](int dx, int dy) -> TEasyItem* {
        // The probe is the cell's centre moved by one cell, tested as a 1x1 rectangle; the first
        // item found wins.
        const TPoint p{cell.Left + cell.Width() / 2 + dx, cell.Top + cell.Height() / 2 + dy};
        const auto found = itemsInRect(TRect{p.X, p.Y, p.X + 1, p.Y + 1});
        return found.empty() ? nullptr : found.front();
    };
    // In vertical views Up and Down follow the grid and Left and Right step in order; other views
    // swap this. Left and Right do nothing in Report.
    const bool vert = IsVertView();
    switch (key) {
    case vcl::VK_LEFT:
        if (view_ == TListStyle::lsReport) return nullptr;
        return vert ? g->PrevVisibleItem(from)
                    : (at(-cw, 0) ? at(-cw, 0) : g->PrevVisibleItem(from));
    case vcl::VK_RIGHT:
        if (view_ == TListStyle::lsReport) return nullptr;
        return vert ? g->NextVisibleItem(from) : (at(cw, 0) ? at(cw, 0) : g->NextVisibleItem(from));
    case vcl::VK_UP:
        if (!vert) return g->PrevVisibleItem(from);
        if (TEasyItem* i = at(0, -ch)) return i;
        return g->PrevVisibleItem(from);
    case vcl::VK_DOWN:
        if (!vert) return g->NextVisibleItem(from);
        if (TEasyItem* i = at(0, ch)) return i;
        return g->NextVisibleItem(from);
    case vcl::VK_HOME:
        return g->FirstVisibleItem();
    case vcl::VK_END:
        return g->LastVisibleItem();
    case vcl::VK_PRIOR: {
        TEasyItem* i = from;
        // Page keys stop at the first or last visible item when fewer than a page remain.
        for (int k = 0; k < page && g->PrevVisibleItem(i); ++k)
            i = g->PrevVisibleItem(i);
        return i;
    }
    case vcl::VK_NEXT: {
        TEasyItem* i = from;
        for (int k = 0; k < page && g->NextVisibleItem(i); ++k)
            i = g->NextVisibleItem(i);
        return i;
    }
    default:
        return nullptr;
    }
}

void TCustomEasyListview::moveFocus(TEasyItem* to, vcl::TShiftState shift) {
    if (!to) return;
    // Keys act like clicks. Shift extends from the anchor, taking the focused item as anchor when
    // there is none. Ctrl alone moves only the focus, and a plain move selects only the target. It
    // is scrolled into view after the batch closes.
    selection_->IncMultiChangeCount();
    if (selection_->MultiSelect && shift.has(vcl::TShiftStateE::ssShift)) {
        if (!selection_->AnchorItem) selection_->AnchorItem = selection_->FocusedItem();
        selection_->SelectRange(selection_->AnchorItem ? selection_->AnchorItem : to, to,
                                selection_->RectSelect, !shift.has(vcl::TShiftStateE::ssCtrl));
    } else if (!(selection_->MultiSelect && shift.has(vcl::TShiftStateE::ssCtrl))) {
        selection_->ClearAllExcept(to);
        to->SetSelected(true);
        selection_->AnchorItem = to;
    }
    to->SetFocused(true);
    selection_->DecMultiChangeCount();
    to->MakeVisible();
}

void TCustomEasyListview::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
    vcl::TCustomControl::KeyDown(key, shift);
    // The base class or OnKeyAction may consume the key by setting it to 0, or OnKeyAction may
    // refuse the default.
    if (key == 0) return;
    bool doDefault = true;
    if (OnKeyAction) OnKeyAction(this, key, shift, doDefault);
    if (!doDefault || key == 0) return;
    const bool ctrl = shift.has(vcl::TShiftStateE::ssCtrl);
    TEasyItem* focused = selection_->FocusedItem();
    switch (key) {
    case vcl::VK_LEFT:
    case vcl::VK_RIGHT:
    case vcl::VK_UP:
    case vcl::VK_DOWN:
    case vcl::VK_HOME:
    case vcl::VK_END:
    case vcl::VK_PRIOR:
    case vcl::VK_NEXT:
        if (TEasyItem* to = itemInDirection(focused, key)) moveFocus(to, shift);
        // Navigation keys are consumed even when no target is found.
        key = 0;
        return;
    case vcl::VK_SPACE:
        // Space toggles an enabled item's check box. Without one, Ctrl+Space toggles its selection
        // in multi-select; otherwise the key passes on.
        if (focused && focused->CheckType() != TCheckType::ctNone && focused->Enabled()) {
            focused->SetChecked(!focused->Checked());
            key = 0;
        } else if (focused && ctrl && selection_->MultiSelect) {
            focused->SetSelected(!focused->Selected());
            key = 0;
        }
        return;
    case vcl::VK_F1 + 1: // F2
        if (focused && edit_->Enabled) beginEdit(focused, 0);
        // F2 is consumed even when no edit starts.
        key = 0;
        return;
    default:
        break;
    }
    // Ctrl+A is always consumed. C, X and V are consumed only when their handler is assigned.
    if (ctrl) {
        bool handled = false;
        if (key == 'A') {
            selection_->SelectAll();
            key = 0;
        } else if (key == 'C' && OnClipboardCopy) {
            OnClipboardCopy(this, handled);
            key = 0;
        } else if (key == 'X' && OnClipboardCut) {
            bool markAsCut = true;
            OnClipboardCut(this, markAsCut, handled);
            // Cut marks the selected items unless the handler clears markAsCut.
            if (markAsCut)
                for (TEasyItem* i : selection_->SelectedToArray())
                    i->SetCut(true);
            key = 0;
        } else if (key == 'V' && OnClipboardPaste) {
            OnClipboardPaste(this, handled);
            key = 0;
        }
    }
}

void TCustomEasyListview::KeyPress(QChar& key) {
    vcl::TCustomControl::KeyPress(key);
    // Control characters and a disabled search are ignored. A space that would start a search
    // passes on, so it keeps its key meaning.
    if (key.isNull() || key.unicode() < 32 || !search_->Enabled) return;
    if (key == QLatin1Char(' ') && search_->buffer().isEmpty()) return;
    search_->HandleChar(key, QDateTime::currentMSecsSinceEpoch());
    // A character used by the search is cleared so nothing else handles it.
    key = QChar();
}

void TCustomEasyListview::DoExit() {
    vcl::TCustomControl::DoExit();
    // Leaving focus ends the incremental search.
    search_->ClearSearch();
    invalidateAll();
}

// --- in-place edit -------------------------------------------------------------------

namespace {
// The editor of a list: one per list, made on first use and hidden between
// edits (a control is never freed inside one of its own key handlers).
vcl::TEdit* editorOf(TCustomEasyListview* lv, bool make) {
    // The first TEdit child is reused; otherwise one is made hidden, with the list as its owner
    // argument and parent.
    for (int i = 0; i < lv->ControlCount(); ++i)
        if (auto* e = dynamic_cast<vcl::TEdit*>(lv->Controls(i))) return e;
    if (!make) return nullptr;
    auto* e = new vcl::TEdit(lv);
    e->SetVisible(false);
    e->SetParent(lv);
    return e;
}
} // namespace

void TCustomEasyListview::beginEdit(TEasyItem* item, int column) {
    // Needs an item, editing enabled and an enabled item. An open edit is accepted first, and
    // OnItemEditBegin may refuse.
    if (!item || !edit_->Enabled || !item->Enabled()) return;
    if (edit_->Editing()) endEdit(true);
    bool allow = true;
    if (OnItemEditBegin) OnItemEditBegin(this, item, column, allow);
    if (!allow) return;
    QString caption = item->GetCaption(column);
    // A column index past the count gives a null column, and then the item's own edit rect is
    // used.
    TEasyColumn* col = column < columnCount() ? header_->Columns()->Columns(column) : nullptr;
    if (OnItemGetEditCaption) OnItemGetEditCaption(this, item, col, caption);
    // The item is scrolled into view before its rects are taken, so the editor lands where the
    // item now sits.
    MakeItemVisible(item, TMakeVisiblePos::mvAuto);
    edit_->editItem_ = item;
    edit_->editColumn_ = column;
    edit_->text_ = caption;
    TRectArrayObject r;
    itemRects(item, col, r);
    TRect er = r.EditRect;
    // In Report the editor runs from the later of the column's and the label's left edge to the
    // column's right, over the item's full height.
    if (view_ == TListStyle::lsReport && col) {
        const TRect d = col->DisplayRect();
        er = TRect{std::max(d.Left, r.LabelRect.Left), r.BoundsRect.Top, d.Right,
                   r.BoundsRect.Bottom};
    }
    const TRect w = ViewportToWindow(er);
    vcl::TEdit* e = editorOf(this, true);
    e->SetAutoSize(false);
    // At least 40 pixels wide and as tall as the editor itself: a 25-pixel label still gets 40.
    e->SetBounds(w.Left, w.Top, std::max(40, w.Width()), std::max(e->Height(), w.Height()));
    e->SetText(caption);
    e->Font()->Assign(edit_->Font());
    e->SetOnKeyDown(vcl::TKeyEvent(
        [this](rtl::TObject*, std::uint16_t& key, vcl::TShiftState) {
            // Return accepts and Escape cancels; the key is zeroed so the editor does not act on
            // it too.
            if (key == vcl::VK_RETURN) {
                key = 0;
                endEdit(true);
            } else if (key == vcl::VK_ESCAPE) {
                key = 0;
                endEdit(false);
            }
        },
        this));
    // Losing focus accepts the edit.
    e->SetOnExit(rtl::TNotifyEvent([this](rtl::TObject*) { endEdit(true); }, this));
    e->SetVisible(true);
    e->SelectAll();
    if (e->CanFocus()) e->SetFocus();
}

void TCustomEasyListview::endEdit(bool accept) {
    TEasyItem* item = edit_->editItem_;
    if (!item) return;
    vcl::TEdit* e = editorOf(this, false);
    // The editor text is read before editItem_ is cleared; a second call then finds no item and
    // returns at once.
    if (e) edit_->text_ = e->Text();
    edit_->editItem_ = nullptr;
    if (e) {
        // The exit handler is removed before hiding, and editItem_ is already null, so an exit
        // fired while hiding ends nothing.
        e->SetOnExit(nullptr);
        e->SetVisible(false);
    }
    if (accept) {
        QVariant value(edit_->text_);
        bool ok = true;
        // OnItemEdited may change the value or refuse; on success the caption takes the value's
        // string.
        if (OnItemEdited) OnItemEdited(this, item, value, ok);
        if (ok) item->SetCaption(edit_->editColumn_, value.toString());
    }
    if (OnItemEditEnd) OnItemEditEnd(this, item);
    // Focus returns to the list unless it is being freed.
    if (CanFocus() && !freeing_) SetFocus();
    invalidateAll();
}

QString TEasyEditManager::editText() const {
    // While editing, this is the live editor text; otherwise it is the text stored by the last
    // edit.
    if (vcl::TEdit* e = editorOf(owner_, false); e && editItem_) return e->Text();
    return text_;
}

void TEasyEditManager::setEditText(const QString& s) {
    if (vcl::TEdit* e = editorOf(owner_, false)) e->SetText(s);
    text_ = s;
}

// --- drops ---------------------------------------------------------------------------

// The list is always a drop target of its widget, so that switching
// AcceptOLEDrop needs no new widget; a drag enters only while it is on.
vcl::IDropTarget* TCustomEasyListview::dropTarget() {
    return this;
}

bool TCustomEasyListview::DragEnter(const QMimeData* data) {
    // A drag enters only while dragging is enabled and data is present; false refuses it.
    drag_->dragTarget_ = drag_->Enabled && data != nullptr;
    return drag_->dragTarget_;
}

void TCustomEasyListview::DragLeave() {
    drag_->dragTarget_ = false;
    drag_->dropTarget_ = nullptr;
    invalidateAll();
}

bool TCustomEasyListview::Drop(const QMimeData* data) {
    // The target state is cleared before oleDrop is called.
    drag_->dragTarget_ = false;
    drag_->dropTarget_ = nullptr;
    return oleDrop(data);
}

bool TCustomEasyListview::oleDrop(const QMimeData*) {
    return true;
}

} // namespace listview
