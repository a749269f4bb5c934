// The script editor's whole road with a script of the bundled catalogue:
// the main window opens it in the editor, the editor compiles it, shows its
// compiled code as text and saves the compiled form, and the catalogue then
// runs that compiled form for a script whose header says "Compiled = 1"
// (its source no longer compiles and its unit is gone, so only the saved
// code can do the work).

#include "hosttesting.h"

#include "codelib/settings.h"
#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/mainform.h"
#include "host/scriptlist.h"
#include "host/scriptlogcontrol.h"
#include "platform/editor/synedit.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/action.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using host::TDlgCodeEditor;
using host::TMain;

class EditorRoad : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        previousBoxes = win::setMessageBoxService(std::make_unique<win::MessageBoxResponder>());
        auto clipboard = std::make_unique<win::ClipboardDouble>();
        clip = clipboard.get();
        win::ClipboardService::install(std::move(clipboard));
        // The bundled group of examples, as the program ships it.
        const QString from = QStringLiteral(KS_BUNDLED_CATALOGUE) + QStringLiteral("/Examples");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString to = folder.catalog() + QStringLiteral("Examples") + f.mid(from.size());
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(f, to)) << f.toStdString();
        }
        data = std::make_unique<host::TData>(
            QStringList{QStringLiteral("Files=/media/Фильм.mkv|C:\\Music\\01.flac")},
            folder.path());
        host::InstallCodeEditor(*data);
        host::TMainServices services;
        services.CloseEditorTabs = &host::CloseCodeEditorTabs;
        main = std::make_unique<TMain>(*data, std::move(services), nullptr);
        main->Show();
    }
    void TearDown() override {
        TDlgCodeEditor::DecompileViewerHook() = {};
        main.reset();
        data.reset();
        win::setMessageBoxService(std::move(previousBoxes));
    }
    QStringList mainLog() const {
        QStringList out;
        host::TScriptLog& log = *main->ScriptLog();
        for (vtree::PVirtualNode n = log.GetFirstChild({}); n; n = log.GetNextSibling(n))
            out << log.Line(n)->Text;
        return out;
    }
    QString clipboardText() const {
        const QByteArray bytes = clip->store[13]; // CF_UNICODETEXT
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                          bytes.size() / 2);
        while (text.endsWith(QChar(0)))
            text.chop(1);
        return text;
    }
    static void run(TDlgCodeEditor& ed, const char* action) {
        ed.UpdateActions();
        vcl::TAction* a = ed.Action(QString::fromLatin1(action));
        ASSERT_TRUE(a->Enabled()) << action;
        a->Execute();
    }

    hosttest::ProgramFolder folder;
    std::unique_ptr<host::TData> data;
    std::unique_ptr<TMain> main;
    win::ClipboardDouble* clip = nullptr;
    std::unique_ptr<win::MessageBoxService> previousBoxes;
};

TEST_F(EditorRoad, ABundledScriptGoesFromTheEditorToACompiledRunInTheCatalogue) {
    const QString script = folder.catalog() + QStringLiteral("Examples/PostText.kss");
    const QString unit = folder.catalog() + QStringLiteral("Examples/PostText/PostFormat.ksu");
    ASSERT_TRUE(QFileInfo(unit).isFile());

    // The main window opens the selected script in the editor.
    ASSERT_TRUE(main->ScriptList()->SelectScript(script));
    vcl::TAction* edit = main->Action(TMain::cActScriptEdit);
    edit->Update();
    ASSERT_TRUE(edit->Enabled());
    edit->Execute();
    TDlgCodeEditor* ed = host::CodeEditor;
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->Visible());
    ASSERT_NE(ed->TabItem(-1), nullptr);
    EXPECT_EQ(ed->TabItem(-1)->FileName, script);
    EXPECT_EQ(ed->TabItem(-1)->ScriptFileName, script);
    EXPECT_TRUE(ed->TabEditor(-1)->Text().contains(QStringLiteral("uses PostFormat;")));

    // It compiles there, into the editor's own log.
    run(*ed, "ActRunCompile");
    const QStringList compiled = ed->Log()->CollectLines(false);
    ASSERT_FALSE(compiled.isEmpty());
    EXPECT_TRUE(compiled.filter(QStringLiteral("Error")).isEmpty())
        << compiled.join(u'\n').toStdString();

    // Its compiled code as text, the unit's routines included.
    QString caption, listing;
    TDlgCodeEditor::DecompileViewerHook() = [&](const QString& c, const QString& t) {
        caption = c;
        listing = t;
    };
    run(*ed, "ActRunDecompile");
    EXPECT_EQ(caption, QStringLiteral("Декомпиляция проекта \"PostText.kss\""));
    EXPECT_TRUE(listing.contains(QStringLiteral("BuildPost"), Qt::CaseInsensitive))
        << listing.left(2000).toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("FileTitle"), Qt::CaseInsensitive));

    // The compiled form goes into the folder of the script's name.
    run(*ed, "ActSaveCompiled");
    const QString ksc = folder.catalog() + QStringLiteral("Examples/PostText/PostText.ksc");
    ASSERT_TRUE(QFileInfo(ksc).isFile())
        << ed->Log()->CollectLines(false).join(u'\n').toStdString();
    EXPECT_TRUE(ed->Log()->CollectLines(false).last().contains(
        QStringLiteral("Скомпилированный сценарий успешно сохранён в файл \"") + ksc + u'"'));

    // The script is shipped compiled: its header says so, the source that is
    // left does not compile, the unit is gone.
    QFile source(script);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray header;
    for (const QByteArray& line : source.readAll().split('\n'))
        if (line.startsWith("// ") && line.contains(" = ")) header += line + '\n';
    source.close();
    ASSERT_TRUE(header.contains("// ID = kestrune.example.posttext"));
    folder.write(QStringLiteral("modules/scripts/resources/Examples/PostText.kss"),
                 header + "// Compiled = 1\nnot Pascal at all\n");
    ASSERT_TRUE(QFile::remove(unit));
    main->Action(TMain::cActScriptRefresh)->Execute();
    ASSERT_TRUE(main->ScriptList()->SelectScript(script));
    ASSERT_TRUE(main->ScriptList()->IsCompiledOnly(script));

    main->RunSelectedScript();
    const QStringList log = mainLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Сценарий \"PostText\" выполнен")))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(clipboardText(), QStringLiteral("[b]Моя раздача[/b]\r\n[list]\r\n"
                                              "[*]Фильм.mkv\r\n[*]01.flac\r\n[/list]"));
}

// A compiler line of the main window's log leads to the source: a double
// click on it opens the script in the editor at the error's row and column.
TEST_F(EditorRoad, ADoubleClickOnACompilerLineOfTheMainLogOpensTheEditorThere) {
    const QString script = folder.catalog() + QStringLiteral("Examples/Broken.kss");
    folder.write(
        QStringLiteral("modules/scripts/resources/Examples/Broken.kss"),
        "// ID = kestrune.test.broken\n// Visible = 1\nbegin\n  AddLogMessage(mtInfo, 'a');\n"
        "  Undeclared := 1;\nend.\n");
    main->Action(TMain::cActScriptRefresh)->Execute();
    ASSERT_TRUE(main->ScriptList()->SelectScript(script));
    main->RunSelectedScript();

    host::TScriptLog& log = *main->ScriptLog();
    ASSERT_TRUE(log.Visible()); // an error shows the log
    vtree::PVirtualNode line{};
    for (vtree::PVirtualNode n = log.GetFirstChild({}); n; n = log.GetNextSibling(n))
        if (!log.Line(n)->IsUserMessage && log.Line(n)->Row == 5) line = n;
    ASSERT_TRUE(line) << mainLog().join(u'\n').toStdString();
    const int col = log.Line(line)->Col;
    EXPECT_GT(col, 0);
    ASSERT_EQ(host::CodeEditor, nullptr);

    const vcl::TRect r = log.GetDisplayRect(line, -1, false);
    QTest::mouseDClick(log.widget(), Qt::LeftButton, {},
                       QPoint(r.Left + 60, (r.Top + r.Bottom) / 2));
    TDlgCodeEditor* ed = host::CodeEditor;
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->Visible());
    ASSERT_NE(ed->TabItem(-1), nullptr);
    EXPECT_EQ(ed->TabItem(-1)->FileName, script);
    EXPECT_EQ(ed->TabItem(-1)->ScriptFileName, script);
    EXPECT_EQ(ed->TabEditor(-1)->CaretY(), 5);
    EXPECT_EQ(ed->TabEditor(-1)->CaretX(), col);
}

} // namespace
