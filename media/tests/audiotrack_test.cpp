/*
 * Tests TAudioTrack's two copy methods and TAudioTrackList's ownership and index checks. fill
 * gives every field a distinct value derived from one base, so each copied value shows which track
 * it came from. rtl::TWeak references turn null once a track is destroyed, which reveals when the
 * list frees one.
 */
#include "media/audiotracklist.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace media {
namespace {

// With base 100, the texts become "f100", "a100" and so on, Number becomes 101 and FileSize
// becomes 110, while TempPregap takes the base itself.
void fill(TAudioTrack& t, int base) {
    t.TempPregap = base;
    t.FileName = QStringLiteral("f%1").arg(base);
    t.Artist = QStringLiteral("a%1").arg(base);
    t.Album = QStringLiteral("b%1").arg(base);
    t.Title = QStringLiteral("t%1").arg(base);
    t.Genre = QStringLiteral("g%1").arg(base);
    t.Date = QStringLiteral("d%1").arg(base);
    t.Comment = QStringLiteral("c%1").arg(base);
    t.Codec = QStringLiteral("k%1").arg(base);
    t.Number = base + 1;
    t.Pregap = base + 2;
    t.Postgap = base + 3;
    t.StartPos = base + 4;
    t.Length = base + 5;
    t.Bitrate = base + 6;
    t.ChannelCount = base + 7;
    t.SampleRate = base + 8;
    t.Resolution = base + 9;
    t.FileSize = base + 10;
}

// CopyTo overwrites every other field but leaves the target's TempPregap, so the 5 set here
// survives.
TEST(AudioTrack, CopyToCopiesEverythingButTheScratch) {
    TAudioTrack from, to;
    fill(from, 100);
    to.TempPregap = 5;
    from.CopyTo(&to);
    EXPECT_EQ(to.FileName, u"f100");
    EXPECT_EQ(to.Codec, u"k100");
    EXPECT_EQ(to.Number, 101);
    EXPECT_EQ(to.FileSize, 110);
    EXPECT_EQ(to.Comment, u"c100");
    EXPECT_EQ(to.Resolution, 109);
    EXPECT_EQ(to.TempPregap, 5);
    // A null target must simply return, and reaching the end of the test is the check.
    from.CopyTo(nullptr);
}

// SmartCopyTo only fills a target field that is empty or zero; a field already set keeps its
// value.
TEST(AudioTrack, SmartCopyToFillsOnlyGaps) {
    TAudioTrack from;
    fill(from, 100);
    from.Pregap = 500;

    TAudioTrack gaps;
    gaps.Number = 3;
    from.SmartCopyTo(&gaps);
    // Number 3 was already set in gaps, so from's 101 is not taken.
    EXPECT_EQ(gaps.Number, 3);
    EXPECT_EQ(gaps.Pregap, 500);
    EXPECT_EQ(gaps.FileName, u"f100");
    EXPECT_EQ(gaps.Codec, u"k100");
    EXPECT_EQ(gaps.FileSize, 110);
    // TempPregap stays 0 although from's is 100: it is not copied even into a zero.
    EXPECT_EQ(gaps.TempPregap, 0);

    // full has every field set except Title and Length, so only those two take from's values:
    // "t100" and 100 + 5 = 105.
    TAudioTrack full;
    fill(full, 200);
    full.Pregap = 200;
    full.Title.clear();
    full.Length = 0;
    from.SmartCopyTo(&full);
    EXPECT_EQ(full.Pregap, 200);
    EXPECT_EQ(full.Artist, u"a200");
    EXPECT_EQ(full.Title, u"t100");
    EXPECT_EQ(full.Length, 105);
    EXPECT_EQ(full.Bitrate, 206);
    EXPECT_EQ(full.TempPregap, 200);
}

// The list is heap-allocated and released with Free, to show that it destroys the tracks it still
// holds.
TEST(AudioTrackList, OwnsItsTracks) {
    auto* list = new TAudioTrackList;
    auto* a = new TAudioTrack;
    auto* b = new TAudioTrack;
    auto* c = new TAudioTrack;
    rtl::TWeak<TAudioTrack> wa(a), wb(b), wc(c);
    // Add returns the index of the new entry.
    EXPECT_EQ(list->Add(a), 0);
    EXPECT_EQ(list->Add(b), 1);
    EXPECT_EQ(list->Add(c), 2);
    EXPECT_EQ(list->Find(b), 1);
    TAudioTrack other;
    EXPECT_EQ(list->Find(&other), -1);
    // Exchange only swaps positions, so the order becomes c, b, a.
    list->Exchange(0, 2);
    EXPECT_EQ(list->Track(0), c);
    EXPECT_EQ(list->Track(2), a);
    // Deleting index 1 destroys b, and a moves from index 2 to index 1.
    list->Delete(1);
    EXPECT_EQ(wb.get(), nullptr);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Find(a), 1);
    list->Free();
    EXPECT_EQ(wa.get(), nullptr);
    EXPECT_EQ(wc.get(), nullptr);
}

TEST(AudioTrackList, DeleteOfTheOnlyTrackAndClear) {
    TAudioTrackList list;
    auto* a = new TAudioTrack;
    rtl::TWeak<TAudioTrack> wa(a);
    list.Add(a);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(wa.get(), nullptr);
    list.Add(new TAudioTrack);
    list.Add(new TAudioTrack);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// A track held by a list cannot be added again, to this list or another:
// both entries would free it.
TEST(AudioTrackList, ATrackBelongsToOneList) {
    TAudioTrackList first, second;
    auto* a = new TAudioTrack;
    first.Add(a);
    EXPECT_TRUE(a->InList());
    EXPECT_THROW(first.Add(a), rtl::EListError);
    EXPECT_THROW(second.Add(a), rtl::EListError);
    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(second.Count(), 0);
    // Null entries are not subject to the one-list rule: two of them are accepted, giving a count
    // of 3.
    first.Add(nullptr);
    first.Add(nullptr);
    EXPECT_EQ(first.Count(), 3);
}

TEST(AudioTrackList, IndexErrors) {
    TAudioTrackList list;
    list.Add(new TAudioTrack);
    // -1, 1 (equal to Count) and 1000 must all be rejected, by Track, by Delete and in either
    // argument of Exchange.
    for (int bad : {-1, 1, 1000}) {
        EXPECT_THROW(list.Track(bad), rtl::EListError);
        EXPECT_THROW(list.Delete(bad), rtl::EListError);
        EXPECT_THROW(list.Exchange(0, bad), rtl::EListError);
        EXPECT_THROW(list.Exchange(bad, 0), rtl::EListError);
    }
    // The message carries the bad index. No assertion runs if nothing is thrown, and the try block
    // only checks the text.
    try {
        list.Track(5);
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.message(), u"List index out of bounds (5)");
    }
    // The failed calls must leave the one track in place.
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
} // namespace media
