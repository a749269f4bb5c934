// Compiled-code files: the writer and the reader. See compiledcode.h for
// the layout.
//
// Every structure is described once, by one xfer() template that both the
// writer and the reader run, so a field is written and read in one place.
// The reader then verifies the whole program (verify*(), in
// compiledcode_checks.cpp) before anyone sees it: the executor trusts what
// it runs.
#include "platform/pascal/compiledcode.h"

#include "platform/pascal/compiledcode_p.h"

#include "platform/pascal/classinfo.h"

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
namespace {

using compiledcode::Failure;
using compiledcode::verifyClasses;
using compiledcode::verifyProgram;
using compiledcode::verifyType;
using compiledcode::verifyTypeGraph;

// The first four bytes of every file. isCompiledCode compares them, and write() starts the file
// with them.
constexpr char kMagic[4] = {'K', 'S', 'C', 0x1A};
// The magic (4 bytes) is followed by the version (2), the reserved zero (2), the payload size (4)
// and the payload checksum (4), all before the payload.
constexpr size_t kHeaderSize = 16;

// Table-driven CRC-32 over n bytes. The 256-entry table is built once, on first use, and then each
// byte costs one lookup and a shift. The writer stores this value for the payload, and the reader
// recomputes it when ReadOptions asks.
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
    // The running value starts as all ones and is inverted at the end, so leading zero bytes still
    // change the result.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---- the two directions ----

// Writes values little-endian; references become table indexes (-1: none).
class Out {
public:
    // Out and In offer the same member names, so each xfer() template compiles for either one.
    // kReading lets a description act only when reading.
    static constexpr bool kReading = false;
    std::string bytes;
    std::string where;

    // Signatures and classes have no id of their own. Their positions in the table's lists, mapped
    // here once, are the indexes written for references to them.
    Out(const TypeTable& t) : table_(t) {
        for (size_t i = 0; i < t.allSignatures().size(); ++i)
            sigIndex_[t.allSignatures()[i]] = int32_t(i);
        for (size_t i = 0; i < t.allClasses().size(); ++i)
            classIndex_[t.allClasses()[i]] = int32_t(i);
    }

    // Little-endian, lowest byte first: put(0x1234, 2) appends 0x34 and then 0x12. Bits above the
    // n bytes are dropped.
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
    // Written as one byte. The count matters only to the reader, which rejects any value at or
    // above it.
    template <typename E> void kind(E& e, unsigned) { put(uint64_t(e), 1); }
    void op(Op& o) { put(uint16_t(o), 2); }
    // A 4-byte length, then the bytes as they are. wstr writes 2 bytes per UTF-16 unit in the same
    // way.
    void str(std::string& s) {
        put(s.size(), 4);
        bytes += s;
    }
    void wstr(std::u16string& s) {
        put(s.size(), 4);
        for (char16_t c : s)
            put(c, 2);
    }
    // The element count comes first, then each element as the callback describes it. The minimum
    // size is used only by the reader's bound.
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
        // A null class is written as all ones (-1). A class the table does not list has no index,
        // so writing stops with a Failure that names the section in where.
        if (!c) return put(uint32_t(-1), 4);
        auto it = classIndex_.find(c);
        if (it == classIndex_.end()) throw Failure{"a class outside the type table in " + where};
        put(uint32_t(it->second), 4);
    }

private:
    // A type is written as its id, accepted only when the table's entry at that id is this very
    // type. A type from another table is refused instead of being written under a wrong index.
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
    // Filled by readAll before any structure is read, so a reference by index resolves even to an
    // entry that the file describes later.
    std::vector<Type*> types;
    std::vector<Signature*> sigs;
    std::vector<ClassInfo*> classes;

    In(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
    // Every read error goes through here as a Failure, with the current section appended when one
    // is set.
    [[noreturn]] void fail(const std::string& what) const {
        throw Failure{what + (where.empty() ? "" : " in " + where)};
    }
    size_t left() const { return size_t(end_ - p_); }

    // Refuses to read past the end before touching the bytes, then builds the value low byte
    // first, the mirror of Out::put.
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
    // Sign-extends through int32_t, so the 4 bytes written for -1 read back as -1.
    void i32(int& v) { v = int(int32_t(uint32_t(get(4)))); }
    void i64(int64_t& v) { v = int64_t(get(8)); }
    // Only 0 and 1 are flags. Any other byte is refused rather than taken as true.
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
    // minBytes is the least number of bytes one element takes in the file, so a count needing more
    // bytes than remain is refused before anything is allocated. With 100 bytes left and minBytes
    // 16, counts up to 6 pass and 7 fails. A minBytes of 0 skips the test.
    size_t count(size_t minBytes) {
        uint64_t n = get(4);
        if (minBytes && n > left() / minBytes)
            fail("count " + std::to_string(n) + " exceeds the data");
        return size_t(n);
    }
    // count(1) has already proved that n bytes remain, so the copy stays within the data.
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
    // The vector is emptied first, so no element from before the read survives. Each of the n new
    // elements is default-constructed and then filled by the callback.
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
    // All ones stands for null, as Out writes it. Any other index must fall inside the table that
    // readAll prepared.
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
    // Each enum's last member plus one is the number of kinds the reader accepts.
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
    // 16 is the least size of one field: two string lengths, a type reference and an offset, 4
    // bytes each.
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
    // A parameter takes at least 10 bytes: name length 4, type reference 4, mode 1 and the default
    // flag 1.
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
    // A method takes at least 17 bytes: two string lengths, a signature reference, the constructor
    // flag and the slot.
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
    // Each instruction is its opcode and three 16-bit operands, 8 bytes, which is also the minimum
    // the count is checked against.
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
    // Frame slots use the same ManagedSlot description as the managed globals.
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
    // A handler takes 21 bytes: five 4-byte integers and the finally flag.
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
    // where names the section for messages from In::fail and from Out, and it changes as each
    // section is reached.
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
    // 60 is below the least encoded size of a routine, so it bounds the count without refusing a
    // real one.
    io.list(p.funcs, 60, [&](Function& f) {
        // The routine's index, taken from its position in the vector being filled.
        io.where = "routine " + std::to_string(&f - p.funcs.data());
        xfer(io, f);
    });
}

// Returns an empty string on success with out set, or else the reason. Deeper failures arrive as
// Failure exceptions, which read() turns into the same kind of message.
std::string readAll(std::string_view bytes, std::shared_ptr<Program>& out,
                    const CompiledCode::ReadOptions& options) {
    if (!CompiledCode::isCompiledCode(bytes)) return "not a compiled-code file";
    // isCompiledCode needs only 4 bytes, so the rest of the header must be confirmed present
    // before it is parsed.
    if (bytes.size() < kHeaderSize) return "the header is truncated";
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // The 12 header bytes after the magic, read with the same little-endian rules as the payload.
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
    // The size must match the bytes actually present, so a truncated or extended file is refused
    // before the checksum is computed.
    if (size != bytes.size() - kHeaderSize)
        return "the file is " + std::to_string(bytes.size()) + " bytes, the header says " +
               std::to_string(size + kHeaderSize);
    // The checksum covers the payload only, not the header.
    if (options.checkChecksum && crc32(b + kHeaderSize, size) != sum)
        return "checksum mismatch (the file is damaged)";

    auto prog = std::make_shared<Program>();
    prog->types = std::make_shared<TypeTable>();
    TypeTable& T = *prog->types;
    In in(b + kHeaderSize, size);
    in.where = "the type table";
    // The writer's count of built-in types, read without the size bound because it is not followed
    // by its elements.
    size_t builtins = in.count(0);
    // 9 and 37 are exactly the least encoded sizes of a signature and a class, while 40 stays
    // below that of a type.
    size_t nTypes = in.count(40), nSigs = in.count(9), nClasses = in.count(37);
    // (The verifier keeps type ids in 29 bits.)
    if (nTypes >= (size_t(1) << 29)) return "too many types";
    // The file's first builtins types are matched to the reader's own table entries, so the two
    // counts must agree.
    if (builtins != T.all().size() || nTypes < builtins)
        return "compiled by another version of the engine (its built-in types differ)";
    // in.types is filled by id: the reader's built-ins first, then placeholders of kind Void that
    // the loop below overwrites. Signatures and classes are made empty in the same way, so every
    // reference resolves before its target is read.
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
            // Decoded into a scratch Type only to move past it and compare kind, name and size.
            // The reader's own entry is left untouched.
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
    // Every payload byte must belong to the program.
    if (in.left() != 0) return std::to_string(in.left()) + " bytes after the end of the program";

    // Built-in types are the reader's own and are not checked again. The graph check takes every
    // type, because file types may refer to built-ins.
    for (size_t i = builtins; i < nTypes; ++i)
        verifyType(*in.types[i]);
    verifyTypeGraph(in.types);
    verifyClasses(in.classes);
    verifyProgram(*prog);
    // out is set only after every check has passed, so a failed read never hands back a partial
    // program.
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
    // A new table holds just the built-in types, and its size is the count the reader compares
    // with its own.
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
    // Built-in types are written too, so the reader can compare them with its own.
    for (const auto& t : T.all())
        xfer(out, *t);
    for (const auto& s : T.allSignatures())
        xfer(out, *s);
    for (const auto& c : T.allClasses())
        xfer(out, *c);
    xferProgram(out, p);

    // The header is assembled after the payload because it holds the payload's size and checksum.
    std::string file(kMagic, 4);
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            file += char(uint8_t(v >> (8 * i)));
    };
    put(kVersion, 2);
    // The reserved half-word, always written as zero.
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
    // Failure comes from In, Out and the verifiers. An allocation failure caused by a large but
    // in-bounds count is reported here as well rather than escaping the call.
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
        // The prefix marks every read failure in the same way, whatever stage raised it.
        if (error) *error = "Invalid compiled code: " + what;
        return nullptr;
    }
    return prog;
}

} // namespace pascal
