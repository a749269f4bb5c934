/*
 * Holds one process-wide resolver and uses it to look up a named, typed resource in the provider
 * for a module handle. EResNotFound is raised when there is no resolver, the resolver gives no
 * provider, or the provider finds no data.
 */
#include "platform/vcl/resources.h"

#include "platform/rtl/exceptions.h"

namespace vcl {

namespace {
ResourceResolver& installed() {
    static ResourceResolver r;
    return r;
}
} // namespace

ResourceResolver setResourceResolver(ResourceResolver resolver) {
    std::swap(installed(), resolver);
    return resolver;
}

QByteArray loadResource(rtl::Handle instance, const QString& name, const QString& type) {
    rtl::IResourceProvider* provider = installed() ? installed()(instance) : nullptr;
    std::optional<QByteArray> data = provider ? provider->findResource(name, type) : std::nullopt;
    if (!data) throw rtl::EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
    return *data;
}

} // namespace vcl
