/*
 * Tests the XML document and node classes through their public calls: loading bytes or files,
 * saving, reading and editing elements, text and attributes, and refusing bad input. Each test
 * builds its own documents, so no state is shared between tests. Several expectations fix the
 * exact saved bytes. A loaded file keeps its layout and line endings, a document made by create()
 * is laid out with tab indentation, and nodes added to a loaded file get no whitespace. Load
 * failures are reported through a result value, and misuse of a node through an EXMLDocError
 * exception.
 */
#include "codelib/xmldocument.h"
#include "codelib/xmlerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using codelib::EXMLDocError;
using codelib::XmlDocument;
using codelib::XmlNode;

namespace {

// Records a non-fatal failure that shows the input if loading fails, then returns what the
// document saves, so one expression can compare input bytes with output bytes.
QByteArray load(const QByteArray& text, XmlDocument& doc) {
    EXPECT_TRUE(doc.load(text)) << text.toStdString();
    return doc.save();
}

TEST(XmlDocument, LoadedFileIsWrittenBackAsItWas) {
    // The input mixes LF after the declaration with CRLF inside the root, and has a comment, text
    // spanning two lines and a self-closing element. Saving must give back identical bytes, so
    // neither line endings, whitespace nor the self-closing form may be normalised.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Settings Application=\"Kestrune\">\r\n"
                            "\t<!-- kept -->\r\n"
                            "\t<A>one\r\ntwo</A>\r\n"
                            "\t<B x=\"1\"/>\r\n"
                            "</Settings>\n";
    XmlDocument doc;
    EXPECT_EQ(load(file, doc), file);
}

TEST(XmlDocument, AddedElementsGoInWithoutIndentation) {
    XmlDocument doc;
    load("<R>\n\t<A>1</A>\n</R>", doc);
    // Neither B nor C exists, so child() creates both. The expected output puts them right before
    // the closing root tag with no newline or tab, leaves A's indentation as it was, and adds a
    // declaration that the input lacked.
    doc.documentElement().child("B").child("C").setText("2");
    EXPECT_EQ(doc.save(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<R>\n\t<A>1</A>\n<B><C>2</C></B></R>\n"));
}

TEST(XmlDocument, CreatedDocumentIsIndentedWithTabs) {
    auto doc = XmlDocument::create("Settings");
    doc->documentElement().setAttribute("Application", "Kestrune");
    // While the root has no children it saves as a self-closing tag with a space before "/>". Once
    // a child exists, that child goes on its own line, indented by one tab.
    EXPECT_EQ(doc->save(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<Settings Application=\"Kestrune\" />\n"));
    doc->documentElement().child("A").setText("x");
    EXPECT_EQ(doc->save(),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Settings Application=\"Kestrune\">\n\t<A>x</A>\n</Settings>\n"));
}

TEST(XmlDocument, TextKeepsCarriageReturnsThroughSaveAndLoad) {
    auto doc = XmlDocument::create("R");
    // The text holds CRLF, a lone CR and a trailing LF. It must come back unchanged after a save
    // and a reload, so the writer has to store CR in a form the parser does not fold into LF.
    doc->documentElement().child("T").setText("line 1\r\nline 2\rend\n");
    XmlDocument again;
    ASSERT_TRUE(again.load(doc->save()));
    EXPECT_EQ(again.documentElement().findChild("T").text().toString(),
              QStringLiteral("line 1\r\nline 2\rend\n"));
    // A character reference for CR, as other tools write it, reads as CR too.
    ASSERT_TRUE(again.load("<R><T>a&#13;\nb</T></R>"));
    EXPECT_EQ(again.documentElement().findChild("T").text().toString(), QStringLiteral("a\r\nb"));
}

TEST(XmlNode, ChildIsCreatedOnAccessAsLastChild) {
    XmlDocument doc;
    ASSERT_TRUE(doc.load("<R><A/><B/></R>"));
    XmlNode root = doc.documentElement();
    // For a name that already exists, child() returns that element instead of adding another, so
    // the count stays 2 and the handle equals findChild's.
    XmlNode a = root.child("A");
    EXPECT_EQ(root.childElements().size(), 2);
    EXPECT_EQ(a, root.findChild("A"));
    // An unknown name makes child() append a new element, and it becomes the last child.
    XmlNode c = root.child("C");
    ASSERT_EQ(root.childElements().size(), 3);
    EXPECT_EQ(root.childElements().last(), c);
    EXPECT_TRUE(root.findChild("D").isNull());
    EXPECT_EQ(root.childElements().size(), 3); // findChild creates nothing
}

TEST(XmlNode, MissingTextAndAttributeReadAsNull) {
    XmlDocument doc;
    ASSERT_TRUE(doc.load("<R><E a=\"\"/><F>v</F></R>"));
    XmlNode e = doc.documentElement().findChild("E");
    // An element with no content reads its text as an invalid variant, not as an empty string. An
    // attribute that is present but empty reads as a valid empty string, so callers can tell
    // absent from empty.
    EXPECT_FALSE(e.text().isValid());
    EXPECT_FALSE(e.attribute("missing").isValid());
    EXPECT_FALSE(e.hasAttribute("missing"));
    EXPECT_TRUE(e.attribute("a").isValid());
    EXPECT_EQ(e.attribute("a").toString(), QString());
    EXPECT_EQ(doc.documentElement().findChild("F").text().toString(), QStringLiteral("v"));
}

TEST(XmlNode, SetTextReplacesTextAndKeepsComments) {
    XmlDocument doc;
    ASSERT_TRUE(doc.load("<R><K>old<!--c--><![CDATA[more]]></K></R>"));
    XmlNode k = doc.documentElement().findChild("K");
    // Reading joins plain text and CDATA and skips the comment, giving "oldmore".
    EXPECT_EQ(k.text().toString(), QStringLiteral("oldmore"));
    k.setText("new");
    EXPECT_EQ(k.text().toString(), QStringLiteral("new"));
    // setText replaces the text and the CDATA section with one text node and leaves the comment in
    // place after it.
    EXPECT_TRUE(doc.save().contains("<K>new<!--c--></K>"));
    k.setText(QString());
    // A null string removes the text altogether, so text() afterwards reads as invalid rather than
    // empty.
    EXPECT_FALSE(k.text().isValid());
}

TEST(XmlNode, ElementWithChildrenHasNoText) {
    XmlDocument doc;
    ASSERT_TRUE(doc.load("<R><K>\n  <Sub/>\n</K></R>"));
    XmlNode k = doc.documentElement().findChild("K");
    // K holds a child element and also whitespace text, yet it is not a text element. text() and
    // setText() throw on it, while textOr() returns the fallback instead of throwing.
    EXPECT_FALSE(k.isTextElement());
    EXPECT_THROW(k.text(), EXMLDocError);
    EXPECT_THROW(k.setText("x"), EXMLDocError);
    EXPECT_EQ(k.textOr("fallback"), QStringLiteral("fallback"));
}

TEST(XmlNode, InvalidNamesAreRefusedWhenCreating) {
    auto doc = XmlDocument::create("R");
    XmlNode root = doc->documentElement();
    // The empty name, a leading digit, a space and markup characters must each be refused by both
    // child() and setAttribute(). The isEmpty check that follows confirms that a refused child()
    // left no element behind.
    for (const char* bad : {"", "1a", "a b", "<x>"}) {
        EXPECT_THROW(root.child(bad), EXMLDocError) << bad;
        EXPECT_THROW(root.setAttribute(bad, "v"), EXMLDocError) << bad;
    }
    EXPECT_TRUE(root.childElements().isEmpty());
    EXPECT_THROW(XmlDocument::create("bad name"), EXMLDocError);
}

TEST(XmlNode, AttributesAreSetReplacedAndListed) {
    auto doc = XmlDocument::create("R");
    XmlNode root = doc->documentElement();
    root.setAttribute("a", "1");
    root.setAttribute("b", "2");
    // Setting "a" again replaces its value in place, so "a" keeps its first position in
    // attributeNames(). The value with quotes, angle brackets and an ampersand must read back
    // unchanged.
    root.setAttribute("a", "3 \"q\" <&>");
    EXPECT_EQ(root.attributeNames(), QStringList({"a", "b"}));
    EXPECT_EQ(root.attribute("a").toString(), QStringLiteral("3 \"q\" <&>"));
    root.removeAttribute("a");
    EXPECT_FALSE(root.hasAttribute("a"));
}

TEST(XmlDocument, DamagedInputFailsWithAMessageAndLeavesNoDocument) {
    struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated", "<?xml version=\"1.0\"?><Settings><A>1</A><B>"},
        {"not XML", "UseProxy=1\nProxy=host\n"},
        {"binary", QByteArray("\x00\x01\xff\xfe\x7f<\x00", 7)},
        {"two roots", "<A/><B/>"},
        {"unclosed attribute", "<A b=\"1></A>"},
        {"text after the root", "<?xml version=\"1.0\"?>\n<Settings><A>1</A></Settings>\ntrailer"},
        {"text before the root", "junk<A/>"},
        {"CDATA after the root", "<A/><![CDATA[x]]>"},
    };
    // Every damaged input must fail with a non-empty message and leave the document inactive with
    // a null root, so a failed load never leaves a partial tree behind.
    for (const auto& c : cases) {
        XmlDocument doc;
        XmlDocument::LoadResult r = doc.load(c.data);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.isEmpty()) << c.what;
        EXPECT_FALSE(doc.isActive()) << c.what;
        EXPECT_TRUE(doc.documentElement().isNull()) << c.what;
    }
}

// Blanks, comments and processing instructions beside the root are fine.
TEST(XmlDocument, BlanksAndCommentsBesideTheRootLoad) {
    // The declaration, comments, a processing instruction and blank lines around the single root
    // are all accepted.
    const QByteArray file = "<?xml version=\"1.0\"?>\n<!-- a -->\n<A/>\n<!-- b -->\n<?pi x?>\n\n";
    XmlDocument doc;
    ASSERT_TRUE(doc.load(file));
    EXPECT_EQ(doc.documentElement().name(), QStringLiteral("A"));
}

// Only a regular file of bounded size is read; anything else fails at once
// (a FIFO must not block, a link to /dev/zero must not be read to the end).
TEST(XmlDocument, LoadFileReadsOnlyBoundedRegularFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One path of each kind: a FIFO, a symbolic link to /dev/zero, a directory, a sparse file one
    // byte over kMaxFileSize, a small well-formed file, and a path that does not exist.
    const QString fifo = dir.filePath("fifo.xml"), zero = dir.filePath("zero.xml"),
                  folder = dir.filePath("folder.xml"), big = dir.filePath("big.xml"),
                  good = dir.filePath("good.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    ASSERT_TRUE(QDir().mkdir(folder));
    {
        QFile f(big); // sparse: its size alone is over the bound
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<A>");
        ASSERT_TRUE(f.resize(XmlDocument::kMaxFileSize + 1));
        QFile g(good);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("<A/>");
    }
    const struct {
        QString path;
        const char* error; // nullptr: loads
    } cases[] = {
        {fifo, "Not a regular file"},
        {zero, "Not a regular file"},
        {folder, "Not a regular file"},
        {big, "Larger than 67108864 bytes"},
        {dir.filePath("missing.xml"), "No such file or directory"},
        {good, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        XmlDocument doc;
        // loadFile runs on another thread. An open that blocks, such as a FIFO waiting for a
        // writer, then becomes a reported failure after 20 seconds instead of a hung test. Opening
        // the path for writing without blocking releases such an open, so get() can return.
        auto loading = std::async(std::launch::async, [&] { return doc.loadFile(c.path); });
        if (loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "loadFile blocked";
            // Give the blocked open a writer so the test can end.
            const int w = ::open(QFile::encodeName(c.path).constData(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
        }
        const XmlDocument::LoadResult r = loading.get();
        // Success, the exact message and isActive() must all agree with the case. Only the small
        // regular file loads.
        EXPECT_EQ(r.ok, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(r.error.toStdString(), c.error);
        }
        EXPECT_EQ(doc.isActive(), c.error == nullptr);
    }
}

TEST(XmlDocument, ReadsUtf16WithByteOrderMark) {
    const QString text = QStringLiteral("<R><Имя>значение</Имя></R>");
    QByteArray data("\xff\xfe", 2);
    // The input is a byte order mark followed by the string's raw 16-bit units. The loader must
    // decode Cyrillic element names and text from it, and save must still write a UTF-8
    // declaration.
    data.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    XmlDocument doc;
    ASSERT_TRUE(doc.load(data));
    EXPECT_EQ(doc.documentElement().findChild(QStringLiteral("Имя")).text().toString(),
              QStringLiteral("значение"));
    EXPECT_TRUE(doc.save().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST(XmlDocument, ReadsDeclaredWindows1251) {
    const QByteArray data = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>"
                            "<R a=\"\xC4\xE0\"><T>\xCF\xF0\xE8\xE2\xE5\xF2</T></R>";
    XmlDocument doc;
    // The attribute and text bytes are in the encoding named by the declaration. The expected
    // strings show they are decoded through that encoding, and the later checks show that saving
    // turns them into UTF-8.
    ASSERT_TRUE(doc.load(data));
    EXPECT_EQ(doc.documentElement().attribute("a").toString(), QStringLiteral("Да"));
    EXPECT_EQ(doc.documentElement().findChild("T").text().toString(), QStringLiteral("Привет"));
    // Saved, it is UTF-8 and says so.
    EXPECT_TRUE(doc.save().contains("encoding=\"UTF-8\""));
    EXPECT_TRUE(doc.save().contains(QStringLiteral("Привет").toUtf8()));
}

TEST(XmlDocument, CloneIsIndependent) {
    auto doc = XmlDocument::create("R");
    doc->documentElement().child("A").setText("1");
    auto copy = doc->clone();
    // Changing A in the original after cloning must leave the copy's A at "1", so the clone shares
    // no nodes with the original.
    doc->documentElement().child("A").setText("2");
    EXPECT_EQ(copy->documentElement().findChild("A").text().toString(), QStringLiteral("1"));
}

} // namespace
