/*
 * Tests for TParser reading component text from a stream: the token kinds and values it yields,
 * and the line and position it reports. They check that a mismatch in a checked token becomes an
 * EParserError naming the line, that an error handler lets parsing carry on, and that HexToBinary
 * reads brace-enclosed binary data. The parser reads its first token on construction, so a bad
 * first token throws from the constructor unless a handler marks it handled. The last test feeds
 * random short byte strings to show every input ends in EOF within a bounded number of tokens.
 */
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/parser.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/streamstring.h"

#include <gtest/gtest.h>

namespace {

using namespace rtl;

TEST(Parser, TokensOfComponentText) {
    // The Caption value joins a doubled quote, #-character codes and a quoted piece into one
    // wide-string token, while Hint's #13#10 stays an ordinary string; 1.5E2d is the float 150,
    // with the suffix d reported apart from the token text.
    TStringStream s(toAnsi(QStringLiteral("object Form1: TForm1\r\n"
                                          "  Left = -12\r\n"
                                          "  Caption = 'It''s '#1055#1088'и'\r\n"
                                          "  Hint = 'plain'#13#10\r\n"
                                          "  Scale = 1.5E2d\r\n"
                                          "  Color = $00FF80\r\n"
                                          "  Owner.Name = x\r\n"
                                          "end")));
    TParser p(&s);
    struct Tok {
        char kind;
        const char* text;
    } expected[] = {
        {toSymbol, "object"},    {toSymbol, "Form1"},   {':', ":"},
        {toSymbol, "TForm1"},    {toSymbol, "Left"},    {'=', "="},
        {toInteger, "-12"},      {toSymbol, "Caption"}, {'=', "="},
        {toWString, nullptr},    {toSymbol, "Hint"},    {'=', "="},
        {toString, "plain\r\n"}, {toSymbol, "Scale"},   {'=', "="},
        {toFloat, "1.5E2"},      {toSymbol, "Color"},   {'=', "="},
        {toInteger, "$00FF80"},
    };
    for (const Tok& t : expected) {
        // Each expected token is checked as the current one before NextToken moves on; the kind is
        // compared as a char, and the text only where one is given.
        EXPECT_EQ(p.Token(), t.kind) << (t.text ? t.text : "wide");
        if (t.text) {
            EXPECT_EQ(p.TokenString(), t.text);
        }
        if (t.kind == toWString) {
            EXPECT_EQ(p.TokenWideString(), QStringLiteral("It's При"));
        }
        if (t.kind == toFloat) {
            EXPECT_EQ(p.TokenFloat(), 150.0);
            EXPECT_EQ(p.FloatType(), 'd');
        }
        if (t.kind == toInteger) {
            // $00FF80 is hexadecimal, 0xFF80 = 65408; the other integer is -12, its minus sign
            // being part of the token.
            EXPECT_EQ(p.TokenInt(), t.text[0] == '$' ? 0xFF80 : -12);
        }
        p.NextToken();
    }
    EXPECT_EQ(p.SourceLine(), 7);
    // Reads the dotted name Owner.Name as one identifier and leaves Name as the current token, so
    // the next token is the '='; the symbol comparison ignores case.
    EXPECT_EQ(p.TokenComponentIdent(), "Owner.Name");
    EXPECT_TRUE(p.TokenSymbolIs("OWNER.NAME"));
    p.NextToken();
    p.CheckToken('=');
    p.NextToken();
    p.NextToken();
    // Case is ignored here too; after end, every further NextToken keeps returning EOF.
    p.CheckTokenSymbol("END");
    EXPECT_EQ(p.NextToken(), toEOF);
    EXPECT_EQ(p.NextToken(), toEOF);
}

TEST(Parser, ErrorsNameTheLineUnlessHandled) {
    struct Case {
        const char* text;
        char check;
        const char* message;
    } cases[] = {
        {"123", toSymbol, "Identifier expected on line 1"},
        {"\n\nname", toString, "String expected on line 3"},
        {"x", toInteger, "Number expected on line 1"},
        {"x", '=', "'=' expected on line 1"},
    };
    for (const Case& c : cases) {
        TStringStream s(c.text);
        TParser p(&s);
        try {
            p.CheckToken(c.check);
            ADD_FAILURE() << c.text;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    TStringStream bad("'open\nx");
    // The unterminated string is the first token, so the constructor itself throws.
    EXPECT_THROW(TParser{&bad}, EParserError);

    std::string seen;
    TStringStream handledText("'open\nnext");
    // With a handler that sets handled, the same error arrives as a message and parsing goes on:
    // the broken string still yields a string token and the next line's symbol follows.
    TParser p(&handledText, TParserErrorEvent([&](TObject*, const std::string& m, bool& handled) {
        seen = m;
        handled = true;
    }));
    EXPECT_EQ(seen, "Invalid string constant");
    EXPECT_EQ(p.Token(), toString);
    EXPECT_EQ(p.NextToken(), toSymbol);
    EXPECT_EQ(p.TokenString(), "next");
}

TEST(Parser, HexToBinaryAndStreamPosition) {
    // Offsets: the first line takes 10 bytes and each of the next two takes 7, so next starts at
    // byte 24, at column 0 of its line.
    TStringStream s("Data = {\r\n 0A0b\r\n FF }\r\nnext tail");
    s.SetPosition(0);
    TMemoryStream out;
    {
        TParser p(&s);
        p.NextToken();
        p.NextToken();
        EXPECT_EQ(p.Token(), '{');
        // Reads hex digit pairs of either case across the line breaks into out, stopping at the
        // closing brace, which becomes the current token.
        p.HexToBinary(&out);
        EXPECT_EQ(p.Token(), '}');
        p.NextToken();
        EXPECT_EQ(p.TokenString(), "next");
        EXPECT_EQ(p.SourcePos(), 24);
        EXPECT_EQ(p.LinePos(), 0);
    }
    EXPECT_EQ(out.bytes(), QByteArray("\x0A\x0B\xFF"));
    EXPECT_EQ(s.Position(), 24); // left at the current token
    // G is not a hex digit, so the conversion fails with the line number in the message.
    TStringStream broken("{ 0G }");
    TParser p(&broken);
    try {
        p.HexToBinary(&out);
        ADD_FAILURE();
    } catch (const EParserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid binary value on line 1"));
    }
}

// Arbitrary bytes end in tokens or errors, never a crash or an endless loop.
TEST(Parser, ArbitraryBytes) {
    std::uint32_t seed = 12345;
    // A fixed seed makes every run produce the same 2000 inputs, each up to 39 characters drawn
    // from the alphabet.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    const char alphabet[] = "'#$-.0123456789aZ_{}eE \n\r\t\x01\xFF+=";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int n = int(next() % 40);
        for (int i = 0; i < n; ++i)
            text += alphabet[next() % (sizeof alphabet - 1)];
        TStringStream s(text);
        try {
            TParser p(&s, TParserErrorEvent(
                              [](TObject*, const std::string&, bool& handled) { handled = true; }));
            int tokens = 0;
            // The counter caps the loop at 100 tokens, so an input that never reaches EOF fails
            // the test instead of hanging it.
            while (p.Token() != toEOF && tokens++ < 100) {
                if (p.Token() == '{') {
                    TMemoryStream out;
                    p.HexToBinary(&out);
                } else {
                    (void)p.TokenString();
                    (void)p.TokenWideString();
                    p.NextToken();
                }
            }
            EXPECT_LT(tokens, 100) << text;
        } catch (const Exception& e) {
            // Errors are handled, and no number conversion is asked for.
            ADD_FAILURE() << text << ": " << e.what();
        }
    }
}

} // namespace
