#pragma once
// Where the resource loaders of pictures (LoadFromResourceName and the
// like) find a module's resources: the program installs a resolver that
// turns a module handle into the resource provider of that module (its
// Resources.dll reader). Without one every resource is missing.

#include "platform/rtl/handles.h"
#include "platform/rtl/streamresource.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace vcl {

using ResourceResolver = std::function<rtl::IResourceProvider*(rtl::Handle instance)>;

// Installs the resolver and returns the previous one.
ResourceResolver setResourceResolver(ResourceResolver resolver);
// The resource's bytes; raises EResNotFound "Resource %s not found".
QByteArray loadResource(rtl::Handle instance, const QString& name, const QString& type);

} // namespace vcl
