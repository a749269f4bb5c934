// Load-time resolution of a program's imports against the executor's
// bindings: routines by name, special import kinds through their handlers,
// class members in the binding of their declaring class, properties without
// a helper through the host's published-property fallback, and the
// constructor factories of the classes a program names.
#include "platform/pascal/executor.h"

#include "platform/pascal/classinfo.h"
#include "platform/rtl/textcase.h"

#include <cctype>

namespace pascal {

namespace {

// The number of untyped var parameters: the code generator passes the type
// of each such argument in a trailing slot.
int untypedParams(const Signature* sig) {
    int n = 0;
    if (sig)
        for (const Param& p : sig->params)
            n += p.type == nullptr;
    return n;
}

// The kind of a special import text ("dll:..." is "dll"), empty for none.
std::string importKindOf(const std::string& text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    for (size_t i = 0; i < colon; ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (!(std::isalnum(ch) || ch == '_')) return {};
    }
    return rtl::asciiUpperCase(std::string_view(text).substr(0, colon));
}

// The class a program declares under this key, from its type table.
const ClassInfo* declaredClass(const Program& prog, const std::string& key) {
    if (!prog.types) return nullptr;
    for (const auto& t : prog.types->all())
        if (t->kind == TK::Class && t->cls && t->cls->key == key) return t->cls;
    return nullptr;
}

} // namespace

ClassBinding& ClassBinding::registerFactory(const std::string& constructor, NativeFn fn,
                                            void* data) {
    changing();
    factories_[rtl::asciiUpperCase(constructor)] = {fn, data};
    return *this;
}

ClassBinding* Executor::bindingOfClassRef(int64_t ref) const {
    if (ref < 1 || size_t(ref) > classBindings_.size()) return nullptr;
    return classBindings_[size_t(ref - 1)];
}

void Executor::registerImportKind(const std::string& kind, ImportKindHandler handler) {
    importKinds_[rtl::asciiUpperCase(kind)] = std::move(handler);
    ++settingChanges_;
}

bool Executor::resolveSpecial(const Import& imp, Bound& b, bool& handled) {
    handled = false;
    std::string kind = importKindOf(imp.text);
    if (kind.empty()) return false;
    auto it = importKinds_.find(kind);
    if (it == importKinds_.end() || !it->second) return false;
    handled = true;
    std::string err;
    NativeRoutine r;
    bool ok = false;
    try {
        ok = it->second(*this, imp, r, err);
    } catch (const std::exception& ex) {
        err = ex.what();
    }
    if (!ok || !r.fn) {
        error_.message = err.empty() ? "Cannot Import " + imp.member : err;
        return false;
    }
    b.r = r;
    return true;
}

bool Executor::resolveFallback(const Program& prog, const Import& imp, ClassBinding& cb, Bound& b) {
    // A property with a helper of its own never falls back: a missing access
    // of that helper fails the load.
    if (!propertyFallback_ || !cb.cls_ || cb.readers_.count(imp.member) ||
        cb.writers_.count(imp.member))
        return false;
    PropertyRequest req;
    req.name = imp.member;
    req.write = imp.kind == ImportKind::PropWrite;
    req.type = imp.resultType;
    if (const ClassInfo* ci = declaredClass(prog, imp.className))
        if (const PropertyInfo* p = ci->findProperty(imp.member, nullptr))
            req.indexCount = p->indexTypes.size();
    NativeRoutine r;
    if (!propertyFallback_(cb.cls_, req, r) || !r.fn) return false;
    b.r = r;
    return true;
}

bool Executor::resolveImport(const Program& prog, const Import& imp, Bound& b) {
    b.hidden = imp.kind == ImportKind::PropRead || imp.kind == ImportKind::PropWrite ||
                       imp.kind == ImportKind::InterfaceSlot
                   ? 0
                   : untypedParams(imp.sig);
    switch (imp.kind) {
    case ImportKind::InterfaceSlot:
        return true; // served by the interface object at the call
    case ImportKind::External: {
        bool handled = false;
        bool ok = resolveSpecial(imp, b, handled);
        if (handled) return ok;
        [[fallthrough]];
    }
    case ImportKind::Routine: {
        auto it = routines_.find(imp.name);
        if (it != routines_.end()) {
            b.r = it->second;
            return true;
        }
        if (!sharedBindings_) return false;
        auto st = sharedBindings_->routines.find(imp.name);
        if (st == sharedBindings_->routines.end()) return false;
        b.r = st->second;
        return true;
    }
    default:
        break;
    }
    ClassBinding* cb = findBinding(imp.className);
    if (!cb) return false;
    auto& table = imp.kind == ImportKind::Method        ? cb->methods_
                  : imp.kind == ImportKind::Constructor ? cb->ctors_
                  : imp.kind == ImportKind::PropRead    ? cb->readers_
                                                        : cb->writers_;
    auto it = table.find(imp.member);
    if (it != table.end()) {
        b.r = it->second;
        return true;
    }
    if (imp.kind == ImportKind::PropRead || imp.kind == ImportKind::PropWrite)
        return resolveFallback(prog, imp, *cb, b);
    return false;
}

void Executor::bindFactories() {
    for (Bound& b : imports_) {
        if (b.imp->kind != ImportKind::Constructor) continue;
        const std::string& key = b.imp->name; // "CLASS.MEMBER"
        for (size_t i = 0; i < classBindings_.size(); ++i) {
            ClassBinding* cb = classBindings_[i];
            if (!cb) continue;
            auto it = cb->factories_.find(key);
            if (it == cb->factories_.end()) continue;
            if (b.factories.empty()) b.factories.resize(classBindings_.size());
            b.factories[i] = it->second;
        }
    }
}

} // namespace pascal
