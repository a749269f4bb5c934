/*
 * Keeps a process-wide, mutex-guarded registry of exception class information keyed by upper-cased
 * name, and builds script exception objects from it. A lookup checks the registry first, then the
 * runtime library's exception hierarchy, whose classes are registered lazily with each parent
 * before its child. Only after both does it make a class named by a plug-in. Entries are
 * heap-allocated and never removed, so the ClassInfo references handed out stay valid for the life
 * of the process.
 */
#include "scriptapi/platform/exceptionobject.h"

#include "scriptapi/platform/runtimeclasses.h"

#include "platform/pascal/executor.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

#include <map>
#include <memory>
#include <mutex>

namespace scriptapi {

namespace {

struct Entry {
    std::string name;
    rtl::ClassInfo info;
};

struct Registry {
    std::recursive_mutex mutex;
    // Each entry is owned by a unique_ptr, so its ClassInfo and the string its name points into
    // keep a fixed address.
    std::map<std::string, std::unique_ptr<Entry>> byKey; // upper-case name
};

Registry& registry() {
    static Registry r;
    return r;
}

const rtl::ClassInfo* findLocked(Registry& r, const std::string& key) {
    auto it = r.byKey.find(key);
    return it == r.byKey.end() ? nullptr : &it->second->info;
}

// A name already present, in any letter case, returns the existing entry and ignores parent, so
// the first registration wins. info.name is pointed at the entry's own string after the ClassInfo
// is built.
const rtl::ClassInfo& makeLocked(Registry& r, const std::string& name,
                                 const rtl::ClassInfo* parent) {
    const std::string key = rtl::asciiUpperCase(name);
    if (const rtl::ClassInfo* c = findLocked(r, key)) return *c;
    auto e = std::make_unique<Entry>();
    e->name = name;
    e->info = rtl::ClassInfo{nullptr, parent};
    e->info.name = e->name.c_str();
    const rtl::ClassInfo& info = e->info;
    r.byKey.emplace(key, std::move(e));
    return info;
}

// The runtime library's class of that name with its parent chain, made on
// first use; nullptr when the library has no exception class of that name.
const rtl::ClassInfo* libraryClassLocked(Registry& r, const std::string& name) {
    // Exception is the root, parented by TObject's class, and it ends the recursion. Any other
    // name recurses on its library parent first, so ancestors are registered before the class
    // itself.
    if (rtl::sameName(std::string_view(name), std::string_view("Exception")))
        return &makeLocked(r, "Exception", &rtl::TObject::staticClassInfo());
    const char* parent = rtl::Exception::parentOf(name.c_str());
    if (!parent) return nullptr;
    const rtl::ClassInfo* p = libraryClassLocked(r, parent);
    return &makeLocked(r, name, p);
}

} // namespace

const rtl::ClassInfo& ExceptionObject::classNamed(const std::string& name,
                                                  const rtl::ClassInfo* parent) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The order matters: an already registered name wins, a library name keeps its library parent
    // even when parent is given, and only an unknown name takes parent or Exception.
    if (const rtl::ClassInfo* c = findLocked(r, rtl::asciiUpperCase(name))) return *c;
    if (const rtl::ClassInfo* c = libraryClassLocked(r, name)) return *c;
    return makeLocked(r, name, parent ? parent : libraryClassLocked(r, "Exception"));
}

const rtl::ClassInfo* ExceptionObject::findClass(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (const rtl::ClassInfo* c = findLocked(r, rtl::asciiUpperCase(name))) return c;
    return libraryClassLocked(r, name);
}

rtl::TObject* ExceptionObject::create(pascal::NativeCall& call) {
    // Argument 0 is the class being created: its binding names the run-time class.
    const rtl::ClassInfo* cls = nullptr;
    // A class reference with no binding, or a runtime class with no rtl counterpart, falls back to
    // Exception.
    if (const pascal::ClassBinding* b = call.exec->bindingOfClassRef(call.args[0].i))
        cls = RuntimeClasses::rtlOf(b->runtimeClass());
    if (!cls) cls = &classNamed("Exception");
    // The message is converted from 8-bit text when argument 1 exists; otherwise it is empty.
    QString message = call.argc > 1 ? rtl::fromAnsi(call.strArg(1)) : QString();
    return new ExceptionObject(*cls, std::move(message));
}

} // namespace scriptapi
