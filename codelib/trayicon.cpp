/*
 * Implements a tray icon component that sends its image, tip and balloon messages to a pluggable
 * backend, and turns the backend's mouse and balloon reports back into component events. The
 * backend comes from the factory installed with SetTrayBackendFactory, or from the Qt tray backend
 * when none is installed. The component registers itself as the backend's sink, so trayMouse and
 * trayBalloon are its callbacks. Three timers handle delayed click reporting, stepping through an
 * image list, and polling for the pointer leaving the icon. Setters store state and call
 * ModifyIcon, which reaches the backend only while the icon is shown.
 */
#include "codelib/trayicon.h"

#include "platform/vcl/application.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/form.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/win/keyboardstate.h"

#include <QTimer>

namespace codelib {

// trayiconqt.cpp: the QSystemTrayIcon backend and the main window's hook.
std::unique_ptr<TrayBackend> makeQtTrayBackend();
std::unique_ptr<QObject> makeMinimizeHook(TTrayIcon* icon);

namespace {
TrayBackendFactory& installedFactory() {
    // A function-local static holds the one installed factory, shared by every icon constructed
    // afterwards. While it is empty, the Qt backend is used.
    static TrayBackendFactory f;
    return f;
}

// The enter/exit poll of the pointer over the icon.
constexpr int kEnterExitPollMs = 20;
} // namespace

TrayBackendFactory SetTrayBackendFactory(TrayBackendFactory factory) {
    // Swaps in the new factory and hands back the previous one so it can be restored. The
    // constructor reads the factory only once, so icons that already exist keep their backend.
    TrayBackendFactory old = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return old;
}

// Cuts text to at most max UTF-16 units, and a max of zero or less gives an empty string. If the
// last kept unit would be a high surrogate, it is dropped too: with max 3 and a high surrogate as
// the third unit, only two units are returned.
QString CutTrayText(const QString& text, int max) {
    if (max <= 0) return {};
    if (text.size() <= max) return text;
    int n = max;
    // Never leave half a surrogate pair behind.
    if (text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n);
}

TTrayIcon::TTrayIcon(rtl::TComponent* owner)
    : rtl::TComponent(owner), icon_(std::make_unique<vcl::TIcon>()),
      cycleTimer_(std::make_unique<QTimer>()), clickTimer_(std::make_unique<QTimer>()),
      enterExitTimer_(std::make_unique<QTimer>()) {
    const TrayBackendFactory& f = installedFactory();
    // The sink is set right after the backend is made, so the backend's reports reach this object.
    backend_ = f ? f() : makeQtTrayBackend();
    backend_->setSink(this);
    // A change reported by icon_ is pushed to the system icon through ModifyIcon.
    icon_->SetOnChange(rtl::TNotifyEvent([this](rtl::TObject*) { ModifyIcon(); }));
    clickTimer_->setSingleShot(true);
    // Each timer handler runs inside vcl::guarded with this object. The timer is the connection
    // context, so each connection ends with its timer. Only the click timer is single-shot.
    QObject::connect(clickTimer_.get(), &QTimer::timeout, clickTimer_.get(),
                     [this] { vcl::guarded(this, [this] { clickTimerFired(); }); });
    QObject::connect(cycleTimer_.get(), &QTimer::timeout, cycleTimer_.get(),
                     [this] { vcl::guarded(this, [this] { cycleTimerFired(); }); });
    enterExitTimer_->setInterval(kEnterExitPollMs);
    QObject::connect(enterExitTimer_.get(), &QTimer::timeout, enterExitTimer_.get(),
                     [this] { vcl::guarded(this, [this] { enterExitTimerFired(); }); });
    // The hook is made last, once the backend and timers it may trigger already exist.
    hook_ = makeMinimizeHook(this);
}

TTrayIcon::~TTrayIcon() {
    // The hook goes first so it no longer refers to this icon, and the timers stop so no handler
    // runs during teardown. The system icon is removed only if it is shown. Last, the backend and
    // icon_ are detached from this object.
    hook_.reset();
    cycleTimer_->stop();
    clickTimer_->stop();
    enterExitTimer_->stop();
    if (iconVisible_) backend_->remove();
    backend_->setSink(nullptr);
    icon_->SetOnChange({});
}

// --- the icon -----------------------------------------------------------

QString TTrayIcon::CurrentTip() const {
    // Hints switched off, or an empty hint, give an empty tip. Otherwise the tip is the hint cut
    // to kTrayTipLength units.
    return showHint_ && !hint_.isEmpty() ? CutTrayText(hint_, kTrayTipLength) : QString();
}

QImage TTrayIcon::CurrentImage() const {
    return icon_->toImage();
}

bool TTrayIcon::ShowIcon() {
    // iconVisible_ is set before the backend call and stays set even if add() fails, so later
    // ModifyIcon calls still reach the backend.
    iconVisible_ = true;
    return backend_->add(CurrentImage(), CurrentTip());
}

bool TTrayIcon::HideIcon() {
    iconVisible_ = false;
    return backend_->remove();
}

bool TTrayIcon::ModifyIcon() {
    // Returns false without touching the backend while the icon is hidden, so every setter can
    // call this method whatever the visibility.
    if (!iconVisible_) return false;
    return backend_->modify(CurrentImage(), CurrentTip());
}

bool TTrayIcon::ShowBalloonHint(const QString& title, const QString& text, int iconKind,
                                int timeoutSecs) {
    // An open balloon is hidden first. A kind outside bikNone..bikError falls back to bikNone, and
    // the timeout is clamped to 0..255 seconds and sent in milliseconds, so 300 becomes 255000.
    if (balloonShown_) HideBalloonHint();
    const int kind = iconKind >= bikNone && iconKind <= bikError ? iconKind : bikNone;
    const int secs = std::clamp(timeoutSecs, 0, 255);
    const bool ok =
        backend_->showBalloon(CutTrayText(title, kTrayBalloonTitleLength),
                              CutTrayText(text, kTrayBalloonTextLength), kind, secs * 1000);
    // balloonShown_ follows the backend's result. trayBalloon clears it again once the balloon
    // closes.
    balloonShown_ = ok;
    return ok;
}

bool TTrayIcon::HideBalloonHint() {
    backend_->hideBalloon();
    balloonShown_ = false;
    return true;
}

// --- properties ---------------------------------------------------------

void TTrayIcon::SetIconList(vcl::TCustomImageList* list) {
    if (list == iconList_) return;
    // Free notification makes Notification drop iconList_ when the list is destroyed. Any new
    // list, null included, resets the index to 0.
    if (iconList_) iconList_->RemoveFreeNotification(this);
    iconList_ = list;
    if (iconList_) iconList_->FreeNotification(this);
    SetIconIndex(0);
}

void TTrayIcon::SetCycleIcons(bool v) {
    cycleIcons_ = v;
    // Turning cycling on restarts from the first image, with cycleInterval_ as the period.
    if (v) {
        SetIconIndex(0);
        cycleTimer_->start(static_cast<int>(cycleInterval_));
    } else {
        cycleTimer_->stop();
    }
}

void TTrayIcon::SetCycleInterval(unsigned ms) {
    cycleInterval_ = ms;
    // A running timer restarts at once with the new period. A stopped timer only uses it at the
    // next SetCycleIcons(true).
    if (cycleTimer_->isActive()) cycleTimer_->start(static_cast<int>(ms));
}

void TTrayIcon::SetHint(const QString& s) {
    hint_ = s;
    ModifyIcon();
}

void TTrayIcon::SetShowHint(bool v) {
    showHint_ = v;
    ModifyIcon();
}

void TTrayIcon::SetIcon(vcl::TIcon* icon) {
    // A null icon clears the image. Either way, ModifyIcon then sends the current state.
    if (icon)
        icon_->Assign(icon); // its change notification updates the system icon
    else
        icon_->setImage(QImage());
    ModifyIcon();
}

void TTrayIcon::SetIconVisible(bool v) {
    // The backend is called every time, even when visibility does not change.
    if (v)
        ShowIcon();
    else
        HideIcon();
}

void TTrayIcon::SetIconIndex(int v) {
    // With no list, or an empty one, the index is forced to 0 and the image is left as it is.
    // Otherwise the index is clamped to the list, so 7 with three images gives 2.
    if (!iconList_ || iconList_->Count() == 0) {
        iconIndex_ = 0;
        return;
    }
    iconIndex_ = std::clamp(v, 0, iconList_->Count() - 1);
    icon_->setImage(iconList_->image(iconIndex_));
    ModifyIcon();
}

void TTrayIcon::SetPopupMenu(vcl::TPopupMenu* menu) {
    if (menu == popupMenu_) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (popupMenu_) popupMenu_->FreeNotification(this);
}

void TTrayIcon::SetWantEnterExitEvents(bool v) {
    wantEnterExit_ = v;
    // Enter/exit polling runs only while it is wanted. The exit is then found by comparing cursor
    // positions every 20 ms.
    if (v)
        enterExitTimer_->start();
    else
        enterExitTimer_->stop();
}

void TTrayIcon::SetMinimizeToTray(bool v) {
    minimizeToTray_ = v;
}

void TTrayIcon::Loaded() {
    rtl::TComponent::Loaded();
    bool show = true;
    // OnStartup may clear show. The main form is then hidden and the application is told not to
    // show it.
    if (OnStartup) OnStartup(this, show);
    if (!show)
        if (vcl::TForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr) {
            vcl::Application->SetShowMainForm(false);
            main->Hide();
        }
    // The setters run again with their own stored values, so the backend and the timers match
    // state that was set before loading finished.
    SetIconVisible(iconVisible_);
    SetCycleIcons(cycleIcons_);
    SetWantEnterExitEvents(wantEnterExit_);
}

void TTrayIcon::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    // Only removals matter. A removed image list or menu is forgotten, so no pointer to it stays
    // behind, and the index resets.
    if (operation != rtl::TOperation::opRemove) return;
    if (component == iconList_) {
        iconList_ = nullptr;
        iconIndex_ = 0;
    }
    if (component == popupMenu_) popupMenu_ = nullptr;
}

// --- the main window ----------------------------------------------------

void TTrayIcon::HideMainForm() {
    // After the main form is hidden the icon is shown, so the application can still be reached
    // from the tray.
    vcl::TForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
    if (!main) return;
    main->Hide();
    ShowIcon();
}

void TTrayIcon::ShowMainForm() {
    if (!vcl::Application) return;
    // Restores the application, turns a minimized main form back to normal, shows it, then brings
    // the application to the front.
    vcl::Application->Restore();
    if (vcl::TForm* main = vcl::Application->MainForm()) {
        if (main->WindowState() == vcl::TWindowState::wsMinimized)
            main->SetWindowState(vcl::TWindowState::wsNormal);
        main->Show();
    }
    vcl::Application->BringToFront();
}

void TTrayIcon::hideToTray() {
    HideMainForm();
    ShowIcon();
}

void TTrayIcon::MainFormMinimized() {
    // Does nothing unless minimizeToTray_ is set. Otherwise OnMinimizeToTray fires before the form
    // is hidden and the icon shown.
    if (!minimizeToTray_) return;
    DoMinimizeToTray();
    hideToTray();
}

// --- what the desktop reports ------------------------------------------

vcl::TShiftState TTrayIcon::shiftState(vcl::TMouseButton button, bool down) const {
    using vcl::TShiftStateE;
    vcl::TShiftState s;
    // Modifiers come from the current keyboard state, not from the report. A button flag is added
    // only when down is true, so move and release events carry modifiers alone.
    const Qt::KeyboardModifiers m = win::keyboardState().modifiers();
    if (m & Qt::ShiftModifier) s.include(TShiftStateE::ssShift);
    if (m & Qt::AltModifier) s.include(TShiftStateE::ssAlt);
    if (m & Qt::ControlModifier) s.include(TShiftStateE::ssCtrl);
    if (down) switch (button) {
        case vcl::TMouseButton::mbLeft:
            s.include(TShiftStateE::ssLeft);
            break;
        case vcl::TMouseButton::mbRight:
            s.include(TShiftStateE::ssRight);
            break;
        case vcl::TMouseButton::mbMiddle:
            s.include(TShiftStateE::ssMiddle);
            break;
        }
    return s;
}

void TTrayIcon::trayMouse(TrayMouse what) {
    // Reports are ignored while the icon is disabled. The position comes from the backend for each
    // report, and cursorPos's result is not checked here.
    if (!enabled_) return;
    using vcl::TMouseButton;
    vcl::TPoint p;
    backend_->cursorPos(p);
    switch (what) {
    case TrayMouse::Move:
        // The first move after the poll saw the pointer leave raises OnMouseEnter. lastPos_ keeps
        // the last moved-to position for that poll.
        if (wantEnterExit_ && mouseOutside_) {
            DoMouseEnter();
            mouseOutside_ = false;
        }
        DoMouseMove(shiftState(TMouseButton::mbLeft, false), p.X, p.Y);
        lastPos_ = p;
        break;
    case TrayMouse::LeftDown:
        // With a double-click handler set, a press starts the single-shot click timer for the
        // double-click time, so a single click is held back until no second click can follow.
        if (OnDblClick) clickTimer_->start(backend_->doubleClickTime());
        DoMouseDown(TMouseButton::mbLeft, shiftState(TMouseButton::mbLeft, true), p.X, p.Y);
        leftDown_ = true;
        if (leftPopup_) popupAtCursor();
        break;
    case TrayMouse::LeftUp:
        // Without a running timer the click fires at once on release. With the timer running,
        // clickPending_ stays set and clickTimerFired reports the click, unless a double click
        // arrives first.
        if (leftDown_) {
            clickPending_ = true;
            if (!clickTimer_->isActive()) {
                clickPending_ = false;
                DoClick();
            }
        }
        leftDown_ = false;
        DoMouseUp(TMouseButton::mbLeft, shiftState(TMouseButton::mbLeft, false), p.X, p.Y);
        break;
    case TrayMouse::LeftDouble:
        // A double click cancels the pending single click and sets dblClickSeen_, so the timer
        // reports none either. With an auto-popup menu not bound to the left button, the double
        // click runs the menu's default item.
        clickPending_ = false;
        dblClickSeen_ = true;
        DoDblClick();
        if (popupMenu_ && popupMenu_->AutoPopup() && !leftPopup_) clickDefaultItem();
        break;
    case TrayMouse::RightDown:
        DoMouseDown(TMouseButton::mbRight, shiftState(TMouseButton::mbRight, true), p.X, p.Y);
        // The right button opens the menu after OnMouseDown has fired.
        popupAtCursor();
        break;
    case TrayMouse::RightUp:
        DoMouseUp(TMouseButton::mbRight, shiftState(TMouseButton::mbRight, false), p.X, p.Y);
        break;
    case TrayMouse::MiddleDown:
        DoMouseDown(TMouseButton::mbMiddle, shiftState(TMouseButton::mbMiddle, true), p.X, p.Y);
        break;
    case TrayMouse::MiddleUp:
        DoMouseUp(TMouseButton::mbMiddle, shiftState(TMouseButton::mbMiddle, false), p.X, p.Y);
        break;
    }
}

void TTrayIcon::trayBalloon(TrayBalloon what) {
    switch (what) {
    case TrayBalloon::Shown:
        if (OnBalloonHintShow) OnBalloonHintShow(this);
        break;
    case TrayBalloon::Hidden:
        // Every report except Shown clears balloonShown_, so the next ShowBalloonHint does not
        // hide a balloon that is already gone.
        balloonShown_ = false;
        if (OnBalloonHintHide) OnBalloonHintHide(this);
        break;
    case TrayBalloon::TimedOut:
        balloonShown_ = false;
        if (OnBalloonHintTimeout) OnBalloonHintTimeout(this);
        break;
    case TrayBalloon::Clicked:
        balloonShown_ = false;
        if (OnBalloonHintClick) OnBalloonHintClick(this);
        break;
    }
}

void TTrayIcon::clickTimerFired() {
    clickTimer_->stop();
    // The held click is reported only if no double click came. dblClickSeen_ resets either way,
    // ready for the next press.
    if (!dblClickSeen_ && clickPending_) {
        clickPending_ = false;
        DoClick();
    }
    dblClickSeen_ = false;
}

void TTrayIcon::cycleTimerFired() {
    if (!iconList_ || iconList_->Count() == 0) return;
    const int count = iconList_->Count();
    // Clamping covers a list that shrank since the last tick. With three images at index 2, image
    // 2 is shown, OnCycle gets 0, and the index becomes 0.
    const int shown = std::clamp(iconIndex_, 0, count - 1);
    icon_->setImage(iconList_->image(shown));
    ModifyIcon();
    const int next = shown + 1 < count ? shown + 1 : 0;
    DoCycle(next);
    iconIndex_ = next;
}

void TTrayIcon::enterExitTimerFired() {
    vcl::TPoint p;
    if (!backend_->cursorPos(p)) return;
    // Any cursor position other than the last moved-to one counts as having left the icon.
    // OnMouseExit fires once, until a move report clears mouseOutside_.
    if ((p.X != lastPos_.X || p.Y != lastPos_.Y) && !mouseOutside_) {
        mouseOutside_ = true;
        DoMouseExit();
    }
}

void TTrayIcon::popupAtCursor() {
    // Only an auto-popup menu opens, and only when the cursor position is known. The application
    // comes to the front first, and the menu records this icon as its popup component.
    if (!popupMenu_ || !popupMenu_->AutoPopup()) return;
    vcl::TPoint p;
    if (!backend_->cursorPos(p)) return;
    if (vcl::Application) vcl::Application->BringToFront();
    popupMenu_->SetPopupComponent(this);
    popupMenu_->Popup(p.X, p.Y);
}

void TTrayIcon::clickDefaultItem() {
    // Clicks the first top-level item marked Default and stops. With no such item, nothing
    // happens.
    vcl::TMenuItem* items = popupMenu_->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (vcl::TMenuItem* item = items->Items(i); item->Default()) {
            item->Click();
            return;
        }
}

// --- dispatchers --------------------------------------------------------

void TTrayIcon::DoClick() {
    // Each dispatcher below calls its event only when a handler is assigned.
    if (OnClick) OnClick(this);
}
void TTrayIcon::DoDblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TTrayIcon::DoCycle(int nextIndex) {
    if (OnCycle) OnCycle(this, nextIndex);
}
void TTrayIcon::DoMouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TTrayIcon::DoMouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TTrayIcon::DoMouseMove(vcl::TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TTrayIcon::DoMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}
void TTrayIcon::DoMouseExit() {
    if (OnMouseExit) OnMouseExit(this);
}
void TTrayIcon::DoMinimizeToTray() {
    if (OnMinimizeToTray) OnMinimizeToTray(this);
}

} // namespace codelib
