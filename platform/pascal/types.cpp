/*
 * Creates, numbers and compares script type descriptors. The constructor builds the built-in
 * types, and make, makeSig and makeClass give out every later type, signature and class. Each
 * object is kept by a unique_ptr in an own-vector and listed by plain pointer in the public
 * vectors, where a base table's entries come first. A table built on a base copies only those
 * pointer lists and the built-in shortcuts, so its own ids continue after the base's. layoutRecord
 * places record fields, and typeName, parameterListText, sameType and sameSignature serve messages
 * and type checks.
 */
#include "platform/pascal/types.h"

#include "platform/pascal/classinfo.h"

namespace pascal {

// Ref kinds fit in one counted pointer. Agg kinds (variants, sets, records, static arrays, method
// pointers) are reached through frame storage. Every other kind, class handles and routines
// included, sits in the register as plain bits.
RegKind Type::regKind() const {
    switch (kind) {
    case TK::AStr:
    case TK::WStr:
    case TK::PChar:
    case TK::DynArray:
    case TK::OpenArray:
    case TK::ArrayOfConst:
    case TK::Interface:
        return RegKind::Ref;
    case TK::Variant:
    case TK::Set:
    case TK::Record:
    case TK::Array:
    case TK::Method:
        return RegKind::Agg;
    default:
        return RegKind::Scalar;
    }
}

// Each make call takes the next id, so the built-ins get ids 0 onward in exactly this order, and
// tables built on this one share these same objects.
TypeTable::TypeTable() {
    tVoid = make(TK::Void, "void");
    // Ordinal built-ins get the same size and alignment, so an Int64 is 8-aligned and a Word is
    // 2-aligned.
    auto ordT = [&](TK k, Ord o, const char* n, int64_t lo, int64_t hi, int size) {
        Type* t = make(k, n);
        t->ord = o;
        t->lo = lo;
        t->hi = hi;
        t->size = t->align = size;
        return t;
    };
    tByte = ordT(TK::Integer, Ord::U8, "Byte", 0, 255, 1);
    tShortInt = ordT(TK::Integer, Ord::S8, "ShortInt", -128, 127, 1);
    tWord = ordT(TK::Integer, Ord::U16, "Word", 0, 65535, 2);
    tSmallInt = ordT(TK::Integer, Ord::S16, "SmallInt", -32768, 32767, 2);
    tInteger = ordT(TK::Integer, Ord::S32, "Integer", INT32_MIN, INT32_MAX, 4);
    tCardinal = ordT(TK::Integer, Ord::U32, "Cardinal", 0, UINT32_MAX, 4);
    tInt64 = ordT(TK::Integer, Ord::S64, "Int64", INT64_MIN, INT64_MAX, 8);
    tBoolean = ordT(TK::Boolean, Ord::U8, "Boolean", 0, 1, 1);
    tBoolean->enumNames = {"False", "True"};
    // LongBool takes 4 bytes but keeps the range 0..1, and sameType tells it apart from Boolean by
    // size alone.
    tLongBool = ordT(TK::Boolean, Ord::U32, "LongBool", 0, 1, 4);
    tLongBool->enumNames = {"False", "True"};
    tChar = ordT(TK::Char, Ord::U8, "Char", 0, 255, 1);
    tWChar = ordT(TK::WChar, Ord::U16, "WideChar", 0, 65535, 2);
    auto fl = [&](FK k, const char* n, int size) {
        Type* t = make(TK::Float, n);
        t->fk = k;
        t->size = t->align = size;
        return t;
    };
    tSingle = fl(FK::Single, "Single", 4);
    tDouble = fl(FK::Double, "Double", 8);
    // Extended is stored with Double's 8 bytes.
    tExtended = fl(FK::Extended, "Extended", 8);
    tCurrency = fl(FK::Currency, "Currency", 8);
    auto ref = [&](TK k, const char* n) {
        Type* t = make(k, n);
        t->size = t->align = 8;
        t->managed = true;
        return t;
    };
    // Strings and PChar are single 8-byte counted pointers, so they are managed and need
    // finalizing.
    tAStr = ref(TK::AStr, "string");
    tWStr = ref(TK::WStr, "WideString");
    tPChar = ref(TK::PChar, "PChar");
    tVariant = make(TK::Variant, "Variant");
    tVariant->size = 16;
    tVariant->align = 8;
    tVariant->managed = true;
    tNil = make(TK::Nil, "nil");
    tNil->size = tNil->align = 8;
    tPointer = make(TK::Pointer, "Pointer");
    tPointer->size = tPointer->align = 8;
    // dynArrayOf makes an anonymous type; naming it afterwards only changes what typeName prints.
    tVariantArray = dynArrayOf(tVariant);
    tVariantArray->name = "TVariantArray";
    tArrayOfConst = make(TK::ArrayOfConst, "array of const");
    tArrayOfConst->size = tArrayOfConst->align = 8;
    tArrayOfConst->managed = true;
    tVarType = ordT(TK::Integer, Ord::U16, "TVarType", 0, 65535, 2);
}

Type* TypeTable::pointerTo(Type* target) {
    Type* t = make(TK::Pointer);
    t->base = target;
    t->size = t->align = 8;
    return t;
}

// base_ is declared before the other members, so it is initialized first and the later
// initializers can read through it after the move. firstOwn_ takes the base's type count so that
// make() numbers new types after it.
TypeTable::TypeTable(std::shared_ptr<const TypeTable> base)
    : base_(std::move(base)), firstOwn_(base_->types_.size()), types_(base_->types_),
      sigs_(base_->sigs_), classes_(base_->classes_) {
    const TypeTable& b = *base_;
    tVoid = b.tVoid, tByte = b.tByte, tShortInt = b.tShortInt, tWord = b.tWord;
    tSmallInt = b.tSmallInt, tInteger = b.tInteger, tCardinal = b.tCardinal, tInt64 = b.tInt64;
    tBoolean = b.tBoolean, tLongBool = b.tLongBool, tChar = b.tChar, tWChar = b.tWChar;
    tSingle = b.tSingle, tDouble = b.tDouble, tExtended = b.tExtended, tCurrency = b.tCurrency;
    tAStr = b.tAStr, tWStr = b.tWStr, tPChar = b.tPChar, tVariant = b.tVariant, tNil = b.tNil;
    tPointer = b.tPointer, tVariantArray = b.tVariantArray, tArrayOfConst = b.tArrayOfConst;
    tVarType = b.tVarType, tTIFException = b.tTIFException;
}

// The id always equals the type's index in types_. With a base of 40 types, the first own type
// gets id 40.
Type* TypeTable::make(TK kind, std::string name) {
    auto t = std::make_unique<Type>();
    t->kind = kind;
    t->name = std::move(name);
    t->id = int(types_.size());
    types_.push_back(t.get());
    ownTypes_.push_back(std::move(t));
    return types_.back();
}

// The signature is owned here and listed after the base's signatures.
Signature* TypeTable::makeSig() {
    ownSigs_.push_back(std::make_unique<Signature>());
    sigs_.push_back(ownSigs_.back().get());
    return sigs_.back();
}

// The class is owned here and listed after the base's classes.
ClassInfo* TypeTable::makeClass() {
    ownClasses_.push_back(std::make_unique<ClassInfo>());
    classes_.push_back(ownClasses_.back().get());
    return classes_.back();
}

// Width and range come from o alone. Alignment is set to the size after the switch.
Type* TypeTable::intType(Ord o, std::string name) {
    Type* t = make(TK::Integer, std::move(name));
    t->ord = o;
    switch (o) {
    case Ord::S8:
        t->lo = -128;
        t->hi = 127;
        t->size = 1;
        break;
    case Ord::U8:
        t->lo = 0;
        t->hi = 255;
        t->size = 1;
        break;
    case Ord::S16:
        t->lo = -32768;
        t->hi = 32767;
        t->size = 2;
        break;
    case Ord::U16:
        t->lo = 0;
        t->hi = 65535;
        t->size = 2;
        break;
    case Ord::S32:
        t->lo = INT32_MIN;
        t->hi = INT32_MAX;
        t->size = 4;
        break;
    case Ord::U32:
        t->lo = 0;
        t->hi = UINT32_MAX;
        t->size = 4;
        break;
    case Ord::S64:
        t->lo = INT64_MIN;
        t->hi = INT64_MAX;
        t->size = 8;
        break;
    }
    t->align = t->size;
    return t;
}

// A set always takes 32 bytes with 8-byte alignment, whatever its element range.
Type* TypeTable::setOf(Type* elem) {
    Type* t = make(TK::Set);
    t->base = elem;
    t->size = 32;
    t->align = 8;
    return t;
}

Type* TypeTable::dynArrayOf(Type* elem) {
    Type* t = make(TK::DynArray);
    t->base = elem;
    t->size = t->align = 8;
    t->managed = true;
    return t;
}

Type* TypeTable::openArrayOf(Type* elem) {
    Type* t = make(TK::OpenArray);
    t->base = elem;
    t->size = t->align = 8;
    t->managed = true;
    return t;
}

// Fields are placed in declaration order, each rounded up to its own alignment (0 counts as 1).
// For Byte, Integer, Word the offsets are 0, 4 and 8, the end is 10, and the size rounds to 12.
void TypeTable::layoutRecord(Type* rec) {
    int off = 0, align = 1;
    bool managed = false;
    for (Field& f : rec->fields) {
        int a = f.type->align > 0 ? f.type->align : 1;
        off = (off + a - 1) / a * a;
        f.offset = off;
        off += f.type->size;
        if (a > align) align = a;
        managed = managed || f.type->managed;
    }
    // The size is rounded to the largest field alignment so that elements of an array of this
    // record stay aligned.
    rec->size = (off + align - 1) / align * align;
    if (rec->size == 0) rec->size = 0;
    rec->align = align;
    rec->managed = managed;
}

// Value parameters get no prefix, and an untyped parameter prints without ": type".
std::string parameterListText(const Signature* sig) {
    if (!sig || sig->params.empty()) return {};
    std::string s = "(";
    for (size_t i = 0; i < sig->params.size(); ++i) {
        const Param& p = sig->params[i];
        if (i) s += "; ";
        if (p.mode == ParamMode::Const) s += "const ";
        if (p.mode == ParamMode::Var) s += "var ";
        if (p.mode == ParamMode::Out) s += "out ";
        s += p.name;
        if (p.type) s += ": " + typeName(p.type);
    }
    return s + ")";
}

// A declared name always wins. Anonymous types get a text built from their kind, so dynamic and
// open arrays read alike and an anonymous integer reads as "subrange".
std::string typeName(const Type* t) {
    if (!t) return "untyped";
    if (!t->name.empty()) return t->name;
    switch (t->kind) {
    case TK::DynArray:
        return "array of " + typeName(t->base);
    case TK::OpenArray:
        return "array of " + typeName(t->base);
    case TK::Array:
        return "array [" + std::to_string(t->lo) + ".." + std::to_string(t->hi) + "] of " +
               typeName(t->base);
    case TK::Set:
        return "set of " + typeName(t->base);
    case TK::Record:
        return "record";
    case TK::Enum:
        return "enumeration";
    case TK::Integer:
        return "subrange";
    case TK::Proc:
        return "procedure";
    case TK::Method:
        return "procedure of object";
    case TK::Pointer:
        return t->base ? "^" + typeName(t->base) : "Pointer";
    default:
        return "type";
    }
}

// The same pointer always matches. Otherwise the kinds must agree and then are compared
// structurally, kind by kind.
bool sameType(const Type* a, const Type* b) {
    if (a == b) return true;
    if (!a || !b || a->kind != b->kind) return false;
    switch (a->kind) {
    case TK::Integer:
        return a->ord == b->ord && a->lo == b->lo && a->hi == b->hi;
    // Single and Currency match only themselves. Double and Extended match each other.
    case TK::Float:
        return a->fk == b->fk || (a->fk != FK::Single && b->fk != FK::Single &&
                                  a->fk != FK::Currency && b->fk != FK::Currency);
    case TK::Boolean:
        return a->size == b->size;
    case TK::Char:
    case TK::WChar:
    case TK::AStr:
    case TK::WStr:
    case TK::PChar:
    case TK::Variant:
    case TK::Nil:
        return true;
    case TK::DynArray:
    case TK::OpenArray:
    case TK::Pointer:
        return sameType(a->base, b->base);
    case TK::Array:
        return a->lo == b->lo && a->hi == b->hi && sameType(a->base, b->base) &&
               sameType(a->index, b->index);
    // Bases of the same non-enum kind match, so set of 0..9 and set of Byte compare equal. Enum
    // sets need the same enumeration.
    case TK::Set:
        return sameType(a->base, b->base) ||
               (a->base && b->base && a->base->kind == b->base->kind && a->base->kind != TK::Enum);
    case TK::Proc:
    case TK::Method:
        return sameSignature(a->sig, b->sig);
    case TK::Class:
    case TK::ClassRef:
    case TK::Interface:
        // A null cls never matches, unless the pointers were equal above.
        return a->cls && a->cls == b->cls;
    default:
        return false;
    }
}

// Two signatures match when they have the same parameter count, both or neither have a result, the
// results are the same type, and each pair of parameters passes and types alike.
bool sameSignature(const Signature* a, const Signature* b) {
    if (a == b) return true;
    if (!a || !b || a->params.size() != b->params.size()) return false;
    if (!a->result != !b->result || (a->result && !sameType(a->result, b->result))) return false;
    for (size_t i = 0; i < a->params.size(); ++i) {
        const Param& p = a->params[i];
        const Param& q = b->params[i];
        // Value and const pass the same way; var and out must match exactly.
        if (p.byRef() != q.byRef() || (p.byRef() && p.mode != q.mode)) return false;
        // An untyped parameter matches only another untyped one.
        if (!p.type || !q.type ? p.type != q.type : !sameType(p.type, q.type)) return false;
    }
    return true;
}

} // namespace pascal
