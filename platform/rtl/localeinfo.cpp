/*
 * Maps Windows LCIDs and font character sets to Qt locales, ANSI code pages and format settings by
 * searching two static tables linearly. Every LCID lookup goes through findLocale: an exact match
 * on the low 16 bits first, then the first entry sharing the primary language. When that finds
 * nothing, the callers use the process locale. The keyboard functions have no keyboard layout to
 * ask, so they take the process locale's language, find its first table entry and decode through
 * that entry's code page.
 */
#include "platform/rtl/localeinfo.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/oserror.h"

#include <string_view>

namespace rtl {

namespace {

// One row of kLocales: the LCID, the locale name Qt understands, and its default ANSI code page.
struct LocaleEntry {
    std::uint32_t lcid;
    const char* name;
    unsigned codePage;
};

// Windows LCIDs of the languages with an ANSI code page. The first entry of
// a primary language stands for it when an LCID of that language (another
// country) is not listed.
const LocaleEntry kLocales[] = {
    {0x0409, "en_US", 1252},      {0x0809, "en_GB", 1252}, {0x0C09, "en_AU", 1252},
    {0x1009, "en_CA", 1252},      {0x0419, "ru_RU", 1251}, {0x0422, "uk_UA", 1251},
    {0x0423, "be_BY", 1251},      {0x0402, "bg_BG", 1251}, {0x0C1A, "sr_Cyrl_RS", 1251},
    {0x042F, "mk_MK", 1251},      {0x043F, "kk_KZ", 1251}, {0x0444, "tt_RU", 1251},
    {0x0440, "ky_KG", 1251},      {0x0450, "mn_MN", 1251}, {0x0407, "de_DE", 1252},
    {0x0807, "de_CH", 1252},      {0x0C07, "de_AT", 1252}, {0x040C, "fr_FR", 1252},
    {0x080C, "fr_BE", 1252},      {0x0C0C, "fr_CA", 1252}, {0x100C, "fr_CH", 1252},
    {0x0410, "it_IT", 1252},      {0x0C0A, "es_ES", 1252}, {0x080A, "es_MX", 1252},
    {0x0416, "pt_BR", 1252},      {0x0816, "pt_PT", 1252}, {0x0413, "nl_NL", 1252},
    {0x0813, "nl_BE", 1252},      {0x041D, "sv_SE", 1252}, {0x0406, "da_DK", 1252},
    {0x0414, "nb_NO", 1252},      {0x040B, "fi_FI", 1252}, {0x040F, "is_IS", 1252},
    {0x0403, "ca_ES", 1252},      {0x042D, "eu_ES", 1252}, {0x0456, "gl_ES", 1252},
    {0x0415, "pl_PL", 1250},      {0x0405, "cs_CZ", 1250}, {0x041B, "sk_SK", 1250},
    {0x040E, "hu_HU", 1250},      {0x0418, "ro_RO", 1250}, {0x041A, "hr_HR", 1250},
    {0x0424, "sl_SI", 1250},      {0x041C, "sq_AL", 1250}, {0x081A, "sr_Latn_RS", 1250},
    {0x0408, "el_GR", 1253},      {0x041F, "tr_TR", 1254}, {0x042C, "az_Latn_AZ", 1254},
    {0x0443, "uz_Latn_UZ", 1254}, {0x040D, "he_IL", 1255}, {0x0401, "ar_SA", 1256},
    {0x0C01, "ar_EG", 1256},      {0x0429, "fa_IR", 1256}, {0x0420, "ur_PK", 1256},
    {0x0425, "et_EE", 1257},      {0x0426, "lv_LV", 1257}, {0x0427, "lt_LT", 1257},
    {0x042A, "vi_VN", 1258},      {0x041E, "th_TH", 874},  {0x0411, "ja_JP", 932},
    {0x0804, "zh_CN", 936},       {0x1004, "zh_SG", 936},  {0x0412, "ko_KR", 949},
    {0x0404, "zh_TW", 950},       {0x0C04, "zh_HK", 950},
};

// Exact match first, then primary language. For example, 0x1419 has no row, its primary language
// is 0x19, and the first row with that primary language is 0x0419, so the answer is ru_RU.
const LocaleEntry* findLocale(std::uint32_t lcid) {
    const std::uint32_t id =
        lcid & 0xFFFF; // the sort identifier above does not change the language
    for (const LocaleEntry& e : kLocales)
        if (e.lcid == id) return &e;
    // The low 10 bits are the primary language. 0x0400 and 0x0800 (user and system default) both
    // give 0 here and so return nullptr.
    const std::uint32_t primary = id & 0x3FF;
    if (primary == 0) return nullptr; // the default locales
    for (const LocaleEntry& e : kLocales)
        if ((e.lcid & 0x3FF) == primary) return &e;
    return nullptr;
}

// Compares only the language part of the locale's name (the text before the first '_') and returns
// the first row with that language. For "sr" that is sr_Cyrl_RS, because it comes before
// sr_Latn_RS.
const LocaleEntry* findLocaleByLanguage(const QLocale& locale) {
    const QString lang = locale.name().section(u'_', 0, 0);
    for (const LocaleEntry& e : kLocales)
        if (QString::fromLatin1(e.name).section(u'_', 0, 0) == lang) return &e;
    return nullptr;
}

struct CharSetEntry {
    unsigned charset;
    unsigned codePage;
};

// The table of the system's TranslateCharsetInfo.
const CharSetEntry kCharSets[] = {
    {0, 1252},   {2, 42},     {128, 932},  {129, 949},  {130, 1361}, {134, 936},
    {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
};

} // namespace

// Invariant gives the C locale, a found row gives that row's named locale, and anything else,
// defaults included, gives QLocale::system().
QLocale localeOfLcid(std::uint32_t lcid) {
    if ((lcid & 0xFFFF) == kLocaleInvariant) return QLocale::c();
    if (const LocaleEntry* e = findLocale(lcid)) return QLocale(QString::fromLatin1(e->name));
    return QLocale::system();
}

unsigned LCIDToCodePage(std::uint32_t lcid) {
    if ((lcid & 0xFFFF) == kLocaleInvariant) return 1252;
    if (const LocaleEntry* e = findLocale(lcid)) return e->codePage;
    // Only for the default LCIDs (primary language 0) is the system locale's language consulted.
    // On a system whose locale is ru_*, 0x0400 therefore answers 1251. A nonzero primary language
    // with no row skips this and falls through to kCodePageAnsi.
    if (const LocaleEntry* e = findLocaleByLanguage(QLocale::system()); e && (lcid & 0x3FF) == 0)
        return e->codePage;
    return kCodePageAnsi;
}

TFormatSettings formatSettingsOfLcid(std::uint32_t lcid) {
    const QLocale locale = localeOfLcid(lcid);
    return TFormatSettings::fromLocale(locale);
}

// Linear search. A charset with no row, such as 1, gives nullopt.
std::optional<unsigned> charSetCodePage(unsigned charset) noexcept {
    for (const CharSetEntry& e : kCharSets)
        if (e.charset == charset) return e.codePage;
    return std::nullopt;
}

// raiseLastOSError never returns, so there is no fallthrough. Code 87 has a text even in the
// built-in error source.
unsigned CharSetToCodePage(unsigned charset) {
    if (std::optional<unsigned> cp = charSetCodePage(charset)) return *cp;
    raiseLastOSError(kErrorInvalidParameter);
}

// Uses the first row of the process locale's language, whatever the real keyboard layout is.
unsigned KeyboardCodePage() {
    if (const LocaleEntry* e = findLocaleByLanguage(QLocale::system())) return e->codePage;
    return kCodePageAnsi;
}

// Codes of 256 and above are treated as already being UTF-16. Lower codes are a single byte in the
// keyboard code page.
char16_t KeyUnicode(std::uint16_t charCode) {
    if (charCode >= 256) return charCode;
    const char byte = static_cast<char>(charCode);
    std::optional<QString> s =
        decode(std::string_view(&byte, 1), static_cast<int>(KeyboardCodePage()));
    // If decoding fails or yields nothing, the raw code is returned unchanged rather than
    // throwing.
    if (!s || s->isEmpty()) return charCode;
    return s->at(0).unicode();
}

} // namespace rtl
