// ReadAudioTags over files the test makes: one table of what each kind of
// file gives, and URLs that must never reach the network.
#include "media/readaudiotags.h"
#include "media/tests/mediatesthelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace media {
namespace {

constexpr int64_t kThreeGiB = int64_t(3) << 30;

struct TagCase {
    const char* name;
    const char16_t* file; // the name in the test's folder
    QByteArray (*bytes)();
    const char16_t* codec;
    const char16_t* artist;
    const char16_t* title;
    int number;
    int length;    // milliseconds; -1: only "not 0"
    int tolerance; // of length, milliseconds
    int sampleRate;
    int channels;
    int bitrate;      // -1: not checked
    int64_t fileSize; // -1: the size on disk
};

QByteArray taggedFlac() {
    return test::flac(3000, 48000, 2, 16,
                      {"ARTIST=Ария", "TITLE=Штиль", "TRACKNUMBER=4", "ALBUM=Химера"});
}
QByteArray truncatedFlac() {
    return taggedFlac().left(20); // cut inside STREAMINFO
}
// RIFF INFO texts have no declared character set (MediaInfo reads them as
// Latin-1), so the wave's title is ASCII; its name is Cyrillic.
QByteArray taggedWav() {
    return test::wav(1500, 22050, 1, 16, {{"INAM", "Gruppa krovi"}});
}
QByteArray taggedMp3() {
    return test::mp3({{"TPE1", QStringLiteral("Земфира")},
                      {"TIT2", QStringLiteral("Искала")},
                      {"TRCK", QStringLiteral("2")}},
                     100);
}
QByteArray randomBytes() {
    std::mt19937 rng(104);
    QByteArray b(64 * 1024, '\0');
    for (char& c : b)
        c = static_cast<char>(rng());
    return b;
}
QByteArray empty() {
    return {};
}

TEST(ReadAudioTags, GeneratedFilesTable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 100 frames of 1152 samples at 44.1 kHz.
    const int mp3Length = 100 * 1152 * 1000 / 44100;
    const TagCase cases[] = {
        {"tagged flac", u"Ария - Штиль.flac", taggedFlac, u"FLAC", u"Ария", u"Штиль", 4, 3000, 0,
         48000, 2, -1, -1},
        {"tagged wav", u"Кино.wav", taggedWav, u"Wave", u"", u"Gruppa krovi", 0, 1500, 0, 22050, 1,
         352800, -1},
        {"mp3 of id3v2 and silent frames", u"Земфира.mp3", taggedMp3, u"MPEG Audio", u"Земфира",
         u"Искала", 2, mp3Length, 30, 44100, 1, 128000, -1},
        {"truncated flac", u"cut.flac", truncatedFlac, nullptr, u"", u"", 0, 0, 0, 0, 0, 0, -1},
        {"random bytes named mp3", u"noise.mp3", randomBytes, nullptr, u"", u"", 0, 0, 0, 0, 0, -1,
         -1},
        {"empty file", u"empty.wav", empty, u"", u"", u"", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf16(c.file));
        ASSERT_TRUE(test::writeFile(file, c.bytes()));
        TAudioTrack t;
        t.StartPos = 77;
        ReadAudioTags(file, &t);
        EXPECT_EQ(t.FileName, file);
        if (c.codec) {
            EXPECT_EQ(t.Codec, QString::fromUtf16(c.codec));
        }
        EXPECT_EQ(t.Artist, QString::fromUtf16(c.artist));
        EXPECT_EQ(t.Title, QString::fromUtf16(c.title));
        EXPECT_EQ(t.Number, c.number);
        EXPECT_NEAR(t.Length, c.length, c.tolerance);
        EXPECT_EQ(t.SampleRate, c.sampleRate);
        EXPECT_EQ(t.ChannelCount, c.channels);
        if (c.bitrate >= 0) {
            EXPECT_EQ(t.Bitrate, c.bitrate);
        }
        EXPECT_EQ(t.FileSize, c.fileSize >= 0 ? c.fileSize : QFileInfo(file).size());
        EXPECT_EQ(t.StartPos, 77);
    }
}

// A WAV of 3 GiB (a hole after its header): its size is read in full, its
// length from the header.
TEST(ReadAudioTags, SparseWaveOfThreeGiB) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.wav"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray header = test::wavHeader(uint32_t(kThreeGiB - 44));
        ASSERT_EQ(f.write(header), header.size());
        ASSERT_TRUE(f.resize(kThreeGiB));
    }
    TAudioTrack t;
    ReadAudioTags(file, &t);
    EXPECT_EQ(t.FileSize, kThreeGiB);
    EXPECT_EQ(t.Codec, u"Wave");
    EXPECT_NEAR(t.Length, (kThreeGiB - 44) * 1000 / (44100 * 4), 1);
    EXPECT_EQ(t.SampleRate, 44100);
}

// A listening socket on 127.0.0.1 that tells whether anyone connected.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len))
            return;
        port_ = ntohs(a.sin_port);
    }
    ~Listener() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    // A connection waits in the backlog once its handshake is done, accepted
    // or not, so the socket reads as ready.
    bool connected() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 200) > 0;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(ReadAudioTags, UrlsAnswerEmptyWithoutARequest) {
    Listener server;
    ASSERT_NE(server.port(), 0);
    for (const QString& url : {QStringLiteral("http://127.0.0.1:%1/a.mp3").arg(server.port()),
                               QStringLiteral("mms://127.0.0.1:%1/a.wma").arg(server.port()),
                               QStringLiteral("ftp://127.0.0.1:%1/a.mp3").arg(server.port())}) {
        SCOPED_TRACE(url.toStdString());
        TAudioTrack t;
        t.Title = QStringLiteral("old");
        t.FileSize = 5;
        ReadAudioTags(url, &t);
        EXPECT_EQ(t.FileName, url);
        EXPECT_TRUE(t.Title.isEmpty());
        EXPECT_TRUE(t.Codec.isEmpty());
        EXPECT_EQ(t.FileSize, 0);
    }
    EXPECT_FALSE(server.connected());
}

} // namespace
} // namespace media
