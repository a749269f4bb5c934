#pragma once
// The syntax tree. The parser builds it untyped; the checker resolves every
// name to its symbol, gives every expression its type and wraps implicit
// conversions around operands, so the code generator walks a typed tree.
// Nodes live in an arena owned by the compile.

#include "platform/pascal/lexer.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pascal {

struct Type;
struct Symbol;
struct Routine;

enum class NK : uint8_t {
    // expressions
    IntLit,
    FloatLit,
    StrLit,
    NilLit,
    Name,
    Field,
    Index,
    Call,
    Deref,
    AddrOf,
    Unary,
    Binary,
    SetCons,
    Range,
    Convert,
    ConstVal,
    Is,
    As,
    Inherited,
    // statements
    Compound,
    Assign,
    CallStmt,
    If,
    While,
    Repeat,
    For,
    Case,
    CaseArm,
    Try,
    OnHandler,
    Raise,
    With,
    Break,
    Continue,
    Exit,
    Empty,
    // declarations and types
    Block,
    DeclConst,
    DeclType,
    DeclVar,
    DeclRoutine,
    Heading,
    ParamGroup,
    TName,
    TSubrange,
    TEnum,
    TSet,
    TArray,
    TRecord,
    TProc,
    TString,
    TFieldGroup,
    TInterface,
    TClassOf,
    Uses,
    UnitName,
    TPointer, // ^Type
};

// Conversion kinds of NK::Convert nodes, chosen by the checker.
enum class CV : uint8_t {
    None,
    IntToFloat,
    Narrow,
    CharToStr,
    WCharToWStr,
    CharToWChar,
    WCharToChar,
    StrToWStr,
    WStrToStr,
    CharToWStr,
    ToVariant,
    FromVariant,
    ToSingle,
    IntToInt64,
    OrdToOrd,
    ToBool,
    ClassUp,
    StrToPChar,
    PCharToStr,
    ToArrayOfConst,
    IntToCurr,
    FloatToCurr,
    CurrToFloat,
    // A static array, or a slice of one, passed to an open-array parameter:
    // a dynamic-array copy of its elements, written back after the call when
    // the parameter is var or out. kids: {array} the whole array; {array, N}
    // Slice(A, N), the first N elements; {array, L, H} A[L..H]. L, H and N
    // are Int64; extra: ArrayAsOpenWriteBack, ArrayAsOpenRange.
    ArrayAsOpen,
};
enum : int { ArrayAsOpenWriteBack = 1, ArrayAsOpenRange = 2 };

// Call kinds of checked NK::Call nodes. kids[0] is the callee, kids[1..] the
// arguments; methods, constructors and property helpers take their object
// (or class reference) as the first argument.
enum CK : uint8_t {
    CkNone,
    CkScript,
    CkNative,
    CkIntrinsic,
    CkMethod,
    CkCtor,
    CkPropGet,
    CkPropSet,
    CkProcVar,
    CkCast,
    CkIntf,
};

// Operand categories of checked NK::Binary nodes (both operands coerced to it).
enum OPC : uint8_t {
    OpcInt,
    OpcInt64,
    OpcFloat,
    OpcAStr,
    OpcWStr,
    OpcBool,
    OpcSet,
    OpcVariant,
    OpcRef,
    OpcOrd,
    OpcCurr, // Currency (int64 counts of 1/10000)
};

struct Node {
    NK kind;
    uint32_t row = 0, col = 0;
    Tok op = Tok::Eof; // operator of Unary/Binary; keyword variants
    std::string name;  // identifier as written
    std::string key;   // upper-cased identifier
    std::string text;  // string literal bytes
    uint64_t ival = 0;
    double fval = 0;
    bool flag = false;                 // downto; forward; var-mode...; wide literal
    uint32_t srcBegin = 0, srcEnd = 0; // spelling of a literal in the source
    std::vector<Node*> kids;
    // filled by the checker
    Type* type = nullptr;
    Symbol* sym = nullptr;
    Routine* routine = nullptr;
    CV conv = CV::None;
    int extra = 0;        // checker data: intrinsic id, member index, with slot, ...
    uint8_t callKind = 0; // CK of a checked NK::Call
    Node* a(size_t i) const { return i < kids.size() ? kids[i] : nullptr; }
};

class NodeArena {
public:
    Node* make(NK kind, uint32_t row, uint32_t col) {
        nodes_.emplace_back();
        Node* n = &nodes_.back();
        n->kind = kind;
        n->row = row;
        n->col = col;
        return n;
    }

private:
    std::deque<Node> nodes_;
};

} // namespace pascal
