/*
 * Holds a control's state, meaning bounds, alignment, anchors, visibility, texts, colour, font,
 * hints and action, apart from its Qt widget. Each setter stores the value and then calls
 * pushAspect, which reaches the backend only while a widget exists. CreateWidget pushes everything
 * at once, so state set before the widget exists is not lost. Size changes run through
 * CheckNewSize and then ask the parent to realign. The widget side reports back through
 * setBoundsFromWidget and the event methods, with a shared ControlLink that DestroyWidget clears
 * so pending events find no control.
 */
#include "platform/vcl/control.h"

#include "platform/vcl/dragmanager.h"
#include "platform/win/messages.h"

#include "platform/rtl/basicaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/vcl/customaction.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/eventbridge.h"
#include "platform/vcl/font.h"
#include "platform/vcl/margins.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/widgetbackend.h"
#include "platform/vcl/wincontrol.h"

#include <QWidget>

namespace vcl {

TControl::TControl(rtl::TComponent* owner)
    : rtl::TComponent(owner), constraints_(std::make_unique<TSizeConstraints>(this)),
      margins_(std::make_unique<TMargins>(this)), font_(std::make_unique<TFont>()) {
    // These are the default styles every control starts with.
    controlStyle_ = TControlStyle{TControlStyleE::csCaptureMouse, TControlStyleE::csClickEvents,
                                  TControlStyleE::csSetCaption, TControlStyleE::csDoubleClicks};
    // Changes to the owned font come back to FontChanged.
    font_->setOwnerNotify([this] { FontChanged(); });
}

TControl::~TControl() {
    // The notifier is cleared first, so font activity during teardown cannot call into a control
    // that is being destroyed.
    font_->setOwnerNotify({});
    DestroyWidget();
    if (parent_) parent_->RemoveControl(this);
}

void TControl::BeforeDestruction() {
    // The widget goes while the whole object still exists, so no callback
    // reaches a half-destroyed control.
    DestroyWidget();
    // The destructor repeats these steps. DestroyWidget has nothing left to do by then, because
    // widget_ and link_ are already empty.
    if (parent_) parent_->RemoveControl(this);
    rtl::TComponent::BeforeDestruction();
}

// --- parent ------------------------------------------------------------------

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // A window cannot become its own parent or a child of one of its own descendants, since that
    // would make a cycle in the parent chain.
    if (parent && (parent == this || (dynamic_cast<TWinControl*>(this) &&
                                      static_cast<TWinControl*>(this)->ContainsControl(parent))))
        throw rtl::EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    // parent_ is not assigned here. RemoveControl and InsertControl do the re-linking.
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

rtl::TComponent* TControl::GetParentComponent() const {
    return parent_;
}

void TControl::SetParentComponent(rtl::TComponent* parent) {
    // Parents that are not windows are ignored.
    if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

TCustomForm* TControl::parentForm(bool top) const {
    TCustomForm* found = nullptr;
    // With top false the nearest form is returned. With top true the walk goes on, and the
    // outermost form in the chain wins.
    for (const TControl* c = this; c; c = c->parent_) {
        if (auto* f = dynamic_cast<TCustomForm*>(const_cast<TControl*>(c))) {
            found = f;
            if (!top) return found;
        }
    }
    return found;
}

// --- bounds ------------------------------------------------------------------

bool TControl::CanResize(int& width, int& height) {
    bool resize = true;
    if (onCanResize_) onCanResize_(this, width, height, resize);
    return resize;
}

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
    if (onConstrainedResize_) onConstrainedResize_(this, minWidth, minHeight, maxWidth, maxHeight);
}

bool TControl::CheckNewSize(int& width, int& height) {
    // Works on copies, so a vetoed resize leaves the caller's values untouched.
    int w = width, h = height;
    if (!CanResize(w, h)) return false;
    int minW = constraints_->MinWidth(), minH = constraints_->MinHeight();
    int maxW = constraints_->MaxWidth(), maxH = constraints_->MaxHeight();
    // A limit of 0 means none. The minimum is applied after the maximum and so wins. Example: max
    // 100, min 150 and w 120 give 100 and then 150. Negative results become 0.
    ConstrainedResize(minW, minH, maxW, maxH);
    if (maxW > 0 && w > maxW) w = maxW;
    if (minW > 0 && w < minW) w = minW;
    if (maxH > 0 && h > maxH) h = maxH;
    if (minH > 0 && h < minH) h = minH;
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    return true;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // A vetoed size keeps the current size, but the position may still change.
    if (!CheckNewSize(width, height)) {
        width = width_;
        height = height_;
    }
    const bool moved = left != left_ || top != top_;
    const bool sized = width != width_ || height != height_;
    if (!moved && !sized) {
        // Bounds set by the parent's alignment are not recorded as explicit, so the placement the
        // user chose survives alignment.
        if (!aligningSelf_) recordPlacement();
        return;
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (!aligningSelf_) recordPlacement();
    pushAspect(kAspectBounds);
    BoundsChanged(sized);
    // While the parent is aligning this control, asking it to realign again would re-enter the
    // alignment.
    if (!aligningSelf_) RequestAlign();
    if (sized) Resize();
}

void TControl::setBoundsByAlign(const TRect& r) {
    const bool was = aligningSelf_;
    aligningSelf_ = true;
    // The previous value is restored rather than false, so nested alignment calls keep the flag.
    // The guard also resets it if SetBounds throws.
    const auto restore = rtl::onScopeExit([&] { aligningSelf_ = was; });
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TControl::setBoundsFromWidget(const TRect& r) {
    // Computed before the early return. Nothing is pushed to the widget because the widget is the
    // source, and no realign is requested.
    const bool sized = r.Width() != width_ || r.Height() != height_;
    if (r == BoundsRect()) return;
    left_ = r.Left;
    top_ = r.Top;
    width_ = r.Width();
    height_ = r.Height();
    recordPlacement();
    BoundsChanged(sized);
    if (sized) Resize();
}

void TControl::recordPlacement() {
    explicit_ = BoundsRect();
    anchorBounds_ = explicit_;
    // The anchor reference is the current bounds plus the parent's client size at this moment.
    // Without a parent the size is empty.
    anchorParentSize_ = parent_ ? TSize{parent_->ClientWidth(), parent_->ClientHeight()} : TSize{};
}

void TControl::BoundsChanged(bool) {}

TRect TControl::ClientRect() const {
    return Rect(0, 0, width_, height_);
}

void TControl::SetClientWidth(int w) {
    // Keeps the non-client border. Example: width 200 and ClientWidth 196 with w 100 give a width
    // of 104.
    SetWidth(width_ - ClientWidth() + w);
}

void TControl::SetClientHeight(int h) {
    SetHeight(height_ - ClientHeight() + h);
}

TPoint TControl::ClientOrigin() const {
    // A visible widget gives the real screen position of its client container.
    if (QWidget* w = widget_.data(); w && w->isVisible()) {
        const QPoint p = backend().container(*w)->mapToGlobal(QPoint(0, 0));
        return TPoint{p.x(), p.y()};
    }
    // Otherwise the lefts and tops are summed up the parent chain, and the topmost control's own
    // position is taken as its screen origin.
    if (!parent_) return TPoint{left_, top_};
    const TPoint o = parent_->ClientOrigin();
    return TPoint{o.X + left_, o.Y + top_};
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
    const TPoint o = ClientOrigin();
    return TPoint{p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
    const TPoint o = ClientOrigin();
    return TPoint{p.X - o.X, p.Y - o.Y};
}

TPoint TControl::ClientToParent(const TPoint& p, TWinControl* parent) const {
    if (!parent) parent = parent_;
    TPoint r = p;
    const TControl* c = this;
    // Example: a child at (10,5) in a panel at (20,30) on a form gives ClientToParent((1,1), form)
    // = (31,36).
    for (; c && c != parent; c = c->parent_) {
        r.X += c->left_;
        r.Y += c->top_;
    }
    // The given window must be one of the control's parents.
    if (!parent || !c || parent == this)
        throw rtl::EInvalidOperation(
            QStringLiteral("Control '%1' has no parent window").arg(Name()));
    return r;
}

TPoint TControl::ParentToClient(const TPoint& p, TWinControl* parent) const {
    const TPoint zero = ClientToParent(TPoint{0, 0}, parent);
    return TPoint{p.X - zero.X, p.Y - zero.Y};
}

// --- alignment ---------------------------------------------------------------

void TControl::SetAlign(TAlign a) {
    if (a == align_) return;
    const TAlign old = align_;
    align_ = a;
    // Aligned controls follow the edges they stick to.
    switch (a) {
    case TAlign::alTop:
        anchors_ = TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight};
        break;
    case TAlign::alBottom:
        anchors_ = TAnchors{TAnchorKind::akLeft, TAnchorKind::akRight, TAnchorKind::akBottom};
        break;
    case TAlign::alLeft:
        anchors_ = TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akBottom};
        break;
    case TAlign::alRight:
        anchors_ = TAnchors{TAnchorKind::akTop, TAnchorKind::akRight, TAnchorKind::akBottom};
        break;
    case TAlign::alClient:
        anchors_ = TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight,
                            TAnchorKind::akBottom};
        break;
    default:
        // Leaving an alignment resets the anchors. Anchors chosen while unaligned stay as they
        // are.
        if (old != TAlign::alNone) anchors_ = kDefaultAnchors;
        break;
    }
    AlignChanged();
    // The placement is taken again so that anchoring starts from the current bounds.
    recordPlacement();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors a) {
    if (a == anchors_) return;
    anchors_ = a;
    recordPlacement();
}

void TControl::SetAlignWithMargins(bool v) {
    if (v == alignWithMargins_) return;
    alignWithMargins_ = v;
    RequestAlign();
}

void TControl::marginsChanged() {
    if (alignWithMargins_) RequestAlign();
}

TRect TControl::marginedBounds() const {
    TRect r = BoundsRect();
    // The margins enlarge the rectangle only when they take part in alignment and there is a
    // parent that aligns.
    if (alignWithMargins_ && parent_) {
        r.Left -= margins_->Left();
        r.Top -= margins_->Top();
        r.Right += margins_->Right();
        r.Bottom += margins_->Bottom();
    }
    return r;
}

void TControl::constraintsChanged() {
    // Applies the new limits by running the current bounds through CheckNewSize again.
    SetBounds(left_, top_, width_, height_);
}

void TControl::RequestAlign() {
    if (parent_) parent_->AlignControls(this);
}

void TControl::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    if (v) AdjustSize();
}

bool TControl::CanAutoSize(int&, int&) {
    return false;
}

void TControl::AdjustSize() {
    if (!autoSize_) return;
    int w = width_, h = height_;
    // The base CanAutoSize refuses every size, so nothing happens unless a subclass overrides it.
    if (!CanAutoSize(w, h)) return;
    // The sides an alignment stretches stay the alignment's.
    if (align_ == TAlign::alTop || align_ == TAlign::alBottom || align_ == TAlign::alClient)
        w = width_;
    if (align_ == TAlign::alLeft || align_ == TAlign::alRight || align_ == TAlign::alClient)
        h = height_;
    SetBounds(left_, top_, w, h);
}

// --- visibility, state ---------------------------------------------------------

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    pushAspect(kAspectVisible);
    VisibleChanged();
    RequestAlign();
}

void TControl::Show() {
    SetVisible(true);
}

void TControl::Hide() {
    SetVisible(false);
}

bool TControl::Showing() const {
    // Visible all the way up the chain. By this definition a control without a parent is never
    // showing.
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    pushAspect(kAspectEnabled);
    EnabledChanged();
}

void TControl::VisibleChanged() {}
void TControl::EnabledChanged() {}

// --- texts ---------------------------------------------------------------------

void TControl::SetText(const QString& s) {
    if (s == text_) return;
    text_ = s;
    pushAspect(kAspectText);
    TextChanged();
}

void TControl::TextChanged() {
    AdjustSize();
}

void TControl::SetHint(const QString& s) {
    if (s == hint_) return;
    hint_ = s;
    pushAspect(kAspectHint);
}

void TControl::SetShowHint(bool v) {
    // An explicit value stops the control following its parent, even when the value does not
    // change.
    parentShowHint_ = false;
    if (v == showHint_) return;
    showHint_ = v;
    pushAspect(kAspectHint);
    ShowHintChanged();
}

void TControl::SetParentShowHint(bool v) {
    if (v == parentShowHint_) return;
    parentShowHint_ = v;
    // Turning following on copies the parent's value at once.
    if (v && parent_ && parent_->ShowHint() != showHint_) {
        showHint_ = parent_->ShowHint();
        pushAspect(kAspectHint);
        ShowHintChanged();
    }
}

bool TControl::effectiveShowHint() const {
    return showHint_;
}

void TControl::ParentShowHintChanged() {
    if (parentShowHint_ && parent_ && parent_->ShowHint() != showHint_) {
        showHint_ = parent_->ShowHint();
        pushAspect(kAspectHint);
        ShowHintChanged();
    }
}

void TControl::ShowHintChanged() {}

void TControl::PaintWidget(QPainter&, const QRect&) {}

// --- looks ---------------------------------------------------------------------

void TControl::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    pushAspect(kAspectCursor);
}

void TControl::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    // An explicit colour stops the control following its parent's colour.
    parentColor_ = false;
    pushAspect(kAspectColor);
    ColorChanged();
}

void TControl::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    if (v) copyParentColor();
}

void TControl::copyParentColor() {
    if (!parentColor_ || !parent_ || parent_->Color() == color_) return;
    color_ = parent_->Color();
    pushAspect(kAspectColor);
    ColorChanged();
}

void TControl::ParentColorChanged() {
    copyParentColor();
}

void TControl::ColorChanged() {}

void TControl::SetFont(TFont* font) {
    if (font && font != font_.get()) font_->Assign(font);
}

void TControl::SetParentFont(bool v) {
    if (v == parentFont_) return;
    parentFont_ = v;
    if (v) copyParentFont();
}

void TControl::copyParentFont() {
    if (!parentFont_ || !parent_ || font_->sameAs(*parent_->Font())) return;
    // While this flag is set, FontChanged, which the Assign below triggers, keeps parentFont_ on.
    // The guard clears the flag even if Assign throws.
    copyingParentFont_ = true;
    const auto restore = rtl::onScopeExit([&] { copyingParentFont_ = false; });
    font_->Assign(parent_->Font());
}

void TControl::ParentFontChanged() {
    copyParentFont();
}

void TControl::FontChanged() {
    // A font set on the control itself ends its following of the parent.
    if (!copyingParentFont_) parentFont_ = false;
    pushAspect(kAspectFont);
    AdjustSize();
}

TPopupMenu* TControl::PopupMenu() const {
    return static_cast<TPopupMenu*>(popupMenu_);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (menu == popupMenu_) return;
    // A free notification makes Notification clear the pointer when the menu is destroyed.
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (menu) menu->FreeNotification(this);
}

// --- action --------------------------------------------------------------------

rtl::TBasicAction* TControl::Action() const {
    return action_;
}

void TControl::SetAction(rtl::TBasicAction* action) {
    // The action's properties are copied only when link returns an action.
    if (auto* a = TCustomAction::link(this, action_, action)) ActionChange(a);
}

void TControl::ActionChange(rtl::TBasicAction* action) {
    auto* a = dynamic_cast<TCustomAction*>(action);
    if (!a) return;
    SetCaption(a->Caption());
    SetEnabled(a->Enabled());
    SetHint(a->Hint());
    SetVisible(a->Visible());
    // A zero help context leaves the control's own context as it is.
    if (a->HelpContext()) SetHelpContext(a->HelpContext());
}

void TControl::InitiateAction() {
    // An action that is being destroyed is not asked to update.
    if (action_ && !action_->destroying()) action_->Update();
}

void TControl::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    if (component == popupMenu_) popupMenu_ = nullptr;
    if (component == action_) {
        // The client link is dropped before the pointer, so the action is not left holding this
        // control.
        if (auto* a = dynamic_cast<TCustomAction*>(action_)) a->removeClient(this);
        action_ = nullptr;
    }
}

// --- z-order, painting ---------------------------------------------------------

std::int32_t TControl::DrawTextBiDiModeFlags(std::int32_t flags) const {
    constexpr std::int32_t kRight = 0x0002, kCenter = 0x0001;
    // With right-to-left alignment the right bit is toggled unless the text is centred. Example:
    // flags 0 give 0x0002, and 0x0002 gives 0.
    if (UseRightToLeftAlignment() && !(flags & kCenter)) flags ^= kRight; // DT_LEFT is 0
    return flags | DrawTextBiDiModeFlagsReadingOnly();
}

std::int32_t TControl::DrawTextBiDiModeFlagsReadingOnly() const {
    return UseRightToLeftReading() ? 0x00020000 : 0;
}

// --- dragging ------------------------------------------------------------------

void TControl::BeginDrag(bool immediate, int threshold) {
    DragManager::beginDrag(this, immediate, threshold);
}

bool TControl::Dragging() const {
    return DragManager::dragging() && DragManager::source() == this;
}

void TControl::EndDrag(bool drop) {
    if (DragManager::source() == this) DragManager::endDrag(drop);
}

void TControl::DragDrop(rtl::TObject* source, int x, int y) {
    if (onDragDrop_) onDragDrop_(this, source, x, y);
}

void TControl::DragOver(rtl::TObject* source, int x, int y, TDragState state, bool& accept) {
    // Without a handler every drop is refused. With one, the handler starts from acceptance and
    // may refuse.
    accept = false;
    if (!onDragOver_) return;
    accept = true;
    onDragOver_(this, source, x, y, state, accept);
}

void TControl::DoStartDrag(TDragObject*& dragObject) {
    if (onStartDrag_) onStartDrag_(this, dragObject);
}

void TControl::DoEndDrag(rtl::TObject* target, int x, int y) {
    if (onEndDrag_) onEndDrag_(this, target, x, y);
}

std::int32_t TControl::Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t) {
    if (msg == win::WM_SETREDRAW) {
        // Drawing off while a batch of changes is made; on repaints.
        if (QWidget* w = widget_.data()) {
            w->setUpdatesEnabled(wParam != 0);
            if (wParam) w->update();
        }
    }
    // Every message returns 0, and only the redraw message has an effect.
    return 0;
}

void TControl::BringToFront() {
    if (parent_) parent_->placeChild(this, true);
    // The z-order is pushed even without a parent, and the realign lets alignment follow the new
    // order.
    pushAspect(kAspectZOrder);
    RequestAlign();
}

void TControl::SendToBack() {
    if (parent_) parent_->placeChild(this, false);
    pushAspect(kAspectZOrder);
    RequestAlign();
}

void TControl::Invalidate() {
    if (QWidget* w = widget_.data()) w->update();
}

void TControl::Repaint() {
    // Repaint and Update both paint at once and only for a visible widget. Invalidate only
    // schedules a paint.
    if (QWidget* w = widget_.data(); w && w->isVisible()) w->repaint();
}

void TControl::Update() {
    if (QWidget* w = widget_.data(); w && w->isVisible()) w->repaint();
}

// --- events --------------------------------------------------------------------

void TControl::Click() {
    // The action runs instead of OnClick when OnClick is the action's own
    // handler or empty, as the platform decides.
    if (action_ && (!onClick_ || onClick_ == action_->OnExecute())) {
        // The handler may free this control or the action: only weak
        // references are touched afterwards.
        rtl::TWeak<rtl::TBasicAction> action(action_);
        action_->SetActionComponent(this);
        // Clears the action component even if Execute throws, but only while the action still
        // exists.
        const auto restore = rtl::onScopeExit([&] {
            if (auto* a = action.get()) a->SetActionComponent(nullptr);
        });
        action_->Execute();
        return;
    }
    // A handler that frees this control frees the slot it is called from:
    // the call runs on a copy, which lives until it returns.
    if (onClick_) {
        const TNotifyEvent handler = onClick_;
        handler(this);
    }
}

void TControl::DblClick() {
    if (onDblClick_) {
        const TNotifyEvent handler = onDblClick_;
        handler(this);
    }
}

void TControl::Resize() {
    if (onResize_) onResize_(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseDown_) onMouseDown_(this, button, shift, x, y);
}

TMouseActivate TControl::MouseActivate(TMouseButton button, TShiftState shift, int x, int y,
                                       int hitTest) {
    TMouseActivate result = TMouseActivate::maDefault;
    if (onMouseActivate_) onMouseActivate_(this, button, shift, x, y, hitTest, result);
    // Undecided: the parent decides, as the platform passes the message up.
    if (result == TMouseActivate::maDefault && Parent()) {
        // The parent receives the position converted into its own client coordinates.
        const TPoint p = ClientToParent(TPoint{x, y}, Parent());
        result = Parent()->MouseActivate(button, shift, p.X, p.Y, hitTest);
    }
    return result;
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (onMouseMove_) onMouseMove_(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseUp_) onMouseUp_(this, button, shift, x, y);
}

void TControl::MouseEnter() {
    if (onMouseEnter_) onMouseEnter_(this);
}

void TControl::MouseLeave() {
    if (onMouseLeave_) onMouseLeave_(this);
}

bool TControl::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    bool handled = false;
    if (onMouseWheel_) onMouseWheel_(this, shift, delta, mousePos, handled);
    // The directional handlers run only when OnMouseWheel left the event unhandled. A delta of 0
    // runs neither.
    if (!handled) {
        if (delta < 0 && onMouseWheelDown_) onMouseWheelDown_(this, shift, mousePos, handled);
        if (delta > 0 && onMouseWheelUp_) onMouseWheelUp_(this, shift, mousePos, handled);
    }
    return handled;
}

bool TControl::DoContextPopup(TPoint mousePos) {
    bool handled = false;
    if (onContextPopup_) onContextPopup_(this, mousePos, handled);
    if (handled) return true;
    // Only a menu with AutoPopup opens on its own, at the mouse position converted to screen
    // coordinates and with this control as its popup component.
    if (TPopupMenu* menu = PopupMenu(); menu && menu->AutoPopup()) {
        const TPoint screen = ClientToScreen(mousePos);
        menu->SetPopupComponent(this);
        menu->Popup(screen.X, screen.Y);
        return true;
    }
    return false;
}

// --- the widget ----------------------------------------------------------------

const WidgetBackend& TControl::backend() const {
    return backendFor(classInfo());
}

void TControl::pushAspect(int aspect) {
    // Without a widget nothing is sent. CreateWidget later pushes all state with pushAll.
    if (QWidget* w = widget_.data()) backend().push(*this, *w, aspect);
}

QWidget* TControl::widget() const noexcept {
    return widget_.data();
}

void TControl::CreateWidget(QWidget* parentWidget) {
    if (widget_) return;
    // The link is shared with the event bridge, so events that arrive after destruction find
    // control set to nullptr instead of a dangling pointer.
    link_ = std::make_shared<ControlLink>();
    link_->control = this;
    const WidgetBackend& b = backend();
    QWidget* w = b.createWidget(*this, parentWidget);
    widget_ = w;
    EventBridge::attach(*this, *w, b.inputWidgets(*w), link_);
    b.pushAll(*this, *w);
}

void TControl::DestroyWidget() {
    // The link is cut first, so events already queued for the widget no longer reach this control.
    if (link_) link_->control = nullptr;
    link_.reset();
    if (QWidget* w = widget_.data()) {
        // widget_ is cleared before the widget is hidden, so pushAspect calls made meanwhile no
        // longer reach it.
        widget_.clear();
        EventBridge::detach(*w);
        w->hide();
        // The widget may be inside one of its own event handlers (a click
        // that frees its form): it goes once control is back in the loop.
        w->deleteLater();
    }
}

void TControl::updateWidgetPresence() {
    QWidget* container = parent_ ? parent_->childContainer() : nullptr;
    if (container) {
        // The widget follows the parent's child container: it is recreated under a new container,
        // and destroyed when there is no container.
        if (widget_ && widget_->parentWidget() != container) DestroyWidget();
        if (!widget_) CreateWidget(container);
    } else if (widget_) {
        DestroyWidget();
    }
}

void TControl::RecreateWidget() {
    // A control without a widget stays without one. The csRecreating flag is set for the duration
    // of the destroy and re-create.
    if (!widget_) return;
    controlState_.include(TControlStateE::csRecreating);
    DestroyWidget();
    updateWidgetPresence();
    controlState_.exclude(TControlStateE::csRecreating);
}

} // namespace vcl
