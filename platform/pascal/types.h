#pragma once
// Script types. One TypeTable holds every type of a compile (built-ins, plug-in
// declarations, unit and script types); compiled programs keep it alive, since
// values of managed types carry pointers to their element types. A table may
// continue a shared one (the plug-ins' declarations made once per process):
// it numbers its own types after the shared ones and never changes them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pascal {

enum class TK : uint8_t {
    Void,
    Integer, // every integer type; ord says its width and sign
    Boolean, // Boolean (1 byte) and LongBool (4 bytes)
    Char,    // 8-bit character
    WChar,   // UTF-16 code unit
    Enum,
    Float, // Single, Double, Extended (as Double), Currency
    AStr,  // 8-bit string (cp1251), counted, copy-on-write
    WStr,  // UTF-16 string, counted, copy-on-write
    PChar, // pointer to 8-bit characters: held as an 8-bit string
    Variant,
    Set,
    Record,
    Array, // static array
    DynArray,
    OpenArray, // open-array parameter
    ArrayOfConst,
    Proc,     // procedural type (a routine)
    Method,   // method pointer (routine + object)
    Class,    // object reference: a 32-bit handle
    ClassRef, // class reference
    Interface,
    Nil,     // type of nil
    Pointer, // pointer: untyped (base nullptr) or typed (base: the pointee)
};

// Width and sign of an integer, character, Boolean or enumeration in memory.
enum class Ord : uint8_t { S8, U8, S16, U16, S32, U32, S64 };

// v cut to the width and sign of ordinal kind o, wrapping (constant folding
// and the VM's NARROW alike).
inline int64_t wrapTo(int64_t v, Ord o) {
    switch (o) {
    case Ord::S8:
        return int8_t(v);
    case Ord::U8:
        return uint8_t(v);
    case Ord::S16:
        return int16_t(v);
    case Ord::U16:
        return uint16_t(v);
    case Ord::S32:
        return int32_t(v);
    case Ord::U32:
        return uint32_t(v);
    case Ord::S64:
        return v;
    }
    return v;
}

enum class FK : uint8_t { Single, Double, Extended, Currency };

struct Type;
struct ClassInfo;
struct Signature;
struct Node;

struct Field {
    std::string name;
    std::string key;
    Type* type = nullptr;
    int offset = 0;
};

// How a value of a type is held in a register.
enum class RegKind : uint8_t {
    Scalar, // plain bits
    Ref,    // a counted reference (string, dynamic array, interface)
    Agg,    // a pointer to frame storage holding the value
};

struct Type {
    TK kind = TK::Void;
    std::string name; // declared name, empty for anonymous types
    int size = 0;
    int align = 1;
    Ord ord = Ord::S32;
    FK fk = FK::Double;
    int64_t lo = 0, hi = 0;    // ordinal range (subranges, enums, set base)
    Type* base = nullptr;      // subrange host, set element, array element, alias source
    Type* index = nullptr;     // static array index type
    std::vector<Field> fields; // records
    std::vector<std::string> enumNames;
    Signature* sig = nullptr; // procedural and method types
    ClassInfo* cls = nullptr; // classes, class references, interfaces
    bool managed = false;     // holds counted references that need finalizing
    int id = 0;               // index in the type table

    bool isOrdinal() const {
        return kind == TK::Integer || kind == TK::Boolean || kind == TK::Char ||
               kind == TK::WChar || kind == TK::Enum;
    }
    bool isString() const { return kind == TK::AStr || kind == TK::WStr || kind == TK::PChar; }
    bool isInt64() const { return kind == TK::Integer && ord == Ord::S64; }
    RegKind regKind() const;
    // A static array's element count: 0 for an empty range, INT64_MAX for a
    // range wider than that (a full Int64 range).
    int64_t count() const {
        if (hi < lo) return 0;
        uint64_t n = uint64_t(hi) - uint64_t(lo);
        return n >= uint64_t(INT64_MAX) ? INT64_MAX : int64_t(n + 1);
    }
};

enum class ParamMode : uint8_t { Value, Const, Var, Out };

struct Param {
    std::string name;
    Type* type = nullptr; // nullptr: untyped var parameter
    ParamMode mode = ParamMode::Value;
    bool hasDefault = false;
    Node* defaultValue = nullptr; // checked constant expression
    bool byRef() const { return mode == ParamMode::Var || mode == ParamMode::Out; }
};

struct Signature {
    std::vector<Param> params;
    Type* result = nullptr; // nullptr for procedures
    bool isMethod = false;  // "of object"
};

class TypeTable {
public:
    TypeTable();
    // A table whose first types, signatures and classes are base's (kept
    // alive by it, read only); base must not grow afterwards.
    explicit TypeTable(std::shared_ptr<const TypeTable> base);
    Type* make(TK kind, std::string name = {});
    Signature* makeSig();
    ClassInfo* makeClass();

    // Built-in types.
    Type *tVoid, *tByte, *tShortInt, *tWord, *tSmallInt, *tInteger, *tCardinal, *tInt64;
    Type *tBoolean, *tLongBool, *tChar, *tWChar, *tSingle, *tDouble, *tExtended, *tCurrency;
    Type *tAStr, *tWStr, *tPChar, *tVariant, *tNil, *tPointer, *tVariantArray, *tArrayOfConst;
    Type *tVarType, *tTIFException;

    Type* intType(Ord o, std::string name);
    Type* setOf(Type* elem);
    Type* dynArrayOf(Type* elem);
    Type* openArrayOf(Type* elem);
    Type* pointerTo(Type* target); // a typed pointer (kind Pointer with base)
    void layoutRecord(Type* rec);  // computes field offsets, size, alignment, managed

    // Every type by id (the base's first).
    const std::vector<Type*>& all() const { return types_; }
    // Every signature and class of the table (compiled-code files write them).
    const std::vector<Signature*>& allSignatures() const { return sigs_; }
    const std::vector<ClassInfo*>& allClasses() const { return classes_; }
    // The types this table owns begin here (0 without a base).
    size_t firstOwnType() const { return firstOwn_; }

private:
    std::shared_ptr<const TypeTable> base_;
    size_t firstOwn_ = 0;
    std::vector<Type*> types_;
    std::vector<Signature*> sigs_;
    std::vector<ClassInfo*> classes_;
    std::vector<std::unique_ptr<Type>> ownTypes_;
    std::vector<std::unique_ptr<Signature>> ownSigs_;
    std::vector<std::unique_ptr<ClassInfo>> ownClasses_;
};

// Readable name of a type for messages.
std::string typeName(const Type* t);
// A signature's parameter list as declared, "(const S: string; var N: Integer)",
// or "" without parameters.
std::string parameterListText(const Signature* sig);

// True when values of a and b have the same layout and meaning (aliases).
bool sameType(const Type* a, const Type* b);

// True when procedural values of the two signatures can stand for each other:
// the same parameters (types, var/out; value and const alike) and result.
bool sameSignature(const Signature* a, const Signature* b);

} // namespace pascal
