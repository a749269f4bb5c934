/*
 * Turns Pascal source into tokens on demand. next skips blanks and the three comment forms, then
 * reads one of: an identifier or keyword (matched through its upper-cased spelling), a decimal,
 * hex or float number, a string built from quoted runs and #-codes, or a one- or two-character
 * symbol. Every step moves through advance, which keeps the row and column up to date. Only the
 * first error is kept, and every later call to next returns a token at that error's position.
 * decodeWide rebuilds a literal's source spelling as UTF-16, keeping the #-codes above 255 that
 * next replaced with '?'.
 */
#include "platform/pascal/lexer.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace pascal {

// Only the ASCII letters a–z are changed; every other byte, including each byte of a UTF-8
// sequence, is copied unchanged.
std::string upperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return r;
}

namespace {

const std::unordered_map<std::string_view, Tok>& keywordTable() {
    // Built once from the KS_KEYWORDS list; its string_view keys point into string literals, so
    // they stay valid for the whole program.
    static const std::unordered_map<std::string_view, Tok> table = {
#define KS_KW_MAP(name, text) {text, Tok::Kw##name},
        KS_KEYWORDS(KS_KW_MAP)
#undef KS_KW_MAP
    };
    return table;
}

bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexVal(char c) {
    // Call this only on characters that isHex accepted: OR-ing with 32 lowercases A–F, so 'B'
    // becomes 'b' and yields 11.
    return isDigit(c) ? c - '0' : (c | 32) - 'a' + 10;
}

} // namespace

const char* tokenText(Tok t) {
    switch (t) {
    case Tok::Eof:
        return "end of file";
    case Tok::Ident:
        return "identifier";
    case Tok::IntLit:
        return "integer constant";
    case Tok::FloatLit:
        return "float constant";
    case Tok::StrLit:
        return "string constant";
    case Tok::Plus:
        return "'+'";
    case Tok::Minus:
        return "'-'";
    case Tok::Star:
        return "'*'";
    case Tok::Slash:
        return "'/'";
    case Tok::Eq:
        return "'='";
    case Tok::Ne:
        return "'<>'";
    case Tok::Lt:
        return "'<'";
    case Tok::Le:
        return "'<='";
    case Tok::Gt:
        return "'>'";
    case Tok::Ge:
        return "'>='";
    case Tok::Assign:
        return "':='";
    case Tok::Colon:
        return "':'";
    case Tok::Semi:
        return "';'";
    case Tok::Comma:
        return "','";
    case Tok::Dot:
        return "'.'";
    case Tok::DotDot:
        return "'..'";
    case Tok::LParen:
        return "'('";
    case Tok::RParen:
        return "')'";
    case Tok::LBrack:
        return "'['";
    case Tok::RBrack:
        return "']'";
    case Tok::At:
        return "'@'";
    case Tok::Caret:
        return "'^'";
#define KS_KW_TEXT(name, text)                                                                     \
    case Tok::Kw##name:                                                                            \
        return "'" text "'";
        KS_KEYWORDS(KS_KW_TEXT)
#undef KS_KW_TEXT
    }
    // Reached only for a value outside the enumerators listed above.
    return "?";
}

void Lexer::advance() {
    // At end of input this does nothing, so scanning loops may call it without a bounds check; a
    // '\r' counts as an ordinary column.
    if (pos_ >= src_.size()) return;
    if (src_[pos_] == '\n') {
        ++row_;
        col_ = 1;
    } else {
        ++col_;
    }
    ++pos_;
}

void Lexer::fail(const std::string& msg, uint32_t row, uint32_t col) {
    // Later failures are ignored, so the reported message and position always belong to the first
    // problem found.
    if (error_.empty()) {
        error_ = msg;
        errRow_ = row;
        errCol_ = col;
    }
}

bool Lexer::skipBlank() {
    for (;;) {
        char c = peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            advance();
        } else if (c == '/' && peek(1) == '/') {
            // A line comment stops before its '\n', which the blank branch then consumes so the
            // row count stays right.
            while (pos_ < src_.size() && peek() != '\n')
                advance();
        } else if (c == '{') {
            // With the preprocessor off, {$...} is a comment like any other.
            uint32_t r = row_, cl = col_;
            advance();
            // Comments do not nest: "{ a { b }" ends at the first '}'.
            while (pos_ < src_.size() && peek() != '}')
                advance();
            if (pos_ >= src_.size()) {
                fail("Unterminated comment", r, cl);
                return false;
            }
            advance();
        } else if (c == '(' && peek(1) == '*') {
            uint32_t r = row_, cl = col_;
            advance();
            advance();
            while (pos_ < src_.size() && !(peek() == '*' && peek(1) == ')'))
                advance();
            if (pos_ >= src_.size()) {
                fail("Unterminated comment", r, cl);
                return false;
            }
            advance();
            advance();
        } else {
            return true;
        }
    }
}

Token Lexer::next() {
    Token t;
    // After any error, this and every later call return a token that has only the error's row and
    // column set.
    if (!error_.empty() || !skipBlank()) {
        t.row = errRow_;
        t.col = errCol_;
        return t;
    }
    t.row = row_;
    t.col = col_;
    t.begin = uint32_t(pos_);
    if (pos_ >= src_.size()) {
        t.end = t.begin;
        return t;
    }
    char c = peek();
    if (isIdentStart(c)) {
        size_t s = pos_;
        while (isIdentStart(peek()) || isDigit(peek()))
            advance();
        t.text.assign(src_.substr(s, pos_ - s));
        t.key = upperAscii(t.text);
        auto it = keywordTable().find(t.key);
        t.kind = it == keywordTable().end() ? Tok::Ident : it->second;
    } else if (isDigit(c) || (c == '$' && isHex(peek(1)))) {
        if (c == '$') {
            advance();
            uint64_t v = 0;
            bool over = false;
            while (isHex(peek())) {
                // If the top four bits are already set, the next multiply by 16 loses bits; for
                // example, 17 significant hex digits set over. The wrapped value is still stored
                // in the token.
                if (v >> 60) over = true;
                v = v * 16 + uint64_t(hexVal(peek()));
                advance();
            }
            if (over) fail("Integer constant too large", t.row, t.col);
            t.kind = Tok::IntLit;
            t.ival = v;
        } else {
            size_t s = pos_;
            while (isDigit(peek()))
                advance();
            bool isFloat = false;
            // The dot counts only when a digit follows it, so "1..5" lexes as 1, '..' and 5, and
            // in "x := 1." the dot is left for the next token.
            if (peek() == '.' && isDigit(peek(1))) {
                isFloat = true;
                advance();
                while (isDigit(peek()))
                    advance();
            }
            // An exponent needs a digit, optionally after a sign, so "2e" lexes as the integer 2
            // followed by the identifier e.
            if ((peek() == 'e' || peek() == 'E') &&
                (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
                isFloat = true;
                advance();
                if (peek() == '+' || peek() == '-') advance();
                while (isDigit(peek()))
                    advance();
            }
            std::string num(src_.substr(s, pos_ - s));
            if (isFloat) {
                t.kind = Tok::FloatLit;
                t.fval = std::strtod(num.c_str(), nullptr);
            } else {
                uint64_t v = 0;
                bool over = false;
                for (char d : num) {
                    uint64_t nv = v * 10 + uint64_t(d - '0');
                    // 1844674407370955161 is UINT64_MAX/10 rounded down, so a larger v overflows
                    // when multiplied by 10, and nv < v catches a wrap from the final digit.
                    // 18446744073709551615 fits; 18446744073709551616 wraps to 0 and becomes a
                    // float.
                    if (v > 1844674407370955161ULL || nv < v) over = true;
                    v = nv;
                }
                if (over) {
                    // Too large for an integer: Delphi reads it as a float.
                    t.kind = Tok::FloatLit;
                    t.fval = std::strtod(num.c_str(), nullptr);
                } else {
                    t.kind = Tok::IntLit;
                    t.ival = v;
                }
            }
        }
    } else if (c == '\'' || c == '#') {
        // Quoted runs and #-codes join when nothing separates them, so 'a'#13'b' gives a, carriage
        // return, b; a doubled quote inside a run stands for one quote.
        t.kind = Tok::StrLit;
        for (;;) {
            if (peek() == '\'') {
                uint32_t r = row_, cl = col_;
                advance();
                for (;;) {
                    // A string may not run past the end of its line; any '\n' or '\r' before the
                    // closing quote is an error at the opening quote.
                    if (pos_ >= src_.size() || peek() == '\n' || peek() == '\r') {
                        fail("Unterminated string", r, cl);
                        t.kind = Tok::Eof;
                        return t;
                    }
                    if (peek() == '\'') {
                        if (peek(1) == '\'') {
                            t.text += '\'';
                            advance();
                            advance();
                            continue;
                        }
                        advance();
                        break;
                    }
                    t.text += peek();
                    advance();
                }
            } else if (peek() == '#') {
                uint32_t r = row_, cl = col_;
                advance();
                uint64_t v = 0;
                bool any = false;
                if (peek() == '$') {
                    advance();
                    while (isHex(peek())) {
                        v = v * 16 + uint64_t(hexVal(peek()));
                        // Clamping to 0x10000 stops a long run of digits from overflowing while
                        // still failing the check below; for example, #70000 reports Invalid
                        // character constant.
                        if (v > 0xFFFF) v = 0x10000;
                        any = true;
                        advance();
                    }
                } else {
                    while (isDigit(peek())) {
                        v = v * 10 + uint64_t(peek() - '0');
                        if (v > 0xFFFF) v = 0x10000;
                        any = true;
                        advance();
                    }
                }
                if (!any || v > 0xFFFF) {
                    fail("Invalid character constant", r, cl);
                    t.kind = Tok::Eof;
                    return t;
                }
                // A code from 256 to 65535 cannot fit in the 8-bit text, so it becomes '?' and the
                // token is marked wide; decodeWide recovers the real code from the source.
                if (v > 255) {
                    t.wide = true;
                    t.text += '?';
                } else {
                    t.text += char(uint8_t(v));
                }
            } else {
                break;
            }
        }
    } else {
        // Advancing before the switch lets peek see the second character of a two-character symbol
        // such as '<>' or ':='.
        advance();
        switch (c) {
        case '+':
            t.kind = Tok::Plus;
            break;
        case '-':
            t.kind = Tok::Minus;
            break;
        case '*':
            t.kind = Tok::Star;
            break;
        case '/':
            t.kind = Tok::Slash;
            break;
        case '=':
            t.kind = Tok::Eq;
            break;
        case '<':
            if (peek() == '>') {
                advance();
                t.kind = Tok::Ne;
            } else if (peek() == '=') {
                advance();
                t.kind = Tok::Le;
            } else
                t.kind = Tok::Lt;
            break;
        case '>':
            if (peek() == '=') {
                advance();
                t.kind = Tok::Ge;
            } else
                t.kind = Tok::Gt;
            break;
        case ':':
            if (peek() == '=') {
                advance();
                t.kind = Tok::Assign;
            } else
                t.kind = Tok::Colon;
            break;
        case ';':
            t.kind = Tok::Semi;
            break;
        case ',':
            t.kind = Tok::Comma;
            break;
        case '.':
            if (peek() == '.') {
                advance();
                t.kind = Tok::DotDot;
            } else
                t.kind = Tok::Dot;
            break;
        case '(':
            t.kind = Tok::LParen;
            break;
        case ')':
            t.kind = Tok::RParen;
            break;
        case '[':
            t.kind = Tok::LBrack;
            break;
        case ']':
            t.kind = Tok::RBrack;
            break;
        case '@':
            t.kind = Tok::At;
            break;
        case '^':
            t.kind = Tok::Caret;
            break;
        default: {
            char buf[64];
            // Printable ASCII is shown as itself and any other byte as '?', and the code is always
            // included; for example, byte 0xC3 gives "Unexpected character '?' (#195)".
            std::snprintf(buf, sizeof buf, "Unexpected character '%c' (#%d)",
                          (unsigned char)c >= 32 && (unsigned char)c < 127 ? c : '?',
                          int((unsigned char)c));
            fail(buf, t.row, t.col);
            t.kind = Tok::Eof;
            return t;
        }
        }
    }
    t.end = uint32_t(pos_);
    return t;
}

// Scans the literal's source spelling with no error checks, so it expects text that next has
// already accepted. Characters inside quotes and #-codes below 256 go through ansiToWide, larger
// codes are stored as they are, and any other characters between the pieces are skipped.
std::u16string Lexer::decodeWide(std::string_view s, char16_t (*ansiToWide)(unsigned char)) {
    std::u16string out;
    size_t i = 0;
    auto hv = [](char c) { return c >= '0' && c <= '9' ? c - '0' : (c | 32) - 'a' + 10; };
    while (i < s.size()) {
        if (s[i] == '\'') {
            ++i;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += ansiToWide((unsigned char)s[i]);
                ++i;
            }
        } else if (s[i] == '#') {
            ++i;
            unsigned v = 0;
            if (i < s.size() && s[i] == '$') {
                ++i;
                while (i < s.size() && isHex(s[i]))
                    v = v * 16 + unsigned(hv(s[i++]));
            } else {
                while (i < s.size() && isDigit(s[i]))
                    v = v * 10 + unsigned(s[i++] - '0');
            }
            // A #nn code below 256 is an 8-bit character, as in an 8-bit string.
            out += v > 255 ? char16_t(v) : ansiToWide((unsigned char)v);
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace pascal
