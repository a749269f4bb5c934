// Operators of the checker: unary and binary operators with their operand
// categories, constant folding, set constructors and array constructors.
#include "platform/pascal/checker_p.h"

#include "platform/pascal/currency.h"

namespace pascal {

Node* Checker::exprUnary(Node* e) {
    // Checks a unary operator, folding it when the operand is a real constant. isC excludes nil,
    // which constValue also reports.
    Node* x = valueOf(expr(ast::Unary{e}.operand()));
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
            // not keeps Int64 and Cardinal, and maps other integers to Integer. Byte and Word keep
            // their own type, so not of the Byte constant 0 is ~0 wrapped to 255.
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
            // Negation widens Cardinal to Int64, so -4000000000 as a Cardinal constant folds to
            // the Int64 value -4000000000.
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
                    // A Currency constant is held as a scaled integer in i, so it is negated there
                    // as well as in d.
                    cv.i = isCurr(t) ? int64_t(0 - uint64_t(cv.i)) : cv.i;
                    // The kept spelling flips sign too, so a later FloatToCurr reads "-1.5" and
                    // not "1.5".
                    if (!cv.s.empty()) cv.s = cv.s[0] == '-' ? cv.s.substr(1) : "-" + cv.s;
                }
                return makeConst(e, cv);
            }
            // A non-constant float result stays Single or Currency; any other float, Extended
            // included, becomes Double.
            e->type = t->fk == FK::Single ? T.tSingle : T.tDouble;
            if (t->fk == FK::Currency) e->type = T.tCurrency;
        } else if (t->kind == TK::Variant) {
            e->type = T.tVariant;
        } else {
            error(e, "Operator not applicable to this operand type");
        }
        // Unary plus drops its own node and yields the operand, coerced when it is an integer.
        if (e->op == Tok::Plus) return x;
        break;
    default:
        error(e, "Operator not applicable to this operand type");
    }
    ast::Unary{e}.operand() = x;
    return e;
}

namespace {
// Set constants are 256-bit maps in 32 bytes; element v is bit v&7 of byte v>>3. For example, 10
// is bit 2 of byte 1. Values outside 0..255 are never members.
bool setHas(const uint8_t* s, int64_t v) {
    return v >= 0 && v < 256 && (s[v >> 3] >> (v & 7)) & 1;
}
} // namespace

Node* Checker::exprBinary(Node* e) {
    Tok op = e->op;
    ast::Binary bin{e};
    Node* l = valueOf(expr(bin.lhs()));
    Type* lt = l->type;
    // The right side is checked with a set on the left as its expected type, so a [..] on the
    // right takes the left set's type.
    Node* r = valueOf(expr(bin.rhs(), lt->kind == TK::Set ? lt : nullptr));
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
        // The element must match the set's base kind, except that integers of any width match each
        // other.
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
        ast::Binary{e}.setOpc(OpcSet);
        return e;
    }
    // The chain below picks one operand class in order. Variant wins over everything; string and
    // currency come before plain number rules; ordinal, reference and method-pointer comparisons
    // come last.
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
        // Shifts keep only the left operand's width; the count's type does not widen the result.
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
        // / always divides in Double, even for two integers: 7/2 gives 3.5.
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
            // Char against WChar is compared after widening both sides to WChar.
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
    // Value opcodes convert both operands to the operand type. OpcOrd and OpcRef compare the
    // operands as they are.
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
        // An untyped set constructor takes the operand set type chosen above.
        if (l->kind == NK::SetCons && !l->type->base) l->type = opT;
        if (r->kind == NK::SetCons && !r->type->base) r->type = opT;
    }
    e->kids = {l, r};
    ast::Binary{e}.setOpc(OPC(opc));
    e->type = isCmp ? T.tBoolean : (opc == OpcBool ? T.tBoolean : opT);
    return foldConst(e);
}

// Replaces a binary node whose two operands are constants by its value. The result type is the one
// exprBinary already set, so comparisons fold to Boolean constants.
Node* Checker::foldConst(Node* e) {
    Node* l = ast::Binary{e}.lhs();
    Node* r = ast::Binary{e}.rhs();
    if (l->kind != NK::ConstVal || r->kind != NK::ConstVal) return e;
    const ConstValue& a = l->sym->value();
    const ConstValue& b = r->sym->value();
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
    switch (ast::Binary{e}.opc()) {
    case OpcInt:
    case OpcInt64:
    case OpcOrd:
    case OpcBool: {
        int64_t x = a.i, y = b.i;
        uint64_t ux = uint64_t(x), uy = uint64_t(y);
        // OpcInt works in 32 bits; OpcInt64, OpcOrd and OpcBool work in 64.
        Ord o = ast::Binary{e}.opc() == OpcInt ? Ord::S32 : Ord::S64;
        switch (op) {
        case Tok::Plus:
            // The sum is computed in unsigned for two's-complement wrapping and then wrapped to
            // the width. MaxInt + 1 in OpcInt folds to -2147483648.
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
            // Division by -1 is done as a negation, because the minimum value divided by -1 is
            // undefined in C++. Any x mod -1 is 0.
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
            // Shift counts are masked to the width, so 1 shl 33 in 32 bits gives 2. shr on 32 bits
            // is logical: -1 shr 28 gives 15.
            v.i = o == Ord::S32 ? int32_t(uint32_t(x) << (y & 31)) : int64_t(ux << (y & 63));
            break;
        case Tok::KwShr:
            v.i = o == Ord::S32 ? int64_t(uint32_t(x) >> (y & 31)) : int64_t(ux >> (y & 63));
            break;
        default:
            // Any comparison leaves 0 or 1 in v.i; the cmp helper maps the three-way result to the
            // operator.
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
            // Currency values are scaled integers; the helpers report overflow, which is raised
            // below.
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
        // The result bits and the relations are built over all 32 bytes. sub means a is a subset
        // of b (<=) and sup means a is a superset of b (>=).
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

// Checks a bracket list. When an open array, dynamic array or array of const is expected it is an
// array constructor; otherwise it is a set constructor, folded to a constant when every element is
// one.
Node* Checker::exprSet(Node* e, Type* expected) {
    // An array constructor for open-array and array-of-const parameters.
    if (expected && (expected->kind == TK::OpenArray || expected->kind == TK::ArrayOfConst ||
                     expected->kind == TK::DynArray)) {
        // In array of const every element becomes a Variant; otherwise each element is coerced to
        // the base type.
        Type* el = expected->kind == TK::ArrayOfConst ? T.tVariant : expected->base;
        for (Node*& k : e->kids) {
            if (k->kind == NK::Range) error(k, "Ranges are not allowed in array constructors");
            k = coerce(valueOf(expr(k, el)), el);
        }
        e->type = expected;
        ast::SetCons{e}.markArrayConstructor();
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
                // Constant members must fit in the 256-bit map.
                if (c.i < 0 || c.i > 255) error(x, "Constant expression violates subrange bounds");
            } else {
                allConst = false;
            }
            return x;
        };
        if (k->kind == NK::Range) {
            ast::Range r{k};
            r.lo() = one(r.lo());
            r.hi() = one(r.hi());
            if (allConst) {
                // A range sets every bit from lo to hi; lo > hi sets none. [1..3, 8] sets bits 1
                // to 3 of byte 0 and bit 0 of byte 1.
                for (int64_t v = r.lo()->sym->value().i; v <= r.hi()->sym->value().i; ++v)
                    cv.set[v >> 3] |= uint8_t(1 << (v & 7));
            }
        } else {
            k = one(k);
            // Bits are added only while every element so far is constant; once one is not, the map
            // is abandoned.
            if (allConst) cv.set[k->sym->value().i >> 3] |= uint8_t(1 << (k->sym->value().i & 7));
        }
    }
    // With no expected set and no elements, the result is a set with no base, which assignable
    // treats as fitting any set.
    Type* st = expected && expected->kind == TK::Set ? expected
                                                     : (elemT ? T.setOf(elemT) : T.setOf(nullptr));
    if (allConst) {
        cv.type = st;
        return makeConst(e, cv);
    }
    e->type = st;
    return e;
}

} // namespace pascal
