// Plug-ins 34, 35 and 28: the virtual list, the file list and the uploader
// list. Their counts and the one member the compiler drops, the names and
// accesses scripts must not have, and script runs over the lists: rows by ID
// and by index (the "no row" index included), copies of arrays, the header
// and its columns, events, rows an index names that no row has, and the
// check that keeps a member of the wrong list from reaching the control.

#include "scriptrunner.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/declarationrecorder.h"
#include "scriptapi/platform/nativeargs.h"

#include "host/uploaderlist.h"
#include "host/uploadmanager.h"
#include "media/virtuallist.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Non-fatally checks that the script compiled, loaded and ran, printing the error and the source
// otherwise. It returns the result for the output checks.
scripttest::RunResult run(const std::string& source) {
    scripttest::RunResult r = scripttest::runScript(source);
    EXPECT_TRUE(r.compiled && r.loaded && r.ran) << r.error << "\n" << source;
    return r;
}

// The members of a plug-in that the compiler did not declare.
std::set<std::string> droppedOf(const char* plugin) {
    // Declares every test plug-in into a fresh compiler with a recorder watching, then keeps the
    // named plug-in's methods and properties recorded as not kept. Property keys use the recorded
    // name and method keys the name parsed from the declaration text, each prefixed with the
    // owner, as in TVirtualColumn.Create. An empty set means the compiler kept them all.
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    std::set<std::string> dropped;
    for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
        if (p.plugin != plugin) continue;
        for (const scriptapi::RecordedDeclaration& d : p.declarations) {
            using K = scriptapi::RecordedDeclaration;
            if (d.kind != K::Method && d.kind != K::Property) continue;
            if (!d.kept)
                dropped.insert(
                    d.owner + "." +
                    (d.kind == K::Property ? d.name : scriptapi::declaredName(d.text.c_str())));
        }
    }
    return dropped;
}

// Each plug-in's count line must appear verbatim. The order checks fix where the three plug-ins
// sit among their neighbours in the lister's output.
TEST(ListPlugins, ListerPrintsTheirCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    for (const char* line : {"TPSImport_UploaderList       1 / 3 / 58 / 0 / 2 / 0  kept 61",
                             "TPSImport_VirtualList        3 / 58 / 92 / 0 / 13 / 0  kept 149",
                             "TPSImport_FileList           1 / 5 / 12 / 0 / 1 / 0  kept 17"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_LT(out.find("TPSImport_UploadManager"), out.find("TPSImport_UploaderList"));
    EXPECT_LT(out.find("TPSImport_UploaderList"), out.find("TPSImport_ExtList"));
    EXPECT_LT(out.find("TPSImport_FIClasses"), out.find("TPSImport_VirtualList"));
    EXPECT_LT(out.find("TPSImport_VirtualList"), out.find("TPSImport_FileList"));
    EXPECT_LT(out.find("TPSImport_FileList"), out.find("TPSImport_BasicDialog"));
}

// Only the column constructor is dropped; columns come from the header instead, as the next test's
// cases show.
TEST(ListPlugins, TheCompilerDropsOnlyTheColumnConstructor) {
    EXPECT_EQ(droppedOf("TPSImport_VirtualList"), std::set<std::string>{"TVirtualColumn.Create"});
    EXPECT_EQ(droppedOf("TPSImport_FileList"), std::set<std::string>{});
    EXPECT_EQ(droppedOf("TPSImport_UploaderList"), std::set<std::string>{});
}

// These are compile-only cases on unassigned variables. Read-only properties refuse assignment,
// the default property gives F[0], and the header's AddColumn is the accepted way to make a
// column.
TEST(ListPlugins, CompileOrNot) {
    struct Case {
        const char* name;
        const char* statement;
        bool compiles;
    };
    for (const Case& c : {
             Case{"the column constructor", "C := TVirtualColumn.Create(L, nil)", false},
             Case{"a column from the header", "C := L.Header.AddColumn(1)", true},
             Case{"the list's canvas is read-only", "L.Canvas := nil", false},
             Case{"reading the canvas", "if L.Canvas = nil then", true},
             Case{"a column's header is read-only", "C.Header := nil", false},
             Case{"an indexed state", "L.CheckedIndex[0] := L.SelectedID[5]", true},
             Case{"the ID record", "T.ID := 3", true},
             Case{"a file name by the default property", "Writeln(F[0])", true},
             Case{"file names are read-only", "F.FileName[0] := 'a'", false},
             Case{"the file list is read-only", "F.FileList := nil", false},
         }) {
        const std::string source =
            std::string("var L: TVirtualList; C: TVirtualColumn; T: TItem; F: TFileList;\n"
                        "begin\n  ") +
            c.statement + ";\nend.\n";
        const scripttest::RunResult r = scripttest::runScript(source);
        EXPECT_EQ(r.compiled, c.compiles) << c.name << ": " << r.error;
    }
}

// AddItem returns indexes 0, 1, 2 for IDs 10, 20, 30. Inserting 5 at 0 and 40 at 2 leaves 5, 10,
// 40, 20, 30, so IDToIndex(30) is 4 and IndexToID(1) is 10. Checks fall on IDs 20 and 30 (indexes
// 3 and 4), and the selection on ID 5. The first DeleteItem(20) succeeds and the second finds no
// row. DeleteCheckedItems then removes 30, leaving three rows.
TEST(VirtualList, RowsByIDAndByIndex) {
    const scripttest::RunResult r = run(R"(
var
  L: TVirtualList;
  A: TIDsArray;
  I: TIndexesArray;
begin
  L := TVirtualList.Create(nil);
  L.CheckSupport := True;
  L.MultiSelect := True;
  Writeln(IntToStr(L.AddItem(10)) + ' ' + IntToStr(L.AddItem(20)) + ' ' + IntToStr(L.AddItem(30)));
  Writeln(IntToStr(L.InsertItem(0, 5)) + ' ' + IntToStr(L.InsertItem(2, 40)));
  Writeln(IntToStr(L.Count) + ' ' + IntToStr(L.IDToIndex(30)) + ' ' + IntToStr(L.IndexToID(1)));
  L.CheckedID[20] := True;
  L.CheckedIndex[4] := True;
  L.SelectedIndex[0] := True;
  A := L.GetCheckedItems;
  Writeln(IntToStr(Length(A)) + ' ' + IntToStr(A[0]) + ' ' + IntToStr(A[1]));
  A[0] := 99; // a copy: the list keeps its rows
  I := L.GetCheckedItemIndexes;
  Writeln(IntToStr(I[0]) + ' ' + IntToStr(I[1]) + ' ' + IntToStr(L.IndexToID(2)));
  Writeln(IntToStr(L.CheckedCount) + ' ' + IntToStr(L.SelectedCount));
  if L.CheckedID[99] then Writeln('checked') else Writeln('no row 99');
  if L.DeleteItem(20) and not L.DeleteItem(20) then Writeln('deleted once');
  L.DeleteCheckedItems;
  Writeln(IntToStr(L.Count));
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"0 1 2", "0 2", "5 4 10", "2 20 30", "3 4 40", "2 1",
                                     "no row 99", "deleted once", "3"}));
}

// IDToIndex and GetIndexAt answer "no row" as -1 in the unsigned TItemIndex:
// the script sees 4294967295. Compared with that number it is equal; the
// literal -1 is a different value of a wider type and never equal. Passed
// to an Integer (IntToStr, Integer(N)) it is -1 again.
TEST(VirtualList, NoRowIndexComparesAsTheUnsignedValue) {
    // Only ID 1 exists, so IDToIndex(2) gives the no-row index. The point (-5, -5) lies outside
    // the control, so GetIndexAt gives it too.
    const scripttest::RunResult r = run(R"(
var
  L: TVirtualList;
  N: TItemIndex;
begin
  L := TVirtualList.Create(nil);
  L.AddItem(1);
  N := L.IDToIndex(2);
  Writeln(IntToStr(N));
  if N = 4294967295 then Writeln('= 4294967295') else Writeln('<> 4294967295');
  if N = -1 then Writeln('= -1') else Writeln('<> -1');
  if L.IDToIndex(2) = -1 then Writeln('call = -1') else Writeln('call <> -1');
  if Integer(N) = -1 then Writeln('Integer = -1');
  if L.GetIndexAt(-5, -5) = 4294967295 then Writeln('nothing at -5,-5');
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"-1", "= 4294967295", "<> -1", "call <> -1", "Integer = -1",
                                     "nothing at -5,-5"}));
}

// A script may walk the rows by index until IndexToID answers -1.
TEST(VirtualList, AWalkByIndexEndsAtMinusOne) {
    const scripttest::RunResult r = run(R"(
var
  L: TVirtualList;
  I: Integer;
  S: string;
begin
  L := TVirtualList.Create(nil);
  L.AddItem(7); L.AddItem(8); L.AddItem(9);
  I := 0;
  while L.IndexToID(I) <> -1 do begin
    S := S + IntToStr(L.IndexToID(I)) + ' ';
    I := I + 1;
  end;
  Writeln(S + IntToStr(I));
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"7 8 9 3"}));
}

// An index no row has is no error: reads answer False or -1, writes and
// repaints do nothing, and an insertion there makes the new row the first.
TEST(VirtualList, AnIndexNoRowHasChangesNothing) {
    // Each case runs on a fresh list of IDs 1 and 2 at indexes 0 and 1, so index 2 is the first
    // past the end. Writes go to 4294967295, to the index of the missing ID 7 and to indexes past
    // the end, and the counts stay at 0 selected or checked, 2 enabled and 2 visible. Inserting at
    // 2 or at 4294967295 returns 0 with the new ID first, giving rows 4, 1, 2 in the last case.
    struct Case {
        const char* name;
        const char* statement;
        const char* output;
    };
    for (const Case& c : {
             Case{"reading a state",
                  "if L.CheckedIndex[2] or L.EnabledIndex[2] or L.SelectedIndex[2] or "
                  "L.VisibleIndex[2] then Writeln('a state') else Writeln('none')",
                  "none"},
             Case{"writing a state",
                  "L.SelectedIndex[4294967295] := True; L.EnabledIndex[2] := False; "
                  "L.VisibleIndex[L.IDToIndex(7)] := False; L.CheckedIndex[5] := True; "
                  "Writeln(IntToStr(L.SelectedCount + L.CheckedCount) + ' ' + "
                  "IntToStr(L.EnabledCount) + ' ' + IntToStr(L.VisibleCount))",
                  "0 2 2"},
             Case{"an ID by index", "Writeln(IntToStr(L.IndexToID(5)))", "-1"},
             Case{"deleting", "if not L.DeleteIndex(2) then Writeln('not deleted')", "not deleted"},
             Case{"repainting", "L.InvalidateIndex(9); Writeln('painted')", "painted"},
             Case{"inserting at the end",
                  "Writeln(IntToStr(L.InsertItem(2, 3)) + ' ' + IntToStr(L.IndexToID(0)))", "0 3"},
             Case{"inserting past the end",
                  "Writeln(IntToStr(L.InsertItem(4294967295, 4)) + ' ' + "
                  "IntToStr(L.IndexToID(0)) + ' ' + IntToStr(L.IndexToID(2)))",
                  "0 4 2"},
         }) {
        // Any exception prints its message instead of the case's line, so a raising case fails the
        // comparison with its error shown.
        const std::string source =
            std::string("var L: TVirtualList;\nbegin\n  L := TVirtualList.Create(nil);\n"
                        "  L.AddItem(1); L.AddItem(2);\n  try\n    ") +
            c.statement +
            ";\n  except\n"
            "    Writeln(ExceptionToString(ExceptionType, ExceptionParam));\n"
            "  end;\n  L.Free;\nend.\n";
        const scripttest::RunResult r = run(source);
        EXPECT_EQ(r.output, (QStringList{QString::fromUtf8(c.output)})) << c.name;
    }
}

// A new column's place past the header's count is the collection's error.
TEST(VirtualList, AColumnPastTheEndIsAScriptError) {
    // With no columns, index 1 is past the count of 0, and the message carries that index.
    const scripttest::RunResult r = run(R"(
var L: TVirtualList;
begin
  L := TVirtualList.Create(nil);
  try
    L.Header.InsertColumn(1, 7);
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"Exception: List index out of bounds (1)"}));
}

// TVirtualHeader.Create(L) returns the list's existing header. AddColumn(7) lands at 0 and
// InsertColumn(0, 8) pushes it to 1, giving 2 1 8. Hiding C makes it the one hidden column, with
// caption and width intact. Freeing the column or the header raises the program-owned error, and
// DeleteColumn removes C, leaving one column.
TEST(VirtualList, HeaderAndColumnsBelongToTheList) {
    const scripttest::RunResult r = run(R"(
var
  L: TVirtualList;
  H: TVirtualHeader;
  C, D: TVirtualColumn;
  A: TVirtualColumnArray;
begin
  L := TVirtualList.Create(nil);
  H := L.Header;
  if TVirtualHeader.Create(L) = H then Writeln('one header');
  C := H.AddColumn(7);
  C.Caption := 'Имя';
  C.Width := 120;
  D := H.InsertColumn(0, 8);
  Writeln(IntToStr(H.ColumnCount) + ' ' + IntToStr(C.Index) + ' ' + IntToStr(D.ID));
  if (H.ColumnFromID(7) = C) and (H.ColumnFromIndex(0) = D) then Writeln('found');
  if H.ColumnFromIndex(5) = nil then Writeln('no column 5');
  if (C.List = L) and (C.Header = H) then Writeln('owners');
  C.Visible := False;
  A := H.GetHideColumns;
  Writeln(IntToStr(Length(A)) + ' ' + A[0].Caption + ' ' + IntToStr(A[0].Width));
  try
    C.Free;
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    H.Free;
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  if H.DeleteColumn(C) then Writeln(IntToStr(H.ColumnCount));
  L.Free;
end.
)");
    EXPECT_EQ(r.output,
              (QStringList{"one header", "2 1 8", "found", "no column 5", "owners", "1 Имя 120",
                           "Exception: Cannot free an object the program owns",
                           "Exception: Cannot free an object the program owns", "1"}));
}

// The expected output holds a single change event. The two additions print nothing, and selecting
// index 1 reports ID 6 there. The handler reads back as the one assigned, and once it is cleared
// the second selection prints nothing.
TEST(VirtualList, EventsReachTheScript) {
    const scripttest::RunResult r = run(R"(
var
  L: TVirtualList;

procedure Changed(Sender: TVirtualList; ID: TItemID; Index: TItemIndex);
begin
  Writeln('changed ' + IntToStr(ID) + ' at ' + IntToStr(Index));
end;

begin
  L := TVirtualList.Create(nil);
  L.OnChangeItem := @Changed;
  L.AddItem(4);
  L.AddItem(6);
  L.ChangeDelay := 0;
  L.SelectedIndex[1] := True;
  if @L.OnChangeItem = @Changed then Writeln('same handler');
  L.OnChangeItem := nil;
  L.SelectedIndex[0] := True;
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"changed 6 at 1", "same handler"}));
}

// Three files go in a fresh temporary directory: b.jpg gets all five bytes, a.txt and c.txt the
// first two.
struct FileList : testing::Test {
    QTemporaryDir dir;
    void SetUp() override {
        for (const char* name : {"a.txt", "b.jpg", "c.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("12345", name[0] == 'b' ? 5 : 2);
        }
    }
    // Prefixes a script with the constant D, the directory path ending in a slash, so a file's
    // full name is D plus its bare name.
    std::string script(const char* body) const {
        return "const D = '" + dir.path().toStdString() + "/';\n" + body;
    }
};

// The accept handler turns down c.txt, so two files remain and index 1 is b.jpg with 5 bytes. Each
// read of FileList or SelectedFileList returns a distinct list that the script frees, and nothing
// is selected. Files joins the names with '|'. Index 2, past the end, gives an empty name and a
// size of -1.
TEST_F(FileList, FilesAcceptedOnesAndCopies) {
    const scripttest::RunResult r = run(script(R"(
var
  F: TFileList;
  S, A, B: TWideStringList;

function Accept(Sender: TFileList; const FileName: WideString): Boolean;
begin
  Result := Pos('c.txt', FileName) = 0;
end;

begin
  F := TFileList.Create(nil);
  F.OnAcceptFile := @Accept;
  S := TWideStringList.Create;
  S.Add(D + 'a.txt');
  S.Add(D + 'b.jpg');
  S.Add(D + 'c.txt');
  F.AddFiles(S);
  Writeln(IntToStr(F.Count) + ' ' + IntToStr(F.FileSize[1]));
  if F[0] = D + 'a.txt' then Writeln('default property');
  A := F.FileList;
  B := F.FileList;
  if A <> B then Writeln('two lists ' + IntToStr(A.Count));
  A.Free;
  B.Free;
  A := F.SelectedFileList;
  B := F.SelectedFileList;
  if A <> B then Writeln('two selections ' + IntToStr(A.Count));
  A.Free;
  B.Free;
  if F.Files = D + 'a.txt|' + D + 'b.jpg' then Writeln('joined');
  if (F.FileName[2] = '') and (F.FileSize[2] = -1) then Writeln('no row 2');
  F.Free;
  S.Free;
end.
)"));
    EXPECT_EQ(r.output, (QStringList{"2 5", "default property", "two lists 2", "two selections 0",
                                     "joined", "no row 2"}));
}

// A file list is a TVirtualList to scripts but not at run time: the virtual
// list's own members name themselves in the error, the control properties
// they share work.
TEST(FileListAsVirtualList, OwnMembersFailByNameSharedOnesWork) {
    // Each case runs on a fresh TFileList inside try/except. The virtual list's row, state,
    // option, event and header members raise and name themselves, while Count and the control
    // properties shared with it work.
    struct Case {
        const char* name;
        const char* statement;
        const char* output;
    };
    for (const Case& c : {
             Case{"a row method", "F.AddItem(1)",
                  "Exception: TVirtualList.AddItem is not available on a TFileList"},
             Case{"an indexed state", "if F.CheckedIndex[0] then",
                  "Exception: TVirtualList.CheckedIndex is not available on a TFileList"},
             Case{"an option", "F.MultiSelect := True",
                  "Exception: TVirtualList.MultiSelect is not available on a TFileList"},
             Case{"an event", "F.OnChangeItem := nil",
                  "Exception: TVirtualList.OnChangeItem is not available on a TFileList"},
             Case{"the header", "F.Header.AddColumn(1)",
                  "Exception: TVirtualList.Header is not available on a TFileList"},
             Case{"its own Count", "Writeln(IntToStr(F.Count))", "0"},
             Case{"a control property", "F.Indent := 7; Writeln(IntToStr(F.Indent))", "7"},
             Case{"the tree's text", "F.AccessibleName := 'Файлы'; Writeln(F.AccessibleName)",
                  "Файлы"},
         }) {
        const std::string source =
            std::string("var F: TFileList;\nbegin\n  F := TFileList.Create(nil);\n  try\n    ") +
            c.statement +
            ";\n  except\n    Writeln(ExceptionToString(ExceptionType, ExceptionParam));\n"
            "  end;\n  F.Free;\nend.\n";
        const scripttest::RunResult r = run(source);
        EXPECT_EQ(r.output, QStringList{QString::fromUtf8(c.output)}) << c.name;
    }
}

// The uploader list's Canvas is declared read-write but has no write
// helper: reading it runs, a script that assigns it compiles and is refused
// when it is loaded.
TEST(UploaderList, CanvasAssignmentFailsAtLoad) {
    // The read goes through run(). The write goes to runScript directly, because a failed load is
    // the expected result.
    const char* head = "var U: TUploaderList;\nbegin\n  U := TUploaderList.Create(nil);\n  ";
    scripttest::RunResult r =
        run(std::string(head) + "if U.Canvas <> nil then Writeln('canvas');\n  U.Free;\nend.\n");
    EXPECT_EQ(r.output, QStringList{"canvas"});
    r = scripttest::runScript(std::string(head) + "U.Canvas := U.Canvas;\n  U.Free;\nend.\n");
    EXPECT_TRUE(r.compiled) << r.error;
    EXPECT_FALSE(r.loaded);
    // The loader's error names the import that failed.
    EXPECT_NE(r.error.find("Cannot Import"), std::string::npos) << r.error;
}

// TestUploaderList: a list over a manager of three made-up plug-ins, so
// the events hand scripts real records.
struct UploaderFixture final : pascal::TPSPlugin {
    // SupportImages follows MaxSize. Alpha, with a size past 32 bits, and gamma get it; Бета, with
    // size 0, does not. The filter's output shows 'images' only for those two.
    static host::TPluginInfo info(const char* file, const char* name, std::int64_t maxSize) {
        host::TPluginInfo i;
        i.FileName = QString::fromUtf8(file);
        i.Name = QString::fromUtf8(name);
        i.URL = QStringLiteral("http://127.0.0.1/") + i.Name;
        i.MaxSize = maxSize;
        i.MaxWidth = 800;
        i.SupportImages = maxSize > 0;
        return i;
    }
    // Built once on the first call and shared by every list TestUploaderList makes. The upload
    // path does not exist.
    static host::TUploadManager& manager() {
        static host::TUploadManager m(
            QStringLiteral("/nonexistent/upload"),
            {info("a.so", "alpha", 5000000000), info("b.so", "Бета", 0), info("c.so", "gamma", 7)});
        return m;
    }
    static void TestUploaderList(pascal::NativeCall& c) {
        // Each call makes a new list over the shared manager and hands it to the script as a new
        // object, which the script frees.
        scriptapi::returnNewObject(c, new host::TUploaderList(nullptr, &manager()));
    }
    // One table feeds both the compile-time declaration and the run-time binding, so the name and
    // signature match.
    static constexpr scriptapi::RoutineDecl kRoutines[] = {
        {"function TestUploaderList: TUploaderList", TestUploaderList}};
    const char* name() const override { return "UploaderFixture"; }
    void CompileImport(pascal::Compiler& c) override { scriptapi::declareRoutines(c, kRoutines); }
    void ExecImport(pascal::Executor& e) override { scriptapi::BindScriptRoutines(e, kRoutines); }
};

// The filter sees every plug-in with its index and full record, including the 64-bit MaxSize.
// Setting UploadPluginIndex to 2 fires OnChangePlugin for gamma. CheckedPlugins takes a copy, so
// changing A[1] after the assignment leaves the read-back at 0 and 2.
TEST(UploaderList, EventsGetThePluginRecordAndArraysAreCopies) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<UploaderFixture>());
    const scripttest::RunResult r = scripttest::runScript(R"(
var
  L: TUploaderList;
  A: TIntegerArray;

function Filter(Sender: TObject; PluginIndex: Integer; const PluginInfo: TPluginInfo): Boolean;
begin
  Writeln(IntToStr(PluginIndex) + ' ' + PluginInfo.FileName + ' ' + PluginInfo.Name + ' ' +
    PluginInfo.URL + ' ' + IntToStr(PluginInfo.MaxWidth));
  if PluginInfo.MaxSize = 5000000000 then Writeln('big');
  if PluginInfo.SupportImages then Writeln('images');
  Result := PluginIndex = 1;
end;

procedure Changed(Sender: TObject; const PluginInfo: TPluginInfo);
begin
  Writeln('changed ' + PluginInfo.Name);
end;

begin
  L := TestUploaderList;
  L.OnFilterPlugin := @Filter;
  L.RefreshList;
  L.OnChangePlugin := @Changed;
  L.UploadPluginIndex := 2;
  Writeln(IntToStr(L.UploadPluginIndex));
  L.CheckBoxes := True;
  SetLength(A, 2);
  A[0] := 0;
  A[1] := 2;
  L.CheckedPlugins := A;
  A[1] := 1;
  A := L.CheckedPlugins;
  Writeln(IntToStr(Length(A)) + ' ' + IntToStr(A[0]) + ' ' + IntToStr(A[1]));
  L.Free;
end.
)",
                                                          std::move(extra));
    // ASSERT, because without a run the output comparison says nothing.
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output,
              // In the tree's order: by name, Latin before Cyrillic.
              (QStringList{"0 a.so alpha http://127.0.0.1/alpha 800", "big", "images",
                           "2 c.so gamma http://127.0.0.1/gamma 800", "images",
                           "1 b.so Бета http://127.0.0.1/Бета 800", "changed gamma", "2", "2 0 2"}))
        << r.output.join(u'\n').toStdString();
}

// The whole-API script of the other plug-ins writes every read-write
// property, which this plug-in's Canvas refuses by design; here every
// property is read and written back except that one, every method called.
TEST(UploaderList, EveryMemberButTheCanvasWriteLoadsAndRuns) {
    // Builds one script from the recorder. Each recorded property of the uploader list gets a
    // variable of the recorded type, a read into it and, for all but Canvas, a write back.
    // RefreshList, and SaveState and LoadState with an empty name, follow.
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    std::string vars = "var U: TUploaderList;\n", body;
    int n = 0, properties = 0;
    for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
        if (p.plugin != "TPSImport_UploaderList") continue;
        for (const scriptapi::RecordedDeclaration& d : p.declarations) {
            if (d.kind != scriptapi::RecordedDeclaration::Property) continue;
            ++properties;
            const std::string v = "v" + std::to_string(++n);
            vars += "  " + v + ": " + d.text + ";\n";
            body += "  " + v + " := U." + d.name + ";\n";
            if (d.name != "Canvas") body += "  U." + d.name + " := " + v + ";\n";
        }
    }
    // The recorded property count must stay 58, so any change in the list's properties fails here
    // before the script runs.
    EXPECT_EQ(properties, 58);
    const scripttest::RunResult r =
        run(vars + "begin\n  U := TUploaderList.Create(nil);\n" + body +
            "  U.RefreshList;\n  U.SaveState('');\n  U.LoadState('');\n  U.Free;\n"
            "  Writeln('done');\nend.\n");
    EXPECT_EQ(r.output, QStringList{"done"});
}

// KeptList: one list the test keeps past the run; CellText asks it for a
// cell's text as painting does, so OnGetItemText runs with its var Text.
struct ListFixture final : pascal::TPSPlugin {
    // Made once and never destroyed, so the list outlives the script run and the test can inspect
    // it afterwards. It is marked program-owned before any script sees it.
    static media::TVirtualList& kept() {
        static media::TVirtualList* l = [] {
            auto* list = new media::TVirtualList(nullptr);
            list->setProgramOwned(true);
            return list;
        }();
        return *l;
    }
    // Every call returns the same kept list, unlike TestUploaderList's fresh one.
    static void KeptList(pascal::NativeCall& c) { scriptapi::returnObject(c, &kept()); }
    static void CellText(pascal::NativeCall& c) {
        auto* l = scriptapi::objectArg<media::TVirtualList>(c, 0);
        // The script's Cardinal index becomes a TItemIndex and the column an int, for the same
        // Text call painting makes.
        const auto index = static_cast<media::TItemIndex>(c.intArg(1));
        scriptapi::returnWide(c, l->Text(l->nodeOfIndex(index), static_cast<int>(c.intArg(2))));
    }
    static constexpr scriptapi::RoutineDecl kRoutines[] = {
        {"function KeptList: TVirtualList", KeptList},
        {"function CellText(L: TVirtualList; Index: Cardinal; Column: Integer): WideString",
         CellText}};
    const char* name() const override { return "ListFixture"; }
    void CompileImport(pascal::Compiler& c) override { scriptapi::declareRoutines(c, kRoutines); }
    void ExecImport(pascal::Executor& e) override { scriptapi::BindScriptRoutines(e, kRoutines); }
};

// Text starts empty on each call and the handler appends to it. So row 1, column 1 yields ID 50 at
// index 1, and row 0, column 0 yields ID 40 at index 0.
TEST(VirtualList, TextHandlersWriteBackAndGoInertWithTheirRun) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<ListFixture>());
    const scripttest::RunResult r = scripttest::runScript(R"(
var
  L: TVirtualList;

procedure GetText(Sender: TVirtualList; Column: TColIndex; ID: TItemID; Index: TItemIndex;
  var Text: WideString);
begin
  Text := Text + 'строка ' + IntToStr(ID) + '/' + IntToStr(Index) + '/' + IntToStr(Column);
end;

begin
  L := KeptList;
  L.Header.AddColumn(1);
  L.Header.AddColumn(2);
  L.AddItem(40);
  L.AddItem(50);
  L.OnGetItemText := @GetText;
  Writeln(CellText(L, 1, 1));
  Writeln(CellText(L, 0, 0));
end.
)",
                                                          std::move(extra));
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, (QStringList{"строка 50/1/1", "строка 40/0/0"}))
        << r.output.join(u'\n').toStdString();
    // The run is over: its handler is still assigned but calls nothing.
    media::TVirtualList& l = ListFixture::kept();
    EXPECT_TRUE(static_cast<bool>(l.OnGetItemText));
    // Row 0, column 0 now yields an empty string rather than 'строка 40/0/0'.
    EXPECT_EQ(l.Text(l.nodeOfIndex(0), 0), QString());
}

} // namespace
