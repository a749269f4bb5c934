#include "codelib/fiapi.h"

#include "platform/rtl/exceptions.h"

#include <QString>
#include <dlfcn.h>
#include <mutex>

namespace codelib::fi {

namespace {

// The soname FreeImage 3 is installed under; KS_FREEIMAGE_LIBRARY names
// another file (tests point it at a missing one).
constexpr const char* kLibrary = "libfreeimage.so.3";

struct Loaded {
    void* handle = nullptr;
    FreeImageApi api;
    QString error; // why loading failed; empty once loaded
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

std::once_flag gOnce;

void load() {
    Loaded& l = loaded();
    const QByteArray override = qgetenv("KS_FREEIMAGE_LIBRARY");
    const char* file = override.isEmpty() ? kLibrary : override.constData();
    // Local: the program never names FreeImage's symbols except through
    // the table, and FreeImage's plug-ins link the library themselves.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = why ? QString::fromLocal8Bit(why) : QString::fromLocal8Bit(file);
        return;
    }
    FreeImageApi api;
    QString missing;
#define KS_FI_RESOLVE(name)                                                                        \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(handle, "FreeImage_" #name));            \
    if (!api.name && missing.isEmpty()) missing = QStringLiteral("FreeImage_" #name);
    KS_FREEIMAGE_FUNCTIONS(KS_FI_RESOLVE)
#undef KS_FI_RESOLVE
    if (!missing.isEmpty()) {
        l.error = QStringLiteral("%1 has no %2").arg(QString::fromLocal8Bit(file), missing);
        dlclose(handle);
        return;
    }
    l.handle = handle;
    l.api = api;
    detail::gFreeImage.store(&l.api, std::memory_order_release);
}

void ensureLoaded() {
    std::call_once(gOnce, load);
    if (!detail::gFreeImage.load(std::memory_order_acquire))
        throw rtl::Exception(
            QStringLiteral("FreeImage library not available: %1").arg(loaded().error));
}

} // namespace

std::atomic<const FreeImageApi*> detail::gFreeImage{nullptr};

const FreeImageApi& detail::loadFreeImage() {
    ensureLoaded();
    return loaded().api;
}

void* freeImageLibrary() {
    ensureLoaded();
    return loaded().handle;
}

bool freeImageAvailable() noexcept {
    try {
        ensureLoaded();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace codelib::fi
