// The list view's supporting classes (managers, cell sizes, the alpha
// blender and the hint description) through scripts, over the program's
// list view offscreen. A test-only plug-in declares what the member texts
// name (the list-view classes ahead, the enumerations and arrays) and a
// small TListView with the managers and a few item helpers, then walks the
// tables, so they are tried before the whole list-view plug-in exists.

#include "scriptrunner.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/declarationrecorder.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"
#include "scriptapi/program/lvbind_managers_p.h"

#include "media/listview.h"
#include "platform/listview/lvmanagers.h"
#include "platform/pascal/psplugin.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QRandomGenerator>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace listview;
using media::TListView;
using pascal::NativeCall;
using scriptapi::MemberDecl;
using scriptapi::objectArg;

// What a handler was handed, kept past its call.
std::uint32_t gKeptHint = 0;
// Both globals hold the handle from requireHandle rather than a pointer, so a script can be handed
// the object after the handler has returned; until a handler runs they stay zero.
std::uint32_t gKeptBlender = 0;

// Every helper below takes the list as argument 0 and goes through here, so a nil list is passed
// to raiseNilObject before anything is dereferenced.
TListView& listArg(const NativeCall& c, int k) {
    TListView* l = objectArg<TListView>(c, k);
    if (!l) scriptapi::raiseNilObject();
    return *l;
}

// Reads argument k as a WideString and returns it as a QString.
QString wide(const NativeCall& c, int k) {
    return scriptapi::wideArg(c, k);
}

// A new group holding items with the comma-separated captions, each with a
// check box.
void AddGroup(NativeCall& c) {
    // Each call appends one more group at the end of the list. With 'a,b,c,d,e' and then
    // 'f,g,h,i,j', the list holds items a to j across two groups.
    TListView& l = listArg(c, 0);
    TEasyGroup* g = l.Groups()->Add();
    // SkipEmptyParts drops the empty piece after a trailing comma. The 300-item test builds
    // '1,2,...,300,' and so gets exactly 300 items, not 301.
    for (const QString& caption : wide(c, 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        TEasyItem* i = g->Items()->Add();
        i->SetCaption(caption);
        i->SetCheckType(TCheckType::ctBox);
    }
}
// The index counts across every group in list order. In the ten-item list, index 6 is 'g', the
// second item of group 1, which is why the check test expects NextInGroup(ItemOf(L, 6)) to be 'h'.
void ItemOf(NativeCall& c) {
    scriptapi::returnObject(c, listArg(c, 0).Items()->Items(static_cast<int>(c.intArg(1))));
}
// The index counts groups in the order AddGroup created them, so 0 is the a to e group and 1 is
// the f to j group.
void GroupOf(NativeCall& c) {
    scriptapi::returnObject(c, listArg(c, 0).Groups()->Groups(static_cast<int>(c.intArg(1))));
}
// The new column goes at the end of the header's columns. It is returned so a script can set its
// SortDirection or hand it to the selection, edit or sort managers.
void AddColumn(NativeCall& c) {
    TEasyColumn* col = listArg(c, 0).Header()->Columns()->Add();
    col->SetCaption(wide(c, 1));
    scriptapi::returnObject(c, col);
}
// Deleting a column must also clear any reference the selection holds to it. The focused-column
// test checks exactly that.
void DeleteColumn(NativeCall& c) {
    listArg(c, 0).Header()->Columns()->Delete(static_cast<int>(c.intArg(1)));
}
// The captions of every item in list order, joined by commas.
void Captions(NativeCall& c) {
    // Reads the items back in their current order, so after a sort or a delete the string shows
    // the new order. For example, after DeleteChecked it is 'a,c,d,e'.
    TListView& l = listArg(c, 0);
    QStringList out;
    for (int i = 0; i < l.Items()->Count(); ++i)
        out << l.Items()->Items(i)->Caption();
    scriptapi::returnWide(c, out.join(QLatin1Char(',')));
}
// Each character pressed and released on the list's widget.
void TypeKeys(NativeCall& c) {
    // HandleNeeded makes sure the widget exists before any event is sent to it. sendEvent delivers
    // each press and release at once, so the search state has already changed by the time the
    // routine returns.
    TListView& l = listArg(c, 0);
    l.HandleNeeded();
    QWidget* w = l.widget();
    for (QChar ch : wide(c, 1)) {
        // Letters and digits send their upper-case code as the key: 'g' becomes the G key, while
        // the event text stays 'g'. Any other character sends key 0 and is carried only by the
        // text.
        const int key = ch.isLetterOrNumber() ? ch.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &release);
    }
}
// Changes only the text in the open editor. The edit test expects the following EndEdit to write
// 'deux' into the item's caption.
void SetEditText(NativeCall& c) {
    listArg(c, 0).EditManager()->setEditText(wide(c, 1));
}
// The cell size the list lays its current view out with.
void CellOfView(NativeCall& c) {
    // Lets a script compare this object with the eight members of CellSizes. The cell-size test
    // expects it to be the one whose index matches Ord of the current View.
    scriptapi::returnObject(c, listArg(c, 0).cellSize());
}
void BlenderOf(NativeCall& c) {
    // Returns the list's own blender, so a script can call GetBlendParams on it outside any paint.
    scriptapi::returnObject(c, listArg(c, 0).AlphaBlender());
}
// Items compared at random: a handler that answers nonsense must not break
// the sort.
void CompareAtRandom(NativeCall& c) {
    // bounded(3) yields 0, 1 or 2, so each comparison answers -1, 0 or +1 with no relation to the
    // items. The handler stays installed until the list is freed.
    listArg(c, 0).OnItemCompare = TItemCompareEvent(
        [](TCustomEasyListview*, TEasyColumn*, TEasyGroup*, TEasyItem*, TEasyItem*, bool&) {
            return static_cast<int>(QRandomGenerator::global()->bounded(3)) - 1;
        },
        nullptr);
}
// Shows the hint of an item with a handler that keeps the description.
void ShowHint(NativeCall& c) {
    // The handler stores the handle of the description it was handed and overwrites its Text. The
    // returned string therefore proves the handler ran during ShowItemHint.
    TListView& l = listArg(c, 0);
    l.OnHintCustomInfo = THintCustomizeInfoEvent(
        [](TCustomEasyListview*, rtl::TObject*, TEasyHintInfo* info) {
            gKeptHint = info->requireHandle();
            info->Text = QStringLiteral("from the handler");
        },
        nullptr);
    auto* item = objectArg<TEasyItem>(c, 1);
    // The point is relative to the list. Once the call returns, the handler is cleared so that
    // later hints record nothing.
    l.ShowItemHint(item, TPoint{4, 4});
    l.OnHintCustomInfo = {};
    // If the list holds no hint description after the call, the script gets an empty string rather
    // than an error.
    scriptapi::returnWide(c, l.hintInfo() ? l.hintInfo()->Text : QString());
}
// Paints the list once with a background handler that keeps the blender.
void PaintKeepingBlender(NativeCall& c) {
    // The handler keeps the handle of the blender passed to the background paint. The blender is
    // only reached through a real paint, so this routine forces one.
    TListView& l = listArg(c, 0);
    l.OnPaintBkGnd =
        TPaintBkGndEvent([](TCustomEasyListview*, vcl::TCanvas*, TRect, TEasyAlphaBlender* b,
                            bool&) { gKeptBlender = b->requireHandle(); },
                         nullptr);
    // The 200 by 150 bounds give the widget an area to paint. HandleNeeded creates the widget, and
    // grab then renders it synchronously, which runs OnPaintBkGnd before this routine returns.
    l.SetBounds(0, 0, 200, 150);
    l.HandleNeeded();
    (void)l.widget()->grab();
    l.OnPaintBkGnd = {};
}
void KeptHint(NativeCall& c) {
    // Hands back whatever handle the last hint handler stored. The lifetime test expects both
    // reading and freeing the object to raise a script error, because its call is over.
    c.returnObj(gKeptHint);
}
void KeptBlender(NativeCall& c) {
    c.returnObj(gKeptBlender);
}

// A few item members, test-only (the item class has its own tables).
const MemberDecl kItem[] = {
    KS_RW("Caption", "WideString", &TEasyItem::Caption,
          static_cast<void (TEasyItem::*)(const QString&)>(&TEasyItem::SetCaption)),
    KS_RW("Checked", "Boolean", &TEasyItem::Checked, &TEasyItem::SetChecked),
    KS_RW("Selected", "Boolean", &TEasyItem::Selected, &TEasyItem::SetSelected),
    KS_RW("Enabled", "Boolean", &TEasyItem::Enabled, &TEasyItem::SetEnabled),
};
// The group class shows only Index, which the selection test reads through FocusedGroup.
const MemberDecl kNone[] = {
    KS_RO("Index", "Integer", &TEasyGroup::Index),
};
// SortDirection is the only column member. The sorting test flips it between sdDescending and
// sdAscending between sorts.
const MemberDecl kColumn[] = {
    KS_RW("SortDirection", "TSortDirection", &TEasyColumn::SortDirection,
          &TEasyColumn::SetSortDirection),
};

// The list view's managers, read as plain object references: a script's
// Free of one must be refused by the objects themselves.
const MemberDecl kList[] = {
    KS_RO("BackGround", "TLVBackgroundManager", &TCustomEasyListview::BackGround),
    KS_RO("CellSizes", "TLVCellSizes", &TCustomEasyListview::CellSizes),
    KS_RO("CheckManager", "TLVCheckManager", &TCustomEasyListview::CheckManager),
    KS_RO("DragManager", "TLVDragManager", &TCustomEasyListview::DragManager),
    KS_RO("EditManager", "TLVEditManager", &TCustomEasyListview::EditManager),
    KS_RO("HotTrack", "TLVHotTrackManager", &TCustomEasyListview::HotTrack),
    KS_RO("IncrementalSearch", "TLVIncrementalSearchManager",
          &TCustomEasyListview::IncrementalSearch),
    KS_RO("Scrollbars", "TLVScrollbarManager", &TCustomEasyListview::Scrollbars),
    KS_RO("Selection", "TLVSelectionManager", &TCustomEasyListview::Selection),
    KS_RO("Sort", "TLVSortManager", &TCustomEasyListview::Sort),
    KS_RW("View", "TListStyle", &TCustomEasyListview::View, &TCustomEasyListview::SetView),
};

// Item, group and column tables pass an empty factory list. Only the TListView table passes
// winControlFactories, and that is what lets the scripts call TListView.Create(nil) and
// TListView.Create(F).
const scriptapi::ClassTable kItemClass{"TLVItem", "TPersistent", &TEasyItem::staticClassInfo,
                                       kItem,     nullptr,       {}};
const scriptapi::ClassTable kGroupClass{"TLVGroup", "TPersistent", &TEasyGroup::staticClassInfo,
                                        kNone,      nullptr,       {}};
const scriptapi::ClassTable kColumnClass{"TLVColumn", "TPersistent", &TEasyColumn::staticClassInfo,
                                         kColumn,     nullptr,       {}};
const scriptapi::ClassTable kListClass{
    "TListView", "TCustomControl", &TListView::staticClassInfo,
    kList,       nullptr,          scriptapi::visual::winControlFactories<TListView>};

// TLVItemArray names TLVItem, so it can only come after the forward class declarations. It is
// declared ahead of the four classes CompileImport adds next.
const scriptapi::TypeDecl kTypesAfterItems[] = {
    {"TLVItemArray", "array of TLVItem"},
    {"TBlendMode", "( bmConstantAlpha, bmPerPixelAlpha, bmMasterAlpha, bmConstantAlphaAndColor )"},
    {"TVertAlignment", "( vaTop, vaBottom, vaCenter )"},
};
// The key and mouse-button sets are declared before the header drag, drag and edit managers. The
// drag script sets MouseButton to [mbeRight].
const scriptapi::TypeDecl kTypesBeforeDrag[] = {
    {"TKeyState", "( ksControl, ksLButton, ksMButton, ksRButton, ksShift, ksAlt, ksButton )"},
    {"TKeyStates", "set of TKeyState"},
    {"TMouseButtonEx", "( mbeNone, mbeLeft, mbeRight, mbeMiddle )"},
    {"TMouseButtonsEx", "set of TMouseButtonEx"},
};
// The hot-track rectangle enumerations and sets are declared just before the hot-track manager's
// table.
const scriptapi::TypeDecl kTypesBeforeHotTrack[] = {
    {"THotTrackRectGroup", "( htgIcon, htgText, htgTopMargin, htgBottomMargin, htgLeftMargin, "
                           "htgRightMargin, htgAnyWhere )"},
    {"THotTrackRectGroups", "set of THotTrackRectGroup"},
    {"THotTrackRectItem", "( htiIcon, htiText, htiAnyWhere )"},
    {"THotTrackRectItems", "set of THotTrackRectItem"},
};
// The search states, direction, item type and start are declared before the incremental search
// manager. The search test uses issLastHit, isdBackward and an empty State.
const scriptapi::TypeDecl kTypesBeforeSearch[] = {
    {"TIncrementalSearchState", "( issTimerRunning, issSearching )"},
    {"TIncrementalSearchStates", "set of TIncrementalSearchState"},
    {"TIncrementalSearchDir", "( isdForward, isdBackward )"},
    {"TIncrementalSearchItemType", "( isiAll, isiInitializedOnly, isiVisible )"},
    {"TIncrementalSearchStart", "( issStartOver, issLastHit, issFocusedNode )"},
};
// TSortAlgorithm is declared right before the sort manager. The sorting scripts loop from
// saQuickSort to saMergeSort over it.
const scriptapi::TypeDecl kSortAlgorithm[] = {
    {"TSortAlgorithm", "( saQuickSort, saBubbleSort, saMergeSort )"},
};
// THintType is declared right before the hint description's table.
const scriptapi::TypeDecl kHintType[] = {
    {"THintType", "( htText, htToolTip, htCustomDraw )"},
};
// These come last because only the test's own column and list tables name them, through
// SortDirection and View. Those tables are declared after this.
const scriptapi::TypeDecl kTypesLast[] = {
    {"TSortDirection", "( sdNone, sdAscending, sdDescending )"},
    {"TListStyle", "( lsIcon, lsSmallIcon, lsList, lsReport, lsThumbnail, lsTile, lsFilmStrip, "
                   "lsGrid )"},
};

// Each entry pairs a Pascal header with its handler. CompileImport declares the headers last,
// because they name TLVCellSize, TLVAlphaBlender and TLVHintInfo. ExecImport binds the same array.
const scriptapi::RoutineDecl kRoutines[] = {
    {"procedure AddGroup(L: TListView; const Captions: WideString)", AddGroup},
    {"function ItemOf(L: TListView; Index: Integer): TLVItem", ItemOf},
    {"function GroupOf(L: TListView; Index: Integer): TLVGroup", GroupOf},
    {"function AddColumn(L: TListView; const Caption: WideString): TLVColumn", AddColumn},
    {"procedure DeleteColumn(L: TListView; Index: Integer)", DeleteColumn},
    {"function Captions(L: TListView): WideString", Captions},
    {"procedure TypeKeys(L: TListView; const S: WideString)", TypeKeys},
    {"procedure SetEditText(L: TListView; const S: WideString)", SetEditText},
    {"function CellOfView(L: TListView): TLVCellSize", CellOfView},
    {"function BlenderOf(L: TListView): TLVAlphaBlender", BlenderOf},
    {"procedure CompareAtRandom(L: TListView)", CompareAtRandom},
    {"function ShowHint(L: TListView; Item: TLVItem): WideString", ShowHint},
    {"procedure PaintKeepingBlender(L: TListView)", PaintKeepingBlender},
    {"function KeptHint: TLVHintInfo", KeptHint},
    {"function KeptBlender: TLVAlphaBlender", KeptBlender},
};

namespace lv = scriptapi::lvbind;

// The list-view plug-in's order, cut down to what the managers name.
class ManagersPlugin final : public pascal::TPSPlugin {
public:
    // EveryMemberIsDeclared picks this plug-in's records out of the recorder by this name.
    const char* name() const override { return "TestListViewManagers"; }
    // A member whose text names a type not yet declared is dropped, so the order here is
    // load-bearing. Forward classes come first, then each block of types, then the classes that
    // use them, and the routines last.
    void CompileImport(pascal::Compiler& c) override {
        using namespace scriptapi;
        // Forward declarations let the manager tables name TListView, TLVItem, TLVGroup and
        // TLVColumn in their member texts before those classes are fully declared.
        for (const char* cls : {"TListView", "TLVItem", "TLVGroup", "TLVColumn"})
            declareClassAhead(c, cls);
        declareTypes(c, kTypesAfterItems);
        for (const ClassTable* t : {&lv::backgroundManagerTable(), &lv::cellSizeTable(),
                                    &lv::cellSizesTable(), &lv::checkManagerTable()})
            DeclareScriptClass(c, *t);
        declareTypes(c, kTypesBeforeDrag);
        // The header drag manager is declared ahead of the drag manager. The member test's script
        // assigns a TLVDragManager to a TLVHeaderDragManager variable and reads AutoScroll and
        // MouseButton through it.
        for (const ClassTable* t :
             {&lv::headerDragManagerTable(), &lv::dragManagerTable(), &lv::editManagerTable()})
            DeclareScriptClass(c, *t);
        declareTypes(c, kTypesBeforeHotTrack);
        DeclareScriptClass(c, lv::hotTrackManagerTable());
        declareTypes(c, kTypesBeforeSearch);
        for (const ClassTable* t : {&lv::incrementalSearchManagerTable(),
                                    &lv::scrollbarManagerTable(), &lv::selectionManagerTable()})
            DeclareScriptClass(c, *t);
        declareTypes(c, kSortAlgorithm);
        DeclareScriptClass(c, lv::sortManagerTable());
        DeclareScriptClass(c, lv::alphaBlenderTable());
        declareTypes(c, kHintType);
        DeclareScriptClass(c, lv::hintInfoTable());
        declareTypes(c, kTypesLast);
        // The four classes are completed only now, after TSortDirection and TListStyle, which
        // their members name.
        for (const ClassTable* t : {&kItemClass, &kGroupClass, &kColumnClass, &kListClass})
            DeclareScriptClass(c, *t);
        declareRoutines(c, kRoutines);
    }
    // Binds all eighteen tables declared at compile time: fourteen manager tables and the four
    // test classes. The routines are bound after them.
    void ExecImport(pascal::Executor& exec) override {
        using namespace scriptapi;
        for (const ClassTable* t :
             {&kListClass, &kItemClass, &kGroupClass, &kColumnClass, &lv::backgroundManagerTable(),
              &lv::cellSizeTable(), &lv::cellSizesTable(), &lv::checkManagerTable(),
              &lv::headerDragManagerTable(), &lv::dragManagerTable(), &lv::editManagerTable(),
              &lv::hotTrackManagerTable(), &lv::incrementalSearchManagerTable(),
              &lv::scrollbarManagerTable(), &lv::selectionManagerTable(), &lv::sortManagerTable(),
              &lv::alphaBlenderTable(), &lv::hintInfoTable()})
            BindScriptClass(exec, *t);
        BindScriptRoutines(exec, kRoutines);
    }
};

// Adds this plug-in to the runner's plug-ins for one script. A failed compile, load or run is
// reported with its error and source but does not stop the test. The result is still returned, so
// output checks fail as well.
scripttest::RunResult run(const std::string& source) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<ManagersPlugin>());
    scripttest::RunResult r = scripttest::runScript(source, std::move(extra));
    EXPECT_TRUE(r.compiled && r.loaded && r.ran) << r.error << "\n" << source;
    return r;
}

// The script's list: ten items in two groups, a to e and f to j.
const std::string kTen = R"(
var L: TListView;
procedure MakeList;
begin
  L := TListView.Create(nil);
  AddGroup(L, 'a,b,c,d,e');
  AddGroup(L, 'f,g,h,i,j');
end;
)";

// Checks in two ways that nothing was silently dropped. Every recorded method and property of this
// plug-in must be kept, and each manager class must have its exact count.
TEST(ListViewManagers, EveryMemberIsDeclared) {
    // A member whose texts name a type unknown at that point would be
    // dropped without a word: every one of the fourteen classes keeps all.
    std::vector<std::unique_ptr<pascal::TPSPlugin>> plugins = scripttest::testPlugins();
    plugins.push_back(std::make_unique<ManagersPlugin>());
    pascal::ImportSet set(std::move(plugins));
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    // The recorder notes each declaration with its owner, kind and text, and whether the compiler
    // kept it.
    set.declareAll(compiler, &recorder);
    std::map<std::string, std::pair<int, int>> counts; // methods, properties
    for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
        // Declarations from the other test plug-ins are skipped, so only this plug-in's members
        // are counted.
        if (p.plugin != "TestListViewManagers") continue;
        for (const scriptapi::RecordedDeclaration& d : p.declarations) {
            using K = scriptapi::RecordedDeclaration;
            if (d.kind != K::Method && d.kind != K::Property) continue;
            EXPECT_TRUE(d.kept) << d.owner << "." << d.name << d.text;
            // The first of the pair counts methods and the second counts properties. counts
            // creates a zero pair for an owner the first time it sees it.
            auto& [methods, properties] = counts[d.owner];
            ++(d.kind == K::Method ? methods : properties);
        }
    }
    // Only the fourteen manager classes have expected counts. A class missing from the records
    // reads as {0, 0}, which matches none of these entries.
    const std::map<std::string, std::pair<int, int>> want = {
        {"TLVBackgroundManager", {1, 18}},
        {"TLVCellSize", {1, 4}},
        {"TLVCellSizes", {0, 9}},
        {"TLVCheckManager", {10, 2}},
        {"TLVHeaderDragManager", {0, 9}},
        {"TLVDragManager", {2, 8}},
        {"TLVEditManager", {2, 8}},
        {"TLVHotTrackManager", {0, 8}},
        {"TLVIncrementalSearchManager", {2, 7}},
        {"TLVScrollbarManager", {5, 15}},
        {"TLVSelectionManager", {20, 46}},
        {"TLVSortManager", {4, 5}},
        {"TLVAlphaBlender", {3, 0}},
        {"TLVHintInfo", {0, 10}},
    };
    for (const auto& [cls, n] : want)
        EXPECT_EQ(counts[cls], n) << cls;

    (void)scripttest::testPlugins();
    // Shows that a drag manager can be read through a TLVHeaderDragManager variable. Values set
    // through D must come back through H.
    const scripttest::RunResult r = run(kTen + R"(
var D: TLVDragManager; H: TLVHeaderDragManager;
begin
  MakeList;
  D := L.DragManager;
  D.AutoScroll := False;
  D.MouseButton := [mbeRight];
  H := D;
  if not H.AutoScroll and (H.MouseButton = [mbeRight]) then Writeln('header drag members');
  L.Free;
end.
)");
    EXPECT_EQ(r.output, QStringList{"header drag members"});
    // The two NextInGroup take different parameters.
    EXPECT_FALSE(scripttest::runScript(kTen + "begin L.CheckManager.NextInGroup(nil, nil); end.",
                                       [] {
                                           // Calls runScript directly rather than through run,
                                           // which would expect success. The check manager's
                                           // NextInGroup takes one item, while the selection's
                                           // takes a group and an item, so a two-argument call on
                                           // the check manager must not compile.
                                           std::vector<std::unique_ptr<pascal::TPSPlugin>> x;
                                           x.push_back(std::make_unique<ManagersPlugin>());
                                           return x;
                                       }())
                     .compiled);
}

TEST(ListViewManagers, ChecksOnTenItems) {
    // Traces checks on the ten-item list. CheckAll gives 10. Unchecking group 0 and then checking
    // 'b' leaves b, f, g, h, i, j, and the array and the First/Next walk both show 'bfghij'.
    // DeleteChecked removes those six.
    const scripttest::RunResult r = run(kTen + R"(
var A: TLVItemArray; I: TLVItem; S: WideString; N: Integer;
begin
  MakeList;
  L.CheckManager.CheckAll;
  Writeln(IntToStr(L.CheckManager.Count));
  L.CheckManager.UnCheckAllInGroup(GroupOf(L, 0));
  ItemOf(L, 1).Checked := True;
  A := L.CheckManager.CheckedToArray;
  S := '';
  for N := 0 to Length(A) - 1 do S := S + A[N].Caption;
  Writeln(S);
  S := '';
  I := L.CheckManager.First;
  while I <> nil do begin S := S + I.Caption; I := L.CheckManager.Next(I); end;
  Writeln(S);
  Writeln(L.CheckManager.FirstInGroup(GroupOf(L, 1)).Caption + ' ' +
    L.CheckManager.NextInGroup(ItemOf(L, 6)).Caption);
  if L.CheckManager.NextInGroup(ItemOf(L, 9)) = nil then Writeln('end of group');
  L.CheckManager.DeleteChecked;
  Writeln(Captions(L));
  L.CheckManager.CheckAllInGroup(GroupOf(L, 0));
  L.CheckManager.UnCheckAll;
  Writeln(IntToStr(L.CheckManager.Count));
  L.Free;
end.
)");
    // 'f h' is the first checked item in group 1 followed by the next one after 'g'. After 'j',
    // the last item of group 1, there is nothing further.
    EXPECT_EQ(r.output,
              (QStringList{"10", "bfghij", "bfghij", "f h", "end of group", "a,c,d,e", "0"}));
}

TEST(ListViewManagers, SelectionOnTenItems) {
    // Without MultiSelect, SelectAll selects nothing ('single 0'). With it, all ten are selected.
    // Keeping only 'e' and then inverting leaves 9. SelectRange given 'h' then 'c' still yields c
    // to h and drops the other nine.
    const scripttest::RunResult r = run(kTen + R"(
var M: TLVSelectionManager; A: TLVItemArray; I: TLVItem; S: WideString;
function Picked: WideString;
var K: Integer;
begin
  Result := '';
  A := M.SelectedToArray;
  for K := 0 to Length(A) - 1 do Result := Result + A[K].Caption;
end;
begin
  MakeList;
  M := L.Selection;
  M.SelectAll;
  Writeln('single ' + IntToStr(M.Count));
  M.MultiSelect := True;
  M.SelectAll;
  Writeln(IntToStr(M.Count) + ' ' + Picked);
  M.ClearAllExcept(ItemOf(L, 4));
  Writeln(Picked);
  M.Invert;
  Writeln(IntToStr(M.Count));
  M.SelectRange(ItemOf(L, 7), ItemOf(L, 2), False, True);
  Writeln(Picked);
  S := '';
  I := M.First;
  while I <> nil do begin S := S + I.Caption; I := M.Next(I); end;
  Writeln(S);
  Writeln(M.FirstInGroup(GroupOf(L, 1)).Caption + ' ' +
    M.NextInGroup(GroupOf(L, 1), ItemOf(L, 5)).Caption);
  if M.NextInGroup(GroupOf(L, 0), ItemOf(L, 5)) = nil then Writeln('not in that group');
  M.SelectGroupItems(GroupOf(L, 1), True);
  Writeln(Picked);
  ItemOf(L, 3).Enabled := False;
  M.ClearAll;
  M.SelectAll;
  Writeln(IntToStr(M.Count));
  M.ClearAll;
  ItemOf(L, 6).Selected := True;
  ItemOf(L, 7).Selected := True;
  M.DeleteSelected(True);
  Writeln(Captions(L) + ' ' + Picked + ' ' + M.FocusedItem.Caption);
  M.SelectFirst;
  Writeln(Picked + ' ' + M.FocusedItem.Caption);
  M.AnchorItem := ItemOf(L, 2);
  M.FocusedGroup := GroupOf(L, 1);
  Writeln(M.AnchorItem.Caption + ' ' + IntToStr(M.FocusedGroup.Index));
  M.FocusedItem := nil;
  if M.FocusedItem = nil then Writeln('no focus');
  L.Free;
end.
)");
    // Disabling 'd' makes SelectAll select 9. After g and h are deleted, the selection and focus
    // both end on 'f'. Then 'c 1' shows that the anchor and focused group read back as they were
    // written.
    EXPECT_EQ(r.output, (QStringList{"single 0", "10 abcdefghij", "e", "9", "cdefgh", "cdefgh",
                                     "f g", "not in that group", "fghij", "9",
                                     "a,b,c,d,e,f,i,j f f", "a a", "c 1", "no focus"}));
}

TEST(ListViewManagers, SortingWithEachAlgorithm) {
    // Each pass builds a fresh list with one 'Name' column and sorts seven captions with one
    // algorithm. The three outputs per pass are ascending, descending, and a locked-out sort after
    // 'aaa' is appended.
    const scripttest::RunResult r = run(R"(
var L: TListView; C: TLVColumn; A: TSortAlgorithm;
begin
  L := TListView.Create(nil);
  C := AddColumn(L, 'Name');
  for A := saQuickSort to saMergeSort do begin
    AddGroup(L, 'delta,Alpha,charlie,bravo,echo,alpha2,Bravo');
    L.Sort.Algorithm := A;
    L.Sort.SortAll(True);
    Writeln(Captions(L));
    C.SortDirection := sdDescending;
    L.Sort.SortAll(True);
    Writeln(Captions(L));
    C.SortDirection := sdAscending;
    L.Sort.LockoutSort := True;
    AddGroup(L, 'aaa');
    L.Sort.SortAll(False);
    L.Sort.LockoutSort := False;
    Writeln(Captions(L));
    DeleteColumn(L, 0);
    L.Free;
    L := TListView.Create(nil);
    C := AddColumn(L, 'Name');
  end;
  L.Free;
end.
)");
    // Bubble and merge sorts keep equal captions ("bravo", "Bravo") in their
    // order; a quick sort may swap them, so that case compares only the rest.
    ASSERT_EQ(r.output.size(), 9);
    // The output holds three lines per algorithm, with a equal to Ord of TSortAlgorithm. Only a =
    // 0, the quick sort, is treated as unstable.
    for (int a = 0; a < 3; ++a) {
        const bool stable = a > 0;
        QStringList asc = r.output[a * 3].split(QLatin1Char(','));
        QStringList desc = r.output[a * 3 + 1].split(QLatin1Char(','));
        if (!stable) {
            // The quick sort's 'bravo' and 'Bravo' compare equal and may land in either order, so
            // both are replaced by 'b' before the lists are compared.
            for (QStringList* l : {&asc, &desc})
                for (QString& s : *l)
                    if (s.compare(QLatin1String("bravo"), Qt::CaseInsensitive) == 0) s = "b";
        }
        // The comparison ignores case: 'Alpha' sorts before 'alpha2', and the stable sorts keep
        // 'bravo' ahead of 'Bravo' as in the input 'delta,Alpha,charlie,bravo,echo,alpha2,Bravo'.
        EXPECT_EQ(
            asc,
            stable ? QStringList({"Alpha", "alpha2", "bravo", "Bravo", "charlie", "delta", "echo"})
                   : QStringList({"Alpha", "alpha2", "b", "b", "charlie", "delta", "echo"}))
            << a;
        EXPECT_EQ(
            desc,
            stable ? QStringList({"echo", "delta", "charlie", "bravo", "Bravo", "alpha2", "Alpha"})
                   : QStringList({"echo", "delta", "charlie", "b", "b", "alpha2", "Alpha"}))
            << a;
        // Locked out, a sort that is not forced changes nothing.
        EXPECT_TRUE(r.output[a * 3 + 2].endsWith(QLatin1String(",aaa"))) << a;
    }
}

TEST(ListViewManagers, ASortSurvivesACompareThatAnswersAtRandom) {
    // 300 captions are sorted by all three algorithms in turn, with comparisons that answer at
    // random. The test only requires that the script finishes and that every caption is still
    // there exactly once.
    const scripttest::RunResult r = run(R"(
var L: TListView; A: TSortAlgorithm; N: Integer; S: WideString;
begin
  L := TListView.Create(nil);
  S := '';
  for N := 1 to 300 do S := S + IntToStr(N) + ',';
  AddGroup(L, S);
  CompareAtRandom(L);
  for A := saQuickSort to saMergeSort do begin
    L.Sort.Algorithm := A;
    L.Sort.SortAll(True);
  end;
  Writeln(Captions(L));
  L.Free;
end.
)");
    ASSERT_EQ(r.output.size(), 1);
    // Both lists are sorted as plain strings before the comparison, so the list's final order does
    // not matter. Only a lost or duplicated item fails the test.
    QStringList got = r.output[0].split(QLatin1Char(','));
    std::sort(got.begin(), got.end());
    QStringList want;
    for (int n = 1; n <= 300; ++n)
        want << QString::number(n);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST(ListViewManagers, IncrementalSearchByKeys) {
    // Keys typed while the search is disabled move no focus. Once it is enabled, 'gal' narrows
    // past 'gamma' to 'gala'. A backward search for 'g' starting over ends on 'gala', and
    // ClearSearch empties State.
    const scripttest::RunResult r = run(R"(
var F: TForm; L: TListView;
begin
  F := TForm.Create(nil);
  L := TListView.Create(F);
  L.Parent := F;
  AddGroup(L, 'alpha,beta,gamma,gala,delta');
  TypeKeys(L, 'g');
  if L.Selection.FocusedItem = nil then Writeln('off: nothing');
  L.IncrementalSearch.Enabled := True;
  TypeKeys(L, 'gal');
  Writeln(L.Selection.FocusedItem.Caption);
  L.IncrementalSearch.ResetSearch;
  L.IncrementalSearch.StartType := issLastHit;
  TypeKeys(L, 'a');
  Writeln(L.Selection.FocusedItem.Caption);
  L.IncrementalSearch.ResetSearch;
  L.IncrementalSearch.Direction := isdBackward;
  L.IncrementalSearch.StartType := issStartOver;
  TypeKeys(L, 'g');
  Writeln(L.Selection.FocusedItem.Caption);
  L.IncrementalSearch.ClearSearch;
  if L.IncrementalSearch.State = [] then Writeln('cleared');
  F.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"off: nothing", "gala", "alpha", "gala", "cleared"}));
}

TEST(ListViewManagers, BeginEditAndEndEdit) {
    // BeginEdit does nothing while editing is disabled or when the item is nil. EndEdit stores the
    // editor's text in the caption and clears EditItem. A second EndEdit with no edit open must
    // not raise.
    const scripttest::RunResult r = run(R"(
var L: TListView; E: TLVEditManager;
begin
  L := TListView.Create(nil);
  AddGroup(L, 'one,two');
  E := L.EditManager;
  E.BeginEdit(ItemOf(L, 1), nil);
  if not E.Editing then Writeln('disabled: no edit');
  E.Enabled := True;
  E.BeginEdit(ItemOf(L, 1), nil);
  if E.Editing then Writeln('editing ' + E.EditItem.Caption);
  SetEditText(L, 'deux');
  E.EndEdit;
  if not E.Editing and (E.EditItem = nil) then Writeln(Captions(L));
  E.EndEdit;
  E.BeginEdit(nil, nil);
  if not E.Editing then Writeln('nil: no edit');
  L.Free;
end.
)");
    EXPECT_EQ(r.output,
              (QStringList{"disabled: no edit", "editing two", "one,deux", "nil: no edit"}));
}

TEST(ListViewManagers, CellSizesPerStyle) {
    // Sizes is indexed by Ord of the style, so lsIcon through lsGrid match CellSizes.Icon through
    // Grid. All eight must report L as their owner list.
    const scripttest::RunResult r = run(R"(
var L, M: TListView; S: TListStyle; C: TLVCellSize; Sizes: array[0..7] of TLVCellSize; N: Integer;
begin
  L := TListView.Create(nil);
  Sizes[0] := L.CellSizes.Icon;      Sizes[1] := L.CellSizes.SmallIcon;
  Sizes[2] := L.CellSizes.List;      Sizes[3] := L.CellSizes.Report;
  Sizes[4] := L.CellSizes.Thumbnail; Sizes[5] := L.CellSizes.Tile;
  Sizes[6] := L.CellSizes.FilmStrip; Sizes[7] := L.CellSizes.Grid;
  N := 0;
  for S := lsIcon to lsGrid do begin
    L.View := S;
    if CellOfView(L) <> Sizes[Ord(S)] then Writeln('wrong size for style ' + IntToStr(Ord(S)));
    if Sizes[Ord(S)].OwnerList = L then Inc(N);
  end;
  Writeln(IntToStr(N) + ' owned');
  C := L.CellSizes.Report;
  C.SetSize(120, 30);
  C.Width := C.Width + 1;
  Writeln(IntToStr(C.Width) + 'x' + IntToStr(C.Height));
  C.SetSize(0, -5);
  Writeln(IntToStr(C.Width) + 'x' + IntToStr(C.Height));
  M := TListView.Create(nil);
  M.CellSizes.Grid.SetSize(77, 66);
  M.CellSizes.Grid.AutoSize := True;
  L.CellSizes.Report := M.CellSizes.Grid;
  if L.CellSizes.Report = C then Writeln('kept its own');
  if C.AutoSize then Writeln(IntToStr(C.Width) + 'x' + IntToStr(C.Height) + ' copied');
  L.CellSizes.Report := nil;
  Writeln(IntToStr(C.Width));
  M.Free;
  L.Free;
end.
)");
    // SetSize(120, 30) followed by Width + 1 gives 121x30, and SetSize(0, -5) is raised to 1x1.
    // Assigning M's grid copies 77x66 and AutoSize into L's own Report object. Assigning nil
    // leaves the width at 77.
    EXPECT_EQ(r.output,
              (QStringList{"8 owned", "121x30", "1x1", "kept its own", "77x66 copied", "77"}));
}

TEST(ListViewManagers, ValidateOffsetsAndBlendParamsWriteBack) {
    // Two hundred items in a 120 by 80 list make the content taller than the view.
    // ReCalculateScrollbars sets MaxOffsetY so that ValidateOffsets can pull X = -5 up to 0 and Y
    // = 100000 down to the maximum.
    const scripttest::RunResult r = run(R"(
var L: TListView; X, Y: Integer; A: Byte; C: TColor; D: Boolean; N: Integer; S: WideString;
begin
  L := TListView.Create(nil);
  L.SetBounds(0, 0, 120, 80);
  S := '';
  for N := 1 to 200 do S := S + 'item' + IntToStr(N) + ',';
  AddGroup(L, S);
  L.Scrollbars.ReCalculateScrollbars(False, True);
  X := -5; Y := 100000;
  L.Scrollbars.ValidateOffsets(X, Y);
  if (X = 0) and (Y = L.Scrollbars.MaxOffsetY) and (Y > 0) then Writeln('clamped');
  L.Scrollbars.OffsetY := 100000;
  if L.Scrollbars.OffsetY = L.Scrollbars.MaxOffsetY then Writeln('offset clamped');
  ItemOf(L, 3).Selected := True;
  L.Selection.BlendAlphaTextRect := 99;
  L.Selection.Color := $123456;
  A := 0; C := 0; D := False;
  BlenderOf(L).GetBlendParams(L, ItemOf(L, 3), A, C, D);
  if D and (A = 99) and (C = $123456) then Writeln('selected blends');
  BlenderOf(L).GetBlendParams(L, ItemOf(L, 4), A, C, D);
  if not D then Writeln('other does not');
  L.Free;
end.
)");
    // GetBlendParams writes through its three var parameters. For the selected item 3 it gives the
    // selection's alpha of 99 and its colour with the flag set. For the unselected item 4 the flag
    // comes back false.
    EXPECT_EQ(r.output,
              (QStringList{"clamped", "offset clamped", "selected blends", "other does not"}));
}

// A script's Free of a part of the list, and what it may do with an item,
// group or column of another list, each a script error that leaves the list
// as it was.
TEST(ListViewManagers, RefusedCalls) {
    // name labels a failure, and statement is the Pascal code run inside the script's try block.
    struct Case {
        const char* name;
        const char* statement;
    };
    for (const Case& c : {
             Case{"Free on a manager", "L.CheckManager.Free"},
             Case{"Free on the selection", "L.Selection.Free"},
             Case{"Free on the drag manager", "L.DragManager.Free"},
             Case{"Free on the cell sizes", "L.CellSizes.Free"},
             Case{"Free on a cell size", "L.CellSizes.Icon.Free"},
             Case{"a foreign anchor", "L.Selection.AnchorItem := ItemOf(M, 0)"},
             Case{"a foreign focused item", "L.Selection.FocusedItem := ItemOf(M, 0)"},
             Case{"a foreign focused group", "L.Selection.FocusedGroup := GroupOf(M, 0)"},
             Case{"a foreign focused column", "L.Selection.FocusedColumn := ColumnOf"},
             Case{"a foreign item to walk from", "L.CheckManager.Next(ItemOf(M, 0))"},
             Case{"a foreign group to check", "L.CheckManager.CheckAllInGroup(GroupOf(M, 0))"},
             Case{"a foreign end of a range",
                  "L.Selection.SelectRange(ItemOf(L, 0), ItemOf(M, 1), False, True)"},
             Case{"a foreign item to edit", "L.EditManager.BeginEdit(ItemOf(M, 0), nil)"},
             Case{"a foreign column to edit", "L.EditManager.BeginEdit(ItemOf(L, 0), ColumnOf)"},
             Case{"a foreign item to drag",
                  "L.DragManager.InitializeDrag(ItemOf(M, 0), Point(1, 1), [])"},
             Case{"a foreign column to group by", "L.Sort.ReGroup(ColumnOf)"},
             Case{"a nil canvas to paint on", "L.BackGround.PaintTo(nil, Rect(0, 0, 9, 9), True)"},
         }) {
        // The first 'ColumnOf' in the statement becomes 'MC', the column belonging to the second
        // list M, so those cases pass a column that is not L's.
        std::string statement = c.statement;
        const std::string col = "ColumnOf";
        if (auto at = statement.find(col); at != std::string::npos)
            statement.replace(at, col.size(), "MC");
        // MultiSelect, editing and dragging are switched on, so a refusal cannot come from a
        // disabled feature. After the except block, the script checks that no selection, focus,
        // edit, drag or check was left behind, and that CheckAll still reaches all ten items.
        const scripttest::RunResult r = run(kTen + R"(
var M: TListView; MC: TLVColumn;
begin
  MakeList;
  M := TListView.Create(nil);
  AddGroup(M, 'x,y');
  MC := AddColumn(M, 'other');
  L.Selection.MultiSelect := True;
  L.EditManager.Enabled := True;
  L.DragManager.Enabled := True;
  try
    )" + statement + R"(;
    Writeln('accepted');
  except
    Writeln('refused: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  if (L.Selection.AnchorItem = nil) and (L.Selection.FocusedItem = nil) and
     (L.Selection.FocusedGroup = nil) and (L.Selection.FocusedColumn = nil) and
     (L.Selection.Count = 0) and not L.EditManager.Editing and (L.DragManager.DragItem = nil) and
     (L.CheckManager.Count = 0) and (Captions(L) = 'a,b,c,d,e,f,g,h,i,j') then
    Writeln('unchanged');
  L.CheckManager.CheckAll;
  Writeln(IntToStr(L.CheckManager.Count));
  M.Free;
  L.Free;
end.
)");
        // Exactly three lines are required: the refusal message, 'unchanged' and '10'. Any
        // 'accepted' line would make four.
        ASSERT_EQ(r.output.size(), 3) << c.name << "\n" << r.output.join('\n').toStdString();
        EXPECT_TRUE(r.output[0].startsWith(QLatin1String("refused: ")))
            << c.name << " " << r.output[0].toStdString();
        EXPECT_EQ(r.output[1], QStringLiteral("unchanged")) << c.name;
        EXPECT_EQ(r.output[2], QStringLiteral("10")) << c.name;
    }
}

TEST(ListViewManagers, AFocusedColumnGoesWithItsColumn) {
    // Deleting the focused column clears FocusedColumn. SortAll then still works with the
    // remaining column and puts 'b,a' in order.
    const scripttest::RunResult r = run(R"(
var L: TListView;
begin
  L := TListView.Create(nil);
  AddGroup(L, 'b,a');
  L.Selection.FocusedColumn := AddColumn(L, 'one');
  AddColumn(L, 'two');
  DeleteColumn(L, 0);
  if L.Selection.FocusedColumn = nil then Writeln('forgotten');
  L.Sort.SortAll(True);
  Writeln(Captions(L));
  L.Free;
end.
)");
    EXPECT_EQ(r.output, (QStringList{"forgotten", "a,b"}));
}

// The hint description and the blender a handler gets live for its call:
// kept past it, they are stale, and using them is a script error.
TEST(ListViewManagers, HandedObjectsLiveForTheCallOnly) {
    // A kept hint description fails both on a read of Text and on Free. The kept blender is not
    // nil, which shows the paint ran, but calling GetBlendParams on it raises.
    const scripttest::RunResult r = run(R"(
var F: TForm; L: TListView; H: TLVHintInfo; B: TLVAlphaBlender; A: Byte; C: TColor; D: Boolean;
begin
  F := TForm.Create(nil);
  L := TListView.Create(F);
  L.Parent := F;
  AddGroup(L, 'tip');
  L.SetBounds(0, 0, 100, 60);
  Writeln(ShowHint(L, ItemOf(L, 0)));
  H := KeptHint;
  try
    Writeln(H.Text);
  except
    Writeln('stale hint');
  end;
  try
    H.Free;
    Writeln('freed');
  except
    Writeln('stale hint');
  end;
  PaintKeepingBlender(L);
  B := KeptBlender;
  if B = nil then Writeln('no paint');
  try
    B.GetBlendParams(L, nil, A, C, D);
  except
    Writeln('stale blender');
  end;
  F.Free;
end.
)");
    EXPECT_EQ(r.output,
              (QStringList{"from the handler", "stale hint", "stale hint", "stale blender"}));
}

TEST(ListViewManagers, HandedObjectsAreTheListsWhileTheCallLasts) {
    (void)scripttest::testPlugins();
    // The form is passed as owner to the list, and the test frees only the form at the end.
    auto* form = new vcl::TForm(nullptr);
    auto* owned = new TListView(form);
    owned->SetParent(form);
    TListView& list = *owned;
    list.Groups()->Add()->Items()->Add()->SetCaption(QStringLiteral("tip"));
    list.SetBounds(0, 0, 100, 60);
    int refused = 0;
    list.OnHintCustomInfo = THintCustomizeInfoEvent(
        [&](TCustomEasyListview*, rtl::TObject*, TEasyHintInfo* info) {
            // Inside the handler, the described object is still live, and a script-style free of
            // its handle is refused rather than carried out.
            if (rtl::TObject::freeFromScript(info->requireHandle()) == rtl::HandleStatus::Refused)
                ++refused;
        },
        nullptr);
    list.OnPaintBkGnd = TPaintBkGndEvent(
        [&](TCustomEasyListview*, vcl::TCanvas*, TRect, TEasyAlphaBlender* b, bool&) {
            if (rtl::TObject::freeFromScript(b->requireHandle()) == rtl::HandleStatus::Refused)
                ++refused;
        },
        nullptr);
    list.ShowItemHint(list.Items()->Items(0), TPoint{2, 2});
    list.HandleNeeded();
    (void)list.widget()->grab();
    // At least two refusals are expected, one from the hint handler and one from the background
    // paint. A paint may run its handler more than once.
    EXPECT_GE(refused, 2);
    // The selection, a cell size, the header and the drag manager belong to the list, so a
    // script-style free of any of them is refused as well.
    for (rtl::TObject* part : std::initializer_list<rtl::TObject*>{
             list.Selection(), list.CellSizes()->Grid(), list.Header(), list.DragManager()})
        EXPECT_EQ(rtl::TObject::freeFromScript(part->requireHandle()), rtl::HandleStatus::Refused);
    form->Free();
}

} // namespace
