// Floating-point and Currency text: FloatToStrF's formats, FormatFloat's
// pictures and the number syntax of StrToFloat/StrToCurr.

#include "platform/rtl/floattext_p.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

namespace rtl {

namespace detail {

namespace {

// A Decimal holds significant digits with the point before the first digit; exponent is how many
// places the point moves right: 1.5 is "15" with exponent 1, 0.005 is "5" with exponent -2. When
// every digit was zero the value becomes the default Decimal, the form exactDecimal gives 0.
void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d = Decimal{};
}

// Empty for n of 0 or less, so callers may pass a difference of either sign.
QString zeros(int n) {
    return n > 0 ? QString(n, u'0') : QString();
}

// The decimal digits of |exponent|, at least minDigits of them.
QString exponentDigits(int exponent, int minDigits) {
    // A minimum of 0 still yields one digit; -5 with minDigits 2 gives "05", the sign being the
    // caller's.
    return QString::number(std::abs(exponent)).rightJustified(std::max(minDigits, 1), u'0');
}

// Integer digits of d (as many as its exponent says, "" below 1) and the
// fraction digit at position j after the point.
QString integerDigits(const Decimal& d) {
    // Digits "12" with exponent 4 stand for 1200, so the places past the digits are filled with
    // zeros.
    if (d.exponent <= 0) return {};
    const int len = static_cast<int>(d.digits.size());
    QString s = QString::fromLatin1(d.digits.data(), std::min(len, d.exponent));
    return s + zeros(d.exponent - len);
}

QChar fractionDigit(const Decimal& d, int j) {
    // For 0.005 (digits "5", exponent -2), fraction positions 0 and 1 fall before the digits and
    // read as '0', and position 2 gives '5'.
    const int idx = d.exponent + j;
    return idx >= 0 && idx < static_cast<int>(d.digits.size()) ? QChar(d.digits[idx]) : QChar(u'0');
}

QString grouped(const QString& intDigits, QChar separator) {
    QString out;
    const qsizetype n = intDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator follows each digit with a multiple of three digits after it: 1234567 becomes
        // 1,234,567; a null separator turns grouping off.
        out += intDigits[i];
        const qsizetype rest = n - i - 1;
        if (rest > 0 && rest % 3 == 0 && !separator.isNull()) out += separator;
    }
    return out;
}

// The unsigned fixed-point text: integer part (at least "0"), then the
// decimals.
QString fixedBody(const Decimal& d, int decimals, bool thousands, const TFormatSettings& fs) {
    QString intPart = integerDigits(d);
    if (intPart.isEmpty()) intPart = QStringLiteral("0");
    QString out = thousands ? grouped(intPart, fs.ThousandSeparator) : intPart;
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        for (int j = 0; j < decimals; ++j)
            out += fractionDigit(d, j);
    }
    return out;
}

QString generalText(const Decimal& exact, int precision, int expDigits, const TFormatSettings& fs) {
    // The value is rounded first, so the layout is chosen from the rounded exponent;
    // 9.99999999999999999 at 15 digits becomes 10.
    const Decimal d = roundDecimal(exact, precision, kAllDecimals);
    if (d.isZero()) return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    const int len = static_cast<int>(d.digits.size());
    // Scientific when the integer part needs more than precision digits or the value is below
    // 0.001: 0.0001 (exponent -3) prints 0.0001, 0.00001 prints 1E-5; the exponent shows '-' but
    // never '+'.
    if (d.exponent > precision || d.exponent < -3) {
        out += QChar(d.digits[0]);
        if (len > 1) out += fs.DecimalSeparator + QString::fromLatin1(d.digits.data() + 1, len - 1);
        const int e = d.exponent - 1;
        out += u'E';
        if (e < 0) out += u'-';
        out += exponentDigits(e, expDigits);
        return out;
    }
    // Below 1, -exponent zeros come between the separator and the digits: 0.025 (digits "25",
    // exponent -1) prints 0.025.
    if (d.exponent <= 0) {
        out += u'0';
        out += fs.DecimalSeparator;
        out += zeros(-d.exponent);
        out += QString::fromLatin1(d.digits.data(), len);
        return out;
    }
    // Otherwise the digits split at exponent: "125" with exponent 2 prints 12.5.
    out += integerDigits(d);
    if (len > d.exponent)
        out += fs.DecimalSeparator +
               QString::fromLatin1(d.digits.data() + d.exponent, len - d.exponent);
    return out;
}

// --- Picture formats ------------------------------------------------------------

struct Section {
    // The section's own text, a view into the picture.
    QStringView text;
    // Digit places, '0' and '#' alike.
    int digitCount = 0;
    // Digit places before the first '.', or all of them when there is none.
    int decimalIndex = -1;
    int firstDigit = INT_MAX; // index of the first "0" place
    int lastDigit = 0;        // one past the last "0" place
    // A ',' anywhere in the section turns grouping on; where it stands does not matter.
    bool thousands = false;
    // Set by an E or e directly followed by + or -.
    bool scientific = false;
};

// Splits at ';' outside quotes into at most three sections: with "#,##0;(#,##0);'none'" they are
// positive, negative and zero. The loop stops after two pieces, and the rest is cut at its own
// next ';' below.
std::vector<QStringView> splitSections(QStringView picture) {
    std::vector<QStringView> out;
    qsizetype start = 0;
    char16_t quote = 0;
    for (qsizetype i = 0; i < picture.size() && out.size() < 2; ++i) {
        char16_t c = picture[i].unicode();
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out.push_back(picture.mid(start, i - start));
            start = i + 1;
        }
    }
    QStringView last = picture.mid(start);
    if (out.size() == 2) {
        // A fourth section is ignored.
        quote = 0;
        for (qsizetype i = 0; i < last.size(); ++i) {
            char16_t c = last[i].unicode();
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u';') {
                last = last.left(i);
                break;
            }
        }
    }
    out.push_back(last);
    return out;
}

// Example "#,##0.00": six digit places, decimalIndex 4, firstDigit 3, lastDigit 6, grouping on.
Section scanSection(QStringView text) {
    Section s;
    s.text = text;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text[i].unicode();
        switch (c) {
        case u'#':
            ++s.digitCount;
            break;
        case u'0':
            if (s.digitCount < s.firstDigit) s.firstDigit = s.digitCount;
            ++s.digitCount;
            s.lastDigit = s.digitCount;
            break;
        case u'.':
            if (s.decimalIndex < 0) s.decimalIndex = s.digitCount;
            break;
        case u',':
            s.thousands = true;
            break;
        case u'E':
        case u'e':
            // The zeros after E+ or E- set the exponent width and are skipped so they count as no
            // digit places; --i undoes the loop's increment. An E without a sign stays a literal.
            if (i + 1 < n && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
                s.scientific = true;
                i += 2;
                while (i < n && text[i] == u'0')
                    ++i;
                --i;
            }
            break;
        case u'\'':
        case u'"': {
            // Quoted text is skipped; an unterminated quote runs to the end of the section.
            qsizetype j = i + 1;
            while (j < n && text[j].unicode() != c)
                ++j;
            i = j;
            break;
        }
        default:
            break;
        }
    }
    if (s.decimalIndex < 0) s.decimalIndex = s.digitCount;
    return s;
}

// Copies a quoted literal starting at text[i] and returns the index of its
// closing quote (or the end).
qsizetype copyQuoted(QStringView text, qsizetype i, QString& out) {
    // The quotes themselves are not copied.
    const char16_t quote = text[i].unicode();
    qsizetype j = i + 1;
    while (j < text.size() && text[j].unicode() != quote)
        out += text[j++];
    return j;
}

// Walks the picture once, k counting digit places. Integer places are numbered back from the point
// (1 is units), so digits fill them right-aligned. The picture's '.' and ',' are dropped and
// separators inserted where the digits need them; every other character is copied where it stands.
QString renderFixed(const Section& s, const Decimal& d, bool sign, const TFormatSettings& fs) {
    QString out = sign ? QStringLiteral("-") : QString();
    const QString intDigits = integerDigits(d);
    const int intLen = static_cast<int>(intDigits.size());
    const int intPlaces = s.decimalIndex;
    // Significant fraction digits of d: 1234.5 (digits "12345", exponent 4) has one.
    const int fracSig =
        d.isZero() ? 0 : std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    bool wroteDecimal = false;
    int k = 0;
    // A thousands separator follows the digit at place 4, 7, 10 and so on.
    auto emitInt = [&](QChar digit, int place) {
        out += digit;
        if (s.thousands && place > 1 && (place - 1) % 3 == 0 && !fs.ThousandSeparator.isNull())
            out += fs.ThousandSeparator;
    };
    const qsizetype n = s.text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s.text[i].unicode();
        if (c == u'0' || c == u'#') {
            // The first place also takes the integer digits the picture has
            // no places for.
            if (k == 0 && intLen > intPlaces)
                for (int x = 0; x < intLen - intPlaces; ++x)
                    emitInt(intDigits[x], intLen - x);
            // Places wider than the number print its digits; beyond them a place from firstDigit
            // on prints '0' and an earlier '#' prints nothing, so 5 under "00" gives 05 and under
            // "#0" gives 5.
            if (k < intPlaces) {
                const int place = intPlaces - k;
                if (place <= intLen)
                    emitInt(intDigits[intLen - place], place);
                else if (k >= s.firstDigit)
                    emitInt(u'0', place);
            } else {
                const int j = k - intPlaces;
                // A fraction place prints while d has digits there or up to the last '0' place.
                // The separator comes just before the first printed fraction digit, so "#.##"
                // gives 5 for 5. Traced for "#,##0.00" and 1234.5: 1,234 then .5 and a required 0,
                // giving 1,234.50.
                if (j < fracSig || k < s.lastDigit) {
                    if (!wroteDecimal) {
                        out += fs.DecimalSeparator;
                        wroteDecimal = true;
                    }
                    out += fractionDigit(d, j);
                }
            }
            ++k;
        } else if (c == u'.' || c == u',') {
            // Placed by the digits, not where the picture has them.
        } else if (c == u'\'' || c == u'"') {
            i = copyQuoted(s.text, i, out);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

// The first decimalIndex digits go before the point and the rest of the scale into the exponent:
// "0.00E+00" with 1234.5 rounded to "123", exponent 4, gives exponent 4 - 1 = 3 and prints
// 1.23E+03.
QString renderScientific(const Section& s, const Decimal& d, bool sign, const TFormatSettings& fs) {
    QString out = sign ? QStringLiteral("-") : QString();
    const int intPlaces = s.decimalIndex;
    const int len = static_cast<int>(d.digits.size());
    const int exponent = d.isZero() ? 0 : d.exponent - intPlaces;
    auto digit = [&](int k) { return k < len ? QChar(d.digits[k]) : QChar(u'0'); };
    bool wroteDecimal = false;
    int k = 0;
    const qsizetype n = s.text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s.text[i].unicode();
        if (c == u'0' || c == u'#') {
            if (k < intPlaces) {
                out += digit(k);
            } else if (k < len || k < s.lastDigit) {
                if (!wroteDecimal) {
                    out += fs.DecimalSeparator;
                    wroteDecimal = true;
                }
                out += digit(k);
            }
            ++k;
        } else if (c == u'.' || c == u',') {
        } else if ((c == u'E' || c == u'e') && i + 1 < n &&
                   (s.text[i + 1] == u'+' || s.text[i + 1] == u'-')) {
            out += QChar(c);
            // A negative exponent always shows '-', a positive one '+' only under E+: 1000 under
            // "0E-0" prints 1E3, under "0E+0" 1E+3.
            if (exponent < 0)
                out += u'-';
            else if (s.text[i + 1] == u'+')
                out += u'+';
            qsizetype j = i + 2;
            int zerosAfter = 0;
            while (j < n && s.text[j] == u'0') {
                ++zerosAfter;
                ++j;
            }
            out += exponentDigits(exponent, zerosAfter);
            // Resumes after the exponent zeros, which only set the minimum width.
            i = j - 1;
        } else if (c == u'\'' || c == u'"') {
            i = copyQuoted(s.text, i, out);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

} // namespace

// Seventeen significant digits, enough to round-trip every finite double, are written by to_chars
// and then split: 1.5 becomes "1.5000000000000000e+00", kept as digits "15" with exponent 1.
Decimal exactDecimal(double value) {
    Decimal d;
    if (std::isnan(value)) {
        d.nan = true;
        return d;
    }
    if (std::isinf(value)) {
        d.infinite = true;
        d.negative = value < 0;
        return d;
    }
    // Zero of either sign is the default Decimal.
    if (value == 0) return d;
    d.negative = value < 0;
    char buf[64];
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf)); // "d.dddddddddddddddde+XX"
    d.digits.push_back(text[0]);
    const size_t e = text.find('e');
    d.digits.append(text.substr(2, e - 2));
    int exp10 = 0;
    // from_chars takes no leading '+', so it is skipped; a '-' is parsed with the number.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exp10);
    d.exponent = exp10 + 1;
    stripTrailingZeros(d);
    return d;
}

Decimal exactDecimal(Currency value) {
    Decimal d;
    if (value.value == 0) return d;
    d.negative = value.value < 0;
    // The magnitude is formed without negating the value itself, which would overflow for the most
    // negative int64.
    const uint64_t magnitude = d.negative ? static_cast<uint64_t>(-(value.value + 1)) + 1
                                          : static_cast<uint64_t>(value.value);
    d.digits = std::to_string(magnitude);
    // Currency counts units of 1/10000, so the point sits four digits from the right: 12345
    // (1.2345) gets exponent 1.
    d.exponent = static_cast<int>(d.digits.size()) - 4;
    stripTrailingZeros(d);
    return d;
}

// Cuts to keep significant digits and rounds half up on the first dropped digit. keep is
// precision, or fewer when decimals (below kAllDecimals) limits the fraction: 1.2345 at 2 decimals
// keeps 3 digits and gives 1.23.
Decimal roundDecimal(Decimal d, int precision, int decimals) {
    if (d.nan || d.infinite || d.digits.empty()) return d;
    long keep = precision;
    if (decimals < kAllDecimals)
        keep = std::min<long>(keep, static_cast<long>(d.exponent) + decimals);
    if (keep >= static_cast<long>(d.digits.size())) return d;
    // Every kept place lies above the first digit, so the value rounds to zero.
    if (keep < 0) return Decimal{};
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    // The carry runs through trailing nines, and past the first digit a leading 1 is added: 9.96
    // at one decimal keeps "99", becomes "100" with exponent 2, that is 10. With keep 0, 0.006 at
    // 2 decimals becomes "1" with exponent -1, that is 0.01.
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    stripTrailingZeros(d);
    return d;
}

QString floatToText(const Decimal& exact, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs) {
    if (exact.nan) return QStringLiteral("NAN");
    if (exact.infinite) return exact.negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    // precision is clamped to 1..19; digits to 0..4 for the exponent width, or 0..18 decimals for
    // the fixed formats.
    precision = std::clamp(precision, 1, 19);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return generalText(exact, precision, std::clamp(digits, 0, 4), fs);
    case TFloatFormat::ffExponent: {
        const Decimal d = roundDecimal(exact, precision, kAllDecimals);
        QString out = d.negative ? QStringLiteral("-") : QString();
        auto digit = [&](int k) {
            return k < static_cast<int>(d.digits.size()) ? QChar(d.digits[k]) : QChar(u'0');
        };
        // ffExponent always prints precision digits, padded with zeros, and a signed exponent:
        // 1234.5 at precision 4 with 2 digits gives 1.235E+03.
        out += digit(0);
        if (precision > 1) {
            out += fs.DecimalSeparator;
            for (int k = 1; k < precision; ++k)
                out += digit(k);
        }
        const int e = d.isZero() ? 0 : d.exponent - 1;
        out += u'E';
        out += e < 0 ? u'-' : u'+';
        out += exponentDigits(e, std::clamp(digits, 0, 4));
        return out;
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
        const int decimals = std::clamp(digits, 0, 18);
        // Rounded to decimals places, within precision significant digits.
        const Decimal d = roundDecimal(exact, precision, decimals);
        // More integer digits than the precision allows: scientific form.
        if (!d.isZero() && d.exponent > precision) return generalText(exact, precision, 0, fs);
        // Only ffFixed leaves the integer part ungrouped.
        const QString body = fixedBody(d, decimals, format != TFloatFormat::ffFixed, fs);
        if (format != TFloatFormat::ffCurrency)
            return d.negative ? QStringLiteral("-") + body : body;
        static const char* const positive[4] = {"$1", "1$", "$ 1", "1 $"};
        static const char* const negative[16] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                 "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                 "$ -1", "1- $", "($ 1)", "(1 $)"};
        // The indexes are masked to the table sizes; '$' becomes CurrencyString, '1' the unsigned
        // number, and other characters stay, so NegCurrFormat 0 with "$" gives ($1,234.50).
        const char* shape =
            d.negative ? negative[fs.NegCurrFormat & 15] : positive[fs.CurrencyFormat & 3];
        QString out;
        for (const char* p = shape; *p; ++p) {
            if (*p == '$')
                out += fs.CurrencyString;
            else if (*p == '1')
                out += body;
            else
                out += QLatin1Char(*p);
        }
        return out;
    }
    }
    return {};
}

QString formatPicture(QStringView picture, const Decimal& exact, int maxPrecision,
                      const TFormatSettings& fs) {
    // The general format with 15 digits covers an empty picture, NaN, infinities, an empty chosen
    // section and more than 18 integer digits.
    auto general = [&] { return floatToText(exact, TFloatFormat::ffGeneral, 15, 0, fs); };
    if (picture.isEmpty() || exact.nan || exact.infinite) return general();
    const std::vector<QStringView> sections = splitSections(picture);
    size_t index = 0;
    // A negative value takes a non-empty second section; otherwise the first section prints it
    // with a '-'.
    if (exact.negative && sections.size() > 1 && !sections[1].isEmpty()) index = 1;
    if (sections[index].isEmpty()) return general();
    Section s = scanSection(sections[index]);
    // Scientific sections round to as many significant digits as they have places, fixed ones to
    // as many decimals as they have places after the point, within maxPrecision (17 for double, 19
    // for Currency).
    auto compute = [&](const Section& sec) {
        return sec.scientific
                   ? roundDecimal(exact, std::clamp(sec.digitCount, 1, maxPrecision), kAllDecimals)
                   : roundDecimal(exact, maxPrecision, sec.digitCount - sec.decimalIndex);
    };
    Decimal d = compute(s);
    // The zero section is chosen from the rounded value, so -0.001 under "0.00;(0.00);'zero'"
    // prints the text zero; its digit places then render a plain zero.
    if (d.isZero() && sections.size() > 2 && !sections[2].isEmpty()) {
        index = 2;
        s = scanSection(sections[2]);
        d = Decimal{};
    }
    // Beyond 18 integer digits the picture gives way to the general format.
    if (!s.scientific && d.exponent > 18) return general();
    // Only the first section writes a '-'; the negative and zero sections carry their own signs or
    // brackets.
    const bool sign = index == 0 && d.negative;
    return s.scientific ? renderScientific(s, d, sign, fs) : renderFixed(s, d, sign, fs);
}

} // namespace detail

namespace {

// The platform's number syntax, split into its parts.
struct ParsedNumber {
    bool negative = false;
    std::string digits; // mantissa digits, integer and fraction together
    // How many of digits came after the decimal separator.
    int fractionDigits = 0;
    long exponent = 0; // explicit exponent, saturated
};

// Accepts optional spaces, an optional sign, digits with at most one decimal separator, an
// optional exponent and trailing spaces, nothing else: "1.5e3" gives digits "15", one fraction
// digit, exponent 3. Only the space character counts as blank, and no thousands separator is
// accepted.
template <class View> bool parseNumber(View s, char16_t decimalSeparator, ParsedNumber& p) {
    auto at = [&](size_t i) -> char16_t {
        if constexpr (std::is_same_v<View, QStringView>)
            return s[static_cast<qsizetype>(i)].unicode();
        else
            return ansiToWideChar(static_cast<unsigned char>(s[i]));
    };
    const size_t n = static_cast<size_t>(s.size());
    size_t i = 0;
    while (i < n && at(i) == u' ')
        ++i;
    if (i < n && (at(i) == u'+' || at(i) == u'-')) p.negative = at(i++) == u'-';
    while (i < n && at(i) >= u'0' && at(i) <= u'9')
        p.digits.push_back(static_cast<char>(at(i++)));
    if (i < n && at(i) == decimalSeparator) {
        ++i;
        while (i < n && at(i) >= u'0' && at(i) <= u'9') {
            p.digits.push_back(static_cast<char>(at(i++)));
            ++p.fractionDigits;
        }
    }
    // A digit is needed on one side of the separator: ".5" and "5." parse, "." and "" do not.
    if (p.digits.empty()) return false;
    if (i < n && (at(i) == u'E' || at(i) == u'e')) {
        ++i;
        bool negExp = false;
        if (i < n && (at(i) == u'+' || at(i) == u'-')) negExp = at(i++) == u'-';
        // An exponent marker needs a digit after its sign; "1e" and "1e+" fail.
        if (i >= n || at(i) < u'0' || at(i) > u'9') return false;
        while (i < n && at(i) >= u'0' && at(i) <= u'9') {
            // Growth stops once the exponent reaches 1000000, far outside any double or Currency
            // range, so long exponents cannot overflow.
            if (p.exponent < 1000000) p.exponent = p.exponent * 10 + (at(i) - u'0');
            ++i;
        }
        if (negExp) p.exponent = -p.exponent;
    }
    while (i < n && at(i) == u' ')
        ++i;
    return i == n;
}

bool parsedToDouble(const ParsedNumber& p, double& value) {
    // When every digit is zero the result is a zero with the sign: "-0.0" gives -0.0.
    const size_t first = p.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        value = p.negative ? -0.0 : 0.0;
        return true;
    }
    const long scale = p.exponent - p.fractionDigits;
    // The digits become an integer with a scale: "1.5e3" is "15e2", which from_chars converts with
    // correct rounding.
    std::string text = p.digits.substr(first) + "e" + std::to_string(scale);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal magnitude of the value: too large fails, too small is zero.
        const long magnitude = static_cast<long>(p.digits.size() - first) + scale;
        // "1e400" has magnitude 401 and fails; "1e-400" has magnitude -399 and gives zero with its
        // sign.
        if (magnitude > 0) return false;
        v = 0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    value = p.negative ? -v : v;
    return true;
}

bool parsedToCurrency(const ParsedNumber& p, Currency& value) {
    // Units of 1/10000: the digits times 10^shift, the digits cut off by a
    // negative shift rounding half to even.
    const size_t first = std::min(p.digits.find_first_not_of('0'), p.digits.size());
    const std::string digits = p.digits.substr(first);
    const long len = static_cast<long>(digits.size());
    // Shift in powers of ten to units of 1/10000: "1.23456" has digits "123456", five fraction
    // digits, shift -1.
    const long shift = p.exponent - p.fractionDigits + 4;
    if (len == 0) {
        value = Currency{};
        return true;
    }
    const long kept = std::max(0L, len + std::min(shift, 0L));
    // More than 20 decimal digits cannot fit an int64, and 20 always fit the 128-bit accumulator.
    if (kept + std::max(shift, 0L) > 20) return false;
    unsigned __int128 n = 0;
    for (long k = 0; k < kept; ++k)
        n = n * 10 + static_cast<unsigned>(digits[static_cast<size_t>(k)] - '0');
    for (long k = 0; k < shift; ++k)
        n *= 10;
    // When len + shift is negative every digit lies below half a unit, so n stays 0 without
    // rounding.
    if (shift < 0 && len + shift >= 0) {
        // The first cut digit decides; beyond it only "anything non-zero" counts.
        const char firstCut = digits[static_cast<size_t>(kept)];
        const bool restNonZero =
            digits.find_first_not_of('0', static_cast<size_t>(kept) + 1) != std::string::npos;
        // Half to even: "1.23456" keeps 12345 and rounds up on the 6 to 12346; "0.00005" cuts a
        // lone 5 from 0 and stays 0, while "0.00015" rounds 1 up to 2.
        if (firstCut > '5' || (firstCut == '5' && (restNonZero || (n & 1)))) ++n;
    }
    const unsigned __int128 limit =
        static_cast<unsigned __int128>(INT64_MAX) + (p.negative ? 1 : 0);
    if (n > limit) return false;
    value.value =
        p.negative ? static_cast<int64_t>(-static_cast<__int128>(n)) : static_cast<int64_t>(n);
    return true;
}

// Being noreturn lets callers return their value without a path that leaves it unset.
[[noreturn]] void invalidFloat(const QString& s) {
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
}

} // namespace

bool Currency::tryFromDouble(double d, Currency& result) noexcept {
    // Scaled in long double, so the product is exact before it is rounded
    // (the default rounding: ties to even).
    const long double scaled = static_cast<long double>(d) * 10000.0L;
    // The negated comparison also rejects NaN; the bounds are the int64 range of units, from -2^63
    // up to but not including 2^63.
    if (!(scaled >= -9223372036854775808.0L && scaled < 9223372036854775808.0L)) return false;
    result.value = static_cast<int64_t>(std::nearbyintl(scaled));
    return true;
}

Currency Currency::fromDouble(double d) {
    Currency c;
    if (!tryFromDouble(d, c)) throw EConvertError(QStringLiteral("Floating point overflow"));
    return c;
}

QString FloatToStr(double value, const TFormatSettings& fs) {
    // ffGeneral with 15 significant digits.
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, fs);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs) {
    return detail::floatToText(detail::exactDecimal(value), format, precision, digits, fs);
}

QString FormatFloat(QStringView format, double value, const TFormatSettings& fs) {
    return detail::formatPicture(format, detail::exactDecimal(value), 17, fs);
}

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& fs) {
    // Converts in and out through the ANSI code page and formats as the QString overload does.
    return toAnsi(FormatFloat(fromAnsi(format), value, fs));
}

QString CurrToStr(Currency value, const TFormatSettings& fs) {
    return CurrToStrF(value, TFloatFormat::ffGeneral, 0, fs);
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs) {
    // Precision 19 covers every digit an int64 of units can have, so no digit of a Currency is
    // rounded away.
    return detail::floatToText(detail::exactDecimal(value), format, 19, digits, fs);
}

QString FormatCurr(QStringView format, Currency value, const TFormatSettings& fs) {
    return detail::formatPicture(format, detail::exactDecimal(value), 19, fs);
}

bool TryStrToFloat(QStringView s, double& value, const TFormatSettings& fs) noexcept {
    ParsedNumber p;
    // Fails when the text is not wholly a number in the syntax of fs's decimal separator, or when
    // the double overflows.
    return parseNumber(s, fs.DecimalSeparator.unicode(), p) && parsedToDouble(p, value);
}

double StrToFloat(QStringView s, const TFormatSettings& fs) {
    double v;
    if (!TryStrToFloat(s, v, fs)) invalidFloat(s.toString());
    return v;
}

double StrToFloatDef(QStringView s, double def, const TFormatSettings& fs) noexcept {
    // Any failure gives def.
    double v;
    return TryStrToFloat(s, v, fs) ? v : def;
}

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs) noexcept {
    ParsedNumber p;
    return parseNumber(s, fs.DecimalSeparator.unicode(), p) && parsedToDouble(p, value);
}

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
    double v;
    if (!TryStrToFloat(s, v, fs)) invalidFloat(fromAnsi(s));
    return v;
}

double StrToFloatDef(std::string_view s, double def, const TFormatSettings& fs) noexcept {
    double v;
    return TryStrToFloat(s, v, fs) ? v : def;
}

bool TryStrToCurr(QStringView s, Currency& value, const TFormatSettings& fs) noexcept {
    ParsedNumber p;
    // The same syntax as TryStrToFloat, converted in decimal without passing through a double.
    return parseNumber(s, fs.DecimalSeparator.unicode(), p) && parsedToCurrency(p, value);
}

Currency StrToCurr(QStringView s, const TFormatSettings& fs) {
    Currency c;
    // The failure raises the floating point message of invalidFloat.
    if (!TryStrToCurr(s, c, fs)) invalidFloat(s.toString());
    return c;
}

} // namespace rtl
