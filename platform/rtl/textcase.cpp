/*
 * Compares and re-cases text in three separate ways. Locale comparisons go through ICU collators:
 * each thread keeps its own pair and reopens them whenever a process-wide generation counter
 * changes. The collation locale is read from the environment once, unless setCollationLocale pins
 * it first. Case mapping edits a copy one UTF-16 unit or surrogate pair at a time, so the length
 * never changes. Name comparisons fold only ASCII letters and compare raw unit values.
 */
#include "platform/rtl/textcase.h"

#include "platform/rtl/codepage.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace rtl {

namespace {

std::mutex gLocaleMutex;
std::string gLocale; // guarded by gLocaleMutex
bool gLocaleSet = false;
// Bumped by setCollationLocale. Each thread compares this with its own stored generation and drops
// its collators when they differ. Starting at 1 keeps it apart from a fresh ThreadCollators' 0.
std::atomic<unsigned> gGeneration{1};

// The ICU locale of the process's collation setting, "" for the root order.
std::string processCollationLocale() {
    const char* value = nullptr;
    // The first non-empty variable wins, in this order, as with POSIX locale precedence.
    for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            value = v;
            break;
        }
    }
    if (!value) return {};
    std::string id(value);
    // Drops the codeset and modifier, so "ru_RU.UTF-8" gives "ru_RU" and "de_DE@euro" gives
    // "de_DE".
    id = id.substr(0, id.find_first_of(".@"));
    if (id.empty() || id == "C" || id == "POSIX") return {};
    return id;
}

std::string currentLocale() {
    std::lock_guard<std::mutex> lock(gLocaleMutex);
    // The environment is read only on first use. A locale already pinned by setCollationLocale
    // sets gLocaleSet, so the environment never replaces it.
    if (!gLocaleSet) {
        gLocale = processCollationLocale();
        gLocaleSet = true;
    }
    return gLocale;
}

UCollator* openCollator(UCollationStrength strength) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string locale = currentLocale();
    UCollator* c = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status) || !c) {
        // An unknown or broken locale falls back to the root collator rather than giving up. Only
        // a missing root yields nullptr.
        status = U_ZERO_ERROR;
        c = ucol_open("", &status);
    }
    if (!c) return nullptr;
    ucol_setStrength(c, strength);
    // Scripts keep the root order (Latin before Cyrillic, as the platform
    // sorted) even where the locale would put its own script first.
    const int32_t none[] = {UCOL_REORDER_CODE_NONE};
    status = U_ZERO_ERROR;
    ucol_setReorderCodes(c, none, 1, &status);
    return c;
}

// One collator pair per thread: ICU collators are cheap to compare with but
// are not meant to be shared between threads that might reconfigure them.
struct ThreadCollators {
    unsigned generation = 0;
    UCollator* ignoreCase = nullptr;
    UCollator* withCase = nullptr;
    ~ThreadCollators() { release(); }
    void release() {
        if (ignoreCase) ucol_close(ignoreCase);
        if (withCase) ucol_close(withCase);
        ignoreCase = withCase = nullptr;
    }
    UCollator* get(bool caseSensitive) {
        // On a generation change both collators are closed here and reopened lazily, each picking
        // up the new locale through currentLocale.
        unsigned g = gGeneration.load(std::memory_order_acquire);
        if (g != generation) {
            release();
            generation = g;
        }
        UCollator*& slot = caseSensitive ? withCase : ignoreCase;
        // Secondary strength ignores case but keeps accents; tertiary adds case differences. Each
        // slot is opened only when first asked for.
        if (!slot) slot = openCollator(caseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY);
        return slot;
    }
};

int collate(QStringView a, QStringView b, bool caseSensitive) {
    thread_local ThreadCollators collators;
    UCollator* c = collators.get(caseSensitive);
    if (!c) {
        // No ICU data at all: fall back to code-unit order so callers still
        // get a consistent total order.
        int r = a.compare(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        // Qt's compare may return any magnitude; this reduces it to -1, 0 or 1 like the ICU path.
        return (r > 0) - (r < 0);
    }
    UCollationResult r =
        ucol_strcoll(c, reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                     reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size()));
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

inline bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

template <UChar32 (*Map)(UChar32)> QString mapCase(QStringView s) {
    QString out = s.toString();
    const qsizetype n = out.size();
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = d[i];
        if (isHigh(c) && i + 1 < n && isLow(d[i + 1])) {
            // Combines the pair into one code point. For example, D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600.
            UChar32 cp = 0x10000 + ((UChar32(c) - 0xD800) << 10) + (d[i + 1] - 0xDC00);
            UChar32 m = Map(cp);
            // A result that stays supplementary is split back into two units. Any other result
            // leaves both units untouched, so the length is unchanged.
            if (m >= 0x10000) { // a pair stays a pair, or the character stays as it is
                m -= 0x10000;
                d[i] = static_cast<char16_t>(0xD800 + (m >> 10));
                d[i + 1] = static_cast<char16_t>(0xDC00 + (m & 0x3FF));
            }
            ++i;
            continue;
        }
        // A lone surrogate half has no mapping and is kept.
        if (isHigh(c) || isLow(c)) continue;
        UChar32 m = Map(c);
        // Only a single non-surrogate BMP unit may replace c. Anything else would change the
        // length or break the UTF-16.
        if (m < 0x10000 && !isHigh(static_cast<char16_t>(m)) && !isLow(static_cast<char16_t>(m)))
            d[i] = static_cast<char16_t>(m);
    }
    return out;
}

template <UChar32 (*Map)(UChar32)> std::string mapCaseAnsi(std::string_view s) {
    std::string out(s);
    for (char& ch : out) {
        char16_t w = ansiToWideChar(static_cast<unsigned char>(ch));
        UChar32 m = Map(w);
        // The byte changes only when the mapped character exists in cp1251 (isAnsiChar); otherwise
        // the original byte stays.
        if (m != w && m < 0x10000 && isAnsiChar(static_cast<char16_t>(m)))
            ch = wideToAnsiChar(static_cast<char16_t>(m));
    }
    return out;
}

template <class Unit> inline unsigned foldName(Unit u) {
    // Going through the unsigned type keeps bytes above 0x7F positive. For example, a char 0xE0
    // becomes 224, not -32, so 8-bit names order after ASCII.
    unsigned v = static_cast<std::make_unsigned_t<Unit>>(u);
    return (v >= 'a' && v <= 'z') ? v - ('a' - 'A') : v;
}

template <class View> int compareFolded(View a, View b) {
    const size_t n = std::min<size_t>(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned x = foldName(a[i]), y = foldName(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // With a common prefix the shorter one orders first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class View> bool sameFolded(View a, View b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < static_cast<size_t>(a.size()); ++i)
        if (foldName(a[i]) != foldName(b[i])) return false;
    return true;
}

// QStringView indexes with QChar; these adapters give the code units.
struct Units {
    QStringView v;
    size_t size() const { return static_cast<size_t>(v.size()); }
    // Returns the raw code unit, so foldName compares values and never QChar semantics.
    char16_t operator[](size_t i) const { return v[static_cast<qsizetype>(i)].unicode(); }
};

} // namespace

int compareText(QStringView a, QStringView b) {
    return collate(a, b, false);
}
bool sameText(QStringView a, QStringView b) {
    return collate(a, b, false) == 0;
}
int compareStr(QStringView a, QStringView b) {
    return collate(a, b, true);
}

// The cp1251 bytes are decoded to UTF-16 first and then go through the same thread collator.
int compareText(std::string_view a, std::string_view b) {
    return compareText(fromAnsi(a), fromAnsi(b));
}
bool sameText(std::string_view a, std::string_view b) {
    return compareText(a, b) == 0;
}
int compareStr(std::string_view a, std::string_view b) {
    return compareStr(fromAnsi(a), fromAnsi(b));
}

void sortTexts(QStringList& list, bool caseSensitive) {
    // The comparator calls collate on every comparison, so the whole sort uses the calling
    // thread's collators.
    std::stable_sort(list.begin(), list.end(), [caseSensitive](const QString& a, const QString& b) {
        return collate(a, b, caseSensitive) < 0;
    });
}

QString collationLocale() {
    return QString::fromStdString(currentLocale());
}

void setCollationLocale(const QString& icuLocale) {
    {
        std::lock_guard<std::mutex> lock(gLocaleMutex);
        gLocale = icuLocale.toStdString();
        gLocaleSet = true;
    }
    // Bumped after the lock is released. Threads see it at their next ThreadCollators::get and
    // reopen with the new gLocale.
    gGeneration.fetch_add(1, std::memory_order_acq_rel);
}

char16_t upperChar(char16_t c) noexcept {
    if (isHigh(c) || isLow(c)) return c;
    UChar32 m = u_toupper(c);
    // When the upper case lies outside the BMP it cannot fit one unit, so c comes back unchanged;
    // lowerChar does the same below.
    return m < 0x10000 ? static_cast<char16_t>(m) : c;
}

char16_t lowerChar(char16_t c) noexcept {
    if (isHigh(c) || isLow(c)) return c;
    UChar32 m = u_tolower(c);
    return m < 0x10000 ? static_cast<char16_t>(m) : c;
}

QString upperCase(QStringView s) {
    return mapCase<u_toupper>(s);
}
QString lowerCase(QStringView s) {
    return mapCase<u_tolower>(s);
}
std::string upperCase(std::string_view s) {
    return mapCaseAnsi<u_toupper>(s);
}
std::string lowerCase(std::string_view s) {
    return mapCaseAnsi<u_tolower>(s);
}

bool sameName(QStringView a, QStringView b) noexcept {
    return sameFolded(Units{a}, Units{b});
}
int compareNames(QStringView a, QStringView b) noexcept {
    return compareFolded(Units{a}, Units{b});
}
bool sameName(std::string_view a, std::string_view b) noexcept {
    return sameFolded(a, b);
}
int compareNames(std::string_view a, std::string_view b) noexcept {
    return compareFolded(a, b);
}

QString asciiUpperCase(QStringView s) {
    QString out = s.toString();
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return out;
}

QString asciiLowerCase(QStringView s) {
    QString out = s.toString();
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

std::string asciiUpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string asciiLowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

} // namespace rtl
