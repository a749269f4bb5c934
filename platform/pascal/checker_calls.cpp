// Calls of the checker: arguments against parameters (open arrays and
// their slices included), script and native routines, procedural values,
// casts and the intrinsics.
#include "platform/pascal/checker_p.h"

namespace pascal {

// Checks the arguments of every kind of call, builds the checked call nodes and types the
// intrinsics, returning nodes whose operands already carry their conversions. routineCall, the
// procedural-value path of exprCall and the casts all pass arguments through checkArgs, which uses
// openArrayArg and arrayAsOpen to wrap a static array, or a slice of one, into an ArrayAsOpen
// conversion. exprCall first resolves the callee: a unit-qualified name, a member of an object, a
// with-member, a routine, an intrinsic, a type name (a cast) or a procedural value. exprIntrinsic
// validates each intrinsic's argument count and types and folds constant cases to ConstVal nodes.
// checkArgs itself fills omitted trailing arguments from parameter defaults and rewrites args in
// place, so args ends up with exactly one checked node per parameter.
void Checker::checkArgs(Node* at, const Signature* sig, std::vector<Node*>& args, size_t first) {
    (void)first;
    size_t np = sig->params.size();
    if (args.size() > np) error(at, "Too many actual parameters");
    // Only trailing parameters can be omitted: the first missing one without a default stops the
    // check, and the others take their default value nodes, which are checked below like written
    // arguments.
    for (size_t i = args.size(); i < np; ++i) {
        if (!sig->params[i].hasDefault) error(at, "Not enough actual parameters");
        args.push_back(sig->params[i].defaultValue);
    }
    for (size_t i = 0; i < np; ++i) {
        const Param& p = sig->params[i];
        Node* a = args[i];
        // Slice(A, N) and A[L..H] are tried first because they are not ordinary expressions;
        // openArrayArg returns nullptr for anything else, which then falls through to the normal
        // checks.
        if (p.type && p.type->kind == TK::OpenArray) {
            if (Node* k = openArrayArg(a, p)) {
                args[i] = k;
                continue;
            }
        }
        if (p.byRef()) {
            a = expr(a, p.type);
            // A property read through a getter has no storage to pass by reference, so it is
            // rejected before requireLValue runs.
            if (a->kind == NK::Call && (a->callKind == CkPropGet)) error(a, "Variable required");
            if (p.type && p.type->kind == TK::OpenArray && a->type->kind == TK::Array) {
                args[i] = arrayAsOpen(a, a, p);
                continue;
            }
            requireLValue(a, true);
            // A var argument must have the parameter's exact type, with two exceptions: a dynamic
            // array whose element type matches an open array's, and two class types with the same
            // class info.
            if (p.type && !sameType(a->type, p.type) &&
                !(p.type->kind == TK::OpenArray && a->type->kind == TK::DynArray &&
                  sameType(a->type->base, p.type->base)) &&
                !(a->type->kind == TK::Class && p.type->kind == TK::Class &&
                  a->type->cls == p.type->cls))
                error(a, "Types of actual and formal var parameters must be identical");
            markAddress(a);
            args[i] = a;
        } else {
            // valueOf makes type or routine names used as values into errors or calls before
            // coerce adds any implicit conversion to the parameter type.
            a = valueOf(expr(a, p.type));
            if (p.type) a = coerce(a, p.type);
            args[i] = a;
        }
    }
}

// A static array for an open-array parameter: `arr` checked, whole (`a` is
// arr) or as a slice (Slice(A, N), A[L..H]). The callee works on a
// dynamic-array copy; a var or out parameter's copy is written back.
Node* Checker::arrayAsOpen(Node* a, Node* arr, const Param& p) {
    // Only the element types are compared, so an array of any length or index range fits an open
    // array of the same element type.
    if (!sameType(arr->type->base, p.type->base))
        error(arr, p.byRef() ? "Types of actual and formal var parameters must be identical"
                             : "Incompatible types: '" + typeName(p.type) + "' and '" +
                                   typeName(arr->type) + "'");
    // The Convert node's kids are the array, then Slice's count, or the L and H bounds of a range;
    // flags record write-back for var parameters and whether a range is present.
    Node* c = ctx_.arena.make(NK::Convert, a->row, a->col);
    c->conv = CV::ArrayAsOpen;
    c->type = T.dynArrayOf(arr->type->base);
    c->kids = {arr};
    if (p.byRef()) {
        requireLValue(arr, true);
        markAddress(arr);
        ast::Convert{c}.addArrayAsOpen(ArrayAsOpenWriteBack);
    }
    auto position = [&](Node* x) {
        // Bounds are checked with the array's index type as the expected type, so an enumerated
        // index can be written with its own names.
        Node* v = valueOf(expr(x, arr->type->index));
        // Integers are taken whole (the helper checks the range); other
        // ordinals are of the index type and held as their ordinal.
        return isIntT(v->type) ? coerce(v, T.tInt64) : coerce(v, arr->type->index);
    };
    if (a->kind == NK::Call) { // Slice(A, N)
        c->kids.push_back(position(a->kids[2]));
        // Slice's count is coerced to Int64 only when it is an integer; for an array indexed by
        // another ordinal it keeps the index type and is rejected here.
        if (!isIntT(c->kids[1]->type)) error(c->kids[1], "Ordinal type required");
    } else if (a != arr) { // A[L..H]
        for (Node* bound : a->kids[1]->kids)
            c->kids.push_back(position(bound));
        ast::Convert{c}.addArrayAsOpen(ArrayAsOpenRange);
    }
    return c;
}

// Slice(A, N) or A[L..H] for an open-array parameter; nullptr for any other
// argument.
Node* Checker::openArrayArg(Node* a, const Param& p) {
    // Slice is recognised only as an unchecked call with exactly two arguments, and only when no
    // symbol named SLICE is in scope, so a user routine of that name shadows it.
    bool slice = a->kind == NK::Call && a->kids.size() == 3 && a->kids[0]->kind == NK::Name &&
                 !a->type && a->kids[0]->key == "SLICE" && !scope_->find("SLICE");
    bool range =
        a->kind == NK::Index && !a->type && a->kids.size() == 2 && a->kids[1]->kind == NK::Range;
    if (!slice && !range) return nullptr;
    // The array is the second kid of a Slice call (after the name) and the first kid of an index.
    Node* arr = valueOf(expr(a->kids[slice ? 1 : 0]));
    if (arr->type->kind != TK::Array) error(arr, "Static array required");
    return arrayAsOpen(a, arr, p);
}

Node* Checker::routineCall(Node* at, Routine* r, Node* self, std::vector<Node*>& args) {
    (void)self;
    checkArgs(at, r->sig, args, 0);
    Node* c = ctx_.arena.make(NK::Call, at->row, at->col);
    c->routine = r;
    // Script routines are called directly; any other routine is called as a native import through
    // the context's import index.
    if (r->kind == Routine::Script) {
        c->callKind = CkScript;
    } else {
        c->callKind = CkNative;
        ast::Call{c}.setImport(ctx_.importIndex(r));
    }
    // The callee node stays as kids[0], with the checked arguments after it, the layout that
    // finish in exprIntrinsic also produces.
    c->kids = {at};
    for (Node* a : args)
        c->kids.push_back(a);
    c->type = r->sig->result ? r->sig->result : T.tVoid;
    return c;
}

Node* Checker::exprCall(Node* e, Node* callee, std::vector<Node*> args, Type* expected) {
    (void)expected;
    // A callee written as a call, F()(X) or F()(), is called first and its
    // result called in turn; a name the checker turns into a call is not.
    bool calleeCalled = callee->kind == NK::Call && !callee->type;
    // Method or member call: X.Y(args)
    if (callee->kind == NK::Field) {
        Node* base = expr(ast::Field{callee}.base());
        // A unit-qualified name is resolved by exprField; a parameterless call it produces for a
        // routine is rebuilt here with the written arguments.
        if (base->kind == NK::Name && base->sym && base->sym->kind == SK::Unit) {
            Node* target = exprField(callee);
            if (target->kind == NK::Call && target->kids.size() == 1) {
                if (target->routine) return routineCall(callee, target->routine, nullptr, args);
            }
            if (target->kind == NK::Name && target->sym && target->sym->kind == SK::TypeName)
                callee = target;
            else if (target->kind == NK::Call && target->callKind == CkIntrinsic) {
                Node* c = ctx_.arena.make(NK::Call, e->row, e->col);
                c->kids = {callee};
                return exprIntrinsic(c, ast::Call{target}.intrinsic(), args);
            } else {
                callee = target;
            }
        } else if (base->type &&
                   (base->type->kind == TK::Class || base->type->kind == TK::ClassRef ||
                    base->type->kind == TK::Interface)) {
            callee->kids[0] = base;
            // Obj.OnEvent(X): a property holding a procedural value is read
            // and its value called.
            const PropertyInfo* p = nullptr;
            // A property is looked up only when no method of that name exists, so a method wins
            // over a property of the same name.
            if (base->type->kind == TK::Class && !base->type->cls->findMethod(callee->key, nullptr))
                p = base->type->cls->findProperty(callee->key, nullptr);
            // Only a property with no indexes and a procedural or method type is read and then
            // called; everything else becomes an ordinary member call.
            if (!p || !p->indexTypes.empty() ||
                (p->type->kind != TK::Proc && p->type->kind != TK::Method))
                return member(callee, base, args, true, false);
            std::vector<Node*> none;
            callee = member(callee, base, none, false, false);
        } else {
            callee->kids[0] = base;
            callee = exprField(callee);
        }
    }
    if (callee->kind == NK::Name && !callee->sym) {
        Symbol* s = nullptr;
        // with-members first
        for (size_t i = withs_.size(); i-- > 0 && !s;) {
            WithEntry& w = withs_[i];
            if (w.type->kind == TK::Class && w.type->cls &&
                (w.type->cls->findMethod(callee->key, nullptr))) {
                Node* base = ctx_.arena.make(NK::Name, callee->row, callee->col);
                base->sym = w.tmp;
                base->type = w.type;
                Node* fn = ctx_.arena.make(NK::Field, callee->row, callee->col);
                fn->name = callee->name;
                fn->key = callee->key;
                fn->kids = {base};
                return member(fn, base, args, true, false);
            }
        }
        // Without a with-member, the scope lookup decides between a script or native routine, an
        // intrinsic and any other name, which exprName checks as a value.
        s = scope_->find(callee->key);
        if (!s) error(callee, "Unknown identifier '" + callee->name + "'");
        if (s->kind == SK::Routine) return routineCall(callee, s->routine, nullptr, args);
        if (s->kind == SK::Intrinsic) {
            Node* c = ctx_.arena.make(NK::Call, e->row, e->col);
            c->kids = {callee};
            return exprIntrinsic(c, s->intrinsic, args);
        }
        callee = exprName(callee, nullptr);
    }
    // A type name called with one argument is a cast; the cases below are tried in order and the
    // first that fits decides.
    if (callee->kind == NK::Name && callee->sym && callee->sym->kind == SK::TypeName) {
        // A cast: T(x)
        Type* to = callee->type;
        if (args.size() != 1) error(e, "Invalid typecast");
        Node* x = valueOf(expr(args[0]));
        Type* from = x->type;
        Node* c = ctx_.arena.make(NK::Call, e->row, e->col);
        c->callKind = CkCast;
        c->type = to;
        if (to->kind == TK::Class && from->kind == TK::Class) {
            c->kids = {callee, x};
            ast::Call{c}.setClassIndex(ctx_.classIndex(to->cls));
            // A cast between two class types is left to the run-time check, which receives the
            // target's class index.
            return c; // checked at run time
        }
        if (to->kind == TK::Class && from->kind == TK::Nil) return coerce(x, to);
        if (to->isOrdinal() && (from->isOrdinal())) {
            // A constant ordinal cast is folded: the value is wrapped to the target's ordinal
            // kind, and for Boolean any nonzero value becomes 1, so Boolean(5) folds to 1.
            if (x->kind == NK::ConstVal) {
                ConstValue v = x->sym->value();
                v.i = wrapTo(v.i, to->ord);
                if (to->kind == TK::Boolean) v.i = v.i != 0;
                v.type = to;
                return makeConst(e, v);
            }
            Node* k = convert(x, to, to->kind == TK::Boolean ? CV::ToBool : CV::OrdToOrd);
            return k;
        }
        if (to->isOrdinal() && from->kind == TK::Variant) return coerce(x, to);
        if (assignable(from, to, x)) return coerce(x, to);
        if (to->kind == TK::Float && from->kind == TK::Float) return coerce(x, to);
        error(e, "Invalid typecast");
    }
    // A name the checker already turned into a parameterless call is returned as it is; a callee
    // written as F() with empty parentheses is not, so its result is called below.
    if (!calleeCalled && callee->kind == NK::Call && callee->kids.size() == 1 && args.empty())
        return callee;
    // A call through a procedural value: a variable, a field, an element, a
    // property, a pointee or a function's result (checked nodes have a type).
    Node* pv =
        valueOf(callee->type || (callee->kind == NK::Name && callee->sym) ? callee : expr(callee));
    if (pv->type->kind == TK::Proc || pv->type->kind == TK::Method) {
        checkArgs(e, pv->type->sig, args, 0);
        Node* c = ctx_.arena.make(NK::Call, e->row, e->col);
        c->callKind = CkProcVar;
        c->kids = {pv};
        for (Node* a : args)
            c->kids.push_back(a);
        c->type = pv->type->sig->result ? pv->type->sig->result : T.tVoid;
        return c;
    }
    // With no arguments and a callee that is not a name, the value itself is the result, so a
    // parenthesised call of a non-procedural result is accepted as that value.
    if (!args.empty() || callee->kind == NK::Name)
        error(e, "Routine or procedural variable expected");
    return pv;
}

Node* Checker::exprIntrinsic(Node* c, int id, std::vector<Node*>& args) {
    c->callKind = CkIntrinsic;
    ast::Call{c}.setIntrinsic(id);
    Node* at = c;
    // Each intrinsic declares its allowed argument count as an inclusive range; nargs(0, 0) for
    // Break and Continue rejects any argument.
    auto nargs = [&](size_t lo, size_t hi) {
        if (args.size() < lo) error(at, "Not enough actual parameters");
        if (args.size() > hi) error(at, "Too many actual parameters");
    };
    auto val = [&](size_t i, Type* exp = nullptr) { return valueOf(expr(args[i], exp)); };
    // finish keeps the callee as kids[0], appends the checked arguments and sets the result type.
    auto finish = [&](Type* t) {
        c->kids.resize(1);
        for (Node* a : args)
            c->kids.push_back(a);
        c->type = t;
        return c;
    };
    switch (id) {
    case InLength: {
        nargs(1, 1);
        Node* x = val(0);
        Type* t = x->type;
        // The length of a static array is its element count, known at compile time, so it folds to
        // a constant.
        if (t->kind == TK::Array) {
            ConstValue v;
            v.type = T.tInteger;
            v.i = t->count();
            return makeConst(c, v);
        }
        if (x->kind == NK::ConstVal && (t->kind == TK::AStr || t->kind == TK::Char ||
                                        t->kind == TK::WStr || t->kind == TK::WChar)) {
            ConstValue v;
            v.type = T.tInteger;
            // A constant string folds to its character count, and a constant Char or WChar to 1.
            v.i = t->kind == TK::AStr   ? int64_t(x->sym->value().s.size())
                  : t->kind == TK::WStr ? int64_t(x->sym->value().ws.size())
                                        : 1;
            return makeConst(c, v);
        }
        // A non-constant character is coerced to a one-character string so the run-time length is
        // taken from a string.
        if (t->kind == TK::Char) x = coerce(x, T.tAStr);
        if (t->kind == TK::WChar) x = coerce(x, T.tWStr);
        if (!x->type->isString() && x->type->kind != TK::DynArray &&
            x->type->kind != TK::OpenArray && x->type->kind != TK::ArrayOfConst)
            error(x, "Incompatible types");
        args[0] = x;
        return finish(T.tInteger);
    }
    case InSetLength: {
        nargs(2, 2);
        Node* x = expr(args[0]);
        requireLValue(x, true);
        if (!x->type->isString() && x->type->kind != TK::DynArray) error(x, "Incompatible types");
        args[0] = x;
        // The new length is coerced to Int64 whatever integer type was written.
        args[1] = coerce(val(1), T.tInt64);
        return finish(T.tVoid);
    }
    case InHigh:
    case InLow: {
        nargs(1, 1);
        Node* x = expr(args[0]);
        Type* t = x->type;
        if (!t) error(x, "Type or expression expected");
        bool isTypeName = x->kind == NK::Name && x->sym && x->sym->kind == SK::TypeName;
        if (t->isOrdinal() || t->kind == TK::Array) {
            ConstValue v;
            // The result type is the array's index type, the base of an ordinal subrange other
            // than Integer, or the type itself; an array indexed by an Integer type yields Integer
            // and a U32 Integer yields Cardinal.
            v.type =
                t->kind == TK::Array ? t->index : (t->base && t->kind != TK::Integer ? t->base : t);
            if (t->kind == TK::Integer) v.type = t;
            v.i = id == InHigh ? t->hi : t->lo;
            if (t->kind == TK::Array && t->index->kind == TK::Integer) v.type = T.tInteger;
            if (t->kind == TK::Integer && t->ord == Ord::U32) v.type = T.tCardinal;
            return makeConst(c, v);
        }
        if (isTypeName) error(x, "Ordinal type required");
        if (t->isString() || t->kind == TK::DynArray || t->kind == TK::OpenArray ||
            t->kind == TK::ArrayOfConst) {
            // Low of a string is always 1 and of any dynamic or open array 0, so it folds; High
            // needs the run-time length.
            if (id == InLow) {
                ConstValue v;
                v.type = T.tInteger;
                v.i = t->isString() ? 1 : 0;
                return makeConst(c, v);
            }
            args[0] = x;
            return finish(T.tInteger);
        }
        error(x, "Incompatible types");
    }
    case InInc:
    case InDec: {
        nargs(1, 2);
        Node* x = expr(args[0]);
        requireLValue(x, true);
        if (!x->type->isOrdinal()) error(x, "Ordinal type required");
        args[0] = x;
        // The optional step is coerced to Int64; without it only the variable is passed.
        if (args.size() == 2) args[1] = coerce(val(1), T.tInt64);
        return finish(T.tVoid);
    }
    case InOrd: {
        nargs(1, 1);
        Node* x = val(0);
        if (!x->type->isOrdinal()) error(x, "Ordinal type required");
        // Int64 ordinals give Int64, U32 integers give Cardinal and every other ordinal gives
        // Integer, so Ord of an enum value is an Integer.
        Type* rt = x->type->isInt64()
                       ? T.tInt64
                       : (x->type->kind == TK::Integer && x->type->ord == Ord::U32 ? T.tCardinal
                                                                                   : T.tInteger);
        if (x->kind == NK::ConstVal) {
            ConstValue v = x->sym->value();
            v.type = rt;
            return makeConst(c, v);
        }
        // CV::None marks the change of type without changing the value.
        Node* k = convert(x, rt, CV::None);
        return k;
    }
    case InChr: {
        nargs(1, 1);
        Node* x = val(0);
        if (!isIntT(x->type))
            error(x, "Incompatible types: 'Integer' and '" + typeName(x->type) + "'");
        if (x->kind == NK::ConstVal) {
            ConstValue v = x->sym->value();
            v.type = T.tChar;
            // Only the low 8 bits of a constant are kept, so Chr(321) folds to the Char with
            // ordinal 65.
            v.i = uint8_t(v.i);
            return makeConst(c, v);
        }
        return convert(x, T.tChar, CV::OrdToOrd);
    }
    case InSucc:
    case InPred: {
        nargs(1, 1);
        Node* x = val(0);
        if (!x->type->isOrdinal()) error(x, "Ordinal type required");
        // A constant argument is folded to its value plus or minus one, keeping its type.
        if (x->kind == NK::ConstVal) {
            ConstValue v = x->sym->value();
            v.i += id == InSucc ? 1 : -1;
            return makeConst(c, v);
        }
        args[0] = x;
        return finish(x->type);
    }
    case InOdd: {
        nargs(1, 1);
        Node* x = val(0);
        if (!isIntT(x->type)) error(x, "Ordinal type required");
        // The integer is widened to Int64 so one run-time test serves every integer width.
        args[0] = coerce(x, T.tInt64);
        return finish(T.tBoolean);
    }
    case InAssigned: {
        nargs(1, 1);
        Node* x = val(0);
        TK k = x->type->kind;
        // Assigned accepts only kinds that hold references or pointers.
        if (k != TK::Class && k != TK::Proc && k != TK::Method && k != TK::DynArray &&
            k != TK::Interface && k != TK::ClassRef && k != TK::Pointer && k != TK::PChar)
            error(x, "Incompatible types");
        args[0] = x;
        return finish(T.tBoolean);
    }
    case InAbs:
    case InSqr: {
        nargs(1, 1);
        Node* x = val(0);
        if (isIntT(x->type)) {
            // Int64 and U32 arguments widen to Int64 so a large Cardinal keeps its sign-free
            // value; other integers work as Integer.
            Type* rt = x->type->isInt64() || x->type->ord == Ord::U32 ? T.tInt64 : T.tInteger;
            args[0] = coerce(x, rt);
            return finish(rt);
        }
        if (x->type->kind == TK::Float) {
            args[0] = coerce(x, T.tDouble);
            return finish(T.tDouble);
        }
        if (x->type->kind == TK::Variant) {
            args[0] = coerce(x, T.tDouble, nullptr);
            return finish(T.tDouble);
        }
        error(x, "Incompatible types");
    }
    case InRound:
    case InTrunc: {
        nargs(1, 1);
        Node* x = val(0);
        if (x->type->kind != TK::Float && !isIntT(x->type) && x->type->kind != TK::Variant)
            error(x, "Incompatible types");
        // Integers and Variants are coerced to Double too, and the result is always Int64.
        args[0] = coerce(x, T.tDouble);
        return finish(T.tInt64);
    }
    case InInclude:
    case InExclude: {
        nargs(2, 2);
        Node* s = expr(args[0]);
        requireLValue(s, true);
        if (s->type->kind != TK::Set) error(s, "Incompatible types");
        args[0] = s;
        // The element is checked with the set's base as the expected type, so set elements can be
        // written as bare enum names.
        Node* v = val(1, s->type->base);
        if (!v->type->isOrdinal()) error(v, "Ordinal type required");
        args[1] = v;
        return finish(T.tVoid);
    }
    case InExit: {
        nargs(0, 1);
        if (args.size() == 1) {
            // Exit with a value is allowed only in a function; the result variable is marked used
            // so it gets no unused hint.
            if (!routine_->result) error(args[0], "Too many actual parameters");
            used_.insert(routine_->result);
            args[0] = coerce(val(0, routine_->result->type), routine_->result->type);
        }
        return finish(T.tVoid);
    }
    case InBreak:
    case InContinue:
        nargs(0, 0);
        // loopDepth_ is zero outside every loop body, so Break and Continue there are rejected.
        if (loopDepth_ == 0) error(at, "BREAK or CONTINUE outside of loop");
        return finish(T.tVoid);
    case InCopy: {
        nargs(2, 3);
        Node* s = val(0);
        // Char, WChar and PChar sources are turned into strings first; the result has the source's
        // resulting type.
        if (s->type->kind == TK::Char) s = coerce(s, T.tAStr);
        if (s->type->kind == TK::WChar) s = coerce(s, T.tWStr);
        if (s->type->kind == TK::PChar) s = coerce(s, T.tAStr);
        if (s->type->kind != TK::AStr && s->type->kind != TK::WStr && s->type->kind != TK::DynArray)
            error(s, "Incompatible types");
        args[0] = s;
        args[1] = coerce(val(1), T.tInt64);
        if (args.size() == 3)
            args[2] = coerce(val(2), T.tInt64);
        else {
            ConstValue v;
            v.type = T.tInt64;
            // Without a count, INT32_MAX is passed as the count.
            v.i = INT32_MAX;
            args.push_back(makeConst(c, v));
        }
        return finish(s->type);
    }
    case InPos: {
        nargs(2, 2);
        Node* sub = val(0);
        Node* s = val(1);
        // If either argument is wide, both are coerced to WideString; otherwise both are coerced
        // to AnsiString.
        bool wide = isWideLike(sub->type) || isWideLike(s->type);
        Type* st = wide ? T.tWStr : T.tAStr;
        args[0] = coerce(sub, st);
        args[1] = coerce(s, st);
        return finish(T.tInteger);
    }
    case InDelete: {
        nargs(3, 3);
        Node* s = expr(args[0]);
        requireLValue(s, true);
        if (s->type->kind != TK::AStr && s->type->kind != TK::WStr && s->type->kind != TK::DynArray)
            error(s, "Incompatible types");
        args[0] = s;
        args[1] = coerce(val(1), T.tInt64);
        args[2] = coerce(val(2), T.tInt64);
        return finish(T.tVoid);
    }
    case InInsert: {
        nargs(3, 3);
        // Insert's destination is the second argument; the inserted value is coerced to the
        // destination's string type.
        Node* d = expr(args[1]);
        requireLValue(d, true);
        if (d->type->kind != TK::AStr && d->type->kind != TK::WStr) error(d, "Incompatible types");
        args[0] = coerce(val(0), d->type);
        args[1] = d;
        args[2] = coerce(val(2), T.tInt64);
        return finish(T.tVoid);
    }
    case InSupports: {
        // Supports(Intf, IOther[, var Out]): whether the object answers IOther.
        nargs(2, 3);
        Node* x = val(0);
        if (x->type->kind != TK::Interface) error(x, "Interface type required");
        Node* tn = expr(args[1]);
        if (tn->kind != NK::Name || !tn->sym || tn->sym->kind != SK::TypeName ||
            tn->type->kind != TK::Interface)
            error(tn, "Interface type expected");
        args[0] = x;
        args[1] = tn;
        if (args.size() == 3) {
            Node* o = expr(args[2]);
            requireLValue(o, true);
            // The optional out argument must be an interface that the queried interface inherits
            // from, as inheritsFrom reports it.
            if (o->type->kind != TK::Interface || !tn->type->cls->inheritsFrom(o->type->cls))
                error(o, "Types of actual and formal var parameters must be identical");
            markAddress(o);
            args[2] = o;
        }
        return finish(T.tBoolean);
    }
    case InSizeOf: {
        nargs(1, 1);
        Node* x = expr(args[0]);
        if (!x->type) error(x, "Type or expression expected");
        ConstValue v;
        v.type = T.tInteger;
        v.i = x->type->kind == TK::Boolean ? x->type->size : x->type->size;
        // Strings, dynamic arrays and class references all report 4 in place of their type's size.
        if (x->type->isString() || x->type->kind == TK::DynArray || x->type->kind == TK::Class)
            v.i = 4;
        return makeConst(c, v);
    }
    default:
        error(at, "Unknown intrinsic");
    }
}

} // namespace pascal
