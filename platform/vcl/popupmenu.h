#pragma once
// TPopupMenu: a menu shown at a point, by Popup or by a control whose
// PopupMenu it is (right click or the menu key, when AutoPopup is on).
// Popup returns at once; the chosen item runs when it is chosen.

#include "platform/vcl/menu.h"

#include <QObject>
#include <QPointer>

class QMenu;

namespace vcl {

enum class TPopupAlignment : std::uint8_t { paLeft, paRight, paCenter };
enum class TTrackButton : std::uint8_t { tbRightButton, tbLeftButton };
enum class TMenuAnimations : std::uint8_t {
    maLeftToRight,
    maRightToLeft,
    maTopToBottom,
    maBottomToTop,
    maNone
};
using TMenuAnimation = rtl::TSet<TMenuAnimations>;

class TPopupMenu : public TMenu {
    KS_RTL_CLASS(TPopupMenu, "TPopupMenu", TMenu)
public:
    explicit TPopupMenu(rtl::TComponent* owner = nullptr) : TMenu(owner) {}
    ~TPopupMenu() override;

    // OnPopup, then the menu at (x, y) on the screen.
    virtual void Popup(int x, int y);
    rtl::TComponent* PopupComponent() const noexcept { return popupComponent_; }
    void SetPopupComponent(rtl::TComponent* c);
    TPoint PopupPoint() const noexcept { return popupPoint_; }
    TPopupAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TPopupAlignment a) { alignment_ = a; }
    bool AutoPopup() const noexcept { return autoPopup_; }
    void SetAutoPopup(bool v) { autoPopup_ = v; }
    TTrackButton TrackButton() const noexcept { return trackButton_; }
    void SetTrackButton(TTrackButton b) { trackButton_ = b; }
    TMenuAnimation MenuAnimation() const noexcept { return animation_; }
    void SetMenuAnimation(TMenuAnimation a) { animation_ = a; }
    int HelpContext() const noexcept { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }

    const TMenuChangeEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TMenuChangeEvent e) { onChange_ = std::move(e); }
    const TNotifyEvent& OnPopup() const noexcept { return onPopup_; }
    void SetOnPopup(TNotifyEvent e) { onPopup_ = std::move(e); }

    void itemChanged(TMenuItem* item, bool rebuild) override;
    // The menu widget while it shows, else nullptr (defined on the Qt side,
    // menubuilder.cpp).
    QMenu* shownMenu() const;

protected:
    virtual void DoPopup();
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    rtl::TComponent* popupComponent_ = nullptr;
    TPoint popupPoint_;
    TPopupAlignment alignment_ = TPopupAlignment::paLeft;
    bool autoPopup_ = true;
    TTrackButton trackButton_ = TTrackButton::tbRightButton;
    TMenuAnimation animation_;
    int helpContext_ = 0;
    TMenuChangeEvent onChange_;
    TNotifyEvent onPopup_;
    QPointer<QObject> shown_;
};

} // namespace vcl
