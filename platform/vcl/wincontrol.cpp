/*
 * Implements the windowed control: a control with a list of children, a tab order, a padded client
 * area and a lazily made Qt widget registered in the global handle table. controls_ keeps graphic
 * children before windowed ones and drives z-order, hit testing and alignment; tabList_ holds only
 * windowed children and drives focus traversal and the Qt tab chain. Insertion, removal and
 * resizing end in AlignControls, which DisableAlign/EnableAlign can defer and which repeats
 * alignPass until bounds settle. Keys pass through shortcuts and the form's KeyPreview before the
 * control's own handlers, and font, colour and hint changes cascade to the children.
 */
#include "platform/vcl/wincontrol.h"

#include "platform/vcl/eventguard.h"
#include "platform/win/messages.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/textcase.h"
#include "platform/vcl/aligner.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/eventbridge.h"
#include "platform/vcl/font.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/margins.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/widgetbackend.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vcl {

namespace {
// More passes than this mean two children fight over a bound (an AutoSize
// against an alignment): the last pass stands.
constexpr int kMaxAlignPasses = 8;
} // namespace

TWinControl::TWinControl(rtl::TComponent* owner)
    : TControl(owner), padding_(std::make_unique<TPadding>(this)) {}

TWinControl::~TWinControl() {
    // Out of the parent's lists (its tab order among them) while this is
    // still a windowed control: deleted without Free, the base destructor
    // did that only once this part was gone.
    if (Parent()) Parent()->RemoveControl(this);
    // Children's widgets go with this widget before the children themselves are freed.
    DestroyWidget();
    // Freed from the back so removeChild erases the last entry each round.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        removeChild(c);
        c->Free();
    }
}

// Under Free, children are freed while this object is still whole; the destructor loop then finds
// controls_ empty.
void TWinControl::BeforeDestruction() {
    TControl::BeforeDestruction();
    // The platform frees the controls a window holds together with it.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        removeChild(c);
        c->Free();
    }
}

// --- children ------------------------------------------------------------------

TControl* TWinControl::Controls(int index) const {
    // Out-of-range indexes throw EListError instead of reading past the list.
    if (index < 0 || index >= ControlCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return controls_[static_cast<std::size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) {
    // A null control or one already here is a no-op.
    if (!control || control->parent_ == this) return;
    // Rejects this and any ancestor of this, which would make a cycle.
    if (control == this || (dynamic_cast<TWinControl*>(control) &&
                            static_cast<TWinControl*>(control)->ContainsControl(this)))
        throw rtl::EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    // Detached from its old parent first so it sits in one list only.
    if (control->parent_) control->parent_->RemoveControl(control);
    insertChild(control);
    control->parent_ = this;
    // The new child re-inherits font, colour and hints from this parent, then gets a widget if
    // this one has one.
    control->ParentFontChanged();
    control->ParentColorChanged();
    control->ParentShowHintChanged();
    control->recordPlacement();
    control->updateWidgetPresence();
    tabOrderChanged();
    // Aligns with the new child as initiator, so its requested bounds take priority in the first
    // pass.
    AlignControls(control);
}

void TWinControl::RemoveControl(TControl* control) {
    if (!control || control->parent_ != this) return;
    // Every enclosing form hears of the removal while the control still has its parent.
    for (TControl* p = this; p; p = p->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(p)) form->controlRemoving(control);
    removeChild(control);
    control->parent_ = nullptr;
    control->updateWidgetPresence();
    // A parent being destroyed skips re-tabbing and realigning itself.
    if (!ComponentState().has(rtl::TComponentStateE::csDestroying)) {
        tabOrderChanged();
        AlignControls(nullptr);
    }
}

// With [g1, g2, w1, w2], a graphic g3 goes in as [g1, g2, g3, w1, w2] with front and [g3, g1, …]
// without; a windowed control goes to the end or before w1.
void TWinControl::placeChild(TControl* control, bool front) {
    std::erase(controls_, control);
    // Graphic controls paint on their parent, so they always lie below the
    // windowed siblings: they come first in the list, windowed ones after.
    const bool windowed = dynamic_cast<TWinControl*>(control) != nullptr;
    auto firstWindowed = std::find_if(controls_.begin(), controls_.end(), [](TControl* c) {
        return dynamic_cast<TWinControl*>(c) != nullptr;
    });
    if (windowed)
        controls_.insert(front ? controls_.end() : firstWindowed, control);
    else
        controls_.insert(front ? firstWindowed : controls_.begin(), control);
}

void TWinControl::insertChild(TControl* control) {
    placeChild(control, true);
    // A new windowed child is last in the tab order.
    if (auto* w = dynamic_cast<TWinControl*>(control)) tabList_.push_back(w);
}

void TWinControl::removeChild(TControl* control) {
    std::erase(controls_, control);
    if (auto* w = dynamic_cast<TWinControl*>(control)) std::erase(tabList_, w);
}

// Walks up from control, so this itself also counts as contained.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled, bool allowWinControls,
                                    bool allLevels) const {
    // Backwards, so the topmost (last) child wins.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || (!c->Enabled() && !allowDisabled)) continue;
        if (!allowWinControls && dynamic_cast<TWinControl*>(c)) continue;
        if (!c->BoundsRect().Contains(pos)) continue;
        if (allLevels)
            if (auto* w = dynamic_cast<TWinControl*>(c)) {
                // Child-relative coordinates: a child at (10, 20) and pos (15, 30) give (5, 10);
                // with nothing deeper, the child itself is returned.
                const TPoint inner{pos.X - c->Left(), pos.Y - c->Top()};
                if (TControl* deeper =
                        w->ControlAtPos(inner, allowDisabled, allowWinControls, true))
                    return deeper;
            }
        return c;
    }
    return nullptr;
}

TControl* TWinControl::FindChildControl(const QString& name) const {
    for (TControl* c : controls_)
        if (rtl::sameName(c->Name(), name)) return c;
    return nullptr;
}

void TWinControl::GetChildren(const std::function<void(rtl::TComponent*)>& proc,
                              rtl::TComponent* root) {
    TControl::GetChildren(proc, root);
    // A copy, so proc may change the child list; only children owned by root are reported.
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (c->Owner() == root) proc(c);
}

void TWinControl::ScrollBy(int dx, int dy) {
    DisableAlign();
    // Moves happen with alignment disabled; the guard re-enables it and runs one deferred
    // alignment, even on an exception.
    const auto enableAlign = rtl::onScopeExit([&] { EnableAlign(); });
    for (TControl* c : std::vector<TControl*>(controls_))
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
}

void TWinControl::ScaleBy(int m, int d) {
    // A zero divisor or a 1:1 ratio changes nothing.
    if (d == 0 || m == d) return;
    auto scale = [m, d](int v) {
        // Rounded, not truncated: at 3/2, Left 10 becomes 15 and Width 25 becomes 38.
        return static_cast<int>(std::lround(static_cast<double>(v) * m / d));
    };
    DisableAlign();
    const auto enableAlign = rtl::onScopeExit([&] { EnableAlign(); });
    for (TControl* c : std::vector<TControl*>(controls_)) {
        c->SetBounds(scale(c->Left()), scale(c->Top()), scale(c->Width()), scale(c->Height()));
        // Only fonts of their own are scaled; inherited ones follow the parent.
        if (!c->ParentFont()) c->Font()->SetSize(scale(c->Font()->Size()));
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->ScaleBy(m, d);
    }
    // The own font is scaled if it is not inherited or there is no parent to inherit from.
    if (!ParentFont() || !Parent()) Font()->SetSize(scale(Font()->Size()));
}

void TWinControl::FlipChildren(bool allLevels) {
    const int w = ClientWidth();
    DisableAlign();
    const auto enableAlign = rtl::onScopeExit([&] { EnableAlign(); });
    for (TControl* c : std::vector<TControl*>(controls_)) {
        if (c->Align() == TAlign::alLeft)
            c->SetAlign(TAlign::alRight);
        else if (c->Align() == TAlign::alRight)
            c->SetAlign(TAlign::alLeft);
        else if (c->Align() == TAlign::alNone)
            c->SetBounds(w - c->Left() - c->Width(), c->Top(), c->Width(), c->Height());
        if (allLevels)
            if (auto* inner = dynamic_cast<TWinControl*>(c)) inner->FlipChildren(true);
    }
}

// --- alignment -------------------------------------------------------------------

void TWinControl::DisableAlign() {
    ++alignLevel_;
}

void TWinControl::EnableAlign() {
    // Extra EnableAlign calls are ignored; the last matching call runs any deferred alignment.
    if (alignLevel_ == 0) return;
    if (--alignLevel_ == 0 && alignPending_) AlignControls(nullptr);
}

TRect TWinControl::ClientRect() const {
    // Border plus frame come off each side: Width 100, border 2 and frame 1 give 94; sizes never
    // go negative.
    const int b = borderWidth_ + frameExtent();
    return Rect(0, 0, std::max(0, Width() - 2 * b), std::max(0, Height() - 2 * b));
}

TRect TWinControl::AdjustClientRect(TRect r) const {
    r.Left += padding_->Left();
    r.Top += padding_->Top();
    r.Right -= padding_->Right();
    r.Bottom -= padding_->Bottom();
    // Padding larger than the rect collapses it to zero size at its left or top.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TWinControl::SetBorderWidth(int w) {
    if (w < 0) w = 0;
    if (w == borderWidth_) return;
    borderWidth_ = w;
    Realign();
}

void TWinControl::AlignControls(TControl* initiator) {
    if (ComponentState().has(rtl::TComponentStateE::csDestroying)) return;
    // Requests while disabled or during a pass are recorded and run later by EnableAlign or the
    // pass loop.
    if (alignLevel_ > 0 || aligning_) {
        alignPending_ = true;
        return;
    }
    aligning_ = true;
    SetControlState(TControlState(ControlState()).include(TControlStateE::csAligning));
    try {
        // Passes repeat until nothing moves and no new request arrives, at most kMaxAlignPasses;
        // only the first pass knows the initiator.
        for (int pass = 0; pass < kMaxAlignPasses; ++pass) {
            alignPending_ = false;
            bool moved = false;
            alignPass(pass == 0 ? initiator : nullptr, moved);
            if (!moved && !alignPending_) break;
        }
    } catch (...) {
        aligning_ = false;
        SetControlState(TControlState(ControlState()).exclude(TControlStateE::csAligning));
        throw;
    }
    aligning_ = false;
    alignPending_ = false;
    SetControlState(TControlState(ControlState()).exclude(TControlStateE::csAligning));
    // A container that sizes itself to its children does so now.
    if (!controls_.empty()) AdjustSize();
}

void TWinControl::alignPass(TControl* initiator, bool& moved) {
    if (controls_.empty()) return;
    // Children and their specs are snapshotted so handlers run by moves cannot shift indexes.
    const std::vector<TControl*> children = controls_;
    std::vector<AlignSpec> specs;
    specs.reserve(children.size());
    int initiatorIndex = -1;
    for (std::size_t i = 0; i < children.size(); ++i) {
        TControl* c = children[i];
        if (c == initiator) initiatorIndex = static_cast<int>(i);
        AlignSpec s;
        s.align = c->align_;
        s.anchors = c->anchors_;
        s.bounds = c->BoundsRect();
        s.visible = c->Visible();
        s.withMargins = c->alignWithMargins_;
        s.marginLeft = c->margins_->Left();
        s.marginTop = c->margins_->Top();
        s.marginRight = c->margins_->Right();
        s.marginBottom = c->margins_->Bottom();
        s.minWidth = c->constraints_->MinWidth();
        s.maxWidth = c->constraints_->MaxWidth();
        s.minHeight = c->constraints_->MinHeight();
        s.maxHeight = c->constraints_->MaxHeight();
        s.anchorBounds = c->anchorBounds_;
        s.anchorParentSize = c->anchorParentSize_;
        specs.push_back(s);
    }
    const TRect client = ClientRect();
    const std::vector<TRect> result = computeAlignment(
        AdjustClientRect(client), TSize{client.Width(), client.Height()}, specs, initiatorIndex);
    rtl::TWeak<rtl::TObject> self(this);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Unchanged children are not touched.
        if (result[i] == specs[i].bounds) continue;
        TControl* c = children[i];
        // A handler run by an earlier move may have taken the child away.
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        moved = true;
        c->setBoundsByAlign(result[i]);
        // A moved child's handler may have freed this control.
        if (!self.get()) return;
    }
}

bool TWinControl::CanAutoSize(int& width, int& height) {
    int right = 0, bottom = 0;
    bool any = false;
    for (TControl* c : controls_) {
        if (!c->Visible()) continue;
        any = true;
        const TRect r = c->marginedBounds();
        right = std::max(right, r.Right);
        bottom = std::max(bottom, r.Bottom);
    }
    if (!any) return false;
    const TRect client = ClientRect();
    const TRect inner = AdjustClientRect(client);
    // Children reaching right 150, padding right 4 and a 6-pixel border-and-frame difference give
    // width 160.
    width = right + (client.Right - inner.Right) + (Width() - client.Width());
    height = bottom + (client.Bottom - inner.Bottom) + (Height() - client.Height());
    return true;
}

void TWinControl::BoundsChanged(bool sizeChanged) {
    TControl::BoundsChanged(sizeChanged);
    // Only size changes can move aligned children.
    if (sizeChanged) AlignControls(nullptr);
}

// --- window handle -----------------------------------------------------------------

rtl::Handle TWinControl::Handle() {
    // Creation is lazy: a parent makes its own handle, which creates its children's widgets; a
    // parentless control uses its host window, else CreateWindowHandle.
    if (!widgetExists()) {
        if (Parent())
            Parent()->HandleNeeded();
        else if (parentWindow_)
            updateWidgetPresence();
        else
            CreateWindowHandle();
    }
    // Still no widget means no window to live in; this throws.
    if (!widgetExists())
        throw rtl::EInvalidOperation(
            QStringLiteral("Control '%1' has no parent window").arg(Name()));
    return handle_;
}

void TWinControl::CreateWindowHandle() {}

TWinControl* TWinControl::FindControl(rtl::Handle handle) {
    // Window entries point at objects: other layers' windows are not controls.
    void* target = rtl::HandleTable::global().lookup(handle, rtl::HandleKind::Window);
    // Only entries of window kind are taken, and the cast yields null for objects that are not
    // windowed controls.
    return target ? dynamic_cast<TWinControl*>(static_cast<rtl::TObject*>(target)) : nullptr;
}

void TWinControl::SetParentWindow(rtl::Handle window) {
    if (window == parentWindow_) return;
    parentWindow_ = window;
    // The host window only matters for a control without a parent.
    if (!Parent()) updateWidgetPresence();
}

QWidget* TWinControl::childContainer() const {
    QWidget* w = widget();
    return w ? backend().container(*w) : nullptr;
}

void TWinControl::updateWidgetPresence() {
    if (!Parent() && parentWindow_) {
        TWinControl* host = FindControl(parentWindow_);
        QWidget* container = host ? host->childContainer() : nullptr;
        if (container) {
            // A widget under another container is destroyed and remade under the host's.
            if (widget() && widget()->parentWidget() != container) DestroyWidget();
            if (!widget()) CreateWidget(container);
            return;
        }
    }
    TControl::updateWidgetPresence();
}

void TWinControl::CreateWidget(QWidget* parentWidget) {
    if (widgetExists()) return;
    TControl::CreateWidget(parentWidget);
    // The handle is registered only after the widget exists, and DestroyWidget removes it.
    handle_ =
        rtl::HandleTable::global().add(rtl::HandleKind::Window, static_cast<rtl::TObject*>(this));
    // Sent and posted messages reach Perform through the exception boundary.
    win::setMessageHandler(handle_, [this](std::uint32_t msg, std::intptr_t wp, std::intptr_t lp) {
        std::intptr_t result = 0;
        guarded(this, [&] {
            // wp and lp are narrowed to 32 bits for Perform.
            result = Perform(msg, static_cast<std::int32_t>(wp), static_cast<std::int32_t>(lp));
        });
        return result;
    });
    // Children create their widgets now that their container exists.
    for (TControl* c : std::vector<TControl*>(controls_))
        c->updateWidgetPresence();
    tabOrderChanged();
}

void TWinControl::DestroyWidget() {
    // Children's widgets go first; clearing the handler and table entry leaves nothing answering
    // the old handle.
    for (TControl* c : controls_)
        c->DestroyWidget();
    if (handle_) {
        win::setMessageHandler(handle_, {});
        rtl::HandleTable::global().remove(handle_, rtl::HandleKind::Window);
        handle_ = rtl::kNoHandle;
    }
    TControl::DestroyWidget();
}

bool TWinControl::Showing() const {
    if (!Visible()) return false;
    if (Parent()) return Parent()->Showing();
    if (parentWindow_)
        if (TWinControl* host = FindControl(parentWindow_)) return host->Showing();
    // A control with neither parent nor host window counts as not showing.
    return false;
}

void TWinControl::VisibleChanged() {
    TControl::VisibleChanged();
}

// --- focus and tab order -------------------------------------------------------------

bool TWinControl::CanFocus() const {
    TCustomForm* form = parentForm(false);
    if (!form) return Showing() && Enabled();
    // Inside a form, every control up to (not including) the form must be visible and enabled.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    QWidget* w = widget();
    if (!w) return false;
    if (w->hasFocus()) return true;
    QWidget* focus = QApplication::focusWidget();
    // Focus on an inner widget counts only if that widget maps back to this control, not to a
    // child control.
    return focus && w->isAncestorOf(focus) && EventBridge::controlOf(focus) == this;
}

void TWinControl::SetFocus() {
    if (TCustomForm* form = parentForm(false); form && form != this) {
        // Focus goes through the form so it records its active control.
        form->FocusControl(this);
        return;
    }
    if (!CanFocus())
        throw rtl::EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    if (QWidget* w = widget()) w->setFocus(Qt::OtherFocusReason);
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    const auto it = std::find(list.begin(), list.end(), this);
    // -1 when there is no parent or this is missing from its tab list.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped into the list: with two siblings left, order 10 becomes 2, last.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
    tabOrderChanged();
}

void TWinControl::SetTabStop(bool v) {
    if (v == tabStop_) return;
    tabStop_ = v;
    pushAspect(kAspectFocusPolicy);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : tabList_) {
        list.push_back(c);
        // Depth first: each child is followed by its own descendants.
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)] == current) start = i;
    // If current is absent, the first step lands on index 0 going forward or the last going back.
    if (start < 0) start = goForward ? n - 1 : 0;
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        // Stops after a full circle back to current.
        if (c == current) break;
        if (c->focusable() && c->CanFocus() && (!checkTabStop || c->TabStop()) &&
            (!checkParent || c->Parent() == this))
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    // Without the tab-stop check, only direct children are candidates.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::tabOrderChanged() {
    // The widgets' tab chain follows the window's tab order, depth first.
    TWinControl* top = this;
    // The chain is rebuilt for the whole window from its topmost control.
    while (top->Parent())
        top = top->Parent();
    if (!top->widgetExists()) return;
    std::vector<TWinControl*> list;
    top->GetTabOrderList(list);
    QWidget* previous = nullptr;
    for (TWinControl* c : list) {
        QWidget* w = c->widget();
        if (!w || !c->focusable()) continue;
        // Consecutive focusable widgets are linked in tab order.
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// --- keys and focus events -------------------------------------------------------------

bool TWinControl::dispatchKeyDown(std::uint16_t& key, TShiftState shift) {
    rtl::TWeak<rtl::TObject> self(this);
    // Shortcuts come first: the pop-up menus of the control and its
    // parents, then the form's menu and action lists.
    const TShortCut sc = ShortCut(key, shift);
    // Shift, Ctrl or Alt pressed alone is never a shortcut.
    if (sc != 0 && key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) {
        for (TControl* c = this; c; c = c->Parent())
            if (TPopupMenu* menu = c->PopupMenu(); menu && menu->IsShortCut(sc)) {
                key = 0;
                return false;
            }
        if (TCustomForm* top = parentForm(true); top && top->IsShortCut(key, shift)) {
            key = 0;
            return false;
        }
        // A shortcut handler may have freed the control.
        if (!self.get()) return false;
    }
    TCustomForm* form = parentForm(false);
    // With KeyPreview the form sees the key first; zeroing it stops delivery here.
    if (form && form != this && form->KeyPreview()) {
        static_cast<TWinControl*>(form)->KeyDown(key, shift);
        if (key == 0 || !self.get()) return false;
    }
    KeyDown(key, shift);
    // True while the key survives for default processing.
    return key != 0;
}

bool TWinControl::dispatchDialogChar(QChar key) {
    TCustomForm* top = parentForm(true);
    // Mnemonic characters go to the outermost form.
    return top && top->dialogChar(key);
}

bool TWinControl::dispatchKeyPress(QChar& key) {
    rtl::TWeak<rtl::TObject> self(this);
    TCustomForm* form = parentForm(false);
    if (form && form != this && form->KeyPreview()) {
        static_cast<TWinControl*>(form)->KeyPress(key);
        if (key.isNull() || !self.get()) return false;
    }
    KeyPress(key);
    return !key.isNull();
}

bool TWinControl::dispatchKeyUp(std::uint16_t& key, TShiftState shift) {
    rtl::TWeak<rtl::TObject> self(this);
    TCustomForm* form = parentForm(false);
    if (form && form != this && form->KeyPreview()) {
        static_cast<TWinControl*>(form)->KeyUp(key, shift);
        if (key == 0 || !self.get()) return false;
    }
    KeyUp(key, shift);
    return key != 0;
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) {
    if (onKeyDown_) onKeyDown_(this, key, shift);
}

void TWinControl::KeyPress(QChar& key) {
    if (onKeyPress_) onKeyPress_(this, key);
}

void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift) {
    if (onKeyUp_) onKeyUp_(this, key, shift);
}

void TWinControl::DoEnter() {
    if (onEnter_) onEnter_(this);
}

void TWinControl::DoExit() {
    if (onExit_) onExit_(this);
}

// --- inheritance of font, colour and hints ---------------------------------------------------

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : std::vector<TControl*>(controls_))
        c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    // An existing brush follows the colour; the children re-inherit next.
    if (brush_) brush_->SetColor(Color());
    for (TControl* c : std::vector<TControl*>(controls_))
        c->ParentColorChanged();
}

void TWinControl::ParentFontChanged() {
    TControl::ParentFontChanged();
}

void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
}

void TWinControl::ParentShowHintChanged() {
    TControl::ParentShowHintChanged();
}

void TWinControl::ShowHintChanged() {
    TControl::ShowHintChanged();
    for (TControl* c : std::vector<TControl*>(controls_))
        c->ParentShowHintChanged();
}

// --- painting ------------------------------------------------------------------------------

TBrush* TWinControl::Brush() {
    // Created on first use with the current colour.
    if (!brush_) {
        brush_ = std::make_unique<TBrush>();
        brush_->SetColor(Color());
    }
    return brush_.get();
}

void TWinControl::PaintToLow(rtl::Handle dc, int x, int y) {
    // The device context handle must name a canvas in the handle table, else this throws.
    auto* canvas = static_cast<TCanvas*>(
        rtl::HandleTable::global().lookup(dc, rtl::HandleKind::DeviceContext));
    if (!canvas)
        throw rtl::EInvalidOperation(
            QStringLiteral("Invalid device context handle %1").arg(static_cast<std::int32_t>(dc)));
    PaintTo(canvas, x, y);
}

void TWinControl::CreateParented(rtl::Handle parentWindow) {
    // kNoHandle is allowed and detaches; any other handle must name a windowed control.
    if (parentWindow != rtl::kNoHandle && !FindControl(parentWindow))
        throw rtl::EInvalidOperation(QStringLiteral("Invalid window handle %1")
                                         .arg(static_cast<std::int32_t>(parentWindow)));
    SetParentWindow(parentWindow);
}

bool TWinControl::MouseInClient() const {
    QWidget* w = widget();
    // No widget or a hidden one means the pointer is not in the client.
    if (!w || !w->isVisible()) return false;
    const QPoint p = w->mapFromGlobal(QCursor::pos());
    return w->rect().contains(p);
}

void TWinControl::PaintTo(TCanvas* canvas, int x, int y) {
    if (!canvas) return;
    QWidget* w = widget();
    if (!w) return;
    if (QPainter* p = canvas->painter()) {
        // A hidden window is laid out before it is rendered.
        w->ensurePolished();
        w->render(p, QPoint(x, y), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
        // Tells the canvas its content changed.
        canvas->Changed();
    }
}

} // namespace vcl
