#pragma once
// TApplication: the program's message loop and its services: the main
// form, processing of pending messages, idle processing (OnIdle, then the
// actions of the visible forms), the exception handling that every event
// boundary reports to (OnException, else a message box), the title, hints,
// minimising and restoring. The one instance is Application, made by
// vcl::initialize.

#include "platform/rtl/basicaction.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/color.h"
#include "platform/vcl/events.h"
#include "platform/vcl/types.h"

#include <exception>
#include <memory>
#include <vector>

namespace vcl {

class TCustomForm;
class TForm;
class TIcon;
class TControl;

using TExceptionEvent = rtl::TEvent<void(rtl::TObject* sender, const rtl::Exception& e)>;
using TIdleEvent = rtl::TEvent<void(rtl::TObject* sender, bool& done)>;
using TGetHandleEvent = rtl::TEvent<void(rtl::Handle& handle)>;
using TSettingChangeEvent =
    rtl::TEvent<void(rtl::TObject* sender, int flag, const QString& section, std::int32_t& result)>;
using TAppHelpEvent = rtl::TEvent<bool(std::uint16_t command, std::int32_t data, bool& callHelp)>;

class TApplication : public rtl::TComponent {
    KS_RTL_CLASS(TApplication, "TApplication", rtl::TComponent)
public:
    explicit TApplication(rtl::TComponent* owner = nullptr);
    ~TApplication() override;

    // --- main form and loop ---
    TForm* MainForm() const;
    TCustomForm* mainCustomForm() const noexcept { return mainForm_; }
    // The first form created this way becomes the main form (the program's
    // CreateForm). form must not be null.
    void CreateForm(TCustomForm* form);
    // Makes form the main form (nullptr: none).
    void SetMainForm(TCustomForm* form);
    bool ShowMainForm() const noexcept { return showMainForm_; }
    void SetShowMainForm(bool v) { showMainForm_ = v; }
    // Shows the main form and handles messages until Terminate.
    void Run();
    // Ends the message loop (the current message is finished first).
    void Terminate();
    bool Terminated() const noexcept { return terminated_; }
    // Handles every pending message, without waiting.
    void ProcessMessages();
    // Handles pending messages; when there were none, runs the idle
    // processing and waits for the next message.
    void HandleMessage();
    // OnIdle, then (when it is done) the actions of the visible forms.
    // Returns whether idle processing is done (the loop may wait).
    bool Idle();
    void DoApplicationIdle() { Idle(); }
    void Initialize() {}
    int ModalLevel() const noexcept { return modalLevel_; }
    void modalStarted();
    void modalEnded();

    // --- exceptions ---
    // Reports the exception being handled (call it in a catch block):
    // EAbort is silent; otherwise OnException, or ShowException when none.
    void HandleException(rtl::TObject* sender);
    void HandleException(rtl::TObject* sender, std::exception_ptr error);
    // A message box with the exception's message.
    void ShowException(const rtl::Exception& e);
    const TExceptionEvent& OnException() const noexcept { return onException_; }
    void SetOnException(TExceptionEvent e) { onException_ = std::move(e); }

    // --- texts and hints ---
    const QString& Title() const noexcept { return title_; }
    void SetTitle(const QString& s);
    const QString& Hint() const noexcept { return hint_; }
    // Raises OnHint when the text changes.
    void SetHint(const QString& s);
    bool ShowHint() const noexcept { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    TColor HintColor() const noexcept { return hintColor_; }
    void SetHintColor(TColor c) { hintColor_ = c; }
    int HintPause() const noexcept { return hintPause_; }
    void SetHintPause(int v) { hintPause_ = v; }
    int HintHidePause() const noexcept { return hintHidePause_; }
    void SetHintHidePause(int v) { hintHidePause_ = v; }
    int HintShortPause() const noexcept { return hintShortPause_; }
    void SetHintShortPause(int v) { hintShortPause_ = v; }
    bool HintShortCuts() const noexcept { return hintShortCuts_; }
    void SetHintShortCuts(bool v) { hintShortCuts_ = v; }
    // Shows the hint of the control under cursorPos now; CancelHint and
    // HideHint take it away.
    void ActivateHint(const TPoint& cursorPos);
    void CancelHint();
    void HideHint();
    // The mouse went over control (its long hint becomes Application.Hint).
    void hintMouseMessage(TControl* control);
    // The program file's full name.
    QString ExeName() const;
    TIcon* Icon();
    void SetIcon(TIcon* icon);

    // --- windows ---
    void Minimize();
    void Restore();
    void BringToFront();
    bool Active() const;
    // The handle of the active form's window (OnGetActiveFormHandle may
    // give another), 0 when there is none.
    rtl::Handle ActiveFormHandle();
    rtl::Handle MainFormHandle();
    // There is no separate application window: 0 unless set.
    rtl::Handle Handle() const noexcept { return handle_; }
    void SetHandle(rtl::Handle h) { handle_ = h; }
    rtl::Handle DialogHandle() const noexcept { return dialogHandle_; }
    void SetDialogHandle(rtl::Handle h) { dialogHandle_ = h; }
    void CreateHandle() {}
    // Stay-on-top windows step back while a message box shows and come back.
    void NormalizeTopMosts();
    void NormalizeAllTopMosts() { NormalizeTopMosts(); }
    void RestoreTopMosts();
    int AddPopupForm(TCustomForm* form);
    void RemovePopupForm(TCustomForm* form);
    // A control (form) is going away: the main form may be it.
    void ControlDestroyed(TControl* control);
    bool IsRightToLeft() const { return biDiMode_ != TBiDiMode::bdLeftToRight; }
    bool UseRightToLeftAlignment() const { return biDiMode_ == TBiDiMode::bdRightToLeft; }
    bool UseRightToLeftReading() const { return IsRightToLeft(); }
    bool UseRightToLeftScrollBar() const { return IsRightToLeft(); }
    // The pop-up mode of modal forms whose own mode is pmNone: pmAuto and
    // pmExplicit keep them above the active form, as ShowModal does anyway.
    TPopupMode ModalPopupMode() const noexcept { return modalPopupMode_; }
    void SetModalPopupMode(TPopupMode m) { modalPopupMode_ = m; }
    TBiDiMode BiDiMode() const noexcept { return biDiMode_; }
    void SetBiDiMode(TBiDiMode m) { biDiMode_ = m; }

    // --- actions and help ---
    bool ExecuteAction(rtl::TBasicAction* action) override;
    bool UpdateAction(rtl::TBasicAction* action) override;
    // OnHelp answers; without it there is no help viewer (false).
    bool HelpCommand(int command, std::int32_t data);
    bool HelpContext(int context);
    bool HelpJump(const QString& jumpId);
    bool HelpKeyword(const QString& keyword);
    bool HelpShowTableOfContents();
    const QString& HelpFile() const noexcept { return helpFile_; }
    void SetHelpFile(const QString& s) { helpFile_ = s; }
    QString CurrentHelpFile() const { return helpFile_; }

    // --- stored settings ---
    int ActionUpdateDelay() const noexcept { return actionUpdateDelay_; }
    void SetActionUpdateDelay(int v) { actionUpdateDelay_ = v; }
    bool AllowTesting() const noexcept { return allowTesting_; }
    void SetAllowTesting(bool v) { allowTesting_ = v; }
    bool UpdateFormatSettings() const noexcept { return updateFormatSettings_; }
    void SetUpdateFormatSettings(bool v) { updateFormatSettings_ = v; }
    bool UpdateMetricSettings() const noexcept { return updateMetricSettings_; }
    void SetUpdateMetricSettings(bool v) { updateMetricSettings_ = v; }
    const QString& BiDiKeyboard() const noexcept { return biDiKeyboard_; }
    void SetBiDiKeyboard(const QString& s) { biDiKeyboard_ = s; }
    const QString& NonBiDiKeyboard() const noexcept { return nonBiDiKeyboard_; }
    void SetNonBiDiKeyboard(const QString& s) { nonBiDiKeyboard_ = s; }
    rtl::Handle PopupControlWnd() const { return rtl::kNoHandle; }

    // --- events ---
    const TIdleEvent& OnIdle() const noexcept { return onIdle_; }
    void SetOnIdle(TIdleEvent e) { onIdle_ = std::move(e); }
    const rtl::TNotifyEvent& OnHint() const noexcept { return onHint_; }
    void SetOnHint(rtl::TNotifyEvent e) { onHint_ = std::move(e); }
    const rtl::TNotifyEvent& OnActivate() const noexcept { return onActivate_; }
    void SetOnActivate(rtl::TNotifyEvent e) { onActivate_ = std::move(e); }
    const rtl::TNotifyEvent& OnDeactivate() const noexcept { return onDeactivate_; }
    void SetOnDeactivate(rtl::TNotifyEvent e) { onDeactivate_ = std::move(e); }
    const rtl::TNotifyEvent& OnMinimize() const noexcept { return onMinimize_; }
    void SetOnMinimize(rtl::TNotifyEvent e) { onMinimize_ = std::move(e); }
    const rtl::TNotifyEvent& OnRestore() const noexcept { return onRestore_; }
    void SetOnRestore(rtl::TNotifyEvent e) { onRestore_ = std::move(e); }
    const rtl::TNotifyEvent& OnModalBegin() const noexcept { return onModalBegin_; }
    void SetOnModalBegin(rtl::TNotifyEvent e) { onModalBegin_ = std::move(e); }
    const rtl::TNotifyEvent& OnModalEnd() const noexcept { return onModalEnd_; }
    void SetOnModalEnd(rtl::TNotifyEvent e) { onModalEnd_ = std::move(e); }
    const TActionEvent& OnActionExecute() const noexcept { return onActionExecute_; }
    void SetOnActionExecute(TActionEvent e) { onActionExecute_ = std::move(e); }
    const TActionEvent& OnActionUpdate() const noexcept { return onActionUpdate_; }
    void SetOnActionUpdate(TActionEvent e) { onActionUpdate_ = std::move(e); }
    const TGetHandleEvent& OnGetActiveFormHandle() const noexcept { return onGetActiveFormHandle_; }
    void SetOnGetActiveFormHandle(TGetHandleEvent e) { onGetActiveFormHandle_ = std::move(e); }
    const TGetHandleEvent& OnGetMainFormHandle() const noexcept { return onGetMainFormHandle_; }
    void SetOnGetMainFormHandle(TGetHandleEvent e) { onGetMainFormHandle_ = std::move(e); }
    const TAppHelpEvent& OnHelp() const noexcept { return onHelp_; }
    void SetOnHelp(TAppHelpEvent e) { onHelp_ = std::move(e); }
    const TSettingChangeEvent& OnSettingChange() const noexcept { return onSettingChange_; }
    void SetOnSettingChange(TSettingChangeEvent e) { onSettingChange_ = std::move(e); }

    // The application became active or inactive (the window system's news).
    void applicationActivated(bool active);

private:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;
    bool handleOneBatch(bool wait);

    TCustomForm* mainForm_ = nullptr;
    bool showMainForm_ = true;
    bool terminated_ = false;
    int modalLevel_ = 0;
    bool handlingException_ = false;
    QString title_;
    QString hint_;
    bool showHint_ = true;
    TColor hintColor_ = clInfoBk;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
    int hintShortPause_ = 50;
    bool hintShortCuts_ = true;
    std::unique_ptr<TIcon> icon_;
    rtl::Handle handle_ = rtl::kNoHandle;
    rtl::Handle dialogHandle_ = rtl::kNoHandle;
    std::vector<TCustomForm*> popupForms_;
    std::vector<TCustomForm*> normalizedTopMosts_;
    int topMostLevel_ = 0;
    TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
    TPopupMode modalPopupMode_ = TPopupMode::pmNone;
    QString helpFile_;
    int actionUpdateDelay_ = 0;
    bool allowTesting_ = true;
    bool updateFormatSettings_ = true;
    bool updateMetricSettings_ = true;
    QString biDiKeyboard_, nonBiDiKeyboard_;
    bool active_ = true;

    TExceptionEvent onException_;
    TIdleEvent onIdle_;
    rtl::TNotifyEvent onHint_, onActivate_, onDeactivate_, onMinimize_, onRestore_, onModalBegin_,
        onModalEnd_;
    TActionEvent onActionExecute_, onActionUpdate_;
    TGetHandleEvent onGetActiveFormHandle_, onGetMainFormHandle_;
    TAppHelpEvent onHelp_;
    TSettingChangeEvent onSettingChange_;
};

// The application (nullptr before vcl::initialize and after vcl::finalize).
extern TApplication* Application;

} // namespace vcl
