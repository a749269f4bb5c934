/*
 * Packs a key code and the Shift, Ctrl and Alt states into one 16-bit value: the key sits in the
 * low byte and the modifiers in the bits scShift, scCtrl and scAlt. It converts that value to and
 * from text through one key-name lookup, keyName, which serves both directions. It also converts
 * the value to a Qt key sequence. Caption helpers treat a single "&" as the hotkey mark and "&&"
 * as a literal ampersand.
 */
#include "platform/vcl/shortcuts.h"

#include "platform/rtl/textcase.h"
#include "platform/vcl/keymap.h"

namespace vcl {

namespace {

struct KeyName {
    std::uint16_t vk;
    const char* name;
};

// Named keys that are not letters, digits, numpad digits or function keys; a linear search finds
// the first entry with the code.
constexpr KeyName kNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},    {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},       {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},      {VK_UP, "Up"},           {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},      {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"}, {VK_DIVIDE, "Num /"},
    {VK_PAUSE, "Pause"}, {VK_OEM_1, ";"},        {VK_OEM_PLUS, "="},      {VK_OEM_COMMA, ","},
    {VK_OEM_MINUS, "-"}, {VK_OEM_PERIOD, "."},   {VK_OEM_2, "/"},         {VK_OEM_3, "`"},
    {VK_OEM_4, "["},     {VK_OEM_5, "\\"},       {VK_OEM_6, "]"},         {VK_OEM_7, "'"},
};

QString keyName(std::uint16_t vk) {
    // Letters and digits are named by their own character, for example 'A' gives "A".
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return QString(QChar(vk));
    // Numpad digits are numbered from VK_NUMPAD0, so VK_NUMPAD0 + 3 gives "Num 3".
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return QStringLiteral("Num %1").arg(vk - VK_NUMPAD0);
    // VK_F1 + 4 gives "F5".
    if (vk >= VK_F1 && vk <= VK_F24) return QStringLiteral("F%1").arg(vk - VK_F1 + 1);
    for (const KeyName& k : kNames)
        if (k.vk == vk) return QString::fromLatin1(k.name);
    // An empty name means the key has no text. ShortCutToText then returns empty, and
    // TextToShortCut never matches that code.
    return QString();
}

} // namespace

TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
    // A key above the low byte would overlap the modifier bits, so it yields 0 (no shortcut). For
    // example, 0x100 gives 0.
    if (key & 0xFF00) return 0;
    TShortCut sc = key;
    if (shift.has(TShiftStateE::ssShift)) sc |= scShift;
    if (shift.has(TShiftStateE::ssCtrl)) sc |= scCtrl;
    if (shift.has(TShiftStateE::ssAlt)) sc |= scAlt;
    return sc;
}

void ShortCutToKey(TShortCut sc, std::uint16_t& key, TShiftState& shift) {
    // Only the low byte is the key; bits between it and scShift are dropped.
    key = sc & 0xFF;
    shift = TShiftState{};
    if (sc & scShift) shift.include(TShiftStateE::ssShift);
    if (sc & scCtrl) shift.include(TShiftStateE::ssCtrl);
    if (sc & scAlt) shift.include(TShiftStateE::ssAlt);
}

QString ShortCutToText(TShortCut sc) {
    // A key without a name gives empty text even when modifiers are set. Otherwise the modifiers
    // are always written in the order Shift, Ctrl, Alt.
    const QString name = keyName(sc & 0xFF);
    if (name.isEmpty()) return QString();
    QString text;
    if (sc & scShift) text += QStringLiteral("Shift+");
    if (sc & scCtrl) text += QStringLiteral("Ctrl+");
    if (sc & scAlt) text += QStringLiteral("Alt+");
    return text + name;
}

TShortCut TextToShortCut(const QString& input) {
    QString text = input;
    TShortCut mods = 0;
    const struct {
        const char* prefix;
        TShortCut bit;
    } prefixes[] = {{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}};
    // Passes repeat until one strips nothing, so the prefixes may come in any order. "Alt+Shift+X"
    // loses "Alt+" in the first pass and "Shift+" in the second, leaving "X" with scAlt|scShift.
    for (bool found = true; found;) {
        found = false;
        for (const auto& p : prefixes) {
            const QString prefix = QString::fromLatin1(p.prefix);
            // The text must be longer than the prefix, so a text that is only "Ctrl+" keeps it and
            // then matches no key name.
            if (text.size() > prefix.size() && rtl::sameName(text.left(prefix.size()), prefix)) {
                mods |= p.bit;
                text = text.mid(prefix.size());
                found = true;
            }
        }
    }
    // The remainder must equal a whole key name; the lowest matching code wins. A text with
    // modifiers but an unknown key still yields 0.
    for (int vk = 1; vk < 256; ++vk) {
        const QString name = keyName(static_cast<std::uint16_t>(vk));
        if (!name.isEmpty() && rtl::sameName(name, text)) return static_cast<TShortCut>(vk | mods);
    }
    return 0;
}

QKeySequence toKeySequence(TShortCut sc) {
    // A key that qtKeyFromVk returns 0 for gives an empty sequence, whatever the modifiers.
    const int key = qtKeyFromVk(sc & 0xFF);
    if (!key) return QKeySequence();
    int mods = 0;
    if (sc & scShift) mods |= Qt::SHIFT;
    if (sc & scCtrl) mods |= Qt::CTRL;
    if (sc & scAlt) mods |= Qt::ALT;
    return QKeySequence(key | mods);
}

QString StripHotkey(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&&" adds one "&" and skips its second character; a single "&", even a trailing one, is
        // dropped. "Save && &Exit" gives "Save & Exit".
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

QString GetHotkey(const QString& text) {
    // The loop stops before the last character, so a trailing "&" marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        // A "&&" pair is skipped whole, so "A&&B &Go" yields "G".
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return QString(text[i + 1]);
    }
    return QString();
}

bool IsAccel(std::uint16_t key, const QString& caption) {
    const QString hot = GetHotkey(caption);
    // Both sides are compared in upper case, so key 'x' matches "E&xit".
    return !hot.isEmpty() && hot[0].toUpper() == QChar(key).toUpper();
}

} // namespace vcl
