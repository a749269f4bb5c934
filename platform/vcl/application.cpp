/*
 * The process-wide application object over the calling thread's Qt event dispatcher. Run shows the
 * main form and calls HandleMessage until Terminate sets terminated_. Each HandleMessage delivers
 * one posted window message, or one batch of Qt events, or else calls Idle and then blocks for
 * more events. It also tracks the main form, popup forms and temporarily normalised top-most forms
 * through free notifications. It routes exceptions to OnException or a message box, and forwards
 * hints, window-state changes and help to the script's event handlers.
 */
#include "platform/vcl/application.h"

#include "platform/rtl/activewindow.h"
#include "platform/vcl/control.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/form.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/nestedloop.h"
#include "platform/vcl/screen.h"
#include "platform/win/gui.h"
#include "platform/win/messagebox.h"
#include "platform/win/messages.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QLoggingCategory>
#include <QPixmap>
#include <QThread>
#include <QToolTip>
#include <QWidget>

namespace vcl {

Q_LOGGING_CATEGORY(lcApplication, "kestrune.vcl.application")

TApplication* Application = nullptr;

namespace {
// Null for a thread without a dispatcher; the loop helpers then do nothing.
QAbstractEventDispatcher* dispatcher() {
    return QAbstractEventDispatcher::instance(QThread::currentThread());
}
} // namespace

TApplication::TApplication(rtl::TComponent* owner) : rtl::TComponent(owner) {
    if (QCoreApplication::instance()) title_ = QCoreApplication::applicationName();
}

TApplication::~TApplication() {
    // Without this the form would notify an already destroyed application.
    if (mainForm_) mainForm_->RemoveFreeNotification(this);
}

// --- main form and loop --------------------------------------------------------------

TForm* TApplication::MainForm() const {
    // Returns nullptr while mainForm_ holds a TCustomForm that is not a TForm.
    return mainForm_ && mainForm_->is<TForm>() ? static_cast<TForm*>(mainForm_) : nullptr;
}

void TApplication::CreateForm(TCustomForm* form) {
    // The first form created becomes the main form; later ones are ignored.
    if (form && !mainForm_) SetMainForm(form);
}

void TApplication::SetMainForm(TCustomForm* form) {
    if (form == mainForm_) return;
    if (mainForm_) mainForm_->RemoveFreeNotification(this);
    mainForm_ = form;
    // Lets Notification clear mainForm_ when the form is freed.
    if (form) form->FreeNotification(this);
}

void TApplication::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == mainForm_) mainForm_ = nullptr;
    // Freed forms also leave the popup and top-most lists, so RestoreTopMosts never touches a
    // freed form.
    if (operation == rtl::TOperation::opRemove) {
        std::erase(popupForms_, component);
        std::erase(normalizedTopMosts_, component);
    }
}

void TApplication::ControlDestroyed(TControl* control) {
    // Clears the main form while the control is being destroyed, ahead of any free notification.
    if (control && control == mainForm_) {
        mainForm_->RemoveFreeNotification(this);
        mainForm_ = nullptr;
    }
}

void TApplication::Run() {
    if (mainForm_ && showMainForm_) mainForm_->Show();
    // terminated_ is checked after every message, so Terminate ends the loop within one
    // HandleMessage.
    while (!terminated_)
        HandleMessage();
}

void TApplication::Terminate() {
    terminated_ = true;
    // wakeUp returns a HandleMessage blocked waiting for events, so it sees terminated_; quit also
    // ends a running Qt loop.
    if (auto* d = dispatcher()) d->wakeUp();
    if (QCoreApplication::instance()) QCoreApplication::quit();
}

bool TApplication::handleOneBatch(bool wait) {
    QAbstractEventDispatcher* d = dispatcher();
    if (!d) return false;
    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    if (wait) flags |= QEventLoop::WaitForMoreEvents;
    // True when the dispatcher handled at least one event.
    return d->processEvents(flags);
}

void TApplication::ProcessMessages() {
    NestedLoop loop;
    // Everything pending now; a message that keeps posting new ones cannot
    // hold the caller here for ever.
    for (int i = 0; i < 1000 && handleOneBatch(false); ++i) {
    }
}

void TApplication::HandleMessage() {
    NestedLoop loop;
    // One posted window message per call, in the order they were posted.
    if (win::deliverPostedMessage()) return;
    // held stays in scope through both batches below.
    win::PostedMessagesHeld held;
    if (handleOneBatch(false)) return;
    // The thread blocks only when Idle reports done. If OnIdle clears done, each call returns
    // straight away and Idle runs again on the next one.
    if (Idle() && !terminated_) handleOneBatch(true);
}

bool TApplication::Idle() {
    bool done = true;
    if (onIdle_) guarded(this, [&] { onIdle_(this, done); });
    if (done && Screen) {
        // The actions of every form the user can see.
        // While a form is modal the others are out of reach: only its
        // actions are updated, as the platform disables the other windows.
        std::vector<rtl::TWeak<TCustomForm>> forms;
        // Searches from the last form backward and stops at the first modal one. Weak references
        // let UpdateActions free forms without leaving this list pointing at freed ones.
        for (int i = Screen->CustomFormCount() - 1; i >= 0 && forms.empty(); --i)
            if (Screen->CustomForms(i)->FormState().has(TFormStateE::fsModal))
                forms.emplace_back(Screen->CustomForms(i));
        if (forms.empty())
            for (int i = 0; i < Screen->CustomFormCount(); ++i)
                forms.emplace_back(Screen->CustomForms(i));
        for (auto& weak : forms) {
            TCustomForm* f = weak.get();
            if (!f || !f->Showing() || !f->Enabled()) continue;
            guarded(f, [f] { f->UpdateActions(); });
        }
    }
    return done;
}

void TApplication::modalStarted() {
    ++modalLevel_;
    if (onModalBegin_) guarded(this, [this] { onModalBegin_(this); });
}

void TApplication::modalEnded() {
    // Unbalanced ends cannot drive the level below zero.
    if (modalLevel_ > 0) --modalLevel_;
    if (onModalEnd_) guarded(this, [this] { onModalEnd_(this); });
}

// --- exceptions --------------------------------------------------------------------------

void TApplication::HandleException(rtl::TObject* sender) {
    HandleException(sender, std::current_exception());
}

void TApplication::HandleException(rtl::TObject* sender, std::exception_ptr error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const rtl::EAbort&) {
        return;
    } catch (const rtl::Exception& e) {
        try {
            if (onException_)
                onException_(sender, e);
            else
                ShowException(e);
        } catch (...) {
            qCWarning(lcApplication, "the exception handler failed on %s: %s", e.className(),
                      qPrintable(e.message()));
        }
    } catch (...) {
        // A foreign exception is wrapped in rtl::Exception and handled again, so the second pass
        // takes the branch above.
        const ExceptionText t = describeException(error);
        HandleException(sender, std::make_exception_ptr(rtl::Exception(t.message)));
    }
}

void TApplication::ShowException(const rtl::Exception& e) {
    // Re-entrancy guard: an exception raised while the box is up is not shown a second time.
    if (handlingException_) return;
    handlingException_ = true;
    QString text = e.message();
    // "File not found" becomes "File not found."; an empty text stays empty.
    if (!text.isEmpty() && !text.endsWith(u'.')) text += u'.';
    win::MessageBoxRequest request;
    request.text = text;
    request.caption = title_;
    request.flags = win::MB_OK | win::MB_ICONSTOP;
    request.owner = rtl::activeWindow();
    try {
        win::messageBoxService().show(request);
    } catch (...) {
        qCWarning(lcApplication, "the message box failed: %s", qPrintable(text));
    }
    handlingException_ = false;
}

// --- texts and hints -------------------------------------------------------------------------

void TApplication::SetTitle(const QString& s) {
    // Kept to itself: the platform appends its display name to every
    // window caption it shows, and the program's captions already name the
    // program where they should ("Kestrune - Ошибка").
    title_ = s;
}

void TApplication::SetHint(const QString& s) {
    // OnHint fires only when the text changes.
    if (s == hint_) return;
    hint_ = s;
    if (onHint_) onHint_(this);
}

void TApplication::hintMouseMessage(TControl* control) {
    // A null control clears the hint.
    guarded(this, [&] { SetHint(control ? GetLongHint(control->Hint()) : QString()); });
}

void TApplication::ActivateHint(const TPoint& cursorPos) {
    if (!win::haveWidgets()) return;
    QWidget* w = QApplication::widgetAt(QPoint(cursorPos.X, cursorPos.Y));
    // Nothing is shown over a point with no widget or a widget without a tooltip.
    if (!w || w->toolTip().isEmpty()) return;
    QToolTip::showText(QPoint(cursorPos.X, cursorPos.Y), w->toolTip(), w);
}

void TApplication::CancelHint() {
    HideHint();
}

void TApplication::HideHint() {
    if (win::haveWidgets()) QToolTip::hideText();
}

QString TApplication::ExeName() const {
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

TIcon* TApplication::Icon() {
    // Created on first use; every later change pushes the image to Qt's window icon, and an empty
    // icon clears it.
    if (!icon_) {
        icon_ = std::make_unique<TIcon>();
        icon_->setOwnerNotify([this] {
            if (win::haveWidgets())
                QApplication::setWindowIcon(
                    icon_->Empty() ? QIcon() : QIcon(QPixmap::fromImage(icon_->toImage())));
        });
    }
    return icon_.get();
}

void TApplication::SetIcon(TIcon* icon) {
    // Assign copies into the owned icon; the caller keeps its own.
    Icon()->Assign(icon);
}

// --- windows ------------------------------------------------------------------------------------

void TApplication::Minimize() {
    if (!Screen) return;
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        TCustomForm* f = Screen->CustomForms(i);
        // Only top-level, showing forms are minimised.
        if (!f->Parent() && f->Showing()) f->SetWindowState(TWindowState::wsMinimized);
    }
    if (onMinimize_) onMinimize_(this);
}

void TApplication::Restore() {
    if (!Screen) return;
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        TCustomForm* f = Screen->CustomForms(i);
        // Only visible top-level forms that are minimised are restored.
        if (!f->Parent() && f->Visible() && f->WindowState() == TWindowState::wsMinimized)
            f->SetWindowState(TWindowState::wsNormal);
    }
    if (onRestore_) onRestore_(this);
}

void TApplication::BringToFront() {
    TCustomForm* f = Screen ? Screen->ActiveCustomForm() : nullptr;
    // Without an active form the main form is brought forward.
    if (!f) f = mainForm_;
    if (f && f->Showing()) f->BringToFront();
}

bool TApplication::Active() const {
    return active_;
}

void TApplication::applicationActivated(bool active) {
    // Activate and Deactivate fire only on a real change.
    if (active == active_) return;
    active_ = active;
    const rtl::TNotifyEvent& e = active ? onActivate_ : onDeactivate_;
    if (e) guarded(this, [&] { e(this); });
}

rtl::Handle TApplication::ActiveFormHandle() {
    rtl::Handle h = rtl::kNoHandle;
    if (TCustomForm* f = Screen ? Screen->ActiveCustomForm() : nullptr; f && f->HandleAllocated())
        h = f->Handle();
    // The handler receives the found handle and may replace it.
    if (onGetActiveFormHandle_) onGetActiveFormHandle_(h);
    return h;
}

rtl::Handle TApplication::MainFormHandle() {
    rtl::Handle h = rtl::kNoHandle;
    if (mainForm_ && mainForm_->HandleAllocated()) h = mainForm_->Handle();
    if (onGetMainFormHandle_) onGetMainFormHandle_(h);
    return h;
}

void TApplication::NormalizeTopMosts() {
    // Calls nest: only the outermost one changes styles. Two Normalize calls need two Restore
    // calls, and only the second restores. The main form and hidden forms are left alone.
    if (topMostLevel_++ > 0 || !Screen) return;
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        TCustomForm* f = Screen->CustomForms(i);
        if (f->FormStyle() == TFormStyle::fsStayOnTop && f->Showing() && f != mainForm_) {
            f->FreeNotification(this);
            normalizedTopMosts_.push_back(f);
            f->SetFormStyle(TFormStyle::fsNormal);
        }
    }
}

void TApplication::RestoreTopMosts() {
    // A Restore at level zero is ignored.
    if (topMostLevel_ == 0 || --topMostLevel_ > 0) return;
    // Copied and cleared first, so notifications raised while styles change cannot alter the list
    // being walked.
    const std::vector<TCustomForm*> forms = normalizedTopMosts_;
    normalizedTopMosts_.clear();
    for (TCustomForm* f : forms)
        f->SetFormStyle(TFormStyle::fsStayOnTop);
}

int TApplication::AddPopupForm(TCustomForm* form) {
    if (!form) return -1;
    const auto it = std::find(popupForms_.begin(), popupForms_.end(), form);
    // A form already listed keeps its index and is not registered twice.
    if (it != popupForms_.end()) return static_cast<int>(it - popupForms_.begin());
    form->FreeNotification(this);
    popupForms_.push_back(form);
    return static_cast<int>(popupForms_.size()) - 1;
}

void TApplication::RemovePopupForm(TCustomForm* form) {
    std::erase(popupForms_, form);
}

// --- actions and help
// -----------------------------------------------------------------------------

bool TApplication::ExecuteAction(rtl::TBasicAction* action) {
    bool handled = false;
    // Unhandled unless the script's handler sets handled.
    if (onActionExecute_) onActionExecute_(action, handled);
    return handled;
}

bool TApplication::UpdateAction(rtl::TBasicAction* action) {
    bool handled = false;
    if (onActionUpdate_) onActionUpdate_(action, handled);
    return handled;
}

bool TApplication::HelpCommand(int command, std::int32_t data) {
    bool callHelp = true;
    // Without OnHelp nothing handles help and the answer is false; callHelp starts true and the
    // handler may change it.
    if (onHelp_) return onHelp_(static_cast<std::uint16_t>(command), data, callHelp);
    return false;
}

bool TApplication::HelpContext(int context) {
    return HelpCommand(1, context);
}

bool TApplication::HelpJump(const QString& jumpId) {
    (void)jumpId;
    // The jump id is not forwarded; only the command goes to OnHelp, with data 0.
    return HelpCommand(0x101, 0);
}

bool TApplication::HelpKeyword(const QString& keyword) {
    (void)keyword;
    // The keyword is not forwarded either; the same command and data go out as for HelpJump.
    return HelpCommand(0x101, 0);
}

bool TApplication::HelpShowTableOfContents() {
    return HelpCommand(0x0B, 0);
}

} // namespace vcl
