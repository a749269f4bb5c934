/*
 * Tests TCueSheet, which parses a CUE sheet into tracks, resolves each FILE name to an existing
 * audio file beside the sheet and fills the remaining fields from that file. The fixture places a
 * ten-second a.wav and a four-second b.wav in a temporary folder and accepts the .flac and .wav
 * extensions. Table-driven cases cover line parsing, file lookup, text encodings, errors on an
 * unreadable sheet, track ownership and randomly mutated sheets. The expectations trace the time
 * arithmetic: INDEX times become milliseconds, pregaps are the gap between INDEX 00 and INDEX 01,
 * and lengths end at the next track's pregap or at the file's end.
 */
#include "media/cuesheet.h"
#include "media/readaudiotags.h"
#include "media/tests/mediatesthelpers.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/widestringlist.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace media {
namespace {

class CueSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        extensions.Add(QStringLiteral(".flac"));
        extensions.Add(QStringLiteral(".wav"));
        // Ten seconds of audio, so track lengths can be checked against it.
        ASSERT_TRUE(test::writeFile(path("a.wav"), test::wav(10000, 8000, 1, 8)));
        // b.wav is 4000 ms of 22050 Hz stereo, so its tracks can be told apart from a.wav's 8000
        // Hz mono ones.
        ASSERT_TRUE(test::writeFile(path("b.wav"), test::wav(4000, 22050, 2, 16)));
    }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // Writes the sheet as UTF-8 with a mark and parses it into sheet.
    void parse(const QString& text, TCueSheet& sheet) {
        const QString file = path(QStringLiteral("sheet.cue"));
        // writeTextFile reports through a result struct rather than throwing, so .ok has to be
        // asserted.
        ASSERT_TRUE(rtl::writeTextFile(file, text, {rtl::TextEncoding::Utf8, true}).ok);
        sheet.ParseFile(file);
    }

    QTemporaryDir dir;
    rtl::TWideStringList extensions;
};

// One sheet per case and what its first track must hold.
struct LineCase {
    const char* name;
    const char16_t* sheet;
    // count is the number of tracks expected. The remaining fields are compared only on the first
    // track, and only when count is non-zero.
    int count;
    int number;
    int startPos;
    int pregap;
    const char16_t* artist;
    const char16_t* title;
    const char16_t* date;
};

TEST_F(CueSheetTest, LinesOfOneTrack) {
    // An INDEX time mm:ss:ff becomes milliseconds at 13 per frame: 03:25:37 gives 180000 + 25000 +
    // 37·13 = 205481. Pregap is INDEX 01 minus INDEX 00, so 00:01:00 and 00:00:74 give 1000 − 962
    // = 38; an INDEX 00 at zero gives no pregap. Malformed, missing or overflowing times read as
    // 0, TRACK without a number gives 0, and two quotes stay as literal characters. Repeated REM
    // prefixes are skipped, and lines before the first TRACK or FILE are ignored.
    const LineCase cases[] = {
        {"index time", u"FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 03:25:37\n", 1, 1, 205481, 0,
         u"", u"", u""},
        {"frames 0 and 74",
         u"FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 00 00:00:74\nINDEX 01 00:01:00\n", 1, 1, 1000,
         1000 - 74 * 13, u"", u"", u""},
        {"number 05", u"FILE a.wav WAVE\nTRACK 05 AUDIO\n", 1, 5, 0, 0, u"", u"", u""},
        {"no number", u"FILE a.wav WAVE\nTRACK AUDIO\n", 1, 0, 0, 0, u"", u"", u""},
        {"missing INDEX 01", u"FILE a.wav WAVE\nTRACK 02 AUDIO\nINDEX 02 00:10:00\n", 1, 2, 0, 0,
         u"", u"", u""},
        {"pregap at zero",
         u"FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 00 00:00:00\nINDEX 01 00:02:00\n", 1, 1, 2000, 0,
         u"", u"", u""},
        {"bad time letters", u"FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 01 00:x2:00\n", 1, 1, 0, 0,
         u"", u"", u""},
        {"bad time two parts", u"FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 01 01:02\n", 1, 1, 0, 0, u"",
         u"", u""},
        {"bad time four parts", u"FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 01 1:2:3:4\n", 1, 1, 0, 0,
         u"", u"", u""},
        {"time beyond 32 bits", u"FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 01 99999999:00:00\n", 1, 1,
         0, 0, u"", u"", u""},
        {"index without time", u"FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 01\n", 1, 1, 0, 0, u"", u"",
         u""},
        {"header REM DATE", u"REM DATE 1999\nFILE a.wav WAVE\nTRACK 1 AUDIO\n", 1, 1, 0, 0, u"",
         u"", u"1999"},
        {"track DATE wins", u"REM DATE 1999\nFILE a.wav WAVE\nTRACK 1 AUDIO\nREM DATE 2001\n", 1, 1,
         0, 0, u"", u"", u"2001"},
        {"performer override",
         u"PERFORMER Sheet\nFILE a.wav WAVE\nTRACK 1 AUDIO\nPERFORMER \"Own one\"\n", 1, 1, 0, 0,
         u"Own one", u"", u""},
        {"sheet performer", u"PERFORMER \"The Band\"\nFILE a.wav WAVE\nTRACK 1 AUDIO\n", 1, 1, 0, 0,
         u"The Band", u"", u""},
        {"lower case and indents", u"file a.wav wave\n  track 3 audio\n\ttitle \"Song\"\r\n", 1, 3,
         0, 0, u"", u"Song", u""},
        {"two quotes stay", u"FILE a.wav WAVE\nTRACK 1 AUDIO\nTITLE \"\"\n", 1, 1, 0, 0, u"",
         u"\"\"", u""},
        {"lines before a track", u"FILE a.wav WAVE\nTITLE Lost\nINDEX 01 00:01:00\nTRACK 1 AUDIO\n",
         1, 1, 0, 0, u"", u"", u""},
        {"a chain of REM", u"FILE a.wav WAVE\nTRACK 1 AUDIO\nREM REM rem REM  REM DATE 2003\n", 1,
         1, 0, 0, u"", u"", u"2003"},
        {"bare REM and REMARK", u"REM\nREMARK x\nFILE a.wav WAVE\nTRACK 1 AUDIO\nREM\n", 1, 1, 0, 0,
         u"", u"", u""},
        {"no track", u"FILE a.wav WAVE\n", 0, 0, 0, 0, u"", u"", u""},
        {"empty sheet", u"", 0, 0, 0, 0, u"", u"", u""},
        {"track before any file", u"TRACK 1 AUDIO\n", 0, 0, 0, 0, u"", u"", u""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument makes the sheet own its tracks, as OwnershipAndLaterSheets shows, so
        // each iteration frees them.
        TCueSheet sheet(&extensions, true);
        parse(QString::fromUtf16(c.sheet), sheet);
        ASSERT_EQ(sheet.Count(), c.count);
        if (!c.count) continue;
        const TAudioTrack* t = sheet.Tracks(0);
        // FILE names are resolved against the sheet's folder, so a bare a.wav comes back as a full
        // path.
        EXPECT_EQ(t->FileName, path("a.wav"));
        EXPECT_EQ(t->Number, c.number);
        EXPECT_EQ(t->StartPos, c.startPos);
        EXPECT_EQ(t->Pregap, c.pregap);
        EXPECT_EQ(t->Artist, QString::fromUtf16(c.artist));
        EXPECT_EQ(t->Title, QString::fromUtf16(c.title));
        EXPECT_EQ(t->Date, QString::fromUtf16(c.date));
        // No case uses POSTGAP, so it must stay 0 everywhere.
        EXPECT_EQ(t->Postgap, 0);
    }
}

TEST_F(CueSheetTest, TracksOfOneAndOfSeveralFiles) {
    TCueSheet sheet(&extensions, true);
    // TITLE, GENRE and COMMENT placed before the first FILE apply to every track: TITLE fills
    // Album, and a track's own GENRE overrides the sheet's.
    parse(QStringLiteral("TITLE \"Album\"\nGENRE Jazz\nCOMMENT hi\n"
                         "FILE \"a.wav\" WAVE\n"
                         "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                         "  TRACK 02 AUDIO\n    INDEX 00 03:58:00\n    INDEX 01 04:00:00\n"
                         "FILE b.wav WAVE\n"
                         "  TRACK 03 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:01:00\n"
                         "  TRACK 04 AUDIO\n    GENRE Pop\n    INDEX 00 00:02:00\n"
                         "    INDEX 01 00:02:50\n"),
          sheet);
    ASSERT_EQ(sheet.Count(), 4);
    // A track ends where the next track of the same file begins, less that track's pregap. Track 1
    // gives 240000 − 2000 − 0 = 238000, and track 3 gives 2650 − 650 − 1000 = 1000; the last track
    // of a file runs to the file's end.
    struct Expect {
        const char* file;
        int startPos, pregap, length;
        const char16_t* genre;
    } expect[] = {
        {"a.wav", 0, 0, 238000, u"Jazz"},
        // Last track of its file, starting beyond the file's ten seconds:
        // length 0, never negative.
        {"a.wav", 240000, 2000, 0, u"Jazz"},
        {"b.wav", 1000, 0, 2650 - 650 - 1000, u"Jazz"},
        // The last track runs from its start to the file's end: its own
        // pregap lies before its start.
        {"b.wav", 2650, 650, 4000 - 2650, u"Pop"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TAudioTrack* t = sheet.Tracks(i);
        EXPECT_EQ(t->FileName, path(QString::fromLatin1(expect[i].file)));
        EXPECT_EQ(t->Number, i + 1);
        EXPECT_EQ(t->StartPos, expect[i].startPos);
        EXPECT_EQ(t->Pregap, expect[i].pregap);
        EXPECT_EQ(t->Length, expect[i].length);
        EXPECT_EQ(t->Genre, QString::fromUtf16(expect[i].genre));
        EXPECT_EQ(t->Album, u"Album");
        EXPECT_EQ(t->Comment, u"hi");
        // Gaps filled from the file itself.
        EXPECT_EQ(t->Codec, u"Wave");
        // Technical values come from the resolved file: the first two tracks from a.wav, the last
        // two from b.wav.
        EXPECT_EQ(t->SampleRate, i < 2 ? 8000 : 22050);
        EXPECT_EQ(t->ChannelCount, i < 2 ? 1 : 2);
        EXPECT_EQ(t->FileSize, QFileInfo(t->FileName).size());
    }
    // Out-of-range indexes give nullptr, not an exception as with TAudioTrackList.
    EXPECT_EQ(sheet.Tracks(4), nullptr);
    EXPECT_EQ(sheet.Tracks(-1), nullptr);
}

TEST_F(CueSheetTest, MissingFilesTryTheAllowedExtensions) {
    ASSERT_TRUE(test::writeFile(path("my song.flac"), test::wav(1000)));
    ASSERT_TRUE(test::writeFile(path("st*r?.wav"), test::wav(1000)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wav")));
    // A named pipe checks that a non-regular file is never taken as a track's file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.wav")).constData(), 0600), 0);
    // A FILE name that does not lead to a file is tried with each accepted extension, either in
    // place of its own or added to it. A name with * or ? is matched as a case-insensitive mask in
    // the sheet's folder, taking the first match in name order, while an existing file with those
    // characters in its name is used as written. Folders and pipes never match, and a sheet with
    // no file for its FILE keeps no track.
    struct Case {
        const char* name;
        const char16_t* file;
        const char* found; // nullptr: no track
    } cases[] = {
        {"flac beside", u"\"my song.wav\" WAVE", "my song.flac"},
        {"extension added", u"\"my song\" WAVE", "my song.flac"},
        {"wav for mp3", u"a.mp3 MP3", "a.wav"},
        {"no match", u"c.mp3 MP3", nullptr},
        {"folder is no file", u"folder.wav WAVE", nullptr},
        {"a mask matches", u"\"a*.wav\" WAVE", "a.wav"},
        {"the first match in name order", u"?.WAV WAVE", "a.wav"},
        {"a mask with an allowed extension", u"\"my*ng.wav\" WAVE", "my song.flac"},
        {"a mask matching nothing", u"\"z*.wav\" WAVE", nullptr},
        {"a name with * and ? as written", u"\"st*r?.wav\" WAVE", "st*r?.wav"},
        {"pipe is no file", u"pipe.wav WAVE", nullptr},
        {"no mask reaches a pipe", u"pip*.wav WAVE", nullptr},
        {"backslashes", u"sub\\none.wav WAVE", nullptr},
        {"empty name", u"WAVE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCueSheet sheet(&extensions, true);
        parse(QStringLiteral("FILE %1\nTRACK 1 AUDIO\nTITLE T\n").arg(QString::fromUtf16(c.file)),
              sheet);
        if (!c.found) {
            EXPECT_EQ(sheet.Count(), 0);
            continue;
        }
        ASSERT_EQ(sheet.Count(), 1);
        EXPECT_EQ(sheet.Tracks(0)->FileName, path(QString::fromUtf8(c.found)));
        EXPECT_EQ(sheet.Tracks(0)->Title, u"T");
    }
    // With no extension list nothing can stand in, so the missing "my song.wav" gives no track
    // even though "my song.flac" exists.
    TCueSheet bare(nullptr, true);
    parse(QStringLiteral("FILE \"my song.wav\" WAVE\nTRACK 1 AUDIO\n"), bare);
    EXPECT_EQ(bare.Count(), 0);
    // The system's calls end a name at a NUL: what the sheet keeps must be a
    // file by its whole name, never a shorter one that happens to exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(test::writeFile(path("sub/c.wav"), test::wav(1000)));
    // The explicit lengths keep the NUL bytes inside each name, which a plain literal would cut
    // off. The test does not name the file that should be found; it only requires that every kept
    // track names a real file.
    for (const QByteArray& name : {QByteArray("a.wav\0", 6), QByteArray("\"a.wav\0x\"", 9),
                                   QByteArray("sub\\c.wav\0", 10)}) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QString file = path(QStringLiteral("nul.cue"));
        // Written as raw bytes without a mark, so the NUL reaches the parser unchanged.
        ASSERT_TRUE(test::writeFile(file, "FILE " + name + " WAVE\nTRACK 1 AUDIO\n"));
        TCueSheet nul(&extensions, true);
        nul.ParseFile(file);
        for (int i = 0; i < nul.Count(); ++i)
            EXPECT_TRUE(QFileInfo(nul.Tracks(i)->FileName).isFile());
    }
}

TEST_F(CueSheetTest, EncodingsAndLineEnds) {
    // CR, LF and CRLF line ends are mixed on purpose, and every encoding must give the same three
    // fields.
    const QString text =
        QStringLiteral("PERFORMER \"Кино\"\rTITLE \"Группа крови\"\nFILE a.wav WAVE\r\n"
                       "TRACK 01 AUDIO\r\nTITLE \"Звезда по имени Солнце\"\rINDEX 01 00:00:00\n");
    const QString file = path(QStringLiteral("sheet.cue"));
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cp1251", QByteArray::fromStdString(rtl::toAnsi(text))},
        {"utf-8 with mark", rtl::encodeText(text, rtl::TextEncoding::Utf8, true)},
        {"utf-16 le with mark", rtl::encodeText(text, rtl::TextEncoding::Utf16LE, true)},
        {"utf-16 be with mark", rtl::encodeText(text, rtl::TextEncoding::Utf16BE, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::writeFile(file, c.bytes));
        TCueSheet sheet(&extensions, true);
        sheet.ParseFile(file);
        ASSERT_EQ(sheet.Count(), 1);
        EXPECT_EQ(sheet.Tracks(0)->Artist, u"Кино");
        EXPECT_EQ(sheet.Tracks(0)->Album, u"Группа крови");
        EXPECT_EQ(sheet.Tracks(0)->Title, u"Звезда по имени Солнце");
    }
}

// The sheet's path uses a backslash separator inside a Cyrillic folder. ParseFile still opens it,
// and FILE resolves to 01.wav beside it, whose 3000 ms becomes the track's length.
TEST_F(CueSheetTest, SheetsInACyrillicFolderByABackslashName) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Альбом")));
    ASSERT_TRUE(test::writeFile(path("Альбом/01.wav"), test::wav(3000)));
    ASSERT_TRUE(test::writeFile(path("Альбом/x.cue"), "FILE 01.wav WAVE\nTRACK 1 AUDIO\n"));
    TCueSheet sheet(&extensions, true);
    sheet.ParseFile(path("Альбом\\x.cue"));
    ASSERT_EQ(sheet.Count(), 1);
    EXPECT_EQ(sheet.Tracks(0)->FileName, path("Альбом/01.wav"));
    EXPECT_EQ(sheet.Tracks(0)->Length, 3000);
}

// A missing file, a folder and a named pipe each raise EFOpenError, and none of them leaves a
// track behind.
TEST_F(CueSheetTest, MissingSheetRaisesTheFileError) {
    TCueSheet sheet(&extensions, true);
    EXPECT_THROW(sheet.ParseFile(path("none.cue")), rtl::EFOpenError);
    EXPECT_THROW(sheet.ParseFile(dir.path()), rtl::EFOpenError);
    const QString fifo = path(QStringLiteral("pipe.cue"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(sheet.ParseFile(fifo), rtl::EFOpenError);
    EXPECT_EQ(sheet.Count(), 0);
}

TEST_F(CueSheetTest, OwnershipAndLaterSheets) {
    rtl::TWeak<TAudioTrack> owned, kept;
    auto* mine = new TCueSheet(&extensions, true);
    parse(QStringLiteral("FILE a.wav WAVE\nTRACK 1 AUDIO\n"), *mine);
    owned = mine->Tracks(0);
    mine->Free();
    EXPECT_EQ(owned.get(), nullptr);

    auto* lent = new TCueSheet(&extensions, false);
    // AddTrack appends an empty track for the caller to fill. Each later ParseFile appends after
    // the existing tracks.
    TAudioTrack* added = lent->AddTrack();
    added->FileName = QStringLiteral("by hand");
    parse(QStringLiteral("FILE a.wav WAVE\nTRACK 1 AUDIO\n"), *lent);
    parse(QStringLiteral("FILE b.wav WAVE\nTRACK 2 AUDIO\n"), *lent);
    ASSERT_EQ(lent->Count(), 3);
    // A later sheet leaves the tracks already read as they were.
    EXPECT_EQ(lent->Tracks(0)->FileName, u"by hand");
    EXPECT_EQ(lent->Tracks(1)->FileName, path("a.wav"));
    EXPECT_EQ(lent->Tracks(1)->Length, 10000);
    EXPECT_EQ(lent->Tracks(2)->FileName, path("b.wav"));
    // This sheet was built not to own its tracks, so the test takes all three into unique_ptrs,
    // which free them at the end of the scope.
    std::unique_ptr<TAudioTrack> taken[] = {std::unique_ptr<TAudioTrack>(lent->Tracks(0)),
                                            std::unique_ptr<TAudioTrack>(lent->Tracks(1)),
                                            std::unique_ptr<TAudioTrack>(lent->Tracks(2))};
    kept = taken[1].get();
    lent->Free();
    // Free on a non-owning sheet leaves the tracks alive.
    EXPECT_NE(kept.get(), nullptr);
}

// Mutated sheets: whatever the bytes, parsing ends without a crash and every
// track it keeps names a file that exists.
TEST_F(CueSheetTest, MutatedSheetsNeverCrash) {
    // A valid two-file sheet in UTF-8 with a mark serves as the starting point for every round.
    const QByteArray base = rtl::encodeText(
        QStringLiteral("REM GENRE Rock\nPERFORMER \"П\"\nTITLE T\nFILE \"a.wav\" WAVE\n"
                       "TRACK 01 AUDIO\nINDEX 00 00:00:00\nINDEX 01 00:01:74\n"
                       "FILE b.wav WAVE\nTRACK 02 AUDIO\nREM DATE 1\nINDEX 01 01:02:03\n"),
        rtl::TextEncoding::Utf8, true);
    // The alphabet holds NUL, line ends, blanks, a quote, digits, keyword letters, mark bytes and
    // mask characters. sizeof − 1 drops only the literal's terminator, so the leading NUL can
    // still be picked.
    const char alphabet[] = "\0\r\n \t\":0123456789FILETRACKINDEXREM\xEF\xBB\xBF\xFF\xFE*?";
    // A fixed seed makes every run apply the same 400 mutations, so a failure reproduces.
    std::mt19937 rng(20261216);
    const QString file = path(QStringLiteral("fuzz.cue"));
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = base;
        const int edits = 1 + int(rng() % 8);
        // A truncate at position 0 can empty the bytes, and rng() % 0 would then be undefined.
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const qsizetype at = qsizetype(rng() % uint32_t(bytes.size()));
            const char c = alphabet[rng() % (sizeof alphabet - 1)];
            // Each edit either overwrites a byte, inserts one, removes 1 to 6 bytes or cuts the
            // rest off.
            switch (rng() % 4) {
            case 0:
                bytes[at] = c;
                break;
            case 1:
                bytes.insert(at, c);
                break;
            case 2:
                bytes.remove(at, 1 + qsizetype(rng() % 6));
                break;
            default:
                bytes.truncate(at);
                break;
            }
        }
        ASSERT_TRUE(test::writeFile(file, bytes));
        TCueSheet sheet(&extensions, true);
        sheet.ParseFile(file);
        // Only the invariant is checked: every kept track names a real file, whatever the count.
        for (int i = 0; i < sheet.Count(); ++i)
            EXPECT_TRUE(QFileInfo(sheet.Tracks(i)->FileName).isFile());
    }
}

struct TrackExpect {
    const char* file; // relative to the sheet's folder
    int number, startPos, pregap, length;
};

struct SheetCase {
    const char* name;
    const char16_t* sheet;
    std::vector<TrackExpect> tracks;
    // Counts calls to the tag reader, which shows that a file named twice is read once and that
    // refused files are not read.
    int reads; // audio files whose tags were read
};

// Sheets in dir/top/mid/album beside their audio; x.flac lies two folders
// up, a symlink in the album points at it, another at a file inside. Names
// are the sheet's folder + the name, ".." included.
TEST(CueSheetFiles, SheetsAndTheirTracks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing "/" lets the names below be appended to it directly.
    const QString album = dir.filePath(QStringLiteral("top/mid/album/"));
    ASSERT_TRUE(QDir().mkpath(album + QStringLiteral("sub")));
    const QString outside = dir.filePath(QStringLiteral("top/x.flac"));
    ASSERT_TRUE(test::writeFile(outside, test::wav(5000)));
    ASSERT_TRUE(test::writeFile(album + QStringLiteral("a.wav"), test::wav(10000, 8000, 1, 8)));
    ASSERT_TRUE(test::writeFile(album + QStringLiteral("cd1.wav"), test::wav(4000, 8000, 1, 8)));
    ASSERT_TRUE(
        test::writeFile(album + QStringLiteral("my song.wav"), test::wav(2000, 8000, 1, 8)));
    ASSERT_TRUE(test::writeFile(album + QStringLiteral("song.flac"), test::wav(3000, 8000, 1, 8)));
    ASSERT_TRUE(test::writeFile(album + QStringLiteral("other.cue"), "FILE a.wav WAVE\n"));
    ASSERT_TRUE(test::writeFile(album + QStringLiteral("sub/c.wav"), test::wav(1000, 8000, 1, 8)));
    // link.wav points out of the album to top/x.flac, and inner.wav points to a.wav inside the
    // album.
    ASSERT_TRUE(QFile::link(outside, album + QStringLiteral("link.wav")));
    ASSERT_TRUE(QFile::link(album + QStringLiteral("a.wav"), album + QStringLiteral("inner.wav")));
    rtl::TWideStringList extensions;
    for (const char* e : {".flac", ".cue", ".wav"})
        extensions.Add(QString::fromLatin1(e));

    // ".cue" is accepted here, yet a FILE never resolves to a sheet, neither the sheet itself nor,
    // through extension substitution, another one. Windows and absolute names come back as the
    // same-named file beside the sheet. Symlink names are kept rather than followed, though the
    // length comes from the target.
    const SheetCase cases[] = {
        {"other case",
         u"FILE \"CD1.WAV\" WAVE\nTRACK 1 AUDIO\nINDEX 01 00:01:00\n",
         {{"cd1.wav", 1, 1000, 0, 3000}},
         1},
        {"other case read once",
         u"FILE \"CD1.WAV\" WAVE\nTRACK 1 AUDIO\nINDEX 01 00:00:00\n"
         u"FILE cd1.wav WAVE\nTRACK 2 AUDIO\nINDEX 01 00:02:00\n",
         {{"cd1.wav", 1, 0, 0, 2000}, {"cd1.wav", 2, 2000, 0, 2000}},
         1},
        {"unquoted name with blanks",
         u"FILE my song.wav WAVE\nTRACK 3 AUDIO\n",
         {{"my song.wav", 3, 0, 0, 2000}},
         1},
        {".wav named beside a .flac",
         u"FILE song.wav WAVE\nTRACK 1 AUDIO\n",
         {{"song.flac", 1, 0, 0, 3000}},
         1},
        {"the sheet naming itself", u"FILE sheet.cue WAVE\nTRACK 1 AUDIO\n", {}, 0},
        {"the sheet by extension", u"FILE sheet.wav WAVE\nTRACK 1 AUDIO\n", {}, 0},
        {"another sheet by extension", u"FILE other.mp3 MP3\nTRACK 1 AUDIO\n", {}, 0},
        {"two folders up",
         u"FILE \"..\\..\\x.flac\" FLAC\nTRACK 1 AUDIO\n",
         {{"../../x.flac", 1, 0, 0, 5000}},
         1},
        {"windows absolute path",
         u"FILE \"C:\\Music\\a.wav\" WAVE\nTRACK 1 AUDIO\n",
         {{"a.wav", 1, 0, 0, 10000}},
         1},
        {"absolute path",
         u"FILE \"/srv/music/cd1.wav\" WAVE\nTRACK 1 AUDIO\n",
         {{"cd1.wav", 1, 0, 0, 4000}},
         1},
        {"symlink out", u"FILE link.wav WAVE\nTRACK 1 AUDIO\n", {{"link.wav", 1, 0, 0, 5000}}, 1},
        {"symlink inside",
         u"FILE inner.wav WAVE\nTRACK 1 AUDIO\n",
         {{"inner.wav", 1, 0, 0, 10000}},
         1},
        {"subfolder", u"FILE sub\\c.wav WAVE\nTRACK 1 AUDIO\n", {{"sub/c.wav", 1, 0, 0, 1000}}, 1},
        {"a mask", u"FILE \"i*r.wav\" WAVE\nTRACK 1 AUDIO\n", {{"inner.wav", 1, 0, 0, 10000}}, 1},
        {"lower case, REM lines, CR-only lines, INDEX 00 not at zero",
         u"rem COMMENT x\rfile a.wav wave\rtrack 01 audio\rindex 00 00:01:00\rindex 01 00:03:00\r"
         u"  track 02 audio\rREM foo\r  index 00 00:05:00\r  index 01 00:06:00\r",
         {{"a.wav", 1, 3000, 2000, 2000}, {"a.wav", 2, 6000, 1000, 4000}},
         1},
    };
    const QString sheetFile = album + QStringLiteral("sheet.cue");
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rtl::writeTextFile(sheetFile, QString::fromUtf16(c.sheet),
                                       {rtl::TextEncoding::Utf8, true})
                        .ok);
        TCueSheet sheet(&extensions, true);
        int reads = 0;
        // The counting reader forwards to ReadAudioTags, so lengths still come from the files.
        sheet.SetTagReader([&reads](const QString& file, TAudioTrack* track) {
            ++reads;
            ReadAudioTags(file, track);
        });
        sheet.ParseFile(sheetFile);
        ASSERT_EQ(sheet.Count(), static_cast<int>(c.tracks.size()));
        for (int i = 0; i < sheet.Count(); ++i) {
            SCOPED_TRACE(i);
            const TAudioTrack* t = sheet.Tracks(i);
            const TrackExpect& e = c.tracks[size_t(i)];
            // cleanPath collapses "..", so "../../x.flac" is expected as top/x.flac.
            EXPECT_EQ(t->FileName, QDir::cleanPath(album + QString::fromUtf8(e.file)));
            EXPECT_EQ(t->Number, e.number);
            EXPECT_EQ(t->StartPos, e.startPos);
            EXPECT_EQ(t->Pregap, e.pregap);
            EXPECT_EQ(t->Length, e.length);
        }
        EXPECT_EQ(reads, c.reads);
    }
}

// A file whose length is unknown gives its last track length 0; the tag
// reader is the seam's.
TEST(CueSheetFiles, UnknownFileLengthGivesZero) {
    QTemporaryDir dir;
    // One byte that is not audio, so no file length is known.
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("a.wav")), QByteArray("x")));
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("s.cue")),
                                "FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 01 00:03:00\n"
                                "TRACK 2 AUDIO\nINDEX 01 00:05:00\n"));
    TCueSheet sheet(nullptr, true);
    sheet.SetTagReader([](const QString& file, TAudioTrack* track) {
        track->FileName = file;
        track->Codec = QStringLiteral("seam");
    });
    sheet.ParseFile(dir.filePath(QStringLiteral("s.cue")));
    ASSERT_EQ(sheet.Count(), 2);
    // Track 1 ends at track 2's start: 5000 − 3000 = 2000. Track 2 has no known file end and gets
    // 0.
    EXPECT_EQ(sheet.Tracks(0)->Length, 2000);
    EXPECT_EQ(sheet.Tracks(1)->Length, 0);
    EXPECT_EQ(sheet.Tracks(1)->Codec, u"seam");
}

} // namespace
} // namespace media
