/*
 * Builds the results tree of one search in files and drives its worker. The constructor makes a
 * shared TSearchLink pointing back at the tree and starts a TSearchThread on it; AddResults turns
 * each file's hits into a file node with one child per line, and SearchEnded drops the link once
 * the thread reports its end. detach, run from BeforeDestruction and again from the destructor,
 * clears the link's tree and raises its stop flag, so results still on their way find no tree.
 * DoGetText builds each row's text from the node records, and a double click on a line hands its
 * file, row and column to OpenInEditor.
 */
#include "host/searchtree.h"

#include "codelib/pathnames.h"
#include "codelib/wstrings.h"
#include "host/searchthread.h"
#include "platform/rtl/textcase.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"

namespace host {

TSearchTree::TSearchTree(rtl::TComponent* owner, const QString& searchText, const QString& mask,
                         bool recursive, bool caseSensitive)
    : THilightTree(owner) {
    SetDefaultNodeHeight(20);
    // Every node carries a TSearchNodeData, which is what each GetNodeData call below reads and
    // writes.
    SetNodeDataType<TSearchNodeData>();
    // Kept for HandleNodeDblClick, which reads it back through SearchText() to find the column.
    SetSearchText(searchText);
    // File nodes in bold; line nodes are drawn in pieces by the base.
    OnPaintText = vtree::TVTPaintTextEvent([](vtree::TBaseVirtualTree* tree, vcl::TCanvas* canvas,
                                              vtree::PVirtualNode node, vtree::TColumnIndex,
                                              vtree::TVSTTextType) {
        // Level 0 nodes are the file nodes AddResults adds at the root, so only file paths turn
        // bold.
        if (tree->GetNodeLevel(node) == 0)
            canvas->Font()->SetStyle(vcl::TFontStyles{vcl::TFontStyle::fsBold});
    });
    // The link must point at this tree before Start, since results may be queued as soon as the
    // thread runs.
    thread_ = std::make_shared<TSearchLink>();
    thread_->tree = this;
    // No pointer to the thread is kept: it frees itself when it ends, and the tree reaches it only
    // through the link.
    auto* thread = new TSearchThread(thread_, searchText, mask, recursive, caseSensitive);
    thread->Start();
}

TSearchTree::~TSearchTree() {
    detach();
}

void TSearchTree::BeforeDestruction() {
    // Cutting the link before the base's BeforeDestruction means no queued result reaches a tree
    // being torn down; the destructor's later call then returns at once because thread_ is already
    // null.
    detach();
    THilightTree::BeforeDestruction();
}

void TSearchTree::detach() {
    // Null once detached or once SearchEnded has run, so a second call does nothing.
    if (!thread_) return;
    thread_->tree = nullptr;
    thread_->stop = true;
    // Only this side's share goes; the thread's own shared_ptr keeps the link alive until it ends.
    thread_.reset();
}

void TSearchTree::AddResults(const TSearchFileResult& result) {
    // The file node and all its line nodes are added inside one update.
    BeginUpdate();
    const vtree::PVirtualNode file = AddChild({});
    GetNodeData<TSearchNodeData>(file)->FileName = result.FileName;
    for (const TSearchHit& hit : result.Lines) {
        const vtree::PVirtualNode line = AddChild(file);
        auto* data = GetNodeData<TSearchNodeData>(line);
        data->LineText = hit.LineText;
        data->LineIndex = hit.LineIndex;
    }
    SetExpanded(file, true);
    EndUpdate();
}

void TSearchTree::SearchEnded() {
    // From here Searching() is false and a later detach has nothing to stop.
    thread_.reset();
    if (OnSearchEnded) OnSearchEnded();
}

void TSearchTree::DoGetText(vtree::PVirtualNode node, vtree::TColumnIndex column,
                            vtree::TVSTTextType type, QString& text) {
    const auto* data = GetNodeData<TSearchNodeData>(node);
    if (!data) return THilightTree::DoGetText(node, column, type, text);
    if (GetNodeLevel(node) == 0) {
        text = data->FileName;
        return;
    }
    // A line node's parent is its file node, e.g. FileName "/src/a.pas", LineIndex 9, LineText "x
    // := 1" gives "a.pas (10):   x := 1".
    const auto* file = GetNodeData<TSearchNodeData>(NodeParent(node));
    text = codelib::ExtractFileName(file ? file->FileName : QString()) +
           QStringLiteral(" (%1):   ").arg(data->LineIndex + 1) + data->LineText;
}

void TSearchTree::HandleNodeDblClick(const vtree::THitInfo& hit) {
    const vtree::PVirtualNode node = hit.HitNode;
    if (!node || GetNodeLevel(node) == 0) return THilightTree::HandleNodeDblClick(hit);
    const auto* data = GetNodeData<TSearchNodeData>(node);
    const auto* file = GetNodeData<TSearchNodeData>(NodeParent(node));
    if (!data || !file) return THilightTree::HandleNodeDblClick(hit);
    // Both sides upper-cased, so the column is found whatever the search's case setting: searching
    // "foo" on the line "  Foo()" gives 3.
    const int column = codelib::PosW(rtl::upperCase(SearchText()), rtl::upperCase(data->LineText));
    if (OpenInEditor) OpenInEditor(file->FileName, QString(), data->LineIndex + 1, column);
}

} // namespace host
