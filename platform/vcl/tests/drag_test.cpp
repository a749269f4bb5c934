// Dragging between controls: an automatic drag past the threshold, targets
// that accept or refuse, Escape and right clicks, a target freed meanwhile,
// and the drag object of OnStartDrag.

#include "vcltesting.h"

#include "platform/vcl/customcontrol.h"
#include "platform/vcl/dragmanager.h"
#include "platform/vcl/dragobject.h"
#include "platform/vcl/form.h"
#include "platform/vcl/mouse.h"

#include <QTest>

using namespace vcl;
using vcltest::pump;

namespace {

// Two 50x50 custom controls sit on a 300x200 form: the source at (10,10), set to drag
// automatically, and the target at (150,10). The handlers append to seen, so each test compares
// the sequence of enter, leave, drop and end. accepts decides what the target's OnDragOver
// answers, and tests set it before dragging.
class DragTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 200);
        source = box(10, 10);
        target = box(150, 10);
        source->SetDragMode(TDragMode::dmAutomatic);
        // A cancelled or refused drag ends here with nil and 0,0 in every test below.
        source->SetOnEndDrag(TEndDragEvent([this](rtl::TObject*, rtl::TObject* t, int x, int y) {
            seen << QStringLiteral("end %1 %2,%3")
                        .arg(!t            ? "nil"
                             : t == target ? "target"
                                           : "other")
                        .arg(x)
                        .arg(y);
        }));
        target->SetOnDragOver(TDragOverEvent(
            [this](rtl::TObject*, rtl::TObject* src, int, int, TDragState st, bool& accept) {
                if (st == TDragState::dsDragLeave) seen << QStringLiteral("leave");
                if (st == TDragState::dsDragEnter)
                    seen << QStringLiteral("enter %1").arg(src == source ? "source" : "other");
                accept = accepts;
            }));
        target->SetOnDragDrop(
            TDragDropEvent([this](rtl::TObject*, rtl::TObject* src, int x, int y) {
                seen << QStringLiteral("drop %1 %2,%3")
                            .arg(src == source ? "source" : "other")
                            .arg(x)
                            .arg(y);
            }));
        form->Show();
        pump();
    }
    void TearDown() override {
        // CancelDrag runs first so that a drag left open by a test that stopped early is ended
        // before the form and its controls are deleted.
        CancelDrag();
        delete form;
        VclTest::TearDown();
    }
    TCustomControl* box(int left, int top) {
        auto* c = new TCustomControl(form);
        c->SetBounds(left, top, 50, 50);
        c->SetParent(form);
        return c;
    }
    // Presses on the source and moves past the threshold onto the target.
    void dragOntoTarget() {
        // Moving from (5,5) to (7,6) is 2 and 1 pixels, under the threshold. Moving on to (30,5)
        // is 25 pixels and starts the drag. Before the drag reaches a target, the cursor is
        // crNoDrop.
        QTest::mousePress(source->widget(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(source->widget(), QPoint(7, 6)); // within the threshold
        EXPECT_FALSE(source->Dragging());
        QTest::mouseMove(source->widget(), QPoint(30, 5));
        EXPECT_TRUE(source->Dragging());
        EXPECT_TRUE(Mouse->IsDragging());
        EXPECT_EQ(DragManager::cursor(), crNoDrop);
        // This last move, given in the target's own coordinates, brings the drag over the target
        // and sends its OnDragOver a dsDragEnter.
        QTest::mouseMove(target->widget(), QPoint(10, 20));
    }
    TForm* form = nullptr;
    TCustomControl* source = nullptr;
    TCustomControl* target = nullptr;
    bool accepts = true;
    QStringList seen;
};

// On release over an accepting target, OnDragDrop runs before the source's OnEndDrag. Both get the
// drop point (10,20) in the target's coordinates.
TEST_F(DragTest, AnAcceptingTargetTakesTheDrop) {
    dragOntoTarget();
    EXPECT_EQ(DragManager::cursor(), crDrag);
    EXPECT_EQ(DragManager::dragObject()->DragTarget(), target);
    QTest::mouseRelease(target->widget(), Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(seen, (QStringList{"enter source", "drop source 10,20", "end target 10,20"}));
}

// A refusing target gets dsDragLeave on release instead of a drop, and OnEndDrag reports no
// target.
TEST_F(DragTest, ARefusingTargetGetsNoDrop) {
    accepts = false;
    dragOntoTarget();
    EXPECT_EQ(DragManager::cursor(), crNoDrop);
    QTest::mouseRelease(target->widget(), Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(seen, (QStringList{"enter source", "leave", "end nil 0,0"}));
}

// Escape sent to the form ends the drag like a refusal: leave, then an end with nil. The second
// part supplies the drag object through OnStartDrag, and BeginDrag(true) starts the drag at once
// without the threshold. IsDragObject tells the drag object apart from a control. own lives on the
// stack, and the right press ends the drag within the test, setting Cancelling but not Dropped.
TEST_F(DragTest, EscapeAndARightClickCancel) {
    dragOntoTarget();
    QTest::keyClick(form->widget(), Qt::Key_Escape);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(seen, (QStringList{"enter source", "leave", "end nil 0,0"}));

    // A drag object of the source's own, which right clicks cancel.
    seen.clear();
    TDragControlObject own(source);
    own.SetRightClickCancels(true);
    source->SetOnStartDrag(TStartDragEvent([&](rtl::TObject*, TDragObject*& o) { o = &own; }));
    source->BeginDrag(true);
    ASSERT_TRUE(source->Dragging());
    EXPECT_EQ(DragManager::dragObject(), &own);
    EXPECT_TRUE(IsDragObject(&own));
    EXPECT_FALSE(IsDragObject(source));
    QTest::mouseMove(target->widget(), QPoint(10, 20));
    QTest::mousePress(target->widget(), Qt::RightButton, {}, QPoint(10, 20));
    EXPECT_FALSE(source->Dragging());
    EXPECT_TRUE(own.Cancelling());
    EXPECT_FALSE(own.Dropped());
    EXPECT_EQ(seen, (QStringList{"enter source", "leave", "end nil 0,0"}));
}

// The target is deleted mid-drag. The release over the form then records no leave or drop, and the
// end reports nil. target is reset so that the fixture's end handler compares against null rather
// than against the deleted pointer.
TEST_F(DragTest, ATargetFreedMeanwhileIsForgotten) {
    dragOntoTarget();
    delete target;
    target = nullptr;
    QTest::mouseRelease(form->widget(), Qt::LeftButton, {}, QPoint(170, 30));
    EXPECT_FALSE(Mouse->IsDragging());
    EXPECT_EQ(seen, (QStringList{"enter source", "end nil 0,0"}));
}

// A 1-pixel move stays under the threshold, so the release is an ordinary click and no drag
// handler runs. With dkDock, BeginDrag still starts a plain drag. Floating stays false,
// ManualFloat returns false, and CancelDrag ends the drag with the nil end event.
TEST_F(DragTest, ReleasingBeforeTheThresholdIsAPlainClick) {
    int clicks = 0;
    source->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    QTest::mousePress(source->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(source->widget(), QPoint(6, 6));
    QTest::mouseRelease(source->widget(), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(source->Dragging());
    EXPECT_TRUE(seen.isEmpty());
    // dkDock drags as dkDrag; nothing floats.
    source->SetDragKind(TDragKind::dkDock);
    source->BeginDrag(true);
    EXPECT_TRUE(source->Dragging());
    EXPECT_FALSE(source->Floating());
    EXPECT_FALSE(source->ManualFloat(Rect(0, 0, 10, 10)));
    CancelDrag();
    EXPECT_EQ(seen, (QStringList{"end nil 0,0"}));
}

} // namespace
