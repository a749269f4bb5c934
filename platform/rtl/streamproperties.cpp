/*
 * Keeps one process-wide registry behind a single mutex. It holds the creatable classes with their
 * factories, and each class's own published property table. Every entry point goes through
 * initialised(), so TComponent's Tag is in the table before the first lookup. Classes are matched
 * by ClassInfo address, except in GetClass, which compares names with sameName. Property lookups
 * walk the parent chain and return pointers into the stored vectors; those pointers hold only
 * until RegisterPublishedProperties replaces that class's table.
 */
#include "platform/rtl/streamproperties.h"

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

#include <map>
#include <mutex>

namespace rtl {

namespace {
struct Registry {
    std::mutex mutex;
    // A vector scanned in registration order, so GetClass returns the first registered class whose
    // name matches.
    std::vector<std::pair<const ClassInfo*, ComponentFactory>> classes;
    std::map<const ClassInfo*, std::vector<PublishedProperty>> properties;
};

Registry& registry() {
    // Never deleted, so the registry stays usable while other static objects are destroyed.
    static auto* r = new Registry;
    return *r;
}

// TComponent's own published property: Tag (Name is part of each component's header).
void registerBuiltIns(Registry& r) {
    PublishedProperty tag;
    tag.name = QStringLiteral("Tag");
    tag.type = PropType::Integer;
    // The cast holds only for TComponent or its descendants, which are the classes whose chain
    // reaches this table.
    tag.getOrdinal = [](TObject* o) { return static_cast<TComponent*>(o)->Tag(); };
    tag.setOrdinal = [](TObject* o, std::int64_t v) {
        static_cast<TComponent*>(o)->SetTag(static_cast<std::int32_t>(v));
    };
    r.properties[&TComponent::staticClassInfo()].push_back(std::move(tag));
}

Registry& initialised() {
    // The lambda runs once under static-initialisation rules, so the built-ins are registered
    // exactly once, whichever entry point comes first.
    static Registry& r = []() -> Registry& {
        Registry& reg = registry();
        registerBuiltIns(reg);
        return reg;
    }();
    return r;
}
} // namespace

void RegisterClass(const ClassInfo& info, ComponentFactory factory) {
    Registry& r = initialised();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& entry : r.classes)
        if (entry.first == &info) {
            entry.second = std::move(factory);
            return;
        }
    r.classes.emplace_back(&info, std::move(factory));
}

void UnRegisterClass(const ClassInfo& info) {
    Registry& r = initialised();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.classes, [&](const auto& e) { return e.first == &info; });
}

const ClassInfo* GetClass(const QString& name) {
    Registry& r = initialised();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const auto& entry : r.classes)
        if (sameName(QStringView(name), QString::fromLatin1(entry.first->name))) return entry.first;
    return nullptr;
}

const ClassInfo& FindClass(const QString& name) {
    const ClassInfo* info = GetClass(name);
    if (!info) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    return *info;
}

TComponent* CreateComponent(const ClassInfo& info, TComponent* owner) {
    // The factory is copied out so it can be called after the lock is released.
    ComponentFactory factory;
    {
        Registry& r = initialised();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (const auto& entry : r.classes)
            if (entry.first == &info) factory = entry.second;
    }
    if (!factory)
        throw EClassNotFound(
            QStringLiteral("Class %1 not found").arg(QString::fromLatin1(info.name)));
    // Called outside the lock, so a factory may itself register classes or look up properties
    // without deadlocking on the non-recursive mutex.
    return factory(owner);
}

void RegisterPublishedProperties(const ClassInfo& info, std::vector<PublishedProperty> props) {
    Registry& r = initialised();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Replaces the class's whole table rather than merging into it.
    r.properties[&info] = std::move(props);
}

const PublishedProperty* FindPublishedProperty(const ClassInfo& info, const QString& name) {
    Registry& r = initialised();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Derived class first, so a derived class's property hides an ancestor's property of the same
    // name.
    for (const ClassInfo* c = &info; c; c = c->parent) {
        auto it = r.properties.find(c);
        if (it == r.properties.end()) continue;
        for (const PublishedProperty& p : it->second)
            if (sameName(QStringView(p.name), QStringView(name))) return &p;
    }
    return nullptr;
}

std::vector<const PublishedProperty*> PublishedProperties(const ClassInfo& info) {
    Registry& r = initialised();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = &info; c; c = c->parent)
        chain.push_back(c);
    std::vector<const PublishedProperty*> result;
    // The chain was collected derived-first; walking it backwards puts TComponent's Tag before a
    // derived class's own properties.
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
        auto it = r.properties.find(*c);
        if (it == r.properties.end()) continue;
        for (const PublishedProperty& p : it->second)
            result.push_back(&p);
    }
    return result;
}

} // namespace rtl
