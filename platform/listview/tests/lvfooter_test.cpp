// The footer row: where it lies in each view, what its points hit, how it
// shrinks the items' area, sizing columns from its cells' edges, and its
// captions on the screen.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/listview/easylistview.h"
#include "platform/vcl/form.h"

#include <QAbstractScrollArea>

using namespace listview;
using vcl::TPoint;
using vcl::TRect;

namespace {

class FooterTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(0, 0, 500, 400);
        lv = new TCustomEasyListview(form);
        lv->SetParent(form);
        lv->SetBounds(0, 0, 400, 300);
        lv->SetView(TListStyle::lsReport);
        lv->Header()->SetVisible(true);
        const int widths[] = {150, 100, 80};
        for (int w : widths)
            lv->Header()->Columns()->Add()->SetWidth(w);
        lv->Header()->Columns()->Columns(1)->SetAlignment(vcl::TAlignment::taRightJustify);
        lv->BeginUpdate();
        for (int i = 0; i < 50; ++i)
            lv->Items()->Add()->SetCaption(QStringLiteral("item %1").arg(i));
        lv->EndUpdate();
        form->Show();
        vcltest::pump();
    }
    void TearDown() override {
        delete form;
        VclTest::TearDown();
    }
    QWidget* vp() const { return static_cast<QAbstractScrollArea*>(lv->widget())->viewport(); }
    int columnIndexAt(TPoint p) const {
        TEasyColumn* c = lv->Footer()->ColumnAt(p);
        return c ? c->Index() : -1;
    }
    vcl::TForm* form = nullptr;
    TCustomEasyListview* lv = nullptr;
};

TEST_F(FooterTest, TheRowTakesTheBottomOfTheItemsArea) {
    const int header = lv->Header()->Height();
    const int before = lv->viewportHeight();
    EXPECT_TRUE(lv->Footer()->DisplayRect().IsEmpty());
    lv->Footer()->SetVisible(true);
    const int h = lv->Footer()->Height();
    EXPECT_EQ(lv->viewportHeight(), before - h);
    const TRect row = lv->Footer()->DisplayRect();
    EXPECT_EQ(row.Top, header + lv->viewportHeight());
    EXPECT_EQ(row.Bottom, row.Top + h);
    EXPECT_EQ(row.Width(), lv->viewportWidth());
    // Scrolled to the end, the last item ends above the footer.
    TEasyItem* last = lv->Items()->Items(49);
    lv->MakeItemVisible(last, TMakeVisiblePos::mvAuto);
    EXPECT_LE(lv->ViewportToWindow(lv->itemCell(last)).Bottom, row.Top);
    // A taller footer leaves less to the items.
    lv->Footer()->SetHeight(40);
    EXPECT_EQ(lv->viewportHeight(), before - 40);
    lv->Footer()->SetHeight(0);
    EXPECT_EQ(lv->Footer()->Height(), 1);
}

struct ViewCase {
    const char* name;
    TListStyle view;
    bool allViews;
    bool showing;
};

TEST_F(FooterTest, ShowsWhereTheColumnsDo) {
    lv->Footer()->SetVisible(true);
    const ViewCase cases[] = {
        {"report", TListStyle::lsReport, false, true},
        {"icons", TListStyle::lsIcon, false, false},
        {"icons with ShowInAllViews", TListStyle::lsIcon, true, true},
        {"film strip with ShowInAllViews", TListStyle::lsFilmStrip, true, true},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        lv->SetView(c.view);
        lv->Footer()->SetShowInAllViews(c.allViews);
        EXPECT_EQ(lv->Footer()->Showing(), c.showing);
        EXPECT_EQ(lv->footerHeightShown(), c.showing ? lv->Footer()->Height() : 0);
    }
    // Without columns there is nothing to show.
    lv->SetView(TListStyle::lsReport);
    lv->Header()->Columns()->Clear();
    EXPECT_FALSE(lv->Footer()->Showing());
}

struct HitCase {
    const char* name;
    int x;            // window x
    int scrollX;      // the list's horizontal offset first
    int column;       // the column hit, -1 none
    int sizingColumn; // the column whose edge is in the grip, -1 none
};

TEST_F(FooterTest, PointsHitTheCellsOfTheColumnsInPlace) {
    lv->Footer()->SetVisible(true);
    lv->Header()->Columns()->Columns(0)->SetWidth(300); // columns wider than the window
    vcltest::pump();
    ASSERT_GT(lv->Scrollbars()->MaxOffsetX(), 50);
    const int y = lv->Footer()->DisplayRect().Top + 5;
    const HitCase cases[] = {
        {"first cell", 10, 0, 0, -1},
        {"second cell", 350, 0, 1, -1},
        {"the first cell's right edge", 301, 0, 1, 0},
        {"just left of the edge", 298, 0, 0, 0},
        {"beyond the grip", 295, 0, 0, -1},
        {"scrolled: the first edge moves left", 251, 50, 1, 0},
        {"scrolled: the second cell's start", 260, 50, 1, -1},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        lv->Scrollbars()->SetOffsetX(c.scrollX);
        EXPECT_EQ(columnIndexAt(TPoint{c.x, y}), c.column);
        TEasyColumn* edge = lv->Footer()->SizingEdgeAt(TPoint{c.x, y});
        EXPECT_EQ(edge ? edge->Index() : -1, c.sizingColumn);
        const THitInfoColumn hit = lv->Footer()->HitTest(TPoint{c.x, y});
        EXPECT_EQ(hit.HitInfo.has(TColumnHitTestInfo::ctOnText), c.column >= 0);
    }
    // Above the row and below it nothing is hit.
    lv->Scrollbars()->SetOffsetX(0);
    EXPECT_EQ(columnIndexAt(TPoint{10, y - 6}), -1);
    EXPECT_EQ(columnIndexAt(TPoint{10, lv->Footer()->DisplayRect().Bottom}), -1);
    lv->Footer()->Sizeable = false;
    EXPECT_EQ(lv->Footer()->SizingEdgeAt(TPoint{301, y}), nullptr);
}

TEST_F(FooterTest, ACellsEdgeSizesTheColumnAndPressesLeaveTheItemsAlone) {
    lv->Footer()->SetVisible(true);
    lv->Items()->Items(0)->SetSelected(true);
    const int y = lv->Footer()->DisplayRect().Top + 5;
    TEasyColumn* first = lv->Header()->Columns()->Columns(0);
    QTest::mousePress(vp(), Qt::LeftButton, {}, QPoint(150, y));
    QTest::mouseMove(vp(), QPoint(190, y));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(190, y));
    EXPECT_EQ(first->Width(), 190);
    // A press inside a cell neither sizes nor clears the selection.
    QTest::mouseClick(vp(), Qt::LeftButton, {}, QPoint(60, y));
    EXPECT_EQ(first->Width(), 190);
    EXPECT_TRUE(lv->Items()->Items(0)->Selected());
    EXPECT_EQ(lv->Selection()->Count(), 1);
}

// Pixels of rect in img that differ from the colour at its first pixel.
int ink(const QImage& img, const QRect& rect) {
    const QRgb ground = img.pixel(rect.topLeft());
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (img.pixel(x, y) != ground) ++n;
    return n;
}

TEST_F(FooterTest, CaptionsShowInTheirCellsWithTheColumnsAlignment) {
    lv->Footer()->SetVisible(true);
    lv->Header()->Columns()->Columns(1)->SetFooterCaption(QStringLiteral("12 345"));
    vcltest::pump();
    const TRect row = lv->Footer()->DisplayRect();
    const QImage img = vp()->grab().toImage();
    const int top = row.Top + 3, bottom = row.Bottom - 3;
    // The second column (150..250) is right-aligned: ink in its right part.
    EXPECT_EQ(ink(img, QRect(QPoint(154, top), QPoint(195, bottom))), 0);
    EXPECT_GT(ink(img, QRect(QPoint(200, top), QPoint(245, bottom))), 20);
    // The first column has no caption.
    EXPECT_EQ(ink(img, QRect(QPoint(4, top), QPoint(140, bottom))), 0);
    // The row itself paints over the items: its colour is the footer's.
    EXPECT_EQ(QColor(img.pixel(60, row.Top + 3)), vcl::toQColor(lv->Footer()->Color));
}

} // namespace
