#pragma once
// TScreen: the desktop as the program sees it: every form (in creation
// order), the active form and control, the monitors and the desktop and
// work-area geometry, the fonts, and the screen cursor (crHourGlass is the
// wait cursor over every window). The one instance is Screen, made by
// vcl::initialize.

#include "platform/rtl/component.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/monitor.h"
#include "platform/vcl/types.h"

#include <QHash>
#include <memory>
#include <vector>

namespace rtl {
class TStringList;
}

namespace vcl {

class TCustomForm;
class TForm;
class TFont;
class TWinControl;

class TScreen : public rtl::TComponent {
    KS_RTL_CLASS(TScreen, "TScreen", rtl::TComponent)
public:
    explicit TScreen(rtl::TComponent* owner = nullptr);
    ~TScreen() override;

    // --- forms ---
    int CustomFormCount() const noexcept { return static_cast<int>(forms_.size()); }
    // Raise EListError for a bad index.
    TCustomForm* CustomForms(int index) const;
    int FormCount() const;
    TForm* Forms(int index) const;
    TCustomForm* ActiveCustomForm() const noexcept { return active_; }
    TForm* ActiveForm() const;
    TWinControl* ActiveControl() const;
    TCustomForm* FocusedForm() const noexcept { return active_; }
    void SetFocusedForm(TCustomForm* form) { formActivated(form); }
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);

    // --- geometry ---
    int Width() const;
    int Height() const;
    TRect DesktopRect() const;
    int DesktopLeft() const { return DesktopRect().Left; }
    int DesktopTop() const { return DesktopRect().Top; }
    int DesktopWidth() const { return DesktopRect().Width(); }
    int DesktopHeight() const { return DesktopRect().Height(); }
    TRect WorkAreaRect() const;
    int WorkAreaLeft() const { return WorkAreaRect().Left; }
    int WorkAreaTop() const { return WorkAreaRect().Top; }
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    int PixelsPerInch() const;
    int MonitorCount() const;
    TMonitor* Monitors(int index) const;
    TMonitor* PrimaryMonitor() const;
    TMonitor* MonitorFromPoint(const TPoint& p, TMonitorDefaultTo fallback) const;
    TMonitor* MonitorFromRect(const TRect& r, TMonitorDefaultTo fallback) const;
    TMonitor* MonitorFromWindow(rtl::Handle window, TMonitorDefaultTo fallback) const;
    // Forms with an Align take their place in the work area.
    void DisableAlign() { ++alignLevel_; }
    void EnableAlign();
    void Realign();

    // --- cursor, fonts ---
    TCursor Cursor() const noexcept { return cursor_; }
    // Any cursor but crDefault shows over every window of the program.
    void SetCursor(TCursor cursor);
    int CursorCount() const { return static_cast<int>(cursors_.size()); }
    // Cursor handles the program registered under a number (0 when none).
    rtl::Handle Cursors(int index) const { return cursors_.value(index, rtl::kNoHandle); }
    // A cursor handle (an icon entry of the table) or 0 to remove; any other
    // handle raises EInvalidOperation "Invalid cursor handle %d".
    void SetCursors(int index, rtl::Handle cursor);
    // The font families installed (sorted).
    rtl::TStringList* Fonts();
    TFont* HintFont() const noexcept { return hintFont_.get(); }
    TFont* IconFont() const noexcept { return iconFont_.get(); }
    TFont* MenuFont() const noexcept { return menuFont_.get(); }
    void SetHintFont(TFont* f);
    void SetIconFont(TFont* f);
    void SetMenuFont(TFont* f);
    // Reads the system's fonts again.
    void ResetFonts();
    // Input methods: none are offered here.
    rtl::TStringList* Imes();
    QString DefaultIme() const { return QString(); }

    const rtl::TNotifyEvent& OnActiveFormChange() const noexcept { return onActiveFormChange_; }
    void SetOnActiveFormChange(rtl::TNotifyEvent e) { onActiveFormChange_ = std::move(e); }
    const rtl::TNotifyEvent& OnActiveControlChange() const noexcept {
        return onActiveControlChange_;
    }
    void SetOnActiveControlChange(rtl::TNotifyEvent e) { onActiveControlChange_ = std::move(e); }

    // --- told by the forms ---
    void formActivated(TCustomForm* form);
    void formDeactivated(TCustomForm* form);
    void formHidden(TCustomForm* form);
    void activeControlChanged();

private:
    void rebuildMonitors() const;
    void setActive(TCustomForm* form);

    std::vector<TCustomForm*> forms_;
    std::vector<TCustomForm*> activation_; // most recently activated last
    TCustomForm* active_ = nullptr;
    TCursor cursor_ = 0;
    bool cursorOverridden_ = false;
    QHash<int, rtl::Handle> cursors_;
    mutable std::vector<std::unique_ptr<TMonitor>> monitors_;
    std::unique_ptr<rtl::TStringList> fonts_, imes_;
    std::unique_ptr<TFont> hintFont_, iconFont_, menuFont_;
    int alignLevel_ = 0;
    rtl::TNotifyEvent onActiveFormChange_, onActiveControlChange_;
};

// The screen (nullptr before vcl::initialize and after vcl::finalize).
extern TScreen* Screen;

} // namespace vcl
