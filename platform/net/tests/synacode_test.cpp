/*
 * Tests the byte-coding and digest helpers against published vectors and full-range round trips.
 * The coders covered are Base64 and its comma variant, the reverse lookup tables, URL and
 * quoted-printable triplets, and UU, XX and yEnc. The digests covered are MD4, MD5, SHA-1, their
 * HMAC forms and two CRCs. Digests are compared as lowercase hex built by hex, and allBytes
 * supplies each byte value once.
 */
#include "platform/net/synacode.h"
#include "platform/net/synahash.h"

#include <gtest/gtest.h>

namespace {

using namespace net::syna;

// Writes each byte as two lowercase hex digits, high nibble first; byte 0xAB becomes "ab", so a
// 16-byte MD5 becomes 32 characters.
std::string hex(const std::string& s) {
    static const char d[] = "0123456789abcdef";
    std::string out;
    for (const char c : s) {
        // The cast to unsigned char keeps bytes above 0x7F from shifting in as negative values,
        // which would index outside d.
        out += d[static_cast<unsigned char>(c) >> 4];
        out += d[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Returns the 256 bytes 0x00 to 0xFF in order, so every round trip below covers NUL and high
// bytes.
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
        // The generic decoder, given the Base64 reverse table, must agree with DecodeBase64 on
        // every vector.
        EXPECT_EQ(Decode4to3Ex(v.coded, ReTablebase64), v.plain) << v.coded;
    }
    EXPECT_EQ(DecodeBase64(EncodeBase64(allBytes())), allBytes());
    // Line breaks, blanks and other bytes outside the alphabet are skipped,
    // a missing pad still yields the whole bytes, a lone symbol nothing.
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy"), "foobar");
    // The blank, '!' and '*' are dropped. The last three symbols "YmE" still give two bytes
    // without a pad, so "ba" completes "fooba".
    EXPECT_EQ(DecodeBase64(" Zm9v!*YmE"), "fooba");
    // A single trailing symbol holds only six bits, less than a byte, so it adds nothing.
    EXPECT_EQ(DecodeBase64("Zm9vY"), "foo");
    // A pad ends a group; what follows is decoded on its own.
    EXPECT_EQ(DecodeBase64("Zg==Zm8="), "ffo");
    // The variant alphabet uses ',' for '/'.
    EXPECT_EQ(EncodeBase64("\xff\xff\xff"), "////");
    // Three 0xFF bytes are 24 one bits, which make four symbols of value 63. That symbol is '/' in
    // standard Base64 and ',' in the variant.
    EXPECT_EQ(EncodeBase64mod("\xff\xff\xff"), ",,,,");
    EXPECT_EQ(DecodeBase64mod(",,,,"), "\xff\xff\xff");
    EXPECT_EQ(DecodeBase64mod(EncodeBase64mod(allBytes())), allBytes());
}

TEST(SynaCode, ReverseTablesStartAtTheExclamationMark) {
    // The tables are indexed by character minus 0x21, so 90 entries cover '!' through 'z'.
    ASSERT_EQ(ReTablebase64.size(), 90u);
    EXPECT_EQ(ReTablebase64[0], '@');
    EXPECT_EQ(ReTableUU[0], '\x01');
    EXPECT_EQ(ReTableXX[0], '@');
    // '+' is symbol 62 in Base64; in the XX alphabet, '-' has value 1.
    EXPECT_EQ(ReTablebase64['+' - 0x21], 62);
    EXPECT_EQ(ReTableXX['-' - 0x21], 1);
}

TEST(SynaCode, TripletsDecodeAndEncode) {
    // Hex digits decode in either case, and '+' stays literal. An invalid "%zz" and a truncated
    // "%4" are copied through unchanged.
    EXPECT_EQ(DecodeURL("a%20b%2fc%2F+%zz%4"), "a b/c/+%zz%4");
    // "=E9" and "=3D" decode to their bytes. A trailing '=' before CRLF or a bare LF is a soft
    // break and is removed together with the line end.
    EXPECT_EQ(DecodeQuotedPrintable("caf=E9 =3D soft=\r\nbreak=\nhere"), "caf\xe9 = softbreakhere");
    // Only the listed specials are escaped, with the given delimiter and uppercase hex.
    EXPECT_EQ(EncodeTriplet("a b=c", '=', Specials(" =")), "a=20b=3Dc");
    // '/', '?', '=' and high bytes are escaped in an element, while the unreserved ~ _ . - stay as
    // they are.
    EXPECT_EQ(EncodeURLElement("a b/c?d=\xe9~_.-"), "a%20b%2Fc%3Fd%3D%E9~_.-");
    // Unlike EncodeURLElement, the whole-URL form keeps ':', '/', '?', '=' and '#' as structure,
    // and escapes the space, the literal '%' and 0xFF.
    EXPECT_EQ(EncodeURL("http://h/a b?x=%\xff#f"), "http://h/a%20b?x=%25%FF#f");
    EXPECT_EQ(DecodeURL(EncodeURLElement(allBytes())), allBytes());
}

TEST(SynaCode, QuotedPrintableKeepsLinesAndBreaksLongOnes) {
    // A tab inside a line stays, but a space just before a line end or at the end of the text
    // becomes "=20". The CRLF itself is kept as a line break.
    EXPECT_EQ(EncodeQuotedPrintable("a=b\tc \r\nend "), "a=3Db\tc=20\r\nend=20");
    // A bare LF is not a line break here and is escaped like any control or high byte.
    EXPECT_EQ(EncodeQuotedPrintable("\x01\x7f\xe9\n"), "=01=7F=E9=0A");
    EXPECT_EQ(EncodeSafeQuotedPrintable("a@b~c"), "a=40b=7Ec");
    const std::string longLine(200, 'x');
    const std::string coded = EncodeQuotedPrintable(longLine);
    // Measures each line between CRLFs, then the final segment after the last one.
    size_t start = 0, longest = 0;
    for (size_t end; (end = coded.find("\r\n", start)) != std::string::npos; start = end + 2)
        longest = std::max(longest, end - start);
    longest = std::max(longest, coded.size() - start);
    // No coded line may exceed 76 characters; the soft breaks added for this must vanish again
    // when decoding.
    EXPECT_LE(longest, 76u);
    EXPECT_EQ(DecodeQuotedPrintable(coded), longLine);
    EXPECT_EQ(DecodeQuotedPrintable(EncodeQuotedPrintable(allBytes())), allBytes());
}

TEST(SynaCode, UUAndXXAndYEnc) {
    // The length character is 32 plus the byte count: '#' for 3 bytes, followed by four symbols
    // for those three bytes.
    EXPECT_EQ(EncodeUU("Cat"), "#0V%T");
    EXPECT_EQ(DecodeUU("begin 644 cat.txt\r\n#0V%T\r\n`\r\nend\r\n"), "Cat");
    // The length character says 3 bytes, so the trailing blanks are ignored.
    EXPECT_EQ(DecodeUU("#0V%T    "), "Cat"); // the stated length wins
    const std::string big = allBytes();
    const std::string uu = EncodeUU(big);
    // A full line holds 45 bytes, and 32 + 45 gives 'M'.
    EXPECT_EQ(uu.substr(0, 1), "M"); // 45 bytes in a full line
    EXPECT_EQ(DecodeUU(uu), big);
    // In the XX alphabet '+' is 0, '-' is 1 and '0' is 2, so the leading '0' declares two bytes.
    EXPECT_EQ(DecodeXX("0++2+"), std::string("\x00\x01", 2));
    EXPECT_EQ(DecodeXX("begin 644 x\n0++2+\n+\nend\n"), std::string("\x00\x01", 2));
    // yEnc: each byte plus 42, critical bytes escaped with '=' and plus 64.
    std::string y = "=ybegin line=128 size=4 name=x\r\n";
    y += char('A' + 42);
    y += "=";
    y += char((0 + 42 + 64) % 256);
    // 214 + 42 wraps to 0 and is written as a raw zero byte. The decoder subtracts 42 modulo 256
    // to get back 0xD6.
    y += char((214 + 42) % 256);
    // '\n' + 42 is 52, a plain byte, so it needs no escape.
    y += char(('\n' + 42) % 256);
    y += "\r\n=yend size=4\r\n";
    EXPECT_EQ(DecodeYEnc(y), std::string("A\0\xd6\n", 4));
}

TEST(SynaHash, DigestsMatchTheirRfcVectors) {
    const struct {
        const char* input;
        const char *md4, *md5, *sha1;
    } vectors[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0", "d41d8cd98f00b204e9800998ecf8427e",
         "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"a", "bde52cb31de33e46245e05fbdbd6fb24", "0cc175b9c0f1b6a831c399e269772661",
         "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d", "900150983cd24fb0d6963f7d28e17f72",
         "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "d9130a8164549fe818874806e1c7014b", "f96b697d7cb7938d525a2f31aaf161d0",
         "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9",
         "c3fcd3d76192e4007dfb496cca67e13b", "32d10c7b8cf96570ca04ce37f2a19d84240d3a89"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "e33b4ddc9c38f2199c3e7b164fcc0536", "57edf4a22be3c955ac49da2e2107b67a",
         "50abf5706a150990a08b2c5ea40fa0e585554732"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(hex(MD4(v.input)), v.md4) << v.input;
        EXPECT_EQ(hex(MD5(v.input)), v.md5) << v.input;
        EXPECT_EQ(hex(SHA1(v.input)), v.sha1) << v.input;
    }
    // RFC 3174's long test: a million 'a'.
    EXPECT_EQ(hex(SHA1LongHash("a", 1000000)), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // The input is repeated and cut to the given length: "abc" to 7 bytes gives "abcabca".
    EXPECT_EQ(SHA1LongHash("abc", 7), SHA1("abcabca"));
    EXPECT_EQ(MD5LongHash("abc", 7), MD5("abcabca"));
    // An empty input hashes as an empty message whatever the length, and a negative length behaves
    // like zero.
    EXPECT_EQ(MD5LongHash("", 100), MD5(""));
    EXPECT_EQ(MD5LongHash("abc", -1), MD5(""));
}

TEST(SynaHash, HmacMatchesRfc2202) {
    const struct {
        std::string key, data;
        const char *md5, *sha1;
    } vectors[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d", nullptr},
        {std::string(20, '\x0b'), "Hi There", nullptr, "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738",
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd", "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    };
    for (const auto& v : vectors) {
        // A null expected value means that vector is checked only for the other hash, because its
        // key length fits only one algorithm's test case.
        if (v.md5) {
            EXPECT_EQ(hex(HMAC_MD5(v.data, v.key)), v.md5) << v.data;
        }
        if (v.sha1) {
            EXPECT_EQ(hex(HMAC_SHA1(v.data, v.key)), v.sha1) << v.data;
        }
    }
}

TEST(SynaHash, CrcVariantsGiveTheirCheckValues) {
    // The cast makes the signed result comparable with the unsigned check value.
    EXPECT_EQ(uint32_t(Crc32("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0);
    EXPECT_EQ(Crc16("123456789"), 0x6F91);
    // An empty input returns the initial register 0xFFFF unchanged.
    EXPECT_EQ(Crc16(""), 0xFFFF);
    // The step functions carry no inversion of their own.
    int32_t c = -1;
    for (const char ch : std::string("123456789"))
        c = UpdateCrc32(uint8_t(ch), c);
    EXPECT_EQ(uint32_t(~c), 0xCBF43926u);
    // A zero byte fed into a zero register leaves it zero, showing that no preset or final XOR is
    // applied.
    EXPECT_EQ(UpdateCrc16(0, 0), 0);
}

} // namespace
