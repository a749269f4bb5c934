#include "media/mediatext_p.h"

#include "platform/rtl/codepage.h"

#include <string>

namespace media::detail {

namespace {

template <class Text> std::optional<int64_t> decimalOf(const Text& bytes) {
    size_t i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        negative = bytes[i] == '-';
        ++i;
    }
    if (i == bytes.size()) return std::nullopt;
    // Accumulated as a negative number, which reaches INT64_MIN without
    // overflowing.
    int64_t value = 0;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        if (value < (INT64_MIN + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == INT64_MIN) return std::nullopt;
        value = -value;
    }
    return value;
}

// The ASCII units of a text as bytes, without a conversion.
struct AsciiView {
    QStringView text;
    size_t size() const { return static_cast<size_t>(text.size()); }
    char operator[](size_t i) const {
        return static_cast<char>(text[static_cast<qsizetype>(i)].unicode());
    }
};

} // namespace

std::optional<int64_t> decimalInt64(QStringView text) {
    // Numbers are read as cp1251 bytes; text that is all ASCII is those
    // bytes already (sheets read a number from every INDEX line).
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) return decimalOf(AsciiView{text});
    return decimalOf(rtl::toAnsi(text));
}

std::optional<int32_t> decimalInt(QStringView text) {
    const std::optional<int64_t> value = decimalInt64(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*value);
}

} // namespace media::detail
