#pragma once
// TWinControl: a control that is a window: it holds child controls, can take
// the keyboard focus, keeps a tab order, and has a window handle - a Window
// entry of the process-wide handle table, issued while its widget exists.
// Its children are placed by our own alignment (Align, Anchors, Margins,
// Constraints, AutoSize), never by a Qt layout: the widgets only receive the
// final geometry.

#include "platform/rtl/handles.h"
#include "platform/vcl/control.h"

#include <vector>

namespace vcl {

class TPadding;
class IDropTarget;
class TBrush;
class TCanvas;

class TWinControl : public TControl {
    KS_RTL_CLASS(TWinControl, "TWinControl", TControl)
public:
    explicit TWinControl(rtl::TComponent* owner = nullptr);
    ~TWinControl() override;
    void BeforeDestruction() override;

    // --- children ---
    int ControlCount() const noexcept { return static_cast<int>(controls_.size()); }
    // Raises EListError for a bad index.
    TControl* Controls(int index) const;
    // Makes control a child (its Parent becomes this).
    void InsertControl(TControl* control);
    // Takes control out (its Parent becomes nil).
    void RemoveControl(TControl* control);
    // True for this control and anything inside it.
    bool ContainsControl(const TControl* control) const;
    // The child at pos (client coordinates), topmost first; nullptr if none.
    TControl* ControlAtPos(const TPoint& pos, bool allowDisabled, bool allowWinControls = false,
                           bool allLevels = false) const;
    // The direct child control of that name (ASCII case ignored).
    TControl* FindChildControl(const QString& name) const;
    void GetChildren(const std::function<void(rtl::TComponent*)>& proc,
                     rtl::TComponent* root) override;
    // Moves every child by (dx, dy).
    void ScrollBy(int dx, int dy);
    // Scales the bounds of this control's children and its fonts by m/d.
    void ScaleBy(int m, int d);
    // Mirrors the children's horizontal positions.
    void FlipChildren(bool allLevels);

    // --- alignment ---
    void DisableAlign();
    // The last EnableAlign realigns when something asked for it meanwhile.
    void EnableAlign();
    bool AlignDisabled() const noexcept { return alignLevel_ > 0; }
    void Realign() { AlignControls(nullptr); }
    // Places the aligned and anchored children; initiator (a child or
    // nullptr) goes first among children at the same position.
    virtual void AlignControls(TControl* initiator);
    // The part of the client area the aligned children share.
    virtual TRect AdjustClientRect(TRect rect) const;
    TPadding* Padding() const noexcept { return padding_.get(); }
    int BorderWidth() const noexcept { return borderWidth_; }
    void SetBorderWidth(int w);
    // The thickness of the control's own frame (outside the client area).
    virtual int frameExtent() const { return 0; }
    TRect ClientRect() const override;

    // --- window handle ---
    // The window handle; makes the widget (and its parents') when needed.
    // Raises EInvalidOperation "Control '%s' has no parent window" for a
    // child control that is not on any window.
    rtl::Handle Handle();
    bool HandleAllocated() const noexcept { return handle_ != rtl::kNoHandle; }
    void HandleNeeded() { (void)Handle(); }
    // The control of a window handle, or nullptr (stale, foreign, nil).
    static TWinControl* FindControl(rtl::Handle handle);
    // A foreign window (by handle) to show this control in, without making
    // that window the control's Parent.
    rtl::Handle ParentWindow() const noexcept { return parentWindow_; }
    void SetParentWindow(rtl::Handle window);
    bool Showing() const override;

    // The target of drags from other programs, while the control is one
    // (droptarget.h); without one the control's widget accepts no drop.
    virtual IDropTarget* dropTarget() { return nullptr; }

    // --- focus and tab order ---
    // Visible and enabled up to the form, and the form is showing.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Raises EInvalidOperation "Cannot focus a disabled or invisible
    // window" when the control cannot take the focus.
    virtual void SetFocus();
    int TabOrder() const;
    // Moves the control in its parent's tab order (clamped to the list).
    void SetTabOrder(int order);
    bool TabStop() const noexcept { return tabStop_; }
    void SetTabStop(bool v);
    // The controls inside this one in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The next (or previous) control after current that takes the focus.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    // Whether the class's widget can take the keyboard focus at all.
    virtual bool focusable() const { return true; }
    // Enter or Escape that no control took: a default or cancel button
    // answers (true: the key is used up); focused tells whether this
    // control has the focus.
    virtual bool dialogKeyResponse(std::uint16_t key, bool focused) {
        (void)key;
        (void)focused;
        return false;
    }

    bool DoubleBuffered() const noexcept { return doubleBuffered_; }
    void SetDoubleBuffered(bool v) { doubleBuffered_ = v; }
    bool Ctl3D() const noexcept { return ctl3D_; }
    void SetCtl3D(bool v) { ctl3D_ = v; }
    bool ParentCtl3D() const noexcept { return parentCtl3D_; }
    void SetParentCtl3D(bool v) { parentCtl3D_ = v; }
    bool ParentBackground() const noexcept { return parentBackground_; }
    void SetParentBackground(bool v) { parentBackground_ = v; }
    // The input method's mode and name: kept for scripts, no input method
    // of this system reads them.
    TImeMode ImeMode() const noexcept { return imeMode_; }
    void SetImeMode(TImeMode m) { imeMode_ = m; }
    const QString& ImeName() const noexcept { return imeName_; }
    void SetImeName(const QString& name) { imeName_ = name; }
    // The window's background brush, in the control's colour.
    TBrush* Brush();
    // Paints the control and its children into canvas at (x, y).
    void PaintTo(TCanvas* canvas, int x, int y);
    // The same into a device context handle (a canvas's Handle); any other
    // handle raises EInvalidOperation "Invalid device context handle %d".
    void PaintToLow(rtl::Handle dc, int x, int y);
    // Makes the control a child of a foreign window: a live window handle
    // of the table (0: none); any other raises EInvalidOperation
    // "Invalid window handle %d". The binding of CreateParented calls it.
    void CreateParented(rtl::Handle parentWindow);
    // Whether the pointer is over the client area now.
    bool MouseInClient() const;
    // Bevels: kept for the families that draw them (panels draw their own).
    TBevelEdges BevelEdges() const noexcept { return bevelEdges_; }
    void SetBevelEdges(TBevelEdges e) { bevelEdges_ = e; }
    TBevelCut BevelInner() const noexcept { return bevelInner_; }
    void SetBevelInner(TBevelCut c) { bevelInner_ = c; }
    TBevelCut BevelOuter() const noexcept { return bevelOuter_; }
    void SetBevelOuter(TBevelCut c) { bevelOuter_ = c; }
    TBevelKind BevelKind() const noexcept { return bevelKind_; }
    void SetBevelKind(TBevelKind k) { bevelKind_ = k; }
    int BevelWidth() const noexcept { return bevelWidth_; }
    void SetBevelWidth(int w) { bevelWidth_ = w > 0 ? w : 1; }
    // Kept for scripts; the widgets follow the state on their own.
    void UpdateControlState() {}

    // --- key and focus events ---
    const TKeyEvent& OnKeyDown() const noexcept { return onKeyDown_; }
    void SetOnKeyDown(TKeyEvent e) { onKeyDown_ = std::move(e); }
    const TKeyPressEvent& OnKeyPress() const noexcept { return onKeyPress_; }
    void SetOnKeyPress(TKeyPressEvent e) { onKeyPress_ = std::move(e); }
    const TKeyEvent& OnKeyUp() const noexcept { return onKeyUp_; }
    void SetOnKeyUp(TKeyEvent e) { onKeyUp_ = std::move(e); }
    const TNotifyEvent& OnEnter() const noexcept { return onEnter_; }
    void SetOnEnter(TNotifyEvent e) { onEnter_ = std::move(e); }
    const TNotifyEvent& OnExit() const noexcept { return onExit_; }
    void SetOnExit(TNotifyEvent e) { onExit_ = std::move(e); }

    // Key input as the platform delivers it: the form first when it has
    // KeyPreview, then the control. A handler that sets Key to 0 (or the
    // character to #0) eats the key. Return false when the key was eaten.
    bool dispatchKeyDown(std::uint16_t& key, TShiftState shift);
    bool dispatchKeyPress(QChar& key);
    bool dispatchKeyUp(std::uint16_t& key, TShiftState shift);
    // Alt and a character nobody took as a shortcut: the form offers it to
    // its controls' hotkeys; true when one answered.
    bool dispatchDialogChar(QChar key);
    // The focus moved into this control, or out of it (the focus tracker).
    virtual void DoEnter();
    virtual void DoExit();

    void ParentFontChanged() override;
    void ParentColorChanged() override;
    void ParentShowHintChanged() override;

protected:
    virtual void KeyDown(std::uint16_t& key, TShiftState shift);
    virtual void KeyPress(QChar& key);
    virtual void KeyUp(std::uint16_t& key, TShiftState shift);

    void CreateWidget(QWidget* parentWidget) override;
    void DestroyWidget() override;
    void updateWidgetPresence() override;
    void BoundsChanged(bool sizeChanged) override;
    void VisibleChanged() override;
    void FontChanged() override;
    void ColorChanged() override;
    void ShowHintChanged() override;
    // Makes the window of a control that has neither parent nor parent
    // window (forms make their own; other controls cannot and leave it).
    virtual void CreateWindowHandle();
    // The widget children go into, when the widget exists.
    QWidget* childContainer() const;
    // The size the children need, for AutoSize.
    bool CanAutoSize(int& width, int& height) override;
    // The tab chain of the form changed.
    void tabOrderChanged();

private:
    friend class TControl;
    friend class TPadding;
    void insertChild(TControl* control);
    void removeChild(TControl* control);
    void alignPass(TControl* initiator, bool& moved);

    // Puts control at the front (top) or back of its layer of the list:
    // graphic controls first, windowed ones after them.
    void placeChild(TControl* control, bool front);
    std::vector<TControl*> controls_;
    TBevelEdges bevelEdges_{TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight,
                            TBevelEdge::beBottom};
    TBevelCut bevelInner_ = TBevelCut::bvRaised;
    TBevelCut bevelOuter_ = TBevelCut::bvLowered;
    TBevelKind bevelKind_ = TBevelKind::bkNone;
    int bevelWidth_ = 1;
    std::vector<TWinControl*> tabList_;
    std::unique_ptr<TPadding> padding_;
    std::unique_ptr<TBrush> brush_;
    int alignLevel_ = 0;
    bool aligning_ = false;
    bool alignPending_ = false;
    int borderWidth_ = 0;
    rtl::Handle handle_ = rtl::kNoHandle;
    rtl::Handle parentWindow_ = rtl::kNoHandle;
    bool tabStop_ = false;
    bool doubleBuffered_ = false;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    bool parentBackground_ = false;
    TImeMode imeMode_ = TImeMode::imDontCare;
    QString imeName_;

    TKeyEvent onKeyDown_, onKeyUp_;
    TKeyPressEvent onKeyPress_;
    TNotifyEvent onEnter_, onExit_;
};

} // namespace vcl
