/*
 * Builds a read-only stream over a provider's resource: the constructor takes its bytes into data_
 * and reads them in place, and any write raises.
 */
#include "platform/rtl/streamresource.h"

#include "platform/rtl/exceptions.h"

namespace rtl {

TResourceStream::TResourceStream(IResourceProvider& provider, const QString& name,
                                 const QString& type) {
    std::optional<QByteArray> found = provider.findResource(name, type);
    if (!found) throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
    data_ = std::move(*found);
    // The stream points into data_, so the bytes it reads stay alive as long as the stream does.
    SetPointer(data_.data(), data_.size());
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
    throw EStreamError(QStringLiteral("Can't write to a read-only resource stream"));
}

} // namespace rtl
