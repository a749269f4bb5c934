/*
 * Keeps each block as a Block owned through the process-wide handle table. Allocation creates the
 * block and registers it. Every other call looks the handle up with kind Memory before touching
 * the block. GlobalFree removes the table entry before deleting the block. The lock count only
 * counts: it does not hold off GlobalFree.
 */
#include "platform/win/globalmemory.h"

#include <atomic>

namespace win {

namespace {

struct Block {
    QByteArray bytes;
    std::atomic<int> locks{0};
};

Block* blockOf(rtl::Handle h) {
    // Looking up with kind Memory makes a handle of another kind give null.
    return static_cast<Block*>(rtl::HandleTable::global().lookup(h, rtl::HandleKind::Memory));
}

rtl::Handle issue(Block* block) {
    const rtl::Handle h = rtl::HandleTable::global().add(rtl::HandleKind::Memory, block);
    // When the table refuses the block, the block is deleted and the empty handle is passed back.
    if (!h) delete block;
    return h;
}

} // namespace

rtl::Handle GlobalAlloc(std::uint32_t flags, std::size_t size) {
    (void)flags;
    if (size > kGlobalMaxSize) return rtl::kNoHandle;
    auto* block = new Block;
    // The flags are ignored; every block is filled with zero bytes.
    block->bytes = QByteArray(static_cast<qsizetype>(size), '\0');
    return issue(block);
}

rtl::Handle GlobalAllocBytes(const QByteArray& bytes) {
    if (static_cast<std::size_t>(bytes.size()) > kGlobalMaxSize) return rtl::kNoHandle;
    auto* block = new Block;
    block->bytes = bytes;
    return issue(block);
}

void* GlobalLock(rtl::Handle h) {
    Block* block = blockOf(h);
    if (!block) return nullptr;
    ++block->locks;
    return block->bytes.data();
}

bool GlobalUnlock(rtl::Handle h) {
    Block* block = blockOf(h);
    if (!block) return false;
    int locks = block->locks.load();
    // The count is lowered only while above zero, so extra unlocks stop at zero. From 2 it drops
    // to 1 and returns true; from 1 it drops to 0 and returns false; at 0 it stays 0 and returns
    // false.
    while (locks > 0 && !block->locks.compare_exchange_weak(locks, locks - 1)) {
    }
    return locks > 1;
}

std::size_t GlobalSize(rtl::Handle h) {
    Block* block = blockOf(h);
    return block ? static_cast<std::size_t>(block->bytes.size()) : 0;
}

rtl::Handle GlobalFree(rtl::Handle h) {
    Block* block = blockOf(h);
    // The block is deleted only when this call's removal succeeds, so when two frees race, one
    // deletes and the other gets its handle back.
    if (!block ||
        rtl::HandleTable::global().remove(h, rtl::HandleKind::Memory) != rtl::HandleStatus::Ok)
        return h;
    delete block;
    return rtl::kNoHandle;
}

QByteArray GlobalBytes(rtl::Handle h) {
    Block* block = blockOf(h);
    return block ? block->bytes : QByteArray();
}

} // namespace win
