/*
 * Builds TFormatSettings values from a QLocale and keeps the process's single default set.
 * fromLocale starts from invariant() and overwrites separators, date and time patterns translated
 * by dateTimePatternFromQt, month and day names, and the currency placement, which it finds by
 * formatting 1 and -1 as currency and matching their shapes against the placement tables. The
 * default set is created on first use inside a function-local static; setDefaultFormatSettings
 * assigns over it in place, and ScopedFormatSettings saves and restores it around a scope.
 */
#include "platform/rtl/formatsettings.h"

#include <QRegularExpression>

namespace rtl {

namespace {

const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
const char* const kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};

// The placements as patterns over "$" (the symbol) and "1" (the amount).
const char* const kPositiveCurrency[4] = {"$1", "1$", "$ 1", "1 $"};
// Both tables are in the order of the CurrencyFormat and NegCurrFormat values, so the index
// findShape returns is the value stored.
const char* const kNegativeCurrency[16] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                           "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                           "$ -1", "1- $", "($ 1)", "(1 $)"};

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The shape of a currency text: the symbol becomes "$", the amount "1",
// non-breaking spaces plain ones. Also reports the number of decimals.
QString currencyShape(QString text, const QString& symbol, int* decimals) {
    if (!symbol.isEmpty()) text.replace(symbol, QStringLiteral("$"));
    // Digits, then optionally one character that is not a digit, "$", parenthesis, blank or minus,
    // then more digits (captured as the fraction). For "1,00 €" with symbol "€": the text becomes
    // "1,00 $", the match "1,00" captures "00" (2 decimals), and the shape is "1 $". With no
    // fraction the count is 0; with no match it stays unchanged.
    static const QRegularExpression amount(QStringLiteral("[0-9]+(?:[^0-9$()\\s-]([0-9]+))?"));
    QRegularExpressionMatch m = amount.match(text);
    if (m.hasMatch()) {
        if (decimals) *decimals = static_cast<int>(m.capturedLength(1));
        text.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("1"));
    }
    // The no-break and narrow no-break spaces some locales use must become plain spaces, or shapes
    // such as "1 $" would not equal the table entries.
    text.replace(QChar(0x00A0), u' ');
    text.replace(QChar(0x202F), u' ');
    return text.trimmed();
}

template <size_t N>
int findShape(const char* const (&table)[N], const QString& shape, int fallback) {
    // Exact comparison only; a shape not in the table gives the fallback.
    for (size_t i = 0; i < N; ++i)
        if (shape == QLatin1String(table[i])) return static_cast<int>(i);
    return fallback;
}

// The first separator character of a Qt pattern (not a letter, quote or blank).
QChar firstSeparator(const QString& pattern, QChar fallback) {
    bool quoted = false;
    for (QChar c : pattern) {
        // A quote toggles the quoted state; quoted text is skipped, so for "dd.MM.yyyy" the result
        // is '.'.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || c.isLetter() || c.isSpace()) continue;
        return c;
    }
    return fallback;
}

} // namespace

QString dateTimePatternFromQt(const QString& qt) {
    QString out;
    QString literal; // pending literal text, quoted when it holds ASCII letters
    // Text holding ASCII letters or quotes is wrapped in double quotes, or in single quotes with
    // its own single quotes removed when it holds a double quote; other text is emitted as it is.
    auto flushLiteral = [&] {
        if (literal.isEmpty()) return;
        bool needsQuotes = false;
        for (QChar c : literal)
            if (isAsciiLetter(c) || c == u'\'' || c == u'"') needsQuotes = true;
        if (needsQuotes && !literal.contains(u'"'))
            out += u'"' + literal + u'"';
        else if (needsQuotes)
            out += u'\'' + QString(literal).remove(u'\'') + u'\'';
        else
            out += literal;
        literal.clear();
    };
    const qsizetype n = qt.size();
    for (qsizetype i = 0; i < n;) {
        QChar c = qt[i];
        if (c == u'\'') {
            // Quoted text; '' is a quote character.
            qsizetype j = i + 1;
            // "''" outside a quoted section is one literal quote.
            if (j < n && qt[j] == u'\'') {
                literal += u'\'';
                i = j + 1;
                continue;
            }
            while (j < n) {
                if (qt[j] == u'\'') {
                    if (j + 1 < n && qt[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += qt[j++];
            }
            // Skips the closing quote; an unterminated quote takes the rest of the pattern as
            // literal text.
            i = j + 1;
            continue;
        }
        // The token depends on the letter and on how often it repeats: "MMM" gives "mmm", "yyy"
        // gives "yyyy", "mm" gives "nn" because the platform writes minutes as n.
        qsizetype run = 1;
        while (i + run < n && qt[i + run] == c)
            ++run;
        QString token;
        switch (c.unicode()) {
        case u'd':
            // Runs longer than four are clamped to four.
            token = QString(std::min<qsizetype>(run, 4), u'd');
            break;
        case u'M':
            token = QString(std::min<qsizetype>(run, 4), u'm');
            break;
        case u'y':
            token = run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'h':
        case u'H':
            token = run == 1 ? QStringLiteral("h") : QStringLiteral("hh");
            break;
        case u'm':
            token = run == 1 ? QStringLiteral("n") : QStringLiteral("nn");
            break;
        case u's':
            token = run == 1 ? QStringLiteral("s") : QStringLiteral("ss");
            break;
        case u'z':
            token = run < 3 ? QStringLiteral("z") : QStringLiteral("zzz");
            break;
        case u'A':
        case u'a':
            // "AP"/"ap" (or a lone "A"/"a"): the locale's AM/PM text.
            if (i + 1 < n && (qt[i + 1] == u'P' || qt[i + 1] == u'p')) run = 2;
            token = QStringLiteral("ampm");
            break;
        case u't':
            // The time zone has no counterpart; drop it with the blank before it.
            while (!literal.isEmpty() && literal.back().isSpace())
                literal.chop(1);
            i += run;
            continue;
        default:
            // Characters without a counterpart, including other letters, join the literal and are
            // quoted at the flush if they are ASCII letters.
            literal += QString(run, c);
            i += run;
            continue;
        }
        flushLiteral();
        out += token;
        i += run;
    }
    flushLiteral();
    return out.trimmed();
}

TFormatSettings TFormatSettings::invariant() {
    TFormatSettings s;
    for (int i = 0; i < 12; ++i) {
        s.LongMonthNames[i] = QLatin1String(kMonths[i]);
        // Short names are the first three letters of the English long names.
        s.ShortMonthNames[i] = s.LongMonthNames[i].left(3);
    }
    for (int i = 0; i < 7; ++i) {
        s.LongDayNames[i] = QLatin1String(kDays[i]);
        s.ShortDayNames[i] = s.LongDayNames[i].left(3);
    }
    return s;
}

TFormatSettings TFormatSettings::fromLocale(const QLocale& l) {
    // The C locale returns the invariant set unchanged.
    if (l.language() == QLocale::C) return invariant();
    TFormatSettings s = invariant();
    const QString decimal = l.decimalPoint(), group = l.groupSeparator();
    s.DecimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal[0];
    s.ThousandSeparator = group.isEmpty() ? QChar(u' ') : group[0];
    // ";" when the decimal separator is ",", otherwise ",".
    s.ListSeparator = s.DecimalSeparator == u',' ? QChar(u';') : QChar(u',');

    const QString shortDate = l.dateFormat(QLocale::ShortFormat);
    const QString longTime = l.timeFormat(QLocale::LongFormat);
    s.ShortDateFormat = dateTimePatternFromQt(shortDate);
    s.LongDateFormat = dateTimePatternFromQt(l.dateFormat(QLocale::LongFormat));
    s.ShortTimeFormat = dateTimePatternFromQt(l.timeFormat(QLocale::ShortFormat));
    s.LongTimeFormat = dateTimePatternFromQt(longTime);
    // Taken from the Qt patterns before translation, with "/" and ":" when they have no separator.
    s.DateSeparator = firstSeparator(shortDate, u'/');
    s.TimeSeparator = firstSeparator(longTime, u':');
    s.TimeAMString = l.amText();
    s.TimePMString = l.pmText();

    for (int i = 0; i < 12; ++i) {
        s.LongMonthNames[i] = l.standaloneMonthName(i + 1, QLocale::LongFormat);
        s.ShortMonthNames[i] = l.standaloneMonthName(i + 1, QLocale::ShortFormat);
    }
    for (int i = 0; i < 7; ++i) {
        // Index 0 (Sunday) maps to Qt's 7; indexes 1 to 6 already agree.
        const int qtDay = i == 0 ? 7 : i; // Qt counts from Monday = 1
        s.LongDayNames[i] = l.standaloneDayName(qtDay, QLocale::LongFormat);
        s.ShortDayNames[i] = l.standaloneDayName(qtDay, QLocale::ShortFormat);
    }

    s.CurrencyString = l.currencySymbol(QLocale::CurrencySymbol);
    int decimals = 2;
    // Only the positive text reports decimals; if no amount is found, 2 is kept. Unmatched shapes
    // fall back to 0 ("$1") and 1 ("-$1").
    const QString positive = currencyShape(l.toCurrencyString(1.0), s.CurrencyString, &decimals);
    const QString negative = currencyShape(l.toCurrencyString(-1.0), s.CurrencyString, nullptr);
    s.CurrencyDecimals = static_cast<uint8_t>(decimals);
    s.CurrencyFormat = static_cast<uint8_t>(findShape(kPositiveCurrency, positive, 0));
    s.NegCurrFormat = static_cast<uint8_t>(findShape(kNegativeCurrency, negative, 1));
    return s;
}

TFormatSettings TFormatSettings::fromProcessLocale() {
    return fromLocale(QLocale::system());
}

namespace {
TFormatSettings& defaultStorage() {
    // Initialised once, on the first call of either accessor; later settings are assigned into
    // this same object, so references already handed out stay valid.
    static TFormatSettings settings = TFormatSettings::fromProcessLocale();
    return settings;
}
} // namespace

const TFormatSettings& defaultFormatSettings() {
    return defaultStorage();
}

void setDefaultFormatSettings(const TFormatSettings& settings) {
    defaultStorage() = settings;
}

// The previous set is copied before it is replaced, and the destructor writes it back, so nested
// scopes unwind in reverse order.
ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& settings)
    : saved_(defaultFormatSettings()) {
    setDefaultFormatSettings(settings);
}

ScopedFormatSettings::~ScopedFormatSettings() {
    setDefaultFormatSettings(saved_);
}

} // namespace rtl
