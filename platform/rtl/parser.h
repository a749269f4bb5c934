#pragma once
// TParser: the tokenizer of the platform's text form of components (and of
// similar text): symbols, numbers, quoted strings with #nnn character codes,
// single characters, and {hex} binary data. Token kinds are the platform's
// characters toEOF #0, toSymbol #1, toString #2, toInteger #3, toFloat #4,
// toWString #5; any other token is the character itself. The text is 8-bit
// (cp1251); a string with a character code above 127 is a UTF-16 string.
//
// Errors raise EParserError "<message> on line <n>", unless an OnError
// handler sets Handled.

#include "platform/rtl/format.h"
#include "platform/rtl/object.h"

#include <span>
#include <string>

namespace rtl {

class TStream;

inline constexpr char toEOF = 0, toSymbol = 1, toString = 2, toInteger = 3, toFloat = 4,
                      toWString = 5;

using TParserErrorEvent = TEvent<void(TObject* sender, const std::string& message, bool& handled)>;

class TParser : public TObject {
    KS_RTL_CLASS(TParser, "TParser", TObject)
public:
    // Reads the rest of stream and the first token. When the parser is freed
    // the stream (if still alive) is left at the start of the current token.
    explicit TParser(TStream* stream, TParserErrorEvent onError = {});
    ~TParser() override;

    char NextToken();
    char Token() const noexcept { return token_; }
    // Raise "Identifier expected", "String expected", "Number expected" or
    // "'<c>' expected" when the current token is not t.
    void CheckToken(char t);
    // Raises "<s> expected" unless the token is the symbol s (ASCII case ignored).
    void CheckTokenSymbol(const std::string& s);
    bool TokenSymbolIs(const std::string& s) const;

    // The token's text: the value of a string, otherwise the characters as written.
    std::string TokenString() const;
    QString TokenWideString() const;
    // StrToInt64 of the text ("$" hexadecimal included); EConvertError otherwise.
    std::int64_t TokenInt() const;
    // The number with "." as decimal separator; a c/d/s suffix is FloatType.
    double TokenFloat() const;
    char FloatType() const noexcept { return floatType_; }
    // A symbol and any ".Name" parts after it ("Form1.Button1").
    std::string TokenComponentIdent();
    // Decodes hexadecimal pairs (blanks between allowed) up to "}" into
    // stream, then reads the next token.
    void HexToBinary(TStream* stream);

    void Error(const std::string& ident) { ErrorStr(ident); }
    void ErrorFmt(const std::string& ident, std::span<const FormatArg> args);
    void ErrorStr(const std::string& message);

    // Offset of the token in the stream, its line (from 1) and its offset in that line.
    std::int64_t SourcePos() const noexcept {
        return origin_ + static_cast<std::int64_t>(tokenStart_);
    }
    int SourceLine() const noexcept { return sourceLine_; }
    int LinePos() const noexcept { return static_cast<int>(tokenStart_ - lineStart_); }

    const TParserErrorEvent& OnError() const noexcept { return onError_; }
    void SetOnError(TParserErrorEvent e) { onError_ = std::move(e); }

private:
    unsigned peek(std::size_t at) const {
        return at < text_.size() ? static_cast<unsigned char>(text_[at]) : 0;
    }
    void skipBlanks();
    // Scans a string token from pos_; false when an error was handled.
    bool scanString();

    TWeak<TStream> stream_;
    std::int64_t origin_ = 0;
    std::string text_;
    std::size_t pos_ = 0;        // where scanning continues
    std::size_t tokenStart_ = 0; // start of the current token
    std::size_t lineStart_ = 0;
    int sourceLine_ = 1;
    char token_ = toEOF;
    char floatType_ = 0;
    std::string stringValue_; // toString value (cp1251)
    QString wideValue_;       // toWString value
    TParserErrorEvent onError_;
};

} // namespace rtl
