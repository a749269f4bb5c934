#pragma once
// TCustomForm: a top-level window. Its bounds are the window's frame on the
// screen; its client area (below the menu bar, inside the frame) holds its
// controls. Forms are shown, hidden, closed (with OnCloseQuery and
// OnClose) and shown modally in a loop of their own that ends when
// ModalResult becomes non-zero. Every form is listed by Screen.
//
// Forms do not scroll: AutoScroll is kept but shows no bars (a TScrollBox
// does that). MDI styles behave as fsNormal.

#include "platform/vcl/scrollingwincontrol.h"

#include <memory>

namespace vcl {

class TCanvas;
class TControlCanvas;
class TIcon;
class TMainMenu;
class TMenuItem;
class TMonitor;
class TBitmap;

enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
enum class TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = rtl::TSet<TBorderIcon>;
enum class TPosition : std::uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum class TDefaultMonitor : std::uint8_t { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
enum class TPrintScale : std::uint8_t { poNone, poProportional, poPrintToFit };
enum class TTileMode : std::uint8_t { tbHorizontal, tbVertical };
enum class TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };
enum class TFormStateE : std::uint8_t {
    fsCreating,
    fsVisible,
    fsShowing,
    fsModal,
    fsCreatedMDIChild,
    fsActivated
};
using TFormState = rtl::TSet<TFormStateE>;

using TCloseEvent = rtl::TEvent<void(rtl::TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = rtl::TEvent<void(rtl::TObject* sender, bool& canClose)>;
using THelpEvent = rtl::TEvent<bool(std::uint16_t command, std::int32_t data, bool& callHelp)>;

class TCustomForm : public TScrollingWinControl {
    KS_RTL_CLASS(TCustomForm, "TCustomForm", TScrollingWinControl)
public:
    explicit TCustomForm(rtl::TComponent* owner = nullptr);
    // The platform's CreateNew: an empty form of the class asked for.
    TCustomForm(rtl::TComponent* owner, int dummy) : TCustomForm(owner) { (void)dummy; }
    ~TCustomForm() override;
    // Fires OnCreate, once. The code that creates a form calls it when the
    // form is fully built (the platform's AfterConstruction).
    virtual void AfterConstruction();
    // Fires OnDestroy before anything is torn down.
    void BeforeDestruction() override;

    // --- showing and closing ---
    void SetVisible(bool v) override;
    bool Showing() const override;
    void Show() {
        TControl::Show();
        BringToFront();
    }
    void Hide() { TControl::Hide(); }
    // Shows the form modally and returns its ModalResult. Raises
    // EInvalidOperation "Cannot make a visible window modal" for a form
    // that is visible, disabled or modal already.
    virtual int ShowModal();
    TModalResult ModalResult() const noexcept { return modalResult_; }
    void SetModalResult(TModalResult r);
    // Closes as the platform does: a modal form ends its loop with
    // mrCancel; otherwise OnCloseQuery may refuse and OnClose chooses
    // hide, minimise, free or nothing; the main form ends the application.
    void Close();
    virtual bool CloseQuery();
    // WM_CLOSE closes the form as its close box does.
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;
    // Frees the form once control is back in the message loop.
    void Release();
    TFormState FormState() const noexcept { return formState_; }
    bool Active() const noexcept { return active_; }

    // --- window ---
    TFormBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle s);
    TBorderIcons BorderIcons() const noexcept { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const noexcept { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    TFormStyle FormStyle() const noexcept { return formStyle_; }
    void SetFormStyle(TFormStyle s);
    TWindowState WindowState() const noexcept { return windowState_; }
    void SetWindowState(TWindowState s);
    // The bounds the window has when it is neither minimised nor maximised.
    TRect RestoredBounds() const;
    TDefaultMonitor DefaultMonitor() const noexcept { return defaultMonitor_; }
    void SetDefaultMonitor(TDefaultMonitor m) { defaultMonitor_ = m; }
    // The monitor the form is on.
    TMonitor* Monitor() const;
    // Moves the form so that it lies within monitor's work area (nullptr:
    // its own monitor).
    void MakeFullyVisible(TMonitor* monitor = nullptr);
    TIcon* Icon();
    void SetIcon(TIcon* icon);
    bool AlphaBlend() const noexcept { return alphaBlend_; }
    void SetAlphaBlend(bool v);
    std::uint8_t AlphaBlendValue() const noexcept { return alphaBlendValue_; }
    void SetAlphaBlendValue(std::uint8_t v);
    bool TransparentColor() const noexcept { return transparentColor_; }
    void SetTransparentColor(bool v) { transparentColor_ = v; }
    TColor TransparentColorValue() const noexcept { return transparentColorValue_; }
    void SetTransparentColorValue(TColor c) { transparentColorValue_ = c; }
    TPopupMode PopupMode() const noexcept { return popupMode_; }
    void SetPopupMode(TPopupMode m) { popupMode_ = m; }
    TCustomForm* PopupParent() const;
    void SetPopupParent(TCustomForm* form);
    TMainMenu* Menu() const;
    void SetMenu(TMainMenu* menu);
    // The menu bar changed (items added, captions...): the widget follows.
    void menuChanged();
    int menuBarHeight() const;

    // --- focus ---
    TWinControl* ActiveControl() const noexcept { return activeControl_; }
    // Raises EInvalidOperation "Cannot focus a disabled or invisible
    // window" for a control that cannot take the focus, or that is not on
    // this form.
    void SetActiveControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    void DefocusControl(TWinControl* control, bool removing);
    bool SetFocusedControl(TWinControl* control);
    void SetFocus() override;
    bool CanFocus() const override;
    bool KeyPreview() const noexcept { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    // The focus tracker: control now has the keyboard focus on this form.
    void focusMovedTo(TWinControl* control);
    // Told when a control leaves the form.
    void controlRemoving(TControl* control);
    // Runs the default or cancel button (Enter and Escape nobody took).
    bool dialogKey(std::uint16_t key);
    // Runs the menu item or action of the form's (its menu, its action
    // lists) that answers to the shortcut; true when one did.
    virtual bool IsShortCut(std::uint16_t key, TShiftState shift);
    // Offers a hotkey to the form's controls (labels focus their control).
    bool dialogChar(QChar key);

    // --- actions ---
    // Updates the actions of the form's visible controls (idle processing).
    virtual void UpdateActions();

    // --- painting ---
    TCanvas* Canvas();
    // A new bitmap (the caller's) with the client area's picture.
    TBitmap* GetFormImage();
    // Prints the form's image on the default printer, scaled by PrintScale;
    // without one raises EPrinter "There is no default printer currently
    // selected".
    void Print();
    // Makes the window again as a pop-up of the form whose window handle
    // is given (0: none); a handle that is not a form's window raises
    // EInvalidOperation "Invalid window handle %d".
    void RecreateAsPopup(rtl::Handle windowHandle);
    // Ends what holds the pointer: a running drag and the mouse capture.
    void SendCancelMode(TControl* sender);
    // The control of an embedded object that is active (none here: kept).
    TWinControl* ActiveOleControl() const;
    void SetActiveOleControl(TWinControl* control);

    // --- geometry ---
    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    // The widget moved or was resized by the window system.
    void widgetGeometryChanged();
    void widgetStateChanged();
    void widgetActivated(bool active);
    // Screen's record of which form is active (OnActivate, OnDeactivate).
    void setActiveFlag(bool active);
    // The window's frame thickness (left, top, right, bottom), known once shown.
    TRect frameMargins() const noexcept { return frame_; }

    // --- stored properties ---
    const QString& HelpFile() const noexcept { return helpFile_; }
    void SetHelpFile(const QString& s) { helpFile_ = s; }
    int PixelsPerInch() const noexcept { return pixelsPerInch_; }
    void SetPixelsPerInch(int v) { pixelsPerInch_ = v; }
    bool Scaled() const noexcept { return scaled_; }
    void SetScaled(bool v) { scaled_ = v; }
    bool OldCreateOrder() const noexcept { return oldCreateOrder_; }
    void SetOldCreateOrder(bool v) { oldCreateOrder_ = v; }
    bool ScreenSnap() const noexcept { return screenSnap_; }
    void SetScreenSnap(bool v) { screenSnap_ = v; }
    int SnapBuffer() const noexcept { return snapBuffer_; }
    void SetSnapBuffer(int v) { snapBuffer_ = v; }
    bool DropTarget() const noexcept { return dropTarget_; }
    void SetDropTarget(bool v) { dropTarget_ = v; }
    TPrintScale PrintScale() const noexcept { return printScale_; }
    void SetPrintScale(TPrintScale s) { printScale_ = s; }
    TTileMode TileMode() const noexcept { return tileMode_; }
    void SetTileMode(TTileMode m) { tileMode_ = m; }

    // --- events ---
    const TNotifyEvent& OnCreate() const noexcept { return onCreate_; }
    void SetOnCreate(TNotifyEvent e) { onCreate_ = std::move(e); }
    const TNotifyEvent& OnDestroy() const noexcept { return onDestroy_; }
    void SetOnDestroy(TNotifyEvent e) { onDestroy_ = std::move(e); }
    const TNotifyEvent& OnShow() const noexcept { return onShow_; }
    void SetOnShow(TNotifyEvent e) { onShow_ = std::move(e); }
    const TNotifyEvent& OnHide() const noexcept { return onHide_; }
    void SetOnHide(TNotifyEvent e) { onHide_ = std::move(e); }
    const TCloseEvent& OnClose() const noexcept { return onClose_; }
    void SetOnClose(TCloseEvent e) { onClose_ = std::move(e); }
    const TCloseQueryEvent& OnCloseQuery() const noexcept { return onCloseQuery_; }
    void SetOnCloseQuery(TCloseQueryEvent e) { onCloseQuery_ = std::move(e); }
    const TNotifyEvent& OnActivate() const noexcept { return onActivate_; }
    void SetOnActivate(TNotifyEvent e) { onActivate_ = std::move(e); }
    const TNotifyEvent& OnDeactivate() const noexcept { return onDeactivate_; }
    void SetOnDeactivate(TNotifyEvent e) { onDeactivate_ = std::move(e); }
    const TNotifyEvent& OnPaint() const noexcept { return onPaint_; }
    void SetOnPaint(TNotifyEvent e) { onPaint_ = std::move(e); }
    const THelpEvent& OnHelp() const noexcept { return onHelp_; }
    void SetOnHelp(THelpEvent e) { onHelp_ = std::move(e); }

    TColor defaultColor() const override { return clBtnFace; }
    bool focusable() const override { return false; }

protected:
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    void PaintWidget(QPainter& painter, const QRect& dirty) override;
    void CreateWindowHandle() override;
    void updateWidgetPresence() override;
    void BoundsChanged(bool sizeChanged) override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    friend class FormBackend;
    // Widens a window with a title bar, on its first show, so that its
    // caption is not cut.
    void fitTitle();
    void applyPosition();
    void showWindow();
    void hideWindow();
    void closeModal();
    TWinControl* firstFocusable() const;

    TFormBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
    TBorderIcons borderIcons_{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize,
                              TBorderIcon::biMaximize};
    TPosition position_ = TPosition::poDesigned;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TWindowState windowState_ = TWindowState::wsNormal;
    TDefaultMonitor defaultMonitor_ = TDefaultMonitor::dmActiveForm;
    TModalResult modalResult_ = mrNone;
    TFormState formState_;
    bool active_ = false;
    bool created_ = false;
    bool positioned_ = false;
    bool keyPreview_ = false;
    bool alphaBlend_ = false;
    std::uint8_t alphaBlendValue_ = 255;
    bool transparentColor_ = false;
    TColor transparentColorValue_ = clBlack;
    TPopupMode popupMode_ = TPopupMode::pmNone;
    rtl::TWeak<rtl::TObject> activeOleControl_;
    rtl::TComponent* popupParent_ = nullptr;
    rtl::TComponent* menu_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    std::unique_ptr<TControlCanvas> canvas_;
    std::unique_ptr<TIcon> icon_;
    TRect frame_;
    TRect restored_;
    QString helpFile_;
    int pixelsPerInch_ = 96;
    bool scaled_ = true;
    bool oldCreateOrder_ = false;
    bool screenSnap_ = false;
    int snapBuffer_ = 10;
    bool dropTarget_ = false;
    TPrintScale printScale_ = TPrintScale::poProportional;
    TTileMode tileMode_ = TTileMode::tbHorizontal;

    TNotifyEvent onCreate_, onDestroy_, onShow_, onHide_, onActivate_, onDeactivate_, onPaint_;
    TCloseEvent onClose_;
    TCloseQueryEvent onCloseQuery_;
    THelpEvent onHelp_;
};

} // namespace vcl
