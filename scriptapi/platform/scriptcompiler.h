#pragma once
// The compiler as import plug-ins see it: the declaration operations of the
// plug-in pattern (find and declare class, type, routine, constant; method,
// property and default property on a class), passed on unchanged to the
// engine's compiler. Every operation is also told to an optional observer
// with its outcome, so that tools can list what each plug-in issued and what
// the compiler kept (a member naming an unknown type is silently dropped).

#include "platform/pascal/compiler.h"

#include <cstdint>
#include <string>

namespace pascal {
struct ClassInfo;
struct Signature;
} // namespace pascal

namespace scriptapi {

// Told of every declaration a plug-in issues, in order.
class DeclarationObserver {
public:
    virtual ~DeclarationObserver() = default;
    // The plug-in whose declarations follow.
    virtual void beginPlugin(const char* pluginName) { (void)pluginName; }
    virtual void declaredClass(const std::string& name, const std::string& parentName) {
        (void)name;
        (void)parentName;
    }
    // kept: the compiler declared the member (false when a type it names is unknown).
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
    virtual void declaredRoutine(const std::string& text, const pascal::Signature* sig) {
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

// A class being declared (the compile-time class of the pattern).
class ScriptClass {
public:
    pascal::ClassInfo* info() const { return decl_.info(); }
    const std::string& name() const { return name_; }
    // False, and nothing declared, when the text names an unknown type.
    bool declareMethod(const std::string& text);
    // Nothing is declared when a word of the type list is unknown.
    void declareProperty(const std::string& name, const std::string& typeList, int access);
    // Raises std::runtime_error "Unknown Property", "Not a property" or
    // "Not an array property".
    void setDefaultProperty(const std::string& name);

private:
    friend class ScriptCompiler;
    ScriptClass(pascal::ClassDecl decl, std::string name, DeclarationObserver* observer)
        : decl_(decl), name_(std::move(name)), observer_(observer) {}
    pascal::ClassDecl decl_;
    std::string name_;
    DeclarationObserver* observer_;
};

class ScriptCompiler {
public:
    explicit ScriptCompiler(pascal::Compiler& compiler, DeclarationObserver* observer = nullptr)
        : compiler_(compiler), observer_(observer) {}

    pascal::Compiler& compiler() const { return compiler_; }
    DeclarationObserver* observer() const { return observer_; }

    pascal::ClassInfo* findClass(const std::string& name) const {
        return compiler_.findClass(name);
    }
    // A class of that name already declared is returned (and gets the parent
    // when one is given).
    ScriptClass declareClass(pascal::ClassInfo* parent, const std::string& name);
    // Declares the class under its name with the parent found by name (none
    // for an empty name).
    ScriptClass declareClass(const std::string& parentName, const std::string& name);
    // The texts below raise std::runtime_error "Unable to register type %s",
    // "... function %s", "... constant %s".
    void declareType(const std::string& name, const std::string& text);
    void declareRoutine(const std::string& text);
    void declareConstant(const std::string& name, const std::string& typeName, std::int64_t value);
    void declareConstant(const std::string& name, const std::string& typeName, double value);
    void declareConstant(const std::string& name, const std::string& typeName,
                         const std::string& value);

private:
    pascal::Compiler& compiler_;
    DeclarationObserver* observer_;
};

} // namespace scriptapi
