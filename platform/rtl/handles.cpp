/*
 * Implements the handle table. add takes a slot from the free queue when more than kQuarantine
 * wait or when every index is used, otherwise a fresh index; it then bumps the slot's generation
 * and stores target, then tag. Every lookup goes through checkAny, which decodes the handle,
 * compares it with the slot's tag and re-reads the tag after the target; check, flags and the
 * removal paths build on it. Releasing, under mutex_, keeps kind and generation in a dead tag and
 * queues the slot at the tail.
 */
#include "platform/rtl/handles.h"

namespace rtl {

namespace {
// The low 16 tag bits hold the flags; checkAny ignores them when comparing its two tag reads, and
// setFlags rewrites only them.
constexpr std::uint32_t kFlagMask = 0xFFFF;
// 1023 for 10 generation bits, also the modulus that keeps generations in 1..1023.
constexpr std::uint32_t kGenMask = (1u << HandleTable::kGenerationBits) - 1;
} // namespace

const char* handleStatusText(HandleStatus s) noexcept {
    switch (s) {
    case HandleStatus::Ok:
        return "ok";
    case HandleStatus::Null:
        return "nil handle";
    case HandleStatus::Forged:
        return "invalid handle";
    case HandleStatus::Stale:
        return "handle of a freed object";
    case HandleStatus::WrongKind:
        return "handle of another kind";
    case HandleStatus::Refused:
        return "the object belongs to the program";
    }
    return "invalid handle";
}

HandleTable::HandleTable() {
    for (auto& c : chunks_)
        c.store(nullptr, std::memory_order_relaxed);
}

HandleTable::~HandleTable() {
    for (auto& c : chunks_)
        delete[] c.load(std::memory_order_relaxed);
}

HandleTable& HandleTable::global() {
    // Never destroyed: objects freed by static destructors at exit still
    // release their handles into it.
    static HandleTable* table = new HandleTable;
    return *table;
}

const HandleTable::Slot* HandleTable::slotOf(std::uint32_t index) const noexcept {
    // Index bits 10 and up pick the chunk, the low 10 bits the slot in it; a chunk not yet
    // allocated answers nullptr, which checkAny reports as Forged.
    const std::uint32_t chunk = index >> kChunkBits;
    if (chunk >= kChunkCount) return nullptr;
    const Slot* c = chunks_[chunk].load(std::memory_order_acquire);
    return c ? &c[index & (kChunkSize - 1)] : nullptr;
}

Handle HandleTable::add(HandleKind kind, void* target, std::uint32_t flags) {
    if (!target || kind == HandleKind::Invalid) return kNoHandle;
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint32_t index;
    // With 1025 slots queued the head is reused, with 1024 a fresh index is taken while any
    // remain; once all indexes are out, any queued slot is taken.
    if (freeCount_ > kQuarantine || (freeHead_ != 0 && nextUnused_ > kMaxSlots)) {
        index = freeHead_;
        Slot* s = slotOf(index);
        freeHead_ = s->nextFree;
        if (freeHead_ == 0) freeTail_ = 0;
        s->nextFree = 0;
        --freeCount_;
    } else {
        if (nextUnused_ > kMaxSlots) return kNoHandle;
        index = nextUnused_++;
        const std::uint32_t chunk = index >> kChunkBits;
        // Created under mutex_ and published with release, pairing with the acquire in slotOf, so
        // a lock-free reader that sees the pointer sees constructed slots.
        if (!chunks_[chunk].load(std::memory_order_relaxed))
            chunks_[chunk].store(new Slot[kChunkSize], std::memory_order_release);
    }
    Slot* s = slotOf(index);
    // A slot last issued 1023 wraps to 1 (1023 % 1023 + 1).
    std::uint32_t gen = (s->generation % kGenMask) + 1; // 1..1023, never 0
    s->generation = static_cast<std::uint16_t>(gen);
    // The target is stored before the live tag, so a reader that sees the new tag finds the new
    // target.
    s->target.store(target);
    s->tag.store(makeTag(kind, gen, flags));
    live_.fetch_add(1, std::memory_order_relaxed);
    return compose(kind, index, gen);
}

HandleStatus HandleTable::checkAny(Handle h, HandleKind* kind, void** target) const noexcept {
    if (h == kNoHandle) return HandleStatus::Null;
    const std::uint32_t index = indexOf(h);
    const std::uint32_t gen = generationOf(h);
    const HandleKind hk = kindOf(h);
    // Index 0, generation 0 and kind 0 are never issued, so any of them marks an invented number.
    if (index == 0 || gen == 0 || hk == HandleKind::Invalid) return HandleStatus::Forged;
    const Slot* s = slotOf(index);
    if (!s) return HandleStatus::Forged;
    const std::uint32_t t1 = s->tag.load();
    if (t1 == 0) return HandleStatus::Forged; // slot never issued
    const auto tagKind = static_cast<HandleKind>((t1 >> 27) & 0xF);
    const std::uint32_t tagGen = (t1 >> 16) & kGenMask;
    // Generation is checked before kind, so a released or reused slot answers Stale whatever the
    // handle's kind bits.
    if (tagGen != gen || !(t1 & kLive)) return HandleStatus::Stale;
    if (tagKind != hk) return HandleStatus::Forged; // kind bits do not match what was issued
    void* p = s->target.load();
    const std::uint32_t t2 = s->tag.load();
    // Flags may change under us; anything else means a release raced the lookup.
    if ((t1 & ~kFlagMask) != (t2 & ~kFlagMask) || !p) return HandleStatus::Stale;
    if (kind) *kind = hk;
    if (target) *target = p;
    return HandleStatus::Ok;
}

HandleStatus HandleTable::check(Handle h, HandleKind kind, void** target) const noexcept {
    HandleKind actual = HandleKind::Invalid;
    void* p = nullptr;
    const HandleStatus st = checkAny(h, &actual, &p);
    if (st != HandleStatus::Ok) return st;
    // A live handle of another kind is WrongKind, unlike the Forged checkAny gives when a handle's
    // kind bits disagree with its own slot.
    if (actual != kind) return HandleStatus::WrongKind;
    if (target) *target = p;
    return HandleStatus::Ok;
}

HandleStatus HandleTable::removeLocked(Handle h, HandleKind kind, bool forScript) {
    HandleKind actual = HandleKind::Invalid;
    // The caller holds mutex_, so the slot cannot be released or reused between this check and the
    // stores below.
    const HandleStatus st = checkAny(h, &actual, nullptr);
    if (st != HandleStatus::Ok) return st;
    if (actual != kind) return HandleStatus::WrongKind;
    const std::uint32_t index = indexOf(h);
    Slot* s = slotOf(index);
    const std::uint32_t tag = s->tag.load();
    if (forScript && (tag & kProgramOwned)) return HandleStatus::Refused;
    // Dead tag keeps kind and generation (so later lookups say "stale"), drops live and flags.
    s->tag.store(tag & ~(kLive | kFlagMask));
    s->target.store(nullptr);
    // Appending at the tail gives first-in first-out reuse, which is what makes the quarantine
    // hold.
    if (freeTail_ != 0)
        slotOf(freeTail_)->nextFree = index;
    else
        freeHead_ = index;
    freeTail_ = index;
    ++freeCount_;
    live_.fetch_sub(1, std::memory_order_relaxed);
    return HandleStatus::Ok;
}

HandleStatus HandleTable::remove(Handle h, HandleKind kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    return removeLocked(h, kind, false);
}

HandleStatus HandleTable::removeForScript(Handle h, HandleKind kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    return removeLocked(h, kind, true);
}

HandleStatus HandleTable::setFlags(Handle h, std::uint32_t set, std::uint32_t clear) {
    std::lock_guard<std::mutex> lock(mutex_);
    HandleKind kind = HandleKind::Invalid;
    const HandleStatus st = checkAny(h, &kind, nullptr);
    if (st != HandleStatus::Ok) return st;
    Slot* s = slotOf(indexOf(h));
    const std::uint32_t tag = s->tag.load();
    // Set is applied before clear, so a bit in both ends up cleared: flags 0b01, set 0b10, clear
    // 0b01 give 0b10.
    const std::uint32_t f = ((tag & kFlagMask) | set) & ~clear & kFlagMask;
    s->tag.store((tag & ~kFlagMask) | f);
    return HandleStatus::Ok;
}

std::uint32_t HandleTable::flags(Handle h) const noexcept {
    if (checkAny(h, nullptr, nullptr) != HandleStatus::Ok) return 0;
    const Slot* s = slotOf(indexOf(h));
    return s->tag.load() & kFlagMask;
}

} // namespace rtl
