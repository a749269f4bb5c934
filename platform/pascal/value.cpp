/*
 * Manages the counted heap blocks behind script strings, dynamic arrays, variants and native
 * interfaces, and copies and finalizes values of any type. Each block is an RcHeader followed by
 * the payload, and holders point at the payload. Blocks under a megabyte come from malloc, and
 * larger ones get their own huge-page-aligned mapping whose length sits in a prefix before the
 * header. Empty strings and arrays are nullptr, and a failed allocation comes back as
 * kOutOfMemory. An 8-bit string may cache its UTF-16 form as a twin, which dropTwin releases
 * before the string changes or goes. copyValue and finalizeValue recurse through records and
 * static arrays down to the counted references.
 */
#include "platform/pascal/value.h"

#include "platform/pascal/native.h"
#include "platform/rtl/codepage.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <sys/mman.h>

namespace pascal {

namespace {

// Blocks of a megabyte and more get a mapping of their own, in whole huge
// pages where the system offers them: a fresh page costs a fault, and a
// large string or array (a reply being scanned, its UTF-16 form) would take
// hundreds of them. The mapping's length is kept in front of the header;
// growing such a block remaps its pages instead of copying them.
constexpr size_t kHugePage = size_t(2) << 20;
// This limit counts header and payload together.
constexpr size_t kMappedFrom = size_t(1) << 20;
// Only a size_t is stored in the prefix; the rest of the 16 bytes is unused.
constexpr size_t kMapPrefix = 16; // the mapping's length, then padding

// This works because kHugePage is a power of two. A 1 MiB block plus its 16-byte prefix rounds up
// to 2 MiB, and exactly 2 MiB stays 2 MiB.
size_t roundUpHuge(size_t n) {
    return (n + kHugePage - 1) & ~(kHugePage - 1);
}

// An address range of len bytes (a multiple of kHugePage) aligned to a huge page.
char* mapAligned(size_t len) {
    // One extra huge page is reserved so that an aligned start of len bytes surely lies inside the
    // range.
    void* raw = ::mmap(nullptr, len + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    char* r = static_cast<char*>(raw);
    // With r = 0x201000, base becomes 0x400000. The first 0x1FF000 bytes are then unmapped, and so
    // are the last 0x1000.
    char* base =
        reinterpret_cast<char*>((uintptr_t(r) + kHugePage - 1) & ~uintptr_t(kHugePage - 1));
    if (base > r) ::munmap(r, size_t(base - r));
    if (char* end = base + len; end < r + len + kHugePage)
        ::munmap(end, size_t(r + len + kHugePage - end));
    ::madvise(base, len, MADV_HUGEPAGE); // a hint: without huge pages it stays a plain mapping
    return base;
}

RcHeader* mappedHeader(char* base, size_t len) {
    *reinterpret_cast<size_t*>(base) = len;
    return reinterpret_cast<RcHeader*>(base + kMapPrefix);
}

char* mappingOf(RcHeader* h) {
    return reinterpret_cast<char*>(h) - kMapPrefix;
}

// bytes: header and payload. The caller sets the header (flags included:
// mapped tells it to add kRcMapped).
RcHeader* blockAlloc(size_t bytes, bool& mapped) {
    // A block goes to a mapping when its total size is at least 1 MiB; smaller blocks use malloc.
    mapped = bytes >= kMappedFrom;
    if (!mapped) return static_cast<RcHeader*>(std::malloc(bytes));
    // A 1.5 MiB block plus the prefix gets a 2 MiB mapping.
    const size_t len = roundUpHuge(bytes + kMapPrefix);
    char* base = mapAligned(len);
    return base ? mappedHeader(base, len) : nullptr;
}

void blockFree(RcHeader* h) {
    // A mapped block is unmapped whole, with the length read from the prefix. Any other block came
    // from malloc.
    if (h->flags & kRcMapped) {
        char* base = mappingOf(h);
        ::munmap(base, *reinterpret_cast<size_t*>(base));
    } else {
        std::free(h);
    }
}

// Grows or shrinks a block to bytes (header and payload); oldBytes is what
// the block holds now. nullptr when memory runs out (the block is unchanged).
RcHeader* blockRealloc(RcHeader* h, size_t oldBytes, size_t bytes) {
    if (h->flags & kRcMapped) {
        char* base = mappingOf(h);
        const size_t len = *reinterpret_cast<size_t*>(base);
        // Growth that still fits the mapping keeps the block as it is. Shrinking never gives pages
        // back.
        if (bytes + kMapPrefix <= len) return h;
        // mapAligned reserves an aligned target, and MREMAP_FIXED replaces that reservation, so
        // the moved block stays huge-page aligned.
        const size_t nlen = roundUpHuge(bytes + kMapPrefix);
        char* to = mapAligned(nlen);
        if (!to) return nullptr;
        // The pages move to the new range, none is copied.
        void* moved = ::mremap(base, len, nlen, MREMAP_MAYMOVE | MREMAP_FIXED, to);
        if (moved == MAP_FAILED) {
            ::munmap(to, nlen);
            return nullptr;
        }
        return mappedHeader(static_cast<char*>(moved), nlen);
    }
    // A malloc'd block stays malloc'd while it is under 1 MiB. realloc leaves it intact on
    // failure.
    if (bytes < kMappedFrom) return static_cast<RcHeader*>(std::realloc(h, bytes));
    bool mapped = false;
    RcHeader* n = blockAlloc(bytes, mapped);
    if (!n) return nullptr;
    std::memcpy(n, h, std::min(oldBytes, bytes));
    // The memcpy copied the old header's flags, which lack kRcMapped, so the flag is set again or
    // blockFree would pass a mapping to free.
    n->flags |= kRcMapped;
    std::free(h);
    return n;
}

// Sets the count to 1 and returns the payload address just past the header. len and cap count
// elements or units, not bytes.
void* allocBlock(size_t payload, int32_t len, int32_t cap, const Type* elem) {
    if (payload >= kMaxBlock) return kOutOfMemory;
    bool mapped = false;
    RcHeader* h = blockAlloc(sizeof(RcHeader) + payload, mapped);
    if (!h) return kOutOfMemory;
    h->rc = 1;
    h->len = len;
    h->cap = cap;
    h->flags = mapped ? kRcMapped : 0;
    h->elem = elem;
    return h + 1;
}

} // namespace

namespace {

// An 8-bit block about to change (or go) lets its UTF-16 form go.
inline void dropTwin(RcHeader* h) {
    // The string's reference to the twin is released, and the twin goes only if nothing else holds
    // it.
    if (h->flags & kRcTwin) {
        h->flags &= ~kRcTwin;
        void* w = h->twin;
        h->twin = nullptr;
        rcRelease(w);
    }
}

} // namespace

// Strings with a twin have no element type, so they are handled first. Interface blocks are
// recognized by their marker type, and other blocks finalize their len elements (not cap) before
// the memory goes.
void rcFree(void* p) {
    RcHeader* h = hdr(p);
    if (h->flags & kRcTwin) {
        dropTwin(h);
        blockFree(h);
        return;
    }
    if (h->elem && h->elem->kind == TK::Interface) { // a native interface object
        auto* ni = static_cast<NativeInterface*>(p);
        // The native object's destroy callback, when set, gets its self pointer.
        if (ni->destroy) ni->destroy(ni->self);
        blockFree(h);
        return;
    }
    if (h->elem && h->elem->managed) {
        char* d = static_cast<char*>(p);
        for (int32_t i = 0; i < h->len; ++i)
            finalizeValue(d + size_t(i) * size_t(h->elem->size), h->elem);
    }
    blockFree(h);
}

// The extra byte holds a trailing zero. len and cap are both n, and an empty string is always
// nullptr.
void* astrNewUninit(size_t n) {
    if (n == 0) return nullptr;
    if (n >= kMaxBlock) return kOutOfMemory;
    void* p = allocBlock(n + 1, int32_t(n), int32_t(n), nullptr);
    if (p == kOutOfMemory) return p;
    static_cast<char*>(p)[n] = 0;
    return p;
}

void* astrNew(const char* s, size_t n) {
    void* p = astrNewUninit(n);
    if (p && p != kOutOfMemory) std::memcpy(p, s, n);
    return p;
}

// The result is always a reference the caller owns. When one side is empty, the other side gets an
// extra reference instead of being copied. moved tells the caller that a itself was extended and
// returned.
void* astrConcat(void* a, void* b, bool inPlace, bool* moved) {
    *moved = false;
    size_t la = size_t(rcLength(a)), lb = size_t(rcLength(b));
    if (lb == 0) {
        rcAddRef(a);
        return a;
    }
    if (la == 0) {
        rcAddRef(b);
        return b;
    }
    size_t n = la + lb;
    if (n >= kMaxBlock) return kOutOfMemory;
    // Only a sole owner is extended in place. Shared blocks and constants (count -1) take the copy
    // path below.
    if (inPlace && hdr(a)->rc == 1) {
        const bool self = a == b;
        RcHeader* h = hdr(a);
        dropTwin(h);
        if (size_t(h->cap) < n) {
            // Capacity at least doubles: with cap 10 and n 12 it becomes 20. If doubling would
            // reach kMaxBlock, it is exactly n.
            size_t cap = std::max(n, size_t(h->cap) * 2);
            if (cap >= kMaxBlock) cap = n;
            auto* nh =
                blockRealloc(h, sizeof(RcHeader) + size_t(h->cap) + 1, sizeof(RcHeader) + cap + 1);
            if (!nh) return kOutOfMemory;
            h = nh;
            h->cap = int32_t(cap);
            a = h + 1;
        }
        // b may be a itself: copy from the (possibly moved) block.
        std::memmove(static_cast<char*>(a) + la, self ? a : b, lb);
        h->len = int32_t(n);
        static_cast<char*>(a)[n] = 0;
        *moved = true;
        return a;
    }
    // A fresh block with count 1. The references to a and b are left as they are.
    void* r = astrNewUninit(n);
    if (r == kOutOfMemory) return r;
    std::memcpy(r, a, la);
    std::memcpy(static_cast<char*>(r) + la, b, lb);
    return r;
}

int astrCompare(const void* a, const void* b) {
    std::string_view x = astrView(a), y = astrView(b);
    size_t n = std::min(x.size(), y.size());
    // memcmp is skipped when a side is empty, because its data may be null. Bytes compare
    // unsigned, then the shorter string sorts first: "ab" < "abc".
    int c = n ? std::memcmp(x.data(), y.data(), n) : 0;
    if (c) return c < 0 ? -1 : 1;
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

// A count of -1 marks a constant. Failure gives nullptr here, not kOutOfMemory.
void* astrImmortal(std::string_view s) {
    if (s.empty()) return nullptr;
    void* p = astrNew(s.data(), s.size());
    if (p == kOutOfMemory) return nullptr;
    hdr(p)->rc = -1;
    return p;
}

void astrFreeImmortal(void* p) {
    // The block is freed directly, whatever its count.
    if (p) blockFree(hdr(p));
}

namespace {

// The UTF-16 unit of every cp1251 byte.
const char16_t* ansiUnits() {
    // The table is built once, on first use, and the static initialization is thread-safe.
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = rtl::ansiToWideChar(static_cast<unsigned char>(b));
        return t;
    }();
    return table.data();
}

} // namespace

void* astrToWide(void* s) {
    const size_t n = size_t(rcLength(s));
    if (n == 0) return nullptr;
    RcHeader* h = hdr(s);
    // A cached twin is returned with an added reference, not converted again.
    if (h->flags & kRcTwin) {
        rcAddRef(h->twin);
        return h->twin;
    }
    void* w = wstrNew(nullptr, n);
    if (w == kOutOfMemory) return w;
    const auto* src = static_cast<const unsigned char*>(s);
    auto* d = static_cast<char16_t*>(w);
    const char16_t* units = ansiUnits();
    for (size_t i = 0; i < n; ++i)
        d[i] = units[src[i]];
    // Constants (count < 0) may be seen by more than one thread: they keep nothing.
    if (h->rc > 0) {
        // The twin keeps its own reference and the caller gets the one from wstrNew, so a freshly
        // cached twin has count 2.
        h->twin = w;
        h->flags |= kRcTwin;
        rcAddRef(w);
    }
    return w;
}

namespace {

// The cp1251 bytes of the Cyrillic block U+0400..U+045F (0: none), so the
// letters of Russian text convert without a search.
const uint8_t* cyrillicBytes() {
    // The table is the reverse of ansiToWideChar for bytes 0x80..0xFF that land in the block.
    // Entries left at 0 fall back to wideToAnsiChar.
    static const auto table = [] {
        std::array<uint8_t, 0x60> t{};
        for (int b = 0x80; b < 0x100; ++b) {
            const char16_t u = rtl::ansiToWideChar(static_cast<unsigned char>(b));
            if (u >= 0x400 && u < 0x460) t[size_t(u - 0x400)] = uint8_t(b);
        }
        return t;
    }();
    return table.data();
}

} // namespace

void* wstrToAstr(const void* w) {
    const size_t n = size_t(rcLength(w));
    if (n == 0) return nullptr;
    void* a = astrNewUninit(n);
    if (a == kOutOfMemory) return a;
    const auto* src = static_cast<const char16_t*>(w);
    auto* d = static_cast<char*>(a);
    const uint8_t* cyrillic = cyrillicBytes();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = src[i];
        // ASCII units map to the same byte.
        if (c < 0x80) {
            d[i] = char(c);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate pair becomes one '?': the general conversion.
            blockFree(hdr(a));
            // The partly filled block is already freed, and the whole string is converted again
            // from the start.
            const std::string s = rtl::wideToAnsi(wstrView(w));
            return astrNew(s.data(), s.size());
        } else if (c >= 0x400 && c < 0x460 && cyrillic[c - 0x400]) {
            d[i] = char(cyrillic[c - 0x400]);
        } else {
            d[i] = rtl::wideToAnsiChar(c);
        }
    }
    return a;
}

// The limit is halved because each unit takes two bytes. A null s leaves the units for the caller
// to fill, and the trailing zero unit is always set.
void* wstrNew(const char16_t* s, size_t n) {
    if (n == 0) return nullptr;
    if (n >= kMaxBlock / 2) return kOutOfMemory;
    void* p = allocBlock((n + 1) * 2, int32_t(n), int32_t(n), nullptr);
    if (p == kOutOfMemory) return p;
    auto* d = static_cast<char16_t*>(p);
    if (s) std::memcpy(d, s, n * 2);
    d[n] = 0;
    return p;
}

// Works as astrConcat in UTF-16 units, with sizes doubled and no twin to drop.
void* wstrConcat(void* a, void* b, bool inPlace, bool* moved) {
    *moved = false;
    size_t la = size_t(rcLength(a)), lb = size_t(rcLength(b));
    if (lb == 0) {
        rcAddRef(a);
        return a;
    }
    if (la == 0) {
        rcAddRef(b);
        return b;
    }
    size_t n = la + lb;
    if (n >= kMaxBlock / 2) return kOutOfMemory;
    if (inPlace && hdr(a)->rc == 1) {
        const bool self = a == b;
        RcHeader* h = hdr(a);
        if (size_t(h->cap) < n) {
            size_t cap = std::max(n, size_t(h->cap) * 2);
            if (cap >= kMaxBlock / 2) cap = n;
            auto* nh = blockRealloc(h, sizeof(RcHeader) + (size_t(h->cap) + 1) * 2,
                                    sizeof(RcHeader) + (cap + 1) * 2);
            if (!nh) return kOutOfMemory;
            h = nh;
            h->cap = int32_t(cap);
            a = h + 1;
        }
        std::memmove(static_cast<char16_t*>(a) + la, self ? a : b, lb * 2);
        h->len = int32_t(n);
        static_cast<char16_t*>(a)[n] = 0;
        *moved = true;
        return a;
    }
    void* r = wstrNew(nullptr, n);
    if (r == kOutOfMemory) return r;
    std::memcpy(r, a, la * 2);
    std::memcpy(static_cast<char16_t*>(r) + la, b, lb * 2);
    return r;
}

// Compares UTF-16 code units by value, then by length.
int wstrCompare(const void* a, const void* b) {
    std::u16string_view x = wstrView(a), y = wstrView(b);
    int c = x.compare(y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void* wstrImmortal(std::u16string_view s) {
    // An empty string is nullptr, and failure gives nullptr too, not kOutOfMemory.
    if (s.empty()) return nullptr;
    void* p = wstrNew(s.data(), s.size());
    if (p == kOutOfMemory) return nullptr;
    hdr(p)->rc = -1;
    return p;
}

// Copy-on-write: after true, the slot holds a block with count 1 or nullptr. Constants (count -1)
// are always copied. On failure the slot is unchanged and false comes back.
bool astrUnique(void** slot) {
    void* p = *slot;
    if (!p) return true;
    if (hdr(p)->rc == 1) { // the caller changes it now
        dropTwin(hdr(p));
        return true;
    }
    void* c = astrNew(static_cast<char*>(p), size_t(hdr(p)->len));
    if (c == kOutOfMemory) return false;
    rcRelease(p);
    *slot = c;
    return true;
}

bool wstrUnique(void** slot) {
    void* p = *slot;
    // Same rule as astrUnique, but a UTF-16 block has no twin to drop.
    if (!p || hdr(p)->rc == 1) return true;
    void* c = wstrNew(static_cast<char16_t*>(p), size_t(hdr(p)->len));
    if (c == kOutOfMemory) return false;
    rcRelease(p);
    *slot = c;
    return true;
}

// The elements start zeroed. The overflow check is skipped for zero-size elements.
void* dynNew(const Type* elem, size_t n) {
    if (n == 0) return nullptr;
    size_t es = size_t(elem->size);
    if (es && n > kMaxBlock / es) return kOutOfMemory;
    void* p = allocBlock(n * es, int32_t(n), int32_t(n), elem);
    if (p == kOutOfMemory) return p;
    std::memset(p, 0, n * es);
    return p;
}

bool dynSetLength(void** slot, const Type* elem, int64_t n) {
    // A negative length counts as 0.
    if (n < 0) n = 0;
    void* old = *slot;
    size_t es = size_t(elem->size);
    // The slot is cleared before the release.
    if (n == 0) {
        *slot = nullptr;
        rcRelease(old);
        return true;
    }
    // len and cap are int32, so lengths stop below INT32_MAX.
    if (uint64_t(n) >= uint64_t(INT32_MAX) || (es && uint64_t(n) > kMaxBlock / es)) return false;
    int32_t oldLen = rcLength(old);
    // A sole owner of plain elements grows or shrinks in place with no per-element work.
    if (old && hdr(old)->rc == 1 && !elem->managed) {
        auto* nh = blockRealloc(hdr(old), sizeof(RcHeader) + size_t(oldLen) * es,
                                sizeof(RcHeader) + size_t(n) * es);
        if (!nh) return false;
        void* p = nh + 1;
        // Growing 3 Integer elements to 5 zeroes bytes 12..19.
        if (n > oldLen)
            std::memset(static_cast<char*>(p) + size_t(oldLen) * es, 0, size_t(n - oldLen) * es);
        // cap is set to n, so no spare capacity is kept.
        nh->len = nh->cap = int32_t(n);
        *slot = p;
        return true;
    }
    void* p = dynNew(elem, size_t(n));
    if (p == kOutOfMemory) return false;
    int32_t keep = std::min<int64_t>(oldLen, n);
    if (old) {
        // The kept elements' references move by memcpy. The block is then freed directly, so that
        // only the cut-off tail is finalized.
        if (hdr(old)->rc == 1) {
            // Sole owner: move the kept elements, finalize the rest.
            std::memcpy(p, old, size_t(keep) * es);
            for (int32_t i = keep; i < oldLen; ++i)
                finalizeValue(static_cast<char*>(old) + size_t(i) * es, elem);
            blockFree(hdr(old));
        } else {
            // For a shared block, copyValue adds references for the kept elements, and then this
            // holder's reference to the old block is dropped.
            for (int32_t i = 0; i < keep; ++i)
                copyValue(static_cast<char*>(p) + size_t(i) * es,
                          static_cast<char*>(old) + size_t(i) * es, elem);
            rcRelease(old);
        }
    }
    *slot = p;
    return true;
}

// A shared block is replaced by a copy with count 1, each element copied through copyValue.
bool dynUnique(void** slot, const Type* elem) {
    void* p = *slot;
    if (!p || hdr(p)->rc == 1) return true;
    int32_t n = hdr(p)->len;
    void* c = dynNew(elem, size_t(n));
    if (c == kOutOfMemory) return false;
    size_t es = size_t(elem->size);
    for (int32_t i = 0; i < n; ++i)
        copyValue(static_cast<char*>(c) + size_t(i) * es, static_cast<char*>(p) + size_t(i) * es,
                  elem);
    rcRelease(p);
    *slot = c;
    return true;
}

void variantClear(Variant* v) {
    // Strings and variant arrays hold a counted block. Every other variant is plain data.
    if (v->vt == varString || v->vt == varOleStr || variantIsArray(v)) rcRelease(v->p);
    v->vt = varEmpty;
    v->pad[0] = v->pad[1] = v->pad[2] = 0;
    v->i = 0;
}

// The caller passes the element type from the source block's header.
void* variantElementsCopy(const void* block, const Type* variantType) {
    int32_t n = rcLength(block);
    if (n == 0) return nullptr;
    void* c = dynNew(variantType, size_t(n));
    if (c == kOutOfMemory) return c;
    for (int32_t i = 0; i < n; ++i)
        variantCopy(static_cast<Variant*>(c) + i, static_cast<const Variant*>(block) + i);
    return c;
}

void variantCopy(Variant* dst, const Variant* src) {
    if (dst == src) return;
    // The copy is taken before dst is cleared: src may live inside dst's elements.
    Variant v = *src;
    // Variant arrays are deep-copied, while strings share their block with an added reference.
    if (variantIsArray(src)) {
        v.p = src->p ? variantElementsCopy(src->p, hdr(src->p)->elem) : nullptr;
        // If memory runs out, the destination ends up an empty variant.
        if (v.p == kOutOfMemory) v = Variant{};
    } else if (src->vt == varString || src->vt == varOleStr) {
        rcAddRef(src->p);
    }
    variantClear(dst);
    *dst = v;
}

void copyValue(void* dst, const void* src, const Type* t) {
    // Copying onto itself leaves the value as it is.
    if (dst == src) return;
    // Unmanaged values are copied as raw bytes.
    if (!t->managed) {
        std::memmove(dst, src, size_t(t->size));
        return;
    }
    switch (t->kind) {
    case TK::AStr:
    case TK::WStr:
    case TK::PChar:
    case TK::DynArray:
    case TK::Interface:
    case TK::OpenArray:
    case TK::ArrayOfConst:
        // rcAssign stores the source's reference in dst in place of dst's old one.
        rcAssign(static_cast<void**>(dst), *static_cast<void* const*>(src));
        break;
    case TK::Variant:
        variantCopy(static_cast<Variant*>(dst), static_cast<const Variant*>(src));
        break;
    case TK::Record:
        // Records copy field by field, so each managed field gets the same handling.
        for (const Field& f : t->fields)
            copyValue(static_cast<char*>(dst) + f.offset, static_cast<const char*>(src) + f.offset,
                      f.type);
        break;
    case TK::Array: {
        size_t es = size_t(t->base->size);
        for (int64_t i = 0; i < t->count(); ++i)
            copyValue(static_cast<char*>(dst) + size_t(i) * es,
                      static_cast<const char*>(src) + size_t(i) * es, t->base);
        break;
    }
    default:
        std::memmove(dst, src, size_t(t->size));
    }
}

// Each value is left all zeros: plain values by memset, and counted slots set to nullptr after
// their release.
void finalizeValue(void* p, const Type* t) {
    if (!t->managed) {
        std::memset(p, 0, size_t(t->size));
        return;
    }
    switch (t->kind) {
    case TK::AStr:
    case TK::WStr:
    case TK::PChar:
    case TK::DynArray:
    case TK::Interface:
    case TK::OpenArray:
    case TK::ArrayOfConst: {
        void** s = static_cast<void**>(p);
        void* old = *s;
        *s = nullptr;
        rcRelease(old);
        break;
    }
    case TK::Variant:
        variantClear(static_cast<Variant*>(p));
        break;
    case TK::Record:
        for (const Field& f : t->fields)
            finalizeValue(static_cast<char*>(p) + f.offset, f.type);
        break;
    case TK::Array: {
        size_t es = size_t(t->base->size);
        for (int64_t i = 0; i < t->count(); ++i)
            finalizeValue(static_cast<char*>(p) + size_t(i) * es, t->base);
        break;
    }
    default:
        std::memset(p, 0, size_t(t->size));
    }
}

namespace {
// Marks counted blocks that hold a NativeInterface.
Type makeInterfaceMarker() {
    // rcFree recognizes an interface block by this marker's kind. Its size covers a whole
    // NativeInterface.
    Type t;
    t.kind = TK::Interface;
    t.name = "interface";
    t.size = sizeof(NativeInterface);
    return t;
}
const Type kInterfaceBlock = makeInterfaceMarker();
} // namespace

// The block holds a single NativeInterface (len and cap 1). Failure gives nullptr, not
// kOutOfMemory.
void* newInterfaceValue(const NativeInterface& ni) {
    void* p = allocBlock(sizeof(NativeInterface), 1, 1, &kInterfaceBlock);
    if (p == kOutOfMemory) return nullptr;
    *static_cast<NativeInterface*>(p) = ni;
    return p;
}

} // namespace pascal
