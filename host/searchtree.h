#pragma once
// TSearchTree: the results of one search in files, on a page of the script
// editor's bottom tab control. A top-level node per file with hits (its full
// path, in bold) and under it a node per matching line, "Name (row):   "
// and the line, the search text in bold. The tree starts its search thread
// when it is made and detaches from it when it goes, so closing the page
// mid-search is safe: the thread adds nothing more and ends after its
// current file. A double click on a line opens its file in the editor at
// the line and the first occurrence's column.

#include "host/hilighttree.h"

#include <QString>
#include <functional>
#include <memory>

namespace host {

struct TSearchFileResult;
struct TSearchLink;

// The record of a node: FileName for file nodes, LineText and LineIndex
// (0-based) for line nodes.
struct TSearchNodeData {
    QString FileName;
    QString LineText;
    int LineIndex = 0;
};

class TSearchTree : public THilightTree {
    KS_RTL_CLASS(TSearchTree, "TSearchTree", THilightTree)
public:
    // Starts the search once the tree is made.
    TSearchTree(rtl::TComponent* owner, const QString& searchText, const QString& mask,
                bool recursive, bool caseSensitive);
    ~TSearchTree() override;
    void BeforeDestruction() override;

    // True until the search thread has reported its end.
    bool Searching() const noexcept { return bool(thread_); }

    // One file's results (user-interface thread; inside one update).
    void AddResults(const TSearchFileResult& result);
    // The thread has ended.
    void SearchEnded();

    // Where a double click on a line goes: file, owner script (none), row
    // and column (1-based; column 0 when the text is not on the line).
    std::function<void(const QString& fileName, const QString& ownerScript, int row, int column)>
        OpenInEditor;
    // Told when the search has ended (the page's owner may show it).
    std::function<void()> OnSearchEnded;

    // A double click on a line opens it (OpenInEditor); elsewhere the
    // tree's own double click runs.
    void HandleNodeDblClick(const vtree::THitInfo& hit) override;

protected:
    void DoGetText(vtree::PVirtualNode node, vtree::TColumnIndex column, vtree::TVSTTextType type,
                   QString& text) override;

private:
    void detach();

    std::shared_ptr<TSearchLink> thread_;
};

} // namespace host
