/*
 * Implements a windowed static text that measures its caption for auto size, paints its
 * background, border and caption, and passes its hotkey on to FocusControl. Setters that change
 * the measured size (border and accelerator display) call AdjustSize after Invalidate; the others
 * only repaint. FocusControl is registered for a free notification, so Notification clears the
 * pointer when that control is destroyed.
 */
#include "platform/vcl/customstatictext.h"

#include "platform/vcl/font.h"
#include "platform/vcl/shortcuts.h"
#include "platform/win/gui.h"

#include <QFontMetrics>
#include <QPainter>

namespace vcl {

TCustomStaticText::TCustomStaticText(rtl::TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
    SetAutoSize(true);
}

void TCustomStaticText::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

// A border adds a pixel on each side through frameExtent, so the auto size has to be computed
// again.
void TCustomStaticText::SetBorderStyle(TStaticBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    Invalidate();
    AdjustSize();
}

// Toggling this changes whether an & is hidden as a mnemonic or shown as text, which changes the
// measured width.
void TCustomStaticText::SetShowAccelChar(bool v) {
    if (v == showAccelChar_) return;
    showAccelChar_ = v;
    Invalidate();
    AdjustSize();
}

void TCustomStaticText::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    Invalidate();
}

TWinControl* TCustomStaticText::FocusControl() const {
    return static_cast<TWinControl*>(focusControl_);
}

// The old control's free notification is removed before the switch, so its later destruction no
// longer reaches this label. The new control is registered so that Notification can clear the
// pointer.
void TCustomStaticText::SetFocusControl(TWinControl* control) {
    if (control == focusControl_) return;
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    if (control) control->FreeNotification(this);
}

// Without this step focusControl_ would be left pointing at a control that has been freed.
void TCustomStaticText::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == focusControl_)
        focusControl_ = nullptr;
}

bool TCustomStaticText::CanAutoSize(int& width, int& height) {
    // Without a GUI there is nothing to measure with, so false reports that no size was computed.
    if (!win::haveGui()) return false;
    const QFontMetrics fm(Font()->toQFont());
    // With ShowAccelChar off, each & is doubled, so mnemonic rendering shows it literally instead
    // of underlining the next character.
    const QString text =
        showAccelChar_ ? Caption() : QString(Caption()).replace(u'&', QStringLiteral("&&"));
    // The huge box keeps measurement from wrapping, so only explicit line breaks start a new line.
    const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, text);
    width = r.width() + 2 * frameExtent();
    // The max with the font height keeps an empty caption one line tall. Example: text of 40 by 15
    // with a single border gives 42 by 17.
    height = std::max(r.height(), fm.height()) + 2 * frameExtent();
    return true;
}

void TCustomStaticText::PaintWidget(QPainter& p, const QRect&) {
    QRect r(0, 0, Width(), Height());
    if (!transparent_) p.fillRect(r, toQColor(Color()));
    // Sunken draws shadow on top and left and highlight on bottom and right; single draws all four
    // edges in the window-frame colour. The text is then laid out inside the border.
    if (borderStyle_ != TStaticBorderStyle::sbsNone) {
        const QColor a =
            toQColor(borderStyle_ == TStaticBorderStyle::sbsSunken ? clBtnShadow : clWindowFrame);
        const QColor b = toQColor(borderStyle_ == TStaticBorderStyle::sbsSunken ? clBtnHighlight
                                                                                : clWindowFrame);
        p.fillRect(QRect(0, 0, r.width(), 1), a);
        p.fillRect(QRect(0, 0, 1, r.height()), a);
        p.fillRect(QRect(0, r.height() - 1, r.width(), 1), b);
        p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), b);
        r.adjust(1, 1, -1, -1);
    }
    p.setFont(Font()->toQFont());
    p.setPen(toQColor(Enabled() ? Font()->Color() : clGrayText));
    // Anything other than right justify or centre is drawn left-aligned, and the text is always
    // top-aligned.
    const int h = alignment_ == TAlignment::taRightJustify ? Qt::AlignRight
                  : alignment_ == TAlignment::taCenter     ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    const QString text =
        showAccelChar_ ? Caption() : QString(Caption()).replace(u'&', QStringLiteral("&&"));
    p.drawText(r, h | Qt::AlignTop | Qt::TextShowMnemonic, text);
}

// Focuses the target only when there is one, this label is enabled, accelerators are shown, key
// matches the caption's accelerator and the target can take focus. Otherwise it returns false and
// does nothing.
bool TCustomStaticText::dialogChar(QChar key) {
    TWinControl* target = FocusControl();
    if (!target || !Enabled() || !ShowAccelChar() || !IsAccel(key.unicode(), Caption()) ||
        !target->CanFocus())
        return false;
    target->SetFocus();
    return true;
}

} // namespace vcl
