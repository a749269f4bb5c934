// Globals held in registers through a loop.
//
// Catalogue scripts keep their state in globals and run their loops in the
// main body, where every use of a global would be a load or a store. A loop
// (the outermost one that qualifies) becomes a region: the globals it uses
// enough are loaded into registers of the frame when it starts and used
// there as locals are. Nothing else can see a global while the loop runs
// except code it calls, so memory is brought up to date before each call
// out of the region (script routines, natives, procedural values, interface
// methods and casts) and the registers are reloaded after it; the values go
// back to memory when the loop ends, when an Exit leaves it, and, through an
// implicit finally over the loop's code outside its calls, when an exception
// raised in the loop leaves it. A host abort skips finally blocks, so after
// it the last values of a region may not have reached memory.
//
// A loop does not qualify when something in it can reach a global's memory
// without a call: a pointer dereference or a pointer being made, or a try
// statement (its handlers would see memory that a raising instruction left
// behind). Routines with scalar var or untyped parameters (here or in an
// enclosing routine) hold no globals: such a parameter may be one.

#include "platform/pascal/codegen.h"

#include <algorithm>
#include <set>

namespace pascal {

namespace {

bool isExprKind(NK k) {
    return k < NK::Compound;
}

bool isLoop(NK k) {
    return k == NK::While || k == NK::Repeat || k == NK::For;
}

// An expression node whose code calls out of the routine. (The walks over
// the tree take it writable, as the views of its nodes do.)
bool callsOut(Node* e) {
    if (e->kind == NK::Call)
        return !(e->callKind == CkCast ||
                 (e->callKind == CkIntrinsic && ast::Call{e}.intrinsic() != InSupports));
    return e->kind == NK::As && e->type && e->type->kind == TK::Interface;
}

bool subtreeCalls(Node* n) {
    if (!n) return false;
    if (callsOut(n)) return true;
    for (Node* k : n->kids)
        if (subtreeCalls(k)) return true;
    return false;
}

// Walks a loop: how much each global is used where no call intervenes, how
// many calls there are (inner loops weigh eight times their parent), and
// whether the loop qualifies at all.
struct RegionScan {
    struct Use {
        int64_t benefit = 0;
    };
    std::map<Symbol*, Use> uses;
    std::set<Symbol*> excluded;
    int64_t calls = 0;
    bool reject = false;

    void expr(Node* e, int64_t w, std::vector<Symbol*>& names) {
        if (!e || reject) return;
        if (e->kind == NK::Deref || (e->kind == NK::AddrOf && ast::AddrOf{e}.isPointer())) {
            reject = true;
            return;
        }
        if (callsOut(e)) calls += w;
        if (e->kind == NK::Name && e->sym && e->sym->kind == SK::Var && e->sym->global)
            names.push_back(e->sym);
        for (Node* k : e->kids)
            expr(k, w, names);
    }

    void stmt(Node* s, int64_t w) {
        if (!s || reject) return;
        if (s->kind == NK::Try) {
            reject = true;
            return;
        }
        if (isLoop(s->kind)) w = std::min<int64_t>(w * 8, int64_t(1) << 30);
        if (s->kind == NK::With) // its temporaries are written straight to memory
            for (size_t i = 0; i + 1 < s->kids.size(); i += 2)
                if (s->kids[i] && s->kids[i]->sym) excluded.insert(s->kids[i]->sym);
        std::vector<Symbol*> names;
        bool calling = false;
        for (Node* k : s->kids) {
            if (!k) continue;
            if (isExprKind(k->kind)) {
                expr(k, w, names);
                calling = calling || subtreeCalls(k);
            } else {
                stmt(k, w);
            }
        }
        for (Symbol* sym : names)
            uses[sym].benefit += calling ? 0 : w;
    }
};

} // namespace

// The statement's own expressions call out (its inner statements aside).
bool CodeGen::statementCalls(Node* s) const {
    if (!s) return false;
    if (isExprKind(s->kind)) return subtreeCalls(s);
    for (Node* k : s->kids)
        if (k && isExprKind(k->kind) && subtreeCalls(k)) return true;
    return false;
}

bool CodeGen::anythingCalls(Node* s) const {
    return subtreeCalls(s);
}

int CodeGen::heldReg(const Symbol* s) const {
    if (!region_) return -1;
    for (const HeldGlobal& h : region_->vars)
        if (h.sym == s) return h.reg;
    return -1;
}

bool CodeGen::isHeldReg(int r) const {
    if (!region_) return false;
    for (const HeldGlobal& h : region_->vars)
        if (h.reg == r) return true;
    return false;
}

bool CodeGen::openRegion(Node* loop) {
    // A scalar var parameter (or an untyped one) may be a global: its writes
    // through the address would miss the register.
    for (const Routine* r = r_; r; r = r->parent) {
        if (!r->sig) continue;
        for (const Param& p : r->sig->params)
            if ((p.byRef() || !p.type) && (!p.type || p.type->regKind() != RegKind::Agg))
                return false;
    }
    RegionScan scan;
    scan.stmt(loop, 1);
    if (scan.reject) return false;
    std::set<const Symbol*> hostVars;
    for (const auto& hv : ctx_.hostVars)
        hostVars.insert(hv.first);
    std::vector<Symbol*> chosen;
    for (const auto& [sym, use] : scan.uses) {
        if (scan.excluded.count(sym) || hostVars.count(sym) || sym->byRef || !sym->type) continue;
        if (sym->type->regKind() != RegKind::Scalar) continue;
        // Each call costs a store and a load of every held global.
        if (use.benefit > 2 * scan.calls) chosen.push_back(sym);
    }
    if (chosen.empty()) return false;
    // Registers in the order of the globals' offsets, so the code does not
    // depend on pointer values.
    std::sort(chosen.begin(), chosen.end(),
              [](const Symbol* a, const Symbol* b) { return a->offset < b->offset; });
    auto g = std::make_unique<Region>();
    for (Symbol* sym : chosen) {
        HeldGlobal h{sym, newReg(RegKind::Scalar), -1};
        auto it = globalRegs_.find(sym->offset);
        if (it != globalRegs_.end()) {
            h.base = it->second;
        } else if (globalRegs_.size() < 64) {
            h.base = newReg(RegKind::Scalar);
            globalRegs_[sym->offset] = h.base;
        } else {
            h.base = newReg(RegKind::Scalar);
            pushInstr(makeABx(Op::ADDR_G, unsigned(h.base), sym->offset));
        }
        pushInstr(makeABC(loadOpFor(sym->type), unsigned(h.reg), unsigned(h.base), 0));
        g->vars.push_back(h);
    }
    g->finReg = newReg(RegKind::Scalar);
    g->start = here();
    region_ = std::move(g);
    return true;
}

void CodeGen::spillHeld() {
    Region& g = *region_;
    g.internal = true;
    for (const HeldGlobal& h : g.vars)
        emit(makeABC(storeOpFor(h.sym->type), unsigned(h.base), unsigned(h.reg), 0));
    g.internal = false;
}

void CodeGen::reloadHeld(int skip) {
    Region& g = *region_;
    g.internal = true;
    for (const HeldGlobal& h : g.vars)
        if (h.reg != skip)
            emit(makeABC(loadOpFor(h.sym->type), unsigned(h.reg), unsigned(h.base), 0));
    g.internal = false;
}

void CodeGen::closeRegion() {
    std::unique_ptr<Region> g = std::move(region_);
    const int end = here();
    for (const HeldGlobal& h : g->vars)
        pushInstr(makeABC(storeOpFor(h.sym->type), unsigned(h.base), unsigned(h.reg), 0));
    // The implicit finally: entered only by an exception raised in the loop
    // outside a call (where the registers hold the values); it stores them
    // and raises the exception on.
    const int over = emitJump(Op::JMP);
    const int fin = here();
    for (const HeldGlobal& h : g->vars)
        pushInstr(makeABC(storeOpFor(h.sym->type), unsigned(h.base), unsigned(h.reg), 0));
    pushInstr(makeABC(Op::ENDFIN, unsigned(g->finReg), 0, 0));
    const int finEnd = here();
    patchHere(over);
    int from = g->start;
    auto guard = [&](int to) {
        if (to > from) f_->handlers.push_back({from, to, fin, finEnd, true, g->finReg});
    };
    for (int c : g->calls) {
        guard(c);
        from = c + 1;
    }
    guard(end);
}

// Every instruction passes here: inside a region a call out gets the stores
// before it and the reloads after its extension words.
int CodeGen::emit(Instr in) {
    if (!region_ || region_->internal) return pushInstr(in);
    Region& g = *region_;
    if (g.extLeft > 0) {
        --g.extLeft;
        int at = pushInstr(in);
        if (g.extLeft == 0 && g.reloadPending) {
            g.reloadPending = false;
            reloadHeld(g.reloadSkip);
        }
        return at;
    }
    const bool call = in.op == Op::CALL || in.op == Op::CALLN || in.op == Op::CALLP ||
                      in.op == Op::CALLI || (in.op == Op::RTCALL && in.b == RtIntfCast);
    if (call) spillHeld();
    int at = pushInstr(in);
    g.extLeft = extWords(in);
    if (call) {
        g.calls.push_back(at);
        g.reloadSkip = writesA(in.op) ? int(in.a) : -1;
        if (g.extLeft == 0)
            reloadHeld(g.reloadSkip);
        else
            g.reloadPending = true;
    }
    return at;
}

} // namespace pascal
