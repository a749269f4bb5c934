#include "scriptapi/platform/bindingtables.h"

#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/publishedproperties.h"

#include "platform/rtl/textcase.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace scriptapi {

namespace {

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// The first word of the text and the position after it.
std::string word(const char*& p) {
    p = skipBlanks(p);
    std::string w;
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')
        w.push_back(*p++);
    return w;
}

// A factory of the tables as the engine calls it: data is its FactoryDecl.
void runFactory(pascal::NativeCall& c) {
    returnNewObject(c, static_cast<const FactoryDecl*>(c.data)->make(c));
}

} // namespace

const MemberDecl& boundMember(const ClassTable& cls, const MemberDecl& row) {
    if (row.kind != MemberDecl::Published) return row;
    const std::span<const MemberBindings> tables = row.bindings();
    for (const rtl::ClassInfo* k = &cls.runtimeClass(); k; k = k->parent) {
        for (const MemberBindings& t : tables) {
            if (&t.cppClass() != k) continue;
            for (const MemberDecl& m : t.members)
                if (std::strcmp(m.text, row.text) == 0) return m;
        }
    }
    throw std::logic_error(std::string(cls.name) + "." + row.text +
                           ": no class of its run-time class chain binds it");
}

std::string declaredName(const char* text) {
    const char* p = text;
    word(p); // procedure, function or constructor
    return word(p);
}

bool isConstructorText(const char* text) {
    const char* p = text;
    return rtl::sameName(std::string_view(word(p)), std::string_view("constructor"));
}

void declareTypes(pascal::Compiler& c, std::span<const TypeDecl> types) {
    for (const TypeDecl& t : types)
        c.declareType(t.name, t.text);
}

void declareConstants(pascal::Compiler& c, std::span<const ConstDecl> constants) {
    for (const ConstDecl& k : constants) {
        switch (k.kind) {
        case ConstDecl::Int:
            c.declareConstant(k.name, k.type, k.i);
            break;
        case ConstDecl::Float:
            c.declareConstant(k.name, k.type, k.d);
            break;
        case ConstDecl::Text:
            c.declareConstant(k.name, k.type, std::string(k.s));
            break;
        }
    }
}

void declareRoutines(pascal::Compiler& c, std::span<const RoutineDecl> routines) {
    for (const RoutineDecl& r : routines)
        c.declareRoutine(r.text);
}

void declareClassAhead(pascal::Compiler& c, const char* name) {
    c.declareClass(c.findClass("TObject"), name);
}

void DeclareScriptClass(pascal::Compiler& c, const ClassTable& cls) {
    const std::string parent(cls.parent ? cls.parent : "");
    pascal::ClassDecl k = c.declareClass(parent.empty() ? nullptr : c.findClass(parent), cls.name);
    for (const MemberDecl& row : cls.members) {
        const MemberDecl& m = boundMember(cls, row);
        if (m.kind == MemberDecl::Method)
            k.declareMethod(m.text);
        else
            k.declareProperty(m.text, m.typeList, m.access);
    }
    if (cls.defaultProperty) k.setDefaultProperty(cls.defaultProperty);
}

void BindScriptClass(pascal::Executor& exec, const ClassTable& cls) {
    const rtl::ClassInfo& info = cls.runtimeClass();
    pascal::ClassBinding& b = exec.bindClass(RuntimeClasses::nativeOf(info), cls.name);
    exec.setPropertyFallback(PublishedProperties::resolve);
    for (const MemberDecl& row : cls.members) {
        const MemberDecl& m = boundMember(cls, row);
        if (m.kind == MemberDecl::Method) {
            if (!m.fn) continue;
            if (isConstructorText(m.text))
                b.registerConstructor(declaredName(m.text), m.fn);
            else
                b.registerMethod(declaredName(m.text), m.fn);
        } else if (m.read || m.write) {
            b.registerProperty(m.text, m.read, m.write);
        }
    }
    for (const FactoryDecl& f : cls.factories)
        b.registerFactory(f.constructor, runFactory, const_cast<FactoryDecl*>(&f));
}

void BindScriptRoutines(pascal::Executor& exec, std::span<const RoutineDecl> routines) {
    for (const RoutineDecl& r : routines)
        if (r.fn) exec.registerRoutine(declaredName(r.text), r.fn);
}

} // namespace scriptapi
