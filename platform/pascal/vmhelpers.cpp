// Runtime helpers of the executor (the RTCALL instruction): string
// surgery, dynamic arrays, variants and checked casts.
#include "platform/pascal/executor.h"

#include "platform/pascal/currency.h"
#include "platform/pascal/runtime.h"
#include "platform/rtl/codepage.h"

#include <cmath>
#include <cstring>
#include <string>

namespace pascal {

namespace {

// Installs the new pointer before releasing the old one, and takes over a reference the caller
// already holds on p. So when p equals the old value, the caller's extra reference and this
// release cancel out and the block survives.
void setRef(Slot* dst, void* p) {
    void* old = dst->p;
    dst->p = p;
    rcRelease(old);
}

// Counts both ANSI (varString) and wide (varOleStr) strings, so callers take text from either
// through varText.
bool varIsString(const Variant* v) {
    return v->vt == varString || v->vt == varOleStr;
}
// Date and Currency count as floating point here, so arithmetic and comparison treat them as
// numbers with fractions.
bool varIsFloat(const Variant* v) {
    return v->vt == varSingle || v->vt == varDouble || v->vt == varCurrency || v->vt == varDate;
}
// The value of a floating-point variant (a Currency variant holds its count of 1/10000).
double varFloat(const Variant* v) {
    return v->vt == varCurrency ? currToDouble(v->i) : v->d;
}

// Gives the display name used in the "Could not convert variant" message; any code not listed
// becomes "Unknown".
const char* varTypeName(uint16_t vt) {
    switch (vt) {
    case varEmpty:
        return "Empty";
    case varNull:
        return "Null";
    case varSmallint:
        return "SmallInt";
    case varInteger:
        return "Integer";
    case varSingle:
        return "Single";
    case varDouble:
        return "Double";
    case varCurrency:
        return "Currency";
    case varDate:
        return "Date";
    case varOleStr:
        return "OleStr";
    case varBoolean:
        return "Boolean";
    case varShortInt:
        return "ShortInt";
    case varByte:
        return "Byte";
    case varWord:
        return "Word";
    case varLongWord:
        return "LongWord";
    case varInt64:
        return "Int64";
    case varString:
        return "String";
    default:
        return "Unknown";
    }
}

// Gives the ANSI text of a string variant, converting a wide one with rtl::wideToAnsi. Any other
// variant yields an empty string, so callers test varIsString first.
std::string varText(const Variant* v) {
    if (v->vt == varString) return std::string(astrView(v->p));
    if (v->vt == varOleStr) return rtl::wideToAnsi(wstrView(v->p));
    return {};
}

// Accepts decimal or '$'-prefixed hex with an optional sign, trimming only space characters. For
// example " -$1F " gives -31, while "", "-", "$" and "1 2" fail.
bool parseInt(const std::string& s, int64_t& out) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    while (n > i && s[n - 1] == ' ')
        --n;
    if (i >= n) return false;
    bool neg = false;
    // The sign is consumed here, so a sign followed by nothing fails at the next check.
    if (s[i] == '-' || s[i] == '+') neg = s[i++] == '-';
    if (i >= n) return false;
    uint64_t v = 0;
    if (s[i] == '$') {
        if (++i >= n) return false;
        for (; i < n; ++i) {
            char c = s[i];
            int d = c >= '0' && c <= '9'                 ? c - '0'
                    : (c | 32) >= 'a' && (c | 32) <= 'f' ? (c | 32) - 'a' + 10
                                                         : -1;
            // The test comes before the multiply, so v*16 never leaves 64 bits.
            // "$FFFFFFFFFFFFFFFF" is accepted and, through the cast below, becomes -1.
            if (d < 0 || v > (UINT64_MAX >> 4)) return false;
            v = v * 16 + uint64_t(d);
        }
    } else {
        for (; i < n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            // Stops before v*10+digit would pass INT64_MAX. Decimal text is therefore limited to a
            // magnitude of INT64_MAX, even with a minus sign.
            if (v > (uint64_t(INT64_MAX) - uint64_t(s[i] - '0')) / 10) return false;
            v = v * 10 + uint64_t(s[i] - '0');
        }
    }
    // Negation is done on the unsigned value, which wraps instead of overflowing a signed integer.
    out = neg ? int64_t(0 - v) : int64_t(v);
    return true;
}

// strtod skips leading whitespace and also takes forms such as "inf", "nan" and hex floats. Only
// spaces may follow the number; any other trailing character fails.
bool parseFloat(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    while (end && *end == ' ')
        ++end;
    return end && *end == 0;
}

} // namespace

// Runs one runtime helper. a holds the argument slots and dst the result slot. The return value is
// true on success, or whatever rtFail returns after raising the named exception. argc is not
// consulted; each case reads a fixed set of slots.
bool Executor::rtcall(int helper, Slot* dst, const Slot* a, int argc) {
    (void)argc;
    const auto& types = prog_->types->all();
    // Maps a type id passed as an argument to the program's type table, giving null for an id
    // outside it.
    auto typeAt = [&](int64_t id) -> const Type* {
        return id >= 0 && size_t(id) < types.size() ? types[size_t(id)] : nullptr;
    };
    // Allocators report failure with the kOutOfMemory sentinel rather than null, because null
    // stands for an empty string or array. Every allocation below is compared with it.
    auto oom = [&]() { return rtFail("EOutOfMemory", "Out of memory", erOutOfMemory); };
    switch (RtHelper(helper)) {
    case RtSetLenS:
    case RtSetLenW: {
        // a[0] is the address of the string variable and a[1] the requested length in characters;
        // a negative length is treated as 0.
        void** slot = static_cast<void**>(a[0].p);
        int64_t n = a[1].i;
        if (n < 0) n = 0;
        bool wide = helper == RtSetLenW;
        // The limit counts characters, so a wide string, at two bytes per character, gets half of
        // kMaxBlock.
        if (uint64_t(n) >= (wide ? kMaxBlock / 2 : kMaxBlock)) return oom();
        void* old = *slot;
        int64_t keep = std::min<int64_t>(rcLength(old), n);
        // A fresh block is always built, even when shrinking, and a length of 0 gives nil.
        void* p = n == 0 ? nullptr : wide ? wstrNew(nullptr, size_t(n)) : astrNewUninit(size_t(n));
        if (p == kOutOfMemory) return oom();
        if (p) {
            size_t cw = wide ? 2 : 1;
            // The whole new block is zeroed and the kept prefix copied over it. Example: "abc"
            // grown to 5 becomes "abc" plus two zero characters, while shrinking it to 2 gives
            // "ab".
            std::memset(p, 0, size_t(n) * cw);
            if (keep) std::memcpy(p, old, size_t(keep) * cw);
        }
        *slot = p;
        // The old block is released only after the variable points at the new one and the prefix
        // has been copied.
        rcRelease(old);
        return true;
    }
    case RtSetLenD: {
        // a[2] is the element type id. dynSetLength does the resize, and its false result is
        // reported as out of memory.
        const Type* el = typeAt(a[2].i);
        if (!dynSetLength(static_cast<void**>(a[0].p), el, a[1].i)) return oom();
        return true;
    }
    // Copy(S, Index, Count) with a 1-based index. An index below 1 is moved to 1, so Copy(s, 0, 2)
    // equals Copy(s, 1, 2).
    case RtCopyS:
    case RtCopyW: {
        bool wide = helper == RtCopyW;
        void* s = a[0].p;
        int64_t len = rcLength(s), i = a[1].i, n = a[2].i;
        if (i < 1) i = 1;
        if (i > len || n <= 0) {
            setRef(dst, nullptr);
            return true;
        }
        // The count is clipped to what is left. Example: Copy("hello", 2, 10) gives len 5, i 2 and
        // n 4, so the result is "ello".
        if (n > len - i + 1) n = len - i + 1;
        // Copying the whole string shares the existing block through an extra reference instead of
        // allocating.
        if (i == 1 && n == len) {
            rcAddRef(s);
            setRef(dst, s);
            return true;
        }
        // The offset is applied to a char16_t or char pointer, so i-1 counts characters in both
        // widths.
        void* p = wide ? wstrNew(static_cast<char16_t*>(s) + (i - 1), size_t(n))
                       : astrNew(static_cast<char*>(s) + (i - 1), size_t(n));
        if (p == kOutOfMemory) return oom();
        setRef(dst, p);
        return true;
    }
    case RtCopyD: {
        // Dynamic-array Copy uses a 0-based index, with a[3] giving the element type.
        const Type* el = typeAt(a[3].i);
        void* s = a[0].p;
        int64_t len = rcLength(s), i = a[1].i, n = a[2].i;
        if (i < 0) i = 0;
        if (i >= len || n <= 0) {
            setRef(dst, nullptr);
            return true;
        }
        // Example: with 4 elements, Copy(A, 1, 10) clips n to 3 and copies elements 1 to 3.
        if (n > len - i) n = len - i;
        void* p = dynNew(el, size_t(n));
        if (p == kOutOfMemory) return oom();
        size_t es = size_t(el->size);
        // Each element goes through copyValue, so managed elements get references of their own in
        // the new array.
        for (int64_t k = 0; k < n; ++k)
            copyValue(static_cast<char*>(p) + size_t(k) * es,
                      static_cast<char*>(s) + size_t(i + k) * es, el);
        setRef(dst, p);
        return true;
    }
    case RtPosS: {
        // a[0] is the substring and a[1] the string searched. The result is 1-based, and 0 means
        // not found or an empty substring. Example: Pos("lo", "hello") finds offset 3 and returns
        // 4.
        std::string_view sub = astrView(a[0].p), s = astrView(a[1].p);
        if (sub.empty()) {
            dst->i = 0;
            return true;
        }
        size_t at = s.find(sub);
        dst->i = at == std::string_view::npos ? 0 : int64_t(at) + 1;
        return true;
    }
    case RtPosW: {
        std::u16string_view sub = wstrView(a[0].p), s = wstrView(a[1].p);
        if (sub.empty()) {
            dst->i = 0;
            return true;
        }
        size_t at = s.find(sub);
        dst->i = at == std::u16string_view::npos ? 0 : int64_t(at) + 1;
        return true;
    }
    case RtDeleteS:
    case RtDeleteW: {
        bool wide = helper == RtDeleteW;
        void** slot = static_cast<void**>(a[0].p);
        int64_t len = rcLength(*slot), i = a[1].i, n = a[2].i;
        // An index or count outside the string leaves it unchanged.
        if (i < 1 || i > len || n <= 0) return true;
        if (n > len - i + 1) n = len - i + 1;
        // The block is made unique before it is edited in place, so other variables sharing the
        // same string keep their text.
        if (!(wide ? wstrUnique(slot) : astrUnique(slot))) return oom();
        size_t cw = wide ? 2 : 1;
        char* d = static_cast<char*>(*slot);
        // The tail is moved with one extra character, the terminator after the last one. Example:
        // Delete("hello", 2, 2) moves the three characters "lo" plus the terminator down to offset
        // 1, giving "hlo".
        std::memmove(d + size_t(i - 1) * cw, d + size_t(i - 1 + n) * cw,
                     size_t(len - (i - 1 + n) + 1) * cw);
        hdr(*slot)->len = int32_t(len - n);
        // Deleting every character frees the block and leaves nil, the same form SetLength and
        // Copy use for an empty string.
        if (len == n) {
            void* old = *slot;
            *slot = nullptr;
            rcRelease(old);
        }
        return true;
    }
    case RtDeleteD: {
        const Type* el = typeAt(a[3].i);
        void** slot = static_cast<void**>(a[0].p);
        int64_t len = rcLength(*slot), i = a[1].i, n = a[2].i;
        // The index is 0-based; a start outside the array or a count of 0 or less changes nothing.
        if (i < 0 || i >= len || n <= 0) return true;
        if (n > len - i) n = len - i;
        if (!dynUnique(slot, el)) return oom();
        size_t es = size_t(el->size);
        char* d = static_cast<char*>(*slot);
        // Elements being removed are finalized before the tail is moved over them, so their
        // managed contents are released exactly once.
        for (int64_t k = i; k < i + n; ++k)
            finalizeValue(d + size_t(k) * es, el);
        std::memmove(d + size_t(i) * es, d + size_t(i + n) * es, size_t(len - i - n) * es);
        // After the move, the last n slots still hold bytes duplicated from the moved elements.
        // Zeroing them keeps a later finalize from releasing those references a second time.
        std::memset(d + size_t(len - n) * es, 0, size_t(n) * es);
        hdr(*slot)->len = int32_t(len - n);
        if (len == n) {
            void* old = *slot;
            *slot = nullptr;
            rcRelease(old);
        }
        return true;
    }
    case RtInsertS:
    case RtInsertW: {
        bool wide = helper == RtInsertW;
        // a[0] is the text inserted, a[1] the address of the target string and a[2] the 1-based
        // position. Inserting an empty string changes nothing.
        void* sub = a[0].p;
        void** slot = static_cast<void**>(a[1].p);
        int64_t len = rcLength(*slot), i = a[2].i, n = rcLength(sub);
        if (n == 0) return true;
        if (i < 1) i = 1;
        // A position past the end is clamped to len+1, which appends.
        if (i > len + 1) i = len + 1;
        size_t cw = wide ? 2 : 1;
        // The result is built in a new block as prefix, then inserted text, then suffix. Example:
        // Insert("XY", "abc", 2) gives "a", "XY", "bc", which is "aXYbc".
        void* p = wide ? wstrNew(nullptr, size_t(len + n)) : astrNewUninit(size_t(len + n));
        if (p == kOutOfMemory) return oom();
        char* d = static_cast<char*>(p);
        const char* s = static_cast<const char*>(*slot);
        if (i > 1) std::memcpy(d, s, size_t(i - 1) * cw);
        std::memcpy(d + size_t(i - 1) * cw, sub, size_t(n) * cw);
        if (len >= i)
            std::memcpy(d + size_t(i - 1 + n) * cw, s + size_t(i - 1) * cw,
                        size_t(len - i + 1) * cw);
        void* old = *slot;
        *slot = p;
        // The old block is released only after all three copies, so sub may be the very string
        // being inserted into.
        rcRelease(old);
        return true;
    }
    case RtAbsI:
        // Negation is done in unsigned arithmetic, so the most negative Int64 comes back unchanged
        // instead of overflowing.
        dst->i = a[0].i < 0 ? int64_t(0 - a[0].u) : a[0].i;
        return true;
    case RtAbsF:
        dst->d = std::fabs(a[0].d);
        return true;
    case RtVarFrom: {
        // a[0] is the destination variant, a[1] the value and a[2] its static type. The value is
        // built in nv first, so a failed conversion leaves the destination untouched.
        auto* v = static_cast<Variant*>(a[0].p);
        const Type* t = typeAt(a[2].i);
        Variant nv{};
        switch (t->kind) {
        case TK::Integer:
            nv.i = a[1].i;
            // The variant type follows the ordinal width and sign, for example an unsigned 16-bit
            // value becomes varWord.
            switch (t->ord) {
            case Ord::S8:
                nv.vt = varShortInt;
                break;
            case Ord::U8:
                nv.vt = varByte;
                break;
            case Ord::S16:
                nv.vt = varSmallint;
                break;
            case Ord::U16:
                nv.vt = varWord;
                break;
            case Ord::S32:
                nv.vt = varInteger;
                break;
            case Ord::U32:
                nv.vt = varLongWord;
                break;
            case Ord::S64:
                nv.vt = varInt64;
                break;
            }
            break;
        case TK::Enum:
            nv.vt = varInteger;
            nv.i = a[1].i;
            break;
        case TK::Boolean:
            nv.vt = varBoolean;
            // Any nonzero Boolean is stored as 1.
            nv.i = a[1].i != 0;
            break;
        case TK::Float:
            nv.vt = t->fk == FK::Single     ? varSingle
                    : t->fk == FK::Currency ? varCurrency
                                            : varDouble;
            nv.d = a[1].d; // (a Currency: its count of 1/10000, the same bits)
            break;
        case TK::Char: {
            // A character becomes a one-character string variant of matching width.
            char c = char(a[1].u);
            nv.vt = varString;
            nv.p = astrNew(&c, 1);
            if (nv.p == kOutOfMemory) return oom();
            break;
        }
        case TK::WChar: {
            char16_t c = char16_t(a[1].u);
            nv.vt = varOleStr;
            nv.p = wstrNew(&c, 1);
            if (nv.p == kOutOfMemory) return oom();
            break;
        }
        case TK::AStr:
        case TK::PChar:
            nv.vt = varString;
            nv.p = a[1].p;
            // A string is shared with an extra reference rather than copied; PChar is handled the
            // same way as an ANSI string.
            rcAddRef(nv.p);
            break;
        case TK::WStr:
            nv.vt = varOleStr;
            nv.p = a[1].p;
            rcAddRef(nv.p);
            break;
        case TK::Variant:
            // A variant source is copied straight into the destination by variantCopy, which
            // bypasses the clear-and-assign below.
            variantCopy(v, static_cast<const Variant*>(a[1].p));
            return true;
        case TK::DynArray:
            if (t->base->kind == TK::Variant) { // a TVariantArray: copied, low bound 0
                nv.vt = varArray | varVariant;
                nv.p = variantElementsCopy(a[1].p, t->base);
                if (nv.p == kOutOfMemory) return oom();
                break;
            }
            // Dynamic arrays of any other element type cannot become variants.
            [[fallthrough]];
        default:
            return rtFail("EVariantError", "Invalid variant type conversion", erTypeMismatch);
        }
        // The old contents are cleared only after nv has been fully built.
        variantClear(v);
        *v = nv;
        return true;
    }
    case RtVarTo: {
        // a[0] is the source variant and a[1] the target type; the converted value goes to dst.
        const auto* v = static_cast<const Variant*>(a[0].p);
        const Type* t = typeAt(a[1].i);
        auto fail = [&]() {
            return rtFail("EVariantError",
                          std::string("Could not convert variant of type (") + varTypeName(v->vt) +
                              ") into type (" + typeName(t) + ")",
                          erTypeMismatch);
        };
        // Null converts only to a string type, where it becomes an empty string; every other
        // target fails.
        if (v->vt == varNull && !t->isString()) return fail();
        // A variant array, or Empty, converts to a TVariantArray-style dynamic array. Empty gives
        // nil.
        if (t->kind == TK::DynArray && t->base->kind == TK::Variant &&
            (variantIsArray(v) || v->vt == varEmpty)) {
            void* p = variantIsArray(v) ? variantElementsCopy(v->p, t->base) : nullptr;
            if (p == kOutOfMemory) return oom();
            setRef(dst, p);
            return true;
        }
        if (variantIsArray(v)) return fail();
        switch (t->kind) {
        case TK::Integer:
        case TK::Enum:
        case TK::Boolean:
        case TK::Char:
        case TK::WChar: {
            int64_t x = 0;
            if (v->vt == varEmpty)
                x = 0;
            else if (varIsFloat(v)) {
                // The negated comparison also rejects NaN. 9.2e18 lies just below 2^63, so the
                // rounded value fits in int64.
                if (!(std::fabs(varFloat(v)) < 9.2e18)) return fail();
                // nearbyint rounds in the current rounding mode, which under the default mode
                // sends 2.5 to 2 and 3.5 to 4.
                x = int64_t(std::nearbyint(varFloat(v)));
            } else if (varIsString(v)) {
                std::string s = varText(v);
                // A one-character ANSI string gives a Char its byte, and a one-character wide
                // string gives a WChar its code unit. Any other string goes to integer parsing.
                if (t->kind == TK::Char && s.size() == 1)
                    x = (unsigned char)s[0];
                else if (t->kind == TK::WChar && v->vt == varOleStr && rcLength(v->p) == 1)
                    x = wstrData(v->p)[0];
                else if (t->kind == TK::Boolean) {
                    // Boolean targets accept three spellings of True and False, then fall back to
                    // integer text such as "1".
                    if (s == "True" || s == "TRUE" || s == "true")
                        x = 1;
                    else if (s == "False" || s == "FALSE" || s == "false")
                        x = 0;
                    else if (!parseInt(s, x))
                        return fail();
                } else if (!parseInt(s, x))
                    return fail();
            } else {
                // The remaining variants, integers and Booleans, carry their value in the integer
                // field.
                x = v->i;
            }
            if (t->kind == TK::Boolean)
                x = x != 0;
            else if (t->kind == TK::Integer) {
                // Integer targets are cut to their width by casts, which wrap. Example: 300 into
                // an unsigned 8-bit type gives 44.
                switch (t->ord) {
                case Ord::S8:
                    x = int8_t(x);
                    break;
                case Ord::U8:
                    x = uint8_t(x);
                    break;
                case Ord::S16:
                    x = int16_t(x);
                    break;
                case Ord::U16:
                    x = uint16_t(x);
                    break;
                case Ord::S32:
                    x = int32_t(x);
                    break;
                case Ord::U32:
                    x = uint32_t(x);
                    break;
                default:
                    break;
                }
            }
            dst->i = x;
            return true;
        }
        case TK::Float: {
            // Currency targets are built as a count of 1/10000 in c and returned in dst->i, not in
            // dst->d.
            if (t->fk == FK::Currency) {
                int64_t c = 0;
                bool ok = true;
                if (v->vt == varCurrency)
                    c = v->i;
                else if (v->vt == varEmpty)
                    c = 0;
                else if (varIsFloat(v))
                    ok = currFromDouble(v->d, c);
                else if (varIsString(v)) {
                    double d = 0;
                    std::string txt = varText(v);
                    // String text is tried as a currency literal first, and only then parsed as a
                    // double and converted.
                    if (!currFromLiteral(txt, c)) {
                        if (!parseFloat(txt, d)) return fail();
                        ok = currFromDouble(d, c);
                    }
                } else
                    ok = currFromInt(v->i, c);
                // A false result from any of the currency conversions is raised as an invalid
                // floating point operation.
                if (!ok)
                    return rtFail("EInvalidOp", "Invalid floating point operation", erMathError);
                dst->i = c;
                return true;
            }
            // Other float targets receive a double, with integers widened and strings parsed by
            // parseFloat.
            double d = 0;
            if (v->vt == varEmpty)
                d = 0;
            else if (varIsFloat(v))
                d = varFloat(v);
            else if (varIsString(v)) {
                if (!parseFloat(varText(v), d)) return fail();
            } else
                d = double(v->i);
            dst->d = d;
            return true;
        }
        case TK::AStr:
        case TK::PChar:
        case TK::WStr: {
            bool wide = t->kind == TK::WStr;
            // When the variant already holds the target string kind, the block is shared rather
            // than copied.
            if (v->vt == varString && !wide) {
                rcAddRef(v->p);
                setRef(dst, v->p);
                return true;
            }
            if (v->vt == varOleStr && wide) {
                rcAddRef(v->p);
                setRef(dst, v->p);
                return true;
            }
            std::string s;
            if (v->vt == varString)
                s = std::string(astrView(v->p));
            else if (v->vt == varOleStr) {
                std::u16string w(wstrView(v->p));
                if (!wide)
                    s = rtl::wideToAnsi(w);
                else {
                    void* p = wstrNew(w.data(), w.size());
                    if (p == kOutOfMemory) return oom();
                    setRef(dst, p);
                    return true;
                }
            } else if (v->vt == varEmpty || v->vt == varNull)
                s.clear();
            else if (v->vt == varBoolean)
                s = v->i ? "True" : "False";
            else if (varIsFloat(v)) {
                char buf[64];
                // %.15g prints up to 15 significant digits, for example 0.1 as "0.1" and 1e20 as
                // "1e+20". Currency is printed from its double value through varFloat.
                std::snprintf(buf, sizeof buf, "%.15g", varFloat(v));
                s = buf;
            } else
                s = std::to_string(v->i);
            // A wide target is produced by converting the ANSI text built above.
            void* p = wide ? [&] { std::u16string w = rtl::ansiToWide(s); return wstrNew(w.data(), w.size()); }()
                           : astrNew(s.data(), s.size());
            if (p == kOutOfMemory) return oom();
            setRef(dst, p);
            return true;
        }
        default:
            return fail();
        }
    }
    case RtVarOp: {
        // a[0] is the result variant, a[1] and a[2] the operands and a[3] the operator code. The
        // result is built in r and stored only at the end, so the result may be one of the
        // operands.
        auto* d = static_cast<Variant*>(a[0].p);
        const auto* x = static_cast<const Variant*>(a[1].p);
        const auto* y = static_cast<const Variant*>(a[2].p);
        int op = int(a[3].i);
        Variant r{};
        if (variantIsArray(x) || variantIsArray(y))
            return rtFail("EVariantError", "Invalid variant operation", erTypeMismatch);
        // A Null operand makes the result Null whatever the operator.
        if (x->vt == varNull || y->vt == varNull) {
            r.vt = varNull;
        } else if (op == VoAdd && varIsString(x) && varIsString(y)) {
            // Adding two strings concatenates them, and the result is wide if either operand is
            // wide.
            if (x->vt == varOleStr || y->vt == varOleStr) {
                std::u16string w = (x->vt == varOleStr ? std::u16string(wstrView(x->p))
                                                       : rtl::ansiToWide(astrView(x->p))) +
                                   (y->vt == varOleStr ? std::u16string(wstrView(y->p))
                                                       : rtl::ansiToWide(astrView(y->p)));
                r.vt = varOleStr;
                r.p = wstrNew(w.data(), w.size());
            } else {
                std::string s = std::string(astrView(x->p)) + std::string(astrView(y->p));
                r.vt = varString;
                r.p = astrNew(s.data(), s.size());
            }
            if (r.p == kOutOfMemory) return oom();
        } else {
            // Reduces an operand to a number. String text is tried as an integer first, so "12"
            // stays integral, and then as a float, so "1.5" makes the operation floating point.
            // Empty counts as 0.
            auto num = [&](const Variant* v, bool& isF, int64_t& iv, double& fv) {
                isF = false;
                if (varIsFloat(v)) {
                    isF = true;
                    fv = varFloat(v);
                } else if (varIsString(v)) {
                    std::string s = varText(v);
                    if (parseInt(s, iv)) {
                        fv = double(iv);
                    } else if (parseFloat(s, fv)) {
                        isF = true;
                    } else {
                        return false;
                    }
                } else if (v->vt == varEmpty) {
                    iv = 0;
                } else {
                    iv = v->i;
                }
                if (!isF) fv = double(iv);
                return true;
            };
            bool fx, fy;
            int64_t ix = 0, iy = 0;
            double dx = 0, dy = 0;
            if (!num(x, fx, ix, dx) || !num(y, fy, iy, dy))
                return rtFail("EVariantError", "Invalid variant operation", erTypeMismatch);
            // Any float operand, or the '/' operator, selects floating-point arithmetic.
            bool flt = fx || fy || op == VoDiv;
            // Div, mod and the codes from VoAnd upward always run on integers, with float operands
            // rounded first.
            if (flt && op != VoIntDiv && op != VoMod && op < VoAnd) {
                r.vt = varDouble;
                switch (op) {
                case VoAdd:
                    r.d = dx + dy;
                    break;
                case VoSub:
                    r.d = dx - dy;
                    break;
                case VoMul:
                    r.d = dx * dy;
                    break;
                case VoDiv:
                    // Only a zero divisor is rejected; other float results, including infinities,
                    // come from plain double arithmetic.
                    if (dy == 0)
                        return rtFail("EZeroDivide", "Floating point division by zero",
                                      erDivideByZero);
                    r.d = dx / dy;
                    break;
                default:
                    break;
                }
            } else {
                if (flt) {
                    ix = int64_t(std::nearbyint(dx));
                    iy = int64_t(std::nearbyint(dy));
                }
                // The result is Int64 if either operand is Int64, otherwise Integer. It is widened
                // again below if the value does not fit.
                r.vt = (x->vt == varInt64 || y->vt == varInt64) ? varInt64 : varInteger;
                // and, or and xor of two Booleans stay Boolean.
                if (x->vt == varBoolean && y->vt == varBoolean && op >= VoAnd && op <= VoXor)
                    r.vt = varBoolean;
                // Add, subtract and multiply run on unsigned copies, so overflow wraps instead of
                // being undefined.
                uint64_t ux = uint64_t(ix), uy = uint64_t(iy);
                switch (op) {
                case VoAdd:
                    r.i = int64_t(ux + uy);
                    break;
                case VoSub:
                    r.i = int64_t(ux - uy);
                    break;
                case VoMul:
                    r.i = int64_t(ux * uy);
                    break;
                case VoIntDiv:
                case VoMod:
                    if (iy == 0) return rtFail("EDivByZero", "Division by zero", erDivideByZero);
                    // A divisor of -1 is handled apart because INT64_MIN / -1 overflows. The
                    // quotient is the wrapped negation and the remainder 0.
                    r.i = iy == -1 ? (op == VoMod ? 0 : int64_t(0 - ux))
                                   : (op == VoMod ? ix % iy : ix / iy);
                    break;
                case VoAnd:
                    r.i = ix & iy;
                    break;
                case VoOr:
                    r.i = ix | iy;
                    break;
                case VoXor:
                    r.i = ix ^ iy;
                    break;
                case VoShl:
                    // The shift count is masked to 0..63, so a shift by 64 acts as a shift by 0.
                    r.i = int64_t(ux << (uy & 63));
                    break;
                case VoShr:
                    r.i = int64_t(ux >> (uy & 63));
                    break;
                default:
                    break;
                }
                // Example: 2000000000 + 2000000000 = 4000000000, which does not fit in 32 bits, so
                // the result becomes varInt64.
                if (r.vt == varInteger && r.i != int32_t(r.i)) r.vt = varInt64;
            }
        }
        // The destination is cleared only after r has been computed from the operands.
        variantClear(d);
        *d = r;
        return true;
    }
    case RtVarCmp: {
        // a[0] and a[1] are the operands and a[2] the comparison code; dst receives 1 or 0.
        const auto* x = static_cast<const Variant*>(a[0].p);
        const auto* y = static_cast<const Variant*>(a[1].p);
        int op = int(a[2].i);
        int c = 0;
        if (variantIsArray(x) || variantIsArray(y))
            return rtFail("EVariantError", "Invalid variant operation", erTypeMismatch);
        if (x->vt == varNull || y->vt == varNull) {
            bool both = x->vt == varNull && y->vt == varNull;
            // With a Null operand, only = and <> can be true, and Null = Null holds; every
            // ordering comparison gives 0.
            dst->i = op == VoEq ? both : op == VoNe ? !both : 0;
            return true;
        }
        if (varIsString(x) && varIsString(y)) {
            // If either string is wide, both are compared as UTF-16 code units; two ANSI strings
            // go through astrCompare.
            if (x->vt == varOleStr || y->vt == varOleStr) {
                std::u16string wx = x->vt == varOleStr ? std::u16string(wstrView(x->p))
                                                       : rtl::ansiToWide(astrView(x->p));
                std::u16string wy = y->vt == varOleStr ? std::u16string(wstrView(y->p))
                                                       : rtl::ansiToWide(astrView(y->p));
                c = wx.compare(wy);
            } else {
                c = astrCompare(x->p, y->p);
            }
        } else {
            double dx, dy;
            // Unlike RtVarOp, string operands here are parsed only as floats.
            auto num = [&](const Variant* v, double& out) {
                if (varIsFloat(v))
                    out = varFloat(v);
                else if (varIsString(v))
                    return parseFloat(varText(v), out);
                else if (v->vt == varEmpty)
                    out = 0;
                else
                    out = double(v->i);
                return true;
            };
            if (!num(x, dx) || !num(y, dy))
                return rtFail("EVariantError", "Invalid variant operation", erTypeMismatch);
            // The comparison is reduced to -1, 0 or 1 before the operator is applied.
            c = dx < dy ? -1 : dx > dy ? 1 : 0;
        }
        switch (op) {
        case VoEq:
            dst->i = c == 0;
            break;
        case VoNe:
            dst->i = c != 0;
            break;
        case VoLt:
            dst->i = c < 0;
            break;
        case VoLe:
            dst->i = c <= 0;
            break;
        case VoGt:
            dst->i = c > 0;
            break;
        default:
            // Any remaining code is treated as >=.
            dst->i = c >= 0;
            break;
        }
        return true;
    }
    case RtVarNeg:
    case RtVarNot: {
        // a[0] is the result variant and a[1] the operand; both negation and not share this case.
        auto* d = static_cast<Variant*>(a[0].p);
        const auto* x = static_cast<const Variant*>(a[1].p);
        Variant r{};
        if (variantIsArray(x))
            return rtFail("EVariantError", "Invalid variant operation", erTypeMismatch);
        if (x->vt == varNull)
            r.vt = varNull;
        else if (helper == RtVarNeg && varIsFloat(x)) {
            // Negating a float keeps its variant type. Currency is negated on its integer count
            // through unsigned arithmetic.
            r.vt = x->vt;
            if (x->vt == varCurrency)
                r.i = int64_t(0 - uint64_t(x->i));
            else
                r.d = -x->d;
        } else if (varIsString(x)) {
            int64_t iv;
            // String text must parse as an integer, and the result is Integer without the Int64
            // widening used by RtVarOp.
            if (!parseInt(varText(x), iv))
                return rtFail("EVariantError", "Invalid variant operation", erTypeMismatch);
            r.vt = varInteger;
            r.i = helper == RtVarNeg ? int64_t(0 - uint64_t(iv)) : ~iv;
        } else {
            // Empty becomes Integer. not of a Boolean is logical, so not True gives False; other
            // integers are negated or bit-inverted.
            r.vt = x->vt == varEmpty ? uint16_t(varInteger) : x->vt;
            if (x->vt == varBoolean && helper == RtVarNot)
                r.i = !x->i;
            else
                r.i = helper == RtVarNeg ? int64_t(0 - uint64_t(x->i)) : ~x->i;
        }
        // As in RtVarOp, the destination is cleared only after the result exists, so it may be the
        // operand.
        variantClear(d);
        *d = r;
        return true;
    }
    case RtArrToDyn: {
        // a[0] is the address of a static array and a[1] its type. The new dynamic array has the
        // same element count, with each element copied by copyValue.
        const Type* t = typeAt(a[1].i);
        void* p = dynNew(t->base, size_t(t->count()));
        if (p == kOutOfMemory) return oom();
        size_t es = size_t(t->base->size);
        for (int64_t k = 0; k < t->count(); ++k)
            copyValue(static_cast<char*>(p) + size_t(k) * es,
                      static_cast<char*>(a[0].p) + size_t(k) * es, t->base);
        setRef(dst, p);
        return true;
    }
    case RtSliceToDyn: {
        // The positions come from the script (Slice(A, N), A[L..H]): checked here.
        const Type* t = typeAt(a[3].i);
        int64_t from = a[1].i, n = a[2].i;
        // Checking n against count - from avoids overflow in from + n. Example: count 10, from 8
        // and n 3 fail because 3 > 2.
        if (from < 0 || n < 0 || from > t->count() || n > t->count() - from)
            return rtFail("ERangeError", "Range check error", erOutOfRange);
        void* p = dynNew(t->base, size_t(n));
        if (p == kOutOfMemory) return oom();
        size_t es = size_t(t->base->size);
        for (int64_t k = 0; k < n; ++k)
            copyValue(static_cast<char*>(p) + size_t(k) * es,
                      static_cast<char*>(a[0].p) + size_t(from + k) * es, t->base);
        setRef(dst, p);
        return true;
    }
    case RtDynToArr: {
        // a[0] is the static array, a[1] the dynamic array, a[2] the start index and a[3] the
        // static type. A start outside the array copies nothing and raises no error.
        const Type* t = typeAt(a[3].i);
        int64_t from = a[2].i;
        if (from < 0 || from > t->count()) return true;
        // Copies the shorter of the dynamic length and the room left; elements past that keep
        // their values. Example: count 5, from 3 and 4 source elements copy 2.
        int64_t n = std::min<int64_t>(a[1].p ? rcLength(a[1].p) : 0, t->count() - from);
        size_t es = size_t(t->base->size);
        for (int64_t k = 0; k < n; ++k)
            copyValue(static_cast<char*>(a[0].p) + size_t(from + k) * es,
                      static_cast<const char*>(a[1].p) + size_t(k) * es, t->base);
        return true;
    }
    case RtDynNew: {
        // a[0] is the element count and a[1] the element type.
        const Type* el = typeAt(a[1].i);
        void* p = dynNew(el, size_t(a[0].i));
        if (p == kOutOfMemory) return oom();
        setRef(dst, p);
        return true;
    }
    case RtCheckCast:
    case RtIsClass: {
        // a[0] is the object handle and a[1] the class index. Handle 0 is nil: an is-test gives
        // false and an as-cast gives nil.
        uint32_t h = uint32_t(a[0].u);
        bool isTest = helper == RtIsClass;
        if (h == 0) {
            dst->u = isTest ? 0 : 0;
            return true;
        }
        const NativeClass* tc = classForIndex(int(a[1].i));
        // A nonzero handle with no known class is reported as an access violation.
        const NativeClass* oc = objects_ ? objects_->classOf(h) : nullptr;
        if (!oc)
            return rtFail("EAccessViolation", "Access violation: invalid object reference",
                          erNullPointerException);
        // An unknown target class makes the check fail.
        bool ok = tc && oc->inheritsFrom(tc);
        if (isTest) {
            dst->i = ok;
            return true;
        }
        if (!ok) return rtFail("EInvalidCast", "Invalid class typecast", erTypeMismatch);
        // A successful cast returns the same handle.
        dst->u = h;
        return true;
    }
    case RtStrCmp:
        // dst receives astrCompare's result for the two ANSI strings.
        dst->i = astrCompare(a[0].p, a[1].p);
        return true;
    case RtVarArrGet:
    case RtVarArrElem: {
        // RtVarArrGet copies the element into the variant at a[0], with the array in a[1] and the
        // index in a[2]. RtVarArrElem takes the array in a[0] and the index in a[1].
        const auto* v = static_cast<const Variant*>(a[helper == RtVarArrGet ? 1 : 0].p);
        int64_t k = a[helper == RtVarArrGet ? 2 : 1].i;
        if (!variantIsArray(v))
            return rtFail("EVariantError", "Variant is not an array", erTypeMismatch);
        // The index is rebased by the array's low bound. Example: with low bound 1, index 3 is
        // offset 2.
        k -= variantArrayLow(v);
        if (k < 0 || k >= rcLength(v->p))
            return rtFail("EVariantError", "Variant or safe array index out of bounds",
                          erOutOfRange);
        auto* el = static_cast<Variant*>(v->p) + k;
        if (helper == RtVarArrGet)
            variantCopy(static_cast<Variant*>(a[0].p), el);
        else
            dst->p = el;
        return true;
    }
    case RtIntfCast: {
        const auto* ni = static_cast<const NativeInterface*>(a[0].p);
        // a[0] is the source interface, a[1] the requested interface as ANSI text and a[2] a flag.
        // A nil source, or no query function, gives nil.
        void* r = ni && ni->query ? ni->query(ni->self, astrView(a[1].p)) : nullptr;
        // The out-of-memory sentinel from query is treated as not supported.
        if (r == kOutOfMemory) r = nullptr;
        // With a[2] equal to 0, an unsupported interface raises an error; otherwise the result is
        // simply nil.
        if (!r && ni && a[2].i == 0)
            return rtFail("EIntfCastError", "Interface not supported", erInterfaceNotSupported);
        // setRef takes over the reference returned by query without adding one.
        setRef(dst, r);
        return true;
    }
    // RtCount_ is not a helper and falls through to the error below.
    case RtCount_:
        break;
    }
    // Reached for RtCount_ and for any code outside the helper enumeration.
    return rtFail("Exception", "Invalid runtime helper", erInternalError);
}

} // namespace pascal
