// Alignment on real controls: parents realign when they or their children
// change, nested containers follow, anchors follow the parent's size, and
// the widgets end up with the final geometry.

#include "vcltesting.h"

#include "platform/vcl/form.h"
#include "platform/vcl/margins.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/wincontrol.h"

using namespace vcl;

namespace {

class AlignmentTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Each control is owned by the form and parented to parent, or to the form when none is given;
    // its bounds and align are set before it joins the parent.
    TWinControl* add(TAlign align, TRect bounds, TWinControl* parent = nullptr) {
        auto* c = new TWinControl(form);
        c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        c->SetAlign(align);
        c->SetParent(parent ? parent : form);
        return c;
    }
    TForm* form = nullptr;
};

// Worked: the top panel takes the form's 400 width and its own height 50, its left child fills
// that height, and the client gets 50..300. Resizing the form to 500 by 200 and then the top panel
// to 80 realigns both levels.
TEST_F(AlignmentTest, ParentResizeRealignsNestedContainers) {
    TWinControl* top = add(TAlign::alTop, Bounds(0, 0, 10, 50));
    TWinControl* left = add(TAlign::alLeft, Bounds(0, 0, 40, 10), top);
    TWinControl* client = add(TAlign::alClient, Bounds(0, 0, 1, 1));
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 50));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 0, 40, 50));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 50, 400, 300));

    form->SetBounds(0, 0, 500, 200);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 500, 50));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 50, 500, 200));
    top->SetHeight(80);
    EXPECT_EQ(left->BoundsRect(), Rect(0, 0, 40, 80));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 80, 500, 200));
}

// Hiding a top child gives its room to the next; showing it again puts it first, since it was at
// the top. SetTop(-1) on b puts it above a, so b moves to 0 and a to b's height 20.
TEST_F(AlignmentTest, VisibilityAndAlignChangesMoveTheOthers) {
    TWinControl* a = add(TAlign::alTop, Bounds(0, 0, 10, 30));
    TWinControl* b = add(TAlign::alTop, Bounds(0, 40, 10, 20));
    EXPECT_EQ(b->Top(), 30);
    a->Hide();
    EXPECT_EQ(b->Top(), 0);
    a->Show();
    EXPECT_EQ(a->Top(), 0);
    EXPECT_EQ(b->Top(), 30);
    a->SetAlign(TAlign::alBottom);
    EXPECT_EQ(a->BoundsRect(), Rect(0, 270, 400, 300));
    EXPECT_EQ(b->Top(), 0);
    // Moving an aligned control above another reorders them.
    a->SetAlign(TAlign::alTop);
    b->SetTop(-1);
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(a->Top(), 20);
}

// The anchored distances are kept from the client size, not the form size. After SetLeft(10) they
// are taken anew from the 600-wide form, so widening by 100 moves the button from 10 to 110.
TEST_F(AlignmentTest, AnchorsFollowTheParentsClientSize) {
    auto* button = new TWinControl(form);
    button->SetParent(form);
    const int cw = form->ClientWidth(), ch = form->ClientHeight();
    button->SetBounds(cw - 90, ch - 40, 80, 30);
    button->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
    form->SetBounds(0, 0, 600, 500);
    EXPECT_EQ(button->Left(), form->ClientWidth() - 90);
    EXPECT_EQ(button->Top(), form->ClientHeight() - 40);
    // Placed by hand again: the new place is the one kept.
    button->SetLeft(10);
    form->SetBounds(0, 0, 700, 500);
    EXPECT_EQ(button->Left(), 110);
}

// DisableAlign nests: after two disables, one EnableAlign still leaves alignment off, and only the
// second runs the pending alignment.
TEST_F(AlignmentTest, DisabledAlignmentWaitsForTheLastEnable) {
    TWinControl* a = add(TAlign::alTop, Bounds(0, 0, 10, 30));
    form->DisableAlign();
    form->DisableAlign();
    TWinControl* b = add(TAlign::alTop, Bounds(0, 0, 10, 20));
    a->SetHeight(50);
    EXPECT_EQ(b->Top(), 0);
    form->EnableAlign();
    EXPECT_TRUE(form->AlignDisabled());
    form->EnableAlign();
    // Both were at the top: the list order decides.
    EXPECT_EQ(a->BoundsRect(), Rect(0, 0, 400, 50));
    EXPECT_EQ(b->BoundsRect(), Rect(0, 50, 400, 70));
}

// Worked: the panel's padding of 10 leaves 10..390 across; a's margins of 5 put it at 15..385 by
// 15..35; b starts below a's bottom margin at 35+5=40 and MaxWidth cuts it to 110. ControlTop and
// ControlHeight include the margins: 15-5=10 and 20+5+5=30.
TEST_F(AlignmentTest, PaddingMarginsAndConstraints) {
    TWinControl* panel = add(TAlign::alClient, Bounds(0, 0, 1, 1));
    panel->Padding()->SetBounds(10, 10, 10, 10);
    TWinControl* a = add(TAlign::alTop, Bounds(0, 0, 10, 20), panel);
    a->SetAlignWithMargins(true);
    a->Margins()->SetBounds(5, 5, 5, 5);
    TWinControl* b = add(TAlign::alClient, Bounds(0, 0, 1, 1), panel);
    b->Constraints()->SetMaxWidth(100);
    EXPECT_EQ(a->BoundsRect(), Rect(15, 15, 385, 35));
    EXPECT_EQ(b->BoundsRect(), Rect(10, 40, 110, form->ClientHeight() - 10));
    EXPECT_EQ(a->Margins()->ControlTop(), 10);
    EXPECT_EQ(a->Margins()->ControlHeight(), 30);
}

// AutoSize reaches to the farthest child edge: 5+50=55 wide and 40+10=50 high; moving the second
// child's top to 60 makes the panel 70 high.
TEST_F(AlignmentTest, AutoSizeWrapsTheChildren) {
    TWinControl* panel = add(TAlign::alNone, Bounds(0, 0, 10, 10));
    add(TAlign::alNone, Bounds(5, 5, 50, 20), panel);
    TWinControl* second = add(TAlign::alNone, Bounds(30, 40, 20, 10), panel);
    panel->SetAutoSize(true);
    EXPECT_EQ(panel->Width(), 55);
    EXPECT_EQ(panel->Height(), 50);
    second->SetTop(60);
    EXPECT_EQ(panel->Height(), 70);
}

// While the form aligns, the client's OnResize grows the top panel, so the final bounds must
// reflect that change and not only the pass that was under way.
TEST_F(AlignmentTest, AHandlerThatChangesASiblingDuringAlignmentEndsConsistent) {
    TWinControl* top = add(TAlign::alTop, Bounds(0, 0, 10, 30));
    TWinControl* client = add(TAlign::alClient, Bounds(0, 0, 1, 1));
    // A handler that resizes another aligned control while the parent aligns.
    client->SetOnResize(TNotifyEvent([&](rtl::TObject*) {
        if (client->Width() > 450) top->SetHeight(60);
    }));
    form->SetBounds(0, 0, 500, 300);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 500, 60));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 60, 500, 300));
}

// After the event loop runs, each Qt widget's geometry must equal its control's BoundsRect, and
// the form's frame geometry its bounds.
TEST_F(AlignmentTest, WidgetsGetTheFinalGeometry) {
    TWinControl* top = add(TAlign::alTop, Bounds(0, 0, 10, 30));
    TWinControl* client = add(TAlign::alClient, Bounds(0, 0, 1, 1));
    TWinControl* inner = add(TAlign::alRight, Bounds(0, 0, 50, 1), client);
    form->Show();
    vcltest::pump();
    form->SetBounds(form->Left(), form->Top(), 520, 330);
    vcltest::pump();
    for (TWinControl* c : {top, client, inner})
        EXPECT_EQ(TRect::from(c->widget()->geometry()), c->BoundsRect()) << c->Top();
    EXPECT_EQ(client->Width(), form->ClientWidth());
    EXPECT_EQ(TRect::from(form->widget()->frameGeometry()), form->BoundsRect());
}

} // namespace
