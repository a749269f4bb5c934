/*
 * Scans a source view on demand: each next() call returns one Token with its kind, 1-based row and
 * column, source offsets and any decoded value. Keyword kinds come from the KS_KEYWORDS X-macro,
 * which expands into Tok enumerators after the punctuation, so they follow the list's order.
 * Errors are not thrown: next() yields Eof and records a message and position, so callers must
 * check error() to tell a failure from real end of input. decodeWide is static and works on a
 * token's spelled span apart from scanning.
 */
#pragma once
// The lexer: turns 8-bit (cp1251) source text into tokens. Keywords and
// identifiers are case-insensitive; identifiers keep their spelling and carry
// an upper-cased key for lookups.

#include <cstdint>
#include <string>
#include <string_view>

namespace pascal {

// One keyword a line: the formatter would fold the macro list.
// clang-format off
#define KS_KEYWORDS(X)                                                                             \
    X(And, "AND")                                                                                  \
    X(Array, "ARRAY")                                                                              \
    X(As, "AS")                                                                                    \
    X(Begin, "BEGIN")                                                                              \
    X(Case, "CASE")                                                                                \
    X(Class, "CLASS")                                                                              \
    X(Const, "CONST")                                                                              \
    X(Constructor, "CONSTRUCTOR")                                                                  \
    X(Div, "DIV")                                                                                  \
    X(Do, "DO")                                                                                    \
    X(Downto, "DOWNTO")                                                                            \
    X(Else, "ELSE")                                                                                \
    X(End, "END")                                                                                  \
    X(Except, "EXCEPT")                                                                            \
    X(External, "EXTERNAL")                                                                        \
    X(Finally, "FINALLY")                                                                          \
    X(Finalization, "FINALIZATION")                                                                \
    X(For, "FOR")                                                                                  \
    X(Forward, "FORWARD")                                                                          \
    X(Function, "FUNCTION")                                                                        \
    X(If, "IF")                                                                                    \
    X(Implementation, "IMPLEMENTATION")                                                            \
    X(In, "IN")                                                                                    \
    X(Initialization, "INITIALIZATION")                                                            \
    X(Interface, "INTERFACE")                                                                      \
    X(Is, "IS")                                                                                    \
    X(Mod, "MOD")                                                                                  \
    X(Nil, "NIL")                                                                                  \
    X(Not, "NOT")                                                                                  \
    X(Of, "OF")                                                                                    \
    X(On, "ON")                                                                                    \
    X(Or, "OR")                                                                                    \
    X(Out, "OUT")                                                                                  \
    X(Procedure, "PROCEDURE")                                                                      \
    X(Program, "PROGRAM")                                                                          \
    X(Property, "PROPERTY")                                                                        \
    X(Raise, "RAISE")                                                                              \
    X(Record, "RECORD")                                                                            \
    X(Repeat, "REPEAT")                                                                            \
    X(Set, "SET")                                                                                  \
    X(Shl, "SHL")                                                                                  \
    X(Shr, "SHR")                                                                                  \
    X(String, "STRING")                                                                            \
    X(Then, "THEN")                                                                                \
    X(To, "TO")                                                                                    \
    X(Try, "TRY")                                                                                  \
    X(Type, "TYPE")                                                                                \
    X(Unit, "UNIT")                                                                                \
    X(Until, "UNTIL")                                                                              \
    X(Uses, "USES")                                                                                \
    X(Var, "VAR")                                                                                  \
    X(While, "WHILE")                                                                              \
    X(With, "WITH")                                                                                \
    X(Xor, "XOR")
// clang-format on

enum class Tok : uint8_t {
    // Eof is value 0 and the default kind of a Token, so a default-built Token reads as end of
    // input.
    Eof,
    Ident,
    IntLit,
    FloatLit,
    StrLit, // a string or character literal ('..', #nn, concatenated)
    // punctuation
    Plus,
    Minus,
    Star,
    Slash,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Assign,
    Colon,
    Semi,
    Comma,
    Dot,
    DotDot,
    LParen,
    RParen,
    LBrack,
    RBrack,
    At,
    Caret,
// Each entry X(Begin, "BEGIN") becomes KwBegin; the text column is dropped here. With 5 literal
// kinds, 22 punctuation kinds and 54 keywords the enum has 81 values, which must stay under 256 to
// fit the uint8_t underlying type.
#define KS_KW_ENUM(name, text) Kw##name,
    KS_KEYWORDS(KS_KW_ENUM)
#undef KS_KW_ENUM
};

// Readable form of a token kind for messages ("';'", "identifier", "BEGIN").
const char* tokenText(Tok t);

// One scanned token; only the fields that match its kind carry meaning, the rest keep their
// defaults.
struct Token {
    Tok kind = Tok::Eof;
    // Rows and columns are 1-based, matching the Lexer's own row_ and col_ starting values.
    uint32_t row = 1;
    uint32_t col = 1;
    // Offsets are 32-bit while the lexer's position is size_t, so a source is limited to what a
    // uint32_t can index.
    uint32_t begin = 0; // source offsets of the token
    uint32_t end = 0;
    std::string text; // identifier as written; literal bytes of a string literal
    std::string key;  // identifier upper-cased (ASCII)
    uint64_t ival = 0;
    double fval = 0;
    bool wide = false; // string literal holds a character code above 255
};

class Lexer {
public:
    // Only the view is stored: the buffer behind it must stay alive and unchanged while next() is
    // called and while token offsets are used against it.
    explicit Lexer(std::string_view src) : src_(src) {}

    // Reads the next token. On a lexical error the token is Eof and error()
    // holds the message with its position in errRow/errCol.
    Token next();

    // error() stays empty until fail records a message; errRow and errCol start at 0, below any
    // real 1-based position.
    const std::string& error() const { return error_; }
    uint32_t errRow() const { return errRow_; }
    uint32_t errCol() const { return errCol_; }

    // Decodes the string literal spelled in src (one token's text span) into
    // UTF-16 code units; bytes go through the given 8-bit to UTF-16 mapping.
    static std::u16string decodeWide(std::string_view spelled,
                                     char16_t (*ansiToWide)(unsigned char));

private:
    // Reading past the end gives '\0' instead of leaving the view, so lookahead needs no bounds
    // checks; a NUL byte inside the source therefore looks the same as end of input to peek.
    char peek(size_t ahead = 0) const {
        return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0';
    }
    void advance();
    bool skipBlank(); // false on an unterminated comment
    void fail(const std::string& msg, uint32_t row, uint32_t col);

    std::string_view src_;
    // pos_ is the byte offset of the next unread character, and row_ and col_ give its 1-based
    // position.
    size_t pos_ = 0;
    uint32_t row_ = 1;
    uint32_t col_ = 1;
    std::string error_;
    uint32_t errRow_ = 0, errCol_ = 0;
};

// Produces the upper-cased form used for Token::key, so keywords and identifiers compare without
// regard to case.
std::string upperAscii(std::string_view s);

} // namespace pascal
