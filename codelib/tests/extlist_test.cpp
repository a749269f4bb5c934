/*
 * Tests TExtList, a cache that maps file extensions to a shell type name and a system icon index.
 * It asks the Shell callbacks given at construction only when a value is first needed.
 * CountingShell counts each question per extension. That shows one fetch per extension whatever
 * its letter case, separate fetches for the two values, cached failures and renumbering after a
 * delete. The last test uses the shared process cache against the real shell.
 */
#include "codelib/extlist.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using codelib::TExtList;

// Counts each question per extension; ".fail" is an extension the shell
// cannot answer for.
struct CountingShell {
    QMap<QString, int> typeAsked, indexAsked;
    // ".fail" answers an empty type and -1. Other extensions answer "type of " plus the extension
    // and 100 plus its length, so ".png" gives 104 and ".never" gives 106.
    TExtList::Shell shell() {
        return {[this](const QString& ext) {
                    ++typeAsked[ext];
                    return ext == u".fail" ? QString() : QStringLiteral("type of ") + ext;
                },
                [this](const QString& ext) {
                    ++indexAsked[ext];
                    return ext == u".fail" ? -1 : 100 + static_cast<int>(ext.size());
                }};
    }
};

// Two rounds over six spellings leave three entries and one question per value per extension, the
// failing one included.
TEST(ExtList, EachValueIsFetchedOncePerExtensionInAnyCase) {
    CountingShell fake;
    TExtList cache(fake.shell());
    struct Step {
        const char* name;
        const char16_t* ext;
    };
    const Step steps[] = {{"first", u".txt"},  {"upper", u".TXT"},    {"mixed", u".Txt"},
                          {"other", u".jpeg"}, {"failing", u".fail"}, {"failing again", u".FAIL"}};
    for (int round = 0; round < 2; ++round)
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            (void)cache.FileType(s.ext);
            (void)cache.SysIndex(s.ext);
        }
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_EQ(fake.typeAsked, (QMap<QString, int>{{".txt", 1}, {".jpeg", 1}, {".fail", 1}}));
    EXPECT_EQ(fake.indexAsked, (QMap<QString, int>{{".txt", 1}, {".jpeg", 1}, {".fail", 1}}));
    // The entry keeps the spelling it was first asked with.
    EXPECT_EQ(cache.FileType(u".TXT"), u"type of .txt"_qs) << "the first spelling is asked";
    EXPECT_EQ(cache.SysIndex(u".fail"), -1) << "a failure is cached";
    EXPECT_EQ(fake.indexAsked[".fail"], 1);
}

TEST(ExtList, ValuesAreFetchedIndependently) {
    CountingShell fake;
    TExtList cache(fake.shell());
    // Add creates an entry without asking anything; the index and the type are then each fetched
    // only when read.
    const int i = cache.Add(u".png");
    EXPECT_EQ(cache.SysIndexI(i), 104);
    EXPECT_EQ(fake.typeAsked.value(".png"), 0) << "the type name is not asked for an index";
    EXPECT_EQ(cache.FileTypeI(i), u"type of .png"_qs);
    EXPECT_EQ(fake.indexAsked.value(".png"), 1);
}

TEST(ExtList, EntriesAreRenumberedAfterDelete) {
    struct Case {
        const char* name;
        std::function<bool(TExtList&)> remove;
        bool removed;
        QStringList remaining; // in entry order
    };
    const Case cases[] = {
        {"Delete first", [](TExtList& c) { return c.Delete(u".A"); }, true, {".b", ".c", ".d"}},
        {"Delete middle", [](TExtList& c) { return c.Delete(u".c"); }, true, {".a", ".b", ".d"}},
        {"DeleteI last", [](TExtList& c) { return c.DeleteI(3); }, true, {".a", ".b", ".c"}},
        {"DeleteI first", [](TExtList& c) { return c.DeleteI(0); }, true, {".b", ".c", ".d"}},
        {"Delete absent",
         [](TExtList& c) { return c.Delete(u".z"); },
         false,
         {".a", ".b", ".c", ".d"}},
        {"DeleteI -1", [](TExtList& c) { return c.DeleteI(-1); }, false, {".a", ".b", ".c", ".d"}},
        {"DeleteI Count",
         [](TExtList& c) { return c.DeleteI(4); },
         false,
         {".a", ".b", ".c", ".d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingShell fake;
        TExtList cache(fake.shell());
        // Added out of alphabetical order, so entry order and name order differ.
        for (const char16_t* e : {u".c", u".a", u".d", u".b"})
            (void)cache.FileType(e);
        cache.Clear();
        for (const char16_t* e : {u".a", u".b", u".c", u".d"})
            cache.Add(e);
        EXPECT_EQ(c.remove(cache), c.removed);
        ASSERT_EQ(cache.Count(), c.remaining.size());
        for (int i = 0; i < c.remaining.size(); ++i) {
            const QString& ext = c.remaining[i];
            // Find matches in any case and returns the position after renumbering.
            EXPECT_EQ(cache.Find(ext), i) << ext.toStdString();
            EXPECT_EQ(cache.Find(ext.toUpper()), i) << ext.toStdString();
            EXPECT_EQ(cache.FileTypeI(i), QStringLiteral("type of ") + ext);
        }
    }
}

TEST(ExtList, OutOfRangeAndClear) {
    CountingShell fake;
    TExtList cache(fake.shell());
    // Find adds no entry, but SysIndex does, so the same Find then returns 0. Indexes outside the
    // entries give an empty type and -1 instead of raising.
    EXPECT_EQ(cache.Find(u".never"), -1);
    EXPECT_EQ(cache.SysIndex(u".never"), 106);
    EXPECT_EQ(cache.Find(u".never"), 0);
    for (int bad : {-1, cache.Count()}) {
        EXPECT_EQ(cache.FileTypeI(bad), QString());
        EXPECT_EQ(cache.SysIndexI(bad), -1);
    }
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Find(u".never"), -1);
    // After Clear, numbering starts again at 0.
    EXPECT_EQ(cache.Add(u".x"), 0);
}

TEST(ExtList, TheSharedCacheAsksTheShell) {
    TExtList* list = codelib::ExtList();
    EXPECT_EQ(codelib::ExtList(), list);
    EXPECT_TRUE(list->programOwned());
    // The values come from the real shell, so only their presence is checked.
    EXPECT_GE(list->SysIndex(u".txt"), 0);
    EXPECT_FALSE(list->FileType(u".txt").isEmpty());
}

} // namespace
