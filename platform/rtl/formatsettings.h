#pragma once
// TFormatSettings: the locale values the Format, number and date routines
// use, with the platform's field names. The process has one default set,
// taken from its locale at first use; tests pin it (ScopedFormatSettings)
// so that results do not depend on the machine's locale.

#include <QChar>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>

namespace rtl {

struct TFormatSettings {
    // Currency placement: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    uint8_t CurrencyFormat = 0;
    // Negative currency placement, the platform's 16 patterns:
    // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-",
    // 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
    uint8_t NegCurrFormat = 0;
    QChar ThousandSeparator = u',';
    QChar DecimalSeparator = u'.';
    uint8_t CurrencyDecimals = 2;
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QChar ListSeparator = u',';
    QString CurrencyString = QStringLiteral(u"\u00A4");
    // Date and time formats in the platform's notation (FormatDateTime):
    // "dd.mm.yyyy", "hh:nn:ss" and so on.
    QString ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, dd mmmm yyyy");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    // Index 0 is January; day names start with Sunday, as the platform's do.
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;
    uint16_t TwoDigitYearCenturyWindow = 50;

    // The invariant set: "." and ",", US-style dates, English names. Used for
    // the "C"/"POSIX" locale.
    static TFormatSettings invariant();
    // The values of a locale; the C locale gives invariant().
    static TFormatSettings fromLocale(const QLocale& locale);
    // The values of the process locale (LC_ALL, LC_NUMERIC, LANG as Qt reads them).
    static TFormatSettings fromProcessLocale();

    bool operator==(const TFormatSettings&) const = default;
};

// The process's default settings, initialised from the process locale on
// first use. The reference stays valid; its values change only through
// setDefaultFormatSettings, which start-up and tests call while no other
// thread formats.
const TFormatSettings& defaultFormatSettings();
void setDefaultFormatSettings(const TFormatSettings& settings);

// Pins the default settings for the lifetime of the object and restores the
// previous ones afterwards (tests).
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const TFormatSettings& settings);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    TFormatSettings saved_;
};

// A date or time pattern of Qt's notation ("dd.MM.yyyy", "HH:mm:ss") in the
// platform's notation ("dd.mm.yyyy", "hh:nn:ss"). Time-zone fields are
// dropped; literal letters are quoted.
QString dateTimePatternFromQt(const QString& qtPattern);

} // namespace rtl
