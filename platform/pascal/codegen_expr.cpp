// Expressions of the code generator: constants, operators, conversions,
// calls and intrinsics. Statements and locations are in codegen.cpp.
#include "platform/pascal/codegen.h"

#include <algorithm>
#include <cstring>

namespace pascal {

namespace {

// True only for a non-null type of kind Float, and Currency is such a kind, so callers that treat
// Currency apart must test the fk field first, as genUnary and the Abs and Sqr intrinsics do not.
bool isFloatT(const Type* t) {
    return t && t->kind == TK::Float;
}

} // namespace

// ---- expressions ----

int CodeGen::genConst(Node* e, int want) {
    // With no target register (want < 0), scalar constants come back as a routine-wide constant
    // register shared by every use of the same value, so the caller must only read it; with a
    // target they are loaded into it. Strings, sets and nil values always emit code.
    const ConstValue& v = e->sym->value();
    const Type* t = e->type;
    switch (t->kind) {
    case TK::Float: {
        if (t->fk == FK::Currency) { // a count of 1/10000
            // The scaled count travels as a plain integer, keyed as non-float: 1.5 is the count
            // 15000.
            if (want < 0) return constReg(uint64_t(v.i), false);
            // LOADI carries a signed 32-bit immediate; anything wider, such as 3000000000, goes
            // through the constant pool with LOADK.
            if (v.i >= INT32_MIN && v.i <= INT32_MAX)
                emit(makeABx(Op::LOADI, unsigned(want), int32_t(v.i)));
            else
                emit(makeABx(Op::LOADK, unsigned(want), constBits(uint64_t(v.i))));
            return want;
        }
        // A Single constant is rounded through float first, so the bits match what a Single
        // variable would hold, then stored as a double.
        double x = t->fk == FK::Single ? double(float(v.d)) : v.d;
        uint64_t bits;
        std::memcpy(&bits, &x, 8);
        // Keyed as float, so 0.0 and the integer 0 get separate constant registers even though
        // their bits agree.
        if (want < 0) return constReg(bits, true);
        emit(makeABx(Op::LOADK, unsigned(want), constBits(bits)));
        return want;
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
    // A set constant is 32 bytes, four 64-bit words. constBits reserves slot k and its first word
    // is written straight into prog_.consts; the other three are added after it. ADDR_K receives
    // only k, so the set is read as the four words starting there.
    case TK::Set: {
        int k = constBits(0);
        uint64_t w[4];
        std::memcpy(w, v.set, 32);
        prog_.consts[size_t(k)] = w[0];
        for (int i = 1; i < 4; ++i)
            constBits(w[i]);
        // The set is handed over as the address of its pool words in a scalar temp; with a target,
        // moveTo copies it into that register.
        int a = scalarTemp();
        emit(makeABx(Op::ADDR_K, unsigned(a), k));
        if (want >= 0) return moveTo(a, want, t);
        return a;
    }
    case TK::DynArray:
    case TK::Nil: {
        // A nil literal typed Nil gets an Integer-typed (scalar) temp, while a nil dynamic array
        // gets a temp of its own type; the register kind then picks CLEARR for counted registers
        // and a plain zero otherwise.
        int d = want >= 0 ? want : tempFor(t->kind == TK::Nil ? ctx_.types->tInteger : t);
        if (kindOf(t) == RegKind::Ref)
            emit(makeABC(Op::CLEARR, unsigned(d), 0, 0));
        else
            emit(makeABx(Op::LOADI, unsigned(d), 0));
        return d;
    }
    default: {
        // All remaining kinds (integers, ordinals, booleans, chars) follow the same
        // register-or-immediate rule as Currency.
        if (want < 0) return constReg(uint64_t(v.i), false);
        if (v.i >= INT32_MIN && v.i <= INT32_MAX)
            emit(makeABx(Op::LOADI, unsigned(want), int32_t(v.i)));
        else
            emit(makeABx(Op::LOADK, unsigned(want), constBits(uint64_t(v.i))));
        return want;
    }
    }
}

// A register holding a constant for the whole routine, loaded once by a
// block at the end of the code that the routine's first instruction jumps to.
int CodeGen::constReg(uint64_t bits, bool isFloat) {
    // Each distinct (bits, isFloat) pair is given one scalar register the first time it is asked
    // for and the same register afterwards; no instruction is emitted here, since the loading
    // block is produced separately.
    auto key = std::make_pair(bits, isFloat);
    auto it = constRegs_.find(key);
    if (it != constRegs_.end()) return it->second;
    int r = newReg(RegKind::Scalar);
    constRegs_[key] = r;
    return r;
}

// Returns the register holding e's value. With want >= 0 the value ends up in want; otherwise the
// register may be a temp, a variable's own register or a shared constant register, so callers that
// write into the result must pass a target.
int CodeGen::gen(Node* e, int want) {
    // Every instruction emitted from here on carries this node's position; subexpressions move it,
    // which is why the cases below call setPos(e) again after evaluating operands.
    setPos(e);
    switch (e->kind) {
    case NK::ConstVal:
        return genConst(e, want);
    case NK::NilLit: {
        int d = want >= 0 ? want : scalarTemp();
        // Only a target known to be a counted (Ref) register is cleared with CLEARR; without a
        // target the nil becomes a scalar 0.
        if (want >= 0 && regKinds_[size_t(want)] == int(RegKind::Ref))
            emit(makeABC(Op::CLEARR, unsigned(d), 0, 0));
        else
            emit(makeABx(Op::LOADI, unsigned(d), 0));
        return d;
    }
    case NK::Name:
        if (region_ && stmtCalls_) {
            // A held global read where a call may follow: its value now (a
            // call reloads the register).
            int h = heldReg(e->sym);
            // A symbol that is not held gives -1 and takes the ordinary load below.
            if (h >= 0) {
                int d = want >= 0 ? want : scalarTemp();
                // The copy is skipped when the held register already is the target.
                if (d != h) emit(makeABC(Op::MOV, unsigned(d), unsigned(h), 0));
                return d;
            }
        }
        return load(varLoc(e->sym), want);
    case NK::Field:
    case NK::Deref:
        return load(lval(e), want);
    case NK::Index: {
        ast::Index x{e};
        const Type* bt = x.base()->type;
        if (bt->kind == TK::Variant) { // a copy of the element
            // The index is evaluated before the base; the runtime receives d both as destination
            // and as its first argument.
            int ix = gen(x.index());
            int src = gen(x.base());
            setPos(e);
            int d = tempFor(e->type);
            rt(RtVarArrGet, d, {d, src, ix});
            return want >= 0 ? moveTo(d, want, e->type) : d;
        }
        // Indexing a string reads one character with SCHAR or WCHAR straight from the string
        // register and the index.
        if (bt->isString()) {
            int s = gen(x.base());
            int ix = gen(x.index());
            setPos(e);
            int d = want >= 0 ? want : scalarTemp();
            emit(makeABC(bt->kind == TK::WStr ? Op::WCHAR : Op::SCHAR, unsigned(d), unsigned(s),
                         unsigned(ix)));
            return d;
        }
        // Fast path for dynamic arrays of 32-bit signed integers: the index first, then, if the
        // array variable sits in memory, a single DYNLDV_I32 through its address, otherwise
        // DYNLD_I32 on the borrowed array value.
        if (bt->kind == TK::DynArray &&
            (e->type->kind == TK::Integer && e->type->ord == Ord::S32)) {
            int ix = gen(x.index());
            int va = arrayAddress(x.base());
            if (va >= 0) {
                setPos(e);
                int d = want >= 0 ? want : scalarTemp();
                emit(makeABC(Op::DYNLDV_I32, unsigned(d), unsigned(va), unsigned(ix)));
                return d;
            }
            int arr = genBorrowed(x.base());
            setPos(e);
            int d = want >= 0 ? want : scalarTemp();
            emit(makeABC(Op::DYNLD_I32, unsigned(d), unsigned(arr), unsigned(ix)));
            return d;
        }
        // Elements of a 64-bit float type (not Single, not Currency) load with DYNLD_F64; unlike
        // the integer path there is no through-the-address form.
        if (bt->kind == TK::DynArray && e->type->kind == TK::Float && e->type->fk != FK::Single &&
            e->type->fk != FK::Currency) {
            int ix = gen(x.index());
            int arr = genBorrowed(x.base());
            setPos(e);
            int d = want >= 0 ? want : scalarTemp();
            emit(makeABC(Op::DYNLD_F64, unsigned(d), unsigned(arr), unsigned(ix)));
            return d;
        }
        // Every other element type, including records and Single, goes through the general
        // location path.
        return load(lval(e), want);
    }
    case NK::Convert:
        return genConvert(e, want);
    case NK::Unary:
        return genUnary(e, want);
    case NK::Binary:
        return genBinary(e, want);
    case NK::Call:
        return genCall(e, want);
    case NK::SetCons:
        return ast::SetCons{e}.isArrayConstructor() ? genArrayCons(e, want) : genSet(e, want);
    // The object and the target class index go to RtIsClass, which writes the boolean into d.
    case NK::Is: {
        int o = gen(ast::TypeTest{e}.object());
        int c = loadInt(ast::TypeTest{e}.classIndex());
        int d = want >= 0 ? want : scalarTemp();
        setPos(e);
        return rt(RtIsClass, d, {o, c});
    }
    case NK::As: {
        if (e->type->kind == TK::Interface) {
            // Index -1 marks an interface ancestor: the value is returned as it is, with no
            // runtime call.
            if (ast::TypeTest{e}.classIndex() == -1) // to an ancestor
                return gen(ast::TypeTest{e}.object(), want);
            // The cast passes the object, the target interface's GUID as a string, and the flag 0;
            // Supports below uses the same helper with the flag 1.
            int o = gen(ast::TypeTest{e}.object());
            int g = tempFor(ctx_.types->tAStr);
            emit(makeABx(Op::LOADSTR, unsigned(g), addString(e->type->cls->guid)));
            int z = loadInt(0);
            // The result is counted, so the target is used only if it is a Ref register; otherwise
            // a temp of the interface type receives it.
            int d =
                want >= 0 && regKinds_[size_t(want)] == int(RegKind::Ref) ? want : tempFor(e->type);
            setPos(e);
            return rt(RtIntfCast, d, {o, g, z});
        }
        // A class cast checks the object against the class index at run time via RtCheckCast.
        int o = gen(ast::TypeTest{e}.object());
        int c = loadInt(ast::TypeTest{e}.classIndex());
        int d = want >= 0 ? want : scalarTemp();
        setPos(e);
        return rt(RtCheckCast, d, {o, c});
    }
    case NK::AddrOf: {
        // A typed pointer is built from the operand's address by PTR_MAKE, with the pointee's type
        // id in the following extension word.
        if (ast::AddrOf{e}.isPointer()) {
            int a = addrOf(lval(ast::AddrOf{e}.operand()));
            setPos(e);
            int d = want >= 0 ? want : scalarTemp();
            emit(makeABC(Op::PTR_MAKE, unsigned(d), unsigned(a), 0));
            emit(makeExt(e->type->base->id));
            return d;
        }
        if (e->type->kind == TK::Method) {
            // A script routine as a method pointer: code = routine + 1, no object.
            int d = want >= 0 ? want : tempFor(e->type);
            int c = loadInt(e->routine->funcIndex + 1);
            // The method-pointer aggregate is cleared first, so the object half stays zero, and
            // the code value is stored into its first 64 bits at offset 0, where genBinary and
            // Assigned read it back.
            emit(makeABC(Op::CLEAR, unsigned(d), unsigned(e->type->id), 0));
            emit(makeABC(Op::ST_64, unsigned(d), unsigned(c), 0));
            return d;
        }
        // A plain routine reference is just the routine index plus one in a scalar register.
        int d = want >= 0 ? want : scalarTemp();
        emit(makeABx(Op::LOADI, unsigned(d), e->routine->funcIndex + 1));
        return d;
    }
    default:
        // Node kinds not handled above are reported at the node's row and column.
        throw CompileError{"Expression cannot be compiled", e->row, e->col};
    }
}

// The register holding the address of a dynamic-array variable that lives in
// memory (var parameters, globals), or -1: element access then goes
// through that address in one instruction.
int CodeGen::arrayAddress(Node* e) {
    // Only a variable named directly and of dynamic-array type qualifies; fields, elements and
    // results return -1.
    if (e->kind != NK::Name || !e->sym || e->sym->kind != SK::Var || e->type->kind != TK::DynArray)
        return -1;
    LVal lv = varLoc(e->sym);
    // The through-address instructions take the address register alone, so a slot at a non-zero
    // offset (for example a frame variable) returns -1 and the caller falls back to genBorrowed.
    if (lv.kind != LVal::Mem || lv.off != 0) return -1;
    return lv.base;
}

// The value of a counted-type variable without taking a reference: for
// operands used at once (array bases). Other expressions evaluate normally.
int CodeGen::genBorrowed(Node* e) {
    // A counted variable in a register is returned as that very register; one in memory is read
    // with a raw LD_64 into a scalar temp, so no reference is taken and the value must be used
    // before anything can free it.
    if (e->kind == NK::Name && e->sym && e->sym->kind == SK::Var &&
        kindOf(e->type) == RegKind::Ref) {
        LVal lv = varLoc(e->sym);
        if (lv.kind == LVal::Reg) return lv.reg;
        int d = scalarTemp();
        // The offset travels in the 16-bit C field, reinterpreted as signed.
        emit(makeABC(Op::LD_64, unsigned(d), unsigned(lv.base), uint16_t(int16_t(lv.off))));
        return d;
    }
    if (e->kind == NK::Field && kindOf(e->type) == RegKind::Ref) {
        LVal lv = lval(e);
        if (lv.kind == LVal::Reg) return lv.reg;
        int base = lv.base, off = lv.off;
        // LD_64 can only encode a signed 16-bit offset; a field at offset 40000 is first turned
        // into a full address with addrOf and then read at offset 0.
        if (off < -32768 || off > 32767) {
            base = addrOf(lv);
            off = 0;
        }
        int d = scalarTemp();
        emit(makeABC(Op::LD_64, unsigned(d), unsigned(base), uint16_t(int16_t(off))));
        return d;
    }
    // Any other expression is evaluated normally, which may produce a counted temp.
    return gen(e);
}

int CodeGen::genConvert(Node* e, int want) {
    Node* x = ast::Convert{e}.operand();
    const Type* to = e->type;
    const TypeTable& T = *ctx_.types;
    // The result register: the target if one was given, otherwise a temp of the destination type.
    auto dst = [&]() { return want >= 0 ? want : tempFor(to); };
    switch (e->conv) {
    case CV::None:
    case CV::ClassUp:
    case CV::StrToPChar:
    case CV::PCharToStr: {
        // A nil source is materialised directly in the destination's representation: CLEARR for
        // counted registers, CLEAR with the type id for aggregates, a plain 0 for scalars.
        if (x->type->kind == TK::Nil) {
            int d = dst();
            if (kindOf(to) == RegKind::Ref)
                emit(makeABC(Op::CLEARR, unsigned(d), 0, 0));
            else if (kindOf(to) == RegKind::Agg)
                emit(makeABC(Op::CLEAR, unsigned(d), unsigned(to->id), 0));
            else
                emit(makeABx(Op::LOADI, unsigned(d), 0));
            return d;
        }
        // These conversions keep the representation, so the source register is returned, or moved
        // only when a different target was asked for.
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
        // A 64-bit signed destination holds every value, so only a move is needed; narrower ones
        // pass the ordinal kind to NARROW in the C field.
        if (to->ord == Ord::S64) return moveTo(v, d, to);
        emit(makeABC(Op::NARROW, unsigned(d), unsigned(v), unsigned(to->ord)));
        return d;
    }
    case CV::ToBool: {
        int v = gen(x);
        // Nonzero becomes True by comparing with a zero constant: 5 gives 1, 0 gives 0.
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
        emit(makeABC(e->conv == CV::CharToWChar ? Op::CH2WCH : Op::WCH2CH, unsigned(d), unsigned(v),
                     0));
        return d;
    }
    // A char becomes a wide string in two steps, through a wide char held in a scalar temp.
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
        // The runtime is told the source's type id so it knows how to read v; d is passed both as
        // destination and as first argument.
        int ty = loadInt(x->type->id);
        int d = want >= 0 ? want : tempFor(T.tVariant);
        return rt(RtVarFrom, d, {d, v, ty});
    }
    case CV::FromVariant: {
        int v = gen(x);
        // Here the target type id is passed, telling the runtime what to extract from the variant.
        int ty = loadInt(to->id);
        int d = dst();
        return rt(RtVarTo, d, {v, ty});
    }
    case CV::IntToCurr:
    case CV::FloatToCurr:
    case CV::CurrToFloat: {
        int v = gen(x);
        int d = dst();
        // The conversion instruction is attributed to the conversion node rather than to its
        // operand.
        setPos(e);
        Op o = e->conv == CV::IntToCurr ? Op::I2C : e->conv == CV::FloatToCurr ? Op::F2C : Op::C2F;
        emit(makeABC(o, unsigned(d), unsigned(v), 0));
        return d;
    }
    case CV::ToArrayOfConst: {
        int v = gen(x);
        // The runtime gets the source's type id to build the dynamic copy.
        int ty = loadInt(x->type->id);
        int d = dst();
        return rt(RtArrToDyn, d, {v, ty});
    }
    case CV::ArrayAsOpen: {
        // Used as a value, the address and first position are not needed: nothing is written back.
        int addr = -1, first = -1;
        int v = arrayAsOpen(e, addr, first);
        return want >= 0 ? moveTo(v, want, e->type) : v;
    }
    default:
        throw CompileError{"Conversion cannot be compiled", e->row, e->col};
    }
}

// The operand is evaluated before the result register is chosen; variants negate or invert through
// the runtime with d as both destination and first argument.
int CodeGen::genUnary(Node* e, int want) {
    Node* x = ast::Unary{e}.operand();
    const Type* t = e->type;
    int v = gen(x);
    int d = want >= 0 ? want : tempFor(t);
    setPos(e);
    if (t->kind == TK::Variant) {
        return rt(e->op == Tok::KwNot ? RtVarNot : RtVarNeg, d, {d, v});
    }
    if (e->op == Tok::KwNot) {
        if (t->kind == TK::Boolean)
            emit(makeABC(Op::NOT_B, unsigned(d), unsigned(v), 0));
        else if (t->isInt64())
            emit(makeABC(Op::NOT_L, unsigned(d), unsigned(v), 0));
        else if (t->ord == Ord::S32)
            emit(makeABC(Op::NOT_I, unsigned(d), unsigned(v), 0));
        else {
            // Other ordinal sizes invert in 64 bits and are then narrowed back to the type's
            // ordinal kind, so the upper bits of the complement do not survive.
            emit(makeABC(Op::NOT_L, unsigned(d), unsigned(v), 0));
            emit(makeABC(Op::NARROW, unsigned(d), unsigned(d), unsigned(t->ord)));
        }
        return d;
    }
    // Currency is a scaled integer, so it negates with the 64-bit integer op: 1.5, held as 15000,
    // becomes -15000.
    if (isFloatT(t) && t->fk == FK::Currency)
        emit(makeABC(Op::NEG_L, unsigned(d), unsigned(v), 0));
    else if (isFloatT(t))
        emit(makeABC(Op::NEG_F, unsigned(d), unsigned(v), 0));
    else if (t->isInt64())
        emit(makeABC(Op::NEG_L, unsigned(d), unsigned(v), 0));
    else
        emit(makeABC(Op::NEG_I, unsigned(d), unsigned(v), 0));
    return d;
}

// Operands are evaluated left then right, special forms first: set membership, short-circuit
// booleans, small constant addends; then comparisons and finally arithmetic picked by the operand
// class opc.
int CodeGen::genBinary(Node* e, int want) {
    Tok op = e->op;
    int opc = ast::Binary{e}.opc();
    Node* l = ast::Binary{e}.lhs();
    Node* r = ast::Binary{e}.rhs();
    bool isCmp = op == Tok::Eq || op == Tok::Ne || op == Tok::Lt || op == Tok::Le ||
                 op == Tok::Gt || op == Tok::Ge;
    // Membership tests the element register against the set register with SET_IN.
    if (op == Tok::KwIn) {
        int el = gen(l);
        int st = gen(r);
        int d = want >= 0 ? want : scalarTemp();
        setPos(e);
        emit(makeABC(Op::SET_IN, unsigned(d), unsigned(el), unsigned(st)));
        return d;
    }
    if (opc == OpcBool && (op == Tok::KwAnd || op == Tok::KwOr) &&
        ctx_.options.booleanShortCircuit) {
        // genCond collects the jumps taken when the expression is false; falling through loads 1
        // and skips the 0, and those jumps are patched onto the LOADI 0.
        std::vector<int> f;
        genCond(e, false, f);
        int d = want >= 0 ? want : scalarTemp();
        emit(makeABx(Op::LOADI, unsigned(d), 1));
        int j = emitJump(Op::JMP);
        for (int x : f)
            patchHere(x);
        emit(makeABx(Op::LOADI, unsigned(d), 0));
        patchHere(j);
        return d;
    }
    // Small integer constants on the right fold into ADDK_I.
    if (opc == OpcInt && (op == Tok::Plus || op == Tok::Minus) && r->kind == NK::ConstVal &&
        r->sym->value().i >= -32767 && r->sym->value().i <= 32767) {
        // The subtraction is folded by negating the constant: x - 5 becomes ADDK_I x, -5. The
        // range stops at ±32767 so the negated value still fits the signed 16-bit field.
        int a = gen(l);
        int d = want >= 0 ? want : scalarTemp();
        int64_t k = op == Tok::Plus ? r->sym->value().i : -r->sym->value().i;
        emit(makeABC(Op::ADDK_I, unsigned(d), unsigned(a), uint16_t(int16_t(k))));
        return d;
    }
    int a = gen(l);
    int b = gen(r);
    setPos(e);
    if (opc == OpcRef) {
        // Pointers compare by what they point at (not by the pointee type they carry).
        for (int* x : {&a, &b}) {
            const Type* t = x == &a ? l->type : r->type;
            if (t->kind != TK::Pointer) continue;
            // Each pointer operand is narrowed to U32 into a fresh temp, leaving the operand
            // registers untouched.
            int c = scalarTemp();
            emit(makeABC(Op::NARROW, unsigned(c), unsigned(*x), unsigned(Ord::U32)));
            *x = c;
        }
    }
    if (opc == OpcRef) { // method pointers compare by their code half
        if (l->type->kind == TK::Method) {
            int c = scalarTemp();
            // Offset 0 holds the code half, where the method pointer was stored by gen's AddrOf
            // case.
            emit(makeABC(Op::LD_64, unsigned(c), unsigned(a), 0));
            a = c;
        }
        if (r->type->kind == TK::Method) {
            int c = scalarTemp();
            emit(makeABC(Op::LD_64, unsigned(c), unsigned(b), 0));
            b = c;
        }
    }
    if (isCmp) {
        int d = want >= 0 ? want : scalarTemp();
        // Greater-than forms reuse the less-than ops with swapped operands: a > b is emitted as b
        // < a, a >= b as b <= a.
        bool swap = op == Tok::Gt || op == Tok::Ge;
        int x = swap ? b : a, y = swap ? a : b;
        Op cop = Op::EQ_I;
        switch (opc) {
        case OpcInt:
        case OpcInt64:
        case OpcOrd:
        case OpcBool:
        case OpcRef:
        case OpcCurr:
            cop = op == Tok::Eq                      ? Op::EQ_I
                  : op == Tok::Ne                    ? Op::NE_I
                  : (op == Tok::Lt || op == Tok::Gt) ? Op::LT_I
                                                     : Op::LE_I;
            emit(makeABC(cop, unsigned(d), unsigned(x), unsigned(y)));
            return d;
        case OpcFloat:
            cop = op == Tok::Eq                      ? Op::EQ_F
                  : op == Tok::Ne                    ? Op::NE_F
                  : (op == Tok::Lt || op == Tok::Gt) ? Op::LT_F
                                                     : Op::LE_F;
            emit(makeABC(cop, unsigned(d), unsigned(x), unsigned(y)));
            return d;
        case OpcAStr:
        case OpcWStr: {
            bool w = opc == OpcWStr;
            // Equality of strings uses EQ_S or EQ_W directly, and inequality negates that result
            // with NOT_B.
            if (op == Tok::Eq || op == Tok::Ne) {
                emit(makeABC(w ? Op::EQ_W : Op::EQ_S, unsigned(d), unsigned(a), unsigned(b)));
                if (op == Tok::Ne) emit(makeABC(Op::NOT_B, unsigned(d), unsigned(d), 0));
                return d;
            }
            // Ordering compares the three-way CMP result against zero: a < b is CMP(a, b) < 0 and
            // a > b is CMP(b, a) < 0.
            int c = scalarTemp();
            emit(makeABC(w ? Op::CMP_W : Op::CMP_S, unsigned(c), unsigned(x), unsigned(y)));
            int z = loadInt(0);
            emit(makeABC((op == Tok::Lt || op == Tok::Gt) ? Op::LT_I : Op::LE_I, unsigned(d),
                         unsigned(c), unsigned(z)));
            return d;
        }
        case OpcSet: {
            // SET_CMP takes its test as the extension word: 0 for =, 1 for <>, 2 for <=, and 3 for
            // every other operator; it is given a and b unswapped.
            int code = op == Tok::Eq ? 0 : op == Tok::Ne ? 1 : op == Tok::Le ? 2 : 3;
            emit(makeABC(Op::SET_CMP, unsigned(d), unsigned(a), unsigned(b)));
            emit(makeExt(code));
            return d;
        }
        case OpcVariant: {
            int code = op == Tok::Eq   ? VoEq
                       : op == Tok::Ne ? VoNe
                       : op == Tok::Lt ? VoLt
                       : op == Tok::Le ? VoLe
                       : op == Tok::Gt ? VoGt
                                       : VoGe;
            // The comparison code is loaded into a register and passed as the runtime's last
            // argument.
            int c = loadInt(code);
            return rt(RtVarCmp, d, {a, b, c});
        }
        default:
            // A comparison in any other class falls through to the arithmetic switch, which raises
            // the error for unknown classes.
            break;
        }
    }
    const Type* t = e->type;
    // Arithmetic writes into the target or a temp of the result type.
    int d = want >= 0 ? want : tempFor(t);
    switch (opc) {
    case OpcInt:
    // Booleans share the integer ops, so and, or and xor work bitwise on 0 and 1 when
    // short-circuiting is off.
    case OpcBool: {
        Op o = Op::ADD_I;
        switch (op) {
        case Tok::Plus:
            o = Op::ADD_I;
            break;
        case Tok::Minus:
            o = Op::SUB_I;
            break;
        case Tok::Star:
            o = Op::MUL_I;
            break;
        case Tok::KwDiv:
            o = Op::DIV_I;
            break;
        case Tok::KwMod:
            o = Op::MOD_I;
            break;
        case Tok::KwAnd:
            o = Op::AND_I;
            break;
        case Tok::KwOr:
            o = Op::OR_I;
            break;
        case Tok::KwXor:
            o = Op::XOR_I;
            break;
        case Tok::KwShl:
            o = Op::SHL_I;
            break;
        case Tok::KwShr:
            o = Op::SHR_I;
            break;
        // An operator not listed keeps the ADD_I default.
        default:
            break;
        }
        emit(makeABC(o, unsigned(d), unsigned(a), unsigned(b)));
        return d;
    }
    case OpcInt64: {
        Op o = Op::ADD_L;
        switch (op) {
        case Tok::Plus:
            o = Op::ADD_L;
            break;
        case Tok::Minus:
            o = Op::SUB_L;
            break;
        case Tok::Star:
            o = Op::MUL_L;
            break;
        case Tok::KwDiv:
            o = Op::DIV_L;
            break;
        case Tok::KwMod:
            o = Op::MOD_L;
            break;
        // Int64 bitwise operators reuse the 32-bit-named AND_I, OR_I and XOR_I, while arithmetic
        // and shifts have their own 64-bit opcodes.
        case Tok::KwAnd:
            o = Op::AND_I;
            break;
        case Tok::KwOr:
            o = Op::OR_I;
            break;
        case Tok::KwXor:
            o = Op::XOR_I;
            break;
        case Tok::KwShl:
            o = Op::SHL_L;
            break;
        case Tok::KwShr:
            o = Op::SHR_L;
            break;
        default:
            break;
        }
        emit(makeABC(o, unsigned(d), unsigned(a), unsigned(b)));
        return d;
    }
    case OpcFloat: {
        // Every float operator other than +, - and * becomes DIV_F.
        Op o = op == Tok::Plus    ? Op::ADD_F
               : op == Tok::Minus ? Op::SUB_F
               : op == Tok::Star  ? Op::MUL_F
                                  : Op::DIV_F;
        emit(makeABC(o, unsigned(d), unsigned(a), unsigned(b)));
        return d;
    }
    case OpcCurr: {
        // Currency arithmetic has dedicated opcodes, with the same DIV_C fallback for the
        // remaining operator.
        Op o = op == Tok::Plus    ? Op::ADD_C
               : op == Tok::Minus ? Op::SUB_C
               : op == Tok::Star  ? Op::MUL_C
                                  : Op::DIV_C;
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
        // Set operator code: 0 for + (union), 1 for - (difference), 2 for anything else.
        int code = op == Tok::Plus ? 0 : op == Tok::Minus ? 1 : 2;
        emit(makeABC(Op::SET_OP, unsigned(d), unsigned(a), unsigned(b)));
        emit(makeExt(code));
        return d;
    }
    case OpcVariant: {
        int code = VoAdd;
        switch (op) {
        case Tok::Plus:
            code = VoAdd;
            break;
        case Tok::Minus:
            code = VoSub;
            break;
        case Tok::Star:
            code = VoMul;
            break;
        case Tok::Slash:
            code = VoDiv;
            break;
        case Tok::KwDiv:
            code = VoIntDiv;
            break;
        case Tok::KwMod:
            code = VoMod;
            break;
        case Tok::KwAnd:
            code = VoAnd;
            break;
        case Tok::KwOr:
            code = VoOr;
            break;
        case Tok::KwXor:
            code = VoXor;
            break;
        case Tok::KwShl:
            code = VoShl;
            break;
        case Tok::KwShr:
            code = VoShr;
            break;
        default:
            break;
        }
        // The variant runtime gets d as destination and first argument, the operands, then the
        // operator code; an unlisted operator stays VoAdd.
        int c = loadInt(code);
        return rt(RtVarOp, d, {d, a, b, c});
    }
    default:
        throw CompileError{"Operator cannot be compiled", e->row, e->col};
    }
}

// Emits code that jumps when e's truth equals jumpIf and falls through otherwise; the indices of
// the unpatched jumps are appended to jumps for the caller to patch.
void CodeGen::genCond(Node* e, bool jumpIf, std::vector<int>& jumps) {
    setPos(e);
    if (e->kind == NK::ConstVal) {
        // A constant condition emits either one unconditional jump or nothing; with jumpIf false,
        // True emits no code at all.
        if ((e->sym->value().i != 0) == jumpIf) jumps.push_back(emitJump(Op::JMP));
        return;
    }
    if (e->kind == NK::Unary && e->op == Tok::KwNot && e->type->kind == TK::Boolean) {
        // not costs no code: the operand is tested with the sense flipped.
        genCond(ast::Unary{e}.operand(), !jumpIf, jumps);
        return;
    }
    auto b = [&] { return ast::Binary{e}; }; // when e is a Binary
    if (e->kind == NK::Binary && b().opc() == OpcBool && ctx_.options.booleanShortCircuit &&
        (e->op == Tok::KwAnd || e->op == Tok::KwOr)) {
        bool isAnd = e->op == Tok::KwAnd;
        if (isAnd != jumpIf) { // and/false, or/true: both jump to the target
            genCond(b().lhs(), jumpIf, jumps);
            genCond(b().rhs(), jumpIf, jumps);
        } else {
            // Here the left side can decide the opposite way: for a and b with jumpIf true, a
            // false a jumps past b's test to the fall-through point, where the skip jumps are
            // patched.
            std::vector<int> skip;
            genCond(b().lhs(), !jumpIf, skip);
            genCond(b().rhs(), jumpIf, jumps);
            for (int j : skip)
                patchHere(j);
        }
        return;
    }
    if (e->kind == NK::Binary) {
        Tok op = e->op;
        int opc = b().opc();
        bool isCmp = op == Tok::Eq || op == Tok::Ne || op == Tok::Lt || op == Tok::Le ||
                     op == Tok::Gt || op == Tok::Ge;
        // Comparisons with method or pointer operands are left to genBinary, which loads the code
        // half or narrows pointers first.
        bool method = b().lhs()->type->kind == TK::Method || b().rhs()->type->kind == TK::Method ||
                      b().lhs()->type->kind == TK::Pointer ||
                      b().rhs()->type->kind == TK::Pointer; // (compared in genBinary)
        // The float cases are limited because the switch below has only JLT_F and JLE_F, and with
        // jumpIf false the test would be inverted (Lt to Ge), which for floats differs from not-Lt
        // once an operand is NaN; those cases take the general path.
        if (isCmp && !method &&
            (opc == OpcInt || opc == OpcInt64 || opc == OpcOrd || opc == OpcBool || opc == OpcRef ||
             opc == OpcCurr || (opc == OpcFloat && jumpIf && op != Tok::Eq && op != Tok::Ne))) {
            // Temps made for the operands are released once the fused jump has read them.
            size_t mark = temps_.size();
            int ra = gen(b().lhs());
            int rb = gen(b().rhs());
            setPos(e);
            // Jumping on false uses the opposite test: a < b with jumpIf false becomes a jump if a
            // >= b, which is emitted as JLE b, a.
            if (!jumpIf) {
                switch (op) {
                case Tok::Eq:
                    op = Tok::Ne;
                    break;
                case Tok::Ne:
                    op = Tok::Eq;
                    break;
                case Tok::Lt:
                    op = Tok::Ge;
                    break;
                case Tok::Le:
                    op = Tok::Gt;
                    break;
                case Tok::Gt:
                    op = Tok::Le;
                    break;
                case Tok::Ge:
                    op = Tok::Lt;
                    break;
                default:
                    break;
                }
            }
            bool f = opc == OpcFloat;
            int j;
            switch (op) {
            case Tok::Eq:
                j = emitCmpJump(Op::JEQ_I, ra, rb);
                break;
            case Tok::Ne:
                j = emitCmpJump(Op::JNE_I, ra, rb);
                break;
            case Tok::Lt:
                j = emitCmpJump(f ? Op::JLT_F : Op::JLT_I, ra, rb);
                break;
            case Tok::Le:
                j = emitCmpJump(f ? Op::JLE_F : Op::JLE_I, ra, rb);
                break;
            case Tok::Gt:
                // Greater-than swaps the operands into the less-than jumps, the same trick as in
                // genBinary.
                j = emitCmpJump(f ? Op::JLT_F : Op::JLT_I, rb, ra);
                break;
            default:
                j = emitCmpJump(f ? Op::JLE_F : Op::JLE_I, rb, ra);
                break;
            }
            jumps.push_back(j);
            releaseTemps(mark);
            return;
        }
    }
    // The general path computes the value as a boolean and branches on it with JT or JF.
    size_t mark = temps_.size();
    int v = gen(e);
    jumps.push_back(emitJump(jumpIf ? Op::JT : Op::JF, v));
    releaseTemps(mark);
}

// The set is cleared and then filled element by element in the result register, with ranges added
// by SET_RANGE from their lower and upper bounds.
int CodeGen::genSet(Node* e, int want) {
    const Type* t = e->type;
    int d = want >= 0 ? want : tempFor(t);
    emit(makeABC(Op::CLEAR, unsigned(d), unsigned(t->id), 0));
    for (Node* k : e->kids) {
        if (k->kind == NK::Range) {
            int lo = gen(ast::Range{k}.lo());
            int hi = gen(ast::Range{k}.hi());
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
    // An array of const holds variants; other constructors use the array type's element type.
    const Type* el = t->kind == TK::ArrayOfConst ? ctx_.types->tVariant : t->base;
    int n = loadInt(int64_t(e->kids.size()));
    int ty = loadInt(el->id);
    int d = tempFor(t); // elements may read the target: build aside
    rt(RtDynNew, d, {n, ty});
    // Each element is stored through its address: DYNIDX computes element ix of d, with the
    // element size in the extension word, and the value is stored as a memory location at offset 0
    // of that address.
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
        // Per-element temps are released after each store, so a long constructor does not use a
        // register per element.
        releaseTemps(mark);
    }
    // Only the finished array is moved into the target, after every element is stored.
    if (want >= 0) return moveTo(d, want, t);
    return d;
}

int CodeGen::arrayAsOpen(Node* e, int& addr, int& first) {
    Node* arr = ast::Convert{e}.operand();
    const Type* at = arr->type;
    // The array stays where it is until the write-back: an element of a
    // dynamic array is held meanwhile.
    ++holdArrays_;
    // With write-back the array's address is taken so the elements can be copied back after the
    // call; otherwise its value is enough.
    addr = ast::Convert{e}.arrayAsOpen() & ArrayAsOpenWriteBack ? addrOf(lval(arr)) : gen(arr);
    --holdArrays_;
    int d = tempFor(e->type);
    setPos(e);
    // With the array as the only kid, the whole array is copied and the copy starts at position 0.
    if (e->kids.size() == 1) {
        first = loadInt(0);
        return rt(RtArrToDyn, d, {addr, loadInt(at->id)});
    }
    int count;
    if (ast::Convert{e}.arrayAsOpen() &
        ArrayAsOpenRange) {       // A[L..H]: from L - Low(A), H - L + 1 elements
        int lo = gen(e->kids[1]); // {array, L, H}
        int hi = gen(e->kids[2]);
        first = scalarTemp();
        count = scalarTemp();
        setPos(e);
        // For A: array[5..20] and A[7..9], first = 7 - 5 = 2 and count = 9 - 7 + 1 = 3.
        emit(makeABC(Op::SUB_L, unsigned(first), unsigned(lo), unsigned(loadInt(at->lo))));
        emit(makeABC(Op::SUB_L, unsigned(count), unsigned(hi), unsigned(lo)));
        emit(makeABC(Op::ADD_L, unsigned(count), unsigned(count), unsigned(loadInt(1))));
    } else {                     // Slice(A, N): the first N elements
        count = gen(e->kids[1]); // {array, N}
        first = loadInt(0);
    }
    setPos(e);
    // The runtime copies count elements starting at first from the static array at addr, given the
    // array's type id.
    return rt(RtSliceToDyn, d, {addr, first, count, loadInt(at->id)});
}

int CodeGen::genCall(Node* e, int want) {
    ast::Call call{e};
    if (e->callKind == CkIntrinsic) return genIntrinsic(e, want);
    // A cast written in call form is checked at run time like an as expression, through
    // RtCheckCast.
    if (e->callKind == CkCast) {
        int o = gen(call.self());
        int c = loadInt(call.classIndex());
        int d = want >= 0 ? want : scalarTemp();
        setPos(e);
        return rt(RtCheckCast, d, {o, c});
    }
    const Signature* sig = nullptr;
    // The signature comes from the routine, the import table or the procedural type according to
    // the call kind; call kinds not listed leave it null, so param returns null and every argument
    // is passed by value.
    if (e->callKind == CkScript || e->callKind == CkNative)
        sig = e->routine->sig;
    else if (e->callKind == CkMethod || e->callKind == CkCtor || e->callKind == CkIntf)
        sig = prog_.imports[size_t(call.import())].sig;
    else if (e->callKind == CkProcVar)
        sig = call.callee()->type->sig;
    std::vector<int> args; // the object and the property value first, then the arguments
    if (call.firstArg() > 1) args.push_back(gen(call.self()));
    if (e->callKind == CkPropSet) args.push_back(gen(call.propValue()));
    // Argument k ends up at args[before + k], since each branch of the loop below pushes exactly
    // one register; the out clearing relies on that.
    const size_t before = args.size();
    const size_t nargs = call.argCount();
    auto param = [&](size_t k) {
        // Arguments past the signature's parameter list get no Param.
        return sig && k < sig->params.size() ? &sig->params[k] : nullptr;
    };
    int pv = -1;
    if (e->callKind == CkProcVar) {
        // A procedural value is evaluated before the arguments; for a method pointer only its code
        // half is kept as the call target.
        pv = gen(call.callee());
        if (call.callee()->type->kind == TK::Method) { // the code half of the method pointer
            int c = scalarTemp();
            emit(makeABC(Op::LD_64, unsigned(c), unsigned(pv), 0));
            pv = c;
        }
    }
    // Static arrays passed to var open arrays: copied into a frame slot,
    // written back after the call.
    struct WriteBack {
        int addr, first, slot;
        const Type* type; // the static array's
        const Type* copy; // the dynamic array's
    };
    std::vector<WriteBack> writeBacks;
    for (size_t k = 0; k < nargs; ++k) {
        Node* a = call.arg(k);
        const Param* p = param(k);
        if (a->kind == NK::Convert && a->conv == CV::ArrayAsOpen &&
            (ast::Convert{a}.arrayAsOpen() & ArrayAsOpenWriteBack)) {
            // The copy is passed in a fresh aggregate register of the dynamic-array type: PUT_R
            // moves it there, and after the call TAKE_R takes it back out for the write-back.
            WriteBack wb{-1, -1, newReg(RegKind::Agg, a->type), ast::Convert{a}.operand()->type,
                         a->type};
            int v = arrayAsOpen(a, wb.addr, wb.first);
            emit(makeABC(Op::PUT_R, unsigned(wb.slot), unsigned(v), 0));
            args.push_back(wb.slot);
            writeBacks.push_back(wb);
        } else if (p && (p->byRef() || !p->type)) {
            ++holdArrays_;
            LVal lv = lval(a);
            --holdArrays_;
            args.push_back(addrOf(lv));
        } else if (kindOf(a->type) == RegKind::Agg) {
            // A record or static array goes by address (a const one is read
            // in place): an element of a dynamic array is held meanwhile.
            ++holdArrays_;
            args.push_back(gen(a));
            --holdArrays_;
        } else {
            args.push_back(gen(a));
        }
    }
    // An out argument of a managed type is finalized before the call (the
    // callee sees '', nil, Unassigned), once every argument is evaluated;
    // an open array keeps its elements (its length is the caller's).
    for (size_t k = 0; k < nargs; ++k) {
        const Param* p = param(k);
        if (p && p->mode == ParamMode::Out && p->type && p->type->managed &&
            p->type->kind != TK::OpenArray && p->type->kind != TK::ArrayOfConst) {
            setPos(call.arg(k));
            // The register cleared is the one already pushed for the argument.
            emit(makeABC(Op::CLEAR, unsigned(args[before + k]), unsigned(p->type->id), 0));
        }
    }
    // A native sees an untyped var argument's address only: its type follows
    // the arguments, one slot per such parameter (raw calls read it).
    if (sig && (e->callKind == CkNative || e->callKind == CkMethod || e->callKind == CkCtor))
        for (size_t k = 0; k < nargs && k < sig->params.size(); ++k)
            if (!sig->params[k].type)
                args.push_back(loadInt(call.arg(k)->type ? call.arg(k)->type->id : -1));
    // A void call leaves d at 0.
    const Type* rtT = e->type && e->type->kind != TK::Void ? e->type : nullptr;
    int d = 0;
    if (rtT) {
        RegKind k = kindOf(rtT);
        // The target is used directly only when it is of the result's register kind and not an
        // aggregate; aggregate results always go to a temp that is cleared before the call and
        // moved afterwards.
        if (want >= 0 && regKinds_[size_t(want)] == int(k) && k != RegKind::Agg)
            d = want;
        else
            d = tempFor(rtT);
        if (k == RegKind::Agg) emit(makeABC(Op::CLEAR, unsigned(d), unsigned(rtT->id), 0));
    }
    setPos(e);
    Op op = e->callKind == CkScript    ? Op::CALL
            : e->callKind == CkProcVar ? Op::CALLP
            : e->callKind == CkIntf    ? Op::CALLI
                                       : Op::CALLN;
    int target = e->callKind == CkScript    ? e->routine->funcIndex
                 : e->callKind == CkProcVar ? pv
                                            : call.import();
    // The argument count travels in the C field of the call instruction, so more than 255 is
    // refused at the call's position.
    if (args.size() > 255) throw CompileError{"Too many arguments", e->row, e->col};
    // A holds the result register, B the routine index, the register holding the code for CALLP,
    // or the import index, and C the argument count.
    emit(makeABC(op, unsigned(d), unsigned(target), unsigned(args.size())));
    // A call through a procedural value names its type: the value is
    // checked against it before the call.
    if (op == Op::CALLP) emit(makeExt(call.callee()->type->id));
    // Argument registers are packed four per following instruction word as op, a, b and c, each
    // cut to 16 bits; six arguments take two words, the second holding the fifth and sixth and two
    // zeros.
    for (size_t i = 0; i < args.size(); i += 4) {
        Instr w{};
        uint16_t v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && i + k < args.size(); ++k)
            v[k] = uint16_t(args[i + k]);
        w.op = Op(v[0]);
        w.a = v[1];
        w.b = v[2];
        w.c = v[3];
        emit(w);
    }
    // After the call each copy is taken back from its slot, RtDynToArr writes its elements into
    // the static array at addr from position first, and the temp is then cleared with CLEARR.
    for (const WriteBack& wb : writeBacks) {
        int v = tempFor(wb.copy);
        emit(makeABC(Op::TAKE_R, unsigned(v), unsigned(wb.slot), 0));
        rt(RtDynToArr, 0, {wb.addr, v, wb.first, loadInt(wb.type->id)});
        emit(makeABC(Op::CLEARR, unsigned(v), 0, 0));
    }
    // A non-aggregate result that did not land in the target is moved there now.
    if (rtT && want >= 0 && d != want) return moveTo(d, want, rtT);
    return d;
}

int CodeGen::genIntrinsic(Node* e, int want) {
    const TypeTable& T = *ctx_.types;
    auto arg = [&](size_t i) { return ast::Call{e}.arg(i); };
    // Intrinsics with a value write into the target or a temp of the given type; statement-like
    // ones return 0.
    auto dst = [&](const Type* t) { return want >= 0 ? want : tempFor(t); };
    const int id = ast::Call{e}.intrinsic();
    switch (id) {
    // Length reads LEN_R of the evaluated string or array.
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
        // For arrays High is Length - 1, an array of three elements giving 2; strings are indexed
        // from 1, so High is Length itself, 3 for 'abc'.
        if (!arg(0)->type->isString())
            emit(makeABC(Op::ADDK_I, unsigned(d), unsigned(d), uint16_t(int16_t(-1))));
        return d;
    }
    case InSetLength: {
        Node* x = arg(0);
        // The new length is evaluated before the variable's address is taken; dynamic arrays also
        // pass the element type id.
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
        // The amount first: a call in it may resize the array the variable
        // lies in, which must not happen between taking its address and the store.
        int n = e->kids.size() > 2 ? gen(arg(1)) : -1;
        // The location is taken only after the amount has been evaluated.
        LVal lv = lval(x);
        int cur = load(lv, -1);
        // A register variable is updated in place; one in memory is computed into a temp and
        // stored back.
        int d = lv.kind == LVal::Reg ? lv.reg : scalarTemp();
        bool neg = id == InDec;
        // An explicit amount adds in 64 bits and narrows to the variable's ordinal kind unless it
        // is S64, so Inc(b, 10) on a Byte becomes ADD_L and then NARROW.
        if (n >= 0) {
            emit(makeABC(neg ? Op::SUB_L : Op::ADD_L, unsigned(d), unsigned(cur), unsigned(n)));
            if (t->ord != Ord::S64)
                emit(makeABC(Op::NARROW, unsigned(d), unsigned(d), unsigned(t->ord)));
        } else if (t->ord == Ord::S32) {
            // A 32-bit integer without an amount uses the immediate add of ±1.
            emit(makeABC(Op::ADDK_I, unsigned(d), unsigned(cur), uint16_t(int16_t(neg ? -1 : 1))));
        } else {
            int one = loadInt(1);
            emit(makeABC(neg ? Op::SUB_L : Op::ADD_L, unsigned(d), unsigned(cur), unsigned(one)));
            if (t->ord != Ord::S64)
                emit(makeABC(Op::NARROW, unsigned(d), unsigned(d), unsigned(t->ord)));
        }
        if (lv.kind != LVal::Reg) store(lv, d);
        return 0;
    }
    case InSucc:
    case InPred: {
        const Type* t = e->type;
        int v = gen(arg(0));
        int d = dst(t);
        // Succ and Pred add +1 or -1 in 64 bits and narrow unless the type is S64.
        int one = loadInt(id == InSucc ? 1 : -1);
        emit(makeABC(Op::ADD_L, unsigned(d), unsigned(v), unsigned(one)));
        if (t->ord != Ord::S64)
            emit(makeABC(Op::NARROW, unsigned(d), unsigned(d), unsigned(t->ord)));
        return d;
    }
    case InOdd: {
        int v = gen(arg(0));
        int one = loadInt(1);
        int d = dst(T.tBoolean);
        // Odd is the lowest bit: 7 and 1 gives 1.
        emit(makeABC(Op::AND_I, unsigned(d), unsigned(v), unsigned(one)));
        return d;
    }
    case InAssigned: {
        int v = gen(arg(0));
        int z = loadInt(0);
        int d = dst(T.tBoolean);
        // A method pointer counts as assigned when its code half, at offset 0, is nonzero; other
        // values are compared whole against 0.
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
        // Abs goes through the runtime, choosing the float helper for every Float kind, Currency
        // included.
        return rt(isFloatT(e->type) ? RtAbsF : RtAbsI, d, {v});
    }
    case InSqr: {
        int v = gen(arg(0));
        int d = dst(e->type);
        // Sqr multiplies the value by itself with the op of its type.
        Op o = isFloatT(e->type) ? Op::MUL_F : e->type->isInt64() ? Op::MUL_L : Op::MUL_I;
        emit(makeABC(o, unsigned(d), unsigned(v), unsigned(v)));
        return d;
    }
    case InRound:
    case InTrunc: {
        int v = gen(arg(0));
        int d = dst(T.tInt64);
        setPos(e);
        // Round and Trunc always give an Int64 result.
        emit(makeABC(id == InRound ? Op::ROUND_F : Op::TRUNC_F, unsigned(d), unsigned(v), 0));
        return d;
    }
    case InInclude:
    case InExclude: {
        // The element is evaluated first, then SET_INCL or SET_EXCL works on the set in place
        // through its address.
        int v = gen(arg(1));
        int a = addrOf(lval(arg(0)));
        setPos(e);
        emit(makeABC(id == InInclude ? Op::SET_INCL : Op::SET_EXCL, unsigned(a), unsigned(v), 0));
        return 0;
    }
    case InExit: {
        // With a value, Exit stores it into the routine's result before leaving; the jump targets
        // finally depth 0.
        if (e->kids.size() > 1) {
            Symbol* rs = r_->result;
            int v = gen(arg(0));
            store(varLoc(rs), v);
        }
        jumpOut(exitJumps_, 0);
        return 0;
    }
    case InBreak:
        // Break and Continue use the innermost entry of loops_, so one must be open, and leave
        // through the finally blocks opened inside that loop.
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
            // A dynamic-array copy needs its element type id; string copies choose the helper by
            // the source's string kind.
            int ty = loadInt(s->type->base->id);
            return rt(RtCopyD, d, {v, i, n, ty});
        }
        return rt(s->type->kind == TK::WStr ? RtCopyW : RtCopyS, d, {v, i, n});
    }
    case InPos: {
        int a = gen(arg(0));
        int b = gen(arg(1));
        int d = dst(T.tInteger);
        // The helper is chosen by the first argument's string kind.
        return rt(arg(0)->type->kind == TK::WStr ? RtPosW : RtPosS, d, {a, b});
    }
    case InDelete: {
        Node* s = arg(0);
        int i = gen(arg(1));
        int n = gen(arg(2));
        // Index and count are evaluated before the address of the string or array is taken.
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
        // Insert receives the inserted value, the destination's address and the position, chosen
        // by the destination's string kind.
        rt(arg(1)->type->kind == TK::WStr ? RtInsertW : RtInsertS, 0, {sub, a, i});
        return 0;
    }
    case InSupports: {
        const Type* it = arg(1)->type;
        int src = gen(arg(0));
        int g = tempFor(T.tAStr);
        emit(makeABx(Op::LOADSTR, unsigned(g), addString(it->cls->guid)));
        int one = loadInt(1);
        int t = tempFor(it);
        setPos(e);
        // The cast uses the flag 1, unlike the as cast; its result goes to a temp of the interface
        // type.
        rt(RtIntfCast, t, {src, g, one});
        // With a third argument present, the obtained interface is also stored into it.
        if (e->kids.size() > 3) store(lval(arg(2)), t);
        int z = loadInt(0);
        int d = dst(T.tBoolean);
        // Supports is true when the cast produced a nonzero value.
        emit(makeABC(Op::NE_I, unsigned(d), unsigned(t), unsigned(z)));
        return d;
    }
    default:
        throw CompileError{"Intrinsic cannot be compiled", e->row, e->col};
    }
}

} // namespace pascal
