// The extended controls: shapes, paint boxes, images, bevels, radio groups,
// splitters and timers, probed by their pixels and driven by real input.

#include "vcltesting.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/form.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/image.h"
#include "platform/vcl/paintbox.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/pen.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/splitter.h"
#include "platform/vcl/timer.h"

#include <QRadioButton>
#include <QTest>

using namespace vcl;
using vcltest::pump;

namespace {

// A pixel to check, as an offset from the control's top-left corner.
struct Probe {
    int x, y;
    TColor color; // clNone: the form's colour (nothing drawn there)
};

// Each test gets a white 420 × 300 form that is not shown until show(), so controls can be built
// first.
class ExtCtrlsTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 420, 300);
        form->SetColor(clWhite);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Makes a control owned by the form and places it on the given parent, or the form if none;
    // nothing is pumped.
    template <class T> T* add(int l, int t, int w, int h, TWinControl* parent = nullptr) {
        auto* c = new T(form);
        c->SetBounds(l, t, w, h);
        c->SetParent(parent ? parent : form);
        return c;
    }
    void show() {
        form->Show();
        pump();
    }
    // The colour of a pixel of the form's client area (where graphic
    // controls draw), as an RGB TColor.
    TColor formPixel(int x, int y) { return vcltest::pixelAt(form, x, y); }
    // The colour goes through QColor and back so an expected colour, system ones such as
    // clBtnShadow included, is in the same form as the pixel read.
    static TColor rgb(TColor c) { return fromQColor(toQColor(c)); }
    void expectProbes(TControl* c, const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
            // clNone stands for the form's colour at the time of the check.
            const TColor want = rgb(p.color == clNone ? form->Color() : p.color);
            // Probe offsets are shifted by the control's Left and Top, as graphic controls draw on
            // the form's client area.
            EXPECT_EQ(formPixel(c->Left() + p.x, c->Top() + p.y), want);
        }
    }
    TForm* form = nullptr;
};

// A bitmap w × h, its left half red and its right half blue.
std::unique_ptr<TBitmap> halves(int w, int h, TColor bottomLeft = clRed) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(clRed);
    // With an odd width the right half gets the extra column, as w / 2 rounds down.
    b->Canvas()->FillRect(TRect{0, 0, w / 2, h});
    b->Canvas()->Brush()->SetColor(clBlue);
    b->Canvas()->FillRect(TRect{w / 2, 0, w, h});
    // The bottom-left pixel is the one the transparent display mode takes as its transparent
    // colour; the default leaves it red like the rest of the left half.
    b->Canvas()->SetPixel(0, h - 1, bottomLeft);
    return b;
}

// --- shapes and paint boxes ---------------------------------------------------------

TEST_F(ExtCtrlsTest, ShapesDrawTheirOutlineWithThePenAndFillWithTheBrush) {
    struct Case {
        const char* name;
        TShapeType shape;
        std::vector<Probe> probes;
    };
    // 60 × 40, a black pen of 1 and a lime brush.
    const Case cases[] = {
        {"rectangle",
         TShapeType::stRectangle,
         {{0, 0, clBlack}, {59, 39, clBlack}, {30, 20, clLime}}},
        {"square: the shorter side, in the middle",
         TShapeType::stSquare,
         {{0, 0, clNone}, {10, 0, clBlack}, {49, 39, clBlack}, {30, 20, clLime}, {55, 20, clNone}}},
        {"rounded rectangle: no corner",
         TShapeType::stRoundRect,
         {{0, 0, clNone}, {30, 0, clBlack}, {30, 20, clLime}}},
        {"rounded square",
         TShapeType::stRoundSquare,
         {{10, 0, clNone}, {30, 0, clBlack}, {5, 20, clNone}}},
        {"ellipse", TShapeType::stEllipse, {{0, 0, clNone}, {30, 20, clLime}, {2, 38, clNone}}},
        {"circle", TShapeType::stCircle, {{5, 20, clNone}, {30, 20, clLime}, {55, 20, clNone}}},
    };
    // A 60 × 40 shape at 20, 20. For the square the shorter side, 40, is centred: it runs from x
    // 10 to 49, so 10, 0 and 49, 39 are on the outline and 0, 0 and 55, 20 show the form.
    auto* s = add<TTntShape>(20, 20, 60, 40);
    s->Brush()->SetColor(clLime);
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->SetShape(c.shape);
        // The new shape is painted before the probes are read.
        pump();
        expectProbes(s, c.probes);
    }
    // A new brush colour repaints (StyleChanged).
    s->SetShape(TShapeType::stRectangle);
    // The shape is a rectangle again, so its middle at 30, 20 shows the fill.
    s->Brush()->SetColor(clYellow);
    pump();
    expectProbes(s, {{30, 20, clYellow}});
    // With a 5-pixel pen the outline covers x 0 to 4 and y 0 to 4, so 2, 20 and 30, 2 are black
    // while 12, 20 is still fill.
    s->Pen()->SetWidth(5);
    pump();
    expectProbes(s, {{2, 20, clBlack}, {30, 2, clBlack}, {12, 20, clYellow}});
    EXPECT_EQ(s->ClassName(), QStringLiteral("TTntShape"));
}

// The box draws nothing of its own: only the OnPaint handler's red square at 10..20 appears, and
// points outside it show the form.
TEST_F(ExtCtrlsTest, APaintBoxIsDrawnByItsOnPaint) {
    auto* b = add<TPaintBox>(30, 30, 50, 50);
    int paints = 0;
    b->SetOnPaint(TNotifyEvent([&](rtl::TObject* sender) {
        ++paints;
        EXPECT_EQ(sender, b);
        b->Canvas()->Brush()->SetColor(clRed);
        b->Canvas()->FillRect(TRect{10, 10, 20, 20});
    }));
    show();
    // Showing the form and pumping painted the box at least once.
    EXPECT_GT(paints, 0);
    expectProbes(b, {{15, 15, clRed}, {5, 5, clNone}, {25, 25, clNone}});
}

// --- bevels ----------------------------------------------------------------------------

TEST_F(ExtCtrlsTest, EveryBevelShapeAndStyleDrawsInShadowAndHighlight) {
    // The bevel draws with the system button colours: shadow for the sunken side, highlight for
    // the lit one.
    const TColor dark = clBtnShadow, light = clBtnHighlight;
    struct Case {
        const char* name;
        TBevelShape shape;
        TBevelStyle style;
        std::vector<Probe> probes; // on a 40 × 30 bevel
    };
    // On a 40 × 30 bevel: a box uses one line per edge, a frame two nested lines, and each single
    // line shape is a 2-pixel shadow and highlight pair.
    const Case cases[] = {
        {"lowered box",
         TBevelShape::bsBox,
         TBevelStyle::bsLowered,
         {{0, 0, dark}, {20, 0, dark}, {39, 29, light}, {39, 15, light}, {20, 15, clNone}}},
        {"raised box",
         TBevelShape::bsBox,
         TBevelStyle::bsRaised,
         {{0, 0, light}, {0, 15, light}, {39, 29, dark}, {20, 29, dark}}},
        {"lowered frame: a groove",
         TBevelShape::bsFrame,
         TBevelStyle::bsLowered,
         {{0, 0, dark}, {1, 1, light}, {38, 28, dark}, {39, 29, light}, {20, 15, clNone}}},
        {"raised frame: a ridge",
         TBevelShape::bsFrame,
         TBevelStyle::bsRaised,
         {{0, 0, light}, {1, 1, dark}, {39, 29, dark}}},
        {"top line",
         TBevelShape::bsTopLine,
         TBevelStyle::bsLowered,
         {{20, 0, dark}, {20, 1, light}, {20, 2, clNone}, {20, 29, clNone}}},
        {"bottom line, raised",
         TBevelShape::bsBottomLine,
         TBevelStyle::bsRaised,
         {{20, 28, light}, {20, 29, dark}, {20, 0, clNone}}},
        {"left line",
         TBevelShape::bsLeftLine,
         TBevelStyle::bsLowered,
         {{0, 15, dark}, {1, 15, light}, {39, 15, clNone}}},
        {"right line",
         TBevelShape::bsRightLine,
         TBevelStyle::bsLowered,
         {{38, 15, dark}, {39, 15, light}, {0, 15, clNone}}},
        {"spacer: nothing",
         TBevelShape::bsSpacer,
         TBevelStyle::bsLowered,
         {{0, 0, clNone}, {39, 29, clNone}}},
    };
    auto* b = add<TBevel>(40, 40, 40, 30);
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->SetShape(c.shape);
        // Shape and style are both set before the pump, so one repaint shows the pair.
        b->SetStyle(c.style);
        pump();
        expectProbes(b, c.probes);
    }
}

// --- images ----------------------------------------------------------------------------

TEST_F(ExtCtrlsTest, AnImagesCanvasDrawsOnItsBitmap) {
    auto* i = add<TImage>(10, 10, 40, 30);
    show();
    // An empty picture gets a bitmap of the control's size.
    i->Canvas()->Brush()->SetColor(clRed);
    i->Canvas()->FillRect(TRect{0, 0, 40, 30});
    ASSERT_NE(dynamic_cast<TBitmap*>(i->Picture()->Graphic()), nullptr);
    EXPECT_EQ(i->Picture()->Width(), 40);
    EXPECT_EQ(i->Picture()->Height(), 30);
    pump();
    expectProbes(i, {{0, 0, clRed}, {39, 29, clRed}});

    // A bitmap keeps its size; the canvas draws into it.
    auto bitmap = halves(20, 10);
    i->Picture()->SetBitmap(bitmap.get());
    i->Canvas()->Brush()->SetColor(clLime);
    // The lime square covers only 0..5; 7, 7 still shows the bitmap's red and 30, 20 lies outside
    // the 20 × 10 bitmap, showing the form.
    i->Canvas()->FillRect(TRect{0, 0, 5, 5});
    EXPECT_EQ(i->Picture()->Width(), 20);
    pump();
    expectProbes(i, {{2, 2, clLime}, {7, 7, clRed}, {15, 5, clBlue}, {30, 20, clNone}});

    // Any other graphic refuses.
    TIcon icon;
    // A 16 × 16 green image gives the icon something to hold.
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::green);
    icon.setImage(square);
    i->Picture()->SetIcon(&icon);
    // With an icon in the picture, asking for the canvas must throw EInvalidOperation with this
    // exact message.
    try {
        i->Canvas();
        ADD_FAILURE() << "no exception";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Can only modify an image if it contains a bitmap"));
    }
    // The failed call leaves the picture holding the icon.
    EXPECT_NE(dynamic_cast<TIcon*>(i->Picture()->Graphic()), nullptr);
}

TEST_F(ExtCtrlsTest, TheDisplayModesPlaceThePicture) {
    struct Case {
        const char* name;
        bool stretch, proportional, center, transparent;
        int width, height; // the control
        std::vector<Probe> probes;
    };
    // The picture: 20 × 10, red left half, blue right half.
    const Case cases[] = {
        {"at its size in the corner",
         false,
         false,
         false,
         false,
         80,
         80,
         {{5, 5, clRed}, {15, 5, clBlue}, {30, 5, clNone}, {5, 15, clNone}}},
        {"centred",
         false,
         false,
         true,
         false,
         80,
         80,
         {{35, 40, clRed}, {45, 40, clBlue}, {5, 5, clNone}}},
        {"stretched", true, false, false, false, 80, 80, {{10, 70, clRed}, {70, 70, clBlue}}},
        {"stretched in proportion",
         true,
         true,
         false,
         false,
         80,
         80,
         {{10, 20, clRed}, {70, 20, clBlue}, {10, 60, clNone}}},
        {"stretched in proportion, centred",
         true,
         true,
         true,
         false,
         80,
         80,
         {{10, 40, clRed}, {10, 5, clNone}, {10, 75, clNone}}},
        {"proportional leaves a smaller picture alone",
         false,
         true,
         false,
         false,
         80,
         80,
         {{5, 5, clRed}, {30, 5, clNone}}},
        {"proportional shrinks a larger one",
         false,
         true,
         false,
         false,
         10,
         30,
         {{2, 2, clRed}, {7, 2, clBlue}, {5, 8, clNone}}},
        {"transparent: the bottom-left colour goes",
         false,
         false,
         false,
         true,
         80,
         80,
         {{5, 5, clNone}, {15, 5, clBlue}}},
    };
    // An 80 × 80 image holding the 20 × 10 picture. Centred it sits at 30..50 by 35..45, so 35, 40
    // is red and 45, 40 blue; stretched in proportion it scales by 4 to 80 × 40 at the top, or at
    // y 20..60 when centred; in a 10 × 30 control proportional shrinks it by half to 10 × 5.
    auto* i = add<TImage>(10, 10, 80, 80);
    auto bitmap = halves(20, 10);
    i->Picture()->SetBitmap(bitmap.get());
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bounds are set in every case, as one case shrinks the control and the next must
        // start from its own size.
        i->SetBounds(10, 10, c.width, c.height);
        i->SetStretch(c.stretch);
        i->SetProportional(c.proportional);
        i->SetCenter(c.center);
        i->SetTransparent(c.transparent);
        pump();
        expectProbes(i, c.probes);
    }
    // AutoSize takes the picture's size, 20 × 10, at once, without a pump.
    i->SetAutoSize(true);
    EXPECT_EQ(i->Width(), 20);
    EXPECT_EQ(i->Height(), 10);
}

TEST_F(ExtCtrlsTest, AnImageReportsThePicturesProgress) {
    auto* i = add<TImage>(10, 10, 40, 40);
    // Incremental display is turned on before the progress handler is set.
    i->SetIncrementalDisplay(true);
    std::vector<int> seen;
    i->SetOnProgress(TProgressEvent([&](rtl::TObject* sender, TProgressStage, std::uint8_t percent,
                                        bool, const TRect&, const QString&) {
        EXPECT_EQ(sender, i->Picture());
        seen.push_back(percent);
    }));
    // The image hooks the picture's own OnProgress; calling it here stands for the picture
    // reporting a load.
    const TProgressEvent& fromPicture = i->Picture()->OnProgress();
    ASSERT_TRUE(static_cast<bool>(fromPicture));
    // The image's handler receives the picture as the sender and the percent unchanged.
    fromPicture(i->Picture(), TProgressStage::psRunning, 50, true, TRect{}, QString());
    EXPECT_EQ(seen, std::vector<int>{50});
}

// --- radio groups ------------------------------------------------------------------------

TEST_F(ExtCtrlsTest, ARadioGroupsItemsAreItsButtons) {
    auto* g = add<TRadioGroup>(10, 10, 300, 120);
    g->SetCaption(QStringLiteral("Размер"));
    // One button is made per item, in item order.
    g->Items()->setAll({QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три"),
                        QStringLiteral("четыре")});
    ASSERT_EQ(g->buttonCount(), 4);
    EXPECT_EQ(g->Buttons(2)->Caption(), QStringLiteral("три"));
    int clicks = 0;
    g->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));

    struct Case {
        const char* name;
        int set, index;
    };
    // SetItemIndex clamps: above the last index gives the last, 3, and below -1 gives -1.
    const Case cases[] = {{"a choice", 1, 1},
                          {"beyond the last: the last", 9, 3},
                          {"below -1: none", -5, -1},
                          {"the first", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->SetItemIndex(c.set);
        EXPECT_EQ(g->ItemIndex(), c.index);
        // Exactly one button is checked, the chosen one, or none for -1.
        for (int i = 0; i < g->buttonCount(); ++i)
            EXPECT_EQ(g->Buttons(i)->Checked(), i == c.index);
    }
    EXPECT_EQ(clicks, 3); // every button checked; none for -1

    // Columns: the items run down, then into the next column.
    g->SetColumns(2);
    // With four items in two columns, buttons 0 and 1 run down the first column and 2 and 3 down
    // the second, level with them.
    EXPECT_EQ(g->Buttons(0)->Left(), g->Buttons(1)->Left());
    EXPECT_LT(g->Buttons(0)->Top(), g->Buttons(1)->Top());
    EXPECT_GT(g->Buttons(2)->Left(), g->Buttons(0)->Left());
    EXPECT_EQ(g->Buttons(2)->Top(), g->Buttons(0)->Top());

    // The user's click.
    show();
    // Counted afresh so only the mouse click is seen.
    clicks = 0;
    // A click 8 pixels in from the left of the last button, halfway down, on the button's own
    // widget.
    QTest::mouseClick(g->Buttons(3)->widget(), Qt::LeftButton, {},
                      QPoint(8, g->Buttons(3)->Height() / 2));
    EXPECT_EQ(g->ItemIndex(), 3);
    EXPECT_EQ(clicks, 1);

    // Changed items make the buttons again; a choice that went goes.
    g->Items()->Delete(3);
    // Deleting the chosen last item remakes the buttons, three now, and drops the choice to -1.
    EXPECT_EQ(g->buttonCount(), 3);
    EXPECT_EQ(g->ItemIndex(), -1);
    g->SetItemIndex(1);
    // Renaming an item keeps the choice, 1, and its checked button.
    g->Items()->Put(0, QStringLiteral("первый"));
    EXPECT_EQ(g->Buttons(0)->Caption(), QStringLiteral("первый"));
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_TRUE(g->Buttons(1)->Checked());
    g->Items()->Clear();
    EXPECT_EQ(g->buttonCount(), 0);
    EXPECT_EQ(g->ItemIndex(), -1);
    // With no items, even 0 clamps to -1.
    g->SetItemIndex(0);
    EXPECT_EQ(g->ItemIndex(), -1);
}

// --- splitters ----------------------------------------------------------------------------

TEST_F(ExtCtrlsTest, DraggingASplitterResizesItsNeighbour) {
    struct Case {
        const char* name;
        TAlign align;
        TResizeStyle style;
        bool autoSnap;
        int drag;            // pixels along the splitter's axis
        int refuseOrSet = 0; // OnCanResize: -1 refuses, > 0 sets that size
        int size;            // the neighbour's size afterwards
        int moved;           // OnMoved calls
    };
    // The form's client is 420 wide minus its frame; the neighbour starts at 100.
    const Case cases[] = {
        {"live resize", TAlign::alLeft, TResizeStyle::rsUpdate, true, 50, 0, 150, 1},
        {"a line, applied on release", TAlign::alLeft, TResizeStyle::rsLine, true, 40, 0, 140, 1},
        {"a pattern, applied on release", TAlign::alLeft, TResizeStyle::rsPattern, true, -20, 0, 80,
         1},
        {"nothing shown, applied on release", TAlign::alLeft, TResizeStyle::rsNone, true, 10, 0,
         110, 1},
        {"MinSize holds without AutoSnap", TAlign::alLeft, TResizeStyle::rsUpdate, false, -95, 0,
         30, 1},
        {"AutoSnap: just below MinSize stays at it", TAlign::alLeft, TResizeStyle::rsUpdate, true,
         -75, 0, 30, 1},
        {"AutoSnap: below half MinSize closes", TAlign::alLeft, TResizeStyle::rsUpdate, true, -90,
         0, 0, 1},
        {"OnCanResize refuses", TAlign::alLeft, TResizeStyle::rsUpdate, true, 50, -1, 100, 0},
        {"OnCanResize picks the size", TAlign::alLeft, TResizeStyle::rsUpdate, true, 50, 120, 120,
         1},
        {"a right neighbour grows to the left", TAlign::alRight, TResizeStyle::rsUpdate, true, -50,
         0, 150, 1},
        {"a top neighbour grows downwards", TAlign::alTop, TResizeStyle::rsUpdate, true, 30, 0, 130,
         1},
        {"a bottom neighbour, on release", TAlign::alBottom, TResizeStyle::rsLine, true, -30, 0,
         130, 1},
    };
    show();
    // The neighbour starts at 100 and MinSize is taken as 30: dragging -95 gives 5, held at 30;
    // with AutoSnap -75 gives 25, at least half MinSize, so it stays at 30, while -90 gives 10,
    // below 15, so it closes to 0. Dragging a right neighbour's splitter by -50 grows it to 150.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool horizontal = c.align == TAlign::alLeft || c.align == TAlign::alRight;
        // The neighbour is aligned to the case's edge and sized along the splitter's axis before
        // it joins the form.
        auto* side = new TPanel(form);
        side->SetAlign(c.align);
        if (horizontal)
            side->SetWidth(100);
        else
            side->SetHeight(100);
        side->SetParent(form);
        auto* s = new TSplitter(form);
        s->SetAlign(c.align);
        // Beside its neighbour, on the side away from the edge.
        switch (c.align) {
        case TAlign::alLeft:
            s->SetLeft(200);
            break;
        case TAlign::alRight:
            s->SetLeft(0);
            break;
        case TAlign::alTop:
            s->SetTop(200);
            break;
        default:
            s->SetTop(0);
            break;
        }
        // The splitter joins the form after its position is set, so aligning places it beside the
        // neighbour.
        s->SetParent(form);
        // The rest of the client area, which the neighbour grows into or gives up.
        auto* rest = new TPanel(form);
        rest->SetAlign(TAlign::alClient);
        rest->SetParent(form);
        s->SetResizeStyle(c.style);
        s->SetAutoSnap(c.autoSnap);
        // The cursor follows the axis: a horizontal split for left and right alignment, a vertical
        // one for top and bottom.
        EXPECT_EQ(s->Cursor(), horizontal ? crHSplit : crVSplit);
        int moved = 0;
        s->SetOnMoved(TNotifyEvent([&](rtl::TObject*) { ++moved; }));
        // OnCanResize is assigned only in the cases that refuse or pick a size.
        if (c.refuseOrSet != 0)
            s->SetOnCanResize(TSplitterCanResizeEvent([&](rtl::TObject*, int& size, bool& accept) {
                if (c.refuseOrSet < 0)
                    accept = false;
                else
                    size = c.refuseOrSet;
            }));
        pump();
        // The splitter must have found the panel as the neighbour it resizes.
        ASSERT_EQ(s->neighbour(), side);
        const auto sizeOf = [&] { return horizontal ? side->Width() : side->Height(); };
        // The press is 1 pixel into the splitter across its thickness and 50 along it; the move
        // adds the drag along the axis.
        const QPoint from = horizontal ? QPoint(1, 50) : QPoint(50, 1);
        const QPoint to = from + (horizontal ? QPoint(c.drag, 0) : QPoint(0, c.drag));
        QWidget* w = s->widget();
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, to);
        // The line and pattern styles show a drag line while moving and leave the size alone until
        // the release; the other styles show none.
        if (c.style == TResizeStyle::rsLine || c.style == TResizeStyle::rsPattern) {
            EXPECT_EQ(sizeOf(), 100) << "not before the release";
            ASSERT_NE(s->dragLine(), nullptr);
            EXPECT_TRUE(s->dragLine()->Showing());
        } else {
            EXPECT_EQ(s->dragLine(), nullptr);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        EXPECT_EQ(sizeOf(), c.size);
        EXPECT_EQ(moved, c.moved);
        // After the release no drag line is left in any case.
        EXPECT_EQ(s->dragLine(), nullptr);
        // The splitter stays beside its neighbour.
        if (c.align == TAlign::alLeft && c.size > 0) {
            EXPECT_EQ(s->Left(), side->Left() + side->Width());
        }
        if (c.align == TAlign::alRight) {
            EXPECT_EQ(s->Left() + s->Width(), side->Left());
        }
        // Only a left neighbour closes in these cases, so widths and Left apply; dragging 60 from
        // the press point opens it to 60.
        if (c.size == 0) {
            // A closed neighbour opens again.
            EXPECT_EQ(s->neighbour(), side);
            QTest::mousePress(w, Qt::LeftButton, {}, from);
            QTest::mouseMove(w, from + QPoint(60, 0));
            QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(60, 0));
            EXPECT_EQ(side->Width(), 60);
            EXPECT_EQ(s->Left(), side->Left() + side->Width());
        }
        // The panels and splitter are freed in reverse order of making, before the next case
        // builds its own.
        rest->Free();
        s->Free();
        side->Free();
    }
}

TEST_F(ExtCtrlsTest, ASplitterTurnedAcrossKeepsItsThickness) {
    // Made beside the left edge (its default), then set to the bottom once
    // it has a parent: it stays a thin bar, not the parent's whole height.
    show();
    auto* bottom = new TPanel(form);
    bottom->SetParent(form);
    bottom->SetAlign(TAlign::alBottom);
    bottom->SetHeight(150);
    auto* s = new TSplitter(form);
    s->SetParent(form);
    s->SetAlign(TAlign::alBottom);
    auto* rest = new TPanel(form);
    rest->SetParent(form);
    rest->SetAlign(TAlign::alClient);
    pump();
    // The bar keeps its thickness of 3 and spans the form's width, just above the bottom panel.
    EXPECT_EQ(s->Height(), 3);
    EXPECT_EQ(s->Width(), form->ClientWidth());
    EXPECT_EQ(s->Top() + s->Height(), bottom->Top());
    // The client panel takes what is left: the client height less the 150 of the bottom panel and
    // the splitter's 3.
    EXPECT_EQ(rest->Height(), form->ClientHeight() - 150 - 3);
    EXPECT_EQ(s->Cursor(), crVSplit);

    // And back beside an edge: a bar as thin as before.
    s->SetAlign(TAlign::alRight);
    pump();
    // Beside the right edge again, the bar is 3 wide and the cursor is horizontal.
    EXPECT_EQ(s->Width(), 3);
    EXPECT_EQ(s->Cursor(), crHSplit);
}

TEST_F(ExtCtrlsTest, ASplitterStopsWhereTheRestKeepsMinSize) {
    // A left panel 100 wide, the splitter placed after it at 150 and a client panel filling the
    // rest.
    auto* side = add<TPanel>(0, 0, 100, 10);
    side->SetAlign(TAlign::alLeft);
    auto* s = add<TSplitter>(150, 0, 3, 10);
    auto* rest = add<TPanel>(0, 0, 10, 10);
    rest->SetAlign(TAlign::alClient);
    s->SetBeveled(true);
    show();
    // The width the two panels share once the splitter is taken out.
    const int room = form->ClientWidth() - s->Width();
    QTest::mousePress(s->widget(), Qt::LeftButton, {}, QPoint(1, 50));
    // A drag of 1000 pixels, far past the form, stops where the client panel keeps exactly
    // MinSize.
    QTest::mouseMove(s->widget(), QPoint(1 + 1000, 50));
    QTest::mouseRelease(s->widget(), Qt::LeftButton, {}, QPoint(1 + 1000, 50));
    EXPECT_EQ(side->Width(), room - s->MinSize());
    EXPECT_EQ(rest->Width(), s->MinSize());
    // Beveled: a raised edge.
    expectProbes(s, {{0, 20, clBtnHighlight}, {2, 20, clBtnShadow}});
}

// --- timers ------------------------------------------------------------------------------

TEST_F(ExtCtrlsTest, ATimerFiresInNestedLoopsAndNeverReentersItsHandler) {
    auto* t = new TTimer(form);
    // An interval of 5 milliseconds.
    t->SetInterval(5);
    int calls = 0, depth = 0, deepest = 0;
    // depth counts handler calls active at once; deepest stays 1 only if the handler is never
    // entered again while a call is running.
    t->SetOnTimer(TNotifyEvent([&](rtl::TObject*) {
        ++calls;
        ++depth;
        deepest = std::max(deepest, depth);
        if (calls == 1) {
            // The first call waits in a nested loop, as a script waits for
            // a wizard button; ticks meanwhile are skipped.
            QElapsedTimer clock;
            clock.start();
            // About 60 milliseconds, a dozen intervals, spent inside the first call's nested loop.
            while (clock.elapsed() < 60)
                Application->ProcessMessages();
        }
        --depth;
    }));
    // A caller waiting in a loop of its own still sees the timer fire.
    QElapsedTimer clock;
    clock.start();
    // Waits for 4 calls or 3 seconds, whichever comes first.
    while (calls < 4 && clock.elapsed() < 3000)
        Application->HandleMessage();
    EXPECT_GE(calls, 4);
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(t->running());
    // An interval of 0 stops the timer.
    t->SetInterval(0);
    EXPECT_FALSE(t->running());
    const int stopped = calls;
    // Events run for a while with the timer stopped; the count must not move.
    pump(50);
    EXPECT_EQ(calls, stopped);
    // A nonzero interval starts it again, as Enabled is still true.
    t->SetInterval(5);
    EXPECT_TRUE(t->running());
    // Disabling stops it even with a nonzero interval.
    t->SetEnabled(false);
    EXPECT_FALSE(t->running());
}

} // namespace
