// The about, help and support windows: the about text and its hover looks,
// ShowHelp's file resolution and its one window, where help links may go,
// F1 on the main window and the help pages the program ships, and the
// clipboard after a wallet click.
#include "host/dlgabout.h"
#include "host/dlghelpviewer.h"
#include "host/dlgsupport.h"

#include "host/data.h"
#include "host/mainform.h"
#include "host/scriptlist.h"

#include "codelib/product.h"
#include "host/tests/hosttesting.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/color.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/font.h"
#include "platform/vcl/image.h"
#include "platform/vcl/label.h"
#include "platform/vcl/pen.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"
#include "platform/win/shellopen.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        auto rec = std::make_unique<win::RecordingShellOpener>();
        opener = rec.get();
        previousOpener = win::setShellOpener(std::move(rec));
    }
    void TearDown() override { win::setShellOpener(std::move(previousOpener)); }
    win::RecordingShellOpener* opener = nullptr;
    std::unique_ptr<win::ShellOpener> previousOpener;
};

TEST_F(DialogsTest, AboutShowsTheVersionAndItsLinks) {
    host::TDlgAbout about(nullptr);
    EXPECT_EQ(about.Caption(), QStringLiteral("О программе"));
    EXPECT_EQ(about.ClientWidth(), 450);
    // 315 high, or higher where this desktop's fonts need more for the
    // text pane, which shows its whole text without a scroll bar.
    EXPECT_GE(about.ClientHeight(), 315);
    EXPECT_EQ(about.ClientHeight() - 315, about.TextPane()->Height() - 135);
    EXPECT_TRUE(about.TextPane()->DocumentSource().contains(QStringLiteral("Kestrune v0.8.2")));
    EXPECT_FALSE(about.TextPane()->DocumentSource().contains(QStringLiteral("%s")));
    EXPECT_EQ(about.Thanks()->DocumentSource(), codelib::ThanksText);

    // Hover: hand cursor and the blue frame, back on leave.
    about.Logo()->OnMouseEnter()(about.Logo());
    EXPECT_EQ(about.Logo()->Cursor(), vcl::crHandPoint);
    EXPECT_EQ(about.ShapeLogo()->Pen()->Color(), vcl::clBlue);
    about.Logo()->OnMouseLeave()(about.Logo());
    EXPECT_EQ(about.Logo()->Cursor(), vcl::crDefault);
    EXPECT_EQ(about.ShapeLogo()->Pen()->Color(), vcl::clBtnFace);
    vcl::TLabel* site = about.TxtWebSite();
    site->OnMouseEnter()(site);
    EXPECT_TRUE(site->Font()->Style().has(vcl::TFontStyle::fsUnderline));
    site->OnMouseLeave()(site);
    EXPECT_FALSE(site->Font()->Style().has(vcl::TFontStyle::fsUnderline));
    EXPECT_TRUE(site->Font()->Style().has(vcl::TFontStyle::fsBold));

    site->OnClick()(site);
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].toString(), codelib::HomePage);
}

TEST_F(DialogsTest, AboutPanesHaveNoBorderAndOnlyTheThanksScroll) {
    host::TDlgAbout about(nullptr);
    about.Show();
    QCoreApplication::processEvents();
    struct Case {
        const char* name;
        html::THTMLViewer* pane;
        Qt::ScrollBarPolicy vertical;
    };
    const Case cases[] = {
        {"about text", about.TextPane(), Qt::ScrollBarAlwaysOff},
        {"thanks", about.Thanks(), Qt::ScrollBarAsNeeded},
    };
    for (const Case& c : cases) {
        auto* view = qobject_cast<QAbstractScrollArea*>(c.pane->widget());
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view->frameShape(), QFrame::NoFrame) << c.name;
        EXPECT_EQ(view->verticalScrollBarPolicy(), c.vertical) << c.name;
        EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << c.name;
    }
}

TEST_F(DialogsTest, SupportCopiesTheWalletWithItsPrefix) {
    auto clip = std::make_unique<win::ClipboardDouble>();
    win::ClipboardDouble* clipboard = clip.get();
    win::ClipboardService::install(std::move(clip));
    auto responder = std::make_unique<win::MessageBoxResponder>();
    win::MessageBoxResponder* boxes = responder.get();
    auto previousBoxes = win::setMessageBoxService(std::move(responder));

    host::TDlgSupport support(nullptr);
    struct Case {
        vcl::TLabel* label;
        const char* prefix;
    };
    const Case cases[] = {
        {support.TxtRubles(), "RUB"}, {support.TxtDollars(), "USD"}, {support.TxtEuros(), "EUR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        ASSERT_TRUE(c.label->Caption().startsWith(QLatin1String(c.prefix)));
        EXPECT_GT(c.label->Caption().size(), 10);
        c.label->OnClick()(c.label);
        const std::optional<QByteArray> text = clipboard->data(win::CF_TEXT);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.label->Caption().toLatin1() + QByteArray(1, '\0'));
    }
    ASSERT_EQ(boxes->requests().size(), 3u);
    EXPECT_EQ(boxes->requests()[0].text,
              QStringLiteral("Номер кошелька скопирован в Буфер обмена"));
    EXPECT_EQ(host::WalletText(QStringLiteral("XXX")), QString());

    support.TxtForum()->OnClick()(support.TxtForum());
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].toString(), codelib::ForumPage);

    win::setMessageBoxService(std::move(previousBoxes));
    win::ClipboardService::install(nullptr);
}

TEST_F(DialogsTest, HelpResolutionOneWindowAndLinks) {
    // A folder of its own inside the program's help folder.
    const QString sub = QStringLiteral("kstest-%1/").arg(QCoreApplication::applicationPid());
    const QString dir = codelib::HelpPath() + sub;
    ASSERT_TRUE(QDir().mkpath(dir));
    struct Remove {
        QString dir;
        ~Remove() { QDir(dir).removeRecursively(); }
    } remove{dir};
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("index.htm"), "\xEF\xBB\xBF<p>Главная <a href=\"two.htm\">2</a></p>");
    write(QStringLiteral("two.htm"), "<p>\xC2\xF2\xEE\xF0\xE0\xFF</p>"); // cp1251
    const QString outside = QDir::tempPath() + QStringLiteral("/kstest-outside.htm");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p>outside</p>");
    }

    struct Case {
        const char* name;
        QString fileName;
        QString resolved;
    };
    const Case cases[] = {
        {"only in the help folder", sub + QStringLiteral("index.htm"),
         dir + QStringLiteral("index.htm")},
        {"an existing path as it is", outside, outside},
        {"nowhere", sub + QStringLiteral("missing.htm"), QString()},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::HelpFileFor(c.fileName), c.resolved);
    }

    host::ShowHelp(sub + QStringLiteral("missing.htm"));
    EXPECT_EQ(host::HelpViewer(), nullptr); // no window for no file
    host::ShowHelp(sub + QStringLiteral("index.htm"));
    host::TDlgHelpViewer* viewer = host::HelpViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->Visible());
    EXPECT_TRUE(viewer->Viewer()->DocumentSource().contains(QStringLiteral("Главная")));

    // A link inside the help folder is followed; cp1251 read as such.
    bool handled = false;
    viewer->LinkClick(QStringLiteral("two.htm"), handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(viewer->Viewer()->DocumentSource().contains(QStringLiteral("Вторая")));
    // Links leaving the folder, or of other schemes, do nothing; web links
    // go to the shell.
    const QString before = viewer->Page();
    for (const QString& link :
         {QStringLiteral("../../../etc/passwd"), outside, QStringLiteral("file://") + outside,
          QStringLiteral("javascript:alert(1)")}) {
        viewer->LinkClick(link, handled);
        EXPECT_EQ(viewer->Page(), before) << link.toStdString();
    }
    EXPECT_TRUE(opener->opened.empty());
    viewer->LinkClick(QStringLiteral("https://kestrune.org/help"), handled);
    EXPECT_EQ(opener->opened.size(), 1u);

    // A second ShowHelp keeps the one window and replaces its page.
    host::ShowHelp(sub + QStringLiteral("index.htm"));
    EXPECT_EQ(host::HelpViewer(), viewer);
    EXPECT_TRUE(viewer->Viewer()->DocumentSource().contains(QStringLiteral("Главная")));
    QFile::remove(outside);
}

// F1 on the main window, built with the help service as the program builds
// it, opens the shipped index page in the help window.
TEST_F(DialogsTest, F1OnTheMainWindowShowsTheShippedIndexPage) {
    hosttest::ProgramFolder folder;
    host::TData data({}, folder.path());
    host::TMainServices services;
    services.ShowHelp = &host::ShowHelp;
    {
        host::TMain main(data, std::move(services), nullptr);
        main.Show();
        QCoreApplication::processEvents();
        if (host::TDlgHelpViewer* old = host::HelpViewer()) old->Hide();
        // The key goes where the user's would: to the focused control.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && main.widget()->isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key_F1);
        host::TDlgHelpViewer* viewer = host::HelpViewer();
        ASSERT_TRUE(viewer);
        EXPECT_TRUE(viewer->Visible());
        EXPECT_EQ(viewer->Page(),
                  QFileInfo(codelib::HelpPath() + QStringLiteral("index.htm")).absoluteFilePath());
        EXPECT_TRUE(viewer->Viewer()->DocumentSource().contains(
            QStringLiteral("Справка по программе Kestrune")));
        viewer->Hide();
    }
}

// The shipped pages: each is UTF-8 with a byte-order mark (the window reads
// a page without one as cp1251), every link between them names a shipped
// page, the index reaches every page and every page leads back to it.
TEST_F(DialogsTest, TheShippedHelpPagesLinkOnlyToEachOther) {
    const QDir help(codelib::HelpPath());
    const QStringList pages = help.entryList({QStringLiteral("*.htm")}, QDir::Files);
    const QStringList expected = {"editor.htm",   "index.htm",   "log.htm",     "scripts.htm",
                                  "settings.htm", "updates.htm", "uploads.htm", "wizard.htm"};
    for (const QString& page : expected)
        EXPECT_TRUE(pages.contains(page)) << page.toStdString();
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    QSet<QString> fromIndex;
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        QFile f(help.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = host::ReadHelpText(bytes);
        EXPECT_EQ(text, QString::fromUtf8(bytes.mid(3))); // nothing lost on the way
        QStringList links;
        for (auto it = href.globalMatch(text); it.hasNext();)
            links << it.next().captured(1);
        for (const QString& link : links)
            EXPECT_TRUE(pages.contains(link)) << link.toStdString();
        if (page == QStringLiteral("index.htm"))
            fromIndex = QSet<QString>(links.begin(), links.end());
        else
            EXPECT_TRUE(links.contains(QStringLiteral("index.htm")));
    }
    for (const QString& page : pages)
        if (page != QStringLiteral("index.htm"))
            EXPECT_TRUE(fromIndex.contains(page)) << page.toStdString();
}

} // namespace
