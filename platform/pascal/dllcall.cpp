#include "platform/pascal/dllcall.h"

#include "platform/pascal/dllexternal.h"
#include "platform/pascal/dllfind.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/program.h"
#include "platform/rtl/codepage.h"

#include <cerrno>
#include <dlfcn.h>
#include <ffi.h>
#include <memory>
#include <vector>

namespace pascal {

namespace {

struct Library {
    std::string name; // as written in the script
    void* handle = nullptr;
};

struct DllState;

// How one argument or the result crosses: as a C value, as the address of
// the script's variable (var), or as a NUL-terminated copy of an 8-bit
// (cp1251) or UTF-16 string.
enum class Pass : uint8_t { Value, Address, Ansi, Wide };

// One external routine of a loaded program.
struct DllRoutine {
    DllState* state = nullptr;
    DllExternal ext;
    const Signature* sig = nullptr;
    void* address = nullptr;
    bool passable = false; // every parameter and the result have a C type
    ffi_cif cif{};
    std::vector<ffi_type*> argTypes;
    std::vector<Pass> passes;
    ffi_type* resultType = &ffi_type_void;
    Pass resultPass = Pass::Value;
};

// What the "dll" kind keeps for one executor; freed with it (the handler
// that owns it is the executor's).
struct DllState {
    std::vector<Library> libraries;
    std::vector<std::unique_ptr<DllRoutine>> routines;
    uint32_t lastError = 0;

    ~DllState() {
        for (Library& l : libraries)
            if (l.handle) dlclose(l.handle);
    }

    void* library(const std::string& name) {
        for (const Library& l : libraries)
            if (l.name == name) return l.handle;
        std::string file = FindDllFile(rtl::utf16ToUtf8(rtl::ansiToWide(name)));
        if (file.empty()) return nullptr;
        void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) return nullptr;
        libraries.push_back({name, h});
        return h;
    }

    // Every routine of the library forgets its address (its next call looks
    // it up again), then the library is closed.
    void unload(const std::string& name) {
        for (auto& r : routines)
            if (r->ext.library == name) r->address = nullptr;
        for (auto it = libraries.begin(); it != libraries.end();) {
            if (it->name != name) {
                ++it;
                continue;
            }
            if (it->handle) dlclose(it->handle);
            it = libraries.erase(it);
        }
    }

    bool lookUp(DllRoutine& r) {
        if (r.address) return true;
        void* lib = library(r.ext.library);
        if (!lib) return false;
        r.address = dlsym(lib, r.ext.routine.c_str());
        return r.address != nullptr;
    }
};

// The C type of a value of t passed by value, nullptr for a type this layer
// cannot pass.
ffi_type* cTypeOf(const Type* t) {
    if (!t) return nullptr;
    switch (t->kind) {
    case TK::Integer:
    case TK::Char:
    case TK::WChar:
    case TK::Enum:
    case TK::Boolean:
        switch (t->ord) {
        case Ord::S8:
            return &ffi_type_sint8;
        case Ord::U8:
            return &ffi_type_uint8;
        case Ord::S16:
            return &ffi_type_sint16;
        case Ord::U16:
            return &ffi_type_uint16;
        case Ord::S32:
            return &ffi_type_sint32;
        case Ord::U32:
            return &ffi_type_uint32;
        case Ord::S64:
            return &ffi_type_sint64;
        }
        return nullptr;
    case TK::Float:
        if (t->fk == FK::Single) return &ffi_type_float;
        if (t->fk == FK::Double || t->fk == FK::Extended) return &ffi_type_double;
        return nullptr;
    case TK::Pointer:
        return &ffi_type_pointer;
    default:
        return nullptr;
    }
}

// Strings cross as C strings; anything else by value needs a C type.
bool passOf(const Type* t, Pass& pass, ffi_type*& c) {
    if (t && (t->kind == TK::AStr || t->kind == TK::PChar)) {
        pass = Pass::Ansi;
        c = &ffi_type_pointer;
    } else if (t && t->kind == TK::WStr) {
        pass = Pass::Wide;
        c = &ffi_type_pointer;
    } else {
        pass = Pass::Value;
        c = cTypeOf(t);
    }
    return c != nullptr;
}

bool prepare(DllRoutine& r) {
    for (const Param& p : r.sig->params) {
        Pass pass = Pass::Address;
        ffi_type* t = &ffi_type_pointer;
        // A var parameter hands over the variable itself, which the routine
        // writes in place: only scalars, whose memory is what C expects.
        if (p.byRef() ? !cTypeOf(p.type) : !passOf(p.type, pass, t)) return false;
        r.argTypes.push_back(t);
        r.passes.push_back(pass);
    }
    if (r.sig->result && !passOf(r.sig->result, r.resultPass, r.resultType)) return false;
    return ffi_prep_cif(&r.cif, FFI_DEFAULT_ABI, unsigned(r.argTypes.size()), r.resultType,
                        r.argTypes.data()) == FFI_OK;
}

// One argument in the width the C side reads.
union CValue {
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

void toC(ffi_type* t, const Slot& s, CValue& v) {
    if (t == &ffi_type_float)
        v.f = float(s.d);
    else if (t == &ffi_type_double)
        v.d = s.d;
    else if (t == &ffi_type_pointer)
        v.p = s.p;
    else if (t == &ffi_type_sint8)
        v.s8 = int8_t(s.i);
    else if (t == &ffi_type_uint8)
        v.u8 = uint8_t(s.i);
    else if (t == &ffi_type_sint16)
        v.s16 = int16_t(s.i);
    else if (t == &ffi_type_uint16)
        v.u16 = uint16_t(s.i);
    else if (t == &ffi_type_sint32)
        v.s32 = int32_t(s.i);
    else if (t == &ffi_type_uint32)
        v.u32 = uint32_t(s.i);
    else
        v.s64 = s.i;
}

// A result into its register: integers sign- or zero-extended to 64 bits
// as the engine holds them, floats as doubles.
void fromC(ffi_type* t, const CValue& v, Slot& s) {
    if (t == &ffi_type_float)
        s.d = v.f;
    else if (t == &ffi_type_double)
        s.d = v.d;
    else if (t == &ffi_type_pointer)
        s.p = v.p;
    else if (t == &ffi_type_sint8)
        s.i = int8_t(v.widened);
    else if (t == &ffi_type_uint8)
        s.i = uint8_t(v.widened);
    else if (t == &ffi_type_sint16)
        s.i = int16_t(v.widened);
    else if (t == &ffi_type_uint16)
        s.i = uint16_t(v.widened);
    else if (t == &ffi_type_sint32)
        s.i = int32_t(v.widened);
    else if (t == &ffi_type_uint32)
        s.i = uint32_t(v.widened);
    else
        s.i = int64_t(v.widened);
}

void callExternal(NativeCall& n) {
    auto& r = *static_cast<DllRoutine*>(n.data);
    if (!r.passable) {
        n.raise("Exception", "Cannot pass the parameters of " + r.ext.routine);
        return;
    }
    if (!r.state->lookUp(r)) {
        n.raise("Exception", "Cannot Import " + r.ext.routine);
        return;
    }
    size_t count = r.argTypes.size();
    std::vector<CValue> values(count);
    std::vector<void*> pointers(count);
    std::vector<std::string> ansi;
    std::vector<std::u16string> wide;
    ansi.reserve(count); // the copies must not move while the call runs
    wide.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        int a = int(k);
        switch (r.passes[k]) {
        case Pass::Value:
            toC(r.argTypes[k], n.args[k], values[k]);
            break;
        case Pass::Address:
            values[k].p = n.varArg(a);
            break;
        case Pass::Ansi:
            values[k].p = ansi.emplace_back(n.strArg(a)).data();
            break;
        case Pass::Wide:
            values[k].p = wide.emplace_back(n.wstrArg(a)).data();
            break;
        }
        pointers[k] = &values[k];
    }
    CValue result{};
    errno = 0;
    ffi_call(&r.cif, FFI_FN(r.address), &result, pointers.data());
    r.state->lastError = uint32_t(errno);
    if (!r.sig->result) return;
    if (r.resultPass == Pass::Ansi) {
        const char* text = static_cast<const char*>(result.p);
        n.returnStr(text ? std::string_view(text) : std::string_view());
    } else if (r.resultPass == Pass::Wide) {
        const char16_t* text = static_cast<const char16_t*>(result.p);
        n.returnWStr(text ? std::u16string_view(text) : std::u16string_view());
    } else {
        fromC(r.resultType, result, *n.result);
    }
}

} // namespace

bool dllExternalHandler(const std::string&, const Signature& sig, const std::string& externalText,
                        std::string& importText, std::string& error) {
    DllExternal ext;
    if (!parseDllExternal(externalText, ext, error)) return false;
    importText = dllImportText(ext, sig);
    return true;
}

void registerDllImportKind(Executor& exec) {
    auto state = std::make_shared<DllState>();
    exec.registerRoutine(
        "DLLGETLASTERROR",
        [](NativeCall& n) { n.returnInt(static_cast<DllState*>(n.data)->lastError); }, state.get());
    exec.registerRoutine(
        "UNLOADDLL",
        [](NativeCall& n) { static_cast<DllState*>(n.data)->unload(std::string(n.strArg(0))); },
        state.get());
    exec.registerImportKind(
        "dll", [state](Executor&, const Import& imp, NativeRoutine& routine, std::string& error) {
            auto r = std::make_unique<DllRoutine>();
            std::string marks;
            if (!imp.sig || !parseDllImportText(imp.text, r->ext, marks)) {
                error = "Cannot Import " + imp.member;
                return false;
            }
            r->state = state.get();
            r->sig = imp.sig;
            r->passable = prepare(*r);
            if (!r->ext.delayLoad && !state->lookUp(*r)) {
                error = "Cannot Import " + imp.member;
                return false;
            }
            routine = {callExternal, r.get()};
            state->routines.push_back(std::move(r));
            return true;
        });
}

} // namespace pascal
