#pragma once
// TCueSheet: reads a CUE sheet (a text that cuts one or more audio files into
// tracks) into TAudioTrack objects with their file, number, titles, start,
// pregap and length, completed from the audio files' own tags.

#include "media/audiotrack.h"

#include <QString>
#include <functional>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace rtl {
class TWideStrings;
}

namespace media {

class TCueSheet : public rtl::TObject {
    KS_RTL_CLASS(TCueSheet, "TCueSheet", rtl::TObject)
public:
    // extensions: the audio extensions tried for a file the sheet names but
    // that is missing (".flac", with the dot), in order; not owned, may be
    // nil. ownsTracks: the tracks die with the sheet; otherwise whoever reads
    // them off Tracks() takes them over.
    TCueSheet(const rtl::TWideStrings* extensions, bool ownsTracks);
    ~TCueSheet() override;

    // Fills a track from an audio file's tags (ReadAudioTags by default).
    using TagReader = std::function<void(const QString& fileName, TAudioTrack* track)>;
    // Replaces the tag reader; an empty one restores ReadAudioTags.
    void SetTagReader(TagReader reader);

    // Reads the sheet and appends its tracks. Names in the sheet are taken
    // relative to the sheet's folder, as written or else by ASCII letter
    // case; an absolute name by its file name there. A track whose audio
    // file is not found there (nor with one of the extensions), is the sheet
    // or another ".cue" file, or lies outside the sheet's folder tree (a log
    // line says so) is dropped. Each audio file's tags are read once. A
    // missing or unreadable sheet raises EFOpenError; lines that make no
    // sense are skipped.
    void ParseFile(const QString& fileName);

    int Count() const noexcept { return static_cast<int>(tracks_.size()); }
    // Appends a new empty track and answers it.
    TAudioTrack* AddTrack();
    // The track at index, nil when out of range.
    TAudioTrack* Tracks(int index) const noexcept;

private:
    // sheetId: the sheet file's device and inode, so it never stands in for
    // its own audio.
    void parseLines(const QStringList& lines, const QString& sheetPath,
                    std::pair<dev_t, ino_t> sheetId);

    std::vector<TAudioTrack*> tracks_;
    TagReader tagReader_;
    const rtl::TWideStrings* extensions_;
    bool ownsTracks_;
};

} // namespace media
