#pragma once
// Small text helpers shared by the tag reader and the CUE sheet reader.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace media::detail {

// A decimal 32-bit signed integer: optional leading blanks, an optional
// sign, digits and nothing after them. The text is taken as cp1251 bytes, as
// the program reads numbers, so only ASCII digits count. Anything else (empty,
// a unit, a decimal point, hexadecimal, out of range) is nullopt.
std::optional<int32_t> decimalInt(QStringView text);
// The same for a 64-bit value (file sizes beyond 2 GiB).
std::optional<int64_t> decimalInt64(QStringView text);

} // namespace media::detail
