// The data module's services around runs: the 16-pixel image list, the
// application's exception event, OpenInEditor through the editor registry,
// and a run inside a run.
#include "codelib/settings.h"
#include "host/appexception.h"
#include "host/data.h"
#include "host/textscriptlog.h"
#include "hosttesting.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/vclsetup.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using hosttest::ProgramFolder;

// With no Resources.dll in the program folder the image list is simply empty, and construction
// still succeeds. Once the resource library is copied in under that name, the list holds 8 images
// of 16 by 16 pixels.
TEST(DataModule, ImagesAreTheMainStripInSixteenPixelFrames) {
    hosttest::ensureApp();
    ProgramFolder without;
    EXPECT_EQ(host::TData({}, without.path()).Images().Count(), 0);
    ProgramFolder with;
    // The source is whatever path the build puts in the KS_RESOURCES_DLL macro. The copy must be
    // named Resources.dll in the folder handed to TData, because that is where the image list
    // comes from.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KS_RESOURCES_DLL), with.path() + "Resources.dll"));
    host::TData data({}, with.path());
    EXPECT_EQ(data.Images().Count(), 8);
    EXPECT_EQ(data.Images().Width(), 16);
    EXPECT_EQ(data.Images().Height(), 16);
}

TEST(DataModule, ApplicationExceptionsGoToTheHandlerWhileItLives) {
    hosttest::ensureApp();
    vcl::initialize();
    QStringList seen;
    // The previous handler is kept and put back at the end, so later tests see the process-wide
    // handler as it was before.
    const host::AppExceptionHandler before = host::SetAppExceptionHandler(
        [&](rtl::TObject*, const rtl::Exception& e) { seen << e.message(); });
    ProgramFolder program;
    {
        // The handler is installed before TData is built. Exceptions reach it only while this data
        // module exists, which is why the check sits inside this scope.
        host::TData data({}, program.path());
        // The exception travels as an exception_ptr with a null sender. The routing hands only its
        // message on, so "broken" is the single entry in seen.
        vcl::Application->HandleException(
            nullptr, std::make_exception_ptr(rtl::Exception(QStringLiteral("broken"))));
        EXPECT_EQ(seen, QStringList{"broken"});
    }
    // Destroying TData leaves Application's OnException empty rather than pointing at a dead
    // module.
    EXPECT_FALSE(bool(vcl::Application->OnException())) << "the data module's routing is gone";
    host::SetAppExceptionHandler(before);
}

// Each test gets a fresh TData with a fake main window and a counting editor factory. editor
// points at the most recently built editor and stays null until the first OpenInEditor call builds
// one.
struct Editing : ::testing::Test {
    void SetUp() override {
        hosttest::ensureApp();
        data = std::make_unique<host::TData>(QStringList{}, program.path());
        data->Main = &main;
        // TData owns the editor through the returned unique_ptr. The fixture keeps only a raw
        // pointer, which is valid while data lives.
        data->EditorFactory = [this] {
            ++made;
            auto e = std::make_unique<hosttest::FakeEditor>();
            editor = e.get();
            return e;
        };
    }
    ProgramFolder program;
    hosttest::FakeWizard main;
    std::unique_ptr<host::TData> data;
    hosttest::FakeEditor* editor = nullptr;
    int made = 0;
};

// The cases run in order against one editor and depend on one another. The second case opens the
// tab, and every later case finds that tab already there. The upper-cased path keeps the folder
// prefix as written, so only the file part differs in letter case, and it still activates the
// existing tab. A row of 0, a missing edit control, or a file that cannot be read each stop before
// the caret step.
TEST_F(Editing, OpenInEditorShowsActivatesOrOpensAndPlacesTheCaret) {
    const QString unit = program.write("modules/scripts/common/Options.ksu", "unit Options; end.");
    const QString owner = program.write("modules/scripts/resources/Post.kss", "begin end.");
    struct Case {
        const char* name;
        QString file;
        int row, column;
        bool open, editControl;
        QStringList calls;
    };
    const Case cases[] = {
        {"empty name only shows", {}, 3, 4, true, true, {"Show"}},
        {"a new tab, owned, caret",
         unit,
         2,
         20,
         true,
         true,
         {"Show", "Open Options.ksu", "Owner Post.kss", "Caret 2:20 focus"}},
        {"the tab again, other letter case",
         unit.toUpper().replace(program.path().toUpper(), program.path()),
         5,
         1,
         true,
         true,
         {"Show", "Activate Options.ksu", "Caret 5:1 focus"}},
        {"row 0 keeps the caret", unit, 0, 7, true, true, {"Show", "Activate Options.ksu"}},
        {"no edit control, no caret", unit, 1, 1, true, false, {"Show", "Activate Options.ksu"}},
        {"main window closed: no focus",
         unit,
         1,
         2,
         false,
         true,
         {"Show", "Activate Options.ksu", "Caret 1:2 nofocus"}},
        {"an unreadable file: no tab", program.path() + "missing.ksu", 1, 1, true, true, {"Show"}},
    };
    for (const Case& c : cases) {
        main.open = c.open;
        // Before the first call no editor exists, so clearing calls and setting editControl take
        // effect only from the second case on. The first case therefore runs with FakeEditor's
        // default.
        if (editor) {
            editor->calls.clear();
            editor->editControl = c.editControl;
        }
        data->OpenInEditor(c.file, owner, c.row, c.column);
        // Checked after the call because even the empty-name case makes the factory build the
        // editor.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->calls, c.calls)
            << c.name << ": " << editor->calls.join(u',').toStdString();
    }
    EXPECT_EQ(made, 1) << "one editor, made on first use";
    // The owner is recorded under the path as first given, not the upper-cased one.
    EXPECT_EQ(editor->owners[unit], owner);
    EXPECT_EQ(editor->TabCount(), 1);
}

// No EditorFactory is set here, so OpenInEditor has nothing to build and Editor stays null.
TEST(DataModuleEditing, WithoutAnEditorNothingIsShown) {
    hosttest::ensureApp();
    ProgramFolder program;
    host::TData data({}, program.path());
    data.OpenInEditor(program.write("a.ksu", "unit a; end."), {}, 1, 1); // must not crash
    EXPECT_EQ(data.Editor, nullptr);
}

// A log that starts the actions of the test when a script writes a line:
// the way a script's own call (ExecuteScript) starts a run inside its run.
class HookedLog final : public host::ScriptLog {
public:
    void AddMessage(host::TMessageType kind, const QString& text) override {
        // The line is recorded before its hook runs. Anything the hook logs, such as a nested
        // run's lines, therefore lands after the line that triggered it.
        lines.AddMessage(kind, text);
        // Hooks fire only on an exact match of the whole message text.
        if (auto it = hooks.find(text); it != hooks.end()) it->second();
    }
    void AddCompilerMessages(const host::TPSScriptEx& h) override { lines.AddCompilerMessages(h); }
    // Replaces the digits before the trailing unit word in compile-time lines with N. For example,
    // a line ending " 37 мсек." becomes " N мсек.", so timing never affects the comparison.
    QStringList masked() const {
        QStringList out = lines.Lines();
        out.replaceInStrings(QRegularExpression(QStringLiteral(" \\d+ мсек\\.$")),
                             QStringLiteral(" N мсек."));
        return out;
    }
    host::TextScriptLog lines;
    std::map<QString, std::function<void()>> hooks;
};

// The outer run is started with true. Every inner run is started from a log hook with false, while
// the outer script is still executing.
TEST(NestedRun, PutsBackTheCallersSectionAndActionsAndLeavesCatalogueAndLogAlone) {
    hosttest::ensureApp();
    ProgramFolder program;
    host::TData data({}, program.path());
    hosttest::FakeWizard main;
    HookedLog log;
    data.Main = &main;
    data.MainLog = &log;
    auto script = [&](const char* name, const QByteArray& text) {
        return program.write(QStringLiteral("modules/scripts/resources/G/") + name, text);
    };
    const QString outer =
        script("Outer.kss", "begin\n"
                            "  AddLogMessage(mtInfo, 'set up');\n"
                            "  AddLogMessage(mtInfo, 'run inner');\n"
                            "  AddLogMessage(mtInfo, 'after ' + ScriptFileName);\n"
                            "  AddLogMessage(mtInfo, 'run failing');\n"
                            "  AddLogMessage(mtInfo, 'after failing');\n"
                            "end.");
    const QString inner = script("Inner.kss", "begin AddLogMessage(mtInfo, 'inner changes'); end.");
    const QString failing = script("Failing.kss", "var Z: Integer;\n"
                                                  "begin AddLogMessage(mtInfo, 'inner changes');\n"
                                                  "Z := 0; Z := 1 div Z; end.");
    QString outerSection;
    QStringList seen;
    // Reports whether the current settings section equals the one recorded in the outer run. It
    // then appends each action's caption with "+" when enabled or "-" when not, in the order of
    // main.actions.
    auto state = [&] {
        QString s = codelib::GetSettingsSection() == outerSection ? "section kept" : "section lost";
        for (vcl::TAction* a : main.actions)
            s += QStringLiteral(" %1%2").arg(a->Caption()).arg(a->Enabled() ? "+" : "-");
        return s;
    };
    log.hooks[QStringLiteral("set up")] = [&] {
        // The calling script's own wizard: captions of its own, Next enabled.
        outerSection = codelib::GetSettingsSection();
        main.actions[2]->SetCaption(QStringLiteral("Далее"));
        main.actions[2]->SetEnabled(true);
    };
    log.hooks[QStringLiteral("inner changes")] = [&] {
        seen << (codelib::GetSettingsSection() == outerSection ? "inner in outer's section"
                                                               : "inner in its own section");
        main.actions[2]->SetCaption(QStringLiteral("Inner"));
        main.actions[2]->SetEnabled(true);
        main.actions[0]->SetEnabled(true);
    };
    log.hooks[QStringLiteral("run inner")] = [&] { data.RunScript(inner, log, false); };
    // The key carries the outer script's full path, because the script logs "after " followed by
    // ScriptFileName.
    log.hooks[QStringLiteral("after ") + outer] = [&] { seen << state(); };
    log.hooks[QStringLiteral("run failing")] = [&] {
        // Back is enabled just before the failing run. That way, "Back+" afterwards shows the
        // caller's button states came back rather than being reset.
        main.actions[1]->SetEnabled(true);
        seen << state();
        data.RunScript(failing, log, false);
    };
    log.hooks[QStringLiteral("after failing")] = [&] { seen << state(); };

    // The section set before the run is what must be in force again once the outer run ends.
    codelib::SetSettingsSection(QStringLiteral("Kept"));
    ASSERT_TRUE(data.RunScript(outer, log, true));
    QStringList expected{
        QStringLiteral("Info     Сценарий \"Outer\" откомпилирован за N мсек."),
        "Info     set up",
        "Info     run inner",
        QStringLiteral("Info     Сценарий \"Inner\" откомпилирован за N мсек."),
        "Info     inner changes",
        QStringLiteral("Info     Сценарий \"Inner\" выполнен"),
        "Info     after " + outer,
        "Info     run failing",
        QStringLiteral("Info     Сценарий \"Failing\" откомпилирован за N мсек."),
        "Info     inner changes",
        "Info     after failing",
        QStringLiteral("Info     Сценарий \"Outer\" выполнен"),
    };
    QStringList got = log.masked();
    // Exactly one line beyond the expected list: the failing run's error line. Its message text is
    // not fixed, so only its prefix is checked.
    ASSERT_EQ(got.size(), expected.size() + 1) << got.join(u'\n').toStdString();
    // The failing run's error line, between its change and the caller's line.
    EXPECT_TRUE(got[10].startsWith(
        QStringLiteral("Error    Во время выполнения сценария произошла ошибка: ")))
        << got[10].toStdString();
    // Index 10 follows the failing script's "inner changes" at index 9 and precedes "after
    // failing". Unlike a successful run, the failing run logs no completion line.
    got.removeAt(10);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(seen, (QStringList{
                        "inner in its own section",
                        // After a successful inner run: every button disabled,
                        // the caller's captions back.
                        "section kept Cancel- Back- Далее- Finish-",
                        "section kept Cancel- Back+ Далее- Finish-",
                        "inner in its own section",
                        // After a failed one: the buttons as they were.
                        "section kept Cancel- Back+ Далее- Finish-",
                    }));
    // The inner runs touched neither the catalogue page nor the log.
    EXPECT_EQ(main.calls,
              (QStringList{"HideScriptList", "SetLogVisible 0", "SetButtonsState 0000",
                           "SetButtonsState 0000", "SetButtonsState 0000", "ShowScriptList"}));
    // Even after both nested runs, the whole outer run leaves the section as "Kept".
    EXPECT_EQ(codelib::GetSettingsSection(), QStringLiteral("Kept"));
}

} // namespace
