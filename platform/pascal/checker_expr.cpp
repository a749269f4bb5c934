// Expressions of the checker: typing, implicit conversions, assignment
// compatibility, variables and the dispatch over expression kinds. Names,
// members and elements are in checker_designators.cpp, operators and
// constant folding in checker_operators.cpp, calls and intrinsics in
// checker_calls.cpp.
#include "platform/pascal/checker_p.h"

#include "platform/pascal/currency.h"
#include "platform/rtl/codepage.h"

namespace pascal {

bool ordFits(const Type* from, const Type* to) {
    // Lowest value of each signed width; unsigned widths and any kind not listed fall to 0.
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
    // Highest value of each width; any kind not listed gets 0, so its range is 0..0.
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
    // A source fits when its whole range lies inside the target's. Byte into SmallInt fits (0 >=
    // -32768 and 255 <= 32767), but ShortInt into Byte does not (-128 < 0).
    return lo(from->ord) >= lo(to->ord) && hi(from->ord) <= hi(to->ord);
}

// Wraps a compile-time value in a ConstVal node at the position of `at`. The value lives in a
// fresh unnamed Const symbol, so node, symbol and value share one type.
Node* Checker::makeConst(Node* at, const ConstValue& v) {
    Node* n = ctx_.arena.make(NK::ConstVal, at->row, at->col);
    Symbol* s = ctx_.newSymbol(SK::Const, "");
    s->value() = v;
    s->type = v.type;
    n->sym = s;
    n->type = v.type;
    return n;
}

// Only ConstVal nodes and the nil literal count as constants here. Callers that need a real value
// also check for ConstVal, because nil yields a default value typed Nil.
bool Checker::constValue(Node* e, ConstValue& out) {
    if (e->kind == NK::ConstVal) {
        out = e->sym->value();
        return true;
    }
    if (e->kind == NK::NilLit) {
        out = ConstValue{};
        out.type = T.tNil;
        return true;
    }
    return false;
}

// Folds the conversion at check time when the operand is a constant and the kind is listed below.
// Any other kind, such as FromVariant, ToVariant, ToArrayOfConst or None, and every non-constant
// operand, gets a Convert node for run time.
Node* Checker::convert(Node* e, Type* to, CV kind) {
    if (e->kind == NK::ConstVal) {
        ConstValue v = e->sym->value();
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
            // FloatToCurr prefers the kept spelling, so it must not see the text of the value
            // before rounding to Single.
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
        // Only the type changes; the string value is kept as is.
        case CV::StrToPChar:
        case CV::PCharToStr:
            break;
        case CV::IntToCurr:
            // currFromInt writes the scaled result back into v.i in place.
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
        // The folded value takes the target type and a new node; the old constant node is left
        // unused.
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

// Decides whether a value of `from` may be stored in `to` without an explicit cast; `e` is not
// consulted. Identical types pass first, then each target kind lists the source kinds it accepts.
bool Checker::assignable(Type* from, Type* to, Node* e) {
    (void)e;
    if (sameType(from, to)) return true;
    switch (to->kind) {
    case TK::Integer:
        return from->kind == TK::Integer || from->kind == TK::Variant;
    case TK::Boolean:
        return from->kind == TK::Boolean || from->kind == TK::Variant;
    case TK::Enum:
        // Enums match when one is the base of the other, or both share a base, as with two
        // subranges of one enum.
        return (from->kind == TK::Enum && (from == to || from->base == to || to->base == from ||
                                           (from->base && from->base == to->base))) ||
               from->kind == TK::Variant;
    case TK::Char:
        return from->kind == TK::Char || from->kind == TK::WChar || from->kind == TK::Variant;
    case TK::WChar:
        return from->kind == TK::Char || from->kind == TK::WChar || from->kind == TK::Variant;
    // Currency is a Float kind, so it also lands here and accepts any integer or float.
    case TK::Float:
        return from->kind == TK::Integer || from->kind == TK::Float || from->kind == TK::Variant;
    case TK::AStr:
    case TK::WStr:
    case TK::PChar:
        return isStrLike(from) || from->kind == TK::Variant ||
               (to->kind == TK::PChar && from->kind == TK::Nil);
    // Variant takes any ordinal, float or string, and dynamic arrays of Variant.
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
        // A Pointer with no base accepts, or is accepted by, any pointer; typed pointers need
        // equal pointee types.
        return from->kind == TK::Nil ||
               (from->kind == TK::Pointer &&
                (!from->base || !to->base || sameType(from->base, to->base)));
    case TK::Proc:
    case TK::Method:
        // Other procedural values only pass through sameType above; here only nil is taken.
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
        // A set with no base type, such as an empty constructor, matches any set. Otherwise the
        // base kinds must agree, and enums must also share their name list.
        return from->kind == TK::Set &&
               (!from->base || !to->base || sameType(from->base, to->base) ||
                (from->base->kind == to->base->kind &&
                 (from->base->kind != TK::Enum || from->base->enumNames == to->base->enumNames)));
    default:
        return false;
    }
}

// Converts `e` to `to` and returns either `e` itself or a Convert or constant node built by
// convert. Callers must use the returned node. `what` is unused.
Node* Checker::coerce(Node* e, Type* to, const char* what) {
    (void)what;
    // A type name used as a value turns into its class reference first (see valueOf).
    if (e->kind == NK::Name && e->sym && e->sym->kind == SK::TypeName) e = valueOf(e);
    Type* from = e->type;
    if (!to || !from) return e;
    if (from->kind == TK::Void) error(e, "Expression expected, but procedure found");
    // Integer to integer narrows only when the source range does not fit. Int64 into Integer gets
    // Narrow, while Byte into Integer returns `e` unchanged.
    if (to->kind == TK::Integer && from->kind == TK::Integer) {
        if (ordFits(from, to)) return e;
        return convert(e, to, CV::Narrow);
    }
    // Chars, enums and booleans of one kind keep their node unless the range would shrink; Boolean
    // never narrows.
    if (to->isOrdinal() && from->isOrdinal() && from->kind == to->kind && to->kind != TK::Integer) {
        if (to->kind == TK::Boolean || ordFits(from, to)) return e;
        return convert(e, to, CV::OrdToOrd);
    }
    if (to == from) return e;
    if (!assignable(from, to, e)) {
        error(e, "Incompatible types: '" + typeName(to) + "' and '" + typeName(from) + "'");
    }
    // Any Variant source is unpacked at run time, whatever the target.
    if (from->kind == TK::Variant && to->kind != TK::Variant)
        return convert(e, to, CV::FromVariant);
    switch (to->kind) {
    case TK::Float:
        // Currency targets take integers exactly. Other floats go through FloatToCurr, which uses
        // a literal's spelling when it has one.
        if (isCurr(to)) {
            if (from->kind == TK::Integer) return convert(e, to, CV::IntToCurr);
            if (!isCurr(from)) return convert(e, to, CV::FloatToCurr);
            return e;
        }
        if (isCurr(from)) {
            // Currency leaves through Double. A Single target is rounded once more; any other
            // float only relabels the node.
            e = convert(e, T.tDouble, CV::CurrToFloat);
            if (to->fk == FK::Single) return convert(e, to, CV::ToSingle);
            e->type = to;
            return e;
        }
        if (from->kind == TK::Integer) {
            // Integers also pass through Double first. For Extended this only changes the node's
            // type, and no second conversion is made.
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
        // A wide char reaches an ANSI string in two steps: first a one-character WStr, then
        // WStrToStr.
        if (from->kind == TK::WChar)
            return convert(convert(e, T.tWStr, CV::WCharToWStr), to, CV::WStrToStr);
        if (from->kind == TK::WStr) return convert(e, to, CV::WStrToStr);
        // Nil into PChar reuses StrToPChar so the node carries the PChar type.
        if (from->kind == TK::Nil) return convert(e, to, CV::StrToPChar);
        if (from->kind != to->kind) {
            // Between AStr and PChar only the direction is chosen; the value is unchanged.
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
        // A constructor or set constant takes the target set type, which gives an untyped [] its
        // element type.
        if (e->kind == NK::SetCons || e->kind == NK::ConstVal) e->type = to;
        return e;
    default:
        // Nil into a class, pointer, procedural value or dynamic array gets a Convert with kind
        // None, so the node carries the target type.
        if (from->kind == TK::Nil) {
            Node* c = convert(e, to, CV::None);
            return c;
        }
        return e;
    }
}

// Integer arithmetic is done in Integer unless an operand is 64-bit or Cardinal. For example,
// Cardinal + Integer is done in Int64, so neither operand's range is lost.
Type* Checker::arithResult(Type* a, Type* b) {
    if (a->isInt64() || b->isInt64()) return T.tInt64;
    bool ua = a->ord == Ord::U32, ub = b->ord == Ord::U32;
    if (ua || ub) return T.tInt64;
    return T.tInteger;
}

// Checks that `e` can be written. With forVar set it is a var argument, otherwise an assignment
// target. Each kind of node checks its own base in turn.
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
        // A field is writable exactly when its record or object base is.
        requireLValue(ast::Field{e}.base(), forVar);
        return;
    case NK::Index: {
        Node* base = ast::Index{e}.base();
        if (base->type->kind == TK::Variant) {
            // Elements of variant arrays are written in place, never passed by reference.
            if (forVar) error(e, "Variable required");
            requireLValue(base, false);
            return;
        }
        if (base->type->kind == TK::DynArray || base->type->kind == TK::OpenArray) {
            // Dynamic-array elements are accepted whatever the base is; an open-array base is
            // still checked.
            if (base->type->kind == TK::OpenArray) requireLValue(base, forVar);
            return; // elements of a dynamic array are always assignable
        }
        requireLValue(base, forVar);
        return;
    }
    // Any pointer dereference may be written.
    case NK::Deref:
        return;
    default:
        error(e, forVar ? "Variable required" : "Left side cannot be assigned to");
    }
}

// Marks a local variable whose address is taken. Globals and by-reference parameters are not
// marked. Only fields and elements of static arrays or strings are followed back to their base.
void Checker::markAddress(Node* e) {
    switch (e->kind) {
    case NK::Name:
        if (e->sym && e->sym->kind == SK::Var && !e->sym->global && !e->sym->byRef)
            e->sym->addressTaken = true;
        return;
    case NK::Field:
        markAddress(ast::Field{e}.base());
        return;
    case NK::Index: {
        Node* base = ast::Index{e}.base();
        if (base->type->kind == TK::Array || base->type->isString()) markAddress(base);
        return;
    }
    default:
        return;
    }
}

// Makes sure `e` stands for a value and not for a type or unit name. A class name is the only type
// name turned into a value.
Node* Checker::valueOf(Node* e) {
    if (e->kind == NK::Name && e->sym && e->sym->kind == SK::TypeName) {
        if (e->type->kind == TK::Class) {
            // A class name used as a value is its class reference.
            ConstValue v;
            v.type = e->type->cls->refType;
            // The class index is stored plus one.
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
    // Only the outermost Name, Field or Index sees the pending property-write flag. The flag is
    // cleared before any nested subexpression is checked.
    bool top = propWrite_;
    propWrite_ = false;
    Node* r = nullptr;
    switch (e->kind) {
    case NK::IntLit: {
        ConstValue v;
        v.i = int64_t(e->ival);
        // Literals up to MaxInt are Integer, larger ones Int64. 3000000000 becomes Int64. A
        // literal above the Int64 range keeps its 64 bits, which the cast makes negative.
        v.type = e->ival <= uint64_t(INT32_MAX) ? T.tInteger : T.tInt64;
        if (e->ival > uint64_t(INT64_MAX)) v.type = T.tInt64;
        r = makeConst(e, v);
        break;
    }
    case NK::FloatLit: {
        ConstValue v;
        v.d = e->fval;
        v.type = T.tExtended;
        // The source spelling is kept so a Currency conversion can be exact to four decimals.
        if (e->srcEnd > e->srcBegin && e->srcEnd <= mod_->source.size())
            v.s = mod_->source.substr(e->srcBegin, e->srcEnd - e->srcBegin);
        r = makeConst(e, v);
        break;
    }
    case NK::StrLit: {
        ConstValue v;
        if (ast::StrLit{e}.isWide()) {
            v.ws = Lexer::decodeWide(
                std::string_view(mod_->source).substr(e->srcBegin, e->srcEnd - e->srcBegin),
                rtl::ansiToWideChar);
            // A wide literal of one code unit is a WChar constant; anything else is WStr.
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
        // Kid 0 of a Call is the callee; the rest are the arguments.
        std::vector<Node*> args(e->kids.begin() + 1, e->kids.end());
        r = exprCall(e, ast::Call{e}.callee(), args, expected);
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
        Node* obj = valueOf(expr(ast::TypeTest{e}.object()));
        Node* tn = expr(ast::TypeTest{e}.typeName());
        if (e->kind == NK::As && obj->type->kind == TK::Interface) {
            // X as IOther: asks the object (QueryInterface); an ancestor needs no asking.
            if (tn->kind != NK::Name || !tn->sym || tn->sym->kind != SK::TypeName ||
                tn->type->kind != TK::Interface)
                error(tn, "Interface type expected");
            e->kids = {obj};
            // -1 means the target is an ancestor and needs no run-time query; -2 asks the object
            // at run time.
            ast::TypeTest{e}.setClassIndex(obj->type->cls->inheritsFrom(tn->type->cls) ? -1 : -2);
            e->type = tn->type;
            r = e;
            break;
        }
        if (obj->type->kind != TK::Class) error(obj, "Class type required");
        if (tn->kind != NK::Name || !tn->sym || tn->sym->kind != SK::TypeName ||
            tn->type->kind != TK::Class)
            error(tn, "Class type expected");
        // The type name kid is dropped; the class is kept only as its index for the run-time test.
        e->kids = {obj};
        ast::TypeTest{e}.setClassIndex(ctx_.classIndex(tn->type->cls));
        e->type = e->kind == NK::Is ? T.tBoolean : tn->type;
        r = e;
        break;
    }
    case NK::AddrOf: {
        Node* k = ast::AddrOf{e}.operand();
        if (k->kind == NK::Name) {
            // Only a plain routine name is handled here; any other operand is handled by
            // addressOf.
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
        ast::Deref d{e};
        // Only typed pointers can be dereferenced; the result has the pointee type.
        Node* p = valueOf(expr(d.pointer()));
        if (p->type->kind != TK::Pointer || !p->type->base) error(e, "Pointer type required");
        d.pointer() = p;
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

} // namespace pascal
