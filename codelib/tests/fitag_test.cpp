// TFITag and the metadata members of TFIBitmap: tags round trip through
// files, lookups hand out copies, and tags whose sizes no longer describe
// their value are refused instead of being read past their end.

#include "codelib/fibitmap.h"
#include "codelib/fitag.h"

#include "fitesthelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using codelib::TFIBitmap;
using codelib::TFITag;

namespace {

// An ASCII tag holding text (with its terminating zero, as FreeImage counts).
std::unique_ptr<TFITag> textTag(const std::string& key, const std::string& text) {
    auto tag = std::make_unique<TFITag>();
    tag->SetKey(key);
    tag->SetTagType(FIDT_ASCII);
    tag->SetCount(static_cast<std::uint32_t>(text.size() + 1));
    tag->SetLength(static_cast<std::uint32_t>(text.size() + 1));
    EXPECT_TRUE(tag->SetValue(text.c_str()));
    return tag;
}

TEST(TFITag, NewAndEmptyTags) {
    TFITag fresh;
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_EQ(fresh.Key(), "");
    EXPECT_EQ(fresh.Count(), 0u);
    fresh.SetKey("Ключ");
    fresh.SetDescription("описание");
    fresh.SetID(0x010E);
    EXPECT_EQ(fresh.Key(), "Ключ");
    EXPECT_EQ(fresh.Description(), "описание");
    EXPECT_EQ(fresh.ID(), 0x010E);
    auto copy = fresh.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Key(), "Ключ");
    EXPECT_NE(copy->Tag(), fresh.Tag());

    TFITag empty;
    empty.Attach(nullptr);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.Key(), "");
    EXPECT_EQ(empty.Clone(), nullptr);
    EXPECT_EQ(empty.ToString(FIMD_COMMENTS), "");
    EXPECT_EQ(empty.Value(), nullptr);
    empty.SetKey("x");
    empty.SetCount(3);
    EXPECT_EQ(empty.Count(), 0u);
}

TEST(TFITag, CommentsRoundTripThroughFiles) {
    fitest::TempFolder dir;
    for (const char* name : {"заметка.png", "заметка.jpg"}) {
        SCOPED_TRACE(name);
        TFIBitmap b;
        fitest::fillPattern(b, 8, 8);
        auto tag = textTag("Comment", "Kestrune test");
        ASSERT_TRUE(b.SetMetadata(FIMD_COMMENTS, "Comment", tag.get()));
        EXPECT_EQ(b.GetMetadataCount(FIMD_COMMENTS), 1u);
        const QString file = dir.file(QString::fromUtf8(name));
        ASSERT_TRUE(b.SaveToFile(file));

        TFIBitmap loaded;
        ASSERT_TRUE(loaded.LoadFromFile(file));
        TFITag* found = nullptr; // a nil tag receives a new one
        ASSERT_TRUE(loaded.GetMetadata(FIMD_COMMENTS, "Comment", found));
        std::unique_ptr<TFITag> owned(found);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->ToString(FIMD_COMMENTS), "Kestrune test");
        // A copy: it outlives the bitmap it came from.
        loaded.Clear(true);
        EXPECT_EQ(found->Key(), "Comment");
        EXPECT_EQ(found->ToString(FIMD_COMMENTS), "Kestrune test");
    }
}

TEST(TFITag, LookupsFillTheGivenTagOrEmptyIt) {
    TFIBitmap b(FIT_BITMAP, 4, 4, 24);
    auto one = textTag("One", "1");
    auto two = textTag("Two", "22");
    ASSERT_TRUE(b.SetMetadata(FIMD_CUSTOM, "One", one.get()));
    ASSERT_TRUE(b.SetMetadata(FIMD_CUSTOM, "Two", two.get()));
    TFITag tag;
    TFITag* t = &tag;
    FIMETADATA* search = b.FindFirstMetadata(FIMD_CUSTOM, t);
    ASSERT_NE(search, nullptr);
    QStringList keys{QString::fromStdString(tag.Key())};
    while (b.FindNextMetadata(search, t))
        keys << QString::fromStdString(tag.Key());
    b.FindCloseMetadata(search);
    keys.sort();
    EXPECT_EQ(keys, QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(t, &tag);

    EXPECT_FALSE(b.GetMetadata(FIMD_CUSTOM, "Three", t));
    EXPECT_FALSE(tag.IsValid()); // not found: the handle is gone
    EXPECT_TRUE(b.GetMetadata(FIMD_CUSTOM, "Two", t));
    EXPECT_EQ(tag.ToString(FIMD_CUSTOM), "22");

    // Editing the copy changes the bitmap only through SetMetadata.
    tag.SetKey("Renamed");
    TFITag* check = nullptr;
    ASSERT_TRUE(b.GetMetadata(FIMD_CUSTOM, "Two", check));
    EXPECT_EQ(check->Key(), "Two");
    delete check;
    ASSERT_TRUE(b.SetMetadata(FIMD_CUSTOM, "Two", nullptr)); // removes it
    EXPECT_EQ(b.GetMetadataCount(FIMD_CUSTOM), 1u);
}

TEST(TFITag, SizesThatNoLongerDescribeTheValueAreRefused) {
    struct Case {
        const char* name;
        void (*spoil)(TFITag&);
    };
    const Case cases[] = {
        {"longer", [](TFITag& t) { t.SetLength(100000); }},
        {"more elements", [](TFITag& t) { t.SetCount(100000); }},
        {"wider type", [](TFITag& t) { t.SetTagType(FIDT_DOUBLE); }},
        {"unknown type", [](TFITag& t) { t.SetTagType(99); }},
    };
    TFIBitmap b(FIT_BITMAP, 4, 4, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tag = textTag("Comment", "sixteen bytes...");
        ASSERT_TRUE(tag->IsConsistent());
        c.spoil(*tag);
        EXPECT_FALSE(tag->IsConsistent());
        EXPECT_EQ(tag->Clone(), nullptr);
        EXPECT_EQ(tag->ToString(FIMD_COMMENTS), "");
        EXPECT_FALSE(b.SetMetadata(FIMD_COMMENTS, "Comment", tag.get()));
    }
    // Bytes given a text type after the fact have no terminating zero.
    auto bytes = std::make_unique<TFITag>();
    bytes->SetTagType(FIDT_BYTE);
    bytes->SetCount(4);
    bytes->SetLength(4);
    ASSERT_TRUE(bytes->SetValue("abcd"));
    EXPECT_EQ(bytes->ToString(FIMD_EXIF_MAIN).empty(), false);
    bytes->SetTagType(FIDT_ASCII);
    EXPECT_FALSE(bytes->IsConsistent());
    // FreeImage itself refuses a value whose sizes do not agree.
    TFITag odd;
    odd.SetTagType(FIDT_SHORT);
    odd.SetCount(3);
    odd.SetLength(5);
    EXPECT_FALSE(odd.SetValue("abcdef"));
}

} // namespace
