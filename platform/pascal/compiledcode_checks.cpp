// The structure checks of compiled code, run by the reader on everything it
// has read (compiledcode.cpp): every type, class and routine, then the
// register kinds of every routine (the verifier).
#include "platform/pascal/compiledcode_p.h"

#include "platform/pascal/classinfo.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/runtime.h"
#include "platform/pascal/verifier.h"

#include <algorithm>
#include <cstring>

namespace pascal::compiledcode {

// A new type kind needs its rule in verifyType and a new count here.
static_assert(int(TK::Pointer) == 23, "TK changed: update verifyType");

namespace {

// Sizes the verifier accepts: generous for real scripts, small enough that
// a forged count cannot make the loader allocate without bound.
constexpr int64_t kMaxValueSize = int64_t(1) << 30;
constexpr int64_t kMaxGlobals = int64_t(1) << 30;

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

} // namespace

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

namespace {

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

} // namespace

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

} // namespace pascal::compiledcode
