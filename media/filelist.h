#pragma once
// TFileList: a list control of files (and, when allowed, folders) with their
// size, type, folder, attributes and three file times, filled by drops or
// by the caller, with an extension filter, a duplicate rule, moves of the
// selection and the program's context menu for files on a right click.
//
// Names are taken literally: "*" and "?" are name characters, and names
// compare exactly (only extensions ignore case). Times are kept to the
// nanosecond the file system gives; creation is the birth time where the
// file system records one (statx), else unknown and shown empty.

#include "platform/vtree/virtualstringtree.h"
#include "platform/win/fileattributes.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

namespace rtl {
class TWideStringList;
class TWideStrings;
} // namespace rtl
namespace vtree {
class TVTHeaderPopupMenu;
}

namespace media {

class TFileList;

using TOnAcceptFile = rtl::TEvent<bool(TFileList* sender, const QString& fileName)>;

// What a row shows, one entry per column in display order at first.
enum class TFileColumnText : std::uint8_t {
    fcName,
    fcSize,
    fcType,
    fcPath,
    fcAttributes,
    fcCreated,
    fcAccessed,
    fcWritten
};

// A file's data as the list keeps it. A time of 0 is unknown.
struct TFileRow {
    bool isFolder = false;
    QString fileName;
    std::int64_t size = 0;
    std::uint32_t attributes = 0;
    win::FileTime created = 0, accessed = 0, written = 0;
};

// The entry of name exactly as spelled (wildcards are name characters):
// attributes, size and times; a symbolic link reports its target's size and
// times. False when there is no such entry.
bool lookUpFile(const QString& name, TFileRow& row);
// A file time in the default short date and long time format, in local time,
// to the second (pre-1980 dates and odd seconds included); empty for 0.
QString formatFileTime(win::FileTime time);

class TFileList : public vtree::TVirtualStringTree {
    KS_RTL_CLASS(TFileList, "TFileList", vtree::TVirtualStringTree)
public:
    explicit TFileList(rtl::TComponent* owner = nullptr);
    ~TFileList() override;

    // Adds the accepted names after the focused row (or at the end), in
    // their order.
    void AddFiles(const rtl::TWideStrings* files);
    void DeleteSelectedFiles();
    int Count() const { return static_cast<int>(RootNodeCount()); }
    void MoveUpSelectedFiles();
    void MoveDownSelectedFiles();

    bool AllowDirs() const noexcept { return allowDirs_; }
    void SetAllowDirs(bool v);
    bool AllowDuplicates() const noexcept { return allowDuplicates_; }
    // Turning it off deletes every row whose name occurs again further on.
    void SetAllowDuplicates(bool v);
    bool AllowDropFiles() const;
    void SetAllowDropFiles(bool v);
    // The extensions (with their dot) joined by ";".
    QString Filter() const;
    void SetFilter(const QString& text);
    bool ShowSystemImages() const { return Images() != nullptr; }
    void SetShowSystemImages(bool v);
    // A new list of all names in row order; the caller frees it.
    rtl::TWideStringList* FileList() const;
    // All names as delimited text with "|".
    QString Files() const;
    rtl::TWideStringList* SelectedFileList() const;
    QString SelectedFiles() const;
    // Empty / -1 for an index no row has.
    QString FileName(std::uint32_t index) const;
    std::int64_t FileSize(std::uint32_t index) const;

    TOnAcceptFile OnAcceptFile;
    // Shows the context menu for files at a screen point (the program's menu
    // by default; tests put a fake here).
    std::function<bool(const rtl::TWideStrings& files, QPoint screen)> ShellMenu;

    const TFileRow* rowOf(vtree::PVirtualNode node) const;
    static const char* columnCaption(int column);

protected:
    void DoGetText(vtree::PVirtualNode node, vtree::TColumnIndex column, vtree::TVSTTextType type,
                   QString& text) override;
    void DoGetImageIndex(vtree::PVirtualNode node, vtree::TVTImageKind kind,
                         vtree::TColumnIndex column, bool& ghosted, int& index) override;
    bool DoDragOver(const QMimeData* data, vtree::TDragState state, vcl::TPoint pt,
                    vtree::TDropMode mode, int& effect) override;
    void DoDragDrop(const QMimeData* data, vcl::TPoint pt, vtree::TDropMode mode,
                    int& effect) override;
    bool DoContextPopup(vcl::TPoint mousePos) override;
    // A drag of rows carries their files and folders as URLs.
    std::unique_ptr<QMimeData>
    DoGetDragData(const std::vector<vtree::PVirtualNode>& nodes) override;
    bool CanDragOut() const override { return true; }

private:
    // Steps 1 and 2 of acceptance: folders by AllowDirs, files by Filter.
    bool passes(const QString& name, bool isFolder) const;
    void refilter();
    // Deletes every row whose name a later row has too.
    void dropEarlierDuplicates();
    rtl::TWideStringList* namesWhere(bool selectedOnly) const;

    std::unique_ptr<rtl::TWideStringList> filter_;
    bool allowDirs_ = false;
    bool allowDuplicates_ = false;
    bool shellMenu_ = true; // always on: a right click shows the menu for files
    vtree::TVTHeaderPopupMenu* headerMenu_ = nullptr;
};

} // namespace media
