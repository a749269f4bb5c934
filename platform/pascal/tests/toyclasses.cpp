/*
 * Provides a toy native object model for compiler and executor tests. Objects is a handle table: a
 * handle packs a slot index in its low 20 bits and a 12-bit generation above them, so a handle to
 * a freed slot stops resolving once the slot is reused. declare() gives a Compiler the Pascal
 * declarations of TObject, TStrList, Exception, its subclasses, two interfaces and three routines.
 * bind() gives an Executor the native code for them. Every bound routine receives the same Objects
 * through its data pointer and reaches it with model(), so that Objects must outlive any run that
 * uses the executor.
 */
#include "toyclasses.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

namespace toy {

namespace {

// Each class names its parent by pointer, with TObject the root (null parent); inheritsFrom checks
// in self() follow this chain.
const pascal::NativeClass kTObject{"TObject", nullptr};
const pascal::NativeClass kTStrList{"TStrList", &kTObject};
const pascal::NativeClass kException{"Exception", &kTObject};

// The exception classes below Exception, by their rtl names.
struct ExcClass {
    const char* name;
    const char* parent;
};
// Order matters. excNatives() finds a parent only among entries listed before it and falls back to
// Exception otherwise, and declare() looks each parent up with findClass, so a parent must come
// before its children.
const ExcClass kExcClasses[] = {
    {"EAbort", "Exception"},
    {"EConvertError", "Exception"},
    {"EExternal", "Exception"},
    {"EIntError", "EExternal"},
    {"EDivByZero", "EIntError"},
    {"ERangeError", "EIntError"},
    {"EMathError", "EExternal"},
    {"EZeroDivide", "EMathError"},
    {"EInvalidOp", "EMathError"},
    {"EAccessViolation", "EExternal"},
    {"EStackOverflow", "EExternal"},
    {"EHeapException", "Exception"},
    {"EOutOfMemory", "EHeapException"},
    {"EInvalidCast", "Exception"},
    {"EVariantError", "Exception"},
    {"EListError", "Exception"},
};

// Built once, on the first call, as a function-local static. The classes are held through
// unique_ptr so their addresses stay fixed while the vector grows, and the parent pointers taken
// from earlier entries remain valid.
std::vector<std::unique_ptr<pascal::NativeClass>>& excNatives() {
    static std::vector<std::unique_ptr<pascal::NativeClass>> list = [] {
        std::vector<std::unique_ptr<pascal::NativeClass>> l;
        for (const ExcClass& e : kExcClasses) {
            const pascal::NativeClass* parent = &kException;
            // For example, EDivByZero scans the entries built so far and picks EIntError, which
            // was pushed two entries earlier.
            for (auto& p : l)
                if (std::string(p->name) == e.parent) parent = p.get();
            l.push_back(std::make_unique<pascal::NativeClass>(pascal::NativeClass{e.name, parent}));
        }
        return l;
    }();
    return list;
}

// Exception is matched apart because it lives outside the list. Returns null for an unknown name,
// which makeException turns into plain Exception.
const pascal::NativeClass* nativeByName(const std::string& n) {
    if (rtl::sameName(std::string_view(n), std::string_view("Exception"))) return &kException;
    for (auto& p : excNatives())
        if (rtl::sameName(std::string_view(n), std::string_view(p->name))) return p.get();
    return nullptr;
}

Objects& model(pascal::NativeCall& c) {
    return *static_cast<Objects*>(c.data);
}

// Resolves argument 0 as the receiving object. A nil, freed or stale handle raises an access
// violation, and an object outside cls's subtree raises an invalid cast. Every method uses this
// before touching fields.
Objects::Obj& self(pascal::NativeCall& c, const pascal::NativeClass* cls) {
    Objects::Obj* o = model(c).get(c.objArg(0));
    if (!o)
        throw rtl::EAccessViolation(QStringLiteral("Access violation: invalid object reference"));
    if (!o->cls->inheritsFrom(cls))
        throw rtl::EInvalidCast(QStringLiteral("Invalid class typecast"));
    return *o;
}

} // namespace

// Reuses the first dead slot from index 1. Slot 0 is never handed out, so handle 0 can mean nil
// and get() rejects it.
uint32_t Objects::create(const pascal::NativeClass* cls) {
    for (size_t i = 1; i < slots_.size(); ++i)
        if (!slots_[i].alive) {
            Obj& o = slots_[i];
            uint32_t gen = o.gen + 1;
            // Resetting the slot clears the previous object's message, items and owner flag before
            // the new object uses it.
            o = Obj{};
            o.cls = cls;
            // The generation wraps within 12 bits and skips 0. For example, 4095 + 1 = 4096,
            // masked to 0, becomes 1.
            o.gen = gen & 0xFFF;
            if (o.gen == 0) o.gen = 1;
            o.alive = true;
            return uint32_t(i) | (o.gen << 20);
        }
    // The first create also pushes the placeholder slot 0.
    if (slots_.empty()) slots_.emplace_back();
    slots_.emplace_back();
    Obj& o = slots_.back();
    o.cls = cls;
    o.alive = true;
    return uint32_t(slots_.size() - 1) | (o.gen << 20);
}

// For example, a handle with slot 3 and generation 1 is 0x100003. After destroy and a reuse of
// that slot with generation 2, this old handle fails the generation check and yields null.
Objects::Obj* Objects::get(uint32_t h) {
    size_t i = h & 0xFFFFF;
    uint32_t gen = h >> 20;
    if (i == 0 || i >= slots_.size() || !slots_[i].alive || slots_[i].gen != gen) return nullptr;
    return &slots_[i];
}

// Only marks the slot dead and ignores unknown or stale handles. The slot's contents stay until
// create reuses it.
void Objects::destroy(uint32_t h) {
    if (Obj* o = get(h)) o->alive = false;
}

size_t Objects::liveCount() const {
    size_t n = 0;
    for (const Obj& o : slots_)
        n += o.alive;
    return n;
}

const pascal::NativeClass* Objects::classOf(uint32_t h) {
    Obj* o = get(h);
    return o ? o->cls : nullptr;
}

std::string Objects::exceptionMessage(uint32_t h) {
    Obj* o = get(h);
    return o ? o->message : std::string();
}

// Builds an exception object carrying the message. An unrecognised class name still yields an
// object of class Exception.
uint32_t Objects::makeException(const std::string& className, const std::string& message) {
    const pascal::NativeClass* c = nativeByName(className);
    if (!c) c = &kException;
    uint32_t h = create(c);
    get(h)->message = message;
    return h;
}

void Objects::releaseException(uint32_t h) {
    destroy(h);
}

namespace {

const char* const kToyAGuid = "{A0000000-0000-0000-0000-00000000000A}";
const char* const kToyBGuid = "{B0000000-0000-0000-0000-00000000000B}";

// Entries 0 to 2 of each method table are left empty, and entry 3 holds the interface's declared
// method. Querying either toy GUID returns a fresh interface value of that kind. Any other GUID,
// such as IToyC's, gets null, so that interface is unsupported.
void* toyInterface(bool asA) {
    // The tables are static so that the pointer stored in ni stays valid after this function
    // returns.
    static const pascal::NativeRoutine tableA[] = {
        {}, {}, {}, {[](pascal::NativeCall& n) { n.returnStr("toy"); }, nullptr}};
    static const pascal::NativeRoutine tableB[] = {
        {}, {}, {}, {[](pascal::NativeCall& n) { n.returnInt(2 * n.intArg(1)); }, nullptr}};
    pascal::NativeInterface ni;
    ni.table = asA ? tableA : tableB;
    ni.tableSize = 4;
    ni.query = [](void*, std::string_view guid) -> void* {
        if (guid == kToyAGuid) return toyInterface(true);
        if (guid == kToyBGuid) return toyInterface(false);
        return nullptr;
    };
    return pascal::newInterfaceValue(ni);
}

} // namespace

// Declaration order matters: TStrList and Exception take TObject's info, and each exception class
// looks its parent up by name, so it must already be declared.
void declare(pascal::Compiler& c) {
    pascal::ClassDecl obj = c.declareClass(nullptr, "TObject");
    obj.declareMethod("constructor Create");
    obj.declareMethod("procedure Free");
    obj.declareMethod("function ClassName: string");
    pascal::ClassDecl sl = c.declareClass(obj.info(), "TStrList");
    sl.declareMethod("function Add(const S: string): Integer");
    sl.declareMethod("procedure Clear");
    sl.declareMethod("function IndexOf(const S: string): Integer");
    sl.declareProperty("Count", "Integer", 1);
    sl.declareProperty("Strings", "string Integer", 0);
    sl.declareProperty("Text", "string", 2);
    sl.declareProperty("Missing", "TNoSuchType", 0); // unknown type: not declared
    sl.setDefaultProperty("Strings");
    pascal::ClassDecl ex = c.declareClass(obj.info(), "Exception");
    ex.declareMethod("constructor Create(const Msg: string)");
    ex.declareProperty("Message", "string", 0);
    for (const ExcClass& e : kExcClasses)
        c.declareClass(c.findClass(e.parent), e.name);
    // A native routine with out parameters: answers what it found in them.
    c.declareRoutine("function ToyOut(out S: string; out V: Variant): string");
    // A native routine writing through a var open array: negates each element.
    c.declareRoutine("procedure ToyNegate(var A: array of Integer)");
    // One native object behind two interfaces (a third one it does not support).
    c.declareInterface("IUNKNOWN", kToyAGuid, "IToyA").declareMethod("function Name: string");
    c.declareInterface("IUNKNOWN", kToyBGuid, "IToyB")
        .declareMethod("function Twice(N: Integer): Integer");
    c.declareInterface("IUNKNOWN", "{C0000000-0000-0000-0000-00000000000C}", "IToyC");
    c.declareRoutine("function MakeToy: IToyA");
}

void bind(pascal::Executor& e, Objects& objects) {
    e.setObjectModel(&objects);
    e.registerRoutine("MakeToy", [](pascal::NativeCall& c) { c.result->p = toyInterface(true); });
    e.registerRoutine("ToyOut", [](pascal::NativeCall& c) {
        // The old values of both out arguments are reported first, and only then is the string
        // overwritten with "native". Swapping these steps would report "native" instead of what
        // the caller passed.
        auto* v = static_cast<pascal::Variant*>(c.varArg(1));
        std::string seen = "S='" +
                           std::string(pascal::astrView(*static_cast<void**>(c.varArg(0)))) +
                           "' V=" + std::to_string(v->vt);
        pascal::NativeCall::storeStr(c.varArg(0), "native");
        c.returnStr(seen);
    });
    e.registerRoutine("ToyNegate", [](pascal::NativeCall& c) {
        // An empty open array may arrive as a null block, which the loop guard skips. rcLength
        // gives the element count.
        void* block = *static_cast<void**>(c.varArg(0));
        auto* el = static_cast<int32_t*>(block);
        for (int32_t i = 0; block && i < pascal::rcLength(block); ++i)
            el[i] = -el[i];
    });
    void* d = &objects;
    e.bindClass(&kTObject)
        .registerConstructor(
            "Create",
            [](pascal::NativeCall& c) {
                // The class being created comes as a class reference (index + 1).
                const pascal::Program* p = c.exec->program();
                // The class reference arrives as its index into the program's classNames plus one.
                // For example, 3 selects classNames[2]. A value of 0, an out-of-range index or a
                // name with no binding all fall back to TObject.
                int64_t idx = c.intArg(0) - 1;
                const pascal::NativeClass* cls = &kTObject;
                if (idx >= 0 && size_t(idx) < p->classNames.size()) {
                    pascal::ClassBinding* b = c.exec->findBinding(p->classNames[size_t(idx)]);
                    if (b) cls = b->runtimeClass();
                }
                c.returnObj(model(c).create(cls));
            },
            d)
        .registerMethod(
            "Free",
            [](pascal::NativeCall& c) {
                // Freeing nil does nothing. An object marked owned refuses to be freed, and a
                // stale handle raises an access violation.
                if (c.objArg(0) == 0) return;
                Objects::Obj* o = model(c).get(c.objArg(0));
                if (!o)
                    throw rtl::EAccessViolation(
                        QStringLiteral("Access violation: invalid object reference"));
                if (o->owned)
                    throw rtl::EInvalidOperation(
                        QStringLiteral("Cannot free an object the program owns"));
                model(c).destroy(c.objArg(0));
            },
            d)
        .registerMethod(
            "ClassName", [](pascal::NativeCall& c) { c.returnStr(self(c, &kTObject).cls->name); },
            d);
    e.bindClass(&kTStrList)
        .registerMethod(
            "Add",
            [](pascal::NativeCall& c) {
                auto& o = self(c, &kTStrList);
                o.items.emplace_back(c.strArg(1));
                // Returns the new item's index, which is the size after the append minus one.
                c.returnInt(int64_t(o.items.size()) - 1);
            },
            d)
        .registerMethod(
            "Clear", [](pascal::NativeCall& c) { self(c, &kTStrList).items.clear(); }, d)
        .registerMethod(
            "IndexOf",
            [](pascal::NativeCall& c) {
                auto& o = self(c, &kTStrList);
                for (size_t i = 0; i < o.items.size(); ++i)
                    if (o.items[i] == c.strArg(1)) return c.returnInt(int64_t(i));
                c.returnInt(-1);
            },
            d)
        .registerProperty(
            "Count",
            [](pascal::NativeCall& c) { c.returnInt(int64_t(self(c, &kTStrList).items.size())); },
            nullptr, d)
        .registerProperty(
            "Strings",
            [](pascal::NativeCall& c) {
                auto& o = self(c, &kTStrList);
                // The getter reads the index from argument 1. The setter below reads the index
                // from argument 2 and the new value from argument 1.
                int64_t i = c.intArg(1);
                if (i < 0 || size_t(i) >= o.items.size())
                    throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
                c.returnStr(o.items[size_t(i)]);
            },
            [](pascal::NativeCall& c) {
                auto& o = self(c, &kTStrList);
                int64_t i = c.intArg(2);
                if (i < 0 || size_t(i) >= o.items.size())
                    throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
                o.items[size_t(i)] = std::string(c.strArg(1));
            },
            d)
        .registerProperty(
            "Text", nullptr,
            [](pascal::NativeCall& c) {
                // Replaces the items with the text split on '\n'. A final newline adds no empty
                // item, but empty lines between newlines are kept. For example, "a\n\nb\n" gives
                // "a", "" and "b", and an empty string gives no items.
                auto& o = self(c, &kTStrList);
                o.items.clear();
                std::string_view s = c.strArg(1);
                size_t start = 0;
                while (start <= s.size()) {
                    size_t nl = s.find('\n', start);
                    if (nl == std::string_view::npos) {
                        if (start < s.size()) o.items.emplace_back(s.substr(start));
                        break;
                    }
                    o.items.emplace_back(s.substr(start, nl - start));
                    start = nl + 1;
                }
            },
            d);
    e.bindClass(&kException)
        .registerConstructor(
            "Create",
            [](pascal::NativeCall& c) {
                const pascal::Program* p = c.exec->program();
                int64_t idx = c.intArg(0) - 1;
                const pascal::NativeClass* cls = &kException;
                if (idx >= 0 && size_t(idx) < p->classNames.size()) {
                    pascal::ClassBinding* b = c.exec->findBinding(p->classNames[size_t(idx)]);
                    if (b) cls = b->runtimeClass();
                }
                // The subclass is chosen from the class reference exactly as in TObject.Create,
                // and the message comes from argument 1.
                uint32_t h = model(c).create(cls);
                model(c).get(h)->message = std::string(c.strArg(1));
                c.returnObj(h);
            },
            d)
        .registerProperty(
            "Message", [](pascal::NativeCall& c) { c.returnStr(self(c, &kException).message); },
            [](pascal::NativeCall& c) { self(c, &kException).message = std::string(c.strArg(1)); },
            d);
    // Each exception subclass gets a binding with no routines of its own. This lets
    // Exception.Create's findBinding resolve the subclass name, so the object is created with the
    // subclass as its class.
    for (auto& n : excNatives())
        e.bindClass(n.get());
}

} // namespace toy
