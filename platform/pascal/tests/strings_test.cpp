// String blocks and their conversions: an 8-bit block keeps its UTF-16 form
// only while it is unchanged, and the block conversions give exactly what
// the code-page conversions of the runtime library give.
#include "platform/pascal/classinfo.h"
#include "platform/pascal/types.h"
#include "platform/pascal/value.h"
#include "platform/rtl/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pascal;

std::u16string wide(const void* w) {
    return std::u16string(wstrView(w));
}

// Frees a block and whatever it keeps (ASan reports a twin left behind).
struct Ref {
    void* p;
    ~Ref() { rcRelease(p); }
};

TEST(StringBlocks, AnUnchangedStringKeepsItsUtf16Form) {
    Ref s{astrNew("\xcf\xf0\xe8\xe2\xe5\xf2", 6)}; // "Привет"
    Ref w1{astrToWide(s.p)}, w2{astrToWide(s.p)};
    EXPECT_EQ(w1.p, w2.p); // the second conversion is the kept one
    EXPECT_EQ(wide(w1.p), u"Привет");
    EXPECT_EQ(hdr(w1.p)->rc, 3); // two holders and the string itself
}

TEST(StringBlocks, AStringChangedInPlaceGetsANewForm) {
    struct Case {
        const char* name;
        void (*change)(void** slot);
        std::u16string want;
    };
    const Case cases[] = {
        {"unique then set a character",
         [](void** slot) {
             ASSERT_TRUE(astrUnique(slot));
             static_cast<char*>(*slot)[0] = 'x';
         },
         u"xbc"},
        {"append in place",
         [](void** slot) {
             bool moved = false;
             Ref tail{astrNew("\xff", 1)};
             void* r = astrConcat(*slot, tail.p, true, &moved);
             ASSERT_TRUE(moved);
             *slot = r;
         },
         u"abcя"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* s = astrNew("abc", 3);
        rcRelease(astrToWide(s)); // converted once: the form is kept
        c.change(&s);
        Ref w{astrToWide(s)};
        EXPECT_EQ(wide(w.p), c.want);
        rcRelease(s);
    }
}

TEST(StringBlocks, ASharedStringMadeUniqueLeavesTheOtherOwnersForm) {
    void* a = astrNew("abc", 3);
    rcAddRef(a);
    void* b = a;
    Ref before{astrToWide(a)};
    ASSERT_TRUE(astrUnique(&b)); // a copy: the original keeps its text and form
    static_cast<char*>(b)[0] = 'z';
    Ref wa{astrToWide(a)}, wb{astrToWide(b)};
    EXPECT_EQ(wa.p, before.p);
    EXPECT_EQ(wide(wa.p), u"abc");
    EXPECT_EQ(wide(wb.p), u"zbc");
    rcRelease(a);
    rcRelease(b);
}

TEST(StringBlocks, ConstantsKeepNoForm) {
    void* k = astrImmortal("abc");
    Ref w1{astrToWide(k)}, w2{astrToWide(k)};
    EXPECT_NE(w1.p, w2.p);
    EXPECT_EQ(hdr(k)->flags & kRcTwin, 0);
    astrFreeImmortal(k);
}

TEST(StringBlocks, ConversionsMatchTheCodePageForEveryByteAndUnit) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(char(b));
    Ref s{astrNew(bytes.data(), bytes.size())};
    Ref w{astrToWide(s.p)};
    EXPECT_EQ(wide(w.p), rtl::ansiToWide(bytes));
    Ref back{wstrToAstr(w.p)};
    EXPECT_EQ(astrView(back.p), bytes); // every byte survives the round trip

    std::u16string units;
    for (int u = 1; u < 0x10000; ++u)
        if (u < 0xD800 || u > 0xDFFF) units.push_back(char16_t(u));
    Ref all{wstrNew(units.data(), units.size())};
    Ref narrow{wstrToAstr(all.p)};
    EXPECT_EQ(astrView(narrow.p), rtl::wideToAnsi(units));

    const std::u16string pairs = u"a\U0001F600b\xD800"
                                 u"c"; // a lone half too
    Ref withPairs{wstrNew(pairs.data(), pairs.size())};
    Ref np{wstrToAstr(withPairs.p)};
    EXPECT_EQ(astrView(np.p), rtl::wideToAnsi(pairs));
    EXPECT_EQ(astrView(np.p), "a?b?c");
}

// Blocks of a megabyte and more live in mappings of their own: growing one
// past that size, growing and shrinking it there, converting it and freeing
// it keep every byte and element (ASan sees a block used after its move).
TEST(StringBlocks, LargeBlocksKeepTheirContentsAcrossEveryChange) {
    constexpr size_t kMiB = size_t(1) << 20;
    struct Case {
        const char* name;
        void (*run)();
    };
    static const auto patterned = [](size_t from, size_t n) {
        std::string t(n, ' ');
        for (size_t i = 0; i < n; ++i)
            t[i] = char('a' + (from + i) % 23);
        return t;
    };
    const Case cases[] = {
        {"8-bit appends in place past 1 and 2 MiB",
         [] {
             void* s = nullptr;
             size_t len = 0;
             while (len < 5 * kMiB) {
                 const std::string piece = patterned(len, 300 * 1024 + 7);
                 Ref tail{astrNew(piece.data(), piece.size())};
                 bool moved = false;
                 void* r = astrConcat(s, tail.p, true, &moved);
                 ASSERT_NE(r, kOutOfMemory);
                 if (!moved) rcRelease(s); // in place, the old pointer is this block
                 s = r;
                 len += piece.size();
             }
             Ref keep{s};
             ASSERT_EQ(size_t(rcLength(s)), len);
             EXPECT_EQ(astrView(s), patterned(0, len));
             EXPECT_EQ(astrData(s)[len], 0);
         }},
        {"UTF-16 appends in place past 2 MiB",
         [] {
             void* w = nullptr;
             size_t len = 0;
             std::u16string want;
             while (len < 2 * kMiB) {
                 std::u16string piece(100 * 1024 + 3, u'\x44f');
                 piece[0] = char16_t(len % 60000 + 1);
                 Ref tail{wstrNew(piece.data(), piece.size())};
                 bool moved = false;
                 void* r = wstrConcat(w, tail.p, true, &moved);
                 ASSERT_NE(r, kOutOfMemory);
                 if (!moved) rcRelease(w);
                 w = r;
                 len += piece.size();
                 want += piece;
             }
             Ref keep{w};
             EXPECT_EQ(wide(w), want);
         }},
        {"the UTF-16 form of a large string, kept and dropped",
         [] {
             const std::string text = patterned(0, 3 * kMiB + 5) + "\xff";
             void* s = astrNew(text.data(), text.size());
             Ref w{astrToWide(s)};
             EXPECT_EQ(wide(w.p), rtl::ansiToWide(text));
             EXPECT_TRUE(astrUnique(&s)); // the only owner changes it: the form goes
             EXPECT_EQ(hdr(s)->flags & kRcTwin, 0);
             EXPECT_EQ(hdr(w.p)->rc, 1);
             rcRelease(s);
         }},
        {"a dynamic array grown past 1 MiB, grown again and shrunk",
         [] {
             TypeTable types;
             void* a = nullptr;
             ASSERT_TRUE(dynSetLength(&a, types.tInteger, 1000));
             for (int i = 0; i < 1000; ++i)
                 static_cast<int32_t*>(a)[i] = i;
             for (int64_t n : {int64_t(400000), int64_t(1200000), int64_t(300000), int64_t(5)}) {
                 const int32_t before = rcLength(a);
                 ASSERT_TRUE(dynSetLength(&a, types.tInteger, n));
                 ASSERT_EQ(rcLength(a), n);
                 auto* d = static_cast<int32_t*>(a);
                 for (int64_t i = 0; i < n; ++i)
                     ASSERT_EQ(d[i], i < 1000 && i < before ? int32_t(i) : 0) << "index " << i;
             }
             rcRelease(a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

} // namespace
