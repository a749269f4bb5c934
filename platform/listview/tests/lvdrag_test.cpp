// Dragging items out of the list (the data built and handed to the runner,
// which stands in for Qt's drag loop), the list's own drag passing over
// it, and auto-scroll while any drag waits near an edge.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/listview/easylistview.h"
#include "platform/vcl/form.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QMimeData>
#include <QUrl>

using namespace listview;
using vcl::TPoint;
using vcl::TRect;

namespace {

// A list whose items stand for files named by their captions.
class FileItemsList : public TCustomEasyListview {
public:
    using TCustomEasyListview::TCustomEasyListview;
    // The local paths of each URL dropped on the list, in arrival order, across all drops.
    QStringList dropped;

protected:
    // Gives one file URL per item with a non-empty caption, in the order the items come. It
    // returns null when no item qualifies.
    std::unique_ptr<QMimeData> dragData(const TEasyItemArray& items) const override {
        QList<QUrl> urls;
        for (TEasyItem* i : items)
            if (!i->Caption().isEmpty()) urls << QUrl::fromLocalFile("/pics/" + i->Caption());
        if (urls.isEmpty()) return nullptr;
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }
    // Accepts every drop after recording its paths.
    bool oleDrop(const QMimeData* data) override {
        for (const QUrl& u : data->urls())
            dropped << u.toLocalFile();
        return true;
    }
};

QStringList files(const QMimeData& data) {
    QStringList out;
    for (const QUrl& u : data.urls())
        out << u.toLocalFile();
    return out;
}

// Each test gets a shown 500×400 form, and the form is deleted in TearDown.
class DragTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new vcl::TForm(nullptr);
        form->SetBounds(0, 0, 500, 400);
        form->Show();
        vcltest::pump();
    }
    void TearDown() override {
        delete form;
        VclTest::TearDown();
    }
    // Builds a report-view list of count items captioned p0.jpg, p1.jpg and so on, with
    // multi-select and dragging on. The pump lets the widget settle before item rectangles are
    // read.
    template <class List> List* make(int count) {
        auto* list = new List(form);
        list->SetParent(form);
        list->SetBounds(0, 0, 400, 300);
        list->SetView(TListStyle::lsReport);
        list->Selection()->MultiSelect = true;
        list->DragManager()->Enabled = true;
        list->BeginUpdate();
        for (int i = 0; i < count; ++i)
            list->Items()->Add()->SetCaption(QStringLiteral("p%1.jpg").arg(i));
        list->EndUpdate();
        vcltest::pump();
        return list;
    }
    static QWidget* viewport(TCustomEasyListview* list) {
        return static_cast<QAbstractScrollArea*>(list->widget())->viewport();
    }
    // A point 10 px into item i's label, at its vertical middle. The label is given in viewport
    // coordinates and is converted to window coordinates, which is what the viewport's mouse
    // events use.
    static QPoint at(TCustomEasyListview* list, int i) {
        TRectArrayObject r;
        list->Items()->Items(i)->ItemRectArray(nullptr, nullptr, r);
        const TRect w = list->ViewportToWindow(r.LabelRect);
        return QPoint(w.Left + 10, w.Top + w.Height() / 2);
    }
    // Press on item i, move by dx (one or more steps), release.
    static void pressMove(TCustomEasyListview* list, int i, int dx) {
        const Qt::KeyboardModifiers mods{};
        const QPoint p = at(list, i);
        QTest::mousePress(viewport(list), Qt::LeftButton, mods, p);
        // Built by hand so the move reports the left button as still held.
        QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(dx, 0)),
                         viewport(list)->mapToGlobal(QPointF(p + QPoint(dx, 0))), Qt::NoButton,
                         Qt::LeftButton, mods);
        QCoreApplication::sendEvent(viewport(list), &move);
        QTest::mouseRelease(viewport(list), Qt::LeftButton, mods, p + QPoint(dx, 0));
    }
    vcl::TForm* form = nullptr;
};

struct DragCase {
    const char* name;
    bool dragEnabled;
    int distance;         // how far the pointer moves while pressed
    bool selectFirst;     // p1, p2 and p3 selected before the press on p2
    QStringList expected; // the files dragged out; empty: no drag left
    const char* selectedAfter;
};

// The selected captions, in SelectedToArray order, joined by single spaces, for comparison with
// selectedAfter.
QString selectedOf(TCustomEasyListview* list) {
    QStringList out;
    for (TEasyItem* i : list->Selection()->SelectedToArray())
        out << i->Caption();
    return out.join(u' ');
}

TEST_F(DragTest, ItemsLeaveTheListAsTheirFiles) {
    const DragCase cases[] = {
        {"a press that moves past the drag distance", true, 12, false, {"/pics/p2.jpg"}, "p2.jpg"},
        {"the pressed item first, then the rest of its selection",
         true,
         12,
         true,
         {"/pics/p2.jpg", "/pics/p1.jpg", "/pics/p3.jpg"},
         "p1.jpg p2.jpg p3.jpg"},
        {"a move within the drag distance is a click", true, 3, false, {}, "p2.jpg"},
        {"a click on a selected item selects it alone", true, 3, true, {}, "p2.jpg"},
        {"no drags while the drag manager is off", false, 12, false, {}, "p2.jpg"},
    };
    // Each case gets a fresh list with six items, deleted at the end of the loop.
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = make<FileItemsList>(6);
        list->DragManager()->Enabled = c.dragEnabled;
        if (c.selectFirst)
            for (int i = 1; i <= 3; ++i)
                list->Items()->Items(i)->SetSelected(true);
        int runs = 0;
        QStringList carried;
        bool outDuring = false;
        // Stands in for Qt's drag loop. It records the files carried and whether the list reports
        // draggingOut while the drag runs, then answers CopyAction, which lastDragAction must echo
        // back.
        list->setDragRunner(
            [&](TCustomEasyListview& l, std::unique_ptr<QMimeData> data, const QImage&, TPoint) {
                ++runs;
                carried = files(*data);
                outDuring = l.draggingOut();
                return Qt::CopyAction;
            });
        int clicks = 0;
        list->OnItemClick = TItemClickEvent(
            [&](TCustomEasyListview*, TEasyItem*, TKeyStates, TItemHitTestInfoSet) { ++clicks; });
        // The press is always on p2. With selectFirst, p1 to p3 are already selected, so the first
        // case with a selection expects p2 first in the data.
        pressMove(list, 2, c.distance);
        EXPECT_EQ(selectedOf(list), QString::fromUtf8(c.selectedAfter));
        if (c.expected.isEmpty()) {
            EXPECT_EQ(runs, 0);
            EXPECT_EQ(clicks, 1);
        } else {
            EXPECT_EQ(runs, 1);
            EXPECT_EQ(carried, c.expected);
            EXPECT_TRUE(outDuring);
            EXPECT_EQ(list->lastDragAction(), Qt::CopyAction);
            // A drag is not a click, and it leaves nothing behind.
            EXPECT_EQ(clicks, 0);
        }
        // Whichever way the gesture ended, no drag state may remain.
        EXPECT_FALSE(list->draggingOut());
        EXPECT_EQ(list->DragManager()->DragItem(), nullptr);
        delete list;
    }
}

// The base list builds no drag data, so the gesture never leaves the list: the runner is not
// called, and the drag manager tracks the item under the pointer instead.
TEST_F(DragTest, ItemsWithoutDataStayInsideTheList) {
    auto* list = make<TCustomEasyListview>(6);
    int runs = 0;
    list->setDragRunner(
        [&](TCustomEasyListview&, std::unique_ptr<QMimeData>, const QImage&, TPoint) {
            ++runs;
            return Qt::CopyAction;
        });
    const QPoint p = at(list, 1);
    QTest::mousePress(viewport(list), Qt::LeftButton, {}, p);
    QTest::mouseMove(viewport(list), at(list, 4));
    // The drag runs inside the list: the item under the pointer is the target.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(list->DragManager()->DragTarget());
    EXPECT_EQ(list->DragManager()->DropTarget(), list->Items()->Items(4));
    QTest::mouseRelease(viewport(list), Qt::LeftButton, {}, at(list, 4));
    EXPECT_FALSE(list->DragManager()->DragTarget());
}

// Sends a drag with data over w at p (enter and one move); answers whether
// it was accepted.
bool dragOver(QWidget* w, QMimeData* data, QPoint p) {
    QDragEnterEvent enter(p, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    QDragMoveEvent move(p, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    return enter.isAccepted() && move.isAccepted();
}

// A single drop at p; answers whether the list accepted it.
bool dropAt(QWidget* w, QMimeData* data, QPoint p) {
    QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

// The runner plays Qt's part by sending enter, move and drop to the list's own viewport while the
// drag runs. The list accepts the drag over item 4 but refuses to drop its own data, so oleDrop
// never runs and the action is IgnoreAction.
TEST_F(DragTest, TheListsOwnDragOverItTakesNothing) {
    auto* list = make<FileItemsList>(6);
    bool overSelf = false, droppedOnSelf = true;
    TEasyItem* targetDuring = nullptr;
    list->setDragRunner(
        [&](TCustomEasyListview& l, std::unique_ptr<QMimeData> data, const QImage&, TPoint) {
            // Qt's loop would deliver these while the pointer crosses the list.
            overSelf = dragOver(viewport(&l), data.get(), at(&l, 4));
            targetDuring = l.DragManager()->DropTarget();
            droppedOnSelf = dropAt(viewport(&l), data.get(), at(&l, 4));
            return droppedOnSelf ? Qt::LinkAction : Qt::IgnoreAction;
        });
    pressMove(list, 1, 12);
    EXPECT_TRUE(overSelf);
    EXPECT_EQ(targetDuring, list->Items()->Items(4));
    EXPECT_FALSE(droppedOnSelf);
    EXPECT_TRUE(list->dropped.isEmpty());
    EXPECT_EQ(list->lastDragAction(), Qt::IgnoreAction);
}

// The runner deletes the list while the drag is still inside it. The mouse move must return
// without touching the freed list, and the weak pointer must be cleared.
TEST_F(DragTest, TheListMayGoWhileItsDragRuns) {
    auto* list = make<FileItemsList>(3);
    list->setDragRunner(
        [](TCustomEasyListview& l, std::unique_ptr<QMimeData>, const QImage&, TPoint) {
            delete &l;
            return Qt::IgnoreAction;
        });
    const QPoint p = at(list, 0);
    QWidget* vp = viewport(list);
    QTest::mousePress(vp, Qt::LeftButton, {}, p);
    // Taken after the press, so it watches the list through the gesture that deletes it.
    rtl::TWeak<rtl::TObject> alive(list);
    QTest::mouseMove(vp, p + QPoint(12, 0));
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(DragTest, ADragNearAnEdgeScrollsUntilItMovesAway) {
    auto* list = make<FileItemsList>(100);
    // A zero delay and a 1 ms interval make auto-scroll start at once and repeat quickly. With 100
    // items the list has a vertical range to scroll through.
    list->DragManager()->AutoScrollDelay = 0;
    list->DragManager()->AutoScrollTime = 1;
    QWidget* vp = viewport(list);
    ASSERT_GT(list->Scrollbars()->MaxOffsetY(), 0);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/outside/a.png")});
    const int bottom = list->viewportHeight() - 3;
    // At the top edge with nothing above: no scroll.
    ASSERT_TRUE(dragOver(vp, &data, QPoint(100, 3)));
    vcltest::pump(20);
    EXPECT_EQ(list->Scrollbars()->OffsetY(), 0);
    // At the bottom edge the list scrolls on its own while the drag waits.
    ASSERT_TRUE(dragOver(vp, &data, QPoint(100, bottom)));
    // QTRY_VERIFY keeps processing events until the list has scrolled at least three cells, or
    // until it times out.
    QTRY_VERIFY(list->Scrollbars()->OffsetY() >= 3 * list->cellSize()->Height());
    // In the middle it stops.
    ASSERT_TRUE(dragOver(vp, &data, QPoint(100, bottom / 2)));
    const int stopped = list->Scrollbars()->OffsetY();
    vcltest::pump(20);
    EXPECT_EQ(list->Scrollbars()->OffsetY(), stopped);
    // The drop target is the item under the pointer, and the drop goes on.
    const TEasyItem* target = list->DragManager()->DropTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(dropAt(vp, &data, QPoint(100, bottom / 2)));
    EXPECT_EQ(list->dropped, (QStringList{"/outside/a.png"}));
    // A drop clears the drop target.
    EXPECT_EQ(list->DragManager()->DropTarget(), nullptr);
}

TEST_F(DragTest, WithoutAutoScrollADragNearAnEdgeStays) {
    auto* list = make<FileItemsList>(100);
    // With AutoScroll off, the drag waiting at the bottom edge must leave the offset at zero, even
    // after 30 rounds of events.
    list->DragManager()->AutoScroll = false;
    list->DragManager()->AutoScrollDelay = 0;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/outside/a.png")});
    ASSERT_TRUE(dragOver(viewport(list), &data, QPoint(100, list->viewportHeight() - 3)));
    vcltest::pump(30);
    EXPECT_EQ(list->Scrollbars()->OffsetY(), 0);
}

} // namespace
