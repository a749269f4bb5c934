#pragma once
// Run-time values. Registers are 8-byte slots. Strings and dynamic arrays
// are counted blocks with a common header (nil is the empty value); string
// constants are immortal blocks (count < 0). Aggregates (records, static
// arrays, sets, variants, method pointers) live in frame, global or heap
// memory and are copied and finalized by their type.
//
// Values of one executor are not shared between threads.

#include "platform/pascal/types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pascal {

union Slot {
    int64_t i;
    uint64_t u;
    double d;
    void* p;
};
static_assert(sizeof(Slot) == 8);

struct RcHeader {
    int32_t rc;
    int32_t len;
    int32_t cap;
    int32_t flags; // kRcTwin, kRcMapped
    union {
        const Type* elem; // dynamic arrays: element type (finalizes elements); strings: nullptr
        void* twin;       // 8-bit strings with kRcTwin: their UTF-16 form (a counted reference)
    };
};
// An 8-bit string block that holds its UTF-16 form (see astrToWide).
inline constexpr int32_t kRcTwin = 1;
// A large block in a mapping of its own (value.cpp frees and grows it).
inline constexpr int32_t kRcMapped = 2;
static_assert(sizeof(RcHeader) == 24);

// Largest string or array payload in bytes; a larger request is an out-of-memory error.
inline constexpr size_t kMaxBlock = size_t(1) << 31;

// Returned by allocating helpers when memory runs out (never a valid block).
inline void* const kOutOfMemory = reinterpret_cast<void*>(uintptr_t(16));

inline RcHeader* hdr(void* p) {
    return static_cast<RcHeader*>(p) - 1;
}
inline const RcHeader* hdr(const void* p) {
    return static_cast<const RcHeader*>(p) - 1;
}
inline int32_t rcLength(const void* p) {
    return p ? hdr(p)->len : 0;
}
inline void rcAddRef(void* p) {
    if (p && hdr(p)->rc >= 0) ++hdr(p)->rc;
}
void rcFree(void* p);
inline void rcRelease(void* p) {
    if (p && hdr(p)->rc > 0 && --hdr(p)->rc == 0) rcFree(p);
}
// Assigns a counted reference: add ref to the new value, release the old.
inline void rcAssign(void** dst, void* src) {
    rcAddRef(src);
    void* old = *dst;
    *dst = src;
    rcRelease(old);
}

// 8-bit strings: data is NUL-terminated. Payload points after the header.
void* astrNew(const char* s, size_t n); // nullptr for n == 0
void* astrNewUninit(size_t n);          // nullptr for n == 0
inline const char* astrData(const void* p) {
    return p ? static_cast<const char*>(p) : "";
}
inline std::string_view astrView(const void* p) {
    return p ? std::string_view(static_cast<const char*>(p), size_t(hdr(p)->len))
             : std::string_view();
}
// a + b as a new reference; with inPlace, a block that has one owner grows in
// place and *moved says that the caller's reference to a moved to the result.
void* astrConcat(void* a, void* b, bool inPlace, bool* moved);
int astrCompare(const void* a, const void* b);
void* astrImmortal(std::string_view s); // constants; freed with astrFreeImmortal
// The UTF-16 form of an 8-bit string (cp1251 maps each byte to one unit), as
// a new reference. A counted block keeps the form it was converted to until
// it changes or goes, so routines taking a WideString do not convert an
// unchanged string again (a block changes only with one owner: astrUnique
// and in-place appends drop the form). kOutOfMemory when memory runs out.
void* astrToWide(void* s);
// The 8-bit form of a UTF-16 string ('?' for what cp1251 lacks, one for a
// surrogate pair), as a new reference; kOutOfMemory when memory runs out.
void* wstrToAstr(const void* w);
void astrFreeImmortal(void* p);

// UTF-16 strings.
void* wstrNew(const char16_t* s, size_t n);
inline const char16_t* wstrData(const void* p) {
    return p ? static_cast<const char16_t*>(p) : u"";
}
inline std::u16string_view wstrView(const void* p) {
    return p ? std::u16string_view(static_cast<const char16_t*>(p), size_t(hdr(p)->len))
             : std::u16string_view();
}
void* wstrConcat(void* a, void* b, bool inPlace, bool* moved);
int wstrCompare(const void* a, const void* b);
void* wstrImmortal(std::u16string_view s);

// Makes the counted string at *slot unique (copy-on-write); false on out of memory.
bool astrUnique(void** slot);
bool wstrUnique(void** slot);

// Dynamic arrays.
void* dynNew(const Type* elem, size_t n);                    // zeroed elements
bool dynSetLength(void** slot, const Type* elem, int64_t n); // false on out of memory
bool dynUnique(void** slot, const Type* elem);
inline char* dynData(void* p) {
    return static_cast<char*>(p);
}

// Variants (16 bytes in memory).
enum VarType : uint16_t {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2,
    varInteger = 3,
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6,
    varDate = 7,
    varOleStr = 8,
    varDispatch = 9,
    varError = 10,
    varBoolean = 11,
    varVariant = 12,
    varUnknown = 13,
    varShortInt = 16,
    varByte = 17,
    varWord = 18,
    varLongWord = 19,
    varInt64 = 20,
    varString = 0x100,
    varArray = 0x2000,
};
struct Variant {
    uint16_t vt;
    uint16_t pad[3];
    union {
        int64_t i;
        double d;
        void* p; // counted string (8-bit for varString, UTF-16 for varOleStr)
    };
};
static_assert(sizeof(Variant) == 16);
void variantClear(Variant* v);
// Copies a value; a variant array is copied element by element (variant
// arrays are values), and becomes Empty when memory runs out.
void variantCopy(Variant* dst, const Variant* src);

// Variant arrays: vt is varArray | the element type code given when it was
// made; p is a counted block of Variant elements owned by this variant alone
// (nil: no elements), and the low bound is kept in the padding.
inline bool variantIsArray(const Variant* v) {
    return (v->vt & varArray) != 0;
}
inline int32_t variantArrayLow(const Variant* v) {
    int32_t lo;
    std::memcpy(&lo, &v->pad[1], sizeof lo);
    return lo;
}
inline void setVariantArrayLow(Variant* v, int32_t lo) {
    std::memcpy(&v->pad[1], &lo, sizeof lo);
}
// A copy of a block of Variant elements (nil for nil); kOutOfMemory when memory runs out.
void* variantElementsCopy(const void* block, const Type* variantType);

// Method pointers (16 bytes): routine index + 1 (0: nil) and the object.
struct MethodPtr {
    int64_t code;
    int64_t data;
};

// Generic copy and finalization of a value of type t at dst/src.
void copyValue(void* dst, const void* src, const Type* t);
void finalizeValue(void* p, const Type* t); // leaves zeroed memory

} // namespace pascal
