// Typed access, path resolution, attributes and sections of the store.
#include "codelib/settingssnapshot.h"
#include "codelib/tests/settingsfixture.h"
#include "codelib/xmlerror.h"

#include <cmath>
#include <limits>
#include <thread>

using namespace codelib;
using codelib::testing::SettingsTest;

namespace {

class SettingsAccess : public SettingsTest {};

TEST_F(SettingsAccess, PathsAndKeysResolveToNestedElements) {
    // Each case writes 'v' through section, path and key, looks the element up by its stored '/'
    // path, and reads it back. Backslash-separated parts become nested elements, an empty section
    // stands for Application, and empty parts are skipped. A leading digit, blanks, ':', '<', '>',
    // '(' and ')' are stored as _xHHHH_ escapes, and an empty key becomes '_x_'.
    struct {
        const char16_t* section;
        const char16_t* path;
        const char16_t* key;
        const char16_t* element; // "/"-separated from the root, as stored
    } cases[] = {
        {u"", u"Settings\\Connect", u"UseProxy", u"Application/Settings/Connect/UseProxy"},
        {u"", u"", u"Key", u"Application/Key"},
        {u"", u"A\\", u"K", u"Application/A/K"},
        {u"", u"\\A\\\\B", u"K", u"Application/A/B/K"}, // empty parts are no names
        {u"Scripts\\Video\\Post", u"Opt", u"K", u"Scripts/Video/Post/Opt/K"},
        {u"Scripts\\Video\\Post\\", u"", u"K", u"Scripts/Video/Post/K"},
        {u"", u"Настройки\\Папка", u"Ключ", u"Application/Настройки/Папка/Ключ"},
        // Names that are not XML names are stored encoded.
        {u"", u"1st\\two words", u"a:b", u"Application/_x0031_st/two_x0020_words/a_x003A_b"},
        {u"", u"P", u"", u"Application/P/_x_"},
        {u"Scripts\\Мои сценарии\\Post (2)", u"", u"<K>",
         u"Scripts/Мои_x0020_сценарии/Post_x0020__x0028_2_x0029_/_x003C_K_x003E_"},
    };
    for (const auto& c : cases) {
        // The section may itself hold several levels, as 'Scripts\Video\Post' shows, and its parts
        // nest like those of the path.
        SetSettingsSection(QString::fromUtf16(c.section));
        const QString path = QString::fromUtf16(c.path), key = QString::fromUtf16(c.key);
        XMLWriteStr(path, key, QStringLiteral("v"));
        const XmlNode node = element(QString::fromUtf16(c.element));
        ASSERT_FALSE(node.isNull()) << QString::fromUtf16(c.element).toStdString();
        EXPECT_EQ(node.text().toString(), QStringLiteral("v"));
        EXPECT_EQ(XMLReadStr(path, key, QStringLiteral("default")), QStringLiteral("v"));
        // Only the leaf element is removed after each case; the parent elements made on the way
        // stay in the document.
        node.raw().parent().remove_child(node.raw());
    }
}

// Of two children with the same name, a read takes the first ('first'). A write of a new key
// appends it after all existing children.
TEST_F(SettingsAccess, FirstChildOfANameIsTakenAndNewOnesGoLast) {
    XmlNode app = GetSettingsDocument().documentElement().child("Application");
    app.appendChild("A").setText("first");
    app.appendChild("A").setText("second");
    EXPECT_EQ(XMLReadStr("", "A", ""), QStringLiteral("first"));
    XMLWriteStr("", "Z", "z");
    EXPECT_EQ(app.childElements().last().name(), QStringLiteral("Z"));
}

TEST_F(SettingsAccess, ReadingAMissingKeyGivesTheDefaultAndLeavesAnEmptyElement) {
    // A read of a missing key creates the whole element chain with no text, which is why the saved
    // file below holds empty elements down to <Key/>.
    EXPECT_EQ(XMLReadStr("Missing\\Path", "Key", "def"), QStringLiteral("def"));
    const XmlNode node = element("Application/Missing/Path/Key");
    ASSERT_FALSE(node.isNull());
    EXPECT_FALSE(node.text().isValid());
    XMLSaveSettings();
    EXPECT_TRUE(read(settingsFile()).contains("<Missing><Path><Key/></Path></Missing>"));
    // The empty element gives the default to an int read as well.
    EXPECT_EQ(XMLReadInt("Missing\\Path", "Key", 7), 7);
    // An empty text is no value either.
    XMLWriteStr("", "Empty", "");
    EXPECT_EQ(XMLReadStr("", "Empty", "def"), QStringLiteral("def"));
}

TEST_F(SettingsAccess, EveryTypeIsWrittenAsItsTextAndReadBack) {
    // Markup characters, quotes, CR LF and a tab show that the text comes back unchanged, both as
    // element text and through XMLReadStr.
    XMLWriteStr("T", "Str", "строка <&> \"q\"\r\nвторая\tстрока");
    // The extremes of int32_t and int64_t check that the full range is written as decimal text
    // with its sign.
    XMLWriteInt("T", "Int", std::numeric_limits<int32_t>::min());
    XMLWriteInt64("T", "Int64", std::numeric_limits<int64_t>::max());
    // Bools in element text are lower case, unlike bool attributes, which are capitalised.
    XMLWriteBool("T", "True", true);
    XMLWriteBool("T", "False", false);
    struct {
        const char* key;
        const char* text;
    } written[] = {
        {"Str", "строка <&> \"q\"\r\nвторая\tстрока"},
        {"Int", "-2147483648"},
        {"Int64", "9223372036854775807"},
        {"True", "true"},
        {"False", "false"},
    };
    for (const auto& w : written)
        EXPECT_EQ(element(QStringLiteral("Application/T/") + w.key).text().toString(),
                  QString::fromUtf8(w.text))
            << w.key;
    EXPECT_EQ(XMLReadStr("T", "Str", ""), QStringLiteral("строка <&> \"q\"\r\nвторая\tстрока"));
    EXPECT_EQ(XMLReadInt("T", "Int", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(XMLReadInt64("T", "Int64", 0), std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(XMLReadBool("T", "True", false));
    EXPECT_FALSE(XMLReadBool("T", "False", true));
}

// The text is the shortest form that reads back as the same double, with '.' as separator. 1.0/3
// needs 16 digits, whole numbers carry no '.0', large and small ones use an exponent, and
// infinities are 'INF' and '-INF'. Each value also goes through an attribute.
TEST_F(SettingsAccess, FloatsAreWrittenShortestWithADotAndReadBackExactly) {
    struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {5, "5"},
        {-5, "-5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {1e300, "1e+300"},
        {-2.5e-10, "-2.5e-10"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        XMLWriteFloat("F", "V", c.value);
        EXPECT_EQ(element("Application/F/V").text().toString(), QString::fromLatin1(c.text));
        EXPECT_EQ(XMLReadFloat("F", "V", 42), c.value) << c.text;
        XMLWriteFloatAttr("F", "V", "a", c.value);
        EXPECT_EQ(XMLReadFloatAttr("F", "V", "a", 42), c.value) << c.text;
    }
    // NaN is only checked to read back as NaN, because NaN never compares equal, not even to
    // itself.
    XMLWriteFloat("F", "V", std::nan(""));
    EXPECT_TRUE(std::isnan(XMLReadFloat("F", "V", 0)));
}

TEST_F(SettingsAccess, StoredTextsConvertToEachTypeOrGiveTheDefault) {
    // The conversions of one stored text to each type. Surrounding blanks are ignored, and ',' and
    // '.' both separate decimals. Integers round half to even, so '2.5' gives 2 and '-0.5' gives
    // 0. '2147483648' overflows int32 and gives the default 99 but fits int64, and
    // '99999999999999999999' fits only a double. Bools accept true or false in any letter case and
    // numbers, where only 0 is false. Mixed separators or trailing letters make every type fall
    // back to its default.
    struct {
        const char* text;
        int32_t asInt;
        int64_t asInt64;
        double asFloat;
        int asBool; // -1: the default
    } cases[] = {
        {"42", 42, 42, 42, 1},
        {" 42 ", 42, 42, 42, 1},
        {"-7", -7, -7, -7, 1},
        {"0", 0, 0, 0, 0},
        {"1,5", 2, 2, 1.5, 1}, // "," and "." both separate decimals
        {"1.5", 2, 2, 1.5, 1},
        {"2.5", 2, 2, 2.5, 1}, // rounding half to even
        {"-0.5", 0, 0, -0.5, 1},
        {"1e3", 1000, 1000, 1000, 1},
        {"2147483648", 99, 2147483648LL, 2147483648.0, 1},
        {"99999999999999999999", 99, 99, 1e20, 1},
        {"true", 99, 99, 99, 1},
        {"FALSE", 99, 99, 99, 0},
        {"TrUe", 99, 99, 99, 1},
        {"abc", 99, 99, 99, -1},
        {"1.234,5", 99, 99, 99, -1},
        {"12abc", 99, 99, 99, -1},
        {"   ", 99, 99, 99, -1},
    };
    for (const auto& c : cases) {
        XMLWriteStr("C", "V", QString::fromLatin1(c.text));
        EXPECT_EQ(XMLReadInt("C", "V", 99), c.asInt) << c.text;
        EXPECT_EQ(XMLReadInt64("C", "V", 99), c.asInt64) << c.text;
        EXPECT_EQ(XMLReadFloat("C", "V", 99), c.asFloat) << c.text;
        // For texts that are no bool, two reads with opposite defaults show that the default
        // itself comes back.
        if (c.asBool < 0) {
            EXPECT_TRUE(XMLReadBool("C", "V", true)) << c.text;
            EXPECT_FALSE(XMLReadBool("C", "V", false)) << c.text;
        } else {
            // The default passed is the opposite of the expected answer, so a fallback to the
            // default would fail the check.
            EXPECT_EQ(XMLReadBool("C", "V", c.asBool == 0), c.asBool == 1) << c.text;
        }
    }
}

TEST_F(SettingsAccess, AttributesAreReadWithoutBeingCreatedAndWrittenPerType) {
    // Reading an attribute creates the key element but no attribute on it.
    EXPECT_EQ(XMLReadStrAttr("A", "K", "attr", "def"), QStringLiteral("def"));
    const XmlNode key = element("Application/A/K");
    ASSERT_FALSE(key.isNull());                  // the key element is made ...
    EXPECT_TRUE(key.attributeNames().isEmpty()); // ... but no attribute

    XMLWriteStrAttr("A", "K", "s", "значение");
    XMLWriteIntAttr("A", "K", "i", -12);
    XMLWriteInt64Attr("A", "K", "l", int64_t(1) << 40);
    XMLWriteBoolAttr("A", "K", "t", true);
    XMLWriteBoolAttr("A", "K", "f", false);
    // An attribute name that is no XML name is encoded like element names: 'bad name' is stored as
    // 'bad_x0020_name', and reads still use the plain name.
    XMLWriteStrAttr("A", "K", "bad name", "x");
    EXPECT_EQ(key.attribute("t").toString(), QStringLiteral("True"));
    EXPECT_EQ(key.attribute("f").toString(), QStringLiteral("False"));
    EXPECT_EQ(key.attribute("bad_x0020_name").toString(), QStringLiteral("x"));
    EXPECT_EQ(XMLReadStrAttr("A", "K", "s", ""), QStringLiteral("значение"));
    EXPECT_EQ(XMLReadIntAttr("A", "K", "i", 0), -12);
    EXPECT_EQ(XMLReadInt64Attr("A", "K", "l", 0), int64_t(1) << 40);
    EXPECT_TRUE(XMLReadBoolAttr("A", "K", "t", false));
    EXPECT_FALSE(XMLReadBoolAttr("A", "K", "f", true));
    EXPECT_EQ(XMLReadStrAttr("A", "K", "bad name", ""), QStringLiteral("x"));
    // Writing an existing attribute replaces its value and adds no second attribute.
    XMLWriteIntAttr("A", "K", "i", 5); // replaces
    EXPECT_EQ(XMLReadIntAttr("A", "K", "i", 0), 5);
    // The element text and the attributes live side by side.
    XMLWriteStr("A", "K", "text");
    EXPECT_EQ(XMLReadStr("A", "K", ""), QStringLiteral("text"));
    EXPECT_EQ(XMLReadIntAttr("A", "K", "i", 0), 5);
}

TEST_F(SettingsAccess, AKeyThatIsAlsoAPathHasNoValue) {
    // Once Opt\Sub has child elements, it is a path. Reading it as a key gives the default for any
    // type. Writing text to it throws EXMLDocError, and its child keeps its value.
    XMLWriteStr("Opt\\Sub", "K", "x");
    EXPECT_EQ(XMLReadStr("Opt", "Sub", "def"), QStringLiteral("def"));
    EXPECT_EQ(XMLReadInt("Opt", "Sub", 3), 3);
    EXPECT_THROW(XMLWriteStr("Opt", "Sub", "y"), EXMLDocError);
    EXPECT_EQ(XMLReadStr("Opt\\Sub", "K", ""), QStringLiteral("x"));
}

TEST_F(SettingsAccess, PrimitivesRefuseADocumentThatIsNotActive) {
    XmlDocument inactive;
    // An XmlDocument that was never loaded counts as inactive. XMLNodeStr shows one box, with the
    // exception text followed by Read, Path, Key and Value, and then throws.
    EXPECT_THROW(XMLNodeStr(true, &inactive, "A\\B", "def", "K"), EXMLDocError);
    ASSERT_EQ(responder->requests().size(), 1u);
    EXPECT_EQ(responder->requests()[0].text,
              QStringLiteral("Exception: No active document\n\nRead: True\nPath: \"A\\B\"\nKey: "
                             "\"K\"\nValue: \"def\""));
    // A null document is refused too. The box shows the direction as Read: False and the bool
    // value as "true".
    EXPECT_THROW(XMLNodeBool(false, nullptr, "P", true, "K"), EXMLDocError);
    EXPECT_TRUE(responder->requests()[1].text.contains(QStringLiteral("Read: False")));
    EXPECT_TRUE(responder->requests()[1].text.contains(QStringLiteral("Value: \"true\"")));
    // The attribute forms go straight to the XML layer's error.
    EXPECT_THROW(XMLAttrStr(true, &inactive, "P", "", "K", "a"), EXMLDocError);
    EXPECT_EQ(responder->requests().size(), 2u);
}

TEST_F(SettingsAccess, PrimitivesServeAnyDocument) {
    std::unique_ptr<XmlDocument> doc = XMLNewDocument("Channels");
    // The primitives take the read flag first, and then the document, the path, the value, the key
    // and, for attributes, the attribute name. With false they write, and with true they return
    // the stored value or the given default.
    XMLNodeInt(false, doc.get(), "List\\One", 3, "Count");
    XMLAttrStr(false, doc.get(), "List\\One", "http://x", "Count", "Url");
    EXPECT_EQ(XMLNodeInt(true, doc.get(), "List\\One", 0, "Count"), 3);
    EXPECT_EQ(XMLAttrStr(true, doc.get(), "List\\One", "", "Count", "Url"),
              QStringLiteral("http://x"));
    // The root made by XMLNewDocument carries an Application attribute equal to ProductName.
    EXPECT_EQ(doc->documentElement().attribute("Application").toString(), ProductName);
}

class SettingsSections : public SettingsTest {};

TEST_F(SettingsSections, ApplicationReadsAsEmpty) {
    // Application is the default section, and GetSettingsSection reports it as an empty string.
    // Setting an empty section returns the store to Application.
    EXPECT_EQ(GetSettingsSection(), QString());
    EXPECT_EQ(store().section(), QStringLiteral("Application"));
    SetSettingsSection("Other");
    EXPECT_EQ(GetSettingsSection(), QStringLiteral("Other"));
    SetSettingsSection(QString());
    EXPECT_EQ(store().section(), QStringLiteral("Application"));
}

TEST_F(SettingsSections, ScriptFilesGetTheirFolderRelativeToTheCatalogue) {
    // A script file inside the catalogue maps to Scripts, then its folders, then its file name
    // without the last extension. 'archive.tar.kss' keeps '.tar', and a file named '.kss' keeps
    // that whole name.
    struct {
        const char16_t* file;
        const char16_t* section;
    } cases[] = {
        {u"Video/Post.kss", u"Scripts\\Video\\Post"},
        {u"Post.kss", u"Scripts\\Post"},
        {u"Видео/Форумы/Мой сценарий.kss", u"Scripts\\Видео\\Форумы\\Мой сценарий"},
        {u"A/archive.tar.kss", u"Scripts\\A\\archive.tar"},
        {u"A/.kss", u"Scripts\\A\\.kss"},
    };
    for (const auto& c : cases) {
        const QString file = script(QString::fromUtf16(c.file));
        SetSettingsSection(file);
        EXPECT_EQ(GetSettingsSection(), QString::fromUtf16(c.section));
        // A remembered section is no file name and comes back unchanged.
        const QString remembered = GetSettingsSection();
        SetSettingsSection(QString());
        // Setting a section string of that form again must not treat it as a path and map it a
        // second time.
        SetSettingsSection(remembered);
        EXPECT_EQ(GetSettingsSection(), QString::fromUtf16(c.section));
    }
    // A Windows-style path names the same file.
    SetSettingsSection(QString(catalogue + "/Video/Post.kss").replace(u'/', u'\\'));
    EXPECT_EQ(GetSettingsSection(), QStringLiteral("Scripts\\Video\\Post"));
}

TEST_F(SettingsSections, ValuesOfAScriptLandInItsOwnElements) {
    // Each script's values live under its own elements. Neither another script nor the Application
    // section sees the value written here.
    SetSettingsSection(script("Video/Post.kss"));
    XMLWriteStr("", "Opt", "post");
    SetSettingsSection(script("Video/Other.kss"));
    EXPECT_EQ(XMLReadStr("", "Opt", "none"), QStringLiteral("none"));
    EXPECT_FALSE(element("Scripts/Video/Post/Opt").isNull());
    SetSettingsSection(QString());
    EXPECT_EQ(XMLReadStr("", "Opt", "none"), QStringLiteral("none"));
}

TEST_F(SettingsSections, AScriptOutsideTheCatalogueGetsASafeSectionOfItsOwn) {
    // Two files with the same name, outside the catalogue, in different folders.
    const QString a = tmp.filePath("elsewhere/Post.kss");
    const QString b = tmp.filePath("другая папка/Post.kss");
    write(a, "");
    write(b, "");
    SetSettingsSection(a);
    const QString sa = GetSettingsSection();
    SetSettingsSection(b);
    const QString sb = GetSettingsSection();
    EXPECT_TRUE(sa.startsWith(QStringLiteral("Scripts\\External\\Post-"))) << sa.toStdString();
    EXPECT_TRUE(sb.startsWith(QStringLiteral("Scripts\\External\\Post-"))) << sb.toStdString();
    EXPECT_NE(sa, sb);
    SetSettingsSection(a);
    // The same file gives the same section again, so its values can be found on later runs of a
    // script.
    EXPECT_EQ(GetSettingsSection(), sa); // the same file, the same section
    XMLWriteInt("", "K", 1);
    EXPECT_EQ(XMLReadInt("", "K", 0), 1);
}

TEST_F(SettingsSections, OnlyAnAbsolutePathNamesAFile) {
    // A file that happens to carry a section's name in the current folder
    // does not turn the section into a script's.
    const QString old = QDir::currentPath();
    // The current folder is process-wide, so it is put back below for the tests that follow.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    write(tmp.filePath("Scripts/Video/Post"), "");
    SetSettingsSection("Scripts\\Video\\Post");
    EXPECT_EQ(GetSettingsSection(), QStringLiteral("Scripts\\Video\\Post"));
    QDir::setCurrent(old);
    // A folder is no script file either.
    SetSettingsSection(catalogue);
    EXPECT_EQ(GetSettingsSection(), catalogue);
}

TEST_F(SettingsAccess, SnapshotIsReadOnAnotherThreadWithoutTouchingTheStore) {
    // The snapshot keeps the section and the values as they were when it was made. The write after
    // it must not reach the reads on the worker thread, and those reads must not change the store.
    SetSettingsSection(script("Video/Post.kss"));
    XMLWriteStr("Opt", "Name", "значение");
    XMLWriteFloat("Opt", "F", 2.5);
    XMLWriteBoolAttr("Opt", "Name", "On", true);
    SettingsSnapshot snap = store().snapshot();
    XMLWriteStr("Opt", "Name", "changed later");
    // Taken after the last write, so any element a snapshot read created in the store, such as
    // No/Such/Key, would show in the comparison at the end.
    const QByteArray before = GetSettingsDocument().save();

    QString name, missing;
    double f = 0;
    bool on = false;
    std::thread worker([&] {
        name = snap.readStr("Opt", "Name", "");
        f = snap.readFloat("Opt", "F", 0);
        on = snap.readBoolAttr("Opt", "Name", "On", false);
        missing = snap.readStr("No\\Such", "Key", "def");
    });
    // The lambda captures by reference, so join() must come before the results are read.
    worker.join();
    EXPECT_EQ(name, QStringLiteral("значение"));
    EXPECT_EQ(f, 2.5);
    EXPECT_TRUE(on);
    EXPECT_EQ(missing, QStringLiteral("def"));
    EXPECT_EQ(snap.section(), QStringLiteral("Scripts\\Video\\Post"));
    EXPECT_EQ(GetSettingsDocument().save(), before);
}

} // namespace
