// The layout of every view style at two widths, with and without groups,
// probed the way a user meets it: hit tests at the centres of the cells
// the layout rules put each item in. Also the scroll range, the cell
// geometry that thumbnails are measured from, and what painting shows.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/listview/easylistview.h"
#include "platform/vcl/form.h"
#include "platform/vcl/widgetbackend.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

using namespace listview;
using vcl::TRect;

namespace {

// Same event helper as the model tests: the lambda replaces whatever handler the slot had.
template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

// Each test gets a shown 900 by 400 form holding a 400 by 300 list, pumped so the widget is up
// before any layout or paint is probed.
class ViewTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(0, 0, 900, 400);
        lv = new TCustomEasyListview(form);
        lv->SetParent(form);
        lv->SetBounds(0, 0, 400, 300);
        form->Show();
        vcltest::pump();
    }
    void TearDown() override {
        // Only the form is deleted; the list was created with the form as its owner.
        delete form;
        VclTest::TearDown();
    }
    // n items (captions "0", "1", ...) in groups of `per` (0: one group).
    void fill(int n, int perGroup) {
        lv->BeginUpdate();
        for (int i = 0; i < n; ++i) {
            // A group is added before item 0 and, when perGroup is positive, before every
            // perGroup-th item; new items join the last group. fill(20, 10) gives two groups of
            // ten, and fill(20, 0) one group of twenty.
            if (i == 0 || (perGroup > 0 && i % perGroup == 0)) lv->Groups()->Add();
            lv->Items()->Add()->SetCaption(QString::number(i));
        }
        lv->EndUpdate();
    }
    // Captions are the item numbers, so the hit item reads back as its number; -1 means the point
    // hit no item.
    int itemAt(vcl::TPoint p) const {
        TEasyItem* i = lv->Groups()->ItemByPoint(p);
        return i ? i->Caption().toInt() : -1;
    }
    vcl::TForm* form = nullptr;
    TCustomEasyListview* lv = nullptr;
};

// perLine is the number of cells in one row for vertical styles, or in one column otherwise; vbar
// and hbar are the scroll bars expected after the ungrouped fill.
struct LayoutCase {
    const char* name;
    TListStyle style;
    int width;
    int perLine; // cells per row (vertical styles) or per column
    bool vbar, hbar;
};

// 20 items in a 300-pixel-high list. A scroll bar takes its width from
// the rows (Grid at 400: two per row need 1,000 pixels of height, the bar
// that needs leaves room for one).
const LayoutCase kLayouts[] = {
    {"icon_400", TListStyle::lsIcon, 400, 5, false, false}, // 4 rows fill 300 exactly
    {"icon_800", TListStyle::lsIcon, 800, 10, false, false},
    {"smallicon_400", TListStyle::lsSmallIcon, 400, 2, false, false},
    {"smallicon_800", TListStyle::lsSmallIcon, 800, 4, false, false},
    {"list_400", TListStyle::lsList, 400, 17, false, false},
    {"list_300", TListStyle::lsList, 300, 16, false, true},
    {"report_400", TListStyle::lsReport, 400, 1, true, false},
    {"report_800", TListStyle::lsReport, 800, 1, true, false},
    {"thumbnail_400", TListStyle::lsThumbnail, 400, 3, true, false},
    {"thumbnail_800", TListStyle::lsThumbnail, 800, 6, true, false},
    {"tile_400", TListStyle::lsTile, 400, 1, true, false},
    {"tile_800", TListStyle::lsTile, 800, 3, true, false},
    {"filmstrip_400", TListStyle::lsFilmStrip, 400, 1, false, true},
    {"filmstrip_800", TListStyle::lsFilmStrip, 800, 1, false, true},
    {"grid_400", TListStyle::lsGrid, 400, 1, true, false},
    {"grid_800", TListStyle::lsGrid, 800, 3, true, false},
};

class Layouts : public ViewTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, HitTestsFindEachItemInItsCell) {
    const LayoutCase& c = GetParam();
    // The scroll bar's extent comes from the widget backend, and the layout room left beside a bar
    // depends on it.
    const int ext = vcl::widgetops::scrollBarExtent();
    ASSERT_GT(ext, 0);
    ASSERT_LT(ext, 25); // the table's counts assume a bar narrower than 25
    lv->SetBounds(0, 0, c.width, 300);
    lv->SetView(c.style);
    // Every style gets a visible header with two columns, 120 and 80 pixels wide.
    lv->Header()->SetVisible(true);
    lv->Header()->Columns()->Add()->SetWidth(120);
    lv->Header()->Columns()->Add()->SetWidth(80);
    // Each style runs plain, then grouped. The groups are cleared first so the second fill starts
    // empty, and bar visibility is checked only in the plain pass, which is the one the table
    // describes.
    for (bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "grouped" : "plain");
        lv->Groups()->Clear();
        lv->SetShowGroupMargins(grouped);
        fill(20, grouped ? 10 : 0);
        if (!grouped) {
            EXPECT_EQ(lv->Scrollbars()->VertBarVisible(), c.vbar);
            EXPECT_EQ(lv->Scrollbars()->HorzBarVisible(), c.hbar);
        }
        const int cw = lv->cellSize()->Width(), ch = lv->cellSize()->Height();
        const bool vert = lv->IsVertView();
        for (int g = 0; g < lv->Groups()->Count(); ++g) {
            TEasyGroup* group = lv->Groups()->Groups(g);
            const TRect client = group->ClientRect();
            // A point 30 pixels in and 10 above the group's client area must land on the group's
            // band and on no item.
            if (grouped) {
                // The band above (or, side by side, atop) each group.
                TGroupHitTestInfoSet info;
                const vcl::TPoint band{client.Left + 30, client.Top - 10};
                EXPECT_TRUE(group->HitTestAt(band, info));
                EXPECT_TRUE(info.has(TGroupHitTestInfo::gtOnBand));
                EXPECT_EQ(itemAt(band), -1);
            }
            // Grouped List lays items out in columns, and the band takes part of the height, so
            // the items per column come from the viewport height less the band height, divided by
            // the cell height, instead of from the table.
            const int per = grouped && !vert && c.style == TListStyle::lsList
                                ? (lv->viewportHeight() - lv->bandHeight()) / ch
                                : c.perLine;
            for (int k = 0; k < group->ItemCount(); ++k) {
                // Vertical styles fill rows first: with 5 per line, item 7 is column 2, row 1. The
                // other styles fill columns first: with 17 per column, item 18 is column 1, row 1.
                const int col = vert ? k % per : k / per;
                const int row = vert ? k / per : k % per;
                // Report probes 10 pixels into the row, since its cells span the width; the other
                // styles probe the centre of each cell.
                const int x =
                    client.Left + (c.style == TListStyle::lsReport ? 10 : col * cw + cw / 2);
                const int y = client.Top + row * ch + ch / 2;
                EXPECT_EQ(itemAt({x, y}), group->Item(k)->Caption().toInt())
                    << "item " << k << " of group " << g << " at " << x << "," << y;
                // The item's own column and row must agree with the cell where the hit test found
                // it.
                EXPECT_EQ(group->Item(k)->ColumnPos(), col);
                EXPECT_EQ(group->Item(k)->RowPos(), row);
            }
        }
    }
}

// The case names are already valid test names, so they are used as they stand.
INSTANTIATE_TEST_SUITE_P(View, Layouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewTest, ImageRectangleGeometry) {
    // Trace: thumbnail cells of 160 by 140 put item 1 in the second cell, x 160 to 320 and y 0 to
    // 140. The icon is that cell less the border b on each side and less the label height at the
    // bottom; the label sits between the icon and the bottom border.
    lv->SetView(TListStyle::lsThumbnail);
    lv->CellSizes()->Thumbnail()->SetSize(160, 140);
    fill(3, 0);
    TEasyItem* item = lv->Items()->Items(1);
    TRectArrayObject r;
    item->ItemRectArray(nullptr, lv->Canvas(), r);
    const int b = item->Border();
    const int label = lv->labelHeight();
    EXPECT_EQ(r.BoundsRect, (TRect{160, 0, 320, 140}));
    EXPECT_EQ(r.IconRect, (TRect{160 + b, b, 320 - b, 140 - b - label}));
    EXPECT_EQ(r.LabelRect, (TRect{160 + b, 140 - b - label, 320 - b, 140 - b}));
    TItemHitTestInfoSet hit;
    // (240, 40) lies in the upper part of the icon; the next probe is halfway up the label.
    EXPECT_TRUE(item->HitTestAt({240, 40}, hit));
    EXPECT_TRUE(hit.has(TItemHitTestInfo::htOnIcon));
    EXPECT_FALSE(hit.has(TItemHitTestInfo::htOnLabel));
    EXPECT_TRUE(item->HitTestAt({240, 140 - b - label / 2}, hit));
    EXPECT_TRUE(hit.has(TItemHitTestInfo::htOnLabel));
    // The border itself is no part of what a click selects.
    EXPECT_FALSE(item->HitTestAt({161, 1}, hit));
}

// With a box check type, the report item gets a non-empty check rect, a point just inside it
// reports htOnCheck, and the icon starts at or to the right of the box.
TEST_F(ViewTest, CheckBoxesHaveTheirOwnPart) {
    lv->SetView(TListStyle::lsReport);
    fill(2, 0);
    TEasyItem* item = lv->Items()->Items(0);
    item->SetCheckType(TCheckType::ctBox);
    TRectArrayObject r;
    item->ItemRectArray(nullptr, nullptr, r);
    ASSERT_FALSE(r.CheckRect.IsEmpty());
    TItemHitTestInfoSet hit;
    EXPECT_TRUE(item->HitTestAt({r.CheckRect.Left + 2, r.CheckRect.Top + 2}, hit));
    EXPECT_TRUE(hit.has(TItemHitTestInfo::htOnCheck));
    EXPECT_GE(r.IconRect.Left, r.CheckRect.Right);
}

TEST_F(ViewTest, ScrollingMovesTheViewAndTellsTheOwner) {
    lv->SetView(TListStyle::lsReport);
    fill(1000, 0);
    int dy = 0;
    on(lv->OnScroll, [&](LV*, int, int y) { dy += y; });
    const int max = lv->Scrollbars()->MaxOffsetY();
    // The scroll range is the full content height less the viewport. The expectation takes each
    // report row as 17 pixels, so 1000 rows give 17000 minus the viewport height.
    EXPECT_EQ(max, 1000 * 17 - lv->viewportHeight());
    lv->Scrollbars()->SetOffsetY(max + 500); // clamped
    EXPECT_EQ(lv->Scrollbars()->OffsetY(), max);
    // OnScroll reports deltas; starting from 0, their sum after the clamped jump equals the
    // maximum offset.
    EXPECT_EQ(dy, max);
    // Integer division by the row height gives the row at the top of the view.
    EXPECT_EQ(lv->TopItem()->Index(), max / 17);
    // mvTop scrolls so that item 3's row is at the top, an offset of 3 rows of 17 pixels.
    lv->Items()->Items(3)->MakeVisible(TMakeVisiblePos::mvTop);
    EXPECT_EQ(lv->Scrollbars()->OffsetY(), 3 * 17);
    // The widget's bar follows.
    auto* area = dynamic_cast<QAbstractScrollArea*>(lv->widget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->verticalScrollBar()->value(), 3 * 17);
    // Moving the widget's own bar must feed back into the list's offset.
    area->verticalScrollBar()->setValue(100);
    EXPECT_EQ(lv->Scrollbars()->OffsetY(), 100);
}

TEST_F(ViewTest, PaintingAsksOnlyForVisibleItems) {
    // Virtual items get their captions only on request. The first Add makes G0 and its first item,
    // and the rest go straight into G0's items. asked is reset after the scroll so only the grab
    // counts: painting the middle of 100,000 rows must ask for, and initialize, fewer than 40
    // items.
    lv->SetView(TListStyle::lsReport);
    lv->SetItemFactory([](TEasyItems* owner) -> std::unique_ptr<TEasyItem> {
        return std::make_unique<TEasyItemVirtual>(owner);
    });
    int asked = 0;
    on(lv->OnItemGetCaption, [&](LV*, TEasyItem* i, int, QString& s) {
        ++asked;
        s = QString::number(i->Index());
    });
    lv->BeginUpdate();
    lv->Items()->Add();
    for (int i = 1; i < 100000; ++i)
        lv->Groups()->Groups(0)->Items()->Add();
    lv->EndUpdate();
    lv->Scrollbars()->SetOffsetY(50000 * 17);
    asked = 0;
    const QImage img = vcltest::grab(lv);
    EXPECT_FALSE(img.isNull());
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 40); // the rows of one window, not 100,000
    int initialized = 0;
    for (TEasyItem* i = lv->Groups()->FirstInitializedItem(); i;
         i = lv->Groups()->NextInitializedItem(i))
        ++initialized;
    EXPECT_LT(initialized, 40);
}

TEST_F(ViewTest, SelectionPaintsInTheHighlightColour) {
    lv->SetView(TListStyle::lsReport);
    lv->Selection()->FullRowSelect = true;
    fill(5, 0);
    lv->SetFocus();
    vcltest::pump();
    lv->Items()->Items(1)->SetSelected(true);
    vcltest::pump();
    // The probes sit 8 pixels into rows 1 and 2 at x 300, so only the selected row may show the
    // highlight colour there.
    const vcl::TColor highlight = vcl::ColorToRGB(vcl::clHighlight);
    EXPECT_EQ(vcltest::pixelAt(lv, 300, 17 + 8), highlight);
    EXPECT_NE(vcltest::pixelAt(lv, 300, 2 * 17 + 8), highlight);
}

TEST_F(ViewTest, ASelectedRowsOtherColumnsKeepTheirTextColour) {
    // Without FullRowSelect only the first column's label is highlighted:
    // the other columns' texts must not take the highlight-text colour
    // (white on the window's white).
    lv->SetView(TListStyle::lsReport);
    lv->Header()->Columns()->Add()->SetWidth(120);
    lv->Header()->Columns()->Add()->SetWidth(120);
    fill(3, 0);
    for (int i = 0; i < 3; ++i)
        lv->Items()->Items(i)->SetCaption(1, QStringLiteral("WWWWWW"));
    lv->SetFocus();
    lv->Items()->Items(1)->SetSelected(true);
    vcltest::pump();
    const QImage img = vcltest::grab(lv);
    // Counts pixels darker than mid-grey at x 124 to 235, inside the second of the two 120-pixel
    // columns, over each 17-pixel row less 2 pixels at the top and bottom. The unselected row 0
    // sets the baseline that the selected row 1 must match exactly.
    const auto darkIn = [&](int row) {
        int n = 0;
        for (int y = row * 17 + 2; y < row * 17 + 15; ++y)
            for (int x = 124; x < 236; ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(darkIn(0), 20);
    EXPECT_EQ(darkIn(1), darkIn(0));
}

TEST_F(ViewTest, TileTextLinesAreWholeOrNone) {
    lv->SetView(TListStyle::lsTile);
    fill(1, 0);
    TEasyItem* item = lv->Items()->Items(0);
    // Six detail lines are requested. Each text rect must be one line high and end inside the
    // label, so a line that would be cut off is dropped instead.
    item->SetDetailCount(6);
    TRectArrayObject r;
    lv->itemRects(item, nullptr, r);
    ASSERT_FALSE(r.TextRects.empty());
    const int line = lv->labelHeight() - 2;
    // Six lines do not fit the default cell: those that do are whole.
    EXPECT_LT(r.TextRects.size(), 6u);
    for (const TRect& t : r.TextRects) {
        EXPECT_EQ(t.Height(), line);
        EXPECT_LE(t.Bottom, r.LabelRect.Bottom);
    }
    // A cell high enough shows them all.
    lv->CellSizes()->Tile()->SetHeight(8 + 6 * line);
    lv->itemRects(item, nullptr, r);
    EXPECT_EQ(r.TextRects.size(), 6u);
}

TEST_F(ViewTest, HeaderShowsInReportOnly) {
    // The header shows only in Report unless ShowInAllViews is set. While it shows, window points
    // below it map into the viewport with its height taken off, so a window y of the header height
    // plus 2 becomes 2.
    lv->Header()->SetVisible(true);
    lv->Header()->Columns()->Add()->SetCaption("Name");
    fill(3, 0);
    lv->SetView(TListStyle::lsReport);
    EXPECT_EQ(lv->headerHeightShown(), lv->Header()->Height());
    EXPECT_EQ(lv->WindowToViewport({5, lv->Header()->Height() + 2}).Y, 2);
    lv->SetView(TListStyle::lsIcon);
    EXPECT_EQ(lv->headerHeightShown(), 0);
    lv->Header()->ShowInAllViews = true;
    EXPECT_EQ(lv->headerHeightShown(), lv->Header()->Height());
}

TEST_F(ViewTest, CollapsedGroupKeepsItsBandOnly) {
    // Trace: two groups of ten in SmallIcon. Collapsing the first leaves it with no visible items
    // and pulls the second group up. A point 5 pixels into the first group's client area then
    // finds no item, and the second group's first item becomes the first visible one, with
    // VisibleIndex 0.
    lv->SetShowGroupMargins(true);
    lv->SetView(TListStyle::lsSmallIcon);
    fill(20, 10);
    TEasyGroup* first = lv->Groups()->Groups(0);
    TEasyGroup* second = lv->Groups()->Groups(1);
    const int before = second->ClientRect().Top;
    first->SetExpanded(false);
    EXPECT_EQ(first->VisibleCount(), 0);
    EXPECT_LT(second->ClientRect().Top, before);
    EXPECT_EQ(lv->Groups()->ItemByPoint({10, first->ClientRect().Top + 5}), nullptr);
    EXPECT_EQ(second->Item(0)->VisibleIndex(), 0);
}

} // namespace
