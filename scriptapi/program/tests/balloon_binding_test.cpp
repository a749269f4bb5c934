// Plug-ins 45 and 46: their counts, the shared balloon across runs (one
// object, settings that stay, a finished run's handlers taken off it), the
// names and accesses scripts must not have, and the clipboard monitor's
// switch.

#include "scriptrunner.h"

#include "codelib/balloonhint.h"
#include "host/appservices.h"

#include "platform/rtl/tests/qstring_printer.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/clipboardwatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each count line must appear in the lister's output exactly as written, column spacing included;
// on a miss the whole output is printed after the line that was looked for.
TEST(BalloonPlugins, ListerPrintsTheirCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    for (const char* line : {"TPSImport_BalloonHint        1 / 5 / 19 / 1 / 8 / 1  kept 24",
                             "TPSImport_ClipboardMonitor   1 / 0 / 2 / 0 / 0 / 0  kept 2"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // These two comparisons require MainForm to be listed before BalloonHint, and BalloonHint
    // before ClipboardMonitor. A MainForm line that is missing gives npos, which is larger than
    // any position, so this check fails.
    EXPECT_LT(out.find("TPSImport_MainForm"), out.find("TPSImport_BalloonHint"));
    EXPECT_LT(out.find("TPSImport_BalloonHint"), out.find("TPSImport_ClipboardMonitor"));
}

// All three stages are checked together, and the result is returned even when one fails, so the
// caller's output comparison still runs and shows what was printed.
scripttest::RunResult run(const std::string& source) {
    scripttest::RunResult r = scripttest::runScript(source);
    EXPECT_TRUE(r.compiled && r.loaded && r.ran) << r.error << "\n" << source;
    return r;
}

// SetUp builds the application's plug-ins. TearDown deletes whatever host::SharedBalloon returns,
// so a header or handler set in one test does not reach the next.
struct SharedBalloon : testing::Test {
    void SetUp() override { scripttest::testPlugins(); } // the application
    void TearDown() override { delete host::SharedBalloon(); }
};

// The first run reads the defaults, writes a new header and tries Free; the second run must read
// back the header the first one wrote.
TEST_F(SharedBalloon, IsOneObjectWhoseSettingsOutliveTheRun) {
    scripttest::RunResult r = run(R"(
begin
  if Balloon = Balloon then Writeln('same');
  Writeln(Balloon.DefaultHeader);
  if Balloon.Options = [boShowCloseBtn, boCustomAnimation, boPlaySound] then Writeln('options');
  if Balloon.CustomAnimationStyle = basBlend then Writeln('blend');
  Balloon.DefaultHeader := 'Раздача готова';
  try
    Balloon.Free;
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
)");
    // The last line shows that Free raised an exception the script caught, rather than freeing the
    // shared balloon.
    EXPECT_EQ(r.output, (QStringList{"same", "Kestrune", "options", "blend",
                                     "Exception: Cannot free an object the program owns"}));
    r = run("begin Writeln(Balloon.DefaultHeader); end.");
    EXPECT_EQ(r.output, QStringList{QStringLiteral("Раздача готова")});
}

// "clicked" comes from calling OnBalloonClick directly, and "closed" comes from CancelHint. The
// second ActivateHintRect prints nothing and leaves the balloon shown after the run, which the
// asserts below rely on.
TEST_F(SharedBalloon, AFinishedRunsHandlersAreTakenOff) {
    scripttest::RunResult r = run(R"(
procedure Closed(Sender: TObject); begin Writeln('closed'); end;
procedure Clicked(Sender: TObject); begin Writeln('clicked'); end;
begin
  Balloon.OnClose := @Closed;
  Balloon.OnBalloonClick := @Clicked;
  Balloon.ActivateHintRect(Rect(100, 100, 200, 150), '', 'Готово', 0, bikInformation, -1);
  Balloon.OnBalloonClick(Balloon);
  Balloon.CancelHint;
  Balloon.ActivateHintRect(Rect(100, 100, 200, 150), '', 'Готово', 0, bikInformation, -1);
end.
)");
    EXPECT_EQ(r.output, (QStringList{"clicked", "closed"}));
    codelib::TBalloonHint& b = host::Balloon();
    ASSERT_TRUE(b.Active());
    EXPECT_FALSE(b.OnClose) << "the run's OnClose went with it";
    ASSERT_TRUE(b.OnBalloonClick == host::BalloonClickHandler()) << "the program's click is back";
    // Calling the program's own click handler hides the balloon, so Active reads false afterwards.
    b.OnBalloonClick(&b); // a click on the balloon
    EXPECT_FALSE(b.Active());

    // A later run reads the program's handler, not the finished run's.
    r = run(R"(
begin
  if Balloon.OnClose = nil then Writeln('no OnClose');
  if Balloon.OnBalloonClick <> nil then Writeln('a click handler');
end.
)");
    EXPECT_EQ(r.output, (QStringList{"no OnClose", "a click handler"}));
}

// ActivateHint with a nil control leaves the balloon inactive. The only place "closed" can come
// from is B.Free on the active balloon, so Free must call the script's own OnClose.
TEST_F(SharedBalloon, AnotherRunsHandlerStaysWhenThisOneEnds) {
    // A balloon the script made itself is its own: handlers stay as given.
    scripttest::RunResult r = run(R"(
procedure Closed(Sender: TObject); begin Writeln('closed'); end;
var B: TBalloonHint;
begin
  B := TBalloonHint.Create(nil);
  B.OnClose := @Closed;
  B.ActivateHint(nil, 'H', 'T', 0);
  if not B.Active then Writeln('nil control: nothing');
  B.ActivateHintRect(Rect(10, 10, 20, 20), 'H', 'T', DefaultBallonHintVisibleTime, bikNone, -1);
  if B.Active then Writeln('active');
  B.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"nil control: nothing", "active", "closed"}));
}

// Each refused statement is wrapped alone in a program that declares I, so only that statement can
// stop the compile. The run that follows shows the names scripts do have: the constant spelled
// DefaultBallonHintVisibleTime reads 5000, and the type TStemSize exists, with Ord(ssLarge) = 2.
TEST(BalloonPlugins, NamesAndAccessesScriptsDoNotHave) {
    struct Case {
        const char* name;
        const char* statement;
    };
    for (const Case& c : {
             Case{"assigning Active", "Balloon.Active := True"},
             Case{"the constant spelled right", "I := DefaultBalloonHintVisibleTime"},
             Case{"a stem size on the balloon", "Balloon.StemSize := ssSmall"},
         }) {
        const std::string source =
            std::string("var I: Integer;\nbegin\n  ") + c.statement + ";\nend.\n";
        EXPECT_FALSE(scripttest::runScript(source).compiled) << c.name;
    }
    const scripttest::RunResult r = run(R"(
var S: TStemSize;
begin
  S := ssLarge;
  if Balloon.Active then Writeln('shown') else Writeln('hidden');
  Writeln(IntToStr(DefaultBallonHintVisibleTime) + ' ' + IntToStr(Ord(S)));
end.
)");
    EXPECT_EQ(r.output, (QStringList{"hidden", "5000 2"}));
    // This test is not in the fixture, so it deletes the shared balloon that its run created.
    delete host::SharedBalloon();
}

// The counts trace the switch. The first write counts 1. A write while the monitor is disabled
// counts nothing. Re-enabling alone adds one (2), and the next write makes 3.
TEST(ClipboardMonitorPlugin, OnOffOnCounts) {
    scripttest::testPlugins();
    auto d = std::make_unique<win::ClipboardDouble>();
    win::ClipboardService::install(std::move(d));
    const scripttest::RunResult r = run(R"(
var M: TClipboardMonitor; Calls: Integer;
procedure Changed(Sender: TObject); begin Calls := Calls + 1; end;
begin
  M := TClipboardMonitor.Create(nil);
  M.OnChange := @Changed;
  Writeln('created ' + IntToStr(Calls));
  Clipboard.AsText := 'один';
  Writeln('on ' + IntToStr(Calls));
  M.Enabled := False;
  Clipboard.AsText := 'два';
  Writeln('off ' + IntToStr(Calls));
  M.Enabled := True;
  Writeln('on again ' + IntToStr(Calls));
  Clipboard.AsText := 'три';
  if M.Enabled then Writeln('heard ' + IntToStr(Calls));
  M.Free;
end.
)");
    // The double is taken out right after the run, before the comparison, so later tests do not
    // find it installed.
    win::ClipboardService::install(nullptr);
    EXPECT_EQ(r.output, (QStringList{"created 0", "on 1", "off 1", "on again 2", "heard 3"}));
}

} // namespace
