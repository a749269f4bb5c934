// Dates and times of synautil.h: the mail, HTTP and C-library forms, the
// time zone and the millisecond tick.

#include "platform/net/synautil.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace net::syna {

namespace {

// Indexed by month minus one, both for output and for case-insensitive parsing.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthNames[] = {"january",   "february", "march",    "april",
                                       "may",       "june",     "july",     "august",
                                       "september", "october",  "november", "december"};
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Days times 86400 after this offset give Unix seconds; epochOf and GetUTTime rely on it.
constexpr double kUnixEpoch = 25569.0; // 1970-01-01 as a TDateTime

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool sameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// Callers pass digits only. The loop stops once the value passes 100000, so a long digit string
// cannot overflow int: "1234567" gives 123456.
int number(std::string_view s) {
    int v = 0;
    for (const char c : s) {
        if (v > 100000) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Seconds since 1970 of a TDateTime read as universal time.
int64_t epochOf(TDateTime t) {
    // Rounds to the nearest second, so 25569.5 gives 43200.
    return int64_t(std::floor((t - kUnixEpoch) * 86400.0 + 0.5));
}

// The offset from universal time, in seconds, in force at a local time.
long offsetAtLocal(TDateTime local) {
    // With tm_isdst set to -1, mktime decides daylight saving for that wall-clock time itself.
    // localtime_r then fills tm_gmtoff, the seconds east of UTC. If mktime fails, the time is
    // treated as UTC.
    int y, mo, d, h, mi, s, ms;
    rtl::DecodeDate(local, y, mo, d);
    rtl::DecodeTime(local, h, mi, s, ms);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    const std::time_t tt = std::mktime(&tm);
    if (tt == std::time_t(-1)) return 0;
    std::tm back{};
    localtime_r(&tt, &back);
    return back.tm_gmtoff;
}

// The offset is the one in force at the universal instant. If localtime_r fails, the input comes
// back unchanged.
TDateTime localFromUniversal(TDateTime utc) {
    const std::time_t tt = std::time_t(epochOf(utc));
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return utc;
    return utc + double(tm.tm_gmtoff) / 86400.0;
}

// Example: -19800 seconds is 330 minutes, which gives "-0530". The % 100 caps the hours at two
// digits, so the sign, four digits and NUL always fit in buf.
std::string zoneText(long seconds) {
    const long minutes = std::labs(seconds) / 60;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%c%02ld%02ld", seconds < 0 ? '-' : '+', minutes / 60 % 100,
                  minutes % 60);
    return buf;
}

struct Parts {
    int year, month, day, hour, minute, second, dow;
};

// Month and day of week are clamped so that the kMonths and kDays indexes stay in range whatever
// the rtl decoders return. DayOfWeek minus one indexes kDays, which starts with Sunday.
Parts parts(TDateTime t) {
    Parts p{};
    int ms;
    rtl::DecodeDate(t, p.year, p.month, p.day);
    rtl::DecodeTime(t, p.hour, p.minute, p.second, ms);
    p.dow = rtl::DayOfWeek(t) - 1;
    if (p.month < 1 || p.month > 12) p.month = 1;
    if (p.dow < 0 || p.dow > 6) p.dow = 0;
    return p;
}

// The offset in minutes of a zone name, or false when it is none.
bool namedZone(std::string_view s, int& minutes) {
    // Names are matched regardless of case, and the offsets are whole hours.
    static const struct {
        const char* name;
        int hours;
    } zones[] = {{"GMT", 0},  {"UT", 0},   {"UTC", 0},  {"Z", 0},    {"EST", -5}, {"EDT", -4},
                 {"CST", -6}, {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
    for (const auto& z : zones)
        if (sameAscii(s, z.name)) {
            minutes = z.hours * 60;
            return true;
        }
    // Military letters: RFC 5322 takes them as universal time.
    if (s.size() == 1 && isAlpha(s[0]) && lower(s[0]) != 'j') {
        minutes = 0;
        return true;
    }
    return false;
}

// "+hhmm", "-hhmm" or "+hh:mm".
bool numericZone(std::string_view s, int& minutes) {
    // Examples: "+0530" gives 330, "-05:00" gives -300, "+05" gives 300. "+5" is too short, and
    // "+123" has three digits, so both are rejected.
    if (s.size() < 3 || (s[0] != '+' && s[0] != '-')) return false;
    std::string digits;
    for (const char c : s.substr(1)) {
        if (c == ':') continue;
        if (!isDigit(c)) return false;
        digits += c;
    }
    if (digits.size() != 4 && digits.size() != 2) return false;
    const int h = number(std::string_view(digits).substr(0, 2));
    const int m = digits.size() == 4 ? number(std::string_view(digits).substr(2)) : 0;
    if (h > 23 || m > 59) return false;
    minutes = (h * 60 + m) * (s[0] == '-' ? -1 : 1);
    return true;
}

// Two digits pivot at 50, so "49" gives 2049 and "50" gives 1950. Three digits count from 1900, so
// "104" gives 2004.
int fullYear(std::string_view digits) {
    const int y = number(digits);
    if (digits.size() <= 2) return y < 50 ? 2000 + y : 1900 + y;
    if (digits.size() == 3) return 1900 + y;
    return y;
}

// ISO 8601: "yyyy-mm-ddThh:nn[:ss[.zzz]][Z|+hh:mm]".
bool isoDateTime(std::string_view v, TDateTime& out) {
    // A date alone is returned as it stands, as local midnight. A time without a zone is likewise
    // taken as local.
    if (v.size() < 10 || !allDigits(v.substr(0, 4)) || v[4] != '-' || !allDigits(v.substr(5, 2)) ||
        v[7] != '-' || !allDigits(v.substr(8, 2)))
        return false;
    TDateTime date;
    if (!rtl::TryEncodeDate(number(v.substr(0, 4)), number(v.substr(5, 2)), number(v.substr(8, 2)),
                            date))
        return false;
    v.remove_prefix(10);
    if (v.empty()) {
        out = date;
        return true;
    }
    if (v[0] != 'T' && v[0] != 't' && v[0] != ' ') return false;
    v.remove_prefix(1);
    // The time text runs up to the first Z, z, + or -. GetTimeFromStr rejects anything else in it
    // by returning a negative value.
    size_t zoneAt = v.find_first_of("Zz+-");
    const TDateTime time = GetTimeFromStr(v.substr(0, zoneAt));
    if (time < 0) return false;
    out = date + time;
    if (zoneAt != std::string_view::npos) {
        int minutes = 0;
        const std::string_view zone = v.substr(zoneAt);
        if (!(zone.size() == 1 && (zone[0] == 'Z' || zone[0] == 'z')) &&
            !numericZone(zone, minutes))
            return false;
        // Example: "T10:00+02:00" subtracts 120/1440 of a day, giving 08:00 universal time, which
        // is then turned into local time.
        out = localFromUniversal(out - minutes / 1440.0);
    }
    return true;
}

} // namespace

// Minutes east of UTC in force now, so UTC+1 gives 60. It follows the current daylight-saving
// state; Rfc822DateTime uses the offset at the formatted time instead.
int TimeZoneBias() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return int(tm.tm_gmtoff / 60);
}

std::string TimeZone() {
    return zoneText(long(TimeZoneBias()) * 60);
}

// t is read as local time. The zone suffix comes from the offset in force at t itself, so winter
// and summer times of the same zone get different suffixes. The day of the month is not padded.
std::string Rfc822DateTime(TDateTime t) {
    const Parts p = parts(t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d ", kDays[p.dow], p.day,
                  kMonths[p.month - 1], p.year, p.hour, p.minute, p.second);
    return buf + zoneText(offsetAtLocal(t));
}

// "%2d" pads a one-digit day with a blank to width two.
std::string CDateTime(TDateTime t) {
    const Parts p = parts(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %2d %02d:%02d:%02d", kMonths[p.month - 1], p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

// Gives "yymmdd hhnnss", with the year cut to its last two digits.
std::string SimpleDateTime(TDateTime t) {
    const Parts p = parts(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d %02d%02d%02d", p.year % 100, p.month, p.day,
                  p.hour, p.minute, p.second);
    return buf;
}

// asctime order, with the year last, but the day is neither padded nor zero-filled.
std::string AnsiCDateTime(TDateTime t) {
    const Parts p = parts(t);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d %04d", kDays[p.dow],
                  kMonths[p.month - 1], p.day, p.hour, p.minute, p.second, p.year);
    return buf;
}

// Case-insensitive, taking short or full English names plus "Sept". Any other text gives 0.
int GetMonthNumber(std::string_view value) {
    for (int m = 0; m < 12; ++m)
        if (sameAscii(value, kMonths[m]) || sameAscii(value, kMonthNames[m])) return m + 1;
    if (sameAscii(value, "Sept")) return 9;
    return 0;
}

// Needs two or three colon-separated fields of one or two digits each, so "8:5" is accepted and
// "085:00" is not. Failure returns -1, which no valid time of day, 0 or more, can equal.
TDateTime GetTimeFromStr(std::string_view value) {
    int fields[3] = {0, 0, 0};
    int count = 0, msec = 0;
    size_t i = 0;
    while (count < 3) {
        const size_t start = i;
        while (i < value.size() && isDigit(value[i]))
            ++i;
        if (i == start || i - start > 2) return -1;
        fields[count++] = number(value.substr(start, i - start));
        if (i == value.size() || value[i] != ':') break;
        ++i;
    }
    if (count < 2) return -1;
    // A fraction is read only after seconds. It is cut or zero-filled to three digits, so ".5"
    // gives 500 ms and ".12345" gives 123.
    if (count == 3 && i < value.size() && (value[i] == '.' || value[i] == ',')) {
        const size_t start = ++i;
        while (i < value.size() && isDigit(value[i]))
            ++i;
        std::string frac(value.substr(start, std::min<size_t>(i - start, 3)));
        frac.resize(3, '0');
        msec = number(frac);
    }
    // Any text left over, such as a third ':', rejects the whole string.
    if (i != value.size()) return -1;
    TDateTime t;
    if (!rtl::TryEncodeTime(fields[0], fields[1], fields[2], msec, t)) return -1;
    return t;
}

// Fields split at '-' or '/', and the two may be mixed. The order is month, day, year. Failure,
// including an impossible day such as the 30th of month 2, returns 0.
TDateTime GetDateMDYFromStr(std::string_view value) {
    std::vector<std::string_view> f;
    size_t start = 0;
    for (size_t i = 0; i <= value.size(); ++i)
        if (i == value.size() || value[i] == '-' || value[i] == '/') {
            f.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    if (f.size() != 3 || !allDigits(f[0]) || !allDigits(f[1]) || !allDigits(f[2]) ||
        f[0].size() > 2 || f[1].size() > 2 || f[2].size() > 4)
        return 0;
    TDateTime d;
    if (!rtl::TryEncodeDate(fullYear(f[2]), number(f[0]), number(f[1]), d)) return 0;
    return d;
}

// Surrounding blanks and line ends are trimmed first, so a header value with its CR LF still
// parses. ISO 8601 text is tried before the loose mail and HTTP forms.
TDateTime DecodeRfcDateTime(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' ||
                              value.back() == '\n'))
        value.remove_suffix(1);
    TDateTime iso;
    if (isoDateTime(value, iso)) return iso;

    // Tokens: commas and blanks separate, a comment in parentheses is
    // dropped, "06-Nov-94" splits at its hyphens.
    std::vector<std::string_view> tokens;
    // Counts nested parentheses. '(' is counted before the separator test and ')' is uncounted
    // after it, so both brackets and everything between them act as separators.
    int comment = 0;
    size_t start = std::string_view::npos;
    for (size_t i = 0; i <= value.size(); ++i) {
        const char c = i < value.size() ? value[i] : ' ';
        if (c == '(') ++comment;
        const bool sep = comment > 0 || c == ' ' || c == ',' || c == '\t';
        if (c == ')' && comment > 0) --comment;
        if (sep) {
            if (start != std::string_view::npos) tokens.push_back(value.substr(start, i - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = i;
        }
    }
    std::vector<std::string_view> split;
    for (const std::string_view t : tokens) {
        // Tokens that begin with '+' or '-' stay whole for numericZone, and tokens with ':' stay
        // whole as times.
        const bool dashed = t.find('-') != std::string_view::npos && t[0] != '-' && t[0] != '+' &&
                            t.find(':') == std::string_view::npos;
        if (!dashed) {
            split.push_back(t);
            continue;
        }
        size_t s = 0;
        for (size_t i = 0; i <= t.size(); ++i)
            if (i == t.size() || t[i] == '-') {
                if (i > s) split.push_back(t.substr(s, i - s));
                s = i + 1;
            }
    }

    // year starts at -1 so that "00", which becomes 2000, still counts as given.
    int day = 0, month = 0, year = -1, zone = 0;
    bool hasZone = false;
    TDateTime time = 0;
    for (const std::string_view t : split) {
        // Order matters. A numeric zone is tried before month names. The first one- or two-digit
        // number from 1 to 31 becomes the day and the next all-digit token the year, so "DD Mon
        // YY" and asctime's "Mon DD hh:mm:ss YYYY" both parse. Later numbers are ignored. Only the
        // first month name is taken; a later one falls through to namedZone.
        if (t.find(':') != std::string_view::npos && isDigit(t[0])) {
            const TDateTime v = GetTimeFromStr(t);
            if (v >= 0) time = v;
        } else if (allDigits(t)) {
            if (day == 0 && t.size() <= 2 && number(t) >= 1 && number(t) <= 31)
                day = number(t);
            else if (year < 0)
                year = fullYear(t);
        } else if (numericZone(t, zone)) {
            hasZone = true;
        } else if (const int m = GetMonthNumber(t); m && !month) {
            month = m;
        } else if (int minutes; namedZone(t, minutes)) {
            zone = minutes;
            hasZone = true;
        }
    }
    TDateTime date;
    // A missing day, month or year, or an impossible date, gives 0.
    if (!day || !month || year < 0 || !rtl::TryEncodeDate(year, month, day, date)) return 0;
    const TDateTime stated = date + time;
    // A stated zone converts the time through universal time into local time. Without a zone, the
    // text is taken as local time already.
    return hasZone ? localFromUniversal(stated - zone / 1440.0) : stated;
}

TDateTime GetUTTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Whole milliseconds since 1970 are turned into a fraction of a day on the TDateTime scale.
    return kUnixEpoch + double(ms) / rtl::kMSecsPerDay;
}

bool SetUTTime(TDateTime) {
    return false;
}

uint32_t GetTick() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The 32-bit cut makes the tick wrap after 2^32 ms, about 49.7 days.
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t TickDelta(uint32_t tickOld, uint32_t tickNew) {
    // Unsigned subtraction is modulo 2^32, so old 0xFFFFFFF0 and new 0x10 give 0x20 (32). It is
    // correct across at most one wrap.
    return tickNew - tickOld;
}

} // namespace net::syna
