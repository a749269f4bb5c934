#pragma once
// Compile-time view of the classes and interfaces that plug-ins declare:
// name, parent, methods and properties in declaration order. Scripts declare
// no classes; they use these through handles (32-bit object references).

#include <cstdint>
#include <string>
#include <vector>

namespace pascal {

struct Type;
struct Signature;

struct MethodInfo {
    std::string name;
    std::string key;
    Signature* sig = nullptr;
    bool isConstructor = false;
    int slot = -1; // interfaces: position in the slot table
};

// Property access flags as the declaration API gives them.
enum class PropAccess : uint8_t { ReadWrite = 0, ReadOnly = 1, WriteOnly = 2 };

struct PropertyInfo {
    std::string name;
    std::string key;
    Type* type = nullptr;
    std::vector<Type*> indexTypes;
    PropAccess access = PropAccess::ReadWrite;
};

struct ClassInfo {
    std::string name;
    std::string key;
    ClassInfo* parent = nullptr;
    bool isInterface = false;
    bool shared = false; // part of shared declarations: never changed again
    std::string guid;
    std::vector<MethodInfo> methods;
    std::vector<PropertyInfo> props;
    int defaultProp = -1;    // index in props
    Type* type = nullptr;    // the class (or interface) type
    Type* refType = nullptr; // "class of" this class

    bool inheritsFrom(const ClassInfo* c) const {
        for (const ClassInfo* p = this; p; p = p->parent)
            if (p == c) return true;
        return false;
    }
    // Lookups walk up the parents; owner receives the declaring class.
    const MethodInfo* findMethod(const std::string& key, const ClassInfo** owner) const {
        for (const ClassInfo* p = this; p; p = p->parent)
            for (size_t i = p->methods.size(); i-- > 0;) // latest declaration wins
                if (p->methods[i].key == key) {
                    if (owner) *owner = p;
                    return &p->methods[i];
                }
        return nullptr;
    }
    const PropertyInfo* findProperty(const std::string& key, const ClassInfo** owner) const {
        for (const ClassInfo* p = this; p; p = p->parent)
            for (size_t i = p->props.size(); i-- > 0;)
                if (p->props[i].key == key) {
                    if (owner) *owner = p;
                    return &p->props[i];
                }
        return nullptr;
    }
    const PropertyInfo* findDefault(const ClassInfo** owner) const {
        for (const ClassInfo* p = this; p; p = p->parent)
            if (p->defaultProp >= 0) {
                if (owner) *owner = p;
                return &p->props[size_t(p->defaultProp)];
            }
        return nullptr;
    }
};

} // namespace pascal
