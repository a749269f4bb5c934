/*
 * Checks media queries on audio files written into a per-test temporary directory. TMediaInformer
 * must report stream counts and field texts for a generated WAV, return empty text for stream
 * kinds, info kinds, stream indexes and field numbers outside their ranges, and answer a version
 * option without a file. ReadAudioTags must fill every tag and technical field of a TAudioTrack
 * from a tagged FLAC or a WAV while leaving the gap and start fields as they were. It must reset
 * fields to empty or zero for a missing file, garbage, a directory or a FIFO. The two decimal
 * parsers are checked as tables of texts and expected optional values.
 */
#include "media/mediainformer.h"
#include "media/mediatext_p.h"
#include "media/readaudiotags.h"
#include "media/tests/mediatesthelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace media {
namespace {

// Each test gets its own temporary directory; path builds names inside it.
class MediaInformerTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(MediaInformerTest, AnswersForAGeneratedWave) {
    const QString file = path(QStringLiteral("tone.wav"));
    // The length 1500 and depth 24 given here come back below as PlayTime and Resolution.
    ASSERT_TRUE(test::writeFile(file, test::wav(1500, 48000, 1, 24)));
    const TMediaInformer info(file);
    EXPECT_EQ(info.GetStreamCount(skAudio), 1);
    EXPECT_EQ(info.GetStreamCount(skVideo), 0);
    EXPECT_EQ(info.Get(skGeneral, 0, QStringLiteral("Format"), ikText, ikName), u"Wave");
    EXPECT_EQ(info.Get(skAudio, 0, QStringLiteral("PlayTime"), ikText, ikName), u"1500");
    // The old name answers what the current one holds.
    EXPECT_EQ(info.Get(skAudio, 0, QStringLiteral("Resolution"), ikText, ikName), u"24");
    EXPECT_TRUE(info.Inform().contains(u"Wave"));
    EXPECT_FALSE(info.GetI(skGeneral, 0, 0, ikName, ikName).isEmpty());
    // Kinds outside their enumerations are refused instead of reaching the library.
    EXPECT_TRUE(info.Get(skMax, 0, QStringLiteral("Format"), ikText, ikName).isEmpty());
    EXPECT_TRUE(info.Get(-1, 0, QStringLiteral("Format"), ikText, ikName).isEmpty());
    EXPECT_TRUE(info.Get(skGeneral, 0, QStringLiteral("Format"), 99, ikName).isEmpty());
    // Stream index 5 lies past the single audio stream, so the answer is empty.
    EXPECT_TRUE(info.Get(skAudio, 5, QStringLiteral("Format"), ikText, ikName).isEmpty());
    // GetI takes a field by number; 1000000 and -1 lie outside the field list and give empty text.
    EXPECT_TRUE(info.GetI(skGeneral, 0, 1000000, ikText, ikName).isEmpty());
    EXPECT_TRUE(info.GetI(skGeneral, 0, -1, ikText, ikName).isEmpty());
    // An unknown kind number counts no streams.
    EXPECT_EQ(info.GetStreamCount(42), 0);
}

TEST_F(MediaInformerTest, OptionAnswersTheLibrary) {
    // The file does not exist; Option asks the library itself, not the file.
    const TMediaInformer info(path(QStringLiteral("none.wav")));
    EXPECT_TRUE(info.Option(QStringLiteral("Info_Version"), {}).startsWith(u"MediaInfoLib"));
}

TEST_F(MediaInformerTest, ReadAudioTagsFillsTagsAndTechnicalData) {
    const QString file = path(QStringLiteral("Песня.flac"));
    ASSERT_TRUE(test::writeFile(
        file, test::flac(3000, 48000, 1, 24,
                         {"ARTIST=Артист", "ALBUM=Альбом", "TITLE=Title", "GENRE=Rock", "DATE=1999",
                          "COMMENT=note", "TRACKNUMBER=7"})));
    TAudioTrack track;
    // The gap and start fields are preset to 7 to 10 so the last checks can show ReadAudioTags
    // leaves them untouched.
    track.TempPregap = 7;
    track.Pregap = 8;
    track.Postgap = 9;
    track.StartPos = 10;
    ReadAudioTags(file, &track);
    EXPECT_EQ(track.FileName, file);
    EXPECT_EQ(track.Codec, u"FLAC");
    EXPECT_EQ(track.Artist, u"Артист");
    EXPECT_EQ(track.Title, u"Title");
    EXPECT_EQ(track.Album, u"Альбом");
    EXPECT_EQ(track.Genre, u"Rock");
    EXPECT_EQ(track.Date, u"1999");
    EXPECT_EQ(track.Comment, u"note");
    // The TRACKNUMBER text "7" becomes the integer 7.
    EXPECT_EQ(track.Number, 7);
    EXPECT_EQ(track.Length, 3000);
    EXPECT_EQ(track.ChannelCount, 1);
    EXPECT_EQ(track.SampleRate, 48000);
    EXPECT_EQ(track.Resolution, 24);
    EXPECT_EQ(track.FileSize, QFileInfo(file).size());
    EXPECT_EQ(track.TempPregap, 7);
    EXPECT_EQ(track.Pregap, 8);
    EXPECT_EQ(track.Postgap, 9);
    EXPECT_EQ(track.StartPos, 10);
}

TEST_F(MediaInformerTest, ReadAudioTagsTakesPlainBitRates) {
    const QString file = path(QStringLiteral("pcm.wav"));
    ASSERT_TRUE(test::writeFile(file, test::wav(2000)));
    TAudioTrack track;
    track.Title = QStringLiteral("old");
    ReadAudioTags(file, &track);
    // The bit rate arrives as plain digits and is stored as an integer.
    EXPECT_EQ(track.Bitrate, 1411200);
    EXPECT_EQ(track.Length, 2000);
    EXPECT_EQ(track.Resolution, 16);
    EXPECT_EQ(track.FileSize, QFileInfo(file).size());
    // Every listed field is overwritten, with empty texts too.
    EXPECT_TRUE(track.Title.isEmpty());
}

TEST_F(MediaInformerTest, UnreadableFilesGiveEmptyTextsAndZeros) {
    const QString garbage = path(QStringLiteral("garbage.mp3"));
    // A 17-byte file with a cut-off header, named as an MP3.
    ASSERT_TRUE(test::writeFile(garbage, QByteArray("RIFF\xff\xff\xff\x7fWAVEfmt \x02", 17)));
    // The missing file, the garbage file and the directory itself must each leave FileName set and
    // reset Title, Length and Number from their preset values to empty and 0.
    for (const QString& file : {path(QStringLiteral("missing.wav")), garbage, dir.path()}) {
        TAudioTrack track;
        track.Title = QStringLiteral("old");
        track.Length = 5;
        track.Number = 3;
        ReadAudioTags(file, &track);
        EXPECT_EQ(track.FileName, file);
        EXPECT_TRUE(track.Title.isEmpty()) << file.toStdString();
        EXPECT_EQ(track.Length, 0) << file.toStdString();
        EXPECT_EQ(track.Number, 0) << file.toStdString();
    }
}

TEST_F(MediaInformerTest, PipesAreNotOpened) {
    const QString fifo = path(QStringLiteral("pipe.wav"));
    // mkfifo makes a named pipe. Opening it for reading would wait for a writer, so the checks
    // finish only if neither ReadAudioTags nor TMediaInformer opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TAudioTrack track;
    track.Length = 5;
    ReadAudioTags(fifo, &track); // would block for a writer if opened
    EXPECT_EQ(track.Length, 0);
    EXPECT_EQ(TMediaInformer(fifo).GetStreamCount(skGeneral), 0);
}

// decimalInt accepts leading blanks and one sign. It rejects trailing blanks, text after the
// digits, fractions, hex forms, digits outside ASCII, and values beyond int32 such as 2147483648.
TEST(MediaText, DecimalIntegers) {
    struct Case {
        const char16_t* text;
        std::optional<int32_t> value;
    } cases[] = {
        {u"320000", 320000},
        {u"  42", 42},
        {u"-7", -7},
        {u"+7", 7},
        {u"2147483647", INT32_MAX},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", {}},
        {u"3000000000", {}},
        {u"", {}},
        {u"128 kb/s", {}},
        {u"1411.2", {}},
        {u"$1F", {}},
        {u"0x10", {}},
        {u"12 ", {}},
        {u"-", {}},
        {u"١٢", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::decimalInt(QStringView(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

// The 64-bit parser keeps the same rules with int64 limits: 3221225472 is 3 << 30, and one past
// either limit gives no value.
TEST(MediaText, DecimalIntegersOf64Bits) {
    struct Case {
        const char16_t* text;
        std::optional<int64_t> value;
    } cases[] = {
        {u"3221225472", int64_t(3) << 30},
        {u"9223372036854775807", INT64_MAX},
        {u"-9223372036854775808", INT64_MIN},
        {u"9223372036854775808", {}},
        {u"-9223372036854775809", {}},
        {u"99999999999999999999", {}},
        {u"3 GiB", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::decimalInt64(QStringView(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

} // namespace
} // namespace media
