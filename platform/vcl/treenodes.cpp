/*
 * Keeps a tree of nodes for a tree view. Each TTreeNode holds its links (owner, parent, index
 * among its siblings, children, absolute index) in a pooled 64-byte slot, and its text, data,
 * image indexes and flags in a separately pooled Cold part. TTreeNodes owns the root list, the
 * nodes made but not yet placed, a node count, and a flat tree-order list that is rebuilt only on
 * demand. Adding, moving, sorting and deleting all go through place and unplace, which keep
 * sibling indexes and the count right and drop the flat order via shapeChanged. The owning
 * TTreeView then hears of it through nodesChanged, nodeAdded or nodeDeleting. The tree is saved
 * and loaded as tab-indented lines.
 */
#include "platform/vcl/treenodes.h"

#include "platform/rtl/widestringlist.h"
#include "platform/vcl/treeview.h"

#include <QCollator>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace vcl {

namespace {

// Both Item methods throw this for an index outside the list.
[[noreturn]] void badIndex(int index) {
    throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// The locale's collation, made once: sorting 100,000 nodes asks it a
// million times.
const QCollator& collator() {
    // A function-local static is built once, even when first reached from several threads; its
    // comparisons ignore case.
    static const QCollator c = [] {
        QCollator k;
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

// Fixed-size slots in blocks of 2 MiB, each on a 2 MiB boundary, handed out
// lowest free slot first: a tree filled in order lies in memory in that order
// whatever was freed before it (a list freed first to last would otherwise
// give its slots back last to first), and every slot starts on a cache line.
// Blocks after the first ask for huge pages, so that a walk over 200,000
// nodes crosses a dozen pages instead of six thousand and keeps its address
// translations cached; a small tree keeps plain pages. The blocks live as
// long as the program (a tree that once held many nodes keeps their room for
// the next one).
class NodePool {
public:
    // The first request fixes the pool's slot size. A request whose rounded size differs goes to
    // the global operator new.
    void* take(std::size_t size) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (size_ == 0) size_ = rounded(size);
        if (rounded(size) != size_) return ::operator new(size);
        // Blocks below hint_ are full, so the search starts there.
        for (; hint_ < blocks_.size(); ++hint_)
            if (void* p = blocks_[hint_].take(size_)) return p;
        // A block is added only when every block is full. The first block gets no huge-page hint,
        // because blocks_ is still empty.
        blocks_.push_back(Block::make(size_, !blocks_.empty()));
        hint_ = blocks_.size() - 1;
        return blocks_.back().take(size_);
    }
    void give(void* p, std::size_t size) noexcept {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A size that does not match the slot size came from operator new, so it goes back to
        // operator delete.
        if (rounded(size) != size_) return ::operator delete(p);
        // Each block starts on a 2 MiB boundary, so masking off the low bits of any slot gives its
        // block's base.
        const auto base = reinterpret_cast<std::uintptr_t>(p) & ~(kBlock - 1);
        for (std::size_t i = 0; i < blocks_.size(); ++i)
            if (reinterpret_cast<std::uintptr_t>(blocks_[i].base) == base) {
                blocks_[i].give(static_cast<std::byte*>(p), size_);
                // The freed slot may lie in a block below the hint, so the hint moves down to it.
                hint_ = std::min(hint_, i);
                return;
            }
    }

private:
    // 2 MiB, the size and alignment of each block.
    static constexpr std::size_t kBlock = std::size_t(2) << 20;

    struct Block {
        std::byte* base = nullptr;
        std::vector<std::uint64_t> used; // a bit a slot
        std::size_t word = 0;            // no free slot below this word

        static Block make(std::size_t slot, bool huge) {
            // Twice the block size is mapped, so a 2 MiB-aligned window surely lies inside it.
            void* raw = ::mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (raw == MAP_FAILED) throw std::bad_alloc();
            auto* r = static_cast<std::byte*>(raw);
            // Rounds up to the next boundary. If raw is 0x40001000, b is 0x40200000; the 0x1FF000
            // bytes in front and the 0x1000 bytes past b + 2 MiB are unmapped.
            auto* b = reinterpret_cast<std::byte*>(
                (reinterpret_cast<std::uintptr_t>(r) + kBlock - 1) & ~(kBlock - 1));
            if (b > r) ::munmap(r, std::size_t(b - r));
            if (b + kBlock < r + 2 * kBlock)
                ::munmap(b + kBlock, std::size_t(r + 2 * kBlock - (b + kBlock)));
            if (huge) ::madvise(b, kBlock, MADV_HUGEPAGE); // a hint: else plain pages
            Block k;
            k.base = b;
            // Slots of 64 bytes give 32768 slots in 512 full words. Slots of 48 give 43690, so in
            // the last word bits 42..63 are marked used and take never hands out room past the
            // block.
            const std::size_t slots = kBlock / slot;
            k.used.assign((slots + 63) / 64, 0);
            if (slots % 64) k.used.back() = ~std::uint64_t(0) << (slots % 64);
            return k;
        }
        void* take(std::size_t slot) {
            // word moves up only past full words; give moves it back down when a lower slot is
            // freed.
            for (; word < used.size(); ++word)
                if (const std::uint64_t w = used[word]; ~w) {
                    // The count of trailing ones is the lowest zero bit: w = 0b0111 gives bit 3.
                    const int bit = std::countr_one(w);
                    used[word] = w | (std::uint64_t(1) << bit);
                    return base + (word * 64 + std::size_t(bit)) * slot;
                }
            return nullptr;
        }
        void give(std::byte* p, std::size_t slot) noexcept {
            // The slot number comes from the offset in the block, and then its word and bit.
            const std::size_t i = std::size_t(p - base) / slot;
            used[i / 64] &= ~(std::uint64_t(1) << (i % 64));
            word = std::min(word, i / 64);
        }
    };

    // Rounds up to a multiple of alignof(std::max_align_t), so every slot keeps that alignment.
    static std::size_t rounded(std::size_t size) {
        constexpr std::size_t a = alignof(std::max_align_t);
        return (size + a - 1) & ~(a - 1);
    }
    std::mutex mutex_;
    std::vector<Block> blocks_;
    std::size_t hint_ = 0; // no block below this one has a free slot
    std::size_t size_ = 0;
};

// One pool for the nodes and one for what a walk does not read, so that
// the nodes of a tree filled in order lie side by side.
NodePool& nodePool() {
    static NodePool* pool = new NodePool; // never destroyed: nodes may outlive statics
    return *pool;
}
// Holds the Cold parts, so the data a walk does not touch stays out of the nodes' blocks.
NodePool& coldPool() {
    static NodePool* pool = new NodePool;
    return *pool;
}

// Counts the node and all its descendants, recursively; place and unplace use it to keep count_.
int branchSize(const TTreeNode* node) {
    int n = 1;
    for (const TTreeNode* c : node->children())
        n += branchSize(c);
    return n;
}

} // namespace

// --- TTreeNode ------------------------------------------------------------------------------

void* TTreeNode::operator new(std::size_t size) {
    return nodePool().take(size);
}

// The sized delete passes the size back, so the pool can tell its own slots from operator new's.
void TTreeNode::operator delete(void* p, std::size_t size) noexcept {
    nodePool().give(p, size);
}

static_assert(sizeof(TTreeNode) <= 64, "a node is meant to fit one cache line");

const std::vector<TTreeNode*> TTreeNode::kNoChildren;

void* TTreeNode::Cold::operator new(std::size_t size) {
    return coldPool().take(size);
}

void TTreeNode::Cold::operator delete(void* p, std::size_t size) noexcept {
    coldPool().give(p, size);
}

// A new node waits in unplaced_ until place takes it, so the list's destructor can free nodes that
// were never placed.
TTreeNode::TTreeNode(TTreeNodes* owner) : owner_(owner), cold_(std::make_unique<Cold>()) {
    if (owner_) owner_->unplaced_.push_back(this);
}

// Nodes the list deletes itself have owner_ cleared first, so only a direct delete of a placed
// node takes this path.
TTreeNode::~TTreeNode() {
    // Plain delete of a node (the list's own deletion unplaces it first).
    if (owner_ && placed()) {
        owner_->deleteNode(this);
        if (TTreeView* tv = owner_->Owner()) tv->nodesChanged();
    }
    if (owner_) {
        auto& u = owner_->unplaced_;
        // Only a node that was never placed is still in the list; for others this erases nothing.
        u.erase(std::remove(u.begin(), u.end(), this), u.end());
    }
}

TTreeView* TTreeNode::TreeView() const noexcept {
    return owner_ ? owner_->Owner() : nullptr;
}

void TTreeNode::SetText(const QString& s) {
    if (s == cold_->text_) return;
    cold_->text_ = s;
    // -1 marks the measured width as stale.
    cold_->textWidth_ = -1;
    TTreeView* tv = TreeView();
    // When the view sorts by text, the node's siblings are sorted again at once, unless a
    // BeginUpdate is still open.
    if (tv && placed() &&
        (tv->SortType() == TSortType::stText || tv->SortType() == TSortType::stBoth) &&
        owner_->updateCount_ == 0)
        owner_->sortLevel(parent_, false);
    changed(false);
}

int TTreeNode::Level() const noexcept {
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_)
        ++level;
    return level;
}

int TTreeNode::AbsoluteIndex() const {
    if (!placed() || !owner_) return -1;
    return owner_->absoluteIndexOf(this);
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) badIndex(index);
    return children()[index];
}

// Copies value's properties onto the existing child; the child itself stays in place.
void TTreeNode::SetItem(int index, TTreeNode* value) {
    Item(index)->Assign(value);
}

TTreeNode* TTreeNode::GetFirstChild() const noexcept {
    return children().empty() ? nullptr : children().front();
}
TTreeNode* TTreeNode::GetLastChild() const noexcept {
    return children().empty() ? nullptr : children().back();
}

TTreeNode* TTreeNode::GetNextSibling() const noexcept {
    if (!placed()) return nullptr; // a placed node always has its list
    // A node's siblings are its parent's children, or the roots when it has no parent.
    const auto& list = parent_ ? parent_->children() : owner_->roots_;
    return index_ + 1 < static_cast<int>(list.size()) ? list[index_ + 1] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const noexcept {
    if (!placed() || !owner_ || index_ <= 0) return nullptr;
    const auto& list = parent_ ? parent_->children() : owner_->roots_;
    return list[index_ - 1];
}

// Pre-order: the first child, else the next sibling of this node or of its nearest ancestor that
// has one.
TTreeNode* TTreeNode::GetNext() const noexcept {
    TTreeNode* next = nullptr;
    if (children_ && !children_->empty()) {
        next = children_->front();
    } else if (placed()) {
        // The next sibling of this node or of the nearest parent that has one.
        for (const TTreeNode* n = this; n; n = n->parent_) {
            const auto& list = n->parent_ ? n->parent_->children() : owner_->roots_;
            if (n->index_ + 1 < static_cast<int>(list.size())) {
                next = list[n->index_ + 1];
                break;
            }
        }
    }
    // A walk in tree order that reads AbsoluteIndex asks for the node after
    // the one it last read: note it, so that its index follows without
    // finding the next node a second time.
    if (owner_ && owner_->cursor_ == this) owner_->cursorNext_ = next;
    return next;
}

TTreeNode* TTreeNode::GetPrev() const noexcept {
    // The node before in pre-order is the last, deepest descendant of the previous sibling, or the
    // parent when there is none.
    TTreeNode* p = GetPrevSibling();
    if (!p) return parent_;
    while (!p->children().empty())
        p = p->children().back();
    return p;
}

TTreeNode* TTreeNode::GetNextChild(TTreeNode* value) const noexcept {
    return value && value->parent_ == this ? value->GetNextSibling() : nullptr;
}
TTreeNode* TTreeNode::GetPrevChild(TTreeNode* value) const noexcept {
    return value && value->parent_ == this ? value->GetPrevSibling() : nullptr;
}

TTreeNode* TTreeNode::GetNextVisible() const noexcept {
    // Goes into the children only of an expanded node.
    if (cold_->expanded_ && !children().empty()) return children().front();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

// Like GetPrev, but it does not go into collapsed branches.
TTreeNode* TTreeNode::GetPrevVisible() const noexcept {
    TTreeNode* p = GetPrevSibling();
    if (!p) return parent_;
    while (p->cold_->expanded_ && !p->children().empty())
        p = p->children().back();
    return p;
}

bool TTreeNode::HasAsParent(const TTreeNode* value) const noexcept {
    if (!value) return false;
    for (const TTreeNode* p = parent_; p; p = p->parent_)
        if (p == value) return true;
    return false;
}

int TTreeNode::IndexOf(const TTreeNode* value) const noexcept {
    return value && value->parent_ == this ? value->index_ : -1;
}

bool TTreeNode::IsVisible() const noexcept {
    for (const TTreeNode* p = parent_; p; p = p->parent_)
        if (!p->cold_->expanded_) return false;
    // Every ancestor must be expanded; a placed root is always visible.
    return placed();
}

void TTreeNode::SetExpanded(bool v) {
    if (v == cold_->expanded_) return;
    TTreeView* tv = TreeView();
    // Expanding a node without children does nothing; collapsing is always allowed.
    if (v && !HasChildren()) return;
    // The handlers may free the node (or the view with it).
    const rtl::TWeak<TTreeNode> self(this);
    // The view's handler can veto the change.
    if (tv && !tv->canExpand(this, v)) return;
    if (!self.get()) rtl::raiseObjectFreed();
    cold_->expanded_ = v;
    changed(false); // the rows shown change, the order of the nodes does not
    if (tv) tv->expanded(this, v);
    if (!self.get()) rtl::raiseObjectFreed();
}

void TTreeNode::Expand(bool recurse) {
    SetExpanded(true);
    // Iterates over a copy, because handlers may add or remove children while it runs.
    if (recurse)
        for (TTreeNode* c : std::vector<TTreeNode*>(children()))
            c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    SetExpanded(false);
    if (recurse)
        for (TTreeNode* c : std::vector<TTreeNode*>(children()))
            c->Collapse(true);
}

void TTreeNode::MakeVisible() {
    // Expands the ancestors only, not the node itself.
    for (TTreeNode* p = parent_; p; p = p->parent_)
        p->SetExpanded(true);
}

bool TTreeNode::Selected() const {
    TTreeView* tv = TreeView();
    return tv && tv->isSelected(this);
}

void TTreeNode::SetSelected(bool v) {
    TTreeView* tv = TreeView();
    if (!tv) return;
    if (v)
        tv->Select(this, {});
    else
        tv->Deselect(this);
}

bool TTreeNode::Focused() const {
    TTreeView* tv = TreeView();
    return tv && tv->Selected() == this;
}

void TTreeNode::SetFocused(bool v) {
    // Unfocusing does nothing; focusing selects the node.
    if (v) SetSelected(true);
}

void TTreeNode::SetCut(bool v) {
    cold_->cut_ = v;
    changed(false);
}

bool TTreeNode::DropTarget() const {
    TTreeView* tv = TreeView();
    return tv && tv->DropTarget() == this;
}

void TTreeNode::SetDropTarget(bool v) {
    TTreeView* tv = TreeView();
    if (!tv) return;
    if (v)
        tv->SetDropTarget(this);
    else if (tv->DropTarget() == this)
        tv->SetDropTarget(nullptr);
}

void TTreeNode::SetImageIndex(int v) {
    cold_->imageIndex_ = v;
    changed(false);
}
void TTreeNode::SetSelectedIndex(int v) {
    cold_->selectedIndex_ = v;
    changed(false);
}
void TTreeNode::SetStateIndex(int v) {
    cold_->stateIndex_ = v;
    changed(false);
}
void TTreeNode::SetOverlayIndex(int v) {
    cold_->overlayIndex_ = v;
    changed(false);
}

void TTreeNode::Delete() {
    if (owner_)
        owner_->Delete(this);
    else
        delete this;
}

void TTreeNode::DeleteChildren() {
    if (!owner_) return;
    // Deletes from the back, so no remaining child's index has to change.
    while (!children().empty())
        owner_->Delete(children().back());
    cold_->hasChildren_ = false;
}

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode) {
    if (!owner_ || destination == this) return;
    if (destination && destination->owner_ != owner_)
        throw ETreeViewError(QStringLiteral("Cannot move a node to another tree"));
    // Moving into its own branch would make the node its own ancestor.
    if (destination && destination->HasAsParent(this))
        throw ETreeViewError(QStringLiteral("Cannot move a node into its own branch"));
    // Taken out first, so the sibling sizes and destination->index_ below already leave it out.
    // When a node at index 1 is inserted before its sibling at index 3, that sibling is at index 2
    // after the removal, and the node lands just before it.
    owner_->unplace(this);
    TTreeNode* parent = nullptr;
    int index = 0;
    using M = TNodeAttachMode;
    // Without a destination the node goes to the end of the roots, whatever the mode.
    switch (destination ? mode : M::naAdd) {
    case M::naAdd:
        parent = destination ? destination->parent_ : nullptr;
        index = static_cast<int>(owner_->siblingsOf(parent).size());
        break;
    case M::naAddFirst:
        parent = destination->parent_;
        break;
    case M::naAddChild:
        parent = destination;
        index = destination->Count();
        break;
    case M::naAddChildFirst:
        parent = destination;
        break;
    case M::naInsert:
        parent = destination->parent_;
        index = destination->index_;
        break;
    }
    owner_->place(this, parent, index);
    if (TTreeView* tv = TreeView()) tv->nodesChanged();
}

bool TTreeNode::AlphaSort(bool recurse) {
    if (!owner_) return false;
    // Sorts this node's children, with their branches if recurse is set.
    owner_->sortLevel(this, recurse);
    return true;
}

bool TTreeNode::EditText() {
    TTreeView* tv = TreeView();
    return tv && tv->editNode(this);
}

void TTreeNode::EndEdit(bool cancel) {
    TTreeView* tv = TreeView();
    if (tv && tv->IsEditing()) tv->endEdit(cancel);
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
    TTreeView* tv = TreeView();
    return tv ? tv->nodeRect(this, textOnly) : TRect{};
}

rtl::Handle TTreeNode::GetHandle() const {
    TTreeView* tv = TreeView();
    return tv ? tv->Handle() : rtl::kNoHandle;
}

// Copies the text, data, image indexes and HasChildren flag. Children, expansion, cut state and
// position stay as they are.
void TTreeNode::Assign(rtl::TPersistent* source) {
    auto* n = dynamic_cast<TTreeNode*>(source);
    if (!n) return rtl::TPersistent::Assign(source);
    cold_->text_ = n->cold_->text_;
    cold_->textWidth_ = -1;
    cold_->data_ = n->cold_->data_;
    cold_->imageIndex_ = n->cold_->imageIndex_;
    cold_->selectedIndex_ = n->cold_->selectedIndex_;
    cold_->stateIndex_ = n->cold_->stateIndex_;
    cold_->overlayIndex_ = n->cold_->overlayIndex_;
    cold_->hasChildren_ = n->cold_->hasChildren_;
    changed(false);
}

void TTreeNode::changed(bool shape) {
    // Only a placed node in a list is reported; shape = true also drops the cached tree order.
    if (!owner_ || !placed()) return;
    if (shape) owner_->shapeChanged();
    if (TTreeView* tv = TreeView()) tv->nodesChanged();
}

// --- TTreeNodes -----------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TTreeView* owner) : owner_(owner) {}

TTreeNodes::~TTreeNodes() {
    // clearing_ keeps deleteNode from calling nodeDeleting while the list is torn down.
    clearing_ = true;
    for (TTreeNode* n : std::vector<TTreeNode*>(unplaced_)) {
        n->owner_ = nullptr;
        delete n;
    }
    unplaced_.clear();
    // owner_ and index_ are cleared on every placed node before any is deleted, so no destructor
    // reaches back into this list while its neighbours are being freed.
    std::vector<TTreeNode*> all(ordered().begin(), ordered().end());
    for (TTreeNode* n : all) {
        n->owner_ = nullptr;
        n->index_ = -1;
    }
    for (TTreeNode* n : all)
        delete n;
}

TTreeNode* TTreeNodes::Item(int index) const {
    // Looks a node up by its absolute index, building the tree order first if it is stale.
    auto all = ordered();
    if (index < 0 || index >= static_cast<int>(all.size())) badIndex(index);
    return all[index];
}

TTreeNode* TTreeNodes::GetFirstNode() const noexcept {
    return roots_.empty() ? nullptr : roots_.front();
}

rtl::Handle TTreeNodes::Handle() const {
    return Owner() ? Owner()->Handle() : rtl::kNoHandle;
}

std::span<TTreeNode* const> TTreeNodes::ordered() const {
    if (!orderValid_) {
        ordered_.clear();
        ordered_.reserve(count_);
        // The walk writes each node's absolute_ as it goes, so absoluteIndexOf can read it
        // directly while the order is valid.
        for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) {
            n->absolute_ = static_cast<int>(ordered_.size());
            ordered_.push_back(n);
        }
        orderValid_ = true;
    }
    return ordered_;
}

// Sets each node's index_ from position from onward; earlier positions did not move.
void TTreeNodes::renumber(std::vector<TTreeNode*>& list, int from) {
    for (int i = from; i < static_cast<int>(list.size()); ++i)
        list[i]->index_ = i;
}

void TTreeNodes::shapeChanged() {
    orderValid_ = false;
    cursor_ = nullptr;
    cursorNext_ = nullptr;
}

// A walk reads index 0 from the first root, which becomes cursor_. GetNext on the cursor notes its
// result in cursorNext_, so the next query gives index 1 without a rebuild. Any other node builds
// the full order.
int TTreeNodes::absoluteIndexOf(const TTreeNode* node) const {
    if (orderValid_) return node->absolute_;
    // A walk in tree order (GetFirstNode, then GetNext) is answered from the
    // node before, without building the index first.
    if (node == cursor_) return cursorIndex_;
    // When GetNext was not called on the cursor, asking for it here still finds a node that
    // follows in order.
    if (cursor_ && (node == cursorNext_ || cursor_->GetNext() == node)) {
        ++cursorIndex_;
        cursor_ = node;
        cursorNext_ = nullptr;
        return cursorIndex_;
    }
    if (!cursor_ && node == GetFirstNode()) {
        cursorIndex_ = 0;
        cursor_ = node;
        cursorNext_ = nullptr;
        return cursorIndex_;
    }
    (void)ordered();
    return node->absolute_;
}

void TTreeNodes::place(TTreeNode* node, TTreeNode* parent, int index) {
    auto& list = siblingsOf(parent);
    // An index out of range is clamped, so a large index appends.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, node);
    // Read before renumber sets the node's index.
    const bool wasPlaced = node->placed();
    renumber(list, index);
    node->parent_ = parent;
    if (!wasPlaced) {
        auto& u = unplaced_;
        // AddNode places the node it has just made, which is then last in unplaced_, so that case
        // needs no search.
        if (!u.empty() && u.back() == node)
            u.pop_back();
        else
            u.erase(std::remove(u.begin(), u.end(), node), u.end());
    }
    // A moved node brings its branch along.
    count_ += branchSize(node);
    shapeChanged();
}

void TTreeNodes::unplace(TTreeNode* node) {
    if (!node->placed()) return;
    // The branch is counted before the node leaves its list.
    const int branch = branchSize(node);
    auto& list = siblingsOf(node->parent_);
    list.erase(list.begin() + node->index_);
    // Siblings after the removed node move down by one.
    renumber(list, node->index_);
    node->parent_ = nullptr;
    node->index_ = -1;
    count_ -= branch;
    shapeChanged();
}

int TTreeNodes::sortedIndex(TTreeNode* parent, const QString& text) const {
    const auto& list = parent ? parent->children() : roots_;
    const auto it =
        std::upper_bound(list.begin(), list.end(), text, [](const QString& t, const TTreeNode* n) {
            return collator().compare(t, n->cold_->text_) < 0;
        });
    return static_cast<int>(it - list.begin());
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* node, TTreeNode* relative, const QString& s,
                               std::int32_t data, TNodeAttachMode method) {
    if (relative && relative->owner_ != this)
        throw ETreeViewError(QStringLiteral("Cannot add a node relative to another tree"));
    // A node passed in must belong to this list and not be placed yet.
    if (node && (node->owner_ != this || node->placed()))
        throw ETreeViewError(QStringLiteral("The node is already in a tree"));
    if (!node) node = new TTreeNode(this);
    node->cold_->text_ = s;
    node->cold_->data_ = data;
    TTreeNode* parent = nullptr;
    int index = 0;
    using M = TNodeAttachMode;
    switch (method) {
    case M::naAdd:
        parent = relative ? relative->parent_ : nullptr;
        // naAdd and naAddChild without a relative both append to the roots.
        index = static_cast<int>(siblingsOf(parent).size());
        break;
    case M::naAddFirst:
        parent = relative ? relative->parent_ : nullptr;
        break;
    case M::naAddChild:
        parent = relative;
        index = static_cast<int>(siblingsOf(parent).size());
        break;
    case M::naAddChildFirst:
        parent = relative;
        break;
    case M::naInsert:
        parent = relative ? relative->parent_ : nullptr;
        // naInsert without a relative appends to the roots.
        index = relative ? relative->index_ : static_cast<int>(roots_.size());
        break;
    }
    // When the view sorts by text, the sorted position within the chosen parent replaces the index
    // worked out above.
    if (TTreeView* tv = Owner();
        tv && (tv->SortType() == TSortType::stText || tv->SortType() == TSortType::stBoth))
        index = sortedIndex(parent, s);
    place(node, parent, index);
    // The view hears of the node only once it is placed, with its parent and index set.
    if (TTreeView* tv = Owner()) tv->nodeAdded(node);
    return node;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const QString& s, std::int32_t data) {
    return AddNode(nullptr, sibling, s, data, TNodeAttachMode::naAdd);
}
TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* sibling, const QString& s, std::int32_t data) {
    return AddNode(nullptr, sibling, s, data, TNodeAttachMode::naAddFirst);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const QString& s, std::int32_t data) {
    return AddNode(nullptr, parent, s, data, TNodeAttachMode::naAddChild);
}
TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* parent, const QString& s, std::int32_t data) {
    return AddNode(nullptr, parent, s, data, TNodeAttachMode::naAddChildFirst);
}
TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const QString& s, std::int32_t data) {
    return AddNode(nullptr, sibling, s, data, TNodeAttachMode::naInsert);
}

void TTreeNodes::deleteNode(TTreeNode* node) {
    // Children first, each told to OnDeletion before it goes.
    node->cold_->deleting_ = true;
    while (!node->children().empty()) {
        // The last child goes first, so no remaining sibling needs renumbering. Its owner_ is
        // cleared before the delete, so its destructor does not walk the list again.
        TTreeNode* c = node->children().back();
        deleteNode(c);
        c->owner_ = nullptr;
        delete c;
    }
    // The view hears of the node after its children are gone but while it is still in the tree.
    if (Owner() && !clearing_) Owner()->nodeDeleting(node);
    unplace(node);
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (!node || node->owner_ != this) return;
    // A node never placed has no branch; its destructor takes it out of unplaced_.
    if (!node->placed()) {
        delete node;
        return;
    }
    deleteNode(node);
    node->owner_ = nullptr;
    delete node;
    if (TTreeView* tv = Owner()) tv->nodesChanged();
}

void TTreeNodes::Clear() {
    BeginUpdate();
    // Deletes the roots from the last, so the remaining roots keep their indexes.
    while (!roots_.empty())
        Delete(roots_.back());
    EndUpdate();
}

void TTreeNodes::BeginUpdate() {
    ++updateCount_;
}

void TTreeNodes::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored; the view hears once, when the
    // outermost update ends.
    if (updateCount_ > 0 && --updateCount_ == 0 && Owner()) Owner()->nodesChanged();
}

void TTreeNodes::sortLevel(TTreeNode* parent, bool recurse) {
    auto& list = siblingsOf(parent);
    // A view with OnCompare sorts by that handler; otherwise the collator compares the texts. Both
    // sorts are stable, so equal nodes keep their order.
    if (Owner() && Owner()->OnCompare()) {
        std::stable_sort(list.begin(), list.end(), [this](TTreeNode* a, TTreeNode* b) {
            TTreeView* tv = Owner();
            // If the view is gone, every pair compares as not less, and the stable sort leaves the
            // order unchanged.
            return tv && tv->compareNodes(a, b) < 0;
        });
    } else if (list.size() > 1) {
        // The texts sorted beside their nodes, side by side in one array, so
        // that the n log n comparisons do not each reach into two nodes.
        const QCollator& k = collator();
        std::vector<std::pair<QString, TTreeNode*>> keyed;
        keyed.reserve(list.size());
        for (TTreeNode* n : list)
            keyed.emplace_back(n->cold_->text_, n);
        std::stable_sort(keyed.begin(), keyed.end(), [&k](const auto& a, const auto& b) {
            return k.compare(a.first, b.first) < 0;
        });
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i] = keyed[i].second;
    }
    // Sorting moved the nodes, so every sibling index is set again, and the tree order drops.
    renumber(list, 0);
    if (recurse)
        for (TTreeNode* c : list)
            if (!c->children().empty()) sortLevel(c, true);
    shapeChanged();
    if (TTreeView* tv = Owner()) tv->nodesChanged();
}

bool TTreeNodes::AlphaSort(bool recurse) {
    sortLevel(nullptr, recurse);
    return true;
}

void TTreeNodes::Assign(rtl::TPersistent* source) {
    auto* other = dynamic_cast<TTreeNodes*>(source);
    if (!other) return rtl::TPersistent::Assign(source);
    if (other == this) return;
    // Structure and texts are copied through lines; data is then matched up by position in tree
    // order.
    const QStringList lines = other->toLines();
    std::vector<std::int32_t> data;
    for (TTreeNode* n : other->ordered())
        data.push_back(n->cold_->data_);
    fromLines(lines);
    int i = 0;
    for (TTreeNode* n : ordered())
        n->cold_->data_ = data[i++];
}

QStringList TTreeNodes::toLines() const {
    QStringList lines;
    lines.reserve(count_);
    for (TTreeNode* n : ordered())
        lines.push_back(QString(n->Level(), QLatin1Char('\t')) + n->cold_->text_);
    return lines;
}

void TTreeNodes::fromLines(const QStringList& lines) {
    // Read every line first: a bad one leaves the tree as it was.
    struct Line {
        int level;
        QString text;
    };
    std::vector<Line> parsed;
    parsed.reserve(lines.size());
    int previous = -1;
    for (const QString& line : lines) {
        int level = 0;
        // Each leading tab or space counts as one level: two tabs then "x" is level 2 with text
        // "x".
        while (level < line.size() &&
               (line[level] == QLatin1Char('\t') || line[level] == QLatin1Char(' ')))
            ++level;
        // Only a line with no characters at all is skipped. A line of nothing but tabs or spaces
        // becomes a node with empty text.
        if (level == line.size() && level == 0) continue; // an empty line
        QString text = line.mid(level);
        // The first line must be level 0, and each line may be at most one level deeper than the
        // one before, so levels 0, 2 throw.
        if (level > previous + 1)
            throw ETreeViewError(
                QStringLiteral("Invalid level (%1) for item \"%2\"").arg(level).arg(text));
        parsed.push_back({level, std::move(text)});
        previous = level;
    }
    BeginUpdate();
    try {
        Clear();
        std::vector<TTreeNode*> path;
        for (const Line& l : parsed) {
            // path holds the last node seen at each level; cutting it to l.level drops deeper
            // ones. For levels 0, 1, 1, 0 both level-1 nodes go under the first root.
            path.resize(l.level);
            TTreeNode* parent = l.level > 0 ? path[l.level - 1] : nullptr;
            path.push_back(AddChild(parent, l.text));
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TTreeNodes::SaveToStream(rtl::TStream* stream) const {
    rtl::TWideStringList list;
    for (const QString& l : toLines())
        list.Add(l);
    list.SaveToStream(stream);
}

void TTreeNodes::SaveToFile(const QString& fileName) const {
    rtl::TWideStringList list;
    for (const QString& l : toLines())
        list.Add(l);
    list.SaveToFile(fileName);
}

namespace {
QStringList linesOf(const rtl::TWideStringList& list) {
    QStringList lines;
    lines.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list.Get(i));
    return lines;
}
} // namespace

// A malformed line makes fromLines throw before Clear runs, so the tree keeps its nodes.
void TTreeNodes::LoadFromStream(rtl::TStream* stream) {
    rtl::TWideStringList list;
    list.LoadFromStream(stream);
    fromLines(linesOf(list));
}

void TTreeNodes::LoadFromFile(const QString& fileName) {
    rtl::TWideStringList list;
    list.LoadFromFile(fileName);
    fromLines(linesOf(list));
}

} // namespace vcl
