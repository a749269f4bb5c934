// What the catalogue shows: the links of the selected node (hit tests and
// clicks), its pictures (the program's and the scripts' own icons), the
// empty-catalogue text, and the rich hint with its rows and logo.

#include "scriptlisttesting.h"

#include "codelib/fibitmap.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/hintwindow.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <zlib.h>

using host::TScriptList;
using scriptlisttest::CatalogFile;
using scriptlisttest::header;
using vtree::PVirtualNode;

namespace {

constexpr int kRow = 20;

class ScriptListView : public scriptlisttest::ScriptListTest {
protected:
    void TearDown() override {
        list.reset();
        delete form;
        vcltest::pump();
    }
    // The list on a shown form, 400 by 300 pixels; with resources, the
    // program folder has the shipped Resources.dll.
    TScriptList& show(bool resources = true) {
        if (resources)
            QFile::copy(QStringLiteral(KS_RESOURCES_DLL), folder.path() + "Resources.dll");
        TScriptList& l = load();
        form = new vcl::TForm(nullptr);
        form->SetBounds(20, 20, 420, 320);
        l.SetParent(form);
        l.SetBounds(0, 0, 400, 300);
        l.FullExpand();
        form->Show();
        vcltest::pump();
        return l;
    }
    static int rowY(int row) { return row * kRow + kRow / 2; }
    // The width of a link text as the list measures it (underlined).
    int linkWidth(const QString& text) const {
        QFont f = list->Font()->toQFont();
        f.setUnderline(true);
        return QFontMetrics(f).horizontalAdvance(text);
    }
    int hitLink(int x, int y) {
        vtree::THitInfo hit;
        list->GetHitTestInfoAt(x, y, true, hit);
        return hit.HitLink;
    }
    QString pngFile(const char* rel, int w, int h, QColor color, bool alpha = false) {
        QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        img.fill(color);
        const QString f = file(rel);
        QDir().mkpath(QFileInfo(f).path());
        EXPECT_TRUE(img.save(f, "PNG"));
        return f;
    }

    vcl::TForm* form = nullptr;
};

TEST_F(ScriptListView, LinksOfTheSelectedNodeOnly) {
    write({{"G/both.kss", header("b", true,
                                 "// Forum = https://forum.example/t=1\n"
                                 "// Help = https://help.example/\n")
                              .constData()},
           {"G/forum.kss", header("f", true, "// Forum = https://forum.example/t=2\n").constData()},
           {"G/help.kss", header("h", true, "// Help = https://help.example/h\n").constData()},
           {"G/none.kss", header("n").constData()}});
    TScriptList& l = show();
    QStringList opened;
    l.OpenLink = [&](const QString& url) { opened << url; };
    const int right = l.ClientWidth();
    const int m = l.Margin();
    const int forum = linkWidth(TScriptList::ForumLinkText);
    const int help = linkWidth(TScriptList::HelpLinkText);
    // Rows: 0 G, 1 both, 2 forum, 3 help, 4 none.
    struct Case {
        const char* name;
        int row;
        int x;
        int link;
    };
    const Case cases[] = {
        {"both: on the forum link's right end", 1, right - m - 1, TScriptList::lnForum},
        {"both: on the forum link's left end", 1, right - m - forum, TScriptList::lnForum},
        {"both: in the gap", 1, right - m - forum - 5, TScriptList::lnNone},
        {"both: on the help link", 1, right - m - forum - 10 - 1, TScriptList::lnHelp},
        {"both: left of the help link", 1, right - m - forum - 10 - help - 1, TScriptList::lnNone},
        {"both: in the margin", 1, right - 1, TScriptList::lnNone},
        {"forum only", 2, right - m - 1, TScriptList::lnForum},
        {"help only: where the forum link would be", 3, right - m - 1, TScriptList::lnHelp},
        {"help only: its left end", 3, right - m - help, TScriptList::lnHelp},
        {"none", 4, right - m - 1, TScriptList::lnNone},
    };
    for (const Case& c : cases) {
        PVirtualNode node = l.GetFirst();
        for (int i = 0; i < c.row; ++i)
            node = l.GetNext(node);
        l.ClearSelection();
        EXPECT_EQ(hitLink(c.x, rowY(c.row)), TScriptList::lnNone) << c.name << " (not selected)";
        l.SetSelected(node, true);
        EXPECT_EQ(hitLink(c.x, rowY(c.row)), c.link) << c.name;
    }

    // A click on a link opens its address and selects as any click does.
    l.ClearSelection();
    QTest::mouseClick(l.widget(), Qt::LeftButton, {}, QPoint(60, rowY(1)));
    vcltest::pump();
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseMove(l.widget(), QPoint(right - m - 2, rowY(1)));
    vcltest::pump();
    EXPECT_EQ(l.HotLink(), TScriptList::lnForum);
    EXPECT_EQ(l.widget()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(l.widget(), Qt::LeftButton, {}, QPoint(right - m - 2, rowY(1)));
    QTest::mouseClick(l.widget(), Qt::LeftButton, {}, QPoint(right - m - forum - 12, rowY(1)));
    vcltest::pump();
    EXPECT_EQ(opened, (QStringList{"https://forum.example/t=1", "https://help.example/"}));
    EXPECT_EQ(l.GetSelectedScript(), file("G/both.kss"));
}

TEST_F(ScriptListView, PicturesCaptionsAndTheirBackground) {
    pngFile("G/icon.png", 32, 32, Qt::red);
    write({{"G/own.kss", header("o", true, "// Icon = icon.png\n").constData()},
           {"G/plain.kss", header("p").constData()}});
    TScriptList& l = show();
    ASSERT_EQ(l.ScriptImages()->Count(), 1);
    EXPECT_EQ(l.ScriptImages()->Width(), 16);
    const PVirtualNode own = l.FindNode(file("G/own.kss"));
    EXPECT_EQ(l.Item(own)->ImageIndex, 0);
    EXPECT_EQ(l.Item(l.FindNode(file("G/plain.kss")))->ImageIndex, -1);

    // Row 1 (own) at level 1: the cell starts after the root and one indent.
    const int cellLeft = 2 * l.Indent();
    EXPECT_EQ(vcltest::pixelAt(&l, cellLeft + 8, rowY(1)), vcl::clRed);
    // The script picture of the program's list is not red.
    EXPECT_NE(vcltest::pixelAt(&l, cellLeft + 8, rowY(2)), vcl::clRed);
    // The selected node's caption lies on the highlight colour.
    l.SetSelected(own, true);
    vcltest::pump();
    EXPECT_EQ(vcltest::pixelAt(&l, cellLeft + 21, rowY(1)), vcl::ColorToRGB(vcl::clHighlight));
    EXPECT_EQ(vcltest::pixelAt(&l, cellLeft + 21, rowY(2)), vcl::ColorToRGB(vcl::clWindow));
    // The node width is the caption, twice the margin and the picture.
    QFont f = l.Font()->toQFont();
    EXPECT_EQ(l.NodeWidth(own, vtree::NoColumn),
              QFontMetrics(f).horizontalAdvance(QStringLiteral("own")) + 2 * l.Margin() + 20);
    f.setBold(true);
    EXPECT_EQ(l.NodeWidth(l.GetFirst(), vtree::NoColumn),
              QFontMetrics(f).horizontalAdvance(QStringLiteral("G")) + 2 * l.Margin() + 20);
}

// A PNG whose header claims a picture of width × height pixels with no
// pixel data behind it.
QByteArray claimedPng(quint32 width, quint32 height) {
    auto be = [](QByteArray& b, quint32 v) {
        for (int s = 24; s >= 0; s -= 8)
            b.append(char((v >> s) & 0xFF));
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    be(ihdr, width);
    be(ihdr, height);
    ihdr.append("\x08\x06\x00\x00\x00", 5);
    be(png, 13);
    png += ihdr;
    be(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), ihdr.size())));
    QByteArray iend("IEND");
    be(png, 0);
    png += iend;
    be(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(iend.constData()), 4)));
    return png;
}

TEST_F(ScriptListView, BadIconsLeaveTheProgramsPicture) {
    folder.write(QStringLiteral("modules/scripts/resources/G/huge.png"),
                 claimedPng(200000, 200000));
    folder.write(QStringLiteral("modules/scripts/resources/G/broken.png"), "not a picture");
    write({{"G/a.kss", header("a", true, "// Icon = huge.png\n").constData()},
           {"G/b.kss", header("b", true, "// Icon = broken.png\n").constData()}});
    TScriptList& l = show();
    EXPECT_EQ(l.ScriptImages()->Count(), 0);
    EXPECT_EQ(l.Item(l.FindNode(file("G/a.kss")))->ImageIndex, -1);
    EXPECT_EQ(l.Item(l.FindNode(file("G/b.kss")))->ImageIndex, -1);
}

TEST_F(ScriptListView, EmptyCatalogueShowsItsText) {
    TScriptList& l = show();
    ASSERT_EQ(l.VisibleCount(), 0u);
    const QImage img = vcltest::grab(&l);
    const QRgb window = QColor(vcl::toQColor(vcl::clWindow)).rgb();
    int ink = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) == window) continue;
            if (x >= 10 && y >= 10 && x < img.width() - 10)
                ++ink;
            else if (x < 10 || y < 10)
                ++outside;
        }
    EXPECT_GT(ink, 200); // several wrapped lines of text
    EXPECT_EQ(outside, 0);
    // The text wraps: ink reaches well below the first line.
    int lowest = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 10; x < img.width() - 10; ++x)
            if (img.pixel(x, y) != window) lowest = y;
    EXPECT_GT(lowest, 10 + 3 * QFontMetrics(l.Font()->toQFont()).height());
}

TEST_F(ScriptListView, HintRowsAndSize) {
    write({{"Group/Post.kss",
            header("p", true, "// Author = Автор\n// Version = 1.2\n// Required = 0.7\n")
                .constData()},
           {"Group/Bare.kss", "// ID = bare\n// Visible = 1\n// Required =\n"},
           {"Group/Long.kss",
            header("l", true,
                   "// Description = Очень длинное описание, которое не помещается в одну "
                   "строку подсказки и переносится по словам на несколько строк подряд\n")
                .constData()}});
    TScriptList& l = show();
    const PVirtualNode post = l.FindNode(file("Group/Post.kss"));
    const QString none = TScriptList::UndefinedValue;
    EXPECT_EQ(l.HintValues(post), (QStringList{none, QStringLiteral("Автор"), "1.2",
                                               "Kestrune v0.7", "/Group/Post.kss"}));
    // An empty Required reads as "0.1" in the header.
    EXPECT_EQ(l.HintValues(l.FindNode(file("Group/Bare.kss")))[3], QStringLiteral("Kestrune v0.1"));
    EXPECT_EQ(l.HintValues(l.GetFirst()).last(), QStringLiteral("/Group"));

    const vcl::TRect shortHint = l.HintRect(post);
    const vcl::TRect longHint = l.HintRect(l.FindNode(file("Group/Long.kss")));
    EXPECT_GT(longHint.Height(), shortHint.Height());
    // The NOLOGO picture shows on the left, and beside it the values still
    // get room of their own: each fits on one line, so the logo decides the
    // height.
    const codelib::TFIBitmap* logo = l.HintLogo(post);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(shortHint.Height(), int(logo->Height()) + 10);

    ASSERT_TRUE(l.ShowNodeHint(post, vtree::NoColumn, vcl::TPoint{30, rowY(1)}));
    vcltest::pump();
    vcl::THintWindow* w = l.HintWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Width(), shortHint.Width());
    EXPECT_EQ(w->Height(), shortHint.Height());
    // Right of the logo and below the rows lies the info-tip background.
    EXPECT_EQ(vcltest::pixelAt(w, w->Width() - 2, w->Height() - 2), vcl::ColorToRGB(vcl::clInfoBk));
    l.HideNodeHint();
}

TEST_F(ScriptListView, HintLogoIsScaledCachedAndRetried) {
    pngFile("G/wide.png", 256, 100, Qt::blue);
    pngFile("G/small.png", 40, 30, QColor(0, 0, 0, 0), true);
    write({{"G/a.kss", header("a", true, "// Logo = wide.png\n").constData()},
           {"G/b.kss", header("b", true, "// Logo = wide.png\n").constData()},
           {"G/c.kss", header("c", true, "// Logo = small.png\n").constData()},
           {"G/d.kss", header("d", true, "// Logo = bad.png\n").constData()}});
    folder.write(QStringLiteral("modules/scripts/resources/G/bad.png"), "damaged");
    TScriptList& l = show();
    const PVirtualNode a = l.FindNode(file("G/a.kss")), b = l.FindNode(file("G/b.kss")),
                       c = l.FindNode(file("G/c.kss")), d = l.FindNode(file("G/d.kss"));
    const codelib::TFIBitmap* wide = l.HintLogo(a);
    ASSERT_NE(wide, nullptr);
    // 256 × 100 by the factor 2: 128 × 50.
    EXPECT_EQ(wide->Width(), 128u);
    EXPECT_EQ(wide->Height(), 50u);
    EXPECT_EQ(l.HintLogo(b), wide); // the same file: the cache
    const codelib::TFIBitmap* small = l.HintLogo(c);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 40u);
    // A transparent logo is composited onto the hint colour.
    EXPECT_FALSE(small->Transparent());
    // A damaged logo gives no picture, and the next hint loads again.
    EXPECT_EQ(l.HintLogo(d), nullptr);
    EXPECT_EQ(l.HintRect(d).Height() >= 10, true);
    const codelib::TFIBitmap* again = l.HintLogo(a);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Width(), 128u);
}

TEST_F(ScriptListView, WithoutResourcesThereIsNoLogo) {
    write({{"G/a.kss", header("a").constData()}});
    TScriptList& l = show(false);
    const PVirtualNode a = l.FindNode(file("G/a.kss"));
    EXPECT_EQ(l.HintLogo(a), nullptr);
    EXPECT_FALSE(l.HintRect(a).IsEmpty());
    // Without the program's pictures a node paints no picture at all.
    EXPECT_EQ(l.Images()->Count(), 0);
}

} // namespace
