/*
 * Keeps one process-wide engine class descriptor for each runtime-library class, plus a reverse
 * map from descriptor back to class. A descriptor is made on first request, together with
 * descriptors for its whole parent chain. One mutex guards both maps. Descriptors are held in
 * unique_ptrs that are never erased, so returned pointers stay valid.
 */
#include "scriptapi/platform/runtimeclasses.h"

#include "platform/pascal/executor.h"
#include "platform/rtl/exceptions.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scriptapi {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<const rtl::ClassInfo*, std::unique_ptr<pascal::NativeClass>> natives;
    std::unordered_map<const pascal::NativeClass*, const rtl::ClassInfo*> back;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The caller must hold r.mutex. The parent chain is resolved first, so a parent's descriptor
// exists before its child's is built and the child can point at it. A null info ends the recursion
// with nullptr.
const pascal::NativeClass* nativeLocked(Registry& r, const rtl::ClassInfo* info) {
    if (!info) return nullptr;
    auto it = r.natives.find(info);
    if (it != r.natives.end()) return it->second.get();
    const pascal::NativeClass* parent = nativeLocked(r, info->parent);
    auto n = std::make_unique<pascal::NativeClass>(pascal::NativeClass{info->name, parent});
    const pascal::NativeClass* p = n.get();
    r.natives.emplace(info, std::move(n));
    r.back.emplace(p, info);
    return p;
}

} // namespace

const pascal::NativeClass* RuntimeClasses::nativeOf(const rtl::ClassInfo& info) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return nativeLocked(r, &info);
}

const rtl::ClassInfo* RuntimeClasses::rtlOf(const pascal::NativeClass* cls) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.back.find(cls);
    return it == r.back.end() ? nullptr : it->second;
}

void RuntimeClasses::noFactory(pascal::NativeCall& call, const char* constructor) {
    // Argument 0 is the class reference being created. When no binding is found for it, the
    // message names the class "?".
    const pascal::ClassBinding* b = call.exec->bindingOfClassRef(call.intArg(0));
    throw rtl::EInvalidOperation(QStringLiteral("Cannot create an object of class %1 with %2")
                                     .arg(QString::fromStdString(b ? b->name() : std::string("?")),
                                          QLatin1String(constructor)));
}

} // namespace scriptapi
