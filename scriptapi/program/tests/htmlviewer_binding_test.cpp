// Plug-in 44, the HTML pane for scripts: its counts and the one dropped
// member; UTF-16 through LoadFromString and cp1251 through the 8-bit
// loaders; link clicks with and without Handled; pictures from a script's
// stream and never from a server; the pre-scan's events; the page picture's
// caps; the right-click description living only in its handler.

#include "scriptrunner.h"

#include "platform/html/htmlviewer.h"
#include "platform/pascal/psplugin.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/win/shellopen.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// Runs the lister program and looks for the viewer plug-in's exact count line. The two order
// checks pin it after the main form's plug-in and before the balloon hint's.
TEST(HTMLViewerPlugin, ListerPrintsItsCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    EXPECT_NE(out.find("TPSImport_HTMLViewer         2 / 37 / 111 / 0 / 25 / 0  kept 147"),
              std::string::npos)
        << out;
    EXPECT_LT(out.find("TPSImport_MainForm"), out.find("TPSImport_HTMLViewer"));
    EXPECT_LT(out.find("TPSImport_HTMLViewer"), out.find("TPSImport_BalloonHint"));
}

// What a user does to the pane, for the scripts: a click on a link and a
// right click.
class UserPlugin final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TestUser"; }
    // Declares the two routines for the compiler. ExecImport binds the same names, so a script
    // that calls them both compiles and runs.
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("procedure ClickLink(V: TObject; const Src: WideString)");
        c.declareRoutine("procedure RightClick(V: TObject; const Url, Word: WideString)");
    }
    void ExecImport(pascal::Executor& exec) override {
        exec.registerRoutine("ClickLink", [](pascal::NativeCall& c) {
            // The handle is cast back to the viewer. For any other object the cast gives null and
            // the routine does nothing.
            auto* v = dynamic_cast<html::THTMLViewer*>(rtl::TObject::fromHandle(c.objArg(0)));
            const std::u16string_view s = c.wstrArg(1);
            // The UTF-16 view is converted with its explicit length, so it need not end in a
            // terminator.
            if (v) v->hotSpotClicked(QString::fromUtf16(s.data(), qsizetype(s.size())));
        });
        exec.registerRoutine("RightClick", [](pascal::NativeCall& c) {
            auto* v = dynamic_cast<html::THTMLViewer*>(rtl::TObject::fromHandle(c.objArg(0)));
            const std::u16string_view u = c.wstrArg(1), w = c.wstrArg(2);
            // The fixed point 7, 9 is what the right-click test expects back as ImageX and ImageY.
            if (v)
                v->rightClicked(7, 9, QString::fromUtf16(u.data(), qsizetype(u.size())),
                                QString::fromUtf16(w.data(), qsizetype(w.size())));
        });
    }
};

// With no directory the script runs with UserPlugin added, so ClickLink and RightClick exist. With
// a directory it takes the other runScript overload, which gets no UserPlugin, and the picture
// test's script calls neither routine.
scripttest::RunResult run(const std::string& source, const QString& dir = QString()) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<UserPlugin>());
    scripttest::RunResult r = dir.isEmpty() ? scripttest::runScript(source, std::move(extra))
                                            : scripttest::runScript(source, dir);
    // EXPECT rather than ASSERT, so the result still comes back and the caller's output check then
    // shows what the script printed.
    EXPECT_TRUE(r.compiled && r.loaded && r.ran) << r.error << "\n" << source;
    return r;
}

// Each case compiles a script whose only statement is the one under test. Just the compile flag is
// compared, so run-time failures on the unassigned variables do not count.
TEST(HTMLViewerPlugin, DroppedAndAcceptedNames) {
    struct Case {
        const char* name;
        const char* statement;
        bool compiles;
    };
    for (const Case& c : {
             // Reading the right click's Image does not compile while its ClickWord does. The
             // title can be read, as the loader test does, but not written.
             Case{"the right click's picture", "if P.Image = nil then", false},
             Case{"its word", "S := P.ClickWord", true},
             Case{"an option set", "V.HTOptions := [htOverLinksActive, htNoLinkUnderline]", true},
             Case{"the viewer as a windowed control", "W := V", true},
             Case{"writing the title", "V.DocumentTitle := ''", false},
         }) {
        const std::string source =
            std::string("var V: THTMLViewer; P: TRightClickParameters; W: TWinControl; S: "
                        "WideString;\nbegin\n  ") +
            c.statement + ";\nend.\n";
        EXPECT_EQ(scripttest::runScript(source).compiled, c.compiles) << c.name;
    }
}

// Three loaders are checked. LoadFromString keeps UTF-16 text, including the two CJK characters
// given by code, and records the name as CurrentFile. LoadTextFromString shows its markup as plain
// text, so '<b>' comes back in the selection. LoadStrings takes Cyrillic from a TStringList, whose
// title and anchor name are then readable.
TEST(HTMLViewerPlugin, TextWidthsOfTheLoaders) {
    const scripttest::RunResult r = run(R"(
var V: THTMLViewer; S: WideString; L: TStringList;
begin
  V := THTMLViewer.Create(nil);
  S := 'Ω ' + #$65E5#$672C + ' ü — Ж';
  V.LoadFromString('<p>' + S + '</p>', 'page.html');
  V.SelectAll;
  if V.SelText = S then Writeln('utf-16 kept');
  Writeln(V.CurrentFile);
  V.LoadTextFromString('Привет <b>');
  V.SelectAll;
  Writeln(V.SelText);
  L := TStringList.Create;
  L.Add('<title>Заголовок</title><a name="end">Конец</a>');
  V.LoadStrings(L, '');
  Writeln(V.DocumentTitle + ' ' + V.NameList.Text);
  if V.PositionTo('#end') and not V.PositionTo('nowhere') then Writeln('anchors');
  if V.Find('конец', False) then Writeln('found ' + V.SelText);
  L.Free;
  V.Free;
end.
)");
    // NameList.Text ends in CR LF, as a string list's Text does. Find matched the lower-case
    // 'конец' to the text 'Конец'.
    EXPECT_EQ(r.output, (QStringList{"utf-16 kept", "page.html", "Привет <b>", "Заголовок end\r\n",
                                     "anchors", "found Конец"}));
}

TEST(HTMLViewerPlugin, LinkClicksGoToTheScriptAndLaunchNothing) {
    (void)scripttest::testPlugins();
    // The recording opener replaces the global one for this run. The raw pointer stays usable
    // because ownership comes back at the restore below.
    auto opener = std::make_unique<win::RecordingShellOpener>();
    win::RecordingShellOpener* opened = opener.get();
    auto old = win::setShellOpener(std::move(opener));
    const scripttest::RunResult r = run(R"(
var V: THTMLViewer; Take: Boolean;
procedure Clicked(Sender: TObject; const SRC: string; var Handled: Boolean);
begin
  Writeln('click ' + SRC + ' ' + BoolToStr(Take, True));
  Handled := Take;
end;
begin
  V := THTMLViewer.Create(nil);
  V.SetBounds(0, 0, 300, 100);
  V.LoadFromString('<a href="http://example.org/x">x</a>' +
    '<p style="margin-top: 3000px"><a name="low">низ</a></p>', '');
  V.OnHotSpotClick := @Clicked;
  Take := True;
  ClickLink(V, 'http://example.org/x');
  Take := False;
  ClickLink(V, 'http://example.org/x');
  ClickLink(V, '#low');
  if V.Position > 0 then Writeln('followed the anchor');
  V.Free;
end.
)");
    // Restores the previous opener right after the run. Holding the returned recorder in mine
    // keeps opened valid for the check at the end.
    auto mine = win::setShellOpener(std::move(old));
    // Each ClickLink reaches the handler with the current Take value. With Handled False the
    // '#low' anchor is still followed, which moves Position past zero on a 100-pixel-high pane
    // with a 3000-pixel margin above the anchor.
    EXPECT_EQ(r.output,
              (QStringList{"click http://example.org/x True", "click http://example.org/x False",
                           "click #low False", "followed the anchor"}));
    // Neither the handled nor the unhandled click on an http link reached the shell opener.
    EXPECT_TRUE(opened->opened.empty());
}

// A listening socket on 127.0.0.1 that counts who connects to it.
class CountingServer {
public:
    // A zeroed address has port 0, so bind takes any free loopback port and getsockname reads back
    // the one given.
    CountingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        // ntohs turns the port into host order for the URLs the test builds.
        port_ = ntohs(a.sin_port);
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~CountingServer() { ::close(fd_); }
    int port() const { return port_; }
    // The socket is non-blocking, so accept fails once no connection is queued and the loop ends.
    // Each call counts and closes the connections queued since the previous call.
    int connections() {
        int n = 0;
        for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ++n)
            ::close(c);
        return n;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(HTMLViewerPlugin, PicturesFromTheScriptsStreamNeverFromAServer) {
    QTemporaryDir dir;
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("red.png"))));
    CountingServer server;
    const std::string port = std::to_string(server.port());
    // The port is spliced in by closing and reopening the raw string literal around it.
    const scripttest::RunResult r = run(
        R"(
var V: THTMLViewer; F: TForm; Kept: TMemoryStream; B: TBitmap; S: TSize;
procedure Wanted(Sender: TObject; const SRC: string; var Stream: TMemoryStream);
begin
  Writeln('asked ' + SRC);
  if SRC = 'red.png' then begin
    Kept := TMemoryStream.Create;
    Kept.LoadFromFile(TestDir + '/red.png');
    Stream := Kept;
  end;
end;
begin
  F := TForm.Create(nil);
  V := THTMLViewer.Create(F);
  V.Parent := F;
  V.SetBounds(0, 0, 300, 200);
  V.OnImageRequest := @Wanted;
  F.Show;
  V.LoadFromString('<head><link rel=stylesheet href="http://127.0.0.1:)" +
            port + R"(/s.css"></head><body><img src="red.png">' +
    '<img src="http://127.0.0.1:)" +
            port + R"(/far.png"><img src="/etc/hostname"></body>', '');
  Application.ProcessMessages;
  S := V.FullDisplaySize(300);
  if S.cy >= 30 then Writeln('tall enough');
  B := V.MakeBitmap(0, 300, 100, 60);
  if B.Canvas.Pixels[V.MarginWidth + 5, V.MarginWidth + 5] = clRed then Writeln('red');
  B.Free;
  F.Free;
  Kept.Free;
end.
)",
        dir.path());
    // Only membership is checked, so whether the other sources were asked for is not pinned.
    EXPECT_TRUE(r.output.contains(QStringLiteral("asked red.png")))
        << r.output.join(QStringLiteral("||")).toStdString();
    // The height check needs the 30-pixel picture laid out. The pixel just inside the margin of
    // the made bitmap must then be red, which only the streamed picture gives.
    EXPECT_TRUE(r.output.contains(QStringLiteral("tall enough")));
    EXPECT_TRUE(r.output.contains(QStringLiteral("red"))) << r.output.join(u'|').toStdString();
    // Counted after the run: any stylesheet or image fetch would have left a queued connection.
    EXPECT_EQ(server.connections(), 0) << "the server saw a request";
}

// One load runs with handlers on every pre-scan event. The expected order puts the meta, link and
// sound events first, the refresh after them, and OnParseEnd last, all before the title is read.
// OnParseBegin appends a paragraph to the source, which the selection then shows. A 20000×20000
// picture and a full display size for width 0 both raise.
TEST(HTMLViewerPlugin, ThePrescansEventsAndTheCaps) {
    const scripttest::RunResult r = run(R"(
var V: THTMLViewer; B: TBitmap;
procedure Meta(Sender: TObject; const HttpEq, Name, Content: string);
begin Writeln('meta ' + HttpEq + '|' + Name + '|' + Content); end;
procedure Link(Sender: TObject; const Rel, Rev, Href: string);
begin Writeln('link ' + Rel + ' ' + Href); end;
procedure Refresh(Sender: TObject; Delay: Integer; const URL: string);
begin Writeln('refresh ' + IntToStr(Delay) + ' ' + URL); end;
procedure Sound(Sender: TObject; const SRC: string; Loop: Integer; Terminate: boolean);
begin Writeln('sound ' + SRC + ' ' + IntToStr(Loop)); end;
procedure Parse(Sender: TObject; var Source: string);
begin Source := Source + '<p>добавлено</p>'; end;
procedure Parsed(Sender: TObject);
begin Writeln('parsed'); end;
begin
  V := THTMLViewer.Create(nil);
  V.OnMeta := @Meta;
  V.OnLink := @Link;
  V.OnMetaRefresh := @Refresh;
  V.OnSoundRequest := @Sound;
  V.OnParseBegin := @Parse;
  V.OnParseEnd := @Parsed;
  V.LoadFromString('<head><title>Обзор</title><meta name="author" content="Иван">' +
    '<meta http-equiv="refresh" content="3;url=next.html"><link rel="next" href="2.html">' +
    '</head><body><bgsound src="ding.wav" loop=2>текст</body>', '');
  Writeln(V.DocumentTitle);
  V.SelectAll;
  if Pos('добавлено', V.SelText) > 0 then Writeln('the handler changed the source');
  try
    B := V.MakeBitmap(0, 100, 20000, 20000);
  except
    Writeln('too big');
  end;
  try
    V.FullDisplaySize(0);
  except
    Writeln('no width');
  end;
  V.Free;
end.
)");
    EXPECT_EQ(r.output,
              (QStringList{"meta |author|Иван", "meta refresh||3;url=next.html", "link next 2.html",
                           "sound ding.wav 2", "refresh 3 next.html", "parsed", "Обзор",
                           "the handler changed the source", "too big", "no width"}));
}

// The native RightClick passes 7, 9 and the two strings, and the handler prints them. The handler
// cannot free the parameters, and the reference it keeps raises once the handler has returned.
TEST(HTMLViewerPlugin, TheRightClickDescriptionLivesOnlyInItsHandler) {
    const scripttest::RunResult r = run(R"(
var V: THTMLViewer; Kept: TRightClickParameters;
procedure Right(Sender: TObject; Parameters: TRightClickParameters);
begin
  Writeln(Parameters.URL + ' ' + Parameters.ClickWord + ' ' + IntToStr(Parameters.ImageX) + ' ' +
    IntToStr(Parameters.ImageY));
  try
    Parameters.Free;
  except
    Writeln('not mine to free');
  end;
  Kept := Parameters;
end;
begin
  V := THTMLViewer.Create(nil);
  V.OnRightClick := @Right;
  RightClick(V, 'http://example.org/раздача', 'Слово');
  try
    Writeln(Kept.URL);
  except
    Writeln('stale');
  end;
  V.Free;
end.
)");
    EXPECT_EQ(r.output,
              (QStringList{"http://example.org/раздача Слово 7 9", "not mine to free", "stale"}));
}

} // namespace
