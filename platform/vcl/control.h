#pragma once
// TControl: the root of every visual component. The component holds the
// state - bounds, visibility, texts, colours, fonts, alignment - and its
// QWidget is only the servant that shows it: the widget is made when the
// control's parent has one (or, for forms, when the window is needed), every
// property is pushed into it then, and it can be thrown away and made again
// at any time without losing anything. What touches Qt sits in the control
// family's backend (WidgetBackend), which the control calls only while its
// widget exists.
//
// Owner (who frees the control) and Parent (whose client area shows it) are
// separate, as on the platform.

#include "platform/rtl/component.h"
#include "platform/vcl/color.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/events.h"
#include "platform/vcl/types.h"

#include <QPointer>
#include <QString>
#include <memory>

// Component headers name Qt's widget types without including them: only the
// backends and the other files of the Qt side (platform/vcl/README.md) use them.
class QPainter;
class QRect;
class QWidget;

namespace vcl {

class TWinControl;
class TCustomForm;
class TFont;
class TSizeConstraints;
class TMargins;
class TPopupMenu;
class TDragObject;
class WidgetBackend;
class EventBridge;
struct ControlLink;

enum class TDragMode : std::uint8_t { dmManual, dmAutomatic };
enum class TDragKind : std::uint8_t { dkDrag, dkDock };

// What a backend is asked to push into a widget. Families add their own
// aspects from kAspectFamily on.
enum Aspect : int {
    kAspectBounds,
    kAspectVisible,
    kAspectEnabled,
    kAspectText,
    kAspectFont,
    kAspectColor,
    kAspectCursor,
    kAspectHint,
    kAspectFocusPolicy,
    kAspectZOrder,
    kAspectFamily = 100,
};

class TControl : public rtl::TComponent {
    KS_RTL_CLASS(TControl, "TControl", rtl::TComponent)
public:
    explicit TControl(rtl::TComponent* owner = nullptr);
    ~TControl() override;
    void BeforeDestruction() override;

    // --- parent ---
    TWinControl* Parent() const noexcept { return parent_; }
    // Moves the control into parent's client area (nullptr: out of any).
    // Raises EInvalidOperation for the control itself or one of its children.
    virtual void SetParent(TWinControl* parent);
    bool HasParent() const override { return true; }
    rtl::TComponent* GetParentComponent() const override;
    void SetParentComponent(rtl::TComponent* parent) override;
    // The form the control is on (the outermost one when top), or nullptr.
    TCustomForm* parentForm(bool top = true) const;

    // --- bounds (relative to the parent's client area; forms: the screen) ---
    int Left() const noexcept { return left_; }
    int Top() const noexcept { return top_; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Moves and sizes in one step; the size passes OnCanResize and the
    // constraints first. A change realigns the parent and the children and
    // raises OnResize when the size changed.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // The bounds last set by hand, before alignment moved the control.
    int ExplicitLeft() const noexcept { return explicit_.Left; }
    int ExplicitTop() const noexcept { return explicit_.Top; }
    int ExplicitWidth() const noexcept { return explicit_.Width(); }
    int ExplicitHeight() const noexcept { return explicit_.Height(); }

    // The client area: (0, 0, ClientWidth, ClientHeight).
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    // The screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& p) const;
    TPoint ScreenToClient(const TPoint& p) const;
    // Client coordinates of this control to those of parent (an ancestor;
    // nullptr: the direct parent), and back.
    TPoint ClientToParent(const TPoint& p, TWinControl* parent = nullptr) const;
    TPoint ParentToClient(const TPoint& p, TWinControl* parent = nullptr) const;

    // --- alignment ---
    TAlign Align() const noexcept { return align_; }
    void SetAlign(TAlign a);
    TAnchors Anchors() const noexcept { return anchors_; }
    void SetAnchors(TAnchors a);
    TSizeConstraints* Constraints() const noexcept { return constraints_.get(); }
    TMargins* Margins() const noexcept { return margins_.get(); }
    bool AlignWithMargins() const noexcept { return alignWithMargins_; }
    void SetAlignWithMargins(bool v);
    bool AutoSize() const noexcept { return autoSize_; }
    virtual void SetAutoSize(bool v);

    // --- visibility and state ---
    bool Visible() const noexcept { return visible_; }
    virtual void SetVisible(bool v);
    void Show();
    void Hide();
    // Visible, and every parent up to the window is showing.
    virtual bool Showing() const;
    bool Enabled() const noexcept { return enabled_; }
    virtual void SetEnabled(bool v);
    TControlState ControlState() const noexcept { return controlState_; }
    void SetControlState(TControlState s) { controlState_ = s; }
    TControlStyle ControlStyle() const noexcept { return controlStyle_; }
    void SetControlStyle(TControlStyle s) { controlStyle_ = s; }

    // --- texts ---
    // Caption and Text are one text, as on the platform.
    const QString& Caption() const noexcept { return text_; }
    void SetCaption(const QString& s) { SetText(s); }
    virtual QString Text() const { return text_; }
    virtual void SetText(const QString& s);
    const QString& Hint() const noexcept { return hint_; }
    void SetHint(const QString& s);
    bool ShowHint() const noexcept { return showHint_; }
    void SetShowHint(bool v);
    bool ParentShowHint() const noexcept { return parentShowHint_; }
    void SetParentShowHint(bool v);

    // --- looks ---
    TCursor Cursor() const noexcept { return cursor_; }
    void SetCursor(TCursor c);
    TColor Color() const noexcept { return color_; }
    void SetColor(TColor c);
    bool ParentColor() const noexcept { return parentColor_; }
    void SetParentColor(bool v);
    TFont* Font() const noexcept { return font_.get(); }
    void SetFont(TFont* font);
    bool ParentFont() const noexcept { return parentFont_; }
    void SetParentFont(bool v);
    TBiDiMode BiDiMode() const noexcept { return biDiMode_; }
    void SetBiDiMode(TBiDiMode m) { biDiMode_ = m; }
    bool ParentBiDiMode() const noexcept { return parentBiDiMode_; }
    void SetParentBiDiMode(bool v) { parentBiDiMode_ = v; }
    // Right-to-left as the platform answers it: reading order for any
    // right-to-left mode, alignment only for bdRightToLeft, the scroll bar on
    // the left for both right-to-left modes that move it.
    bool IsRightToLeft() const { return biDiMode_ != TBiDiMode::bdLeftToRight; }
    bool UseRightToLeftAlignment() const { return biDiMode_ == TBiDiMode::bdRightToLeft; }
    bool UseRightToLeftReading() const { return IsRightToLeft(); }
    bool UseRightToLeftScrollBar() const {
        return biDiMode_ == TBiDiMode::bdRightToLeft ||
               biDiMode_ == TBiDiMode::bdRightToLeftNoAlign;
    }
    // DrawText flags for this control's mode: DT_LEFT and DT_RIGHT swap when
    // the alignment is right-to-left, DT_RTLREADING is added for reading.
    std::int32_t DrawTextBiDiModeFlags(std::int32_t flags) const;
    std::int32_t DrawTextBiDiModeFlagsReadingOnly() const;
    // The alignment a control without its own uses: left justified.
    virtual TAlignment GetControlsAlignment() const { return TAlignment::taLeftJustify; }
    // Hides the control in a designer; at run time it changes nothing.
    void SetDesignVisible(bool) {}
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* menu);

    // --- dragging (dragmanager.h) ---
    // dmAutomatic: a left press starts a drag once the pointer moves past
    // Mouse.DragThreshold. There is no docking: dkDock drags as dkDrag.
    TDragMode DragMode() const noexcept { return dragMode_; }
    void SetDragMode(TDragMode m) { dragMode_ = m; }
    TDragKind DragKind() const noexcept { return dragKind_; }
    void SetDragKind(TDragKind k) { dragKind_ = k; }
    // The cursor over a target that accepts (crNoDrop elsewhere).
    TCursor DragCursor() const noexcept { return dragCursor_; }
    void SetDragCursor(TCursor c) { dragCursor_ = c; }
    // threshold < 0: Mouse.DragThreshold.
    void BeginDrag(bool immediate, int threshold = -1);
    bool Dragging() const;
    // Drops (when the target accepts) or cancels this control's drag.
    void EndDrag(bool drop);
    bool Floating() const noexcept { return false; }
    bool ManualFloat(const TRect&) { return false; }
    // OnDragDrop; OnDragOver (Accept starts True when a handler is assigned).
    virtual void DragDrop(rtl::TObject* source, int x, int y);
    virtual void DragOver(rtl::TObject* source, int x, int y, TDragState state, bool& accept);
    // OnStartDrag, which may supply the drag object; OnEndDrag.
    virtual void DoStartDrag(TDragObject*& dragObject);
    virtual void DoEndDrag(rtl::TObject* target, int x, int y);
    int HelpContext() const noexcept { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }
    const QString& HelpKeyword() const noexcept { return helpKeyword_; }
    void SetHelpKeyword(const QString& s) { helpKeyword_ = s; }
    THelpType HelpType() const noexcept { return helpType_; }
    void SetHelpType(THelpType t) { helpType_ = t; }

    // --- action ---
    rtl::TBasicAction* Action() const;
    // The control follows the action's caption, state and hint and runs
    // the action when clicked.
    void SetAction(rtl::TBasicAction* action);
    // Asks the action to update itself (idle processing does this).
    virtual void InitiateAction();
    // Told by the action when its caption, state or hint changed.
    virtual void ActionChange(rtl::TBasicAction* action);

    // --- z-order, painting ---
    // A window message handled at once. Only the listed messages with
    // integer parameters are taken (WM_CLOSE, WM_SETREDRAW, WM_VSCROLL and
    // WM_HSCROLL with the SB_ codes); any other message answers 0.
    virtual std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam);
    void BringToFront();
    void SendToBack();
    void Invalidate();
    void Repaint();
    virtual void Update();
    void Refresh() { Repaint(); }

    // --- events ---
    const TNotifyEvent& OnClick() const noexcept { return onClick_; }
    void SetOnClick(TNotifyEvent e) { onClick_ = std::move(e); }
    const TNotifyEvent& OnDblClick() const noexcept { return onDblClick_; }
    void SetOnDblClick(TNotifyEvent e) { onDblClick_ = std::move(e); }
    const TMouseEvent& OnMouseDown() const noexcept { return onMouseDown_; }
    void SetOnMouseDown(TMouseEvent e) { onMouseDown_ = std::move(e); }
    // A press on a control of a window that is not active: the handler may
    // keep the window inactive (maNoActivate*) and swallow the press (*AndEat).
    const TMouseActivateEvent& OnMouseActivate() const noexcept { return onMouseActivate_; }
    void SetOnMouseActivate(TMouseActivateEvent e) { onMouseActivate_ = std::move(e); }
    virtual TMouseActivate MouseActivate(TMouseButton button, TShiftState shift, int x, int y,
                                         int hitTest);
    const TMouseMoveEvent& OnMouseMove() const noexcept { return onMouseMove_; }
    void SetOnMouseMove(TMouseMoveEvent e) { onMouseMove_ = std::move(e); }
    const TMouseEvent& OnMouseUp() const noexcept { return onMouseUp_; }
    void SetOnMouseUp(TMouseEvent e) { onMouseUp_ = std::move(e); }
    const TNotifyEvent& OnMouseEnter() const noexcept { return onMouseEnter_; }
    void SetOnMouseEnter(TNotifyEvent e) { onMouseEnter_ = std::move(e); }
    const TNotifyEvent& OnMouseLeave() const noexcept { return onMouseLeave_; }
    void SetOnMouseLeave(TNotifyEvent e) { onMouseLeave_ = std::move(e); }
    const TMouseWheelEvent& OnMouseWheel() const noexcept { return onMouseWheel_; }
    void SetOnMouseWheel(TMouseWheelEvent e) { onMouseWheel_ = std::move(e); }
    const TMouseWheelUpDownEvent& OnMouseWheelUp() const noexcept { return onMouseWheelUp_; }
    void SetOnMouseWheelUp(TMouseWheelUpDownEvent e) { onMouseWheelUp_ = std::move(e); }
    const TMouseWheelUpDownEvent& OnMouseWheelDown() const noexcept { return onMouseWheelDown_; }
    void SetOnMouseWheelDown(TMouseWheelUpDownEvent e) { onMouseWheelDown_ = std::move(e); }
    const TNotifyEvent& OnResize() const noexcept { return onResize_; }
    void SetOnResize(TNotifyEvent e) { onResize_ = std::move(e); }
    const TCanResizeEvent& OnCanResize() const noexcept { return onCanResize_; }
    void SetOnCanResize(TCanResizeEvent e) { onCanResize_ = std::move(e); }
    const TConstrainedResizeEvent& OnConstrainedResize() const noexcept {
        return onConstrainedResize_;
    }
    void SetOnConstrainedResize(TConstrainedResizeEvent e) { onConstrainedResize_ = std::move(e); }
    const TContextPopupEvent& OnContextPopup() const noexcept { return onContextPopup_; }
    void SetOnContextPopup(TContextPopupEvent e) { onContextPopup_ = std::move(e); }
    const TDragOverEvent& OnDragOver() const noexcept { return onDragOver_; }
    void SetOnDragOver(TDragOverEvent e) { onDragOver_ = std::move(e); }
    const TDragDropEvent& OnDragDrop() const noexcept { return onDragDrop_; }
    void SetOnDragDrop(TDragDropEvent e) { onDragDrop_ = std::move(e); }
    const TStartDragEvent& OnStartDrag() const noexcept { return onStartDrag_; }
    void SetOnStartDrag(TStartDragEvent e) { onStartDrag_ = std::move(e); }
    const TEndDragEvent& OnEndDrag() const noexcept { return onEndDrag_; }
    void SetOnEndDrag(TEndDragEvent e) { onEndDrag_ = std::move(e); }

    // The hotkey (Alt and a letter) of this control's caption was pressed
    // and no shortcut took it; true when the control answered.
    virtual bool dialogChar(QChar key) {
        (void)key;
        return false;
    }
    // Runs the click: the action when there is one, else OnClick.
    virtual void Click();
    virtual void DblClick();

    // --- the widget ---
    QWidget* widget() const noexcept;
    bool widgetExists() const noexcept { return !widget_.isNull(); }
    // Throws the widget away and makes it again from the control's state.
    void RecreateWidget();
    // The backend that serves this control's class.
    const WidgetBackend& backend() const;
    // Pushes one aspect into the widget, when there is one.
    void pushAspect(int aspect);
    // The colour the class starts with; the widget's palette is left alone
    // while Color has it.
    virtual TColor defaultColor() const { return clWindow; }
    // The size AutoSize would give (false: keep the current size).
    virtual bool CanAutoSize(int& width, int& height);
    // Applies AutoSize now.
    void AdjustSize();
    // The shared link between this control and its widget's callbacks;
    // cleared when the widget goes, so late callbacks find nothing.
    std::shared_ptr<ControlLink> link() const { return link_; }

    // Told by the parent when its font, colour or hint setting changed.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    virtual void ParentShowHintChanged();
    // The hint shown as the widget's tool tip (empty when hints are off).
    bool effectiveShowHint() const;

protected:
    friend class TWinControl;
    friend class EventBridge;
    friend class ControlWidget;
    friend class TMargins;
    friend class TSizeConstraints;

    // Makes the widget under parentWidget (nullptr: a window) and pushes
    // everything into it.
    virtual void CreateWidget(QWidget* parentWidget);
    virtual void DestroyWidget();
    // Makes or drops the widget to match the parent's.
    virtual void updateWidgetPresence();

    // The widget changed the text (the user typed): no push back.
    void setTextFromWidget(const QString& s) { text_ = s; }
    // Alignment's own moves: no new explicit bounds, no anchor origin.
    void setBoundsByAlign(const TRect& r);
    // The widget was moved or sized by the window system: the state takes
    // its bounds without pushing them back.
    void setBoundsFromWidget(const TRect& r);
    // Records the current bounds as placed by hand (explicit bounds and the
    // anchor origin against the parent's client size).
    void recordPlacement();
    // Asks the parent to realign (this control first among equals).
    void RequestAlign();
    // The limits and OnCanResize/OnConstrainedResize; false refuses the new size.
    virtual bool CheckNewSize(int& width, int& height);
    virtual bool CanResize(int& width, int& height);
    virtual void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
    void constraintsChanged();
    void marginsChanged();

    // Hooks for derived classes.
    virtual void ShowHintChanged();
    // Paints the control's own picture into its widget (ControlWidget's
    // paint event); the default paints nothing.
    virtual void PaintWidget(QPainter& painter, const QRect& dirty);
    virtual void Resize();
    virtual void TextChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void BoundsChanged(bool sizeChanged);
    // Align changed (after the new value is set, before realigning).
    virtual void AlignChanged() {}
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

    // Mouse input, in client coordinates (from the event bridge).
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos);
    // OnContextPopup, then the pop-up menu; true when handled.
    virtual bool DoContextPopup(TPoint mousePos);
    // True when a plain mouse click on the widget is this control's click
    // (controls whose widget reports clicks itself, like buttons, say no).
    virtual bool clicksFromMouse() const { return true; }

    // Margins' hook: the bounds including margins when aligning with them.
    TRect marginedBounds() const;

private:
    void applyFontPush();
    void copyParentFont();
    void copyParentColor();

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TRect explicit_;
    TRect anchorBounds_;
    TSize anchorParentSize_;
    bool aligningSelf_ = false; // bounds being set by the parent's alignment

    TAlign align_ = TAlign::alNone;
    TAnchors anchors_ = kDefaultAnchors;
    std::unique_ptr<TSizeConstraints> constraints_;
    std::unique_ptr<TMargins> margins_;
    bool alignWithMargins_ = false;
    bool autoSize_ = false;

    bool visible_ = true;
    bool enabled_ = true;
    TControlState controlState_;
    TControlStyle controlStyle_;

    QString text_;
    QString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;

    TCursor cursor_ = crDefault;
    TColor color_ = clWindow;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool copyingParentFont_ = false;
    TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
    bool parentBiDiMode_ = true;
    rtl::TComponent* popupMenu_ = nullptr;
    rtl::TBasicAction* action_ = nullptr;

    TDragMode dragMode_ = TDragMode::dmManual;
    TDragKind dragKind_ = TDragKind::dkDrag;
    TCursor dragCursor_ = crDrag;
    int helpContext_ = 0;
    QString helpKeyword_;
    THelpType helpType_ = THelpType::htContext;

    TNotifyEvent onClick_, onDblClick_, onMouseEnter_, onMouseLeave_, onResize_;
    TMouseEvent onMouseDown_, onMouseUp_;
    TMouseMoveEvent onMouseMove_;
    TMouseWheelEvent onMouseWheel_;
    TMouseWheelUpDownEvent onMouseWheelUp_, onMouseWheelDown_;
    TCanResizeEvent onCanResize_;
    TConstrainedResizeEvent onConstrainedResize_;
    TContextPopupEvent onContextPopup_;
    TDragOverEvent onDragOver_;
    TDragDropEvent onDragDrop_;
    TMouseActivateEvent onMouseActivate_;
    TStartDragEvent onStartDrag_;
    TEndDragEvent onEndDrag_;

    QPointer<QWidget> widget_;
    std::shared_ptr<ControlLink> link_;
};

// What the widget's callbacks hold: the control while its widget lives.
struct ControlLink {
    TControl* control = nullptr;
};

} // namespace vcl
