// The programs started as a user starts them: ksrun --host runs a script
// and prints its log lines; kestrune, without its main window, says how to
// run one. Each start gets a temporary home.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code = -1;
    QString err;
};

Outcome start(const char* program, const QStringList& args) {
    QTemporaryDir home;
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
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QString::fromUtf8(program), args);
    Outcome o;
    if (!p.waitForFinished(60000)) {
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

TEST(Kestrune, WithoutAScriptToRunItSaysWhatItCanDo) {
    for (const QStringList& args :
         {QStringList{},
          QStringList{QStringLiteral("Script=/nowhere/x.kss"), QStringLiteral("Execute=1")},
          QStringList{QStringLiteral("\"unclosed")}}) {
        Outcome o = start(KS_KESTRUNE, args);
        EXPECT_EQ(o.code, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("ksrun --host FILE [TOKENS]")))
            << o.err.toStdString();
    }
}

} // namespace
