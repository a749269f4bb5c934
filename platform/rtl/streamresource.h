#pragma once
// TResourceStream: a read-only stream over a named resource. Where resources
// come from is the provider's business (the program's Resources.dll reader
// implements it); the stream only holds the bytes. Scripts see it as
// TResourceStream; it runs as the platform's "TTntResourceStream".

#include "platform/rtl/streammemorycustom.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace rtl {

// Looks up resources by name and type ("PNG", "HTML", "IMAGELIST", "RCDATA").
class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    // The resource's bytes, or nullopt when there is none of that name and type.
    virtual std::optional<QByteArray> findResource(const QString& name, const QString& type) = 0;
};

class TResourceStream : public TCustomMemoryStream {
    KS_RTL_CLASS(TResourceStream, "TTntResourceStream", TCustomMemoryStream)
public:
    // Raises EResNotFound "Resource %s not found" when provider has no such resource.
    TResourceStream(IResourceProvider& provider, const QString& name, const QString& type);

    // Raises EStreamError "Can't write to a read-only resource stream".
    std::int64_t Write(const void* buffer, std::int64_t count) override;

private:
    QByteArray data_;
};

} // namespace rtl
