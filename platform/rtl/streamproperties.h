#pragma once
// What component streaming needs to know about classes, kept beside the
// classes instead of in compiler-made type information:
//  - the classes that may be created from a stream (RegisterClass), each
//    with its factory; reading a component of any other class fails with
//    EClassNotFound "Class %s not found";
//  - each class's published properties (RegisterPublishedProperties): name,
//    kind and accessors. A class's table holds its own properties; lookups
//    walk the class chain, so derived classes inherit their parents'.
// Published property tables are also what the script engine falls back to
// for a property that has no helper of its own.

#include "platform/rtl/object.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace rtl {

class TComponent;

enum class PropType : std::uint8_t {
    Integer, // 32-bit ordinal
    Int64,
    Float,
    Boolean,
    Enum,       // ordinal with names
    Set,        // bit n = element n, with element names
    String,     // 8-bit text (held as QString, written as cp1251)
    WideString, // UTF-16 text
    Char,       // 8-bit character (cp1251 code)
    WideChar,
    Object,    // an owned sub-object (TPersistent): streamed through its own properties
    Component, // a reference to another component, streamed by name
    Method,    // an event, streamed by the handler's name
};

struct PublishedProperty {
    QString name;
    PropType type = PropType::Integer;
    // Names of the enumeration's values or the set's elements, by ordinal.
    std::vector<QString> names;
    std::function<std::int64_t(TObject*)> getOrdinal; // ordinal kinds
    std::function<void(TObject*, std::int64_t)> setOrdinal;
    std::function<double(TObject*)> getFloat;
    std::function<void(TObject*, double)> setFloat;
    // Text kinds; for Method the handler's name (empty for none).
    std::function<QString(TObject*)> getText;
    std::function<void(TObject*, const QString&)> setText;
    std::function<TObject*(TObject*)> getObject; // Object and Component
    std::function<void(TObject*, TObject*)> setObject;
    // An ordinal equal to this is not written (the platform's "default").
    std::int64_t defaultOrdinal = 0;

    bool readOnly() const { return !setOrdinal && !setFloat && !setText && !setObject; }
};

using ComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Makes a class creatable from streams. Registering a name again replaces it.
void RegisterClass(const ClassInfo& info, ComponentFactory factory);
void UnRegisterClass(const ClassInfo& info);
// The registered class of that name (ASCII case ignored), or nullptr.
const ClassInfo* GetClass(const QString& name);
// As GetClass; raises EClassNotFound "Class %s not found".
const ClassInfo& FindClass(const QString& name);
// Creates a registered class's component; raises EClassNotFound.
TComponent* CreateComponent(const ClassInfo& info, TComponent* owner);

// Replaces the class's own published properties.
void RegisterPublishedProperties(const ClassInfo& info, std::vector<PublishedProperty> props);
// The property of that name on the class or an ancestor (ASCII case
// ignored), or nullptr.
const PublishedProperty* FindPublishedProperty(const ClassInfo& info, const QString& name);
// All properties of the class chain, the root class's first.
std::vector<const PublishedProperty*> PublishedProperties(const ClassInfo& info);

} // namespace rtl
