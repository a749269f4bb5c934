#pragma once
// The node store of the virtual trees: every node lives in a slot of one
// array and is named by a PVirtualNode, a slot number with the slot's
// generation. Freeing a node bumps its slot's generation, so a handle kept
// past the node's life is stale and is never taken for the node that reuses
// the slot. Each node carries the tree links, its states and a record of
// the size the owner sets (zero-filled, or constructed and destroyed by the
// record type the owner names). The store keeps the list of visible rows
// (nodes whose ancestors are all expanded and visible), rebuilt on demand
// after a change and extended in place when a node is appended at the end.

#include "platform/rtl/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vtree {

class EVirtualTreeError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* className() const noexcept override { return "EVirtualTreeError"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
};

// A node of a tree: null, or a slot and its generation at the node's birth.
class PVirtualNode {
public:
    PVirtualNode() = default;
    explicit operator bool() const noexcept { return gen_ != 0; }
    friend bool operator==(const PVirtualNode&, const PVirtualNode&) = default;
    std::uint32_t slot() const noexcept { return slot_; }
    std::uint32_t generation() const noexcept { return gen_; }

private:
    friend class NodeStore;
    PVirtualNode(std::uint32_t slot, std::uint32_t gen) : slot_(slot), gen_(gen) {}
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

enum class TCheckType : std::uint8_t {
    ctNone,
    ctTriStateCheckBox,
    ctCheckBox,
    ctRadioButton,
    ctButton
};
enum class TCheckState : std::uint8_t {
    csUncheckedNormal,
    csUncheckedPressed,
    csCheckedNormal,
    csCheckedPressed,
    csMixedNormal,
    csMixedPressed
};
inline bool isChecked(TCheckState s) {
    return s == TCheckState::csCheckedNormal || s == TCheckState::csCheckedPressed;
}

// Where InsertNode puts a new node relative to the given one.
enum class TVTNodeAttachMode : std::uint8_t {
    amNoWhere,
    amInsertBefore,
    amInsertAfter,
    amAddChildFirst,
    amAddChildLast
};

class NodeStore {
public:
    NodeStore();
    ~NodeStore();
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    // The hidden root every top-level node hangs under.
    PVirtualNode root() const { return handleOf(0); }
    bool isValid(PVirtualNode n) const noexcept;
    // Raises EVirtualTreeError "Invalid node" for a stale or forged handle;
    // null is the root.
    std::uint32_t check(PVirtualNode n) const;

    // --- records ---
    // The size of every node's record; changing it applies to nodes made
    // afterwards, whose records start zero-filled.
    int recordSize() const noexcept { return recordSize_; }
    void setRecordSize(int size);
    // A record type: each new node's record is constructed in place and
    // destroyed when the node goes.
    void setRecordType(int size, std::function<void(void*)> construct,
                       std::function<void(void*)> destroy);
    void* record(PVirtualNode n) const;
    // Told for every node before it is freed (children first).
    std::function<void(PVirtualNode)> onFree;

    // --- structure ---
    PVirtualNode insert(PVirtualNode relative, TVTNodeAttachMode mode);
    // Frees the node and everything below it (the root: only its children).
    void remove(PVirtualNode n);
    void clear() { remove(root()); }
    PVirtualNode parent(PVirtualNode n) const;
    PVirtualNode firstChild(PVirtualNode n) const;
    PVirtualNode lastChild(PVirtualNode n) const;
    PVirtualNode nextSibling(PVirtualNode n) const;
    PVirtualNode previousSibling(PVirtualNode n) const;
    std::uint32_t childCount(PVirtualNode n) const;
    // Depth below the root: 0 for a top-level node.
    int level(PVirtualNode n) const;
    // The nodes in tree order (pre-order), without the root.
    PVirtualNode next(PVirtualNode n) const;
    PVirtualNode previous(PVirtualNode n) const;
    PVirtualNode first() const { return firstChild(root()); }
    PVirtualNode last() const;
    std::uint32_t totalCount() const noexcept { return live_ - 1; }
    // The node's place among its siblings. Kept per parent and renumbered
    // on the first question after the parent's children changed, so a walk
    // that asks every row's index stays linear.
    std::uint32_t index(PVirtualNode n) const;
    // Moves node (with its subtree) to the place mode gives relative to
    // target (null target: the top level, as the last or first child). A
    // move into the node's own subtree raises EVirtualTreeError.
    void move(PVirtualNode node, PVirtualNode target, TVTNodeAttachMode mode);
    // Moves the children of parent into the order of sorted (a permutation
    // of them).
    void reorderChildren(PVirtualNode parent, const std::vector<PVirtualNode>& sorted);

    // --- states ---
    bool expanded(PVirtualNode n) const { return flag(n, kExpanded); }
    void setExpanded(PVirtualNode n, bool v) { setFlag(n, kExpanded, v, true); }
    bool visible(PVirtualNode n) const { return !flag(n, kHidden); }
    void setVisible(PVirtualNode n, bool v) { setFlag(n, kHidden, !v, true); }
    bool selected(PVirtualNode n) const { return flag(n, kSelected); }
    // Keeps the count of selected nodes.
    void setSelected(PVirtualNode n, bool v);
    std::uint32_t selectedCount() const noexcept { return selectedCount_; }
    bool disabled(PVirtualNode n) const { return flag(n, kDisabled); }
    void setDisabled(PVirtualNode n, bool v) { setFlag(n, kDisabled, v, false); }
    // A node that shows an expand button without children yet.
    bool hasChildrenFlag(PVirtualNode n) const { return flag(n, kHasChildren); }
    void setHasChildrenFlag(PVirtualNode n, bool v) { setFlag(n, kHasChildren, v, false); }
    TCheckType checkType(PVirtualNode n) const { return slots_[check(n)].checkType; }
    void setCheckType(PVirtualNode n, TCheckType t) { slots_[check(n)].checkType = t; }
    TCheckState checkState(PVirtualNode n) const { return slots_[check(n)].checkState; }
    void setCheckState(PVirtualNode n, TCheckState s) { slots_[check(n)].checkState = s; }

    // --- visible rows ---
    // Whether the node shows as a row (itself and every ancestor visible,
    // every ancestor expanded).
    bool isRow(PVirtualNode n) const;
    std::uint32_t rowCount() const;
    // The node of a row, or null outside the rows.
    PVirtualNode rowNode(std::int64_t row) const;
    // The row of a node, or -1 when it does not show.
    std::int64_t rowOf(PVirtualNode n) const;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    enum : std::uint8_t {
        kExpanded = 1,
        kHidden = 2,
        kSelected = 4,
        kDisabled = 8,
        kHasChildren = 16,
        kIndexesStale = 32, // the children's indexes need renumbering
    };
    struct Slot {
        std::uint32_t gen = 0; // 0: free
        std::uint32_t parent = kNone, first = kNone, last = kNone, prev = kNone, next = kNone;
        std::uint32_t children = 0;
        std::uint8_t flags = 0;
        TCheckType checkType = TCheckType::ctNone;
        TCheckState checkState = TCheckState::csUncheckedNormal;
        std::int64_t row = -1;
        std::uint32_t index = 0; // among the siblings, valid unless the parent's are stale
        std::unique_ptr<std::byte[]> data;
    };

    PVirtualNode handleOf(std::uint32_t slot) const { return {slot, slots_[slot].gen}; }
    bool flag(PVirtualNode n, std::uint8_t f) const { return (slots_[check(n)].flags & f) != 0; }
    // rowsChange: the change can move rows (expanded, hidden).
    void setFlag(PVirtualNode n, std::uint8_t f, bool v, bool rowsChange);
    std::uint32_t allocate();
    void freeSlot(std::uint32_t s);
    void unlink(std::uint32_t s);
    // Links the unlinked slot s under parent in front of before (kNone:
    // at the end).
    void link(std::uint32_t s, std::uint32_t parent, std::uint32_t before);
    void rebuildRows() const;
    // After appending s as the last child of its parent: extends the rows
    // in place when s is the new last row, else marks them stale.
    void appendedRow(std::uint32_t s);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeList_;
    std::uint32_t live_ = 0;
    std::uint32_t selectedCount_ = 0;
    std::uint32_t nextGen_ = 1;
    int recordSize_ = 0;
    std::function<void(void*)> construct_, destroy_;
    mutable std::vector<std::uint32_t> rows_;
    mutable bool rowsStale_ = false;
};

} // namespace vtree
