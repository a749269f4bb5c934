/*
 * Resolves script property accesses on native classes to accessor routines that read or write the
 * class's published properties at run time. resolve checks the property's runtime type against the
 * requested script type, picks a read or write function for that type family, and attaches an
 * interned Accessor record holding the class, property name, script kind and size. On each call,
 * target checks the object again and looks the property up again by name. The accessor then
 * converts between script values and the property's getter or setter, and raises if the needed
 * direction is absent.
 */
#include "scriptapi/platform/publishedproperties.h"

#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/runtimeclasses.h"

#include "platform/pascal/types.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/streamproperties.h"
#include "platform/rtl/textcase.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace scriptapi {

namespace {

using pascal::NativeCall;
using pascal::TK;

// What an accessor needs at each call. The property is looked up again by
// name, so a table registered anew is what the next call sees. Records are
// made once per class, name and script type and live for the process.
struct Accessor {
    const rtl::ClassInfo* cls;
    QString name;
    TK scriptKind;
    int size; // the script type's size in memory (sets)
};

const Accessor* intern(const rtl::ClassInfo* cls, const QString& name, TK kind, int size) {
    static std::mutex mutex;
    static std::deque<Accessor> all;
    std::lock_guard lock(mutex);
    for (const Accessor& a : all)
        if (a.cls == cls && a.scriptKind == kind && a.size == size && a.name == name) return &a;
    all.push_back({cls, name, kind, size});
    return &all.back();
}

// c.data is the pointer resolve stored in accessor.data.
const Accessor& accessorOf(const NativeCall& c) {
    return *static_cast<const Accessor*>(c.data);
}

// The object (argument 0) and its published property.
struct Target {
    rtl::TObject* obj;
    const rtl::PublishedProperty* prop;
};

// The nil check must come before InheritsFrom, which dereferences o; an unknown name raises
// EInvalidOperation naming the property.
Target target(const NativeCall& c) {
    const Accessor& a = accessorOf(c);
    rtl::TObject* o = objectOf(c.objArg(0));
    if (!o) raiseNilObject();
    if (!o->InheritsFrom(*a.cls)) raiseWrongClass();
    const rtl::PublishedProperty* p = rtl::FindPublishedProperty(*a.cls, a.name);
    if (!p) throw rtl::EInvalidOperation(QStringLiteral("Unknown property: %1").arg(a.name));
    return {o, p};
}

// write true means the setter is absent, so the property is read-only; false means the getter is
// absent, so it is write-only.
[[noreturn]] void raiseNoAccess(const QString& name, bool write) {
    if (write) throw rtl::EPropReadOnly(QStringLiteral("Property %1 is read-only").arg(name));
    throw rtl::EPropWriteOnly(QStringLiteral("Property %1 is write-only").arg(name));
}

void readOrdinal(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->getOrdinal) raiseNoAccess(t.prop->name, false);
    c.returnInt(t.prop->getOrdinal(t.obj));
}
void writeOrdinal(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->setOrdinal) raiseNoAccess(t.prop->name, true);
    t.prop->setOrdinal(t.obj, c.intArg(1));
}

// Sets: bit n of the ordinal is element n, as in script memory.
void readSet(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->getOrdinal) raiseNoAccess(t.prop->name, false);
    const std::int64_t bits = t.prop->getOrdinal(t.obj);
    const int size = accessorOf(c).size;
    // The whole result is zeroed first, because at most 8 bytes of bits are copied. For a 32-byte
    // set, 32 bytes are cleared and 8 copied, so elements 64 and up read as absent.
    std::memset(c.result->p, 0, size_t(size));
    std::memcpy(c.result->p, &bits, size_t(std::min(size, 8)));
}
void writeSet(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->setOrdinal) raiseNoAccess(t.prop->name, true);
    std::int64_t bits = 0;
    // bits starts at zero, so a 1- or 2-byte set leaves the rest clear; bytes of a larger set
    // beyond the first 8 are not read.
    std::memcpy(&bits, c.args[1].p, size_t(std::min(accessorOf(c).size, 8)));
    t.prop->setOrdinal(t.obj, bits);
}

void readFloat(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->getFloat) raiseNoAccess(t.prop->name, false);
    c.returnFloat(t.prop->getFloat(t.obj));
}
void writeFloat(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->setFloat) raiseNoAccess(t.prop->name, true);
    t.prop->setFloat(t.obj, c.floatArg(1));
}

// Text at the script type's width.
void readText(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->getText) raiseNoAccess(t.prop->name, false);
    // A WStr script type gets the text as it is; every other string kind goes through the ANSI
    // conversion, in both directions.
    if (accessorOf(c).scriptKind == TK::WStr)
        returnWide(c, t.prop->getText(t.obj));
    else
        returnWideAsAnsi(c, t.prop->getText(t.obj));
}
void writeText(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->setText) raiseNoAccess(t.prop->name, true);
    t.prop->setText(t.obj,
                    accessorOf(c).scriptKind == TK::WStr ? wideArg(c, 1) : ansiArgWide(c, 1));
}

void readObject(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->getObject) raiseNoAccess(t.prop->name, false);
    returnObject(c, t.prop->getObject(t.obj));
}
void writeObject(NativeCall& c) {
    Target t = target(c);
    if (!t.prop->setObject) raiseNoAccess(t.prop->name, true);
    t.prop->setObject(t.obj, objectArg<rtl::TObject>(c, 1));
}

} // namespace

// Returns false to leave the request unresolved in each of these cases: the class has no runtime
// info, there is no type, the property is indexed or not published, the kinds do not match, it is
// an event, or the requested direction is absent.
bool PublishedProperties::resolve(const pascal::NativeClass* cls,
                                  const pascal::PropertyRequest& request,
                                  pascal::NativeRoutine& accessor) {
    const rtl::ClassInfo* info = RuntimeClasses::rtlOf(cls);
    const pascal::Type* type = request.type;
    if (!info || !type || request.indexCount != 0) return false;
    const QString name = QString::fromLatin1(request.name);
    const rtl::PublishedProperty* p = rtl::FindPublishedProperty(*info, name);
    if (!p) return false;
    const bool w = request.write;
    pascal::NativeFn fn = nullptr;
    bool has = false;
    switch (p->type) {
    case rtl::PropType::Integer:
    case rtl::PropType::Int64:
    case rtl::PropType::Enum:
    case rtl::PropType::Boolean:
    case rtl::PropType::Char:
    case rtl::PropType::WideChar:
        // Every integer-like property kind accepts any ordinal script type, such as Integer,
        // Boolean, an enumeration or a char.
        if (!type->isOrdinal()) return false;
        fn = w ? writeOrdinal : readOrdinal;
        has = w ? bool(p->setOrdinal) : bool(p->getOrdinal);
        break;
    case rtl::PropType::Set:
        if (type->kind != TK::Set) return false;
        fn = w ? writeSet : readSet;
        has = w ? bool(p->setOrdinal) : bool(p->getOrdinal);
        break;
    case rtl::PropType::Float:
        if (type->kind != TK::Float) return false;
        fn = w ? writeFloat : readFloat;
        has = w ? bool(p->setFloat) : bool(p->getFloat);
        break;
    case rtl::PropType::String:
    case rtl::PropType::WideString:
        if (!type->isString()) return false;
        fn = w ? writeText : readText;
        has = w ? bool(p->setText) : bool(p->getText);
        break;
    case rtl::PropType::Object:
    case rtl::PropType::Component:
        if (type->kind != TK::Class) return false;
        fn = w ? writeObject : readObject;
        has = w ? bool(p->setObject) : bool(p->getObject);
        break;
    case rtl::PropType::Method: // events go through their own helpers
        return false;
    }
    // The accessors check the getter or setter again because they look the property up afresh at
    // each call, which may find a different table entry.
    if (!has) return false;
    accessor.fn = fn;
    // The record is keyed by the property's own name p->name; its size is read only by the set
    // accessors.
    accessor.data = const_cast<Accessor*>(
        intern(info, p->name, type->kind == TK::WStr ? TK::WStr : type->kind, type->size));
    return true;
}

} // namespace scriptapi
