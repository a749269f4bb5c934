/*
 * Converts platform colour values to and from RGB, Qt colours and names, and charset numbers to
 * and from names. A non-negative value is already 0x00BBGGRR. A negative one is a system colour
 * whose low byte selects first a role in the running application's palette (when a GUI exists),
 * then the classic scheme table, then black. Names come from two ordered tables searched linearly
 * by toIdent and fromIdent, so the first entry for a value decides its name.
 */
#include "platform/vcl/color.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/textcase.h"
#include "platform/win/gui.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <utility>

namespace vcl {

namespace {

// The classic system scheme, as RGB triples, indexed by system colour number.
constexpr std::array<std::uint32_t, 31> kClassic = {
    0xD4D0C8, // scroll bar
    0x3A6EA5, // background
    0x0A246A, // active caption
    0x808080, // inactive caption
    0xD4D0C8, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xD4D0C8, // active border
    0xD4D0C8, // inactive border
    0x808080, // application workspace
    0x0A246A, // highlight
    0xFFFFFF, // highlight text
    0xD4D0C8, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xD4D0C8, // inactive caption text
    0xFFFFFF, // button highlight
    0x404040, // 3D dark shadow
    0xD4D0C8, // 3D light
    0x000000, // info text
    0xFFFFE1, // info background
    0xB5B5B5, // (unused)
    0x0000FF, // hot light
    0xA6CAF0, // gradient active caption
    0xC0C0C0, // gradient inactive caption
    0x316AC5, // menu highlight
    0xECE9D8, // menu bar
};

// Swaps the outer bytes of 0xRRGGBB into the platform's 0x00BBGGRR layout. For example, 0x123456
// becomes 0x563412.
constexpr std::int32_t bgrFromRgb(std::uint32_t rgb) {
    return static_cast<std::int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// The palette role that stands for a system colour, when there is one.
bool paletteRole(int index, QPalette::ColorGroup& group, QPalette::ColorRole& role) {
    // The group defaults to Active. Only grey text (0x11) reads from the Disabled group.
    group = QPalette::Active;
    switch (index) {
    // Several system indexes share a role: 0x04 and 0x0F both give Window. Indexes without a case,
    // such as the caption colours, fall through to the classic table.
    case 0x04:
        role = QPalette::Window;
        return true;
    case 0x05:
        role = QPalette::Base;
        return true;
    case 0x07:
        role = QPalette::WindowText;
        return true;
    case 0x08:
        role = QPalette::Text;
        return true;
    case 0x0D:
        role = QPalette::Highlight;
        return true;
    case 0x0E:
        role = QPalette::HighlightedText;
        return true;
    case 0x0F:
        role = QPalette::Window;
        return true;
    case 0x10:
        role = QPalette::Dark;
        return true;
    case 0x11:
        group = QPalette::Disabled;
        role = QPalette::Text;
        return true;
    case 0x12:
        role = QPalette::ButtonText;
        return true;
    case 0x14:
        role = QPalette::Light;
        return true;
    case 0x15:
        role = QPalette::Shadow;
        return true;
    case 0x16:
        role = QPalette::Midlight;
        return true;
    case 0x17:
        role = QPalette::ToolTipText;
        return true;
    case 0x18:
        role = QPalette::ToolTipBase;
        return true;
    default:
        return false;
    }
}

struct Ident {
    // A table row: a numeric value and its constant name.
    std::int32_t value;
    const char* name;
};

// The platform's colour names, in its order (so that the first name of a
// value is the one ColorToIdent gives).
constexpr Ident kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};

// This table uses the charset enum's values. Unlike kColors, each value appears only once.
constexpr Ident kCharsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
};

// The first entry whose value matches wins. For example, 0x808080 gives "clGray" because that
// entry comes before "clDkGray".
template <std::size_t N> bool toIdent(const Ident (&table)[N], std::int32_t value, QString& ident) {
    for (const Ident& i : table)
        if (i.value == value) {
            ident = QString::fromLatin1(i.name);
            return true;
        }
    return false;
}

// The first entry whose name rtl::sameName accepts wins; the value is left untouched when no entry
// matches.
template <std::size_t N>
bool fromIdent(const Ident (&table)[N], const QString& ident, std::int32_t& value) {
    for (const Ident& i : table)
        if (rtl::sameName(ident, QString::fromLatin1(i.name))) {
            value = i.value;
            return true;
        }
    return false;
}

} // namespace

std::int32_t ColorToRGB(TColor color) {
    // This branch also covers clNone and clDefault, which are positive and so come back unchanged.
    if (color >= 0) return color;
    // Only the low byte of a system colour is used as its index.
    const int index = color & 0xFF;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    if (win::haveGui() && paletteRole(index, group, role)) {
        const QColor c = QGuiApplication::palette().color(group, role);
        // RGB packs the palette colour into the same 0x00BBGGRR layout used for ordinary colours.
        return RGB(c.red(), c.green(), c.blue());
    }
    // Indexes 0 to 30 read the classic table; any index from 31 to 255 gives black.
    if (index < static_cast<int>(kClassic.size())) return bgrFromRgb(kClassic[index]);
    return clBlack;
}

QString ColorToString(TColor color) {
    QString ident;
    if (ColorToIdent(color, ident)) return ident;
    // A value without a name, such as an arbitrary RGB, is written as "$" followed by IntToHex
    // with width 8.
    return QStringLiteral("$") + rtl::IntToHex(color, 8);
}

TColor StringToColor(const QString& s) {
    std::int32_t value = 0;
    // Names are tried before integer text, so "clRed" resolves through the table and "$FF" goes to
    // StrToInt.
    if (IdentToColor(s, value)) return value;
    return rtl::StrToInt(QStringView(s));
}

bool ColorToIdent(std::int32_t color, QString& ident) {
    return toIdent(kColors, color, ident);
}

bool IdentToColor(const QString& ident, std::int32_t& color) {
    return fromIdent(kColors, ident, color);
}

bool CharsetToIdent(std::int32_t charset, QString& ident) {
    return toIdent(kCharsets, charset, ident);
}

bool IdentToCharset(const QString& ident, std::int32_t& charset) {
    return fromIdent(kCharsets, ident, charset);
}

QColor toQColor(TColor color) {
    if (color == clNone) return QColor(Qt::transparent);
    // clDefault is drawn as the window colour. The low byte of the result is red, so clRed
    // (0x0000FF) becomes QColor(255, 0, 0).
    const std::int32_t bgr = ColorToRGB(color == clDefault ? clWindow : color);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TColor fromQColor(const QColor& c) {
    // Alpha is dropped and each component fits in a byte, so the result is at most 0xFFFFFF;
    // clNone and clDefault never come back from this.
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace vcl
