#pragma once
// The small registry reader and writer with a type check. The program reads
// only the balloon hints' sound paths through it and writes nothing; on this
// system the registry facade (platform/win/registry.h) holds no keys, so
// every read fails and falls back to its default.

#include "platform/win/registry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace codelib {

using win::HKEY;

// AllowedTypes: bit n allows value type n (REG_SZ 1, REG_EXPAND_SZ 2, ...).
inline constexpr std::uint16_t kStringTypes = (1u << win::REG_SZ) | (1u << win::REG_EXPAND_SZ);

// Reads a value. SubKey may start with one "\" (skipped). With DataSize 0
// Data must be empty (a given Data raises EAssertionFailed) and the value's
// size is asked first; an empty Data gets a buffer of DataSize bytes. True
// when the value was read, fits in DataSize bytes and its type is allowed
// (types above 15 never are); DataSize is then the size read and Data holds
// the bytes. On failure a buffer made here is dropped again.
bool InternalRegRead(HKEY RootKey, const QString& SubKey, const QString& ValueName,
                     std::uint32_t& DataSize, std::optional<QByteArray>& Data,
                     std::uint16_t AllowedTypes);
// A UTF-16 string value without its terminator; Value is empty unless the
// read succeeded with more than 2 bytes.
bool RegReadString(HKEY RootKey, const QString& SubKey, const QString& ValueName, QString& Value,
                   std::uint16_t AllowedTypes);
// Creates or opens the key and writes the value; failures are silent.
void RegWriteData(HKEY RootKey, const QString& SubKey, const QString& ValueName,
                  const QByteArray& Data, std::uint32_t ValueType);
// Read: Value := the REG_SZ or REG_EXPAND_SZ value, or DefaultOrValue when it
// cannot be read. Write: DefaultOrValue is stored as REG_SZ with its
// terminator.
void RegAccessString(bool Read, HKEY RootKey, const QString& SubKey, QString& Value,
                     const QString& DefaultOrValue, const QString& ValueName);

} // namespace codelib
