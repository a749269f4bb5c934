// Compiled-code files: the writer, the reader and the verifier. See
// compiledcode.h for the layout.
//
// Every structure is described once, by one xfer() template that both the
// writer and the reader run, so a field is written and read in one place.
// The reader then verifies the whole program (verify*() below) before anyone
// sees it: the executor trusts what it runs.
#include "platform/pascal/compiledcode.h"

#include "platform/pascal/classinfo.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/runtime.h"
#include "platform/pascal/verifier.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace pascal {

// A field added to one of these structures changes its size and stops the
// build here: give the field its line in the structure's xfer() below (and
// its check in the verifier), then update the size and CompiledCode::kVersion.
static_assert(sizeof(Type) == 160, "Type changed: update xfer(Type) and the verifier");
static_assert(sizeof(Field) == 80, "Field changed: update xfer(Type)");
static_assert(sizeof(Param) == 56, "Param changed: update xfer(Signature)");
static_assert(sizeof(Signature) == 40, "Signature changed: update xfer(Signature)");
static_assert(sizeof(ClassInfo) == 184, "ClassInfo changed: update xfer(ClassInfo)");
static_assert(sizeof(MethodInfo) == 80, "MethodInfo changed: update xfer(ClassInfo)");
static_assert(sizeof(PropertyInfo) == 104, "PropertyInfo changed: update xfer(ClassInfo)");
static_assert(sizeof(Function) == 352, "Function changed: update xfer(Function) and the verifier");
static_assert(sizeof(Import) == 160, "Import changed: update xfer(Import) and the verifier");
static_assert(sizeof(Program) == 296, "Program changed: update xferProgram and the verifier");
static_assert(sizeof(Handler) == 24, "Handler changed: update xfer(Function)");
static_assert(sizeof(DebugPos) == 12, "DebugPos changed: update xfer(Function)");
// A new type kind needs its rule in verifyType and a new count here.
static_assert(int(TK::Pointer) == 23, "TK changed: update verifyType");

namespace {

constexpr char kMagic[4] = {'K', 'S', 'C', 0x1A};
constexpr size_t kHeaderSize = 16;
// Sizes the verifier accepts: generous for real scripts, small enough that
// a forged count cannot make the loader allocate without bound.
constexpr int64_t kMaxValueSize = int64_t(1) << 30;
constexpr int64_t kMaxGlobals = int64_t(1) << 30;

struct Failure {
    std::string what;
};

uint32_t crc32(const uint8_t* p, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---- the two directions ----

// Writes values little-endian; references become table indexes (-1: none).
class Out {
public:
    static constexpr bool kReading = false;
    std::string bytes;
    std::string where;

    Out(const TypeTable& t) : table_(t) {
        for (size_t i = 0; i < t.allSignatures().size(); ++i)
            sigIndex_[t.allSignatures()[i]] = int32_t(i);
        for (size_t i = 0; i < t.allClasses().size(); ++i)
            classIndex_[t.allClasses()[i]] = int32_t(i);
    }

    void put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes += char(uint8_t(v >> (8 * i)));
    }
    void u8(uint8_t& v) { put(v, 1); }
    void u16(uint16_t& v) { put(v, 2); }
    void u32(uint32_t& v) { put(v, 4); }
    void u64(uint64_t& v) { put(v, 8); }
    void i32(int& v) { put(uint32_t(v), 4); }
    void i64(int64_t& v) { put(uint64_t(v), 8); }
    void flag(bool& v) { put(v ? 1 : 0, 1); }
    template <typename E> void kind(E& e, unsigned) { put(uint64_t(e), 1); }
    void op(Op& o) { put(uint16_t(o), 2); }
    void str(std::string& s) {
        put(s.size(), 4);
        bytes += s;
    }
    void wstr(std::u16string& s) {
        put(s.size(), 4);
        for (char16_t c : s)
            put(c, 2);
    }
    template <typename T, typename F> void list(std::vector<T>& v, size_t, F f) {
        put(v.size(), 4);
        for (T& e : v)
            f(e);
    }
    void type(Type*& t) { typeRef(t); }
    void type(const Type*& t) { typeRef(t); }
    void sig(Signature*& s) { sigRef(s); }
    void sig(const Signature*& s) { sigRef(s); }
    void cls(ClassInfo*& c) {
        if (!c) return put(uint32_t(-1), 4);
        auto it = classIndex_.find(c);
        if (it == classIndex_.end()) throw Failure{"a class outside the type table in " + where};
        put(uint32_t(it->second), 4);
    }

private:
    void typeRef(const Type* t) {
        if (!t) return put(uint32_t(-1), 4);
        if (t->id < 0 || size_t(t->id) >= table_.all().size() || table_.all()[size_t(t->id)] != t)
            throw Failure{"a type outside the type table in " + where};
        put(uint32_t(t->id), 4);
    }
    void sigRef(const Signature* s) {
        if (!s) return put(uint32_t(-1), 4);
        auto it = sigIndex_.find(s);
        if (it == sigIndex_.end()) throw Failure{"a signature outside the type table in " + where};
        put(uint32_t(it->second), 4);
    }
    const TypeTable& table_;
    std::unordered_map<const Signature*, int32_t> sigIndex_;
    std::unordered_map<const ClassInfo*, int32_t> classIndex_;
};

// Reads values; every count is checked against the bytes left and every
// reference against its table before it becomes a pointer.
class In {
public:
    static constexpr bool kReading = true;
    std::string where;
    std::vector<Type*> types;
    std::vector<Signature*> sigs;
    std::vector<ClassInfo*> classes;

    In(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
    [[noreturn]] void fail(const std::string& what) const {
        throw Failure{what + (where.empty() ? "" : " in " + where)};
    }
    size_t left() const { return size_t(end_ - p_); }

    uint64_t get(int n) {
        if (left() < size_t(n)) fail("unexpected end of data");
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint64_t(p_[i]) << (8 * i);
        p_ += n;
        return v;
    }
    void u8(uint8_t& v) { v = uint8_t(get(1)); }
    void u16(uint16_t& v) { v = uint16_t(get(2)); }
    void u32(uint32_t& v) { v = uint32_t(get(4)); }
    void u64(uint64_t& v) { v = get(8); }
    void i32(int& v) { v = int(int32_t(uint32_t(get(4)))); }
    void i64(int64_t& v) { v = int64_t(get(8)); }
    void flag(bool& v) {
        uint64_t b = get(1);
        if (b > 1) fail("bad flag " + std::to_string(b));
        v = b == 1;
    }
    template <typename E> void kind(E& e, unsigned count) {
        uint64_t k = get(1);
        if (k >= count) fail("bad kind " + std::to_string(k));
        e = E(k);
    }
    void op(Op& o) { o = Op(uint16_t(get(2))); } // checked by the verifier
    size_t count(size_t minBytes) {
        uint64_t n = get(4);
        if (minBytes && n > left() / minBytes)
            fail("count " + std::to_string(n) + " exceeds the data");
        return size_t(n);
    }
    void str(std::string& s) {
        size_t n = count(1);
        s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
    }
    void wstr(std::u16string& s) {
        size_t n = count(2);
        s.resize(n);
        for (size_t i = 0; i < n; ++i)
            s[i] = char16_t(get(2));
    }
    template <typename T, typename F> void list(std::vector<T>& v, size_t minBytes, F f) {
        size_t n = count(minBytes);
        v.clear();
        v.resize(n);
        for (T& e : v)
            f(e);
    }
    void type(Type*& t) { t = ref(types, "type"); }
    void type(const Type*& t) { t = ref(types, "type"); }
    void sig(Signature*& s) { s = ref(sigs, "signature"); }
    void sig(const Signature*& s) { s = ref(sigs, "signature"); }
    void cls(ClassInfo*& c) { c = ref(classes, "class"); }

private:
    template <typename T> T* ref(const std::vector<T*>& table, const char* what) {
        uint32_t i = uint32_t(get(4));
        if (i == uint32_t(-1)) return nullptr;
        if (i >= table.size())
            fail(std::string(what) + " " + std::to_string(i) + " out of range (" +
                 std::to_string(table.size()) + ")");
        return table[i];
    }
    const uint8_t* p_;
    const uint8_t* end_;
};

// ---- one description per structure ----

template <class IO> void xfer(IO& io, Type& t) {
    io.kind(t.kind, unsigned(TK::Pointer) + 1);
    io.str(t.name);
    io.i32(t.size);
    io.i32(t.align);
    io.kind(t.ord, unsigned(Ord::S64) + 1);
    io.kind(t.fk, unsigned(FK::Currency) + 1);
    io.i64(t.lo);
    io.i64(t.hi);
    io.type(t.base);
    io.type(t.index);
    io.list(t.fields, 16, [&](Field& f) {
        io.str(f.name);
        io.str(f.key);
        io.type(f.type);
        io.i32(f.offset);
    });
    io.list(t.enumNames, 4, [&](std::string& s) { io.str(s); });
    io.sig(t.sig);
    io.cls(t.cls);
    io.flag(t.managed);
}

template <class IO> void xfer(IO& io, Signature& s) {
    io.list(s.params, 10, [&](Param& p) {
        io.str(p.name);
        io.type(p.type);
        io.kind(p.mode, unsigned(ParamMode::Out) + 1);
        io.flag(p.hasDefault);
        // The default value is a checked expression the compiler needs at
        // call sites; running code never reads it.
        if (IO::kReading) p.defaultValue = nullptr;
    });
    io.type(s.result);
    io.flag(s.isMethod);
}

template <class IO> void xfer(IO& io, ClassInfo& c) {
    io.str(c.name);
    io.str(c.key);
    io.cls(c.parent);
    io.flag(c.isInterface);
    io.str(c.guid);
    io.list(c.methods, 17, [&](MethodInfo& m) {
        io.str(m.name);
        io.str(m.key);
        io.sig(m.sig);
        io.flag(m.isConstructor);
        io.i32(m.slot);
    });
    io.list(c.props, 17, [&](PropertyInfo& p) {
        io.str(p.name);
        io.str(p.key);
        io.type(p.type);
        io.list(p.indexTypes, 4, [&](Type*& t) { io.type(t); });
        io.kind(p.access, unsigned(PropAccess::WriteOnly) + 1);
    });
    io.i32(c.defaultProp);
    io.type(c.type);
    io.type(c.refType);
}

template <class IO> void xfer(IO& io, Import& m) {
    io.kind(m.kind, unsigned(ImportKind::InterfaceSlot) + 1);
    io.str(m.name);
    io.str(m.className);
    io.str(m.member);
    io.str(m.text);
    io.sig(m.sig);
    io.type(m.resultType);
    io.i32(m.slot);
}

template <class IO> void xfer(IO& io, ManagedSlot& m) {
    io.i32(m.offset);
    io.type(m.type);
}

template <class IO> void xfer(IO& io, Function& f) {
    io.str(f.name);
    io.i32(f.module);
    io.i32(f.level);
    io.i32(f.parent);
    io.list(f.code, 8, [&](Instr& in) {
        io.op(in.op);
        io.u16(in.a);
        io.u16(in.b);
        io.u16(in.c);
    });
    io.list(f.pos, 10, [&](DebugPos& p) {
        io.u16(p.module);
        io.u32(p.row);
        io.u32(p.col);
    });
    io.i32(f.numRegs);
    io.i32(f.numArgs);
    io.i32(f.numVarRegs);
    io.i32(f.frameSize);
    io.list(f.frameRegs, 8, [&](std::pair<int, int>& r) {
        io.i32(r.first);
        io.i32(r.second);
    });
    io.list(f.refRegs, 4, [&](int& r) { io.i32(r); });
    io.list(f.addressedRefs, 8, [&](std::pair<int, const Type*>& r) {
        io.i32(r.first);
        io.type(r.second);
    });
    io.list(f.frameManaged, 8, [&](ManagedSlot& m) { xfer(io, m); });
    io.list(f.addRefArgs, 4, [&](int& r) { io.i32(r); });
    io.list(f.copyArgs, 12, [&](Function::AggArg& a) {
        io.i32(a.reg);
        io.i32(a.offset);
        io.type(a.type);
    });
    io.list(f.spillArgs, 12, [&](Function::MemArg& a) {
        io.i32(a.reg);
        io.i32(a.offset);
        io.type(a.type);
    });
    io.list(f.argSlots, 5, [&](Function::ArgSlot& a) {
        io.kind(a.kind, unsigned(Function::ArgKind::Addr) + 1);
        io.type(a.type);
    });
    io.kind(f.resultKind, unsigned(RegKind::Agg) + 1);
    io.type(f.resultType);
    io.list(f.handlers, 21, [&](Handler& h) {
        io.i32(h.start);
        io.i32(h.end);
        io.i32(h.target);
        io.i32(h.bodyEnd);
        io.flag(h.isFinally);
        io.i32(h.reg);
    });
    io.flag(f.simpleEntry);
    io.flag(f.simpleExit);
    io.u8(f.retMode);
}

// Everything of the program after the type table.
template <class IO> void xferProgram(IO& io, Program& p) {
    io.where = "the constants";
    io.list(p.consts, 8, [&](uint64_t& k) { io.u64(k); });
    io.where = "the strings";
    io.list(p.strings, 4, [&](std::string& s) { io.str(s); });
    io.list(p.wstrings, 4, [&](std::u16string& s) { io.wstr(s); });
    io.where = "the import table";
    io.list(p.imports, 29, [&](Import& m) { xfer(io, m); });
    io.where = "the module names";
    io.list(p.modules, 4, [&](std::string& s) { io.str(s); });
    io.where = "the class names";
    io.list(p.classNames, 4, [&](std::string& s) { io.str(s); });
    io.where = "the global data";
    io.i32(p.globalsSize);
    io.list(p.globalManaged, 8, [&](ManagedSlot& m) { xfer(io, m); });
    io.list(p.initFuncs, 4, [&](int& f) { io.i32(f); });
    io.list(p.finalFuncs, 4, [&](int& f) { io.i32(f); });
    io.i32(p.mainFunc);
    io.list(p.hostVars, 8, [&](std::pair<std::string, int>& hv) {
        io.str(hv.first);
        io.i32(hv.second);
    });
    io.where = "the routines";
    io.list(p.funcs, 60, [&](Function& f) {
        io.where = "routine " + std::to_string(&f - p.funcs.data());
        xfer(io, f);
    });
}

// ---- the verifier ----

int ordSize(Ord o) {
    static const int sizes[] = {1, 1, 2, 2, 4, 4, 8};
    return sizes[int(o)];
}

[[noreturn]] void bad(const std::string& what) {
    throw Failure{what};
}

std::string typeLabel(const Type& t) {
    return "type " + std::to_string(t.id) + (t.name.empty() ? "" : " (" + t.name + ")");
}

// The rules of one type kind: its size, what it refers to, whether its
// values hold counted references. Running code relies on all of them.
void verifyType(const Type& t) {
    auto need = [&](bool ok, const char* what) {
        if (!ok) bad(typeLabel(t) + ": " + what);
    };
    need(t.size >= 0 && t.size <= kMaxValueSize, "bad size");
    need(t.align >= 1 && t.align <= 16, "bad alignment");
    bool needsManaged = false;
    switch (t.kind) {
    case TK::Void:
        break;
    case TK::Integer:
    case TK::Boolean:
    case TK::Char:
    case TK::WChar:
    case TK::Enum:
        need(t.size == ordSize(t.ord), "size does not match its ordinal kind");
        need(t.lo <= t.hi, "empty range");
        break;
    case TK::Float:
        need(t.size == (t.fk == FK::Single ? 4 : 8), "size does not match its float kind");
        break;
    case TK::AStr:
    case TK::WStr:
    case TK::PChar:
    case TK::ArrayOfConst:
    case TK::Interface:
        need(t.size == 8, "bad size");
        needsManaged = true;
        break;
    case TK::DynArray:
    case TK::OpenArray:
        need(t.size == 8, "bad size");
        need(t.base != nullptr, "no element type");
        need(!t.base || !t.base->managed || t.base->size % 8 == 0, "counted elements not aligned");
        needsManaged = true;
        break;
    case TK::Variant:
        need(t.size == 16, "bad size");
        needsManaged = true;
        break;
    case TK::Set:
        need(t.size == 32, "bad size");
        need(t.base != nullptr && t.base->isOrdinal(), "no ordinal element type");
        break;
    case TK::Record:
        for (const Field& f : t.fields) {
            need(f.type != nullptr, "field without a type");
            need(f.offset >= 0 && int64_t(f.offset) + f.type->size <= t.size,
                 "field outside the record");
            // Counted references are read and written as whole 8-byte words.
            need(!f.type->managed || f.offset % 8 == 0, "counted field not aligned");
            needsManaged = needsManaged || f.type->managed;
        }
        break;
    case TK::Array:
        need(t.base != nullptr && t.index != nullptr, "no element or index type");
        need(t.lo <= t.hi && uint64_t(t.hi) - uint64_t(t.lo) < uint64_t(kMaxValueSize),
             "bad bounds");
        need(t.count() * int64_t(t.base->size) == t.size, "size does not match its elements");
        need(!t.base->managed || t.base->size % 8 == 0, "counted elements not aligned");
        needsManaged = t.base->managed;
        break;
    case TK::Proc:
        need(t.size == 8 && t.sig != nullptr, "bad procedural type");
        break;
    case TK::Method:
        need(t.size == 16 && t.sig != nullptr, "bad method type");
        break;
    case TK::Class:
    case TK::ClassRef:
        need(t.size == 4 && t.cls != nullptr, "bad class type");
        break;
    case TK::Nil:
    case TK::Pointer:
        need(t.size == 8, "bad size");
        break;
    }
    need(t.managed || !needsManaged, "holds counted references but is not marked so");
}

// Values contain their element and field types by value: those edges must
// not form a cycle (copying and finalizing walk them), and no base chain may
// loop (names and comparisons walk it). A pointer holds its pointee by
// reference (a record may point to itself), so only a chain of pointers to
// pointers counts.
void verifyTypeGraph(const std::vector<Type*>& types) {
    enum : uint8_t { White, Grey, Black };
    std::vector<uint8_t> color(types.size(), White);
    std::vector<std::pair<const Type*, size_t>> stack;
    auto edges = [](const Type* t, size_t k) -> const Type* {
        // edge 0: base, 1: index, 2..: fields
        if (k == 0)
            return t->kind != TK::Pointer || (t->base && t->base->kind == TK::Pointer) ? t->base
                                                                                       : nullptr;
        if (k == 1) return t->index;
        return k - 2 < t->fields.size() ? t->fields[k - 2].type : nullptr;
    };
    for (const Type* root : types) {
        if (color[size_t(root->id)] != White) continue;
        stack.push_back({root, 0});
        color[size_t(root->id)] = Grey;
        while (!stack.empty()) {
            auto& [t, k] = stack.back();
            if (k >= 2 + t->fields.size()) {
                color[size_t(t->id)] = Black;
                stack.pop_back();
                continue;
            }
            const Type* n = edges(t, k++);
            if (!n) continue;
            if (color[size_t(n->id)] == Grey) bad(typeLabel(*n) + ": contains itself");
            if (color[size_t(n->id)] == White) {
                color[size_t(n->id)] = Grey;
                stack.push_back({n, 0});
            }
        }
    }
}

void verifyClasses(const std::vector<ClassInfo*>& classes) {
    for (const ClassInfo* c : classes) {
        size_t steps = 0;
        for (const ClassInfo* p = c->parent; p; p = p->parent)
            if (++steps > classes.size() || p == c) bad("class " + c->name + ": its parents loop");
        if (c->defaultProp < -1 || c->defaultProp >= int(c->props.size()))
            bad("class " + c->name + ": bad default property");
        for (const PropertyInfo& p : c->props)
            if (!p.type) bad("class " + c->name + ": property " + p.name + " without a type");
    }
}

// The structure of a routine's code, checked from the opcode table: every
// operand field and extension word by what it holds (opcodes.h), then the
// rules of the few instructions whose operands depend on each other.
struct CodeCheck {
    const Program& p;
    const Function& f;
    int fi;
    std::vector<bool> starts;
    std::vector<bool> finRegs; // registers ENDFIN reads its pending target from

    [[noreturn]] void fail(size_t pc, const std::string& what) const {
        std::string s = "routine " + std::to_string(fi) + " (" + f.name + ")";
        if (pc < f.code.size() && size_t(f.code[pc].op) < size_t(Op::Count_))
            s += ", instruction " + std::to_string(pc) + " (" + opInfo(f.code[pc].op).name + ")";
        else
            s += ", instruction " + std::to_string(pc);
        bad(s + ": " + what);
    }
    void reg(size_t pc, unsigned r, int limit) const {
        // Unsigned: a negative register from a 32-bit field is out of range.
        if (limit <= 0 || r >= unsigned(limit))
            fail(pc, "register " + std::to_string(r) + " out of range (" + std::to_string(limit) +
                         " registers)");
    }
    void index(size_t pc, int64_t i, size_t n, const char* what) const {
        if (i < 0 || uint64_t(i) >= n)
            fail(pc, std::string(what) + " " + std::to_string(i) + " out of range (" +
                         std::to_string(n) + ")");
    }
    void jump(size_t pc, int64_t target) const {
        if (target < 0 || uint64_t(target) >= f.code.size() || !starts[size_t(target)])
            fail(pc, "jump target " + std::to_string(target) + " is not an instruction");
    }
    void type(size_t pc, uint32_t t) const { index(pc, t, p.types->all().size(), "type"); }

#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch" // every kind of operand has its check
    // One operand field holding v (Bx for the formats that have it).
    void field(size_t pc, Opd k, int64_t v) const {
        const uint32_t u = uint32_t(v);
        switch (k) {
        case Opd::_:
        case Opd::Imm:
        case Opd::Count: // what it counts is checked with the words it counts
        case Opd::UpReg: // checked with Up
        case Opd::Count_:
            break;
        case Opd::Reg:
        case Opd::Out:
        case Opd::InOut:
            reg(pc, u, f.numRegs);
            break;
        case Opd::Jump:
            jump(pc, int64_t(pc) + v);
            break;
        case Opd::Const:
            index(pc, u, p.consts.size(), "constant");
            break;
        case Opd::Str:
            index(pc, u, p.strings.size(), "string");
            break;
        case Opd::WStr:
            index(pc, u, p.wstrings.size(), "UTF-16 string");
            break;
        case Opd::Global:
            if (u > uint32_t(p.globalsSize)) fail(pc, "global offset out of range");
            break;
        case Opd::FrameData:
            if (u > uint32_t(f.frameSize)) fail(pc, "frame offset out of range");
            break;
        case Opd::ClassName:
            index(pc, u, p.classNames.size(), "class name");
            break;
        case Opd::Func:
            index(pc, u, p.funcs.size(), "routine");
            break;
        case Opd::Import:
            index(pc, u, p.imports.size(), "import");
            break;
        case Opd::Helper:
            index(pc, u, size_t(RtCount_), "runtime helper");
            break;
        case Opd::Type:
            type(pc, u);
            break;
        case Opd::OrdKind:
            index(pc, u, size_t(Ord::S64) + 1, "ordinal kind");
            break;
        case Opd::ErrKind:
            index(pc, u, size_t(erCustomError) + 1, "error kind");
            break;
        case Opd::Up: {
            // B links up from here is a routine this one is nested in; C is
            // one of its registers.
            const Instr& in = f.code[pc];
            int up = fi;
            for (unsigned k = 0; k < in.b && up >= 0; ++k)
                up = p.funcs[size_t(up)].parent;
            if (in.b == 0 || up < 0) fail(pc, "reaches no enclosing routine");
            reg(pc, in.c, p.funcs[size_t(up)].numRegs);
            break;
        }
        }
    }

    // The extension words of the instruction at pc (known to be in the code).
    void extension(size_t pc) const {
        const Instr& in = f.code[pc];
        const Instr* ext = &in + 1;
        switch (opInfo(in.op).ext) {
        case Ext::None:
        case Ext::Size:
        case Ext::Bounds: // the kind verifier checks where the elements lie
        case Ext::Count_:
            break;
        case Ext::Jump:
            jump(pc, int64_t(pc) + ext[0].bx());
            break;
        case Ext::Type:
            if (uint32_t(ext[0].bx()) >= p.types->all().size())
                fail(pc, "pointee type out of range");
            break;
        case Ext::SetOp:
            index(pc, ext[0].bx(), 3, "set operation");
            break;
        case Ext::SetRel:
            index(pc, ext[0].bx(), 4, "set relation");
            break;
        case Ext::Cases:
            for (unsigned k = 0; k <= in.b; ++k)
                jump(pc, int64_t(pc) + ext[1 + k].bx());
            break;
        case Ext::TypeArgs:
            type(pc, uint32_t(ext[0].bx()));
            [[fallthrough]];
        case Ext::Args: {
            if (in.c > 256) fail(pc, "too many arguments"); // the VM's argument buffer
            const Instr* words = argWords(&in);
            for (int k = 0; k < in.c; ++k)
                reg(pc, argReg(words, k), f.numRegs);
            break;
        }
        }
    }
#pragma GCC diagnostic pop

    // What a call passes against what it calls.
    void call(size_t pc) const {
        const Instr& in = f.code[pc];
        const int argc = in.c;
        switch (in.op) {
        case Op::RTCALL:
            if (argc != kRtHelpers[in.b].args)
                fail(pc, "argument count does not match the runtime helper");
            break;
        case Op::CALL: {
            const Function& callee = p.funcs[in.b];
            if (callee.code.empty()) fail(pc, "calls a routine without code");
            if (argc != callee.numArgs) fail(pc, "argument count does not match the routine");
            break;
        }
        case Op::CALLP: {
            const Type* pt = p.types->all()[uint32_t(f.code[pc + 1].bx())];
            if ((pt->kind != TK::Proc && pt->kind != TK::Method) || !pt->sig)
                fail(pc, "calls through a type that is no procedural type");
            if (size_t(argc) != pt->sig->params.size())
                fail(pc, "argument count does not match the procedural type");
            break;
        }
        case Op::CALLN:
        case Op::CALLI: {
            if (in.op == Op::CALLI && argc < 1) fail(pc, "interface call without its object");
            // Natives read their arguments by their declaration.
            const Import& imp = p.imports[in.b];
            if ((in.op == Op::CALLI) != (imp.kind == ImportKind::InterfaceSlot))
                fail(pc, "calls import " + imp.name + " as what it is not");
            bool self = in.op == Op::CALLI || imp.kind == ImportKind::Method ||
                        imp.kind == ImportKind::Constructor;
            bool plain =
                imp.kind == ImportKind::Routine || imp.kind == ImportKind::External || self;
            // An untyped var parameter adds the slot of its variable's type.
            size_t untyped = 0;
            if (imp.sig)
                for (const Param& q : imp.sig->params)
                    untyped += q.type ? 0 : 1;
            if (plain && imp.sig &&
                size_t(argc) != imp.sig->params.size() + untyped + (self ? 1 : 0))
                fail(pc, "argument count does not match import " + imp.name);
            break;
        }
        default:
            fail(pc, "calls without a calling rule"); // a new calling opcode needs its rule here
        }
    }

    // The code at pc loads constants and global addresses, at least one,
    // and jumps back to the instruction after the first.
    bool isEntryBlock(size_t pc) const {
        size_t loads = 0;
        for (; pc < f.code.size(); pc += 1 + size_t(extWords(f.code[pc]))) {
            const Instr& in = f.code[pc];
            if (in.op == Op::LOADI || in.op == Op::LOADK || in.op == Op::ADDR_G) {
                ++loads;
                continue;
            }
            return loads > 0 && in.op == Op::JMP && int64_t(pc) + in.bx() == 1;
        }
        return false;
    }

    void run() {
        const size_t n = f.code.size();
        starts.assign(n, false);
        // Pass 1: instruction starts, opcodes and extension words within the code.
        for (size_t pc = 0; pc < n;) {
            const Instr& in = f.code[pc];
            if (size_t(in.op) >= size_t(Op::Count_))
                fail(pc, "unknown opcode " + std::to_string(unsigned(in.op)));
            starts[pc] = true;
            if (in.op == Op::ENDFIN && in.a < f.numRegs) {
                if (finRegs.empty()) finRegs.assign(size_t(f.numRegs), false);
                finRegs[in.a] = true;
            }
            size_t ext = size_t(extWords(in));
            if (ext > n - pc - 1) fail(pc, "extension words past the end of the code");
            pc += 1 + ext;
        }
        // The last instruction must not run off the end.
        size_t last = 0;
        for (size_t pc = 0; pc < n; ++pc)
            if (starts[pc]) last = pc;
        if (n && !(opInfo(f.code[last].op).props & OpEnds))
            fail(last, "the code runs past its end");
        // Pass 2: operands.
        for (size_t pc = 0; pc < n;) {
            const Instr& in = f.code[pc];
            const OpInfo& info = opInfo(in.op);
            const bool hasBx = info.format == OpFormat::ABx || info.format == OpFormat::AsBx ||
                               info.format == OpFormat::sBx;
            field(pc, info.a, in.a);
            field(pc, info.b, hasBx ? int64_t(in.bx()) : int64_t(in.b));
            if (!hasBx) field(pc, info.c, in.c);
            extension(pc);
            if (info.props & OpCalls) call(pc);
            // A finally block resumes at the target its register holds: only
            // constant loads of instruction positions may set it.
            if (!finRegs.empty()) {
                auto pending = [&](Opd k, unsigned r) {
                    return isRegister(k) && r < finRegs.size() && finRegs[r];
                };
                if (pending(info.a, in.a) && isWritten(info.a)) {
                    if (in.op != Op::LOADI)
                        fail(pc, "writes the pending target of a finally block");
                    if (in.bx() != 0 && in.bx() != -1) jump(pc, in.bx());
                }
                if (!hasBx && pending(info.b, in.b) && isWritten(info.b))
                    fail(pc, "writes the pending target of a finally block");
                if (in.op == Op::ADDR_R && pending(info.b, in.b))
                    fail(pc, "takes the address of the pending target of a finally block");
            }
            pc += 1 + size_t(extWords(in));
        }
        // A routine whose first instruction jumps ahead to its entry block
        // (the loads of its constants and global addresses, ending in a jump
        // back to the body) keeps that block after the body: the body must
        // not run on into it. A first jump to anything else is the body's
        // own (a loop whose condition follows its statements).
        if (n > 1 && f.code[0].op == Op::JMP && f.code[0].bx() > 1 &&
            isEntryBlock(size_t(f.code[0].bx()))) {
            size_t block = size_t(f.code[0].bx()), prev = 1;
            for (size_t pc = 1; pc < block; pc += 1 + size_t(extWords(f.code[pc])))
                prev = pc;
            if (!(opInfo(f.code[prev].op).props & OpEnds))
                fail(prev, "runs on into the routine's entry block");
        }
        for (const Handler& h : f.handlers) {
            if (h.start < 0 || h.start > h.end || size_t(h.end) > n)
                fail(n, "bad guarded range of a handler");
            jump(n, h.target);
            if (h.bodyEnd < h.target || size_t(h.bodyEnd) > n) fail(n, "bad handler body");
            if (h.isFinally) reg(n, unsigned(h.reg), f.numRegs);
        }
    }
};

void verifyFunction(const Program& p, int fi) {
    const Function& f = p.funcs[size_t(fi)];
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) bad("routine " + std::to_string(fi) + " (" + f.name + "): " + what);
    };
    need(f.module >= 0 && size_t(f.module) < std::max<size_t>(p.modules.size(), 1), "bad module");
    need(f.level >= 0 && f.level < 1000, "bad nesting level");
    need(f.pos.size() == f.code.size(), "debug positions do not match the code");
    for (const DebugPos& d : f.pos)
        need(d.module < std::max<size_t>(p.modules.size(), 1), "debug position names no module");
    need(f.numRegs >= 1 && size_t(f.numRegs) <= 65536, "bad register count");
    need(f.numArgs >= 0 && f.numArgs < f.numRegs, "bad argument count");
    need(f.numVarRegs >= 0 && f.numVarRegs <= f.numRegs, "bad variable register count");
    need(f.frameSize >= 0 && size_t(f.frameSize) <= Executor::kMaxFrameData, "bad frame size");
    // How results are handed back and how frames are entered and left must
    // agree with what the routine holds: the VM's fast paths rely on it.
    int wantRet = !f.resultType                     ? 0
                  : f.resultKind == RegKind::Scalar ? 1
                  : f.resultKind == RegKind::Ref    ? 2
                                                    : 0;
    need(!f.resultType || f.resultType->regKind() == f.resultKind, "bad result kind");
    need(f.retMode == wantRet, "bad result mode");
    need(!f.simpleEntry || (f.frameRegs.empty() && f.addRefArgs.empty() && f.copyArgs.empty() &&
                            f.spillArgs.empty() && f.frameSize == 0 && f.level < 2),
         "marked simple to enter but is not");
    need(!f.simpleExit || (f.refRegs.empty() && f.frameManaged.empty()),
         "marked simple to leave but is not");
    auto inFrame = [&](int off, int64_t size) {
        return off >= 0 && int64_t(off) + size <= int64_t(f.frameSize);
    };
    for (const auto& fr : f.frameRegs)
        need(fr.first >= 0 && fr.first < f.numRegs && inFrame(fr.second, 0), "bad frame register");
    for (int r : f.refRegs)
        need(r >= 0 && r < f.numRegs, "bad counted register");
    for (size_t i = 0; i < f.addressedRefs.size(); ++i) {
        const auto& [r, t] = f.addressedRefs[i];
        need(r > 0 && std::find(f.refRegs.begin(), f.refRegs.end(), r) != f.refRegs.end() && t &&
                 t->regKind() == RegKind::Ref,
             "bad addressed counted register");
        for (size_t j = 0; j < i; ++j)
            need(f.addressedRefs[j].first != r, "bad addressed counted register");
    }
    for (const ManagedSlot& m : f.frameManaged)
        need(m.type && inFrame(m.offset, m.type->size) && m.offset % 8 == 0,
             "bad managed frame slot");
    need(f.argSlots.size() == size_t(std::max(f.numArgs, 0)), "bad argument slots");
    using AK = Function::ArgKind;
    for (const auto& a : f.argSlots)
        need(a.kind == AK::Addr ||
                 (a.type &&
                  a.type->regKind() == (a.kind == AK::Ref ? RegKind::Ref : RegKind::Scalar)),
             "bad argument slot");
    auto argIs = [&](int r, AK k) {
        return r >= 1 && r <= f.numArgs && f.argSlots[size_t(r - 1)].kind == k;
    };
    for (int r : f.addRefArgs)
        need(argIs(r, AK::Ref), "bad counted argument");
    for (const auto& a : f.copyArgs)
        need(argIs(a.reg, AK::Addr) && a.type && f.argSlots[size_t(a.reg - 1)].type == a.type &&
                 inFrame(a.offset, a.type->size),
             "bad copied argument");
    for (const auto& a : f.spillArgs)
        need(a.reg >= 1 && a.reg <= f.numArgs && !argIs(a.reg, AK::Addr) && a.type &&
                 f.argSlots[size_t(a.reg - 1)].type == a.type && inFrame(a.offset, 8) &&
                 inFrame(a.offset, a.type->size),
             "bad argument in frame data");
    CodeCheck{p, f, fi, {}, {}}.run();
}

void verifyProgram(const Program& p) {
    if (p.globalsSize < 0 || p.globalsSize > kMaxGlobals) bad("bad size of the global data");
    for (const ManagedSlot& m : p.globalManaged)
        if (!m.type || m.offset < 0 || int64_t(m.offset) + m.type->size > p.globalsSize ||
            m.offset % 8 != 0)
            bad("a managed global lies outside the global data or off its alignment");
    for (const auto& hv : p.hostVars)
        if (hv.second < 0 || int64_t(hv.second) + 8 > int64_t(p.globalsSize) + 16)
            bad("host variable " + hv.first + " lies outside the global data");
    for (const Import& m : p.imports)
        if (m.kind == ImportKind::InterfaceSlot && m.slot < 0)
            bad("import " + m.name + ": bad interface slot");
    auto entry = [&](int fi, const char* what) {
        if (fi < 0 || size_t(fi) >= p.funcs.size()) bad(std::string(what) + " out of range");
        const Function& f = p.funcs[size_t(fi)];
        if (f.code.empty() || f.numArgs != 0 || f.level >= 2)
            bad(std::string(what) + " is not a body that can run");
    };
    for (int fi : p.initFuncs)
        entry(fi, "an initialization");
    for (int fi : p.finalFuncs)
        entry(fi, "a finalization");
    if (p.mainFunc != -1) entry(p.mainFunc, "the main body");
    // A nested routine's parent is one level out (checked for all before
    // any code, which walks the chains).
    for (size_t i = 0; i < p.funcs.size(); ++i) {
        const Function& f = p.funcs[i];
        bool ok = f.level >= 2 ? f.parent >= 0 && size_t(f.parent) < p.funcs.size() &&
                                     p.funcs[size_t(f.parent)].level == f.level - 1
                               : f.parent == -1;
        if (!ok) bad("routine " + std::to_string(i) + " (" + f.name + "): bad enclosing routine");
    }
    for (size_t i = 0; i < p.funcs.size(); ++i)
        verifyFunction(p, int(i));
    // Kinds last: a call is checked against its callee's argument layout,
    // which the structure checks of every routine have proved by then.
    for (size_t i = 0; i < p.funcs.size(); ++i) {
        std::string kinds = Verifier::checkRoutine(p, int(i));
        if (!kinds.empty()) bad(kinds);
    }
}

std::string readAll(std::string_view bytes, std::shared_ptr<Program>& out,
                    const CompiledCode::ReadOptions& options) {
    if (!CompiledCode::isCompiledCode(bytes)) return "not a compiled-code file";
    if (bytes.size() < kHeaderSize) return "the header is truncated";
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    In head(b + 4, kHeaderSize - 4);
    uint16_t version = 0, reserved = 0;
    uint32_t size = 0, sum = 0;
    head.u16(version);
    head.u16(reserved);
    head.u32(size);
    head.u32(sum);
    if (version != CompiledCode::kVersion)
        return "version " + std::to_string(version) + " is not supported (this engine reads " +
               std::to_string(CompiledCode::kVersion) + ")";
    if (size != bytes.size() - kHeaderSize)
        return "the file is " + std::to_string(bytes.size()) + " bytes, the header says " +
               std::to_string(size + kHeaderSize);
    if (options.checkChecksum && crc32(b + kHeaderSize, size) != sum)
        return "checksum mismatch (the file is damaged)";

    auto prog = std::make_shared<Program>();
    prog->types = std::make_shared<TypeTable>();
    TypeTable& T = *prog->types;
    In in(b + kHeaderSize, size);
    in.where = "the type table";
    size_t builtins = in.count(0);
    size_t nTypes = in.count(40), nSigs = in.count(9), nClasses = in.count(37);
    // (The verifier keeps type ids in 29 bits.)
    if (nTypes >= (size_t(1) << 29)) return "too many types";
    if (builtins != T.all().size() || nTypes < builtins)
        return "compiled by another version of the engine (its built-in types differ)";
    for (const auto& t : T.all())
        in.types.push_back(t);
    while (in.types.size() < nTypes)
        in.types.push_back(T.make(TK::Void));
    for (size_t i = 0; i < nSigs; ++i)
        in.sigs.push_back(T.makeSig());
    for (size_t i = 0; i < nClasses; ++i)
        in.classes.push_back(T.makeClass());
    for (size_t i = 0; i < nTypes; ++i) {
        in.where = "type " + std::to_string(i);
        if (i < builtins) {
            // Built-in types are the reader's own; the file's must be the same.
            Type mine;
            xfer(in, mine);
            const Type& t = *in.types[i];
            if (mine.kind != t.kind || mine.name != t.name || mine.size != t.size)
                return "compiled by another version of the engine (built-in type " +
                       std::to_string(i) + " differs)";
            continue;
        }
        xfer(in, *in.types[i]);
    }
    for (size_t i = 0; i < nSigs; ++i) {
        in.where = "signature " + std::to_string(i);
        xfer(in, *in.sigs[i]);
    }
    for (size_t i = 0; i < nClasses; ++i) {
        in.where = "class " + std::to_string(i);
        xfer(in, *in.classes[i]);
    }
    xferProgram(in, *prog);
    if (in.left() != 0) return std::to_string(in.left()) + " bytes after the end of the program";

    for (size_t i = builtins; i < nTypes; ++i)
        verifyType(*in.types[i]);
    verifyTypeGraph(in.types);
    verifyClasses(in.classes);
    verifyProgram(*prog);
    out = std::move(prog);
    return {};
}

} // namespace

bool CompiledCode::isCompiledCode(std::string_view bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

std::string CompiledCode::write(const Program& program) {
    // xfer() takes its structures by reference for both directions; the
    // writer only reads them.
    Program& p = const_cast<Program&>(program);
    const TypeTable& T = *p.types;
    TypeTable fresh;
    Out out(T);
    uint32_t builtins = uint32_t(fresh.all().size());
    uint32_t nTypes = uint32_t(T.all().size());
    uint32_t nSigs = uint32_t(T.allSignatures().size());
    uint32_t nClasses = uint32_t(T.allClasses().size());
    out.where = "the type table";
    out.u32(builtins);
    out.u32(nTypes);
    out.u32(nSigs);
    out.u32(nClasses);
    for (const auto& t : T.all())
        xfer(out, *t);
    for (const auto& s : T.allSignatures())
        xfer(out, *s);
    for (const auto& c : T.allClasses())
        xfer(out, *c);
    xferProgram(out, p);

    std::string file(kMagic, 4);
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            file += char(uint8_t(v >> (8 * i)));
    };
    put(kVersion, 2);
    put(0, 2);
    put(out.bytes.size(), 4);
    put(crc32(reinterpret_cast<const uint8_t*>(out.bytes.data()), out.bytes.size()), 4);
    file += out.bytes;
    return file;
}

std::shared_ptr<Program> CompiledCode::read(std::string_view bytes, std::string* error,
                                            ReadOptions options) {
    std::shared_ptr<Program> prog;
    std::string what;
    try {
        what = readAll(bytes, prog, options);
    } catch (const Failure& f) {
        what = f.what;
    } catch (const std::bad_alloc&) {
        what = "out of memory";
    } catch (const std::length_error&) {
        what = "out of memory";
    }
    if (!what.empty()) {
        // Names in the message come from the file: keep the message one line.
        for (char& ch : what)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
        if (error) *error = "Invalid compiled code: " + what;
        return nullptr;
    }
    return prog;
}

} // namespace pascal
