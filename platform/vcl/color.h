#pragma once
// TColor: the platform's colour value. An ordinary colour is 0x00BBGGRR
// (blue in the high byte, as the platform stores it); a system colour is
// 0xFF000000 plus the system's colour index and stands for whatever that
// colour is now (ColorToRGB resolves it). clNone and clDefault are markers.

#include <QColor>
#include <QString>
#include <cstdint>

namespace vcl {

using TColor = std::int32_t;

namespace detail {
constexpr TColor sys(int index) {
    return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(index));
}
} // namespace detail

inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clScrollBar = detail::sys(0x00);
inline constexpr TColor clBackground = detail::sys(0x01);
inline constexpr TColor clActiveCaption = detail::sys(0x02);
inline constexpr TColor clInactiveCaption = detail::sys(0x03);
inline constexpr TColor clMenu = detail::sys(0x04);
inline constexpr TColor clWindow = detail::sys(0x05);
inline constexpr TColor clWindowFrame = detail::sys(0x06);
inline constexpr TColor clMenuText = detail::sys(0x07);
inline constexpr TColor clWindowText = detail::sys(0x08);
inline constexpr TColor clCaptionText = detail::sys(0x09);
inline constexpr TColor clActiveBorder = detail::sys(0x0A);
inline constexpr TColor clInactiveBorder = detail::sys(0x0B);
inline constexpr TColor clAppWorkSpace = detail::sys(0x0C);
inline constexpr TColor clHighlight = detail::sys(0x0D);
inline constexpr TColor clHighlightText = detail::sys(0x0E);
inline constexpr TColor clBtnFace = detail::sys(0x0F);
inline constexpr TColor clBtnShadow = detail::sys(0x10);
inline constexpr TColor clGrayText = detail::sys(0x11);
inline constexpr TColor clBtnText = detail::sys(0x12);
inline constexpr TColor clInactiveCaptionText = detail::sys(0x13);
inline constexpr TColor clBtnHighlight = detail::sys(0x14);
inline constexpr TColor cl3DDkShadow = detail::sys(0x15);
inline constexpr TColor cl3DLight = detail::sys(0x16);
inline constexpr TColor clInfoText = detail::sys(0x17);
inline constexpr TColor clInfoBk = detail::sys(0x18);

// Character sets of fonts, with the platform's numbers.
enum : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129,
    JOHAB_CHARSET = 130,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255,
};

// A system colour's current value as 0x00BBGGRR; other colours unchanged.
// System colours come from the application's palette where it has the
// matching role, else from the classic system scheme.
std::int32_t ColorToRGB(TColor color);
// The constant name ("clBlack") or "$" and eight hexadecimal digits.
QString ColorToString(TColor color);
// A constant name (any letter case) or an integer text ("$FF", "255");
// raises EConvertError for anything else.
TColor StringToColor(const QString& s);
bool ColorToIdent(std::int32_t color, QString& ident);
bool IdentToColor(const QString& ident, std::int32_t& color);
bool CharsetToIdent(std::int32_t charset, QString& ident);
bool IdentToCharset(const QString& ident, std::int32_t& charset);

// Conversions to and from Qt (system colours resolved; clNone is transparent).
QColor toQColor(TColor color);
TColor fromQColor(const QColor& c);
inline constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

} // namespace vcl
