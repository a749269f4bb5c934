// The script host: its plug-ins in place order, its own declarations and
// routines as a script sees them, the command-line lists, the wizard button
// a waiting script receives, and the unit resolver.
#include "host/data.h"
#include "host/pressedbutton.h"
#include "host/psscriptex.h"
#include "host/textscriptlog.h"
#include "hosttesting.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

using hosttest::ProgramFolder;

// Compiles and runs source with a host of data; the script reports through
// AddLogMessage into the returned log's lines.
struct ScriptRun {
    // Collects the lines the script writes through AddLogMessage; the test reads them once
    // runSource returns.
    host::TextScriptLog log;
    // compiled stays false when compilation fails and ran stays false when it fails or execution
    // fails, so a test can tell the two stages apart.
    bool compiled = false, ran = false;
    // Holds the first compiler error or the execution error, whichever stage failed; empty on
    // success.
    std::string error;
};

// Points data at this run's log before the host is built and gives each call its own host, so no
// run sees another's log or state.
void runSource(host::TData& data, const QString& fileName, const std::string& source,
               ScriptRun& r) {
    data.MainLog = &r.log;
    host::TPSScriptEx h(data);
    h.SetScriptFileName(fileName);
    h.script() = {source};
    // On a failed compile only compiler error 0 is kept and execute is never called.
    r.compiled = h.compile();
    if (!r.compiled) {
        r.error = h.compilerErrorToStr(0);
        return;
    }
    r.ran = h.execute();
    if (!r.ran) r.error = h.execErrorToString();
}

// Checks the compiler options the host sets and that its plug-ins come out in exactly the
// eighteen-name order below.
TEST(ScriptHost, OptionsAndPluginsInPlaceOrder) {
    ProgramFolder program;
    host::TData data({}, program.path());
    host::TPSScriptEx h(data);
    const auto& o = h.compilerOptions();
    EXPECT_TRUE(o.allowNoBegin && o.allowUnit && o.allowNoEnd && o.booleanShortCircuit);
    EXPECT_FALSE(h.usePreProcessor());
    std::vector<std::string> names;
    for (const auto& p : h.plugins().plugins())
        names.push_back(p->name());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "TPSImport_System", "TPSImport_Types", "TPSImport_Windows",
                         "TPSImport_SysUtils", "TPSImport_Classes", "TPSImport_Graphics",
                         "TPSImport_ImgList", "TPSImport_ActnList", "TPSImport_Menus",
                         "TPSImport_Clipbrd", "TPSImport_Controls", "TPSImport_Forms",
                         "TPSImport_StdCtrls", "TPSImport_ExtCtrls", "TPSImport_ComCtrls",
                         "TPSImport_IniFiles", "TPSDllEx", "TPSImport_ComObj"}));
}

TEST(ScriptHost, RoutinesConstantAndTypeAsScriptsSeeThem) {
    ProgramFolder program;
    host::TData data({}, program.path());
    ScriptRun r;
    const QString file = program.catalog() + QStringLiteral("Group/Post.kss");
    // The expected log holds the line written after HaltScript, so in this host a call to
    // HaltScript does not stop the rest of the script from running.
    runSource(data, file,
              "begin"
              " AddLogMessage(mtInfo, AppName + ' ' + Version);"
              " AddLogMessage(mtWarning, IntToStr(MaxInt) + ' ' + IntToStr(Ord(mtWarning)));"
              " AddLogMessage(mtError, ScriptFileName);"
              " AddLogMessage(mtNone, AppPath + '|' + ScriptsPath + '|' + CommonPath);"
              " AddLogMessage(mtNone, TemplatesPath + '|' + UploadPath);"
              " HaltScript;"
              " AddLogMessage(mtInfo, 'after halt ' + ExeName);"
              " if (WebSite <> '') and (Forum <> '') and (Company <> '') then"
              "   AddLogMessage(mtInfo, 'texts');"
              "end.",
              r);
    ASSERT_TRUE(r.ran) << r.error;
    const QString app = program.path();
    // Every line starts with a nine-character type field (the type's text padded with spaces, all
    // blanks for mtNone); MaxInt gives 2147483647 and Ord(mtWarning) gives 3. The folder paths end
    // in '/' and the script folders lie under the program path.
    EXPECT_EQ(r.log.Lines(),
              (QStringList{"Info     Kestrune v0.8.2", "Waring   2147483647 3", "Error    " + file,
                           "         " + app + "|" + app + "modules/scripts/|" + app +
                               "modules/scripts/common/",
                           "         " + app + "modules/templates/|" + app + "modules/upload/",
                           "Info     after halt host_tests", "Info     texts"}));
}

TEST(ScriptHost, CommandLineListsAreTheProgramsOwn) {
    ProgramFolder program;
    // The two command-line entries reach the script as two lists: the Files value is split at '|'
    // into CmdFiles, and the Mode entry lands in CmdExtra.
    host::TData data({"Files=a.jpg|b.jpg", "Mode=2"}, program.path());
    ScriptRun r;
    runSource(data, QStringLiteral("/x/Post.kss"),
              "begin"
              " AddLogMessage(mtInfo, IntToStr(CmdFiles.Count) + CmdFiles[1] + CmdExtra.Text);"
              " CmdExtra.Add('more');"
              " CmdFiles.Free;"
              "end.",
              r);
    // Compilation succeeds and execution fails only at CmdFiles.Free, so the log line and
    // CmdExtra.Add before it have already taken effect.
    ASSERT_TRUE(r.compiled) << r.error;
    EXPECT_FALSE(r.ran);
    EXPECT_NE(r.error.find("Cannot free an object the program owns"), std::string::npos) << r.error;
    ASSERT_EQ(r.log.Lines().size(), 1);
    // Traced: CmdFiles.Count is 2, CmdFiles[1] is b.jpg and CmdExtra.Text is the single line
    // Mode=2 with its line break, which gives 2b.jpgMode=2 plus CR LF.
    EXPECT_EQ(r.log.Lines()[0], "Info     2b.jpgMode=2\r\n");
    // CmdExtra now holds Mode=2 and more; CmdFiles keeps both files because the Free was refused.
    EXPECT_EQ(data.Cmd().CmdExtra->Count(), 2) << "a script may change the lists";
    EXPECT_EQ(data.Cmd().CmdFiles->Count(), 2);
}

TEST(ScriptHost, GetPressedButtonWaitsForANewButton) {
    hosttest::ensureApp();
    ProgramFolder program;
    host::TData data({}, program.path());
    hosttest::FakeWizard main;
    data.Main = &main;
    // The script's own PressButton before waiting is lost; the code pressed
    // while it waits arrives, and a second wait needs a second press.
    int timers = 0;
    // The timer fires every 5 ms while the script is waiting in GetPressedButton; it presses 2 on
    // its first press and 1 on every later one.
    QTimer presser;
    presser.setInterval(5);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        // The timer presses nothing while a button is still pending, so each wait receives exactly
        // one new press, giving A = 2 and B = 1.
        if (host::PressedButton() != -1) return;
        host::PressButton(++timers == 1 ? 2 : 1);
    });
    presser.start();
    ScriptRun r;
    runSource(data, QStringLiteral("/x/Wait.kss"),
              "var A, B: Integer;"
              "begin PressButton(3); A := GetPressedButton; B := GetPressedButton;"
              " AddLogMessage(mtInfo, IntToStr(A) + IntToStr(B)); end.",
              r);
    presser.stop();
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.log.Lines(), QStringList{"Info     21"});

    // With the main window closed (or absent) the answer is Cancel at once.
    main.open = false;
    ScriptRun closed;
    runSource(data, QStringLiteral("/x/Wait.kss"),
              "begin AddLogMessage(mtInfo, IntToStr(GetPressedButton)); end.", closed);
    EXPECT_EQ(closed.log.Lines(), QStringList{"Info     0"});
    // With no main window, the script's own PressButton(7) does not change the answer, which is
    // still 0.
    data.Main = nullptr;
    ScriptRun none;
    runSource(data, QStringLiteral("/x/Wait.kss"),
              "begin PressButton(7); AddLogMessage(mtInfo, IntToStr(GetPressedButton)); end.",
              none);
    EXPECT_EQ(none.log.Lines(), QStringList{"Info     0"});
}

TEST(ScriptHost, UnitsAreResolvedBesideTheScript) {
    ProgramFolder program;
    host::TData data({}, program.path());
    const QString script = program.catalog() + QStringLiteral("Group/Post.kss");
    // A unit in UTF-16 with a byte-order mark and one in cp1251 both reach
    // the compiler as 8-bit text.
    QByteArray utf16("\xFF\xFE", 2);
    // The unit's UTF-16 code units are appended right after the FF FE mark, two bytes each.
    const QString unitText = QStringLiteral(
        "unit Tools;\nfunction Twice(N: Integer): Integer;\nbegin Result := N * 2; end;\nend.");
    utf16.append(reinterpret_cast<const char*>(unitText.utf16()), unitText.size() * 2);
    // Tools lies in the script's group folder under resources and Names in the common folder; one
    // uses clause must find both.
    program.write(QStringLiteral("modules/scripts/resources/Group/Tools.ksu"), utf16);
    program.write(QStringLiteral("modules/scripts/common/Names.ksu"),
                  "unit Names; function Hello: string; begin Result := '\xcf\xf0\xe8\xe2\xe5\xf2'; "
                  "end; end.");
    ScriptRun r;
    runSource(data, script,
              "uses Tools, Names; begin AddLogMessage(mtInfo, IntToStr(Twice(21)) + Hello); end.",
              r);
    ASSERT_TRUE(r.ran) << r.error;
    // 42 is Twice(21); the rest comes from Names.Hello.
    EXPECT_EQ(r.log.Lines(), QStringList{QStringLiteral("Info     42Привет")});

    ScriptRun missing;
    // An unresolved unit makes compilation fail, and the first compiler error names that unit.
    runSource(data, script, "uses Nowhere; begin end.", missing);
    EXPECT_FALSE(missing.compiled);
    EXPECT_NE(missing.error.find("Nowhere"), std::string::npos) << missing.error;
}

TEST(ScriptHost, CompletionTakesUnsavedEditorTextARunDoesNot) {
    ProgramFolder program;
    host::TData data({}, program.path());
    const QString unit = program.write(QStringLiteral("modules/scripts/common/Opts.ksu"),
                                       "unit Opts; const Which = 'disk'; end.");
    hosttest::FakeEditor editor;
    // The editor tab holds unsaved text for the same unit file whose disk copy says 'disk', so the
    // output shows which source the resolver read.
    editor.tabs[unit] = {QStringLiteral("unit Opts; const Which = 'editor'; end."), false};
    data.Editor = &editor;
    // The same script is compiled and run twice with a new host and log each time; only
    // CompletionMode differs between the two runs.
    for (bool completion : {false, true}) {
        host::TextScriptLog log;
        data.MainLog = &log;
        host::TPSScriptEx h(data);
        h.CompletionMode = completion;
        h.SetScriptFileName(program.catalog() + QStringLiteral("Post.kss"));
        h.script() = {"uses Opts; begin AddLogMessage(mtInfo, Which); end."};
        ASSERT_TRUE(h.compile()) << h.compilerErrorToStr(0);
        ASSERT_TRUE(h.execute());
        EXPECT_EQ(log.Lines(), QStringList{completion ? "Info     editor" : "Info     disk"});
    }
}

} // namespace
