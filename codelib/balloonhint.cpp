/*
 * Balloon hint windows and their process-wide controller. TBalloonHint's Activate methods fill a
 * THintData; show() applies option defaults, asks its TBalloonWindowEx for a stem-relative
 * rectangle through CalcBalloonRect, offsets it to the anchor, and ShowBalloon places, masks,
 * shows and may animate it, with a single-shot timer calling CancelHint. TGlobalCtrl, created on
 * first use, keeps the registered hints, the sound paths and the plain TBalloonWindow shown for
 * widget tooltips while ToolTipFilter is installed. That window takes its settings from the first
 * registered hint.
 */
#include "codelib/balloonhint.h"

#include "codelib/regsupport.h"

#include "platform/rtl/lifecycle.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/controlroutines.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/font.h"
#include "platform/vcl/screen.h"
#include "platform/win/gui.h"
#include "platform/win/soundplayer.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

namespace codelib {

using vcl::TPoint;
using vcl::TRect;
using vcl::TSize;

namespace {

// Word break, expanded tabs, no prefix.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextExpandTabs;

// Uses the screen's hint font when vcl::Screen provides one, else the application font.
QFont hintFont(bool bold) {
    QFont f = vcl::Screen && vcl::Screen->HintFont() ? vcl::Screen->HintFont()->toQFont()
                                                     : QApplication::font();
    f.setBold(bold);
    return f;
}

// Measures with the flags Paint draws with, inside maxWidth (at least 1) and a very tall box, so
// wrapping depends on width alone; empty text or no GUI gives 0 x 0, which CalcBalloonLayout
// treats as absent.
TSize measure(const QString& text, int maxWidth, bool bold) {
    if (text.isEmpty() || !win::haveGui()) return TSize{};
    const QRect r =
        QFontMetrics(hintFont(bold))
            .boundingRect(QRect(0, 0, std::max(1, maxWidth), 1 << 20), kTextFlags, text);
    return TSize{r.width(), r.height()};
}

// Without vcl::Screen both areas fall back to a fixed 1024 x 768 rectangle.
TRect workArea() {
    return vcl::Screen ? vcl::Screen->WorkAreaRect() : TRect{0, 0, 1024, 768};
}

TRect virtualScreen() {
    return vcl::Screen ? vcl::Screen->DesktopRect() : TRect{0, 0, 1024, 768};
}

QStyle::StandardPixmap standardIcon(TBalloonIconKind kind) {
    switch (kind) {
    case TBalloonIconKind::bikApplication:
        return QStyle::SP_ComputerIcon;
    case TBalloonIconKind::bikError:
        return QStyle::SP_MessageBoxCritical;
    case TBalloonIconKind::bikQuestion:
        return QStyle::SP_MessageBoxQuestion;
    case TBalloonIconKind::bikWarning:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

// bikCustom shows an icon only with an index of 0 or more; every other kind except bikNone shows
// one.
bool showsIcon(TBalloonIconKind kind, int imageIndex) {
    return kind != TBalloonIconKind::bikNone &&
           !(kind == TBalloonIconKind::bikCustom && imageIndex < 0);
}

// Animates only when the style is not basNone, widgets exist, general UI effects are on, and the
// matching tooltip effect is on: fading for basBlend, animation for the rest.
bool effectAllowed(TBalloonAnimationStyle style) {
    if (style == TBalloonAnimationStyle::basNone || !win::haveWidgets()) return false;
    if (!QApplication::isEffectEnabled(Qt::UI_General)) return false;
    return QApplication::isEffectEnabled(
        style == TBalloonAnimationStyle::basBlend ? Qt::UI_FadeTooltip : Qt::UI_AnimateTooltip);
}

// setMask takes a QRegion, so the path is flattened to an integer polygon with the same fill rule.
QRegion regionOf(const QPainterPath& path) {
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

// The application's hints as balloons: tooltip events of every widget show
// the application hint's window instead of QToolTip.
class ToolTipFilter : public QObject {
public:
    // Returning true consumes the tooltip event so Qt shows no tooltip of its own; an empty
    // tooltip hides the balloon and lets Qt carry on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ToolTip: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w) return false;
            const QString text = w->toolTip();
            if (text.isEmpty()) {
                GlobalCtrl().CancelApplicationHint();
                return false;
            }
            bool shown = false;
            vcl::guarded(nullptr, [&] {
                TBalloonWindow* hint = GlobalCtrl().HintWindow();
                const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
                // CalcHintRect gives a rectangle whose stem tip is at (0, 0), so adding the global
                // position puts the tip at the cursor.
                TRect r = hint->CalcHintRect(0, text);
                r = TRect{r.Left + at.x(), r.Top + at.y(), r.Right + at.x(), r.Bottom + at.y()};
                hint->ActivateHint(r, text);
                shown = true;
            });
            // shown is set as the lambda's last step, so the event is consumed only when showing
            // ran to its end.
            return shown;
        }
        // These events on any watched object hide the application balloon without consuming the
        // event.
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            GlobalCtrl().CancelApplicationHint();
            return false;
        default:
            return false;
        }
    }
};

} // namespace

// --- TBalloonWindow -----------------------------------------------------------------------

TBalloonWindow::TBalloonWindow(rtl::TComponent* owner) : vcl::THintWindow(owner) {}

TBalloonWindow::~TBalloonWindow() = default;

void TBalloonWindow::CreateWindowHandle() {
    vcl::THintWindow::CreateWindowHandle();
}

// The plain window takes images, icon and index from the application hint: the first registered
// TBalloonHint, else the unregistered default.
vcl::TCustomImageList* TBalloonWindow::images() const {
    return GlobalCtrl().ApplicationHint()->Images();
}

TBalloonIconKind TBalloonWindow::iconKind() const {
    return GlobalCtrl().ApplicationHint()->DefaultIcon();
}

int TBalloonWindow::imageIndex() const {
    return GlobalCtrl().ApplicationHint()->DefaultImageIndex();
}

// The hint data is ignored; every call rereads the application hint's options, so option changes
// apply at the next tooltip.
void TBalloonWindow::ApplyHintData(const THintData*) {
    TBalloonHint* app = GlobalCtrl().ApplicationHint();
    const TApplicationHintOptions o = app->ApplicationHintOptions();
    showIcon_ = o.has(TApplicationHintOption::ahShowIconInHint) &&
                showsIcon(app->DefaultIcon(), app->DefaultImageIndex());
    showHeader_ =
        o.has(TApplicationHintOption::ahShowHeaderInHint) && !app->DefaultHeader().isEmpty();
    header_ = showHeader_ ? app->DefaultHeader() : QString();
    position_ = app->DefaultBalloonPosition();
    // The pointer's height: the balloon keeps clear of the cursor.
    anchorHeight_ = 20;
    // Without an icon the size stays 0 x 0, which the layout treats as no icon.
    iconSize_ = showIcon_ ? TGlobalCtrl::GetIconSize(iconKind(), imageIndex(), images()) : TSize{};
}

// ApplyHintData runs first because it sets the position, header and icon fields the measuring and
// layout read; the layout's stem, header height and body top are kept for Region, Paint and the
// close button.
TRect TBalloonWindow::CalcBalloonRect(int maxWidth, const QString& text, const THintData* data) {
    ApplyHintData(data);
    hint_ = text;
    BalloonContent c;
    if (maxWidth <= 0) maxWidth = workArea().Width();
    c.text = measure(hint_, maxWidth, false);
    c.header = showHeader_ ? measure(header_, maxWidth, true) : TSize{};
    c.showIcon = showIcon_;
    c.icon = iconSize_;
    // Only the Ex window has a close button, so the plain tooltip window never reserves room for
    // one.
    if (auto* ex = dynamic_cast<TBalloonWindowEx*>(this)) c.closeButton = ex->ShowCloseBtn();
    const BalloonLayout l = CalcBalloonLayout(c, position_, anchorHeight_);
    stem_ = l.stem;
    headerHeight_ = l.headerHeight;
    bodyTop_ = l.bodyTop;
    return l.rect;
}

TRect TBalloonWindow::CalcHintRect(int maxWidth, const QString& hint) {
    return CalcBalloonRect(maxWidth, hint, nullptr);
}

QPainterPath TBalloonWindow::Region() const {
    return BalloonRegion(position_, Width(), Height(), stem_);
}

// The mask is built from the current Width and Height, so it must follow placeWidget.
void TBalloonWindow::applyRegion() {
    if (QWidget* w = widget()) w->setMask(regionOf(Region()));
}

void TBalloonWindow::placeWidget(const TRect& r) {
    HandleNeeded();
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (QWidget* w = widget()) w->setGeometry(r.toQRect());
}

void TBalloonWindow::HideBalloon() {
    if (QWidget* w = widget()) w->hide();
    vcl::TControl::SetVisible(false);
}

// AdjustPosition may flip position_, so bodyTop_ is recomputed from its result before painting.
void TBalloonWindow::ActivateHint(const TRect& rect, const QString& hint) {
    if (Visible()) HideBalloon();
    hint_ = hint;
    TRect r = rect;
    AdjustPosition(r, position_, stem_, anchorHeight_, workArea());
    bodyTop_ = IsUp(position_) ? 0 : stem_.height;
    // The window grows 4 pixels below the laid-out rectangle; Region and Paint use the grown
    // height.
    r.Bottom += 4;
    placeWidget(r);
    applyRegion();
    TBalloonHint* app = GlobalCtrl().ApplicationHint();
    if (app->ApplicationHintOptions().has(TApplicationHintOption::ahPlaySound))
        GlobalCtrl().PlaySound(app->DefaultIcon());
    if (QWidget* w = widget()) {
        w->show();
        w->raise();
    }
    vcl::TControl::SetVisible(true);
    Invalidate();
}

// The icon sits at x 12, the header after the icon (icon width + 20) or at 12, and the text at
// bodyTop + headerHeight, so text without a header part starts 7 below the body top.
void TBalloonWindow::Paint() {
    QPainter* p = Canvas()->painter();
    if (!p) return;
    // The region, moved by (-1, -1), filled and framed.
    const QPainterPath region = Region().translated(-1, -1);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillPath(region, vcl::toQColor(Color()));
    p->setPen(QPen(Qt::black, 1));
    p->drawPath(region);
    const QRect r(0, 0, Width(), Height());
    if (showIcon_)
        TGlobalCtrl::DrawIcon(*p, 12, bodyTop_ + iconTop(), iconKind(), imageIndex(), images());
    p->setPen(vcl::toQColor(vcl::clInfoText));
    if (showHeader_) {
        p->setFont(hintFont(true));
        const int x = showIcon_ ? iconSize_.cx + 20 : 12;
        p->drawText(r.adjusted(x, bodyTop_ + 8, 0, 0), kTextFlags | Qt::AlignLeft | Qt::AlignTop,
                    header_);
    }
    p->setFont(hintFont(false));
    p->drawText(r.adjusted(12, bodyTop_ + headerHeight_, 0, 0),
                kTextFlags | Qt::AlignLeft | Qt::AlignTop, hint_);
    // A hook after the text; the Ex window draws its close button there.
    paintExtras(*p);
}

// --- TBalloonWindowEx ---------------------------------------------------------------------

TBalloonWindowEx::TBalloonWindowEx(TBalloonHint* owner)
    : TBalloonWindow(nullptr), hintOwner_(owner) {
    // The background is set again on every ApplyHintData.
    SetColor(vcl::clInfoBk);
}

TBalloonWindowEx::~TBalloonWindowEx() {
    // A running animation is stopped before the window's parts go away.
    if (animation_) animation_->stop();
}

void TBalloonWindowEx::CreateWindowHandle() {
    TBalloonWindow::CreateWindowHandle();
}

vcl::TCustomImageList* TBalloonWindowEx::images() const {
    // The balloon's own images, not the application hint's.
    return hintOwner_->Images();
}

// Unlike the base window it reads every field from data, so data must not be null. The position is
// reset to the owner's default on every show, so a flip made by an earlier show is not kept.
void TBalloonWindowEx::ApplyHintData(const THintData* data) {
    SetColor(vcl::clInfoBk);
    imageIndex_ = data->ImageIndex;
    iconKind_ = data->IconKind;
    header_ = data->Header;
    showCloseBtn_ = data->ShowCloseBtn;
    animationStyle_ = data->AnimationStyle;
    animationTime_ = data->AnimationTime;
    anchorHeight_ = data->AnchorHeight;
    formAnchored_ = data->AnchorWindow != nullptr;
    anchorForm_ = data->AnchorWindow;
    showHeader_ = !header_.isEmpty();
    showIcon_ = showsIcon(iconKind_, imageIndex_);
    iconSize_ = showIcon_ ? TGlobalCtrl::GetIconSize(iconKind_, imageIndex_, images()) : TSize{};
    position_ = hintOwner_->DefaultBalloonPosition();
}

// A 16 x 16 box 6 pixels in from the right edge. Example: width 200 gives x 178..194, y bodyTop +
// 5..21.
TRect TBalloonWindowEx::CloseBtnRect() const {
    return TRect{Width() - 22, bodyTop_ + 5, Width() - 6, bodyTop_ + 21};
}

bool TBalloonWindowEx::Animating() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

// Without an anchor form the balloon is a tooltip window above everything; with one it is a tool
// window of that form, kept on top only while the focus is inside it.
void TBalloonWindowEx::placeInZOrder() {
    QWidget* w = widget();
    if (!w) return;
    QWidget* anchor = anchorForm_ ? anchorForm_->widget() : nullptr;
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (!anchor) {
        flags |= Qt::ToolTip; // on top of every window, never activated
    } else {
        // Transient for the anchor form: just above it; on top while the
        // focus is in it.
        flags |= Qt::Tool;
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == anchor || anchor->isAncestorOf(focus)))
            flags |= Qt::WindowStaysOnTopHint;
    }
    // setParent runs only when parent or flags differ, since Qt hides a widget whose parent is
    // set.
    if (w->parentWidget() != anchor || w->windowFlags() != flags) w->setParent(anchor, flags);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
}

// Flips are decided on the unclamped rectangle before KeepInside moves it onto the virtual screen;
// the widget is reparented before it is placed and masked.
void TBalloonWindowEx::ShowBalloon(TRect r) {
    AdjustPosition(r, position_, stem_, anchorHeight_, workArea());
    bodyTop_ = IsUp(position_) ? 0 : stem_.height;
    if (Visible()) HideBalloon();
    r = KeepInside(r, virtualScreen());
    HandleNeeded();
    placeInZOrder();
    placeWidget(r);
    applyRegion();
    // A hidden or minimised anchor form shows no balloon (its timer still runs).
    if (anchorForm_ &&
        (!anchorForm_->Showing() || anchorForm_->WindowState() == vcl::TWindowState::wsMinimized))
        return;
    // A balloon whose anchor form is hidden stays placed but not Visible, and show() still starts
    // its timer.
    QWidget* w = widget();
    if (!w) return;
    // The connection is made once per window and belongs to activation_, so it ends with the
    // window; the weak pointer also covers a window already gone.
    if (!activation_ && win::haveGui()) {
        // On application activation the z-order rule is applied again.
        activation_ = std::make_unique<QObject>();
        rtl::TWeak<TBalloonWindowEx> self(this);
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, activation_.get(),
                         [self](Qt::ApplicationState s) {
                             TBalloonWindowEx* b = self.get();
                             if (!b || s != Qt::ApplicationActive || !b->Visible()) return;
                             if (QWidget* bw = b->widget()) bw->raise();
                         });
    }
    // Full opacity is set first, since a blend animation starts from 0.
    w->setWindowOpacity(1.0);
    w->show();
    w->raise();
    vcl::TControl::SetVisible(true);
    Invalidate();
    if (effectAllowed(animationStyle_)) animate();
}

// No widget or a time of 0 or less leaves the balloon fully shown. A new animation replaces the
// old one, and the lambda keeps copies of region, position and size from the start, so each step
// masks the full region intersected with RevealRect.
void TBalloonWindowEx::animate() {
    QWidget* w = widget();
    if (!w || animationTime_ <= 0) return;
    animation_ = std::make_unique<QVariantAnimation>();
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(animationTime_);
    const TBalloonAnimationStyle style = animationStyle_;
    const QRegion full = regionOf(Region());
    const TBalloonPosition pos = position_;
    const int width = Width(), height = Height();
    rtl::TWeak<TBalloonWindowEx> self(this);
    QObject::connect(animation_.get(), &QVariantAnimation::valueChanged, animation_.get(),
                     [self, style, full, pos, width, height](const QVariant& v) {
                         TBalloonWindowEx* b = self.get();
                         QWidget* bw = b ? b->widget() : nullptr;
                         if (!bw) return;
                         const double t = v.toDouble();
                         if (style == TBalloonAnimationStyle::basBlend)
                             bw->setWindowOpacity(t);
                         else
                             bw->setMask(
                                 full.intersected(RevealRect(style, pos, width, height, t)));
                     });
    // The first frame starts from zero opacity for blending, or from an empty mask for the other
    // styles.
    if (style == TBalloonAnimationStyle::basBlend)
        w->setWindowOpacity(0.0);
    else
        w->setMask(QRegion());
    animation_->start();
}

void TBalloonWindowEx::paintExtras(QPainter& p) {
    if (!showCloseBtn_) return;
    const QRect r = CloseBtnRect().toQRect();
    // The box is drawn only while the pointer is over it or pressed in it, darker when pressed.
    if (closeHot_ || closePushed_) {
        p.setPen(QPen(QColor(0, 0, 0, closePushed_ ? 160 : 90), 1));
        p.setBrush(QColor(255, 255, 255, closePushed_ ? 60 : 120));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QStyle* style = widget() ? widget()->style() : QApplication::style();
    if (style)
        p.drawPixmap(r.topLeft(),
                     style->standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16, 16));
}

// pressInClose_ is cleared on every press; a left press inside the close box marks it pushed, and
// the owner's handler runs in every case.
void TBalloonWindowEx::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    pressInClose_ = false;
    if (showCloseBtn_ && button == vcl::TMouseButton::mbLeft &&
        CloseBtnRect().toQRect().contains(x, y)) {
        pressInClose_ = closePushed_ = true;
        Invalidate();
    }
    if (hintOwner_->OnMouseDown) hintOwner_->OnMouseDown(hintOwner_, button, shift, x, y);
}

// Repaints only when the hot or pushed state changes; pushed needs the press to have started in
// the close box.
void TBalloonWindowEx::MouseMove(vcl::TShiftState shift, int x, int y) {
    if (showCloseBtn_) {
        const bool inside = CloseBtnRect().toQRect().contains(x, y);
        const bool pushed = inside && pressInClose_;
        if (inside != closeHot_ || pushed != closePushed_) {
            closeHot_ = inside;
            closePushed_ = pushed;
            Invalidate();
        }
    }
    if (hintOwner_->OnMouseMove) hintOwner_->OnMouseMove(hintOwner_, shift, x, y);
}

// The owner's handler runs first and may destroy this window, so the owner pointer is copied
// before the call and the weak pointer is checked before any member is touched.
void TBalloonWindowEx::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    rtl::TWeak<TBalloonWindowEx> self(this);
    TBalloonHint* owner = hintOwner_;
    if (owner->OnMouseUp) owner->OnMouseUp(owner, button, shift, x, y);
    if (!self.get() || button != vcl::TMouseButton::mbLeft || !pressInClose_) return;
    pressInClose_ = false;
    closePushed_ = false;
    Invalidate();
    // A press that started in the close box counts only when it is released inside it.
    if (CloseBtnRect().toQRect().contains(x, y)) owner->closeButtonClicked();
}

void TBalloonWindowEx::Click() {
    // A press on the close button is no click of the balloon (the release
    // comes to MouseUp after this).
    if (pressInClose_) return;
    if (hintOwner_->OnBalloonClick) hintOwner_->OnBalloonClick(hintOwner_);
}

void TBalloonWindowEx::DblClick() {
    if (hintOwner_->OnDblClick) hintOwner_->OnDblClick(hintOwner_);
}

// --- TBalloonHint -------------------------------------------------------------------------

TBalloonHint::TBalloonHint(rtl::TComponent* owner)
    : rtl::TComponent(owner), window_(std::make_unique<TBalloonWindowEx>(this)) {
    // Registration order matters: the first registered hint becomes the application hint.
    GlobalCtrl().RegisterHint(this);
}

TBalloonHint::TBalloonHint(Unregistered)
    : rtl::TComponent(nullptr), window_(std::make_unique<TBalloonWindowEx>(this)),
      registered_(false) {}

// CancelHint runs while timer and window still exist; an unregistered default hint skips
// unregistering.
TBalloonHint::~TBalloonHint() {
    CancelHint();
    timer_.reset();
    window_.reset();
    if (registered_) GlobalCtrl().UnregisterHint(this);
}

vcl::TCustomImageList* TBalloonHint::Images() const {
    return images_.get();
}

void TBalloonHint::SetImages(vcl::TCustomImageList* v) {
    images_ = rtl::TWeak<vcl::TCustomImageList>(v);
}

bool TBalloonHint::UseBalloonAsApplicationHint() const {
    return GlobalCtrl().UseBalloonAsApplicationHint();
}

void TBalloonHint::SetUseBalloonAsApplicationHint(bool v) {
    GlobalCtrl().SetUseBalloonAsApplicationHint(v);
}

// True only while a visible-time countdown is pending.
bool TBalloonHint::TimerRunning() const {
    return timer_ && timer_->isActive();
}

void TBalloonHint::ActivateHint(vcl::TControl* ACtrl, const QString& AHeader, const QString& AHint,
                                int VisibleTime) {
    ActivateHintEx(ACtrl, AHeader, AHint, VisibleTime, defaultIcon_, -1);
}

// A null control does nothing and leaves any current balloon up. The anchor is the form's
// bottom-middle when the control is its form, else the control's bottom-middle in form client or
// screen coordinates. Example: an 80 x 24 control gives (40, 24) before conversion and anchor
// height 24.
void TBalloonHint::ActivateHintEx(vcl::TControl* ACtrl, const QString& AHeader,
                                  const QString& AHint, int VisibleTime, TBalloonIconKind AIconKind,
                                  int AImageIndex) {
    if (!ACtrl) return;
    CancelHint();
    vcl::TCustomForm* form = vcl::GetParentForm(ACtrl, true);
    data_ = THintData{};
    data_.AnchorWindow = form;
    if (form && ACtrl == form) {
        data_.AnchorPoint = TPoint{form->Width() / 2, form->ClientHeight()};
    } else {
        const TPoint bottom = ACtrl->ClientToScreen(TPoint{ACtrl->Width() / 2, ACtrl->Height()});
        data_.AnchorPoint = form ? form->ScreenToClient(bottom) : bottom;
    }
    data_.AnchorHeight = ACtrl->Height();
    data_.Header = AHeader;
    data_.Hint = AHint;
    data_.VisibleTime = VisibleTime;
    data_.IconKind = AIconKind;
    data_.ImageIndex = AImageIndex;
    show();
}

// The point is in the anchor window's client coordinates, or in screen coordinates when
// AAnchorWindow is null.
void TBalloonHint::ActivateHintPos(vcl::TCustomForm* AAnchorWindow, TPoint AAnchorPosition,
                                   const QString& AHeader, const QString& AHint, int VisibleTime,
                                   TBalloonIconKind AIconKind, int AImageIndex) {
    CancelHint();
    data_ = THintData{};
    data_.AnchorWindow = AAnchorWindow;
    data_.AnchorPoint = AAnchorPosition;
    data_.Header = AHeader;
    data_.Hint = AHint;
    data_.VisibleTime = VisibleTime;
    data_.IconKind = AIconKind;
    data_.ImageIndex = AImageIndex;
    show();
}

void TBalloonHint::ActivateHintRect(TRect ARect, const QString& AHeader, const QString& AHint,
                                    int VisibleTime, TBalloonIconKind AIconKind, int AImageIndex) {
    CancelHint();
    data_ = THintData{};
    // The rectangle is in screen coordinates with no anchor window. Example: (10, 20, 110, 44)
    // gives point (60, 44) and anchor height 24.
    data_.AnchorPoint = TPoint{(ARect.Left + ARect.Right) / 2, ARect.Bottom};
    data_.AnchorHeight = ARect.Bottom - ARect.Top;
    data_.Header = AHeader;
    data_.Hint = AHint;
    data_.VisibleTime = VisibleTime;
    data_.IconKind = AIconKind;
    data_.ImageIndex = AImageIndex;
    show();
}

void TBalloonHint::show() {
    // Options override the arguments: default header, icon and image index replace the ones passed
    // in.
    if (options_.has(TBalloonOption::boUseDefaultHeader)) data_.Header = defaultHeader_;
    if (options_.has(TBalloonOption::boUseDefaultIcon)) data_.IconKind = defaultIcon_;
    if (options_.has(TBalloonOption::boUseDefaultImageIndex)) data_.ImageIndex = defaultImageIndex_;
    data_.ShowCloseBtn = options_.has(TBalloonOption::boShowCloseBtn);
    if (options_.has(TBalloonOption::boCustomAnimation)) {
        data_.AnimationStyle = customAnimationStyle_;
        // The unsigned custom time is capped at the largest int before the cast.
        data_.AnimationTime =
            static_cast<int>(std::min<unsigned>(customAnimationTime_, 0x7FFFFFFF));
    } else {
        // The desktop's tooltip effects: none, fading, or sliding.
        const bool animated =
            win::haveWidgets() && QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
        const bool fading = win::haveWidgets() && QApplication::isEffectEnabled(Qt::UI_FadeTooltip);
        // Desktop effects decide: no tooltip animation gives basNone, animation with fading gives
        // basBlend, animation alone gives basSlide, each at 100 ms.
        data_.AnimationStyle = !animated ? TBalloonAnimationStyle::basNone
                               : fading  ? TBalloonAnimationStyle::basBlend
                                         : TBalloonAnimationStyle::basSlide;
        data_.AnimationTime = 100;
    }
    shown_ = true;
    // Without a set maximum the screen width, or 1024 with no screen, limits the text.
    const int maxWidth = maxWidth_ > 0 ? maxWidth_ : (vcl::Screen ? vcl::Screen->Width() : 1024);
    TRect r = window_->CalcBalloonRect(maxWidth, data_.Hint, &data_);
    // The stem-relative rectangle is moved by the anchor in screen coordinates.
    const TPoint anchor = data_.AnchorWindow ? data_.AnchorWindow->ClientToScreen(data_.AnchorPoint)
                                             : data_.AnchorPoint;
    r = TRect{r.Left + anchor.X, r.Top + anchor.Y, r.Right + anchor.X, r.Bottom + anchor.Y};
    if (options_.has(TBalloonOption::boPlaySound)) GlobalCtrl().PlaySound(data_.IconKind);
    window_->ShowBalloon(r);
    // Where the balloon and its stem's tip are, in the anchor's coordinates.
    const TRect placed{window_->Left(), window_->Top(), window_->Left() + window_->Width(),
                       window_->Top() + window_->Height()};
    const TPoint tip = StemTip(placed, window_->Position(), window_->Stem(), data_.AnchorHeight);
    const TPoint corner{placed.Left, placed.Top};
    data_.AnchorPoint = data_.AnchorWindow ? data_.AnchorWindow->ScreenToClient(corner) : corner;
    data_.StemPoint = data_.AnchorWindow ? data_.AnchorWindow->ScreenToClient(tip) : tip;
    // VisibleTime of 0 or less starts no timer; the balloon stays until CancelHint.
    if (data_.VisibleTime > 0) {
        // With no QCoreApplication no timer can exist, so the balloon is hidden at once.
        if (!QCoreApplication::instance()) {
            CancelHint(); // no timer can be made
            return;
        }
        // The timer is created once and restarted on every show; its callback holds a weak pointer
        // so a destroyed hint is skipped.
        if (!timer_) {
            timer_ = std::make_unique<QTimer>();
            timer_->setSingleShot(true);
            rtl::TWeak<TBalloonHint> self(this);
            QObject::connect(timer_.get(), &QTimer::timeout, [self] {
                if (TBalloonHint* h = self.get()) vcl::guarded(h, [h] { h->CancelHint(); });
            });
        }
        timer_->start(data_.VisibleTime);
    }
}

// OnCloseBtnClick may set canClose to false to keep the balloon up.
void TBalloonHint::closeButtonClicked() {
    bool canClose = true;
    if (OnCloseBtnClick) OnCloseBtnClick(this, canClose);
    if (canClose) CancelHint();
}

// The shown_ guard makes repeated calls no-ops, so OnClose fires once per show.
void TBalloonHint::CancelHint() {
    if (!shown_) return;
    shown_ = false;
    if (timer_) timer_->stop();
    if (QWidget* w = window_->widget()) {
        if (QWidget::mouseGrabber() == w) w->releaseMouse();
        w->hide();
        // The window type becomes ToolTip with no parent while other flags are kept; & binds
        // tighter than |.
        w->setParent(nullptr, w->windowFlags() & ~Qt::WindowType_Mask | Qt::ToolTip);
    }
    window_->HideBalloon();
    if (OnClose) OnClose(this);
}

// --- TGlobalCtrl --------------------------------------------------------------------------

TGlobalCtrl::TGlobalCtrl() {
    // The sounds of the kinds, read once (the registry facade has none here).
    static const char* const kEvents[] = {
        "SystemNotification", "SystemNotification", "SystemNotification", "SystemHand",
        "SystemAsterisk",     "SystemQuestion",     "SystemExclamation",
    };
    // Entry i is later read by SoundPath with the kind's enumeration value as index; each path is
    // capped at 4096 characters.
    for (size_t i = 0; i < sounds_.size(); ++i) {
        QString path;
        RegAccessString(true, win::HKEY_CURRENT_USER,
                        QStringLiteral("AppEvents\\Schemes\\Apps\\.Default\\%1\\.Current")
                            .arg(QString::fromLatin1(kEvents[i])),
                        path, QString(), QString());
        sounds_[i] = path.left(4096);
    }
}

// Turning the switch off removes the tooltip filter.
TGlobalCtrl::~TGlobalCtrl() {
    SetUseBalloonAsApplicationHint(false);
}

void TGlobalCtrl::RegisterHint(TBalloonHint* hint) {
    hints_.push_back(hint);
}

// Removes every copy of the pointer; the last hint leaving switches the application hint off.
void TGlobalCtrl::UnregisterHint(TBalloonHint* hint) {
    hints_.erase(std::remove(hints_.begin(), hints_.end(), hint), hints_.end());
    if (hints_.empty()) SetUseBalloonAsApplicationHint(false);
}

// The default hint is made lazily and never registered, so it never appears in hints_.
TBalloonHint* TGlobalCtrl::ApplicationHint() {
    if (!hints_.empty()) return hints_.front();
    if (!defaultHint_) defaultHint_.reset(new TBalloonHint(TBalloonHint::Unregistered{}));
    return defaultHint_.get();
}

// A custom icon with a valid index takes the image list's size; any other shown kind, or a custom
// one without a usable image, is 16 x 16.
TSize TGlobalCtrl::GetIconSize(TBalloonIconKind kind, int imageIndex,
                               vcl::TCustomImageList* images) {
    if (kind == TBalloonIconKind::bikNone) return TSize{};
    if (kind == TBalloonIconKind::bikCustom && images && imageIndex >= 0 &&
        imageIndex < images->Count())
        return TSize{images->Width(), images->Height()};
    return TSize{16, 16};
}

void TGlobalCtrl::DrawIcon(QPainter& p, int x, int y, TBalloonIconKind kind, int imageIndex,
                           vcl::TCustomImageList* images) {
    if (kind == TBalloonIconKind::bikNone) return;
    if (kind == TBalloonIconKind::bikCustom && images && imageIndex >= 0 &&
        imageIndex < images->Count()) {
        p.drawImage(QPoint(x, y), images->image(imageIndex));
        return;
    }
    const QStyle* style = QApplication::style();
    if (!style) return;
    // A custom kind without a usable image draws the information icon, matching the 16 x 16 size
    // GetIconSize gave it.
    const QStyle::StandardPixmap which =
        kind == TBalloonIconKind::bikCustom ? QStyle::SP_MessageBoxInformation : standardIcon(kind);
    p.drawPixmap(QPoint(x, y), style->standardIcon(which).pixmap(16, 16));
}

const QString& TGlobalCtrl::SoundPath(TBalloonIconKind kind) const {
    return sounds_[static_cast<size_t>(kind)];
}

// Kinds other than error and warning share the information event name.
QString TGlobalCtrl::SoundEvent(TBalloonIconKind kind) {
    switch (kind) {
    case TBalloonIconKind::bikError:
        return QStringLiteral("dialog-error");
    case TBalloonIconKind::bikWarning:
        return QStringLiteral("dialog-warning");
    default:
        return QStringLiteral("dialog-information");
    }
}

void TGlobalCtrl::PlaySound(TBalloonIconKind kind) {
    // A sound file of the scheme where the registry has one, else the
    // desktop theme's sound of that kind.
    win::soundPlayer().play(SoundEvent(kind), SoundPath(kind));
}

// Created on first use with no owner and kept by the controller.
TBalloonWindow* TGlobalCtrl::HintWindow() {
    if (!hintWindow_) hintWindow_ = std::make_unique<TBalloonWindow>(nullptr);
    return hintWindow_.get();
}

void TGlobalCtrl::CancelApplicationHint() {
    if (hintWindow_ && hintWindow_->Visible()) hintWindow_->HideBalloon();
}

// The same value does nothing; a visible application balloon is hidden before switching. The
// filter is installed only when widgets exist, though useBalloon_ becomes true either way.
void TGlobalCtrl::SetUseBalloonAsApplicationHint(bool value) {
    if (value == useBalloon_) return;
    CancelApplicationHint();
    useBalloon_ = value;
    if (value && win::haveWidgets()) {
        filter_ = std::make_unique<ToolTipFilter>();
        qApp->installEventFilter(filter_.get());
    } else if (filter_) {
        // qApp may already be gone at shutdown, so removal is skipped then.
        if (qApp) qApp->removeEventFilter(filter_.get());
        filter_.reset();
    }
}

TGlobalCtrl& GlobalCtrl() {
    // The lambda runs once, on the first call, and the pointer is kept for later calls; the
    // module's shutdown callback only switches the application hint off.
    static TGlobalCtrl* ctrl = [] {
        auto* c = new TGlobalCtrl;
        // Freed at program end, last of the program's modules.
        rtl::registerModule(rtl::rank::BalloonHint, QStringLiteral("BalloonHint"), {}, [] {
            // The components still alive belong to their owners; only the
            // application-hint switch and the private parts go.
            GlobalCtrl().SetUseBalloonAsApplicationHint(false);
        });
        return c;
    }();
    return *ctrl;
}

} // namespace codelib
