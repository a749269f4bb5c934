#pragma once
// TTreeNode and TTreeNodes: the nodes of a tree view and the list that owns
// them; they run as the Unicode control set's "TTntTreeNode" and
// "TTntTreeNodes". A node is an object of the handle table, so a script that
// keeps a node after it was deleted holds a stale handle and gets an error,
// never a dangling node. Each node keeps its children in order and its own
// position among its siblings; the list keeps the total count and, built on
// demand and dropped on every change of shape, the nodes in tree order, so
// AbsoluteIndex and Item[i] cost nothing while the tree stays as it is; a
// GetNext walk that reads AbsoluteIndex right after a change is answered
// node by node from the one before, without building that index at all.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/persistent.h"
#include "platform/vcl/types.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rtl {
class TStream;
}

namespace vcl {

class TTreeNodes;
class TTreeView;

// A tree file that cannot be read, a node put where it cannot go.
class ETreeViewError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* className() const noexcept override { return "ETreeViewError"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
};

enum class TNodeAttachMode : std::uint8_t {
    naAdd,
    naAddFirst,
    naAddChild,
    naAddChildFirst,
    naInsert
};
enum class TNodeState : std::uint8_t { nsCut, nsDropHilited, nsFocused, nsSelected, nsExpanded };

class TTreeNode : public rtl::TPersistent {
    KS_RTL_CLASS(TTreeNode, "TTntTreeNode", rtl::TPersistent)
public:
    // A node of owner that is not in the tree yet (AddNode and InsertNode
    // place it); a node made this way and never placed is freed with the list.
    explicit TTreeNode(TTreeNodes* owner);
    ~TTreeNode() override;

    // Nodes come from blocks of their own, so the nodes of a tree filled in
    // order lie in memory in that order: a walk over 200,000 of them reads
    // memory the way the processor expects to, not as scattered pieces.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    TTreeNodes* Owner() const noexcept { return owner_; }
    TTreeView* TreeView() const noexcept;
    TTreeNode* Parent() const noexcept { return parent_; }
    const QString& Text() const noexcept { return cold_->text_; }
    void SetText(const QString& s);
    std::int32_t Data() const noexcept { return cold_->data_; }
    void SetData(std::int32_t v) { cold_->data_ = v; }
    int Level() const noexcept;
    // Position among its siblings.
    int Index() const noexcept { return index_; }
    int AbsoluteIndex() const;
    int Count() const noexcept { return static_cast<int>(children().size()); }
    // Raises EListError "List index out of bounds (%d)".
    TTreeNode* Item(int index) const;
    void SetItem(int index, TTreeNode* value);
    bool IsFirstNode() const noexcept { return !parent_ && index_ == 0; }

    TTreeNode* GetFirstChild() const noexcept;
    TTreeNode* GetLastChild() const noexcept;
    TTreeNode* GetNext() const noexcept;
    TTreeNode* GetPrev() const noexcept;
    TTreeNode* GetNextSibling() const noexcept;
    TTreeNode* GetPrevSibling() const noexcept;
    TTreeNode* GetNextChild(TTreeNode* value) const noexcept;
    TTreeNode* GetPrevChild(TTreeNode* value) const noexcept;
    TTreeNode* GetNextVisible() const noexcept;
    TTreeNode* GetPrevVisible() const noexcept;
    bool HasAsParent(const TTreeNode* value) const noexcept;
    int IndexOf(const TTreeNode* value) const noexcept;
    // Every parent expanded.
    bool IsVisible() const noexcept;

    bool Expanded() const noexcept { return cold_->expanded_; }
    // Asks OnExpanding or OnCollapsing first; OnExpanded or OnCollapsed after.
    void SetExpanded(bool v);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    void MakeVisible();
    bool HasChildren() const noexcept { return cold_->hasChildren_ || !children().empty(); }
    void SetHasChildren(bool v) { cold_->hasChildren_ = v; }

    bool Selected() const;
    void SetSelected(bool v);
    bool Focused() const;
    void SetFocused(bool v);
    bool Cut() const noexcept { return cold_->cut_; }
    void SetCut(bool v);
    bool DropTarget() const;
    void SetDropTarget(bool v);
    bool Deleting() const noexcept { return cold_->deleting_; }

    int ImageIndex() const noexcept { return cold_->imageIndex_; }
    void SetImageIndex(int v);
    int SelectedIndex() const noexcept { return cold_->selectedIndex_; }
    void SetSelectedIndex(int v);
    int StateIndex() const noexcept { return cold_->stateIndex_; }
    void SetStateIndex(int v);
    int OverlayIndex() const noexcept { return cold_->overlayIndex_; }
    void SetOverlayIndex(int v);

    // Frees the node and its children (OnDeletion for each, children first).
    void Delete();
    void DeleteChildren();
    virtual void MoveTo(TTreeNode* destination, TNodeAttachMode mode);
    bool AlphaSort(bool recurse);
    bool EditText();
    void EndEdit(bool cancel);
    TRect DisplayRect(bool textOnly) const;
    rtl::Handle GetHandle() const;
    rtl::Handle Handle() const { return GetHandle(); }
    void Assign(rtl::TPersistent* source) override;

    const std::vector<TTreeNode*>& children() const noexcept {
        return children_ ? *children_ : kNoChildren;
    }

private:
    friend class TTreeNodes;
    friend class TTreeView;
    void changed(bool shape);
    bool placed() const noexcept { return index_ >= 0; }
    std::vector<TTreeNode*>& kids() {
        if (!children_) children_ = std::make_unique<std::vector<TTreeNode*>>();
        return *children_;
    }

    // What a walk does not read, in a block of its own.
    struct Cold {
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
        QString text_;
        std::int32_t data_ = 0;
        int imageIndex_ = -1, selectedIndex_ = -1, stateIndex_ = -1, overlayIndex_ = -1;
        // The text's width in the view's font, kept by the view (-1: not measured).
        int textWidth_ = -1;
        bool expanded_ = false;
        bool hasChildren_ = false;
        bool cut_ = false;
        bool deleting_ = false;
    };
    static const std::vector<TTreeNode*> kNoChildren;

    // A node is what a walk in tree order reads and no more, one cache line
    // (its pool puts each on a line of its own): 200,000 nodes then take
    // 12.5 MiB, and a walk over them brings in only that.
    TTreeNodes* owner_;
    TTreeNode* parent_ = nullptr;
    int index_ = -1;    // among the siblings; -1 while not in the tree
    int absolute_ = -1; // valid while the list's order is
    std::unique_ptr<std::vector<TTreeNode*>> children_; // made with the first child
    std::unique_ptr<Cold> cold_;
};

class TTreeNodes : public rtl::TPersistent {
    KS_RTL_CLASS(TTreeNodes, "TTntTreeNodes", rtl::TPersistent)
public:
    explicit TTreeNodes(TTreeView* owner);
    ~TTreeNodes() override;

    // The view the list reports to; nil once that view is gone (a list a
    // script made for a view may outlive it).
    TTreeView* Owner() const noexcept { return owner_.get(); }
    // Every node of the tree.
    int Count() const noexcept { return count_; }
    // The node at an absolute index (tree order); raises EListError.
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const noexcept;
    rtl::Handle Handle() const;

    // Sibling: the new node goes after the sibling's last sibling (nil: the
    // last root); First variants make it the first; Child variants add
    // under parent (nil: a root); Insert puts it just before sibling.
    TTreeNode* Add(TTreeNode* sibling, const QString& s) { return AddObject(sibling, s, 0); }
    TTreeNode* AddObject(TTreeNode* sibling, const QString& s, std::int32_t data);
    TTreeNode* AddFirst(TTreeNode* sibling, const QString& s) {
        return AddObjectFirst(sibling, s, 0);
    }
    TTreeNode* AddObjectFirst(TTreeNode* sibling, const QString& s, std::int32_t data);
    TTreeNode* AddChild(TTreeNode* parent, const QString& s) {
        return AddChildObject(parent, s, 0);
    }
    TTreeNode* AddChildObject(TTreeNode* parent, const QString& s, std::int32_t data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const QString& s) {
        return AddChildObjectFirst(parent, s, 0);
    }
    TTreeNode* AddChildObjectFirst(TTreeNode* parent, const QString& s, std::int32_t data);
    TTreeNode* Insert(TTreeNode* sibling, const QString& s) { return InsertObject(sibling, s, 0); }
    TTreeNode* InsertObject(TTreeNode* sibling, const QString& s, std::int32_t data);
    // Node: a node made with TTreeNode's constructor (nil: a new one), given
    // the text and data and placed relative to relative by method.
    TTreeNode* AddNode(TTreeNode* node, TTreeNode* relative, const QString& s, std::int32_t data,
                       TNodeAttachMode method);
    TTreeNode* InsertNode(TTreeNode* node, TTreeNode* sibling, const QString& s,
                          std::int32_t data) {
        return AddNode(node, sibling, s, data, TNodeAttachMode::naInsert);
    }

    void Delete(TTreeNode* node);
    void Clear();
    // OnCompare when assigned, else the texts by the locale's collation.
    bool AlphaSort(bool recurse);
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const noexcept { return updateCount_; }
    void Assign(rtl::TPersistent* source) override;

    // One line per node, its level as leading tabs, in the program's text
    // form (UTF-16 with a byte-order mark, CR LF).
    void SaveToStream(rtl::TStream* stream) const;
    void SaveToFile(const QString& fileName) const;
    // Reads what SaveToStream wrote (any text file: leading tabs or blanks
    // give the level). A line deeper than one below the line before it
    // raises ETreeViewError "Invalid level (%d) for item "%s"", the tree as
    // it was.
    void LoadFromStream(rtl::TStream* stream);
    void LoadFromFile(const QString& fileName);

    const std::vector<TTreeNode*>& roots() const noexcept { return roots_; }
    // The nodes in tree order (built when the shape changed).
    std::span<TTreeNode* const> ordered() const;
    int absoluteIndexOf(const TTreeNode* node) const;

private:
    friend class TTreeNode;
    std::vector<TTreeNode*>& siblingsOf(TTreeNode* parent) {
        return parent ? parent->kids() : roots_;
    }
    void place(TTreeNode* node, TTreeNode* parent, int index);
    void unplace(TTreeNode* node);
    void renumber(std::vector<TTreeNode*>& list, int from);
    void shapeChanged();
    void deleteNode(TTreeNode* node);
    void fromLines(const QStringList& lines);
    QStringList toLines() const;
    int sortedIndex(TTreeNode* parent, const QString& text) const;
    void sortLevel(TTreeNode* parent, bool recurse);

    rtl::TWeak<TTreeView> owner_;
    std::vector<TTreeNode*> roots_;
    std::vector<TTreeNode*> unplaced_; // made by the constructor, not yet placed
    mutable std::vector<TTreeNode*> ordered_;
    mutable bool orderValid_ = false;
    mutable const TTreeNode* cursor_ = nullptr;     // the last node of a walk in order
    mutable const TTreeNode* cursorNext_ = nullptr; // what GetNext gave for cursor_
    mutable int cursorIndex_ = 0;
    int count_ = 0;
    int updateCount_ = 0;
    bool clearing_ = false;
};

} // namespace vcl
