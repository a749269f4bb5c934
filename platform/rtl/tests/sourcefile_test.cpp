// The one reader of source texts: what it refuses (without ever waiting on
// a pipe or reading a device to its end) and what it reads.
#include "platform/rtl/sourcefile.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a fresh temporary folder; path joins a name to it, and write creates that file
// with the given bytes and returns its path.
class SourceFileTest : public ::testing::Test {
public:
    QString path(const char* name) const { return dir.path() + u'/' + QString::fromUtf8(name); }
    QString write(const char* name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    QTemporaryDir dir;
};

TEST_F(SourceFileTest, RefusesWhatIsNoRegularFileOrTooLarge) {
    struct Case {
        const char* name;
        std::function<QString(SourceFileTest&)> make;
        const char* reason;
    };
    // Each case makes something at a .kss path and gives the reason expected after the common
    // message; the folder, the FIFO and the link to /dev/zero share one reason, and the oversized
    // file is made sparse with truncate to one byte over kMaxSourceFileBytes, so it takes no disk.
    const Case cases[] = {
        {"a missing file", [](SourceFileTest& t) { return t.path("none.kss"); },
         "Нет такого файла или папки"},
        {"a folder",
         [](SourceFileTest& t) {
             QDir().mkpath(t.path("folder.kss"));
             return t.path("folder.kss");
         },
         "Это не обычный файл"},
        {"a pipe, which would block a reader",
         [](SourceFileTest& t) {
             EXPECT_EQ(::mkfifo(QFile::encodeName(t.path("pipe.kss")).constData(), 0600), 0);
             return t.path("pipe.kss");
         },
         "Это не обычный файл"},
        {"a link to /dev/zero, which never ends",
         [](SourceFileTest& t) {
             EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), t.path("zero.kss")));
             return t.path("zero.kss");
         },
         "Это не обычный файл"},
        {"a file over the bound (sparse: it takes no disk)",
         [](SourceFileTest& t) {
             const QString f = t.write("huge.kss", "begin end.");
             EXPECT_EQ(::truncate(QFile::encodeName(f).constData(), rtl::kMaxSourceFileBytes + 1),
                       0);
             return f;
         },
         "Файл больше 33554432 байт"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make(*this);
        // A refusal is reported in the result rather than thrown: ok is false, error holds the
        // quoted file name followed by the reason, and text stays empty.
        const rtl::TextFileContent r = rtl::readSourceText(file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("Не удаётся открыть файл \"%1\". %2")
                               .arg(file, QString::fromUtf8(c.reason)));
        EXPECT_TRUE(r.text.isEmpty());
    }
}

TEST_F(SourceFileTest, AFileThatSaysItIsEmptyIsStillBoundWhileRead) {
    // /proc files report size 0 and hold more: the bound holds during the read.
    const rtl::FileBytes capped = rtl::readRegularFile(QStringLiteral("/proc/self/maps"), 16);
    EXPECT_FALSE(capped.ok);
    EXPECT_TRUE(capped.error.endsWith(QStringLiteral("Файл больше 16 байт")))
        << capped.error.toStdString();
    EXPECT_TRUE(capped.bytes.isEmpty());
    const rtl::FileBytes whole = rtl::readRegularFile(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(whole.ok) << whole.error.toStdString();
    EXPECT_GT(whole.bytes.size(), 16);
}

TEST_F(SourceFileTest, ReadsRegularFilesAndLinksToThemWithEncodingDetection) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        rtl::TextEncoding encoding;
    };
    const QString word = QStringLiteral("Привет");
    // The cp1251 bytes must decode to the same word as the UTF-8 case and be classed Ansi; the
    // leading FF FE marks UTF-16LE and is dropped from the text; the empty file and the 70000-byte
    // file are both Ansi.
    const Case cases[] = {
        {"utf8.kss", word.toUtf8(), word, rtl::TextEncoding::Utf8},
        {"cp1251.kss", QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"), word, rtl::TextEncoding::Ansi},
        {"utf16.kss", QByteArray("\xFF\xFE", 2) + QByteArray("a\0b\0", 4), QStringLiteral("ab"),
         rtl::TextEncoding::Utf16LE},
        {"empty.kss", QByteArray(), QString(), rtl::TextEncoding::Ansi},
        {"long.kss", QByteArray(70000, 'x'), QString(70000, u'x'), rtl::TextEncoding::Ansi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(c.name, c.bytes);
        const rtl::TextFileContent r = rtl::readSourceText(file);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.encoding, c.encoding);
        // A link to a regular file is that file; "\" separates folders too.
        const QString link = file + QStringLiteral(".lnk");
        ASSERT_TRUE(QFile::link(file, link));
        EXPECT_EQ(rtl::readSourceText(link).text, c.text);
        QString windows = file;
        windows.replace(u'/', u'\\');
        EXPECT_EQ(rtl::readSourceText(windows).text, c.text);
    }
    // A bound of exactly the file's size reads it.
    const rtl::FileBytes exact = rtl::readRegularFile(write("ten.kss", "0123456789"), 10);
    ASSERT_TRUE(exact.ok) << exact.error.toStdString();
    EXPECT_EQ(exact.bytes, QByteArray("0123456789"));
    EXPECT_FALSE(rtl::readRegularFile(path("ten.kss"), 9).ok);
}

} // namespace
