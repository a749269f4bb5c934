#pragma once
// The tables a plug-in is made of: its declaration texts in the order it
// issues them (stored unchanged), each with the native entry point that
// serves it, and the generic steps of the pattern that walk them:
// DeclareScriptClass / BindScriptClass for a class, BindScriptRoutines for
// the routines. A member whose entry point is null is declared but not bound
// (the members that the compiler drops because they name undeclared types).

#include "platform/pascal/compiler.h"
#include "scriptapi/platform/runtimeclasses.h"

#include "platform/pascal/executor.h"

#include <cstdint>
#include <span>
#include <string>

namespace scriptapi {

struct TypeDecl {
    const char* name;
    const char* text;
};

struct ConstDecl {
    enum Kind : std::uint8_t { Int, Float, Text };
    const char* name;
    const char* type;
    Kind kind;
    std::int64_t i;
    double d;
    const char* s;
};
constexpr ConstDecl intConst(const char* name, const char* type, std::int64_t v) {
    return {name, type, ConstDecl::Int, v, 0, nullptr};
}
constexpr ConstDecl floatConst(const char* name, const char* type, double v) {
    return {name, type, ConstDecl::Float, 0, v, nullptr};
}
constexpr ConstDecl textConst(const char* name, const char* type, const char* v) {
    return {name, type, ConstDecl::Text, 0, 0, v};
}

struct RoutineDecl {
    const char* text;
    pascal::NativeFn fn; // the entry point registered under the routine's name
};

struct MemberBindings;
// Where published members are looked up: the binding tables of a layer.
using MemberBindingList = std::span<const MemberBindings> (*)();

struct MemberDecl {
    // Published: a property bound on the C++ class that introduces it (see
    // MemberBindings); the row holds only its name.
    enum Kind : std::uint8_t { Method, Property, Published };
    Kind kind;
    const char* text;             // a method's declaration text, or a property's name
    const char* typeList;         // properties: "Type [IndexType ...]"
    int access;                   // properties: 0 read-write, 1 read-only, 2 write-only
    pascal::NativeFn fn;          // methods and constructors
    pascal::NativeFn read, write; // property helpers <Class>_<Prop>_Read / _Write
    MemberBindingList bindings;   // published members
};
constexpr MemberDecl method(const char* text, pascal::NativeFn fn) {
    return {MemberDecl::Method, text, nullptr, 0, fn, nullptr, nullptr, nullptr};
}
constexpr MemberDecl property(const char* name, const char* typeList, int access,
                              pascal::NativeFn read, pascal::NativeFn write) {
    return {MemberDecl::Property, name, typeList, access, nullptr, read, write, nullptr};
}
// A property the script class publishes from its run-time class's bindings.
constexpr MemberDecl published(const char* name, MemberBindingList bindings) {
    return {MemberDecl::Published, name, nullptr, 0, nullptr, nullptr, nullptr, bindings};
}

// The property rows one C++ class introduces, each written once: script
// classes publish them by name. A published name is looked up on the
// script class's run-time class, then on each ancestor in its class chain
// (as C++ finds a member), so a class that declares the member again
// serves its descendants.
struct MemberBindings {
    const rtl::ClassInfo& (*cppClass)();
    std::span<const MemberDecl> members;
};

// How one of the class's constructors makes an object of this class.
struct FactoryDecl {
    const char* constructor; // "TObject.Create"
    Factory make;
};

struct ClassTable {
    const char* name;
    const char* parent;                      // empty for none
    const rtl::ClassInfo& (*runtimeClass)(); // the class that serves it
    std::span<const MemberDecl> members;
    const char* defaultProperty; // nullptr for none
    std::span<const FactoryDecl> factories;
};

// The name of a routine or method from its declaration text.
std::string declaredName(const char* text);
bool isConstructorText(const char* text);

void declareTypes(pascal::Compiler& c, std::span<const TypeDecl> types);
void declareConstants(pascal::Compiler& c, std::span<const ConstDecl> constants);
void declareRoutines(pascal::Compiler& c, std::span<const RoutineDecl> routines);
// Declares a class ahead with the parent TObject, so earlier members can name it.
void declareClassAhead(pascal::Compiler& c, const char* name);

// Declares the class with its parent, then its members in order, then its
// default property. A published member is the row found on the class chain
// of the run-time class (resolved once per process); a name no table of the
// chain binds throws std::logic_error naming the class and member.
void DeclareScriptClass(pascal::Compiler& c, const ClassTable& cls);
// Binds the script name to the run-time class and registers its
// constructors, methods, property helpers and factories.
void BindScriptClass(pascal::Executor& exec, const ClassTable& cls);
// Registers each routine with an entry point under its declared name.
void BindScriptRoutines(pascal::Executor& exec, std::span<const RoutineDecl> routines);

} // namespace scriptapi
