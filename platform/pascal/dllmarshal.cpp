/*
 * Prepares, once per signature, how a call crosses into C: each parameter and result gets a libffi
 * type and a pass mode. Records get libffi struct types only when the script's layout matches C's,
 * and a libffi call interface is set up for the whole call. A shape that cannot be prepared keeps
 * its problem text and is unpassable, and callers check this before calling. At call time,
 * callDirect makes a plain six-argument call when every argument and the result fit integer
 * registers. Otherwise call fills argument slots and pointer arrays, copies strings into buffers,
 * runs ffi_call, writes var strings back and converts the result. Both paths clear errno before
 * the call and save it in the state afterwards.
 */
#include "platform/pascal/dllmarshal.h"

#include "platform/pascal/classinfo.h"
#include "platform/pascal/dllinterface.h"
#include "platform/pascal/dllstate.h"
#include "platform/pascal/native.h"

#include <cerrno>
#include <cstring>

namespace pascal {

namespace {

// A record is passed only while it flattens to at most this many C fields
// (a static array inside is one C field per element).
constexpr size_t kMaxRecordFields = 4096;
// Calls with at most this many C arguments keep them on the stack.
constexpr size_t kInlineArgs = 8;

// One C argument in the width the C side reads.
union CValue {
    // pointers[c] points at the union itself, so libffi reads the C type's width from its start,
    // whichever member toC wrote.
    int8_t s8;
    uint8_t u8;
    int16_t s16;
    uint16_t u16;
    int32_t s32;
    uint32_t u32;
    int64_t s64;
    float f;
    double d;
    void* p;
    ffi_arg widened; // integer results come back this wide
};

} // namespace

// Marks the shape unpassable and keeps the text that callers put into their run-time error.
bool DllCallShape::fail(std::string problem) {
    passable_ = false;
    problem_ = std::move(problem);
    return false;
}

// An ordinal width with no case here, or a Currency, gives false, so the type cannot cross as a
// scalar.
bool DllCallShape::scalar(const Type* t, ffi_type*& c, CKind& kind) const {
    if (!t) return false;
    switch (t->kind) {
    case TK::Integer:
    case TK::Char:
    case TK::WChar:
    case TK::Enum:
    case TK::Boolean:
        switch (t->ord) {
        case Ord::S8:
            c = &ffi_type_sint8, kind = CKind::S8;
            return true;
        case Ord::U8:
            c = &ffi_type_uint8, kind = CKind::U8;
            return true;
        case Ord::S16:
            c = &ffi_type_sint16, kind = CKind::S16;
            return true;
        case Ord::U16:
            c = &ffi_type_uint16, kind = CKind::U16;
            return true;
        case Ord::S32:
            c = &ffi_type_sint32, kind = CKind::S32;
            return true;
        case Ord::U32:
            c = &ffi_type_uint32, kind = CKind::U32;
            return true;
        case Ord::S64:
            c = &ffi_type_sint64, kind = CKind::S64;
            return true;
        }
        return false;
    case TK::Float:
        if (t->fk == FK::Single) {
            c = &ffi_type_float, kind = CKind::F32;
            return true;
        }
        // Extended crosses as a C double.
        if (t->fk == FK::Double || t->fk == FK::Extended) {
            c = &ffi_type_double, kind = CKind::F64;
            return true;
        }
        return false; // Currency is a scaled integer C knows nothing of
    case TK::Pointer:
        c = &ffi_type_pointer, kind = CKind::Ptr;
        return true;
    default:
        return false;
    }
}

// Appends one element per C field with its offset: a nested record becomes one nested struct, and
// an array becomes its elements one by one. Passing the field limit fails the record.
bool DllCallShape::fieldTypes(const Type* t, int offset, std::vector<ffi_type*>& elements,
                              std::vector<int>& offsets) {
    ffi_type* c = nullptr;
    CKind kind;
    if (scalar(t, c, kind) || (t && t->kind == TK::Record && (c = record(t)))) {
        elements.push_back(c);
        offsets.push_back(offset);
        return elements.size() <= kMaxRecordFields;
    }
    // A C array inside a struct lies as its elements would one after another.
    if (t && t->kind == TK::Array && t->base && t->base->size > 0) {
        const int64_t n = t->count();
        if (n <= 0 || size_t(n) > kMaxRecordFields) return false;
        // For example, an array[0..2] of 4-byte Integer at offset 8 gives fields at 8, 12 and 16.
        for (int64_t i = 0; i < n; ++i)
            if (!fieldTypes(t->base, offset + int(i) * t->base->size, elements, offsets))
                return false;
        return true;
    }
    return false;
}

ffi_type* DllCallShape::record(const Type* t) {
    // Managed records and records of size zero cannot cross.
    if (t->kind != TK::Record || t->size <= 0 || t->managed) return nullptr;
    auto r = std::make_unique<RecordType>();
    std::vector<int> offsets;
    for (const Field& f : t->fields)
        if (!fieldTypes(f.type, f.offset, r->elements, offsets)) return nullptr;
    // A record with no fields cannot cross.
    if (r->elements.empty()) return nullptr;
    // libffi's element list ends with a null pointer.
    r->elements.push_back(nullptr);
    r->type.type = FFI_TYPE_STRUCT;
    r->type.elements = r->elements.data();
    // The script's layout must be the C compiler's, field by field.
    std::vector<size_t> got(offsets.size());
    // libffi works out C's offsets and fills in the struct's size and alignment as well.
    if (ffi_get_struct_offsets(FFI_DEFAULT_ABI, &r->type, got.data()) != FFI_OK) return nullptr;
    // Any difference in size, in alignment or in one offset makes the record unpassable.
    if (r->type.size != size_t(t->size) || r->type.alignment != unsigned(t->align)) return nullptr;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != size_t(offsets[i])) return nullptr;
    // Owned through unique_ptr, so the ffi_type keeps its address as records_ grows; the call
    // interface points at it.
    records_.push_back(std::move(r));
    return &records_.back()->type;
}

bool DllCallShape::arg(const Param& p, ffi_type*& c, Arg& a) {
    const Type* t = p.type;
    if (!t) return false; // an untyped var parameter: no C type to give it
    // PChar is handled like an ansi string: a copy of its text is passed.
    const bool ansi = t->kind == TK::AStr || t->kind == TK::PChar;
    if (ansi || t->kind == TK::WStr) {
        a.pass =
            p.byRef() ? (ansi ? Pass::AnsiVar : Pass::WideVar) : (ansi ? Pass::Ansi : Pass::Wide);
        c = &ffi_type_pointer;
        // Tells call to reserve room for string copies.
        buffers_ = true;
        return true;
    }
    if (p.byRef()) {
        // The variable itself, which the routine writes in place: only what
        // lies in memory as C lays it out.
        ffi_type* sc = nullptr;
        // For a record, record() is called only to check its layout; the variable's address is
        // what gets passed.
        if (!scalar(t, sc, a.kind) && !(t->kind == TK::Record && record(t))) return false;
        a.pass = Pass::Address;
        c = &ffi_type_pointer;
        return true;
    }
    if (scalar(t, c, a.kind)) {
        a.pass = Pass::Value;
        return true;
    }
    if (t->kind == TK::Record) {
        a.pass = Pass::Record;
        c = record(t);
        return c != nullptr;
    }
    if (t->kind == TK::Interface) {
        a.pass = Pass::Interface;
        c = &ffi_type_pointer;
        return true;
    }
    return false;
}

// cTypes_ and args_ are appended to, so a shape is prepared once.
bool DllCallShape::prepare(const Signature& sig, bool withSelf) {
    withSelf_ = withSelf;
    if (withSelf) cTypes_.push_back(&ffi_type_pointer);
    for (const Param& p : sig.params) {
        ffi_type* c = nullptr;
        Arg a;
        // For example, a failed parameter gives "parameter S (var TFoo)", which callers place in
        // "Cannot pass ... of ... to a library".
        if (!arg(p, c, a))
            return fail("parameter " + p.name + " (" + (p.byRef() ? "var " : "") +
                        typeName(p.type) + ")");
        cTypes_.push_back(c);
        args_.push_back(a);
    }
    result_ = sig.result;
    if (const Type* t = result_) {
        if (t->kind == TK::AStr || t->kind == TK::PChar) {
            resultPass_ = Pass::Ansi;
            resultType_ = &ffi_type_pointer;
        } else if (t->kind == TK::WStr) {
            resultPass_ = Pass::Wide;
            resultType_ = &ffi_type_pointer;
        } else if (scalar(t, resultType_, resultKind_)) {
            resultPass_ = Pass::Value;
        } else if (t->kind == TK::Record && (resultType_ = record(t))) {
            resultPass_ = Pass::Record;
        } else if (t->kind == TK::Interface && t->cls) {
            resultPass_ = Pass::Interface;
            resultType_ = &ffi_type_pointer;
        } else {
            return fail("the result (" + typeName(t) + ")");
        }
    }
    // The call interface keeps pointers into cTypes_ and to the result type, so neither may change
    // after this.
    if (ffi_prep_cif(&cif_, FFI_DEFAULT_ABI, unsigned(cTypes_.size()), resultType_,
                     cTypes_.data()) != FFI_OK)
        return fail("the parameters");
    passable_ = true;
    // Floats and doubles travel in SSE registers, not in the integer registers that callDirect
    // fills.
    auto inRegister = [](CKind k) { return k != CKind::F32 && k != CKind::F64; };
    // Direct only with at most six C arguments, self included, with no result or an integer or
    // pointer value result, and with every argument an address or an integer or pointer value. For
    // example, function(a: Integer; var b: Integer): Integer goes direct; a Double or string
    // parameter goes through libffi.
    direct_ = cTypes_.size() <= 6 &&
              (!result_ || (resultPass_ == Pass::Value && inRegister(resultKind_)));
    for (const Arg& a : args_)
        direct_ =
            direct_ && (a.pass == Pass::Address || (a.pass == Pass::Value && inRegister(a.kind)));
    return true;
}

namespace {

// kind is a CKind value, which the static_assert in call ties to these numbers. Only the C type's
// width is written.
void toC(uint8_t kind, const Slot& s, CValue& v) {
    switch (kind) {
    case 0:
        v.s8 = int8_t(s.i);
        break;
    case 1:
        v.u8 = uint8_t(s.i);
        break;
    case 2:
        v.s16 = int16_t(s.i);
        break;
    case 3:
        v.u16 = uint16_t(s.i);
        break;
    case 4:
        v.s32 = int32_t(s.i);
        break;
    case 5:
        v.u32 = uint32_t(s.i);
        break;
    case 6:
        v.s64 = s.i;
        break;
    case 7:
        v.f = float(s.d);
        break;
    case 8:
        v.d = s.d;
        break;
    default:
        v.p = s.p;
    }
}

// A result into its register: integers sign- or zero-extended to 64 bits
// as the engine holds them, floats as doubles.
void fromC(uint8_t kind, const CValue& v, Slot& s) {
    switch (kind) {
    case 0:
        s.i = int8_t(v.widened);
        break;
    case 1:
        s.i = uint8_t(v.widened);
        break;
    case 2:
        s.i = int16_t(v.widened);
        break;
    case 3:
        s.i = uint16_t(v.widened);
        break;
    case 4:
        s.i = int32_t(v.widened);
        break;
    case 5:
        s.i = uint32_t(v.widened);
        break;
    case 6:
        s.i = int64_t(v.widened);
        break;
    case 7:
        s.d = v.f;
        break;
    case 8:
        s.d = v.d;
        break;
    default:
        s.p = v.p;
    }
}

// An integer argument extended to 64 bits by its own type's sign, as
// compilers that read the full register of a narrow argument expect.
uint64_t extended(uint8_t kind, const Slot& s) {
    switch (kind) {
    case 0:
        return uint64_t(int64_t(int8_t(s.i)));
    case 1:
        return uint8_t(s.i);
    case 2:
        return uint64_t(int64_t(int16_t(s.i)));
    case 3:
        return uint16_t(s.i);
    case 4:
        return uint64_t(int64_t(int32_t(s.i)));
    case 5:
        return uint32_t(s.i);
    default:
        return s.u;
    }
}

} // namespace

// Used only when prepare set direct_. The registers that no argument takes hold zero, and the
// callee ignores them.
bool DllCallShape::callDirect(void* fn, void* self, NativeCall& n, int first,
                              DllState& state) const {
    // The x86-64 C convention passes the first six integer arguments in
    // registers and returns an integer in one, whatever their widths: a
    // function taking six 64-bit integers reads the same registers.
    static_assert(sizeof(void*) == 8 && sizeof(uint64_t) == 8);
    uint64_t a[6] = {};
    size_t c = 0;
    if (withSelf_) a[c++] = uint64_t(reinterpret_cast<uintptr_t>(self));
    for (size_t k = 0; k < args_.size(); ++k) {
        const Slot& s = n.args[first + int(k)];
        a[c++] = args_[k].pass == Pass::Address ? uint64_t(reinterpret_cast<uintptr_t>(s.p))
                                                : extended(uint8_t(args_[k].kind), s);
    }
    using Fn = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t);
    // Cleared just before the call, so lastError reflects only this call.
    errno = 0;
    const uint64_t r = reinterpret_cast<Fn>(fn)(a[0], a[1], a[2], a[3], a[4], a[5]);
    state.lastError = uint32_t(errno);
    if (result_) {
        CValue v;
        v.widened = r;
        // The 64-bit return register is narrowed and extended to the result's type by fromC.
        fromC(uint8_t(resultKind_), v, *n.result);
    }
    return true;
}

bool DllCallShape::call(void* fn, void* self, NativeCall& n, int first, DllState& state,
                        const std::shared_ptr<DllLibrary>& lib) const {
    if (direct_) return callDirect(fn, self, n, first, state);
    static_assert(uint8_t(CKind::S8) == 0 && uint8_t(CKind::F64) == 8 && uint8_t(CKind::Ptr) == 9);
    const size_t count = cTypes_.size();
    // Up to eight C arguments use these arrays; more use the vectors below.
    CValue inlineValues[kInlineArgs];
    void* inlinePointers[kInlineArgs];
    std::vector<CValue> moreValues;
    std::vector<void*> morePointers;
    CValue* values = inlineValues;
    void** pointers = inlinePointers;
    if (count > kInlineArgs) {
        moreValues.resize(count);
        morePointers.resize(count);
        values = moreValues.data();
        pointers = morePointers.data();
    }
    // The copies must not move while the call runs.
    std::vector<std::string> ansi;
    std::vector<std::u16string> wide;
    if (buffers_) {
        // Reserving one string per argument means emplace_back never reallocates, so pointers
        // already given to C stay valid.
        ansi.reserve(args_.size());
        wide.reserve(args_.size());
    }
    size_t c = 0;
    if (withSelf_) {
        values[0].p = self;
        // Each pointers entry points at its own value, which is where libffi reads the argument.
        pointers[0] = &values[0];
        c = 1;
    }
    // k counts script arguments and c counts C arguments, which run one ahead when there is a
    // self.
    for (size_t k = 0; k < args_.size(); ++k, ++c) {
        const Slot& s = n.args[first + int(k)];
        pointers[c] = &values[c];
        switch (args_[k].pass) {
        case Pass::Value:
            toC(uint8_t(args_[k].kind), s, values[c]);
            break;
        case Pass::Address:
            values[c].p = s.p;
            break;
        case Pass::Ansi:
            // C gets a pointer to a NUL-terminated copy, so anything it writes there does not
            // reach the script's string.
            values[c].p = ansi.emplace_back(astrView(s.p)).data();
            break;
        case Pass::Wide:
            values[c].p = wide.emplace_back(wstrView(s.p)).data();
            break;
        case Pass::AnsiVar:
            // The slot holds the variable's address; the string it holds is copied, and the copy
            // is written back after the call.
            values[c].p = ansi.emplace_back(astrView(*static_cast<void**>(s.p))).data();
            break;
        case Pass::WideVar:
            values[c].p = wide.emplace_back(wstrView(*static_cast<void**>(s.p))).data();
            break;
        case Pass::Record:
            pointers[c] = s.p; // libffi copies the struct from the script's record
            break;
        case Pass::Interface:
            // nil passes a null pointer; a non-nil interface that no library made raises.
            values[c].p = ForeignInterface::objectOf(s.p);
            if (s.p && !values[c].p) {
                n.raise("Exception", "Cannot pass an interface that no library made to a library");
                return false;
            }
            break;
        }
    }

    // Large enough for any scalar (libffi writes a full ffi_arg) and for
    // records up to this size; larger ones get a buffer of their own.
    alignas(16) unsigned char small[64];
    std::vector<std::max_align_t> big;
    void* rvalue = small;
    // Results over 64 bytes get heap storage in max_align_t units; with a 16-byte max_align_t, a
    // 100-byte record gets 7 units, 112 bytes.
    if (resultType_->size > sizeof small) {
        big.resize((resultType_->size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        rvalue = big.data();
    }
    errno = 0;
    // ffi_call takes a non-const call interface, though it does not change it here.
    ffi_call(const_cast<ffi_cif*>(&cif_), FFI_FN(fn), rvalue, pointers);
    state.lastError = uint32_t(errno);

    // The buffers of var strings back into their variables.
    size_t ai = 0, wi = 0;
    // The counters step over value strings as well, because ansi and wide hold the copies of all
    // string arguments in argument order.
    for (size_t k = 0; k < args_.size(); ++k) {
        const Pass pass = args_[k].pass;
        if (pass == Pass::Ansi) ++ai;
        if (pass == Pass::Wide) ++wi;
        void* var = n.args[first + int(k)].p;
        if (pass == Pass::AnsiVar) {
            const std::string& b = ansi[ai++];
            // The text runs up to the first NUL the library left in the buffer, or the whole
            // buffer if there is none.
            NativeCall::storeStr(var, std::string_view(b.data(), ::strnlen(b.data(), b.size())));
        } else if (pass == Pass::WideVar) {
            const std::u16string& b = wide[wi++];
            size_t len = 0;
            while (len < b.size() && b[len] != 0)
                ++len;
            NativeCall::storeWStr(var, std::u16string_view(b.data(), len));
        }
    }

    if (!result_) return true;
    CValue r;
    // Both buffers are at least as large as a CValue, so this read stays inside them.
    std::memcpy(&r, rvalue, sizeof r);
    switch (resultPass_) {
    case Pass::Ansi: {
        const char* text = static_cast<const char*>(r.p);
        // A null string result becomes an empty string.
        n.returnStr(text ? std::string_view(text) : std::string_view());
        break;
    }
    case Pass::Wide: {
        const char16_t* text = static_cast<const char16_t*>(r.p);
        n.returnWStr(text ? std::u16string_view(text) : std::u16string_view());
        break;
    }
    case Pass::Record:
        std::memcpy(n.result->p, rvalue, size_t(result_->size));
        break;
    case Pass::Interface:
        // A nil result leaves the result slot as it was.
        if (r.p) {
            // The wrapper takes over the reference the library returned, and it keeps the library
            // open through lib.
            void* value = ForeignInterface::wrap(state.interfaceOf(result_->cls), r.p,
                                                 state.shared_from_this(), lib);
            if (!value) {
                n.raise("EOutOfMemory", "Out of memory");
                return false;
            }
            // Drops whatever interface the result slot held before the new value replaces it.
            rcRelease(n.result->p);
            n.result->p = value;
        }
        break;
    default:
        fromC(uint8_t(resultKind_), r, *n.result);
    }
    return true;
}

} // namespace pascal
