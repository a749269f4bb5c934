// The header: columns laid out left to right, resized and dragged with
// the mouse, clicked to sort, shown and hidden from the columns menu, with
// hints; rows painted and hit per column, scrolled sideways when wider.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/form.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vtree/virtualstringtree.h"

#include <QMenu>
#include <QTest>

using namespace vtree;
using vcltest::pump;

namespace {

// Assigns a handler to an event slot through the slot's Function type; an earlier handler is
// replaced.
template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

// The header and row heights the pixel coordinates below are built from: row r of the tree spans y
// 19 + 18·r to 19 + 18·(r+1) in the widget.
constexpr int kHeader = 19;
constexpr int kRow = 18;

// The columns are 100, 80 and 120 wide, so column 0 covers x 0–100, column 1 x 100–180, column 2 x
// 180–300, and nothing lies to the right of 300; the five rows hold the ints 0 to 4.
class HeaderTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(100, 100, 500, 300);
        tree = new TVirtualStringTree(form);
        tree->SetBounds(0, 0, 400, 200);
        tree->SetParent(form);
        // Each node's data is a raw int that the handlers below read through GetNodeData<int>.
        tree->SetNodeDataSize(sizeof(int));
        tree->SetPaintOptions({});
        // Row i shows "r<i>c<column>"; the sort key of column 1 runs backwards.
        on(tree->OnGetText,
           [](TBaseVirtualTree* t, PVirtualNode n, TColumnIndex c, TVSTTextType, QString& text) {
               const int v = *t->GetNodeData<int>(n);
               // Row v shows k(9−v) in column 1, so row 0 has "k9" and row 4 has "k5": sorting
               // ascending by that column reverses the row order.
               text = c == 1 ? QStringLiteral("k%1").arg(9 - v)
                             : QStringLiteral("r%1c%2").arg(v).arg(c);
           });
        on(tree->OnCompareNodes,
           [](TBaseVirtualTree* t, PVirtualNode a, PVirtualNode b, TColumnIndex c, int& r) {
               auto* s = static_cast<TVirtualStringTree*>(t);
               r = s->Text(a, c).compare(s->Text(b, c));
           });
        TVTHeader* h = tree->Header();
        // Column 1 gets an empty hint, which the hint test relies on to show that no hint appears
        // for it.
        for (auto [text, hint, width] :
             {std::tuple{"Название", "Название плагина", 100}, std::tuple{"URL", "", 80},
              std::tuple{"Плагин", "Имя плагина", 120}}) {
            TVirtualTreeColumn* c = h->AddColumn();
            c->SetText(QString::fromUtf8(text));
            c->SetHint(QString::fromUtf8(hint));
            c->SetWidth(width);
        }
        h->SetOptions({TVTHeaderOption::hoVisible, TVTHeaderOption::hoColumnResize,
                       TVTHeaderOption::hoDrag, TVTHeaderOption::hoShowHint,
                       TVTHeaderOption::hoShowSortGlyphs, TVTHeaderOption::hoHeaderClickAutoSort});
        // Each new top-level row gets its index as its data.
        for (int i = 0; i < 5; ++i)
            *tree->GetNodeData<int>(tree->AddChild({})) = i;
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    void show() {
        form->Show();
        pump();
    }
    // Presses at x of the header, moves to toX, releases there.
    void dragHeader(int x, int toX) {
        QWidget* w = tree->widget();
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(x, kHeader / 2));
        QTest::mouseMove(w, QPoint((x + toX) / 2, kHeader / 2));
        QTest::mouseMove(w, QPoint(toX, kHeader / 2));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(toX, kHeader / 2));
        pump();
    }
    // Lists each row's column 0 text in tree order, which shows the order the rows were sorted
    // into.
    std::vector<QString> firstColumnTexts() const {
        std::vector<QString> out;
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
            out.push_back(tree->Text(n, 0));
        return out;
    }
    vcl::TForm* form = nullptr;
    TVirtualStringTree* tree = nullptr;
};

} // namespace

TEST_F(HeaderTest, ColumnsLayOutCellsHitsAndPaint) {
    show();
    EXPECT_EQ(tree->RowAreaTop(), kHeader);
    EXPECT_EQ(tree->Header()->VisibleColumns(), (std::vector<TColumnIndex>{0, 1, 2}));
    struct Case {
        const char* name;
        int x;
        TColumnIndex column;
    };
    // x 5, 150 and 250 fall inside columns 0, 1 and 2; x 350 lies past the last column's right
    // edge at 300, so no column (-1) is hit.
    const Case cases[] = {
        {"first", 5, 0}, {"second", 150, 1}, {"third", 250, 2}, {"right of the columns", 350, -1}};
    for (const Case& c : cases) {
        THitInfo hit;
        // y 28 is the middle of the first row: 19 for the header plus 9.
        tree->GetHitTestInfoAt(c.x, kHeader + kRow / 2, true, hit);
        EXPECT_EQ(hit.HitColumn, c.column) << c.name;
        // A point in the header reports hiAbove and the same column as the row below it.
        tree->GetHitTestInfoAt(c.x, kHeader / 2, true, hit);
        EXPECT_TRUE(hit.HitPositions.has(THitPosition::hiAbove)) << c.name;
        EXPECT_EQ(hit.HitColumn, c.column) << c.name << " (header)";
    }
    const PVirtualNode first = tree->GetFirst();
    // The display rect of column 1 in the first row runs from x 100 to 180 and from y 19 to 37.
    EXPECT_EQ(tree->GetDisplayRect(first, 1, false), vcl::Rect(100, kHeader, 180, kHeader + kRow));
    // x 390 in the header lies past the last column, where only the header face colour is painted.
    EXPECT_EQ(vcltest::pixelAt(tree, 390, 5), vcl::ColorToRGB(vcl::clBtnFace)); // header
    // Column 2's text is drawn inside its own cell: ink there, none in the
    // part of column 1 right of its short text.
    const QImage img = vcltest::grab(tree);
    // Counts the pixels in the first row between x0 and x1 that differ from the window colour.
    auto ink = [&](int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = kHeader; y < kHeader + kRow; ++y)
                if (vcl::fromQColor(QColor(img.pixel(x, y))) != vcl::ColorToRGB(vcl::clWindow)) ++n;
        return n;
    };
    // x 205–240 lies inside column 2 (180–300), where its text "r0c2" is drawn.
    EXPECT_GT(ink(205, 240), 10);
    // Column 1's text in row 0 is only "k9", so its right part, x 150–178, must stay blank.
    EXPECT_EQ(ink(150, 178), 0);
}

TEST_F(HeaderTest, EdgesResizeAndColumnsDragToNewPlaces) {
    std::vector<QString> events;
    on(tree->Header()->OnColumnResize, [&](TBaseVirtualTree*, TColumnIndex c) {
        events.push_back(QStringLiteral("resize %1").arg(c));
    });
    on(tree->Header()->OnHeaderDragged, [&](TBaseVirtualTree*, TColumnIndex c, int old) {
        events.push_back(QStringLiteral("dragged %1 from %2").arg(c).arg(old));
    });
    on(tree->Header()->OnHeaderClick,
       [&](TBaseVirtualTree*, TColumnIndex c, vcl::TMouseButton, vcl::TShiftState) {
           events.push_back(QStringLiteral("click %1").arg(c));
       });
    show();
    // A press at x 100 grabs the edge between columns 0 and 1, and the drag to 140 makes column 0
    // 140 wide.
    dragHeader(100, 140); // the edge between the first two
    EXPECT_EQ(tree->Header()->Column(0)->Width(), 140);
    dragHeader(140, 0); // narrower than the minimum
    // Dragging the edge back past the left side stops at a width of 10.
    EXPECT_EQ(tree->Header()->Column(0)->Width(), 10);
    // Setting the width directly adds no entry to the events, as the expected list holds only the
    // two drag resizes.
    tree->Header()->Column(0)->SetWidth(100);
    // A press at x 50 inside column 0, released at 250 over column 2, moves column 0 to the last
    // position; its rect then starts at 80 + 120 = 200.
    dragHeader(50, 250); // the first column dropped on the third
    EXPECT_EQ(tree->Header()->VisibleColumns(), (std::vector<TColumnIndex>{1, 2, 0}));
    EXPECT_EQ(tree->Header()->Column(0)->Position(), 2);
    EXPECT_EQ(tree->GetDisplayRect(tree->GetFirst(), 0, false).Left, 200);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("resize 0"), QStringLiteral("resize 0"),
                                            QStringLiteral("dragged 0 from 0")}));
    // Without hoDrag a press and move is a click.
    tree->Header()->SetOptions({TVTHeaderOption::hoVisible});
    events.clear();
    // Column 1 now sits first at x 0–80, so a press at 30 moved to 40 is reported as a click on
    // column 1.
    dragHeader(30, 40);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("click 1")}));
    // x 80 is the edge between columns 1 and 2 in the new order, yet no edge is found.
    EXPECT_EQ(tree->Header()->ResizeEdgeAt(80), -1); // hoColumnResize is off
}

TEST_F(HeaderTest, ClicksSortByTheColumnBothWays) {
    show();
    auto clickHeader = [&](int x) {
        QTest::mouseClick(tree->widget(), Qt::LeftButton, {}, QPoint(x, kHeader / 2));
        pump();
    };
    // x 150 is in column 1, whose keys run k9..k5 from row 0 to row 4.
    clickHeader(150); // column 1: keys k9..k5 ascending put row 4 first
    EXPECT_EQ(tree->Header()->SortColumn(), 1);
    EXPECT_EQ(tree->Header()->SortDirection(), TSortDirection::sdAscending);
    EXPECT_EQ(firstColumnTexts().front(), QStringLiteral("r4c0"));
    // A second click on the same column flips the direction.
    clickHeader(150);
    EXPECT_EQ(tree->Header()->SortDirection(), TSortDirection::sdDescending);
    EXPECT_EQ(firstColumnTexts().front(), QStringLiteral("r0c0"));
    // Switching to column 0 sorts its texts r0c0..r4c0 ascending, as the expected order shows.
    clickHeader(50);
    EXPECT_EQ(tree->Header()->SortColumn(), 0);
    EXPECT_EQ(firstColumnTexts(), (std::vector<QString>{"r0c0", "r1c0", "r2c0", "r3c0", "r4c0"}));
}

TEST_F(HeaderTest, TheColumnsMenuShowsAndHidesColumns) {
    // With the columns menu on, a context click on the header gives the tree a header menu with
    // one item for each column.
    tree->Header()->SetColumnsMenu(true);
    show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, kHeader / 2),
                            tree->widget()->mapToGlobal(QPoint(50, kHeader / 2)));
    QCoreApplication::sendEvent(tree->widget(), &event);
    vcl::TPopupMenu* menu = tree->HeaderMenu();
    ASSERT_NE(menu, nullptr);
    // If the menu opened on screen it is closed, and its items stay for the checks below.
    if (QMenu* m = menu->shownMenu()) m->close();
    vcl::TMenuItem* items = menu->Items();
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Items(1)->Caption(), QStringLiteral("URL"));
    EXPECT_TRUE(items->Items(1)->Checked());
    // Clicking the checked URL entry hides column 1.
    items->Items(1)->Click();
    EXPECT_EQ(tree->Header()->VisibleColumns(), (std::vector<TColumnIndex>{0, 2}));
    items->Items(0)->Click();
    // After column 0 is hidden as well only column 2 is left, and clicking its entry leaves it
    // shown.
    items->Items(2)->Click(); // the last visible column stays
    EXPECT_EQ(tree->Header()->VisibleColumns(), std::vector<TColumnIndex>{2});
    // A right click on the rows is no header click.
    tree->Header()->SetColumnsMenu(false);
    // The same menu object is still returned after the option is switched off.
    EXPECT_EQ(tree->HeaderMenu(), menu);
}

TEST_F(HeaderTest, ColumnHintsShowOnTheHeader) {
    show();
    // Column 2 has a hint, so asking for it at a point over that column shows the hint window with
    // its text.
    EXPECT_TRUE(tree->ShowColumnHint(2, vcl::TPoint{250, 5}));
    ASSERT_NE(tree->HintWindow(), nullptr);
    EXPECT_EQ(tree->HintWindow()->Caption(), QStringLiteral("Имя плагина"));
    tree->HideNodeHint();
    // Column 1's hint is empty, so no hint window is shown for it.
    EXPECT_FALSE(tree->ShowColumnHint(1, vcl::TPoint{150, 5})); // no hint
    // Hovering over a column shows its hint after the pause.
    QTest::mouseMove(tree->widget(), QPoint(30, kHeader / 2));
    // Waiting 800 ms after the pointer comes to rest over column 0 gives the hint time to appear.
    pump(800);
    ASSERT_NE(tree->HintWindow(), nullptr);
    EXPECT_EQ(tree->HintWindow()->Caption(), QStringLiteral("Название плагина"));
    // y 37 is below the header, in the rows, and moving there takes the hint away.
    QTest::mouseMove(tree->widget(), QPoint(30, kHeader + kRow));
    pump();
    EXPECT_EQ(tree->HintWindow(), nullptr);
}

TEST_F(HeaderTest, WideColumnsScrollSideways) {
    // Widths 100 + 80 + 400 make the columns 580 wide in a tree only 400 wide.
    tree->Header()->Column(2)->SetWidth(400); // 580 wide in 400
    show();
    EXPECT_TRUE(tree->hScrollBarShown());
    const int client = tree->ClientWidth();
    // The horizontal range is the part of the columns that does not fit the client area.
    EXPECT_EQ(tree->hScrollRange(), 580 - client);
    tree->SetOffsetX(-60);
    // An offset of -60 shifts everything 60 pixels left: column 1 starts at 100 - 60 = 40.
    EXPECT_EQ(tree->GetDisplayRect(tree->GetFirst(), 1, false).Left, 40);
    THitInfo hit;
    // x 45 falls in column 1, which now covers x 40–120.
    tree->GetHitTestInfoAt(45, kHeader + 2, true, hit);
    EXPECT_EQ(hit.HitColumn, 1);
    tree->SetOffsetX(-100000);
    // An offset past the end is clamped to the scroll range.
    EXPECT_EQ(-tree->OffsetX(), 580 - client);
    // Narrowing the column brings the position back into range.
    tree->Header()->Column(2)->SetWidth(120);
    EXPECT_EQ(tree->OffsetX(), 0);
    EXPECT_FALSE(tree->hScrollBarShown());
}
