/*
 * Tests for the rtl stream classes, starting with TMemoryStream: reading, writing, seeking and
 * resizing, its in-place tail room, and copying between streams and within one. They also cover
 * TStringStream, character-set detection from a byte-order mark, and TResourceStream over a
 * provider. The rest test TFileStream with its open modes, sharing rules, handles and offsets past
 * 4 GB. expectError runs a call and checks both the exception type and its exact message. Each
 * test builds its own streams, and the file tests get a fresh temporary folder from
 * FileStreamTest.
 */
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streamfile.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/streamresource.h"
#include "platform/rtl/streamstring.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace rtl;

// Fails the test if f returns normally; an exception of a type other than E is not caught here and
// fails the test on its own.
template <class E, class F> void expectError(F&& f, const QString& message) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected: " << message.toStdString();
    } catch (const E& e) {
        EXPECT_EQ(e.message(), message);
    }
}

TEST(MemoryStream, ReadsAndWritesAroundTheEnd) {
    TMemoryStream m;
    m.WriteBuffer("abcdef", 6);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(m.Position(), 6);
    char buf[8] = {};
    // After six bytes are written the position is 6, the end, so a read gets nothing; from
    // position 4 only the two remaining bytes are read.
    EXPECT_EQ(m.Read(buf, 4), 0); // at the end
    m.SetPosition(4);
    EXPECT_EQ(m.Read(buf, 8), 2); // only what is left
    EXPECT_EQ(std::string(buf, 2), "ef");
    m.SetPosition(3);
    // From position 3 only three bytes remain, so a four-byte ReadBuffer fails.
    expectError<EReadError>([&] { m.ReadBuffer(buf, 4); }, "Stream read error");

    // Seeking beyond the end and writing leaves a zero gap.
    EXPECT_EQ(m.Seek(2, TSeekOrigin::soEnd), 8);
    // The Z lands at offset 8 of the 6-byte content, so offsets 6 and 7 become zero and the size
    // becomes 9.
    m.WriteBuffer("Z", 1);
    EXPECT_EQ(m.bytes(), QByteArray("abcdef\0\0Z", 9));
    // Negative positions are allowed; reads and writes there move nothing.
    EXPECT_EQ(m.Seek(-20, TSeekOrigin::soCurrent), -11);
    EXPECT_EQ(m.Read(buf, 1), 0);
    EXPECT_EQ(m.Write("x", 1), 0);
    expectError<EWriteError>([&] { m.WriteBuffer("x", 1); }, "Stream write error");
    // The 32-bit seek of scripts and an unknown origin.
    EXPECT_EQ(m.Seek32(-1, 2), 8);
    EXPECT_EQ(m.Seek32(5, 7), 8);
    EXPECT_EQ(m.Seek32(1, 0), 1);

    // Shrinking to 3 leaves position 1 as it was; growing to 5 then shows zeros where d and e used
    // to be.
    m.SetSize(3);
    EXPECT_EQ(m.Position(), 1);
    m.SetSize(5);
    EXPECT_EQ(m.bytes(), QByteArray("abc\0\0", 5)); // grown bytes are zero, old ones gone
    // A size of 2^50 bytes is refused with the out-of-memory message.
    expectError<EStreamError>([&] { m.SetSize(std::int64_t{1} << 50); },
                              "Out of memory while expanding memory stream");
    // Adding INT64_MAX to a position of INT64_MAX stays at INT64_MAX instead of wrapping, and a
    // write there cannot grow the block.
    m.Seek(INT64_MAX, TSeekOrigin::soBeginning);
    EXPECT_EQ(m.Seek(INT64_MAX, TSeekOrigin::soCurrent), INT64_MAX); // saturates
    expectError<EStreamError>([&] { m.Write("x", 1); },
                              "Out of memory while expanding memory stream");
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

// A size beyond the limit is refused before anything is computed from it, so
// sizes near the 64-bit limit cannot wrap the capacity into a small block.
TEST(MemoryStream, SizesBeyondTheLimitLeaveTheStreamAsItWas) {
    // Every size here exceeds kMaxSize, including values near INT64_MAX where adding growth room
    // would overflow; each must throw and leave size, position and bytes untouched.
    const std::int64_t sizes[] = {TMemoryStream::kMaxSize + 1, INT64_MAX, INT64_MAX - 0x1000,
                                  INT64_MAX - 0x1FFF, std::int64_t{1} << 62};
    for (const std::int64_t size : sizes) {
        SCOPED_TRACE(size);
        TMemoryStream m;
        m.WriteBuffer("abc", 3);
        m.SetPosition(1);
        expectError<EStreamError>([&] { m.SetSize(size); },
                                  "Out of memory while expanding memory stream");
        EXPECT_EQ(m.Size(), 3);
        EXPECT_EQ(m.Position(), 1);
        EXPECT_EQ(m.bytes(), QByteArray("abc"));
        // At position 1, XY overwrites b and c, giving aXY.
        m.WriteBuffer("XY", 2); // still usable
        EXPECT_EQ(m.bytes(), QByteArray("aXY"));
    }
}

TEST(MemoryStream, CopiesOfItself) {
    TMemoryStream m;
    m.WriteBuffer("abc", 3);
    m.SaveToStream(&m); // appends its own bytes at the position
    EXPECT_EQ(m.bytes(), QByteArray("abcabc"));
    // Loading from itself leaves the six bytes as they were.
    m.LoadFromStream(&m);
    EXPECT_EQ(m.bytes(), QByteArray("abcabc"));
    m.SetPosition(m.Size());
    m.WriteBuffer(m.Memory() + 1, 2); // from inside the block while it grows
    EXPECT_EQ(m.bytes(), QByteArray("abcabcbc"));
    m.SetPosition(0);
    // Count 0 copies the whole source from its start, all eight bytes, and the result is those
    // eight bytes twice.
    EXPECT_EQ(m.CopyFrom(&m, 0), 8);
    EXPECT_EQ(m.bytes(), QByteArray("abcabcbcabcabcbc"));
}

// Room filled in place after the end: what is committed reads back exactly,
// what is not stays out of every later read, SetSize and Write alike.
TEST(MemoryStream, TailRoomFilledInPlace) {
    // Each case writes before, sets the position, asks for room, fills it and commits part. For
    // part committed: ab, room 6 at offset 2, cdefgh written, 2 committed, so the content is abcd
    // and position 1 is kept.
    struct Case {
        const char* name;
        QByteArray before;     // the content first written
        std::int64_t position; // set before the room is asked for
        std::int64_t room;
        QByteArray filled; // written into the room
        std::int64_t commit;
        QByteArray after; // the content then
    };
    const Case cases[] = {
        {"empty stream, all committed", "", 0, 5, "hello", 5, "hello"},
        {"part committed", "ab", 1, 6, "cdefgh", 2, "abcd"},
        {"nothing committed", "ab", 2, 4, "WXYZ", 0, "ab"},
        {"room larger than a grow step", "x", 0, 100000, "yz", 2, "xyz"},
        {"no room asked", "abc", 3, 0, "", 0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream m;
        m.WriteBuffer(c.before.constData(), c.before.size());
        m.SetPosition(c.position);
        // The room starts at the end of the content, not at the position; the capacity covers size
        // plus room while Size stays unchanged.
        char* room = m.TailRoom(c.room);
        EXPECT_EQ(room, m.Memory() + c.before.size());
        EXPECT_GE(m.Capacity(), c.before.size() + c.room);
        EXPECT_EQ(m.Size(), c.before.size()); // nothing counted yet
        std::memcpy(room, c.filled.constData(), static_cast<size_t>(c.filled.size()));
        // Committing adds count bytes to the size and leaves the position where it was.
        m.CommitTail(c.commit);
        EXPECT_EQ(m.bytes(), c.after);
        EXPECT_EQ(m.Position(), c.position);
        // Bytes written but not committed never show: a grow uncovers zeros.
        m.SetSize(m.Size() + 3);
        EXPECT_EQ(m.bytes(), c.after + QByteArray(3, '\0'));
    }
}

TEST(MemoryStream, TailCommitBeyondTheRoomIsRefused) {
    TMemoryStream m;
    m.WriteBuffer("abc", 3);
    m.SetPosition(1);
    std::memcpy(m.TailRoom(4), "defg", 4);
    // One byte more than the spare capacity after the content.
    const std::int64_t beyond = m.Capacity() - m.Size() + 1;
    for (const std::int64_t count : {beyond, std::int64_t{-1}, INT64_MAX}) {
        SCOPED_TRACE(count);
        // Counts past the room, negative counts and INT64_MAX are each refused, with content and
        // position unchanged.
        expectError<EWriteError>([&] { m.CommitTail(count); }, "Stream write error");
        EXPECT_EQ(m.bytes(), QByteArray("abc"));
        EXPECT_EQ(m.Position(), 1);
    }
    // Room of kMaxSize on top of the three existing bytes is refused, and so is negative room.
    expectError<EStreamError>([&] { m.TailRoom(TMemoryStream::kMaxSize); },
                              "Out of memory while expanding memory stream");
    expectError<EStreamError>([&] { m.TailRoom(-1); },
                              "Out of memory while expanding memory stream");
    // The refusals left the earlier room and its defg in place, so committing 4 still appends
    // them.
    m.CommitTail(4);
    EXPECT_EQ(m.bytes(), QByteArray("abcdefg"));
}

// A stream that claims more bytes than it can read, as a file cut short
// while it is loaded would.
class ShortStream : public TStringStream {
public:
    using TStringStream::TStringStream;
    // Claims five bytes more than the string holds, so a reader that trusts Size runs out early.
    std::int64_t Size() override { return TStringStream::Size() + 5; }
};

TEST(MemoryStream, LoadFromStreamReplacesTheWholeContent) {
    struct Case {
        const char* name;
        QByteArray before;
        std::int64_t position;
        std::string source;
        QByteArray after;
        std::int64_t positionAfter;
    };
    // The position is kept but limited to the new size: 4 becomes 3 for a three-byte source, 1
    // stays 1, and 2 becomes 0 for an empty source.
    const Case cases[] = {
        {"shorter over longer", "0123456789", 4, "abc", "abc", 3},
        {"longer over shorter", "xy", 1, "abcdef", "abcdef", 1},
        {"empty source", "xyz", 2, "", "", 0},
        {"into an empty stream", "", 0, std::string("a\0b", 3), QByteArray("a\0b", 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream m;
        m.WriteBuffer(c.before.constData(), c.before.size());
        m.SetPosition(c.position);
        TStringStream source(c.source);
        m.LoadFromStream(&source);
        EXPECT_EQ(m.bytes(), c.after);
        EXPECT_EQ(m.Position(), c.positionAfter);
    }

    // A source that breaks off leaves no half-filled content behind.
    TMemoryStream m;
    m.WriteBuffer("old bytes", 9);
    ShortStream cut("abc");
    // The read failure empties the stream to size and position 0 instead of keeping old or partial
    // bytes, and the stream stays usable afterwards.
    expectError<EReadError>([&] { m.LoadFromStream(&cut); }, "Stream read error");
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
    m.WriteBuffer("ok", 2);
    EXPECT_EQ(m.bytes(), QByteArray("ok"));
}

TEST(Stream, CopyFromAndAbstractStream) {
    TStringStream src("hello world");
    TMemoryStream dst;
    src.SetPosition(6);
    EXPECT_EQ(dst.CopyFrom(&src, 0), 11); // 0: everything, from the start
    EXPECT_EQ(dst.bytes(), QByteArray("hello world"));
    src.SetPosition(6);
    // From position 6 the five bytes are world, and all five are copied.
    EXPECT_EQ(dst.CopyFrom(&src, 5), 5);
    // At the end of the source not even one more byte can be read; a negative count fails as a
    // read error as well.
    expectError<EReadError>([&] { dst.CopyFrom(&src, 1); }, "Stream read error");
    expectError<EReadError>([&] { dst.CopyFrom(&src, -3); }, "Stream read error");

    // A bare TStream implements neither Read nor Size, so both raise EAbstractError.
    TStream bare;
    char c;
    expectError<EAbstractError>([&] { bare.Read(&c, 1); }, "Abstract Error");
    expectError<EAbstractError>([&] { (void)bare.Size(); }, "Abstract Error");
}

TEST(Stream, StringStreamAndClassNames) {
    TStringStream s("Привет");
    // ReadString counts bytes, not characters: the expected value is the first four bytes of the
    // UTF-8 text.
    EXPECT_EQ(s.ReadString(4), std::string("Прив").substr(0, 4));
    s.SetPosition(s.Size());
    s.WriteString("!");
    EXPECT_EQ(s.DataString(), "Привет!");
    // After the append the position is at the end, so the read yields an empty string.
    EXPECT_EQ(s.ReadString(5), "");
    TMemoryStream m;
    // The memory stream reports a class name other than its C++ name, yet still inherits from the
    // names TMemoryStream and TCustomMemoryStream; a string stream counts as a memory stream.
    EXPECT_EQ(m.ClassName(), QStringLiteral("TTntMemoryStream"));
    EXPECT_TRUE(m.InheritsFrom("TMemoryStream"));
    EXPECT_TRUE(m.InheritsFrom("TCustomMemoryStream"));
    EXPECT_TRUE(s.is<TMemoryStream>());
}

TEST(Stream, AutoDetectCharacterSet) {
    // A recognized mark is skipped, leaving the position after it: two bytes for FF FE and FE FF,
    // three for EF BB BF; anything shorter or different is Ansi with the position left at 0.
    struct Case {
        QByteArray bytes;
        TStreamCharSet expected;
        std::int64_t position;
    } cases[] = {
        {QByteArray("\xFF\xFE", 2), TStreamCharSet::csUnicode, 2},
        {QByteArray("\xFE\xFFx", 3), TStreamCharSet::csUnicodeSwapped, 2},
        {QByteArray("\xEF\xBB\xBFtext"), TStreamCharSet::csUtf8, 3},
        {QByteArray("\xEF\xBB"), TStreamCharSet::csAnsi, 0}, // too short for the UTF-8 mark
        {QByteArray("\xFF"), TStreamCharSet::csAnsi, 0},
        {QByteArray("plain"), TStreamCharSet::csAnsi, 0},
        {QByteArray(), TStreamCharSet::csAnsi, 0},
    };
    for (const Case& c : cases) {
        TMemoryStream m;
        m.WriteBuffer(c.bytes.constData(), c.bytes.size());
        m.SetPosition(0);
        EXPECT_EQ(AutoDetectCharacterSet(&m), c.expected) << c.bytes.toHex().toStdString();
        EXPECT_EQ(m.Position(), c.position) << c.bytes.toHex().toStdString();
    }
}

TEST(ResourceStream, ReadOnlyNamedBytes) {
    // Returns the four bytes only for name LOGO with type PNG; every other lookup finds nothing.
    struct Provider : IResourceProvider {
        std::optional<QByteArray> findResource(const QString& name, const QString& type) override {
            if (name == "LOGO" && type == "PNG") return QByteArray("\x89PNG");
            return std::nullopt;
        }
    } provider;
    TResourceStream r(provider, "LOGO", "PNG");
    EXPECT_EQ(r.Size(), 4);
    EXPECT_EQ(r.ClassName(), QStringLiteral("TTntResourceStream"));
    expectError<EStreamError>([&] { r.Write("x", 1); },
                              "Can't write to a read-only resource stream");
    // A missing resource makes the constructor itself throw, naming the resource.
    expectError<EResNotFound>([&] { TResourceStream(provider, "NONE", "PNG"); },
                              "Resource NONE not found");
}

class FileStreamTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes bytes to p, replacing any file there, so a test starts from known content.
    static void put(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(FileStreamTest, ModesCreateOpenAndErrors) {
    const QString name = path("данные.bin");
    put(name, "old content");
    {
        TFileStream f(name, fmCreate); // empties an existing file
        EXPECT_EQ(f.Size(), 0);
        f.WriteBuffer("new", 3);
        EXPECT_EQ(f.FileName(), name);
        EXPECT_EQ(f.ClassName(), QStringLiteral("TTntFileStream"));
    }
    {
        TFileStream f(name, fmOpenRead | fmShareDenyNone);
        char buf[8];
        EXPECT_EQ(f.Read(buf, 8), 3);
        EXPECT_EQ(f.Write("x", 1), 0); // opened for reading only
        expectError<EWriteError>([&] { f.WriteBuffer("x", 1); }, "Stream write error");
    }
    {
        // Backslashes name the same file.
        QString winName = name;
        winName.replace('/', '\\');
        // Seeking to the end of the 3-byte file and writing gives 4 bytes; SetSize(2) then cuts
        // the file to 2.
        TFileStream f(winName, fmOpenReadWrite);
        f.Seek(0, TSeekOrigin::soEnd);
        f.WriteBuffer("!", 1);
        f.SetSize(2);
        EXPECT_EQ(f.Size(), 2);
    }
    const QString missing = path("нет/файла.txt");
    // Opening or creating in a missing folder, opening a folder, and an invalid mode each fail
    // with a reason after the quoted file name.
    expectError<EFOpenError>([&] { TFileStream(missing, fmOpenRead); },
                             "Cannot open file \"" + missing + "\". No such file or directory");
    expectError<EFCreateError>([&] { TFileStream(missing, fmCreate); },
                               "Cannot create file \"" + missing + "\". No such file or directory");
    expectError<EFOpenError>([&] { TFileStream(dir.path(), fmOpenRead); },
                             "Cannot open file \"" + dir.path() + "\". Is a directory");
    expectError<EFOpenError>([&] { TFileStream(name, 3); },
                             "Cannot open file \"" + name + "\". Invalid argument");
}

TEST_F(FileStreamTest, SharingAmongOpenFiles) {
    const QString name = path("shared.txt");
    put(name, "abc");
    const QString busy = "Cannot open file \"" + name +
                         "\". The process cannot access the file because it is being used by "
                         "another process";
    // Each case opens the first stream, then tries the second while the first is still open; first
    // is destroyed at the end of each pass, so every case starts with the file closed.
    struct Case {
        std::uint16_t first, second;
        bool secondOpens;
    } cases[] = {
        {fmOpenRead, fmOpenRead, false}, // compatibility mode shares nothing
        {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
        {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareDenyNone, true},
        {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},
        {fmOpenWrite | fmShareDenyRead, fmOpenWrite | fmShareDenyRead, true},
        {fmOpenRead | fmShareDenyNone, fmCreate, false},
    };
    for (const Case& c : cases) {
        TFileStream first(name, c.first);
        if (c.secondOpens) {
            EXPECT_NO_THROW(TFileStream(name, c.second)) << c.first << " " << c.second;
        } else if (c.second == fmCreate) {
            EXPECT_THROW(TFileStream(name, c.second), EFCreateError);
        } else {
            expectError<EFOpenError>([&] { TFileStream(name, c.second); }, busy);
        }
    }
    // The refused fmCreate must not have emptied the file.
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("abc")); // the refused fmCreate emptied nothing
    // Once closed, the file opens again.
    { TFileStream a(name, fmOpenRead); }
    EXPECT_NO_THROW(TFileStream(name, fmOpenRead));
}

TEST_F(FileStreamTest, HandleStreamOnlyWorksWhileTheFileIsOpen) {
    const QString name = path("h.txt");
    auto* file = new TFileStream(name, fmCreate);
    // FileHandleValue gives a Handle that isOpenFile accepts only while the file stream is open; a
    // plain number and an object handle are both rejected.
    const Handle h = file->FileHandleValue();
    EXPECT_TRUE(THandleStream::isOpenFile(h));
    EXPECT_FALSE(THandleStream::isOpenFile(3));              // a descriptor number is no handle
    EXPECT_FALSE(THandleStream::isOpenFile(file->handle())); // an object handle neither
    {
        THandleStream hs(h);
        hs.WriteBuffer("xyz", 3);
        EXPECT_EQ(hs.Size(), 3);
    }
    // Once the file stream is freed the handle is stale: Read returns 0, Seek returns -1,
    // WriteBuffer raises a write error and SetSize raises EOSError.
    file->Free();
    THandleStream stale(h);
    char c;
    EXPECT_EQ(stale.Read(&c, 1), 0);
    EXPECT_EQ(stale.Seek(0, TSeekOrigin::soBeginning), -1);
    expectError<EWriteError>([&] { stale.WriteBuffer("x", 1); }, "Stream write error");
    EXPECT_THROW(stale.SetSize(0), EOSError);
}

TEST_F(FileStreamTest, PositionsAndSizesBeyondFourGigabytes) {
    const QString name = path("big.bin");
    TFileStream f(name, fmCreate);
    // far is 5 * 2^30 + 7 = 5368709127, so after one byte is written there the size is 5368709128.
    const std::int64_t far = (std::int64_t{5} << 30) + 7;
    EXPECT_EQ(f.Seek(far, TSeekOrigin::soBeginning), far);
    f.WriteBuffer("e", 1); // a sparse file
    EXPECT_EQ(f.Size(), far + 1);
    // Seek32 returns the position cut to 32 bits: 5368709128 - 2^32 = 1073741832.
    EXPECT_EQ(f.Seek32(0, 1), static_cast<std::int32_t>(far + 1)); // the 32-bit form truncates
    f.SetSize(10);
    EXPECT_EQ(f.Size(), 10);
}

TEST_F(FileStreamTest, MemoryStreamFiles) {
    const QString name = path("m.bin");
    TMemoryStream m;
    m.WriteBuffer("payload", 7);
    m.SaveToFile(name);
    TMemoryStream back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.bytes(), QByteArray("payload"));
    EXPECT_THROW(back.LoadFromFile(path("missing")), EFOpenError);
    EXPECT_EQ(back.bytes(), QByteArray("payload")); // unchanged by the failure
}

} // namespace
