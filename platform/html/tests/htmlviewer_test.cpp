// The HTML pane shows what its owner hands it and fetches nothing itself.
#include "platform/html/htmlviewer.h"

#include "platform/vcl/form.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Creates the one QApplication the widgets need, only if none exists yet, and brackets the whole
// test run with vcl initialize and finalize.
class VisualEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // argc and argv are static because QApplication keeps using them for as long as it lives.
        static int argc = 1;
        static char name[] = "html_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        vcl::initialize();
    }
    void TearDown() override { vcl::finalize(); }
};
// Registering at namespace scope makes gtest run SetUp before the first test; gtest takes
// ownership of the environment.
const auto* const env = testing::AddGlobalTestEnvironment(new VisualEnvironment);

// A listening socket on 127.0.0.1 that counts who connects to it.
class CountingServer {
public:
    // The zeroed address leaves the port at 0, so the kernel picks a free one, which getsockname
    // then reads back. The socket is non-blocking so that accept in connections() returns at once
    // when nobody is waiting.
    CountingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~CountingServer() { ::close(fd_); }
    int port() const { return port_; }
    // Accepts and closes each pending connection, keeping a running total across calls. The loop
    // ends when accept returns a negative value, which on this non-blocking socket happens once
    // the queue is empty.
    int connections() {
        for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0;) {
            ::close(c);
            ++count_;
        }
        return count_;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    int count_ = 0;
};

// Pumps the event loop for at least ms milliseconds, so any queued or deferred work gets a chance
// to run.
void spinFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Pane {
    // The form is owned by the unique_ptr. The viewer gets the form as its owner and parent and
    // fills the form's whole client area.
    Pane() : form(new vcl::TForm(nullptr)) {
        form->SetBounds(0, 0, 400, 300);
        viewer = new html::THTMLViewer(form.get());
        viewer->SetParent(form.get());
        viewer->SetBounds(0, 0, 400, 300);
        form->Show();
    }
    QTextBrowser* browser() const { return qobject_cast<QTextBrowser*>(viewer->widget()); }
    // Whether the document shows a picture for src after laying out (a
    // picture nobody supplied is one transparent pixel).
    bool hasImage(const QString& src) const {
        // Laying the document out first makes it ask for every image resource before the picture
        // for src is looked up.
        browser()->document()->adjustSize();
        const QImage i = browser()
                             ->document()
                             ->resource(QTextDocument::ImageResource, QUrl(src))
                             .value<QImage>();
        // A width above 1 tells a real picture apart from the one-pixel placeholder.
        return i.width() > 1;
    }
    std::unique_ptr<vcl::TForm> form;
    html::THTMLViewer* viewer = nullptr;
};

TEST(HTMLViewer, ShowsTheTextItIsHanded) {
    Pane p;
    p.viewer->LoadFromString(QStringLiteral("<p>Привет, <b>мир</b></p>"));
    ASSERT_NE(p.browser(), nullptr);
    EXPECT_EQ(p.browser()->toPlainText(), QStringLiteral("Привет, мир"));
    p.viewer->Clear();
    EXPECT_EQ(p.browser()->toPlainText(), QString());
}

// The page names pictures and style sheets in four ways: through a counting local server, as a
// file URL, as an absolute path and as a relative name. The test passes only if none of them is
// fetched.
TEST(HTMLViewer, FetchesNothingFromTheNetworkOrTheDisk) {
    Pane p;
    CountingServer server;
    QTemporaryDir dir;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString localPng = dir.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(red.save(localPng));
    QFile css(dir.filePath(QStringLiteral("style.css")));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("p { color: red }");
    css.close();
    const QString http = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    const QString fileUrl = QUrl::fromLocalFile(localPng).toString();
    int asked = 0;
    p.viewer->OnImageRequest =
        html::TImageRequestEvent([&](rtl::TObject*, const QString&, QImage&) { ++asked; });
    // Switching the current directory means a relative "local.png" or "style.css" would resolve to
    // the real files if the viewer ever tried the disk.
    QDir::setCurrent(dir.path()); // a relative name would find the file here
    p.viewer->LoadFromString(QStringLiteral("<html><head><link rel=stylesheet href='%1style.css'>"
                                            "<link rel=stylesheet href='style.css'></head>"
                                            "<body><p>x</p><img src='%1a.png'><img src='%2'>"
                                            "<img src='%3'><img src='local.png'></body></html>")
                                 .arg(http, fileUrl, localPng));
    // The page is laid out and painted, then events are pumped, so that any deferred load would
    // have had time to open a connection before connections() is read.
    p.browser()->document()->adjustSize();
    p.browser()->grab();
    spinFor(100);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_FALSE(p.hasImage(http + "a.png"));
    EXPECT_FALSE(p.hasImage(fileUrl));
    EXPECT_FALSE(p.hasImage(localPng));
    EXPECT_FALSE(p.hasImage(QStringLiteral("local.png")));
    // The check is "at least four" because the callback may run more than once for the same
    // picture.
    EXPECT_GE(asked, 4) << "every picture is asked of the owner";
}

TEST(HTMLViewer, PicturesComeFromTheOwner) {
    Pane p;
    QImage logo(8, 8, QImage::Format_ARGB32);
    logo.fill(Qt::blue);
    // The three pictures have three sources: logo.png is handed over in advance, asked.png comes
    // from the callback on demand, and none.png gets neither, so it stays a placeholder.
    p.viewer->AddImage(QStringLiteral("logo.png"), logo);
    p.viewer->OnImageRequest =
        html::TImageRequestEvent([&](rtl::TObject*, const QString& src, QImage& image) {
            if (src == QStringLiteral("asked.png")) image = logo;
        });
    p.viewer->LoadFromString(
        QStringLiteral("<img src='logo.png'><img src='asked.png'><img src='none.png'>"));
    EXPECT_TRUE(p.hasImage(QStringLiteral("logo.png")));
    EXPECT_TRUE(p.hasImage(QStringLiteral("asked.png")));
    EXPECT_FALSE(p.hasImage(QStringLiteral("none.png")));
}

TEST(HTMLViewer, LinksGoToTheOwnerAndAreNotFollowed) {
    Pane p;
    QStringList clicked;
    p.viewer->OnHotSpotClick =
        html::THotSpotClickEvent([&](rtl::TObject*, const QString& src, bool& handled) {
            clicked << src;
            handled = true;
        });
    p.viewer->LoadFromString(QStringLiteral("<a href='https://kestrune.org/'>home</a>"));
    // The click is simulated by emitting the signal directly. The handler marks it handled, and
    // the browser's source must stay empty afterwards, meaning it did not navigate.
    Q_EMIT p.browser()->anchorClicked(QUrl(QStringLiteral("https://kestrune.org/")));
    EXPECT_EQ(clicked, QStringList{"https://kestrune.org/"});
    EXPECT_TRUE(p.browser()->source().isEmpty());
    EXPECT_EQ(p.browser()->toPlainText(), QStringLiteral("home"));
}

TEST(HTMLViewer, DefaultsReachTheWidget) {
    Pane p;
    p.viewer->SetDefFontName(QStringLiteral("DejaVu Sans"));
    p.viewer->SetDefFontSize(11);
    // The lowest byte of these colour values is red, so 0x0000FF arrives as QColor(255, 0, 0) and
    // 0x00FF00 as green.
    p.viewer->SetDefBackground(0x0000FF);
    p.viewer->SetDefFontColor(0x00FF00);
    p.viewer->SetNoSelect(true);
    QTextBrowser* b = p.browser();
    EXPECT_EQ(b->document()->defaultFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(b->document()->defaultFont().pointSize(), 11);
    EXPECT_EQ(b->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(b->palette().color(QPalette::Text), QColor(0, 255, 0));
    // NoSelect takes away mouse selection but leaves links clickable; turning it off gives
    // selection back.
    EXPECT_FALSE(b->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(b->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    p.viewer->SetNoSelect(false);
    EXPECT_TRUE(b->textInteractionFlags() & Qt::TextSelectableByMouse);
}

} // namespace
