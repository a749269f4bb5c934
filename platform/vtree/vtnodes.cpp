/*
 * Keeps tree nodes in a vector of slots linked by index (parent, first and last child, previous
 * and next sibling). Handles pair a slot with a generation, so a handle to a freed or reused slot
 * fails isValid. Freed slots go to a free list that allocate reuses, and allocate gives each node
 * a zeroed record of recordSize_ bytes, optionally constructed. Visible rows are cached in rows_
 * and in each slot's row, and sibling indexes are cached per parent. Structural changes mark these
 * caches stale, and the queries rebuild them on demand.
 */
#include "platform/vtree/vtnodes.h"

#include <cstring>

namespace vtree {

NodeStore::NodeStore() {
    // Slot 0 is the root: expanded, never freed.
    slots_.emplace_back();
    slots_[0].gen = nextGen_++;
    slots_[0].flags = kExpanded;
    live_ = 1;
}

NodeStore::~NodeStore() {
    // The owner's free handler may already be gone; records still go.
    onFree = nullptr;
    clear();
}

bool NodeStore::isValid(PVirtualNode n) const noexcept {
    return n && n.slot_ < slots_.size() && slots_[n.slot_].gen == n.gen_;
}

std::uint32_t NodeStore::check(PVirtualNode n) const {
    if (!n) return 0;
    // A null handle maps to slot 0, so passing no node means the root.
    if (!isValid(n)) throw EVirtualTreeError(QStringLiteral("Invalid node"));
    return n.slot_;
}

void NodeStore::setRecordSize(int size) {
    // A size of zero or less means nodes carry no record. This call also drops any constructor and
    // destructor set earlier.
    recordSize_ = size > 0 ? size : 0;
    construct_ = nullptr;
    destroy_ = nullptr;
}

void NodeStore::setRecordType(int size, std::function<void(void*)> construct,
                              std::function<void(void*)> destroy) {
    recordSize_ = size > 0 ? size : 0;
    construct_ = std::move(construct);
    destroy_ = std::move(destroy);
}

void* NodeStore::record(PVirtualNode n) const {
    if (!n) return nullptr;
    // A null handle yields no record rather than the root's.
    return slots_[check(n)].data.get();
}

std::uint32_t NodeStore::allocate() {
    std::uint32_t s;
    if (!freeList_.empty()) {
        s = freeList_.back();
        freeList_.pop_back();
    } else {
        s = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[s];
    slot = Slot{};
    slot.gen = nextGen_++;
    // Example: when the counter wraps to 0 it restarts at 1, so a live slot never has generation
    // 0.
    if (nextGen_ == 0) nextGen_ = 1; // 0 marks a free slot
    if (recordSize_ > 0) {
        slot.data = std::make_unique<std::byte[]>(static_cast<std::size_t>(recordSize_));
        // The record is zeroed before construct_ runs.
        std::memset(slot.data.get(), 0, static_cast<std::size_t>(recordSize_));
        if (construct_) construct_(slot.data.get());
    }
    ++live_;
    return s;
}

PVirtualNode NodeStore::insert(PVirtualNode relative, TVTNodeAttachMode mode) {
    std::uint32_t rel = check(relative);
    // The root has no siblings, so inserting before or after it, or after a null handle, appends a
    // last child instead.
    if (rel == 0 &&
        (mode == TVTNodeAttachMode::amInsertBefore || mode == TVTNodeAttachMode::amInsertAfter))
        mode = TVTNodeAttachMode::amAddChildLast;
    // amNoWhere returns a null handle before any slot is allocated.
    if (mode == TVTNodeAttachMode::amNoWhere) return {};
    const std::uint32_t s = allocate();
    std::uint32_t parent = rel;
    std::uint32_t before = kNone; // the sibling the node goes in front of
    switch (mode) {
    case TVTNodeAttachMode::amInsertBefore:
        parent = slots_[rel].parent;
        before = rel;
        break;
    case TVTNodeAttachMode::amInsertAfter:
        parent = slots_[rel].parent;
        before = slots_[rel].next;
        break;
    case TVTNodeAttachMode::amAddChildFirst:
        before = slots_[rel].first;
        break;
    default:
        break;
    }
    link(s, parent, before);
    // A node appended at the end of its siblings may extend the row cache in place; a node
    // inserted in front of a sibling makes the cache stale.
    if (before == kNone)
        appendedRow(s);
    else
        rowsStale_ = true;
    return handleOf(s);
}

void NodeStore::link(std::uint32_t s, std::uint32_t parent, std::uint32_t before) {
    Slot& n = slots_[s];
    Slot& p = slots_[parent];
    n.parent = parent;
    if (before == kNone) {
        n.prev = p.last;
        if (p.last != kNone)
            slots_[p.last].next = s;
        else
            p.first = s;
        p.last = s;
        // Appending keeps the siblings' numbers.
        n.index = n.prev == kNone ? 0 : slots_[n.prev].index + 1;
    } else {
        Slot& b = slots_[before];
        n.prev = b.prev;
        n.next = before;
        if (b.prev != kNone)
            slots_[b.prev].next = s;
        else
            p.first = s;
        b.prev = s;
        // A node placed in front of siblings shifts their indexes, so the parent's indexes are
        // marked stale.
        p.flags |= kIndexesStale;
    }
    ++p.children;
}

void NodeStore::move(PVirtualNode node, PVirtualNode target, TVTNodeAttachMode mode) {
    const std::uint32_t s = check(node);
    std::uint32_t t = check(target);
    if (s == 0 || s == t || mode == TVTNodeAttachMode::amNoWhere) return;
    if (t == 0 &&
        (mode == TVTNodeAttachMode::amInsertBefore || mode == TVTNodeAttachMode::amInsertAfter))
        mode = TVTNodeAttachMode::amAddChildLast;
    // The climb from the target throws if it meets the node, since the node cannot be moved under
    // its own descendant.
    for (std::uint32_t a = t; a != 0 && a != kNone; a = slots_[a].parent)
        if (a == s) throw EVirtualTreeError(QStringLiteral("Invalid node"));
    std::uint32_t parent = t, before = kNone;
    switch (mode) {
    case TVTNodeAttachMode::amInsertBefore:
        parent = slots_[t].parent;
        before = t;
        break;
    case TVTNodeAttachMode::amInsertAfter:
        parent = slots_[t].parent;
        before = slots_[t].next;
        break;
    case TVTNodeAttachMode::amAddChildFirst:
        before = slots_[t].first;
        break;
    default:
        break;
    }
    // Example: moving B after A when A's next sibling is already B leaves everything untouched.
    if (before == s) return; // already there
    unlink(s);
    link(s, parent, before);
    rowsStale_ = true;
}

void NodeStore::appendedRow(std::uint32_t s) {
    if (rowsStale_) return;
    // The node shows only when its parent is a row (or the root) and
    // expanded; it is the last row only when the last row so far lies in
    // the parent's subtree (or there is none and the parent is the root).
    const std::uint32_t parent = slots_[s].parent;
    const Slot& p = slots_[parent];
    // Under a parent that does not show, or is collapsed, no row changes.
    if (parent != 0 && (p.row < 0 || !(p.flags & kExpanded))) return;
    // The climb from the last row looks for the parent. Example: with rows [A, A1] and A expanded,
    // appending A2 under A finds A and gives A2 row 2.
    bool lastInSubtree = parent == 0;
    if (!lastInSubtree && !rows_.empty()) {
        for (std::uint32_t a = rows_.back(); a != kNone; a = slots_[a].parent)
            if (a == parent) {
                lastInSubtree = true;
                break;
            }
    }
    if (!lastInSubtree) {
        rowsStale_ = true;
        return;
    }
    slots_[s].row = static_cast<std::int64_t>(rows_.size());
    rows_.push_back(s);
}

void NodeStore::unlink(std::uint32_t s) {
    Slot& n = slots_[s];
    Slot& p = slots_[n.parent];
    if (n.prev != kNone)
        slots_[n.prev].next = n.next;
    else
        p.first = n.next;
    if (n.next != kNone)
        slots_[n.next].prev = n.prev;
    else
        p.last = n.prev;
    --p.children;
    // Only a node with a following sibling shifts indexes when it is unlinked.
    if (n.next != kNone) p.flags |= kIndexesStale;
    n.prev = n.next = kNone;
}

void NodeStore::freeSlot(std::uint32_t s) {
    // Children first, from the last, without recursion (deep trees).
    while (slots_[s].first != kNone) {
        std::uint32_t c = slots_[s].first;
        while (slots_[c].first != kNone)
            c = slots_[c].first;
        if (onFree) onFree(handleOf(c));
        Slot& child = slots_[c];
        if (child.data && destroy_) destroy_(child.data.get());
        if (child.flags & kSelected) --selectedCount_;
        unlink(c);
        child = Slot{};
        freeList_.push_back(c);
        --live_;
    }
    if (s == 0) return;
    if (onFree) onFree(handleOf(s));
    Slot& n = slots_[s];
    if (n.data && destroy_) destroy_(n.data.get());
    if (n.flags & kSelected) --selectedCount_;
    unlink(s);
    n = Slot{};
    freeList_.push_back(s);
    --live_;
}

void NodeStore::remove(PVirtualNode node) {
    const std::uint32_t s = check(node);
    freeSlot(s);
    // Removing the root empties the tree, so the row cache is simply emptied and marked current.
    if (s == 0) {
        rows_.clear();
        rowsStale_ = false;
        return;
    }
    rowsStale_ = true;
}

PVirtualNode NodeStore::parent(PVirtualNode n) const {
    const std::uint32_t s = check(n);
    // Top-level nodes report a null parent, not the root.
    if (s == 0 || slots_[s].parent == 0) return {};
    return handleOf(slots_[s].parent);
}

PVirtualNode NodeStore::firstChild(PVirtualNode n) const {
    const std::uint32_t c = slots_[check(n)].first;
    return c == kNone ? PVirtualNode{} : handleOf(c);
}

PVirtualNode NodeStore::lastChild(PVirtualNode n) const {
    const std::uint32_t c = slots_[check(n)].last;
    return c == kNone ? PVirtualNode{} : handleOf(c);
}

PVirtualNode NodeStore::nextSibling(PVirtualNode n) const {
    if (!n) return {};
    const std::uint32_t c = slots_[check(n)].next;
    return c == kNone ? PVirtualNode{} : handleOf(c);
}

PVirtualNode NodeStore::previousSibling(PVirtualNode n) const {
    if (!n) return {};
    const std::uint32_t c = slots_[check(n)].prev;
    return c == kNone ? PVirtualNode{} : handleOf(c);
}

std::uint32_t NodeStore::childCount(PVirtualNode n) const {
    return slots_[check(n)].children;
}

int NodeStore::level(PVirtualNode n) const {
    int depth = -1;
    // Top-level nodes are level 0; the root, or a null handle, is -1.
    for (std::uint32_t s = check(n); s != 0 && s != kNone; s = slots_[s].parent)
        ++depth;
    return depth;
}

// The walk goes in pre-order over all nodes, hidden and collapsed included, and ends after the
// last node.
PVirtualNode NodeStore::next(PVirtualNode n) const {
    if (!n) return {};
    std::uint32_t s = check(n);
    if (slots_[s].first != kNone) return handleOf(slots_[s].first);
    while (s != 0) {
        if (slots_[s].next != kNone) return handleOf(slots_[s].next);
        s = slots_[s].parent;
    }
    return {};
}

PVirtualNode NodeStore::previous(PVirtualNode n) const {
    if (!n) return {};
    const std::uint32_t s = check(n);
    std::uint32_t p = slots_[s].prev;
    // With no previous sibling the parent is returned, which is null for the first top-level node.
    if (p == kNone) return parent(n);
    while (slots_[p].last != kNone)
        p = slots_[p].last;
    return handleOf(p);
}

PVirtualNode NodeStore::last() const {
    std::uint32_t s = 0;
    while (slots_[s].last != kNone)
        s = slots_[s].last;
    // Returns the deepest last descendant, or null for an empty tree.
    return s == 0 ? PVirtualNode{} : handleOf(s);
}

std::uint32_t NodeStore::index(PVirtualNode n) const {
    const std::uint32_t s = check(n);
    if (s == 0) return 0;
    Slot& p = const_cast<Slot&>(slots_[slots_[s].parent]);
    // All siblings are renumbered at once the first time an index is asked for after a change.
    if (p.flags & kIndexesStale) {
        std::uint32_t i = 0;
        for (std::uint32_t c = p.first; c != kNone; c = slots_[c].next)
            const_cast<Slot&>(slots_[c]).index = i++;
        p.flags &= ~kIndexesStale;
    }
    return slots_[s].index;
}

void NodeStore::reorderChildren(PVirtualNode parentNode, const std::vector<PVirtualNode>& sorted) {
    const std::uint32_t p = check(parentNode);
    // A list whose size differs from the child count is ignored.
    if (sorted.size() != slots_[p].children) return;
    std::uint32_t prev = kNone;
    for (PVirtualNode c : sorted) {
        const std::uint32_t s = check(c);
        if (slots_[s].parent != p) throw EVirtualTreeError(QStringLiteral("Invalid node"));
        slots_[s].prev = prev;
        if (prev != kNone)
            slots_[prev].next = s;
        else
            slots_[p].first = s;
        prev = s;
    }
    if (prev != kNone) slots_[prev].next = kNone;
    slots_[p].last = prev;
    slots_[p].flags |= kIndexesStale;
    rowsStale_ = true;
}

void NodeStore::setFlag(PVirtualNode n, std::uint8_t f, bool v, bool rowsChange) {
    Slot& s = slots_[check(n)];
    const bool had = (s.flags & f) != 0;
    // Setting a flag to the value it already has leaves the row cache untouched.
    if (had == v) return;
    s.flags = v ? (s.flags | f) : (s.flags & ~f);
    if (rowsChange) rowsStale_ = true;
}

void NodeStore::setSelected(PVirtualNode n, bool v) {
    const std::uint32_t s = check(n);
    // The root cannot be selected, and selectedCount_ changes only on a real change of state.
    if (s == 0) return;
    const bool had = (slots_[s].flags & kSelected) != 0;
    if (had == v) return;
    setFlag(n, kSelected, v, false);
    if (v)
        ++selectedCount_;
    else
        --selectedCount_;
}

void NodeStore::rebuildRows() const {
    for (std::uint32_t s : rows_)
        if (slots_[s].gen != 0) const_cast<Slot&>(slots_[s]).row = -1;
    rows_.clear();
    // Pre-order walk that skips hidden nodes and the children of collapsed
    // ones; rows_ of freed or moved nodes were reset above.
    std::uint32_t s = slots_[0].first;
    while (s != kNone) {
        const Slot& n = slots_[s];
        std::uint32_t nextSlot = kNone;
        if (!(n.flags & kHidden)) {
            const_cast<Slot&>(n).row = static_cast<std::int64_t>(rows_.size());
            rows_.push_back(s);
            // The children of a hidden node are skipped as well, since the walk descends only into
            // shown, expanded nodes.
            if ((n.flags & kExpanded) && n.first != kNone) nextSlot = n.first;
        }
        if (nextSlot == kNone) {
            std::uint32_t up = s;
            // The walk climbs until an ancestor has a next sibling; reaching the root ends it.
            while (up != 0 && slots_[up].next == kNone)
                up = slots_[up].parent;
            nextSlot = up == 0 ? kNone : slots_[up].next;
        }
        s = nextSlot;
    }
    rowsStale_ = false;
}

bool NodeStore::isRow(PVirtualNode n) const {
    return rowOf(n) >= 0;
}

std::uint32_t NodeStore::rowCount() const {
    if (rowsStale_) rebuildRows();
    return static_cast<std::uint32_t>(rows_.size());
}

PVirtualNode NodeStore::rowNode(std::int64_t row) const {
    if (rowsStale_) rebuildRows();
    // An out-of-range row yields a null handle.
    if (row < 0 || row >= static_cast<std::int64_t>(rows_.size())) return {};
    return handleOf(rows_[static_cast<std::size_t>(row)]);
}

std::int64_t NodeStore::rowOf(PVirtualNode n) const {
    const std::uint32_t s = check(n);
    // The root is never a row.
    if (s == 0) return -1;
    if (rowsStale_) rebuildRows();
    return slots_[s].row;
}

} // namespace vtree
