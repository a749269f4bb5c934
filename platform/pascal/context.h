#pragma once
// Shared state of one compiler: the type table, the system scope with the
// built-ins and plug-in declarations, the modules of the current compile and
// the program being built. Internal to the engine.

#include "platform/pascal/ast.h"
#include "platform/pascal/classinfo.h"
#include "platform/pascal/compiler.h"
#include "platform/pascal/parser.h"
#include "platform/pascal/program.h"
#include "platform/pascal/symbols.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pascal {

struct Module {
    int index = 0;
    std::string fileName; // module name in messages
    std::string unitKey;  // upper-cased unit name (units)
    std::string source;
    Node* tree = nullptr;
    Scope* scope = nullptr;
    bool isUnit = false;
    bool checking = false; // for cycle detection
    bool done = false;
    Symbol* unitSym = nullptr;
};

// Intrinsic routines (compiled inline).
enum Intrinsic : int {
    InNone,
    InLength,
    InSetLength,
    InHigh,
    InLow,
    InInc,
    InDec,
    InOrd,
    InChr,
    InSucc,
    InPred,
    InAssigned,
    InAbs,
    InSqr,
    InRound,
    InTrunc,
    InInclude,
    InExclude,
    InExit,
    InBreak,
    InContinue,
    InCopy,
    InPos,
    InDelete,
    InInsert,
    InSizeOf,
    InOdd,
    InSupports,
};

struct Context {
    Context();
    // A context that starts from the declarations of `base` (shared, read
    // only): its system scope's parent is base's, its types follow base's.
    explicit Context(std::shared_ptr<Context> base);

    std::shared_ptr<Context> base;

    std::shared_ptr<TypeTable> types;
    NodeArena arena;
    NodeArena declScratch; // trees of plug-in declarations while they are checked
    std::deque<Symbol> symbols;
    std::deque<Routine> routines;
    std::deque<Scope> scopes;
    Scope* system = nullptr;
    Scope* scripts = nullptr; // between the system scope and modules (scriptNames)
    CompilerOptions options;
    UnitResolver resolver;
    ExternalHandler externalHandler;
    std::vector<CompilerMessage> messages;
    DeclarationObserver* observer = nullptr;
    std::string declarationError;         // fails the next compile
    std::vector<std::string> declSources; // texts of declarations (nodes point into them)

    // per compile
    std::vector<std::unique_ptr<Module>> modules;
    std::shared_ptr<Program> program;
    std::vector<Routine*> scriptRoutines; // index = function index
    std::unordered_map<Routine*, int> importOf;
    std::vector<std::pair<Symbol*, std::string>> hostVars;
    // Changes of the compiler's settings (resolver, external handler,
    // observer, a failed declaration): a plug-in that makes one does more
    // than declare, so its declarations are not shared.
    uint64_t settingChanges = 0;
    // What a new context holds (built-ins and standard routines): a context
    // still at this mark has declared nothing of its own.
    size_t freshSymbols = 0, freshTypes = 0;
    bool untouched() const {
        return symbols.size() == freshSymbols && types->all().size() == freshTypes &&
               declSources.empty() && hostVars.empty();
    }

    Symbol* newSymbol(SK kind, const std::string& name);
    Routine* newRoutine(const std::string& name);
    Scope* newScope(Scope* parent);
    Scope* scriptNames();
    int importIndex(Routine* r);
    int importMember(ImportKind kind, const ClassInfo* cls, const std::string& member,
                     const Signature* sig);
    int classIndex(const ClassInfo* cls);

    // Declaration helpers shared by the declaration API and the checker.
    Type* resolveTypeText(const std::string& text, const std::string& what);
    Signature* signatureFromHeading(Node* heading, Scope* scope, bool throwUnknown);
    Type* typeFromNode(Node* t, Scope* scope);
};

} // namespace pascal
