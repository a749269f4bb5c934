#pragma once
// Symbols and scopes of the checker. A module's scope searches its own
// names, then the units it uses (the last used unit first), then the system
// scope that holds the built-ins and every plug-in declaration. Within a
// scope the latest declaration of a name wins.

#include "platform/pascal/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pascal {

struct Node;
struct Routine;
struct ClassInfo;

struct ConstValue {
    Type* type = nullptr;
    int64_t i = 0;
    double d = 0;
    std::string s;     // 8-bit string constants
    std::u16string ws; // UTF-16 string constants
    uint8_t set[32] = {};
};

enum class SK : uint8_t { Var, Const, TypeName, Routine, Intrinsic, Unit };

struct Symbol {
    SK kind = SK::Var;
    std::string name;
    std::string key;
    Type* type = nullptr;
    int module = 0;
    // variables
    bool global = false;
    bool isParam = false;
    bool byRef = false; // var/out parameter, const aggregate parameter: holds an address
    bool isConstParam = false;
    bool addressTaken = false; // lives in frame memory (its address escapes)
    bool isResult = false;
    bool readOnly = false;    // loop variables, const parameters
    Routine* owner = nullptr; // routine whose frame holds it (nullptr: global)
    int reg = -1;             // register (value, address or aggregate pointer)
    int offset = 0;           // global data or frame data offset
    // constants: the value is held apart (most symbols are not constants,
    // and it is the largest part of a symbol); made on first use
    ConstValue& value() {
        if (!value_) value_ = std::make_unique<ConstValue>();
        return *value_;
    }
    const ConstValue& value() const {
        static const ConstValue none;
        return value_ ? *value_ : none;
    }
    // routines and intrinsics
    Routine* routine = nullptr;
    int intrinsic = 0;

private:
    std::unique_ptr<ConstValue> value_;
};

// A script routine, a native routine declared by text, or a class method.
struct Routine {
    std::string name;
    std::string key;
    Signature* sig = nullptr;
    Routine* parent = nullptr; // enclosing routine (nested routines)
    int level = 1;             // 0: the main program body
    int module = 0;
    enum Kind : uint8_t { Script, Native, External } kind = Script;
    int funcIndex = -1;     // script routines: index in the program
    int importIndex = -1;   // natives: index in the import table
    std::string importName; // natives: the run-time name it binds to
    Node* decl = nullptr;   // the declaration node (heading + body)
    bool defined = false;
    bool forward = false;
    std::vector<Symbol*> params;
    Symbol* result = nullptr;
    std::vector<Symbol*> locals;
    bool hasNested = false;
    std::vector<Node*> inits; // initialized variables: assignments run first
    uint32_t row = 0, col = 0;
};

class Scope {
public:
    explicit Scope(Scope* parent = nullptr) : parent_(parent) {}
    Symbol* findLocal(const std::string& key) const {
        auto it = names_.find(key);
        return it == names_.end() ? nullptr : it->second;
    }
    Symbol* find(const std::string& key) const {
        for (const Scope* s = this; s; s = s->parent_) {
            if (Symbol* sym = s->findLocal(key)) return sym;
            for (size_t i = s->imports_.size(); i-- > 0;)
                if (Symbol* sym = s->imports_[i]->findLocal(key)) return sym;
        }
        return nullptr;
    }
    void add(Symbol* s) { names_[s->key] = s; }
    void addImport(Scope* s) { imports_.push_back(s); }
    Scope* parent() const { return parent_; }
    // The names declared here and the scopes of the used units (listers).
    const std::unordered_map<std::string, Symbol*>& names() const { return names_; }
    const std::vector<Scope*>& imports() const { return imports_; }

private:
    Scope* parent_;
    std::unordered_map<std::string, Symbol*> names_;
    std::vector<Scope*> imports_;
};

} // namespace pascal
