/*
 * Assign turns a null source into AssignError(nullptr) and otherwise hands the copy to the
 * source's AssignTo, whose base form fails.
 */
#include "platform/rtl/persistent.h"

#include "platform/rtl/exceptions.h"

namespace rtl {

void TPersistent::Assign(TPersistent* source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) {
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const {
    const QString sourceName = source ? source->ClassName() : QStringLiteral("nil");
    // A null source assigned to a bare TPersistent gives "Cannot assign a nil to a TPersistent".
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceName, ClassName()));
}

QString TPersistent::GetNamePath() const {
    return ClassName();
}

} // namespace rtl
