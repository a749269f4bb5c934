#pragma once
// TStringStream: a memory stream whose content is an 8-bit string (cp1251
// bytes, as scripts' strings are).

#include "platform/rtl/streammemory.h"

#include <string>

namespace rtl {

class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const std::string& data = {});

    static const ClassInfo& staticClassInfo() noexcept;
    const ClassInfo& classInfo() const noexcept override { return staticClassInfo(); }

    std::string DataString() const { return std::string(memory_, static_cast<std::size_t>(size_)); }
    // Up to count bytes from the position (fewer at the end).
    std::string ReadString(std::int64_t count);
    void WriteString(const std::string& s) {
        WriteBuffer(s.data(), static_cast<std::int64_t>(s.size()));
    }
};

} // namespace rtl
