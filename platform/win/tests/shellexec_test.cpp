// The shell's "open" without a command string: parameters split by the
// Windows rules, programs started with an argument vector (recorded, and one
// real start), documents and addresses handed over as URLs; and a file shown
// in the file manager through a fake FileManager1 on a private session bus.

#include "platform/win/shellexec.h"
#include "platform/win/shellopen.h"
#include "platform/win/shellreveal.h"
#include "temptree.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>

#include <sys/stat.h>

namespace {

using testing_win::TempTree;

// Each case pairs a command string with the argument vector expected under the Windows rules:
// backslashes are literal unless they come before a quote, where 2n backslashes give n and open or
// close quoting, and 2n+1 give n plus a literal quote; "" inside quotes gives one quote.
TEST(SplitCommandLine, WindowsRules) {
    struct {
        const char* what;
        const char* text;
        QStringList args;
    } const cases[] = {
        {"blanks and tabs separate", "a b\t c  ", {"a", "b", "c"}},
        {"nothing", "   ", {}},
        {"quotes keep blanks", "\"a b\" c", {"a b", "c"}},
        {"an empty quoted argument", "\"\" x", {"", "x"}},
        {"quotes inside a word", "a\"b c\"d", {"ab cd"}},
        {"backslashes alone are literal",
         "C:\\dir\\file \\\\server",
         {"C:\\dir\\file", "\\\\server"}},
        {"an escaped quote", "\"a\\\"b\"", {"a\"b"}},
        {"two backslashes then a quote", "a\\\\\"b c\"", {"a\\b c"}},
        {"three backslashes then a quote", "a\\\\\\\"b", {"a\\\"b"}},
        {"doubled quotes inside quotes", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"an unterminated quote runs to the end", "\"open end", {"open end"}},
        {"single quotes mean nothing", "'a b'", {"'a", "b'"}},
        {"leading dashes are only text", "-n \"--x=y z\"", {"-n", "--x=y z"}},
        {"Cyrillic", "\"Мой файл.txt\" ключ", {"Мой файл.txt", "ключ"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::splitCommandLine(QString::fromUtf8(c.text)), c.args) << c.what;
}

// Replaces the process starter and the shell opener with recording doubles for each test, so
// shellExecute can be checked without starting or opening anything.
class ShellExecute : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = std::make_unique<win::RecordingProcessStarter>();
        starter = s.get();
        // setProcessStarter and setShellOpener return the service they replace; TearDown puts
        // those back. The raw starter and opener pointers stay valid while the installed services
        // own them.
        keptStarter = win::setProcessStarter(std::move(s));
        auto o = std::make_unique<win::RecordingShellOpener>();
        opener = o.get();
        keptOpener = win::setShellOpener(std::move(o));
    }
    void TearDown() override {
        win::setProcessStarter(std::move(keptStarter));
        win::setShellOpener(std::move(keptOpener));
    }
    // Writes a file with the given head (a shell "#!" line by default) and sets mode 0755, so it
    // carries the executable bit that shellExecute looks for.
    QString program(const QString& rel, const QByteArray& head = "#!/bin/sh\n") {
        const QString p = tree.file(rel, head);
        ::chmod(QFile::encodeName(p).constData(), 0755);
        return p;
    }

    TempTree tree;
    win::RecordingProcessStarter* starter = nullptr;
    win::RecordingShellOpener* opener = nullptr;
    std::unique_ptr<win::ProcessStarter> keptStarter;
    std::unique_ptr<win::ShellOpener> keptOpener;
};

TEST_F(ShellExecute, ProgramsGetAnArgumentVector) {
    const QString prog = program("tools/run me.sh");
    tree.dir("work dir");
    // Inside quotes, "" gives a quote, so the second argument becomes: a "quoted" name. The * is
    // passed on as it stands.
    EXPECT_EQ(win::shellExecute(prog, "-v \"a \"\"quoted\"\" name\" --rm=*", ""), win::SE_INSTANCE);
    EXPECT_EQ(win::shellExecute(prog, "x", tree.path("work dir")), win::SE_INSTANCE);
    // A Windows-style path with backslashes still reaches the starter with forward slashes.
    EXPECT_EQ(win::shellExecute(QString(prog).replace(u'/', u'\\'), "", ""), win::SE_INSTANCE);
    ASSERT_EQ(starter->started.size(), 3u);
    EXPECT_EQ(starter->started[0].program, prog);
    EXPECT_EQ(starter->started[0].args,
              (QStringList{"-v", "a \"quoted\" name", "--rm=*"})); // no shell expands "*"
    // With no working folder given, the program starts in the folder that holds it.
    EXPECT_EQ(starter->started[0].workingDirectory, tree.path("tools"));
    EXPECT_EQ(starter->started[1].workingDirectory, tree.path("work dir"));
    EXPECT_EQ(starter->started[2].program, prog);
    EXPECT_TRUE(opener->opened.empty());
}

// Runs one table, resetting both doubles and their answers per row. A program is an executable
// file starting with "#!" or the ELF magic; anything else that exists, or an address, goes to the
// opener.
TEST_F(ShellExecute, ResultsTable) {
    const QString prog = program("prog");
    const QString elf = program("elf", QByteArray("\x7F"
                                                  "ELF\2\1\1",
                                                  7));
    // The document name starts with "-" and contains ";" and "~", so it must reach the opener
    // untouched.
    const QString doc = tree.file("-doc; rm -rf ~.txt", "text");
    const QString notProgram = program("script.txt", "echo hi"); // executable bit, no "#!"
    tree.file("plain.sh", "#!/bin/sh\n");                        // "#!" without the bit
    struct {
        const char* what;
        QString file;
        QString dir;
        bool openerTakes;
        bool starterTakes;
        int result;
        int starts;
        int opens;
    } const cases[] = {
        {"a program", prog, "", true, true, win::SE_INSTANCE, 1, 0},
        {"an ELF program", elf, "", true, true, win::SE_INSTANCE, 1, 0},
        {"a program that does not start", prog, "", true, false, win::SE_ERR_ACCESSDENIED, 1, 0},
        {"a missing working folder", prog, tree.path("nowhere"), true, true, win::SE_ERR_PNF, 0, 0},
        {"a missing file", tree.path("missing.exe"), "", true, true, win::SE_ERR_FNF, 0, 0},
        {"an empty name", "", "", true, true, win::SE_ERR_FNF, 0, 0},
        {"a document", doc, "", true, true, win::SE_INSTANCE, 0, 1},
        {"a document without a handler", doc, "", false, true, win::SE_ERR_NOASSOC, 0, 1},
        {"executable text is a document", notProgram, "", true, true, win::SE_INSTANCE, 0, 1},
        {"a script without the bit is a document", tree.path("plain.sh"), "", true, true,
         win::SE_INSTANCE, 0, 1},
        {"a folder", tree.root(), "", true, true, win::SE_INSTANCE, 0, 1},
        {"an address", "https://kestrune.org/?q=a b", "", true, true, win::SE_INSTANCE, 0, 1},
        {"an address without a handler", "mailto:x@example.org", "", false, true,
         win::SE_ERR_NOASSOC, 0, 1},
    };
    // For each row, openerTakes and starterTakes set the doubles' answers, and starts and opens
    // count the calls they received. A starter that refuses still counts one start and yields
    // SE_ERR_ACCESSDENIED. A missing working folder fails with SE_ERR_PNF before any start, a
    // missing file or empty name fails with SE_ERR_FNF, and an opener that refuses gives
    // SE_ERR_NOASSOC.
    for (const auto& c : cases) {
        starter->started.clear();
        opener->opened.clear();
        opener->answer = c.openerTakes;
        starter->answer = c.starterTakes;
        EXPECT_EQ(win::shellExecute(c.file, "p", c.dir), c.result) << c.what;
        EXPECT_EQ(static_cast<int>(starter->started.size()), c.starts) << c.what;
        EXPECT_EQ(static_cast<int>(opener->opened.size()), c.opens) << c.what;
    }
    // The document went as a file URL: its leading "-" and ";" are only a name.
    opener->opened.clear();
    opener->answer = true;
    win::shellExecute(doc, "", "");
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_TRUE(opener->opened[0].isLocalFile());
    EXPECT_EQ(opener->opened[0].toLocalFile(), doc);
}

// Uses the real starter once, to show that each argument reaches the program as it was split and
// that no shell expands variables or backquotes.
TEST_F(ShellExecute, TheRealStarterPassesEveryArgumentAsItIs) {
    win::setProcessStarter(nullptr); // QProcess::startDetached
    // The script writes each argument in brackets, one per line, and then its working folder. The
    // folder name has a blank and the program name starts with "-". Output goes to out.tmp and is
    // then renamed, so args.txt only appears once complete.
    const QString prog = program(
        "a b/-tool", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > out.tmp\n"
                     "pwd >> out.tmp\nmv out.tmp args.txt\n");
    // \" inside quotes gives a literal quote, so "it\"s" arrives as it"s, while $HOME and `id`
    // must arrive unexpanded.
    ASSERT_EQ(win::shellExecute(prog, "-x \"two words\" \"it\\\"s\" $HOME `id`", ""),
              win::SE_INSTANCE);
    const QString out = tree.path("a b/args.txt");
    QElapsedTimer t;
    t.start();
    // The program is started detached, so the test polls every 20 ms for the result file, for up
    // to 10 seconds.
    while (!QFile::exists(out) && t.elapsed() < 10000)
        QThread::msleep(20);
    // The last line is the working folder, which must be the program's own folder "a b".
    EXPECT_EQ(TempTree::read(out), "[-x]\n[two words]\n[it\"s]\n[$HOME]\n[`id`]\n" +
                                       QFile::encodeName(tree.path("a b")) + "\n");
}

// A FileManager1 on the private bus: records every ShowItems call.
class FakeFileManager : public QDBusVirtualObject {
public:
    // Answers only ShowItems, storing its first argument as a list of strings, and replies so that
    // the caller's blocking call returns; any other member is left unhandled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("ShowItems")) return false;
        {
            // The handler runs on the serving thread while taken() is called from the test thread,
            // so both take the same mutex.
            std::lock_guard lock(mutex);
            calls << message.arguments().value(0).toStringList();
        }
        connection.send(message.createReply());
        return true;
    }
    // Describes the one method as taking an array of strings and a string.
    QString introspect(const QString&) const override {
        return QStringLiteral("<interface name=\"org.freedesktop.FileManager1\"><method "
                              "name=\"ShowItems\"><arg type=\"as\" direction=\"in\"/><arg "
                              "type=\"s\" direction=\"in\"/></method></interface>");
    }
    // Returns a copy under the lock, so the caller never reads the list while the other thread
    // appends to it.
    QStringList taken() {
        std::lock_guard lock(mutex);
        return calls;
    }

private:
    std::mutex mutex;
    QStringList calls;
};

// The QtDBus calls need a QCoreApplication, so the suite makes one if none exists. argc and argv
// are static because QCoreApplication keeps referring to them.
class RevealInFileManager : public ShellExecute {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "win_shell_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
};

// Runs against a private session bus from its own dbus-daemon, so no desktop file manager on the
// machine can answer.
TEST_F(RevealInFileManager, AskTheFileManagerElseOpenTheFolder) {
    QProcess daemon;
    // --print-address=1 writes the bus address to standard output, and --nofork keeps the daemon
    // as the child that the process object can kill later.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted(5000))
        GTEST_SKIP() << "dbus-daemon is not installed (./dev installs it)";
    ASSERT_TRUE(daemon.waitForReadyRead(5000));
    const QByteArray address = daemon.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    // The program's session bus is this private one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    const QString file = tree.file("folder/Мой файл.txt");
    // A missing file is refused before either the bus or the opener is used.
    EXPECT_FALSE(win::revealInFileManager(tree.path("folder/missing.txt")));
    EXPECT_TRUE(opener->opened.empty());

    // No file manager on the bus: the folder is opened.
    EXPECT_TRUE(win::revealInFileManager(file));
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], QUrl::fromLocalFile(tree.path("folder")));

    // The fake answers on a connection of its own, served by its own thread.
    QThread served;
    served.start();
    auto* fake = new FakeFileManager; // deleted by its thread when it ends
    fake->moveToThread(&served);
    // The fake's connection gets its own name "fake-fm", which is used again to disconnect it at
    // the end.
    QDBusConnection own = QDBusConnection::connectToBus(QString::fromLatin1(address), "fake-fm");
    ASSERT_TRUE(own.isConnected());
    ASSERT_TRUE(own.registerVirtualObject(QString::fromLatin1(win::kFileManagerPath), fake));
    ASSERT_TRUE(own.registerService(QString::fromLatin1(win::kFileManagerService)));
    opener->opened.clear();
    // The path is given with backslashes. The fake must still receive one fully encoded file URL,
    // with the blank and the Cyrillic letters percent-encoded, and the opener must stay unused
    // once the file manager answers.
    EXPECT_TRUE(win::revealInFileManager(QString(file).replace(u'/', u'\\')));
    EXPECT_EQ(fake->taken(), QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(opener->opened.empty());

    // Teardown runs in reverse order: the object and connection are removed first, the fake is
    // queued for deletion, its thread is stopped, and the bus daemon is killed last.
    own.unregisterObject(QString::fromLatin1(win::kFileManagerPath));
    QDBusConnection::disconnectFromBus("fake-fm");
    fake->deleteLater();
    served.quit();
    served.wait();
    daemon.kill();
    daemon.waitForFinished();
}

} // namespace
