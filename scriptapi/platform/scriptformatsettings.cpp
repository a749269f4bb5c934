/*
 * Converts between a script's TFormatSettings record and the runtime library's settings. Each
 * field is looked up by upper-case name in the record's type, and bytes are copied at that field's
 * offset. Reading starts from the invariant settings and overwrites only the fields the type
 * declares. Writing touches only those fields and leaves the rest of the record as it was. Chars
 * cross as single 8-bit code-page characters, strings as pointers to counted script strings, and
 * name arrays as consecutive pointer slots.
 */
#include "scriptapi/platform/scriptformatsettings.h"

#include "platform/pascal/native.h"
#include "platform/pascal/value.h"
#include "platform/rtl/codepage.h"

#include <cstring>

namespace scriptapi {

namespace {

// The fields of the record, by their upper-case names.
class Fields {
public:
    Fields(const void* rec, const pascal::Type* t) : rec_(static_cast<const char*>(rec)), t_(t) {}
    // A linear search over the type's fields for the key. It gives nullptr when the type is
    // missing, is not a record, or lacks the field, and every reader and writer then skips that
    // field.
    const char* at(const char* key) const {
        if (!t_ || t_->kind != pascal::TK::Record) return nullptr;
        for (const pascal::Field& f : t_->fields)
            if (f.key == key) return rec_ + f.offset;
        return nullptr;
    }

private:
    const char* rec_;
    const pascal::Type* t_;
};

QString scriptString(const char* slot) {
    // The slot holds a pointer to the script string; memcpy reads it without requiring the slot to
    // be pointer-aligned.
    void* p;
    std::memcpy(&p, slot, sizeof p);
    return rtl::fromAnsi(pascal::astrView(p));
}

void setScriptString(const char* slot, const QString& s) {
    // The text is encoded to 8-bit and stored through the engine's string store, which manages the
    // counted string the slot points to.
    pascal::NativeCall::storeStr(const_cast<char*>(slot), rtl::toAnsi(s));
}

// A byte copy of a T at that address, so no alignment or type-aliasing is assumed for the record's
// memory.
template <class T> T plain(const char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
template <class T> void setPlain(const char* at, T v) {
    std::memcpy(const_cast<char*>(at), &v, sizeof v);
}

} // namespace

rtl::TFormatSettings ScriptFormatSettings::read(const void* rec, const pascal::Type* t) {
    // The invariant settings supply every value the record type does not declare.
    rtl::TFormatSettings fs = rtl::TFormatSettings::invariant();
    const Fields f(rec, t);
    auto byte = [&](const char* key, uint8_t& out) {
        if (const char* p = f.at(key)) out = plain<uint8_t>(p);
    };
    auto ch = [&](const char* key, QChar& out) {
        // The stored byte is widened to a QChar through the runtime's code page.
        if (const char* p = f.at(key)) out = QChar(rtl::ansiToWideChar(plain<unsigned char>(p)));
    };
    auto str = [&](const char* key, QString& out) {
        if (const char* p = f.at(key)) out = scriptString(p);
    };
    // Array elements are pointer-sized string slots laid end to end, so element i sits at offset i
    // * sizeof(void*). With 8-byte pointers, the twelfth month name starts at p + 88.
    auto names = [&](const char* key, QString* out, int n) {
        if (const char* p = f.at(key))
            for (int i = 0; i < n; ++i)
                out[i] = scriptString(p + i * sizeof(void*));
    };
    byte("CURRENCYFORMAT", fs.CurrencyFormat);
    byte("NEGCURRFORMAT", fs.NegCurrFormat);
    ch("THOUSANDSEPARATOR", fs.ThousandSeparator);
    ch("DECIMALSEPARATOR", fs.DecimalSeparator);
    byte("CURRENCYDECIMALS", fs.CurrencyDecimals);
    ch("DATESEPARATOR", fs.DateSeparator);
    ch("TIMESEPARATOR", fs.TimeSeparator);
    ch("LISTSEPARATOR", fs.ListSeparator);
    str("CURRENCYSTRING", fs.CurrencyString);
    str("SHORTDATEFORMAT", fs.ShortDateFormat);
    str("LONGDATEFORMAT", fs.LongDateFormat);
    str("TIMEAMSTRING", fs.TimeAMString);
    str("TIMEPMSTRING", fs.TimePMString);
    str("SHORTTIMEFORMAT", fs.ShortTimeFormat);
    str("LONGTIMEFORMAT", fs.LongTimeFormat);
    names("SHORTMONTHNAMES", fs.ShortMonthNames.data(), 12);
    names("LONGMONTHNAMES", fs.LongMonthNames.data(), 12);
    names("SHORTDAYNAMES", fs.ShortDayNames.data(), 7);
    names("LONGDAYNAMES", fs.LongDayNames.data(), 7);
    // The century window is copied as a 16-bit value, unlike the byte-sized format fields.
    if (const char* p = f.at("TWODIGITYEARCENTURYWINDOW"))
        fs.TwoDigitYearCenturyWindow = plain<uint16_t>(p);
    return fs;
}

void ScriptFormatSettings::write(void* rec, const pascal::Type* t, const rtl::TFormatSettings& fs) {
    const Fields f(rec, t);
    auto byte = [&](const char* key, uint8_t v) {
        if (const char* p = f.at(key)) setPlain<uint8_t>(p, v);
    };
    auto ch = [&](const char* key, QChar v) {
        // The QChar is narrowed to one 8-bit char through the code page before being stored.
        if (const char* p = f.at(key)) setPlain<char>(p, rtl::wideToAnsiChar(v.unicode()));
    };
    auto str = [&](const char* key, const QString& v) {
        if (const char* p = f.at(key)) setScriptString(p, v);
    };
    // Writes the same consecutive pointer-sized slots that read takes them from, one counted
    // string per element.
    auto names = [&](const char* key, const QString* v, int n) {
        if (const char* p = f.at(key))
            for (int i = 0; i < n; ++i)
                setScriptString(p + i * sizeof(void*), v[i]);
    };
    byte("CURRENCYFORMAT", fs.CurrencyFormat);
    byte("NEGCURRFORMAT", fs.NegCurrFormat);
    ch("THOUSANDSEPARATOR", fs.ThousandSeparator);
    ch("DECIMALSEPARATOR", fs.DecimalSeparator);
    byte("CURRENCYDECIMALS", fs.CurrencyDecimals);
    ch("DATESEPARATOR", fs.DateSeparator);
    ch("TIMESEPARATOR", fs.TimeSeparator);
    ch("LISTSEPARATOR", fs.ListSeparator);
    str("CURRENCYSTRING", fs.CurrencyString);
    str("SHORTDATEFORMAT", fs.ShortDateFormat);
    str("LONGDATEFORMAT", fs.LongDateFormat);
    str("TIMEAMSTRING", fs.TimeAMString);
    str("TIMEPMSTRING", fs.TimePMString);
    str("SHORTTIMEFORMAT", fs.ShortTimeFormat);
    str("LONGTIMEFORMAT", fs.LongTimeFormat);
    names("SHORTMONTHNAMES", fs.ShortMonthNames.data(), 12);
    names("LONGMONTHNAMES", fs.LongMonthNames.data(), 12);
    names("SHORTDAYNAMES", fs.ShortDayNames.data(), 7);
    names("LONGDAYNAMES", fs.LongDayNames.data(), 7);
    // As on reading, the century window is stored as 16 bits.
    if (const char* p = f.at("TWODIGITYEARCENTURYWINDOW"))
        setPlain<uint16_t>(p, fs.TwoDigitYearCenturyWindow);
}

} // namespace scriptapi
