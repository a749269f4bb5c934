// The compile-and-run service: unit lookup, the compile step and its log
// lines, whole runs from source and from compiled code, what a run switches
// and puts back, and the save question for files changed in the editor.
#include "codelib/settings.h"
#include "host/data.h"
#include "host/psscriptex.h"
#include "host/textscriptlog.h"
#include "hosttesting.h"
#include "platform/win/messageboxresponder.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using hosttest::ProgramFolder;

TEST(FindUnitFile, SearchesTheSixFoldersThenBelowThenKsf) {
    ProgramFolder program;
    host::TData data({}, program.path());
    const QString group = program.catalog() + QStringLiteral("Group/");
    const QString script = group + QStringLiteral("Script.kss");
    // Each step of the search, first to last; the unit is put in one place
    // at a time, from the last to the first, and must be found there once
    // every earlier place is empty.
    const QString places[] = {
        "modules/scripts/resources/Group/Options.ksu",
        "modules/scripts/resources/Group/Script/Options.ksu",
        "modules/scripts/common/Options.ksu",
        "modules/scripts/resources/Options.ksu",
        "modules/scripts/Options.ksu",
        "Options.ksu",
        "modules/scripts/resources/Group/deep/er/Options.ksu",
        "modules/scripts/resources/Group/Options.ksf",
        "modules/scripts/common/Options.ksf",
    };
    QStringList written;
    for (int i = int(std::size(places)) - 1; i >= 0; --i) {
        written << program.write(places[i], "unit Options; end.");
        QString found;
        ASSERT_TRUE(data.FindUnitFile(group, script, QStringLiteral("Options"), found)) << i;
        EXPECT_EQ(found, program.path() + places[i]) << i;
    }
    // A folder of the unit's name is no unit.
    ProgramFolder other;
    host::TData data2({}, other.path());
    other.write(QStringLiteral("modules/scripts/common/Options.ksu/x"), "");
    QString found;
    EXPECT_FALSE(data2.FindUnitFile({}, other.catalog() + QStringLiteral("Script.kss"),
                                    QStringLiteral("Options"), found));
}

TEST(FindUnitFile, ExtensionCaseAndEmptyFolder) {
    ProgramFolder program;
    host::TData data({}, program.path());
    const QString tools = program.write(QStringLiteral("modules/scripts/common/Tools.ksf"), "");
    const QString mixed = program.write(QStringLiteral("modules/scripts/MixedCase.ksu"), "");
    const QString script = program.catalog() + QStringLiteral("Post.kss");
    QString found;
    EXPECT_TRUE(data.FindUnitFile({}, script, QStringLiteral("Tools.ksf"), found));
    EXPECT_EQ(found, tools);
    // Given with an extension, no other extension is tried.
    EXPECT_FALSE(data.FindUnitFile({}, script, QStringLiteral("Tools.ksu"), found));
    // Capitals find the file of mixed case and answer its spelling on disk.
    EXPECT_TRUE(data.FindUnitFile({}, script, QStringLiteral("MIXEDCASE"), found));
    EXPECT_EQ(found, mixed);
    EXPECT_FALSE(data.FindUnitFile({}, script, QString(), found));
    // Below the given folder, letter case does not matter either.
    const QString deep =
        program.write(QStringLiteral("modules/scripts/resources/g/h/deep.KSU"), "");
    EXPECT_TRUE(data.FindUnitFile(program.catalog(), script, QStringLiteral("Deep"), found));
    EXPECT_EQ(found, deep);
}

struct Service : ::testing::Test {
    void SetUp() override {
        hosttest::ensureApp();
        data = std::make_unique<host::TData>(QStringList{}, program.path());
        data->MainLog = &log;
    }
    QString script(const QString& relative, const QByteArray& text) {
        return program.write(QStringLiteral("modules/scripts/resources/") + relative, text);
    }
    // The log's lines with the milliseconds of the compile line masked.
    QStringList lines() const {
        QStringList out = log.Lines();
        out.replaceInStrings(QRegularExpression(QStringLiteral(" \\d+ мсек\\.$")),
                             QStringLiteral(" N мсек."));
        return out;
    }
    ProgramFolder program;
    host::TextScriptLog log;
    std::unique_ptr<host::TData> data;
};

TEST_F(Service, CompileLogsMessagesAndTime) {
    const QString good = script(QStringLiteral("Good.kss"), "begin end.");
    host::TPSScriptEx h(*data);
    EXPECT_TRUE(data->CompileScript(h, good, &log));
    EXPECT_EQ(h.ScriptFileName(), good);
    EXPECT_EQ(lines(),
              QStringList{QStringLiteral("Info     Сценарий \"Good\" откомпилирован за N мсек.")});

    log.Clear();
    const QString bad = script(QStringLiteral("Bad.kss"), "begin\n  Nothing;\nend.");
    EXPECT_FALSE(data->CompileScript(h, bad, &log));
    EXPECT_EQ(lines(), QStringList{"Error    [Error] Bad.kss (2:3): Unknown identifier 'Nothing'"});
    EXPECT_FALSE(data->CompileScript(h, bad, nullptr));

    // An error inside a used unit names the unit's file.
    log.Clear();
    program.write(QStringLiteral("modules/scripts/common/Broken.ksu"),
                  "unit Broken;\nprocedure P; begin Missing; end;\nend.");
    const QString user = script(QStringLiteral("User.kss"), "uses Broken; begin end.");
    EXPECT_FALSE(data->CompileScript(h, user, &log));
    ASSERT_FALSE(log.Lines().isEmpty());
    EXPECT_EQ(log.Lines()[0], "Error    [Error] Broken.ksu (2:20): Unknown identifier 'Missing'");

    // A file that cannot be read fails the compile with an exception and the
    // run with an error line; a pipe or a device is never opened, a pipe
    // named as a unit is no unit.
    EXPECT_THROW(data->CompileScript(h, program.path() + "missing.kss", &log), rtl::Exception);
    const QString fifo = program.catalog() + "Pipe.kss";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& f : {program.path() + "missing.kss", fifo, QStringLiteral("/dev/zero")}) {
        log.Clear();
        EXPECT_FALSE(data->RunScript(f, log, false)) << f.toStdString();
        ASSERT_EQ(log.Lines().size(), 1) << f.toStdString();
        EXPECT_TRUE(log.Lines()[0].startsWith(QStringLiteral("Error    Не удаётся открыть файл")))
            << log.Lines()[0].toStdString();
    }
    ASSERT_EQ(
        mkfifo(QFile::encodeName(program.path() + "modules/scripts/common/Piped.ksu").constData(),
               0600),
        0);
    log.Clear();
    EXPECT_FALSE(data->CompileScript(
        h, script(QStringLiteral("UsesPipe.kss"), "uses Piped; begin end."), &log));
    ASSERT_FALSE(log.Lines().isEmpty());
    EXPECT_TRUE(log.Lines()[0].startsWith("Error    [Error] UsesPipe.kss"))
        << log.Lines()[0].toStdString();
}

TEST_F(Service, CompilerLinesNameTheUnitFileTheHostRead) {
    // Two scripts with a unit of the same name in their own folders: the
    // message names the file that was compiled, not the first one found
    // from the scripts folder.
    program.write(QStringLiteral("modules/scripts/resources/A/Options.ksu"), "unit Options;\nend.");
    const QString other = program.write(QStringLiteral("modules/scripts/resources/B/Options.ksu"),
                                        "unit Options;\nprocedure P; begin Missing; end;\nend.");
    const QString user = script(QStringLiteral("B/User.kss"), "uses Options; begin end.");
    host::TPSScriptEx h(*data);
    EXPECT_FALSE(data->CompileScript(h, user, &log));
    EXPECT_EQ(h.UnitFile(QStringLiteral("OPTIONS")), other);
    ASSERT_FALSE(log.Lines().isEmpty());
    EXPECT_EQ(log.Lines()[0], "Error    [Error] Options.ksu (2:20): Unknown identifier 'Missing'");
}

TEST_F(Service, RunLogsOutcomeAndRestoresSectionAndActions) {
    hosttest::FakeWizard main;
    data->Main = &main;
    bool handlerRan = false;
    main.actions[2]->SetOnExecute(rtl::TNotifyEvent([&](rtl::TObject*) { handlerRan = true; }));
    main.actions[2]->SetHint(QStringLiteral("go on"));
    codelib::SetSettingsSection(QStringLiteral("Kept"));
    const QString ok = script(QStringLiteral("Group/Post.kss"),
                              "begin AddLogMessage(mtInfo, ScriptFileName); end.");
    ASSERT_TRUE(data->RunScript(ok, log, true));
    EXPECT_EQ(
        lines(),
        (QStringList{QStringLiteral("Info     Сценарий \"Post\" откомпилирован за N мсек."),
                     "Info     " + ok, QStringLiteral("Info     Сценарий \"Post\" выполнен")}));
    EXPECT_EQ(main.calls, (QStringList{"HideScriptList", "SetLogVisible 0", "SetButtonsState 0000",
                                       "SetButtonsState 0000", "ShowScriptList"}));
    EXPECT_EQ(codelib::GetSettingsSection(), QStringLiteral("Kept"));
    EXPECT_EQ(main.actions[2]->Caption(), QStringLiteral("Next"));
    EXPECT_EQ(main.actions[2]->Hint(), QStringLiteral("go on"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(main.actions[i]->Enabled()) << i;
    main.actions[2]->OnExecute()(nullptr);
    EXPECT_TRUE(handlerRan) << "the handler is put back";

    // A run-time error: the engine's text is logged; buttons stay as they
    // were before the run; outside wizard mode the catalogue is not touched.
    log.Clear();
    main.calls.clear();
    main.actions[1]->SetEnabled(true);
    const QString fails =
        script(QStringLiteral("Fails.kss"), "var Z: Integer; begin Z := 0; Z := 10 div Z; end.");
    EXPECT_FALSE(data->RunScript(fails, log, false));
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines()[1].startsWith(
        QStringLiteral("Error    Во время выполнения сценария произошла ошибка: ")));
    EXPECT_TRUE(log.Lines()[1].contains(QStringLiteral("EDivByZero")))
        << log.Lines()[1].toStdString();
    EXPECT_TRUE(main.calls.isEmpty()) << main.calls.join(u',').toStdString();
    EXPECT_TRUE(main.actions[1]->Enabled());
    EXPECT_EQ(codelib::GetSettingsSection(), QStringLiteral("Kept"));

    // A failed compile still brings the catalogue back in wizard mode.
    log.Clear();
    const QString broken = script(QStringLiteral("Broken.kss"), "begin Nothing; end.");
    EXPECT_FALSE(data->RunScript(broken, log, true));
    EXPECT_EQ(main.calls, QStringList{"ShowScriptList"});
    EXPECT_EQ(log.Lines().size(), 1) << "compile errors only, no further message";
}

TEST_F(Service, ScriptActionChangesAreUndone) {
    hosttest::FakeWizard main;
    data->Main = &main;
    // The script cannot reach the actions yet; the state a run saves is put
    // back even when the run changed it through the window.
    main.actions[0]->SetCaption(QStringLiteral("Отмена"));
    const QString s = script(QStringLiteral("Wait.kss"), "begin PressButton(1); end.");
    ASSERT_TRUE(data->RunScript(s, log, true));
    EXPECT_EQ(main.actions[0]->Caption(), QStringLiteral("Отмена"));
}

TEST_F(Service, CompiledScriptsRunFromTheirCompiledCode) {
    // The compiled code of a script, made by a host of the same kind.
    QByteArray code;
    {
        host::TPSScriptEx h(*data);
        h.script() = {"begin AddLogMessage(mtInfo, 'compiled ' + ScriptFileName); end."};
        ASSERT_TRUE(h.compile());
        std::string bytes;
        ASSERT_TRUE(h.getCompiled(bytes));
        code = QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    const QByteArray header = "// Compiled = 1\n// the source is not shipped\n";
    const QString beside = script(QStringLiteral("A/Beside.kss"), header);
    program.write(QStringLiteral("modules/scripts/resources/A/Beside.ksc"), code);
    const QString inSub = script(QStringLiteral("B/Sub.kss"), header);
    program.write(QStringLiteral("modules/scripts/resources/B/Sub/Sub.ksc"), code);
    for (const QString& f : {beside, inSub}) {
        log.Clear();
        EXPECT_TRUE(data->RunScript(f, log, false)) << f.toStdString();
        EXPECT_EQ(log.Lines(), (QStringList{"Info     compiled " + f,
                                            "Info     Сценарий \"" +
                                                QString(f).section(u'/', -1).section(u'.', 0, 0) +
                                                "\" выполнен"}));
    }
    // Without its compiled file, or with a damaged one: False, and the log
    // says which and why.
    QByteArray damaged = code;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    program.write(QStringLiteral("modules/scripts/resources/C/Bad.ksc"), damaged);
    program.write(QStringLiteral("modules/scripts/resources/C/Empty.ksc"), "");
    log.Clear();
    EXPECT_FALSE(data->RunScript(script(QStringLiteral("C/Lost.kss"), header), log, false));
    EXPECT_EQ(log.Lines(),
              QStringList{"Error    Не найден откомпилированный файл сценария \"Lost\""});
    for (const char* name : {"Bad", "Empty"}) {
        log.Clear();
        EXPECT_FALSE(
            data->RunScript(script(QStringLiteral("C/%1.kss").arg(name), header), log, false))
            << name;
        ASSERT_EQ(log.Lines().size(), 1) << name;
        const QString prefix =
            QStringLiteral("Error    Откомпилированный файл сценария \"%1\" не загружен: ")
                .arg(name);
        EXPECT_TRUE(log.Lines()[0].startsWith(prefix)) << log.Lines()[0].toStdString();
        EXPECT_GT(log.Lines()[0].size(), prefix.size()) << "the engine's reason follows";
    }
    // A compiled file that is a pipe is refused, not waited on.
    const QString piped = script(QStringLiteral("D/Piped.kss"), header);
    ASSERT_EQ(mkfifo(QFile::encodeName(program.catalog() + "D/Piped.ksc").constData(), 0600), 0);
    log.Clear();
    EXPECT_FALSE(data->RunScript(piped, log, false));
    EXPECT_EQ(log.Lines(),
              QStringList{"Error    Не найден откомпилированный файл сценария \"Piped\""});
    // In wizard mode a missing compiled file changes nothing; one the engine
    // refuses still brings the catalogue back.
    hosttest::FakeWizard main;
    data->Main = &main;
    EXPECT_FALSE(data->RunScript(program.catalog() + "C/Lost.kss", log, true));
    EXPECT_TRUE(main.calls.isEmpty());
    EXPECT_FALSE(data->RunScript(program.catalog() + "C/Bad.kss", log, true));
    EXPECT_EQ(main.calls, QStringList{"ShowScriptList"});
    data->Main = nullptr;

    // The catalogue's word overrides the header when installed.
    data->IsShippedCompiled = [](const QString&) { return false; };
    log.Clear();
    EXPECT_TRUE(data->RunScript(beside, log, false)) << "the header is a comment to the compiler";
}

TEST_F(Service, ChangedFilesInTheEditorAreOfferedForSaving) {
    auto responder = std::make_unique<win::MessageBoxResponder>();
    win::MessageBoxResponder* boxes = responder.get();
    auto previous = win::setMessageBoxService(std::move(responder));
    hosttest::FakeEditor editor;
    data->Editor = &editor;
    const QString unit = program.write(QStringLiteral("modules/scripts/common/Opts.ksu"),
                                       "unit Opts; const Which = 'disk'; end.");
    const QString s =
        script(QStringLiteral("Uses.kss"), "uses Opts; begin AddLogMessage(mtInfo, Which); end.");
    editor.tabs[unit] = {QStringLiteral("unit Opts; const Which = 'saved'; end."), true};
    editor.tabs[s] = {QString(), true};

    // No: the question for the script, asked once, and for the unit; the
    // file on disk is compiled.
    boxes->queueAnswer(win::IDNO);
    boxes->queueAnswer(win::IDNO);
    ASSERT_TRUE(data->RunScript(s, log, false));
    ASSERT_EQ(boxes->requests().size(), 2u);
    EXPECT_EQ(boxes->requests()[0].text,
              QStringLiteral("Используемый в сценарии файл \"") + s +
                  QStringLiteral(" был изменён во встроенном редакторе кода. Сохранить его перед "
                                 "запуском сценария?\""));
    EXPECT_EQ(boxes->requests()[1].text,
              QStringLiteral("Используемый в сценарии файл \"") + unit +
                  QStringLiteral(" был изменён во встроенном редакторе кода. Сохранить его перед "
                                 "запуском сценария?\""));
    EXPECT_TRUE(log.Lines().contains("Info     disk"));
    EXPECT_TRUE(editor.saved.isEmpty());

    // Yes saves the unit's tab, and the saved text is what runs.
    editor.tabs[s].modified = false;
    log.Clear();
    boxes->queueAnswer(win::IDYES);
    ASSERT_TRUE(data->RunScript(s, log, false));
    EXPECT_EQ(editor.saved, QStringList{unit});
    EXPECT_TRUE(log.Lines().contains("Info     saved"));
    EXPECT_EQ(boxes->requests().size(), 3u) << "an unmodified tab is not asked about";
    win::setMessageBoxService(std::move(previous));
}

} // namespace
