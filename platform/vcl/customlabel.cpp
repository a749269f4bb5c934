/*
 * Implements a label that paints its caption itself with QPainter, turning its alignment, layout,
 * wrap and hotkey settings into Qt text flags through textFlags, which both Paint and CanAutoSize
 * use. Setters that only change looks just invalidate; word wrap and hotkey display also refit the
 * bounds through changed(). CanAutoSize measures the caption with the font's metrics, and Resize
 * refits the height of a wrapped, auto-sized label when its width changes. The focus control is
 * tracked with free notifications so that Notification can clear it when that control goes away,
 * and dialogChar moves focus to it on the label's hotkey.
 */
#include "platform/vcl/customlabel.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/wincontrol.h"
#include "platform/win/gui.h"

#include <QFontMetrics>
#include <QPainter>

namespace vcl {

TCustomLabel::TCustomLabel(rtl::TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
    SetAutoSize(true);
}

// Wrap and hotkey display change the measured text, so the bounds are refitted as well as
// repainted.
void TCustomLabel::changed() {
    Invalidate();
    AdjustSize();
}

void TCustomLabel::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout l) {
    if (l == layout_) return;
    layout_ = l;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    changed();
}

void TCustomLabel::SetShowAccelChar(bool v) {
    if (v == showAccelChar_) return;
    showAccelChar_ = v;
    changed();
}

void TCustomLabel::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition e) {
    if (e == ellipsis_) return;
    ellipsis_ = e;
    Invalidate();
}

TWinControl* TCustomLabel::FocusControl() const {
    return static_cast<TWinControl*>(focusControl_);
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
    if (control == focusControl_) return;
    // The old control's notification is dropped before registering with the new one, so
    // Notification clears the pointer only for the control currently held.
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    if (control) control->FreeNotification(this);
}

void TCustomLabel::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == focusControl_)
        focusControl_ = nullptr;
}

int TCustomLabel::textFlags() const {
    int flags = 0;
    switch (alignment_) {
    case TAlignment::taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case TAlignment::taCenter:
        flags |= Qt::AlignHCenter;
        break;
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    switch (layout_) {
    case TTextLayout::tlCenter:
        flags |= Qt::AlignVCenter;
        break;
    case TTextLayout::tlBottom:
        flags |= Qt::AlignBottom;
        break;
    default:
        flags |= Qt::AlignTop;
        break;
    }
    if (wordWrap_) flags |= Qt::TextWordWrap;
    flags |= Qt::TextExpandTabs;
    flags |= showAccelChar_ ? Qt::TextShowMnemonic : 0;
    return flags;
}

namespace {
QString shown(const QString& caption, bool accel) {
    // Without hotkeys "&" is an ordinary character; Qt needs it doubled.
    return accel ? caption : QString(caption).replace(u'&', QStringLiteral("&&"));
}
} // namespace

bool TCustomLabel::CanAutoSize(int& width, int& height) {
    if (!win::haveGui()) return false;
    const QFontMetrics fm(Font()->toQFont());
    // An empty caption is measured as one space, so an auto-sized label keeps a width above zero.
    const QString text =
        shown(Caption().isEmpty() ? QStringLiteral(" ") : Caption(), showAccelChar_);
    // Alignment flags are stripped because only the text's extent is wanted, not its placement
    // inside the large measuring box.
    const int flags =
        textFlags() & ~(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom);
    // Wrapped text is measured against the current width (at least 1), so lines break where they
    // will be drawn. Unwrapped text gets a box wide enough for a single line.
    const QRect r = fm.boundingRect(QRect(0, 0, wordWrap_ ? std::max(1, Width()) : 100000, 100000),
                                    flags, text);
    // The result is at least one font line high, even when the text's bounding box is shorter.
    height = std::max(r.height(), fm.height());
    if (!wordWrap_) {
        width = r.width();
        // Right-aligned text keeps its right edge where it was.
        if (alignment_ == TAlignment::taRightJustify && Align() == TAlign::alNone) {
            const int right = Left() + Width();
            // A label at Left 100 with Width 50 whose text now needs 30 becomes Left 120, Width
            // 30. The out-parameters then take the size actually applied.
            SetBounds(right - width, Top(), width, height);
            width = Width();
            height = Height();
        }
    }
    return true;
}

void TCustomLabel::Resize() {
    // The label refits only when the width differs from the last one fitted to, so the AdjustSize
    // below, which may resize again, does not loop on the same width.
    if (wordWrap_ && AutoSize() && Width() != fittedWidth_) {
        fittedWidth_ = Width();
        AdjustSize();
    }
    TGraphicControl::Resize();
}

void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    QPainter* p = c->painter();
    if (!p) return;
    const QRect area(0, 0, Width(), Height());
    if (!transparent_) p->fillRect(area, toQColor(Color()));
    p->setFont(Font()->toQFont());
    QString text = shown(Caption(), showAccelChar_);
    // Eliding applies only to single-line text. epPathEllipsis cuts in the middle, and both
    // epEndEllipsis and epWordEllipsis cut at the end.
    if (ellipsis_ != TEllipsisPosition::epNone && !wordWrap_) {
        const Qt::TextElideMode mode =
            ellipsis_ == TEllipsisPosition::epPathEllipsis ? Qt::ElideMiddle : Qt::ElideRight;
        text = QFontMetrics(p->font()).elidedText(text, mode, area.width(), Qt::TextShowMnemonic);
    }
    if (Enabled()) {
        p->setPen(toQColor(Font()->Color()));
        p->drawText(area, textFlags(), text);
    } else {
        // The platform's disabled text: a light copy under a grey one.
        p->setPen(toQColor(clBtnHighlight));
        p->drawText(area.translated(1, 1), textFlags(), text);
        p->setPen(toQColor(clGrayText));
        p->drawText(area, textFlags(), text);
    }
}

bool TCustomLabel::dialogChar(QChar key) {
    TWinControl* target = FocusControl();
    // The hotkey is taken only when an enabled label that shows hotkeys has a target able to take
    // focus and IsAccel matches key against the caption.
    if (!target || !Enabled() || !ShowAccelChar() || !IsAccel(key.unicode(), Caption()) ||
        !target->CanFocus())
        return false;
    target->SetFocus();
    return true;
}

} // namespace vcl
