// The list view's item, group, column, collection and header classes,
// through scripts over the program's TListView offscreen: default
// properties, walks with and without groups, the moves and their guards,
// index checks, the class check of the item walks typed TLVColumn, the
// deletions, Free, and the plain pointers the layer keeps.
//
// Until the list-view plug-in runs in the test program, a test plug-in of
// this file declares what the tables' texts name (the list-view plug-in's
// types, its classes ahead, a TListView with Items, Groups and Header) and
// then the tables; once the plug-in declares them itself, the test plug-in
// stands aside and the same scripts run on the real one.

#include "scriptrunner.h"

#include "scriptapi/program/lvbind_parts_p.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/declarationrecorder.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualfactories.h"

#include "media/listview.h"
#include "platform/listview/lvmanagers.h"
#include "platform/listview/lvmodel.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace scriptapi;
using pascal::NativeCall;

// The list-view plug-in's plain types, as it declares them.
const TypeDecl kTypes[] = {
    {"TLVItemArray", "array of TLVItem"},
    {"TLVGroupArray", "array of TLVGroup"},
    {"TLVColumnArray", "array of TLVColumn"},
    {"TBlendMode", "( bmConstantAlpha, bmPerPixelAlpha, bmMasterAlpha, bmConstantAlphaAndColor )"},
    {"TVertAlignment", "( vaTop, vaBottom, vaCenter )"},
    {"TKeyState", "( ksControl, ksLButton, ksMButton, ksRButton, ksShift, ksAlt, ksButton )"},
    {"TKeyStates", "set of TKeyState"},
    {"TMouseButtonEx", "( mbeNone, mbeLeft, mbeRight, mbeMiddle )"},
    {"TMouseButtonsEx", "set of TMouseButtonEx"},
    {"TColumnDropDownButtonState", "( cdbsHovering, dbsDown, cdbsClickPending )"},
    {"TColumnDropDownButtonStates", "set of TColumnDropDownButtonState"},
    {"TItemHitTestInfo", "( htStateIcon, htOnIcon, htOnLabel, htOnClickSelectBounds, "
                         "htOnDragSelectBounds, htOnText, htOnCheck, htOnEdit )"},
    {"TItemHitTestInfoSet", "set of TItemHitTestInfo"},
    {"TRectArray", "array of TRect"},
    {"TCheckType", "( ctNone, ctNoneWithSpace, ctBox, ctRadio )"},
    {"TImageSize", "( isSmall, isLarge, isExtraLarge )"},
    {"TRectArrayObject",
     "record LabelRect : TRect; IconRect : TRect; TextRect : TRect; CheckRect : TRect; "
     "BoundsRect : TRect; ClickSelectBoundsRect : TRect; DragSelectBoundsRect : TRect; "
     "FullTextRect : TRect; SelectionRect : TRect; FullFocusSelRect : TRect; "
     "FocusChangeInvalidRect : TRect; EditRect : TRect; SortRect : TRect; StateRect : TRect; "
     "TextRects : TRectArray; ExpandButtonRect : TRect; BandRect : TRect; BackGndRect : TRect; "
     "GroupRect : TRect; DropDownArrow : TRect; end"},
    {"TGroupHitTestInfo", "( gtOnBand, gtOnCheckbox, gtOnExpandButton, gtOnIcon, gtOnLabel, "
                          "gtOnText, gtOnHeader, gtOnFooter, gtOnLeftMargin, gtOnRightMargin )"},
    {"TGroupHitTestInfoSet", "set of TGroupHitTestInfo"},
    {"TGroupMarginEdge", "( gmeBackground, gmeTop, gmeBottom, gmeLeft, gmeRight, gmeForeground )"},
    {"TColumnHitTestInfo", "( ctOnCheckbox, ctOnIcon, ctOnLabel, ctOnText )"},
    {"TColumnHitTestInfoSet", "set of TColumnHitTestInfo"},
    {"THeaderType", "( htHeader, htFooter )"},
    {"TSortDirection", "( sdNone, sdAscending, sdDescending )"},
};

using LV = media::TListView;

// Each of the three readers hands the script one of the view's own parts (its items, groups or
// header) through visual::returnOwned; the members declare them with no setter.
void TListView_Items(NativeCall& c) {
    visual::returnOwned(c, self<LV>(c).Items());
}
void TListView_Groups(NativeCall& c) {
    visual::returnOwned(c, self<LV>(c).Groups());
}
void TListView_Header(NativeCall& c) {
    visual::returnOwned(c, self<LV>(c).Header());
}
// BeginUpdate and EndUpdate only forward to the view; the script is left to pair them.
void TListView_BeginUpdate(NativeCall& c) {
    self<LV>(c).BeginUpdate();
}
void TListView_EndUpdate(NativeCall& c) {
    self<LV>(c).EndUpdate();
}

// These are the only TListView members the test plug-in declares, enough for the scripts below.
// Items is typed TLVGlobalItems, the class CompileImport declares ahead before this table is
// declared.
const MemberDecl kListMembers[] = {
    method("Procedure BeginUpdate", TListView_BeginUpdate),
    method("Procedure EndUpdate", TListView_EndUpdate),
    property("Items", "TLVGlobalItems", 1, TListView_Items, nullptr),
    property("Groups", "TLVGroups", 1, TListView_Groups, nullptr),
    property("Header", "TLVHeader", 1, TListView_Header, nullptr),
};
// TListView descends from TCustomControl, is matched to the media class through
// LV::staticClassInfo, and takes its constructors from visual::winControlFactories<LV>, so
// TListView.Create(nil) works in the scripts.
const ClassTable kList = {"TListView",  "TCustomControl", &LV::staticClassInfo,
                          kListMembers, nullptr,          visual::winControlFactories<LV>};
// This table gives TLVHeaderDragManager a class with no members of its own. CompileImport declares
// it before the nine tables, so the name is already known when they are declared.
const ClassTable kHeaderDragManager = {"TLVHeaderDragManager",
                                       "TPersistent",
                                       &listview::TEasyHeaderDragManager::staticClassInfo,
                                       {},
                                       nullptr,
                                       {}};

// The tables in the order the list-view plug-in declares them.
const ClassTable* declared[] = {
    &lvbind::groupsTable(), &lvbind::columnsTable(),     &lvbind::headerTable(),
    &lvbind::itemsTable(),  &lvbind::globalItemsTable(), &lvbind::columnDropDownButtonTable(),
    &lvbind::itemTable(),   &lvbind::groupTable(),       &lvbind::columnTable(),
};

// This plug-in makes the test program declare and bind the list-view classes when the real plug-in
// has not done so. When that plug-in has, both of its imports return at once.
class TPSImport_LVElementsTest final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_LVElementsTest"; }

    // The order matters. The class names come first, as plain TPersistent descendants, so the
    // tables can name one another. Then TLVGlobalItems is declared ahead, then TListView, then
    // kTypes, whose array types name TLVItem, TLVGroup and TLVColumn. The drag manager and the
    // nine tables follow. kList comes last because its properties are typed with classes from
    // those tables.
    void CompileImport(pascal::Compiler& c) override {
        // TLVItem stands for the whole set: if it is found, everything else was declared too, and
        // declaring it again would clash.
        if (c.findClass("TLVItem")) return; // the list-view plug-in declared them
        // These are the class names the tables refer to, all declared with TPersistent as parent.
        // Their members come later, from the tables.
        for (const char* n : {"TLVItem", "TLVGroup", "TLVColumn", "TLVItems", "TLVGroups",
                              "TLVColumns", "TLVHeader", "TLVColumnDropDownButton"})
            c.declareClass(c.findClass("TPersistent"), n);
        declareClassAhead(c, "TLVGlobalItems");
        c.declareClass(c.findClass("TCustomControl"), "TListView");
        declareTypes(c, kTypes);
        DeclareScriptClass(c, kHeaderDragManager);
        // The tables are declared in the order of the declared array, which follows the list-view
        // plug-in's own order.
        for (const ClassTable* t : declared)
            DeclareScriptClass(c, *t);
        DeclareScriptClass(c, kList);
    }
    // On the run side, the same guard applies through findBinding. The classes are then bound to
    // their native code, after the script has already compiled against the declarations above.
    void ExecImport(pascal::Executor& exec) override {
        if (exec.findBinding("TLVItem")) return;
        BindScriptClass(exec, kList);
        BindScriptClass(exec, lvbind::itemTable());
        BindScriptClass(exec, lvbind::groupTable());
        BindScriptClass(exec, lvbind::columnTable());
        BindScriptClass(exec, kHeaderDragManager);
        for (const ClassTable* t : declared)
            BindScriptClass(exec, *t);
    }
};

// This runs the script with the test plug-in added to the runner's plug-ins and returns the result
// without checking it. CompileOrNot uses it directly because some of its scripts are meant to fail
// to compile.
scripttest::RunResult runLV(const std::string& source) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<TPSImport_LVElementsTest>());
    return scripttest::runScript(source, std::move(extra));
}
// This is like runLV, but it also expects the script to compile, load and run, and reports the
// error and the source otherwise. The result is still returned, so a test can go on to compare the
// output.
scripttest::RunResult run(const std::string& source) {
    scripttest::RunResult r = runLV(source);
    EXPECT_TRUE(r.compiled && r.loaded && r.ran) << r.error << "\n" << source;
    return r;
}

// A script around a statement that should raise: what it printed, the
// error's text, and the item count after.
std::string tryScript(const char* setup, const char* statement) {
    return std::string("var L, M: TListView; G, H: TLVGroup; I, J: TLVItem; C: TLVColumn;\n"
                       "  A: TLVItemArray;\n"
                       "begin\n  L := TListView.Create(nil);\n  M := TListView.Create(nil);\n"
                       "  G := L.Groups.Add(0);\n  H := L.Groups.Add(1);\n"
                       "  I := G.Items.Add(nil); G.Items.Add(nil); G.Items.Add(nil);\n"
                       "  J := M.Items.Add(0);\n  C := L.Header.Columns.Add(0);\n  ") +
           setup + "\n  try\n    " + statement +
           ";\n    Writeln('no error');\n  except\n"
           "    Writeln(ExceptionToString(ExceptionType, ExceptionParam));\n  end;\n"
           "  Writeln(IntToStr(L.Items.Count) + ' ' + IntToStr(M.Items.Count));\n"
           "  L.Free;\n  M.Free;\nend.\n";
}

// Each class declares the number of methods and properties it is issued
// with, and the compiler keeps every one (no member names a type the list view lacks).
TEST(ListViewElements, EveryMemberIsDeclaredAndKept) {
    // This builds the program's test plug-ins plus this one into an ImportSet and declares them
    // all into a fresh compiler. The DeclarationRecorder notes each declaration, its owner and
    // whether the compiler kept it.
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list = scripttest::testPlugins();
    list.push_back(std::make_unique<TPSImport_LVElementsTest>());
    pascal::ImportSet plugins(std::move(list));
    pascal::Compiler compiler;
    DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    // The nine classes of these tables; the managers' (declared with them
    // once the list-view plug-in is among the program's) count elsewhere.
    const std::map<std::string, std::pair<int, int>> part = {
        {"TLVItem", {4, 44}},   {"TLVGroup", {10, 19}},     {"TLVColumn", {4, 23}},
        {"TLVItems", {13, 7}},  {"TLVGlobalItems", {7, 4}}, {"TLVGroups", {54, 8}},
        {"TLVColumns", {4, 3}}, {"TLVHeader", {19, 19}},    {"TLVColumnDropDownButton", {1, 6}},
    };
    std::map<std::string, std::pair<int, int>> counts;
    std::vector<std::string> dropped;
    for (const PluginDeclarations& p : recorder.plugins())
        for (const RecordedDeclaration& d : p.declarations) {
            // rfind with position 0 is a prefix test. Every owner whose name starts with TLV is
            // checked for dropped members, not just the nine counted below.
            if (d.owner.rfind("TLV", 0) != 0) continue;
            if ((d.kind == RecordedDeclaration::Method ||
                 d.kind == RecordedDeclaration::Property) &&
                !d.kept)
                dropped.push_back(d.owner + "." + d.name + d.text);
            // Only the nine classes in part are counted. A member of any of them that was declared
            // but not kept still counts here, and is caught by the dropped check instead.
            if (!part.contains(d.owner)) continue;
            if (d.kind == RecordedDeclaration::Method) ++counts[d.owner].first;
            if (d.kind == RecordedDeclaration::Property) ++counts[d.owner].second;
        }
    // counts only gains an entry for an owner that has at least one method or property. Since
    // every pair in part is nonzero, equal maps mean each of the nine classes has exactly its
    // listed numbers.
    EXPECT_EQ(counts, part);
    // Comparing with an empty vector makes a failure print every dropped member as owner.name plus
    // its declared text.
    EXPECT_EQ(dropped, std::vector<std::string>{});
}

// Traced: Captions[2] was never set and reads empty, and the Tag is 5, taken from Items.Add(5).
// GroupKey round-trips the top unsigned 32-bit value. An unset ImageIndexes[1] reads -1.
// StateImageIndex reads 3, the entry set through StateImageIndexes[0]. A width of -5 reads back as
// 0. TLVColumnDropDownButton.Create(C) gives the column's existing button.
TEST(ListViewElements, ElementsKeepWhatAScriptSets) {
    const scripttest::RunResult r = run(R"(
var
  L: TListView;
  I: TLVItem;
  C: TLVColumn;
begin
  L := TListView.Create(nil);
  I := L.Items.Add(5);
  I.Caption := 'Имя';
  I.Captions[3] := 'третья';
  Writeln(I.Caption + '|' + I.Captions[3] + '|' + I.Captions[2] + '|' + IntToStr(I.Tag));
  I.GroupKey[1] := 4294967295;
  if I.GroupKey[1] = 4294967295 then Writeln('key kept');
  I.ImageIndexes[2] := 7;
  I.StateImageIndexes[0] := 3;
  Writeln(IntToStr(I.ImageIndexes[2]) + ' ' + IntToStr(I.ImageIndexes[1]) + ' ' +
          IntToStr(I.StateImageIndex));
  I.CheckType := ctBox;
  I.Checked := True;
  if (I.CheckType = ctBox) and I.Checked then Writeln('checked box');
  I.VertAlignment := vaBottom;
  if I.VertAlignment = vaBottom then Writeln('bottom');
  if (I.OwnerListView = L) and (I.OwnerGroup = L.Groups[0]) and (I.OwnerItems = L.Groups[0].Items)
  then Writeln('owners');
  C := L.Header.Columns.Add(9);
  C.Caption := 'Колонка';
  C.Width := -5;
  C.SortDirection := sdDescending;
  Writeln(C.Caption + ' ' + IntToStr(C.Width) + ' ' + IntToStr(C.Tag));
  if C.DropDownButton.Owner = C then Writeln('button of its column');
  C.DropDownButton.State := [dbsDown];
  if TLVColumnDropDownButton.Create(C) = C.DropDownButton then Writeln('one button');
  if dbsDown in C.DropDownButton.State then Writeln('down');
  L.Free;
end.
)");
    // The item was added with no group, yet its OwnerGroup is L.Groups[0]. So an item added to the
    // view's items lands in a first group, and "owners" is printed.
    EXPECT_EQ(r.output,
              (QStringList{"Имя|третья||5", "key kept", "7 -1 3", "checked box", "bottom", "owners",
                           "Колонка 0 9", "button of its column", "one button", "down"}));
}

// G holds g0..g3 and H holds h4 and h5. L.Items numbers the items across the groups in group
// order, so L.Items[5] is h5 and IndexOf(H[1]) is 5. The new column's caption is empty, which
// leaves the trailing space on the first line.
TEST(ListViewElements, DefaultPropertiesIndexTheirCollections) {
    const scripttest::RunResult r = run(R"(
var
  L: TListView;
  G, H: TLVGroup;
  K: Integer;
  S: WideString;
begin
  L := TListView.Create(nil);
  G := L.Groups.Add(0);
  H := L.Groups.Add(0);
  for K := 0 to 5 do
    if K < 4 then G.Items.Add(nil).Caption := 'g' + IntToStr(K)
    else H.Items.Add(nil).Caption := 'h' + IntToStr(K);
  Writeln(L.Items[5].Caption + ' ' + L.Items[3].Caption + ' ' + L.Groups[1][0].Caption + ' ' +
          G[0].Caption + ' ' + L.Groups[0].Items[1].Caption + ' ' + L.Header.Columns.Add(0).Caption);
  S := '';
  for K := 0 to L.Items.Count - 1 do S := S + L.Items[K].Caption;
  Writeln(S);
  S := '';
  for K := 0 to H.ItemCount - 1 do S := S + H[K].Caption;
  Writeln(S + ' ' + IntToStr(L.Items.IndexOf(H[1])) + ' ' + IntToStr(L.Groups.ItemCount));
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"h5 g3 h4 g0 g1 ", "g0g1g2g3h4h5", "h4h5 5 6"}));
}

// The walks over every item run across the groups; those over the visible
// ones skip hidden items and the items of collapsed or hidden groups.
TEST(ListViewElements, WalksWithAndWithoutGroups) {
    // Traced: the three items added with no group form the first group, so Groups.ItemCount is 3.
    // a1 and b0 are hidden. The full walk and the in-group walk still include them, while the
    // visible walk backwards gives b2b1a2a0. Once G is collapsed, only a0 and a2 remain visible,
    // and the last item of the first group is a2.
    const scripttest::RunResult r = run(R"(
var
  L: TListView;
  G: TLVGroup;
  I: TLVItem;
  K: Integer;
  S: WideString;
begin
  L := TListView.Create(nil);
  for K := 0 to 2 do L.Items.Add(K).Caption := 'a' + IntToStr(K);
  Writeln(IntToStr(L.Groups.ItemCount) + ' ' + IntToStr(L.Items.Count));
  G := L.Groups.Add(0);
  for K := 0 to 2 do G.Items.Add(nil).Caption := 'b' + IntToStr(K);
  L.Items[1].Visible := False;
  G[0].Visible := False;
  S := '';
  I := L.Groups.FirstItem;
  while I <> nil do begin S := S + I.Caption; I := L.Groups.NextItem(I); end;
  Writeln(S);
  S := '';
  I := L.Groups.LastVisibleItem;
  while I <> nil do begin S := S + I.Caption; I := L.Groups.PrevVisibleItem(I); end;
  Writeln(S);
  G.Expanded := False;
  S := '';
  I := L.Groups.FirstVisibleItem;
  while I <> nil do begin S := S + I.Caption; I := L.Groups.NextVisibleItem(I); end;
  Writeln(S);
  S := '';
  I := L.Groups.FirstInGroup(G);
  while I <> nil do begin S := S + I.Caption; I := L.Groups.NextInGroup(G, I); end;
  Writeln(S + ' ' + L.Groups.LastInGroup(L.Groups.FirstGroup).Caption);
  if L.Groups.NextGroup(L.Groups.FirstGroup) = G then Writeln('next group');
  L.Free;
end.
)");
    EXPECT_EQ(r.output,
              (QStringList{"3 3", "a0a1a2b0b1b2", "b2b1a2a0", "a0a2", "b0b1b2 a2", "next group"}));
}

// The moves of the group collection: each case runs on the groups
// A = a0 a1 a2 and B = b0 and prints both after the move.
TEST(ListViewElements, MovesKeepTheirGuards) {
    // Traced from the table: an item moved into its own group goes to that group's end (a1a2a0),
    // and one moved to another group is appended there. A nil item or group, equal indexes (even
    // negative ones) and an index equal to the count all leave both groups as they were, with no
    // error.
    struct Case {
        const char* name;
        const char* move;
        const char* after;
    };
    for (const Case& c : {
             Case{"an item, nil", "L.Groups.MoveItem(nil, B)", "a0a1a2 b0"},
             Case{"to the group nil", "L.Groups.MoveItem(A[1], nil)", "a0a1a2 b0"},
             Case{"to its own group", "L.Groups.MoveItem(A[0], A)", "a1a2a0 b0"},
             Case{"to another group", "L.Groups.MoveItem(A[1], B)", "a0a2 b0a1"},
             Case{"in a group", "L.Groups.MoveGroupEx(A, 0, 2)", "a1a2a0 b0"},
             Case{"in the group nil", "L.Groups.MoveGroupEx(nil, 0, 2)", "a0a1a2 b0"},
             Case{"equal indexes", "L.Groups.MoveGroupEx(A, 1, 1)", "a0a1a2 b0"},
             Case{"from the count", "L.Groups.MoveGroupEx(A, 3, 0)", "a0a1a2 b0"},
             Case{"to the count", "L.Groups.MoveGroupEx(A, 0, 3)", "a0a1a2 b0"},
             Case{"equal negative indexes", "L.Groups.MoveGroupEx(A, -1, -1)", "a0a1a2 b0"},
             Case{"in the first group", "L.Groups.MoveGroup(2, 0)", "a2a0a1 b0"},
             Case{"in the first group, to the count", "L.Groups.MoveGroup(1, 3)", "a0a1a2 b0"},
         }) {
        // The second loop checks that each item's Index matches its place after the move. Any
        // mismatch prints 'index', which breaks the single expected line.
        const std::string source =
            std::string("var L: TListView; A, B: TLVGroup; K: Integer; S: WideString;\n"
                        "begin\n  L := TListView.Create(nil);\n"
                        "  A := L.Groups.Add(0); B := L.Groups.Add(0);\n"
                        "  for K := 0 to 2 do A.Items.Add(nil).Caption := 'a' + IntToStr(K);\n"
                        "  B.Items.Add(nil).Caption := 'b0';\n  ") +
            c.move +
            ";\n  S := '';\n  for K := 0 to A.ItemCount - 1 do S := S + A[K].Caption;\n"
            "  S := S + ' ';\n  for K := 0 to B.ItemCount - 1 do S := S + B[K].Caption;\n"
            "  Writeln(S);\n"
            "  for K := 0 to A.ItemCount - 1 do if A[K].Index <> K then Writeln('index');\n"
            "  L.Free;\nend.\n";
        EXPECT_EQ(run(source).output, QStringList{QString::fromUtf8(c.after)}) << c.name;
    }
    // With no groups at all, MoveGroup(0, 1) raises nothing and creates no group, unlike
    // MoveGroup(1, -2) in the index test, where a group exists.
    EXPECT_EQ(run("var L: TListView;\nbegin\n  L := TListView.Create(nil);\n"
                  "  L.Groups.MoveGroup(0, 1);\n  Writeln(IntToStr(L.Groups.ItemCount));\n"
                  "  L.Free;\nend.\n")
                  .output,
              QStringList{"0"})
        << "a list without groups";
}

// Every index a script hands in is checked: out of range is the script's
// EListError, which it can catch, and nothing has changed.
TEST(ListViewElements, AnIndexOutOfRangeIsAScriptError) {
    // Each statement runs on the tryScript fixture. The caught message names the bad index, and
    // the trailing "3 1" shows that neither view lost or gained an item. G has three items, H
    // none, and the header one column, which is why 3, 0 and 1 are out of range.
    struct Case {
        const char* name;
        const char* statement;
        const char* error;
    };
    for (const Case& c : {
             Case{"the list's items", "Writeln(L.Items[3].Caption)",
                  "List index out of bounds (3)"},
             Case{"a negative one", "Writeln(L.Items[-1].Caption)",
                  "List index out of bounds (-1)"},
             Case{"a group", "Writeln(L.Groups[2].Caption)", "List index out of bounds (2)"},
             Case{"a group's item", "Writeln(G[3].Caption)", "List index out of bounds (3)"},
             Case{"a group's items", "Writeln(G.Items[-2].Caption)",
                  "List index out of bounds (-2)"},
             Case{"an empty group", "Writeln(H.Item[0].Caption)", "List index out of bounds (0)"},
             Case{"a column", "Writeln(L.Header.Columns[1].Caption)",
                  "List index out of bounds (1)"},
             Case{"deleting", "G.Items.Delete(3)", "List index out of bounds (3)"},
             Case{"deleting across groups", "L.Items.Delete(-1, True)",
                  "List index out of bounds (-1)"},
             Case{"inserting past the end", "G.Items.Insert(4, nil)",
                  "List index out of bounds (4)"},
             Case{"inserting a group", "L.Groups.Insert(-1, 0)", "List index out of bounds (-1)"},
             Case{"inserting a column", "L.Header.Columns.Insert(2, 0)",
                  "List index out of bounds (2)"},
             Case{"exchanging", "L.Items.Exchange(0, 3)", "List index out of bounds (3)"},
             Case{"a caption's column", "I.Captions[-1] := 'x'", "List index out of bounds (-1)"},
             Case{"a caption far out", "I.Captions[100000] := 'x'",
                  "List index out of bounds (100000)"},
             Case{"a detail line", "Writeln(IntToStr(I.Details[-3]))",
                  "List index out of bounds (-3)"},
             Case{"a column's place", "C.Position := 1", "List index out of bounds (1)"},
             Case{"moving from a negative index", "L.Groups.MoveGroupEx(G, -1, 2)",
                  "List index out of bounds (-1)"},
             Case{"moving to a negative index", "L.Groups.MoveGroup(1, -2)",
                  "List index out of bounds (-2)"},
         }) {
        // The empty setup means the only thing that differs between cases is the statement under
        // test.
        const scripttest::RunResult r = run(tryScript("", c.statement));
        EXPECT_EQ(r.output, (QStringList{"Exception: " + QString::fromUtf8(c.error), "3 1"}))
            << c.name;
    }
}

// The item walks of TLVItems are typed TLVColumn but give items: a column
// member on one is the class check's error, a hard cast reads the item, and
// a real column is no item to walk from.
TEST(ListViewElements, ItemWalksTypedAsColumnsGiveItems) {
    // G holds x, y and z, with y hidden. The visible walk gives xz, LastVisible is z and
    // PrevVisible(z) is x. Reading Width, a TLVColumn member, on a walked item raises the class
    // check's error, and so does handing NextVisible a real column.
    const scripttest::RunResult r = run(R"(
var
  L: TListView;
  G: TLVGroup;
  C: TLVColumn;
  S: WideString;
begin
  L := TListView.Create(nil);
  G := L.Groups.Add(0);
  G.Items.Add(nil).Caption := 'x';
  G.Items.Add(nil).Caption := 'y';
  G.Items.Add(nil).Caption := 'z';
  G[1].Visible := False;
  S := '';
  C := G.Items.FirstVisible;
  while C <> nil do begin S := S + TLVItem(C).Caption; C := G.Items.NextVisible(C); end;
  Writeln(S + ' ' + TLVItem(G.Items.LastVisible).Caption + ' ' +
          TLVItem(G.Items.PrevVisible(G.Items.LastVisible)).Caption);
  try
    Writeln(IntToStr(G.Items.FirstVisible.Width));
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    G.Items.NextVisible(L.Header.Columns.Add(0));
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"xz z x", "Exception: Invalid class typecast",
                                     "Exception: Invalid class typecast"}));
}

// DeleteItems deletes each item once, and none of another list view.
TEST(ListViewElements, DeleteItemsSkipsDuplicatesAndForeignItems) {
    // A holds item 1 twice, M's only item, nil and item 3. Only items 1 and 3 go, so "02" is left
    // and M keeps 'm'. Deleting a nil item or a nil group afterwards changes neither count.
    const scripttest::RunResult r = run(R"(
var
  L, M: TListView;
  A: TLVItemArray;
  K: Integer;
  S: WideString;
begin
  L := TListView.Create(nil);
  M := TListView.Create(nil);
  for K := 0 to 3 do L.Items.Add(K).Caption := IntToStr(K);
  M.Items.Add(0).Caption := 'm';
  SetLength(A, 5);
  A[0] := L.Items[1];
  A[1] := L.Items[1];
  A[2] := M.Items[0];
  A[3] := nil;
  A[4] := L.Items[3];
  L.Groups.DeleteItems(A);
  S := '';
  for K := 0 to L.Items.Count - 1 do S := S + L.Items[K].Caption;
  Writeln(S + ' ' + M.Items[0].Caption);
  L.Groups.DeleteItem(nil);
  L.Groups.DeleteGroup(nil);
  Writeln(IntToStr(L.Items.Count) + ' ' + IntToStr(L.Groups.ItemCount));
  L.Free;
  M.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"02 m", "2 2"}));
}

// An element of one list view handed to another's members is refused.
TEST(ListViewElements, ElementsOfAnotherListAreRefused) {
    // J is M's item, while G and C belong to L, so every call mixes the two views. Only the start
    // and end of the message are checked, and "3 1" shows that nothing moved or was deleted.
    struct Case {
        const char* name;
        const char* statement;
    };
    for (const Case& c : {
             Case{"moving an item in", "L.Groups.MoveItem(J, G)"},
             Case{"moving into its group", "M.Groups.MoveItem(J, G)"},
             Case{"walking from it", "L.Groups.NextItem(J)"},
             Case{"deleting it", "L.Groups.DeleteItem(J)"},
             Case{"a column of another header", "J.Edit(C)"},
         }) {
        const scripttest::RunResult r = run(tryScript("", c.statement));
        ASSERT_EQ(r.output.size(), 2) << c.name;
        EXPECT_TRUE(r.output[0].startsWith("Exception: The "))
            << c.name << ": " << r.output[0].toStdString();
        EXPECT_TRUE(r.output[0].endsWith(" belongs to another list view")) << c.name;
        EXPECT_EQ(r.output[1], "3 1") << c.name;
    }
}

// Free on an item takes it out of its collection; on a group, a column, a
// collection, the header or a button it is a script error and nothing goes.
TEST(ListViewElements, FreeRules) {
    struct Case {
        const char* name;
        const char* statement;
        const char* output;
    };
    for (const Case& c : {
             Case{"an item", "I.Free; Writeln(G[0].Caption + IntToStr(G[1].Index))", "b1"},
             Case{"an item by FreeAndNil", "FreeAndNil(I); if I = nil then Writeln('nil')", "nil"},
             Case{"the item then used", "I.Free; Writeln(I.Caption)", nullptr},
             Case{"a group", "G.Free", nullptr},
             Case{"a column", "C.Free", nullptr},
             Case{"the list's items", "L.Items.Free", nullptr},
             Case{"the groups", "L.Groups.Free", nullptr},
             Case{"a group's items", "G.Items.Free", nullptr},
             Case{"the header", "L.Header.Free", nullptr},
             Case{"the columns", "L.Header.Columns.Free", nullptr},
             Case{"a button", "C.DropDownButton.Free", nullptr},
         }) {
        const scripttest::RunResult r =
            run(tryScript("G[0].Caption := 'a'; G[1].Caption := 'b';", c.statement));
        // Cases with an output print three lines: the result, "no error" and the counts. Refused
        // cases print two: the exception and the counts.
        ASSERT_EQ(r.output.size(), c.output ? 3 : 2) << c.name << "\n"
                                                     << r.output.join(QChar(10)).toStdString();
        if (c.output) {
            EXPECT_EQ(r.output[0], QString::fromUtf8(c.output)) << c.name;
            EXPECT_EQ(r.output[1], "no error") << c.name;
            EXPECT_EQ(r.output[2], "2 1") << c.name;
        } else {
            EXPECT_TRUE(r.output[0].startsWith("Exception: ")) << c.name;
            EXPECT_EQ(r.output[1], std::string(c.name) == "the item then used" ? "2 1" : "3 1")
                << c.name << ": " << r.output[0].toStdString();
        }
    }
}

// Objects a script hands the layer as plain pointers (Data, the header's
// images, a button's menu) are forgotten when the script frees them.
TEST(ListViewElements, FreedObjectsLeaveTheFieldsThatHeldThem) {
    const scripttest::RunResult r = run(R"(
var
  L: TListView;
  I: TLVItem;
  O, P: TStringList;
  Images: TImageList;
  Menu: TPopupMenu;
  C: TLVColumn;
begin
  L := TListView.Create(nil);
  O := TStringList.Create;
  P := TStringList.Create;
  I := L.Items.Add(0);
  I.Data := O;
  L.Groups[0].Data := O;
  L.Groups[0].Items.Add(P);
  O.Free;
  if (I.Data = nil) and (L.Groups[0].Data = nil) and (L.Items[1].Data = P) then
    Writeln('Data cleared');
  L.Items.Delete(1, True);
  P.Free;
  Images := TImageList.Create(nil);
  L.Header.Images := Images;
  C := L.Header.Columns.Add(0);
  Menu := TPopupMenu.Create(nil);
  C.DropDownButton.Menu := Menu;
  if (L.Header.Images = Images) and (C.DropDownButton.Menu = Menu) then Writeln('kept');
  Images.Free;
  Menu.Free;
  if (L.Header.Images = nil) and (C.DropDownButton.Menu = nil) then Writeln('cleared');
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"Data cleared", "kept", "cleared"}));
}

// Only the compile result is checked. Reading ReIndexDisable on L.Items does not compile, though
// it can be set, while on a group's items it can be read. An item walk's TLVColumn result needs a
// hard cast before it can go into a TLVItem.
TEST(ListViewElements, CompileOrNot) {
    struct Case {
        const char* name;
        const char* statement;
        bool compiles;
    };
    for (const Case& c : {
             Case{"the list's items by index", "I := L.Items[5]", true},
             Case{"a group by index", "G := L.Groups[0]", true},
             Case{"a group's item by index", "I := G[0]", true},
             Case{"a column by index", "C := L.Header.Columns[0]", true},
             Case{"setting ReIndexDisable of the list's items", "L.Items.ReIndexDisable := True",
                  true},
             Case{"reading it", "if L.Items.ReIndexDisable then", false},
             Case{"reading it on a group's items", "if G.Items.ReIndexDisable then", true},
             Case{"an item's index is read-only", "I.Index := 1", false},
             Case{"an item's image list is read-only", "I.ImageList[0, isSmall] := nil", false},
             Case{"an item walk into an item", "I := G.Items.FirstVisible", false},
             Case{"the same walk cast", "I := TLVItem(G.Items.FirstVisible)", true},
         }) {
        const std::string source =
            std::string("var L: TListView; G: TLVGroup; I: TLVItem; C: TLVColumn;\n"
                        "begin\n  ") +
            c.statement + ";\nend.\n";
        // runLV runs a second time here only to print the compiler's error with the case name.
        EXPECT_EQ(runLV(source).compiled, c.compiles) << c.name << ": " << runLV(source).error;
    }
}

// A collection's slot, the header's columns and drag manager are the list's
// own parts: assigning one is a script error, not a second owner.
TEST(ListViewElements, TheListsOwnPartsCannotBeAssigned) {
    // Each statement compiles but raises at run time, so run's expectations hold and the fixture's
    // counts stay "3 1".
    for (const char* statement :
         {"L.Items[0] := I", "G[0] := I", "L.Groups[0] := H", "G.Items := H.Items",
          "L.Header.Columns := nil", "L.Header.DragManager := nil",
          "I.HotTracking[Point(1, 1)] := True"}) {
        const scripttest::RunResult r = run(tryScript("", statement));
        ASSERT_EQ(r.output.size(), 2) << statement;
        EXPECT_TRUE(r.output[0].startsWith("Exception: ")) << statement;
        EXPECT_EQ(r.output[1], "3 1") << statement;
    }
}

// The var parameters: the hit-test sets and the item's rectangles, with
// the open array of text rectangles made for the script.
TEST(ListViewElements, VarParametersReachTheScript) {
    // Hit and GroupHit go in non-empty and come back empty for a point outside the view, so the
    // sets are written, not merged. ItemRectArray called twice gives TextRects of the same length.
    // Rebuild takes N in as 5 and hands it back as 6.
    const scripttest::RunResult r = run(R"(
var
  L: TListView;
  I: TLVItem;
  G: TLVGroup;
  R: TRectArrayObject;
  Hit: TItemHitTestInfoSet;
  GroupHit: TGroupHitTestInfoSet;
  N: Integer;
begin
  L := TListView.Create(nil);
  L.Width := 400;
  L.Height := 300;
  I := L.Items.Add(0);
  I.Caption := 'one';
  Hit := [htOnIcon, htOnText];
  if not I.HitTestAt(Point(-100, -100), Hit) and (Hit = []) then Writeln('no hit');
  GroupHit := [gtOnBand];
  if not L.Groups[0].HitTestAt(Point(-100, -100), GroupHit) and (GroupHit = []) then
    Writeln('no group hit');
  I.ItemRectArray(nil, nil, R);
  if (R.BoundsRect.Right > R.BoundsRect.Left) and (R.LabelRect.Bottom > R.LabelRect.Top) then
    Writeln('rectangles');
  N := Length(R.TextRects);
  I.ItemRectArray(nil, nil, R);
  if Length(R.TextRects) = N then Writeln('text rectangles');
  N := 5;
  G := L.Groups[0];
  G.Rebuild(nil, N);
  Writeln(IntToStr(N) + ' ' + IntToStr(I.VisibleIndex));
  L.Free;
end.
)");
    EXPECT_EQ(r.output,
              (QStringList{"no hit", "no group hit", "rectangles", "text rectangles", "6 0"}));
}

} // namespace
