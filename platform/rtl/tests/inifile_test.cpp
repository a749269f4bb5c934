/*
 * Tests TMemIniFile, which loads an INI text file into memory, answers typed reads and writes
 * against that copy, and writes it back only on UpdateFile. A fixture writes each input file in a
 * chosen encoding into a temporary directory. Before each test it sets the collation locale,
 * because section and key matching is case-insensitive for Cyrillic names too. The tests cover
 * parsing quirks, integer, bool, float, date and binary conversions, in-memory edits and saving,
 * case sensitivity, renaming and missing files.
 */
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/widestringlist.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace rtl;

class IniFileTest : public ::testing::Test {
protected:
    // Set before each test so that case-insensitive matches such as Имя against имя use the "ru"
    // collation.
    void SetUp() override { setCollationLocale(QStringLiteral("ru")); }
    QTemporaryDir dir;
    QString write(const QString& text, TextEncoding enc = TextEncoding::Utf16LE) {
        // Each test writes to this same non-ASCII name inside its own temporary directory.
        const QString path = dir.filePath(QStringLiteral("настройки.ini"));
        TextWriteOptions o;
        o.encoding = enc;
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function; a failed
        // write still lets the test go on and fail later on its reads.
        EXPECT_TRUE(writeTextFile(path, text, o));
        return path;
    }
};

// Each line probes one parsing rule: text before the first section, padding around names and
// values, comment and blank lines, extra '=' signs, a line without '=', a repeated key, number
// forms, hex bytes with a bad pair, and repeated, padded, nameless and empty sections.
const char* const kOdd = "ignored=before any section\r\n"
                         "[Main]\r\n"
                         "  Name =  Значение с пробелами  \r\n"
                         "Empty=\r\n"
                         "; a comment=not a value\r\n"
                         "\r\n"
                         "Equals=a=b=c\r\n"
                         "plain line\r\n"
                         "Name=second one is ignored\r\n"
                         "Hex=0x1F\r\n"
                         "HexAlone=0x\r\n"
                         "Dollar=$ff\r\n"
                         "Negative=-12\r\n"
                         "Big=4294967296\r\n"
                         "Two=2\r\n"
                         "Text=12abc\r\n"
                         "Bytes=00ff10zz11\r\n"
                         "[ Spaced Section ]\r\n"
                         "k=v\r\n"
                         "[]\r\n"
                         "nameless=yes\r\n"
                         "[main]\r\n"
                         "Dup=in the second main\r\n"
                         "[Empty Section]\r\n";

TEST_F(IniFileTest, ReadsOddSectionsAndValues) {
    TMemIniFile ini(write(QString::fromUtf8(kOdd)));
    // Names and values are trimmed, and the first of two equal keys wins. Reads of the repeated
    // [main] go to the first [Main], so its Dup key is not found.
    struct Case {
        const char* section;
        const char* ident;
        const char* expected;
    } strings[] = {
        {"Main", "Name", "Значение с пробелами"},
        {"MAIN", "name", "Значение с пробелами"},
        {"Main", "Empty", ""},
        {"Main", "Equals", "a=b=c"},
        {"Main", "; a comment", "default"},
        {"Main", "plain line", "default"},
        {"Main", "ignored", "default"},
        {"Spaced Section", "k", "v"},
        {"", "nameless", "yes"},
        {"main", "Dup", "default"}, // the first [Main] answers
        {"Missing", "k", "default"},
    };
    for (const Case& c : strings)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.ident),
                                 QStringLiteral("default")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.ident;

    // Integers accept decimal, 0x and $ hex, and a minus sign. Anything else yields the default 7:
    // a bare 0x, a value past 32 bits, trailing letters or an empty value.
    struct IntCase {
        const char* ident;
        int expected;
    } ints[] = {{"Hex", 31}, {"HexAlone", 7}, {"Dollar", 255}, {"Negative", -12},
                {"Big", 7},  {"Text", 7},     {"Empty", 7},    {"Missing", 7}};
    for (const IntCase& c : ints)
        EXPECT_EQ(ini.ReadInteger("Main", c.ident, 7), c.expected) << c.ident;
    // The value 2 reads as true; "12abc" fails as an integer and falls back to the default false.
    EXPECT_TRUE(ini.ReadBool("Main", "Two", false));
    EXPECT_TRUE(ini.ReadBool("Main", "Absent", true));
    EXPECT_FALSE(ini.ReadBool("Main", "Text", false));

    // An empty trailing section still exists, and the nameless [] section is found under the empty
    // name.
    EXPECT_TRUE(ini.SectionExists("empty section"));
    EXPECT_TRUE(ini.SectionExists(""));
    EXPECT_FALSE(ini.SectionExists("Nope"));
    // Empty= is a value that exists, while a line without '=' is not a value.
    EXPECT_TRUE(ini.ValueExists("Main", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("Main", "plain line"));

    // The stream already holds one byte and its position sits after it, so the decoded bytes are
    // appended behind "@".
    TMemoryStream bytes;
    bytes.WriteBuffer("@", 1);
    // Pairs decode as 00, ff and 10. The pair zz is not hex, so reading stops there and reports 3
    // bytes, and the 11 after it is dropped.
    EXPECT_EQ(ini.ReadBinaryStream("Main", "Bytes", &bytes), 3); // stops at "zz"
    EXPECT_EQ(bytes.bytes(), QByteArray("@\x00\xff\x10", 4));
    EXPECT_EQ(ini.ReadBinaryStream("Main", "Absent", &bytes), 0);

    TWideStringList names;
    ini.ReadSections(&names);
    // Sections are listed in file order, including the duplicate and the empty name, and CommaText
    // quotes names that contain spaces.
    EXPECT_EQ(names.CommaText(), QStringLiteral("Main,\"Spaced Section\",,main,\"Empty Section\""));
    ini.ReadSection("Main", &names);
    // ReadSection skips comment and blank lines, so index 3 is the plain line, listed with an
    // empty name.
    EXPECT_EQ(names.Get(0), QStringLiteral("Name"));
    EXPECT_EQ(names.Get(3), QString()); // the line without "="
    ini.ReadSectionValues("Spaced Section", &names);
    EXPECT_EQ(names.CommaText(), QStringLiteral("k=v"));
}

TEST_F(IniFileTest, WritesStayInMemoryUntilUpdateFile) {
    const QString path = write(QStringLiteral("[A]\r\nx=1\r\n"));
    TMemIniFile ini(path);
    // Each write changes only the in-memory copy; the fresh reader below still sees the file's
    // x=1.
    ini.WriteInteger("A", "x", 42);
    ini.WriteInteger("New Section", "n", -5);
    ini.WriteBool("A", "flag", true);
    ini.WriteString("A", "Имя", QStringLiteral("Вася"));
    EXPECT_EQ(ini.ReadInteger("A", "X", 0), 42);
    // WriteBool stores true as the text 1.
    EXPECT_EQ(ini.ReadString("A", "flag", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadInteger("new section", "n", 0), -5);
    TMemIniFile fresh(path);
    EXPECT_EQ(fresh.ReadInteger("A", "x", 0), 1); // nothing written back

    TMemoryStream blob;
    blob.WriteBuffer("\x01\xAB\xFF", 3);
    // WriteBinaryStream reads from the stream's current position, so only AB and FF are written,
    // as upper-case hex.
    blob.SetPosition(1);
    ini.WriteBinaryStream("A", "blob", &blob);
    EXPECT_EQ(ini.ReadString("A", "blob", ""), QStringLiteral("ABFF"));

    ini.DeleteKey("A", "flag");
    EXPECT_FALSE(ini.ValueExists("A", "flag"));
    // Section names match without regard to case here too, so this erases New Section.
    ini.EraseSection("new SECTION");
    EXPECT_FALSE(ini.SectionExists("New Section"));

    // Saved as UTF-16LE with a BOM, as the file was written. The deleted key and the erased
    // section are gone, and the section ends with an empty line.
    ini.UpdateFile();
    const TextFileContent saved = readTextFile(path);
    EXPECT_TRUE(saved.bom);
    EXPECT_EQ(saved.encoding, TextEncoding::Utf16LE);
    EXPECT_EQ(saved.text, QStringLiteral("[A]\r\nx=42\r\nИмя=Вася\r\nblob=ABFF\r\n\r\n"));
    TMemIniFile reread(path);
    EXPECT_EQ(reread.ReadString("A", "имя", ""), QStringLiteral("Вася"));
}

TEST_F(IniFileTest, CaseSensitivityRenameAndMissingFiles) {
    const QString path = write(QStringLiteral("[Sec]\r\nKey=1\r\n"), TextEncoding::Ansi);
    TMemIniFile ini(path);
    // With case sensitivity on, both the section and the key must match exactly.
    ini.SetCaseSensitive(true);
    EXPECT_EQ(ini.ReadString("sec", "Key", "-"), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString("Sec", "key", "-"), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString("Sec", "Key", "-"), QStringLiteral("1"));
    ini.SetCaseSensitive(false);
    EXPECT_EQ(ini.ReadString("SEC", "KEY", "-"), QStringLiteral("1"));

    const QString other = dir.filePath("other.ini");
    // With false the current contents are kept under the new name. With true the copy is reloaded
    // from the named file, and a missing file gives an empty copy.
    ini.Rename(other, false); // keeps the copy under the new name
    EXPECT_EQ(ini.FileName(), other);
    EXPECT_EQ(ini.ReadString("Sec", "Key", "-"), QStringLiteral("1"));
    ini.Rename(other, true); // no such file: an empty copy
    EXPECT_FALSE(ini.SectionExists("Sec"));
    ini.Rename(path, true);
    EXPECT_TRUE(ini.SectionExists("Sec"));
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists("Sec"));

    // An empty file name gives no sections at all, not even the nameless one.
    TMemIniFile empty(QString{});
    EXPECT_FALSE(empty.SectionExists(""));
    // Backslash separators are accepted, so the same file loads.
    TMemIniFile windowsPath(QString(path).replace('/', '\\'));
    EXPECT_TRUE(windowsPath.SectionExists("Sec"));
    EXPECT_EQ(windowsPath.ClassName(), QStringLiteral("TTntMemIniFile"));
}

TEST_F(IniFileTest, FloatsAndDatesUseTheDefaultFormatSettings) {
    TFormatSettings fs = TFormatSettings::invariant();
    fs.DecimalSeparator = u',';
    fs.DateSeparator = u'.';
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    // Pins the default format settings for this scope, so the conversions below use a comma
    // decimal separator and dotted day-first dates.
    ScopedFormatSettings pinned(fs);
    const QString path = write(QStringLiteral("[N]\r\ncomma=2,5\r\npoint=2.5\r\nempty=\r\n"));
    TMemIniFile ini(path);
    // With a comma decimal separator, 2.5 does not parse and falls back to -1, just as an empty or
    // missing value does.
    struct Case {
        const char* ident;
        double expected;
    } cases[] = {{"comma", 2.5}, {"point", -1}, {"empty", -1}, {"missing", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadFloat("N", c.ident, -1), c.expected) << c.ident;
    ini.WriteFloat("N", "f", 0.125);
    EXPECT_EQ(ini.ReadString("N", "f", ""), QStringLiteral("0,125"));
    // In these formats nn means minutes, so this time prints as 07:05:03 and the date as
    // 09.03.2024.
    const TDateTime when = EncodeDate(2024, 3, 9) + EncodeTime(7, 5, 3, 0);
    ini.WriteDate("N", "d", when);
    ini.WriteTime("N", "t", when);
    ini.WriteDateTime("N", "dt", when);
    EXPECT_EQ(ini.ReadString("N", "d", ""), QStringLiteral("09.03.2024"));
    EXPECT_EQ(ini.ReadString("N", "t", ""), QStringLiteral("07:05:03"));
    EXPECT_EQ(ini.ReadString("N", "dt", ""), QStringLiteral("09.03.2024 07:05:03"));
    EXPECT_EQ(ini.ReadDate("N", "d", -1), EncodeDate(2024, 3, 9));
    EXPECT_EQ(ini.ReadTime("N", "t", -1), EncodeTime(7, 5, 3, 0));
    EXPECT_EQ(ini.ReadDateTime("N", "dt", -1), when);
    // A string holding only a time does not parse as a date, so the default comes back.
    EXPECT_EQ(ini.ReadDate("N", "t", -1), -1); // a time is no date
    EXPECT_EQ(ini.ReadDate("N", "empty", -1), -1);
    EXPECT_EQ(ini.ReadTime("N", "missing", -1), -1);
}

} // namespace
