#include "media/cuesheet.h"

#include "media/mediatext_p.h"
#include "media/readaudiotags.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/widestringlist.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <memory>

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

// Trims the line and tells its kind. Unless the header pass meets a FILE
// line (which ends that pass and must be read again), the keyword and the
// blank after it are cut off, so the line holds its value.
Kind readLine(QString& line, bool header) {
    line = detail::trimControls(line);
    for (int k = 0; k < kOther; ++k) {
        const QStringView keyword = kKeywords[k];
        if (!startsWithAscii(line, keyword)) continue;
        if (header && k == kFile) return kFile;
        line.remove(0, keyword.size() + 1);
        return static_cast<Kind>(k);
    }
    return kOther;
}

// The value of a line: without its last word when asked (the file type of
// FILE, the track type of TRACK), and without the double quotes around it.
QString value(QString text, bool dropLastWord) {
    if (dropLastWord) {
        const qsizetype blank = text.lastIndexOf(u' ');
        text = blank < 0 ? QString() : text.left(blank);
    }
    if (text.size() > 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    return text;
}

// The text before the first separator, cut off text together with the
// separator; the whole text when there is none.
QString takeUntil(QString& text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    QString head;
    if (at < 0) {
        head = text;
        text.clear();
    } else {
        head = text.left(at);
        text.remove(0, at + 1);
    }
    return head;
}

// MM:SS:FF to milliseconds at 13 ms a frame. Only a time whose three parts
// are decimal numbers and whose result fits 32 bits changes the target.
void parseTime(const QString& time, int32_t& target) {
    QString rest = detail::trimControls(time);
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

// Windows' wildcards: "*" any run, "?" any one character.
bool wildcardMatch(QStringView pattern, QStringView name) {
    qsizetype p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// True when path names an existing file (not a folder); wildcards in its
// last part match, as the platform's file test let them.
bool fileExists(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    if (!name.contains(u'*') && !name.contains(u'?')) return QFileInfo(path).isFile();
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    // Regular files only, as for a plain name: pipes and devices are no audio.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        if (wildcardMatch(name, entry.fileName())) return true;
    return false;
}

// The name with its extension replaced by ext (or ext added when it has none).
QString changeExtension(const QString& name, const QString& ext) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > slash ? name.left(dot) : name) + ext;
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

} // namespace

TCueSheet::TCueSheet(const rtl::TWideStrings* extensions, bool ownsTracks)
    : extensions_(extensions), ownsTracks_(ownsTracks) {}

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

void TCueSheet::ParseFile(const QString& fileName) {
    const QString path = rtl::toNativeSeparators(fileName);
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    // A pipe or a device would block the load or never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        throw rtl::EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                                   .arg(path, QStringLiteral("Not a regular file")));
    rtl::TWideStringList list;
    list.LoadFromFile(path);
    QStringList lines;
    lines.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        lines.append(list.Get(i));
    parseLines(lines, folder);
}

void TCueSheet::parseLines(const QStringList& input, const QString& folder) {
    // Lines are consumed from the front; an index stands for the deletion.
    QStringList lines = input;
    qsizetype at = 0;
    SheetValues sheet;

    // Header pass: the sheet's own values, up to the first FILE line.
    while (at < lines.size()) {
        QString& line = lines[at];
        const Kind kind = readLine(line, true);
        if (kind == kFile) break;
        if (kind == kRem) continue; // read the rest of the line as a line of its own
        switch (kind) {
        case kPerformer:
            sheet.performer = value(line, false);
            break;
        case kTitle:
            sheet.title = value(line, false);
            break;
        case kGenre:
            sheet.genre = value(line, false);
            break;
        case kDate:
            sheet.date = value(line, false);
            break;
        case kComment:
            sheet.comment = value(line, false);
            break;
        default:
            break;
        }
        ++at;
    }

    // Track pass. Tracks of this sheet start at `first`; earlier ones (an
    // earlier sheet, AddTrack) are not touched.
    const size_t first = tracks_.size();
    TAudioTrack* current = nullptr;
    QString audioFile;
    while (at < lines.size()) {
        QString& line = lines[at];
        const Kind kind = readLine(line, false);
        if (kind == kRem) continue;
        switch (kind) {
        case kTrack:
            finishTrack(current, sheet);
            current = AddTrack();
            current->FileName = audioFile;
            current->Number = detail::decimalInt(value(line, true)).value_or(0);
            current->Album = sheet.title;
            break;
        case kFile:
            audioFile = rtl::toNativeSeparators(value(line, true));
            break;
        case kPerformer:
            if (current) current->Artist = value(line, false);
            break;
        case kTitle:
            if (current) current->Title = value(line, false);
            break;
        case kGenre:
            if (current) current->Genre = value(line, false);
            break;
        case kDate:
            if (current) current->Date = value(line, false);
            break;
        case kComment:
            if (current) current->Comment = value(line, false);
            break;
        case kIndex:
            if (current) {
                QString rest = line;
                const int32_t number = detail::decimalInt(takeUntil(rest, u' ')).value_or(-1);
                if (number == 0)
                    parseTime(rest, current->TempPregap);
                else if (number == 1)
                    parseTime(rest, current->StartPos);
            }
            break;
        default:
            break;
        }
        ++at;
    }
    finishTrack(current, sheet);

    // Each track's audio file, last track first: the name as given, else the
    // name with each allowed extension in turn; a track without a file goes.
    for (size_t i = tracks_.size(); i-- > first;) {
        TAudioTrack* track = tracks_[i];
        QString found;
        if (fileExists(folder + track->FileName)) {
            found = folder + track->FileName;
        } else if (extensions_) {
            for (int e = 0; e < extensions_->Count(); ++e) {
                const QString candidate =
                    folder + changeExtension(track->FileName, extensions_->Get(e));
                if (fileExists(candidate)) {
                    found = candidate;
                    break;
                }
            }
        }
        if (found.isEmpty()) {
            tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(i));
            track->Free();
        } else {
            track->FileName = found;
        }
    }

    // Each distinct audio file is read once. Names compare without regard to
    // case, as the sheet's own comparisons do.
    QHash<QString, std::shared_ptr<TAudioTrack>> cache;
    auto cached = [&](const QString& name) -> TAudioTrack* {
        const QString key = rtl::upperCase(name);
        auto it = cache.find(key);
        if (it == cache.end()) {
            auto info = std::make_shared<TAudioTrack>();
            ReadAudioTags(name, info.get());
            it = cache.insert(key, std::move(info));
        }
        return it.value().get();
    };

    for (size_t i = first; i < tracks_.size(); ++i) {
        TAudioTrack* track = tracks_[i];
        TAudioTrack* file = cached(track->FileName);
        const TAudioTrack* next = i + 1 < tracks_.size() ? tracks_[i + 1] : nullptr;
        if (next && rtl::upperCase(next->FileName) == rtl::upperCase(track->FileName))
            track->Length =
                wrap(int64_t(next->StartPos) - next->Pregap - track->StartPos - track->Postgap);
        else
            track->Length =
                wrap(int64_t(file->Length) - track->StartPos - track->Pregap - track->Postgap);
    }
    for (size_t i = first; i < tracks_.size(); ++i)
        cached(tracks_[i]->FileName)->SmartCopyTo(tracks_[i]);
}

} // namespace media
