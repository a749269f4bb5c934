/*
 * Tests for the text file layer: writing a QString in a chosen encoding with or without a mark,
 * reading it back with the encoding detected, splitting lines, and replacing a file durably. The
 * TextFileTest fixture gives each test its own QTemporaryDir, and entries() lists it with hidden
 * names included, so dot-named temporaries left by a write show up in the checks. The later tests
 * fork a child that is killed partway through a save. They then check that the next save removes
 * only its own stale, unheld temporaries and nothing else.
 */
#include "platform/rtl/textfile.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using rtl::TextEncoding;

// The explicit length keeps embedded zero bytes, which a plain const char* constructor would cut
// off at the first NUL.
QByteArray bytesOf(const char* s, size_t n) {
    return QByteArray(s, static_cast<qsizetype>(n));
}

// EXPECT rather than ASSERT, so a failed open is reported and an empty array comes back for the
// comparison that follows.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// An ASSERT failure here returns only from this helper; the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class TextFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Hidden entries are listed and "." and ".." are not, so a leftover ".name.xxxxxx" temporary
    // is counted while the directory itself is not.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// "Ёж\r\nx" in each encoding the program writes.
struct EncodingCase {
    TextEncoding encoding;
    bool bom;
    QByteArray bytes;
};

// Only the Ansi row has no mark; the other three rows start with their byte-order mark, and the
// read-back must report bom the same way.
const EncodingCase kEncodings[] = {
    {TextEncoding::Utf16LE, true, bytesOf("\xFF\xFE\x01\x04\x36\x04\r\0\n\0x\0", 12)},
    {TextEncoding::Utf16BE, true, bytesOf("\xFE\xFF\x04\x01\x04\x36\0\r\0\n\0x", 12)},
    {TextEncoding::Utf8, true, bytesOf("\xEF\xBB\xBF\xD0\x81\xD0\xB6\r\nx", 10)},
    {TextEncoding::Ansi, false, bytesOf("\xA8\xE6\r\nx", 5)},
};

TEST_F(TextFileTest, EveryEncodingWritesAndReadsBack) {
    const QString text = QStringLiteral(u"Ёж\r\nx");
    for (const EncodingCase& c : kEncodings) {
        // The non-ASCII name checks path conversion; the same file is rewritten on each pass, so
        // every pass after the first also replaces an existing file.
        const QString file = path(QStringLiteral(u"файл.txt"));
        rtl::TextWriteOptions options;
        options.encoding = c.encoding;
        options.bom = c.bom;
        ASSERT_TRUE(rtl::writeTextFile(file, text, options)) << int(c.encoding);
        EXPECT_EQ(readBytes(file), c.bytes) << int(c.encoding);

        // No hint is passed: the encoding comes from the mark, and the mark-less Ansi row must
        // read back as Ansi.
        rtl::TextFileContent read = rtl::readTextFile(file);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(read.text, text);
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_EQ(read.bom, c.bom);
    }
}

// With default options, writeTextLines writes a UTF-16LE mark and ends every line with CR LF, the
// last line included; 2 mark bytes plus 2 × 3 units of 2 bytes gives 14.
TEST_F(TextFileTest, DefaultIsUtf16LittleEndianWithMarkAndCrLf) {
    const QString file = path(QStringLiteral("lines.txt"));
    ASSERT_TRUE(rtl::writeTextLines(file, {QStringLiteral("a"), QStringLiteral(u"б")}));
    EXPECT_EQ(readBytes(file), bytesOf("\xFF\xFE"
                                       "a\0\r\0\n\0\x31\x04\r\0\n\0",
                                       14));
}

// A missing or partial mark means Ansi, even for bytes that are valid UTF-8: "\xEF\xBB" is two
// cp1251 characters. A stray odd byte after UTF-16LE code units ("a\0" then "b") and an invalid
// UTF-8 byte each decode to U+FFFD. Line ends pass through unchanged.
TEST(TextDecode, DetectionAndDamagedInput) {
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
        bool bom;
        QString text;
    } cases[] = {
        {QByteArray(), TextEncoding::Ansi, false, QString()},
        {QByteArray("\xD0\x81"), TextEncoding::Ansi, false,
         QStringLiteral(u"РЃ")}, // UTF-8 without a mark is cp1251
        {QByteArray("\xFF\xFE"), TextEncoding::Utf16LE, true, QString()},
        {bytesOf("\xFF\xFE"
                 "a\0b",
                 5),
         TextEncoding::Utf16LE, true, QStringLiteral(u"a\xFFFD")},
        {QByteArray("\xEF\xBB\xBF"
                    "a\xFF"),
         TextEncoding::Utf8, true, QStringLiteral(u"a\xFFFD")},
        {QByteArray("\xEF\xBB"), TextEncoding::Ansi, false, QStringLiteral(u"п»")},
        {QByteArray("\xFE"), TextEncoding::Ansi, false, QStringLiteral(u"ю")},
        {QByteArray("a\rb\nc\r\nd\n\r"), TextEncoding::Ansi, false,
         QStringLiteral("a\rb\nc\r\nd\n\r")},
    };
    for (const Case& c : cases) {
        rtl::DecodedText d = rtl::decodeText(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding) << c.bytes.toHex().toStdString();
        EXPECT_EQ(d.bom, c.bom) << c.bytes.toHex().toStdString();
        EXPECT_EQ(d.text, c.text) << c.bytes.toHex().toStdString();
    }
}

// CR LF, a lone LF and a lone CR each end one line. A line end at the very end adds no empty line,
// so "\r\n" gives one empty line and "a\n\rb" gives an empty line between a and b.
TEST(TextLines, SplitAcceptsEveryLineEnd) {
    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb\r"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::splitLines(c.text), c.lines) << c.text.toStdString();
}

// The mode set on the old file must survive the replace. The single entry left shows that the
// temporary was renamed onto the target rather than left beside it.
TEST_F(TextFileTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
    const QString file = path(QStringLiteral("keep.txt"));
    writeBytes(file, "old");
    ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0640), 0);
    ASSERT_TRUE(rtl::writeFileDurably(file, "new"));
    EXPECT_EQ(readBytes(file), QByteArray("new"));
    struct stat st;
    ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("keep.txt")});
}

// Each failing write must leave the old content and add no file. That covers a read-only target
// (its error text carries the Russian reason), a directory as the target, and a missing parent
// folder. Reading a missing file gives an exact error built from the path and the system reason.
TEST_F(TextFileTest, FailuresLeaveTheOldFile) {
    const QString readOnly = path(QStringLiteral("ro.txt"));
    writeBytes(readOnly, "old");
    ASSERT_EQ(::chmod(readOnly.toLocal8Bit().constData(), 0444), 0);
    rtl::FileResult r = rtl::writeTextFile(readOnly, u"new");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("только для чтения"))) << r.error.toStdString();
    EXPECT_EQ(readBytes(readOnly), QByteArray("old"));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(rtl::writeTextFile(path(QStringLiteral("sub")), u"x").ok);
    EXPECT_FALSE(rtl::writeTextFile(path(QStringLiteral("missing/x.txt")), u"x").ok);
    const rtl::TextFileContent missing = rtl::readTextFile(path(QStringLiteral("missing.txt")));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error,
              QStringLiteral("Не удаётся открыть файл \"%1\": Нет такого файла или папки")
                  .arg(path(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(rtl::readTextFile(path(QStringLiteral("sub"))).ok);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("ro.txt"), QStringLiteral("sub")}));
}

// Writing through a symbolic link replaces the target's content and keeps the link as a link. A
// path written with backslashes reaches the same target file.
TEST_F(TextFileTest, SymbolicLinkStaysALinkAndBackslashesAreSeparators) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(u"папка")));
    const QString target = path(QStringLiteral(u"папка/target.txt"));
    const QString link = path(QStringLiteral("link.txt"));
    writeBytes(target, "old");
    ASSERT_EQ(::symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    ASSERT_TRUE(rtl::writeFileDurably(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("new"));

    QString windowsStyle = dir.path() + QStringLiteral(u"\\папка\\target.txt");
    ASSERT_TRUE(rtl::writeTextFile(windowsStyle, u"ok"));
    EXPECT_EQ(rtl::readTextFile(windowsStyle).text, QStringLiteral("ok"));
    EXPECT_EQ(rtl::readTextFile(target).text, QStringLiteral("ok"));
}

} // namespace

namespace {

// Sets the file's modification time back by seconds (without following a link).
void age(const QString& path, int seconds) {
    // Both the access and modification times are set. AT_SYMLINK_NOFOLLOW makes a link get its own
    // times, so aging .t.txt.link01 leaves its target untouched.
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

// A save killed before its rename: a child process whose file-size limit
// stops the write with SIGXFSZ, which ends it as a kill would.
TEST_F(TextFileTest, ASaveKilledBeforeItsRenameLeavesATemporaryTheNextSaveRemoves) {
    // The child turns off core dumps and caps file size at 4096 bytes, so writing 64 KiB raises
    // SIGXFSZ. With the default action that ends the process before the rename, as an outside kill
    // would.
    const QString file = path(QStringLiteral("Settings.xml"));
    const QByteArray big(64 * 1024, 'x');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit none = {0, 0}, small = {4096, 4096};
        ::setrlimit(RLIMIT_CORE, &none);
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::signal(SIGXFSZ, SIG_DFL);
        rtl::writeFileDurably(file, big);
        ::_exit(0); // not reached when the limit ends it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exiting through _exit(0) would mean the write finished, so the test requires death by that
    // signal.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const QStringList left = entries();
    ASSERT_EQ(left.size(), 1);
    // The one entry left is the temporary, named with a leading dot, the target's name, a dot and
    // a suffix; the target itself was never created.
    EXPECT_TRUE(left[0].startsWith(QStringLiteral(".Settings.xml."))) << left[0].toStdString();

    // Ageing it past kStaleTemporarySeconds makes it stale, so the next save of the same target
    // must delete it.
    age(path(left[0]), rtl::kStaleTemporarySeconds + 10);
    ASSERT_TRUE(rtl::writeFileDurably(file, "new"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Settings.xml")});
    EXPECT_EQ(readBytes(file), QByteArray("new"));
}

// Only the writer's own stale temporaries go: not a young one (a writer may
// just have made it), not one a live writer holds, nothing of another name
// or pattern, no link, folder or other user's file.
TEST_F(TextFileTest, OnlyStaleUnheldTemporariesOfTheTargetAreRemoved) {
    // Only .t.txt.aB3dE9 matches every rule: a leading dot, the target name and six letters or
    // digits. Five or seven characters, a hyphen, another base name, a missing dot or an extra
    // suffix all keep a file. So do several names that do match the pattern: young1 is not aged,
    // held01 is locked with flock, link01 is a symbolic link, folder is a directory, and other1
    // belongs to another user.
    const int old = rtl::kStaleTemporarySeconds + 10;
    struct Entry {
        const char* name;
        bool removed;
    } files[] = {
        {".t.txt.aB3dE9", true},  {".t.txt.young1", false},  {".t.txt.held01", false},
        {".t.txt.abc12", false},  {".t.txt.abc1234", false}, {".t.txt.ab-123", false},
        {".u.txt.abcdef", false}, {"t.txt.abcdef", false},   {".t.txt.abcdef.bak", false},
    };
    for (const Entry& e : files) {
        writeBytes(path(QString::fromLatin1(e.name)), "left");
        if (std::string_view(e.name) != ".t.txt.young1")
            age(path(QString::fromLatin1(e.name)), old);
    }
    // The descriptor stays open with an exclusive lock until after the save, standing in for a
    // live writer that still holds its temporary.
    const int held = ::open(QFile::encodeName(path(".t.txt.held01")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(QFile::link(path(".t.txt.aB3dE9"), path(".t.txt.link01")));
    age(path(".t.txt.link01"), old);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".t.txt.folder")));
    age(path(".t.txt.folder"), old);
    // Another user's file (only the superuser can make one here).
    const bool other = ::geteuid() == 0;
    if (other) {
        writeBytes(path(".t.txt.other1"), "theirs");
        ASSERT_EQ(::chown(QFile::encodeName(path(".t.txt.other1")).constData(), 65534, 65534), 0);
        age(path(".t.txt.other1"), old);
    }

    ASSERT_TRUE(rtl::writeFileDurably(path(QStringLiteral("t.txt")), "new"));
    ::close(held);
    const QStringList after = entries();
    for (const Entry& e : files)
        EXPECT_EQ(!after.contains(QString::fromLatin1(e.name)), e.removed) << e.name;
    struct stat link {};
    // lstat checks that the link itself still exists, whether or not its target was removed.
    EXPECT_EQ(::lstat(QFile::encodeName(path(".t.txt.link01")).constData(), &link), 0);
    EXPECT_TRUE(after.contains(QStringLiteral(".t.txt.folder")));
    if (other) {
        EXPECT_TRUE(after.contains(QStringLiteral(".t.txt.other1")));
    }
    EXPECT_TRUE(after.contains(QStringLiteral("t.txt")));
}

} // namespace
