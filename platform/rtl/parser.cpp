/*
 * Tokenizes text read from a stream into symbols, numbers, strings, single characters and hex
 * binary data. The constructor pulls the stream's remaining bytes into text_, cuts them at the
 * first NUL and scans the first token, so Token and the Token accessors are usable right after
 * construction. NextToken moves pos_ past one token and records tokenStart_. The accessors rebuild
 * the value from text_ between tokenStart_ and pos_, or from stringValue_ or wideValue_ for string
 * tokens. Every error goes through ErrorStr, where the OnError handler can mark it handled;
 * otherwise EParserError is raised with the line number.
 */
#include "platform/rtl/parser.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textcase.h"

namespace rtl {

namespace {
// Only ASCII letters and underscore start a symbol; bytes above 127 never belong to one.
bool identStart(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool identPart(unsigned c) {
    return identStart(c) || (c >= '0' && c <= '9');
}
bool digit(unsigned c) {
    return c >= '0' && c <= '9';
}
// Gives 0..15 for a hex digit and -1 otherwise; the 0 that peek returns past the end also gives
// -1, which ends every hex scan.
int hexValue(unsigned c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}
} // namespace

TParser::TParser(TStream* stream, TParserErrorEvent onError)
    : stream_(stream), onError_(std::move(onError)) {
    if (stream) {
        // origin_ is the stream offset that matches offset 0 of text_, which is how SourcePos maps
        // a token back to the stream.
        origin_ = stream->Position();
        const QByteArray bytes = stream->readRemaining();
        text_.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // The platform's parser ends at a NUL byte.
        const std::size_t nul = text_.find('\0');
        if (nul != std::string::npos) text_.resize(nul);
    }
    NextToken();
}

TParser::~TParser() {
    // The stream is put back at origin_ + tokenStart_, the start of the token not yet consumed.
    if (TStream* s = stream_.get()) s->SetPosition(SourcePos());
}

// Every byte up to and including space is skipped, control characters too; each newline advances
// sourceLine_ and lineStart_ so LinePos stays relative to the current line, while a lone CR counts
// as no line.
void TParser::skipBlanks() {
    while (pos_ < text_.size()) {
        const unsigned c = peek(pos_);
        if (c > ' ') return;
        if (c == '\n') {
            ++sourceLine_;
            lineStart_ = pos_ + 1;
        }
        ++pos_;
    }
}

bool TParser::scanString() {
    // Collects the value in both widths; which one the token is decides at the end.
    std::string narrow;
    QString wide;
    bool isWide = false;
    while (true) {
        const unsigned c = peek(pos_);
        // A #nnn code is folded to 16 bits while it accumulates; #233 sets isWide because 233 >
        // 127, and the narrow copy keeps only the low byte. A bare # with no digits gives code 0.
        if (c == '#') {
            ++pos_;
            unsigned code = 0;
            while (digit(peek(pos_))) {
                code = (code * 10 + (peek(pos_) - '0')) & 0xFFFF;
                ++pos_;
            }
            if (code > 127) isWide = true;
            narrow.push_back(static_cast<char>(code & 0xFF));
            wide.append(QChar(static_cast<char16_t>(code)));
        } else if (c == '\'') {
            ++pos_;
            while (true) {
                const unsigned q = peek(pos_);
                // Text that ends, or a line break, before the closing quote is an error. If the
                // handler takes it, the partial narrow text becomes a toString token even when
                // isWide was already set.
                if (pos_ >= text_.size() || q == '\n' || q == '\r') {
                    ErrorStr("Invalid string constant");
                    // The handler took it: the string ends here.
                    token_ = toString;
                    stringValue_ = narrow;
                    return false;
                }
                // A doubled quote stands for one quote character: 'it''s' yields it's.
                if (q == '\'') {
                    ++pos_;
                    if (peek(pos_) != '\'') break;
                }
                narrow.push_back(static_cast<char>(peek(pos_)));
                // Quoted bytes go through ansiToWideChar, so the wide copy still matches the
                // narrow one if a later #code makes the string wide.
                wide.append(QChar(ansiToWideChar(static_cast<unsigned char>(peek(pos_)))));
                ++pos_;
            }
        } else {
            // Any other byte ends the run, so 'a'#13#10'b' is a single string token.
            break;
        }
    }
    if (isWide) {
        token_ = toWString;
        wideValue_ = wide;
    } else {
        token_ = toString;
        stringValue_ = narrow;
    }
    return true;
}

char TParser::NextToken() {
    skipBlanks();
    tokenStart_ = pos_;
    const unsigned c = peek(pos_);
    // This is tested after peek because peek also returns 0 past the end; the position, not the 0,
    // is what marks EOF.
    if (pos_ >= text_.size()) {
        token_ = toEOF;
    } else if (identStart(c)) {
        ++pos_;
        while (identPart(peek(pos_)))
            ++pos_;
        token_ = toSymbol;
    } else if (c == '#' || c == '\'') {
        scanString();
    } else if (c == '$') {
        ++pos_;
        while (hexValue(peek(pos_)) >= 0)
            ++pos_;
        token_ = toInteger;
    } else if (c == '-' || digit(c)) {
        ++pos_;
        while (digit(peek(pos_)))
            ++pos_;
        token_ = toInteger;
        // Any run of digits, '.', e/E, + or - after the integer part makes the token toFloat;
        // "1.5e+3" scans "1" and then ".5e+3".
        for (unsigned d = peek(pos_);
             digit(d) || d == '.' || d == 'e' || d == 'E' || d == '+' || d == '-'; d = peek(pos_)) {
            ++pos_;
            token_ = toFloat;
        }
        const unsigned t = peek(pos_);
        // A c/d/s suffix in either case forces toFloat and is kept in floatType_ but is left out
        // of TokenString: "12c" gives the text "12" and FloatType 'c'.
        if (t == 'c' || t == 'C' || t == 'd' || t == 'D' || t == 's' || t == 'S') {
            token_ = toFloat;
            floatType_ = static_cast<char>(t);
            ++pos_;
        } else {
            floatType_ = 0;
        }
    } else {
        // Any other byte, including those above 127, becomes a one-character token whose kind is
        // the byte itself.
        token_ = static_cast<char>(c);
        ++pos_;
    }
    return token_;
}

std::string TParser::TokenString() const {
    if (token_ == toString) return stringValue_;
    if (token_ == toWString) return toAnsi(wideValue_);
    std::size_t end = pos_;
    if (token_ == toFloat && floatType_ != 0) --end; // without the suffix
    return text_.substr(tokenStart_, end - tokenStart_);
}

QString TParser::TokenWideString() const {
    return token_ == toWString ? wideValue_ : fromAnsi(TokenString());
}

std::int64_t TParser::TokenInt() const {
    return StrToInt64(std::string_view(TokenString()));
}

double TParser::TokenFloat() const {
    return StrToFloat(std::string_view(TokenString()), TFormatSettings::invariant());
}

bool TParser::TokenSymbolIs(const std::string& s) const {
    return token_ == toSymbol && sameName(std::string_view(s), std::string_view(TokenString()));
}

void TParser::CheckToken(char t) {
    if (token_ == t) return;
    switch (t) {
    case toSymbol:
        Error("Identifier expected");
        break;
    case toString:
    case toWString:
        Error("String expected");
        break;
    case toInteger:
    case toFloat:
        Error("Number expected");
        break;
    default:
        ErrorStr(std::string("'") + t + "' expected");
        break;
    }
}

void TParser::CheckTokenSymbol(const std::string& s) {
    if (!TokenSymbolIs(s)) ErrorStr(s + " expected");
}

std::string TParser::TokenComponentIdent() {
    CheckToken(toSymbol);
    // Scans ahead from pos_ (just past the first symbol) over ".Name" parts and moves pos_ there,
    // so TokenString then spans "Form1.Button1" while Token stays toSymbol.
    std::size_t p = pos_;
    while (peek(p) == '.') {
        ++p;
        if (!identStart(peek(p))) {
            // pos_ is moved past the dot first, so a handled error returns the text with its
            // trailing dot, e.g. "Form1.".
            pos_ = p;
            Error("Identifier expected");
            return TokenString();
        }
        while (identPart(peek(p)))
            ++p;
    }
    pos_ = p;
    return TokenString();
}

void TParser::HexToBinary(TStream* stream) {
    // Scanning resumes at pos_, right after the current token.
    skipBlanks();
    std::string bytes;
    while (pos_ < text_.size() && peek(pos_) != '}') {
        // Each byte is two adjacent hex digits. The 0 that peek gives past the end fails hexValue,
        // so an odd trailing digit is an error.
        const int hi = hexValue(peek(pos_)), lo = hexValue(peek(pos_ + 1));
        if (hi < 0 || lo < 0) {
            Error("Invalid binary value");
            break; // handled: stop the data here
        }
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        pos_ += 2;
        skipBlanks();
    }
    // Text that ends before '}' is an error as well; if it is handled, the bytes collected so far
    // are still written.
    if (pos_ >= text_.size()) Error("Invalid binary value");
    if (stream && !bytes.empty())
        stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // pos_ sits on the closing '}', so it becomes the next token.
    NextToken();
}

void TParser::ErrorFmt(const std::string& ident, std::span<const FormatArg> args) {
    ErrorStr(Format(std::string_view(ident), args));
}

void TParser::ErrorStr(const std::string& message) {
    bool handled = false;
    raiseGuarded(this, onError_, this, message, handled); // the handler may free the parser
    if (!handled)
        throw EParserError(QStringLiteral("%1 on line %2").arg(fromAnsi(message)).arg(sourceLine_));
}

} // namespace rtl
