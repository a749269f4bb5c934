#pragma once
// TScriptList: the script catalogue, the main window's first page. It scans
// the catalogue folder (the program folder's modules/scripts/resources/),
// turns every sub-folder into a group and every ".kss" file into a script
// described by its header (TScriptInfo), refuses scripts without an ID or
// with an ID already listed, hides what does not ask to be shown, and paints
// each node itself: its picture, its caption and, on the selected node, the
// links to the script's forum and help pages. A hover shows a rich hint
// with the script's logo and its header fields.
//
// The main window embeds it as its catalogue page: it creates the list with
// itself as owner and parent, aligns it to the client area, and connects the
// events every tree has (OnChange, OnNodeDblClick, OnContextPopup). The run
// service asks it whether a script is shipped compiled: the list installs
// its IsCompiledOnly as the data module's IsShippedCompiled while it lives.

#include "platform/vtree/virtualstringtree.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace codelib {
class TFIBitmap;
}
namespace vcl {
class TBitmap;
class TCanvas;
class TCustomImageList;
} // namespace vcl

namespace host {

class TData;

// The record of one node.
struct TItem {
    bool IsGroup = false;
    bool Compiled = false;        // the header says Compiled = 1
    std::int32_t ImageIndex = -1; // in the catalogue's own image list; -1: none
    QString ID;
    QString FileName; // the script's full path, or the folder's without a trailing "/"
    QString Author;
    QString Caption;
    QString Description;
    QString Forum;
    QString Help;
    QString Logo;
    QString Required;
    QString Version;
};

class TScriptList : public vtree::TVirtualDrawTree {
    KS_RTL_CLASS(TScriptList, "TScriptList", vtree::TVirtualDrawTree)
public:
    // The texts the list shows.
    static const QString EmptyText;      // behind an empty tree
    static const QString UndefinedValue; // "<не определено>", an empty hint value
    static const QString ForumLinkText;  // "Форум"
    static const QString HelpLinkText;   // "Справка"
    static const QStringList HintLabels; // the five hint labels, in row order
    // The links' ids as the tree reports them (HotLink).
    enum TLink : int { lnNone = 0, lnHelp = 1, lnForum = 2 };

    // data gives the catalogue folder, the program's image list and the log
    // the scan reports to (data.MainLog, may be absent). The list applies
    // its tree settings and loads the catalogue at once.
    explicit TScriptList(rtl::TComponent* owner, TData& data);
    ~TScriptList() override;

    // Scans the catalogue folder into the tree (appending to what it holds),
    // then logs the counters of the scan.
    void LoadList();
    // Clears and reloads the tree, expands every group and selects the
    // script that was selected before, when it is still there.
    void Refresh();

    // The FileName of the first selected node when it is a script; empty for
    // a group or when nothing is selected.
    QString GetSelectedScript() const;
    // The FileName of the first selected node, script or group.
    QString GetSelectedPath() const;
    // Selects, scrolls into view and focuses the first script whose FileName
    // is fileName (letter case of A to Z ignored); nothing when none is.
    // True when one was selected.
    bool SelectScript(const QString& fileName);
    // The FileName of the first script whose ID equals id, letter case
    // ignored (Unicode); empty when none.
    QString GetFileByID(const QString& id) const;
    // True when the first node named fileName is a script whose header says
    // Compiled = 1.
    bool IsCompiledOnly(const QString& fileName) const;
    // Whether the program meets the node's Required version (node null: the
    // first selected node); false for a group and for no node.
    bool IsSupportedVersion(vtree::PVirtualNode node = {}) const;
    // Whether the program meets a Required text ("0.8", "1.0", ...).
    static bool IsSupportedVersion(const QString& required);

    // The record of a node; nullptr for a null node.
    const TItem* Item(vtree::PVirtualNode node) const;
    // The first node (tree order) whose FileName is fileName; null for none.
    vtree::PVirtualNode FindNode(const QString& fileName) const;
    // The path below the catalogue folder, beginning with "/" (the path
    // itself when it lies elsewhere), as messages and the hint show it.
    QString relativePathOf(const QString& path) const { return relativePath(path); }
    // The catalogue folder, with a trailing "/".
    const QString& CatalogPath() const noexcept { return catalogPath_; }
    // The counters of the last scan: scripts refused and scripts hidden.
    int Skipped() const noexcept { return skipped_; }
    int Hidden() const noexcept { return hidden_; }
    // The scripts' own icons (16 by 16).
    vcl::TCustomImageList* ScriptImages() const noexcept { return scriptImages_.get(); }

    // The value rows of a node's hint, in row order (empty values already
    // shown as UndefinedValue).
    QStringList HintValues(vtree::PVirtualNode node) const;
    // The logo the hint of that node shows (the cache after the call);
    // nullptr when it has none.
    const codelib::TFIBitmap* HintLogo(vtree::PVirtualNode node);

    // Opens a link (a forum or help address) with the shell. The program
    // installs its shell-open service; unset, a click on a link does
    // nothing.
    std::function<void(const QString& url)> OpenLink;

    // Where a node's links lie, for a row rectangle in client coordinates
    // (empty rectangles for a link the node lacks).
    struct TLinkRects {
        vcl::TRect Forum;
        vcl::TRect Help;
        int LinksWidth = 0; // kept free of the caption on the selected node
    };
    TLinkRects LinkRects(vtree::PVirtualNode node, const vcl::TRect& row);
    // The size of a node's hint (empty for no node).
    vcl::TRect HintRect(vtree::PVirtualNode node);

    // The node width (caption, margins and picture), limited to what the
    // client area leaves at its level.
    int NodeWidth(vtree::PVirtualNode node, vtree::TColumnIndex column) override;

protected:
    void DoPaintContent(const vtree::TVTPaintInfo& info) override;

private:
    struct Scan;
    struct HintLayout;
    HintLayout hintLayout(vtree::PVirtualNode node, vcl::TCanvas* canvas);
    void paintHint(vcl::TCanvas* canvas, vtree::PVirtualNode node, const vcl::TRect& r);
    void paintEmpty(vcl::TCanvas* canvas, const vcl::TRect& r);
    int addIcon(const QString& file);
    // The tree's font on the canvas, bold or not, underlined or not.
    void useFont(vcl::TCanvas* canvas, bool bold, bool underline = false) const;
    bool scanFolder(Scan& scan, const QString& folder, vtree::PVirtualNode parent);
    vtree::PVirtualNode addNode(Scan& scan, const QString& path, bool isFolder,
                                vtree::PVirtualNode parent);
    QString relativePath(const QString& path) const;
    void installHandlers();
    void applyTreeSettings();

    TData& data_;
    QString catalogPath_;
    std::unique_ptr<vcl::TCustomImageList> scriptImages_;
    std::unique_ptr<codelib::TFIBitmap> logo_; // the hint's picture, scaled and composited
    std::unique_ptr<vcl::TBitmap> logoBitmap_; // the same, ready to draw
    QString logoFile_;                         // the file it came from (empty: NOLOGO)
    int skipped_ = 0;
    int hidden_ = 0;
};

} // namespace host
