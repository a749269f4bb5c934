/*
 * Reads and writes registry values through win::registryService(). InternalRegRead opens the key,
 * optionally asks for the value's size first, supplies a buffer when none is given, and then
 * checks that the value fits and that its type is in the allowed mask. RegReadString turns the
 * bytes into a string without its terminator, and RegAccessString picks between that read with a
 * default and a REG_SZ write.
 */
#include "codelib/regsupport.h"

#include "platform/rtl/exceptions.h"

namespace codelib {

namespace {

QString keyPath(const QString& subKey) {
    // Only one leading "\" is skipped: "\Software\X" gives "Software\X".
    return subKey.startsWith(u'\\') ? subKey.mid(1) : subKey;
}

bool typeAllowed(std::uint32_t type, std::uint16_t allowed) {
    // kStringTypes is 2|4 = 6, so type 1 passes, while type 3 tests bit 8 and is refused.
    return type <= 15 && (allowed & (1u << type)) != 0;
}

} // namespace

bool InternalRegRead(HKEY RootKey, const QString& SubKey, const QString& ValueName,
                     std::uint32_t& DataSize, std::optional<QByteArray>& Data,
                     std::uint16_t AllowedTypes) {
    win::RegistryService& reg = win::registryService();
    const QString key = keyPath(SubKey);
    if (!reg.openKey(RootKey, key)) return false;
    std::optional<win::RegistryValue> value;
    // The size pass keeps the value it fetched, so the read below does not fetch it again.
    if (DataSize == 0) {
        if (Data)
            throw rtl::EAssertionFailed(
                QStringLiteral("Assertion failure (Code Library\\uRegSupport.pas)"));
        value = reg.value(RootKey, key, ValueName);
        if (!value) return false;
        DataSize = static_cast<std::uint32_t>(value->data.size());
    }
    const bool allocated = !Data;
    if (allocated) Data = QByteArray(static_cast<qsizetype>(DataSize), '\0');
    if (!value) value = reg.value(RootKey, key, ValueName);
    // A caller-given DataSize smaller than the value makes the read fail.
    const bool ok = value && static_cast<std::uint64_t>(value->data.size()) <= DataSize &&
                    typeAllowed(value->type, AllowedTypes);
    if (!ok) {
        // Only a buffer made here is dropped; a caller's buffer is left in place.
        if (allocated) Data.reset();
        return false;
    }
    // Overwrites the first bytes in place; a larger caller buffer keeps its size and tail.
    Data->replace(0, value->data.size(), value->data);
    DataSize = static_cast<std::uint32_t>(value->data.size());
    return true;
}

bool RegReadString(HKEY RootKey, const QString& SubKey, const QString& ValueName, QString& Value,
                   std::uint16_t AllowedTypes) {
    Value.clear();
    std::uint32_t size = 0;
    std::optional<QByteArray> data;
    if (!InternalRegRead(RootKey, SubKey, ValueName, size, data, AllowedTypes)) return false;
    // The size counts the terminating zero unit: 12 bytes give 6 units and 5 characters, and 2
    // bytes or fewer leave Value empty.
    if (size > 2)
        Value = QString(reinterpret_cast<const QChar*>(data->constData()),
                        static_cast<qsizetype>(size / 2 - 1));
    return true;
}

void RegWriteData(HKEY RootKey, const QString& SubKey, const QString& ValueName,
                  const QByteArray& Data, std::uint32_t ValueType) {
    win::registryService().setValue(RootKey, keyPath(SubKey), ValueName, {ValueType, Data});
}

void RegAccessString(bool Read, HKEY RootKey, const QString& SubKey, QString& Value,
                     const QString& DefaultOrValue, const QString& ValueName) {
    if (Read) {
        // Any failure, a missing key as well as a type outside kStringTypes, gives the default.
        if (!RegReadString(RootKey, SubKey, ValueName, Value, kStringTypes)) Value = DefaultOrValue;
        return;
    }
    // UTF-16 with its terminating zero unit, as REG_SZ is stored.
    QByteArray bytes(reinterpret_cast<const char*>(DefaultOrValue.utf16()),
                     (DefaultOrValue.size() + 1) * 2);
    // On a write Value is left as it was; only DefaultOrValue is stored.
    RegWriteData(RootKey, SubKey, ValueName, bytes, win::REG_SZ);
}

} // namespace codelib
