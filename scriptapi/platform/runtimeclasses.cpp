#include "scriptapi/platform/runtimeclasses.h"

#include "platform/pascal/executor.h"
#include "platform/rtl/exceptions.h"

#include <map>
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
    std::map<std::pair<std::string, const rtl::ClassInfo*>, Factory> factories;
};

Registry& registry() {
    static Registry r;
    return r;
}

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

void RuntimeClasses::registerFactory(const char* constructor, const rtl::ClassInfo& cls,
                                     Factory f) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.factories[{constructor, &cls}] = f;
}

const rtl::ClassInfo* RuntimeClasses::classBeingCreated(pascal::NativeCall& call) {
    // Argument 0 of a constructor is the class reference: the index of the
    // script class in the program's class table, plus one.
    const pascal::Program* p = call.exec->program();
    const int64_t idx = call.intArg(0) - 1;
    if (!p || idx < 0 || size_t(idx) >= p->classNames.size()) return nullptr;
    const pascal::ClassBinding* b = call.exec->findBinding(p->classNames[size_t(idx)]);
    return b ? rtlOf(b->runtimeClass()) : nullptr;
}

rtl::TObject* RuntimeClasses::construct(pascal::NativeCall& call, const char* constructor) {
    const rtl::ClassInfo* cls = classBeingCreated(call);
    Factory f = nullptr;
    if (cls) {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find({constructor, cls});
        if (it != r.factories.end()) f = it->second;
    }
    if (!f)
        throw rtl::EInvalidOperation(
            QStringLiteral("Cannot create an object of class %1 with %2")
                .arg(QLatin1String(cls ? cls->name : "?"), QLatin1String(constructor)));
    return f(call);
}

} // namespace scriptapi
