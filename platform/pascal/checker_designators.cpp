// Designators of the checker: names (with statements, units, routines as
// values), record fields, members of objects, class names and interfaces
// (methods, constructors, properties), elements and the address operator.
#include "platform/pascal/checker_p.h"

namespace pascal {

// @X of a variable: a typed pointer. Only global variables (their fields and
// static-array elements) and what a pointer points to can be pointed at, so a
// pointer never outlives what it points to; the VM checks every pointer it
// follows against the global data and the pointee's type.
Node* Checker::addressOf(Node* e) {
    // Wraps the node as an address-of view; the operand it returns is checked and then replaced
    // below.
    ast::AddrOf a{e};
    // The operand is checked as an ordinary expression and then taken as a value, so a routine
    // name comes back as a routine value.
    Node* x = valueOf(expr(a.operand()));
    // For a routine operand, @P yields the checked routine value itself rather than an AddrOf
    // node, so no data-pointer type is built.
    if (x->type && (x->type->kind == TK::Proc || x->type->kind == TK::Method)) return x;
    // Walks from the operand down to the variable it belongs to.
    Node* root = x;
    for (;;) {
        // Only record fields and elements of static arrays are stepped through. An element of a
        // dynamic array or string stops the walk at an Index node, and that root is then rejected
        // below.
        if (root->kind == NK::Field)
            root = ast::Field{root}.base();
        else if (root->kind == NK::Index && ast::Index{root}.base()->type &&
                 ast::Index{root}.base()->type->kind == TK::Array)
            root = ast::Index{root}.base();
        else
            break;
    }
    // Only two roots are accepted: a dereference, or a global variable that is neither passed by
    // reference nor read-only.
    bool ok = root->kind == NK::Deref ||
              (root->kind == NK::Name && root->sym && root->sym->kind == SK::Var &&
               root->sym->global && !root->sym->byRef && !root->sym->readOnly);
    if (!ok) {
        // A local variable gets its own message ahead of the general one.
        if (root->kind == NK::Name && root->sym && root->sym->kind == SK::Var && !root->sym->global)
            error(e, "Only global variables can be pointed at");
        error(e, "Variable required");
    }
    // The checked operand is stored back, so later passes see resolved symbols and types.
    a.operand() = x;
    e->type = T.pointerTo(x->type);
    ast::AddrOf{e}.markPointer(); // a data pointer (not a routine)
    return e;
}

Node* Checker::exprName(Node* e, Type* expected) {
    bool top = propWrite_;
    propWrite_ = false;
    // Names already bound to a variable, such as the with-statement temporaries built below, skip
    // lookup.
    if (e->sym && e->sym->kind == SK::Var) { // already resolved (with temporaries)
        e->type = e->sym->type;
        return e;
    }
    // Members of the records and objects of enclosing with statements come first.
    for (size_t i = withs_.size(); i-- > 0;) {
        WithEntry& w = withs_[i];
        // A matching record field becomes a Field node on the with temporary, with the field's
        // offset and type filled in directly.
        if (w.type->kind == TK::Record) {
            for (const Field& f : w.type->fields)
                if (f.key == e->key) {
                    Node* base = ctx_.arena.make(NK::Name, e->row, e->col);
                    base->sym = w.tmp;
                    base->type = w.type;
                    Node* fn = ctx_.arena.make(NK::Field, e->row, e->col);
                    fn->kids = {base};
                    fn->name = e->name;
                    fn->key = e->key;
                    ast::Field{fn}.setOffset(f.offset);
                    fn->type = f.type;
                    return fn;
                }
        } else if (w.type->cls) {
            if (w.type->cls->findMethod(e->key, nullptr) ||
                w.type->cls->findProperty(e->key, nullptr)) {
                Node* base = ctx_.arena.make(NK::Name, e->row, e->col);
                base->sym = w.tmp;
                base->type = w.type;
                Node* fn = ctx_.arena.make(NK::Field, e->row, e->col);
                fn->kids = {base};
                fn->name = e->name;
                fn->key = e->key;
                propWrite_ = top;
                return exprField(fn);
            }
        }
    }
    // With no with member found, the name is looked up through the scope chain.
    Symbol* s = scope_->find(e->key);
    if (!s) error(e, "Unknown identifier '" + e->name + "'");
    switch (s->kind) {
    case SK::Var:
        if (!s->type) error(e, "Untyped parameter '" + e->name + "' cannot be used here");
        used_.insert(s);
        e->sym = s;
        e->type = s->type;
        // A variable owned by another routine is marked as address-taken, because it is reached
        // from a nested routine.
        if (s->owner && s->owner != routine_)
            s->addressTaken = true; // reached from a nested routine
        return e;
    case SK::Const:
        // Constants are folded straight into constant nodes.
        return makeConst(e, s->value());
    case SK::TypeName:
        e->sym = s;
        e->type = s->type;
        return e;
    // A unit name has no type. exprField recognises it as the base of Unit.Name.
    case SK::Unit:
        e->sym = s;
        e->type = nullptr;
        return e;
    case SK::Routine: {
        // A script routine becomes a routine value only when a procedural type is expected. A
        // function named in statement context is called instead.
        if (expected && (expected->kind == TK::Proc || expected->kind == TK::Method) &&
            s->routine->kind == Routine::Script && !(s->routine->sig->result && stmtContext_)) {
            // A procedure can always become a value; a function only if the expected type also
            // returns a result. The routine value is then built by rechecking @Name against the
            // expected type.
            if (!s->routine->sig->result || expected->sig->result) {
                Node* a = ctx_.arena.make(NK::AddrOf, e->row, e->col);
                Node* k = ctx_.arena.make(NK::Name, e->row, e->col);
                k->name = e->name;
                k->key = e->key;
                a->kids = {k};
                return expr(a, expected);
            }
        }
        // In every other case the bare routine name is a call with no arguments.
        std::vector<Node*> none;
        return exprCall(e, e, none, expected);
    }
    case SK::Intrinsic: {
        // An intrinsic named alone is wrapped in a Call node with no arguments.
        std::vector<Node*> none;
        Node* c = ctx_.arena.make(NK::Call, e->row, e->col);
        c->kids = {e};
        return exprIntrinsic(c, s->intrinsic, none);
    }
    }
    error(e, "Unknown identifier '" + e->name + "'");
}

Node* Checker::exprField(Node* e) {
    bool top = propWrite_;
    propWrite_ = false;
    ast::Field f{e};
    // A base that already has a type was checked earlier (exprIndex stores one) and is reused
    // rather than checked again.
    Node* base = f.base()->type ? f.base() : expr(f.base()); // checked once
    // Unit.Name: finds the module whose unit symbol this is and looks only in that module's own
    // scope.
    if (base->kind == NK::Name && base->sym && base->sym->kind == SK::Unit) {
        Module* m = nullptr;
        for (auto& mm : ctx_.modules)
            if (mm->unitSym == base->sym) m = mm.get();
        Symbol* s = m ? m->scope->findLocal(e->key) : nullptr;
        if (!s) error(e, "Unknown identifier '" + e->name + "'");
        // Resolves the found symbol through exprName inside a scope holding just that symbol, so
        // it gets the same handling as a plain name. The caller's scope is restored afterwards.
        Scope tmp(nullptr);
        tmp.add(s);
        Scope* save = scope_;
        Scope one(&tmp);
        scope_ = &one;
        Node* n = ctx_.arena.make(NK::Name, e->row, e->col);
        n->name = e->name;
        n->key = e->key;
        propWrite_ = top;
        Node* r = exprName(n, nullptr);
        scope_ = save;
        return r;
    }
    Type* bt = base->type;
    // A type name as the base, as in TFoo.Create, is allowed only for classes and is passed to
    // member.
    if (base->kind == NK::Name && base->sym && base->sym->kind == SK::TypeName) {
        if (bt->kind != TK::Class) error(e, "Record or object type required");
        std::vector<Node*> none;
        return member(e, base, none, false, top);
    }
    if (!bt) error(base, "Expression expected");
    // A pointer to a record is dereferenced implicitly, so P.Field reads as P^.Field.
    if (bt->kind == TK::Pointer && bt->base && bt->base->kind == TK::Record) {
        // P.Field for P^.Field
        Node* d = ctx_.arena.make(NK::Deref, base->row, base->col);
        d->kids = {base};
        d->type = bt->base;
        base = d;
        bt = d->type;
    }
    // A record field keeps this Field node; only its base, offset and type are filled in.
    if (bt->kind == TK::Record) {
        for (const Field& fd : bt->fields)
            if (fd.key == e->key) {
                f.base() = base;
                f.setOffset(fd.offset);
                e->type = fd.type;
                return e;
            }
        error(e, "Unknown identifier '" + e->name + "'");
    }
    // Class instances, class references and interfaces all go to member with no arguments and
    // marked as not called.
    if (bt->kind == TK::Class || bt->kind == TK::ClassRef || bt->kind == TK::Interface) {
        f.base() = base;
        std::vector<Node*> none;
        return member(e, base, none, false, top);
    }
    error(e, "Record, object or class type required");
}

// Member access on an object, class name or class reference: methods,
// constructors and properties. `called` tells that arguments were given.
Node* Checker::member(Node* e, Node* base, std::vector<Node*>& args, bool called, bool forWrite) {
    Type* bt = base->type;
    const ClassInfo* cls = bt->cls;
    // Only methods are looked up on an interface. Each call adds a new import entry holding the
    // method's slot, and the Call node records that entry's index.
    if (bt->kind == TK::Interface) {
        const ClassInfo* owner = nullptr;
        const MethodInfo* m = e->key.empty() ? nullptr : cls->findMethod(e->key, &owner);
        if (!m || !m->sig) error(e, "Unknown identifier '" + e->name + "'");
        (void)forWrite;
        checkArgs(e, m->sig, args, 0);
        Node* c = ctx_.arena.make(NK::Call, e->row, e->col);
        c->callKind = CkIntf;
        Import imp;
        imp.kind = ImportKind::InterfaceSlot;
        imp.className = owner->key;
        imp.member = m->key;
        imp.name = owner->key + "." + m->key;
        imp.sig = m->sig;
        imp.slot = m->slot;
        ast::Call{c}.setImport(int(ctx_.program->imports.size()));
        ctx_.program->imports.push_back(imp);
        // The kids are the name, the interface value and then the arguments.
        c->kids = {e, base};
        for (Node* a : args)
            c->kids.push_back(a);
        c->type = m->sig->result ? m->sig->result : T.tVoid;
        return c;
    }
    // True when the base names the class type itself rather than a value.
    bool isType = base->kind == NK::Name && base->sym && base->sym->kind == SK::TypeName;
    const ClassInfo* owner = nullptr;
    if (const MethodInfo* m = cls->findMethod(e->key, &owner)) {
        if (m->isConstructor) {
            Node* classRef = nullptr;
            // A constructor is called on a type name or a class reference. A type name is first
            // turned into a value by valueOf.
            if (isType || bt->kind == TK::ClassRef) {
                classRef = isType ? valueOf(base) : base;
            } else {
                error(e, "Constructors are called on a class");
            }
            return methodCall(e, nullptr, owner, m, args, true, classRef);
        }
        // Ordinary methods need an object, not a class.
        if (isType || bt->kind == TK::ClassRef)
            error(e, "Method '" + e->name + "' needs an object");
        return methodCall(e, base, owner, m, args, false, nullptr);
    }
    if (const PropertyInfo* p = cls->findProperty(e->key, &owner)) {
        if (isType || bt->kind == TK::ClassRef)
            error(e, "Property '" + e->name + "' needs an object");
        if (called) error(e, "Property '" + e->name + "' is not a method");
        // A write is built only when every index is already given. With fewer indexes the access
        // falls through to propertyRead, where checkIndexes reports the shortfall.
        if (forWrite && p->indexTypes.size() == args.size()) {
            if (p->access == PropAccess::ReadOnly) error(e, "Cannot write a read-only property");
            Node* c = ctx_.arena.make(NK::Call, e->row, e->col);
            c->callKind = CkPropSet;
            ast::Call{c}.setImport(
                ctx_.importMember(ImportKind::PropWrite, owner, p->key, nullptr));
            // The kids are the name, the object, an empty third slot, and then the indexes.
            c->kids = {e, base, nullptr};
            checkIndexes(e, p, args);
            for (Node* a : args)
                c->kids.push_back(a);
            c->type = p->type;
            return c;
        }
        return propertyRead(e, base, owner, p, args);
    }
    error(e, "Unknown identifier '" + e->name + "'");
}

void Checker::checkIndexes(Node* at, const PropertyInfo* p, std::vector<Node*>& idx) {
    // The number of indexes must match the declared index types exactly.
    if (idx.size() != p->indexTypes.size())
        error(at, idx.size() < p->indexTypes.size() ? "Not enough actual parameters"
                                                    : "Too many actual parameters");
    // Each index is checked against its declared type and coerced to it.
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = coerce(valueOf(expr(idx[i], p->indexTypes[i])), p->indexTypes[i]);
}

Node* Checker::propertyRead(Node* at, Node* self, const ClassInfo* owner, const PropertyInfo* p,
                            std::vector<Node*>& idx) {
    if (p->access == PropAccess::WriteOnly) error(at, "Cannot read a write-only property");
    checkIndexes(at, p, idx);
    Node* c = ctx_.arena.make(NK::Call, at->row, at->col);
    c->callKind = CkPropGet;
    ast::Call{c}.setImport(ctx_.importMember(ImportKind::PropRead, owner, p->key, nullptr));
    // The kids are the name, the object and then the checked indexes.
    c->kids = {at, self};
    for (Node* a : idx)
        c->kids.push_back(a);
    c->type = p->type;
    return c;
}

Node* Checker::methodCall(Node* at, Node* self, const ClassInfo* owner, const MethodInfo* m,
                          std::vector<Node*>& args, bool isCtor, Node* classRef) {
    Node* c = ctx_.arena.make(NK::Call, at->row, at->col);
    c->callKind = isCtor ? CkCtor : CkMethod;
    ast::Call{c}.setImport(ctx_.importMember(isCtor ? ImportKind::Constructor : ImportKind::Method,
                                             owner, m->key, m->sig));
    // The second kid is the class reference for a constructor and the object for a method.
    c->kids = {at, isCtor ? classRef : self};
    checkArgs(at, m->sig, args, 0);
    for (Node* a : args)
        c->kids.push_back(a);
    if (isCtor) {
        // The result has the class the constructor is called on.
        Type* rt = classRef->type->kind == TK::ClassRef ? classRef->type->cls->type : owner->type;
        c->type = rt;
    } else {
        c->type = m->sig->result ? m->sig->result : T.tVoid;
    }
    // No routine is bound directly; the call is described by the import set above.
    c->routine = nullptr;
    return c;
}

Node* Checker::exprIndex(Node* e) {
    bool top = propWrite_;
    propWrite_ = false;
    // The index expressions are every kid after the base.
    std::vector<Node*> idx(e->kids.begin() + 1, e->kids.end());
    Node* b = ast::Index{e}.base();
    // Indexed property of a with object: with L do Strings[0]
    if (b->kind == NK::Name && !b->sym) {
        for (size_t i = withs_.size(); i-- > 0;) {
            WithEntry& w = withs_[i];
            if (w.type->kind == TK::Record) {
                bool isField = false;
                for (const Field& f : w.type->fields)
                    isField = isField || f.key == b->key;
                // A field of the same name in a record with stops the search, and the name is left
                // to ordinary lookup. A record without that field is skipped.
                if (isField) break;
                continue;
            }
            const PropertyInfo* p =
                w.type->cls ? w.type->cls->findProperty(b->key, nullptr) : nullptr;
            // Only indexed properties are taken here. A property with no indexes lets the search
            // go on to outer with statements.
            if (p && !p->indexTypes.empty()) {
                Node* base = ctx_.arena.make(NK::Name, b->row, b->col);
                base->sym = w.tmp;
                base->type = w.type;
                Node* fn = ctx_.arena.make(NK::Field, b->row, b->col);
                fn->name = b->name;
                fn->key = b->key;
                fn->kids = {base};
                return member(fn, base, idx, false, top);
            }
            // A method of the same name also stops the search.
            if (w.type->cls && w.type->cls->findMethod(b->key, nullptr)) break;
        }
    }
    // Indexed property: obj.Prop[i, j]
    if (b->kind == NK::Field) {
        Node* base = expr(ast::Field{b}.base());
        // obj.Prop[i, j] with an indexed property of a class instance (not a type name) goes
        // straight to member with the indexes as its arguments.
        if (base->type && (base->type->kind == TK::Class) &&
            !(base->kind == NK::Name && base->sym && base->sym->kind == SK::TypeName)) {
            const ClassInfo* owner = nullptr;
            const PropertyInfo* p = base->type->cls->findProperty(b->key, &owner);
            if (p && !p->indexTypes.empty()) return member(b, base, idx, false, top);
        }
        // The checked base is stored so that exprField reuses it instead of checking it twice.
        ast::Field{b}.base() = base;
        // fall through to the general path with the checked base
        propWrite_ = false;
    }
    Node* base =
        valueOf(b->kind == NK::Field && ast::Field{b}.base()->type ? exprField(b) : expr(b));
    Type* bt = base->type;
    // Indexing an object directly uses its class's default property, with the indexes as that
    // property's indexes.
    if (bt->kind == TK::Class) {
        const ClassInfo* owner = nullptr;
        const PropertyInfo* p = bt->cls->findDefault(&owner);
        if (!p) error(e, "Class does not have a default property");
        Node* fn = ctx_.arena.make(NK::Field, e->row, e->col);
        fn->name = p->name;
        fn->key = p->key;
        return member(fn, base, idx, false, top);
    }
    // Each index adds one Index node, so A[i, j] becomes (A[i])[j]. The base type is re-read on
    // every pass.
    for (size_t i = 0; i < idx.size(); ++i) {
        Type* t = base->type;
        if (idx[i]->kind == NK::Range)
            error(idx[i], "A slice can only be passed to an open-array parameter");
        Node* ix = valueOf(expr(idx[i]));
        Node* n = ctx_.arena.make(NK::Index, e->row, e->col);
        if (t->kind == TK::Array) {
            // A wide integer index is checked whole against the bounds, not
            // cut to the index type first (A[4294967297] is no A[1]).
            if (ix->kind != NK::ConstVal && t->index->kind == TK::Integer && isIntT(ix->type) &&
                (ix->type->isInt64() || ix->type->ord == Ord::U32))
                ix = coerce(ix, T.tInt64);
            else
                ix = coerce(ix, t->index);
            n->type = t->base;
        } else if (t->kind == TK::DynArray || t->kind == TK::OpenArray ||
                   t->kind == TK::ArrayOfConst) {
            // Dynamic and open arrays need an integer index, widened to Int64. The elements of an
            // array of const are variants.
            if (!isIntT(ix->type))
                error(ix, "Incompatible types: 'Integer' and '" + typeName(ix->type) + "'");
            ix = coerce(ix, T.tInt64);
            n->type = t->kind == TK::ArrayOfConst ? T.tVariant : t->base;
        } else if (t->kind == TK::AStr || t->kind == TK::PChar) {
            // A string or PChar index must be an integer, but it is left uncoerced. The element is
            // a Char.
            if (!isIntT(ix->type))
                error(ix, "Incompatible types: 'Integer' and '" + typeName(ix->type) + "'");
            n->type = T.tChar;
        } else if (t->kind == TK::WStr) {
            if (!isIntT(ix->type))
                error(ix, "Incompatible types: 'Integer' and '" + typeName(ix->type) + "'");
            n->type = T.tWChar;
        } else if (t->kind == TK::Variant) {
            // An element of the variant array the variant holds (checked at run time).
            if (!isIntT(ix->type) && ix->type->kind != TK::Variant)
                error(ix, "Incompatible types: 'Integer' and '" + typeName(ix->type) + "'");
            ix = coerce(ix, T.tInt64);
            n->type = T.tVariant;
        } else {
            error(e, "Array type required");
        }
        n->kids = {base, ix};
        base = n;
    }
    // Returns the outermost Index node, or the checked base when there are no indexes.
    return base;
}

} // namespace pascal
