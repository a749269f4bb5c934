#pragma once
// The syntax tree. The parser builds it untyped; the checker resolves every
// name to its symbol, gives every expression its type and wraps implicit
// conversions around operands, so the code generator walks a typed tree.
// Nodes live in an arena owned by the compile.

#include "platform/pascal/lexer.h"

#include <cassert>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pascal {

struct Type;
struct Symbol;
struct Routine;

// Node kinds. Beside each: its children (kids[]) and what `flag`, `extra` and
// `op` mean for it, as the parser builds it and, after "=>", as the checker
// leaves it. The typed views below (namespace ast) name these positions;
// checker and code generator use the views, not raw indexes.
enum class NK : uint8_t {
    // expressions
    IntLit,    // ival
    FloatLit,  // fval; srcBegin/srcEnd: the spelling (exact Currency)
    StrLit,    // text; flag: wide (a character above 255), spelling in srcBegin/srcEnd
    NilLit,    //
    Name,      // name/key; => sym, type (a with temporary: sym only)
    Field,     // {base}; name/key the member => extra: a record field's offset
    Index,     // {base, index...} (an index may be a Range: a slice) => {base, index}, one
               // Index node per index
    Call,      // {callee, args...} => see CK: {callee, [self], args...}; extra by callKind
    Deref,     // {pointer}
    AddrOf,    // {operand} => routine set: @Routine; extra 1: a typed pointer to the
               // operand; else the procedural value the operand holds
    Unary,     // {operand}; op: not - +
    Binary,    // {lhs, rhs}; op => extra: OPC, both operands coerced to it
    SetCons,   // {element or Range...}; flag: a typed-constant list, extra 2: a record
               // constant (elements are field Names, each with {value})
               // => extra 1: an array constructor for an open array
    Range,     // {lo, hi} in set constructors, case labels and slices
    Convert,   // (checker) {operand}; conv: CV (ArrayAsOpen: see there)
    ConstVal,  // (checker) sym->value holds the constant; type
    Is,        // {object, class name} => {object}; extra: class index
    As,        // {object, type name} => {object}; extra: class index, or for interfaces
               // -1 (an ancestor: no asking) / -2 (ask the object)
    Inherited, // (not made by the parser)
    // statements
    Compound,  // {statements...}; flag: the else part of an except block
    Assign,    // {target, value} => a property write becomes CallStmt {CkPropSet call}
    CallStmt,  // {call} => {checked call}
    If,        // {condition, then, else or nullptr}
    While,     // {condition, body}
    Repeat,    // {body (Compound), condition}
    For,       // {variable (Name), from, to, body}; flag: downto
    Case,      // {selector, arm (CaseArm)..., [else (Compound)]}; extra: 1 with an else part
               // => op: KwString for a case over strings
    CaseArm,   // {label or Range..., statement}; extra: the number of labels
    Try,       // flag: finally: {body, finally part}; else {body, handler...} where a
               // handler is OnHandler, or one Compound (flag: the else part; without "on"
               // handlers, the whole except part)
    OnHandler, // {type name (TName), statement}; name/key: the variable or empty
               // => extra: class index; type; sym: the variable
    Raise,     // {} to re-raise, or {exception object}
    With,      // {subject..., body}; extra: the number of subjects
               // => {temporary Name, subject, ..., body}: a pair per subject
    Break,     // (not made by the parser: Break, Continue, Exit are intrinsics)
    Continue,  //
    Exit,      //
    Empty,     //
    // declarations and types
    Block,       // {declaration..., body (Compound)}; a unit: flag, name/key, {declaration...,
                 // initialization (Compound), [finalization (Compound)]}, extra 1 with one
    DeclConst,   // {value, type or nullptr}; name/key
    DeclType,    // {type}; name/key
    DeclVar,     // {name (Name)..., type, initial value or nullptr}; extra: number of names
    DeclRoutine, // {heading, body (Block)} or {heading} with flag (forward) or
                 // {heading, nullptr, import text} with extra 2 (external)
    Heading,     // {ParamGroup..., [result type]}; op: the routine keyword; flag: a function
                 // (the last child is its result type)
    ParamGroup,  // {name (Name)..., type or nullptr (untyped), default or nullptr}; extra:
                 // number of names; op: KwConst, KwVar, KwOut or Eof (value)
    TName,       // name/key
    TSubrange,   // {lo, hi}
    TEnum,       // {name (Name)...}
    TSet,        // {element type}
    TArray,      // {index type (TSubrange or TName)..., element type}; extra: number of
                 // index types (0: dynamic); flag: open (parameters) with {element type}, or
                 // with op KwConst "array of const" and no children
    TRecord,     // {TFieldGroup...}
    TProc,       // {heading}; flag: of object
    TString,     //
    TFieldGroup, // {name (Name)..., type}; extra: number of names
    TInterface,  // (declared through the API, not parsed)
    TClassOf,    // name/key: the class
    Uses,        // {UnitName...}
    UnitName,    // name/key
    TPointer,    // {pointee (TName or TString)}: ^Type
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

// Call kinds of checked NK::Call nodes, with their children. `extra` is the
// import index unless said otherwise.
//   CkScript     {callee, args...}; routine
//   CkNative     {callee, args...}; routine
//   CkIntrinsic  {callee, args...}; extra: the intrinsic's id
//   CkMethod     {callee, object, args...}
//   CkCtor       {callee, class reference, args...}
//   CkPropGet    {callee, object, indexes...}
//   CkPropSet    {callee, object, value, indexes...}
//   CkProcVar    {procedural value, args...}
//   CkCast       {type name, object}; extra: the class index (checked at run time)
//   CkIntf       {callee, interface, args...}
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

namespace ast {
struct View;
template <NK Kind> class Builder;
} // namespace ast

struct Node {
    NK kind;
    uint32_t row = 0, col = 0;
    Tok op = Tok::Eof; // operator of Unary/Binary; keyword variants
    std::string name;  // identifier as written
    std::string key;   // upper-cased identifier
    std::string text;  // string literal bytes
    uint64_t ival = 0;
    double fval = 0;
    uint32_t srcBegin = 0, srcEnd = 0; // spelling of a literal in the source
    std::vector<Node*> kids;
    // filled by the checker
    Type* type = nullptr;
    Symbol* sym = nullptr;
    Routine* routine = nullptr;
    CV conv = CV::None;
    uint8_t callKind = 0; // CK of a checked NK::Call
    Node* a(size_t i) const { return i < kids.size() ? kids[i] : nullptr; }

private:
    // What these two mean depends on the kind (see NK): only the views and
    // builders below read and write them, each for its own kind, and the
    // declaration cache's codec stores them whole.
    bool flag = false;
    int extra = 0;
    friend struct ast::View;
    template <NK Kind> friend class ast::Builder;
    friend struct NodeCodec;
};

// Typed views of nodes: each names the children, `flag` and `extra` of one
// kind (documented at NK) and costs nothing in a release build (it holds the
// node pointer and its accessors are inline); debug and sanitizer builds
// check, as a view is taken, that the node is of the view's kind. Accessors
// that return references may be assigned, as the checker replaces children
// with their checked forms; the checker writes its results into `extra`
// through the views' setters.
namespace ast {

struct View {
    Node* n;
    Node* operator->() const { return n; }
    Node*& kid(size_t i) const { return n->kids[i]; }

protected:
    explicit View(Node* node) : n(node) {}
    bool& flag() const { return n->flag; }
    int& extra() const { return n->extra; }
};

// A view of a node of one of Kinds. Taking a view of a node of another kind
// reads the wrong fields; debug and sanitizer builds stop there.
template <NK... Kinds> struct ViewOf : View {
    explicit ViewOf(Node* node) : View(node) { assert(node && ((node->kind == Kinds) || ...)); }
};

// expressions
struct StrLit : ViewOf<NK::StrLit> {
    using ViewOf::ViewOf;
    bool isWide() const { return flag(); } // a character above 255
};
struct SetCons : ViewOf<NK::SetCons> {
    using ViewOf::ViewOf;
    bool isConstantList() const { return flag(); } // a typed constant's "(...)" list
    bool isRecordConstant() const { return flag() && extra() == 2; }
    bool isArrayConstructor() const { return extra() == 1; } // once checked
    void markArrayConstructor() const { extra() = 1; }
};
struct Field : ViewOf<NK::Field> {
    using ViewOf::ViewOf;
    Node*& base() const { return kid(0); }
    int offset() const { return extra(); } // a record field's, once checked
    void setOffset(int offset) const { extra() = offset; }
};
struct Index : ViewOf<NK::Index> {
    using ViewOf::ViewOf;
    Node*& base() const { return kid(0); }
    Node*& index() const { return kid(1); } // checked: one index per node
};
struct Call : ViewOf<NK::Call> {
    using ViewOf::ViewOf;
    Node*& callee() const { return kid(0); }
    CK kind() const { return CK(n->callKind); }
    // The object (methods, properties, interfaces) or class reference (constructors).
    Node*& self() const { return kid(1); }
    Node*& propValue() const { return kid(2); } // CkPropSet
    // Index of the first argument: after the callee, object and value.
    size_t firstArg() const {
        switch (kind()) {
        case CkMethod:
        case CkCtor:
        case CkPropGet:
        case CkIntf:
            return 2;
        case CkPropSet:
            return 3;
        default:
            return 1;
        }
    }
    size_t argCount() const { return n->kids.size() - firstArg(); }
    Node*& arg(size_t i) const { return kid(firstArg() + i); }
    int import() const { return extra(); }
    int intrinsic() const { return extra(); }
    int classIndex() const { return extra(); } // CkCast
    void setImport(int index) const { extra() = index; }
    void setIntrinsic(int id) const { extra() = id; }
    void setClassIndex(int index) const { extra() = index; }
};
struct Deref : ViewOf<NK::Deref> {
    using ViewOf::ViewOf;
    Node*& pointer() const { return kid(0); }
};
struct AddrOf : ViewOf<NK::AddrOf> {
    using ViewOf::ViewOf;
    Node*& operand() const { return kid(0); }
    bool isPointer() const { return extra() == 1; } // else a routine's or a procedural value
    void markPointer() const { extra() = 1; }
};
struct Unary : ViewOf<NK::Unary> {
    using ViewOf::ViewOf;
    Node*& operand() const { return kid(0); }
};
struct Binary : ViewOf<NK::Binary> {
    using ViewOf::ViewOf;
    Node*& lhs() const { return kid(0); }
    Node*& rhs() const { return kid(1); }
    int opc() const { return extra(); } // OPC, once checked
    void setOpc(OPC opc) const { extra() = opc; }
};
struct Range : ViewOf<NK::Range> {
    using ViewOf::ViewOf;
    Node*& lo() const { return kid(0); }
    Node*& hi() const { return kid(1); }
};
struct Convert : ViewOf<NK::Convert> {
    using ViewOf::ViewOf;
    Node*& operand() const { return kid(0); }
    // CV::ArrayAsOpen: ArrayAsOpenWriteBack, ArrayAsOpenRange
    int arrayAsOpen() const { return extra(); }
    void addArrayAsOpen(int bits) const { extra() |= bits; }
};
struct TypeTest : ViewOf<NK::Is, NK::As> { // Is, As
    using ViewOf::ViewOf;
    Node*& object() const { return kid(0); }
    Node*& typeName() const { return kid(1); } // before checking
    // The class index; for "as" an interface: -1 (an ancestor), -2 (ask the object).
    int classIndex() const { return extra(); }
    void setClassIndex(int index) const { extra() = index; }
};

// statements
struct Assign : ViewOf<NK::Assign> {
    using ViewOf::ViewOf;
    Node*& target() const { return kid(0); }
    Node*& value() const { return kid(1); }
};
struct If : ViewOf<NK::If> {
    using ViewOf::ViewOf;
    Node*& condition() const { return kid(0); }
    Node*& then() const { return kid(1); }
    Node*& otherwise() const { return kid(2); } // nullptr without else
};
struct While : ViewOf<NK::While> {
    using ViewOf::ViewOf;
    Node*& condition() const { return kid(0); }
    Node*& body() const { return kid(1); }
};
struct Repeat : ViewOf<NK::Repeat> {
    using ViewOf::ViewOf;
    Node*& body() const { return kid(0); }
    Node*& condition() const { return kid(1); }
};
struct For : ViewOf<NK::For> {
    using ViewOf::ViewOf;
    Node*& variable() const { return kid(0); }
    Node*& from() const { return kid(1); }
    Node*& to() const { return kid(2); }
    Node*& body() const { return kid(3); }
    bool downto() const { return flag(); }
};
struct Case : ViewOf<NK::Case> {
    using ViewOf::ViewOf;
    Node*& selector() const { return kid(0); }
    size_t armCount() const { return n->kids.size() - 1 - size_t(extra()); }
    Node* arm(size_t i) const { return kid(1 + i); }
    Node* elsePart() const { return extra() ? n->kids.back() : nullptr; }
    bool overStrings() const { return n->op == Tok::KwString; } // once checked
};
struct CaseArm : ViewOf<NK::CaseArm> {
    using ViewOf::ViewOf;
    size_t labelCount() const { return size_t(extra()); }
    Node*& label(size_t i) const { return kid(i); } // an expression or a Range
    Node*& statement() const { return kid(size_t(extra())); }
};
struct Try : ViewOf<NK::Try> {
    using ViewOf::ViewOf;
    Node*& body() const { return kid(0); }
    bool isFinally() const { return flag(); }
    Node*& finallyPart() const { return kid(1); }
    size_t handlerCount() const { return n->kids.size() - 1; }
    Node* handler(size_t i) const { return kid(1 + i); } // OnHandler or Compound
};
struct OnHandler : ViewOf<NK::OnHandler> {
    using ViewOf::ViewOf;
    Node*& typeName() const { return kid(0); }
    Node*& statement() const { return kid(1); }
    int classIndex() const { return extra(); } // once checked
    void setClassIndex(int index) const { extra() = index; }
};
struct With : ViewOf<NK::With> {
    using ViewOf::ViewOf;
    size_t subjectCount() const { return size_t(extra()); }
    Node*& subject(size_t i) const { return kid(i); }       // before checking
    Node*& temporary(size_t i) const { return kid(2 * i); } // checked: its Name
    Node*& checkedSubject(size_t i) const { return kid(2 * i + 1); }
    Node*& body() const { return n->kids.back(); }
};
struct Raise : ViewOf<NK::Raise> {
    using ViewOf::ViewOf;
    Node* exception() const { return n->kids.empty() ? nullptr : kid(0); } // nullptr: re-raise
};

// declarations and types
struct Block : ViewOf<NK::Block> {
    using ViewOf::ViewOf;
    bool isUnit() const { return flag(); }
    bool hasFinalization() const { return flag() && extra() == 1; }
    size_t declarationCount() const { return n->kids.size() - 1 - (hasFinalization() ? 1 : 0); }
    Node* declaration(size_t i) const { return kid(i); }
    Node* body() const { return kid(declarationCount()); } // a unit's initialization
    Node* finalization() const { return hasFinalization() ? n->kids.back() : nullptr; }
};
struct DeclType : ViewOf<NK::DeclType> {
    using ViewOf::ViewOf;
    Node*& type() const { return kid(0); }
};
struct DeclVar : ViewOf<NK::DeclVar> {
    using ViewOf::ViewOf;
    size_t nameCount() const { return size_t(extra()); }
    Node* name(size_t i) const { return kid(i); }
    Node*& type() const { return kid(size_t(extra())); }
    Node*& init() const { return kid(size_t(extra()) + 1); }
};
struct DeclConst : ViewOf<NK::DeclConst> {
    using ViewOf::ViewOf;
    Node*& value() const { return kid(0); }
    Node*& type() const { return kid(1); }
};
struct DeclRoutine : ViewOf<NK::DeclRoutine> {
    using ViewOf::ViewOf;
    Node*& heading() const { return kid(0); }
    bool isForward() const { return flag(); }
    bool isExternal() const { return extra() == 2; }
    Node* body() const { return n->kids.size() > 1 ? kid(1) : nullptr; } // a Block
    Node* importText() const { return kid(2); }                          // external
};
struct Heading : ViewOf<NK::Heading> {
    using ViewOf::ViewOf;
    bool isFunction() const { return flag(); }
    size_t groupCount() const { return n->kids.size() - (flag() ? 1 : 0); }
    Node* group(size_t i) const { return kid(i); }
    Node* resultType() const { return flag() ? n->kids.back() : nullptr; }
};
struct ParamGroup : ViewOf<NK::ParamGroup> {
    using ViewOf::ViewOf;
    size_t nameCount() const { return size_t(extra()); }
    Node* name(size_t i) const { return kid(i); }
    Node*& type() const { return kid(size_t(extra())); } // nullptr: untyped
    Node*& defaultValue() const { return kid(size_t(extra()) + 1); }
};
struct TSubrange : ViewOf<NK::TSubrange> {
    using ViewOf::ViewOf;
    Node*& lo() const { return kid(0); }
    Node*& hi() const { return kid(1); }
};
struct TSet : ViewOf<NK::TSet> {
    using ViewOf::ViewOf;
    Node* elementType() const { return kid(0); }
};
struct TPointer : ViewOf<NK::TPointer> {
    using ViewOf::ViewOf;
    Node* pointee() const { return kid(0); }
};
struct TArray : ViewOf<NK::TArray> {
    using ViewOf::ViewOf;
    bool isOpen() const { return flag(); }
    bool isArrayOfConst() const { return flag() && n->op == Tok::KwConst; }
    size_t indexCount() const { return size_t(extra()); } // 0: dynamic
    Node* indexType(size_t i) const { return kid(i); }
    Node* elementType() const { return n->kids.back(); }
};
struct TFieldGroup : ViewOf<NK::TFieldGroup> {
    using ViewOf::ViewOf;
    size_t nameCount() const { return size_t(extra()); }
    Node* name(size_t i) const { return kid(i); }
    Node* type() const { return n->kids.back(); }
};
struct TProc : ViewOf<NK::TProc> {
    using ViewOf::ViewOf;
    Node* heading() const { return kid(0); }
    bool ofObject() const { return flag(); }
};

} // namespace ast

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

    // Frees every node (none may be used after).
    void clear() { nodes_.clear(); }

private:
    std::deque<Node> nodes_;
};

namespace ast {

// The parser's way to make a node: a Builder<K> makes a node of kind K and
// writes the kind's `flag` and `extra` positions (documented at NK) the only
// way they may be written for K; a builder offers no write for another kind.
// Children in plain order are added through the node (b->kids); those whose
// place a count records go through the builder, which keeps the count.
template <NK Kind> class Builder {
public:
    Builder(NodeArena& arena, uint32_t row, uint32_t col) : n_(arena.make(Kind, row, col)) {}
    Node* operator->() const { return n_; }
    operator Node*() const { return n_; }

    // StrLit
    void setWide(bool wide) const requires(Kind == NK::StrLit) { n_->flag = wide; }
    // SetCons: the "(...)" value of a typed constant, an array's or a record's
    void markArrayConstant() const requires(Kind == NK::SetCons) { n_->flag = true; }
    void markRecordConstant() const requires(Kind == NK::SetCons) {
        n_->flag = true;
        n_->extra = 2;
    }
    // Compound: the else part of an except block
    void markElsePart() const requires(Kind == NK::Compound) { n_->flag = true; }
    void setDownto() const requires(Kind == NK::For) { n_->flag = true; }
    void setElse(Node* statements) const requires(Kind == NK::Case) {
        n_->kids.push_back(statements);
        n_->extra = 1;
    }
    // CaseArm, With: the statement after the labels or subjects added so far
    void setStatement(Node* statement) const requires(Kind == NK::CaseArm || Kind == NK::With) {
        n_->extra = int(n_->kids.size());
        n_->kids.push_back(statement);
    }
    void markFinally() const requires(Kind == NK::Try) { n_->flag = true; }
    // Block: a unit's, and its finalization after the initialization
    void markUnit() const requires(Kind == NK::Block) { n_->flag = true; }
    void setFinalization(Node* statements) const requires(Kind == NK::Block) {
        n_->kids.push_back(statements);
        n_->extra = 1;
    }
    void markForward() const requires(Kind == NK::DeclRoutine) { n_->flag = true; }
    void setExternal(Node* importText) const requires(Kind == NK::DeclRoutine) {
        n_->kids.push_back(nullptr);
        n_->kids.push_back(importText);
        n_->extra = 2;
    }
    // DeclVar: after the names added so far
    void setTypeAndInit(Node* type, Node* init) const requires(Kind == NK::DeclVar) {
        n_->extra = int(n_->kids.size());
        n_->kids.push_back(type);
        n_->kids.push_back(init);
    }
    // Heading, as the last child: a function's
    void setResultType(Node* type) const requires(Kind == NK::Heading) {
        n_->kids.push_back(type);
        n_->flag = true;
    }
    void setGroup(const std::vector<Node*>& names, Node* type, Node* defaultValue) const
        requires(Kind == NK::ParamGroup) {
        n_->extra = int(names.size());
        n_->kids = names;
        n_->kids.push_back(type);
        n_->kids.push_back(defaultValue);
    }
    // TArray: an open array parameter's, or "array of const" (no children)
    void markOpen() const requires(Kind == NK::TArray) { n_->flag = true; }
    void markArrayOfConst() const requires(Kind == NK::TArray) {
        n_->op = Tok::KwConst;
        n_->flag = true;
    }
    // TArray: ends the index types added so far, before the element type;
    // returns their number (0: a dynamic array)
    size_t closeIndexes() const requires(Kind == NK::TArray) {
        n_->extra = int(n_->kids.size());
        return n_->kids.size();
    }
    // TFieldGroup: after the names added so far
    void setType(Node* type) const requires(Kind == NK::TFieldGroup) {
        n_->extra = int(n_->kids.size());
        n_->kids.push_back(type);
    }
    void markOfObject() const requires(Kind == NK::TProc) { n_->flag = true; }

private:
    Node* n_;
};

} // namespace ast

} // namespace pascal
