// The plug-in pattern as a whole: counts of what each plug-in issues (and
// the ksapi listing of them), the members the compiler drops, the latest
// declarations of repeated type names, object lifetimes across the script
// boundary, script event handlers called from C++, and the handle stream's
// refusal of handles the program did not issue.
#include "scriptrunner.h"

#include "scriptapi/platform/declarationrecorder.h"
#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/scriptobjects.h"

#include "platform/pascal/types.h"
#include "platform/rtl/filehandle.h"
#include "platform/rtl/stringlist.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// One row of the expected table: a plug-in name and its six counts in the order given on the
// field. The rows of kTable must be in the order the recorder lists the plug-ins.
struct Counts {
    const char* plugin;
    std::array<int, 6> counts; // classes, methods, properties, routines, types, constants
};

// The plug-in table of the script host for the places built so far.
const Counts kTable[] = {
    {"TPSImport_System", {1, 2, 0, 31, 12, 9}},
    {"TPSImport_Types", {0, 0, 0, 11, 28, 0}},
    {"TPSImport_Windows", {0, 0, 0, 1, 17, 1}},
    {"TPSImport_SysUtils", {0, 0, 0, 123, 13, 32}},
    {"TPSImport_Classes", {21, 141, 74, 7, 22, 15}},
    {"TPSImport_IniFiles", {1, 22, 2, 0, 0, 0}},
    // The external-library plug-in's table entry names no counts: its two
    // routines (the ones its import kind binds).
    {"TPSDllEx", {0, 0, 0, 2, 0, 0}},
    // The table gives the engine's COM plug-in no counts: its two routines.
    {"TPSImport_ComObj", {0, 0, 0, 2, 0, 0}},
};

// Every platform plug-in is declared on a fresh compiler with a recorder attached. The recorder
// must list exactly as many plug-ins as kTable, compared row by row, so adding or reordering a
// plug-in means changing kTable in the same place.
TEST(PluginTable, CountsOfWhatEachPluginIssues) {
    pascal::ImportSet plugins(scriptapi::platformPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    ASSERT_EQ(recorder.plugins().size(), std::size(kTable));
    for (size_t i = 0; i < std::size(kTable); ++i) {
        const scriptapi::PluginDeclarations& p = recorder.plugins()[i];
        EXPECT_EQ(p.plugin, kTable[i].plugin);
        // Built in the same order as Counts::counts, so the two arrays compare element by element
        // and a failure names the plug-in.
        const std::array<int, 6> got = {p.classes(),  p.methods(), p.properties(),
                                        p.routines(), p.types(),   p.constants()};
        EXPECT_EQ(got, kTable[i].counts) << p.plugin;
    }
}

// Runs the ksapi tool at KS_KSAPI with args after a single space. If the tool cannot start, the
// output is empty and the comparisons below fail instead of crashing.
std::string runTool(const std::string& args) {
    return scripttest::commandOutput(std::string(KS_KSAPI) + " " + args);
}

TEST(PluginTable, KsapiListsTheCountsAndTheDroppedMembers) {
    const std::string out = runTool("");
    EXPECT_EQ(out, "TPSImport_System             1 / 2 / 0 / 31 / 12 / 9  kept 2\n"
                   "TPSImport_Types              0 / 0 / 0 / 11 / 28 / 0  kept 0\n"
                   "TPSImport_Windows            0 / 0 / 0 / 1 / 17 / 1  kept 0\n"
                   "TPSImport_SysUtils           0 / 0 / 0 / 123 / 13 / 32  kept 0\n"
                   "TPSImport_Classes            21 / 141 / 74 / 7 / 22 / 15  kept 199\n"
                   "TPSImport_IniFiles           1 / 22 / 2 / 0 / 0 / 0  kept 22\n"
                   "TPSDllEx                     0 / 0 / 0 / 2 / 0 / 0  kept 0\n"
                   "TPSImport_ComObj             0 / 0 / 0 / 2 / 0 / 0  kept 0\n");
    // The members that name types no plug-in declares, and only those.
    std::string dropped;
    // Each "[dropped] " line adds the text between its 10-character marker and the first colon,
    // followed by "|". For example, "[dropped] method TCollection: Constructor Create(...)" adds
    // "method TCollection|". When the last line has no newline, end is npos and the next find
    // stops the loop.
    const std::string names = runTool("--names");
    size_t at = 0;
    while ((at = names.find("[dropped] ", at)) != std::string::npos) {
        const size_t end = names.find('\n', at);
        const std::string line = names.substr(at + 10, end - at - 10);
        dropped += line.substr(0, line.find(':')) + "|";
        at = end;
    }
    EXPECT_EQ(
        dropped,
        "method TCollection|method TCollection|property TCollection.ItemClass|method TStringList|"
        "method TWideStrings___|method TWideStrings___|method TWideStrings___|"
        "property TWideStrings___.StringsAdapter|property TWideStrings.LastFileCharSet|"
        "method TWideStringList|method TBufferedAnsiString|method TBufferedAnsiString|"
        "method TBufferedWideString|method TBufferedWideString|method TResourceStream|"
        "method TResourceStream|method TIniFile|method TIniFile|");
    // The summary keeps only the text before each colon, so these two checks pin the full
    // signatures of the first and last dropped members.
    EXPECT_NE(
        names.find(
            "[dropped] method TCollection: Constructor Create( ItemClass : TCollectionItemClass)"),
        std::string::npos);
    EXPECT_NE(names.find("[dropped] method TIniFile: Procedure GetStrings( List : TTntStrings)"),
              std::string::npos);
}

// Several plug-ins declare the same type names. After declareAll, each name must resolve to the
// declaration checked here by its kind, and TDateTime also by its float kind, Double.
TEST(PluginTable, RepeatedTypeNamesTakeTheLatestDeclaration) {
    pascal::ImportSet plugins(scriptapi::platformPlugins());
    pascal::Compiler compiler;
    plugins.declareAll(compiler);
    struct Case {
        const char* name;
        pascal::TK kind;
    } cases[] = {{"TDateTime", pascal::TK::Float},
                 {"AnsiString", pascal::TK::AStr},
                 {"HWND", pascal::TK::Integer},
                 {"Cardinal", pascal::TK::Integer},
                 {"TVariantArray", pascal::TK::DynArray}};
    for (const Case& c : cases) {
        const pascal::Type* t = compiler.findType(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->kind, c.kind) << c.name;
    }
    EXPECT_EQ(compiler.findType("TDateTime")->fk, pascal::FK::Double);
}

// --- behaviour through scripts ---------------------------------------------------------

struct ScriptCase {
    const char* name;
    const char* source;
    const char* output; // lines joined by "|"; empty for none
    const char* error;  // a part of the expected error, or nullptr for success
};

// Each case runs on a fresh runner. For an error case, the script must stop with an error
// containing the given text. Either way, the output lines joined by "|" must match exactly, so
// output printed before an error is checked too. With the default dir, TestDir returns an empty
// string.
void runCases(const ScriptCase* cases, size_t n, const QString& dir = QString()) {
    for (size_t i = 0; i < n; ++i) {
        const ScriptCase& c = cases[i];
        const scripttest::RunResult r = scripttest::runScript(c.source, dir);
        if (c.error) {
            EXPECT_FALSE(r.ran) << c.name;
            EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        } else {
            EXPECT_TRUE(r.ran) << c.name << ": " << r.error;
        }
        EXPECT_EQ(r.output.join(u'|').toStdString(), c.output) << c.name;
    }
}

// Each case states the output and error a script gets after touching a freed, nil, program-owned,
// owned or wrongly cast object. In the cases that catch the error, the script keeps running and
// prints the exception class or message.
TEST(Lifetimes, FreedObjectsAndProgramOwnedObjects) {
    const ScriptCase cases[] = {
        {"a freed object is a script exception",
         "var L: TStringList; begin L := TStringList.Create; L.Free; "
         "try L.Add('x'); except Writeln(ExceptionClassName + ': ' + ExceptionMessage); end; end.",
         "EAccessViolation: Access violation: the object has been freed", nullptr},
        {"freeing twice is a script exception",
         "var L: TStringList; begin L := TStringList.Create; L.Free; L.Free; end.", "",
         "has been freed"},
        {"nil receiver", "var L: TStringList; begin L.Add('x'); end.", "", "nil object reference"},
        {"Free of nil does nothing", "var L: TStringList; begin L.Free; Writeln('ok'); end.", "ok",
         nullptr},
        {"the 8-bit view belongs to its list",
         "var W: TWideStringList; begin W := TWideStringList.Create; "
         "try W.AnsiStrings.Free; except Writeln(ExceptionMessage); end; W.AnsiStrings.Add('a'); "
         "Writeln(W[0]); W.Free; end.",
         "Cannot free an object the program owns|a", nullptr},
        {"the view goes with its list",
         "var W: TWideStringList; A: TAnsiStrings; begin W := TWideStringList.Create; A := "
         "W.AnsiStrings; "
         "W.Free; A.Add('x'); end.",
         "", "has been freed"},
        {"owned components go with their owner",
         "var O, C: TComponent; begin O := TComponent.Create(nil); C := TComponent.Create(O); "
         "C.Name := 'Child'; "
         "Writeln(IntToStr(O.ComponentCount) + ' ' + O.FindComponent('child').Name); O.Free; "
         "try C.Tag := 1; except Writeln(ExceptionClassName); end; end.",
         "1 Child|EAccessViolation", nullptr},
        {"objects in a list are weak",
         "var L: TStringList; P: TPersistent; begin L := TStringList.Create; P := "
         "TPersistent.Create; "
         "L.AddObject('p', P); P.Free; if L.Objects[0] = nil then Writeln('nil'); L.Free; end.",
         "nil", nullptr},
        {"a wrong class is an invalid cast",
         "var L: TStringList; S: TStream; begin L := TStringList.Create; "
         "try S := TStream(TObject(L)); S.Position := 1; except Writeln(ExceptionClassName); end; "
         "L.Free; end.",
         "EInvalidCast", nullptr},
        {"names are matched without regard to case",
         "var l: tstringlist; begin l := TSTRINGLIST.create; l.ADD('b'); L.add('a'); l.sorted := "
         "true; "
         "writeln(l.strings[0] + IntToStr(L.COUNT)); if l is TStringList then writeln('8-bit'); "
         "l.free; end.",
         "a2|8-bit", nullptr},
        {"a collection's items go with it",
         "var C: TCollection; I: TCollectionItem; begin C := TCollection.Create; I := C.Add; "
         "I := TCollectionItem.Create(C); Writeln(IntToStr(C.Count) + ' ' + IntToStr(I.Index)); "
         "C.Free; "
         "try Writeln(IntToStr(I.ID)); except Writeln(ExceptionClassName); end; end.",
         "2 1|EAccessViolation", nullptr},
    };
    runCases(cases, std::size(cases));
}

// A raw number is refused as a handle, while the handle of a TFileStream the script opened is
// accepted. Both streams then report the same size because they write to the same file. Handle 0
// is refused at the end.
TEST(Lifetimes, HandleStreamAcceptsOnlyFilesTheProgramOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScriptCase cases[] = {
        {"a raw descriptor number is refused",
         "var H: THandleStream; begin H := THandleStream.Create(2); end.", "",
         "EStreamError: Invalid stream handle 2"},
        {"a file stream's handle is accepted",
         "var F: TFileStream; H: THandleStream; L: TStringList; begin "
         "F := TFileStream.Create(TestDir + '/h.txt', fmCreate); "
         "H := THandleStream.Create(F.Handle); L := TStringList.Create; L.Text := 'abc'; "
         "L.SaveToStream(H); "
         "Writeln(IntToStr(F.Size) + ' ' + IntToStr(H.Size)); H.Free; F.Free; "
         "H := THandleStream.Create(0); end.",
         "5 5", "Invalid stream handle 0"},
    };
    // The temporary folder is passed so TestDir gives the script a place to create h.txt.
    // QTemporaryDir deletes it when the test ends.
    runCases(cases, std::size(cases), dir.path());
}

// A script handler assigned to an event of an object the program keeps is
// called from C++ while the executor lives and is inert afterwards.
TEST(Events, ScriptHandlersAreCalledAndGoInertWithTheirExecutor) {
    // The list is program-owned, so the script cannot free it. Its handle is taken here so
    // HostList can hand the same object to the script.
    auto list = std::make_unique<rtl::TStringList>();
    list->setProgramOwned(true);
    const rtl::Handle h = list->handle();
    pascal::ImportSet plugins(scriptapi::platformPlugins());
    pascal::Compiler compiler;
    plugins.declareAll(compiler);
    compiler.declareRoutine("function HostList: TStringList");
    compiler.declareRoutine("procedure Writeln(const S: WideString)");
    auto program = compiler.compile("t.pas", R"(
var Calls: Integer;
procedure Changed(Sender: TObject);
begin
  Inc(Calls);
  Writeln('changed ' + IntToStr(TStringList(Sender).Count));
  if TStringList(Sender).Count = 3 then RaiseException(erCustomError, 'three');
end;
var E: TNotifyEvent; L: TStringList;
begin
  HostList.OnChange := @Changed;
  HostList.Add('a');
  E := HostList.OnChange;
  if Assigned(E) then Writeln('read back');
  L := TStringList.Create;
  L.OnChange := E;
  L.Add('x');
  L.Free;
  try HostList.Add('b'); HostList.Add('c'); except Writeln('caught ' + ExceptionMessage); end;
end.)");
    ASSERT_TRUE(program) << compiler.messages().back().format();
    QStringList out;
    {
        pascal::Executor exec;
        scriptapi::ScriptObjects objects(exec);
        plugins.bindAll(exec);
        // The HostList lambda captures nothing, so it reads the handle from this static, which is
        // set just before the routine is registered.
        static rtl::Handle host;
        host = h;
        exec.registerRoutine("HostList", [](pascal::NativeCall& c) { c.returnObj(host); });
        exec.registerRoutine(
            "Writeln",
            [](pascal::NativeCall& c) {
                const auto s = c.wstrArg(0);
                static_cast<QStringList*>(c.data)->append(
                    QString::fromUtf16(s.data(), qsizetype(s.size())));
            },
            &out);
        ASSERT_TRUE(exec.load(program));
        ASSERT_TRUE(exec.run()) << exec.lastError().format();
    }
    // Add('a') prints "changed 1". L, sharing the handler, prints "changed 1" for itself. Add('b')
    // and Add('c') print 2 and 3, and at 3 the handler raises 'three', which the script's try
    // catches.
    EXPECT_EQ(out.join(u'|'),
              QStringLiteral("changed 1|read back|changed 1|changed 2|changed 3|caught three"));
    // The executor is gone: the handler is still assigned but does nothing.
    EXPECT_TRUE(static_cast<bool>(list->OnChange()));
    // The list now holds a, b, c and d, so it counts 4. The inert handler writes nothing, so the
    // output stays at 6 entries.
    list->Add("d");
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(out.size(), 6);
}

} // namespace
