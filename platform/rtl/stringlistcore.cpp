#include "platform/rtl/stringlistcore.h"

#include "platform/rtl/textcase.h"

namespace rtl::strcore {

namespace {
template <class S> int ordinal(const S& a, const S& b) {
    const std::size_t n = std::min(len(a), len(b));
    for (std::size_t i = 0; i < n; ++i)
        if (at(a, i) != at(b, i)) return at(a, i) < at(b, i) ? -1 : 1;
    return len(a) == len(b) ? 0 : (len(a) < len(b) ? -1 : 1);
}
} // namespace

// Case-sensitive order is the locale's; texts it takes as equal but that
// differ in any unit are told apart by their units, so a case-sensitive list
// never treats two different strings as duplicates.
int compare(const std::string& a, const std::string& b, bool caseSensitive) {
    if (!caseSensitive) return compareText(std::string_view(a), std::string_view(b));
    const int c = compareStr(std::string_view(a), std::string_view(b));
    return c != 0 ? c : ordinal(a, b);
}

int compare(const QString& a, const QString& b, bool caseSensitive) {
    if (!caseSensitive) return compareText(QStringView(a), QStringView(b));
    const int c = compareStr(QStringView(a), QStringView(b));
    return c != 0 ? c : ordinal(a, b);
}

} // namespace rtl::strcore
