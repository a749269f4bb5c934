/*
 * Implements an arrow-button control that steps a 16-bit Position within Min..Max and mirrors that
 * value into the text of an associated windowed control. SetAssociate hooks the associate's key
 * handler and free notification, narrows the associate and docks the buttons beside it through
 * placeBeside. Notification and the destructor undo that link. Every user step (mouse, own keys or
 * the associate's Up/Down keys) goes through stepBy, which re-reads the associate's text, computes
 * the next value with wrap or clamp, asks the changing events and then writes the text back.
 */
#include "platform/vcl/updown.h"

#include "platform/rtl/formatsettings.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/pen.h"

#include <algorithm>

namespace vcl {

TUpDown::TUpDown(rtl::TComponent* owner) : TCustomControl(owner) {
    // Default size before any associate dictates the height.
    SetBounds(0, 0, 17, 25);
}

TUpDown::~TUpDown() {
    // Puts back the associate's own key handler saved in SetAssociate, so the associate stops
    // running the wrapper installed there.
    if (associate_) {
        associate_->RemoveFreeNotification(this);
        associate_->SetOnKeyDown(associateKeys_);
    }
}

void TUpDown::SetAlignButton(TUDAlignButton v) {
    alignButton_ = v;
    // Re-docks at once; placeBeside does nothing without an associate.
    placeBeside();
}

void TUpDown::SetAssociate(TWinControl* v) {
    // Re-setting the same associate is ignored, otherwise associateKeys_ would capture the wrapper
    // itself and call it recursively.
    if (v == associate_ || v == this) return;
    if (associate_) {
        associate_->RemoveFreeNotification(this);
        associate_->SetOnKeyDown(associateKeys_);
    }
    associate_ = v;
    // Cleared first so a null associate leaves no stale handler behind.
    associateKeys_ = {};
    if (!v) return;
    v->FreeNotification(this);
    // The associate's own key handler still runs; the arrows step first.
    associateKeys_ = v->OnKeyDown();
    // The wrapper checks self before touching this, so it does nothing once the up-down has been
    // freed.
    rtl::TWeak<TUpDown> self(this);
    v->SetOnKeyDown(
        TKeyEvent([self, this](rtl::TObject* sender, std::uint16_t& key, TShiftState s) {
            // Only Up/Down are taken, and only while ArrowKeys is on; the key is zeroed so the
            // associate's handler and default processing never see it. Left/Right still reach the
            // associate.
            if (self.get() && arrowKeys_ && (key == VK_UP || key == VK_DOWN)) {
                stepBy(key == VK_UP ? TUDBtnType::btNext : TUDBtnType::btPrev);
                key = 0;
                return;
            }
            if (self.get() && associateKeys_) associateKeys_(sender, key, s);
        }));
    // The platform narrows the associate and takes the room it gave up.
    if (v->Parent() && Parent() != v->Parent()) SetParent(v->Parent());
    // The associate gives up the button's width, never below zero: a 121-wide edit beside a
    // 17-wide up-down becomes 104.
    v->SetWidth(std::max(0, v->Width() - Width()));
    // For udLeft the associate moves right by the button width, e.g. Left 8 becomes 25, and
    // placeBeside puts the buttons at 25 - 17 = 8.
    if (alignButton_ == TUDAlignButton::udLeft) v->SetLeft(v->Left() + Width());
    placeBeside();
    // Overwrites the associate's text with the current Position.
    showPosition();
}

void TUpDown::placeBeside() {
    // placing_ stops re-entry if anything triggered by SetBounds calls placeBeside again.
    if (!associate_ || placing_) return;
    placing_ = true;
    // udRight: associate Left 8 and Width 104 give left 112; udLeft: its left edge minus this
    // control's width.
    const int left = alignButton_ == TUDAlignButton::udRight
                         ? associate_->Left() + associate_->Width()
                         : associate_->Left() - Width();
    // Takes the associate's top and height but keeps its own width.
    SetBounds(left, associate_->Top(), Width(), associate_->Height());
    placing_ = false;
}

void TUpDown::BoundsChanged(bool sizeChanged) {
    TCustomControl::BoundsChanged(sizeChanged);
    // The arrows are laid out from Width and Height, so any move or resize repaints.
    Invalidate();
}

void TUpDown::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TCustomControl::Notification(component, operation);
    // The associate is going away, so the pointer and saved handler are just dropped, not
    // restored.
    if (operation == rtl::TOperation::opRemove && component == associate_) {
        associate_ = nullptr;
        associateKeys_ = {};
    }
}

// Digits are grouped from the right and the sign added afterwards, so it never gets a separator:
// with separator ',' 1234567 gives "1,234,567" and -1234 gives "-1,234".
QString TUpDown::textOf(int value) const {
    QString digits = QString::number(std::abs(value));
    if (thousands_) {
        const QChar sep = rtl::defaultFormatSettings().ThousandSeparator;
        // For 7 digits i runs 4, then 1; i > 0 keeps a separator off the front, so "123" stays as
        // is.
        for (int i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, sep);
    }
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

void TUpDown::showPosition() {
    if (associate_) associate_->SetText(textOf(position_));
}

void TUpDown::readAssociate() {
    if (!associate_) return;
    QString t = associate_->Text();
    // Separators are stripped so the text showPosition wrote parses back; text that does not parse
    // leaves position_ unchanged.
    t.remove(rtl::defaultFormatSettings().ThousandSeparator);
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    // Clamped to Min..Max in int before narrowing to 16 bits.
    if (ok) position_ = static_cast<std::int16_t>(std::clamp<int>(v, min_, max_));
}

std::int16_t TUpDown::Position() {
    // Typed text wins over the stored value.
    readAssociate();
    return position_;
}

void TUpDown::SetPosition(std::int16_t v) {
    position_ = std::clamp(v, min_, max_);
    showPosition();
    Invalidate();
}

void TUpDown::SetMin(std::int16_t v) {
    min_ = v;
    // Pulls Position into the new range and rewrites the associate's text.
    SetPosition(std::clamp(position_, std::min(min_, max_), std::max(min_, max_)));
}

void TUpDown::SetMax(std::int16_t v) {
    max_ = v;
    SetPosition(std::clamp(position_, std::min(min_, max_), std::max(min_, max_)));
}

void TUpDown::SetOrientation(TUDOrientation v) {
    orientation_ = v;
    Invalidate();
}

void TUpDown::SetThousands(bool v) {
    thousands_ = v;
    showPosition();
}

void TUpDown::stepBy(TUDBtnType button) {
    readAssociate();
    // lo and hi are ordered, so stepping still works when Min exceeds Max.
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    const bool up = button == TUDBtnType::btNext;
    // Computed in int so the sum cannot overflow 16 bits before the range check: Min 0, Max 100,
    // Position 98, Increment 5 gives 103, then 100, or 0 with Wrap.
    int next = position_ + (up ? increment_ : -increment_);
    if (next > hi) next = wrap_ ? lo : hi;
    if (next < lo) next = wrap_ ? hi : lo;
    // Either handler may free the control; self is checked after each.
    rtl::TWeak<TUpDown> self(this);
    bool allow = true;
    // allow passes through OnChanging and then OnChangingEx, so the value OnChangingEx leaves
    // decides.
    if (onChanging_) onChanging_(this, allow);
    if (!self.get()) return;
    if (onChangingEx_)
        onChangingEx_(this, allow, next, up ? TUpDownDirection::updUp : TUpDownDirection::updDown);
    if (!self.get() || !allow) return;
    position_ = static_cast<std::int16_t>(next);
    showPosition();
    Invalidate();
    // OnUDClick fires only after an accepted step.
    if (onUDClick_) onUDClick_(this, button);
}

void TUpDown::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->Pen()->SetColor(clBtnShadow);
    const bool vertical = orientation_ == TUDOrientation::udVertical;
    const TRect first =
        vertical ? TRect{0, 0, Width(), Height() / 2} : TRect{0, 0, Width() / 2, Height()};
    const TRect second = vertical ? TRect{0, Height() / 2, Width(), Height()}
                                  : TRect{Width() / 2, 0, Width(), Height()};
    c->Rectangle(first);
    c->Rectangle(second);
    c->Brush()->SetColor(Enabled() ? clWindowText : clGrayText);
    c->Pen()->SetColor(Enabled() ? clWindowText : clGrayText);
    // A 3-pixel-high, 7-wide triangle centred in r: for the rect 0,0,17,12 and dir 0, cx 8 and cy
    // 6 give (5,7), (11,7), (8,4).
    auto arrow = [&](const TRect& r, int dir) { // 0 up, 1 down, 2 left, 3 right
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        std::vector<TPoint> p;
        if (dir == 0) p = {{cx - 3, cy + 1}, {cx + 3, cy + 1}, {cx, cy - 2}};
        if (dir == 1) p = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
        if (dir == 2) p = {{cx + 1, cy - 3}, {cx + 1, cy + 3}, {cx - 2, cy}};
        if (dir == 3) p = {{cx - 1, cy - 3}, {cx - 1, cy + 3}, {cx + 2, cy}};
        c->Polygon(p);
    };
    arrow(first, vertical ? 0 : 2);
    arrow(second, vertical ? 1 : 3);
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    rtl::TWeak<TUpDown> self(this);
    if (button == TMouseButton::mbLeft && Enabled()) {
        const bool vertical = orientation_ == TUDOrientation::udVertical;
        // Split at the integer midpoint: with Height 25, y < 12 is the upper half.
        const bool firstHalf = vertical ? y < Height() / 2 : x < Width() / 2;
        // Up (vertical) and right (horizontal) are the next value.
        stepBy(vertical ? (firstHalf ? TUDBtnType::btNext : TUDBtnType::btPrev)
                        : (firstHalf ? TUDBtnType::btPrev : TUDBtnType::btNext));
    }
    // The base handler runs only if the step's event handlers left the control alive.
    if (self.get()) TCustomControl::MouseDown(button, shift, x, y);
}

void TUpDown::KeyDown(std::uint16_t& key, TShiftState shift) {
    // The base call runs OnKeyDown first; a handler that zeroes the key stops the arrow step.
    TCustomControl::KeyDown(key, shift);
    if (!arrowKeys_) return;
    if (key == VK_UP || key == VK_RIGHT) {
        stepBy(TUDBtnType::btNext);
        key = 0;
    } else if (key == VK_DOWN || key == VK_LEFT) {
        stepBy(TUDBtnType::btPrev);
        key = 0;
    }
}

} // namespace vcl
