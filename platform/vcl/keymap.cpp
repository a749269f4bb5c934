/*
 * Converts between Qt key codes and virtual-key codes, and between Qt modifier and button flags
 * and TShiftState. Letters, digits and F1 to F24 are computed by offset because both code sets
 * number them in one contiguous run. The keypad flag sends digits and three operators to their
 * numpad codes. All other keys are found by a linear scan of kKeys, and a key found nowhere yields
 * 0. The reverse scan returns the first pair with the code, so several Qt keys share one virtual
 * key and come back as the first of them.
 */
#include "platform/vcl/keymap.h"

namespace vcl {

namespace {

// One Qt key and the virtual key it maps to. A virtual key may appear in several pairs.
struct KeyPair {
    int qt;
    std::uint16_t vk;
};

// Keys whose code differs between the two; letters, digits and function
// keys are computed.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits of the usual layout give the digit's key.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

} // namespace

std::uint16_t vkFromQtKey(int key, bool keypad) {
    // Qt's letter and digit key codes are their ASCII values, as are the virtual keys, so the code
    // passes through unchanged.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>(keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : key);
    // F1 to F24 are consecutive in both code sets, so Key_F3 becomes VK_F1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(VK_F1 + (key - Qt::Key_F1));
    // Only these three keys change meaning on the keypad. Key_Asterisk and Key_Plus map to
    // VK_MULTIPLY and VK_ADD through the table with or without keypad.
    if (keypad) {
        switch (key) {
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return VK_DECIMAL;
        default:
            break;
        }
    }
    // Cyrillic and other letters of a national layout have no key of their
    // own here; the shortcut and key handlers see 0 for them.
    for (const KeyPair& p : kKeys)
        if (p.qt == key) return p.vk;
    // Keys in neither range nor table map to 0.
    return 0;
}

int qtKeyFromVk(std::uint16_t vk) {
    if (vk >= 'A' && vk <= 'Z') return vk;
    if (vk >= '0' && vk <= '9') return vk;
    // The numpad digits come back as plain digit keys. The keypad origin is not reported.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_SUBTRACT:
        return Qt::Key_Minus;
    case VK_DIVIDE:
        return Qt::Key_Slash;
    case VK_DECIMAL:
        // The reverse of the keypad cases above. VK_DECIMAL returns Key_Period, although the
        // forward direction also accepts Key_Comma.
        return Qt::Key_Period;
    default:
        break;
    }
    // The first matching pair wins, so VK_TAB gives Key_Tab rather than Key_Backtab, and VK_LWIN
    // gives Key_Super_L rather than Key_Meta.
    for (const KeyPair& p : kKeys)
        if (p.vk == vk) return p.qt;
    return 0;
}

// Only Shift, Alt, Control and the left, right and middle buttons are carried over. Other
// modifiers and buttons are dropped.
TShiftState shiftStateFrom(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s;
    if (m & Qt::ShiftModifier) s.include(TShiftStateE::ssShift);
    if (m & Qt::AltModifier) s.include(TShiftStateE::ssAlt);
    if (m & Qt::ControlModifier) s.include(TShiftStateE::ssCtrl);
    if (b & Qt::LeftButton) s.include(TShiftStateE::ssLeft);
    if (b & Qt::RightButton) s.include(TShiftStateE::ssRight);
    if (b & Qt::MiddleButton) s.include(TShiftStateE::ssMiddle);
    return s;
}

// The mouse-button states have no Qt keyboard modifier, so only the three keyboard flags come
// back.
Qt::KeyboardModifiers modifiersFrom(TShiftState s) {
    Qt::KeyboardModifiers m;
    if (s.has(TShiftStateE::ssShift)) m |= Qt::ShiftModifier;
    if (s.has(TShiftStateE::ssAlt)) m |= Qt::AltModifier;
    if (s.has(TShiftStateE::ssCtrl)) m |= Qt::ControlModifier;
    return m;
}

} // namespace vcl
