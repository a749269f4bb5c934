#include "media/cuesheet.h"

#include "media/mediatext_p.h"
#include "media/readaudiotags.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/widestringlist.h"
#include "platform/rtl/wildcard.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace media {

namespace {

// Line kinds, in the order the keywords are matched.
enum Kind {
    kTrack,
    kFile,
    kPerformer,
    kTitle,
    kIndex,
    kRem,
    kGenre,
    kDate,
    kComment,
    kPregap,
    kPostgap,
    kOther,
};

constexpr QStringView kKeywords[] = {
    u"TRACK", u"FILE", u"PERFORMER", u"TITLE",  u"INDEX",   u"REM",
    u"GENRE", u"DATE", u"COMMENT",   u"PREGAP", u"POSTGAP",
};

// Keywords match by ASCII letter case.
bool startsWithAscii(QStringView line, QStringView keyword) {
    return line.size() >= keyword.size() && rtl::sameName(line.first(keyword.size()), keyword);
}

// Blanks and control characters off both ends, as a narrower view.
QStringView trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

// Trims the line and tells its kind. Unless the header pass meets a FILE
// line (which ends that pass and must be read again), the keyword and the
// blank after it are cut off, so the line holds its value. The line is a
// view that only narrows: a line of a million REM keywords is read once.
Kind readLine(QStringView& line, bool header) {
    line = trimmed(line);
    for (int k = 0; k < kOther; ++k) {
        const QStringView keyword = kKeywords[k];
        if (!startsWithAscii(line, keyword)) continue;
        if (header && k == kFile) return kFile;
        line = line.sliced(std::min(line.size(), keyword.size() + 1));
        return static_cast<Kind>(k);
    }
    return kOther;
}

// The value of a line: without its last word when asked (the file type of
// FILE, the track type of TRACK), and without the double quotes around it.
QString value(QStringView text, bool dropLastWord) {
    if (dropLastWord) {
        const qsizetype blank = text.lastIndexOf(u' ');
        text = blank < 0 ? QStringView() : text.first(blank);
    }
    if (text.size() > 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.sliced(1, text.size() - 2);
    return text.toString();
}

// The text before the first separator, cut off text together with the
// separator; the whole text when there is none.
QStringView takeUntil(QStringView& text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    QStringView head;
    if (at < 0) {
        head = text;
        text = QStringView();
    } else {
        head = text.first(at);
        text = text.sliced(at + 1);
    }
    return head;
}

// MM:SS:FF to milliseconds at 13 ms a frame. Only a time whose three parts
// are decimal numbers and whose result fits 32 bits changes the target.
void parseTime(QStringView time, int32_t& target) {
    QStringView rest = trimmed(time);
    const int32_t minutes = detail::decimalInt(takeUntil(rest, u':')).value_or(-1);
    const int32_t seconds = detail::decimalInt(takeUntil(rest, u':')).value_or(-1);
    const int32_t frames = detail::decimalInt(rest).value_or(-1);
    if (minutes == -1 || seconds == -1 || frames == -1) return;
    const int64_t ms = int64_t(minutes) * 60000 + int64_t(seconds) * 1000 + int64_t(frames) * 13;
    if (ms < INT32_MIN || ms > INT32_MAX) return;
    target = static_cast<int32_t>(ms);
}

// Differences of times wrap at 32 bits, as the track fields are 32-bit
// values; a hostile sheet must not make them undefined.
int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// A length: a difference of times, never below 0 (times out of order in a
// sheet, a file shorter than its sheet says).
int32_t length(int64_t v) {
    return v < 0 ? 0 : wrap(v);
}

// The name with its extension replaced by ext (or ext added when it has none).
QString changeExtension(const QString& name, const QString& ext) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > slash ? name.left(dot) : name) + ext;
}

// True for "/x", "C:/x" and "//server/x": names that do not lie in the
// sheet's folder as written.
bool isAbsolute(const QString& name) {
    if (name.startsWith(u'/')) return true;
    return name.size() >= 2 && name[1] == u':' && name[0].unicode() < 128 && name[0].isLetter();
}

// The audio extension of a sheet: never a stand-in for its audio.
bool isSheetName(QStringView name) {
    return name.size() >= 4 && rtl::sameName(name.last(4), u".cue");
}

// Sheet-level values from the lines before the first FILE line.
struct SheetValues {
    QString performer, title, genre, date, comment;
};

void finishTrack(TAudioTrack* track, const SheetValues& sheet) {
    if (!track) return;
    if (track->TempPregap != 0) track->Pregap = wrap(int64_t(track->StartPos) - track->TempPregap);
    if (track->Artist.isEmpty()) track->Artist = sheet.performer;
    if (track->Genre.isEmpty()) track->Genre = sheet.genre;
    if (track->Date.isEmpty()) track->Date = sheet.date;
    if (track->Comment.isEmpty()) track->Comment = sheet.comment;
}

// Finds the audio files a sheet names, relative to the sheet's folder. Each
// folder is listed at most once per sheet, and only when a name is not
// found as written (a mask, or the case-insensitive fallback), so a sheet
// of a thousand tracks beside thousands of files costs one listing.
class AudioFinder {
public:
    // sheet: the sheet's device and inode (0, 0 when unknown).
    AudioFinder(std::pair<dev_t, ino_t> sheet, const QString& folder)
        : folder_(folder), sheet_(sheet) {}

    // The path of the file that the relative name stands for: the name as
    // written, else the first file of its folder that a name with "*" or
    // "?" matches, or (byCase) the one name in its folder that equals it by
    // ASCII letter case. Empty when there is none, and when it is the sheet
    // or a ".cue" file.
    QString find(const QString& name, bool byCase) {
        // Tracks of one FILE line ask for the same name: looked up once.
        const QString key = (byCase ? u'1' : u'0') + name;
        auto known = found_.constFind(key);
        if (known != found_.cend()) return *known;
        const QString path = lookUp(name, byCase);
        found_.insert(key, path);
        return path;
    }

private:
    struct Listing {
        QStringList names;                   // the folder's files in name order
        QHash<QString, QString> byAsciiCase; // upper-cased name -> the first such file
    };

    QString lookUp(const QString& name, bool byCase) {
        // The system's calls would end the name at a NUL and find another
        // file: such a name names none.
        if (name.isEmpty() || name.contains(QChar(0)) || isSheetName(name)) return {};
        const QString written = QDir::cleanPath(folder_ + name);
        QString path = byCase ? inFolder(written) : written;
        if (!byCase && !isAudioFile(path) && rtl::hasWildcards(fileNameOf(path)))
            path = matching(path);
        return isAudioFile(path) ? path : QString();
    }

    // A regular file (a symlink to one counts), never the sheet itself nor
    // another sheet.
    bool isAudioFile(const QString& path) const {
        if (path.isEmpty() || isSheetName(path)) return false;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        return std::pair(st.st_dev, st.st_ino) != sheet_;
    }

    static QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

    const Listing& listing(const QString& folder) {
        auto it = listings_.find(folder);
        if (it == listings_.end()) {
            Listing l;
            l.names = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                          .entryList(QDir::Files | QDir::Hidden, QDir::Name);
            for (const QString& entry : l.names) {
                const QString folded = rtl::asciiUpperCase(entry);
                if (!l.byAsciiCase.contains(folded)) l.byAsciiCase.insert(folded, entry);
            }
            it = listings_.insert(folder, std::move(l));
        }
        return *it;
    }

    // The first file of the path's folder, in name order, that the path's
    // file name matches as a mask (Windows' rules: without regard to case);
    // a sheet matches nothing. Empty when there is none.
    QString matching(const QString& path) {
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString folder = path.left(slash + 1);
        const QString mask = path.mid(slash + 1);
        for (const QString& entry : listing(folder).names)
            if (!isSheetName(entry) && rtl::matchesMask(entry, mask) && isAudioFile(folder + entry))
                return folder + entry;
        return {};
    }

    // The file of the path's folder whose name equals the path's by ASCII
    // letter case; empty when there is none.
    QString inFolder(const QString& path) {
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString folder = path.left(slash + 1);
        const QString key = rtl::asciiUpperCase(QStringView(path).sliced(slash + 1));
        const Listing& l = listing(folder);
        const auto found = l.byAsciiCase.constFind(key);
        if (found == l.byAsciiCase.cend()) return {};
        return folder + *found;
    }

    QString folder_;
    std::pair<dev_t, ino_t> sheet_{};
    QHash<QString, Listing> listings_;
    QHash<QString, QString> found_;
};

} // namespace

TCueSheet::TCueSheet(const rtl::TWideStrings* extensions, bool ownsTracks)
    : tagReader_(ReadAudioTags), extensions_(extensions), ownsTracks_(ownsTracks) {}

TCueSheet::~TCueSheet() {
    if (ownsTracks_)
        for (TAudioTrack* track : tracks_)
            track->Free();
}

TAudioTrack* TCueSheet::AddTrack() {
    auto track = std::make_unique<TAudioTrack>();
    tracks_.push_back(track.get());
    return track.release();
}

TAudioTrack* TCueSheet::Tracks(int index) const noexcept {
    if (index < 0 || index >= Count()) return nullptr;
    return tracks_[static_cast<size_t>(index)];
}

void TCueSheet::SetTagReader(TagReader reader) {
    tagReader_ = reader ? std::move(reader) : TagReader(ReadAudioTags);
}

void TCueSheet::ParseFile(const QString& fileName) {
    const QString path = rtl::toNativeSeparators(fileName);
    // A pipe or a device would block the load or never end.
    struct stat st {};
    const bool known = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (known && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        throw rtl::EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                                   .arg(path, QStringLiteral("Not a regular file")));
    rtl::TWideStringList list;
    list.LoadFromFile(path);
    QStringList lines;
    lines.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        lines.append(list.Get(i));
    parseLines(lines, path, known ? std::pair(st.st_dev, st.st_ino) : std::pair<dev_t, ino_t>());
}

void TCueSheet::parseLines(const QStringList& lines, const QString& sheetPath,
                           std::pair<dev_t, ino_t> sheetId) {
    const QString folder = sheetPath.left(sheetPath.lastIndexOf(u'/') + 1);
    // Lines are consumed from the front; an index stands for the deletion,
    // and each line is a view that narrows as its keywords are cut off.
    qsizetype at = 0;
    QStringView line;
    bool loaded = false;
    auto current = [&]() -> QStringView& {
        if (!loaded) {
            line = lines[at];
            loaded = true;
        }
        return line;
    };
    auto next = [&] {
        ++at;
        loaded = false;
    };
    SheetValues sheet;

    // Header pass: the sheet's own values, up to the first FILE line.
    while (at < lines.size()) {
        QStringView& rest = current();
        const Kind kind = readLine(rest, true);
        if (kind == kFile) break;
        if (kind == kRem) continue; // read the rest of the line as a line of its own
        switch (kind) {
        case kPerformer:
            sheet.performer = value(rest, false);
            break;
        case kTitle:
            sheet.title = value(rest, false);
            break;
        case kGenre:
            sheet.genre = value(rest, false);
            break;
        case kDate:
            sheet.date = value(rest, false);
            break;
        case kComment:
            sheet.comment = value(rest, false);
            break;
        default:
            break;
        }
        next();
    }

    // Track pass. Tracks of this sheet start at `first`; earlier ones (an
    // earlier sheet, AddTrack) are not touched.
    const size_t first = tracks_.size();
    TAudioTrack* track = nullptr;
    QString audioFile;
    while (at < lines.size()) {
        QStringView& rest = current();
        const Kind kind = readLine(rest, false);
        if (kind == kRem) continue;
        switch (kind) {
        case kTrack:
            finishTrack(track, sheet);
            track = AddTrack();
            track->FileName = audioFile;
            track->Number = detail::decimalInt(value(rest, true)).value_or(0);
            track->Album = sheet.title;
            break;
        case kFile:
            audioFile = rtl::toNativeSeparators(value(rest, true));
            break;
        case kPerformer:
            if (track) track->Artist = value(rest, false);
            break;
        case kTitle:
            if (track) track->Title = value(rest, false);
            break;
        case kGenre:
            if (track) track->Genre = value(rest, false);
            break;
        case kDate:
            if (track) track->Date = value(rest, false);
            break;
        case kComment:
            if (track) track->Comment = value(rest, false);
            break;
        case kIndex:
            if (track) {
                QStringView time = rest;
                const int32_t number = detail::decimalInt(takeUntil(time, u' ')).value_or(-1);
                if (number == 0)
                    parseTime(time, track->TempPregap);
                else if (number == 1)
                    parseTime(time, track->StartPos);
            }
            break;
        default:
            break;
        }
        next();
    }
    finishTrack(track, sheet);

    // Each track's audio file, last track first: the name as given, else the
    // name with each allowed extension in turn; when none of them exists as
    // written, the same names by ASCII letter case. A track without a file
    // goes. Names are relative to the sheet's folder: an absolute one is
    // looked for by its file name there.
    AudioFinder finder(sheetId, folder);
    for (size_t i = tracks_.size(); i-- > first;) {
        TAudioTrack* t = tracks_[i];
        QString name = t->FileName;
        if (isAbsolute(name)) name = name.mid(name.lastIndexOf(u'/') + 1);
        QString found;
        for (const bool byCase : {false, true}) {
            found = finder.find(name, byCase);
            for (int e = 0; found.isEmpty() && extensions_ && e < extensions_->Count(); ++e) {
                const QString ext = extensions_->Get(e);
                if (!isSheetName(ext)) found = finder.find(changeExtension(name, ext), byCase);
            }
            if (!found.isEmpty()) break;
        }
        if (found.isEmpty()) {
            tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(i));
            t->Free();
        } else {
            t->FileName = found;
        }
    }

    // Each distinct audio file is read once. Names compare by ASCII letter
    // case, as the file names in sheets are matched.
    QHash<QString, std::shared_ptr<TAudioTrack>> cache;
    auto cached = [&](const QString& name) -> TAudioTrack* {
        const QString key = rtl::asciiUpperCase(name);
        auto it = cache.find(key);
        if (it == cache.end()) {
            auto info = std::make_shared<TAudioTrack>();
            tagReader_(name, info.get());
            it = cache.insert(key, std::move(info));
        }
        return it.value().get();
    };

    // Gaps first, so a length below is never taken for a gap: a track that
    // starts beyond its file's end keeps length 0.
    for (size_t i = first; i < tracks_.size(); ++i)
        cached(tracks_[i]->FileName)->SmartCopyTo(tracks_[i]);
    // Lengths: up to the next track's pregap in the same file; the last
    // track of a file runs to the file's end (0 when its length is unknown).
    for (size_t i = first; i < tracks_.size(); ++i) {
        TAudioTrack* t = tracks_[i];
        const TAudioTrack* file = cached(t->FileName);
        const TAudioTrack* following = i + 1 < tracks_.size() ? tracks_[i + 1] : nullptr;
        if (following && rtl::sameName(following->FileName, t->FileName))
            t->Length =
                length(int64_t(following->StartPos) - following->Pregap - t->StartPos - t->Postgap);
        else if (file->Length > 0)
            t->Length = length(int64_t(file->Length) - t->StartPos - t->Postgap);
        else
            t->Length = 0;
    }
}

} // namespace media
