// Plug-in 21, the program's general routines: its counts; the replace
// rules as a table; the three replace routines and the aliases agreeing;
// FreeAndNil, IntToObj/ObjToInt and GenerateGUID; the message boxes through
// their seam; ExecuteScript over a catalogue of its own.

#include "scriptrunner.h"

#include "scriptapi/program/programplugins.h"
#include "scriptapi/program/widestringreplace.h"

#include "codelib/balloonhint.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/mainform.h"
#include "host/psscriptex.h"
#include "host/textscriptlog.h"

#include "platform/rtl/tests/qstring_printer.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// The line must match exactly, spacing included, and must be listed after ComObj's line and before
// FreeImage's line.
TEST(FunctionsPlugin, ListerPrintsItsCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    EXPECT_NE(out.find("TPSImport_Functions          0 / 0 / 0 / 100 / 2 / 0"), std::string::npos)
        << out;
    EXPECT_LT(out.find("TPSImport_ComObj"), out.find("TPSImport_Functions"));
    EXPECT_LT(out.find("TPSImport_Functions"), out.find("TPSImport_FreeImage"));
}

// Each case passes (text, from, to, all, ignoreCase, whole) and the expected text. In the comma
// case, "cat" inside "concat" follows 'n', which is not a border, so it stays, while the comma
// after the last "cat" counts as one. In "aaa" with "aa", the search resumes after the replaced
// pair, so the third 'a' finds no match and the result is "ba". An empty pattern returns the text
// unchanged.
TEST(WideStringReplace, Rules) {
    struct Case {
        const char* name;
        const char16_t *text, *from, *to;
        bool all, ignoreCase, whole;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"first only", u"a-a-a", u"a", u"b", false, false, false, u"b-a-a"},
        {"all", u"a-a-a", u"a", u"b", true, false, false, u"b-b-b"},
        {"case matters", u"Aa", u"a", u"b", true, false, false, u"Ab"},
        {"ignore case, text kept", u"xAx", u"a", u"b", false, true, false, u"xbx"},
        {"empty pattern", u"abc", u"", u"z", true, true, true, u"abc"},
        {"no occurrence", u"abc", u"q", u"z", true, false, false, u"abc"},
        {"whole word at start, inside, before a comma at the end", u"cat concat cat,", u"cat",
         u"dog", true, false, true, u"dog concat dog,"},
        {"whole word: blank and text end are borders", u"a b", u"b", u"c", true, false, true,
         u"a c"},
        {"whole word: the new pattern's end is the character before", u"abab", u"ab", u"x-", true,
         false, true, u"abab"},
        {"whole word after a replacement ending in a border", u"ab ab", u"ab", u"x", true, false,
         true, u"x x"},
        {"whole word: the replacement's last letter blocks the next", u"a.a", u".a", u"b", true,
         false, true, u"a.a"},
        {"a new pattern ending in a blank lets the next one count", u"xx", u"x", u"y ", true, false,
         true, u"xx"},
        {"Cyrillic, ignoring case", u"Привет, МИР и мир", u"мир", u"свет", true, true, false,
         u"Привет, свет и свет"},
        {"Cyrillic whole word", u"мир мирный мир", u"мир", u"дом", true, false, true,
         u"дом мирный дом"},
        {"overlap goes on behind the occurrence", u"aaa", u"aa", u"b", true, false, false, u"ba"},
    };
    // The case's name is printed on a mismatch, so a failing rule can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(scriptapi::WideStringReplace(QString::fromUtf16(c.text),
                                               QString::fromUtf16(c.from), QString::fromUtf16(c.to),
                                               c.all, c.ignoreCase, c.whole),
                  QString::fromUtf16(c.expected))
            << c.name;
}

scripttest::RunResult run(const std::string& source) {
    scripttest::RunResult r = scripttest::runScript(source);
    EXPECT_TRUE(r.compiled && r.loaded && r.ran) << r.error << "\n" << source;
    return r;
}

// The flag sets of StringReplace select the first occurrence, all occurrences ignoring case, or
// all whole words. In the first ReplaceText line, 'раз' replaces 'Раз', so ReplaceText matches
// regardless of case. Parse returns the text before ';' and leaves the rest in S, and IntToDigits
// pads 7 to "007".
TEST(FunctionsPlugin, TheReplaceRoutinesAndTheAliasesAgree) {
    const scripttest::RunResult r = run(R"(
var S: WideString;
begin
  Writeln(StringReplace('Раз раз РАЗ', 'раз', 'два', []));
  Writeln(StringReplace('Раз раз РАЗ', 'раз', 'два', [rfReplaceAll, rfIgnoreCase]));
  Writeln(StringReplace('раз разик раз', 'раз', 'два', [rfReplaceAll, rfWholeWord]));
  Writeln(ReplaceString('Раз раз', 'Раз', 'два', True, False));
  Writeln(ReplaceText('Раз раз', 'раз', 'два', False, False));
  Writeln(ReplaceText('Раз раз', 'раз', 'два', True, True));
  if (GetTempPath(True) = GetTempDir(True)) and (GetTempDir(True) = GetTempDirectory(True)) and
     (GetSystemDir(False) = GetSystemDirectory(False)) and
     (GetWindowsDir(True) = GetWindowsDirectory(True)) and
     (DirExists(TestDir) = DirectoryExists(TestDir)) and
     (GetEnvVar('HOME') = GetEnvironmentVariable('HOME')) then Writeln('aliases');
  S := 'один;два';
  Writeln(Parse(S, ';') + '|' + S);
  Writeln(IntToDigits(7, 3) + ' ' + ExtractNonHTML('<b>жирный</b> текст'));
  if ExpandFileName('') = '' then Writeln('empty');
end.
)");
    EXPECT_EQ(r.output,
              (QStringList{"Раз два РАЗ", "два два два", "два разик два", "два раз", "два раз",
                           "два два", "aliases", "один|два", "007 жирный текст", "empty"}));
}

TEST(FunctionsPlugin, FreeAndNilIntToObjAndGUIDs) {
    const scripttest::RunResult r = run(R"(
var L: TStringList; N, I: Integer; O: TObject; G, H: string; Ok: Boolean;
begin
  L := TStringList.Create;
  FreeAndNil(L);
  if L = nil then Writeln('freed');
  FreeAndNil(L);
  Writeln('nil again');
  N := 5;
  try
    FreeAndNil(N);
  except
    Writeln('integer refused ' + IntToStr(N));
  end;
  if IntToObj(0) = nil then Writeln('0 is nil');
  Ok := True;
  for I := -3 to 3 do
    if ObjToInt(IntToObj(I * 1000003)) <> I * 1000003 then Ok := False;
  if ObjToInt(IntToObj(2147483647)) <> 2147483647 then Ok := False;
  if Ok then Writeln('round trip');
  L := TStringList.Create;
  O := IntToObj(ObjToInt(L));
  L.Add('x');
  Writeln('list ' + IntToStr(TStringList(O).Count));
  L.Free;
  try
    Writeln(IntToStr(TStringList(IntToObj(123457)).Count));
  except
    Writeln('forged: error');
  end;
  try
    Writeln(IntToStr(TStringList(O).Count));
  except
    Writeln('freed: error');
  end;
  G := GenerateGUID;
  H := GenerateGUID;
  if (Length(G) = 36) and (G[9] = '-') and (G[14] = '-') and (G[19] = '-') and (G[24] = '-') and
     (Pos('{', G) = 0) and (G = UpperCase(G)) and (G <> H) then Writeln('guid');
end.
)");
    // The GUID must have 36 characters with '-' at positions 9, 14, 19 and 24, no braces and upper
    // case only, and two calls must differ.
    EXPECT_EQ(r.output,
              (QStringList{"freed", "nil again", "integer refused 5", "0 is nil", "round trip",
                           "list 1", "forged: error", "freed: error", "guid"}));
}

// Answers are used in queue order: IDOK for Msg and IDNO for MsgEx, which prints as 7. Msg's
// caption is the program's name alone with flags 0. MsgEx joins that name and its caption with " -
// " and passes its flags unchanged.
TEST(FunctionsPlugin, MessagesGoThroughTheMessageBox) {
    (void)scripttest::testPlugins();
    auto responder = std::make_unique<win::MessageBoxResponder>();
    win::MessageBoxResponder* box = responder.get();
    box->queueAnswer(win::IDOK);
    box->queueAnswer(win::IDNO);
    auto old = win::setMessageBoxService(std::move(responder));
    const scripttest::RunResult r = run(R"(
begin
  Msg('Готово');
  Writeln(IntToStr(MsgEx('Продолжить?', 4 + 32, 'Вопрос', 0)));
end.
)");
    EXPECT_EQ(r.output, QStringList{QStringLiteral("7")});
    ASSERT_EQ(box->requests().size(), 2u);
    EXPECT_EQ(box->requests()[0].text, QStringLiteral("Готово"));
    EXPECT_EQ(box->requests()[0].caption, QStringLiteral("Kestrune"));
    EXPECT_EQ(box->requests()[0].flags, 0u);
    EXPECT_EQ(box->requests()[1].caption, QStringLiteral("Kestrune - Вопрос"));
    EXPECT_EQ(box->requests()[1].flags, 4u + 32u);
    // The previous message-box service is put back after the assertions.
    win::setMessageBoxService(std::move(old));
}

// A catalogue of its own below a program folder, a main window over it.
class ExecuteScriptWorld : public ::testing::Test {
protected:
    // The catalogue lies below the program folder that TData is given, a path that ends in '/'.
    // gone.kss exists while TMain is built, and its file is removed only after that.
    void SetUp() override {
        (void)scripttest::testPlugins();
        host::TPSScriptEx::SetProgramPluginGroup(scriptapi::programPlugins);
        catalogue = dir.path() + QStringLiteral("/modules/scripts/resources/Tools");
        QDir().mkpath(catalogue);
        // The inner script sets the shared balloon's OnClose; the last check of the test requires
        // that handler to be gone after ExecuteScript returns.
        write("inner.kss",
              "// ID = Inner.Script\n// Visible = 1\n"
              "procedure Closed(Sender: TObject); begin end;\n"
              "begin Balloon.OnClose := @Closed; AddLogMessage(mtInfo, 'inner ran'); end.\n");
        // StrToInt raises in this script, and the test expects the exception's text in the outer
        // run's log.
        write("failing.kss", "// ID = failing\n// Visible = 1\n"
                             "var I: Integer; begin I := StrToInt('inner failure'); end.\n");
        write("gone.kss", "// ID = gone\n// Visible = 1\nbegin end.\n");
        data = std::make_unique<host::TData>(QStringList{}, dir.path() + u'/');
        main = std::make_unique<host::TMain>(*data);
        main->Show();
        data->MainLog = &log;                                   // instead of the window's own log
        QFile::remove(catalogue + QStringLiteral("/gone.kss")); // listed, then removed
    }
    void TearDown() override {
        main.reset();
        data.reset();
        delete host::SharedBalloon();
        host::TPSScriptEx::SetProgramPluginGroup(nullptr);
    }
    void write(const char* name, const char* text) {
        QFile f(catalogue + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The outer script is written in the program folder, outside the catalogue, and overwritten on
    // each call; the result is RunScript's own answer.
    bool runOuter(const char* text) {
        const QString file = dir.path() + QStringLiteral("/outer.kss");
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        f.close();
        return data->RunScript(file, log, false);
    }
    QString logText() const { return log.Lines().join(u'\n'); }

    QTemporaryDir dir;
    QString catalogue;
    std::unique_ptr<host::TData> data;
    std::unique_ptr<host::TMain> main;
    host::TextScriptLog log;
};

// 'INNER.script' finds Inner.Script despite the different case. An empty ID, an unknown ID, a
// listed script whose file is gone and a script that raises all return False, and the outer script
// goes on after each of them. The inner script's log line must come before the outer's "true".
TEST_F(ExecuteScriptWorld, RunsTheCatalogueScriptOfAnIDInAnyCase) {
    ASSERT_TRUE(main->ScriptList());
    ASSERT_TRUE(runOuter(R"(
begin
  if ExecuteScript('INNER.script') then AddLogMessage(mtInfo, 'outer: true');
  if not ExecuteScript('') then AddLogMessage(mtInfo, 'empty: false');
  if not ExecuteScript('no.such.id') then AddLogMessage(mtInfo, 'unknown: false');
  if not ExecuteScript('gone') then AddLogMessage(mtInfo, 'missing file: false');
  if not ExecuteScript('failing') then AddLogMessage(mtInfo, 'failing: false');
  AddLogMessage(mtInfo, 'outer goes on');
end.
)")) << logText().toStdString();
    const QString text = logText();
    for (const char* line :
         {"inner ran", "outer: true", "empty: false", "unknown: false", "missing file: false",
          "inner failure", "failing: false", "outer goes on"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("inner ran")),
              text.indexOf(QStringLiteral("outer: true")));
    // The inner host went when ExecuteScript returned: its handler with it.
    ASSERT_NE(host::SharedBalloon(), nullptr);
    EXPECT_FALSE(host::SharedBalloon()->OnClose);
}

} // namespace
