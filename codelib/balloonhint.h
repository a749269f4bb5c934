#pragma once
// Balloon hints: a rounded window with a stem pointing at a control, a point
// of a form, a rectangle of the screen or (as the application's hints) the
// mouse pointer, with an optional bold header, an icon, a close button, a
// show animation and a hide timer.
//
// TBalloonWindow is the shape, measuring, placement and painting (and the
// application's hint window); TBalloonWindowEx the balloon of a
// TBalloonHint (close button, mouse events, z-order, animation);
// TBalloonHint the component scripts and the program use; TGlobalCtrl the
// one per process (registered components, icons, sounds and the switch
// that makes the application's hints balloons). The geometry is
// balloongeometry.h's.

#include "codelib/balloongeometry.h"

#include "platform/rtl/component.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/events.h"
#include "platform/vcl/hintwindow.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class QTimer;
class QPainter;
class QObject;
class QVariantAnimation;

namespace vcl {
class TControl;
class TCustomForm;
class TCustomImageList;
} // namespace vcl

namespace codelib {

enum class TBalloonIconKind {
    bikCustom,
    bikNone,
    bikApplication,
    bikError,
    bikInformation,
    bikQuestion,
    bikWarning
};
enum class TBalloonOption {
    boUseDefaultHeader,
    boUseDefaultIcon,
    boUseDefaultImageIndex,
    boShowCloseBtn,
    boCustomAnimation,
    boPlaySound
};
using TBalloonOptions = rtl::TSet<TBalloonOption>;
enum class TApplicationHintOption { ahShowHeaderInHint, ahShowIconInHint, ahPlaySound };
using TApplicationHintOptions = rtl::TSet<TApplicationHintOption>;

inline constexpr int DefaultBallonHintVisibleTime = 5000;

// What a TBalloonHint hands its window. After a balloon is shown AnchorPoint
// holds its top-left corner and StemPoint the stem's tip, both in the
// anchor's coordinates (the form's client area, or the screen).
struct THintData {
    vcl::TCustomForm* AnchorWindow = nullptr;
    vcl::TPoint AnchorPoint;
    vcl::TPoint StemPoint;
    QString Header;
    QString Hint;
    TBalloonIconKind IconKind = TBalloonIconKind::bikNone;
    int ImageIndex = -1;
    int VisibleTime = 0; // ms; 0: until cancelled
    bool ShowCloseBtn = false;
    TBalloonAnimationStyle AnimationStyle = TBalloonAnimationStyle::basNone;
    int AnimationTime = 0;
    int AnchorHeight = 0;
};

class TBalloonHint;

class TBalloonWindow : public vcl::THintWindow {
    KS_RTL_CLASS(TBalloonWindow, "TBalloonWindow", vcl::THintWindow)
public:
    explicit TBalloonWindow(rtl::TComponent* owner = nullptr);
    ~TBalloonWindow() override;

    // The application hint's rectangle for hint (placed so that the stem's
    // tip is at (0, 0)).
    vcl::TRect CalcHintRect(int maxWidth, const QString& hint);
    // Shows hint as the application's hint at r (screen coordinates, placed
    // for the stem's tip at the anchor).
    void ActivateHint(const vcl::TRect& r, const QString& hint);
    // Measures the balloon for text with data (nullptr: the application
    // hint's settings) and answers its rectangle.
    vcl::TRect CalcBalloonRect(int maxWidth, const QString& text, const THintData* data);

    TBalloonPosition Position() const noexcept { return position_; }
    int BodyTop() const noexcept { return bodyTop_; }
    const StemSize& Stem() const noexcept { return stem_; }
    int HeaderHeight() const noexcept { return headerHeight_; }
    bool ShowIcon() const noexcept { return showIcon_; }
    bool ShowHeader() const noexcept { return showHeader_; }
    const QString& Header() const noexcept { return header_; }
    const QString& HintText() const noexcept { return hint_; }
    vcl::TSize IconSize() const noexcept { return iconSize_; }
    // The region the window is cut to, in its own coordinates.
    QPainterPath Region() const;
    // Hides the window (keeping its widget).
    void HideBalloon();

protected:
    void CreateWindowHandle() override;
    void Paint() override;
    virtual void ApplyHintData(const THintData* data);
    // Where the icon is painted (y below the body's top).
    virtual int iconTop() const { return 8; }
    virtual void paintExtras(QPainter&) {}
    // The images a bikCustom icon comes from.
    virtual vcl::TCustomImageList* images() const;
    virtual TBalloonIconKind iconKind() const;
    virtual int imageIndex() const;
    void applyRegion();
    void placeWidget(const vcl::TRect& r);

    TBalloonPosition position_ = TBalloonPosition::bpLeftDown;
    int bodyTop_ = 8;
    int anchorHeight_ = 0;
    bool showIcon_ = false;
    bool showHeader_ = false;
    QString hint_, header_;
    int headerHeight_ = 7;
    StemSize stem_;
    vcl::TSize iconSize_;
};

class TBalloonWindowEx : public TBalloonWindow {
    KS_RTL_CLASS(TBalloonWindowEx, "TBalloonWindowEx", TBalloonWindow)
public:
    TBalloonWindowEx(TBalloonHint* owner);
    ~TBalloonWindowEx() override;

    // Shows the balloon at r (screen coordinates): placed in the work area
    // and the virtual screen, cut to its region, transient for its anchor
    // form (or on top without one), animated where the desktop allows.
    void ShowBalloon(vcl::TRect r);
    vcl::TRect CloseBtnRect() const;
    bool FormAnchored() const noexcept { return formAnchored_; }
    bool ShowCloseBtn() const noexcept { return showCloseBtn_; }
    // The close button's state: hot (pointer over it), pushed.
    bool CloseHot() const noexcept { return closeHot_; }
    bool ClosePushed() const noexcept { return closePushed_; }
    TBalloonAnimationStyle AnimationStyle() const noexcept { return animationStyle_; }
    // True while an animation runs.
    bool Animating() const;
    void ApplyHintData(const THintData* data) override;

protected:
    void CreateWindowHandle() override;
    int iconTop() const override { return 7; }
    void paintExtras(QPainter& p) override;
    vcl::TCustomImageList* images() const override;
    TBalloonIconKind iconKind() const override { return iconKind_; }
    int imageIndex() const override { return imageIndex_; }
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void Click() override;
    void DblClick() override;

private:
    void placeInZOrder();
    void animate();

    TBalloonHint* hintOwner_;
    TBalloonIconKind iconKind_ = TBalloonIconKind::bikNone;
    int imageIndex_ = -1;
    bool showCloseBtn_ = false;
    bool closeHot_ = false, closePushed_ = false, pressInClose_ = false;
    TBalloonAnimationStyle animationStyle_ = TBalloonAnimationStyle::basNone;
    int animationTime_ = 0;
    bool formAnchored_ = false;
    vcl::TCustomForm* anchorForm_ = nullptr;
    std::unique_ptr<QVariantAnimation> animation_;
    std::unique_ptr<QObject> activation_;
};

class TBalloonHint : public rtl::TComponent {
    KS_RTL_CLASS(TBalloonHint, "TBalloonHint", rtl::TComponent)
public:
    explicit TBalloonHint(rtl::TComponent* owner = nullptr);
    ~TBalloonHint() override;

    void ActivateHint(vcl::TControl* ACtrl, const QString& AHeader, const QString& AHint,
                      int VisibleTime);
    void ActivateHintEx(vcl::TControl* ACtrl, const QString& AHeader, const QString& AHint,
                        int VisibleTime, TBalloonIconKind AIconKind, int AImageIndex);
    void ActivateHintPos(vcl::TCustomForm* AAnchorWindow, vcl::TPoint AAnchorPosition,
                         const QString& AHeader, const QString& AHint, int VisibleTime,
                         TBalloonIconKind AIconKind, int AImageIndex);
    void ActivateHintRect(vcl::TRect ARect, const QString& AHeader, const QString& AHint,
                          int VisibleTime, TBalloonIconKind AIconKind, int AImageIndex);
    void CancelHint();
    bool Active() const noexcept { return shown_; }

    TBalloonAnimationStyle CustomAnimationStyle() const { return customAnimationStyle_; }
    void SetCustomAnimationStyle(TBalloonAnimationStyle v) { customAnimationStyle_ = v; }
    unsigned CustomAnimationTime() const { return customAnimationTime_; }
    void SetCustomAnimationTime(unsigned v) { customAnimationTime_ = v; }
    TBalloonPosition DefaultBalloonPosition() const { return defaultPosition_; }
    void SetDefaultBalloonPosition(TBalloonPosition v) { defaultPosition_ = v; }
    int DefaultImageIndex() const { return defaultImageIndex_; }
    void SetDefaultImageIndex(int v) { defaultImageIndex_ = v; }
    const QString& DefaultHeader() const { return defaultHeader_; }
    void SetDefaultHeader(const QString& v) { defaultHeader_ = v; }
    TBalloonIconKind DefaultIcon() const { return defaultIcon_; }
    void SetDefaultIcon(TBalloonIconKind v) { defaultIcon_ = v; }
    vcl::TCustomImageList* Images() const;
    void SetImages(vcl::TCustomImageList* v);
    TBalloonOptions Options() const { return options_; }
    void SetOptions(TBalloonOptions v) { options_ = v; }
    TApplicationHintOptions ApplicationHintOptions() const { return appHintOptions_; }
    void SetApplicationHintOptions(TApplicationHintOptions v) { appHintOptions_ = v; }
    bool UseBalloonAsApplicationHint() const;
    void SetUseBalloonAsApplicationHint(bool v);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int v) { maxWidth_ = v; }

    rtl::TNotifyEvent OnBalloonClick, OnClose, OnDblClick;
    vcl::TCloseQueryEvent OnCloseBtnClick;
    vcl::TMouseEvent OnMouseDown, OnMouseUp;
    vcl::TMouseMoveEvent OnMouseMove;

    // The window (hidden until shown) and the data of the balloon.
    TBalloonWindowEx* Window() const noexcept { return window_.get(); }
    const THintData& HintData() const noexcept { return data_; }
    // True while the hide timer runs.
    bool TimerRunning() const;

private:
    friend class TBalloonWindowEx;
    void show();
    void closeButtonClicked();

    TBalloonAnimationStyle customAnimationStyle_ = TBalloonAnimationStyle::basBlend;
    unsigned customAnimationTime_ = 100;
    TBalloonPosition defaultPosition_ = TBalloonPosition::bpAuto;
    int defaultImageIndex_ = -1;
    QString defaultHeader_;
    TBalloonIconKind defaultIcon_ = TBalloonIconKind::bikInformation;
    rtl::TWeak<vcl::TCustomImageList> images_;
    TBalloonOptions options_{TBalloonOption::boShowCloseBtn};
    TApplicationHintOptions appHintOptions_{TApplicationHintOption::ahShowHeaderInHint,
                                            TApplicationHintOption::ahShowIconInHint};
    int maxWidth_ = 0;
    std::unique_ptr<TBalloonWindowEx> window_;
    THintData data_;
    bool shown_ = false;
    std::unique_ptr<QTimer> timer_;
    bool registered_ = true;

    friend class TGlobalCtrl;
    struct Unregistered {};
    TBalloonHint(Unregistered);
};

// The one per process: created on first use, freed at program end.
class TGlobalCtrl {
public:
    TGlobalCtrl();
    ~TGlobalCtrl();

    void RegisterHint(TBalloonHint* hint);
    void UnregisterHint(TBalloonHint* hint);
    // The first registered component, else a private one.
    TBalloonHint* ApplicationHint();
    const std::vector<TBalloonHint*>& Hints() const { return hints_; }

    // 0 x 0 for bikNone; a bikCustom image inside images: the list's image
    // size; anything else 16 x 16.
    static vcl::TSize GetIconSize(TBalloonIconKind kind, int imageIndex,
                                  vcl::TCustomImageList* images);
    // Draws the icon: a standard kind the desktop style's 16-pixel icon; a
    // bikCustom image from images when the index is inside it, else the
    // information icon; bikNone nothing.
    static void DrawIcon(QPainter& p, int x, int y, TBalloonIconKind kind, int imageIndex,
                         vcl::TCustomImageList* images);
    // The kind's sound (read once from the registry facade: none here).
    const QString& SoundPath(TBalloonIconKind kind) const;
    // The desktop sound theme's event of a kind: "dialog-error" for
    // bikError, "dialog-warning" for bikWarning, "dialog-information" for
    // the others (the schemes' notification, asterisk and question sounds).
    static QString SoundEvent(TBalloonIconKind kind);
    // Plays the kind's sound file, or without one the theme's SoundEvent,
    // through the sound seam (platform/win/soundplayer.h): asynchronously,
    // without interrupting a sound already playing, silent without a sound
    // server.
    void PlaySound(TBalloonIconKind kind);

    bool UseBalloonAsApplicationHint() const noexcept { return useBalloon_; }
    void SetUseBalloonAsApplicationHint(bool value);
    // The application hint's window (made on first use).
    TBalloonWindow* HintWindow();
    // Hides the application's balloon hint.
    void CancelApplicationHint();

private:
    std::vector<TBalloonHint*> hints_;
    std::unique_ptr<TBalloonHint> defaultHint_;
    std::array<QString, 7> sounds_;
    bool useBalloon_ = false;
    std::unique_ptr<QObject> filter_;
    std::unique_ptr<TBalloonWindow> hintWindow_;
};

// The process's TGlobalCtrl.
TGlobalCtrl& GlobalCtrl();

} // namespace codelib
