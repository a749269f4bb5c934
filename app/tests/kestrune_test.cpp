// The programs started as a user starts them: ksrun --host runs a script
// and prints its log lines; kestrune comes up and stays up. Each start gets
// a temporary home.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int code = -1;
    QString err;
};

// The code of a program still running after the given time (it is ended).
constexpr int kStillRunning = -3;

// The environment of a program run in home: its folders there, offscreen.
QProcessEnvironment homeEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    return env;
}

// Starts the program in a home of its own; waits up to 60 s for its end, or
// only waitMs, after which a program still running is ended.
Outcome start(const char* program, const QStringList& args, int waitMs = 0) {
    QTemporaryDir home;
    QProcess p;
    p.setProcessEnvironment(homeEnvironment(home));
    p.start(QString::fromUtf8(program), args);
    Outcome o;
    if (waitMs > 0) {
        if (!p.waitForFinished(waitMs)) {
            p.kill();
            p.waitForFinished();
            o.code = kStillRunning;
            o.err = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            return o;
        }
    } else if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return o;
    }
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    o.err = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return o;
}

QString writeScript(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    const QString path = dir.path() + u'/' + QString::fromLatin1(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path;
}

TEST(KsrunHost, RunsTheScriptOfTheCommandLine) {
    QTemporaryDir dir;
    const QString ok = writeScript(
        dir, "Hello.kss", "begin AddLogMessage(mtWarning, CmdFiles[0] + ' ' + CmdExtra[0]); end.");
    Outcome o = start(KS_KSRUN, {QStringLiteral("--host"), ok, QStringLiteral("Files=a.jpg"),
                                 QStringLiteral("Mode=2")});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("Waring   a.jpg Mode=2\n"))) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("Info     Сценарий \"Hello\" выполнен")))
        << o.err.toStdString();

    const QString bad = writeScript(dir, "Bad.kss", "begin Nothing; end.");
    o = start(KS_KSRUN, {QStringLiteral("--host"), bad});
    EXPECT_EQ(o.code, 2);
    EXPECT_TRUE(o.err.contains(
        QStringLiteral("Error    [Error] Bad.kss (1:7): Unknown identifier 'Nothing'")))
        << o.err.toStdString();
}

// The program comes up with its window and stays in its message loop until
// the window closes, whatever its command line: a script that is missing, an
// unclosed quote.
TEST(Kestrune, StaysInItsMessageLoop) {
    for (const QStringList& args :
         {QStringList{},
          QStringList{QStringLiteral("Script=/nowhere/x.kss"), QStringLiteral("Execute=1")},
          QStringList{QStringLiteral("\"unclosed")}}) {
        Outcome o = start(KS_KESTRUNE, args, 1500);
        EXPECT_EQ(o.code, kStillRunning) << args.join(u' ').toStdString() << o.err.toStdString();
    }
}

// The program in a folder of its own below the build (its executable a
// hard link, so the folder is its program folder), with a catalogue of one
// busy script: it writes "busy.txt" into the settings folder, then loops.
QString busyProgram() {
    const QString dir = QStringLiteral(KS_SIGNAL_DIR);
    const QString group = dir + QStringLiteral("/modules/scripts/resources/Busy");
    QDir().mkpath(group);
    const QString program = dir + QStringLiteral("/kestrune");
    QFile::remove(program);
    if (::link(KS_KESTRUNE, QFile::encodeName(program).constData()) != 0)
        QFile::copy(QStringLiteral(KS_KESTRUNE), program);
    QFile script(group + QStringLiteral("/Busy.kss"));
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        script.write("// ID = test.busy\n// Visible = 1\n"
                     "var L: TStringList;\n"
                     "begin\n"
                     "  L := TStringList.Create;\n"
                     "  L.Add('busy');\n"
                     "  L.SaveToFile(StorePath + 'busy.txt');\n"
                     "  L.Free;\n"
                     "  while True do ;\n"
                     "end.\n");
    return program;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// SIGTERM, SIGINT and SIGHUP while a script is busy end the program as
// closing its window does: the script stops, the window stores its
// placement and the settings are written; exit code 0. A second signal
// ends it at once, before anything is written (both are made pending
// while the program is stopped, so they come together).
TEST(Kestrune, ASignalClosesTheProgramAndASecondEndsItAtOnce) {
    const QString program = busyProgram();
    const std::vector<std::vector<int>> cases = {{SIGTERM}, {SIGINT}, {SIGHUP}, {SIGTERM, SIGINT}};
    for (const std::vector<int>& signals : cases) {
        const std::string what = "signals " + std::to_string(signals.size()) + " first " +
                                 std::to_string(signals.front());
        QTemporaryDir home;
        QProcess p;
        p.setProcessEnvironment(homeEnvironment(home));
        p.start(program, {QStringLiteral("Script=Busy/Busy.kss"), QStringLiteral("Execute=1")});
        ASSERT_TRUE(p.waitForStarted()) << what;
        const QString store = home.path() + QStringLiteral("/data/Kestrune/");
        for (int i = 0; i < 600 && !QFile::exists(store + QStringLiteral("busy.txt")); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(store + QStringLiteral("busy.txt")))
            << what << p.readAllStandardError().toStdString();
        const pid_t pid = pid_t(p.processId());
        if (signals.size() > 1) ::kill(pid, SIGSTOP);
        for (int sig : signals)
            ::kill(pid, sig);
        if (signals.size() > 1) ::kill(pid, SIGCONT);
        ASSERT_TRUE(p.waitForFinished(60000)) << what;
        const QByteArray settings = readAll(store + QStringLiteral("Settings.xml"));
        if (signals.size() == 1) {
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
            EXPECT_EQ(p.exitCode(), 0) << what << p.readAllStandardError().toStdString();
            EXPECT_TRUE(settings.contains("MainForm")) << what << settings.toStdString();
        } else {
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << what;
            EXPECT_FALSE(settings.contains("MainForm")) << what << settings.toStdString();
        }
    }
}

} // namespace
