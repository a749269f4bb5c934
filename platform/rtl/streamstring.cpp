/*
 * Gives TStringStream its class info under TMemoryStream, fills it from a string and rewinds it,
 * and reads strings clamped to the bytes left.
 */
#include "platform/rtl/streamstring.h"

#include <algorithm>

namespace rtl {

const ClassInfo& TStringStream::staticClassInfo() noexcept {
    static const ClassInfo info{"TStringStream", &TMemoryStream::staticClassInfo()};
    return info;
}

TStringStream::TStringStream(const std::string& data) {
    WriteString(data);
    SetPosition(0);
}

std::string TStringStream::ReadString(std::int64_t count) {
    // A negative position or count gives an empty string; for example size 10, position 7, count 5
    // gives n = 3.
    if (position_ < 0 || count <= 0) return {};
    const std::int64_t n = std::min(count, size_ - position_);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    Read(s.data(), n);
    return s;
}

} // namespace rtl
