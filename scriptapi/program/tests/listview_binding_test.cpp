// Plug-ins 32 and 33: the list view and the image list. Their counts and
// the one member the compiler drops, every declaration as the compiler
// holds it against the golden list, the names scripts must and must not
// have, and the events: every event property takes a script handler, each
// kind of parameter crosses both ways (records holding objects, the
// rectangles with their open array, sets, var objects, points, LongWord,
// Variant, WideString), the objects a handler gets live only for its call,
// a driven session fires what the list does, and a handler of a finished
// run is never called.

#include "scriptrunner.h"

#include "scriptapi/platform/declarationrecorder.h"

#include "media/imageslist.h"
#include "media/listview.h"
#include "platform/listview/easylistview.h"
#include "platform/pascal/psplugin.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/form.h"
#include "platform/vcl/popupmenu.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

using namespace listview;
using LV = TCustomEasyListview;

// --- declarations -------------------------------------------------------------

const scriptapi::PluginDeclarations* declarationsOf(const scriptapi::DeclarationRecorder& r,
                                                    const char* plugin) {
    // Returns the first recorded plug-in whose name equals plugin. A name that no plug-in carries
    // gives nullptr, and declarationLines then answers an empty list.
    for (const scriptapi::PluginDeclarations& p : r.plugins())
        if (p.plugin == plugin) return &p;
    return nullptr;
}

// One line per declaration as issued: kind, owner, text or name, type list,
// access, and "dropped" for what the compiler refused.
std::vector<std::string> declarationLines(const char* plugin) {
    // A fresh import set, compiler and recorder on each call, so the lines show what one full
    // declaration pass records, with every test plug-in declared in its usual order.
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    std::vector<std::string> lines;
    const scriptapi::PluginDeclarations* p = declarationsOf(recorder, plugin);
    // An unknown plug-in name yields no lines rather than a failure; callers that count lines
    // notice it as a shortfall.
    if (!p) return lines;
    using K = scriptapi::RecordedDeclaration;
    // One output line per recorded declaration, in the order the recorder kept them, so the list
    // can be compared line for line or scanned by prefix.
    for (const K& d : p->declarations) {
        std::string l;
        switch (d.kind) {
        case K::Type:
            l = "type " + d.name + " = " + d.text;
            break;
        case K::Class:
            l = "class " + d.name + " (" + d.text + ")";
            break;
        case K::Method:
            l = "method " + d.owner + ": " + d.text;
            break;
        // Property lines take the form "property Owner.Name: TypeText Access".
        // EveryEventTakesAHandler splits on the first ':' for the name and takes the type up to
        // the next space, so this layout must stay as it is.
        case K::Property:
            l = "property " + d.owner + "." + d.name + ": " + d.text + " " +
                std::to_string(d.access);
            break;
        case K::Routine:
            l = "routine " + d.text;
            break;
        // Any kind not listed above still gets a line, so that the count of lines always matches
        // the count of declarations.
        default:
            l = "other " + d.name + " " + d.text;
            break;
        }
        // Only methods and properties can be marked dropped. Types, classes and routines carry no
        // "dropped" suffix even when their kept flag is false.
        if ((d.kind == K::Method || d.kind == K::Property) && !d.kept) l += " dropped";
        lines.push_back(l);
    }
    return lines;
}

// Reads a golden list from the scripts' data directory, which the KS_SCRIPTAPI_DATA macro names. A
// file that cannot be opened gives an empty list, and the test turns that into a failure by
// asserting it is not empty.
std::vector<std::string> goldenLines(const char* file) {
    QFile f(QStringLiteral(KS_SCRIPTAPI_DATA "/") + QLatin1String(file));
    std::vector<std::string> lines;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
    QTextStream in(&f);
    // The golden files are read as UTF-8, so declaration texts outside ASCII compare as the same
    // bytes that toStdString produces.
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString l = in.readLine();
        // Blank lines are skipped, so a golden file may hold blank separators without shifting the
        // line numbers that get compared.
        if (!l.isEmpty()) lines.push_back(l.toStdString());
    }
    return lines;
}

// The lister prints one summary line per plug-in. Each expected line is matched as a substring, so
// its spacing and all six counts must match exactly, including the kept total.
TEST(ListViewPlugins, ListerPrintsTheirCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    for (const char* line : {"TPSImport_ListView           24 / 176 / 486 / 0 / 157 / 0  kept 661",
                             "TPSImport_ImagesList         2 / 6 / 10 / 4 / 5 / 0  kept 16"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The plug-ins must be listed in this order: FIClasses, then ListView, then ImagesList, then
    // VirtualList. Each check compares the offsets at which their names first appear.
    EXPECT_LT(out.find("TPSImport_FIClasses"), out.find("TPSImport_ListView"));
    EXPECT_LT(out.find("TPSImport_ListView"), out.find("TPSImport_ImagesList"));
    EXPECT_LT(out.find("TPSImport_ImagesList"), out.find("TPSImport_VirtualList"));
}

// Every declaration of a plug-in as ksapi-program names it after the
// compiler took it (texts, access, "[dropped]" for what it refused), line
// for line against the golden lists (tests/scripts/data/*.golden); the
// only member dropped is the list view's Canvas.
std::vector<std::string> listedSection(const std::string& out, const std::string& plugin) {
    // Walks the output one line at a time. A line starting with "TPSImport_" is a section header:
    // it is not collected itself, and it decides whether the lines after it belong to the plug-in
    // being asked for.
    std::vector<std::string> lines;
    bool in = false;
    size_t pos = 0;
    while (pos < out.size()) {
        // A last line without a trailing newline ends at the end of the output, because find
        // returns npos and min clamps it to the size.
        const size_t end = std::min(out.find('\n', pos), out.size());
        const std::string l = out.substr(pos, end - pos);
        // The position steps past the newline. After the last line it lands beyond the size, which
        // ends the loop.
        pos = end + 1;
        if (l.starts_with("TPSImport_")) {
            in = l.starts_with(plugin + " ");
            continue;
        }
        // Empty lines inside a section are skipped, in the same way goldenLines skips them, so
        // both sides count the same lines.
        if (in && !l.empty()) lines.push_back(l);
    }
    return lines;
}

TEST(ListViewPlugins, DeclarationsMatchTheGoldenLists) {
    // The --names option makes the lister print every declaration below its plug-in's header, in
    // the form that listedSection collects.
    const std::string out = scripttest::commandOutput(std::string(KS_KSAPI_PROGRAM) + " --names");
    for (const auto& [plugin, file] : {std::pair{"TPSImport_ListView", "listview.golden"},
                                       std::pair{"TPSImport_ImagesList", "imageslist.golden"}}) {
        const std::vector<std::string> got = listedSection(out, plugin);
        const std::vector<std::string> want = goldenLines(file);
        ASSERT_FALSE(want.empty()) << file;
        // The sizes are checked on their own. The loop below then compares only the common prefix,
        // so an extra or missing line is reported once and the remaining lines still get checked.
        EXPECT_EQ(got.size(), want.size()) << plugin;
        for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
            EXPECT_EQ(got[i], want[i]) << plugin << " line " << i + 1;
        size_t dropped = 0;
        for (const std::string& l : got)
            dropped += l.find("[dropped]") != std::string::npos;
        // Across both plug-ins exactly one line may carry "[dropped]". It must be in the list
        // view's section, and the image list's section must have none.
        EXPECT_EQ(dropped, plugin == std::string("TPSImport_ListView") ? 1u : 0u) << plugin;
    }
    // Canvas, whose type no plug-in declares, is refused.
    const std::vector<std::string> lv = listedSection(out, "TPSImport_ListView");
    // The dropped line is matched in full, including its two leading spaces and the type text the
    // compiler refused.
    EXPECT_NE(
        std::find(lv.begin(), lv.end(), "  [dropped] property TListView.Canvas: TControlCanvas"),
        lv.end());
}

// Each statement is compiled inside the same prelude of variables and handlers. Only whether it
// compiled is compared, and the compiler's error is shown when the expectation fails.
TEST(ListViewPlugins, CompileOrNot) {
    struct Case {
        const char* name;
        const char* statement;
        bool compiles;
    };
    for (const Case& c : {
             Case{"the list view's canvas", "if L.Canvas = nil then", false},
             Case{"another control property", "L.BorderStyle := bsNone", true},
             Case{"TScrollEvent is the list view's", "SE := @ListScroll", true},
             Case{"not the scroll bar's", "SE := @BarScroll", false},
             Case{"a scroll bar keeps its own", "SB.OnScroll := @BarScroll", true},
             Case{"the list view's OnScroll", "L.OnScroll := @ListScroll", true},
             Case{"TCheckType is the image list's", "CT := ectBox", true},
             Case{"with the image list's values", "if Ord(CT) = Ord(ectRadio) then", true},
             Case{"OnSortBegin takes a TListViewEvent", "L.OnSortBegin := @SortBegin", true},
             Case{"the items are read-only", "L.Items := nil", false},
             Case{"an image item's caption is read-only", "II.Caption := 'a'", false},
             Case{"its file name too", "II.FileName := 'a'", false},
             Case{"an image item is a TLVItem", "LI := II", true},
             Case{"an image list is a list view", "L := IL", true},
             Case{"the view-style menu", "PM := GetViewStylesPopupMenu(L, 'x', lsReport)", true},
             Case{"with allowed styles",
                  "PM := GetViewStylesPopupMenuEx(L, 'x', lsIcon, [lsIcon, lsTile])", true},
             Case{"the image information", "if II.ImageInfo.Width > 0 then", true},
             Case{"drops", "L.DropTypes := [dtFiles]; L.OnDropFiles := @Dropped", true},
             Case{"the no-row index against -1", "if VL.IDToIndex(7) = -1 then", true},
             Case{"and against 4294967295", "if VL.GetIndexAt(0, 0) = 4294967295 then", true},
         }) {
        // The prelude declares one variable of each type the statements use, plus handlers shaped
        // like the list view's scroll event, the scroll bar's scroll event, TListViewEvent and the
        // drop event. Each case's statement goes alone into the main block, before ";" and "end.".
        const std::string source =
            std::string(
                "var L: TListView; IL: TImagesList; II: TImageItem; LI: TLVItem; SB: TScrollBar;\n"
                "  VL: TVirtualList;\n"
                "  SE: TScrollEvent; CT: TCheckType; PM: TPopupMenu;\n"
                "procedure ListScroll(Sender: TListView; DeltaX, DeltaY: Integer); begin end;\n"
                "procedure BarScroll(Sender: TObject; ScrollCode: TScrollCode; var ScrollPos: "
                "Integer); begin end;\n"
                "procedure SortBegin(Sender: TListView); begin end;\n"
                "procedure Dropped(Sender: TObject; Files: TWideStringList); begin end;\n"
                "begin\n  ") +
            c.statement + ";\nend.\n";
        // The run's compiled flag alone decides each case. Whether it loaded or ran is not checked
        // here.
        const scripttest::RunResult r = scripttest::runScript(source);
        EXPECT_EQ(r.compiled, c.compiles) << c.name << ": " << r.error;
    }
}

// A stream item's Image is its own stream: the same object on every read,
// kept with the item, which a script may move through but not free.
TEST(ImagesListScripts, AnItemsImageIsItsOwnStream) {
    // The temporary directory, and with it the data file, is removed when the test ends, after the
    // script has read the file.
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("bytes.bin"));
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    // The stream holds "0123456789" positioned at 4, and the item takes 3 bytes from there, so its
    // own Image reports size 3 and position 0. The second call asks for 20 bytes from a ten-byte
    // stream, which raises a read error, so the list keeps only its one item.
    const scripttest::RunResult r = scripttest::runScript(R"(
var
  IL: TImagesList;
  S: TMemoryStream;
  I: TImageItem;
begin
  IL := TImagesList.Create(nil);
  S := TMemoryStream.Create;
  S.LoadFromFile(')" + data.toStdString() + R"(');
  S.Position := 4;
  I := IL.AddImageFromStream(S, 'a.jpg', 3);
  if I.Image = I.Image then Writeln('the same stream');
  Writeln(IntToStr(I.Image.Size) + ' ' + IntToStr(I.Image.Position));
  I.Image.Position := 2;
  Writeln(IntToStr(I.Image.Position));
  try
    I.Image.Free;
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    IL.AddImageFromStream(S, 'b.jpg', 20);
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  Writeln(IntToStr(IL.Items.Count));
  S.Free;
  IL.Free;
end.
)");
    // The expected output runs: the same object on both reads, then size and position, the moved
    // position, the refused Free, the refused short read, and finally one item in the list.
    EXPECT_TRUE(r.compiled && r.loaded && r.ran) << r.error;
    EXPECT_EQ(r.output, (QStringList{"the same stream", "3 0", "2",
                                     "Exception: Cannot free an object the program owns",
                                     "Exception: Stream read error", "1"}));
}

// --- events ---------------------------------------------------------------------

// The list the tests drive, with three items in a group and two columns,
// shown offscreen on a form.
struct Fixture {
    // The form is the list's owner and parent. The destructor deletes only the form.
    vcl::TForm* form = nullptr;
    media::TListView* list = nullptr;
    // A 500 by 400 form holding a 400 by 300 list in report view, with a visible header and two
    // columns 150 and 100 wide.
    Fixture() {
        form = new vcl::TForm(nullptr);
        form->SetBounds(0, 0, 500, 400);
        list = new media::TListView(form);
        list->SetParent(form);
        list->SetBounds(0, 0, 400, 300);
        list->SetView(TListStyle::lsReport);
        list->Header()->SetVisible(true);
        list->Header()->Columns()->Add()->SetWidth(150);
        list->Header()->Columns()->Add()->SetWidth(100);
        // Showing the form and processing events lays the list out before a test works it, so
        // painting and hit work have a real size to use.
        form->Show();
        QApplication::processEvents();
    }
    ~Fixture() { delete form; }
};
// Shared with DrivePlugin's native routines. It is non-null only between SetUp and TearDown of
// ListViewEvents, so TestList answers nil in every other test.
Fixture* fixture = nullptr;

// Builds the QString from the view's pointer and its explicit length, so no terminating zero is
// needed.
QString text(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Fires one event of the list with fixed arguments and answers what the
// handler left in the var parameters.
QString fire(LV* lv, const QString& what) {
    // Each event gets the list's first item, group and column, or null when the list has none of
    // that kind. After fill, these are item "b", group "G" and the first header column.
    TEasyItem* item = lv->Items()->Count() ? lv->Items()->Items(0) : nullptr;
    TEasyGroup* group = lv->Groups()->Count() ? lv->Groups()->Groups(0) : nullptr;
    TEasyColumn* column =
        lv->Header()->Columns()->Count() ? lv->Header()->Columns()->Columns(0) : nullptr;
    // The hit carries htOnText, and the menu starts as nil. The answer shows the name of the menu
    // the handler chose, or "nil", and whether it set Handled, printed as 1 or 0.
    if (what == u"ContextMenu") {
        THitInfoItem hit{item, group, column, {TItemHitTestInfo::htOnText}};
        vcl::TPopupMenu* menu = nullptr;
        bool handled = false;
        lv->OnItemContextMenu(lv, hit, TPoint{3, 4}, menu, handled);
        return QStringLiteral("menu %1 handled %2")
            .arg(menu ? menu->Name() : QStringLiteral("nil"))
            .arg(handled);
    }
    // The label rect is 1,2,3,4, there are two text rects, and the arrow is 13,14,15,16. A handler
    // reading LabelRect.Left and Bottom, the rect count, TextRects[1].Right and
    // DropDownArrow.Bottom gets 1, 4, 2, 11 and 16.
    if (what == u"ImageDraw") {
        TRectArrayObject r;
        r.LabelRect = TRect{1, 2, 3, 4};
        r.TextRects = {TRect{5, 6, 7, 8}, TRect{9, 10, 11, 12}};
        r.DropDownArrow = TRect{13, 14, 15, 16};
        lv->OnItemImageDraw(lv, item, column, lv->Canvas(), r, lv->AlphaBlender());
        return QStringLiteral("drawn");
    }
    // The group starts as nil and the default as true. The first number is 1 only when the handler
    // handed back the list's first group.
    if (what == u"GroupCreate") {
        TEasyGroup* g = nullptr;
        bool doDefault = true;
        lv->OnAutoSortGroupCreate(lv, item, 1, lv->Groups(), g, doDefault);
        return QStringLiteral("group %1 default %2").arg(g == group).arg(doDefault);
    }
    // The key starts at 1 and comes back unsigned 32-bit. A handler setting 4000000000, which is
    // above the largest Integer, must read back as exactly that.
    if (what == u"GroupKey") {
        std::uint32_t key = 1;
        lv->OnItemGetGroupKey(lv, item, 0, key);
        return QString::number(key);
    }
    // The value starts as the string "old". The answer gives the variant's type name, its text and
    // the Accept flag, so a handler storing 42 yields "int 42 0".
    if (what == u"Edited") {
        QVariant v(QStringLiteral("old"));
        bool accept = true;
        lv->OnItemEdited(lv, item, v, accept);
        return QStringLiteral("%1 %2 %3").arg(v.typeName()).arg(v.toString()).arg(accept);
    }
    // The caption starts as a non-ASCII string, so the WideString parameter must carry UTF-16 both
    // ways. Column 1 is passed.
    if (what == u"Caption") {
        QString caption = QStringLiteral("кадр");
        lv->OnItemGetCaption(lv, item, 1, caption);
        return caption;
    }
    // Key 65 arrives with Shift held. A handler that adds one and sets the shift to [ssCtrl] gives
    // "66 ctrl 1 shift 0 0", the last number being DoDefault.
    if (what == u"Key") {
        std::uint16_t key = 65;
        vcl::TShiftState shift{vcl::TShiftStateE::ssShift};
        bool doDefault = true;
        lv->OnKeyAction(lv, key, shift, doDefault);
        return QStringLiteral("%1 ctrl %2 shift %3 %4")
            .arg(key)
            .arg(shift.has(vcl::TShiftStateE::ssCtrl))
            .arg(shift.has(vcl::TShiftStateE::ssShift))
            .arg(doDefault);
    }
    // Shift and Alt are pressed and the hit is htOnCheck. Both sets go in by value and nothing
    // comes back.
    if (what == u"Click") {
        lv->OnItemClick(lv, item, {TKeyState::ksShift, TKeyState::ksAlt},
                        {TItemHitTestInfo::htOnCheck});
        return QStringLiteral("clicked");
    }
    // The image is null and the drag starts at 5,6. The answer shows the hot spot, the transparent
    // colour as a decimal number and Handled.
    if (what == u"DragImage") {
        TPoint hot{0, 0};
        vcl::TColor transparent = 0;
        bool handled = false;
        lv->OnGetDragImage(lv, nullptr, TPoint{5, 6}, hot, transparent, handled);
        return QStringLiteral("%1,%2 %3 %4").arg(hot.X).arg(hot.Y).arg(transparent).arg(handled);
    }
    // The first item is compared with itself. The answer shows the handler's result and its
    // DoDefault.
    if (what == u"Compare") {
        bool doDefault = true;
        const int r = lv->OnItemCompare(lv, column, group, item, item, doDefault);
        return QStringLiteral("%1 %2").arg(r).arg(doDefault);
    }
    // The hint description lives on this frame and is passed by address. Its text, "before", is
    // what the caller reads back afterwards.
    if (what == u"Hint") {
        TEasyHintInfo info;
        info.Text = QStringLiteral("before");
        lv->OnHintCustomInfo(lv, item, &info);
        return info.Text;
    }
    // Incremental search has no sender argument: the item, the buffer "ab" and two var results.
    if (what == u"Search") {
        bool handled = false;
        int result = 0;
        lv->OnIncrementalSearch(item, QStringLiteral("ab"), handled, result);
        return QStringLiteral("%1 %2").arg(handled).arg(result);
    }
    if (what == u"Scroll") {
        lv->OnScroll(lv, 3, -4);
        return QStringLiteral("scrolled");
    }
    // Names that match no branch answer "unknown" and fire nothing.
    return QStringLiteral("unknown");
}

// What the list does when a user or the program works it.
QString drive(media::TListView* lv, const QString& what) {
    // Three items b, c and a are added in that order, plus one group captioned "G", all between
    // BeginUpdate and EndUpdate. The tests depend on this order: items 0 and 1 are "b" and "c".
    if (what == u"fill") {
        lv->BeginUpdate();
        TEasyGroup* g = lv->Groups()->Add();
        g->SetCaption(QStringLiteral("G"));
        for (const char* c : {"b", "c", "a"})
            lv->Items()->Add()->SetCaption(QString::fromLatin1(c));
        lv->EndUpdate();
    } else if (what == u"paint") {
        // Grabbing the widget renders it offscreen, which makes the list paint and so fire its
        // paint events.
        lv->widget()->grab();
    } else if (what == u"select") {
        // Selects item 1, which after fill is "c".
        lv->Items()->Items(1)->SetSelected(true);
    } else if (what == u"check") {
        // Checks item 0, which after fill is "b".
        lv->Items()->Items(0)->SetChecked(true);
    } else if (what == u"sort") {
        // The nil argument is passed straight to sortItems. The script's OnItemCompare, if one is
        // set, decides the order.
        lv->sortItems(nullptr);
    } else if (what == u"drop") {
        // Two one-byte files, x.jpg and y.txt, are handed to Drop as local URLs. The directory is
        // removed when this branch ends, after Drop has returned.
        QTemporaryDir dir;
        QMimeData data;
        QList<QUrl> urls;
        for (const char* name : {"x.jpg", "y.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
            f.write("1");
            urls << QUrl::fromLocalFile(f.fileName());
        }
        data.setUrls(urls);
        lv->Drop(&data);
    }
    // Queued events run before the captions are read, so anything the action posted has already
    // happened.
    QApplication::processEvents();
    // The answer is the item captions in list order, joined by single spaces. After fill it is "b
    // c a".
    QStringList captions;
    for (int i = 0; i < lv->Items()->Count(); ++i)
        captions << lv->Items()->Items(i)->Caption();
    return captions.join(u' ');
}

// Gives scripts the test's list and hooks into it. Each routine declared in CompileImport is
// registered by the same name in ExecImport, which is how the executor ties the two together.
class DrivePlugin final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TestListView"; }
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("function TestList: TListView");
        c.declareRoutine("function Fire(L: TListView; const What: WideString): WideString");
        c.declareRoutine("function Drive(L: TListView; const What: WideString): WideString");
        c.declareRoutine("function CaptionOf(O: TObject): WideString");
        c.declareRoutine("function GroupOf(L: TListView): TLVGroup");
        c.declareRoutine("function Alive(O: TObject): Boolean");
    }
    void ExecImport(pascal::Executor& exec) override {
        exec.registerRoutine("TestList", [](pascal::NativeCall& c) {
            // Hands the fixture's list to the script as an object handle, or 0 (nil) when no
            // fixture exists.
            c.returnObj(fixture ? fixture->list->requireHandle() : 0);
        });
        exec.registerRoutine("Fire", [](pascal::NativeCall& c) {
            // The handle is resolved and cast to the easy list view base, so any descendant can be
            // fired. A handle that is not a list answers "no list".
            auto* lv = dynamic_cast<LV*>(rtl::TObject::fromHandle(c.objArg(0)));
            const QString r = lv ? fire(lv, text(c.wstrArg(1))) : QStringLiteral("no list");
            // The QString's UTF-16 buffer goes back with its explicit length. CaptionOf and Drive
            // use the same conversion.
            c.returnWStr(std::u16string_view(reinterpret_cast<const char16_t*>(r.utf16()),
                                             size_t(r.size())));
        });
        exec.registerRoutine("Drive", [](pascal::NativeCall& c) {
            // Drive needs the media list view, which has Drop and sortItems, so the cast here is
            // the narrower type.
            auto* lv = dynamic_cast<media::TListView*>(rtl::TObject::fromHandle(c.objArg(0)));
            const QString r = lv ? drive(lv, text(c.wstrArg(1))) : QStringLiteral("no list");
            c.returnWStr(std::u16string_view(reinterpret_cast<const char16_t*>(r.utf16()),
                                             size_t(r.size())));
        });
        exec.registerRoutine("CaptionOf", [](pascal::NativeCall& c) {
            // Items and groups answer their caption, a column answers "column", and nil or any
            // other object answers "nil".
            rtl::TObject* o = rtl::TObject::fromHandle(c.objArg(0));
            QString r = QStringLiteral("nil");
            if (auto* i = dynamic_cast<TEasyItem*>(o)) r = i->Caption();
            if (auto* g = dynamic_cast<TEasyGroup*>(o)) r = g->Caption();
            if (dynamic_cast<TEasyColumn*>(o)) r = QStringLiteral("column");
            c.returnWStr(std::u16string_view(reinterpret_cast<const char16_t*>(r.utf16()),
                                             size_t(r.size())));
        });
        exec.registerRoutine("Alive", [](pascal::NativeCall& c) {
            // True while the handle still resolves to a live object. The tests use it to show that
            // objects handed to a handler are gone once the handler's call returns.
            c.returnBool(rtl::TObject::fromHandle(c.objArg(0)) != nullptr);
        });
        exec.registerRoutine("GroupOf", [](pascal::NativeCall& c) {
            auto* lv = dynamic_cast<LV*>(rtl::TObject::fromHandle(c.objArg(0)));
            // The list's first group, or nil when the handle is not a list or the list has no
            // groups.
            TEasyGroup* g = lv && lv->Groups()->Count() ? lv->Groups()->Groups(0) : nullptr;
            c.returnObj(g ? g->requireHandle() : 0);
        });
    }
};

scripttest::RunResult runWithList(const std::string& source) {
    // DrivePlugin is added on top of the usual test plug-ins for this one run only.
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<DrivePlugin>());
    return scripttest::runScript(source, std::move(extra));
}

class ListViewEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Called before the fixture builds any widget.
        scripttest::testPlugins(); // the application
        fixture = new Fixture;
        // Every event test starts from the filled list: group "G" and items b, c and a.
        fill();
    }
    void TearDown() override {
        // Clearing the pointer makes TestList answer nil, rather than a deleted list, to any later
        // run.
        delete fixture;
        fixture = nullptr;
    }
    static void fill() { drive(fixture->list, QStringLiteral("fill")); }
    static scripttest::RunResult run(const std::string& source) {
        scripttest::RunResult r = runWithList(source);
        // Any stage that fails is reported together with the script's source. The result is
        // returned either way, so tests can still check its output.
        EXPECT_TRUE(r.compiled && r.loaded && r.ran) << r.error << "\n" << source;
        return r;
    }
};

// A script assigns a handler to every event property, reads each back as
// the same procedure and clears it again.
TEST_F(ListViewEvents, EveryEventTakesAHandler) {
    // The event properties come from the recorded declarations of TPSImport_ListView, so a new
    // event in the plug-in is picked up here without editing the test.
    const std::vector<std::string> lines = declarationLines("TPSImport_ListView");
    // Every type as scripts see it after the list view (the latest
    // declaration of a name; names compared in upper case).
    std::map<std::string, std::string> typeText;
    {
        pascal::ImportSet plugins(scripttest::testPlugins());
        pascal::Compiler compiler;
        scriptapi::DeclarationRecorder recorder;
        plugins.declareAll(compiler, &recorder);
        // Later declarations overwrite earlier ones under the same upper-cased name, matching
        // Pascal's case-blind lookup.
        for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
            for (const scriptapi::RecordedDeclaration& d : p.declarations)
                if (d.kind == scriptapi::RecordedDeclaration::Type)
                    typeText[QString::fromStdString(d.name).toUpper().toStdString()] = d.text;
            // Stops after the list view, so that type names which later plug-ins declare again do
            // not replace the versions the list view's events use.
            if (p.plugin == "TPSImport_ListView") break;
        }
    }
    std::string decls, body;
    int n = 0;
    for (const std::string& l : lines) {
        // Only properties of TListView whose names begin with "On" are taken as events.
        if (!l.starts_with("property TListView.On")) continue;
        // For a line such as "property TListView.OnScroll: TScrollEvent 3", the property is
        // "OnScroll" and the type is "TScrollEvent". The type ends at the space before the access
        // number.
        const std::string rest = l.substr(std::string("property TListView.").size());
        const std::string prop = rest.substr(0, rest.find(':'));
        std::string type = rest.substr(rest.find(": ") + 2);
        type = type.substr(0, type.find(' '));
        std::string sig;
        if (auto it = typeText.find(QString::fromStdString(type).toUpper().toStdString());
            it != typeText.end())
            sig = it->second;
        // Every event type must have its text recorded. Without a signature, no handler could be
        // written for it.
        ASSERT_FALSE(sig.empty()) << prop << " " << type;
        // "Procedure ( ...)" / "Function ( ...) : R" becomes a named routine.
        const size_t open = sig.find('(');
        const std::string kw = sig.substr(0, open);
        std::string params = sig.substr(open);
        // A keyword starting with F in either case makes a function, which gets "Result := 0" so
        // its result is defined.
        const bool isFunction = kw.find('F') == 0 || kw.find('f') == 0;
        // Handlers are named H0, H1 and so on, one per event, so no two generated routines clash.
        const std::string name = "H" + std::to_string(n++);
        decls += (isFunction ? "function " : "procedure ") + name + params + ";\nbegin\n" +
                 (isFunction ? "  Result := 0;\n" : "") + "end;\n";
        // Each event is assigned its handler, compared with that handler, and then set to nil. A
        // mismatch prints a line, so an output of just "done" means every event read back its own
        // handler.
        body += "  L." + prop + " := @" + name + ";\n  if @L." + prop + " <> @" + name +
                " then Writeln('" + prop + " reads back another');\n  L." + prop + " := nil;\n";
    }
    EXPECT_EQ(n, 140); // the 137 events and the program's three drop events
    // The generated routines come before the main block, which fetches the fixture's list and runs
    // every assignment.
    const scripttest::RunResult r = run(decls + "var L: TListView;\nbegin\n  L := TestList;\n" +
                                        body + "  Writeln('done');\nend.\n");
    EXPECT_EQ(r.output, QStringList{QStringLiteral("done")});
}

// Each kind of parameter reaches the handler and what it sets comes back.
TEST_F(ListViewEvents, ParametersCrossBothWays) {
    // Each Fire prints what the handler wrote and then the native summary of what came back.
    // KeptBlender and KeptInfo keep the handles of objects that were handed to handlers, so they
    // can be checked after those calls have returned.
    const scripttest::RunResult r = run(R"(
var
  L: TListView;
  M: TPopupMenu;
  KeptBlender: TLVAlphaBlender;
  KeptInfo: TLVHintInfo;

procedure ContextMenu(Sender: TListView; HitInfo: THitInfoItem; WindowPoint: TPoint;
  var Menu: TPopupMenu; var Handled: Boolean);
begin
  Writeln('menu ' + CaptionOf(HitInfo.Item) + ' ' + CaptionOf(HitInfo.Group) + ' ' +
    CaptionOf(HitInfo.Column) + ' ' + IntToStr(Ord(htOnText in HitInfo.HitInfo)) +
    IntToStr(Ord(htOnIcon in HitInfo.HitInfo)) + ' ' + IntToStr(WindowPoint.X) + ',' +
    IntToStr(WindowPoint.Y) + ' ' + IntToStr(Ord(Menu = nil)));
  Menu := M;
  Handled := True;
end;

procedure ImageDraw(Sender: TListView; Item: TLVItem; Column: TLVColumn; ACanvas: TCanvas;
  const RectArray: TRectArrayObject; AlphaBlender: TLVAlphaBlender);
begin
  Writeln('draw ' + IntToStr(RectArray.LabelRect.Left) + ' ' + IntToStr(RectArray.LabelRect.Bottom) +
    ' ' + IntToStr(Length(RectArray.TextRects)) + ' ' + IntToStr(RectArray.TextRects[1].Right) +
    ' ' + IntToStr(RectArray.DropDownArrow.Bottom) + ' ' + IntToStr(Ord(AlphaBlender <> nil)) +
    ' ' + IntToStr(Ord(ACanvas <> nil)) + ' ' + IntToStr(Ord(Alive(AlphaBlender))));
  KeptBlender := AlphaBlender;
end;

procedure GroupCreate(Sender: TListView; Item: TLVItem; ColumnIndex: Integer; Groups: TLVGroups;
  var Group: TLVGroup; var DoDefaultAction: Boolean);
begin
  Writeln('create ' + IntToStr(ColumnIndex) + ' ' + IntToStr(Ord(Group = nil)) + ' ' +
    IntToStr(Ord(Groups <> nil)));
  Group := GroupOf(Sender);
  DoDefaultAction := False;
end;

procedure GroupKey(Sender: TListView; Item: TLVItem; FocusedColumn: Integer; var GroupKey: LongWord);
begin
  Writeln('key ' + IntToStr(GroupKey));
  GroupKey := 4000000000;
end;

procedure Edited(Sender: TListView; Item: TLVItem; var NewValue: Variant; var Accept: Boolean);
begin
  Writeln('edited ' + NewValue);
  NewValue := 42;
  Accept := False;
end;

procedure GetCaption(Sender: TListView; Item: TLVItem; Column: Integer; var Caption: WideString);
begin
  Caption := Caption + ' ' + IntToStr(Column) + ' ' + CaptionOf(Item);
end;

procedure KeyAction(Sender: TListView; var CharCode: Word; var Shift: TShiftState;
  var DoDefault: Boolean);
begin
  Writeln('keyaction ' + IntToStr(CharCode) + ' ' + IntToStr(Ord(ssShift in Shift)));
  CharCode := CharCode + 1;
  Shift := [ssCtrl];
  DoDefault := False;
end;

procedure ItemClick(Sender: TListView; Item: TLVItem; KeyStates: TKeyStates;
  HitInfo: TItemHitTestInfoSet);
begin
  Writeln('click ' + IntToStr(Ord(ksShift in KeyStates)) + IntToStr(Ord(ksAlt in KeyStates)) +
    IntToStr(Ord(ksControl in KeyStates)) + ' ' + IntToStr(Ord(htOnCheck in HitInfo)) +
    IntToStr(Ord(htOnIcon in HitInfo)));
end;

procedure DragImage(Sender: TListView; Image: TBitmap; DragStartPt: TPoint; var HotSpot: TPoint;
  var TransparentColor: TColor; var Handled: Boolean);
begin
  HotSpot := Point(DragStartPt.X + 10, DragStartPt.Y + 20);
  TransparentColor := $123456;
  Handled := Image = nil;
end;

function Compare(Sender: TListView; Column: TLVColumn; Group: TLVGroup; Item1, Item2: TLVItem;
  var DoDefault: Boolean): Integer;
begin
  DoDefault := False;
  Result := -7;
end;

procedure HintInfo(Sender: TListView; TargetObj: TObject; Info: TLVHintInfo);
begin
  KeptInfo := Info;
  Writeln('hint ' + CaptionOf(TargetObj) + ' ' + IntToStr(Ord(Info <> nil)));
end;

procedure Search(Item: TObject; const SearchBuffer: WideString; var Handled: Boolean;
  var CompareResult: Integer);
begin
  Writeln('search ' + CaptionOf(Item) + ' ' + SearchBuffer);
  Handled := True;
  CompareResult := 5;
end;

procedure Scrolled(Sender: TListView; DeltaX, DeltaY: Integer);
begin
  Writeln('scroll ' + IntToStr(DeltaX) + ' ' + IntToStr(DeltaY));
end;

begin
  L := TestList;
  M := TPopupMenu.Create(nil);
  M.Name := 'Chosen';
  L.OnItemContextMenu := @ContextMenu;
  L.OnItemImageDraw := @ImageDraw;
  L.OnAutoSortGroupCreate := @GroupCreate;
  L.OnItemGetGroupKey := @GroupKey;
  L.OnItemEdited := @Edited;
  L.OnItemGetCaption := @GetCaption;
  L.OnKeyAction := @KeyAction;
  L.OnItemClick := @ItemClick;
  L.OnGetDragImage := @DragImage;
  L.OnItemCompare := @Compare;
  L.OnHintCustomInfo := @HintInfo;
  L.OnIncrementalSearch := @Search;
  L.OnScroll := @Scrolled;
  Writeln(Fire(L, 'ContextMenu'));
  Writeln(Fire(L, 'ImageDraw'));
  Writeln(Fire(L, 'GroupCreate'));
  Writeln(Fire(L, 'GroupKey'));
  Writeln(Fire(L, 'Edited'));
  Writeln(Fire(L, 'Caption'));
  Writeln(Fire(L, 'Key'));
  Writeln(Fire(L, 'Click'));
  Writeln(Fire(L, 'DragImage'));
  Writeln(Fire(L, 'Compare'));
  Writeln(Fire(L, 'Hint'));
  Writeln(Fire(L, 'Search'));
  Writeln(Fire(L, 'Scroll'));
  // The blender and the hint description were the call's.
  if not Alive(KeptBlender) then Writeln('stale blender');
  if not Alive(KeptInfo) then Writeln('stale info');
  L.OnItemContextMenu := nil;
  M.Free;
end.
)");
    // The first line decodes as: item b, group G, a column, htOnText 1 and htOnIcon 0, point 3,4,
    // and Menu nil on entry. The colour $123456 prints as 1193046. The Hint line stays "before"
    // because the handler never sets Text.
    const QStringList want = {
        QStringLiteral("menu b G column 10 3,4 1"),
        QStringLiteral("menu Chosen handled 1"),
        QStringLiteral("draw 1 4 2 11 16 1 1 1"),
        QStringLiteral("drawn"),
        QStringLiteral("create 1 1 1"),
        QStringLiteral("group 1 default 0"),
        QStringLiteral("key 1"),
        QStringLiteral("4000000000"),
        QStringLiteral("edited old"),
        QStringLiteral("int 42 0"),
        QStringLiteral("кадр 1 b"),
        QStringLiteral("keyaction 65 1"),
        QStringLiteral("66 ctrl 1 shift 0 0"),
        QStringLiteral("click 110 10"),
        QStringLiteral("clicked"),
        QStringLiteral("15,26 1193046 1"),
        QStringLiteral("-7 0"),
        QStringLiteral("hint b 1"),
        QStringLiteral("before"),
        QStringLiteral("search b ab"),
        QStringLiteral("1 5"),
        QStringLiteral("scroll 3 -4"),
        QStringLiteral("scrolled"),
        QStringLiteral("stale blender"),
        QStringLiteral("stale info"),
    };
    // On failure the full output is printed one entry per line, to show where it diverged.
    EXPECT_EQ(r.output, want) << r.output.join(u'\n').toStdString();
}

// What the list fires while it is filled, painted, selected, checked,
// sorted and dropped on, with the handlers' arguments.
TEST_F(ListViewEvents, ADrivenSession) {
    // Painting is logged once, from a count, because a grab may paint more than once. Selection,
    // check and sort are logged as they happen. The drop goes through the Filter, AcceptOLEDrop
    // and DropTypes set just before it.
    const scripttest::RunResult r = run(R"(
var
  L: TListView;

procedure Log(const S: WideString);
begin
  Writeln(S);
end;

procedure SelChanged(Sender: TListView; Item: TLVItem);
begin
  Log('selected ' + CaptionOf(Item));
end;

procedure Selections(Sender: TListView);
begin
  Log('selections');
end;

procedure Checking(Sender: TListView; Item: TLVItem; var Allow: Boolean);
begin
  Log('checking ' + CaptionOf(Item));
end;

procedure Checked(Sender: TListView; Item: TLVItem);
begin
  Log('checked ' + CaptionOf(Item));
end;

procedure SortBegin(Sender: TListView);
begin
  Log('sort begin');
end;

procedure SortEnd(Sender: TListView);
begin
  Log('sort end');
end;

function Compare(Sender: TListView; Column: TLVColumn; Group: TLVGroup; Item1, Item2: TLVItem;
  var DoDefault: Boolean): Integer;
begin
  DoDefault := False;
  // Backwards.
  Result := CompareStr(CaptionOf(Item2), CaptionOf(Item1));
end;

var Painted: Integer;
procedure AfterPaint(Sender: TListView; ACanvas: TCanvas; ClipRect: TRect);
begin
  Inc(Painted);
end;

procedure Dropped(Sender: TObject; Files: TWideStringList);
begin
  Log('dropped ' + IntToStr(Files.Count) + ' ' + ExtractFileName(Files[0]));
end;

begin
  L := TestList;
  L.OnItemSelectionChanged := @SelChanged;
  L.OnItemSelectionsChanged := @Selections;
  L.OnItemCheckChanging := @Checking;
  L.OnItemCheckChange := @Checked;
  L.OnSortBegin := @SortBegin;
  L.OnSortEnd := @SortEnd;
  L.OnItemCompare := @Compare;
  L.OnAfterPaint := @AfterPaint;
  L.OnDropFiles := @Dropped;
  L.Filter := '.jpg';
  L.AcceptOLEDrop := True;
  L.DropTypes := [dtFiles];
  Drive(L, 'paint');
  if Painted > 0 then Log('painted');
  Drive(L, 'select');
  Drive(L, 'check');
  Log(Drive(L, 'sort'));
  Drive(L, 'drop');
end.
)");
    // Selecting item 1 reports "c", and checking item 0 reports "b". The backwards compare turns
    // "b c a" into "c b a". Of the two dropped files, only x.jpg reaches the handler, after the
    // script set Filter to '.jpg'.
    const QStringList want = {
        QStringLiteral("painted"),         QStringLiteral("selected c"),
        QStringLiteral("selections"),      QStringLiteral("checking b"),
        QStringLiteral("checked b"),       QStringLiteral("sort begin"),
        QStringLiteral("sort end"),        QStringLiteral("c b a"),
        QStringLiteral("dropped 1 x.jpg"),
    };
    EXPECT_EQ(r.output, want) << r.output.join(u'\n').toStdString();
}

// Regrouping asks OnAutoSortGroupCreate for each item's new group: a group
// of another list view is taken as none (the default action decides), so
// no item moves into a list that does not hold it; one of the list's own is
// used.
TEST_F(ListViewEvents, AGroupOfAnotherListIsIgnoredWhenRegrouping) {
    // Each case spells out the handler's Group answer, its DoDefaultAction and the groups the list
    // holds afterwards. The groups are written as "caption:count" in index order and joined by
    // spaces.
    struct Case {
        const char* name;
        const char* answer; // the handler's Group
        bool doDefault;
        const char* groups; // the list's groups afterwards, "caption:items"
    };
    for (const Case& c : {
             Case{"another list's group, default on", "Foreign", true, "A:1 B:1 C:1"},
             Case{"another list's group, default off", "Foreign", false, "G:3"},
             Case{"a group of its own list", "Mine", false, "mine:3"},
         }) {
        // Each case rebuilds and refills the fixture, so it starts from group "G" holding three
        // items, whatever an earlier case did.
        SCOPED_TRACE(c.name);
        delete fixture;
        fixture = new Fixture;
        fill();
        // The handler's two assignments are spliced from the case: Foreign is a group of a
        // separate list, while Mine is added to the test list and captioned "mine".
        const std::string source = std::string(R"(
var
  L, Other: TListView;
  Foreign, Mine: TLVGroup;
  I: Integer;
  S, T: WideString;

procedure GroupCreate(Sender: TListView; Item: TLVItem; ColumnIndex: Integer; Groups: TLVGroups;
  var Group: TLVGroup; var DoDefaultAction: Boolean);
begin
  Group := )") + c.answer + R"(;
  DoDefaultAction := )" + (c.doDefault ? "True" : "False") +
                                   R"(;
end;

begin
  L := TestList;
  Other := TListView.Create(nil);
  Foreign := Other.Groups.Add(0);
  Mine := L.Groups.Add(0);
  Mine.Caption := 'mine';
  L.OnAutoSortGroupCreate := @GroupCreate;
  L.Sort.ReGroup(nil);
  L.OnAutoSortGroupCreate := nil;
  Writeln(IntToStr(L.Items.Count) + ' ' + IntToStr(Foreign.ItemCount));
  // The groups have no count of their own: read until the index runs out.
  I := 0;
  try
    while True do
    begin
      T := L.Groups[I].Caption + ':' + IntToStr(L.Groups[I].ItemCount);
      if I > 0 then
        S := S + ' ';
      S := S + T;
      I := I + 1;
    end;
  except
  end;
  Writeln(S);
  Other.Free;
end.
)";
        // "3 0" means the list still has three items and the other list's group got none.
        const scripttest::RunResult r = run(source);
        EXPECT_EQ(r.output, (QStringList{QStringLiteral("3 0"), QString::fromUtf8(c.groups)}))
            << r.output.join(u'\n').toStdString();
        // On the native side too, regrouping leaves all three items in the test list.
        EXPECT_EQ(fixture->list->Items()->Count(), 3);
    }
}

// A handler assigned by a run that ended stays on the list but never runs.
TEST_F(ListViewEvents, AHandlerOfAFinishedRunIsNeverCalled) {
    // The run ends with OnScroll still holding a script handler. Its output is not checked; only
    // what happens after the run matters here.
    run(R"(
procedure Scrolled(Sender: TListView; DeltaX, DeltaY: Integer);
begin
  Writeln('late');
end;
begin
  TestList.OnScroll := @Scrolled;
  TestList.OnItemGetGroupKey := nil;
end.
)");
    // The handler stays assigned on the list after the run.
    ASSERT_TRUE(static_cast<bool>(fixture->list->OnScroll));
    // Calling the event directly must neither print "late" nor fail.
    fixture->list->OnScroll(fixture->list, 1, 2); // nothing runs, nothing breaks
    // The fire helper's scroll branch still returns its own answer once the run is over.
    EXPECT_EQ(fire(fixture->list, QStringLiteral("Scroll")), QStringLiteral("scrolled"));
}

// Items, groups and columns a handler is given, as parameters or in a hit
// record, follow the same Free rules as those the tables answer: an item
// leaves its collection, a group or column is a script error and stays.
TEST_F(ListViewEvents, HandedElementsFollowTheFreeRules) {
    // At least one column must exist so that the hit record's Column is not nil. The count is kept
    // to show that freeing it changed nothing.
    if (fixture->list->Header()->Columns()->Count() == 0) fixture->list->Header()->Columns()->Add();
    const int columns = fixture->list->Header()->Columns()->Count();
    // Click frees item b. ContextMenu's group and column Free calls each raise, and it then frees
    // item c. The hint frees a. The search runs after a second fill and frees the first b.
    const scripttest::RunResult r = run(R"(
procedure Clicked(Sender: TListView; Item: TLVItem; KeyStates: TKeyStates;
  HitInfo: TItemHitTestInfoSet);
begin
  Item.Free;
end;

procedure ContextMenu(Sender: TListView; HitInfo: THitInfoItem; WindowPoint: TPoint;
  var Menu: TPopupMenu; var Handled: Boolean);
begin
  try
    HitInfo.Group.Free;
    Writeln('group freed');
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    HitInfo.Column.Free;
    Writeln('column freed');
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  HitInfo.Item.Free;
end;

procedure HintInfo(Sender: TListView; TargetObj: TObject; Info: TLVHintInfo);
begin
  TargetObj.Free;
end;

procedure Search(Item: TObject; const SearchBuffer: WideString; var Handled: Boolean;
  var CompareResult: Integer);
begin
  Item.Free;
end;

var L: TListView;
begin
  L := TestList;
  L.OnItemClick := @Clicked;
  Fire(L, 'Click');
  Writeln(IntToStr(L.Items.Count) + ' ' + CaptionOf(L.Items[0]));
  L.OnItemContextMenu := @ContextMenu;
  Fire(L, 'ContextMenu');
  Writeln(IntToStr(L.Items.Count) + ' ' + CaptionOf(L.Items[0]));
  // Targets typed TObject: the hint's and the incremental search's.
  L.OnHintCustomInfo := @HintInfo;
  Fire(L, 'Hint');
  Writeln(IntToStr(L.Items.Count));
  if L.OnHintCustomInfo = @HintInfo then Writeln('same handler');
  Drive(L, 'fill');
  L.OnIncrementalSearch := @Search;
  Fire(L, 'Search');
  Writeln(IntToStr(L.Items.Count) + ' ' + CaptionOf(L.Items[0]));
  L.OnItemClick := nil;
  L.OnItemContextMenu := nil;
  L.OnHintCustomInfo := nil;
  L.OnIncrementalSearch := nil;
end.
)");
    // Seven lines: four counts, two exceptions and the handler check.
    ASSERT_EQ(r.output.size(), 7) << r.output.join(u'\n').toStdString();
    // After the click freed b, two items remain and c is first.
    EXPECT_EQ(r.output[0], QStringLiteral("2 c"));
    EXPECT_TRUE(r.output[1].startsWith(u"Exception: ")) << r.output[1].toStdString();
    EXPECT_TRUE(r.output[2].startsWith(u"Exception: ")) << r.output[2].toStdString();
    EXPECT_EQ(r.output[3], QStringLiteral("1 a"));
    EXPECT_EQ(r.output[4], QStringLiteral("0"));
    EXPECT_EQ(r.output[5], QStringLiteral("same handler"));
    EXPECT_EQ(r.output[6], QStringLiteral("2 c"));
    // Two groups: the original "G" and the one the second fill added, since freeing a group is
    // refused.
    EXPECT_EQ(fixture->list->Groups()->Count(), 2);
    // The refused column Free leaves the header with its columns.
    EXPECT_EQ(fixture->list->Header()->Columns()->Count(), columns);
}

// An image list or menu the list holds goes out of it when a script frees
// it, so the list never paints from a freed one.
TEST_F(ListViewEvents, AFreedImageListIsLetGo) {
    // Both image slots hold the same image list, and the header menu is set. After both objects
    // are freed, a paint runs and every slot must read nil.
    const scripttest::RunResult r = run(R"(
var L: TListView; IL: TImageList; M: TPopupMenu;
begin
  L := TestList;
  IL := TImageList.Create(nil);
  M := TPopupMenu.Create(nil);
  L.ImagesSmall := IL;
  L.ImagesLarge := IL;
  L.PopupMenuHeader := M;
  if L.ImagesSmall = IL then Writeln('held');
  IL.Free;
  M.Free;
  Drive(L, 'paint');
  if (L.ImagesSmall = nil) and (L.ImagesLarge = nil) and (L.PopupMenuHeader = nil) then
    Writeln('let go');
end.
)");
    EXPECT_EQ(r.output, (QStringList{QStringLiteral("held"), QStringLiteral("let go")}));
}

// BeginUpdate is reached through the virtual table: a descendant's own
// runs when a script calls it through a TListView reference.
class CountingList final : public media::TImagesList {
public:
    using TImagesList::TImagesList;
    // Counts each call and then passes it to the base, so the list still enters its update state.
    void BeginUpdate() override {
        ++begun;
        TImagesList::BeginUpdate();
    }
    int begun = 0;
};

TEST_F(ListViewEvents, BeginUpdateRunsTheOverride) {
    // Built with the form as owner, so deleting the fixture's form also ends it.
    auto* list = new CountingList(fixture->form);
    media::TListView* saved = fixture->list;
    // TestList answers whatever fixture->list points to, so for this run the script gets the
    // counting list.
    fixture->list = list;
    run(R"(
var L: TListView;
begin
  L := TestList;
  L.BeginUpdate;
  L.EndUpdate(True);
  if L.IsGrouped then Writeln('grouped');
end.
)");
    // Restored before the check, so the fixture again names its own list for TearDown and any
    // later code.
    fixture->list = saved;
    // Exactly one call: the script's single BeginUpdate, made through a TListView reference,
    // reached the override.
    EXPECT_EQ(list->begun, 1);
}

} // namespace
