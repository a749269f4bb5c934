#pragma once
// File helpers the string lists and ini files share: byte-order-mark tests
// and the durable save with the platform's error text.

#include <QByteArray>
#include <QString>

namespace rtl::strfiles {

// True when bytes start with a UTF-16 (either order) or UTF-8 byte-order mark.
bool hasByteOrderMark(const QByteArray& bytes);
// Replaces the file durably (temporary file, flush, rename); raises
// EFCreateError "Cannot create file "%s". %s" with the reason on failure.
void saveDurably(const QString& fileName, const QByteArray& bytes);

} // namespace rtl::strfiles
