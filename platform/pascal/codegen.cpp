/*
 * Turns each checked routine into instructions for a register machine, one function at a time.
 * genRoutine lays out the registers first: register 0 for the result, one register per parameter,
 * then the locals, with aggregates and address-taken values given frame memory. It then generates
 * the statements through stmt, replaces the entry jump with a block that loads the routine's
 * constants and global addresses, and turns jumps that land on a RET into RETs. Forward jumps are
 * emitted with offset 0 and patched once their target is known; the loops_ and fins_ stacks route
 * break, continue and exit through any finally blocks in the way. Variables become an LVal, either
 * a register or a memory base plus offset, found by varLoc or lval and then read by load or
 * written by store. Temporary registers are taken from free lists and handed back by releaseTemps
 * when each statement ends.
 */
#include "platform/pascal/codegen.h"

#include <algorithm>
#include <cstring>

namespace pascal {

namespace {

// The kind is checked first; only the remaining kinds are picked by ordinal size and sign. Class
// handles are 32-bit object references, so they load with LD_U32, while a ClassRef loads with
// LD_I32.
Op loadOp(const Type* t) {
    switch (t->kind) {
    case TK::Float:
        return t->fk == FK::Single ? Op::LD_F32 : Op::LD_64; // Currency: int64 counts of 1/10000
    case TK::Class:
        return Op::LD_U32;
    case TK::ClassRef:
        return Op::LD_I32;
    case TK::Proc:
    case TK::Pointer:
    case TK::Nil:
        return Op::LD_64;
    default:
        break;
    }
    // Reference-kind values take LD_R before the ordinal switch, so their ord is never looked at.
    if (t->regKind() == RegKind::Ref) return Op::LD_R;
    switch (t->ord) {
    case Ord::S8:
        return Op::LD_I8;
    case Ord::U8:
        return Op::LD_U8;
    case Ord::S16:
        return Op::LD_I16;
    case Ord::U16:
        return Op::LD_U16;
    case Ord::S32:
        return Op::LD_I32;
    case Ord::U32:
        return Op::LD_U32;
    case Ord::S64:
        return Op::LD_64;
    }
    return Op::LD_64;
}

// Stores are chosen by byte size, not by sign: writing 1, 2 or 4 bytes is the same for signed and
// unsigned values. For example, Ord::S16 and Ord::U16 both map to ST_16, and any size other than
// 1, 2 or 4 falls to ST_64.
Op storeOp(const Type* t) {
    switch (t->kind) {
    case TK::Float:
        return t->fk == FK::Single ? Op::ST_F32 : Op::ST_64;
    case TK::Class:
    case TK::ClassRef:
        return Op::ST_32;
    case TK::Proc:
    case TK::Pointer:
    case TK::Nil:
        return Op::ST_64;
    default:
        break;
    }
    if (t->regKind() == RegKind::Ref) return Op::ST_R;
    switch (t->size) {
    case 1:
        return Op::ST_8;
    case 2:
        return Op::ST_16;
    case 4:
        return Op::ST_32;
    default:
        return Op::ST_64;
    }
}

} // namespace

// f_ and r_ are not set here: genRoutine sets them for each routine before any emit.
CodeGen::CodeGen(Context& ctx) : ctx_(ctx), prog_(*ctx.program) {}

Op CodeGen::loadOpFor(const Type* t) {
    return loadOp(t);
}

Op CodeGen::storeOpFor(const Type* t) {
    return storeOp(t);
}

// Code and debug positions are appended together, so pos[i] is always the source place of code[i].
// The returned index is what jump patching uses later.
int CodeGen::pushInstr(Instr in) {
    f_->code.push_back(in);
    f_->pos.push_back(pos_);
    return int(f_->code.size()) - 1;
}

// Emitted with offset 0 and patched later. a is the register tested by JT/JF and is left at 0 for
// a plain JMP.
int CodeGen::emitJump(Op op, int a) {
    return emit(makeABx(op, unsigned(a), 0));
}

// A compare-and-jump uses A and B for its two registers, so its offset lives in the extension word
// that follows. The index returned is that word's index, and it is the word that gets patched.
int CodeGen::emitCmpJump(Op op, int a, int b) {
    emit(makeABC(op, unsigned(a), unsigned(b), 0));
    return emit(makeExt(0));
}

// Keeps op and a and rewrites Bx as target minus the jumping instruction's index. For example, a
// JMP at 10 aimed at 4 gets -6. An extension word at 11 that follows a compare at 10, aimed at 20,
// gets 10.
void CodeGen::patchTo(int at, int target) {
    Instr& in = f_->code[size_t(at)];
    // Offsets are relative to the instruction that jumps (for an extension
    // word, the instruction before it). A jump table's words are not patched
    // here: the case statement writes them itself, relative to the JTAB.
    int from = in.op == Op::NOP ? at - 1 : at;
    in = makeABx(in.op, in.a, target - from);
}

// Aims the jump at the next instruction to be emitted.
void CodeGen::patchHere(int at) {
    patchTo(at, here());
}

// A node with row 0 leaves the position unchanged, so nodes built by the checker take the position
// of the statement around them.
void CodeGen::setPos(Node* n) {
    if (n && n->row) {
        pos_.row = n->row;
        pos_.col = n->col;
    }
}

// Each call appends a new pool entry; equal values are not shared. The same holds for the two
// string pools below.
int CodeGen::constBits(uint64_t bits) {
    prog_.consts.push_back(bits);
    return int(prog_.consts.size()) - 1;
}

int CodeGen::addString(const std::string& s) {
    prog_.strings.push_back(s);
    return int(prog_.strings.size()) - 1;
}

int CodeGen::addWString(const std::u16string& s) {
    prog_.wstrings.push_back(s);
    return int(prog_.wstrings.size()) - 1;
}

// An aggregate register stands for a frame slot, recorded in frameRegs, and is also listed in
// frameManaged when its type is managed. Ref registers are listed in refRegs. regKinds_ grows in
// step with numRegs, so it can be indexed by register.
int CodeGen::newReg(RegKind k, const Type* t) {
    if (k == RegKind::Agg) {
        int off = frameAlloc(t);
        int r = f_->numRegs++;
        f_->frameRegs.push_back({r, off});
        if (t->managed) f_->frameManaged.push_back({off, t});
        regKinds_.push_back(int(k));
        return r;
    }
    int r = f_->numRegs++;
    if (k == RegKind::Ref) f_->refRegs.push_back(r);
    regKinds_.push_back(int(k));
    return r;
}

// A free register of the same kind is reused when there is one. Aggregate registers are only
// reused for the same type id, because each is tied to a frame slot sized for that type. Every
// temp is recorded in temps_ so that releaseTemps can hand it back.
int CodeGen::tempFor(const Type* t) {
    RegKind k = kindOf(t);
    int r;
    if (k == RegKind::Scalar) {
        if (!freeScalar_.empty()) {
            r = freeScalar_.back();
            freeScalar_.pop_back();
        } else {
            r = newReg(k);
        }
        temps_.push_back({r, k, 0});
    } else if (k == RegKind::Ref) {
        if (!freeRef_.empty()) {
            r = freeRef_.back();
            freeRef_.pop_back();
        } else {
            r = newReg(k);
        }
        temps_.push_back({r, k, 0});
    } else {
        auto& fl = freeAgg_[t->id];
        if (!fl.empty()) {
            r = fl.back();
            fl.pop_back();
        } else {
            r = newReg(k, t);
        }
        temps_.push_back({r, k, t->id});
    }
    return r;
}

// The size check runs before the slot is placed. Alignment is clamped to 1..8 and each slot takes
// at least 8 bytes. For example, with frameSize 13 and a 2-byte type of align 4, the slot goes at
// 16 and frameSize becomes 24.
int CodeGen::frameAlloc(const Type* t) {
    if (int64_t(f_->frameSize) + t->size > int64_t(kMaxFrameData))
        throw CompileError{"Local variables too large", r_ ? r_->row : 0, r_ ? r_->col : 0};
    int a = std::max(1, std::min(t->align, 8));
    f_->frameSize = (f_->frameSize + a - 1) / a * a;
    int off = f_->frameSize;
    f_->frameSize += std::max(t->size, 8);
    return off;
}

// Temps are handed back newest first, down to mark, each to the free list of its kind (or, for
// aggregates, of its type). stmt takes a mark on entry and releases at exit, so a temporary lives
// no longer than its statement.
void CodeGen::releaseTemps(size_t mark) {
    while (temps_.size() > mark) {
        Temp t = temps_.back();
        temps_.pop_back();
        if (t.kind == RegKind::Scalar)
            freeScalar_.push_back(t.reg);
        else if (t.kind == RegKind::Ref)
            freeRef_.push_back(t.reg);
        else
            freeAgg_[t.typeId].push_back(t.reg);
    }
}

// Values that fit 32 bits go inline in LOADI; others go through the constant pool. For example,
// 5000000000 becomes LOADK.
int CodeGen::loadInt(int64_t v) {
    int r = scalarTemp();
    if (v >= INT32_MIN && v <= INT32_MAX)
        emit(makeABx(Op::LOADI, unsigned(r), int32_t(v)));
    else
        emit(makeABx(Op::LOADK, unsigned(r), constBits(uint64_t(v))));
    return r;
}

// Argument registers follow the RTCALL packed four to a word, in the op, a, b and c fields, with
// unused slots left 0. For example, five arguments take two words, and the second holds one
// register and three zeros. Register numbers are cut to 16 bits.
int CodeGen::rt(RtHelper h, int dest, std::initializer_list<int> args) {
    emit(makeABC(Op::RTCALL, unsigned(dest), unsigned(h), unsigned(args.size())));
    std::vector<int> a(args);
    for (size_t i = 0; i < a.size(); i += 4) {
        Instr w{};
        uint16_t v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && i + k < a.size(); ++k)
            v[k] = uint16_t(a[i + k]);
        w.op = Op(v[0]);
        w.a = v[1];
        w.b = v[2];
        w.c = v[3];
        emit(w);
    }
    return dest;
}

// ---- routines ----

void CodeGen::genRoutine(Routine* r) {
    // Grown on demand, so routines may be generated in any order of funcIndex.
    prog_.funcs.resize(std::max(prog_.funcs.size(), size_t(r->funcIndex) + 1));
    f_ = &prog_.funcs[size_t(r->funcIndex)];
    r_ = r;
    f_->name = r->name;
    f_->module = r->module;
    f_->level = r->level;
    // Only nested routines (level 2 and deeper) record an enclosing function, which LD_UP walks.
    f_->parent = r->level >= 2 && r->parent ? r->parent->funcIndex : -1;
    pos_ = DebugPos{uint16_t(r->module), r->row, r->col};
    const Signature* sig = r->sig;
    // Register 0 is the result and registers 1..n are the parameters, whether or not there is a
    // result.
    f_->numRegs = 1 + int(sig->params.size());
    f_->numArgs = int(sig->params.size());
    // Parameters start as Scalar; Ref parameters are corrected in the loop below.
    regKinds_.assign(size_t(f_->numRegs), int(RegKind::Scalar));
    freeScalar_.clear();
    freeRef_.clear();
    freeAgg_.clear();
    temps_.clear();
    loops_.clear();
    fins_.clear();
    exitJumps_.clear();
    resultMemReg_ = -1;
    region_.reset();
    stmtCalls_ = false;
    resumePoints_.clear();
    if (sig->result) {
        f_->resultKind = sig->result->regKind();
        f_->resultType = sig->result;
        if (f_->resultKind == RegKind::Ref) f_->refRegs.push_back(0);
        Symbol* rs = r->result;
        // An aggregate result is written through the address the caller passes in register 0.
        if (f_->resultKind == RegKind::Agg) {
            rs->reg = 0;
            rs->byRef = true;
        } else if (rs && rs->addressTaken) {
            int off = frameAlloc(sig->result);
            resultMemReg_ = f_->numRegs++;
            regKinds_.push_back(int(RegKind::Scalar));
            f_->frameRegs.push_back({resultMemReg_, off});
            if (sig->result->managed) f_->frameManaged.push_back({off, sig->result});
            rs->reg = resultMemReg_;
            rs->byRef = true; // the register holds the address of the result
        } else if (rs) {
            rs->reg = 0;
        }
    }
    for (size_t i = 0; i < r->params.size(); ++i) {
        Symbol* p = r->params[i];
        int reg = int(i) + 1;
        p->reg = reg;
        const Param& pd = sig->params[i];
        // A parameter without a type is treated as an aggregate, so it is passed by address.
        RegKind k = p->type ? p->type->regKind() : RegKind::Agg;
        f_->argSlots.push_back({pd.byRef() || k == RegKind::Agg ? Function::ArgKind::Addr
                                : k == RegKind::Ref             ? Function::ArgKind::Ref
                                                                : Function::ArgKind::Plain,
                                p->type});
        if (pd.byRef() || !p->type) continue; // holds the caller's address
        if (k == RegKind::Agg) {
            // Only by-value aggregates get their own frame slot, recorded in copyArgs with their
            // register; var and const aggregates keep the caller's address.
            if (pd.mode == ParamMode::Value) {
                int off = frameAlloc(p->type);
                f_->copyArgs.push_back({reg, off, p->type});
                if (p->type->managed) f_->frameManaged.push_back({off, p->type});
            }
            continue;
        }
        // An address-taken scalar parameter is moved to frame memory, so its address can be handed
        // out.
        if (p->addressTaken) {
            int off = frameAlloc(p->type);
            f_->spillArgs.push_back({reg, off, p->type});
            if (p->type->managed) f_->frameManaged.push_back({off, p->type});
            p->byRef = true; // the register now holds the address of the spilled value
            continue;
        }
        if (k == RegKind::Ref) {
            regKinds_[size_t(reg)] = int(RegKind::Ref);
            // Only by-value Ref parameters go into addRefArgs and refRegs; var and const ones hold
            // the caller's address and were skipped above.
            if (pd.mode == ParamMode::Value) {
                f_->addRefArgs.push_back(reg);
                f_->refRegs.push_back(reg);
            }
        }
    }
    // Globals get no register here; varLoc reaches them through address registers.
    for (Symbol* s : r->locals) {
        if (s->global) continue;
        RegKind k = s->type->regKind();
        if (s->byRef) { // with temporaries holding an address
            s->reg = newReg(RegKind::Scalar);
            continue;
        }
        // Aggregates and address-taken locals live in the frame, and their register holds the
        // slot's address.
        if (k == RegKind::Agg || s->addressTaken) {
            int off = frameAlloc(s->type);
            s->reg = newReg(RegKind::Scalar);
            f_->frameRegs.push_back({s->reg, off});
            if (s->type->managed) f_->frameManaged.push_back({off, s->type});
            s->byRef = true;
            continue;
        }
        s->reg = newReg(k);
    }
    // Registers from here on are constants, global addresses and temporaries.
    f_->numVarRegs = f_->numRegs;
    constRegs_.clear();
    globalRegs_.clear();
    // A one-word placeholder. Its index is where the constants block goes once the body has shown
    // which constants it needs.
    const int entryJump = emitJump(Op::JMP); // replaced by the constants block
    for (Node* a : r->inits)
        stmt(a);
    // The main body is a Compound; a routine's body is the last child of its Block.
    if (r->decl) stmt(r->level == 0 ? r->decl : ast::DeclRoutine{r->decl}.body()->kids.back());
    // exit jumps land here, on the result load and RET.
    for (int j : exitJumps_)
        patchHere(j);
    if (resultMemReg_ >= 0) {
        const Type* t = sig->result;
        emit(makeABC(loadOp(t), 0, unsigned(resultMemReg_), 0));
    }
    emit(makeABC(Op::RET, 0, 0, 0));
    // The routine's constants and global addresses are loaded by a block
    // that takes the place of the entry jump: the body moves by the block's
    // size less one, so relative jumps stay as they are and the absolute
    // places (handler ranges, finally resume points) move with it.
    {
        std::vector<Instr> block;
        // A constant whose key has its second member set always goes through LOADK, even when it
        // would fit LOADI.
        for (const auto& kv : constRegs_) {
            int64_t v = int64_t(kv.first.first);
            if (!kv.first.second && v >= INT32_MIN && v <= INT32_MAX)
                block.push_back(makeABx(Op::LOADI, unsigned(kv.second), int32_t(v)));
            else
                block.push_back(makeABx(Op::LOADK, unsigned(kv.second), constBits(kv.first.first)));
        }
        // varLoc creates at most 64 of these; globals beyond that load their address where they
        // are used.
        for (const auto& kv : globalRegs_)
            block.push_back(makeABx(Op::ADDR_G, unsigned(kv.second), kv.first));
        // The block replaces one word, so code moves by size - 1. For example, three entries give
        // shift 2, and an empty block gives -1, where everything moves up one.
        const int shift = int(block.size()) - 1;
        f_->code.erase(f_->code.begin() + entryJump);
        f_->pos.erase(f_->pos.begin() + entryJump);
        f_->code.insert(f_->code.begin() + entryJump, block.begin(), block.end());
        f_->pos.insert(f_->pos.begin() + entryJump, block.size(), pos_);
        for (Handler& h : f_->handlers) {
            h.start += shift;
            h.end += shift;
            h.target += shift;
            h.bodyEnd += shift;
        }
        // resumePoints_ were recorded before the shift, so each is found at at+shift, and the
        // absolute target it loads is moved by the same amount.
        for (int at : resumePoints_) {
            Instr& in = f_->code[size_t(at + shift)];
            in = makeABx(Op::LOADI, in.a, in.bx() + shift);
        }
    }
    // A jump to a RET returns at once.
    // (Instructions are walked with their extension words skipped.)
    std::vector<bool> isInstr(f_->code.size(), false);
    // The starts of real instructions are marked first, so an extension word whose bits look like
    // RET is never taken as a jump target.
    for (size_t i = 0; i < f_->code.size(); i += 1 + size_t(extWords(f_->code[i])))
        isInstr[i] = true;
    for (size_t i = 0; i < f_->code.size(); i += 1 + size_t(extWords(f_->code[i]))) {
        Instr& in = f_->code[i];
        if (in.op != Op::JMP) continue;
        // JMP offsets count from the JMP itself. Only unconditional JMPs are replaced; JT, JF and
        // compare jumps are left alone.
        int64_t t = int64_t(i) + in.bx();
        if (t >= 0 && size_t(t) < f_->code.size() && isInstr[size_t(t)] &&
            f_->code[size_t(t)].op == Op::RET)
            in = makeABC(Op::RET, 0, 0, 0);
    }
    f_->retMode = !sig->result                        ? 0
                  : f_->resultKind == RegKind::Scalar ? 1
                  : f_->resultKind == RegKind::Ref    ? 2
                                                      : 0;
    // These flags only record what entry and exit have to do: simpleEntry when there is no frame,
    // no argument copies or spills and no enclosing routine; simpleExit when no Ref registers or
    // managed frame slots exist.
    f_->simpleEntry = f_->frameRegs.empty() && f_->addRefArgs.empty() && f_->copyArgs.empty() &&
                      f_->spillArgs.empty() && f_->frameSize == 0 && f_->level < 2;
    f_->simpleExit = f_->refRegs.empty() && f_->frameManaged.empty();
    // Register numbers have to fit the 16-bit instruction fields and the rt argument words.
    if (f_->numRegs > 60000) throw CompileError{"Routine too large", r->row, r->col};
}

// ---- statements ----

void CodeGen::stmt(Node* s) {
    if (!s) return;
    // A loop outside any region tries to open one. The recursive call then sees region_ set and
    // does not reopen; if openRegion declines, the loop is generated as usual.
    if (!region_ && (s->kind == NK::While || s->kind == NK::Repeat || s->kind == NK::For)) {
        setPos(s);
        if (openRegion(s)) {
            stmt(s);
            closeRegion();
            return;
        }
    }
    setPos(s);
    size_t mark = temps_.size();
    const bool outerCalls = stmtCalls_;
    // Inside a region, stmtCalls_ says whether this statement calls out. It is restored at exit,
    // so a nested statement's value does not leak to its parent.
    if (region_) stmtCalls_ = statementCalls(s);
    switch (s->kind) {
    case NK::Compound:
        for (Node* k : s->kids)
            stmt(k);
        break;
    case NK::Assign:
        stmtAssign(s);
        break;
    case NK::CallStmt:
        // -1 asks for no particular destination register.
        gen(s->kids[0], -1); // {call}
        break;
    case NK::If: {
        ast::If n{s};
        std::vector<int> elseJ;
        // genCond collects the jumps taken when the condition equals the given flag; here they are
        // the jumps taken on false, and they go to the else part or past the If.
        genCond(n.condition(), false, elseJ);
        stmt(n.then());
        if (n.otherwise()) {
            int endJ = emitJump(Op::JMP);
            for (int j : elseJ)
                patchHere(j);
            stmt(n.otherwise());
            patchHere(endJ);
        } else {
            for (int j : elseJ)
                patchHere(j);
        }
        break;
    }
    case NK::While: {
        ast::While n{s};
        // The condition is placed after the body and reached by this first jump, so each later
        // pass costs one conditional jump back to top.
        int toCond = emitJump(Op::JMP);
        int top = here();
        // The fins_ depth at the loop's start is recorded, so break and continue run only the
        // finally blocks opened inside the loop.
        loops_.push_back({{}, {}, int(fins_.size())});
        stmt(n.body());
        Loop lp = std::move(loops_.back());
        loops_.pop_back();
        // The entry jump and continue both reach the condition test.
        patchHere(toCond);
        for (int j : lp.continues)
            patchHere(j);
        setPos(n.condition());
        std::vector<int> back;
        genCond(n.condition(), true, back);
        for (int j : back)
            patchTo(j, top);
        for (int j : lp.breaks)
            patchHere(j);
        break;
    }
    case NK::Repeat: {
        ast::Repeat n{s};
        int top = here();
        loops_.push_back({{}, {}, int(fins_.size())});
        stmt(n.body());
        Loop lp = std::move(loops_.back());
        loops_.pop_back();
        for (int j : lp.continues)
            patchHere(j);
        std::vector<int> back;
        // Repeat loops back while the condition is false, so the jumps collected are for false.
        genCond(n.condition(), false, back);
        for (int j : back)
            patchTo(j, top);
        for (int j : lp.breaks)
            patchHere(j);
        break;
    }
    case NK::For:
        stmtFor(s);
        break;
    case NK::Case:
        stmtCase(s);
        break;
    case NK::Try:
        stmtTry(s);
        break;
    case NK::With:
        stmtWith(s);
        break;
    case NK::Raise:
        // With no exception, raise rethrows the one being handled.
        if (!ast::Raise{s}.exception()) {
            emit(makeABC(Op::RERAISE, 0, 0, 0));
        } else {
            int v = gen(ast::Raise{s}.exception());
            setPos(s);
            emit(makeABC(Op::RAISE, unsigned(v), 0, 0));
        }
        break;
    case NK::Empty:
        break;
    default:
        break;
    }
    releaseTemps(mark);
    stmtCalls_ = outerCalls;
}

namespace {

bool refersTo(const Node* n, const Symbol* sym) {
    if (!n) return false;
    if (n->sym == sym) return true;
    for (const Node* k : n->kids)
        if (refersTo(k, sym)) return true;
    return false;
}

} // namespace

// s := s + a + b ...: appends in place, so building a string in a loop is
// linear. The other operands are evaluated first; the variable's block is
// then moved into a register, grown and moved back.
bool CodeGen::appendInPlace(Node* lhs, Node* rhs) {
    if (lhs->kind != NK::Name || !lhs->sym || lhs->sym->kind != SK::Var) return false;
    if (lhs->type->kind != TK::AStr && lhs->type->kind != TK::WStr) return false;
    std::vector<Node*> parts;
    Node* n = rhs;
    int opc = lhs->type->kind == TK::AStr ? OpcAStr : OpcWStr;
    // Walks down the left spine of the string additions, collecting the right operands last-first.
    // For example, ((s + a) + b) gives parts [b, a] and leaves n at s.
    while (n->kind == NK::Binary && n->op == Tok::Plus && ast::Binary{n}.opc() == opc) {
        parts.push_back(ast::Binary{n}.rhs());
        n = ast::Binary{n}.lhs();
    }
    // Only applies when the leftmost operand is the target variable itself and at least one
    // operand is added.
    if (parts.empty() || n->kind != NK::Name || n->sym != lhs->sym) return false;
    // Any operand that mentions the variable makes this fall back to a normal assignment.
    for (Node* p : parts)
        if (refersTo(p, lhs->sym)) return false;
    std::vector<int> regs;
    // parts is reversed, so operands are generated in source order, a before b.
    for (size_t i = parts.size(); i-- > 0;)
        regs.push_back(gen(parts[i]));
    Op cat = opc == OpcAStr ? Op::CAT_S : Op::CAT_W;
    setPos(rhs);
    LVal lv = varLoc(lhs->sym);
    // A variable in a register is appended to in place, with no move out and back.
    if (lv.kind == LVal::Reg) {
        for (int r : regs)
            emit(makeABC(cat, unsigned(lv.reg), unsigned(lv.reg), unsigned(r)));
        return true;
    }
    int base = addrOf(lv);
    int t = tempFor(lhs->type);
    emit(makeABC(Op::TAKE_R, unsigned(t), unsigned(base), 0));
    for (int r : regs)
        emit(makeABC(cat, unsigned(t), unsigned(t), unsigned(r)));
    emit(makeABC(Op::PUT_R, unsigned(base), unsigned(t), 0));
    return true;
}

void CodeGen::stmtAssign(Node* s) {
    Node* lhs = ast::Assign{s}.target();
    Node* rhs = ast::Assign{s}.value();
    if (appendInPlace(lhs, rhs)) return;
    // A global held in a register by the current region is assigned straight to that register.
    if (lhs->kind == NK::Name && lhs->sym && region_) {
        int h = heldReg(lhs->sym);
        if (h >= 0) {
            // Straight into the register; where the statement calls out, a
            // reload after a call must not overwrite a value in the making.
            int v = gen(rhs, stmtCalls_ ? -1 : h);
            if (v != h) moveTo(v, h, lhs->type);
            return;
        }
    }
    auto ix = [&] { return ast::Index{lhs}; }; // when lhs is an element
    // A string element: s[i] := c
    if (lhs->kind == NK::Index && ix().base()->type->isString()) {
        int v = gen(rhs);
        int at = gen(ix().index());
        LVal sl = lval(ix().base());
        int addr = addrOf(sl);
        setPos(lhs);
        emit(makeABC(ix().base()->type->kind == TK::WStr ? Op::WSETCH : Op::SSETCH, unsigned(addr),
                     unsigned(at), unsigned(v)));
        return;
    }
    // A plain local (or the result) of this routine in a non-aggregate register is computed
    // straight into that register. Globals, by-ref symbols, outer routines' variables and a result
    // in memory go the general way.
    if (lhs->kind == NK::Name && lhs->sym && !lhs->sym->global && !lhs->sym->byRef &&
        (lhs->sym->owner == r_ || lhs->sym->isResult) && lhs->sym->reg >= 0 &&
        kindOf(lhs->type) != RegKind::Agg && !(lhs->sym->isResult && resultMemReg_ >= 0)) {
        int v = gen(rhs, lhs->sym->reg);
        if (v != lhs->sym->reg) moveTo(v, lhs->sym->reg, lhs->type);
        return;
    }
    if (kindOf(lhs->type) == RegKind::Agg && rhs->kind == NK::Call && rhs->callKind == CkScript) {
        // A record-returning call writes straight into the target.
        LVal lv = lval(lhs);
        int addr = addrOf(lv);
        (void)addr;
    }
    // The value is generated before the target's location, so any temps the location needs come
    // after it.
    int v = gen(rhs);
    if (lhs->kind == NK::Index && ix().base()->type->kind == TK::DynArray) {
        const Type* et = lhs->type;
        bool i32 = et->kind == TK::Integer && et->ord == Ord::S32;
        bool f64 = et->kind == TK::Float && (et->fk == FK::Double || et->fk == FK::Extended);
        // Only S32 integers and Double/Extended elements have a direct store. An f64 never takes
        // DYNSTV_I32, since va stays -1 for it.
        if (i32 || f64) {
            int at = gen(ix().index());
            int va = i32 ? arrayAddress(ix().base()) : -1;
            if (va >= 0) {
                setPos(lhs);
                emit(makeABC(Op::DYNSTV_I32, unsigned(va), unsigned(at), unsigned(v)));
                return;
            }
            int arr = genBorrowed(ix().base());
            setPos(lhs);
            emit(makeABC(i32 ? Op::DYNST_I32 : Op::DYNST_F64, unsigned(arr), unsigned(at),
                         unsigned(v)));
            return;
        }
    }
    LVal lv = lval(lhs);
    setPos(s);
    store(lv, v);
}

void CodeGen::stmtFor(Node* s) {
    ast::For f{s};
    Node* var = f.variable();
    Symbol* sym = var->sym;
    LVal vl = varLoc(sym);
    bool direct = vl.kind == LVal::Reg;
    // A global held in a register counts in it unless the body calls out:
    // code called from the body may assign the global, which must not
    // change how often the loop runs.
    if (direct && region_ && isHeldReg(vl.reg) && anythingCalls(f.body())) direct = false;
    // When the variable cannot serve as the counter, a temp counts, and its value is copied into
    // the variable at the top of each pass.
    int ctr = direct ? vl.reg : scalarTemp();
    int from = gen(f.from(), ctr);
    if (from != ctr) emit(makeABC(Op::MOV, unsigned(ctr), unsigned(from), 0));
    int lim;
    Node* to = f.to();
    // The limit is evaluated once, so changes to the bound's variables inside the body do not
    // change the number of passes.
    lim = scalarTemp();
    int lv = gen(to, lim);
    if (lv != lim) emit(makeABC(Op::MOV, unsigned(lim), unsigned(lv), 0));
    bool down = f.downto();
    // Skip the loop when empty.
    int skip = emitCmpJump(Op::JLT_I, down ? ctr : lim, down ? lim : ctr);
    int top = here();
    if (!direct) store(vl, ctr);
    loops_.push_back({{}, {}, int(fins_.size())});
    stmt(f.body());
    Loop lp = std::move(loops_.back());
    loops_.pop_back();
    for (int j : lp.continues)
        patchHere(j);
    setPos(s);
    // The back edge tests ctr against lim and returns to top. continue lands just before it.
    int back = emitCmpJump(down ? Op::FORDOWN : Op::FORUP, ctr, lim);
    patchTo(back, top);
    // The skip and every break land after the back edge.
    patchHere(skip);
    for (int j : lp.breaks)
        patchHere(j);
}

void CodeGen::stmtCase(Node* s) {
    ast::Case c{s};
    bool strCase = c.overStrings();
    int sel = gen(c.selector());
    const Type* st = c.selector()->type;
    size_t nArms = c.armCount();
    std::vector<int> endJumps;
    struct Lab {
        int64_t lo, hi;
        size_t arm;
    };
    std::vector<Lab> labs;
    if (!strCase) {
        for (size_t i = 0; i < nArms; ++i) {
            ast::CaseArm arm{c.arm(i)};
            for (size_t k = 0; k < arm.labelCount(); ++k) {
                Node* l = arm.label(k);
                // Labels are constants, and their values are read from their symbols.
                if (l->kind == NK::Range)
                    labs.push_back({ast::Range{l}.lo()->sym->value().i,
                                    ast::Range{l}.hi()->sym->value().i, i});
                else
                    labs.push_back({l->sym->value().i, l->sym->value().i, i});
            }
        }
    }
    int64_t mn = INT64_MAX, mx = INT64_MIN, cnt = 0;
    for (const Lab& l : labs) {
        mn = std::min(mn, l.lo);
        mx = std::max(mx, l.hi);
        cnt += l.hi - l.lo + 1;
    }
    std::vector<int> armStart(nArms, -1);
    // A jump table is used for at least four labels spanning fewer than 1024 values, at least half
    // covered, all within 32 bits. For example, 1, 2, 3, 5 gives span 5 and cnt 4, and 8 ≥ 5, so a
    // table. 1, 10, 100, 1000 fails the density test, so a compare chain.
    if (!strCase && labs.size() >= 4 && mx - mn < 1024 && cnt * 2 >= (mx - mn + 1) &&
        mn >= INT32_MIN && mx <= INT32_MAX) {
        int64_t span = mx - mn + 1;
        // JTAB is followed by an extension word with the lowest value, then span words, one per
        // value, and one last word for values outside the range.
        int jt = emit(makeABC(Op::JTAB, unsigned(sel), unsigned(span), 0));
        emit(makeExt(int32_t(mn)));
        int tab = here();
        for (int64_t i = 0; i <= span; ++i)
            emit(makeExt(0));
        std::vector<int> target(size_t(span), -1);
        // The first label that covers a value wins (Delphi rejects overlaps; we keep the first).
        for (auto it = labs.rbegin(); it != labs.rend(); ++it)
            for (int64_t v = it->lo; v <= it->hi; ++v)
                target[size_t(v - mn)] = int(it->arm);
        for (size_t i = 0; i < nArms; ++i) {
            armStart[i] = here();
            stmt(ast::CaseArm{c.arm(i)}.statement());
            endJumps.push_back(emitJump(Op::JMP));
        }
        int elseStart = here();
        stmt(c.elsePart());
        // Table words are offsets from the JTAB, not from the word itself; values with no label go
        // to the else part.
        for (int64_t i = 0; i < span; ++i) {
            int t = target[size_t(i)] < 0 ? elseStart : armStart[size_t(target[size_t(i)])];
            f_->code[size_t(tab + i)] = makeExt(t - jt);
        }
        f_->code[size_t(tab + span)] = makeExt(elseStart - jt);
        for (int j : endJumps)
            patchHere(j);
        return;
    }
    // Compare chain.
    std::vector<std::vector<int>> toArm(nArms);
    for (size_t i = 0; i < nArms; ++i) {
        ast::CaseArm arm{c.arm(i)};
        for (size_t k = 0; k < arm.labelCount(); ++k) {
            Node* l = arm.label(k);
            size_t mark = temps_.size();
            if (strCase) {
                int c = gen(l);
                int t = scalarTemp();
                emit(makeABC(st->kind == TK::WStr ? Op::EQ_W : Op::EQ_S, unsigned(t), unsigned(sel),
                             unsigned(c)));
                toArm[i].push_back(emitJump(Op::JT, t));
            } else if (l->kind == NK::Range) {
                int lo = gen(ast::Range{l}.lo());
                int hi = gen(ast::Range{l}.hi());
                int skip = emitCmpJump(Op::JLT_I, sel, lo);
                toArm[i].push_back(emitCmpJump(Op::JLE_I, sel, hi));
                patchHere(skip);
            } else {
                int c = gen(l);
                toArm[i].push_back(emitCmpJump(Op::JEQ_I, sel, c));
            }
            // Each label's temporaries are given back before the next test.
            releaseTemps(mark);
        }
    }
    // Reached when no label matched.
    int toElse = emitJump(Op::JMP);
    for (size_t i = 0; i < nArms; ++i) {
        for (int j : toArm[i])
            patchHere(j);
        stmt(ast::CaseArm{c.arm(i)}.statement());
        endJumps.push_back(emitJump(Op::JMP));
    }
    patchHere(toElse);
    stmt(c.elsePart());
    for (int j : endJumps)
        patchHere(j);
}

void CodeGen::stmtTry(Node* s) {
    ast::Try t{s};
    if (t.isFinally()) {
        // finReg tells ENDFIN where to go on: 0 after the body finishes normally, or the resume
        // place jumpOut loads before jumping in.
        int finReg = newReg(RegKind::Scalar); // not a temp: it must survive the body
        fins_.push_back({finReg, {}});
        int start = here();
        stmt(t.body());
        int end = here();
        emit(makeABx(Op::LOADI, unsigned(finReg), 0));
        int finStart = here();
        Fin fin = std::move(fins_.back());
        fins_.pop_back();
        // break, continue and exit inside the body jump into the finally part.
        for (int j : fin.entries)
            patchTo(j, finStart);
        stmt(t.finallyPart());
        setPos(s);
        emit(makeABC(Op::ENDFIN, unsigned(finReg), 0, 0));
        // An empty body records no handler range. The record holds the range, the finally part,
        // its end, the finally flag and finReg.
        if (end > start) f_->handlers.push_back({start, end, finStart, here(), true, finReg});
        return;
    }
    int start = here();
    stmt(t.body());
    int end = here();
    int over = emitJump(Op::JMP);
    int hstart = here();
    // An entry with reg -1 makes jumpOut emit ENDEXC when a jump leaves the handler.
    fins_.push_back({-1, {}}); // inside a handler: leaving it ends the exception
    std::vector<int> done;
    // The first handler decides the form: on-clauses (with an optional else) or plain statements.
    bool hasOn = t.handlerCount() > 0 && t.handler(0)->kind == NK::OnHandler;
    if (hasOn) {
        bool hasElse = false;
        for (size_t i = 0; i < t.handlerCount(); ++i) {
            Node* h = t.handler(i);
            if (h->kind != NK::OnHandler) {
                stmt(h);
                emit(makeABC(Op::ENDEXC, 0, 0, 0));
                done.push_back(emitJump(Op::JMP));
                hasElse = true;
                continue;
            }
            setPos(h);
            size_t mark = temps_.size();
            int m = scalarTemp();
            // EXCMATCH tests the exception against the on-clause's class; a mismatch jumps on to
            // the next clause.
            emit(makeABx(Op::EXCMATCH, unsigned(m), ast::OnHandler{h}.classIndex()));
            int next = emitJump(Op::JF, m);
            // A named on-variable receives the exception object.
            if (h->sym) {
                emit(makeABC(Op::EXCOBJ, unsigned(m), 0, 0));
                store(varLoc(h->sym), m);
            }
            releaseTemps(mark);
            stmt(ast::OnHandler{h}.statement());
            emit(makeABC(Op::ENDEXC, 0, 0, 0));
            done.push_back(emitJump(Op::JMP));
            patchHere(next);
        }
        // With no else part, an exception that no clause matched is raised again.
        if (!hasElse) emit(makeABC(Op::RERAISE, 0, 0, 0));
    } else {
        // A plain except part runs all its statements and then ends the exception, falling through
        // to hend.
        for (size_t i = 0; i < t.handlerCount(); ++i)
            stmt(t.handler(i));
        emit(makeABC(Op::ENDEXC, 0, 0, 0));
    }
    fins_.pop_back();
    int hend = here();
    patchHere(over);
    for (int j : done)
        patchHere(j);
    // Recorded only for a non-empty body, with the handler's range from hstart to hend.
    if (end > start) f_->handlers.push_back({start, end, hstart, hend, false, 0});
}

void CodeGen::stmtWith(Node* s) {
    ast::With w{s};
    size_t n = w.subjectCount();
    // Arrays held for the records' addresses stay held through the body.
    size_t held = temps_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* tmpName = w.temporary(i);
        Node* e = w.checkedSubject(i);
        Symbol* tmp = tmpName->sym;
        size_t mark = temps_.size();
        if (e->type->kind == TK::Record) {
            // While holdArrays_ is set, indexing a dynamic array in lval keeps a counted copy of
            // the array in a temp, so the record's address outlives the expression.
            ++holdArrays_;
            int addr = addrOf(lval(e));
            --holdArrays_;
            // The mark is moved past the held temps, so the per-subject release keeps them until
            // the body has run.
            mark = temps_.size();
            // A global temporary is written through its address: a record's address as 64 bits,
            // any other subject's value as 32 bits.
            if (tmp->global) {
                int g = scalarTemp();
                emit(makeABx(Op::ADDR_G, unsigned(g), tmp->offset));
                emit(makeABC(Op::ST_64, unsigned(g), unsigned(addr), 0));
            } else {
                emit(makeABC(Op::MOV, unsigned(tmp->reg), unsigned(addr), 0));
            }
        } else {
            int v = gen(e);
            if (tmp->global) {
                int g = scalarTemp();
                emit(makeABx(Op::ADDR_G, unsigned(g), tmp->offset));
                emit(makeABC(Op::ST_32, unsigned(g), unsigned(v), 0));
            } else {
                emit(makeABC(Op::MOV, unsigned(tmp->reg), unsigned(v), 0));
            }
        }
        releaseTemps(mark);
    }
    stmt(w.body());
    releaseTemps(held);
}

void CodeGen::jumpOut(std::vector<int>& patches, int targetFinDepth) {
    // Leaving the routine from inside a region writes the held globals back first.
    if (region_ && &patches == &exitJumps_) spillHeld(); // leaving the routine from a loop
    // Goes innermost first down to the target's depth. Each except-handler level ends its
    // exception. Each finally level loads a resume place two words on (just past its JMP) and
    // jumps into the finally part, which comes back to the next step.
    for (int i = int(fins_.size()) - 1; i >= targetFinDepth; --i) {
        Fin& f = fins_[size_t(i)];
        if (f.reg < 0) {
            emit(makeABC(Op::ENDEXC, 0, 0, 0));
            continue;
        }
        resumePoints_.push_back(here()); // an absolute place: moved with the body
        emit(makeABx(Op::LOADI, unsigned(f.reg), here() + 2));
        f.entries.push_back(emitJump(Op::JMP));
    }
    patches.push_back(emitJump(Op::JMP));
}

// ---- locations ----

CodeGen::LVal CodeGen::varLoc(Symbol* s) {
    LVal lv;
    lv.type = s->type;
    // Inside a region, a held global is its register.
    if (s->global && region_) {
        int h = heldReg(s);
        if (h >= 0) {
            lv.kind = LVal::Reg;
            lv.reg = h;
            return lv;
        }
    }
    // A global's address register is shared for the whole routine, up to 64 globals; after that,
    // each use loads the address into a temp.
    if (s->global) {
        int g;
        auto it = globalRegs_.find(s->offset);
        if (it != globalRegs_.end()) {
            g = it->second;
        } else if (globalRegs_.size() < 64) {
            // The address of a global is fixed while the program runs: it is
            // loaded once, with the routine's constants.
            g = newReg(RegKind::Scalar);
            globalRegs_[s->offset] = g;
        } else {
            g = scalarTemp();
            emit(makeABx(Op::ADDR_G, unsigned(g), s->offset));
        }
        // A by-ref global holds an address, which is loaded to reach the variable.
        if (s->byRef) {
            int t = scalarTemp();
            emit(makeABC(Op::LD_64, unsigned(t), unsigned(g), 0));
            g = t;
        }
        lv.kind = LVal::Mem;
        lv.base = g;
        return lv;
    }
    Routine* owner = s->isResult || s->isParam || s->owner ? s->owner : nullptr;
    // A variable of an enclosing routine is reached through LD_UP, levels up. For example, a level
    // 3 routine using a level 1 variable uses 2.
    if (owner && owner != r_) {
        int levels = r_->level - owner->level;
        int t = scalarTemp();
        // The outer register holds the variable's address (a variable a
        // nested routine reaches lives in the outer frame's memory).
        emit(makeABC(Op::LD_UP, unsigned(t), unsigned(levels), unsigned(s->reg)));
        lv.kind = LVal::Mem;
        lv.base = t;
        return lv;
    }
    // A by-ref symbol's register holds the address of its value.
    if (s->byRef) {
        lv.kind = LVal::Mem;
        lv.base = s->reg;
        return lv;
    }
    lv.kind = LVal::Reg;
    lv.reg = s->reg;
    return lv;
}

CodeGen::LVal CodeGen::lval(Node* e) {
    setPos(e);
    switch (e->kind) {
    case NK::Name:
        return varLoc(e->sym);
    // PTR_DEREF gets the target type's id in an extension word.
    case NK::Deref: {
        int p = gen(ast::Deref{e}.pointer());
        setPos(e);
        int d = scalarTemp();
        emit(makeABC(Op::PTR_DEREF, unsigned(d), unsigned(p), 0));
        emit(makeExt(e->type->id));
        LVal lv;
        lv.kind = LVal::Mem;
        lv.base = d;
        lv.type = e->type;
        return lv;
    }
    case NK::Field: {
        LVal b;
        Node* base = ast::Field{e}.base();
        // Record bases that have a location are resolved recursively, so nested field offsets add
        // up on one base. Any other base is generated as a value and used as the address.
        if (base->type->kind == TK::Record && (base->kind == NK::Name || base->kind == NK::Field ||
                                               base->kind == NK::Index || base->kind == NK::Deref))
            b = lval(base);
        else {
            b.kind = LVal::Mem;
            b.base = gen(base);
            b.off = 0;
        }
        if (b.kind == LVal::Reg) { // cannot happen for records; keep safe
            int a = scalarTemp();
            emit(makeABC(Op::ADDR_R, unsigned(a), unsigned(b.reg), 0));
            b.kind = LVal::Mem;
            b.base = a;
            b.off = 0;
        }
        b.off += ast::Field{e}.offset();
        b.type = e->type;
        // Large offsets are folded into the base address, so load and store keep their offset in
        // the 16-bit field. For example, off 40000 becomes MOV plus ADDK_P.
        if (b.off > 32000) {
            int a = addrOf(b);
            b.base = a;
            b.off = 0;
        }
        return b;
    }
    case NK::Index: {
        ast::Index x{e};
        Node* base = x.base();
        const Type* bt = base->type;
        // Static arrays use IDX with three extension words: low bound, element count and element
        // size. For example, array[10..19] of 4-byte elements gives 10, 10, 4.
        if (bt->kind == TK::Array) {
            int ix = gen(x.index());
            int addr = addrOf(lval(base));
            setPos(e);
            int64_t lo = bt->lo;
            // The low bound has to fit its 32-bit word; otherwise it is subtracted from the index
            // first and 0 is passed.
            if (lo < INT32_MIN || lo > INT32_MAX) { // beyond the extension word: from 0
                int k = scalarTemp();
                emit(makeABC(Op::SUB_L, unsigned(k), unsigned(ix), unsigned(loadInt(lo))));
                ix = k;
                lo = 0;
            }
            int d = scalarTemp();
            emit(makeABC(Op::IDX, unsigned(d), unsigned(addr), unsigned(ix)));
            emit(makeExt(int32_t(lo)));
            emit(makeExt(int32_t(bt->count())));
            emit(makeExt(bt->base->size));
            LVal lv;
            lv.kind = LVal::Mem;
            lv.base = d;
            lv.type = e->type;
            return lv;
        }
        // Variant arrays get an element's address from a runtime helper.
        if (bt->kind == TK::Variant) {
            // The element's address, taken right before it is written.
            int ix = gen(x.index());
            int addr = addrOf(lval(base));
            setPos(e);
            int d = scalarTemp();
            rt(RtVarArrElem, d, {addr, ix});
            LVal lv;
            lv.kind = LVal::Mem;
            lv.base = d;
            lv.type = e->type;
            return lv;
        }
        // dynamic and open arrays: the index first, then the array pointer
        // (borrowed when nothing runs between the load and the access; held
        // by a counted reference when the address outlives the expression)
        int ix = gen(x.index());
        int arr = genBorrowed(base);
        // Only inside stmtWith does the array pointer get a counted copy; otherwise the borrowed
        // pointer is used at once.
        if (holdArrays_ > 0 && bt->kind == TK::DynArray) {
            int held = tempFor(bt);
            emit(makeABC(Op::MOVR, unsigned(held), unsigned(arr), 0));
            arr = held;
        }
        setPos(e);
        int d = scalarTemp();
        emit(makeABC(Op::DYNIDX, unsigned(d), unsigned(arr), unsigned(ix)));
        emit(makeExt(e->type->size));
        LVal lv;
        lv.kind = LVal::Mem;
        lv.base = d;
        lv.type = e->type;
        return lv;
    }
    // Non-aggregate values become register locations; aggregate values are already addresses.
    default: {
        // A value (function result, constant): held in a temporary.
        int v = gen(e);
        LVal lv;
        lv.type = e->type;
        if (kindOf(e->type) == RegKind::Agg) {
            lv.kind = LVal::Mem;
            lv.base = v;
        } else {
            lv.kind = LVal::Reg;
            lv.reg = v;
        }
        return lv;
    }
    }
}

// A counted variable in a register whose address is taken (a helper edits it
// in place) names its type in the routine, so that the verifier of compiled
// code knows what the register holds whatever is written through the
// address. The result register's type is the result's.
void CodeGen::noteAddressedRef(const LVal& lv) {
    // Register 0 (the result) and negative registers are skipped, as are registers not in refRegs.
    // Each register is recorded once.
    if (lv.reg <= 0 || !lv.type) return;
    if (std::find(f_->refRegs.begin(), f_->refRegs.end(), lv.reg) == f_->refRegs.end()) return;
    for (const auto& ar : f_->addressedRefs)
        if (ar.first == lv.reg) return;
    f_->addressedRefs.push_back({lv.reg, lv.type});
}

int CodeGen::addrOf(const LVal& lv) {
    // A held global passed by address is first written back to its memory, and that memory's base
    // is returned.
    if (lv.kind == LVal::Reg && region_ && isHeldReg(lv.reg)) {
        // A held global passed by address (a var argument): its memory, up
        // to date; the call it goes to reloads the register.
        for (const HeldGlobal& h : region_->vars)
            if (h.reg == lv.reg) {
                Region& g = *region_;
                g.internal = true;
                emit(makeABC(storeOp(lv.type), unsigned(h.base), unsigned(h.reg), 0));
                g.internal = false;
                return h.base;
            }
    }
    // A register's own address is taken with ADDR_R.
    if (lv.kind == LVal::Reg) {
        noteAddressedRef(lv);
        int a = scalarTemp();
        emit(makeABC(Op::ADDR_R, unsigned(a), unsigned(lv.reg), 0));
        return a;
    }
    // With offset 0 the base serves as the address and no code is emitted. Otherwise the base is
    // copied before adding, so the base register is left unchanged.
    if (lv.off == 0) return lv.base;
    int a = scalarTemp();
    emit(makeABC(Op::MOV, unsigned(a), unsigned(lv.base), 0));
    emit(makeABx(Op::ADDK_P, unsigned(a), lv.off));
    return a;
}

// Moves by register kind; an aggregate move copies the whole value using its type id.
int CodeGen::moveTo(int src, int want, const Type* t) {
    if (src == want) return want;
    switch (kindOf(t)) {
    case RegKind::Scalar:
        emit(makeABC(Op::MOV, unsigned(want), unsigned(src), 0));
        break;
    case RegKind::Ref:
        emit(makeABC(Op::MOVR, unsigned(want), unsigned(src), 0));
        break;
    case RegKind::Agg:
        emit(makeABC(Op::COPY, unsigned(want), unsigned(src), unsigned(t->id)));
        break;
    }
    return want;
}

int CodeGen::load(const LVal& lv, int want) {
    const Type* t = lv.type;
    if (lv.kind == LVal::Reg) {
        // With no wanted register, a register location is returned as it is, with no code.
        if (want < 0 || want == lv.reg) return lv.reg;
        return moveTo(lv.reg, want, t);
    }
    RegKind k = kindOf(t);
    // An aggregate's value is its address.
    if (k == RegKind::Agg) {
        int a = addrOf(lv);
        if (want >= 0) return moveTo(a, want, t);
        return a;
    }
    int base = lv.base, off = lv.off;
    // Offsets outside 16 bits are folded into the address. The offset is encoded in 16-bit two's
    // complement, so -8 is stored as 0xFFF8.
    if (off < -32768 || off > 32767) {
        base = addrOf(lv);
        off = 0;
    }
    int d = want >= 0 ? want : tempFor(t);
    emit(makeABC(loadOp(t), unsigned(d), unsigned(base), uint16_t(int16_t(off))));
    return d;
}

void CodeGen::store(const LVal& lv, int v) {
    const Type* t = lv.type;
    if (lv.kind == LVal::Reg) {
        moveTo(v, lv.reg, t);
        return;
    }
    RegKind k = kindOf(t);
    // Aggregates are copied into the target's memory by type id.
    if (k == RegKind::Agg) {
        int a = addrOf(lv);
        emit(makeABC(Op::COPY, unsigned(a), unsigned(v), unsigned(t->id)));
        return;
    }
    int base = lv.base, off = lv.off;
    // Same 16-bit offset rule as load.
    if (off < -32768 || off > 32767) {
        base = addrOf(lv);
        off = 0;
    }
    emit(makeABC(storeOp(t), unsigned(base), unsigned(v), uint16_t(int16_t(off))));
}

} // namespace pascal
