// Declarations and statements of the checker; expressions are in
// checker_expr.cpp.
#include "platform/pascal/checker.h"

#include <algorithm>

namespace pascal {

// T is bound to the context's type table, and loader_ is stored for uses(), which calls it once
// for each unit a uses clause names.
Checker::Checker(Context& ctx, Module* mod, UnitLoader loader)
    : ctx_(ctx), mod_(mod), loader_(std::move(loader)), T(*ctx.types) {}

// Throws rather than records, so every failed check ends the checking of the whole module at once;
// callers never continue past a call to error. A null node gives position 0,0.
void Checker::error(Node* at, const std::string& msg) {
    throw CompileError{msg, at ? at->row : 0, at ? at->col : 0};
}

// Unlike error, this only appends a hint or warning to the context's message list, tagged with the
// module's file name, and checking goes on.
void Checker::message(CompilerMessage::Kind kind, uint32_t row, uint32_t col,
                      const std::string& text) {
    CompilerMessage m;
    m.kind = kind;
    m.module = mod_->fileName;
    m.row = row;
    m.col = col;
    m.text = text;
    ctx_.messages.push_back(std::move(m));
}

// Only variables that declVar entered in varDecls_ can get a hint, so parameters, Result, with
// temporaries and typed constants never do. A variable is reported when used_ holds no entry for
// it. Hints come out in the order of vars.
void Checker::unusedHints(const std::vector<Symbol*>& vars) {
    for (Symbol* v : vars) {
        auto it = varDecls_.find(v);
        if (it == varDecls_.end() || used_.count(v)) continue;
        message(CompilerMessage::Hint, it->second->row, it->second->col,
                "Variable '" + v->name + "' never used");
    }
}

// The body routine (main, or initialization for a unit) is created at level 0 before any
// declaration is checked, because declVar and arrayConst look it up through mainIndex_ to queue
// the initializers of globals on it.
void Checker::checkModule() {
    Node* block = mod_->tree;
    scope_ = mod_->scope;
    Routine* main = ctx_.newRoutine(mod_->isUnit ? "initialization" : "main");
    main->level = 0;
    main->module = mod_->index;
    main->sig = T.makeSig();
    // funcIndex is the routine's position in scriptRoutines; the routines declared later get the
    // positions after it.
    main->funcIndex = int(ctx_.scriptRoutines.size());
    mainIndex_ = main->funcIndex;
    ctx_.scriptRoutines.push_back(main);
    routine_ = main;
    ast::Block b{block};
    bool hasFin = mod_->isUnit && b.hasFinalization();
    // Checking declarations moves scope_ and routine_, so both are set back to the module's before
    // the body is checked.
    declarations(block, scope_, nullptr, b.declarationCount());
    routine_ = main;
    scope_ = mod_->scope;
    Node* body = b.body();
    // The body is checked only after every declaration of the block, so it sees all of them.
    stmt(body);
    main->decl = body;
    main->defined = true;
    // Finalization is a routine of its own, checked after the body, and its index comes after all
    // routines the unit declares.
    if (hasFin) {
        Routine* fin = ctx_.newRoutine("finalization");
        fin->level = 0;
        fin->module = mod_->index;
        fin->sig = T.makeSig();
        fin->funcIndex = int(ctx_.scriptRoutines.size());
        ctx_.scriptRoutines.push_back(fin);
        routine_ = fin;
        stmt(b.finalization());
        fin->decl = b.finalization();
        fin->defined = true;
        // Each new finalization goes in front of those already listed, so the list holds units in
        // the reverse of the order they are checked.
        ctx_.program->finalFuncs.insert(ctx_.program->finalFuncs.begin(), fin->funcIndex);
    }
    if (!mod_->isUnit) {
        // Globals of the main program nobody names (a unit's globals serve its users).
        std::vector<Symbol*> globals;
        // varDecls_ is keyed by symbol pointer, so its iteration order is not source order;
        // sorting by row and then column reports the unused globals in source order.
        for (auto& kv : varDecls_)
            if (kv.first->global) globals.push_back(const_cast<Symbol*>(kv.first));
        std::sort(globals.begin(), globals.end(), [&](Symbol* a, Symbol* b) {
            Node* x = varDecls_[a];
            Node* y = varDecls_[b];
            return x->row != y->row ? x->row < y->row : x->col < y->col;
        });
        unusedHints(globals);
    }
    // A unit's body is appended to the initialization list in the order units are checked, while a
    // program's body becomes the single main function.
    if (mod_->isUnit)
        ctx_.program->initFuncs.push_back(main->funcIndex);
    else
        ctx_.program->mainFunc = main->funcIndex;
}

// Each named unit is loaded through loader_, given the name's position for its errors; its scope
// becomes an import of this scope, and its unit symbol, when it has one, is added as a name.
void Checker::uses(Node* u, Scope* scope) {
    for (Node* n : u->kids) {
        Module* m = loader_(n->name, n->row, n->col);
        scope->addImport(m->scope);
        if (m->unitSym) scope->add(m->unitSym);
    }
}

// Only the first end declarations are checked, in source order, so a name is visible only to the
// declarations after it. scope_ is set again before each one, because a handler may leave it
// moved.
void Checker::declarations(Node* block, Scope* scope, Routine* owner, size_t end) {
    for (size_t i = 0; i < end; ++i) {
        Node* d = ast::Block{block}.declaration(i);
        scope_ = scope;
        switch (d->kind) {
        case NK::Uses:
            uses(d, scope);
            break;
        case NK::DeclConst:
            declConst(d, scope);
            break;
        case NK::DeclType:
            declType(d, scope);
            break;
        case NK::DeclVar:
            declVar(d, scope, owner);
            break;
        case NK::DeclRoutine:
            declRoutine(d, scope, owner);
            break;
        default:
            break;
        }
    }
    // A pointer to a name not yet declared gets its base when declType declares that name in the
    // same scope; one still without a base when the block ends, as in "P = ^TNode;" with no TNode,
    // is an unknown identifier.
    for (const PendingPointer& p : pendingPointers_)
        if (p.scope == scope && !p.type->base)
            error(p.name, "Unknown identifier '" + p.name->name + "'");
    // Forward declarations must be satisfied within the same block.
    for (size_t i = 0; i < end; ++i) {
        Node* d = ast::Block{block}.declaration(i);
        if (d->kind != NK::DeclRoutine) continue;
        // A routine that is still undefined here was declared forward and never given a body in
        // this block.
        Symbol* s = scope->findLocal(d->key);
        if (s && s->kind == SK::Routine && !s->routine->defined)
            error(ast::DeclRoutine{d}.heading(),
                  "Unsatisfied forward or external declaration: '" + d->name + "'");
    }
}

// Redeclaring a name is an error except in the system scope. A parenthesized list of constants
// goes to arrayConst; any other value is coerced to the declared type, if one is given, and must
// then fold to a constant.
void Checker::declConst(Node* d, Scope* scope) {
    if (scope->findLocal(d->key) && scope != ctx_.system)
        error(d, "Duplicate identifier '" + d->name + "'");
    ast::DeclConst dc{d};
    Type* ty = dc.type() ? typeOf(dc.type(), scope) : nullptr;
    Node* v = dc.value();
    if (v->kind == NK::SetCons && ast::SetCons{v}.isConstantList()) {
        if (!ty || (ty->kind != TK::Array && ty->kind != TK::Record))
            error(v, "Array or record type required for this constant");
        arrayConst(d, ty, scope);
        return;
    }
    v = expr(v, ty);
    if (ty) v = coerce(v, ty);
    ConstValue cv;
    if (!constValue(v, cv)) error(v, "Constant expression expected");
    Symbol* s = ctx_.newSymbol(SK::Const, d->name);
    s->value() = cv;
    s->type = cv.type;
    s->module = mod_ ? mod_->index : 0;
    scope->add(s);
}

// A typed array or record constant: a read-only variable whose parts are
// assigned when the body that owns it starts.
void Checker::arrayConst(Node* d, Type* ty, Scope* scope) {
    // Only a routine at level 1 or deeper owns the constant; in the main or initialization body,
    // at level 0, it becomes a global.
    Routine* owner = routine_ && routine_->level > 0 ? routine_ : nullptr;
    Symbol* s = ctx_.newSymbol(SK::Var, d->name);
    s->type = ty;
    s->module = mod_->index;
    if (!owner) {
        s->global = true;
        // Alignment is clamped to 1..8 and the next free offset is rounded up to it: with
        // globalsSize 13 and align 4, (13+3)/4*4 = 16. All globals together may not pass 2^30
        // bytes, and a type of size 0 still takes one byte, so every global gets an offset of its
        // own.
        int a = std::max(1, std::min(ty->align, 8));
        Program& p = *ctx_.program;
        p.globalsSize = (p.globalsSize + a - 1) / a * a;
        if (int64_t(p.globalsSize) + ty->size > (int64_t(1) << 30))
            error(d, "Too many global variables");
        s->offset = p.globalsSize;
        p.globalsSize += std::max(ty->size, 1);
        // Globals of a managed type are listed with their offset and type in globalManaged.
        if (ty->managed) p.globalManaged.push_back({s->offset, ty});
    } else {
        s->owner = owner;
        owner->locals.push_back(s);
    }
    // The assignments that fill the constant are queued on the owning routine, or on the module's
    // body for a global.
    Routine* target = owner ? owner : ctx_.scriptRoutines[size_t(mainIndex_)];
    scope->add(s);
    // target designates the part being filled: Name, then Index and Field nodes.
    std::function<void(Node*, Type*, Node*)> fill = [&](Node* item, Type* at, Node* target_) {
        if (at->kind == TK::Array || at->kind == TK::Record) {
            bool isRec = at->kind == TK::Record;
            if (item->kind != NK::SetCons || !ast::SetCons{item}.isConstantList() ||
                ast::SetCons{item}.isRecordConstant() != isRec)
                error(item, isRec ? "Record constant expected" : "'(' expected");
            if (!isRec) {
                if (int64_t(item->kids.size()) != at->count())
                    error(item, "Number of elements (" + std::to_string(item->kids.size()) +
                                    ") differs from declaration (" + std::to_string(at->count()) +
                                    ")");
                for (size_t i = 0; i < item->kids.size(); ++i) {
                    ConstValue iv;
                    iv.type = at->index;
                    iv.i = at->lo + int64_t(i);
                    Node* ix = ctx_.arena.make(NK::Index, item->kids[i]->row, item->kids[i]->col);
                    ix->kids = {target_, makeConst(item->kids[i], iv)};
                    fill(item->kids[i], at->base, ix);
                }
            } else {
                for (Node* f : item->kids) {
                    const Field* fd = nullptr;
                    // Fields are matched by key; no two fields share one, because the record type
                    // rejects duplicates.
                    for (const Field& x : at->fields)
                        if (x.key == f->key) fd = &x;
                    // A record constant must name fields that exist; f->kids[0] holds the value
                    // given for the field.
                    if (!fd) error(f, "Unknown identifier '" + f->name + "'");
                    Node* fn = ctx_.arena.make(NK::Field, f->row, f->col);
                    fn->name = f->name;
                    fn->key = f->key;
                    fn->kids = {target_};
                    fill(f->kids[0], fd->type, fn);
                }
            }
            return;
        }
        // A leaf value must fold to a constant once coerced to the part's type. The assignment is
        // then checked as a statement in the constant's own scope and in the target routine, so
        // names resolve as at the declaration and the work is credited to the routine that runs
        // it.
        Node* val = expr(item, at);
        ConstValue cv;
        if (!constValue(coerce(val, at), cv)) error(item, "Constant expression expected");
        Node* a = ctx_.arena.make(NK::Assign, item->row, item->col);
        a->kids = {target_, val};
        Scope* save = scope_;
        Routine* saveR = routine_;
        scope_ = scope;
        routine_ = target;
        // readOnly is lifted only for this one check, so that the assignment to the constant
        // passes the lvalue test, and is set again at once.
        s->readOnly = false;
        stmt(a);
        s->readOnly = true;
        scope_ = save;
        routine_ = saveR;
        // The queue keeps the elements in order, so the parts are assigned in source order when
        // the body starts.
        target->inits.push_back(a);
    };
    Node* root = ctx_.arena.make(NK::Name, d->row, d->col);
    root->name = d->name;
    root->key = d->key;
    // Designator nodes are shared between the assignments of one constant:
    // re-checking an already checked node leaves it as it is.
    fill(ast::DeclConst{d}.value(), ty, root);
    // From here on the program's own code cannot assign to the constant.
    s->readOnly = true;
}

void Checker::declType(Node* d, Scope* scope) {
    if (scope->findLocal(d->key) && scope != ctx_.system)
        error(d, "Duplicate identifier '" + d->name + "'");
    Node* tn = ast::DeclType{d}.type();
    Type* t = typeOf(tn, scope);
    // A type declared from a name is a new name for the same type; a type
    // constructor gets its declared name.
    if (tn->kind != NK::TName && tn->kind != NK::TString && t->name.empty()) t->name = d->name;
    // These kinds are always new types, and they always take the declared name, replacing any name
    // set before.
    if (tn->kind == NK::TEnum || tn->kind == NK::TRecord || tn->kind == NK::TSubrange)
        t->name = d->name;
    Symbol* s = ctx_.newSymbol(SK::TypeName, d->name);
    s->type = t;
    scope->add(s);
    // Pending pointers of this scope that name the type just declared get it as their base: in
    // "PNode = ^TNode; TNode = record ... end;" the base of PNode is set here.
    for (PendingPointer& p : pendingPointers_)
        if (p.scope == scope && !p.type->base && p.name->key == d->key) p.type->base = t;
}

// The type is computed once and shared by every name in the group. Every name gets its own symbol
// and, when an initializer is given, its own assignment.
void Checker::declVar(Node* d, Scope* scope, Routine* owner) {
    ast::DeclVar dv{d};
    size_t nNames = dv.nameCount();
    Type* ty = typeOf(dv.type(), scope);
    Node* init = dv.init();
    for (size_t i = 0; i < nNames; ++i) {
        Node* n = dv.name(i);
        if (scope->findLocal(n->key)) error(n, "Duplicate identifier '" + n->name + "'");
        Symbol* s = ctx_.newSymbol(SK::Var, n->name);
        s->type = ty;
        s->module = mod_->index;
        // The declaring name node is kept so that unusedHints can point at it.
        varDecls_[s] = n;
        if (!owner) {
            s->global = true;
            int a = std::max(1, std::min(ty->align, 8));
            Program& p = *ctx_.program;
            p.globalsSize = (p.globalsSize + a - 1) / a * a;
            if (int64_t(p.globalsSize) + ty->size > (int64_t(1) << 30))
                error(n, "Too many global variables");
            s->offset = p.globalsSize;
            p.globalsSize += std::max(ty->size, 1);
            if (ty->managed) p.globalManaged.push_back({s->offset, ty});
        } else {
            s->owner = owner;
            owner->locals.push_back(s);
        }
        scope->add(s);
        // The initializer becomes an assignment that is checked as a statement in the declaring
        // scope and in the target routine, then queued on that routine's inits.
        if (init) {
            Node* a = ctx_.arena.make(NK::Assign, n->row, n->col);
            Node* lhs = ctx_.arena.make(NK::Name, n->row, n->col);
            lhs->name = n->name;
            lhs->key = n->key;
            a->kids = {lhs, init};
            // Initializers run at the start of the body that owns the variable.
            Routine* target = owner ? owner : ctx_.scriptRoutines[size_t(mainIndex_)];
            Scope* save = scope_;
            Routine* saveR = routine_;
            scope_ = scope;
            routine_ = target;
            stmt(a);
            scope_ = save;
            routine_ = saveR;
            target->inits.push_back(a);
        }
    }
}

// A heading reuses an earlier symbol only when that symbol is a script routine in the same scope
// that is forward, still undefined and nested in the same owner; otherwise a new routine is made.
// Top-level routines are at level 1 and each nested one a level below its parent, while the module
// bodies stay at 0.
void Checker::declRoutine(Node* d, Scope* scope, Routine* owner) {
    ast::DeclRoutine dr{d};
    Node* h = dr.heading();
    Signature* sig = signatureOf(h, scope, false);
    Symbol* prev = scope->findLocal(h->key);
    Routine* r = nullptr;
    if (prev && prev->kind == SK::Routine && !prev->routine->defined && prev->routine->forward &&
        prev->routine->parent == owner && prev->routine->kind == Routine::Script) {
        r = prev->routine;
        // Only the number of parameters and whether a result is present are compared with the
        // forward heading; the parameter types are not.
        if (h->kids.empty() && dr.body()) {
            // "procedure X;" after "procedure X(a: T); forward;" keeps the first heading.
        } else if (sig->params.size() != r->sig->params.size() ||
                   (sig->result == nullptr) != (r->sig->result == nullptr)) {
            error(h, "Declaration of '" + h->name + "' differs from previous declaration");
        }
    } else {
        // A new routine may take the name of an intrinsic, and in the system scope any name may be
        // taken again.
        if (prev && scope != ctx_.system && prev->kind != SK::Intrinsic)
            error(h, "Duplicate identifier '" + h->name + "'");
        r = ctx_.newRoutine(h->name);
        r->sig = sig;
        r->parent = owner;
        r->level = owner ? owner->level + 1 : 1;
        r->module = mod_->index;
        r->row = h->row;
        r->col = h->col;
        if (owner) owner->hasNested = true;
        Symbol* s = ctx_.newSymbol(SK::Routine, h->name);
        s->routine = r;
        s->type = sig->result;
        s->module = mod_->index;
        scope->add(s);
        // External routines get no funcIndex; they are reached through importIndex instead.
        if (!dr.isExternal()) {
            r->funcIndex = int(ctx_.scriptRoutines.size());
            ctx_.scriptRoutines.push_back(r);
        }
    }
    // A forward heading only marks the routine; declarations reports it at the end of the block if
    // no body follows.
    if (dr.isForward()) {
        r->forward = true;
        return;
    }
    // The import text must fold to a string or Char constant, and a Char becomes a one-character
    // string. externalHandler checks the text and gives the import text to keep, or an error
    // message that is reported at the text. The routine becomes an Import entry, keyed by the
    // heading's key.
    if (dr.isExternal()) {
        Node* textNode = expr(dr.importText());
        ConstValue cv;
        if (!constValue(textNode, cv) || !cv.type ||
            (cv.type->kind != TK::AStr && cv.type->kind != TK::Char))
            error(dr.importText(), "String constant expected");
        std::string text = cv.type->kind == TK::Char ? std::string(1, char(cv.i)) : cv.s;
        if (!ctx_.externalHandler) error(h, "External declarations are not supported");
        std::string importText, err;
        if (!ctx_.externalHandler(h->name, *sig, text, importText, err))
            error(dr.importText(), err);
        r->kind = Routine::External;
        r->defined = true;
        Import imp;
        imp.kind = ImportKind::External;
        imp.name = h->key;
        imp.member = h->name;
        imp.text = importText;
        imp.sig = sig;
        r->importIndex = int(ctx_.program->imports.size());
        ctx_.program->imports.push_back(imp);
        return;
    }
    // A second body for a routine that already has one is reported as a duplicate.
    if (r->defined) error(h, "Duplicate identifier '" + h->name + "'");
    r->decl = d;
    r->defined = true;
    routineBody(r, scope);
}

// All per-routine state of the checker is saved and reset, so a nested routine sees no loops, with
// subjects or try and except blocks of its enclosing code; all of it is restored at the end. The
// parameters get a new scope whose parent is outer.
void Checker::routineBody(Routine* r, Scope* outer) {
    Scope* s = ctx_.newScope(outer);
    Routine* saveR = routine_;
    Scope* saveS = scope_;
    int saveLoop = loopDepth_;
    auto saveWith = std::move(withs_);
    withs_.clear();
    int saveTry = tryFinallyDepth_, saveExc = exceptDepth_;
    routine_ = r;
    scope_ = s;
    loopDepth_ = 0;
    tryFinallyDepth_ = exceptDepth_ = 0;
    for (const Param& p : r->sig->params) {
        Symbol* ps = ctx_.newSymbol(SK::Var, p.name);
        ps->type = p.type;
        ps->isParam = true;
        ps->owner = r;
        ps->module = mod_->index;
        // A parameter is passed by reference for the var, const or out modes that byRef reports,
        // when it is untyped, and when its type is an aggregate.
        ps->byRef = p.byRef() || !p.type || (p.type && p.type->regKind() == RegKind::Agg);
        ps->isConstParam = p.mode == ParamMode::Const;
        ps->readOnly = p.mode == ParamMode::Const;
        // Two parameters with the same name are reported at the routine's heading.
        if (s->findLocal(ps->key))
            error(ast::DeclRoutine{r->decl}.heading(), "Duplicate identifier '" + p.name + "'");
        s->add(ps);
        r->params.push_back(ps);
    }
    // Only functions get a Result symbol; stmtAssign also maps an assignment to the function's own
    // name onto it.
    if (r->sig->result) {
        Symbol* rs = ctx_.newSymbol(SK::Var, "Result");
        rs->type = r->sig->result;
        rs->isResult = true;
        rs->owner = r;
        rs->module = mod_->index;
        s->add(rs);
        r->result = rs;
    }
    ast::Block block{ast::DeclRoutine{r->decl}.body()};
    // Nested declarations get r as their owner, so their variables become locals of r and their
    // routines are nested in it.
    declarations(block.n, s, r, block.declarationCount());
    routine_ = r;
    scope_ = s;
    stmt(block.body());
    // The warning depends on used_; stmtAssign adds Result to it when the function's name is
    // assigned.
    unusedHints(r->locals);
    if (r->result && !used_.count(r->result))
        message(CompilerMessage::Warning, r->row, r->col,
                "Return value of function '" + r->name + "' might be undefined");
    routine_ = saveR;
    scope_ = saveS;
    loopDepth_ = saveLoop;
    withs_ = std::move(saveWith);
    tryFinallyDepth_ = saveTry;
    exceptDepth_ = saveExc;
}

// ---- types ----

Type* Checker::typeOf(Node* t, Scope* scope) {
    // scope_ is moved to the given scope so that expressions inside the type, such as the bounds
    // of a subrange, resolve there; it is set back before the return.
    Scope* save = scope_;
    scope_ = scope;
    Type* result = nullptr;
    switch (t->kind) {
    case NK::TString:
        result = T.tAStr;
        break;
    case NK::TName: {
        Symbol* s = scope->find(t->key);
        if (!s) error(t, "Unknown identifier '" + t->name + "'");
        if (s->kind != SK::TypeName) error(t, "Type identifier expected");
        result = s->type;
        break;
    }
    case NK::TEnum: {
        // Enums are limited to 65536 values; up to 256 fit in one byte (U8) and more in two (U16).
        // Each value becomes a constant of the new type in the declaring scope: for (Red, Green,
        // Blue), lo is 0, hi is 2 and the size is 1, with Green as ordinal 1.
        if (t->kids.size() > 65536) error(t, "Too many enumeration values");
        Type* e = T.make(TK::Enum);
        e->lo = 0;
        e->hi = int64_t(t->kids.size()) - 1;
        e->size = e->align = t->kids.size() <= 256 ? 1 : 2;
        e->ord = t->kids.size() <= 256 ? Ord::U8 : Ord::U16;
        for (size_t i = 0; i < t->kids.size(); ++i) {
            Node* n = t->kids[i];
            e->enumNames.push_back(n->name);
            Symbol* c = ctx_.newSymbol(SK::Const, n->name);
            c->value().type = e;
            c->value().i = int64_t(i);
            c->type = e;
            scope->add(c);
        }
        result = e;
        break;
    }
    // Both bounds must fold to ordinal constants with lo <= hi. An Integer subrange takes the
    // first storage that fits, tried in order: 0..200 gives U8; -1..200 fails U8, S8 and U16 and
    // gives S16; 0..3000000000 fails S32 and gives U32. Other hosts, such as enums and Char, keep
    // the host's ord and size.
    case NK::TSubrange: {
        Node* lo = expr(ast::TSubrange{t}.lo());
        Node* hi = expr(ast::TSubrange{t}.hi());
        ConstValue a, b;
        if (!constValue(lo, a) || !constValue(hi, b)) error(t, "Constant expression expected");
        if (!a.type->isOrdinal()) error(lo, "Ordinal type required");
        if (a.i > b.i) error(hi, "Low bound exceeds high bound");
        Type* host = a.type;
        Type* r = T.make(host->kind == TK::Integer ? TK::Integer : host->kind);
        r->base = host;
        r->lo = a.i;
        r->hi = b.i;
        r->enumNames = host->enumNames;
        if (host->kind == TK::Integer) {
            if (a.i >= 0 && b.i <= 255)
                r->ord = Ord::U8;
            else if (a.i >= -128 && b.i <= 127)
                r->ord = Ord::S8;
            else if (a.i >= 0 && b.i <= 65535)
                r->ord = Ord::U16;
            else if (a.i >= -32768 && b.i <= 32767)
                r->ord = Ord::S16;
            else if (a.i >= INT32_MIN && b.i <= INT32_MAX)
                r->ord = Ord::S32;
            else if (a.i >= 0 && b.i <= int64_t(UINT32_MAX))
                r->ord = Ord::U32;
            else
                r->ord = Ord::S64;
            // The size and the alignment are both read from this table, indexed by the integer
            // value of the chosen ord.
            static const int sizes[] = {1, 1, 2, 2, 4, 4, 8};
            r->size = r->align = sizes[int(r->ord)];
        } else {
            r->ord = host->ord;
            r->size = r->align = host->size;
        }
        result = r;
        break;
    }
    case NK::TSet: {
        Type* el = typeOf(ast::TSet{t}.elementType(), scope);
        if (!el->isOrdinal()) error(t, "Ordinal type required");
        if (el->lo < 0 || el->hi > 255) {
            if (el->kind == TK::Integer && el == T.tByte) {
            } else if (el->kind == TK::Integer && !el->base) {
                error(t, "Sets may have at most 256 elements");
            } else if (el->hi > 255 || el->lo < 0) {
                error(t, "Sets may have at most 256 elements");
            }
        }
        result = T.setOf(el);
        break;
    }
    case NK::TArray: {
        ast::TArray ta{t};
        if (ta.isArrayOfConst()) {
            result = T.tArrayOfConst;
            break;
        }
        // An array with neither index types nor const is a dynamic array of its element type.
        if (ta.isOpen()) { // open array (parameters)
            result = T.openArrayOf(typeOf(ta.elementType(), scope));
            break;
        }
        size_t nIdx = ta.indexCount();
        Type* el = typeOf(ta.elementType(), scope);
        if (nIdx == 0) {
            result = T.dynArrayOf(el);
            break;
        }
        // Index types are taken from last to first, so array[A, B] of E becomes array[A] of
        // array[B] of E. For array[1..10, 0..3] of an element of size 4, the inner array is 4
        // elements, 16 bytes, and the outer one 10 elements, 160 bytes. Counts and byte sizes are
        // both limited to 2^30.
        for (size_t i = nIdx; i-- > 0;) {
            Type* ix = typeOf(ta.indexType(i), scope);
            if (!ix->isOrdinal()) error(ta.indexType(i), "Ordinal type required");
            Type* a = T.make(TK::Array);
            a->base = el;
            a->index = ix;
            a->lo = ix->lo;
            a->hi = ix->hi;
            if (a->count() <= 0 || a->count() > (int64_t(1) << 30))
                error(t, "Array type too large");
            int64_t bytes = a->count() * int64_t(std::max(el->size, 0));
            if (bytes > (int64_t(1) << 30)) error(t, "Array type too large");
            a->size = int(bytes);
            a->align = el->align;
            a->managed = el->managed;
            el = a;
        }
        result = el;
        break;
    }
    // A field group shares one type; a field name used twice in the record is an error. Each field
    // must be at most 2^29 bytes before layoutRecord runs, and the laid-out record at most 2^30.
    case NK::TRecord: {
        Type* r = T.make(TK::Record);
        for (Node* gn : t->kids) {
            ast::TFieldGroup g{gn};
            Type* ft = typeOf(g.type(), scope);
            for (size_t i = 0; i < g.nameCount(); ++i) {
                Node* name = g.name(i);
                for (const Field& f : r->fields)
                    if (f.key == name->key)
                        error(name, "Duplicate identifier '" + name->name + "'");
                Field f;
                f.name = name->name;
                f.key = name->key;
                f.type = ft;
                r->fields.push_back(f);
            }
        }
        for (const Field& f : r->fields)
            if (f.type->size > (1 << 30) / 2) error(t, "Record type too large");
        T.layoutRecord(r);
        if (r->size > (1 << 30)) error(t, "Record type too large");
        result = r;
        break;
    }
    // A method pointer ("of object") takes 16 bytes with an alignment of 8, and its signature is
    // built as a method's; a plain procedure type takes 8 bytes.
    case NK::TProc: {
        ast::TProc tp{t};
        Type* p = T.make(tp.ofObject() ? TK::Method : TK::Proc);
        p->sig = signatureOf(tp.heading(), scope, tp.ofObject());
        if (tp.ofObject()) {
            p->size = 16;
            p->align = 8;
        } else {
            p->size = p->align = 8;
        }
        result = p;
        break;
    }
    // "class of" accepts only a name that denotes a class type and yields that class's reference
    // type.
    case NK::TClassOf: {
        Symbol* s = scope->find(t->key);
        if (!s || s->kind != SK::TypeName || s->type->kind != TK::Class)
            error(t, "Class type expected");
        result = s->type->cls->refType;
        break;
    }
    // Only a bare type name may be used before it is declared; any other pointee is resolved at
    // once.
    case NK::TPointer: {
        Node* tn = ast::TPointer{t}.pointee();
        if (tn->kind == NK::TName && !scope->find(tn->key)) {
            // ^TNode before TNode: resolved when the block declares it.
            result = T.pointerTo(nullptr);
            pendingPointers_.push_back({result, tn, scope});
            break;
        }
        result = T.pointerTo(typeOf(tn, scope));
        break;
    }
    default:
        error(t, "Type expected");
    }
    scope_ = save;
    return result;
}

Signature* Checker::signatureOf(Node* h, Scope* scope, bool isMethod) {
    // Default values are read in the scope of the heading (a declaration's
    // checker has no scope of its own).
    Scope* const outer = scope_;
    // scope_ is changed only when it is null. The Restore guard puts the old value back on every
    // exit, including the exception error throws.
    if (!scope_) scope_ = scope;
    struct Restore {
        Scope*& s;
        Scope* v;
        ~Restore() { s = v; }
    } restore{scope_, outer};
    Signature* sig = T.makeSig();
    sig->isMethod = isMethod;
    ast::Heading hd{h};
    for (size_t i = 0; i < hd.groupCount(); ++i) {
        ast::ParamGroup g{hd.group(i)};
        Node* tn = g.type();
        // A group with no type yields untyped parameters, whose type stays null.
        Type* pt = tn ? typeOf(tn, scope) : nullptr;
        Node* def = g.defaultValue();
        for (size_t k = 0; k < g.nameCount(); ++k) {
            Param p;
            p.name = g.name(k)->name;
            p.type = pt;
            p.mode = g->op == Tok::KwConst ? ParamMode::Const
                     : g->op == Tok::KwVar ? ParamMode::Var
                     : g->op == Tok::KwOut ? ParamMode::Out
                                           : ParamMode::Value;
            // The default value is coerced to the parameter's type and must fold to a constant;
            // the coerced node is kept as the default.
            if (def) {
                p.hasDefault = true;
                Node* dv = coerce(expr(def, pt), pt);
                ConstValue cv;
                if (!constValue(dv, cv)) error(def, "Constant expression expected");
                p.defaultValue = dv;
            }
            sig->params.push_back(p);
        }
    }
    if (hd.isFunction()) sig->result = typeOf(hd.resultType(), scope);
    return sig;
}

// ---- statements ----

void Checker::condition(Node*& e) {
    // e is a reference, so the caller's node is replaced by the checked one. A Variant is
    // converted to Boolean, and any other type is a mismatch.
    e = expr(e, T.tBoolean);
    if (e->type->kind == TK::Variant) e = convert(e, T.tBoolean, CV::FromVariant);
    if (e->type->kind != TK::Boolean) error(e, "Type mismatch: Boolean expected");
}

void Checker::stmt(Node* s) {
    if (!s) return;
    switch (s->kind) {
    case NK::Compound:
        for (Node* k : s->kids)
            stmt(k);
        break;
    case NK::Assign:
        stmtAssign(s);
        break;
    case NK::CallStmt:
        stmtCall(s);
        break;
    case NK::If: {
        ast::If n{s};
        condition(n.condition());
        stmt(n.then());
        stmt(n.otherwise());
        break;
    }
    case NK::While: {
        ast::While n{s};
        condition(n.condition());
        // loopDepth_ counts the loops that enclose the statement being checked; it is raised only
        // around loop bodies.
        ++loopDepth_;
        stmt(n.body());
        --loopDepth_;
        break;
    }
    case NK::Repeat: {
        ast::Repeat n{s};
        ++loopDepth_;
        stmt(n.body());
        --loopDepth_;
        // The condition of a repeat is checked after the depth is lowered, so it counts as outside
        // the loop.
        condition(n.condition());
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
        // A raise with an object needs a class-typed value. A bare raise is allowed only while a
        // handler is being checked, that is when exceptDepth_ is above 0.
        if (Node* x = ast::Raise{s}.exception()) {
            x = s->kids[0] = expr(x);
            if (x->type->kind != TK::Class) error(x, "Exception object expected");
        } else if (exceptDepth_ == 0) {
            error(s, "Re-raising an exception only allowed in exception handler");
        }
        break;
    case NK::Empty:
        break;
    default:
        error(s, "Statement expected");
    }
}

void Checker::stmtAssign(Node* s) {
    ast::Assign as{s};
    Node* lhs = as.target();
    // Assigning to the function's own name inside its body sets Result.
    if (lhs->kind == NK::Name && withs_.empty()) {
        Symbol* sym = scope_->find(lhs->key);
        if (sym && sym->kind == SK::Routine) {
            for (Routine* r = routine_; r; r = r->parent)
                if (r == sym->routine && r->result) {
                    used_.insert(r->result);
                    lhs->sym = r->result;
                    lhs->type = r->result->type;
                    if (r != routine_) markAddress(lhs);
                    as.value() = coerce(expr(as.value(), lhs->type), lhs->type);
                    return;
                }
        }
    }
    // Property writes become calls of the write helper.
    Node* target = lhs;
    if (target->kind == NK::Field || target->kind == NK::Index || target->kind == NK::Name) {
        // propWrite_ is true only while the target is checked, so expr can turn a property on the
        // left into a call of the write helper rather than a read.
        propWrite_ = true;
        lhs = expr(lhs);
        propWrite_ = false;
    } else {
        lhs = expr(lhs);
    }
    // For such a call the value is coerced to the property's type and put in the call's value
    // slot, and the assignment becomes a call statement of type void.
    if (lhs->kind == NK::Call && lhs->callKind == CkPropSet) {
        Type* pt = lhs->type;
        ast::Call{lhs}.propValue() = coerce(expr(as.value(), pt), pt);
        s->kind = NK::CallStmt;
        s->kids = {lhs};
        lhs->type = T.tVoid;
        return;
    }
    // Any other target must be an assignable lvalue, and the value is coerced to its type.
    requireLValue(lhs, false);
    as.target() = lhs;
    as.value() = coerce(expr(as.value(), lhs->type), lhs->type);
}

void Checker::stmtCall(Node* s) {
    Node* e = s->kids[0];
    // stmtContext_ is true only while the statement's own expression is checked.
    stmtContext_ = true;
    e = expr(e);
    stmtContext_ = false;
    if (e->kind != NK::Call) {
        // A procedural value alone as a statement is called: P; R.Handler; A[I];
        bool designator = (e->kind == NK::Name && e->sym && e->sym->kind == SK::Var) ||
                          e->kind == NK::Field || e->kind == NK::Index || e->kind == NK::Deref;
        if (designator && e->type && (e->type->kind == TK::Proc || e->type->kind == TK::Method)) {
            std::vector<Node*> none;
            // A procedural value alone is turned into a call with no arguments.
            e = exprCall(e, e, none, nullptr);
        } else {
            error(s, "Statement expected, but expression found");
        }
    }
    s->kids[0] = e;
}

void Checker::stmtFor(Node* s) {
    ast::For f{s};
    Node* v = expr(f.variable());
    // The control variable must be a plain variable name of an ordinal type, and one passed by
    // reference is rejected.
    if (v->kind != NK::Name || !v->sym || v->sym->kind != SK::Var)
        error(f.variable(), "Variable required");
    if (!v->type->isOrdinal()) error(v, "Ordinal type required");
    if (v->sym->byRef || v->sym->isParam) {
        if (v->sym->byRef) error(v, "For loop control variable must be simple local variable");
    }
    f.variable() = v;
    // Both bounds are coerced to the type of the control variable.
    f.from() = coerce(expr(f.from(), v->type), v->type);
    f.to() = coerce(expr(f.to(), v->type), v->type);
    ++loopDepth_;
    // The variable is read-only while the body is checked, so the body cannot assign it; its
    // earlier state is restored afterwards, so a variable that was already read-only stays so.
    bool ro = v->sym->readOnly;
    v->sym->readOnly = true;
    stmt(f.body());
    v->sym->readOnly = ro;
    --loopDepth_;
}

void Checker::stmtCase(Node* s) {
    ast::Case c{s};
    Node* sel = expr(c.selector());
    // A Variant selector is converted to Integer first. String selectors are accepted as well as
    // ordinal ones, but their labels cannot be ranges.
    if (sel->type->kind == TK::Variant) sel = convert(sel, T.tInteger, CV::FromVariant);
    bool isStr =
        sel->type->isString() || sel->type->kind == TK::Char || sel->type->kind == TK::WChar;
    bool strCase = sel->type->isString();
    if (!sel->type->isOrdinal() && !strCase) error(sel, "Ordinal type required");
    c.selector() = sel;
    (void)isStr;
    for (size_t i = 0; i < c.armCount(); ++i) {
        ast::CaseArm arm{c.arm(i)};
        for (size_t k = 0; k < arm.labelCount(); ++k) {
            Node* l = arm.label(k);
            // Each label is coerced to the selector's type and must fold to a constant; the
            // coerced node replaces the label.
            auto one = [&](Node* x) {
                x = coerce(expr(x, sel->type), sel->type);
                ConstValue cv;
                if (!constValue(x, cv)) error(x, "Constant expression expected");
                return x;
            };
            if (l->kind == NK::Range) {
                if (strCase) error(l, "Ordinal type required");
                ast::Range r{l};
                r.lo() = one(r.lo());
                r.hi() = one(r.hi());
            } else {
                arm.label(k) = one(l);
            }
        }
        stmt(arm.statement());
    }
    stmt(c.elsePart());
    // op tells later stages whether this is a string case (KwString) or an ordinal one (Eof).
    s->op = strCase ? Tok::KwString : Tok::Eof;
}

void Checker::stmtTry(Node* s) {
    ast::Try t{s};
    if (t.isFinally()) {
        // tryFinallyDepth_ covers only the protected body; the finally part counts as outside the
        // try.
        ++tryFinallyDepth_;
        stmt(t.body());
        --tryFinallyDepth_;
        stmt(t.finallyPart());
        return;
    }
    // The body is checked outside exceptDepth_, so a bare raise there is rejected; the handlers
    // are checked inside it.
    stmt(t.body());
    ++exceptDepth_;
    for (size_t i = 0; i < t.handlerCount(); ++i) {
        Node* h = t.handler(i);
        if (h->kind == NK::OnHandler) {
            Node* tn = ast::OnHandler{h}.typeName();
            Symbol* ts = scope_->find(tn->key);
            if (!ts) error(tn, "Unknown identifier '" + tn->name + "'");
            // An on handler needs a class type; the class index is stored on the node for matching
            // at run time.
            if (ts->kind != SK::TypeName || ts->type->kind != TK::Class)
                error(tn, "Class type expected");
            ast::OnHandler{h}.setClassIndex(ctx_.classIndex(ts->type->cls));
            h->type = ts->type;
            Scope* save = scope_;
            // A named handler gets a scope of its own holding a read-only variable. In a body at
            // level 0 the variable is an 8-byte global, aligned to 8 (offset 13 becomes 16);
            // otherwise it is a local of the routine.
            if (!h->key.empty()) {
                scope_ = ctx_.newScope(save);
                Symbol* ev = ctx_.newSymbol(SK::Var, h->name);
                ev->type = ts->type;
                ev->module = mod_->index;
                if (routine_->level == 0) {
                    ev->global = true;
                    Program& p = *ctx_.program;
                    p.globalsSize = (p.globalsSize + 7) / 8 * 8;
                    ev->offset = p.globalsSize;
                    p.globalsSize += 8;
                } else {
                    ev->owner = routine_;
                    routine_->locals.push_back(ev);
                }
                ev->readOnly = true;
                scope_->add(ev);
                h->sym = ev;
            }
            stmt(ast::OnHandler{h}.statement());
            scope_ = save;
        } else {
            // A handler that is not an on handler is checked as a plain statement.
            stmt(h);
        }
    }
    --exceptDepth_;
}

void Checker::stmtWith(Node* s) {
    ast::With w{s};
    size_t n = w.subjectCount();
    std::vector<Node*> kids;
    size_t saveWith = withs_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* e = expr(w.subject(i));
        // A with subject must be a record or a class. A record subject must be an addressable
        // lvalue, and its temporary holds the record's address rather than a copy.
        if (e->type->kind != TK::Record && e->type->kind != TK::Class)
            error(e, "Record or object type required");
        Symbol* tmp = ctx_.newSymbol(SK::Var, "with");
        tmp->type = e->type;
        tmp->module = mod_->index;
        if (e->type->kind == TK::Record) {
            requireLValue(e, true);
            markAddress(e);
            tmp->byRef = true; // holds the record's address
        }
        // A register of the body, the main body's too: no address is ever
        // kept in data, so compiled code that loads one from data is wrong.
        tmp->owner = routine_;
        routine_->locals.push_back(tmp);
        Node* tn = ctx_.arena.make(NK::Name, e->row, e->col);
        tn->sym = tmp;
        tn->type = e->type;
        kids.push_back(tn);
        kids.push_back(e);
        withs_.push_back({tn, e->type, tmp});
    }
    // withs_ is cut back to its earlier size after the body, so the subjects are visible only
    // inside it and any enclosing with is left as it was.
    stmt(w.body());
    withs_.resize(saveWith);
    kids.push_back(w.body());
    s->kids = kids; // a pair (temporary, subject) per subject, then the body
}

} // namespace pascal
