/*
 * Turns FTP listing lines into records by trying the masks in order and keeping the first that
 * fits. parseLine walks a mask letter by letter with a LineReader cursor over the trimmed line,
 * filling a scratch record and the date parts in Fields, and builds FileTime only after the whole
 * line matched. ParseLines reads every line against one shared now, sends lines no mask fits to
 * the unparsed list and drops the "." and ".." entries. Masks start as the three defaults and
 * survive Clear.
 */
#include "platform/net/ftplist.h"

#include "platform/net/synautil.h"

namespace net {

namespace {

// The masks every list starts with: Unix "ls -l" with and without the group
// column, and the MS-DOS/IIS form with a 12- or 24-hour time.
//
// Mask letters: ' ' one or more blanks; 'p' the permission word ('d' first:
// a directory, 'r' second: readable); '!' any word, skipped; 's' a size
// (digits, ',' and '.' between them); 'D' "<DIR>" or a size; 'T' a month
// name; 'M' a month number; 'd' a day; 'y' a year of 2 or 4 digits (00-49
// is 20xx); 'Y' a year or a time "hh:mm" (the date then falls in the last
// twelve months); 'h' 'm' hour and minute; 'a' an optional AM/PM; 'n' the
// name, the rest of the line (a link's " -> target" cut off). Anything else
// stands for itself.
const char* const kDefaultMasks[] = {"p ! ! ! s T d Y n", "p ! ! s T d Y n", "M-d-y h:ma D n"};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// year -1 means the mask gave none; month 0 means no date at all; timeForYear means 'Y' read a
// time instead of a year.
struct Fields {
    int year = -1, month = 0, day = 0, hour = 0, minute = 0;
    bool timeForYear = false;
};

// A cursor over one line. Each read moves past what it took, and a read that finds nothing moves
// nowhere, so word() then returns empty.
class LineReader {
public:
    explicit LineReader(std::string_view s) : s_(s) {}
    bool atEnd() const { return i_ >= s_.size(); }
    bool blanks() {
        const size_t start = i_;
        while (i_ < s_.size() && isBlank(s_[i_]))
            ++i_;
        return i_ > start;
    }
    std::string_view word() {
        const size_t start = i_;
        while (i_ < s_.size() && !isBlank(s_[i_]))
            ++i_;
        return s_.substr(start, i_ - start);
    }
    // Digits with ',' and '.' among them.
    std::string_view sizeText() {
        const size_t start = i_;
        while (i_ < s_.size() && (isDigit(s_[i_]) || s_[i_] == ',' || s_[i_] == '.'))
            ++i_;
        return s_.substr(start, i_ - start);
    }
    bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    // Up to max digits; -1 when there is none.
    int number(size_t max) {
        const size_t start = i_;
        int v = 0;
        while (i_ < s_.size() && isDigit(s_[i_]) && i_ - start < max)
            v = v * 10 + (s_[i_++] - '0');
        return i_ > start ? v : -1;
    }
    // Counts every character since from, a ':' included: "14:30" counts 5.
    size_t digitsRead(size_t from) const { return i_ - from; }
    size_t pos() const { return i_; }
    bool literal(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    std::string_view rest() {
        const std::string_view r = s_.substr(std::min(i_, s_.size()));
        i_ = s_.size();
        return r;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

// Separators are skipped, so "1,234,567" gives 1234567. The text must begin and end with a digit,
// and the limit check rejects a value before v * 10 + 9 could pass INT64_MAX.
bool parseSize(std::string_view w, int64_t& size) {
    if (w.empty() || !isDigit(w.front()) || !isDigit(w.back())) return false;
    int64_t v = 0;
    for (const char c : w) {
        if (c == ',' || c == '.') continue;
        if (!isDigit(c) || v > (INT64_MAX - 9) / 10) return false;
        v = v * 10 + (c - '0');
    }
    size = v;
    return true;
}

} // namespace

void TFTPListRec::Assign(const TFTPListRec* value) {
    if (!value || value == this) return;
    FileName = value->FileName;
    Directory = value->Directory;
    Readable = value->Readable;
    FileSize = value->FileSize;
    FileTime = value->FileTime;
    OriginalLine = value->OriginalLine;
    Mask = value->Mask;
    Permission = value->Permission;
}

// The order matters: the first mask that fits wins.
TFTPList::TFTPList()
    : lines_(std::make_unique<rtl::TStringList>()), masks_(std::make_unique<rtl::TStringList>()),
      unparsed_(std::make_unique<rtl::TStringList>()) {
    for (const char* m : kDefaultMasks)
        masks_->Add(m);
}

TFTPList::~TFTPList() = default;

void TFTPList::Clear() {
    List.clear();
    lines_->Clear();
    unparsed_->Clear();
}

void TFTPList::Assign(const TFTPList* value) {
    if (!value || value == this) return;
    List.clear();
    for (const auto& r : value->List) {
        auto copy = std::make_unique<TFTPListRec>();
        copy->Assign(r.get());
        List.push_back(std::move(copy));
    }
    lines_->Assign(value->lines_.get());
    masks_->Assign(value->masks_.get());
    unparsed_->Assign(value->unparsed_.get());
}

TFTPListRec* TFTPList::Items(int index) const {
    return index >= 0 && size_t(index) < List.size() ? List[size_t(index)].get() : nullptr;
}

bool TFTPList::parseLine(const std::string& line, const std::string& mask, TFTPListRec& rec,
                         rtl::TDateTime now) {
    std::string_view text = line;
    // Trailing CR, LF and blanks go first, so the rest-of-line name never ends in them.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || isBlank(text.back())))
        text.remove_suffix(1);
    LineReader in(text);
    // Work is done on a scratch record; rec is written only on success, so a failed mask leaves it
    // as it was.
    TFTPListRec r;
    r.Readable = true;
    Fields f;
    bool havePermission = false;
    for (size_t k = 0; k < mask.size(); ++k) {
        const char m = mask[k];
        switch (m) {
        case ' ':
            if (!in.blanks()) return false;
            break;
        case 'p': {
            const std::string_view w = in.word();
            // Both the directory letter and the readable letter must be present.
            if (w.size() < 2) return false;
            r.Permission = std::string(w);
            r.Directory = w[0] == 'd';
            r.Readable = w[1] == 'r';
            havePermission = true;
            break;
        }
        case '!':
            if (in.word().empty()) return false;
            break;
        case 's':
            if (!parseSize(in.sizeText(), r.FileSize)) return false;
            break;
        case 'D': {
            // "<DIR>" begins with '<' and is read as a word; anything else must be a size.
            const std::string_view w = in.peek('<') ? in.word() : in.sizeText();
            if (w.size() == 5 && (w == "<DIR>" || w == "<dir>")) {
                r.Directory = true;
                r.FileSize = 0;
            } else if (!parseSize(w, r.FileSize)) {
                return false;
            }
            break;
        }
        case 'T': {
            f.month = syna::GetMonthNumber(in.word());
            if (!f.month) return false;
            break;
        }
        case 'M':
            f.month = in.number(2);
            if (f.month < 1) return false;
            break;
        case 'd':
            f.day = in.number(2);
            if (f.day < 1) return false;
            break;
        case 'y': {
            const size_t from = in.pos();
            const int y = in.number(4);
            const size_t n = in.digitsRead(from);
            if (y < 0 || (n != 2 && n != 4)) return false;
            // Two digits pivot at 50: "07" gives 2007 and "75" gives 1975. Three digits fail.
            f.year = n == 2 ? (y < 50 ? 2000 + y : 1900 + y) : y;
            break;
        }
        case 'Y': {
            const size_t from = in.pos();
            const int v = in.number(4);
            if (v < 0) return false;
            // "14:30" sets hour 14 and minute 30; "2023" sets the year; "123" fails, and so does
            // "123:45" (6 characters).
            if (in.literal(':')) {
                f.hour = v;
                f.minute = in.number(2);
                if (f.minute < 0 || in.digitsRead(from) > 5) return false;
                f.timeForYear = true;
            } else {
                if (in.digitsRead(from) != 4) return false;
                f.year = v;
            }
            break;
        }
        case 'h':
            f.hour = in.number(2);
            if (f.hour < 0) return false;
            break;
        case 'm':
            f.minute = in.number(2);
            if (f.minute < 0) return false;
            break;
        case 'a': {
            char c = 0;
            if (in.literal('A') || in.literal('a'))
                c = 'A';
            else if (in.literal('P') || in.literal('p'))
                c = 'P';
            if (c) {
                // The 'M' is optional. "2:15PM" gives hour 14, "12:05AM" gives 0 and "12:05PM"
                // stays 12; an hour outside 1..12 with a marker fails.
                if (!in.literal('M')) in.literal('m');
                if (f.hour < 1 || f.hour > 12) return false;
                if (c == 'A' && f.hour == 12) f.hour = 0;
                if (c == 'P' && f.hour != 12) f.hour += 12;
            }
            break;
        }
        case 'n': {
            std::string name(in.rest());
            // Only entries whose permission word starts with 'l' lose the " -> target" part.
            if (havePermission && !r.Permission.empty() && r.Permission[0] == 'l') {
                const size_t arrow = name.find(" -> ");
                if (arrow != std::string::npos) name.resize(arrow);
            }
            if (name.empty()) return false;
            r.FileName = std::move(name);
            break;
        }
        default:
            if (!in.literal(m)) return false;
        }
    }
    // A mask must use up the whole line; one that stops early does not fit.
    if (!in.atEnd() || r.FileName.empty()) return false;

    // Without a month the record keeps FileTime 0.
    if (f.month) {
        int year = f.year;
        int nowYear, nowMonth, nowDay;
        rtl::DecodeDate(now, nowYear, nowMonth, nowDay);
        if (year < 0) year = nowYear;
        rtl::TDateTime date, time = 0;
        if (!rtl::TryEncodeDate(year, f.month, f.day, date)) return false;
        // "ls" writes a time instead of the year for the last six months;
        // a date that would lie ahead is from the year before.
        if (f.timeForYear && f.year < 0 && date > now + 1 &&
            !rtl::TryEncodeDate(year - 1, f.month, f.day, date))
            return false;
        // An hour over 23 or a minute over 59 makes the line fail this mask.
        if (!rtl::TryEncodeTime(f.hour, f.minute, 0, 0, time)) return false;
        r.FileTime = date + time;
    }
    // The record keeps the line untrimmed, as it was listed.
    r.OriginalLine = line;
    r.Mask = mask;
    rec.Assign(&r);
    return true;
}

void TFTPList::ParseLines() {
    List.clear();
    unparsed_->Clear();
    // One now for all lines, so each line is dated against the same year.
    const rtl::TDateTime now = rtl::Now();
    for (int i = 0; i < lines_->Count(); ++i) {
        const std::string line = lines_->Strings(i);
        // Lines of blanks only are neither records nor unparsed.
        if (line.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        auto rec = std::make_unique<TFTPListRec>();
        bool parsed = false;
        for (int m = 0; m < masks_->Count() && !parsed; ++m)
            parsed = parseLine(line, masks_->Strings(m), *rec, now);
        if (!parsed) {
            unparsed_->Add(line);
            continue;
        }
        // "." and ".." are parsed but not kept, and they are not counted as unparsed.
        if (rec->FileName == "." || rec->FileName == "..") continue;
        List.push_back(std::move(rec));
    }
}

} // namespace net
