/*
 * Checks the character-set conversions in three tests. The first walks a table that has one row
 * per enumerator, in enum order. For each set iconv can name, it round-trips a sample through
 * UTF-8; for each set it cannot name, it checks that the text stays unchanged. The second covers
 * lossy conversion, transliteration, the replacement table and a stateful target. The third covers
 * set names, byte order marks, the current code pages, choosing a fitting set and the wide-string
 * helpers, whose expectations assume the current code page is CP1251.
 */
#include "platform/net/synachar.h"

#include <gtest/gtest.h>

namespace {

using namespace net::syna;
using namespace std::literals;

// Every set: "A" and a letter typical of it, in UTF-8 and in the set (as
// Python's codecs write it, which agree with iconv here); sets that iconv
// lacks have no bytes and must leave texts unchanged.
struct Row {
    // The enumerator under test. The loop asserts that its integer value equals the row's index in
    // kRows.
    TMimeChar set;
    // Sample text written as UTF-8. It is left empty when iconv has no name for the set.
    const char* utf8;
    // The expected encoding of utf8 in the set. An empty view is what the loop uses to pick the
    // unchanged-text branch.
    std::string_view bytes;
};
// clang-format off
const Row kRows[] = {
    {TMimeChar::ISO_8859_1, "Aé", "\x41\xe9"sv},
    {TMimeChar::ISO_8859_2, "Ač", "\x41\xe8"sv},
    {TMimeChar::ISO_8859_3, "Aĝ", "\x41\xf8"sv},
    {TMimeChar::ISO_8859_4, "Aā", "\x41\xe0"sv},
    {TMimeChar::ISO_8859_5, "AЖ", "\x41\xb6"sv},
    {TMimeChar::ISO_8859_6, "Aع", "\x41\xd9"sv},
    {TMimeChar::ISO_8859_7, "Aλ", "\x41\xeb"sv},
    {TMimeChar::ISO_8859_8, "Aש", "\x41\xf9"sv},
    {TMimeChar::ISO_8859_9, "Ağ", "\x41\xf0"sv},
    {TMimeChar::ISO_8859_10, "Aŋ", "\x41\xbf"sv},
    {TMimeChar::ISO_8859_13, "Aą", "\x41\xe0"sv},
    {TMimeChar::ISO_8859_14, "Aŵ", "\x41\xf0"sv},
    {TMimeChar::ISO_8859_15, "A€", "\x41\xa4"sv},
    {TMimeChar::CP1250, "Ač", "\x41\xe8"sv},
    {TMimeChar::CP1251, "AЖ", "\x41\xc6"sv},
    {TMimeChar::CP1252, "A€", "\x41\x80"sv},
    {TMimeChar::CP1253, "Aλ", "\x41\xeb"sv},
    {TMimeChar::CP1254, "Ağ", "\x41\xf0"sv},
    {TMimeChar::CP1255, "Aש", "\x41\xf9"sv},
    {TMimeChar::CP1256, "Aع", "\x41\xda"sv},
    {TMimeChar::CP1257, "Aą", "\x41\xe0"sv},
    {TMimeChar::CP1258, "Aă", "\x41\xe3"sv},
    {TMimeChar::KOI8_R, "AЖ", "\x41\xf6"sv},
    {TMimeChar::CP895, "", ""sv},
    {TMimeChar::CP852, "Ač", "\x41\x9f"sv},
    {TMimeChar::UCS_2, "AЖ", "\x00\x41\x04\x16"sv},
    {TMimeChar::UCS_4, "AЖ😀", "\x00\x00\x00\x41\x00\x00\x04\x16\x00\x01\xf6\x00"sv},
    {TMimeChar::UTF_8, "AЖ😀", "\x41\xd0\x96\xf0\x9f\x98\x80"sv},
    {TMimeChar::UTF_7, "AЖ", "\x41\x2b\x42\x42\x59\x2d"sv},
    {TMimeChar::UTF_7mod, "AЖ", "\x41\x26\x42\x42\x59\x2d"sv},
    {TMimeChar::UCS_2LE, "AЖ", "\x41\x00\x16\x04"sv},
    {TMimeChar::UCS_4LE, "AЖ😀", "\x41\x00\x00\x00\x16\x04\x00\x00\x00\xf6\x01\x00"sv},
    {TMimeChar::UTF_16, "AЖ😀", "\x00\x41\x04\x16\xd8\x3d\xde\x00"sv},
    {TMimeChar::UTF_16LE, "AЖ😀", "\x41\x00\x16\x04\x3d\xd8\x00\xde"sv},
    {TMimeChar::UTF_32, "AЖ😀", "\x00\x00\x00\x41\x00\x00\x04\x16\x00\x01\xf6\x00"sv},
    {TMimeChar::UTF_32LE, "AЖ😀", "\x41\x00\x00\x00\x16\x04\x00\x00\x00\xf6\x01\x00"sv},
    {TMimeChar::C99, "", ""sv},
    {TMimeChar::JAVA, "", ""sv},
    {TMimeChar::ISO_8859_16, "Aș", "\x41\xba"sv},
    {TMimeChar::KOI8_U, "Aї", "\x41\xa7"sv},
    {TMimeChar::KOI8_RU, "Aў", "\x41\xae"sv},
    {TMimeChar::CP862, "Aש", "\x41\x99"sv},
    {TMimeChar::CP866, "AЖ", "\x41\x86"sv},
    {TMimeChar::MAC, "Aé", "\x41\x8e"sv},
    {TMimeChar::MACCE, "Ač", "\x41\x8b"sv},
    {TMimeChar::MACICE, "Aþ", "\x41\xdf"sv},
    {TMimeChar::MACCRO, "", ""sv},
    {TMimeChar::MACRO, "", ""sv},
    {TMimeChar::MACCYR, "AЖ", "\x41\x86"sv},
    {TMimeChar::MACUK, "Aґ", "\x41\xb6"sv},
    {TMimeChar::MACGR, "", ""sv},
    {TMimeChar::MACTU, "", ""sv},
    {TMimeChar::MACHEB, "", ""sv},
    {TMimeChar::MACAR, "", ""sv},
    {TMimeChar::MACTH, "", ""sv},
    {TMimeChar::ROMAN8, "Aé", "\x41\xc5"sv},
    {TMimeChar::NEXTSTEP, "", ""sv},
    {TMimeChar::ARMASCII, "Aա", "\x41\xb3"sv},
    {TMimeChar::GEORGIAN_AC, "Aა", "\x41\xc0"sv},
    {TMimeChar::GEORGIAN_PS, "Aა", "\x41\xc0"sv},
    {TMimeChar::KOI8_T, "Aҷ", "\x41\x8d"sv},
    {TMimeChar::MULELAO, "", ""sv},
    {TMimeChar::CP1133, "Aກ", "\x41\xa1"sv},
    {TMimeChar::TIS620, "Aก", "\x41\xa1"sv},
    {TMimeChar::CP874, "Aก", "\x41\xa1"sv},
    {TMimeChar::VISCII, "Aạ", "\x41\xd5"sv},
    {TMimeChar::TCVN, "Aạ", "\x41\xb9"sv},
    {TMimeChar::ISO_IR_14, "A¥", "\x41\x5c"sv},
    {TMimeChar::JIS_X0201, "", ""sv},
    {TMimeChar::JIS_X0208, "", ""sv},
    {TMimeChar::JIS_X0212, "", ""sv},
    {TMimeChar::GB1988_80, "A¥", "\x41\x24"sv},
    {TMimeChar::GB2312_80, "", ""sv},
    {TMimeChar::ISO_IR_165, "", ""sv},
    {TMimeChar::ISO_IR_149, "", ""sv},
    {TMimeChar::EUC_JP, "A日", "\x41\xc6\xfc"sv},
    {TMimeChar::SHIFT_JIS, "A日", "\x41\x93\xfa"sv},
    {TMimeChar::CP932, "A日", "\x41\x93\xfa"sv},
    {TMimeChar::ISO_2022_JP, "A日", "\x41\x1b\x24\x42\x46\x7c\x1b\x28\x42"sv},
    {TMimeChar::ISO_2022_JP1, "", ""sv},
    {TMimeChar::ISO_2022_JP2, "A日", "\x41\x1b\x24\x42\x46\x7c\x1b\x28\x42"sv},
    {TMimeChar::GB2312, "A中", "\x41\xd6\xd0"sv},
    {TMimeChar::CP936, "A中", "\x41\xd6\xd0"sv},
    {TMimeChar::GB18030, "A中😀", "\x41\xd6\xd0\x94\x39\xfc\x36"sv},
    {TMimeChar::ISO_2022_CN, "A中", "\x41\x1b\x24\x29\x41\x0e\x56\x50\x0f"sv},
    {TMimeChar::ISO_2022_CNE, "A中", "\x41\x1b\x24\x29\x41\x0e\x56\x50\x0f"sv},
    {TMimeChar::HZ, "", ""sv},
    {TMimeChar::EUC_TW, "A中", "\x41\xc4\xe3"sv},
    {TMimeChar::BIG5, "A中", "\x41\xa4\xa4"sv},
    {TMimeChar::CP950, "A中", "\x41\xa4\xa4"sv},
    {TMimeChar::BIG5_HKSCS, "A中", "\x41\xa4\xa4"sv},
    {TMimeChar::EUC_KR, "A한", "\x41\xc7\xd1"sv},
    {TMimeChar::CP949, "A한", "\x41\xc7\xd1"sv},
    {TMimeChar::CP1361, "A한", "\x41\xd0\x65"sv},
    {TMimeChar::ISO_2022_KR, "A한", "\x1b\x24\x29\x43\x41\x0e\x47\x51\x0f"sv},
    {TMimeChar::CP737, "Aλ", "\x41\xa2"sv},
    {TMimeChar::CP775, "Aą", "\x41\xd0"sv},
    {TMimeChar::CP853, "", ""sv},
    {TMimeChar::CP855, "AЖ", "\x41\xea"sv},
    {TMimeChar::CP857, "Ağ", "\x41\xa7"sv},
    {TMimeChar::CP858, "A€", "\x41\xd5"sv},
    {TMimeChar::CP860, "Aã", "\x41\x84"sv},
    {TMimeChar::CP861, "Að", "\x41\x8c"sv},
    {TMimeChar::CP863, "Aé", "\x41\x82"sv},
    {TMimeChar::CP864, "A٣", "\x41\xb3"sv},
    {TMimeChar::CP865, "Aø", "\x41\x9b"sv},
    {TMimeChar::CP869, "Aλ", "\x41\xe5"sv},
    {TMimeChar::CP1125, "Aї", "\x41\xf9"sv},
};
// clang-format on

TEST(SynaChar, EverySetConvertsBothWaysOrLeavesTheTextAlone) {
    // A table shorter or longer than the enum would leave a set untested or index past it, so the
    // sizes must agree before the loop runs.
    ASSERT_EQ(std::size(kRows), size_t(kMimeCharCount));
    // Counts the rows with no bytes. The final check pins that count, so adding an iconv name for
    // a set, or losing one, shows up here.
    int lacking = 0;
    for (int i = 0; i < kMimeCharCount; ++i) {
        const Row& r = kRows[i];
        // Catches a reordered or missing row: row i must hold the enumerator whose value is i.
        ASSERT_EQ(int(r.set), i);
        const std::string id = GetIDFromCP(r.set);
        // The name a set reports must lead back to the same set, so every set has a name that
        // GetCPFromID understands.
        EXPECT_EQ(GetCPFromID(id), r.set) << id;
        if (r.bytes.empty()) {
            ++lacking;
            // A set with no sample bytes must also have no iconv name; the two facts are tested
            // together.
            EXPECT_EQ(iconvName(r.set), nullptr) << id;
            // Converting into a set iconv lacks returns the input as it was, instead of empty or
            // partial output.
            EXPECT_EQ(CharsetConversion("A\xd0\x96", TMimeChar::UTF_8, r.set), "A\xd0\x96") << id;
            // The same holds when the unknown set is the source. The CP1251 target would otherwise
            // have turned 0xC6 into another byte sequence.
            EXPECT_EQ(CharsetConversion("A\xc6", r.set, TMimeChar::CP1251), "A\xc6") << id;
            continue;
        }
        // Encoding the UTF-8 sample must give exactly the table's bytes, including the shift
        // escapes for the ISO-2022 sets.
        EXPECT_EQ(CharsetConversion(r.utf8, TMimeChar::UTF_8, r.set), r.bytes) << id;
        // Decoding the bytes must give back the sample, so each supported row is checked in both
        // directions.
        EXPECT_EQ(CharsetConversion(r.bytes, r.set, TMimeChar::UTF_8), r.utf8) << id;
    }
    // 21 rows in kRows have empty bytes; this number must change together with the table.
    EXPECT_EQ(lacking, 21);
}

TEST(SynaChar, ConvertsCyrillicAndMarksWhatIsLost) {
    // The same six letters in KOI8-R and CP866 follow; each output has six bytes because every
    // letter maps to one byte in both sets.
    const std::string privet = "\xcf\xf0\xe8\xe2\xe5\xf2"; // "Привет" in cp1251
    EXPECT_EQ(CharsetConversion(privet, TMimeChar::CP1251, TMimeChar::KOI8_R),
              "\xf0\xd2\xc9\xd7\xc5\xd4");
    EXPECT_EQ(CharsetConversion(privet, TMimeChar::CP1251, TMimeChar::CP866),
              "\x8f\xe0\xa8\xa2\xa5\xe2");
    // A letter the target lacks becomes '?'; bytes the source cannot decode
    // become U+FFFD.
    EXPECT_EQ(CharsetConversion("a\xc6", TMimeChar::CP1251, TMimeChar::ISO_8859_1), "a?");
    // Byte 0xFF can never occur in UTF-8. It becomes U+FFFD, which UTF-16LE writes low byte first
    // as FD FF after the 'a' and its zero byte.
    EXPECT_EQ(CharsetConversion("a\xff", TMimeChar::UTF_8, TMimeChar::UTF_16LE),
              std::string("a\0\xfd\xff", 4));
    // Transliteration, where iconv knows one.
    EXPECT_EQ(CharsetConversionTrans("\xe2\x80\x9cq\xe2\x80\x9d", TMimeChar::UTF_8,
                                     TMimeChar::ISO_8859_1, {}, true),
              "\"q\"");
    // The table replaces (or with 0 deletes) characters between the steps.
    EXPECT_EQ(CharsetConversionEx("\xe9t\xe9!", TMimeChar::ISO_8859_1, TMimeChar::ISO_8859_1,
                                  {0x00E9, 'e', '!', 0}),
              "ete");
    // A stateful target ends in its initial state.
    EXPECT_EQ(CharsetConversion("\xe6\x97\xa5", TMimeChar::UTF_8, TMimeChar::ISO_2022_JP),
              "\x1b$BF|\x1b(B");
}

TEST(SynaChar, NamesMarksAndIdealSets) {
    // These two checks assume the test process runs with CP1251 as its current code page and CP866
    // as its OEM one; StringToWide and WideToString below depend on the first.
    EXPECT_EQ(GetCurCP(), TMimeChar::CP1251);
    EXPECT_EQ(GetCurOEMCP(), TMimeChar::CP866);
    // The value matches the table order above, where CP1251 is the fifteenth row, counting from
    // zero at ISO_8859_1.
    EXPECT_EQ(int(TMimeChar::CP1251), 14);
    const struct {
        const char* name;
        TMimeChar set;
    } names[] = {{"windows-1251", TMimeChar::CP1251},
                 {"CP1251", TMimeChar::CP1251},
                 {"x-cp1251", TMimeChar::CP1251},
                 {"koi8-r", TMimeChar::KOI8_R},
                 {"IBM866", TMimeChar::CP866},
                 {"cp866", TMimeChar::CP866},
                 {"utf-8", TMimeChar::UTF_8},
                 {"\"UTF8\"", TMimeChar::UTF_8},
                 {"iso8859-5", TMimeChar::ISO_8859_5},
                 {"ISO_8859-2", TMimeChar::ISO_8859_2},
                 {"us-ascii", TMimeChar::ISO_8859_1},
                 {"Shift_JIS", TMimeChar::SHIFT_JIS},
                 {"x-mac-cyrillic", TMimeChar::MACCYR},
                 {"IBM00858", TMimeChar::CP858},
                 {"no-such-set", TMimeChar::ISO_8859_1},
                 {"", TMimeChar::ISO_8859_1}};
    // Lookup ignores case and surrounding quotes and accepts several spellings per set. Unknown,
    // empty and us-ascii names all fall back to ISO_8859_1.
    for (const auto& n : names)
        EXPECT_EQ(GetCPFromID(n.name), n.set) << n.name;
    // In the reverse direction, each set yields a single canonical name, whatever spelling it was
    // looked up by.
    EXPECT_EQ(GetIDFromCP(TMimeChar::CP1251), "windows-1251");
    EXPECT_EQ(GetIDFromCP(TMimeChar::KOI8_R), "KOI8-R");

    EXPECT_EQ(GetBOM(TMimeChar::UTF_8), "\xef\xbb\xbf");
    EXPECT_EQ(GetBOM(TMimeChar::UTF_16LE), "\xff\xfe");
    // UCS_4 gets the big-endian four-byte mark. A set without a byte order mark yields an empty
    // string.
    EXPECT_EQ(GetBOM(TMimeChar::UCS_4), std::string("\0\0\xfe\xff", 4));
    EXPECT_EQ(GetBOM(TMimeChar::CP1251), "");

    // Text needs conversion only when it contains a byte above 0x7F; CR and LF do not count.
    EXPECT_FALSE(NeedCharsetConversion("plain ascii\r\n"));
    EXPECT_TRUE(NeedCharsetConversion("\xc6"));

    // Cyrillic fits ISO-8859-5 (the first such set in order); Greek fits
    // ISO-8859-7; a mixture loses least in a set that has most of it.
    EXPECT_EQ(IdealCharsetCoding("\xcf\xf0\xe8", TMimeChar::CP1251, IdealCharsets),
              TMimeChar::ISO_8859_5);
    EXPECT_EQ(IdealCharsetCoding("\xce\xbb", TMimeChar::UTF_8, IdealCharsets),
              TMimeChar::ISO_8859_7);
    // ISO_8859_1 has neither of the two Cyrillic letters and KOI8_R has both, so KOI8_R is picked
    // even though it comes later in the set.
    EXPECT_EQ(IdealCharsetCoding("\xcf\xf0", TMimeChar::CP1251,
                                 MimeSet({TMimeChar::ISO_8859_1, TMimeChar::KOI8_R})),
              TMimeChar::KOI8_R);
    // With an empty candidate set, the source set itself is returned.
    EXPECT_EQ(IdealCharsetCoding("x", TMimeChar::CP1251, TMimeSetChar()), TMimeChar::CP1251);

    // The narrow side is the current code page, so 0xC6 becomes Ж, as in the CP1251 row of kRows.
    EXPECT_EQ(StringToWide("\xc6z"), u"Жz");
    // The CJK character has no CP1251 byte and is written as '?', while the other two characters
    // convert normally.
    EXPECT_EQ(WideToString(u"Жz\u4e2d"), "\xc6z?");
}

} // namespace
