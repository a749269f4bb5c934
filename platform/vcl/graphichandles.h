#pragma once
// Handles of graphics objects (bitmaps, icons, pens, brushes, metafiles,
// image lists): entries of the process-wide table that point at the object
// as an rtl::TObject, so that a setter can check that a handle was issued
// for an object of its own class and not only for its kind (metafiles and
// image lists share the table's spare kind).

#include "platform/rtl/exceptions.h"
#include "platform/rtl/handles.h"
#include "platform/rtl/object.h"

#include <QString>

namespace vcl {

inline rtl::Handle issueGraphicHandle(rtl::HandleKind kind, rtl::TObject* target) {
    return rtl::HandleTable::global().add(kind, target);
}

// The object behind h: nullptr for 0 (the setter clears); a handle that is
// not a live one of that kind and class raises EInvalidOperation
// "Invalid <what> handle %d".
template <class T> T* resolveGraphicHandle(rtl::Handle h, rtl::HandleKind kind, const char* what) {
    if (h == rtl::kNoHandle) return nullptr;
    void* target = rtl::HandleTable::global().lookup(h, kind);
    T* object = target ? dynamic_cast<T*>(static_cast<rtl::TObject*>(target)) : nullptr;
    if (!object)
        throw rtl::EInvalidOperation(QStringLiteral("Invalid %1 handle %2")
                                         .arg(QLatin1String(what))
                                         .arg(static_cast<std::int32_t>(h)));
    return object;
}

} // namespace vcl
