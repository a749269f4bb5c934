#include "platform/pascal/codegen.h"

#include <algorithm>
#include <cstring>

namespace pascal {

namespace {

Op loadOp(const Type* t) {
    switch (t->kind) {
    case TK::Float:
        return t->fk == FK::Single ? Op::LD_F32 : t->fk == FK::Currency ? Op::LD_CUR : Op::LD_64;
    case TK::Class: return Op::LD_U32;
    case TK::ClassRef: return Op::LD_I32;
    case TK::Proc:
    case TK::Pointer:
    case TK::Nil: return Op::LD_64;
    default: break;
    }
    if (t->regKind() == RegKind::Ref) return Op::LD_R;
    switch (t->ord) {
    case Ord::S8: return Op::LD_I8;
    case Ord::U8: return Op::LD_U8;
    case Ord::S16: return Op::LD_I16;
    case Ord::U16: return Op::LD_U16;
    case Ord::S32: return Op::LD_I32;
    case Ord::U32: return Op::LD_U32;
    case Ord::S64: return Op::LD_64;
    }
    return Op::LD_64;
}

Op storeOp(const Type* t) {
    switch (t->kind) {
    case TK::Float:
        return t->fk == FK::Single ? Op::ST_F32 : t->fk == FK::Currency ? Op::ST_CUR : Op::ST_64;
    case TK::Class:
    case TK::ClassRef: return Op::ST_32;
    case TK::Proc:
    case TK::Pointer:
    case TK::Nil: return Op::ST_64;
    default: break;
    }
    if (t->regKind() == RegKind::Ref) return Op::ST_R;
    switch (t->size) {
    case 1: return Op::ST_8;
    case 2: return Op::ST_16;
    case 4: return Op::ST_32;
    default: return Op::ST_64;
    }
}

bool isFloatT(const Type* t) { return t && t->kind == TK::Float; }

} // namespace

CodeGen::CodeGen(Context& ctx) : ctx_(ctx), prog_(*ctx.program) {}

int CodeGen::emit(Instr in) {
    f_->code.push_back(in);
    f_->pos.push_back(pos_);
    return int(f_->code.size()) - 1;
}

int CodeGen::emitJump(Op op, int a) { return emit(makeABx(op, unsigned(a), 0)); }

int CodeGen::emitCmpJump(Op op, int a, int b) {
    emit(makeABC(op, unsigned(a), unsigned(b), 0));
    return emit(makeExt(0));
}

void CodeGen::patchTo(int at, int target) {
    Instr& in = f_->code[size_t(at)];
    // Offsets are relative to the instruction that jumps (for an extension
    // word, the instruction before it).
    int from = in.op == Op::NOP ? at - 1 : at;
    if (in.op == Op::NOP && f_->code[size_t(at - 1)].op == Op::JTAB) from = at; // not used
    in = makeABx(in.op, in.a, target - from);
}

void CodeGen::patchHere(int at) { patchTo(at, here()); }

void CodeGen::setPos(Node* n) {
    if (n && n->row) {
        pos_.row = n->row;
        pos_.col = n->col;
    }
}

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

int CodeGen::frameAlloc(const Type* t) {
    int a = std::max(1, std::min(t->align, 8));
    f_->frameSize = (f_->frameSize + a - 1) / a * a;
    int off = f_->frameSize;
    f_->frameSize += std::max(t->size, 8);
    return off;
}

void CodeGen::releaseTemps(size_t mark) {
    while (temps_.size() > mark) {
        Temp t = temps_.back();
        temps_.pop_back();
        if (t.kind == RegKind::Scalar) freeScalar_.push_back(t.reg);
        else if (t.kind == RegKind::Ref) freeRef_.push_back(t.reg);
        else freeAgg_[t.typeId].push_back(t.reg);
    }
}

int CodeGen::loadInt(int64_t v) {
    int r = scalarTemp();
    if (v >= INT32_MIN && v <= INT32_MAX) emit(makeABx(Op::LOADI, unsigned(r), int32_t(v)));
    else emit(makeABx(Op::LOADK, unsigned(r), constBits(uint64_t(v))));
    return r;
}

int CodeGen::rt(RtHelper h, int dest, std::initializer_list<int> args) {
    emit(makeABC(Op::RTCALL, unsigned(dest), unsigned(h), unsigned(args.size())));
    std::vector<int> a(args);
    for (size_t i = 0; i < a.size(); i += 4) {
        Instr w{};
        uint16_t v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && i + k < a.size(); ++k) v[k] = uint16_t(a[i + k]);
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
    prog_.funcs.resize(std::max(prog_.funcs.size(), size_t(r->funcIndex) + 1));
    f_ = &prog_.funcs[size_t(r->funcIndex)];
    r_ = r;
    f_->name = r->name;
    f_->module = r->module;
    f_->level = r->level;
    pos_ = DebugPos{uint16_t(r->module), r->row, r->col};
    const Signature* sig = r->sig;
    f_->numRegs = 1 + int(sig->params.size());
    f_->numArgs = int(sig->params.size());
    regKinds_.assign(size_t(f_->numRegs), int(RegKind::Scalar));
    freeScalar_.clear();
    freeRef_.clear();
    freeAgg_.clear();
    temps_.clear();
    loops_.clear();
    fins_.clear();
    exitJumps_.clear();
    resultMemReg_ = -1;
    if (sig->result) {
        f_->resultKind = sig->result->regKind();
        f_->resultType = sig->result;
        if (f_->resultKind == RegKind::Ref) f_->refRegs.push_back(0);
        Symbol* rs = r->result;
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
        } else if (rs) {
            rs->reg = 0;
        }
    }
    for (size_t i = 0; i < r->params.size(); ++i) {
        Symbol* p = r->params[i];
        int reg = int(i) + 1;
        p->reg = reg;
        const Param& pd = sig->params[i];
        if (pd.byRef() || !p->type) continue; // holds the caller's address
        RegKind k = p->type->regKind();
        if (k == RegKind::Agg) {
            if (pd.mode == ParamMode::Value) {
                int off = frameAlloc(p->type);
                f_->copyArgs.push_back({reg, off, p->type});
                if (p->type->managed) f_->frameManaged.push_back({off, p->type});
            }
            continue;
        }
        if (p->addressTaken) {
            int off = frameAlloc(p->type);
            f_->spillArgs.push_back({reg, off, p->type});
            if (p->type->managed) f_->frameManaged.push_back({off, p->type});
            p->byRef = true; // the register now holds the address of the spilled value
            continue;
        }
        if (k == RegKind::Ref) {
            regKinds_[size_t(reg)] = int(RegKind::Ref);
            if (pd.mode == ParamMode::Value) {
                f_->addRefArgs.push_back(reg);
                f_->refRegs.push_back(reg);
            }
        }
    }
    for (Symbol* s : r->locals) {
        if (s->global) continue;
        RegKind k = s->type->regKind();
        if (s->byRef) { // with temporaries holding an address
            s->reg = newReg(RegKind::Scalar);
            continue;
        }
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
    for (Node* a : r->inits) stmt(a);
    if (r->decl) stmt(r->level == 0 ? r->decl : r->decl->kids[1]->kids.back());
    for (int j : exitJumps_) patchHere(j);
    if (resultMemReg_ >= 0) {
        const Type* t = sig->result;
        emit(makeABC(loadOp(t), 0, unsigned(resultMemReg_), 0));
    }
    emit(makeABC(Op::RET, 0, 0, 0));
    if (f_->numRegs > 60000) throw CompileError{"Routine too large", r->row, r->col};
}

// ---- statements ----

void CodeGen::stmt(Node* s) {
    if (!s) return;
    setPos(s);
    size_t mark = temps_.size();
    switch (s->kind) {
    case NK::Compound:
        for (Node* k : s->kids) stmt(k);
        break;
    case NK::Assign: stmtAssign(s); break;
    case NK::CallStmt: gen(s->kids[0], -1); break;
    case NK::If: {
        std::vector<int> elseJ;
        genCond(s->kids[0], false, elseJ);
        stmt(s->kids[1]);
        if (s->kids[2]) {
            int endJ = emitJump(Op::JMP);
            for (int j : elseJ) patchHere(j);
            stmt(s->kids[2]);
            patchHere(endJ);
        } else {
            for (int j : elseJ) patchHere(j);
        }
        break;
    }
    case NK::While: {
        int toCond = emitJump(Op::JMP);
        int top = here();
        loops_.push_back({{}, {}, int(fins_.size())});
        stmt(s->kids[1]);
        Loop lp = std::move(loops_.back());
        loops_.pop_back();
        patchHere(toCond);
        for (int j : lp.continues) patchHere(j);
        setPos(s->kids[0]);
        std::vector<int> back;
        genCond(s->kids[0], true, back);
        for (int j : back) patchTo(j, top);
        for (int j : lp.breaks) patchHere(j);
        break;
    }
    case NK::Repeat: {
        int top = here();
        loops_.push_back({{}, {}, int(fins_.size())});
        stmt(s->kids[0]);
        Loop lp = std::move(loops_.back());
        loops_.pop_back();
        for (int j : lp.continues) patchHere(j);
        std::vector<int> back;
        genCond(s->kids[1], false, back);
        for (int j : back) patchTo(j, top);
        for (int j : lp.breaks) patchHere(j);
        break;
    }
    case NK::For: stmtFor(s); break;
    case NK::Case: stmtCase(s); break;
    case NK::Try: stmtTry(s); break;
    case NK::With: stmtWith(s); break;
    case NK::Raise:
        if (s->kids.empty()) {
            emit(makeABC(Op::RERAISE, 0, 0, 0));
        } else {
            int v = gen(s->kids[0]);
            setPos(s);
            emit(makeABC(Op::RAISE, unsigned(v), 0, 0));
        }
        break;
    case NK::Empty: break;
    default: break;
    }
    releaseTemps(mark);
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
    while (n->kind == NK::Binary && n->op == Tok::Plus && n->extra == opc) {
        parts.push_back(n->kids[1]);
        n = n->kids[0];
    }
    if (parts.empty() || n->kind != NK::Name || n->sym != lhs->sym) return false;
    for (Node* p : parts)
        if (refersTo(p, lhs->sym)) return false;
    std::vector<int> regs;
    for (size_t i = parts.size(); i-- > 0;) regs.push_back(gen(parts[i]));
    Op cat = opc == OpcAStr ? Op::CAT_S : Op::CAT_W;
    setPos(rhs);
    LVal lv = varLoc(lhs->sym);
    if (lv.kind == LVal::Reg) {
        for (int r : regs) emit(makeABC(cat, unsigned(lv.reg), unsigned(lv.reg), unsigned(r)));
        return true;
    }
    int base = addrOf(lv);
    int t = tempFor(lhs->type);
    emit(makeABC(Op::TAKE_R, unsigned(t), unsigned(base), 0));
    for (int r : regs) emit(makeABC(cat, unsigned(t), unsigned(t), unsigned(r)));
    emit(makeABC(Op::PUT_R, unsigned(base), unsigned(t), 0));
    return true;
}

void CodeGen::stmtAssign(Node* s) {
    Node* lhs = s->kids[0];
    Node* rhs = s->kids[1];
    if (appendInPlace(lhs, rhs)) return;
    // A string element: s[i] := c
    if (lhs->kind == NK::Index && lhs->kids[0]->type->isString()) {
        int v = gen(rhs);
        int ix = gen(lhs->kids[1]);
        LVal sl = lval(lhs->kids[0]);
        int addr = addrOf(sl);
        setPos(lhs);
        emit(makeABC(lhs->kids[0]->type->kind == TK::WStr ? Op::WSETCH : Op::SSETCH, unsigned(addr), unsigned(ix), unsigned(v)));
        return;
    }
    if (lhs->kind == NK::Name && lhs->sym && !lhs->sym->global && !lhs->sym->byRef &&
        (lhs->sym->owner == r_ || lhs->sym->isResult) && lhs->sym->reg >= 0 && kindOf(lhs->type) != RegKind::Agg &&
        !(lhs->sym->isResult && resultMemReg_ >= 0)) {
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
    int v = gen(rhs);
    LVal lv = lval(lhs);
    setPos(s);
    store(lv, v);
}

void CodeGen::stmtFor(Node* s) {
    Node* var = s->kids[0];
    Symbol* sym = var->sym;
    LVal vl = varLoc(sym);
    bool direct = vl.kind == LVal::Reg;
    int ctr = direct ? vl.reg : scalarTemp();
    int from = gen(s->kids[1], ctr);
    if (from != ctr) emit(makeABC(Op::MOV, unsigned(ctr), unsigned(from), 0));
    int lim;
    Node* to = s->kids[2];
    lim = scalarTemp();
    int lv = gen(to, lim);
    if (lv != lim) emit(makeABC(Op::MOV, unsigned(lim), unsigned(lv), 0));
    bool down = s->flag;
    // Skip the loop when empty.
    int skip = emitCmpJump(Op::JLT_I, down ? ctr : lim, down ? lim : ctr);
    int top = here();
    if (!direct) store(vl, ctr);
    loops_.push_back({{}, {}, int(fins_.size())});
    stmt(s->kids[3]);
    Loop lp = std::move(loops_.back());
    loops_.pop_back();
    for (int j : lp.continues) patchHere(j);
    setPos(s);
    int back = emitCmpJump(down ? Op::FORDOWN : Op::FORUP, ctr, lim);
    patchTo(back, top);
    patchHere(skip);
    for (int j : lp.breaks) patchHere(j);
}

void CodeGen::stmtCase(Node* s) {
    bool strCase = s->op == Tok::KwString;
    int sel = gen(s->kids[0]);
    const Type* st = s->kids[0]->type;
    size_t nArms = s->kids.size() - size_t(s->extra);
    std::vector<int> endJumps;
    struct Lab { int64_t lo, hi; size_t arm; };
    std::vector<Lab> labs;
    if (!strCase) {
        for (size_t i = 1; i < nArms; ++i) {
            Node* arm = s->kids[i];
            for (int k = 0; k < arm->extra; ++k) {
                Node* l = arm->kids[size_t(k)];
                if (l->kind == NK::Range) labs.push_back({l->kids[0]->sym->value.i, l->kids[1]->sym->value.i, i});
                else labs.push_back({l->sym->value.i, l->sym->value.i, i});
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
    if (!strCase && labs.size() >= 4 && mx - mn < 1024 && cnt * 2 >= (mx - mn + 1) && mn >= INT32_MIN && mx <= INT32_MAX) {
        int64_t span = mx - mn + 1;
        int jt = emit(makeABC(Op::JTAB, unsigned(sel), unsigned(span), 0));
        emit(makeExt(int32_t(mn)));
        int tab = here();
        for (int64_t i = 0; i <= span; ++i) emit(makeExt(0));
        std::vector<int> target(size_t(span), -1);
        // The first label that covers a value wins (Delphi rejects overlaps; we keep the first).
        for (auto it = labs.rbegin(); it != labs.rend(); ++it)
            for (int64_t v = it->lo; v <= it->hi; ++v) target[size_t(v - mn)] = int(it->arm);
        for (size_t i = 1; i < nArms; ++i) {
            armStart[i] = here();
            Node* arm = s->kids[i];
            stmt(arm->kids[size_t(arm->extra)]);
            endJumps.push_back(emitJump(Op::JMP));
        }
        int elseStart = here();
        if (s->extra) stmt(s->kids.back());
        for (int64_t i = 0; i < span; ++i) {
            int t = target[size_t(i)] < 0 ? elseStart : armStart[size_t(target[size_t(i)])];
            f_->code[size_t(tab + i)] = makeExt(t - jt);
        }
        f_->code[size_t(tab + span)] = makeExt(elseStart - jt);
        for (int j : endJumps) patchHere(j);
        return;
    }
    // Compare chain.
    std::vector<std::vector<int>> toArm(nArms);
    for (size_t i = 1; i < nArms; ++i) {
        Node* arm = s->kids[i];
        for (int k = 0; k < arm->extra; ++k) {
            Node* l = arm->kids[size_t(k)];
            size_t mark = temps_.size();
            if (strCase) {
                int c = gen(l);
                int t = scalarTemp();
                emit(makeABC(st->kind == TK::WStr ? Op::EQ_W : Op::EQ_S, unsigned(t), unsigned(sel), unsigned(c)));
                toArm[i].push_back(emitJump(Op::JT, t));
            } else if (l->kind == NK::Range) {
                int lo = gen(l->kids[0]);
                int hi = gen(l->kids[1]);
                int skip = emitCmpJump(Op::JLT_I, sel, lo);
                toArm[i].push_back(emitCmpJump(Op::JLE_I, sel, hi));
                patchHere(skip);
            } else {
                int c = gen(l);
                toArm[i].push_back(emitCmpJump(Op::JEQ_I, sel, c));
            }
            releaseTemps(mark);
        }
    }
    int toElse = emitJump(Op::JMP);
    for (size_t i = 1; i < nArms; ++i) {
        for (int j : toArm[i]) patchHere(j);
        Node* arm = s->kids[i];
        stmt(arm->kids[size_t(arm->extra)]);
        endJumps.push_back(emitJump(Op::JMP));
    }
    patchHere(toElse);
    if (s->extra) stmt(s->kids.back());
    for (int j : endJumps) patchHere(j);
}

void CodeGen::stmtTry(Node* s) {
    if (s->flag) {
        int finReg = newReg(RegKind::Scalar); // not a temp: it must survive the body
        fins_.push_back({finReg, {}});
        int start = here();
        stmt(s->kids[0]);
        int end = here();
        emit(makeABx(Op::LOADI, unsigned(finReg), 0));
        int finStart = here();
        Fin fin = std::move(fins_.back());
        fins_.pop_back();
        for (int j : fin.entries) patchTo(j, finStart);
        stmt(s->kids[1]);
        setPos(s);
        emit(makeABC(Op::ENDFIN, unsigned(finReg), 0, 0));
        if (end > start) f_->handlers.push_back({start, end, finStart, here(), true, finReg});
        return;
    }
    int start = here();
    stmt(s->kids[0]);
    int end = here();
    int over = emitJump(Op::JMP);
    int hstart = here();
    fins_.push_back({-1, {}}); // inside a handler: leaving it ends the exception
    std::vector<int> done;
    bool hasOn = s->kids.size() > 1 && s->kids[1]->kind == NK::OnHandler;
    if (hasOn) {
        bool hasElse = false;
        for (size_t i = 1; i < s->kids.size(); ++i) {
            Node* h = s->kids[i];
            if (h->kind != NK::OnHandler) {
                stmt(h);
                emit(makeABC(Op::ENDEXC, 0, 0, 0));
                done.push_back(emitJump(Op::JMP));
                hasElse = true;
                continue;
            }
            setPos(h);
            size_t mark = temps_.size();
            int t = scalarTemp();
            emit(makeABx(Op::EXCMATCH, unsigned(t), h->extra));
            int next = emitJump(Op::JF, t);
            if (h->sym) {
                emit(makeABC(Op::EXCOBJ, unsigned(t), 0, 0));
                store(varLoc(h->sym), t);
            }
            releaseTemps(mark);
            stmt(h->kids[1]);
            emit(makeABC(Op::ENDEXC, 0, 0, 0));
            done.push_back(emitJump(Op::JMP));
            patchHere(next);
        }
        if (!hasElse) emit(makeABC(Op::RERAISE, 0, 0, 0));
    } else {
        for (size_t i = 1; i < s->kids.size(); ++i) stmt(s->kids[i]);
        emit(makeABC(Op::ENDEXC, 0, 0, 0));
    }
    fins_.pop_back();
    int hend = here();
    patchHere(over);
    for (int j : done) patchHere(j);
    if (end > start) f_->handlers.push_back({start, end, hstart, hend, false, 0});
}

void CodeGen::stmtWith(Node* s) {
    size_t n = (s->kids.size() - 1) / 2;
    for (size_t i = 0; i < n; ++i) {
        Node* tmpName = s->kids[2 * i];
        Node* e = s->kids[2 * i + 1];
        Symbol* tmp = tmpName->sym;
        size_t mark = temps_.size();
        if (e->type->kind == TK::Record) {
            int addr = addrOf(lval(e));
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
    stmt(s->kids.back());
}

void CodeGen::jumpOut(std::vector<int>& patches, int targetFinDepth) {
    for (int i = int(fins_.size()) - 1; i >= targetFinDepth; --i) {
        Fin& f = fins_[size_t(i)];
        if (f.reg < 0) {
            emit(makeABC(Op::ENDEXC, 0, 0, 0));
            continue;
        }
        emit(makeABx(Op::LOADI, unsigned(f.reg), here() + 2));
        f.entries.push_back(emitJump(Op::JMP));
    }
    patches.push_back(emitJump(Op::JMP));
}

// ---- locations ----

CodeGen::LVal CodeGen::varLoc(Symbol* s) {
    LVal lv;
    lv.type = s->type;
    if (s->global) {
        int g = scalarTemp();
        emit(makeABx(Op::ADDR_G, unsigned(g), s->offset));
        if (s->byRef) emit(makeABC(Op::LD_64, unsigned(g), unsigned(g), 0));
        lv.kind = LVal::Mem;
        lv.base = g;
        return lv;
    }
    Routine* owner = s->isResult || s->isParam || s->owner ? s->owner : nullptr;
    if (owner && owner != r_) {
        int levels = r_->level - owner->level;
        int t = scalarTemp();
        emit(makeABC(Op::ADDR_UP, unsigned(t), unsigned(levels), unsigned(s->reg)));
        // The outer slot holds the value's address (the variable lives in
        // the outer frame's memory because a nested routine reaches it).
        emit(makeABC(Op::LD_64, unsigned(t), unsigned(t), 0));
        lv.kind = LVal::Mem;
        lv.base = t;
        return lv;
    }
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
    case NK::Name: return varLoc(e->sym);
    case NK::Field: {
        LVal b;
        Node* base = e->kids[0];
        if (base->type->kind == TK::Record && (base->kind == NK::Name || base->kind == NK::Field || base->kind == NK::Index))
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
        b.off += e->extra;
        b.type = e->type;
        if (b.off > 32000) {
            int a = addrOf(b);
            b.base = a;
            b.off = 0;
        }
        return b;
    }
    case NK::Index: {
        Node* base = e->kids[0];
        const Type* bt = base->type;
        if (bt->kind == TK::Array) {
            int ix = gen(e->kids[1]);
            int addr = addrOf(lval(base));
            setPos(e);
            int d = scalarTemp();
            emit(makeABC(Op::IDX, unsigned(d), unsigned(addr), unsigned(ix)));
            emit(makeExt(int32_t(bt->lo)));
            emit(makeExt(int32_t(bt->count())));
            emit(makeExt(bt->base->size));
            LVal lv;
            lv.kind = LVal::Mem;
            lv.base = d;
            lv.type = e->type;
            return lv;
        }
        // dynamic and open arrays
        int arr = gen(base);
        int ix = gen(e->kids[1]);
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

int CodeGen::addrOf(const LVal& lv) {
    if (lv.kind == LVal::Reg) {
        int a = scalarTemp();
        emit(makeABC(Op::ADDR_R, unsigned(a), unsigned(lv.reg), 0));
        return a;
    }
    if (lv.off == 0) return lv.base;
    int a = scalarTemp();
    emit(makeABC(Op::MOV, unsigned(a), unsigned(lv.base), 0));
    emit(makeABx(Op::ADDK_P, unsigned(a), lv.off));
    return a;
}

int CodeGen::moveTo(int src, int want, const Type* t) {
    if (src == want) return want;
    switch (kindOf(t)) {
    case RegKind::Scalar: emit(makeABC(Op::MOV, unsigned(want), unsigned(src), 0)); break;
    case RegKind::Ref: emit(makeABC(Op::MOVR, unsigned(want), unsigned(src), 0)); break;
    case RegKind::Agg: emit(makeABC(Op::COPY, unsigned(want), unsigned(src), unsigned(t->id))); break;
    }
    return want;
}

int CodeGen::load(const LVal& lv, int want) {
    const Type* t = lv.type;
    if (lv.kind == LVal::Reg) {
        if (want < 0 || want == lv.reg) return lv.reg;
        return moveTo(lv.reg, want, t);
    }
    RegKind k = kindOf(t);
    if (k == RegKind::Agg) {
        int a = addrOf(lv);
        if (want >= 0) return moveTo(a, want, t);
        return a;
    }
    int base = lv.base, off = lv.off;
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
    if (k == RegKind::Agg) {
        int a = addrOf(lv);
        emit(makeABC(Op::COPY, unsigned(a), unsigned(v), unsigned(t->id)));
        return;
    }
    int base = lv.base, off = lv.off;
    if (off < -32768 || off > 32767) {
        base = addrOf(lv);
        off = 0;
    }
    emit(makeABC(storeOp(t), unsigned(base), unsigned(v), uint16_t(int16_t(off))));
}

// ---- expressions ----

int CodeGen::genConst(Node* e, int want) {
    const ConstValue& v = e->sym->value;
    const Type* t = e->type;
    switch (t->kind) {
    case TK::Float: {
        int d = want >= 0 ? want : scalarTemp();
        double x = t->fk == FK::Single ? double(float(v.d)) : v.d;
        uint64_t bits;
        std::memcpy(&bits, &x, 8);
        emit(makeABx(Op::LOADK, unsigned(d), constBits(bits)));
        return d;
    }
    case TK::AStr:
    case TK::PChar: {
        int d = want >= 0 ? want : tempFor(t);
        emit(makeABx(Op::LOADSTR, unsigned(d), addString(v.s)));
        return d;
    }
    case TK::WStr: {
        int d = want >= 0 ? want : tempFor(t);
        emit(makeABx(Op::LOADWSTR, unsigned(d), addWString(v.ws)));
        return d;
    }
    case TK::Set: {
        int k = constBits(0);
        uint64_t w[4];
        std::memcpy(w, v.set, 32);
        prog_.consts[size_t(k)] = w[0];
        for (int i = 1; i < 4; ++i) constBits(w[i]);
        int a = scalarTemp();
        emit(makeABx(Op::ADDR_K, unsigned(a), k));
        if (want >= 0) return moveTo(a, want, t);
        return a;
    }
    case TK::DynArray:
    case TK::Nil: {
        int d = want >= 0 ? want : tempFor(t->kind == TK::Nil ? ctx_.types->tInteger : t);
        if (kindOf(t) == RegKind::Ref) emit(makeABC(Op::CLEARR, unsigned(d), 0, 0));
        else emit(makeABx(Op::LOADI, unsigned(d), 0));
        return d;
    }
    default: {
        int d = want >= 0 ? want : scalarTemp();
        if (v.i >= INT32_MIN && v.i <= INT32_MAX) emit(makeABx(Op::LOADI, unsigned(d), int32_t(v.i)));
        else emit(makeABx(Op::LOADK, unsigned(d), constBits(uint64_t(v.i))));
        return d;
    }
    }
}

int CodeGen::gen(Node* e, int want) {
    setPos(e);
    switch (e->kind) {
    case NK::ConstVal: return genConst(e, want);
    case NK::NilLit: {
        int d = want >= 0 ? want : scalarTemp();
        if (want >= 0 && regKinds_[size_t(want)] == int(RegKind::Ref)) emit(makeABC(Op::CLEARR, unsigned(d), 0, 0));
        else emit(makeABx(Op::LOADI, unsigned(d), 0));
        return d;
    }
    case NK::Name: return load(varLoc(e->sym), want);
    case NK::Field: return load(lval(e), want);
    case NK::Index: {
        const Type* bt = e->kids[0]->type;
        if (bt->isString()) {
            int s = gen(e->kids[0]);
            int ix = gen(e->kids[1]);
            setPos(e);
            int d = want >= 0 ? want : scalarTemp();
            emit(makeABC(bt->kind == TK::WStr ? Op::WCHAR : Op::SCHAR, unsigned(d), unsigned(s), unsigned(ix)));
            return d;
        }
        if (bt->kind == TK::DynArray && (e->type->kind == TK::Integer && e->type->ord == Ord::S32)) {
            int arr = gen(e->kids[0]);
            int ix = gen(e->kids[1]);
            setPos(e);
            int d = want >= 0 ? want : scalarTemp();
            emit(makeABC(Op::DYNLD_I32, unsigned(d), unsigned(arr), unsigned(ix)));
            return d;
        }
        if (bt->kind == TK::DynArray && e->type->kind == TK::Float && e->type->fk != FK::Single && e->type->fk != FK::Currency) {
            int arr = gen(e->kids[0]);
            int ix = gen(e->kids[1]);
            setPos(e);
            int d = want >= 0 ? want : scalarTemp();
            emit(makeABC(Op::DYNLD_F64, unsigned(d), unsigned(arr), unsigned(ix)));
            return d;
        }
        return load(lval(e), want);
    }
    case NK::Convert: return genConvert(e, want);
    case NK::Unary: return genUnary(e, want);
    case NK::Binary: return genBinary(e, want);
    case NK::Call: return genCall(e, want);
    case NK::SetCons: return e->extra == 1 ? genArrayCons(e, want) : genSet(e, want);
    case NK::Is: {
        int o = gen(e->kids[0]);
        int c = loadInt(e->extra);
        int d = want >= 0 ? want : scalarTemp();
        setPos(e);
        return rt(RtIsClass, d, {o, c});
    }
    case NK::As: {
        int o = gen(e->kids[0]);
        int c = loadInt(e->extra);
        int d = want >= 0 ? want : scalarTemp();
        setPos(e);
        return rt(RtCheckCast, d, {o, c});
    }
    case NK::AddrOf: {
        int d = want >= 0 ? want : scalarTemp();
        emit(makeABx(Op::LOADI, unsigned(d), e->routine->funcIndex + 1));
        return d;
    }
    default:
        throw CompileError{"Expression cannot be compiled", e->row, e->col};
    }
}

int CodeGen::genConvert(Node* e, int want) {
    Node* x = e->kids[0];
    const Type* to = e->type;
    const TypeTable& T = *ctx_.types;
    auto dst = [&]() { return want >= 0 ? want : tempFor(to); };
    switch (e->conv) {
    case CV::None:
    case CV::ClassUp:
    case CV::StrToPChar:
    case CV::PCharToStr: {
        if (x->type->kind == TK::Nil) {
            int d = dst();
            if (kindOf(to) == RegKind::Ref) emit(makeABC(Op::CLEARR, unsigned(d), 0, 0));
            else if (kindOf(to) == RegKind::Agg) emit(makeABC(Op::CLEAR, unsigned(d), unsigned(to->id), 0));
            else emit(makeABx(Op::LOADI, unsigned(d), 0));
            return d;
        }
        int v = gen(x);
        if (want >= 0 && want != v) return moveTo(v, want, to);
        return v;
    }
    case CV::IntToFloat: {
        int v = gen(x);
        int d = dst();
        emit(makeABC(Op::I2F, unsigned(d), unsigned(v), 0));
        return d;
    }
    case CV::ToSingle: {
        int v = gen(x);
        int d = dst();
        emit(makeABC(Op::TOSINGLE, unsigned(d), unsigned(v), 0));
        return d;
    }
    case CV::Narrow:
    case CV::OrdToOrd: {
        int v = gen(x);
        int d = dst();
        if (to->ord == Ord::S64) return moveTo(v, d, to);
        emit(makeABC(Op::NARROW, unsigned(d), unsigned(v), unsigned(to->ord)));
        return d;
    }
    case CV::ToBool: {
        int v = gen(x);
        int z = loadInt(0);
        int d = dst();
        emit(makeABC(Op::NE_I, unsigned(d), unsigned(v), unsigned(z)));
        return d;
    }
    case CV::CharToStr: {
        int v = gen(x);
        int d = dst();
        emit(makeABC(Op::CH2S, unsigned(d), unsigned(v), 0));
        return d;
    }
    case CV::CharToWChar:
    case CV::WCharToChar: {
        int v = gen(x);
        int d = dst();
        emit(makeABC(e->conv == CV::CharToWChar ? Op::CH2WCH : Op::WCH2CH, unsigned(d), unsigned(v), 0));
        return d;
    }
    case CV::CharToWStr: {
        int v = gen(x);
        int w = scalarTemp();
        emit(makeABC(Op::CH2WCH, unsigned(w), unsigned(v), 0));
        int d = dst();
        emit(makeABC(Op::WCH2W, unsigned(d), unsigned(w), 0));
        return d;
    }
    case CV::WCharToWStr: {
        int v = gen(x);
        int d = dst();
        emit(makeABC(Op::WCH2W, unsigned(d), unsigned(v), 0));
        return d;
    }
    case CV::StrToWStr:
    case CV::WStrToStr: {
        int v = gen(x);
        int d = dst();
        emit(makeABC(e->conv == CV::StrToWStr ? Op::S2W : Op::W2S, unsigned(d), unsigned(v), 0));
        return d;
    }
    case CV::ToVariant: {
        int v = gen(x);
        int ty = loadInt(x->type->id);
        int d = want >= 0 ? want : tempFor(T.tVariant);
        return rt(RtVarFrom, d, {d, v, ty});
    }
    case CV::FromVariant: {
        int v = gen(x);
        int ty = loadInt(to->id);
        int d = dst();
        return rt(RtVarTo, d, {v, ty});
    }
    case CV::ToArrayOfConst: {
        int v = gen(x);
        int ty = loadInt(x->type->id);
        int d = dst();
        return rt(RtArrToDyn, d, {v, ty});
    }
    default:
        throw CompileError{"Conversion cannot be compiled", e->row, e->col};
    }
}

int CodeGen::genUnary(Node* e, int want) {
    Node* x = e->kids[0];
    const Type* t = e->type;
    int v = gen(x);
    int d = want >= 0 ? want : tempFor(t);
    setPos(e);
    if (t->kind == TK::Variant) {
        return rt(e->op == Tok::KwNot ? RtVarNot : RtVarNeg, d, {d, v});
    }
    if (e->op == Tok::KwNot) {
        if (t->kind == TK::Boolean) emit(makeABC(Op::NOT_B, unsigned(d), unsigned(v), 0));
        else if (t->isInt64()) emit(makeABC(Op::NOT_L, unsigned(d), unsigned(v), 0));
        else if (t->ord == Ord::S32) emit(makeABC(Op::NOT_I, unsigned(d), unsigned(v), 0));
        else {
            emit(makeABC(Op::NOT_L, unsigned(d), unsigned(v), 0));
            emit(makeABC(Op::NARROW, unsigned(d), unsigned(d), unsigned(t->ord)));
        }
        return d;
    }
    if (isFloatT(t)) emit(makeABC(Op::NEG_F, unsigned(d), unsigned(v), 0));
    else if (t->isInt64()) emit(makeABC(Op::NEG_L, unsigned(d), unsigned(v), 0));
    else emit(makeABC(Op::NEG_I, unsigned(d), unsigned(v), 0));
    return d;
}

int CodeGen::genBinary(Node* e, int want) {
    Tok op = e->op;
    int opc = e->extra;
    Node* l = e->kids[0];
    Node* r = e->kids[1];
    bool isCmp = op == Tok::Eq || op == Tok::Ne || op == Tok::Lt || op == Tok::Le || op == Tok::Gt || op == Tok::Ge;
    if (op == Tok::KwIn) {
        int el = gen(l);
        int st = gen(r);
        int d = want >= 0 ? want : scalarTemp();
        setPos(e);
        emit(makeABC(Op::SET_IN, unsigned(d), unsigned(el), unsigned(st)));
        return d;
    }
    if (opc == OpcBool && (op == Tok::KwAnd || op == Tok::KwOr) && ctx_.options.booleanShortCircuit) {
        std::vector<int> f;
        genCond(e, false, f);
        int d = want >= 0 ? want : scalarTemp();
        emit(makeABx(Op::LOADI, unsigned(d), 1));
        int j = emitJump(Op::JMP);
        for (int x : f) patchHere(x);
        emit(makeABx(Op::LOADI, unsigned(d), 0));
        patchHere(j);
        return d;
    }
    // Small integer constants on the right fold into ADDK_I.
    if (opc == OpcInt && (op == Tok::Plus || op == Tok::Minus) && r->kind == NK::ConstVal &&
        r->sym->value.i >= -32767 && r->sym->value.i <= 32767) {
        int a = gen(l);
        int d = want >= 0 ? want : scalarTemp();
        int64_t k = op == Tok::Plus ? r->sym->value.i : -r->sym->value.i;
        emit(makeABC(Op::ADDK_I, unsigned(d), unsigned(a), uint16_t(int16_t(k))));
        return d;
    }
    int a = gen(l);
    int b = gen(r);
    setPos(e);
    if (isCmp) {
        int d = want >= 0 ? want : scalarTemp();
        bool swap = op == Tok::Gt || op == Tok::Ge;
        int x = swap ? b : a, y = swap ? a : b;
        Op cop = Op::EQ_I;
        switch (opc) {
        case OpcInt:
        case OpcInt64:
        case OpcOrd:
        case OpcBool:
        case OpcRef:
            cop = op == Tok::Eq ? Op::EQ_I : op == Tok::Ne ? Op::NE_I : (op == Tok::Lt || op == Tok::Gt) ? Op::LT_I : Op::LE_I;
            emit(makeABC(cop, unsigned(d), unsigned(x), unsigned(y)));
            return d;
        case OpcFloat:
            cop = op == Tok::Eq ? Op::EQ_F : op == Tok::Ne ? Op::NE_F : (op == Tok::Lt || op == Tok::Gt) ? Op::LT_F : Op::LE_F;
            emit(makeABC(cop, unsigned(d), unsigned(x), unsigned(y)));
            return d;
        case OpcAStr:
        case OpcWStr: {
            bool w = opc == OpcWStr;
            if (op == Tok::Eq || op == Tok::Ne) {
                emit(makeABC(w ? Op::EQ_W : Op::EQ_S, unsigned(d), unsigned(a), unsigned(b)));
                if (op == Tok::Ne) emit(makeABC(Op::NOT_B, unsigned(d), unsigned(d), 0));
                return d;
            }
            int c = scalarTemp();
            emit(makeABC(w ? Op::CMP_W : Op::CMP_S, unsigned(c), unsigned(x), unsigned(y)));
            int z = loadInt(0);
            emit(makeABC((op == Tok::Lt || op == Tok::Gt) ? Op::LT_I : Op::LE_I, unsigned(d), unsigned(c), unsigned(z)));
            return d;
        }
        case OpcSet: {
            int code = op == Tok::Eq ? 0 : op == Tok::Ne ? 1 : op == Tok::Le ? 2 : 3;
            emit(makeABC(Op::SET_CMP, unsigned(d), unsigned(a), unsigned(b)));
            emit(makeExt(code));
            return d;
        }
        case OpcVariant: {
            int code = op == Tok::Eq ? VoEq : op == Tok::Ne ? VoNe : op == Tok::Lt ? VoLt : op == Tok::Le ? VoLe : op == Tok::Gt ? VoGt : VoGe;
            int c = loadInt(code);
            return rt(RtVarCmp, d, {a, b, c});
        }
        default: break;
        }
    }
    const Type* t = e->type;
    int d = want >= 0 ? want : tempFor(t);
    switch (opc) {
    case OpcInt:
    case OpcBool: {
        Op o = Op::ADD_I;
        switch (op) {
        case Tok::Plus: o = Op::ADD_I; break;
        case Tok::Minus: o = Op::SUB_I; break;
        case Tok::Star: o = Op::MUL_I; break;
        case Tok::KwDiv: o = Op::DIV_I; break;
        case Tok::KwMod: o = Op::MOD_I; break;
        case Tok::KwAnd: o = Op::AND_I; break;
        case Tok::KwOr: o = Op::OR_I; break;
        case Tok::KwXor: o = Op::XOR_I; break;
        case Tok::KwShl: o = Op::SHL_I; break;
        case Tok::KwShr: o = Op::SHR_I; break;
        default: break;
        }
        emit(makeABC(o, unsigned(d), unsigned(a), unsigned(b)));
        return d;
    }
    case OpcInt64: {
        Op o = Op::ADD_L;
        switch (op) {
        case Tok::Plus: o = Op::ADD_L; break;
        case Tok::Minus: o = Op::SUB_L; break;
        case Tok::Star: o = Op::MUL_L; break;
        case Tok::KwDiv: o = Op::DIV_L; break;
        case Tok::KwMod: o = Op::MOD_L; break;
        case Tok::KwAnd: o = Op::AND_I; break;
        case Tok::KwOr: o = Op::OR_I; break;
        case Tok::KwXor: o = Op::XOR_I; break;
        case Tok::KwShl: o = Op::SHL_L; break;
        case Tok::KwShr: o = Op::SHR_L; break;
        default: break;
        }
        emit(makeABC(o, unsigned(d), unsigned(a), unsigned(b)));
        return d;
    }
    case OpcFloat: {
        Op o = op == Tok::Plus ? Op::ADD_F : op == Tok::Minus ? Op::SUB_F : op == Tok::Star ? Op::MUL_F : Op::DIV_F;
        emit(makeABC(o, unsigned(d), unsigned(a), unsigned(b)));
        return d;
    }
    case OpcAStr:
        emit(makeABC(Op::CAT_S, unsigned(d), unsigned(a), unsigned(b)));
        return d;
    case OpcWStr:
        emit(makeABC(Op::CAT_W, unsigned(d), unsigned(a), unsigned(b)));
        return d;
    case OpcSet: {
        int code = op == Tok::Plus ? 0 : op == Tok::Minus ? 1 : 2;
        emit(makeABC(Op::SET_OP, unsigned(d), unsigned(a), unsigned(b)));
        emit(makeExt(code));
        return d;
    }
    case OpcVariant: {
        int code = VoAdd;
        switch (op) {
        case Tok::Plus: code = VoAdd; break;
        case Tok::Minus: code = VoSub; break;
        case Tok::Star: code = VoMul; break;
        case Tok::Slash: code = VoDiv; break;
        case Tok::KwDiv: code = VoIntDiv; break;
        case Tok::KwMod: code = VoMod; break;
        case Tok::KwAnd: code = VoAnd; break;
        case Tok::KwOr: code = VoOr; break;
        case Tok::KwXor: code = VoXor; break;
        case Tok::KwShl: code = VoShl; break;
        case Tok::KwShr: code = VoShr; break;
        default: break;
        }
        int c = loadInt(code);
        return rt(RtVarOp, d, {d, a, b, c});
    }
    default:
        throw CompileError{"Operator cannot be compiled", e->row, e->col};
    }
}

void CodeGen::genCond(Node* e, bool jumpIf, std::vector<int>& jumps) {
    setPos(e);
    if (e->kind == NK::ConstVal) {
        if ((e->sym->value.i != 0) == jumpIf) jumps.push_back(emitJump(Op::JMP));
        return;
    }
    if (e->kind == NK::Unary && e->op == Tok::KwNot && e->type->kind == TK::Boolean) {
        genCond(e->kids[0], !jumpIf, jumps);
        return;
    }
    if (e->kind == NK::Binary && e->extra == OpcBool && ctx_.options.booleanShortCircuit &&
        (e->op == Tok::KwAnd || e->op == Tok::KwOr)) {
        bool isAnd = e->op == Tok::KwAnd;
        if (isAnd != jumpIf) { // and/false, or/true: both jump to the target
            genCond(e->kids[0], jumpIf, jumps);
            genCond(e->kids[1], jumpIf, jumps);
        } else {
            std::vector<int> skip;
            genCond(e->kids[0], !jumpIf, skip);
            genCond(e->kids[1], jumpIf, jumps);
            for (int j : skip) patchHere(j);
        }
        return;
    }
    if (e->kind == NK::Binary) {
        Tok op = e->op;
        int opc = e->extra;
        bool isCmp = op == Tok::Eq || op == Tok::Ne || op == Tok::Lt || op == Tok::Le || op == Tok::Gt || op == Tok::Ge;
        if (isCmp && (opc == OpcInt || opc == OpcInt64 || opc == OpcOrd || opc == OpcBool || opc == OpcRef ||
                      (opc == OpcFloat && jumpIf && op != Tok::Eq && op != Tok::Ne))) {
            size_t mark = temps_.size();
            int a = gen(e->kids[0]);
            int b = gen(e->kids[1]);
            setPos(e);
            if (!jumpIf) {
                switch (op) {
                case Tok::Eq: op = Tok::Ne; break;
                case Tok::Ne: op = Tok::Eq; break;
                case Tok::Lt: op = Tok::Ge; break;
                case Tok::Le: op = Tok::Gt; break;
                case Tok::Gt: op = Tok::Le; break;
                case Tok::Ge: op = Tok::Lt; break;
                default: break;
                }
            }
            bool f = opc == OpcFloat;
            int j;
            switch (op) {
            case Tok::Eq: j = emitCmpJump(Op::JEQ_I, a, b); break;
            case Tok::Ne: j = emitCmpJump(Op::JNE_I, a, b); break;
            case Tok::Lt: j = emitCmpJump(f ? Op::JLT_F : Op::JLT_I, a, b); break;
            case Tok::Le: j = emitCmpJump(f ? Op::JLE_F : Op::JLE_I, a, b); break;
            case Tok::Gt: j = emitCmpJump(f ? Op::JLT_F : Op::JLT_I, b, a); break;
            default: j = emitCmpJump(f ? Op::JLE_F : Op::JLE_I, b, a); break;
            }
            jumps.push_back(j);
            releaseTemps(mark);
            return;
        }
    }
    size_t mark = temps_.size();
    int v = gen(e);
    jumps.push_back(emitJump(jumpIf ? Op::JT : Op::JF, v));
    releaseTemps(mark);
}

int CodeGen::genSet(Node* e, int want) {
    const Type* t = e->type;
    int d = want >= 0 ? want : tempFor(t);
    emit(makeABC(Op::CLEAR, unsigned(d), unsigned(t->id), 0));
    for (Node* k : e->kids) {
        if (k->kind == NK::Range) {
            int lo = gen(k->kids[0]);
            int hi = gen(k->kids[1]);
            emit(makeABC(Op::SET_RANGE, unsigned(d), unsigned(lo), unsigned(hi)));
        } else {
            int v = gen(k);
            setPos(k);
            emit(makeABC(Op::SET_INCL, unsigned(d), unsigned(v), 0));
        }
    }
    return d;
}

int CodeGen::genArrayCons(Node* e, int want) {
    const Type* t = e->type;
    const Type* el = t->kind == TK::ArrayOfConst ? ctx_.types->tVariant : t->base;
    int n = loadInt(int64_t(e->kids.size()));
    int ty = loadInt(el->id);
    int d = tempFor(t); // elements may read the target: build aside
    rt(RtDynNew, d, {n, ty});
    for (size_t i = 0; i < e->kids.size(); ++i) {
        size_t mark = temps_.size();
        int v = gen(e->kids[i]);
        int ix = loadInt(int64_t(i));
        int a = scalarTemp();
        emit(makeABC(Op::DYNIDX, unsigned(a), unsigned(d), unsigned(ix)));
        emit(makeExt(el->size));
        LVal lv;
        lv.kind = LVal::Mem;
        lv.base = a;
        lv.type = el;
        store(lv, v);
        releaseTemps(mark);
    }
    if (want >= 0) return moveTo(d, want, t);
    return d;
}

int CodeGen::genCall(Node* e, int want) {
    if (e->callKind == CkIntrinsic) return genIntrinsic(e, want);
    if (e->callKind == CkCast) {
        int o = gen(e->kids[1]);
        int c = loadInt(e->extra);
        int d = want >= 0 ? want : scalarTemp();
        setPos(e);
        return rt(RtCheckCast, d, {o, c});
    }
    const Signature* sig = nullptr;
    if (e->callKind == CkScript || e->callKind == CkNative) sig = e->routine->sig;
    else if (e->callKind == CkMethod || e->callKind == CkCtor) sig = prog_.imports[size_t(e->extra)].sig;
    else if (e->callKind == CkProcVar) sig = e->kids[0]->type->sig;
    std::vector<int> args;
    size_t first = 1;
    if (e->callKind == CkMethod || e->callKind == CkCtor || e->callKind == CkPropGet || e->callKind == CkPropSet) {
        args.push_back(gen(e->kids[1]));
        first = 2;
        if (e->callKind == CkPropSet) {
            args.push_back(gen(e->kids[2]));
            first = 3;
        }
    }
    int pv = -1;
    if (e->callKind == CkProcVar) pv = gen(e->kids[0]);
    for (size_t i = first; i < e->kids.size(); ++i) {
        Node* a = e->kids[i];
        const Param* p = sig && (i - first) < sig->params.size() ? &sig->params[i - first] : nullptr;
        if (p && (p->byRef() || !p->type)) {
            LVal lv = lval(a);
            args.push_back(addrOf(lv));
        } else {
            args.push_back(gen(a));
        }
    }
    const Type* rtT = e->type && e->type->kind != TK::Void ? e->type : nullptr;
    int d = 0;
    if (rtT) {
        RegKind k = kindOf(rtT);
        if (want >= 0 && regKinds_[size_t(want)] == int(k) && k != RegKind::Agg) d = want;
        else d = tempFor(rtT);
        if (k == RegKind::Agg) emit(makeABC(Op::CLEAR, unsigned(d), unsigned(rtT->id), 0));
    }
    setPos(e);
    Op op = e->callKind == CkScript ? Op::CALL : e->callKind == CkProcVar ? Op::CALLP : Op::CALLN;
    int target = e->callKind == CkScript ? e->routine->funcIndex : e->callKind == CkProcVar ? pv : e->extra;
    if (args.size() > 255) throw CompileError{"Too many arguments", e->row, e->col};
    emit(makeABC(op, unsigned(d), unsigned(target), unsigned(args.size())));
    for (size_t i = 0; i < args.size(); i += 4) {
        Instr w{};
        uint16_t v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && i + k < args.size(); ++k) v[k] = uint16_t(args[i + k]);
        w.op = Op(v[0]);
        w.a = v[1];
        w.b = v[2];
        w.c = v[3];
        emit(w);
    }
    if (rtT && want >= 0 && d != want) return moveTo(d, want, rtT);
    return d;
}

int CodeGen::genIntrinsic(Node* e, int want) {
    const TypeTable& T = *ctx_.types;
    auto arg = [&](size_t i) { return e->kids[i + 1]; };
    auto dst = [&](const Type* t) { return want >= 0 ? want : tempFor(t); };
    switch (e->extra) {
    case InLength: {
        int v = gen(arg(0));
        int d = dst(T.tInteger);
        emit(makeABC(Op::LEN_R, unsigned(d), unsigned(v), 0));
        return d;
    }
    case InHigh: {
        int v = gen(arg(0));
        int d = dst(T.tInteger);
        emit(makeABC(Op::LEN_R, unsigned(d), unsigned(v), 0));
        if (!arg(0)->type->isString()) emit(makeABC(Op::ADDK_I, unsigned(d), unsigned(d), uint16_t(int16_t(-1))));
        return d;
    }
    case InSetLength: {
        Node* x = arg(0);
        int n = gen(arg(1));
        int a = addrOf(lval(x));
        setPos(e);
        if (x->type->kind == TK::DynArray) {
            int ty = loadInt(x->type->base->id);
            rt(RtSetLenD, 0, {a, n, ty});
        } else {
            rt(x->type->kind == TK::WStr ? RtSetLenW : RtSetLenS, 0, {a, n});
        }
        return 0;
    }
    case InInc:
    case InDec: {
        Node* x = arg(0);
        const Type* t = x->type;
        LVal lv = lval(x);
        int cur = load(lv, -1);
        int d = lv.kind == LVal::Reg ? lv.reg : scalarTemp();
        bool neg = e->extra == InDec;
        if (e->kids.size() > 2) {
            int n = gen(arg(1));
            emit(makeABC(neg ? Op::SUB_L : Op::ADD_L, unsigned(d), unsigned(cur), unsigned(n)));
            if (t->ord != Ord::S64) emit(makeABC(Op::NARROW, unsigned(d), unsigned(d), unsigned(t->ord)));
        } else if (t->ord == Ord::S32) {
            emit(makeABC(Op::ADDK_I, unsigned(d), unsigned(cur), uint16_t(int16_t(neg ? -1 : 1))));
        } else {
            int one = loadInt(1);
            emit(makeABC(neg ? Op::SUB_L : Op::ADD_L, unsigned(d), unsigned(cur), unsigned(one)));
            if (t->ord != Ord::S64) emit(makeABC(Op::NARROW, unsigned(d), unsigned(d), unsigned(t->ord)));
        }
        if (lv.kind != LVal::Reg) store(lv, d);
        return 0;
    }
    case InSucc:
    case InPred: {
        const Type* t = e->type;
        int v = gen(arg(0));
        int d = dst(t);
        int one = loadInt(e->extra == InSucc ? 1 : -1);
        emit(makeABC(Op::ADD_L, unsigned(d), unsigned(v), unsigned(one)));
        if (t->ord != Ord::S64) emit(makeABC(Op::NARROW, unsigned(d), unsigned(d), unsigned(t->ord)));
        return d;
    }
    case InOdd: {
        int v = gen(arg(0));
        int one = loadInt(1);
        int d = dst(T.tBoolean);
        emit(makeABC(Op::AND_I, unsigned(d), unsigned(v), unsigned(one)));
        return d;
    }
    case InAssigned: {
        int v = gen(arg(0));
        int z = loadInt(0);
        int d = dst(T.tBoolean);
        if (arg(0)->type->kind == TK::Method) {
            emit(makeABC(Op::LD_64, unsigned(z), unsigned(v), 0)); // the code half
            int zz = loadInt(0);
            emit(makeABC(Op::NE_I, unsigned(d), unsigned(z), unsigned(zz)));
            return d;
        }
        emit(makeABC(Op::NE_I, unsigned(d), unsigned(v), unsigned(z)));
        return d;
    }
    case InAbs: {
        int v = gen(arg(0));
        int d = dst(e->type);
        return rt(isFloatT(e->type) ? RtAbsF : RtAbsI, d, {v});
    }
    case InSqr: {
        int v = gen(arg(0));
        int d = dst(e->type);
        Op o = isFloatT(e->type) ? Op::MUL_F : e->type->isInt64() ? Op::MUL_L : Op::MUL_I;
        emit(makeABC(o, unsigned(d), unsigned(v), unsigned(v)));
        return d;
    }
    case InRound:
    case InTrunc: {
        int v = gen(arg(0));
        int d = dst(T.tInt64);
        setPos(e);
        emit(makeABC(e->extra == InRound ? Op::ROUND_F : Op::TRUNC_F, unsigned(d), unsigned(v), 0));
        return d;
    }
    case InInclude:
    case InExclude: {
        int v = gen(arg(1));
        int a = addrOf(lval(arg(0)));
        setPos(e);
        emit(makeABC(e->extra == InInclude ? Op::SET_INCL : Op::SET_EXCL, unsigned(a), unsigned(v), 0));
        return 0;
    }
    case InExit: {
        if (e->kids.size() > 1) {
            Symbol* rs = r_->result;
            int v = gen(arg(0));
            store(varLoc(rs), v);
        }
        jumpOut(exitJumps_, 0);
        return 0;
    }
    case InBreak:
        jumpOut(loops_.back().breaks, loops_.back().finDepth);
        return 0;
    case InContinue:
        jumpOut(loops_.back().continues, loops_.back().finDepth);
        return 0;
    case InCopy: {
        Node* s = arg(0);
        int v = gen(s);
        int i = gen(arg(1));
        int n = gen(arg(2));
        int d = dst(s->type);
        setPos(e);
        if (s->type->kind == TK::DynArray) {
            int ty = loadInt(s->type->base->id);
            return rt(RtCopyD, d, {v, i, n, ty});
        }
        return rt(s->type->kind == TK::WStr ? RtCopyW : RtCopyS, d, {v, i, n});
    }
    case InPos: {
        int a = gen(arg(0));
        int b = gen(arg(1));
        int d = dst(T.tInteger);
        return rt(arg(0)->type->kind == TK::WStr ? RtPosW : RtPosS, d, {a, b});
    }
    case InDelete: {
        Node* s = arg(0);
        int i = gen(arg(1));
        int n = gen(arg(2));
        int a = addrOf(lval(s));
        setPos(e);
        if (s->type->kind == TK::DynArray) {
            int ty = loadInt(s->type->base->id);
            rt(RtDeleteD, 0, {a, i, n, ty});
        } else {
            rt(s->type->kind == TK::WStr ? RtDeleteW : RtDeleteS, 0, {a, i, n});
        }
        return 0;
    }
    case InInsert: {
        int sub = gen(arg(0));
        int i = gen(arg(2));
        int a = addrOf(lval(arg(1)));
        setPos(e);
        rt(arg(1)->type->kind == TK::WStr ? RtInsertW : RtInsertS, 0, {sub, a, i});
        return 0;
    }
    default:
        throw CompileError{"Intrinsic cannot be compiled", e->row, e->col};
    }
}

} // namespace pascal
