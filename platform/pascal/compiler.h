#pragma once
// The script compiler: source text (8-bit, cp1251) to a Program. Holds the
// declarations that plug-ins make from text (classes, types, routines,
// constants) in its system scope, asks the host for the source of every used
// unit, and reports messages with type word, module, row and column; the
// first error ends the compile.

#include "platform/pascal/program.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pascal {

struct ClassInfo;
struct Routine;
struct Type;
struct Context;

struct CompilerOptions {
    bool allowNoBegin = false;
    bool allowUnit = false;
    bool allowNoEnd = false;
    bool booleanShortCircuit = false;
};

struct CompilerMessage {
    enum Kind { Error, Warning, Hint, Note } kind = Error;
    std::string module;
    uint32_t row = 0;
    uint32_t col = 0;
    std::string text;
    // "[Error] Module (row:col): text"
    std::string format() const;
    static const char* kindWord(Kind k);
};

// The source of one used unit: the resolved file name (the module name in
// messages and debug information) and its text.
struct UnitSource {
    std::string fileName;
    std::string text;
};

// Asked for every used unit with the asking file and the unit name; false
// means the unit is unknown.
using UnitResolver = std::function<bool(const std::string& askingFile, const std::string& unitName,
                                        UnitSource& out)>;

// Handles a routine declared `external '...'`: given the routine name, its
// signature and the external text, it returns the import text for the
// compiled code, or false with an error message.
using ExternalHandler = std::function<bool(const std::string& name, const Signature& sig,
                                           const std::string& externalText, std::string& importText,
                                           std::string& error)>;

// Told of every declaration made through the declaration API, in order,
// with its outcome (tools list what each plug-in issued and what the
// compiler kept: a member naming an unknown type is silently dropped).
class DeclarationObserver {
public:
    virtual ~DeclarationObserver() = default;
    // The plug-in whose declarations follow (ImportSet tells it).
    virtual void beginPlugin(const char* pluginName) { (void)pluginName; }
    virtual void declaredClass(const std::string& name, const std::string& parentName) {
        (void)name;
        (void)parentName;
    }
    // kept: the compiler declared the member.
    virtual void declaredMethod(const std::string& className, const std::string& text, bool kept) {
        (void)className;
        (void)text;
        (void)kept;
    }
    virtual void declaredProperty(const std::string& className, const std::string& name,
                                  const std::string& typeList, int access, bool kept) {
        (void)className;
        (void)name;
        (void)typeList;
        (void)access;
        (void)kept;
    }
    virtual void declaredDefaultProperty(const std::string& className, const std::string& name) {
        (void)className;
        (void)name;
    }
    // sig: the routine's signature as the compiler holds it.
    virtual void declaredRoutine(const std::string& text, const Signature* sig) {
        (void)text;
        (void)sig;
    }
    virtual void declaredType(const std::string& name, const std::string& text) {
        (void)name;
        (void)text;
    }
    virtual void declaredConstant(const std::string& name, const std::string& typeName) {
        (void)name;
        (void)typeName;
    }
};

// One parameter of a routine declared piece by piece (declareRoutineHeading).
struct ParamDecl {
    std::string name;
    std::string typeName; // empty: untyped (by reference only: var or out)
    ParamMode mode = ParamMode::Value;
};

// A class being declared through the declaration API.
class ClassDecl {
public:
    ClassInfo* info() const { return cls_; }
    // Declares a method from its text ("function Add(const S: string): Integer");
    // false and nothing declared when the text names an unknown type or does not parse.
    bool declareMethod(const std::string& text);
    // name, "Type [IndexType...]", access 0 read-write, 1 read-only, 2 write-only;
    // nothing is declared (false) when a word of the type list is unknown.
    bool declareProperty(const std::string& name, const std::string& typeList, int access);
    // Makes an indexed property the default; throws std::runtime_error with
    // "Unknown Property", "Not a property" or "Not an array property".
    void setDefaultProperty(const std::string& name);

private:
    friend class Compiler;
    bool addMethod(const std::string& text);
    bool addProperty(const std::string& name, const std::string& typeList, int access);
    ClassDecl(Context* ctx, ClassInfo* cls) : ctx_(ctx), cls_(cls) {}
    Context* ctx_;
    ClassInfo* cls_;
};

// An interface being declared: methods take the next slot in order; a
// method whose text names an unknown type keeps its slot without a name.
class InterfaceDecl {
public:
    ClassInfo* info() const { return cls_; }
    bool declareMethod(const std::string& text);

private:
    friend class Compiler;
    InterfaceDecl(Context* ctx, ClassInfo* cls) : ctx_(ctx), cls_(cls) {}
    Context* ctx_;
    ClassInfo* cls_;
};

// Declarations made once and read by many compilers: what one compiler
// declared, frozen by Compiler::shareDeclarations. Immutable, so compilers
// on any thread may start from the same one.
class SharedDeclarations;

// Thrown by a declaration that would change a class of shared declarations
// (a new parent, members added to it): the declarations must then be made
// afresh on a compiler of their own (ImportSet does so).
struct SharedDeclarationsChanged : std::runtime_error {
    SharedDeclarationsChanged() : std::runtime_error("shared declarations changed") {}
};

class Compiler {
public:
    // The longest chain of units, each used by the one before: a deeper
    // chain is the compile error "Units nested too deeply".
    static constexpr int kMaxUnitDepth = 256;

    Compiler();
    ~Compiler();
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    CompilerOptions& options();
    void setUnitResolver(UnitResolver r);
    void setExternalHandler(ExternalHandler h);
    // Observer of the declaration API (nullptr for none); not owned.
    void setDeclarationObserver(DeclarationObserver* observer);
    DeclarationObserver* declarationObserver() const;
    // Makes the next compile fail with this one error before any source is
    // read (a plug-in's declaration raised it); cleared by that compile.
    void failDeclarations(const std::string& message);

    // Declaration API (compile time). Names are matched without regard to case;
    // the latest declaration of a name wins. Errors throw std::runtime_error
    // with the texts "Unable to register type %s", "Unable to register function
    // %s" and "Unable to register constant %s".
    ClassDecl declareClass(ClassInfo* parent, const std::string& name);
    ClassInfo* findClass(const std::string& name) const;
    // parent: the parent interface's name ("IUNKNOWN"); throws
    // std::runtime_error "Unable to register type %s" for an unknown parent.
    InterfaceDecl declareInterface(const std::string& parent, const std::string& guid,
                                   const std::string& name);
    Type* declareType(const std::string& name, const std::string& text);
    Routine* declareRoutine(const std::string& text);
    // Declares a routine under one name that binds at run time to another.
    Routine* declareRoutine(const std::string& text, const std::string& runtimeName);
    // The lower-level form: a heading ("procedure FreeAndNil") and then its
    // parameters one by one, so that a parameter may be untyped: a variable of
    // any type is accepted for it, and the native reads the variable's type
    // through RawCall. Throws "Unable to register function %s" for an unknown
    // type or an untyped parameter that is neither var nor out.
    Routine* declareRoutineHeading(const std::string& heading,
                                   const std::vector<ParamDecl>& params);
    void declareConstant(const std::string& name, const std::string& typeName, int64_t value);
    void declareConstant(const std::string& name, const std::string& typeName, double value);
    void declareConstant(const std::string& name, const std::string& typeName,
                         const std::string& value);
    // Declares a global variable the host gives a value when the run starts.
    void declareVariable(const std::string& name, const std::string& typeName);
    Type* findType(const std::string& name) const;

    // Compiles a main file. Returns nullptr on error (messages() says why).
    std::shared_ptr<Program> compile(const std::string& fileName, const std::string& source);
    // Compiled code read from a file against what this compiler declares:
    // empty when every import names a declared routine, method or property
    // that takes and returns values laid out as the file says, else
    // "Cannot Import NAME" (not declared) or "Import NAME does not match its
    // declaration". (Native code reads its
    // arguments by its own declaration; a forged file must not hand it a
    // string where it reads an integer.)
    std::string checkImports(const Program& p) const;
    const std::vector<CompilerMessage>& messages() const;

    // Shared declarations. shareDeclarations() freezes everything this
    // compiler has declared and leaves it declaring on top of it (as
    // startFrom would). startFrom() makes a compiler that has declared
    // nothing yet start from shared declarations (false, and nothing done,
    // once it has declared). resetDeclarations() drops every declaration
    // (the compiler is as new), keeping options, resolver, external handler
    // and observer.
    std::shared_ptr<const SharedDeclarations> shareDeclarations();
    bool startFrom(std::shared_ptr<const SharedDeclarations> shared);
    void resetDeclarations();
    // Grows with every change of the compiler's settings (resolver,
    // external handler, observer, failDeclarations).
    uint64_t settingChanges() const;

private:
    friend class DeclarationLister; // reads the scopes a compile left
    std::unique_ptr<Context> ctx_;
};

} // namespace pascal
