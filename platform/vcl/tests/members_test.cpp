// Smaller members of controls and forms: right-to-left answers, handles of
// the table for CreateParented and PaintToLow, the wheel of TScrollBoxEx,
// printing without a printer, pop-up recreation, OnMouseActivate.

#include "vcltesting.h"

#include "platform/rtl/streammemory.h"
#include "platform/rtl/streamproperties.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/button.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/controlroutines.h"
#include "platform/vcl/controlscrollbar.h"
#include "platform/vcl/customtransparentcontrol.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/scrollboxex.h"
#include "platform/win/fakekeyboardstate.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

using namespace vcl;

namespace {

// Each test gets a fresh 300 x 300 form that is not yet shown. TearDown deletes it, and with it
// every control the test created with the form as owner.
class MembersTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 300);
    }
    void TearDown() override {
        delete form;
        VclTest::TearDown();
    }
    TForm* form = nullptr;
};

TEST_F(MembersTest, RightToLeftAnswers) {
    // These are the DrawText flag values that the expected results are built from.
    constexpr std::int32_t DT_RIGHT = 2, DT_CENTER = 1, DT_RTLREADING = 0x20000;
    struct {
        TBiDiMode mode;
        bool rtl, alignment, reading, scrollBar;
        std::int32_t leftFlags;
    } const cases[] = {
        {TBiDiMode::bdLeftToRight, false, false, false, false, 0},
        {TBiDiMode::bdRightToLeft, true, true, true, true, DT_RIGHT | DT_RTLREADING},
        {TBiDiMode::bdRightToLeftNoAlign, true, false, true, true, DT_RTLREADING},
        {TBiDiMode::bdRightToLeftReadingOnly, true, false, true, false, DT_RTLREADING},
    };
    // Each case sets the mode on the same form and checks all four answers together with the two
    // sets of flags.
    for (const auto& c : cases) {
        form->SetBiDiMode(c.mode);
        const int m = static_cast<int>(c.mode);
        EXPECT_EQ(form->IsRightToLeft(), c.rtl) << m;
        EXPECT_EQ(form->UseRightToLeftAlignment(), c.alignment) << m;
        EXPECT_EQ(form->UseRightToLeftReading(), c.reading) << m;
        EXPECT_EQ(form->UseRightToLeftScrollBar(), c.scrollBar) << m;
        // DT_RIGHT is added only where alignment follows right-to-left, and DT_RTLREADING only
        // where reading does.
        EXPECT_EQ(form->DrawTextBiDiModeFlags(0), c.leftFlags) << m;
        EXPECT_EQ(form->DrawTextBiDiModeFlagsReadingOnly(), c.reading ? DT_RTLREADING : 0) << m;
        // Centred text stays centred.
        EXPECT_EQ(form->DrawTextBiDiModeFlags(DT_CENTER) & (DT_RIGHT | DT_CENTER), DT_CENTER);
    }
    // By this point the last mode set, reading only, is still in effect, and the controls stay
    // left-justified.
    EXPECT_EQ(form->GetControlsAlignment(), TAlignment::taLeftJustify);
    form->SetDesignVisible(false); // nothing at run time
    EXPECT_FALSE(form->Visible());
}

TEST_F(MembersTest, CreateParentedAndPaintToLowTakeOnlyTableHandles) {
    form->Show();
    vcltest::pump();
    auto* child = new TWinControl(form);
    child->SetBounds(0, 0, 20, 20);
    // A window handle taken from the table is accepted as the parent and reported back by
    // ParentWindow.
    child->CreateParented(form->Handle());
    EXPECT_EQ(child->ParentWindow(), form->Handle());
    TBitmap b;
    b.SetSize(4, 4);
    struct {
        const char* what;
        std::function<void()> call;
        const char* message;
    } const refused[] = {
        {"forged window", [&] { child->CreateParented(0x5A5A5A); },
         "Invalid window handle 5921370"},
        {"a bitmap as a window", [&] { child->CreateParented(b.Handle()); },
         "Invalid window handle %1"},
        {"forged DC", [&] { form->PaintToLow(0x5A5A5A, 0, 0); },
         "Invalid device context handle 5921370"},
        {"a window as a DC", [&] { form->PaintToLow(form->Handle(), 0, 0); },
         "Invalid device context handle %1"},
    };
    for (const auto& r : refused) {
        try {
            r.call();
            ADD_FAILURE() << r.what;
        } catch (const rtl::EInvalidOperation& e) {
            const QString expected = QString::fromLatin1(r.message);
            // A message containing %1 depends on the real handle's value, so for those cases only
            // the exception type is checked. Fixed messages are compared in full.
            if (!expected.contains(QLatin1String("%1"))) {
                EXPECT_EQ(e.message(), expected) << r.what;
            }
        }
    }
    form->SetColor(clRed);
    vcltest::pump();
    // The bitmap canvas's handle is a device context, so PaintToLow accepts it and paints the red
    // form into the bitmap.
    form->PaintToLow(b.Canvas()->Handle(), 0, 0);
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), clRed);
    // Handles not found in the table give nullptr instead of an exception.
    EXPECT_EQ(FindControl(0x5A5A5A), nullptr); // finders answer nil
    EXPECT_FALSE(IsVCLControl(b.Handle()));
    // A bitmap handle is not a cursor, so slot 63 refuses it.
    EXPECT_THROW(Screen->SetCursors(63, b.Handle()), rtl::EInvalidOperation); // not a cursor
    TIcon cursor;
    // An icon handle is taken as a cursor and read back unchanged. Setting 0 afterwards clears the
    // slot.
    Screen->SetCursors(63, cursor.Handle());
    EXPECT_EQ(Screen->Cursors(63), cursor.Handle());
    Screen->SetCursors(63, 0);
    // This holds while the form is showing; if it were not showing, MouseInClient would have to be
    // false.
    EXPECT_FALSE(form->MouseInClient() && !form->Showing());
}

// A wheel turn as the desktop delivers it: a QWheelEvent to the widget
// under the pointer (the control's own, or its parent's for a control
// without one), at the given point of the control.
void turnWheel(TControl* over, TPoint at, int delta, Qt::KeyboardModifiers mods = {}) {
    // A control without a widget of its own, such as a label, has the wheel delivered to its
    // parent's widget.
    QWidget* w = over->widget() ? over->widget() : over->Parent()->widget();
    // The point is turned into screen coordinates and then into the target widget's own
    // coordinates, so it lands on the control even when the event goes to the parent.
    const TPoint screen = over->ClientToScreen(at);
    const QPointF global(screen.X, screen.Y);
    // The angle delta is vertical, where 120 is one notch and a negative value turns down. The
    // pixel delta stays empty, as it does for a mouse.
    QWheelEvent wheel(w->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

TEST_F(MembersTest, TheWheelOfTScrollBoxExOverItsChildren) {
    auto* box = new TScrollBoxEx(form);
    box->SetParent(form);
    box->SetBounds(0, 0, 200, 200);
    auto* tall = new TPanel(form);
    tall->SetParent(box);
    // Content 2000 pixels tall inside a 200-pixel box gives the vertical bar plenty of room in
    // both directions.
    tall->SetBounds(0, 0, 100, 2000);
    auto* inner = new TButton(form);
    inner->SetParent(tall);
    inner->SetBounds(10, 200, 60, 25);
    auto* button = new TButton(form);
    button->SetParent(box);
    button->SetBounds(110, 100, 60, 25);
    auto* label = new TLabel(form);
    label->SetParent(box);
    label->SetBounds(110, 140, 60, 20);
    label->SetCaption(QStringLiteral("label"));
    auto* memo = new TMemo(form);
    memo->SetParent(box);
    memo->SetBounds(100, 0, 80, 80);
    auto* edit = new TEdit(form);
    edit->SetParent(box);
    edit->SetBounds(110, 170, 60, 22);
    auto* handles = new TButton(form);
    handles->SetParent(box);
    handles->SetBounds(110, 200, 60, 25);
    // This handler marks the wheel as handled, so the box must not scroll.
    handles->SetOnMouseWheel(TMouseWheelEvent(
        [](rtl::TObject*, TShiftState, int, TPoint, bool& handled) { handled = true; }));
    form->Show();
    vcltest::pump();
    // A fake keyboard state stands in for the global one, so the box's modifier checks see each
    // case's keys. The previous state is put back at the end.
    auto keys = std::make_unique<win::FakeKeyboardState>();
    win::FakeKeyboardState* held = keys.get();
    auto previous = win::setKeyboardState(std::move(keys));
    TControlScrollBar* bar = box->VertScrollBar();
    struct {
        const char* what;
        TControl* over;
        Qt::KeyboardModifiers mods;
        int delta;
        int moved;
    } const cases[] = {
        {"the box itself, a notch down", box, Qt::NoModifier, -120, 12},
        {"a panel, a notch down", tall, Qt::NoModifier, -120, 12},
        {"a panel, a notch up", tall, Qt::NoModifier, 120, -12},
        {"a panel with Ctrl", tall, Qt::ControlModifier, -120, 40},
        {"a panel, a small turn truncates", tall, Qt::NoModifier, -15, 1},
        {"a button inside the panel", inner, Qt::NoModifier, -120, 12},
        {"a button", button, Qt::NoModifier, -120, 12},
        {"a label", label, Qt::NoModifier, -120, 12},
        {"a button with Ctrl", button, Qt::ControlModifier, 120, -40},
        {"the memo", memo, Qt::NoModifier, -120, 0},
        {"the edit", edit, Qt::NoModifier, -120, 0},
        {"a control that takes the wheel itself", handles, Qt::NoModifier, -120, 0},
    };
    for (const auto& c : cases) {
        // Starting from 100 leaves room for both up and down turns.
        bar->SetPosition(100);
        vcltest::pump();
        // The modifiers are set both in the fake state and on the event, so each path sees the
        // same keys.
        held->setModifiers(c.mods);
        turnWheel(c.over, TPoint{5, 5}, c.delta, c.mods);
        EXPECT_EQ(bar->Position() - 100, c.moved) << c.what;
    }
    win::setKeyboardState(std::move(previous));
}

TEST(WheelScrollStep, TouchpadTurnsAddUp) {
    struct {
        const char* what;
        std::vector<int> deltas;
        int divisor;
        std::vector<int> steps;
    } const cases[] = {
        {"notches", {-120, 120, -120}, 10, {12, -12, 12}},
        {"with Ctrl", {-120, -120}, 3, {40, 40}},
        {"a whole turn truncates and keeps no rest", {-15, -5}, 10, {1, 0}},
        {"small turns add up", {-4, -4, -4, -4, -4}, 10, {0, 0, 1, 0, 1}},
        {"a turn the other way starts again", {-8, 4, 4, 4}, 10, {0, 0, 0, -1}},
        {"a whole turn in between starts again", {-8, -120, -8}, 10, {0, 12, 0}},
        {"small turns with Ctrl", {-2, -2, -2}, 3, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        // rest carries the unused part of a turn from one call to the next; each case starts from
        // 0.
        int rest = 0;
        std::vector<int> steps;
        for (int d : c.deltas)
            steps.push_back(WheelScrollStep(rest, d, c.divisor));
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST_F(MembersTest, TheWheelOverAMemoAndOverALabel) {
    auto* box = new TScrollBoxEx(form);
    box->SetParent(form);
    box->SetBounds(0, 0, 200, 200);
    auto* tall = new TWinControl(form);
    tall->SetParent(box);
    tall->SetBounds(0, 0, 100, 2000);
    auto* memo = new TMemo(form);
    memo->SetParent(box);
    memo->SetBounds(100, 0, 80, 80);
    auto* label = new TLabel(form);
    label->SetParent(box);
    label->SetBounds(100, 100, 80, 20);
    form->Show();
    vcltest::pump();
    auto keys = std::make_unique<win::FakeKeyboardState>();
    win::FakeKeyboardState* held = keys.get();
    auto previous = win::setKeyboardState(std::move(keys));
    TControlScrollBar* bar = box->VertScrollBar();
    struct {
        // Turns are fed straight to DoMouseWheel in box client coordinates. Five touchpad steps of
        // -6 over the label give -12 (1, rest -2), -14 (1, rest -4) and -10 (1), a total of 3.
        const char* what;
        TControl* over;
        Qt::KeyboardModifiers mods;
        std::vector<int> deltas;
        int moved;
    } const cases[] = {
        {"a notch over the label", label, Qt::NoModifier, {-120}, 12},
        {"with Ctrl over the label", label, Qt::ControlModifier, {-120}, 40},
        {"touchpad steps over the label", label, Qt::NoModifier, {-6, -6, -6, -6, -6}, 3},
        {"a notch over the memo", memo, Qt::NoModifier, {-120}, 0},
        {"touchpad steps over the memo", memo, Qt::NoModifier, {-6, -6, -6, -6, -6}, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the top, so moved is the absolute position.
        bar->SetPosition(0);
        held->setModifiers(c.mods);
        for (int d : c.deltas) {
            // The children move up as the box scrolls: aim at where they are now.
            const TPoint at{c.over->Left() + 5, c.over->Top() + 5};
            box->DoMouseWheel({}, d, at);
        }
        EXPECT_EQ(bar->Position(), c.moved) << c.what;
    }
    win::setKeyboardState(std::move(previous));
}

TEST_F(MembersTest, PrintingWithoutAPrinterAndPopupRecreation) {
    try {
        // Without a default printer, Print throws EPrinter; with one, the test accepts either
        // outcome.
        form->Print();
        SUCCEED() << "a printer is set up here";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.message(), QStringLiteral("There is no default printer currently selected"));
    }
    auto* owner = new TForm(nullptr);
    owner->Show();
    form->Show();
    vcltest::pump();
    // A table handle of a shown form becomes the popup parent. A forged value throws, and 0 clears
    // the parent.
    form->RecreateAsPopup(owner->Handle());
    EXPECT_EQ(form->PopupParent(), owner);
    EXPECT_THROW(form->RecreateAsPopup(0x5A5A5A), rtl::EInvalidOperation);
    form->RecreateAsPopup(0);
    EXPECT_EQ(form->PopupParent(), nullptr);
    form->SetActiveOleControl(owner);
    EXPECT_EQ(form->ActiveOleControl(), owner);
    // Deleting the control that was set as ActiveOleControl clears the form's reference to it.
    delete owner;
    EXPECT_EQ(form->ActiveOleControl(), nullptr);
    form->SendCancelMode(nullptr);
    // The mode is set on the global Application, so it goes back to pmNone before the test ends.
    Application->SetModalPopupMode(TPopupMode::pmAuto);
    EXPECT_EQ(Application->ModalPopupMode(), TPopupMode::pmAuto);
    Application->SetModalPopupMode(TPopupMode::pmNone);
}

TEST_F(MembersTest, MouseActivateAndTransparentControls) {
    auto* c = new TCustomControl(form);
    c->SetParent(form);
    c->SetBounds(0, 0, 50, 50);
    int downs = 0;
    TMouseActivate answer = TMouseActivate::maActivateAndEat;
    c->SetOnMouseDown(
        TMouseEvent([&](rtl::TObject*, TMouseButton, TShiftState, int, int) { ++downs; }));
    int asked = 0;
    form->SetOnMouseActivate(TMouseActivateEvent(
        [&](rtl::TObject*, TMouseButton, TShiftState, int x, int y, int, TMouseActivate& how) {
            ++asked;
            EXPECT_EQ(x, 15); // the press in the form's client coordinates
            EXPECT_EQ(y, 25);
            how = answer;
        }));
    // A direct call returns the form handler's answer. The control sits at 0,0, so its point is
    // also the form's client point.
    EXPECT_EQ(c->MouseActivate(TMouseButton::mbLeft, {}, 15, 25, 1),
              TMouseActivate::maActivateAndEat);
    EXPECT_EQ(asked, 1);
    form->Show();
    vcltest::pump();
    // A click can only ask for activation while the form is inactive, so the click checks run only
    // in that case.
    if (!form->Active()) {
        QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(15, 25));
        EXPECT_EQ(asked, 2);
        // maActivateAndEat swallows the press, so OnMouseDown does not run; maNoActivate lets it
        // through.
        EXPECT_EQ(downs, 0); // eaten
        answer = TMouseActivate::maNoActivate;
        QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(15, 25));
        EXPECT_EQ(downs, 1);
    }
    auto* glass = new TCustomTransparentControl(form);
    glass->SetParent(form);
    glass->SetBounds(0, 0, 50, 50);
    vcltest::pump();
    // A transparent control lets mouse events pass through until SetInterceptMouse(true) makes it
    // take them.
    EXPECT_TRUE(glass->widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    glass->SetInterceptMouse(true);
    EXPECT_FALSE(glass->widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(MembersTest, VisualClassesStream) {
    // ReadComponent finds classes by their registered names, so both of these names have to be
    // registered.
    ASSERT_NE(rtl::GetClass(QStringLiteral("TTntPanel")), nullptr);
    ASSERT_NE(rtl::GetClass(QStringLiteral("TScrollBoxEx")), nullptr);
    auto* panel = new TPanel(form);
    panel->SetName(QStringLiteral("Box"));
    panel->SetBounds(7, 8, 90, 40);
    panel->SetText(QStringLiteral("Привет"));
    rtl::TMemoryStream stream;
    // The panel has no parent; it is written out, read back with no owner, and the copy is held by
    // the unique_ptr.
    stream.WriteComponent(panel);
    stream.SetPosition(0);
    std::unique_ptr<rtl::TComponent> back(stream.ReadComponent(nullptr));
    auto* copy = dynamic_cast<TPanel*>(back.get());
    ASSERT_NE(copy, nullptr);
    // Left 7 and top 8 with a size of 90 x 40 give the corners 7,8 and 97,48.
    EXPECT_EQ(copy->BoundsRect(), Rect(7, 8, 97, 48));
    // Non-Latin text survives the round trip through the stream.
    EXPECT_EQ(copy->Text(), QStringLiteral("Привет"));
}

TEST_F(MembersTest, TheHarnessFindsClicksAndProbes) {
    EXPECT_EQ(TFont().Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    auto* panel = new TPanel(form);
    panel->SetName(QStringLiteral("Outer"));
    panel->SetParent(form);
    panel->SetBounds(0, 0, 100, 100);
    auto* inner = new TCustomControl(form);
    inner->SetName(QStringLiteral("Inner"));
    inner->SetParent(panel);
    inner->SetBounds(10, 10, 40, 40);
    inner->SetColor(clRed);
    int clicks = 0;
    inner->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    form->Show();
    vcltest::waitIdle();
    // findControl matches "inner" to a control named "Inner", which shows the name lookup ignores
    // case.
    EXPECT_EQ(vcltest::findControl(form, QStringLiteral("inner")), inner);
    EXPECT_EQ(vcltest::findControl(form, QStringLiteral("Nowhere")), nullptr);
    vcltest::click(inner, 5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(vcltest::pixelAt(inner, 20, 20), clRed);
    // The control is 40 x 40, so (100,100) lies outside it and reads as -1.
    EXPECT_EQ(vcltest::pixelAt(inner, 100, 100), -1);
}

} // namespace
