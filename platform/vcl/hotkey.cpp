/*
 * A hot key box turns typed keys into a TShortCut. When the held modifiers form a combination
 * listed in InvalidKeys, they are replaced with Modifiers. Modifier keys alone and Tab change
 * nothing. Backspace alone clears the box. The box is painted by hand with the shortcut's text.
 */
#include "platform/vcl/hotkey.h"

#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/font.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/pen.h"

namespace vcl {

namespace {

THKInvalidKey combinationOf(TShiftState s) {
    const bool sh = s.has(TShiftStateE::ssShift), ct = s.has(TShiftStateE::ssCtrl),
               al = s.has(TShiftStateE::ssAlt);
    // Shift, Ctrl and Alt give bits 1, 2 and 4; Ctrl+Alt gives 6, and kOf[6] is hcCtrlAlt. The
    // table follows these bits, not the enum's order.
    const int bits = (sh ? 1 : 0) | (ct ? 2 : 0) | (al ? 4 : 0);
    static constexpr THKInvalidKey kOf[8] = {
        THKInvalidKey::hcNone,      THKInvalidKey::hcShift,       THKInvalidKey::hcCtrl,
        THKInvalidKey::hcShiftCtrl, THKInvalidKey::hcAlt,         THKInvalidKey::hcShiftAlt,
        THKInvalidKey::hcCtrlAlt,   THKInvalidKey::hcShiftCtrlAlt};
    return kOf[bits];
}

TShortCut modifierBits(THKModifiers m) {
    TShortCut s = 0;
    if (m.has(THKModifier::hkShift)) s |= scShift;
    if (m.has(THKModifier::hkCtrl)) s |= scCtrl;
    if (m.has(THKModifier::hkAlt)) s |= scAlt;
    return s;
}

bool isModifierKey(std::uint16_t key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

} // namespace

THotKey::THotKey(rtl::TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 121, 19);
    SetTabStop(true);
    SetColor(clWindow);
}

void THotKey::SetHotKey(TShortCut v) {
    if (v == hotKey_) return;
    hotKey_ = v;
    Invalidate();
}

void THotKey::SetModifiers(THKModifiers v) {
    modifiers_ = v;
    Invalidate();
}

TShortCut THotKey::shortCutFor(std::uint16_t key, TShiftState shift) const {
    // Only the key's low byte is kept for a replaced combination.
    const TShortCut base = key & 0xFF;
    // With the defaults (hcNone and hcShift forbidden, Modifiers Alt), typing A alone gives Alt+A.
    if (invalidKeys_.has(combinationOf(shift)))
        return static_cast<TShortCut>(base | modifierBits(modifiers_));
    TShiftState keep;
    // Only Shift, Ctrl and Alt are copied; any other flags in the shift state are dropped.
    for (TShiftStateE e : {TShiftStateE::ssShift, TShiftStateE::ssCtrl, TShiftStateE::ssAlt})
        if (shift.has(e)) keep.include(e);
    return ShortCut(key, keep);
}

void THotKey::KeyDown(std::uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // A key already taken (0) is left alone, and Tab is left for moving the focus.
    if (key == 0 || key == VK_TAB) return;
    if (isModifierKey(key)) return;
    // Backspace alone clears the box, as the platform's control does.
    const TShortCut sc = key == VK_BACK && shift.empty() ? 0 : shortCutFor(key, shift);
    // Zeroing the key marks it as used here.
    key = 0;
    // OnChange fires only when the value really changes.
    if (sc == hotKey_) return;
    hotKey_ = sc;
    Invalidate();
    if (onChange_) onChange_(this);
}

void THotKey::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
    c->Pen()->SetColor(clBtnShadow);
    c->Rectangle(TRect{0, 0, Width(), Height()});
    c->Font()->Assign(Font());
    // A zero shortcut shows as "None".
    const QString text = hotKey_ ? ShortCutToText(hotKey_) : QStringLiteral("None");
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    // The text is centred vertically and drawn with a clear brush, so it does not paint over the
    // frame's fill; the solid brush is put back afterwards.
    c->TextOut(3, (Height() - c->TextHeight(text)) / 2, text);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
}

} // namespace vcl
