#include "platform/net/synacode.h"

#include <gtest/gtest.h>

namespace {

using namespace net::syna;

std::string allBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i)
        s += char(i);
    return s;
}

TEST(SynaCode, Base64FollowsRfc4648AndSkipsJunk) {
    // RFC 4648 section 10.
    const struct {
        const char* plain;
        const char* coded;
    } vectors[] = {{"", ""},
                   {"f", "Zg=="},
                   {"fo", "Zm8="},
                   {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="},
                   {"fooba", "Zm9vYmE="},
                   {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        EXPECT_EQ(EncodeBase64(v.plain), v.coded) << v.plain;
        EXPECT_EQ(DecodeBase64(v.coded), v.plain) << v.coded;
        EXPECT_EQ(Decode4to3Ex(v.coded, ReTablebase64), v.plain) << v.coded;
    }
    EXPECT_EQ(DecodeBase64(EncodeBase64(allBytes())), allBytes());
    // Line breaks, blanks and other bytes outside the alphabet are skipped,
    // a missing pad still yields the whole bytes, a lone symbol nothing.
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(DecodeBase64(" Zm9v!*YmE"), "fooba");
    EXPECT_EQ(DecodeBase64("Zm9vY"), "foo");
    // A pad ends a group; what follows is decoded on its own.
    EXPECT_EQ(DecodeBase64("Zg==Zm8="), "ffo");
    // The variant alphabet uses ',' for '/'.
    EXPECT_EQ(EncodeBase64("\xff\xff\xff"), "////");
    EXPECT_EQ(EncodeBase64mod("\xff\xff\xff"), ",,,,");
    EXPECT_EQ(DecodeBase64mod(",,,,"), "\xff\xff\xff");
    EXPECT_EQ(DecodeBase64mod(EncodeBase64mod(allBytes())), allBytes());
}

TEST(SynaCode, ReverseTablesStartAtTheExclamationMark) {
    ASSERT_EQ(ReTablebase64.size(), 90u);
    EXPECT_EQ(ReTablebase64[0], '@');
    EXPECT_EQ(ReTableUU[0], '\x01');
    EXPECT_EQ(ReTableXX[0], '@');
    EXPECT_EQ(ReTablebase64['+' - 0x21], 62);
    EXPECT_EQ(ReTableXX['-' - 0x21], 1);
}

TEST(SynaCode, TripletsDecodeAndEncode) {
    EXPECT_EQ(DecodeURL("a%20b%2fc%2F+%zz%4"), "a b/c/+%zz%4");
    EXPECT_EQ(DecodeQuotedPrintable("caf=E9 =3D soft=\r\nbreak=\nhere"), "caf\xe9 = softbreakhere");
    EXPECT_EQ(EncodeTriplet("a b=c", '=', Specials(" =")), "a=20b=3Dc");
    EXPECT_EQ(EncodeURLElement("a b/c?d=\xe9~_.-"), "a%20b%2Fc%3Fd%3D%E9~_.-");
    EXPECT_EQ(EncodeURL("http://h/a b?x=%\xff#f"), "http://h/a%20b?x=%25%FF#f");
    EXPECT_EQ(DecodeURL(EncodeURLElement(allBytes())), allBytes());
}

TEST(SynaCode, QuotedPrintableKeepsLinesAndBreaksLongOnes) {
    EXPECT_EQ(EncodeQuotedPrintable("a=b\tc \r\nend "), "a=3Db\tc=20\r\nend=20");
    EXPECT_EQ(EncodeQuotedPrintable("\x01\x7f\xe9\n"), "=01=7F=E9=0A");
    EXPECT_EQ(EncodeSafeQuotedPrintable("a@b~c"), "a=40b=7Ec");
    const std::string longLine(200, 'x');
    const std::string coded = EncodeQuotedPrintable(longLine);
    size_t start = 0, longest = 0;
    for (size_t end; (end = coded.find("\r\n", start)) != std::string::npos; start = end + 2)
        longest = std::max(longest, end - start);
    longest = std::max(longest, coded.size() - start);
    EXPECT_LE(longest, 76u);
    EXPECT_EQ(DecodeQuotedPrintable(coded), longLine);
    EXPECT_EQ(DecodeQuotedPrintable(EncodeQuotedPrintable(allBytes())), allBytes());
}

TEST(SynaCode, UUAndXXAndYEnc) {
    EXPECT_EQ(EncodeUU("Cat"), "#0V%T");
    EXPECT_EQ(DecodeUU("begin 644 cat.txt\r\n#0V%T\r\n`\r\nend\r\n"), "Cat");
    EXPECT_EQ(DecodeUU("#0V%T    "), "Cat"); // the stated length wins
    const std::string big = allBytes();
    const std::string uu = EncodeUU(big);
    EXPECT_EQ(uu.substr(0, 1), "M"); // 45 bytes in a full line
    EXPECT_EQ(DecodeUU(uu), big);
    EXPECT_EQ(DecodeXX("0++2+"), std::string("\x00\x01", 2));
    EXPECT_EQ(DecodeXX("begin 644 x\n0++2+\n+\nend\n"), std::string("\x00\x01", 2));
    // yEnc: each byte plus 42, critical bytes escaped with '=' and plus 64.
    std::string y = "=ybegin line=128 size=4 name=x\r\n";
    y += char('A' + 42);
    y += "=";
    y += char((0 + 42 + 64) % 256);
    y += char((214 + 42) % 256);
    y += char(('\n' + 42) % 256);
    y += "\r\n=yend size=4\r\n";
    EXPECT_EQ(DecodeYEnc(y), std::string("A\0\xd6\n", 4));
}

} // namespace
