/*
 * Keeps a flat list of files in a virtual string tree, one root row per file. Each node holds a
 * TFileRow read from the file system once, when the row is added. AddFiles passes each name
 * through the extension filter, the folder rule, the duplicate rule and the optional OnAcceptFile
 * callback, then inserts it after the focused row. SetFilter, SetAllowDirs and SetAllowDuplicates
 * apply those rules again to the rows already present. The tree's callbacks draw each cell from
 * the stored row, choosing the field by the column's Tag; dropped files go through AddFiles, and
 * dragged rows leave as file URLs.
 */
#include "media/filelist.h"

#include "codelib/extlist.h"
#include "codelib/pathnames.h"
#include "codelib/shellroutines.h"
#include "codelib/systemimages.h"
#include "codelib/wstrings.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/screen.h"
#include "platform/vtree/vtheaderpopup.h"
#include "platform/vtree/vtoptionpreset.h"
#include "platform/win/dropdata.h"
#include "platform/win/paths.h"

#include <QMimeData>
#include <QSet>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace media {

using vtree::PVirtualNode;
using vtree::TColumnIndex;

namespace {

// One column: the field it shows, its alignment, its caption and its starting width.
struct ColumnSpec {
    TFileColumnText text;
    vcl::TAlignment alignment;
    const char* caption;
    int width;
};

// The columns in their first display order.
constexpr ColumnSpec kColumns[] = {
    {TFileColumnText::fcName, vcl::TAlignment::taLeftJustify, "Имя файла", 200},
    {TFileColumnText::fcSize, vcl::TAlignment::taRightJustify, "Размер", 75},
    {TFileColumnText::fcType, vcl::TAlignment::taLeftJustify, "Тип", 200},
    {TFileColumnText::fcPath, vcl::TAlignment::taLeftJustify, "Путь к файлу", 400},
    {TFileColumnText::fcAttributes, vcl::TAlignment::taLeftJustify, "Аттрибуты", 50},
    {TFileColumnText::fcCreated, vcl::TAlignment::taLeftJustify, "Дата создания", 125},
    {TFileColumnText::fcAccessed, vcl::TAlignment::taLeftJustify, "Дата доступа", 125},
    {TFileColumnText::fcWritten, vcl::TAlignment::taRightJustify, "Дата записи", 125},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// The birth time of path when the file system keeps one; 0 otherwise.
win::FileTime birthTime(const QByteArray& path, bool follow) {
    // Without the STATX_BTIME bit in the returned mask the file system gave no birth time, so 0
    // comes back and the created column shows empty. With follow false, statx describes a link
    // itself rather than its target.
    struct statx stx {};
    if (::statx(AT_FDCWD, path.constData(), follow ? 0 : AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx) !=
            0 ||
        !(stx.stx_mask & STATX_BTIME))
        return 0;
    struct timespec ts {};
    ts.tv_sec = static_cast<time_t>(stx.stx_btime.tv_sec);
    ts.tv_nsec = static_cast<long>(stx.stx_btime.tv_nsec);
    return win::toFileTime(ts);
}

// The guard of a batch: the update and the wait cursor, undone on every path.
class Batch {
public:
    // Suspends the tree's updates for the whole batch; the cursor is saved so the destructor puts
    // back whatever was showing, not a fixed default.
    explicit Batch(vtree::TBaseVirtualTree* tree) : tree_(tree) {
        tree_->BeginUpdate();
        if (vcl::Screen) {
            cursor_ = vcl::Screen->Cursor();
            vcl::Screen->SetCursor(vcl::crHourGlass);
        }
    }
    ~Batch() {
        if (vcl::Screen) vcl::Screen->SetCursor(cursor_);
        tree_->EndUpdate();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    vtree::TBaseVirtualTree* tree_;
    vcl::TCursor cursor_ = vcl::crDefault;
};

} // namespace

// Returns false and leaves row untouched for an empty name or a path lstat cannot read. For a link
// whose target resolves, size and times come from the target and the attributes see both; a broken
// link is described by the link itself. Folders get size 0.
bool lookUpFile(const QString& name, TFileRow& row) {
    if (name.isEmpty()) return false;
    const QByteArray path = win::encodePath(name);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return false;
    struct stat target {};
    const bool link = S_ISLNK(st.st_mode);
    const bool targetOk = link && ::stat(path.constData(), &target) == 0;
    const struct stat& s = targetOk ? target : st;
    row.fileName = name;
    row.attributes =
        win::attributesFromStat(codelib::ExtractFileName(name), st, targetOk ? &target : nullptr);
    row.isFolder = (row.attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
    row.size = row.isFolder ? 0 : static_cast<std::int64_t>(s.st_size);
    // targetOk decides whether statx follows the link, matching the record the other times come
    // from.
    row.created = birthTime(path, targetOk);
    row.accessed = win::toFileTime(s.st_atim);
    row.written = win::toFileTime(s.st_mtim);
    return true;
}

QString formatFileTime(win::FileTime time) {
    // 0 is the no-time value that birthTime returns, and it shows as empty text.
    if (time == 0) return {};
    const struct timespec ts = win::fromFileTime(time);
    struct tm local {};
    const time_t t = ts.tv_sec;
    if (!localtime_r(&t, &local)) return {};
    rtl::TDateTime date = 0, clock = 0;
    if (!rtl::TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date) ||
        !rtl::TryEncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0, clock))
        return {};
    return rtl::DateTimeToStr(date + clock);
}

const char* TFileList::columnCaption(int column) {
    // An index out of range gets an empty caption instead of reading past kColumns.
    return column >= 0 && column < kColumnCount ? kColumns[column].caption : "";
}

TFileList::TFileList(rtl::TComponent* owner)
    : vtree::TVirtualStringTree(owner), filter_(std::make_unique<rtl::TWideStringList>()) {
    using namespace vtree;
    SetNodeDataType<TFileRow>();
    // Filter text splits at ';' with '"' quoting.
    filter_->SetDelimiter(u';');
    filter_->SetQuoteChar(u'"');
    SetDefaultNodeHeight(20);
    SetImages(codelib::SystemImages());
    SetIndent(0);
    TVTHeader* h = Header();
    h->SetHeight(20);
    h->SetMainColumn(0);
    ApplyOptionPreset(*this, ReportListPreset());
    h->SetOptions(h->Options().include(TVTHeaderOption::hoVisible));
    for (const ColumnSpec& spec : kColumns) {
        TVirtualTreeColumn* c = h->AddColumn();
        c->SetText(QString::fromUtf8(spec.caption));
        c->SetAlignment(spec.alignment);
        c->SetWidth(spec.width);
        c->SetMargin(2);
        // The Tag keeps the field with its column, so DoGetText and DoGetImageIndex still pick the
        // right field after the user reorders columns.
        c->Tag = static_cast<int>(spec.text);
    }
    // The column chooser lists the columns in creation order.
    headerMenu_ = new TVTHeaderPopupMenu(this);
    headerMenu_->SetOptions({TVTHeaderPopupOption::poOriginalOrder});
    h->SetPopupMenu(headerMenu_);
    // The default shell menu passes a zero handle while no widget exists yet.
    ShellMenu = [this](const rtl::TWideStrings& files, QPoint screen) {
        return codelib::DisplayContextMenuEx(widgetExists() ? Handle() : 0, &files, screen);
    };
}

TFileList::~TFileList() = default;

const TFileRow* TFileList::rowOf(PVirtualNode node) const {
    return node ? GetNodeData<TFileRow>(node) : nullptr;
}

bool TFileList::passes(const QString& name, bool isFolder) const {
    // Folders ignore the filter and depend only on allowDirs_, and an empty filter admits every
    // file. Otherwise the file's extension must match one entry by rtl::sameName.
    if (isFolder) return allowDirs_;
    if (filter_->Count() == 0) return true;
    const QString ext = codelib::ExtractFileExt(name);
    for (int i = 0; i < filter_->Count(); ++i)
        if (rtl::sameName(filter_->Get(i), ext)) return true;
    return false;
}

void TFileList::AddFiles(const rtl::TWideStrings* files) {
    if (!files) return;
    Batch batch(this);
    rtl::TWeak<TFileList> alive(this);
    PVirtualNode at = FocusedNode();
    // Only top-level names are collected, and only when duplicates are refused. Each name added
    // below joins the set, so a name given twice in one call is added once.
    QSet<QString> names;
    if (!allowDuplicates_)
        for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
            names.insert(rowOf(n)->fileName);
    for (int i = 0; i < files->GetCount(); ++i) {
        const QString name = files->Get(i);
        struct stat st {};
        const QByteArray path = win::encodePath(name);
        // A name that stat cannot read counts as a file and goes through the extension test;
        // lookUpFile then skips it.
        const bool folder =
            !name.isEmpty() && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        if (!passes(name, folder)) continue;
        if (!allowDuplicates_ && names.contains(name)) continue;
        if (OnAcceptFile) {
            // A copy of the handler is called, so the callable stays alive even if the handler
            // reassigns OnAcceptFile. alive is checked afterwards because the handler may have
            // destroyed the list.
            const TOnAcceptFile handler = OnAcceptFile;
            const bool accepted = handler(this, name);
            if (!alive.get()) return;
            if (!accepted) continue;
        }
        TFileRow row;
        if (!lookUpFile(name, row)) continue;
        // Each new row goes after the previous one, starting after the focused row, so the files
        // keep their given order. Example: rows A and B with A focused; adding X and Y gives A, X,
        // Y, B. With no valid focused row, the files are appended at the end.
        const PVirtualNode n = at && IsValidNode(at)
                                   ? InsertNode(at, vtree::TVTNodeAttachMode::amInsertAfter)
                                   : AddChild({});
        *GetNodeData<TFileRow>(n) = std::move(row);
        at = n;
        if (!allowDuplicates_) names.insert(name);
    }
}

void TFileList::DeleteSelectedFiles() {
    BeginUpdate();
    for (PVirtualNode n = GetFirst(); n;) {
        // The next sibling is taken before the delete, which frees the current node.
        const PVirtualNode next = GetNextSibling(n);
        if (Selected(n)) DeleteNode(n);
        n = next;
    }
    EndUpdate();
}

void TFileList::MoveUpSelectedFiles() {
    BeginUpdate();
    for (PVirtualNode n = GetFirst(); n;) {
        const PVirtualNode next = GetNextSibling(n);
        const PVirtualNode prev = GetPreviousSibling(n);
        // A selected run moves as a block. Example: A, B*, C* becomes B, A, C, then C goes before
        // A, giving B, C, A. A selected first row has no previous sibling and stays, as does the
        // selected run behind it.
        if (Selected(n) && prev && !Selected(prev))
            MoveTo(n, prev, vtree::TVTNodeAttachMode::amInsertBefore);
        n = next;
    }
    EndUpdate();
}

void TFileList::MoveDownSelectedFiles() {
    // From the first to the last, as up does, over the order before the
    // moves: a row behind a selected neighbour stays.
    BeginUpdate();
    std::vector<PVirtualNode> order;
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        order.push_back(n);
    for (PVirtualNode n : order) {
        const PVirtualNode next = GetNextSibling(n);
        if (Selected(n) && next && !Selected(next))
            MoveTo(n, next, vtree::TVTNodeAttachMode::amInsertAfter);
    }
    EndUpdate();
}

void TFileList::dropEarlierDuplicates() {
    QSet<QString> later;
    // Walks from the last row upwards, so the last copy of each name survives: A, B, A becomes B,
    // A.
    for (PVirtualNode n = GetLastChild({}); n;) {
        const PVirtualNode prev = GetPreviousSibling(n);
        const QString& name = rowOf(n)->fileName;
        if (later.contains(name))
            DeleteNode(n);
        else
            later.insert(name);
        n = prev;
    }
}

// Deletes the rows that no longer pass, then drops earlier copies when duplicates are refused, all
// within one update.
void TFileList::refilter() {
    BeginUpdate();
    for (PVirtualNode n = GetFirst(); n;) {
        const PVirtualNode next = GetNextSibling(n);
        const TFileRow* row = rowOf(n);
        if (!passes(row->fileName, row->isFolder)) DeleteNode(n);
        n = next;
    }
    if (!allowDuplicates_) dropEarlierDuplicates();
    EndUpdate();
}

void TFileList::SetAllowDirs(bool v) {
    if (v == allowDirs_) return;
    allowDirs_ = v;
    refilter();
}

void TFileList::SetAllowDuplicates(bool v) {
    if (v == allowDuplicates_) return;
    allowDuplicates_ = v;
    // Allowing duplicates brings nothing back, while refusing them again removes earlier copies at
    // once.
    if (!v) {
        BeginUpdate();
        dropEarlierDuplicates();
        EndUpdate();
    }
}

bool TFileList::AllowDropFiles() const {
    return MiscOptions().has(vtree::TVTMiscOption::toAcceptOLEDrop);
}

void TFileList::SetAllowDropFiles(bool v) {
    vtree::TVTMiscOptions o = MiscOptions();
    if (v)
        o.include(vtree::TVTMiscOption::toAcceptOLEDrop);
    else
        o.exclude(vtree::TVTMiscOption::toAcceptOLEDrop);
    SetMiscOptions(o);
}

QString TFileList::Filter() const {
    return filter_->DelimitedText();
}

void TFileList::SetFilter(const QString& text) {
    // A text equal to the current one, ignoring case, changes nothing and skips refilter.
    if (rtl::sameText(text, Filter())) return;
    filter_->Clear();
    // Splitting is non-strict. Entries that are blank after trimming, or a lone ".", are removed
    // from the end backwards so deletions do not shift unvisited indexes. Example: ".ogg;.;.mp3"
    // leaves ".mp3" and ".ogg" after the sort.
    filter_->SetStrictDelimiter(false);
    filter_->SetDelimitedText(text);
    for (int i = filter_->Count() - 1; i >= 0; --i) {
        const QString entry = filter_->Get(i).trimmed();
        if (entry.isEmpty() || entry == u".") filter_->Delete(i);
    }
    filter_->Sort();
    // Rows that fail the new filter are deleted from the list.
    refilter();
}

void TFileList::SetShowSystemImages(bool v) {
    SetImages(v ? codelib::SystemImages() : nullptr);
    Invalidate();
}

rtl::TWideStringList* TFileList::namesWhere(bool selectedOnly) const {
    // A new list the caller owns, holding only top-level rows in row order.
    auto* list = new rtl::TWideStringList();
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        if (!selectedOnly || Selected(n)) list->Add(rowOf(n)->fileName);
    return list;
}

rtl::TWideStringList* TFileList::FileList() const {
    return namesWhere(false);
}

rtl::TWideStringList* TFileList::SelectedFileList() const {
    return namesWhere(true);
}

namespace {
QString joined(rtl::TWideStringList* list) {
    // Takes ownership of the list from FileList or SelectedFileList, frees it, and joins the names
    // with '|'.
    std::unique_ptr<rtl::TWideStringList> own(list);
    own->SetDelimiter(u'|');
    return own->DelimitedText();
}
} // namespace

QString TFileList::Files() const {
    return joined(FileList());
}

QString TFileList::SelectedFiles() const {
    return joined(SelectedFileList());
}

QString TFileList::FileName(std::uint32_t index) const {
    // A linear walk: an index past the last row gives an empty name here, and -1 in FileSize.
    PVirtualNode n = GetFirst();
    for (std::uint32_t i = 0; i < index && n; ++i)
        n = GetNextSibling(n);
    return n ? rowOf(n)->fileName : QString();
}

std::int64_t TFileList::FileSize(std::uint32_t index) const {
    PVirtualNode n = GetFirst();
    for (std::uint32_t i = 0; i < index && n; ++i)
        n = GetNextSibling(n);
    return n ? rowOf(n)->size : -1;
}

// --- the tree's callbacks -----------------------------------------------------------------------

void TFileList::DoGetText(PVirtualNode node, TColumnIndex column, vtree::TVSTTextType,
                          QString& text) {
    const TFileRow* row = rowOf(node);
    const vtree::TVirtualTreeColumn* c = Header()->Column(column);
    // A missing row or column leaves text as the tree passed it in.
    if (!row || !c) return;
    switch (static_cast<TFileColumnText>(c->Tag)) {
    case TFileColumnText::fcName:
        text = codelib::ExtractFileName(row->fileName);
        break;
    case TFileColumnText::fcSize:
        text = rtl::fromAnsi(codelib::FormatFileSize(row->size, true));
        break;
    case TFileColumnText::fcType:
        text = codelib::ExtList()->FileType(codelib::ExtractFileExt(row->fileName));
        break;
    case TFileColumnText::fcPath:
        text = codelib::ExtractFilePath(row->fileName);
        break;
    case TFileColumnText::fcAttributes:
        text = rtl::fromAnsi(codelib::FormatAttr(row->attributes));
        break;
    case TFileColumnText::fcCreated:
        text = formatFileTime(row->created);
        break;
    case TFileColumnText::fcAccessed:
        text = formatFileTime(row->accessed);
        break;
    case TFileColumnText::fcWritten:
        text = formatFileTime(row->written);
        break;
    }
}

void TFileList::DoGetImageIndex(PVirtualNode node, vtree::TVTImageKind kind, TColumnIndex column,
                                bool&, int& index) {
    const vtree::TVirtualTreeColumn* c = Header()->Column(column);
    // Only the name column shows an icon, and only for the normal and selected kinds. The index is
    // the system image index for the extension.
    if (!c || static_cast<TFileColumnText>(c->Tag) != TFileColumnText::fcName) return;
    if (kind != vtree::TVTImageKind::ikNormal && kind != vtree::TVTImageKind::ikSelected) return;
    const TFileRow* row = rowOf(node);
    if (!row) return;
    index = codelib::ExtList()->SysIndex(codelib::ExtractFileExt(row->fileName));
    // The system image list is told an index is shown only when that list is the one in use.
    if (Images() && Images() == codelib::SystemImages()) codelib::ShownSystemImage(index);
}

bool TFileList::DoDragOver(const QMimeData*, vtree::TDragState, vcl::TPoint, vtree::TDropMode,
                           int& effect) {
    effect = vtree::DROPEFFECT_LINK;
    return true;
}

void TFileList::DoDragDrop(const QMimeData* data, vcl::TPoint pt, vtree::TDropMode mode,
                           int& effect) {
    rtl::TWeak<TFileList> alive(this);
    auto files = std::make_unique<rtl::TWideStringList>();
    if (data) win::GetDroppedFiles(data, *files);
    // Focusing the drop target first makes AddFiles insert the dropped files right after it.
    const PVirtualNode target = DropTargetNode();
    SetFocusedNode(target);
    AddFiles(files.get());
    // AddFiles may run OnAcceptFile, which may destroy the list.
    if (!alive.get()) return;
    // Focus moves to the row after the target, which is the first dropped file when any were
    // added; without a valid target it moves to the first row.
    if (!target || !IsValidNode(target))
        SetFocusedNode(GetFirst());
    else if (const PVirtualNode next = GetNextSibling(target))
        SetFocusedNode(next);
    vtree::TVirtualStringTree::DoDragDrop(data, pt, mode, effect);
}

bool TFileList::DoContextPopup(vcl::TPoint mousePos) {
    // Points above the row area belong to the header, and the base handler deals with them. It
    // also handles clicks when the shell menu is switched off or unset.
    const bool onHeader = mousePos.Y >= 0 && mousePos.Y < RowAreaTop();
    if (onHeader || !shellMenu_ || !ShellMenu)
        return vtree::TVirtualStringTree::DoContextPopup(mousePos);
    // The menu for the selected files at the pointer's place on the screen.
    std::unique_ptr<rtl::TWideStringList> selected(SelectedFileList());
    const vcl::TPoint screen = ClientToScreen(mousePos);
    ShellMenu(*selected, QPoint(screen.X, screen.Y));
    return true;
}

std::unique_ptr<QMimeData> TFileList::DoGetDragData(const std::vector<vtree::PVirtualNode>& nodes) {
    QList<QUrl> urls;
    for (vtree::PVirtualNode node : nodes)
        if (const TFileRow* row = rowOf(node); row && !row->fileName.isEmpty())
            urls.push_back(QUrl::fromLocalFile(row->fileName));
    // No file names means no drag data, so there is nothing to drag.
    if (urls.isEmpty()) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

} // namespace media
