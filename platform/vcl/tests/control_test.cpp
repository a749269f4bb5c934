// Controls and their widgets: the component is the truth, the widget is made
// when needed, gets every property, and can be thrown away and made again;
// Owner and Parent are separate; events reach handlers and their exceptions
// stop at the boundary.

#include "vcltesting.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customcontrol.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/graphiccontrol.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/wincontrol.h"

#include <QTest>
#include <functional>

using namespace vcl;
using vcltest::pump;

namespace {

class ControlTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Creates a windowed control owned by the form but parented to `parent`, or to the form when
    // `parent` is null. Owner and parent are set separately, so a control nested in another
    // control is still freed with the form. Bounds are set before the parent, while no widget
    // exists, so the tests can check that they are handed on when the widget is made later.
    TWinControl* child(int l, int t, int w, int h, TWinControl* parent = nullptr) {
        auto* c = new TWinControl(form);
        c->SetBounds(l, t, w, h);
        c->SetParent(parent ? parent : form);
        return c;
    }
    TForm* form = nullptr;
};

// Every property is set while no widget exists, so the test checks that the component stores it
// and passes it to the widget when one is made. The hint "Short|Long" becomes the tooltip "Short",
// only the part before the bar. A font height of -17 arrives as a pixel size of 17.
TEST_F(ControlTest, WidgetIsMadeWhenTheParentHasOneAndGetsEveryProperty) {
    TWinControl* c = child(10, 20, 30, 40);
    c->SetHint(QStringLiteral("Short|Long"));
    c->SetShowHint(true);
    c->SetCursor(crHandPoint);
    c->SetEnabled(false);
    c->Font()->SetHeight(-17);
    EXPECT_FALSE(c->widgetExists());
    EXPECT_FALSE(c->HandleAllocated());

    // Making the form's handle is what creates the child's widget. Before this, neither
    // widgetExists nor HandleAllocated is true.
    form->HandleNeeded();
    ASSERT_TRUE(c->widgetExists());
    QWidget* w = c->widget();
    EXPECT_EQ(w->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(w->toolTip(), QStringLiteral("Short"));
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(w->font().pixelSize(), 17);
    EXPECT_TRUE(c->HandleAllocated());
    // FindControl maps a handle back to its control. The recreation test uses this to show that
    // old handles no longer resolve.
    EXPECT_EQ(TWinControl::FindControl(c->Handle()), c);
}

// Each case changes one property after the widget exists and checks that the same live widget
// shows the change at once. The cases run in order and build on each other. "hint off" sets a hint
// while ShowHint is still false, so the tooltip must stay empty. Only "hint on" then makes that
// same text appear.
TEST_F(ControlTest, ChangesAreServedToAnExistingWidget) {
    TWinControl* c = child(0, 0, 10, 10);
    form->HandleNeeded();
    QWidget* w = c->widget();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    const Case cases[] = {
        {"bounds", [&] { c->SetBounds(5, 6, 70, 80); },
         [&] { return w->geometry() == QRect(5, 6, 70, 80); }},
        {"visible", [&] { c->SetVisible(false); }, [&] { return w->isHidden(); }},
        {"enabled", [&] { c->SetEnabled(false); }, [&] { return !w->isEnabled(); }},
        {"hint off", [&] { c->SetHint("tip"); }, [&] { return w->toolTip().isEmpty(); }},
        {"hint on", [&] { c->SetShowHint(true); }, [&] { return w->toolTip() == "tip"; }},
        {"cursor", [&] { c->SetCursor(crIBeam); },
         [&] { return w->cursor().shape() == Qt::IBeamCursor; }},
        {"font", [&] { c->Font()->SetStyle({TFontStyle::fsBold}); },
         [&] { return w->font().bold(); }},
        {"tab stop", [&] { c->SetTabStop(true); },
         [&] { return w->focusPolicy() == Qt::StrongFocus; }},
    };
    // k.what names the failing case in the message, since every case shares one EXPECT line.
    for (const Case& k : cases) {
        k.change();
        EXPECT_TRUE(k.seen()) << k.what;
    }
}

// RecreateWidget must make a new widget and carry over the bounds and caption from the component.
// It must also unregister the old handles of the control and of its nested child, and rebuild the
// child's widget under the new parent widget. A non-ASCII caption checks that the text survives
// the round trip.
TEST_F(ControlTest, RecreatedWidgetKeepsTheStateAndTheOldHandleGoesStale) {
    TWinControl* c = child(1, 2, 3, 4);
    TWinControl* inner = child(0, 0, 2, 2, c);
    c->SetText(QStringLiteral("Заголовок"));
    form->HandleNeeded();
    QWidget* before = c->widget();
    // Both handles are taken before recreation so that FindControl can show afterwards that they
    // resolve to nothing.
    const rtl::Handle oldHandle = c->Handle();
    const rtl::Handle oldInner = inner->Handle();

    c->RecreateWidget();
    ASSERT_TRUE(c->widgetExists());
    EXPECT_NE(c->widget(), before);
    EXPECT_EQ(c->widget()->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(c->Caption(), QStringLiteral("Заголовок"));
    EXPECT_EQ(TWinControl::FindControl(oldHandle), nullptr);
    EXPECT_EQ(TWinControl::FindControl(oldInner), nullptr);
    EXPECT_EQ(TWinControl::FindControl(c->Handle()), c);
    ASSERT_TRUE(inner->widgetExists());
    EXPECT_EQ(inner->widget()->parentWidget(), c->widget());
}

// Moving c from a to b must reparent the existing widget and move the control from a's
// ControlCount to b's. Clearing the parent destroys the widget, but BoundsRect keeps (5,5,10,10)
// because the component holds the state.
TEST_F(ControlTest, ParentChangesMoveTheWidgetAndNoParentDropsIt) {
    TWinControl* a = child(0, 0, 100, 100);
    TWinControl* b = child(100, 0, 100, 100);
    TWinControl* c = child(5, 5, 10, 10, a);
    form->HandleNeeded();
    c->SetParent(b);
    ASSERT_TRUE(c->widgetExists());
    EXPECT_EQ(c->widget()->parentWidget(), b->widget());
    EXPECT_EQ(a->ControlCount(), 0);
    EXPECT_EQ(b->ControlCount(), 1);
    c->SetParent(nullptr);
    EXPECT_FALSE(c->widgetExists());
    EXPECT_EQ(c->BoundsRect(), Bounds(5, 5, 10, 10));
    c->Free();
}

// c is owned by one component but parented by a panel that the form owns. Freeing the panel must
// free c as well and take it out of its owner's list, so the owner's ComponentCount drops to zero.
// The reverse is checked next: freeing d's owner must also remove d from its parent form's
// controls.
TEST_F(ControlTest, OwnerAndParentAreSeparate) {
    auto* owner = new rtl::TComponent(nullptr);
    auto* panel = child(0, 0, 50, 50);
    auto* c = new TWinControl(owner);
    c->SetParent(panel);
    EXPECT_EQ(c->Owner(), owner);
    EXPECT_EQ(c->Parent(), panel);
    // The parent frees the controls it holds, whoever owns them.
    panel->Free();
    EXPECT_EQ(owner->ComponentCount(), 0);

    auto* d = new TWinControl(owner);
    d->SetParent(form);
    const int count = form->ControlCount();
    owner->Free();
    EXPECT_EQ(form->ControlCount(), count - 1);
}

// A control cannot be its own parent or the parent of its ancestor; both attempts throw
// EInvalidOperation. A control with no parent cannot get a widget, and the error message names the
// control by its Name.
TEST_F(ControlTest, ParentErrors) {
    TWinControl* a = child(0, 0, 10, 10);
    TWinControl* b = child(0, 0, 5, 5, a);
    EXPECT_THROW(a->SetParent(a), rtl::EInvalidOperation);
    EXPECT_THROW(a->SetParent(b), rtl::EInvalidOperation);

    auto* loose = new TWinControl(nullptr);
    loose->SetName(QStringLiteral("Loose"));
    try {
        loose->HandleNeeded();
        // Reached only if HandleNeeded returned normally. ADD_FAILURE records the failure without
        // leaving the test, so loose is still freed below.
        ADD_FAILURE() << "no exception";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Control 'Loose' has no parent window"));
    }
    loose->Free();
}

// The limits are min width 20, max width 100 and max height 60, with no minimum height. So 10x10
// becomes 20x10: only the width is raised. The handler only rewrites a width of 77 to 78, and it
// vetoes every resize while refuse is set.
TEST_F(ControlTest, SizesPassOnCanResizeAndConstraints) {
    TWinControl* c = child(0, 0, 50, 50);
    c->Constraints()->SetMinWidth(20);
    c->Constraints()->SetMaxWidth(100);
    c->Constraints()->SetMaxHeight(60);
    bool refuse = false;
    c->SetOnCanResize(TCanResizeEvent([&](rtl::TObject*, int& w, int&, bool& resize) {
        if (w == 77) w = 78;
        resize = !refuse;
    }));
    struct Case {
        int w, h;
        bool refuse;
        int ew, eh;
    };
    const Case cases[] = {
        {10, 10, false, 20, 10},    // below the minimum
        {500, 500, false, 100, 60}, // above both maxima
        {77, 30, false, 78, 30},    // the handler changes the width
        {40, 40, true, 78, 30},     // the handler refuses: the size stays
    };
    // The refused case expects 78x30 because that is what the case before it left. Reordering the
    // cases would break it.
    for (const Case& k : cases) {
        refuse = k.refuse;
        c->SetBounds(0, 0, k.w, k.h);
        EXPECT_EQ(c->Width(), k.ew) << k.w << "x" << k.h;
        EXPECT_EQ(c->Height(), k.eh) << k.w << "x" << k.h;
    }
    // A new limit applies to the current size at once.
    refuse = false;
    // refuse was cleared just above because the handler would otherwise veto this resize too. The
    // current height of 30 must then shrink to the new limit of 25.
    c->Constraints()->SetMaxHeight(25);
    EXPECT_EQ(c->Height(), 25);
}

// The child follows the panel's ShowHint without being told to, while ParentColor is switched on
// explicitly. Changing any font property on the child, here its size, clears ParentFont and keeps
// the name it had. Setting ParentFont again copies the parent's current font. Setting the child's
// own colour likewise clears ParentColor.
TEST_F(ControlTest, FontColourAndHintsFollowTheParentUntilSetOnTheChild) {
    TWinControl* panel = child(0, 0, 100, 100);
    TWinControl* c = child(0, 0, 10, 10, panel);
    c->SetParentColor(true);
    panel->SetShowHint(true);
    EXPECT_TRUE(c->ShowHint());

    panel->Font()->SetName(QStringLiteral("Serif"));
    panel->SetColor(clRed);
    EXPECT_EQ(c->Font()->Name(), QStringLiteral("Serif"));
    EXPECT_EQ(c->Color(), clRed);
    EXPECT_TRUE(c->ParentFont());

    c->Font()->SetSize(20);
    EXPECT_FALSE(c->ParentFont());
    panel->Font()->SetName(QStringLiteral("Monospace"));
    EXPECT_EQ(c->Font()->Name(), QStringLiteral("Serif"));
    c->SetParentFont(true);
    EXPECT_EQ(c->Font()->Name(), QStringLiteral("Monospace"));
    c->SetColor(clBlue);
    EXPECT_FALSE(c->ParentColor());
}

// Controls(i) lists siblings from back (index 0) to front, so BringToFront puts a at the last
// index and SendToBack puts c at index 0. Tab order is kept apart from z order: it stays in
// creation order a, b, c until changed. SetTabOrder(0) moves c first and shifts the others up by
// one. An out-of-range 99 leaves b in the last place, 2.
TEST_F(ControlTest, ZOrderAndTabOrder) {
    TWinControl* a = child(0, 0, 10, 10);
    TWinControl* b = child(0, 0, 10, 10);
    TWinControl* c = child(0, 0, 10, 10);
    a->BringToFront();
    EXPECT_EQ(form->Controls(form->ControlCount() - 1), a);
    c->SendToBack();
    EXPECT_EQ(form->Controls(0), c);
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(c->TabOrder(), 2);
    c->SetTabOrder(0);
    EXPECT_EQ(c->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 1);
    EXPECT_EQ(b->TabOrder(), 2);
    b->SetTabOrder(99);
    EXPECT_EQ(b->TabOrder(), 2);
    std::vector<TWinControl*> order;
    // GetTabOrderList fills the vector in tab order, here c, a, b.
    form->GetTabOrderList(order);
    EXPECT_EQ(order, (std::vector<TWinControl*>{c, a, b}));
}

// Graphic controls are listed before windowed siblings whatever the creation order: the panel was
// created first yet comes last. BringToFront on a graphic control only reaches the top of the
// graphic layer. SendToBack on the panel cannot put it under the graphic controls.
TEST_F(ControlTest, GraphicControlsStayBelowWindowedSiblings) {
    TWinControl* panel = child(0, 0, 50, 50);
    auto* graphic = new TGraphicControl(form);
    graphic->SetBounds(0, 0, 50, 50);
    graphic->SetParent(form);
    auto* second = new TGraphicControl(form);
    second->SetBounds(0, 0, 50, 50);
    second->SetParent(form);
    using List = std::vector<TControl*>;
    auto list = [&] {
        List l;
        for (int i = 0; i < form->ControlCount(); ++i)
            l.push_back(form->Controls(i));
        return l;
    };
    EXPECT_EQ(list(), (List{graphic, second, panel}));
    graphic->BringToFront(); // the top of the graphic layer, still below the panel
    EXPECT_EQ(list(), (List{second, graphic, panel}));
    panel->SendToBack();
    EXPECT_EQ(list(), (List{second, graphic, panel}));
    // The form is shown and events are pumped before the hit test below. That test converts client
    // point (10,10) to the form widget's coordinates and asks which child widget lies there. All
    // three controls cover that point, so the answer shows which one is on top.
    form->Show();
    pump();
    // The panel's widget is the one on top.
    EXPECT_EQ(
        form->widget()->childAt(
            form->ClientToScreen(TPoint{10, 10}).X - form->widget()->mapToGlobal(QPoint(0, 0)).x(),
            form->ClientToScreen(TPoint{10, 10}).Y - form->widget()->mapToGlobal(QPoint(0, 0)).y()),
        panel->widget());
}

// The panel is at (10,20) in the form and c is at (3,4) in the panel. So c's client point (1,1) is
// (4,5) in the panel and (14,25) in the form. Screen conversions are checked against the
// platform's own mapping once the form is shown. Converting to a control that is not an ancestor,
// here c itself, throws.
TEST_F(ControlTest, CoordinatesThroughTheParents) {
    TWinControl* panel = child(10, 20, 200, 200);
    TWinControl* c = child(3, 4, 50, 50, panel);
    EXPECT_EQ(c->ClientToParent(TPoint{1, 1}), (TPoint{4, 5}));
    EXPECT_EQ(c->ClientToParent(TPoint{1, 1}, form), (TPoint{14, 25}));
    EXPECT_EQ(c->ParentToClient(TPoint{14, 25}, form), (TPoint{1, 1}));
    form->Show();
    pump();
    const QPoint g = c->widget()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(c->ClientToScreen(TPoint{0, 0}), (TPoint{g.x(), g.y()}));
    EXPECT_EQ(c->ScreenToClient(TPoint{g.x() + 7, g.y() + 8}), (TPoint{7, 8}));
    EXPECT_THROW(c->ClientToParent(TPoint{}, c), rtl::EInvalidOperation);
}

// Handlers record each event as text so that the order can be compared. A left click gives down,
// click, up, so OnClick runs before OnMouseUp. The left button arrives as 0 and the right as 1. A
// double click marks a down with ssDouble and fires OnDblClick; only their presence is checked,
// not the full sequence. A right click gives no click event.
TEST_F(ControlTest, MouseInputReachesTheHandlersInThePlatformsOrder) {
    TWinControl* c = child(10, 10, 100, 100);
    QStringList seen;
    c->SetOnMouseDown(TMouseEvent([&](rtl::TObject*, TMouseButton b, TShiftState s, int x, int y) {
        seen << QStringLiteral("down %1 %2,%3%4")
                    .arg(int(b))
                    .arg(x)
                    .arg(y)
                    .arg(s.has(TShiftStateE::ssDouble) ? " double" : "");
    }));
    c->SetOnMouseUp(TMouseEvent([&](rtl::TObject*, TMouseButton, TShiftState, int x, int y) {
        seen << QStringLiteral("up %1,%2").arg(x).arg(y);
    }));
    c->SetOnClick(TNotifyEvent([&](rtl::TObject*) { seen << "click"; }));
    c->SetOnDblClick(TNotifyEvent([&](rtl::TObject*) { seen << "dblclick"; }));
    form->Show();
    pump();
    QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(seen, (QStringList{"down 0 5,6", "click", "up 5,6"}));
    seen.clear();
    QTest::mouseDClick(c->widget(), Qt::LeftButton, {}, QPoint(1, 2));
    EXPECT_TRUE(seen.contains("dblclick")) << seen.join(", ").toStdString();
    EXPECT_TRUE(seen.contains("down 0 1,2 double")) << seen.join(", ").toStdString();
    seen.clear();
    QTest::mouseClick(c->widget(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(seen, (QStringList{"down 1 2,2", "up 2,2"}));
}

// The label is a graphic control parented to the panel. A click on the label's widget must reach
// the label's OnClick only, not the panel's.
TEST_F(ControlTest, MouseInputOfAChildDoesNotReachItsParent) {
    TWinControl* panel = child(0, 0, 200, 200);
    auto* label = new TGraphicControl(form);
    label->SetBounds(10, 10, 50, 20);
    label->SetParent(panel);
    int panelClicks = 0, labelClicks = 0;
    panel->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++panelClicks; }));
    label->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++labelClicks; }));
    form->Show();
    pump();
    QTest::mouseClick(label->widget(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(panelClicks, 0);
}

// CaughtExceptions gathers the messages of exceptions caught at the event boundary. The OnClick
// handler throws, and since OnClick runs before OnMouseUp, that click's mouse-up handler never
// runs and after stays 0. The second click shows that events keep flowing and that each throw is
// caught on its own.
TEST_F(ControlTest, AnExceptionInAHandlerStopsAtTheBoundary) {
    vcltest::CaughtExceptions caught;
    TWinControl* c = child(0, 0, 50, 50);
    int after = 0;
    c->SetOnClick(
        TNotifyEvent([](rtl::TObject*) { throw rtl::EConvertError(QStringLiteral("bad value")); }));
    c->SetOnMouseUp(
        TMouseEvent([&](rtl::TObject*, TMouseButton, TShiftState, int, int) { ++after; }));
    form->Show();
    pump();
    QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(caught.messages.size(), 1u);
    EXPECT_EQ(caught.messages[0], QStringLiteral("bad value"));
    EXPECT_EQ(after, 0); // the rest of that handler run was skipped
    QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(caught.messages.size(), 2u); // and the program goes on
}

// The handler frees its own sender while the click is still being delivered. The pump after the
// click lets queued work run, so any later use of the freed control happens inside this test. A
// ControlCount of 0 shows the form has let go of it.
TEST_F(ControlTest, AControlFreedByItsOwnHandlerDoesNotTakeTheProgramDown) {
    TWinControl* c = child(0, 0, 50, 50);
    bool freed = false;
    c->SetOnClick(TNotifyEvent([&](rtl::TObject* sender) {
        static_cast<TWinControl*>(sender)->Free();
        freed = true;
    }));
    form->Show();
    pump();
    QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    pump();
    EXPECT_TRUE(freed);
    EXPECT_EQ(form->ControlCount(), 0);
}

// The handlers receive the key values 65 for A, 81 for Q and 116 for F5. Setting the key to 0 in
// OnKeyDown eats it: no OnKeyPress follows, yet OnKeyUp still reports the original 81. The pressed
// character is a lowercase a because no Shift is held. For Ctrl+F5 only the marked down entry is
// checked.
TEST_F(ControlTest, KeysGoToTheFocusedControlAndAZeroKeyIsEaten) {
    TWinControl* c = child(0, 0, 50, 50);
    c->SetTabStop(true);
    QStringList seen;
    c->SetOnKeyDown(TKeyEvent([&](rtl::TObject*, std::uint16_t& key, TShiftState shift) {
        seen << QStringLiteral("down %1%2")
                    .arg(key)
                    .arg(shift.has(TShiftStateE::ssCtrl) ? "+ctrl" : "");
        // The comparison with 'Q' works because a letter's key value equals its uppercase
        // character code, 81.
        if (key == 'Q') key = 0;
    }));
    c->SetOnKeyPress(TKeyPressEvent(
        [&](rtl::TObject*, QChar& ch) { seen << QStringLiteral("press %1").arg(ch); }));
    c->SetOnKeyUp(TKeyEvent([&](rtl::TObject*, std::uint16_t& key, TShiftState) {
        seen << QStringLiteral("up %1").arg(key);
    }));
    form->Show();
    pump();
    // Focus needs TabStop and a shown form. Focused is asserted so that a key failure below is not
    // mistaken for a focus failure.
    c->SetFocus();
    pump();
    ASSERT_TRUE(c->Focused());
    QTest::keyClick(c->widget(), Qt::Key_A);
    EXPECT_EQ(seen, (QStringList{"down 65", "press a", "up 65"}));
    seen.clear();
    QTest::keyClick(c->widget(), Qt::Key_Q);
    EXPECT_EQ(seen, (QStringList{"down 81", "up 81"}));
    seen.clear();
    QTest::keyClick(c->widget(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_TRUE(seen.contains(QStringLiteral("down 116+ctrl"))) << seen.join(", ").toStdString();
}

// With KeyPreview on, the form's OnKeyDown runs before the focused control's. Zeroing the key
// there, as for Escape, stops it before the control sees it, so only "form" is recorded.
TEST_F(ControlTest, KeyPreviewLetsTheFormSeeKeysFirst) {
    TWinControl* c = child(0, 0, 50, 50);
    c->SetTabStop(true);
    QStringList seen;
    form->SetKeyPreview(true);
    form->SetOnKeyDown(TKeyEvent([&](rtl::TObject*, std::uint16_t& key, TShiftState) {
        seen << "form";
        if (key == VK_ESCAPE) key = 0;
    }));
    c->SetOnKeyDown(
        TKeyEvent([&](rtl::TObject*, std::uint16_t&, TShiftState) { seen << "control"; }));
    form->Show();
    pump();
    c->SetFocus();
    pump();
    QTest::keyClick(c->widget(), Qt::Key_B);
    EXPECT_EQ(seen, (QStringList{"form", "control"}));
    seen.clear();
    QTest::keyClick(c->widget(), Qt::Key_Escape);
    EXPECT_EQ(seen, (QStringList{"form"}));
}

// Moving focus from a to b fires a's OnExit before b's OnEnter, and ActiveControl follows the
// focused control. Once b is hidden, CanFocus is false and SetFocus throws with a fixed message
// rather than doing nothing.
TEST_F(ControlTest, FocusEventsAndFocusRules) {
    TWinControl* a = child(0, 0, 50, 50);
    TWinControl* b = child(60, 0, 50, 50);
    a->SetTabStop(true);
    b->SetTabStop(true);
    QStringList seen;
    a->SetOnEnter(TNotifyEvent([&](rtl::TObject*) { seen << "enter a"; }));
    a->SetOnExit(TNotifyEvent([&](rtl::TObject*) { seen << "exit a"; }));
    b->SetOnEnter(TNotifyEvent([&](rtl::TObject*) { seen << "enter b"; }));
    form->Show();
    pump();
    a->SetFocus();
    pump();
    b->SetFocus();
    pump();
    EXPECT_EQ(seen, (QStringList{"enter a", "exit a", "enter b"}));
    EXPECT_EQ(form->ActiveControl(), b);

    b->SetVisible(false);
    EXPECT_FALSE(b->CanFocus());
    try {
        b->SetFocus();
        ADD_FAILURE() << "no exception";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot focus a disabled or invisible window"));
    }
}

// Showing needs the control and every parent up to a shown form to be visible, while Visible is
// only the control's own flag. Hiding the panel leaves c visible but not showing.
TEST_F(ControlTest, ShowingFollowsTheWholeChain) {
    TWinControl* panel = child(0, 0, 100, 100);
    TWinControl* c = child(0, 0, 10, 10, panel);
    EXPECT_FALSE(c->Showing());
    form->Show();
    pump();
    EXPECT_TRUE(c->Showing());
    panel->Hide();
    EXPECT_FALSE(c->Showing());
    EXPECT_TRUE(c->Visible());
}

// A custom control that counts its Paint calls and fills the top-left 10x10 square red. A grabbed
// image can then confirm that painting went through the canvas.
class PaintProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(Rect(0, 0, 10, 10));
    }
};

TEST_F(ControlTest, CustomControlsPaintOnTheirCanvas) {
    auto* p = new PaintProbe(form);
    p->SetBounds(0, 0, 20, 20);
    p->SetParent(form);
    form->Show();
    pump();
    // The pixel checked at (5,5) lies inside the red 10x10 square that Paint fills.
    const QImage img = p->widget()->grab().toImage();
    EXPECT_GT(p->paints, 0);
    EXPECT_EQ(QColor(img.pixel(5, 5)), QColor(Qt::red));
    // Outside a paint the canvas draws nothing and does not fail.
    p->Canvas()->FillRect(Rect(0, 0, 5, 5));
    EXPECT_GT(p->Canvas()->TextWidth(QStringLiteral("Text")), 0);
}

} // namespace
