/*
 * Tests the upload side: parseUploadLog turning log text into typed lines, and TSerialStream,
 * which exposes a file through the IUploadStream function table that a plug-in calls. The stream
 * tests read through vtbl Read, Size, Position and Reset. They check the progress callback and the
 * cancelled flag in a shared UploadSignals, and use liveCount to see that a reference taken
 * through QueryInterface keeps the stream alive after the host's Release. Other cases cover
 * missing and special files, four threads reading at once, and read sizes that cross the
 * read-ahead blocks.
 */
#include "host/serialstream.h"
#include "host/uploadlog.h"

#include "platform/rtl/tests/specialfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using host::parseUploadLog;
using host::TSerialStream;
using host::UploadLogKind;
using host::UploadLogLine;

// Lines end at CR LF. Error, Info and Warning are matched in any case, and the message is
// everything after the first =. Lines with other words, with no =, or with a leading space give
// nothing.
TEST(UploadLog, LinesByTheirWord) {
    const struct {
        const char* name;
        const char16_t* log;
        std::vector<UploadLogLine> lines;
    } cases[] = {
        {"empty", u"", {}},
        {"one of each, any case",
         u"Error=bad\r\ninfo=fine\r\nWARNING=careful",
         {{UploadLogKind::Error, "bad"},
          {UploadLogKind::Info, "fine"},
          {UploadLogKind::Warning, "careful"}}},
        {"empty first line skipped",
         u"\r\nError=Критическая ошибка - не удалось инициализировать плагин",
         {{UploadLogKind::Error,
           QStringLiteral("Критическая ошибка - не удалось инициализировать плагин")}}},
        {"text after the first = kept whole", u"Info=a=b", {{UploadLogKind::Info, "a=b"}}},
        {"other words and bare lines skipped",
         u"UseProxy=1\r\nProxy.Server=h\r\nno equals\r\n Error=spaced",
         {}},
        {"a lone LF is no line end", u"Error=a\nInfo=b", {{UploadLogKind::Error, "a\nInfo=b"}}},
        {"empty message", u"Warning=", {{UploadLogKind::Warning, ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseUploadLog(QStringView(c.log)), c.lines) << c.name;
}

class SerialStream : public ::testing::Test {
protected:
    // The file has a Cyrillic name and 5000 bytes, where byte i is the low 8 bits of i * 7, so any
    // loss or reordering shows in the comparison.
    void SetUp() override {
        path = dir.path() + QStringLiteral("/файл.bin");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        data.resize(5000);
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 7);
        f.write(data);
    }
    QTemporaryDir dir;
    QString path;
    QByteArray data;
};

TEST_F(SerialStream, ReadsTheFileAndReportsPositions) {
    auto signals = std::make_shared<host::UploadSignals>();
    std::vector<std::int64_t> reported;
    signals->progress = [&](std::int64_t kib) { reported.push_back(kib); };
    // The count is taken first so that only this test's stream is measured.
    const int before = TSerialStream::liveCount();
    TSerialStream* owner = TSerialStream::create(path, signals);
    IUploadStream* s = owner->stream();
    EXPECT_EQ(s->vtbl->Size(s), 5000);
    QByteArray got;
    char buf[2048];
    for (int32_t n; (n = s->vtbl->Read(s, buf, sizeof buf)) > 0;)
        got.append(buf, n);
    EXPECT_EQ(got, data);
    EXPECT_EQ(s->vtbl->Position(s), 5000);
    // Reads of 2048, 2048, 904 and then 0 bytes leave positions 2048, 4096, 5000 and 5000, which
    // report 2, 4, 4 and 4 whole KiB.
    EXPECT_EQ(reported, (std::vector<std::int64_t>{2, 4, 4, 4})) << "the last read gives 0";
    s->vtbl->Reset(s);
    EXPECT_EQ(s->vtbl->Position(s), 0);
    // A null buffer is refused with -1, not read as zero bytes.
    EXPECT_EQ(s->vtbl->Read(s, nullptr, 4), -1);

    // A reference the plug-in takes keeps the stream after the host's goes.
    void* again = nullptr;
    // Asking for the stream's own interface must return 0 and the same pointer, and adds a
    // reference, as the live count after owner->Release shows.
    ASSERT_EQ(s->vtbl->QueryInterface(s, &KS_IID_IUploadStream, &again), 0);
    EXPECT_EQ(again, s);
    ks_guid other = KS_IID_IUploadStream;
    other.data1 = 42;
    void* none = &other;
    // A GUID differing only in data1 must fail and must null the output, even though it held a
    // non-null pointer before the call.
    EXPECT_NE(s->vtbl->QueryInterface(s, &other, &none), 0);
    EXPECT_EQ(none, nullptr);
    owner->Release();
    EXPECT_EQ(TSerialStream::liveCount(), before + 1);
    // Position is 0 after the Reset above, so 10 bytes are still there to read.
    EXPECT_EQ(s->vtbl->Read(s, buf, 10), 10);
    s->vtbl->Release(s);
    EXPECT_EQ(TSerialStream::liveCount(), before);
}

TEST_F(SerialStream, CancelAndMissingFilesRefuseReads) {
    auto signals = std::make_shared<host::UploadSignals>();
    TSerialStream* missing = TSerialStream::create(dir.path() + QStringLiteral("/gone"), signals);
    IUploadStream* m = missing->stream();
    char buf[16];
    EXPECT_EQ(m->vtbl->Size(m), -1);
    // -1 rather than 0 tells a missing file apart from an empty one.
    EXPECT_EQ(m->vtbl->Read(m, buf, 16), -1) << "not an empty file";
    missing->Release();
    // A FIFO or a device picked for upload: refused without waiting.
    rtltest::SpecialFiles special;
    for (const rtltest::SpecialFiles::Target& target : special.targets()) {
        SCOPED_TRACE(target.what);
        rtltest::HangGuard guard({special.fifo});
        TSerialStream* odd = TSerialStream::create(target.path, signals);
        // The guard not firing is taken to mean that create did not block on the FIFO.
        EXPECT_FALSE(guard.fired()) << "the open waited on the FIFO";
        IUploadStream* o = odd->stream();
        EXPECT_EQ(o->vtbl->Size(o), -1);
        EXPECT_EQ(o->vtbl->Read(o, buf, 16), -1);
        odd->Release();
    }

    TSerialStream* owner = TSerialStream::create(path, signals);
    IUploadStream* s = owner->stream();
    // Reads from a plug-in's own threads, then a cancel in the middle.
    std::atomic<std::int64_t> total{0};
    std::vector<std::thread> readers;
    // Four threads share one stream. A total of exactly 5000 bytes means each byte was handed out
    // once, with none repeated or lost.
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            char b[100];
            for (int32_t n; (n = s->vtbl->Read(s, b, sizeof b)) > 0;)
                total += n;
        });
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(total, 5000) << "each byte read once";
    s->vtbl->Reset(s);
    // Once cancelled is set, a read after Reset must fail and must not move the position from 0.
    signals->cancelled = true;
    EXPECT_EQ(s->vtbl->Read(s, buf, 16), -1);
    EXPECT_EQ(s->vtbl->Position(s), 0) << "nothing read once cancelled";
    owner->Release();
}

} // namespace

namespace {

// Reads of every size across the read-ahead blocks give the file's bytes in
// order, and Position and Reset follow the reads, not the read-ahead.
TEST(SerialStreamReadAhead, MixedReadSizesAcrossBlocks) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/big.bin");
    // 700 001 bytes patterned by (i * 131) ^ (i >> 9), so byte values shift with the offset and a
    // misplaced block would not compare equal.
    QByteArray data(700001, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 131) ^ (i >> 9));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    auto signals = std::make_shared<host::UploadSignals>();
    TSerialStream* owner = TSerialStream::create(path, signals);
    IUploadStream* s = owner->stream();
    // The request sizes cycle through this list; buf holds 1 << 20 bytes, so the largest request
    // still fits.
    const int sizes[] = {4096, 1, 262143, 300000, 7, 4096, 1 << 20};
    std::vector<char> buf(1 << 20);
    QByteArray got;
    // Two rounds check that Reset after reaching the end restarts the stream from byte 0.
    for (int round = 0; round < 2; ++round) {
        got.clear();
        for (size_t k = 0; got.size() < data.size(); ++k) {
            const int32_t n = s->vtbl->Read(s, buf.data(), sizes[k % std::size(sizes)]);
            ASSERT_GT(n, 0);
            got.append(buf.data(), n);
            // After every read, Position must equal the number of bytes handed out so far.
            EXPECT_EQ(s->vtbl->Position(s), got.size());
        }
        EXPECT_EQ(got, data) << "round " << round;
        EXPECT_EQ(s->vtbl->Read(s, buf.data(), 10), 0) << "the end";
        s->vtbl->Reset(s);
        EXPECT_EQ(s->vtbl->Position(s), 0);
    }
    owner->Release();
}

} // namespace
