#pragma once
// TMusicList: a flat, multi-column list of audio tracks, one TAudioTrack per
// row (the row owns it), filled from audio files and CUE sheets that are
// dropped on it or added by name. Formats is the list of accepted
// extensions; ".cue" is always among them once it is set, and rows whose
// file has no accepted extension are removed whenever Formats changes or
// files are added.
//
// The 19 columns are a table of records (what the cell shows, alignment,
// caption, width): the cell text comes from the record's kind, so columns
// can be reordered without touching the texts.

#include "media/audiotrack.h"
#include "platform/vtree/virtualstringtree.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace codelib {
class TExtList;
}
namespace rtl {
class TWideStrings;
class TWideStringList;
} // namespace rtl
namespace vtree {
class TVTHeaderPopupMenu;
}

Q_DECLARE_LOGGING_CATEGORY(lcMusicList)

namespace media {

enum class TMusicText : std::uint8_t {
    FileName,
    Artist,
    Album,
    Number,
    Title,
    Genre,
    Date,
    Codec,
    Bitrate,
    Length,
    FileSize,
    FilePath,
    Comment,
    ChannelCount,
    SampleRate,
    Resolution,
    Pregap,
    Postgap,
    StartPos
};

struct TMusicColumn {
    TMusicText Text;
    vcl::TAlignment Alignment;
    const char16_t* Caption;
    int Width;
};

// The columns in display order.
extern const std::array<TMusicColumn, 19> MusicColumns;

// What a cell of that kind shows for a track.
QString MusicCellText(TMusicText kind, const TAudioTrack& track);

// The Formats entries of a text: parts between ";", each trimmed of blanks
// and control characters; a final ";" adds nothing, an empty part between
// two adds an empty entry (files without an extension).
QStringList ParseFormats(const QString& text);

class TMusicList : public vtree::TVirtualStringTree {
    KS_RTL_CLASS(TMusicList, "TMusicList", vtree::TVirtualStringTree)
public:
    // The made-up name whose shell icon stands for rows of no accepted
    // extension (an extension nobody registers).
    static const QString DefaultIconName;

    explicit TMusicList(rtl::TComponent* owner = nullptr);
    // shell: where icon indexes come from (tests count the lookups).
    TMusicList(rtl::TComponent* owner, std::unique_ptr<codelib::TExtList> shell);
    ~TMusicList() override;

    // Adds the files after the focused row (at the end without one), in
    // order: a ".cue" sheet gives its tracks, a file of an accepted
    // extension one track read by ReadAudioTags, anything else nothing. A
    // sheet that cannot be read is skipped with a log line and the rest are
    // added. Finally rows of no accepted extension are removed.
    void AddFiles(const rtl::TWideStrings* Files);

    // The entries joined with ";", sorted (".cue" included once set).
    QString Formats() const;
    void SetFormats(const QString& Text);
    bool Accepted(const QString& FileName) const;
    const rtl::TWideStringList* FormatList() const noexcept { return formats_.get(); }

    // The row's track (the row keeps it).
    TAudioTrack* Track(vtree::PVirtualNode Node) const;
    // Moves every selected row whose neighbour on that side exists and is
    // not selected one place up or down, in one batch update.
    void MoveSelectionUp();
    void MoveSelectionDown();
    void DeleteSelected();
    // The rows' file names, all or the selected ones, in row order.
    QStringList FileNames(bool selectedOnly) const;

    // The icon index of a row in column 0 (-1 for other columns).
    int IconIndex(vtree::PVirtualNode Node, vtree::TColumnIndex Column);
    int DefaultIcon() const noexcept { return defaultIcon_; }
    vtree::TVTHeaderPopupMenu* HeaderPopup() const noexcept { return headerPopup_; }

    // The drop itself (DoDragDrop calls it with the dropped names): the
    // target row is focused, the files are added after it, and the first
    // added row is focused.
    void DropFiles(const rtl::TWideStrings* Files, vtree::PVirtualNode Target);

protected:
    bool DoDragOver(const QMimeData* data, vtree::TDragState state, vcl::TPoint pt,
                    vtree::TDropMode mode, int& effect) override;
    void DoDragDrop(const QMimeData* data, vcl::TPoint pt, vtree::TDropMode mode,
                    int& effect) override;

private:
    struct Row {
        std::unique_ptr<TAudioTrack> track;
    };
    vtree::PVirtualNode addRow(vtree::PVirtualNode after, std::unique_ptr<TAudioTrack> track);
    void purge();

    std::unique_ptr<rtl::TWideStringList> formats_;
    std::unique_ptr<codelib::TExtList> icons_;
    vtree::TVTHeaderPopupMenu* headerPopup_ = nullptr;
    int defaultIcon_ = -1;
};

} // namespace media
