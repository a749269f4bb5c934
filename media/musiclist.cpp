/*
 * Shows audio tracks as rows of a report-style virtual tree, one TAudioTrack per node, with one
 * column for each MusicColumns entry, whose text comes from MusicCellText. formats_ holds the
 * accepted extensions and always includes ".cue". Every change of formats, and every AddFiles,
 * ends in purge, which deletes rows that no longer pass Accepted. AddFiles inserts rows after the
 * focused node, taking a sheet's tracks from TCueSheet or a single file's tags from ReadAudioTags.
 * The editing methods wrap their work in BeginUpdate and EndUpdate, paired by scope guards so that
 * the pair also closes when an exception is thrown.
 */
#include "media/musiclist.h"

#include "codelib/apphelpers.h"
#include "codelib/extlist.h"
#include "codelib/pathnames.h"
#include "codelib/systemimages.h"
#include "codelib/wstrings.h"
#include "media/cuesheet.h"
#include "media/readaudiotags.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vtree/vtheaderpopup.h"
#include "platform/vtree/vtoptionpreset.h"
#include "platform/win/dropdata.h"

namespace media {

using vcl::TAlignment;
using vtree::PVirtualNode;

namespace {
constexpr TAlignment L = TAlignment::taLeftJustify;
constexpr TAlignment R = TAlignment::taRightJustify;
const QString kCue = QStringLiteral(".cue");
} // namespace

// The constructor adds columns in this order, so a column index in OnGetText is a position in this
// array.
const std::array<TMusicColumn, 19> MusicColumns = {{
    {TMusicText::FileName, L, u"Имя файла", 250},
    {TMusicText::Artist, L, u"Исполнитель", 150},
    {TMusicText::Album, L, u"Альбом", 150},
    {TMusicText::Number, R, u"Номер трека", 50},
    {TMusicText::Title, L, u"Композиция", 150},
    {TMusicText::Genre, L, u"Жанр", 75},
    {TMusicText::Date, R, u"Дата", 50},
    {TMusicText::Codec, L, u"Кодек", 50},
    {TMusicText::Bitrate, R, u"Битрейт", 75},
    {TMusicText::Length, R, u"Длина", 60},
    {TMusicText::FileSize, R, u"Размер", 75},
    {TMusicText::FilePath, L, u"Путь к файлу", 350},
    {TMusicText::Comment, L, u"Комментарий", 150},
    {TMusicText::ChannelCount, R, u"Кол-во каналов", 50},
    {TMusicText::SampleRate, R, u"Частота", 60},
    {TMusicText::Resolution, R, u"Разрешение", 50},
    {TMusicText::Pregap, R, u"Pregap", 75},
    {TMusicText::Postgap, R, u"Postgap", 75},
    {TMusicText::StartPos, R, u"Старт", 60},
}};

QString MusicCellText(TMusicText kind, const TAudioTrack& t) {
    auto number = [](std::int64_t v) { return QString::number(v); };
    auto ansi = [](const std::string& s) { return rtl::fromAnsi(s); };
    switch (kind) {
    case TMusicText::FileName:
        return codelib::ExtractFileName(t.FileName);
    case TMusicText::Artist:
        return t.Artist;
    case TMusicText::Album:
        return t.Album;
    case TMusicText::Number:
        // A track number of zero or less shows as blank, while the other numeric columns always
        // show a value such as "0 ch".
        return t.Number > 0 ? number(t.Number) : QString();
    case TMusicText::Title:
        return t.Title;
    case TMusicText::Genre:
        return t.Genre;
    case TMusicText::Date:
        return t.Date;
    case TMusicText::Codec:
        return t.Codec;
    case TMusicText::Bitrate:
        // Integer division: 320000 shows as "320 kbps", 999 as "0 kbps".
        return number(t.Bitrate / 1000) + QStringLiteral(" kbps");
    case TMusicText::Length:
        // Length and StartPos are divided by 1000 before FormatTime, while Pregap and Postgap go
        // to FormatTimeMSecs unscaled.
        return ansi(codelib::FormatTime(t.Length / 1000));
    case TMusicText::FileSize:
        return ansi(codelib::FormatFileSize(static_cast<std::int64_t>(t.FileSize), true));
    case TMusicText::FilePath:
        // The folder of the file, without its trailing separator.
        return codelib::DelSlash(codelib::ExtractFilePath(t.FileName));
    case TMusicText::Comment:
        return t.Comment;
    case TMusicText::ChannelCount:
        return number(t.ChannelCount) + QStringLiteral(" ch");
    case TMusicText::SampleRate:
        return number(t.SampleRate) + QStringLiteral(" Hz");
    case TMusicText::Resolution:
        return number(t.Resolution) + QStringLiteral(" bps");
    case TMusicText::Pregap:
        return ansi(codelib::FormatTimeMSecs(t.Pregap));
    case TMusicText::Postgap:
        return ansi(codelib::FormatTimeMSecs(t.Postgap));
    case TMusicText::StartPos:
        return ansi(codelib::FormatTime(t.StartPos / 1000));
    }
    // Reached only for a value outside TMusicText.
    return QString();
}

// Splits on ";" and trims characters up to code 32 from both ends, keeping empty parts: " .mp3 ;
// ;.ogg" gives ".mp3", "" and ".ogg", while a trailing ";" adds nothing, since the loop stops once
// rest is empty.
QStringList ParseFormats(const QString& text) {
    QStringList parts;
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype semi = rest.indexOf(u';');
        QString part = semi < 0 ? rest : rest.left(semi);
        rest = semi < 0 ? QString() : rest.mid(semi + 1);
        qsizetype b = 0;
        qsizetype e = part.size();
        while (b < e && part[b].unicode() <= 32)
            ++b;
        while (e > b && part[e - 1].unicode() <= 32)
            --e;
        parts << part.mid(b, e - b);
    }
    return parts;
}

// The key looked up in icons_ for the icon of rows whose file is not accepted.
const QString TMusicList::DefaultIconName = QStringLiteral(".4C108F2E-AD7D4214-AC197416-40BD2DED");

TMusicList::TMusicList(rtl::TComponent* owner)
    : TMusicList(owner, std::make_unique<codelib::TExtList>()) {}

// A null shell falls back to a new TExtList, so icons_ is never null.
TMusicList::TMusicList(rtl::TComponent* owner, std::unique_ptr<codelib::TExtList> shell)
    : vtree::TVirtualStringTree(owner), formats_(std::make_unique<rtl::TWideStringList>()),
      icons_(shell ? std::move(shell) : std::make_unique<codelib::TExtList>()) {
    using namespace vtree;
    formats_->SetCaseSensitive(false);
    // With sorting on, a duplicate Add is ignored, so a ".cue" the user lists is not held twice.
    formats_->SetDuplicates(rtl::TDuplicates::dupIgnore);
    formats_->SetSorted(true);
    formats_->SetDelimiter(u';');

    SetNodeDataType<Row>();
    SetDefaultNodeHeight(20);
    SetImages(codelib::SystemImages());
    SetIndent(0);
    ApplyOptionPreset(*this, ReportListPreset());

    TVTHeader* header = Header();
    header->SetHeight(20);
    for (const TMusicColumn& c : MusicColumns) {
        TVirtualTreeColumn* column = header->AddColumn();
        column->SetText(QString::fromUtf16(c.Caption));
        column->SetAlignment(c.Alignment);
        column->SetWidth(c.Width);
        column->SetMargin(2);
    }
    header->SetMainColumn(0);
    header->SetOptions(header->Options().include(TVTHeaderOption::hoVisible));
    headerPopup_ = new TVTHeaderPopupMenu(this);
    headerPopup_->SetOptions({TVTHeaderPopupOption::poOriginalOrder});
    header->SetPopupMenu(headerPopup_);

    // Looked up once here, and used by IconIndex for every file that is not accepted.
    defaultIcon_ = codelib::ShownSystemImage(icons_->SysIndex(DefaultIconName));

    OnGetText = TVSTGetTextEvent([](TBaseVirtualTree* tree, PVirtualNode node, TColumnIndex column,
                                    TVSTTextType, QString& text) {
        // A column index outside MusicColumns leaves the text untouched.
        if (column < 0 || column >= static_cast<int>(MusicColumns.size())) return;
        if (const TAudioTrack* t = static_cast<TMusicList*>(tree)->Track(node))
            text = MusicCellText(MusicColumns[static_cast<std::size_t>(column)].Text, *t);
    });
    OnGetImageIndex =
        TVTGetImageEvent([this](TBaseVirtualTree*, PVirtualNode node, TVTImageKind kind,
                                TColumnIndex column, bool&, int& index) {
            // Only normal and selected images are set; other image kinds keep what the tree passed
            // in.
            if (kind == TVTImageKind::ikNormal || kind == TVTImageKind::ikSelected)
                index = IconIndex(node, column);
        });
}

TMusicList::~TMusicList() = default;

TAudioTrack* TMusicList::Track(PVirtualNode Node) const {
    if (!Node) return nullptr;
    const Row* row = GetNodeData<Row>(Node);
    return row ? row->track.get() : nullptr;
}

bool TMusicList::Accepted(const QString& FileName) const {
    return formats_->IndexOf(codelib::ExtractFileExt(FileName)) >= 0;
}

QString TMusicList::Formats() const {
    return formats_->DelimitedText();
}

// ".cue" is added after the user's list, so sheets are always accepted, and purge then deletes
// rows whose extension has been dropped.
void TMusicList::SetFormats(const QString& Text) {
    formats_->Clear();
    for (const QString& part : ParseFormats(Text))
        formats_->Add(part);
    formats_->Add(kCue);
    purge();
}

int TMusicList::IconIndex(PVirtualNode Node, vtree::TColumnIndex Column) {
    // Only the first column has an icon; -1 means none.
    if (Column != 0) return -1;
    const TAudioTrack* t = Track(Node);
    if (!t) return -1;
    if (!Accepted(t->FileName)) return defaultIcon_;
    // Looked up once per extension, then cached.
    return codelib::ShownSystemImage(icons_->SysIndex(codelib::ExtractFileExt(t->FileName)));
}

// With no node to follow, the row is appended at the end. Each call returns the new node, which
// AddFiles passes to the next call, so rows keep their file order: adding A and B after focused X
// gives X, A, B.
PVirtualNode TMusicList::addRow(PVirtualNode after, std::unique_ptr<TAudioTrack> track) {
    const PVirtualNode node =
        after ? InsertNode(after, vtree::TVTNodeAttachMode::amInsertAfter) : AddChild({});
    GetNodeData<Row>(node)->track = std::move(track);
    return node;
}

void TMusicList::purge() {
    BeginUpdate();
    const auto end = rtl::onScopeExit([this] { EndUpdate(); });
    for (PVirtualNode node = GetFirst(); node;) {
        // The next node is taken before DeleteNode, since the deleted node cannot be walked from;
        // rows without a track are deleted too.
        const PVirtualNode next = GetNext(node);
        const TAudioTrack* t = Track(node);
        if (!t || !Accepted(t->FileName)) DeleteNode(node);
        node = next;
    }
}

void TMusicList::AddFiles(const rtl::TWideStrings* Files) {
    if (!Files) return;
    BeginUpdate();
    codelib::WaitCursor(true);
    // Scope guards run in reverse order, so purge runs first, then the cursor is restored and
    // EndUpdate is called.
    const auto done = rtl::onScopeExit([this] {
        codelib::WaitCursor(false);
        EndUpdate();
    });
    // A sheet that cannot be read raises its file error to the caller; the
    // rows added before it stay, checked against Formats as at the end.
    const auto checked = rtl::onScopeExit([this] { purge(); });
    // New rows follow the focused node, or go at the end when nothing is focused.
    PVirtualNode at = FocusedNode();
    for (int i = 0; i < Files->Count(); ++i) {
        const QString name = Files->Get(i);
        const QString ext = codelib::ExtractFileExt(name);
        if (rtl::sameName(ext, kCue)) {
            TCueSheet sheet(formats_.get(), false);
            // The sheet's tracks are ours (the sheet does not own them), on
            // every path.
            std::vector<std::unique_ptr<TAudioTrack>> tracks;
            // Declared after tracks, so it runs before tracks is destroyed. After a normal parse
            // tracks already holds every track and the loop adds nothing; when ParseFile throws it
            // gathers the tracks parsed so far, which are then freed with tracks and never become
            // rows.
            const auto take = rtl::onScopeExit([&] {
                for (int k = static_cast<int>(tracks.size()); k < sheet.Count(); ++k)
                    tracks.emplace_back(sheet.Tracks(k));
            });
            sheet.ParseFile(name);
            for (int k = 0; k < sheet.Count(); ++k)
                tracks.emplace_back(sheet.Tracks(k));
            for (auto& t : tracks)
                at = addRow(at, std::move(t));
        } else if (formats_->IndexOf(ext) >= 0) {
            auto track = std::make_unique<TAudioTrack>();
            ReadAudioTags(name, track.get());
            at = addRow(at, std::move(track));
        }
    }
}

// Runs from top to bottom, moving a selected row above an unselected predecessor. With A, B
// (selected) and C (selected), B moves first to give B, A, C, then C moves to give B, C, A, so the
// block keeps its order. A selected first row has no predecessor and stays.
void TMusicList::MoveSelectionUp() {
    BeginUpdate();
    const auto end = rtl::onScopeExit([this] { EndUpdate(); });
    for (PVirtualNode node = GetFirst(); node;) {
        const PVirtualNode next = GetNext(node);
        const PVirtualNode previous = GetPrevious(node);
        if (Selected(node) && previous && !Selected(previous))
            MoveTo(node, previous, vtree::TVTNodeAttachMode::amInsertBefore);
        node = next;
    }
}

void TMusicList::MoveSelectionDown() {
    // From the last row to the first, mirroring the move up, so a block of
    // selected rows moves down together.
    BeginUpdate();
    const auto end = rtl::onScopeExit([this] { EndUpdate(); });
    // A selected last row has no successor and stays, together with the selected rows directly
    // above it.
    for (PVirtualNode node = GetLast(); node;) {
        const PVirtualNode previous = GetPrevious(node);
        const PVirtualNode next = GetNext(node);
        if (Selected(node) && next && !Selected(next))
            MoveTo(node, next, vtree::TVTNodeAttachMode::amInsertAfter);
        node = previous;
    }
}

void TMusicList::DeleteSelected() {
    BeginUpdate();
    const auto end = rtl::onScopeExit([this] { EndUpdate(); });
    // Each node of the selection list is checked with IsValidNode before deletion, so one that is
    // no longer valid after an earlier deletion is skipped.
    for (PVirtualNode node : GetSelectedNodes())
        if (IsValidNode(node)) DeleteNode(node);
}

QStringList TMusicList::FileNames(bool selectedOnly) const {
    QStringList names;
    // Rows without a track are left out.
    for (PVirtualNode node = GetFirst(); node; node = GetNext(node))
        if (!selectedOnly || Selected(node))
            if (const TAudioTrack* t = Track(node)) names << t->FileName;
    return names;
}

void TMusicList::DropFiles(const rtl::TWideStrings* Files, PVirtualNode Target) {
    // Focusing the target makes AddFiles insert after it.
    SetFocusedNode(Target);
    AddFiles(Files);
    // Focus moves to the row after the target, the first new one when any were added, or to the
    // first row when there is no valid target.
    const PVirtualNode first = Target && IsValidNode(Target) ? GetNext(Target) : GetFirst();
    if (first) SetFocusedNode(first);
}

bool TMusicList::DoDragOver(const QMimeData*, vtree::TDragState, vcl::TPoint, vtree::TDropMode,
                            int& effect) {
    // Every drag is accepted as a link, whatever it carries.
    effect = vtree::DROPEFFECT_LINK;
    return true;
}

void TMusicList::DoDragDrop(const QMimeData* data, vcl::TPoint pt, vtree::TDropMode mode,
                            int& effect) {
    rtl::TWideStringList files;
    if (win::GetDroppedFiles(data, files)) DropFiles(&files, DropTargetNode());
    // The base handler runs after every drop, whether or not files were found.
    vtree::TVirtualStringTree::DoDragDrop(data, pt, mode, effect);
}

} // namespace media
