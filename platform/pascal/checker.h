#pragma once
// The checker: walks a module's tree in declaration order, builds its
// symbols and types, resolves every name, types every expression and wraps
// implicit conversions (NK::Convert) around operands. Errors throw
// CompileError with the node's position.

#include "platform/pascal/context.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace pascal {

class Checker {
public:
    // loadUnit compiles (or finds) a used unit and returns its module.
    using UnitLoader = std::function<Module*(const std::string& name, uint32_t row, uint32_t col)>;

    Checker(Context& ctx, Module* mod, UnitLoader loader);

    void checkModule();

    // Declaration API helpers (module is the system scope).
    Type* typeOf(Node* typeNode, Scope* scope);
    Signature* signatureOf(Node* heading, Scope* scope, bool isMethod);
    bool constValue(Node* e, ConstValue& out);

private:
    [[noreturn]] void error(Node* at, const std::string& msg);
    void declarations(Node* block, Scope* scope, Routine* owner, size_t end);
    void declConst(Node* d, Scope* scope);
    void declType(Node* d, Scope* scope);
    void arrayConst(Node* d, Type* ty, Scope* scope);
    void declVar(Node* d, Scope* scope, Routine* owner);
    void declRoutine(Node* d, Scope* scope, Routine* owner);
    void routineBody(Routine* r, Scope* outer);
    void uses(Node* u, Scope* scope);

    // statements
    void stmt(Node* s);
    void stmtAssign(Node* s);
    void stmtCall(Node* s);
    void stmtFor(Node* s);
    void stmtCase(Node* s);
    void stmtTry(Node* s);
    void stmtWith(Node* s);
    void condition(Node*& e);

    // expressions
    Node* expr(Node* e, Type* expected = nullptr);
    Node* exprName(Node* e, Type* expected);
    Node* exprField(Node* e);
    Node* exprIndex(Node* e);
    Node* exprCall(Node* e, Node* callee, std::vector<Node*> args, Type* expected);
    Node* exprUnary(Node* e);
    Node* exprBinary(Node* e);
    Node* exprSet(Node* e, Type* expected);
    Node* exprIntrinsic(Node* e, int id, std::vector<Node*>& args);
    Node* addressOf(Node* e);
    Node* routineCall(Node* at, Routine* r, Node* self, std::vector<Node*>& args);
    Node* methodCall(Node* at, Node* self, const ClassInfo* owner, const MethodInfo* m,
                     std::vector<Node*>& args, bool isCtor, Node* classRef);
    Node* member(Node* e, Node* base, std::vector<Node*>& args, bool called, bool forWrite);
    void checkIndexes(Node* at, const PropertyInfo* p, std::vector<Node*>& idx);
    Node* propertyRead(Node* at, Node* self, const ClassInfo* owner, const PropertyInfo* p,
                       std::vector<Node*>& idx);
    void checkArgs(Node* at, const Signature* sig, std::vector<Node*>& args, size_t first);
    Node* openArrayArg(Node* a, const Param& p);
    Node* arrayAsOpen(Node* a, Node* arr, const Param& p);
    Node* coerce(Node* e, Type* to, const char* what = nullptr);
    bool assignable(Type* from, Type* to, Node* e);
    Node* convert(Node* e, Type* to, CV kind);
    Node* foldConst(Node* e);
    Node* makeConst(Node* at, const ConstValue& v);
    void requireLValue(Node* e, bool forVar);
    void markAddress(Node* e);
    Type* arithResult(Type* a, Type* b);
    Node* valueOf(Node* e); // turns type/routine names used as values into errors or calls

    Context& ctx_;
    Module* mod_;
    UnitLoader loader_;
    TypeTable& T;
    Scope* scope_ = nullptr;
    Routine* routine_ = nullptr; // routine whose body is being checked
    int loopDepth_ = 0;
    struct WithEntry {
        Node* base;
        Type* type;
        Symbol* tmp;
    };
    std::vector<WithEntry> withs_;
    int tryFinallyDepth_ = 0;
    int mainIndex_ = 0;
    bool propWrite_ = false;   // checking the left side of an assignment
    bool stmtContext_ = false; // checking a call statement
    int exceptDepth_ = 0;

    // Warnings and hints (they never stop the compile).
    void message(CompilerMessage::Kind kind, uint32_t row, uint32_t col, const std::string& text);
    void unusedHints(const std::vector<Symbol*>& vars);
    std::unordered_set<const Symbol*> used_;            // variables referenced anywhere
    std::unordered_map<const Symbol*, Node*> varDecls_; // declared variables: their names
    struct PendingPointer {
        Type* type; // its base is set when the block declares the name
        Node* name;
        Scope* scope;
    };
    std::vector<PendingPointer> pendingPointers_;
};

} // namespace pascal
