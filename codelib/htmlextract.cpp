/*
 * Both extractors walk the text once, counting how deep the nesting of '<' runs, keep the
 * characters at the wanted depth and then decode entities.
 */
#include "codelib/htmlextract.h"

#include <cstring>
#include <string_view>

namespace codelib {

namespace {

enum class Mode { Tags, Text };

std::string extract(const std::string& s, Mode mode) {
    std::string out;
    out.reserve(s.size());
    int depth = 0;
    for (const char c : s) {
        if (c == '<') {
            // In Tags mode only the outermost brackets are copied: "<<a>>" gives "<a>".
            if (mode == Mode::Tags && depth == 0) out += c;
            ++depth;
        } else if (c == '>') {
            // A stray '>' drops the depth below zero and is not copied in either mode; the next
            // ordinary character resets it, so "a>b" gives "ab" as text.
            --depth;
            if (mode == Mode::Tags && depth == 0) out += c;
        } else if (mode == Mode::Tags) {
            if (depth > 0) out += c;
            if (depth < 0) depth = 0;
        } else if (depth <= 0) {
            out += c;
            depth = 0;
        }
    }
    // Decoding comes after extraction, so an encoded '<' in the text cannot open a tag.
    return DecodeHTMLEntities(out);
}

bool startsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Only ASCII capitals are folded, so each entity must be spelled in lower case in the
        // table.
        if (c != word[i]) return false;
    }
    return true;
}

} // namespace

std::string DecodeHTMLEntities(const std::string& Str) {
    static const struct {
        std::string_view entity;
        char value;
    } kEntities[] = {
        {"&nbsp;", ' '}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'},
    };
    std::string out;
    out.reserve(Str.size());
    const std::string_view s(Str);
    for (size_t i = 0; i < s.size();) {
        bool decoded = false;
        if (s[i] == '&') {
            for (const auto& e : kEntities) {
                if (!startsWithNoCase(s.substr(i), e.entity)) continue;
                out += e.value;
                i += e.entity.size();
                decoded = true;
                break;
            }
        }
        if (!decoded) out += s[i++];
    }
    return out;
}

std::string ExtractHTML(const std::string& Str) {
    return extract(Str, Mode::Tags);
}

std::string ExtractNonHTML(const std::string& Str) {
    return extract(Str, Mode::Text);
}

} // namespace codelib
