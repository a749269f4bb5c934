/*
 * Implements a top-level form. The constructor registers it with Screen, and AfterConstruction and
 * BeforeDestruction fire OnCreate and OnDestroy around its life. SetVisible drives showWindow and
 * hideWindow. These make the widget on demand, size and place it on its first show, fire OnShow or
 * OnHide, and hand the widget to a FormBackend to show, activate or make modal. ShowModal pumps
 * messages until modalResult_ survives closeModal's OnCloseQuery/OnClose round. Focus moves update
 * activeControl_ and focusedControl_ and fire OnExit/OnEnter along the path between them, and
 * after each callout a TWeak check stops work if a handler freed the form.
 */
#include "platform/vcl/customform.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/controlcanvas.h"
#include "platform/vcl/controlwidget.h"
#include "platform/vcl/customactionlist.h"
#include "platform/vcl/dragmanager.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/formbackend.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/monitor.h"
#include "platform/vcl/mouse.h"
#include "platform/vcl/nestedloop.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/shortcuts.h"
#include "platform/win/gui.h"
#include "platform/win/messages.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QTimer>

namespace vcl {

namespace {
// Shared by SetActiveControl and SetFocus when the target cannot take the focus.
const QString kCannotFocus = QStringLiteral("Cannot focus a disabled or invisible window");

// Wakes the current thread's event dispatcher so that a processEvents call blocked in
// WaitForMoreEvents returns and ShowModal sees a new ModalResult; does nothing when the thread has
// no dispatcher.
void wakeLoop() {
    if (auto* d = QAbstractEventDispatcher::instance(QThread::currentThread())) d->wakeUp();
}
} // namespace

TCustomForm::TCustomForm(rtl::TComponent* owner) : TScrollingWinControl(owner) {
    // fsCreating is set only for the constructor's body and cleared at its end.
    formState_.include(TFormStateE::fsCreating);
    // Calls TControl::SetVisible directly, bypassing this class's override, so no showWindow or
    // widget work happens during construction.
    TControl::SetVisible(false);
    SetAutoScroll(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    SetControlStyle(TControlStyle(ControlStyle()).include(TControlStyleE::csAcceptsControls));
    // Screen and Application may be null, so each use of them here and below is checked first.
    if (Screen) Screen->AddForm(this);
    formState_.exclude(TFormStateE::fsCreating);
}

TCustomForm::~TCustomForm() {
    if (Screen) Screen->RemoveForm(this);
    if (Application) Application->ControlDestroyed(this);
}

// created_ makes OnCreate fire at most once, even if AfterConstruction is called again.
void TCustomForm::AfterConstruction() {
    if (created_) return;
    created_ = true;
    DoCreate();
}

// Order: OnHide runs first (only if visible), then the form leaves Screen's list, then OnDestroy,
// then the base teardown.
void TCustomForm::BeforeDestruction() {
    // Hidden (OnHide) and told (OnDestroy) while everything still exists.
    if (Visible()) guarded(this, [this] { Hide(); });
    if (Screen) Screen->RemoveForm(this);
    guarded(this, [this] { DoDestroy(); });
    TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
    if (onCreate_) onCreate_(this);
}

void TCustomForm::DoDestroy() {
    if (onDestroy_) onDestroy_(this);
}

void TCustomForm::DoShow() {
    if (onShow_) onShow_(this);
}

void TCustomForm::DoHide() {
    if (onHide_) onHide_(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (onClose_) onClose_(this, action);
}

void TCustomForm::Activate() {
    if (onActivate_) onActivate_(this);
}

void TCustomForm::Deactivate() {
    if (onDeactivate_) onDeactivate_(this);
}

// --- showing and hiding -------------------------------------------------------------

bool TCustomForm::Showing() const {
    // An embedded form follows the base rule; a top-level one counts as showing only when visible
    // and its widget exists and is actually shown.
    if (Parent()) return TScrollingWinControl::Showing();
    QWidget* w = widget();
    return Visible() && w && widgetops::isShown(*w);
}

void TCustomForm::SetVisible(bool v) {
    // Runs showWindow/hideWindow only on a real transition.
    if (v == Visible()) return;
    // The flag is stored before showWindow, which rechecks Visible() after OnShow and shows
    // nothing if a handler hid the form again.
    TControl::SetVisible(v);
    if (v) {
        formState_.include(TFormStateE::fsVisible);
        showWindow();
    } else {
        formState_.exclude(TFormStateE::fsVisible);
        hideWindow();
    }
}

void TCustomForm::updateWidgetPresence() {
    // Only an embedded form uses the base widget logic; a top-level form never creates its widget
    // here.
    if (Parent()) {
        TScrollingWinControl::updateWidgetPresence();
        return;
    }
    // A window of its own, made when it is needed (shown, or its handle
    // asked for); a form that leaves its parent loses the child widget.
    if (widget() && widgetops::hasParentWidget(*widget())) DestroyWidget();
}

void TCustomForm::CreateWindowHandle() {
    // Only a top-level form without a widget creates one, with no parent widget; for an embedded
    // form this does nothing.
    if (!Parent() && !widgetExists()) CreateWidget(nullptr);
}

void TCustomForm::showWindow() {
    // self turns null if an OnShow handler frees the form, and every step after a callout checks
    // it.
    rtl::TWeak<TCustomForm> self(this);
    HandleNeeded();
    // positioned_ runs fitTitle and applyPosition only on the first show of a top-level form, so
    // later shows keep wherever the window was moved.
    if (!Parent() && !positioned_) {
        positioned_ = true;
        fitTitle();
        applyPosition();
    }
    // fsShowing lasts for OnShow only, and ShowModal refuses to start while it is set; if OnShow
    // throws, it is cleared (if the form still exists) and the exception propagates.
    formState_.include(TFormStateE::fsShowing);
    try {
        DoShow();
    } catch (...) {
        if (self.get()) formState_.exclude(TFormStateE::fsShowing);
        throw;
    }
    if (!self.get()) return;
    formState_.exclude(TFormStateE::fsShowing);
    QWidget* w = widget();
    if (!w || !Visible()) return;
    const FormBackend* b = FormBackend::of(*this);
    // An embedded form, or one without a backend, just shows its widget; otherwise the backend
    // applies windowState_, the geometry is re-read now that the frame can be known, and the
    // window is activated and reported to Screen.
    if (Parent() || !b) {
        widgetops::show(*w);
    } else {
        b->showWindow(*w, windowState_);
        widgetGeometryChanged();
        b->activate(*w);
        if (Screen) Screen->formActivated(this);
    }
    if (!self.get()) return;
    // The focus goes to ActiveControl if it can take it, otherwise to the first focusable control;
    // with neither, nothing is focused.
    TWinControl* focus = activeControl_;
    if (!focus || !focus->CanFocus()) focus = firstFocusable();
    if (focus && focus->widget()) widgetops::setFocus(*focus->widget(), true);
}

void TCustomForm::hideWindow() {
    rtl::TWeak<TCustomForm> self(this);
    // OnHide fires before the widget is hidden; a handler that frees the form ends the work here.
    DoHide();
    if (!self.get()) return;
    if (QWidget* w = widget()) widgetops::hide(*w);
    if (Screen) Screen->formHidden(this);
}

TWinControl* TCustomForm::firstFocusable() const {
    return FindNextControl(nullptr, true, true, false);
}

void TCustomForm::fitTitle() {
    // A borderless form or an empty caption has no title bar to fit.
    if (borderStyle_ == TBorderStyle::bsNone || Caption().isEmpty()) return;
    // The window manager's title bar is as wide as the client area; a few
    // pixels to spare for the border the form keeps inside it.
    const int need = win::titleBarWidth(Caption()) + 2 * BorderWidth() + 8;
    // Only widens. Example: a title width of 200 and BorderWidth 4 give need = 200 + 8 + 8 = 216,
    // so a client width of 180 becomes 216 and one of 250 stays.
    if (ClientWidth() < need) SetClientWidth(need);
}

void TCustomForm::applyPosition() {
    TRect area = Rect(0, 0, 0, 0);
    const TCustomForm* around = nullptr;
    // position_ picks the rectangle to centre in; every position not listed (poDesigned, the
    // poDefault values) leaves the bounds untouched.
    switch (position_) {
    case TPosition::poScreenCenter:
        if (Screen) area = Rect(0, 0, Screen->Width(), Screen->Height());
        break;
    case TPosition::poDesktopCenter:
        if (Screen) area = Screen->DesktopRect();
        break;
    case TPosition::poOwnerFormCenter:
        // An owner that is not a form yields nullptr and falls through to the main form; a form
        // never centres on itself, and with no form to centre on it uses the whole screen.
        around = dynamic_cast<const TCustomForm*>(Owner());
        [[fallthrough]];
    case TPosition::poMainFormCenter:
        if (!around && Application) around = Application->mainCustomForm();
        if (around == this) around = nullptr;
        if (around)
            area = around->BoundsRect();
        else if (Screen)
            area = Rect(0, 0, Screen->Width(), Screen->Height());
        break;
    default:
        return;
    }
    // With no Screen the area stays empty and the bounds are left alone.
    if (area.IsEmpty()) return;
    // Example: a 1920x1080 area and a 320x240 form give x = (1920 - 320) / 2 = 800 and y = (1080 -
    // 240) / 2 = 420.
    int x = area.Left + (area.Width() - Width()) / 2;
    int y = area.Top + (area.Height() - Height()) / 2;
    // Clamped only to the desktop's left and top edges, so a form larger than the area starts at
    // those edges; the right and bottom are not clamped.
    if (Screen) {
        const TRect desk = Screen->DesktopRect();
        if (x < desk.Left) x = desk.Left;
        if (y < desk.Top) y = desk.Top;
    }
    SetBounds(x, y, Width(), Height());
}

int TCustomForm::ShowModal() {
    // Refuses a form that is visible, disabled, already modal, or still inside its OnShow.
    if (Visible() || !Enabled() || formState_.has(TFormStateE::fsModal) ||
        formState_.has(TFormStateE::fsShowing))
        throw rtl::EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    rtl::TWeak<TCustomForm> self(this);
    formState_.include(TFormStateE::fsModal);
    // Reset before showing so that a result left from an earlier run cannot end the new loop at
    // once.
    modalResult_ = mrNone;
    if (Application) Application->modalStarted();
    HandleNeeded();
    // Only for a top-level form with a backend. The owner is tried in order: PopupParent, the
    // active form, then the main form, skipping the form itself each time; turning modality off
    // passes no owner.
    const auto modality = [this](bool modal) {
        const FormBackend* b = FormBackend::of(*this);
        if (!b || Parent()) return;
        // The dialog stays above the window it was opened from.
        TCustomForm* owner = nullptr;
        if (modal) {
            owner = PopupParent();
            if (!owner && Screen) owner = Screen->ActiveCustomForm();
            if (owner == this) owner = nullptr;
            if (!owner && Application) owner = Application->mainCustomForm();
            if (owner == this) owner = nullptr;
        }
        b->setModal(*widget(), modal, owner ? owner->widget() : nullptr);
    };
    modality(true);
    TModalResult result = mrCancel;
    NestedLoop loop;
    try {
        Show();
        // One message per pass. A freed form ends the loop; a terminating application forces
        // mrCancel; a non-zero result goes through closeModal, which may reset it to mrNone, and
        // the loop ends only on a result that survives.
        while (self.get()) {
            if (Application) {
                Application->HandleMessage();
                if (!self.get()) break;
                if (Application->Terminated()) modalResult_ = mrCancel;
            } else {
                // With no Application this blocks until events arrive; SetModalResult's wakeLoop
                // makes it return.
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                if (!self.get()) break;
            }
            if (modalResult_ != mrNone) closeModal();
            if (!self.get()) break;
            result = modalResult_;
            if (result != mrNone) break;
        }
    } catch (...) {
        if (self.get()) {
            formState_.exclude(TFormStateE::fsModal);
            modality(false);
            Hide();
        }
        if (Application) Application->modalEnded();
        throw;
    }
    if (self.get()) {
        Hide();
        formState_.exclude(TFormStateE::fsModal);
        modality(false);
    } else {
        result = mrCancel; // freed while it was shown
    }
    // modalEnded is called once on every exit path, matching the modalStarted above.
    if (Application) Application->modalEnded();
    return result;
}

// A refusing OnCloseQuery or an OnClose choosing caNone resets modalResult_ to mrNone so the loop
// continues. caHide and caMinimize keep the result, and the form is hidden by ShowModal. caFree
// also queues Release.
void TCustomForm::closeModal() {
    rtl::TWeak<TCustomForm> self(this);
    TCloseAction action = TCloseAction::caNone;
    if (CloseQuery()) {
        if (!self.get()) return;
        action = TCloseAction::caHide;
        DoClose(action);
        if (!self.get()) return;
    }
    if (!self.get()) return;
    switch (action) {
    case TCloseAction::caNone:
        modalResult_ = mrNone;
        break;
    case TCloseAction::caFree:
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::SetModalResult(TModalResult r) {
    modalResult_ = r;
    // Wakes the loop only for a modal form getting a non-zero result.
    if (r != mrNone && formState_.has(TFormStateE::fsModal)) wakeLoop();
}

bool TCustomForm::CloseQuery() {
    // Starts as true; the handler may set it to false to refuse.
    bool canClose = true;
    if (onCloseQuery_) onCloseQuery_(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    // A modal form only gets mrCancel here; the loop's closeModal then runs OnCloseQuery and
    // OnClose.
    if (formState_.has(TFormStateE::fsModal)) {
        SetModalResult(mrCancel);
        return;
    }
    rtl::TWeak<TCustomForm> self(this);
    if (!CloseQuery() || !self.get()) return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (!self.get() || action == TCloseAction::caNone) return;
    // For the main form, any action other than caNone terminates the application instead of
    // hiding, minimising or freeing it.
    if (Application && Application->mainCustomForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caHide:
        Hide();
        break;
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        break;
    case TCloseAction::caFree:
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::Release() {
    // With no QCoreApplication the form is freed at once. Otherwise Free is queued on the
    // application object through a weak reference, so a form already gone by then is skipped and
    // the handler that called Release can return first.
    if (!QCoreApplication::instance()) {
        Free();
        return;
    }
    rtl::TWeak<TCustomForm> self(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
            if (TCustomForm* f = self.get()) guarded(f, [f] { f->Free(); });
        },
        Qt::QueuedConnection);
}

// --- window ---------------------------------------------------------------------------

void TCustomForm::SetBorderStyle(TFormBorderStyle s) {
    // Each setter skips unchanged values; pushAspect names which part of the window the backend
    // must refresh.
    if (s == borderStyle_) return;
    borderStyle_ = s;
    pushAspect(FormBackend::kAspectWindowFlags);
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
    if (icons == borderIcons_) return;
    borderIcons_ = icons;
    pushAspect(FormBackend::kAspectWindowFlags);
}

void TCustomForm::SetFormStyle(TFormStyle s) {
    if (s == formStyle_) return;
    formStyle_ = s;
    pushAspect(FormBackend::kAspectWindowFlags);
}

void TCustomForm::SetWindowState(TWindowState s) {
    if (s == windowState_) return;
    windowState_ = s;
    // Forwarded only for a top-level form with a backend; otherwise only stored.
    if (const FormBackend* b = FormBackend::of(*this); b && !Parent())
        b->setWindowState(*widget(), s);
}

TRect TCustomForm::RestoredBounds() const {
    const FormBackend* b = FormBackend::of(*this);
    // While minimised or maximised, the backend's normal geometry is widened by the frame margins.
    // Example: g = (100,100,500,400) and frame (4,30,4,4) give (96,70,504,404). Failing that,
    // restored_ is used, then the current bounds.
    if (b && windowState_ != TWindowState::wsNormal) {
        const TRect g = b->normalGeometry(*widget());
        if (!g.IsEmpty())
            return Rect(g.Left - frame_.Left, g.Top - frame_.Top, g.Right + frame_.Right,
                        g.Bottom + frame_.Bottom);
    }
    if (windowState_ != TWindowState::wsNormal && !restored_.IsEmpty()) return restored_;
    return BoundsRect();
}

TMonitor* TCustomForm::Monitor() const {
    // Nearest monitor to the bounds; nullptr without a Screen.
    return Screen ? Screen->MonitorFromRect(BoundsRect(), TMonitorDefaultTo::mdNearest) : nullptr;
}

void TCustomForm::MakeFullyVisible(TMonitor* monitor) {
    if (!monitor) monitor = Monitor();
    if (!monitor) return;
    const TRect wa = monitor->WorkareaRect();
    int x = Left(), y = Top();
    // Right and bottom are fixed first, then left and top, so a form larger than the work area
    // sits at its top-left. Example: a work area right of 1920, Left 1800 and Width 320 give x =
    // 1600.
    if (x + Width() > wa.Right) x = wa.Right - Width();
    if (y + Height() > wa.Bottom) y = wa.Bottom - Height();
    if (x < wa.Left) x = wa.Left;
    if (y < wa.Top) y = wa.Top;
    SetBounds(x, y, Width(), Height());
}

TIcon* TCustomForm::Icon() {
    // Created on first use; any change to the icon calls pushAspect so the window's icon follows.
    if (!icon_) {
        icon_ = std::make_unique<TIcon>();
        icon_->setOwnerNotify([this] { pushAspect(FormBackend::kAspectIcon); });
    }
    return icon_.get();
}

void TCustomForm::SetIcon(TIcon* icon) {
    Icon()->Assign(icon);
}

void TCustomForm::SetAlphaBlend(bool v) {
    if (v == alphaBlend_) return;
    alphaBlend_ = v;
    pushAspect(FormBackend::kAspectOpacity);
}

void TCustomForm::SetAlphaBlendValue(std::uint8_t v) {
    if (v == alphaBlendValue_) return;
    alphaBlendValue_ = v;
    pushAspect(FormBackend::kAspectOpacity);
}

TCustomForm* TCustomForm::PopupParent() const {
    // popupParent_ is set only through SetPopupParent, which takes a TCustomForm*.
    return static_cast<TCustomForm*>(popupParent_);
}

void TCustomForm::SetPopupParent(TCustomForm* form) {
    if (form == popupParent_) return;
    // The free notification lets Notification clear the pointer if that form is freed. Setting a
    // parent switches popupMode_ to pmExplicit; clearing it leaves the mode as it is.
    if (popupParent_) popupParent_->RemoveFreeNotification(this);
    popupParent_ = form;
    if (form) {
        form->FreeNotification(this);
        popupMode_ = TPopupMode::pmExplicit;
    }
}

TMainMenu* TCustomForm::Menu() const {
    return static_cast<TMainMenu*>(menu_);
}

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu == menu_) return;
    if (menu_) menu_->RemoveFreeNotification(this);
    menu_ = menu;
    if (menu) menu->FreeNotification(this);
    // The menu bar's height takes space from the client area, so the layout is realigned.
    menuChanged();
}

void TCustomForm::menuChanged() {
    pushAspect(FormBackend::kAspectMenu);
    Realign();
}

int TCustomForm::menuBarHeight() const {
    const FormBackend* b = FormBackend::of(*this);
    // 0 without a backend.
    return b ? b->menuBarHeight(*widget()) : 0;
}

void TCustomForm::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TScrollingWinControl::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    if (component == popupParent_) popupParent_ = nullptr;
    if (component == menu_) {
        menu_ = nullptr;
        // menuChanged is skipped while this form itself is being destroyed.
        if (!ComponentState().has(rtl::TComponentStateE::csDestroying)) menuChanged();
    }
}

// --- focus ----------------------------------------------------------------------------

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    // A null control clears the active control. The form itself, a control whose parentForm(false)
    // is another form, or one that cannot focus raises an exception.
    if (control && (control == this || control->parentForm(false) != this || !control->CanFocus()))
        throw rtl::EInvalidOperation(kCannotFocus);
    activeControl_ = control;
    if (control && Showing())
        if (QWidget* w = control->widget()) widgetops::setFocus(*w);
}

void TCustomForm::FocusControl(TWinControl* control) {
    // Also sets the widget's focus when the control was already active, where SetActiveControl
    // returns early.
    SetActiveControl(control);
    if (control && Showing())
        if (QWidget* w = control->widget()) widgetops::setFocus(*w);
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    if (!control) return;
    // When the control is being removed, a focused control inside it passes the focus record to
    // the control's parent; an active control inside it is cleared.
    if (removing && control->ContainsControl(focusedControl_)) focusedControl_ = control->Parent();
    if (control->ContainsControl(activeControl_)) activeControl_ = nullptr;
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
    // Always reports success.
    focusMovedTo(control);
    return true;
}

void TCustomForm::SetFocus() {
    if (!Visible() || !Enabled()) throw rtl::EInvalidOperation(kCannotFocus);
    if (const FormBackend* b = FormBackend::of(*this)) {
        b->activate(*widget());
        // Only a top-level form is reported to Screen as activated.
        if (Screen && !Parent()) Screen->formActivated(this);
    }
}

bool TCustomForm::CanFocus() const {
    return Visible() && Enabled();
}

void TCustomForm::controlRemoving(TControl* control) {
    if (!control) return;
    // Matches the removed control itself, or any control inside it when it is a TWinControl.
    auto contains = [control](TWinControl* c) {
        if (!c) return false;
        if (c == control) return true;
        auto* w = dynamic_cast<TWinControl*>(control);
        return w && w->ContainsControl(c);
    };
    if (contains(activeControl_)) activeControl_ = nullptr;
    if (contains(focusedControl_)) focusedControl_ = nullptr;
}

void TCustomForm::focusMovedTo(TWinControl* control) {
    if (control == focusedControl_) return;
    rtl::TWeak<TCustomForm> self(this);
    // OnExit from the old control up to the container that holds both,
    // OnEnter from there down to the new one, as the platform sends them.
    std::vector<TWinControl*> exits, enters;
    // Example: the focus moves from Edit1 to Edit2, both in Panel1. exits = [Edit1], because
    // Panel1 contains Edit2; enters = [Edit2]; Panel1 gets neither event. Enters are inserted at
    // the front so that the outer containers fire first.
    for (TWinControl* c = focusedControl_; c && c != this; c = c->Parent())
        if (!control || !c->ContainsControl(control)) exits.push_back(c);
    for (TWinControl* c = control; c && c != this; c = c->Parent())
        if (!focusedControl_ || !c->ContainsControl(focusedControl_))
            enters.insert(enters.begin(), c);
    // Updated before any event, so handlers see the new focus; a null control clears
    // focusedControl_ but keeps activeControl_.
    focusedControl_ = control;
    if (control) activeControl_ = control;
    for (TWinControl* c : exits) {
        rtl::TWeak<TWinControl> alive(c);
        guarded(c, [c] { c->DoExit(); });
        if (!self.get()) return;
        (void)alive;
    }
    for (TWinControl* c : enters) {
        rtl::TWeak<TWinControl> alive(c);
        // Skips a control that an earlier OnExit or OnEnter handler freed.
        if (!alive.get()) continue;
        guarded(c, [c] { c->DoEnter(); });
        if (!self.get()) return;
    }
    if (Screen) Screen->activeControlChanged();
}

bool TCustomForm::dialogKey(std::uint16_t key) {
    rtl::TWeak<TCustomForm> self(this);
    // The form's last focused control answers as the focused one only while
    // it holds the focus: in a form embedded in this one another control
    // has it, and Enter there is the default button's, not that of a button
    // focused before.
    if (focusedControl_ && focusedControl_->Visible() && focusedControl_->Enabled() &&
        focusedControl_->Focused() && focusedControl_->dialogKeyResponse(key, true))
        return true;
    // A freed form reports the key as handled so the caller stops using it.
    if (!self.get()) return true;
    std::vector<TWinControl*> list;
    // Then each focusable control, in tab order, is asked with false; the first that answers wins.
    GetTabOrderList(list);
    for (TWinControl* c : list) {
        rtl::TWeak<TWinControl> alive(c);
        if (!alive.get() || !c->CanFocus()) continue;
        if (c->dialogKeyResponse(key, false)) return true;
        if (!self.get()) return true;
    }
    return false;
}

bool TCustomForm::IsShortCut(std::uint16_t key, TShiftState shift) {
    const TShortCut sc = ShortCut(key, shift);
    // A zero shortcut or a bare Shift, Ctrl or Alt key is never a shortcut.
    if (sc == 0 || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
    rtl::TWeak<TCustomForm> self(this);
    if (TMainMenu* menu = Menu(); menu && menu->IsShortCut(sc)) return true;
    if (!self.get()) return true;
    // The form's own action lists are checked in component order; the first match wins.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TCustomActionList*>(Components(i)))
            if (list->IsShortCut(sc)) return true;
    return false;
}

bool TCustomForm::dialogChar(QChar key) {
    std::vector<TControl*> todo;
    // Pushed in reverse, so controls are popped in index order: depth-first, parents before
    // children. An invisible control is skipped together with its children.
    for (int i = ControlCount() - 1; i >= 0; --i)
        todo.push_back(Controls(i));
    while (!todo.empty()) {
        TControl* c = todo.back();
        todo.pop_back();
        if (!c->Visible()) continue;
        if (c->dialogChar(key)) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            for (int i = w->ControlCount() - 1; i >= 0; --i)
                todo.push_back(w->Controls(i));
    }
    return false;
}

// --- actions ---------------------------------------------------------------------------

void TCustomForm::UpdateActions() {
    // The form itself, then the visible top-level menu items (not their submenus), then every
    // visible control depth-first.
    InitiateAction();
    if (TMainMenu* menu = Menu())
        for (int i = 0; i < menu->Items()->Count(); ++i) {
            TMenuItem* item = menu->Items()->Items(i);
            if (item->Visible()) item->InitiateAction();
        }
    std::vector<TControl*> todo;
    for (int i = 0; i < ControlCount(); ++i)
        todo.push_back(Controls(i));
    rtl::TWeak<TCustomForm> self(this);
    while (!todo.empty()) {
        TControl* c = todo.back();
        todo.pop_back();
        if (!c->Visible()) continue;
        rtl::TWeak<TControl> alive(c);
        c->InitiateAction();
        if (!self.get()) return;
        // A control freed by its own update is skipped along with its children; a freed form stops
        // the walk.
        if (!alive.get()) continue;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < w->ControlCount(); ++i)
                todo.push_back(w->Controls(i));
    }
}

// --- painting ----------------------------------------------------------------------------

TCanvas* TCustomForm::Canvas() {
    // Created on first use; PaintWidget sets the font and colour again before each paint, so later
    // changes apply.
    if (!canvas_) {
        canvas_ = std::make_unique<TControlCanvas>(this);
        canvas_->SetFont(Font());
        canvas_->Brush()->SetColor(Color());
    }
    return canvas_.get();
}

void TCustomForm::Paint() {
    if (onPaint_) onPaint_(this);
}

void TCustomForm::PaintWidget(QPainter& painter, const QRect& dirty) {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    c->Brush()->SetColor(Color());
    c->beginPaint(&painter, dirty);
    // endPaint runs even if Paint throws.
    const auto endPaint = rtl::onScopeExit([&] { c->endPaint(); });
    Paint();
}

TBitmap* TCustomForm::GetFormImage() {
    // The caller owns the bitmap, which is sized to the client area; without a widget it is
    // returned unpainted.
    auto* bitmap = new TBitmap();
    const TRect client = ClientRect();
    bitmap->SetSize(client.Width(), client.Height());
    HandleNeeded();
    if (QWidget* w = widget()) {
        QImage img = bitmap->image();
        widgetops::renderInto(*backend().container(*w), img);
        bitmap->setImage(img);
    }
    return bitmap;
}

void TCustomForm::Print() {
    printFormImage(*this);
}

void TCustomForm::RecreateAsPopup(rtl::Handle windowHandle) {
    TCustomForm* parent = nullptr;
    // kNoHandle means no popup parent; the handle of a non-form, or of this form, raises.
    if (windowHandle != rtl::kNoHandle) {
        parent = dynamic_cast<TCustomForm*>(TWinControl::FindControl(windowHandle));
        if (!parent || parent == this)
            throw rtl::EInvalidOperation(QStringLiteral("Invalid window handle %1")
                                             .arg(static_cast<std::int32_t>(windowHandle)));
    }
    SetPopupParent(parent);
    // The widget is remade only if it exists; otherwise the new parent applies when it is first
    // created.
    if (widgetExists()) RecreateWidget();
}

void TCustomForm::SendCancelMode(TControl*) {
    CancelDrag();
    if (Mouse) Mouse->SetCapture(rtl::kNoHandle);
}

TWinControl* TCustomForm::ActiveOleControl() const {
    return static_cast<TWinControl*>(activeOleControl_.get());
}

void TCustomForm::SetActiveOleControl(TWinControl* control) {
    // Weak, so ActiveOleControl returns null once the control is freed.
    activeOleControl_ = rtl::TWeak<rtl::TObject>(control);
}

// --- geometry ------------------------------------------------------------------------------

TRect TCustomForm::ClientRect() const {
    // Embedded forms have no frame. Example: 400x300 bounds, frame (4,30,4,4), BorderWidth 0 and a
    // 20-pixel menu bar give 392x246; each side is clamped at 0.
    const TRect f = Parent() ? TRect{} : frame_;
    const int b = BorderWidth();
    return Rect(0, 0, std::max(0, Width() - f.Left - f.Right - 2 * b),
                std::max(0, Height() - f.Top - f.Bottom - menuBarHeight() - 2 * b));
}

TPoint TCustomForm::ClientOrigin() const {
    // A shown widget gives the real origin; otherwise an embedded form uses the base rule and a
    // top-level one adds the frame and menu bar to its bounds.
    if (QWidget* w = widget(); w && widgetops::isShown(*w))
        return widgetops::globalOrigin(*backend().container(*w));
    if (Parent()) return TScrollingWinControl::ClientOrigin();
    return TPoint{Left() + frame_.Left, Top() + frame_.Top + menuBarHeight()};
}

void TCustomForm::BoundsChanged(bool sizeChanged) {
    TScrollingWinControl::BoundsChanged(sizeChanged);
    // restored_ is taken only in the normal state, so it keeps the normal bounds while minimised
    // or maximised.
    if (windowState_ == TWindowState::wsNormal) restored_ = BoundsRect();
}

void TCustomForm::widgetGeometryChanged() {
    const FormBackend* b = FormBackend::of(*this);
    // Only a top-level form whose widget is shown and that has a backend follows the window
    // system.
    if (!b || Parent() || !widgetops::isShown(*widget())) return;
    const TRect frame = b->frameExtents(*widget());
    if (frame != frame_) {
        // The frame became known (or changed): the window keeps the outer
        // size the form asked for, and the client area follows.
        frame_ = frame;
        if (windowState_ == TWindowState::wsNormal) {
            pushAspect(kAspectBounds);
            Realign();
            return;
        }
    }
    // Otherwise the form's bounds follow the frame rectangle that the backend reports.
    setBoundsFromWidget(b->frameBounds(*widget()));
}

void TCustomForm::widgetStateChanged() {
    // Reads the state back from the backend, with no setWindowState call.
    if (const FormBackend* b = FormBackend::of(*this)) windowState_ = b->windowState(*widget());
}

void TCustomForm::widgetActivated(bool active) {
    if (!Screen) return;
    if (active)
        Screen->formActivated(this);
    else
        Screen->formDeactivated(this);
}

void TCustomForm::setActiveFlag(bool active) {
    // Fires only on a change; fsActivated is set on the first activation and never cleared here.
    if (active == active_) return;
    active_ = active;
    if (active) {
        formState_.include(TFormStateE::fsActivated);
        Activate();
    } else {
        Deactivate();
    }
}

std::int32_t TCustomForm::Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) {
    // WM_CLOSE goes through Close so that OnCloseQuery and OnClose run; it returns 0, and other
    // messages go to the base.
    if (msg == win::WM_CLOSE) {
        Close();
        return 0;
    }
    return TScrollingWinControl::Perform(msg, wParam, lParam);
}

} // namespace vcl
