// Expressions of the checker: name resolution, typing, implicit
// conversions, constant folding, calls, members and intrinsics.
#include "platform/pascal/checker.h"

#include "platform/pascal/currency.h"

#include "platform/rtl/codepage.h"

#include <cmath>
#include <cstring>

namespace pascal {

namespace {

bool isIntT(const Type* t) {
    return t->kind == TK::Integer;
}
bool isStrLike(const Type* t) {
    return t->kind == TK::AStr || t->kind == TK::WStr || t->kind == TK::PChar ||
           t->kind == TK::Char || t->kind == TK::WChar;
}
bool isWideLike(const Type* t) {
    return t->kind == TK::WStr || t->kind == TK::WChar;
}
bool isCurr(const Type* t) {
    return t->kind == TK::Float && t->fk == FK::Currency;
}

// Whether every value of the ordinal type `from` is held unchanged by `to`.
bool ordFits(const Type* from, const Type* to) {
    auto lo = [](Ord o) -> int64_t {
        switch (o) {
        case Ord::S8:
            return -128;
        case Ord::S16:
            return -32768;
        case Ord::S32:
            return INT32_MIN;
        case Ord::S64:
            return INT64_MIN;
        default:
            return 0;
        }
    };
    auto hi = [](Ord o) -> int64_t {
        switch (o) {
        case Ord::S8:
            return 127;
        case Ord::U8:
            return 255;
        case Ord::S16:
            return 32767;
        case Ord::U16:
            return 65535;
        case Ord::S32:
            return INT32_MAX;
        case Ord::U32:
            return UINT32_MAX;
        case Ord::S64:
            return INT64_MAX;
        }
        return 0;
    };
    return lo(from->ord) >= lo(to->ord) && hi(from->ord) <= hi(to->ord);
}

} // namespace

Node* Checker::makeConst(Node* at, const ConstValue& v) {
    Node* n = ctx_.arena.make(NK::ConstVal, at->row, at->col);
    Symbol* s = ctx_.newSymbol(SK::Const, "");
    s->value = v;
    s->type = v.type;
    n->sym = s;
    n->type = v.type;
    return n;
}

bool Checker::constValue(Node* e, ConstValue& out) {
    if (e->kind == NK::ConstVal) {
        out = e->sym->value;
        return true;
    }
    if (e->kind == NK::NilLit) {
        out = ConstValue{};
        out.type = T.tNil;
        return true;
    }
    return false;
}

Node* Checker::convert(Node* e, Type* to, CV kind) {
    if (e->kind == NK::ConstVal) {
        ConstValue v = e->sym->value;
        bool folded = true;
        switch (kind) {
        case CV::IntToFloat:
            v.d = double(v.i);
            break;
        case CV::Narrow:
        case CV::OrdToOrd:
            v.i = wrapTo(v.i, to->ord);
            break;
        case CV::ToSingle:
            v.d = double(float(v.d));
            v.s.clear(); // no longer the literal's value
            break;
        case CV::CharToStr:
            v.s = std::string(1, char(v.i));
            break;
        case CV::CharToWChar:
            v.i = rtl::ansiToWideChar((unsigned char)v.i);
            break;
        case CV::WCharToChar:
            v.i = (unsigned char)rtl::wideToAnsiChar(char16_t(v.i));
            break;
        case CV::CharToWStr:
            v.ws = std::u16string(1, rtl::ansiToWideChar((unsigned char)v.i));
            break;
        case CV::WCharToWStr:
            v.ws = std::u16string(1, char16_t(v.i));
            break;
        case CV::StrToWStr:
            v.ws = rtl::ansiToWide(v.s);
            break;
        case CV::WStrToStr:
            v.s = rtl::wideToAnsi(v.ws);
            break;
        case CV::StrToPChar:
        case CV::PCharToStr:
            break;
        case CV::IntToCurr:
            if (!currFromInt(v.i, v.i)) error(e, "Overflow in conversion or arithmetic operation");
            break;
        case CV::FloatToCurr: {
            // A literal converts from its spelling, exact to four decimals.
            int64_t c = 0;
            bool ok = !v.s.empty() ? currFromLiteral(v.s, c) : currFromDouble(v.d, c);
            if (!ok) error(e, "Overflow in conversion or arithmetic operation");
            v.i = c;
            v.s.clear();
            break;
        }
        case CV::CurrToFloat:
            v.d = currToDouble(v.i);
            break;
        default:
            folded = false;
        }
        if (folded) {
            v.type = to;
            return makeConst(e, v);
        }
    }
    Node* c = ctx_.arena.make(NK::Convert, e->row, e->col);
    c->kids.push_back(e);
    c->type = to;
    c->conv = kind;
    return c;
}

bool Checker::assignable(Type* from, Type* to, Node* e) {
    (void)e;
    if (sameType(from, to)) return true;
    switch (to->kind) {
    case TK::Integer:
        return from->kind == TK::Integer || from->kind == TK::Variant;
    case TK::Boolean:
        return from->kind == TK::Boolean || from->kind == TK::Variant;
    case TK::Enum:
        return (from->kind == TK::Enum && (from == to || from->base == to || to->base == from ||
                                           (from->base && from->base == to->base))) ||
               from->kind == TK::Variant;
    case TK::Char:
        return from->kind == TK::Char || from->kind == TK::WChar || from->kind == TK::Variant;
    case TK::WChar:
        return from->kind == TK::Char || from->kind == TK::WChar || from->kind == TK::Variant;
    case TK::Float:
        return from->kind == TK::Integer || from->kind == TK::Float || from->kind == TK::Variant;
    case TK::AStr:
    case TK::WStr:
    case TK::PChar:
        return isStrLike(from) || from->kind == TK::Variant ||
               (to->kind == TK::PChar && from->kind == TK::Nil);
    case TK::Variant:
        return from->isOrdinal() || from->kind == TK::Float || isStrLike(from) ||
               from->kind == TK::Variant ||
               (from->kind == TK::DynArray && from->base->kind == TK::Variant);
    case TK::Class:
        return from->kind == TK::Nil ||
               (from->kind == TK::Class && from->cls->inheritsFrom(to->cls));
    case TK::ClassRef:
        return from->kind == TK::Nil ||
               (from->kind == TK::ClassRef && from->cls->inheritsFrom(to->cls));
    case TK::Interface:
        return from->kind == TK::Nil ||
               (from->kind == TK::Interface && from->cls->inheritsFrom(to->cls));
    case TK::Pointer: // Pointer to and from typed pointers (the pointee is checked at run time)
        return from->kind == TK::Nil ||
               (from->kind == TK::Pointer &&
                (!from->base || !to->base || sameType(from->base, to->base)));
    case TK::Proc:
    case TK::Method:
        return from->kind == TK::Nil;
    case TK::DynArray:
        return from->kind == TK::Nil ||
               (from->kind == TK::DynArray && sameType(from->base, to->base)) ||
               (from->kind == TK::Variant && to->base->kind == TK::Variant);
    case TK::OpenArray:
        return (from->kind == TK::DynArray || from->kind == TK::OpenArray ||
                from->kind == TK::Array) &&
               sameType(from->base, to->base);
    case TK::Set:
        return from->kind == TK::Set &&
               (!from->base || !to->base || sameType(from->base, to->base) ||
                (from->base->kind == to->base->kind &&
                 (from->base->kind != TK::Enum || from->base->enumNames == to->base->enumNames)));
    default:
        return false;
    }
}

Node* Checker::coerce(Node* e, Type* to, const char* what) {
    (void)what;
    if (e->kind == NK::Name && e->sym && e->sym->kind == SK::TypeName) e = valueOf(e);
    Type* from = e->type;
    if (!to || !from) return e;
    if (from->kind == TK::Void) error(e, "Expression expected, but procedure found");
    if (to->kind == TK::Integer && from->kind == TK::Integer) {
        if (ordFits(from, to)) return e;
        return convert(e, to, CV::Narrow);
    }
    if (to->isOrdinal() && from->isOrdinal() && from->kind == to->kind && to->kind != TK::Integer) {
        if (to->kind == TK::Boolean || ordFits(from, to)) return e;
        return convert(e, to, CV::OrdToOrd);
    }
    if (to == from) return e;
    if (!assignable(from, to, e)) {
        error(e, "Incompatible types: '" + typeName(to) + "' and '" + typeName(from) + "'");
    }
    if (from->kind == TK::Variant && to->kind != TK::Variant)
        return convert(e, to, CV::FromVariant);
    switch (to->kind) {
    case TK::Float:
        if (isCurr(to)) {
            if (from->kind == TK::Integer) return convert(e, to, CV::IntToCurr);
            if (!isCurr(from)) return convert(e, to, CV::FloatToCurr);
            return e;
        }
        if (isCurr(from)) {
            e = convert(e, T.tDouble, CV::CurrToFloat);
            if (to->fk == FK::Single) return convert(e, to, CV::ToSingle);
            e->type = to;
            return e;
        }
        if (from->kind == TK::Integer) {
            e = convert(e, T.tDouble, CV::IntToFloat);
            if (to->fk == FK::Single)
                e = convert(e, to, CV::ToSingle);
            else
                e->type = to;
            return e;
        }
        if (to->fk == FK::Single && from->fk != FK::Single) return convert(e, to, CV::ToSingle);
        return e;
    case TK::Char:
        if (from->kind == TK::WChar) return convert(e, to, CV::WCharToChar);
        return e;
    case TK::WChar:
        if (from->kind == TK::Char) return convert(e, to, CV::CharToWChar);
        return e;
    case TK::AStr:
    case TK::PChar:
        if (from->kind == TK::Char) return convert(e, to, CV::CharToStr);
        if (from->kind == TK::WChar)
            return convert(convert(e, T.tWStr, CV::WCharToWStr), to, CV::WStrToStr);
        if (from->kind == TK::WStr) return convert(e, to, CV::WStrToStr);
        if (from->kind == TK::Nil) return convert(e, to, CV::StrToPChar);
        if (from->kind != to->kind) {
            e = convert(e, to, to->kind == TK::PChar ? CV::StrToPChar : CV::PCharToStr);
        }
        return e;
    case TK::WStr:
        if (from->kind == TK::Char) return convert(e, to, CV::CharToWStr);
        if (from->kind == TK::WChar) return convert(e, to, CV::WCharToWStr);
        if (from->kind == TK::AStr || from->kind == TK::PChar) return convert(e, to, CV::StrToWStr);
        return e;
    case TK::Variant:
        if (from->kind != TK::Variant) return convert(e, to, CV::ToVariant);
        return e;
    case TK::OpenArray:
        if (from->kind == TK::Array) return convert(e, to, CV::ToArrayOfConst);
        return e;
    case TK::Set:
        if (e->kind == NK::SetCons || e->kind == NK::ConstVal) e->type = to;
        return e;
    default:
        if (from->kind == TK::Nil) {
            Node* c = convert(e, to, CV::None);
            return c;
        }
        return e;
    }
}

Type* Checker::arithResult(Type* a, Type* b) {
    if (a->isInt64() || b->isInt64()) return T.tInt64;
    bool ua = a->ord == Ord::U32, ub = b->ord == Ord::U32;
    if (ua || ub) return T.tInt64;
    return T.tInteger;
}

void Checker::requireLValue(Node* e, bool forVar) {
    switch (e->kind) {
    case NK::Name:
        if (!e->sym || e->sym->kind != SK::Var)
            error(e, forVar ? "Variable required" : "Left side cannot be assigned to");
        if (e->sym->readOnly && !forVar) error(e, "Left side cannot be assigned to");
        if (e->sym->readOnly && forVar)
            error(e, "Constant object cannot be passed as var parameter");
        return;
    case NK::Field:
        requireLValue(e->kids[0], forVar);
        return;
    case NK::Index:
        if (e->kids[0]->type->kind == TK::Variant) {
            // Elements of variant arrays are written in place, never passed by reference.
            if (forVar) error(e, "Variable required");
            requireLValue(e->kids[0], false);
            return;
        }
        if (e->kids[0]->type->kind == TK::DynArray || e->kids[0]->type->kind == TK::OpenArray) {
            if (e->kids[0]->type->kind == TK::OpenArray) requireLValue(e->kids[0], forVar);
            return; // elements of a dynamic array are always assignable
        }
        requireLValue(e->kids[0], forVar);
        return;
    case NK::Deref:
        return;
    default:
        error(e, forVar ? "Variable required" : "Left side cannot be assigned to");
    }
}

void Checker::markAddress(Node* e) {
    switch (e->kind) {
    case NK::Name:
        if (e->sym && e->sym->kind == SK::Var && !e->sym->global && !e->sym->byRef)
            e->sym->addressTaken = true;
        return;
    case NK::Field:
        markAddress(e->kids[0]);
        return;
    case NK::Index:
        if (e->kids[0]->type->kind == TK::Array || e->kids[0]->type->isString())
            markAddress(e->kids[0]);
        return;
    default:
        return;
    }
}

Node* Checker::valueOf(Node* e) {
    if (e->kind == NK::Name && e->sym && e->sym->kind == SK::TypeName) {
        if (e->type->kind == TK::Class) {
            // A class name used as a value is its class reference.
            ConstValue v;
            v.type = e->type->cls->refType;
            v.i = ctx_.classIndex(e->type->cls) + 1;
            return makeConst(e, v);
        }
        error(e, "Expression expected, but type '" + e->name + "' found");
    }
    if (e->kind == NK::Name && e->sym && e->sym->kind == SK::Unit) error(e, "Expression expected");
    if (!e->type) error(e, "Expression expected");
    return e;
}

Node* Checker::expr(Node* e, Type* expected) {
    bool top = propWrite_;
    propWrite_ = false;
    Node* r = nullptr;
    switch (e->kind) {
    case NK::IntLit: {
        ConstValue v;
        v.i = int64_t(e->ival);
        v.type = e->ival <= uint64_t(INT32_MAX) ? T.tInteger : T.tInt64;
        if (e->ival > uint64_t(INT64_MAX)) v.type = T.tInt64;
        r = makeConst(e, v);
        break;
    }
    case NK::FloatLit: {
        ConstValue v;
        v.d = e->fval;
        v.type = T.tExtended;
        if (e->srcEnd > e->srcBegin && e->srcEnd <= mod_->source.size())
            v.s = mod_->source.substr(e->srcBegin, e->srcEnd - e->srcBegin);
        r = makeConst(e, v);
        break;
    }
    case NK::StrLit: {
        ConstValue v;
        if (e->flag) {
            v.ws = Lexer::decodeWide(
                std::string_view(mod_->source).substr(e->srcBegin, e->srcEnd - e->srcBegin),
                rtl::ansiToWideChar);
            if (v.ws.size() == 1) {
                v.i = v.ws[0];
                v.type = T.tWChar;
            } else {
                v.type = T.tWStr;
            }
        } else if (e->text.size() == 1) {
            v.i = (unsigned char)e->text[0];
            v.type = T.tChar;
        } else {
            v.s = e->text;
            v.type = T.tAStr;
        }
        r = makeConst(e, v);
        break;
    }
    case NK::NilLit:
        e->type = T.tNil;
        r = e;
        break;
    case NK::Name:
        propWrite_ = top;
        r = exprName(e, expected);
        break;
    case NK::Field:
        propWrite_ = top;
        r = exprField(e);
        break;
    case NK::Index:
        propWrite_ = top;
        r = exprIndex(e);
        break;
    case NK::Call: {
        std::vector<Node*> args(e->kids.begin() + 1, e->kids.end());
        r = exprCall(e, e->kids[0], args, expected);
        break;
    }
    case NK::Unary:
        r = exprUnary(e);
        break;
    case NK::Binary:
        r = exprBinary(e);
        break;
    case NK::SetCons:
        r = exprSet(e, expected);
        break;
    case NK::Is:
    case NK::As: {
        Node* obj = valueOf(expr(e->kids[0]));
        Node* tn = expr(e->kids[1]);
        if (e->kind == NK::As && obj->type->kind == TK::Interface) {
            // X as IOther: asks the object (QueryInterface); an ancestor needs no asking.
            if (tn->kind != NK::Name || !tn->sym || tn->sym->kind != SK::TypeName ||
                tn->type->kind != TK::Interface)
                error(tn, "Interface type expected");
            e->kids = {obj};
            e->extra = obj->type->cls->inheritsFrom(tn->type->cls) ? -1 : -2;
            e->type = tn->type;
            r = e;
            break;
        }
        if (obj->type->kind != TK::Class) error(obj, "Class type required");
        if (tn->kind != NK::Name || !tn->sym || tn->sym->kind != SK::TypeName ||
            tn->type->kind != TK::Class)
            error(tn, "Class type expected");
        e->kids = {obj};
        e->extra = ctx_.classIndex(tn->type->cls);
        e->type = e->kind == NK::Is ? T.tBoolean : tn->type;
        r = e;
        break;
    }
    case NK::AddrOf: {
        Node* k = e->kids[0];
        if (k->kind == NK::Name) {
            Symbol* s = scope_->find(k->key);
            if (s && s->kind == SK::Routine) {
                if (s->routine->kind != Routine::Script)
                    error(k, "Cannot take the address of a native routine");
                e->routine = s->routine;
                Type* pt = T.make(TK::Proc);
                pt->sig = s->routine->sig;
                pt->size = pt->align = 8;
                // A routine of another signature keeps its own type, so the
                // assignment reports the mismatch.
                e->type = expected &&
                                  (expected->kind == TK::Proc || expected->kind == TK::Method) &&
                                  sameSignature(expected->sig, s->routine->sig)
                              ? expected
                              : pt;
                if (s->routine->level > 1) error(k, "Cannot take the address of a nested routine");
                r = e;
                break;
            }
        }
        // @E of a procedural value is the value itself (@E = @Handler); @X
        // of any other variable is a typed pointer.
        r = addressOf(e);
        break;
    }
    case NK::Deref: {
        Node* p = valueOf(expr(e->kids[0]));
        if (p->type->kind != TK::Pointer || !p->type->base) error(e, "Pointer type required");
        e->kids[0] = p;
        e->type = p->type->base;
        r = e;
        break;
    }
    case NK::ConstVal:
    case NK::Convert:
        r = e;
        break;
    default:
        error(e, "Expression expected");
    }
    return r;
}

// @X of a variable: a typed pointer. Only global variables (their fields and
// static-array elements) and what a pointer points to can be pointed at, so a
// pointer never outlives what it points to; the VM checks every pointer it
// follows against the global data and the pointee's type.
Node* Checker::addressOf(Node* e) {
    Node* x = valueOf(expr(e->kids[0]));
    if (x->type && (x->type->kind == TK::Proc || x->type->kind == TK::Method)) return x;
    Node* root = x;
    while (root->kind == NK::Field || (root->kind == NK::Index && root->kids[0]->type &&
                                       root->kids[0]->type->kind == TK::Array))
        root = root->kids[0];
    bool ok = root->kind == NK::Deref ||
              (root->kind == NK::Name && root->sym && root->sym->kind == SK::Var &&
               root->sym->global && !root->sym->byRef && !root->sym->readOnly);
    if (!ok) {
        if (root->kind == NK::Name && root->sym && root->sym->kind == SK::Var && !root->sym->global)
            error(e, "Only global variables can be pointed at");
        error(e, "Variable required");
    }
    e->kids[0] = x;
    e->type = T.pointerTo(x->type);
    e->extra = 1; // a data pointer (not a routine)
    return e;
}

Node* Checker::exprName(Node* e, Type* expected) {
    bool top = propWrite_;
    propWrite_ = false;
    if (e->sym && e->sym->kind == SK::Var) { // already resolved (with temporaries)
        e->type = e->sym->type;
        return e;
    }
    // Members of the records and objects of enclosing with statements come first.
    for (size_t i = withs_.size(); i-- > 0;) {
        WithEntry& w = withs_[i];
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
                    fn->extra = f.offset;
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
    Symbol* s = scope_->find(e->key);
    if (!s) error(e, "Unknown identifier '" + e->name + "'");
    switch (s->kind) {
    case SK::Var:
        if (!s->type) error(e, "Untyped parameter '" + e->name + "' cannot be used here");
        used_.insert(s);
        e->sym = s;
        e->type = s->type;
        if (s->owner && s->owner != routine_)
            s->addressTaken = true; // reached from a nested routine
        return e;
    case SK::Const:
        return makeConst(e, s->value);
    case SK::TypeName:
        e->sym = s;
        e->type = s->type;
        return e;
    case SK::Unit:
        e->sym = s;
        e->type = nullptr;
        return e;
    case SK::Routine: {
        if (expected && (expected->kind == TK::Proc || expected->kind == TK::Method) &&
            s->routine->kind == Routine::Script && !(s->routine->sig->result && stmtContext_)) {
            if (!s->routine->sig->result || expected->sig->result) {
                Node* a = ctx_.arena.make(NK::AddrOf, e->row, e->col);
                Node* k = ctx_.arena.make(NK::Name, e->row, e->col);
                k->name = e->name;
                k->key = e->key;
                a->kids = {k};
                return expr(a, expected);
            }
        }
        std::vector<Node*> none;
        return exprCall(e, e, none, expected);
    }
    case SK::Intrinsic: {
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
    Node* base = e->kids[0]->type ? e->kids[0] : expr(e->kids[0]); // checked once
    if (base->kind == NK::Name && base->sym && base->sym->kind == SK::Unit) {
        Module* m = nullptr;
        for (auto& mm : ctx_.modules)
            if (mm->unitSym == base->sym) m = mm.get();
        Symbol* s = m ? m->scope->findLocal(e->key) : nullptr;
        if (!s) error(e, "Unknown identifier '" + e->name + "'");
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
    if (base->kind == NK::Name && base->sym && base->sym->kind == SK::TypeName) {
        if (bt->kind != TK::Class) error(e, "Record or object type required");
        std::vector<Node*> none;
        return member(e, base, none, false, top);
    }
    if (!bt) error(base, "Expression expected");
    if (bt->kind == TK::Pointer && bt->base && bt->base->kind == TK::Record) {
        // P.Field for P^.Field
        Node* d = ctx_.arena.make(NK::Deref, base->row, base->col);
        d->kids = {base};
        d->type = bt->base;
        base = d;
        bt = d->type;
    }
    if (bt->kind == TK::Record) {
        for (const Field& f : bt->fields)
            if (f.key == e->key) {
                e->kids[0] = base;
                e->extra = f.offset;
                e->type = f.type;
                return e;
            }
        error(e, "Unknown identifier '" + e->name + "'");
    }
    if (bt->kind == TK::Class || bt->kind == TK::ClassRef || bt->kind == TK::Interface) {
        e->kids[0] = base;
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
        c->extra = int(ctx_.program->imports.size());
        ctx_.program->imports.push_back(imp);
        c->kids = {e, base};
        for (Node* a : args)
            c->kids.push_back(a);
        c->type = m->sig->result ? m->sig->result : T.tVoid;
        return c;
    }
    bool isType = base->kind == NK::Name && base->sym && base->sym->kind == SK::TypeName;
    const ClassInfo* owner = nullptr;
    if (const MethodInfo* m = cls->findMethod(e->key, &owner)) {
        if (m->isConstructor) {
            Node* classRef = nullptr;
            if (isType || bt->kind == TK::ClassRef) {
                classRef = isType ? valueOf(base) : base;
            } else {
                error(e, "Constructors are called on a class");
            }
            return methodCall(e, nullptr, owner, m, args, true, classRef);
        }
        if (isType || bt->kind == TK::ClassRef)
            error(e, "Method '" + e->name + "' needs an object");
        return methodCall(e, base, owner, m, args, false, nullptr);
    }
    if (const PropertyInfo* p = cls->findProperty(e->key, &owner)) {
        if (isType || bt->kind == TK::ClassRef)
            error(e, "Property '" + e->name + "' needs an object");
        if (called) error(e, "Property '" + e->name + "' is not a method");
        if (forWrite && p->indexTypes.size() == args.size()) {
            if (p->access == PropAccess::ReadOnly) error(e, "Cannot write a read-only property");
            Node* c = ctx_.arena.make(NK::Call, e->row, e->col);
            c->callKind = CkPropSet;
            c->extra = ctx_.importMember(ImportKind::PropWrite, owner, p->key, nullptr);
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
    if (idx.size() != p->indexTypes.size())
        error(at, idx.size() < p->indexTypes.size() ? "Not enough actual parameters"
                                                    : "Too many actual parameters");
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = coerce(valueOf(expr(idx[i], p->indexTypes[i])), p->indexTypes[i]);
}

Node* Checker::propertyRead(Node* at, Node* self, const ClassInfo* owner, const PropertyInfo* p,
                            std::vector<Node*>& idx) {
    if (p->access == PropAccess::WriteOnly) error(at, "Cannot read a write-only property");
    checkIndexes(at, p, idx);
    Node* c = ctx_.arena.make(NK::Call, at->row, at->col);
    c->callKind = CkPropGet;
    c->extra = ctx_.importMember(ImportKind::PropRead, owner, p->key, nullptr);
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
    c->extra = ctx_.importMember(isCtor ? ImportKind::Constructor : ImportKind::Method, owner,
                                 m->key, m->sig);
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
    c->routine = nullptr;
    return c;
}

Node* Checker::exprIndex(Node* e) {
    bool top = propWrite_;
    propWrite_ = false;
    std::vector<Node*> idx(e->kids.begin() + 1, e->kids.end());
    Node* b = e->kids[0];
    // Indexed property of a with object: with L do Strings[0]
    if (b->kind == NK::Name && !b->sym) {
        for (size_t i = withs_.size(); i-- > 0;) {
            WithEntry& w = withs_[i];
            if (w.type->kind == TK::Record) {
                bool isField = false;
                for (const Field& f : w.type->fields)
                    isField = isField || f.key == b->key;
                if (isField) break;
                continue;
            }
            const PropertyInfo* p =
                w.type->cls ? w.type->cls->findProperty(b->key, nullptr) : nullptr;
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
            if (w.type->cls && w.type->cls->findMethod(b->key, nullptr)) break;
        }
    }
    // Indexed property: obj.Prop[i, j]
    if (b->kind == NK::Field) {
        Node* base = expr(b->kids[0]);
        if (base->type && (base->type->kind == TK::Class) &&
            !(base->kind == NK::Name && base->sym && base->sym->kind == SK::TypeName)) {
            const ClassInfo* owner = nullptr;
            const PropertyInfo* p = base->type->cls->findProperty(b->key, &owner);
            if (p && !p->indexTypes.empty()) return member(b, base, idx, false, top);
        }
        b->kids[0] = base;
        // fall through to the general path with the checked base
        propWrite_ = false;
    }
    Node* base = valueOf(b->kind == NK::Field && b->kids[0]->type ? exprField(b) : expr(b));
    Type* bt = base->type;
    if (bt->kind == TK::Class) {
        const ClassInfo* owner = nullptr;
        const PropertyInfo* p = bt->cls->findDefault(&owner);
        if (!p) error(e, "Class does not have a default property");
        Node* fn = ctx_.arena.make(NK::Field, e->row, e->col);
        fn->name = p->name;
        fn->key = p->key;
        return member(fn, base, idx, false, top);
    }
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
            if (!isIntT(ix->type))
                error(ix, "Incompatible types: 'Integer' and '" + typeName(ix->type) + "'");
            ix = coerce(ix, T.tInt64);
            n->type = t->kind == TK::ArrayOfConst ? T.tVariant : t->base;
        } else if (t->kind == TK::AStr || t->kind == TK::PChar) {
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
    return base;
}

Node* Checker::exprUnary(Node* e) {
    Node* x = valueOf(expr(e->kids[0]));
    Type* t = x->type;
    ConstValue cv;
    bool isC = constValue(x, cv) && x->kind == NK::ConstVal;
    switch (e->op) {
    case Tok::KwNot:
        if (t->kind == TK::Boolean) {
            if (isC) {
                cv.i = !cv.i;
                return makeConst(e, cv);
            }
            e->type = T.tBoolean;
        } else if (isIntT(t)) {
            Type* rt = t->isInt64() ? T.tInt64 : (t->ord == Ord::U32 ? T.tCardinal : T.tInteger);
            if (t->ord == Ord::U8 || t->ord == Ord::U16)
                rt = t; // not on Byte stays a Byte (Delphi)
            if (isC) {
                cv.i = wrapTo(~cv.i, rt->ord);
                cv.type = rt;
                return makeConst(e, cv);
            }
            e->type = rt;
        } else if (t->kind == TK::Variant) {
            e->type = T.tVariant;
        } else {
            error(e, "Operator not applicable to this operand type");
        }
        break;
    case Tok::Minus:
    case Tok::Plus:
        if (isIntT(t)) {
            Type* rt = t->isInt64() || t->ord == Ord::U32 ? T.tInt64 : T.tInteger;
            x = coerce(x, rt);
            if (isC) {
                // Negated as unsigned: -(-9223372036854775808) wraps to itself.
                if (e->op == Tok::Minus) cv.i = wrapTo(int64_t(0 - uint64_t(cv.i)), rt->ord);
                cv.type = rt;
                return makeConst(e, cv);
            }
            e->type = rt;
        } else if (t->kind == TK::Float) {
            if (isC) {
                if (e->op == Tok::Minus) {
                    cv.d = -cv.d;
                    cv.i = isCurr(t) ? int64_t(0 - uint64_t(cv.i)) : cv.i;
                    if (!cv.s.empty()) cv.s = cv.s[0] == '-' ? cv.s.substr(1) : "-" + cv.s;
                }
                return makeConst(e, cv);
            }
            e->type = t->fk == FK::Single ? T.tSingle : T.tDouble;
            if (t->fk == FK::Currency) e->type = T.tCurrency;
        } else if (t->kind == TK::Variant) {
            e->type = T.tVariant;
        } else {
            error(e, "Operator not applicable to this operand type");
        }
        if (e->op == Tok::Plus) return x;
        break;
    default:
        error(e, "Operator not applicable to this operand type");
    }
    e->kids[0] = x;
    return e;
}

namespace {
bool setHas(const uint8_t* s, int64_t v) {
    return v >= 0 && v < 256 && (s[v >> 3] >> (v & 7)) & 1;
}
} // namespace

Node* Checker::exprBinary(Node* e) {
    Tok op = e->op;
    Node* l = valueOf(expr(e->kids[0]));
    Type* lt = l->type;
    Node* r = valueOf(expr(e->kids[1], lt->kind == TK::Set ? lt : nullptr));
    Type* rt = r->type;
    if (lt->kind == TK::Void || rt->kind == TK::Void)
        error(e, "Expression expected, but procedure found");
    auto bad = [&]() { error(e, "Operator not applicable to this operand type"); };
    auto mismatch = [&]() {
        error(e, "Incompatible types: '" + typeName(lt) + "' and '" + typeName(rt) + "'");
    };
    if (op == Tok::KwIn) {
        if (rt->kind != TK::Set) bad();
        if (!lt->isOrdinal()) error(l, "Ordinal type required");
        if (rt->base && rt->base->kind != lt->kind && !(isIntT(lt) && isIntT(rt->base))) mismatch();
        if (rt->base && rt->base->kind == TK::Enum && lt->kind == TK::Enum &&
            rt->base->enumNames != lt->enumNames)
            mismatch();
        ConstValue a, b;
        if (constValue(l, a) && constValue(r, b) && l->kind == NK::ConstVal &&
            r->kind == NK::ConstVal) {
            ConstValue v;
            v.type = T.tBoolean;
            v.i = setHas(b.set, a.i);
            return makeConst(e, v);
        }
        e->kids = {l, r};
        e->type = T.tBoolean;
        e->extra = OpcSet;
        return e;
    }
    bool isCmp = op == Tok::Eq || op == Tok::Ne || op == Tok::Lt || op == Tok::Le ||
                 op == Tok::Gt || op == Tok::Ge;
    Type* opT = nullptr;
    int opc = OpcInt;
    bool variant = lt->kind == TK::Variant || rt->kind == TK::Variant;
    if (variant) {
        if (op == Tok::KwIs || op == Tok::KwAs) bad();
        opT = T.tVariant;
        opc = OpcVariant;
    } else if (op == Tok::KwAnd || op == Tok::KwOr || op == Tok::KwXor) {
        if (lt->kind == TK::Boolean && rt->kind == TK::Boolean) {
            opT = T.tBoolean;
            opc = OpcBool;
        } else if (isIntT(lt) && isIntT(rt)) {
            opT = arithResult(lt, rt);
            opc = opT->isInt64() ? OpcInt64 : OpcInt;
        } else
            bad();
    } else if (op == Tok::KwShl || op == Tok::KwShr) {
        if (!isIntT(lt) || !isIntT(rt)) bad();
        opT = lt->isInt64() ? T.tInt64 : T.tInteger;
        opc = opT->isInt64() ? OpcInt64 : OpcInt;
    } else if (lt->kind == TK::Set || rt->kind == TK::Set) {
        if (lt->kind != TK::Set || rt->kind != TK::Set) bad();
        if (!(op == Tok::Plus || op == Tok::Minus || op == Tok::Star || op == Tok::Eq ||
              op == Tok::Ne || op == Tok::Le || op == Tok::Ge))
            bad();
        if (!assignable(rt, lt, r) && !assignable(lt, rt, l)) mismatch();
        opT = lt->base ? lt : rt;
        opc = OpcSet;
    } else if ((isStrLike(lt) && isStrLike(rt)) && (op == Tok::Plus || isCmp) &&
               !(lt->kind == TK::Char && rt->kind == TK::Char && isCmp) &&
               !(lt->kind == TK::WChar && rt->kind == TK::WChar && isCmp) &&
               !(((lt->kind == TK::Char && rt->kind == TK::WChar) ||
                  (lt->kind == TK::WChar && rt->kind == TK::Char)) &&
                 isCmp)) {
        bool wide = isWideLike(lt) || isWideLike(rt);
        opT = wide ? T.tWStr : T.tAStr;
        opc = wide ? OpcWStr : OpcAStr;
    } else if ((isCurr(lt) || isCurr(rt)) &&
               (isCurr(lt) || isIntT(lt) || (lt->kind == TK::Float && l->kind == NK::ConstVal)) &&
               (isCurr(rt) || isIntT(rt) || (rt->kind == TK::Float && r->kind == NK::ConstVal)) &&
               (op == Tok::Plus || op == Tok::Minus || op == Tok::Star || op == Tok::Slash ||
                isCmp)) {
        // Currency with Currency, an integer or a constant stays exact.
        opT = T.tCurrency;
        opc = OpcCurr;
    } else if (op == Tok::Slash) {
        if (!(isIntT(lt) || lt->kind == TK::Float) || !(isIntT(rt) || rt->kind == TK::Float)) bad();
        opT = T.tDouble;
        opc = OpcFloat;
    } else if ((lt->kind == TK::Float || isIntT(lt)) && (rt->kind == TK::Float || isIntT(rt)) &&
               (lt->kind == TK::Float || rt->kind == TK::Float)) {
        if (op == Tok::KwDiv || op == Tok::KwMod) bad();
        opT = T.tDouble;
        opc = OpcFloat;
    } else if (isIntT(lt) && isIntT(rt)) {
        if (!(op == Tok::Plus || op == Tok::Minus || op == Tok::Star || op == Tok::KwDiv ||
              op == Tok::KwMod || isCmp))
            bad();
        opT = arithResult(lt, rt);
        opc = opT->isInt64() ? OpcInt64 : OpcInt;
    } else if (isCmp && lt->isOrdinal() && rt->isOrdinal()) {
        bool ok = lt->kind == rt->kind;
        if (lt->kind == TK::Enum && rt->kind == TK::Enum && lt->enumNames != rt->enumNames)
            ok = false;
        if ((lt->kind == TK::Char && rt->kind == TK::WChar) ||
            (lt->kind == TK::WChar && rt->kind == TK::Char)) {
            l = coerce(l, T.tWChar);
            r = coerce(r, T.tWChar);
            ok = true;
        }
        if (!ok) mismatch();
        opT = T.tInt64;
        opc = OpcOrd;
    } else if (isCmp && (op == Tok::Eq || op == Tok::Ne) &&
               ((lt->kind == TK::Class || lt->kind == TK::Nil || lt->kind == TK::ClassRef ||
                 lt->kind == TK::Interface || lt->kind == TK::Proc || lt->kind == TK::DynArray ||
                 lt->kind == TK::Pointer) &&
                (rt->kind == TK::Class || rt->kind == TK::Nil || rt->kind == TK::ClassRef ||
                 rt->kind == TK::Interface || rt->kind == TK::Proc || rt->kind == TK::DynArray ||
                 rt->kind == TK::Pointer))) {
        if (lt->kind != TK::Nil && rt->kind != TK::Nil && !assignable(lt, rt, l) &&
            !assignable(rt, lt, r))
            mismatch();
        opT = nullptr;
        opc = OpcRef;
    } else if (isCmp && (op == Tok::Eq || op == Tok::Ne) &&
               (lt->kind == TK::Method || rt->kind == TK::Method) &&
               (lt->kind == TK::Method || lt->kind == TK::Proc || lt->kind == TK::Nil) &&
               (rt->kind == TK::Method || rt->kind == TK::Proc || rt->kind == TK::Nil)) {
        // Method pointers compare by their code half, with nil or with a
        // procedural value of the same signature.
        if (lt->kind != TK::Nil && rt->kind != TK::Nil && !sameSignature(lt->sig, rt->sig))
            mismatch();
        opc = OpcRef;
        opT = nullptr;
    } else {
        if (isCmp) mismatch();
        bad();
    }
    if (opc == OpcBool || opc == OpcInt || opc == OpcInt64 || opc == OpcFloat || opc == OpcAStr ||
        opc == OpcWStr || opc == OpcCurr) {
        if (opc == OpcAStr || opc == OpcWStr) {
            if (op != Tok::Plus && !isCmp) bad();
        }
        if (opc == OpcFloat && (op == Tok::KwAnd || op == Tok::KwOr)) bad();
        l = coerce(l, opT);
        r = coerce(r, opT);
    }
    if (opc == OpcVariant) {
        l = coerce(l, T.tVariant);
        r = coerce(r, T.tVariant);
    }
    if (opc == OpcSet && isCmp && op != Tok::Eq && op != Tok::Ne && op != Tok::Le && op != Tok::Ge)
        bad();
    if (opc == OpcSet) {
        if (l->kind == NK::SetCons && !l->type->base) l->type = opT;
        if (r->kind == NK::SetCons && !r->type->base) r->type = opT;
    }
    e->kids = {l, r};
    e->extra = opc;
    e->type = isCmp ? T.tBoolean : (opc == OpcBool ? T.tBoolean : opT);
    return foldConst(e);
}

Node* Checker::foldConst(Node* e) {
    Node* l = e->kids[0];
    Node* r = e->kids[1];
    if (l->kind != NK::ConstVal || r->kind != NK::ConstVal) return e;
    const ConstValue& a = l->sym->value;
    const ConstValue& b = r->sym->value;
    ConstValue v;
    v.type = e->type;
    Tok op = e->op;
    auto cmp = [&](int c) {
        switch (op) {
        case Tok::Eq:
            return c == 0;
        case Tok::Ne:
            return c != 0;
        case Tok::Lt:
            return c < 0;
        case Tok::Le:
            return c <= 0;
        case Tok::Gt:
            return c > 0;
        case Tok::Ge:
            return c >= 0;
        default:
            return false;
        }
    };
    switch (e->extra) {
    case OpcInt:
    case OpcInt64:
    case OpcOrd:
    case OpcBool: {
        int64_t x = a.i, y = b.i;
        uint64_t ux = uint64_t(x), uy = uint64_t(y);
        Ord o = e->extra == OpcInt ? Ord::S32 : Ord::S64;
        switch (op) {
        case Tok::Plus:
            v.i = wrapTo(int64_t(ux + uy), o);
            break;
        case Tok::Minus:
            v.i = wrapTo(int64_t(ux - uy), o);
            break;
        case Tok::Star:
            v.i = wrapTo(int64_t(ux * uy), o);
            break;
        case Tok::KwDiv:
        case Tok::KwMod:
            if (y == 0) error(r, "Division by zero");
            if (y == -1)
                v.i = op == Tok::KwDiv ? wrapTo(int64_t(0 - ux), o) : 0;
            else
                v.i = op == Tok::KwDiv ? x / y : x % y;
            break;
        case Tok::KwAnd:
            v.i = x & y;
            break;
        case Tok::KwOr:
            v.i = x | y;
            break;
        case Tok::KwXor:
            v.i = x ^ y;
            break;
        case Tok::KwShl:
            v.i = o == Ord::S32 ? int32_t(uint32_t(x) << (y & 31)) : int64_t(ux << (y & 63));
            break;
        case Tok::KwShr:
            v.i = o == Ord::S32 ? int64_t(uint32_t(x) >> (y & 31)) : int64_t(ux >> (y & 63));
            break;
        default:
            v.i = cmp(x < y ? -1 : x > y ? 1 : 0);
        }
        break;
    }
    case OpcFloat: {
        double x = a.d, y = b.d;
        switch (op) {
        case Tok::Plus:
            v.d = x + y;
            break;
        case Tok::Minus:
            v.d = x - y;
            break;
        case Tok::Star:
            v.d = x * y;
            break;
        case Tok::Slash:
            if (y == 0) error(r, "Division by zero");
            v.d = x / y;
            break;
        default:
            v.i = cmp(x < y ? -1 : x > y ? 1 : 0);
        }
        break;
    }
    case OpcCurr: {
        int64_t x = a.i, y = b.i;
        bool ok = true;
        switch (op) {
        case Tok::Plus:
            ok = currAdd(x, y, v.i);
            break;
        case Tok::Minus:
            ok = currSub(x, y, v.i);
            break;
        case Tok::Star:
            ok = currMul(x, y, v.i);
            break;
        case Tok::Slash:
            if (y == 0) error(r, "Division by zero");
            ok = currDiv(x, y, v.i);
            break;
        default:
            v.i = cmp(x < y ? -1 : x > y ? 1 : 0);
        }
        if (!ok) error(e, "Overflow in conversion or arithmetic operation");
        break;
    }
    case OpcAStr:
        if (op == Tok::Plus)
            v.s = a.s + b.s;
        else
            v.i = cmp(a.s.compare(b.s));
        break;
    case OpcWStr:
        if (op == Tok::Plus)
            v.ws = a.ws + b.ws;
        else
            v.i = cmp(a.ws.compare(b.ws));
        break;
    case OpcSet: {
        bool same = true, sub = true, sup = true;
        for (int i = 0; i < 32; ++i) {
            switch (op) {
            case Tok::Plus:
                v.set[i] = a.set[i] | b.set[i];
                break;
            case Tok::Minus:
                v.set[i] = a.set[i] & ~b.set[i];
                break;
            case Tok::Star:
                v.set[i] = a.set[i] & b.set[i];
                break;
            default:
                break;
            }
            same = same && a.set[i] == b.set[i];
            sub = sub && (a.set[i] & ~b.set[i]) == 0;
            sup = sup && (b.set[i] & ~a.set[i]) == 0;
        }
        if (op == Tok::Eq)
            v.i = same;
        else if (op == Tok::Ne)
            v.i = !same;
        else if (op == Tok::Le)
            v.i = sub;
        else if (op == Tok::Ge)
            v.i = sup;
        break;
    }
    default:
        return e;
    }
    return makeConst(e, v);
}

Node* Checker::exprSet(Node* e, Type* expected) {
    // An array constructor for open-array and array-of-const parameters.
    if (expected && (expected->kind == TK::OpenArray || expected->kind == TK::ArrayOfConst ||
                     expected->kind == TK::DynArray)) {
        Type* el = expected->kind == TK::ArrayOfConst ? T.tVariant : expected->base;
        for (Node*& k : e->kids) {
            if (k->kind == NK::Range) error(k, "Ranges are not allowed in array constructors");
            k = coerce(valueOf(expr(k, el)), el);
        }
        e->type = expected;
        e->extra = 1; // array constructor
        return e;
    }
    Type* elemT = expected && expected->kind == TK::Set ? expected->base : nullptr;
    bool allConst = true;
    ConstValue cv;
    for (Node*& k : e->kids) {
        auto one = [&](Node* x) {
            x = valueOf(expr(x, elemT));
            if (!x->type->isOrdinal()) error(x, "Ordinal type required");
            if (!elemT)
                elemT = x->type->base && x->type->kind != TK::Integer ? x->type->base : x->type;
            else if (x->type->kind != elemT->kind && !(isIntT(x->type) && isIntT(elemT)))
                error(x, "Incompatible types: '" + typeName(elemT) + "' and '" + typeName(x->type) +
                             "'");
            ConstValue c;
            if (constValue(x, c) && x->kind == NK::ConstVal) {
                if (c.i < 0 || c.i > 255) error(x, "Constant expression violates subrange bounds");
            } else {
                allConst = false;
            }
            return x;
        };
        if (k->kind == NK::Range) {
            k->kids[0] = one(k->kids[0]);
            k->kids[1] = one(k->kids[1]);
            if (allConst) {
                for (int64_t v = k->kids[0]->sym->value.i; v <= k->kids[1]->sym->value.i; ++v)
                    cv.set[v >> 3] |= uint8_t(1 << (v & 7));
            }
        } else {
            k = one(k);
            if (allConst) cv.set[k->sym->value.i >> 3] |= uint8_t(1 << (k->sym->value.i & 7));
        }
    }
    Type* st = expected && expected->kind == TK::Set ? expected
                                                     : (elemT ? T.setOf(elemT) : T.setOf(nullptr));
    if (allConst) {
        cv.type = st;
        return makeConst(e, cv);
    }
    e->type = st;
    return e;
}

void Checker::checkArgs(Node* at, const Signature* sig, std::vector<Node*>& args, size_t first) {
    (void)first;
    size_t np = sig->params.size();
    if (args.size() > np) error(at, "Too many actual parameters");
    for (size_t i = args.size(); i < np; ++i) {
        if (!sig->params[i].hasDefault) error(at, "Not enough actual parameters");
        args.push_back(sig->params[i].defaultValue);
    }
    for (size_t i = 0; i < np; ++i) {
        const Param& p = sig->params[i];
        Node* a = args[i];
        if (p.type && p.type->kind == TK::OpenArray) {
            if (Node* k = openArrayArg(a, p)) {
                args[i] = k;
                continue;
            }
        }
        if (p.byRef()) {
            a = expr(a, p.type);
            if (a->kind == NK::Call && (a->callKind == CkPropGet)) error(a, "Variable required");
            if (p.type && p.type->kind == TK::OpenArray && a->type->kind == TK::Array) {
                args[i] = arrayAsOpen(a, a, p);
                continue;
            }
            requireLValue(a, true);
            if (p.type && !sameType(a->type, p.type) &&
                !(p.type->kind == TK::OpenArray && a->type->kind == TK::DynArray &&
                  sameType(a->type->base, p.type->base)) &&
                !(a->type->kind == TK::Class && p.type->kind == TK::Class &&
                  a->type->cls == p.type->cls))
                error(a, "Types of actual and formal var parameters must be identical");
            markAddress(a);
            args[i] = a;
        } else {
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
    if (!sameType(arr->type->base, p.type->base))
        error(arr, p.byRef() ? "Types of actual and formal var parameters must be identical"
                             : "Incompatible types: '" + typeName(p.type) + "' and '" +
                                   typeName(arr->type) + "'");
    Node* c = ctx_.arena.make(NK::Convert, a->row, a->col);
    c->conv = CV::ArrayAsOpen;
    c->type = T.dynArrayOf(arr->type->base);
    c->kids = {arr};
    if (p.byRef()) {
        requireLValue(arr, true);
        markAddress(arr);
        c->extra |= ArrayAsOpenWriteBack;
    }
    auto position = [&](Node* x) {
        Node* v = valueOf(expr(x, arr->type->index));
        // Integers are taken whole (the helper checks the range); other
        // ordinals are of the index type and held as their ordinal.
        return isIntT(v->type) ? coerce(v, T.tInt64) : coerce(v, arr->type->index);
    };
    if (a->kind == NK::Call) { // Slice(A, N)
        c->kids.push_back(position(a->kids[2]));
        if (!isIntT(c->kids[1]->type)) error(c->kids[1], "Ordinal type required");
    } else if (a != arr) { // A[L..H]
        for (Node* bound : a->kids[1]->kids)
            c->kids.push_back(position(bound));
        c->extra |= ArrayAsOpenRange;
    }
    return c;
}

// Slice(A, N) or A[L..H] for an open-array parameter; nullptr for any other
// argument.
Node* Checker::openArrayArg(Node* a, const Param& p) {
    bool slice = a->kind == NK::Call && a->kids.size() == 3 && a->kids[0]->kind == NK::Name &&
                 !a->type && a->kids[0]->key == "SLICE" && !scope_->find("SLICE");
    bool range =
        a->kind == NK::Index && !a->type && a->kids.size() == 2 && a->kids[1]->kind == NK::Range;
    if (!slice && !range) return nullptr;
    Node* arr = valueOf(expr(a->kids[slice ? 1 : 0]));
    if (arr->type->kind != TK::Array) error(arr, "Static array required");
    return arrayAsOpen(a, arr, p);
}

Node* Checker::routineCall(Node* at, Routine* r, Node* self, std::vector<Node*>& args) {
    (void)self;
    checkArgs(at, r->sig, args, 0);
    Node* c = ctx_.arena.make(NK::Call, at->row, at->col);
    c->routine = r;
    if (r->kind == Routine::Script) {
        c->callKind = CkScript;
    } else {
        c->callKind = CkNative;
        c->extra = ctx_.importIndex(r);
    }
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
        Node* base = expr(callee->kids[0]);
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
                return exprIntrinsic(c, target->extra, args);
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
            if (base->type->kind == TK::Class && !base->type->cls->findMethod(callee->key, nullptr))
                p = base->type->cls->findProperty(callee->key, nullptr);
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
            c->extra = ctx_.classIndex(to->cls);
            return c; // checked at run time
        }
        if (to->kind == TK::Class && from->kind == TK::Nil) return coerce(x, to);
        if (to->isOrdinal() && (from->isOrdinal())) {
            if (x->kind == NK::ConstVal) {
                ConstValue v = x->sym->value;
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
    if (!args.empty() || callee->kind == NK::Name)
        error(e, "Routine or procedural variable expected");
    return pv;
}

Node* Checker::exprIntrinsic(Node* c, int id, std::vector<Node*>& args) {
    c->callKind = CkIntrinsic;
    c->extra = id;
    Node* at = c;
    auto nargs = [&](size_t lo, size_t hi) {
        if (args.size() < lo) error(at, "Not enough actual parameters");
        if (args.size() > hi) error(at, "Too many actual parameters");
    };
    auto val = [&](size_t i, Type* exp = nullptr) { return valueOf(expr(args[i], exp)); };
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
            v.i = t->kind == TK::AStr   ? int64_t(x->sym->value.s.size())
                  : t->kind == TK::WStr ? int64_t(x->sym->value.ws.size())
                                        : 1;
            return makeConst(c, v);
        }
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
        if (args.size() == 2) args[1] = coerce(val(1), T.tInt64);
        return finish(T.tVoid);
    }
    case InOrd: {
        nargs(1, 1);
        Node* x = val(0);
        if (!x->type->isOrdinal()) error(x, "Ordinal type required");
        Type* rt = x->type->isInt64()
                       ? T.tInt64
                       : (x->type->kind == TK::Integer && x->type->ord == Ord::U32 ? T.tCardinal
                                                                                   : T.tInteger);
        if (x->kind == NK::ConstVal) {
            ConstValue v = x->sym->value;
            v.type = rt;
            return makeConst(c, v);
        }
        Node* k = convert(x, rt, CV::None);
        return k;
    }
    case InChr: {
        nargs(1, 1);
        Node* x = val(0);
        if (!isIntT(x->type))
            error(x, "Incompatible types: 'Integer' and '" + typeName(x->type) + "'");
        if (x->kind == NK::ConstVal) {
            ConstValue v = x->sym->value;
            v.type = T.tChar;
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
        if (x->kind == NK::ConstVal) {
            ConstValue v = x->sym->value;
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
        args[0] = coerce(x, T.tInt64);
        return finish(T.tBoolean);
    }
    case InAssigned: {
        nargs(1, 1);
        Node* x = val(0);
        TK k = x->type->kind;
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
        Node* v = val(1, s->type->base);
        if (!v->type->isOrdinal()) error(v, "Ordinal type required");
        args[1] = v;
        return finish(T.tVoid);
    }
    case InExit: {
        nargs(0, 1);
        if (args.size() == 1) {
            if (!routine_->result) error(args[0], "Too many actual parameters");
            used_.insert(routine_->result);
            args[0] = coerce(val(0, routine_->result->type), routine_->result->type);
        }
        return finish(T.tVoid);
    }
    case InBreak:
    case InContinue:
        nargs(0, 0);
        if (loopDepth_ == 0) error(at, "BREAK or CONTINUE outside of loop");
        return finish(T.tVoid);
    case InCopy: {
        nargs(2, 3);
        Node* s = val(0);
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
            v.i = INT32_MAX;
            args.push_back(makeConst(c, v));
        }
        return finish(s->type);
    }
    case InPos: {
        nargs(2, 2);
        Node* sub = val(0);
        Node* s = val(1);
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
        if (x->type->isString() || x->type->kind == TK::DynArray || x->type->kind == TK::Class)
            v.i = 4;
        return makeConst(c, v);
    }
    default:
        error(at, "Unknown intrinsic");
    }
}

} // namespace pascal
