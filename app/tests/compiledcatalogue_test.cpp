// The bundled catalogue shipped compiled: the program (its start-up, data
// module, main window and script editor, as app/ makes them) opens each
// bundled script in the editor, compiles it there and saves its compiled
// form ("Save compiled"); every saved file loads as the catalogue loads a
// compiled-only script, and the scripts that run without anyone at the
// screen (no dialog to answer, no wizard pages) then run from the compiled
// file alone, with the source gone, exactly as they ran from source: the
// same log and the same clipboard. The same files run under `ksrun --host`
// give the same output and exit code from source and compiled.

#include "app/programlife.h"
#include "codelib/pathnames.h"
#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/mainform.h"
#include "host/psscriptex.h"
#include "host/scriptlist.h"
#include "host/scriptlogcontrol.h"
#include "platform/rtl/codepage.h"
#include "platform/vcl/action.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using host::TDlgCodeEditor;
using host::TMain;

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + f.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(f, target)) << f.toStdString();
    }
}

QString clipboardText(win::ClipboardDouble& clip) {
    auto it = clip.store.find(win::CF_UNICODETEXT);
    if (it == clip.store.end()) return {};
    const QByteArray bytes = it->second;
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    while (text.endsWith(QChar(u'\0')))
        text.chop(1);
    return text;
}

// `ksrun --host FILE TOKENS`: its output without the compile's line, and
// its exit code.
QStringList ksrunHost(const QString& script, const QString& tokens) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(KS_KSRUN), {QStringLiteral("--host"), script, tokens});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {QStringLiteral("(did not finish)")};
    }
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    lines.removeIf([](const QString& l) { return l.contains(QStringLiteral("откомпилирован")); });
    return lines << QStringLiteral("exit=%1").arg(p.exitCode());
}

void run(TDlgCodeEditor& ed, const char* action) {
    ed.UpdateActions();
    vcl::TAction* a = ed.Action(QString::fromLatin1(action));
    ASSERT_TRUE(a->Enabled()) << action;
    a->Execute();
}

TEST(CompiledCatalogue, EveryBundledScriptSavedCompiledRunsAsItsSource) {
    QTemporaryDir home;
    for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(v, home.path().toLocal8Bit());
    int argc = 1;
    char name[] = "compiledcatalogue_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    app::ProgramLife life;
    auto previousBoxes = win::setMessageBoxService(std::make_unique<win::MessageBoxResponder>());
    auto clipboard = std::make_unique<win::ClipboardDouble>();
    win::ClipboardDouble& clip = *clipboard;
    win::ClipboardService::install(std::move(clipboard));

    // A program folder with the bundled catalogue and the library WaveInfo calls.
    QTemporaryDir program;
    const QString appPath = program.path() + u'/';
    const QString catalog = appPath + QStringLiteral("modules/scripts/resources/");
    const QString from = QStringLiteral(KS_BUNDLED_CATALOGUE);
    copyTree(from, catalog.chopped(1));
    QDir().mkpath(appPath + QStringLiteral("modules/scripts/common"));
    QDir().mkpath(appPath + QStringLiteral("modules/binary"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KS_KSWAVE),
                            appPath + QStringLiteral("modules/binary/") +
                                QFileInfo(QStringLiteral(KS_KSWAVE)).fileName()));
    QFile notes(appPath + QStringLiteral("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a wave\n");
    notes.close();

    QStringList scripts;
    QDirIterator it(catalog, {QStringLiteral("*.kss")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        scripts << it.next().mid(catalog.size());
    scripts.sort();
    ASSERT_GE(scripts.size(), 7);
    const QStringList headless = {QStringLiteral("Examples/Hello.kss"),
                                  QStringLiteral("Examples/PostText.kss"),
                                  QStringLiteral("Examples/WaveInfo.kss")};

    {
        host::TData data(QStringList{QStringLiteral("Files=/media/Фильм.mkv|") + appPath +
                                     QStringLiteral("notes.txt")},
                         appPath);
        host::InstallCodeEditor(data);
        host::TMainServices services;
        services.CloseEditorTabs = &host::CloseCodeEditorTabs;
        auto main = std::make_unique<TMain>(data, std::move(services), nullptr);
        main->Show();
        auto mainLog = [&] {
            QStringList out;
            host::TScriptLog& log = *main->ScriptLog();
            for (vtree::PVirtualNode n = log.GetFirstChild({}); n; n = log.GetNextSibling(n))
                out << log.Line(n)->Text;
            return out;
        };
        // One run from the catalogue: its log lines without the compile's
        // own (a compiled-only script is not compiled), and the clipboard.
        auto runFromCatalogue = [&](const QString& script) {
            clip.store.clear();
            const qsizetype before = mainLog().size();
            EXPECT_TRUE(main->ScriptList()->SelectScript(script));
            main->RunSelectedScript();
            QStringList lines = mainLog().mid(before);
            lines.removeIf(
                [](const QString& l) { return l.contains(QStringLiteral("откомпилирован")); });
            return lines << clipboardText(clip);
        };

        const QString tokens = QStringLiteral("Files=") + appPath + QStringLiteral("notes.txt");
        std::map<QString, QStringList> fromSource, hostFromSource;
        for (const QString& rel : scripts) {
            SCOPED_TRACE(rel.toStdString());
            const QString script = catalog + rel;
            if (headless.contains(rel)) {
                fromSource[rel] = runFromCatalogue(script);
                hostFromSource[rel] = ksrunHost(script, tokens);
            }
            // Opened in the editor from the main window, compiled there, saved.
            ASSERT_TRUE(main->ScriptList()->SelectScript(script));
            vcl::TAction* edit = main->Action(TMain::cActScriptEdit);
            edit->Update();
            ASSERT_TRUE(edit->Enabled());
            edit->Execute();
            TDlgCodeEditor* ed = host::CodeEditor;
            ASSERT_NE(ed, nullptr);
            ASSERT_EQ(ed->TabItem(-1)->FileName, script);
            run(*ed, "ActRunCompile");
            run(*ed, "ActSaveCompiled");
            const QString log = ed->Log()->CollectLines(false).join(u'\n');
            ed->Close(); // back to the main window for the next script
            const QString ksc = TDlgCodeEditor::CompiledFileName(script);
            ASSERT_TRUE(QFileInfo(ksc).isFile()) << log.toStdString();
            // Loaded as the catalogue loads a compiled-only script: read,
            // verified, its imports checked against what the host declares.
            QFile f(ksc);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            host::TPSScriptEx loader(data);
            EXPECT_TRUE(loader.setCompiled(std::string(bytes.constData(), size_t(bytes.size()))))
                << rtl::fromAnsi(loader.execError().message).toStdString();
        }
        ASSERT_EQ(fromSource.size(), size_t(headless.size()));

        // Shipped compiled: the header says so, the source left does not
        // compile, the units are gone.
        for (const QString& rel : headless) {
            const QString script = catalog + rel;
            QFile source(script);
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            QByteArray header;
            for (const QByteArray& line : source.readAll().split('\n'))
                if (line.startsWith("// ") && line.contains(" = ")) header += line + '\n';
            source.close();
            ASSERT_TRUE(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
            source.write(header + "// Compiled = 1\nnot Pascal at all\n");
            source.close();
            QDirIterator units(codelib::ChangeFileExt(script, QString()), {QStringLiteral("*.ksu")},
                               QDir::Files);
            while (units.hasNext())
                ASSERT_TRUE(QFile::remove(units.next()));
        }
        main->Action(TMain::cActScriptRefresh)->Execute();
        for (const QString& rel : headless) {
            SCOPED_TRACE(rel.toStdString());
            const QString script = catalog + rel;
            ASSERT_TRUE(main->ScriptList()->SelectScript(script));
            ASSERT_TRUE(main->ScriptList()->IsCompiledOnly(script));
            const QStringList compiled = runFromCatalogue(script);
            EXPECT_EQ(compiled, fromSource[rel]);
            EXPECT_EQ(compiled.filter(QStringLiteral("выполнен")).size(), 1)
                << compiled.join(u'\n').toStdString();
            const QStringList host = ksrunHost(script, tokens);
            EXPECT_EQ(host, hostFromSource[rel]);
            EXPECT_EQ(host.last(), QStringLiteral("exit=0")) << host.join(u'\n').toStdString();
        }
        TDlgCodeEditor::DecompileViewerHook() = {};
        main.reset();
    }
    win::setMessageBoxService(std::move(previousBoxes));
}

} // namespace
