#pragma once
// TTrayIcon: an icon in the desktop's notification area with a hint, a
// pop-up menu, clicks told from double clicks, balloon messages, icon
// cycling from an image list, and hiding the main window to the
// notification area. The desktop side sits behind TrayBackend: the program
// uses QSystemTrayIcon and, for balloons, the desktop's notification server
// (trayiconqt.cpp, trayiconnotify_p.h); tests install FakeTrayBackend
// (trayicondouble.h). Without a notification area the calls answer false
// and nothing else changes, so the program still starts.

#include "platform/rtl/component.h"
#include "platform/vcl/events.h"
#include "platform/vcl/types.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class QObject;

namespace vcl {
class TIcon;
class TCustomImageList;
class TPopupMenu;
} // namespace vcl

namespace codelib {

// Balloon icon kinds (the platform's NIIF_* values).
enum TBalloonIconKind : int { bikNone = 0, bikInfo = 1, bikWarning = 2, bikError = 3 };

// What the desktop reports about the icon, in the terms of the platform's
// notification messages.
enum class TrayMouse : std::uint8_t {
    Move,
    LeftDown,
    LeftUp,
    LeftDouble,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp
};
enum class TrayBalloon : std::uint8_t { Shown, Hidden, TimedOut, Clicked };

class TrayBackendSink {
public:
    virtual ~TrayBackendSink() = default;
    virtual void trayMouse(TrayMouse what) = 0;
    virtual void trayBalloon(TrayBalloon what) = 0;
};

// One icon in the notification area.
class TrayBackend {
public:
    virtual ~TrayBackend() = default;
    // Where the backend reports events (set once by the icon).
    virtual void setSink(TrayBackendSink* sink) = 0;
    // Whether the desktop has a notification area at all.
    virtual bool available() const = 0;
    // Add, update and remove the icon: true when the desktop took it.
    virtual bool add(const QImage& icon, const QString& tip) = 0;
    virtual bool modify(const QImage& icon, const QString& tip) = 0;
    virtual bool remove() = 0;
    virtual bool showBalloon(const QString& title, const QString& text, int iconKind,
                             int timeoutMs) = 0;
    virtual void hideBalloon() = 0;
    // The cursor's screen position; false when it cannot be read.
    virtual bool cursorPos(vcl::TPoint& pos) const = 0;
    // The desktop's double-click time in milliseconds.
    virtual int doubleClickTime() const = 0;
};

using TrayBackendFactory = std::function<std::unique_ptr<TrayBackend>()>;
// Installs the factory each new TTrayIcon takes its backend from (an empty
// one restores the QSystemTrayIcon backend); returns the one it replaces.
TrayBackendFactory SetTrayBackendFactory(TrayBackendFactory factory);

// The longest tip, balloon text and balloon title (in characters) the
// notification area takes.
inline constexpr int kTrayTipLength = 127;
inline constexpr int kTrayBalloonTextLength = 255;
inline constexpr int kTrayBalloonTitleLength = 63;
// text cut to at most max UTF-16 units, never inside a surrogate pair.
QString CutTrayText(const QString& text, int max);

using TCycleEvent = rtl::TEvent<void(rtl::TObject* sender, int nextIndex)>;
using TStartupEvent = rtl::TEvent<void(rtl::TObject* sender, bool& showMainForm)>;

class TTrayIcon : public rtl::TComponent, private TrayBackendSink {
    KS_RTL_CLASS(TTrayIcon, "TTrayIcon", rtl::TComponent)
public:
    explicit TTrayIcon(rtl::TComponent* owner = nullptr);
    ~TTrayIcon() override;

    // Add, remove or update the icon; the desktop's success. ShowIcon and
    // HideIcon also set IconVisible.
    virtual bool ShowIcon();
    virtual bool HideIcon();
    virtual bool ModifyIcon();
    virtual bool UseDefaultIcon() { return true; }
    // IconKind: TBalloonIconKind; TimeoutSecs 0 to 255.
    bool ShowBalloonHint(const QString& title, const QString& text, int iconKind, int timeoutSecs);
    bool HideBalloonHint();
    void ShowMainForm();
    void HideMainForm();

    // --- properties ---
    bool DesignPreview() const noexcept { return designPreview_; }
    void SetDesignPreview(bool v) { designPreview_ = v; }
    vcl::TCustomImageList* IconList() const noexcept { return iconList_; }
    void SetIconList(vcl::TCustomImageList* list);
    bool CycleIcons() const noexcept { return cycleIcons_; }
    void SetCycleIcons(bool v);
    unsigned CycleInterval() const noexcept { return cycleInterval_; }
    void SetCycleInterval(unsigned ms);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    const QString& Hint() const noexcept { return hint_; }
    void SetHint(const QString& s);
    bool ShowHint() const noexcept { return showHint_; }
    void SetShowHint(bool v);
    vcl::TIcon* Icon() const noexcept { return icon_.get(); }
    // Copies icon (nullptr empties it).
    void SetIcon(vcl::TIcon* icon);
    bool IconVisible() const noexcept { return iconVisible_; }
    void SetIconVisible(bool v);
    int IconIndex() const noexcept { return iconIndex_; }
    void SetIconIndex(int v);
    vcl::TPopupMenu* PopupMenu() const noexcept { return popupMenu_; }
    void SetPopupMenu(vcl::TPopupMenu* menu);
    bool LeftPopup() const noexcept { return leftPopup_; }
    void SetLeftPopup(bool v) { leftPopup_ = v; }
    bool WantEnterExitEvents() const noexcept { return wantEnterExit_; }
    void SetWantEnterExitEvents(bool v);
    bool MinimizeToTray() const noexcept { return minimizeToTray_; }
    void SetMinimizeToTray(bool v);

    // --- events ---
    rtl::TNotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseExit;
    vcl::TMouseEvent OnMouseDown, OnMouseUp;
    vcl::TMouseMoveEvent OnMouseMove;
    TCycleEvent OnCycle;
    rtl::TNotifyEvent OnBalloonHintShow, OnBalloonHintHide, OnBalloonHintTimeout,
        OnBalloonHintClick;
    rtl::TNotifyEvent OnMinimizeToTray;
    TStartupEvent OnStartup;

    // The main window was minimised (the application's hook calls it; so
    // do tests): with MinimizeToTray set it hides to the notification area.
    void MainFormMinimized();
    // The tip the icon shows now (Hint cut, or empty).
    QString CurrentTip() const;
    // The picture the icon shows now.
    QImage CurrentImage() const;

protected:
    void Loaded() override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;
    virtual void DoClick();
    virtual void DoDblClick();
    virtual void DoCycle(int nextIndex);
    virtual void DoMouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    virtual void DoMouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    virtual void DoMouseMove(vcl::TShiftState shift, int x, int y);
    virtual void DoMouseEnter();
    virtual void DoMouseExit();
    virtual void DoMinimizeToTray();

private:
    void trayMouse(TrayMouse what) override;
    void trayBalloon(TrayBalloon what) override;
    void clickTimerFired();
    void cycleTimerFired();
    void enterExitTimerFired();
    void popupAtCursor();
    void hideToTray();
    void clickDefaultItem();
    vcl::TShiftState shiftState(vcl::TMouseButton button, bool down) const;

    std::unique_ptr<TrayBackend> backend_;
    std::unique_ptr<vcl::TIcon> icon_;
    std::unique_ptr<QObject> hook_; // the main window's minimise hook
    std::unique_ptr<QTimer> cycleTimer_, clickTimer_, enterExitTimer_;
    vcl::TCustomImageList* iconList_ = nullptr;
    vcl::TPopupMenu* popupMenu_ = nullptr;
    QString hint_;
    unsigned cycleInterval_ = 0;
    int iconIndex_ = 0;
    bool designPreview_ = false;
    bool cycleIcons_ = false;
    bool enabled_ = true;
    bool showHint_ = true;
    bool iconVisible_ = false;
    bool leftPopup_ = false;
    bool wantEnterExit_ = false;
    bool minimizeToTray_ = false;
    bool balloonShown_ = false;
    bool leftDown_ = false, clickPending_ = false, dblClickSeen_ = false;
    bool mouseOutside_ = true;
    vcl::TPoint lastPos_;
};

} // namespace codelib
