// A bitmap drawn on its own canvas, handle setters given handles of other
// kinds, pixels outside a bitmap and sizes no memory can hold.

#include "vcltesting.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/metafile.h"
#include "platform/vcl/pen.h"

using namespace vcl;

namespace {

class GraphicsMendsTest : public vcltest::VclTest {
protected:
    // A 4 x 4 bitmap: red left half, blue right half.
    static void paintHalves(TBitmap& b) {
        // SetSize comes first so that the two fills land on a 4 x 4 surface; with Rect taking
        // corners, the red fill covers columns 0 and 1 and the blue fill covers columns 2 and 3 of
        // every row.
        b.SetSize(4, 4);
        b.Canvas()->Brush()->SetColor(clRed);
        b.Canvas()->FillRect(Rect(0, 0, 2, 4));
        b.Canvas()->Brush()->SetColor(clBlue);
        b.Canvas()->FillRect(Rect(2, 0, 4, 4));
    }
};

TEST_F(GraphicsMendsTest, ABitmapDrawsOnItsOwnCanvas) {
    TBitmap b;
    paintHalves(b);
    // Row 0 is R R B B before the draw. Copying from the unchanged picture gives pixel 1 from 0
    // (R), 2 from 1 (R) and 3 from 2 (B), while pixel 0 is untouched. Copying in place from left
    // to right would read the pixels already overwritten and end with pixel 3 red, so the blue at
    // 3 shows the source is read as it was.
    b.Canvas()->Draw(1, 0, &b); // the picture as it was, one pixel to the right
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(1, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(2, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(3, 0), clBlue);

    paintHalves(b);
    // The 4 x 4 source shrinks by half into a 2 x 2 target, so target column 0 takes source
    // columns 0 and 1 (red) and target column 1 takes columns 2 and 3 (blue). Rows 2 and 3 lie
    // outside the target, so (1,3) keeps its red from the left half.
    b.Canvas()->StretchDraw(Rect(0, 0, 2, 2), &b); // shrunk into the top left
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(1, 3), clRed);

    paintHalves(b);
    // A pattern tiled from the origin over the same 4 x 4 area reproduces the halves, so the fill
    // must use the picture from before it began to overwrite it.
    b.Canvas()->Brush()->SetBitmap(&b); // its own pattern
    b.Canvas()->FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(3, 3), clBlue);
    // Clearing the pattern means the brush no longer refers to the bitmap whose canvas owns it.
    b.Canvas()->Brush()->SetBitmap(nullptr);
}

// Each setter is given two handles: a number from no table, and a real handle of another kind. The
// setter must throw EInvalidOperation, and the message must show the handle as a signed 32-bit
// decimal in place of %1.
TEST_F(GraphicsMendsTest, HandleSettersRefuseHandlesOfOtherKinds) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    TIcon icon;
    TPen pen;
    TBrush brush;
    TCustomImageList list(nullptr);
    TMetafile metafile;
    // An arbitrary value that no object here was given as its handle.
    const rtl::Handle forged = 0x12345;
    const rtl::Handle penHandle = pen.Handle();
    const rtl::Handle bitmapHandle = bitmap.Handle();
    const rtl::Handle listHandle = list.Handle(); // the metafiles' kind too
    struct Case {
        const char* name;
        std::function<void(rtl::Handle)> set;
        rtl::Handle wrong;
        const char* message;
    } const cases[] = {
        {"bitmap", [&](rtl::Handle h) { bitmap.SetHandle(h); }, penHandle,
         "Invalid bitmap handle %1"},
        {"mask", [&](rtl::Handle h) { bitmap.SetMaskHandle(h); }, penHandle,
         "Invalid bitmap handle %1"},
        {"icon", [&](rtl::Handle h) { icon.SetHandle(h); }, bitmapHandle, "Invalid icon handle %1"},
        {"pen", [&](rtl::Handle h) { pen.SetHandle(h); }, bitmapHandle, "Invalid pen handle %1"},
        {"brush", [&](rtl::Handle h) { brush.SetHandle(h); }, penHandle, "Invalid brush handle %1"},
        {"image list", [&](rtl::Handle h) { list.SetHandle(h); }, penHandle,
         "Invalid image list handle %1"},
        {"metafile", [&](rtl::Handle h) { metafile.SetHandle(h); }, listHandle,
         "Invalid metafile handle %1"},
    };
    for (const Case& c : cases) {
        // The forged value is tried first, then the handle of the wrong kind.
        for (rtl::Handle h : {forged, c.wrong}) {
            try {
                c.set(h);
                // This is reached only when the setter accepted the handle without throwing.
                ADD_FAILURE() << c.name << " took handle " << h;
            } catch (const rtl::EInvalidOperation& e) {
                EXPECT_EQ(e.message(),
                          QString::fromLatin1(c.message).arg(static_cast<std::int32_t>(h)))
                    << c.name;
            }
        }
    }
    // The refusals by both bitmap setters left the earlier 2 x 2 size in place.
    EXPECT_EQ(bitmap.Width(), 2); // a refused handle changes nothing

    // A handle of the right kind copies; 0 clears.
    TPen red;
    red.SetColor(clRed);
    red.SetWidth(3);
    // A pen handle is the right kind, so the colour is taken over from the other pen.
    pen.SetHandle(red.Handle());
    EXPECT_EQ(pen.Color(), clRed);
    // A handle of 0 resets the pen to black at width 1, which drops the width of 3 as well.
    pen.SetHandle(0);
    EXPECT_EQ(pen.Color(), clBlack);
    EXPECT_EQ(pen.Width(), 1);
    TBitmap other;
    other.SetSize(5, 3);
    // The size comes from the other bitmap: the width is 5 instead of 2.
    bitmap.SetHandle(other.Handle());
    EXPECT_EQ(bitmap.Width(), 5);
    bitmap.SetHandle(0);
    EXPECT_TRUE(bitmap.Empty());
}

TEST_F(GraphicsMendsTest, PixelsOutsideTheBitmapAreInvalid) {
    TBitmap b;
    b.SetSize(3, 3);
    // A freshly sized bitmap reads white inside its bounds.
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clWhite);
    // The valid range is half-open, 0 to 2 in each direction, so -1 and 3 on either axis are
    // already outside and read as -1, just like a point far away.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {100, 100}})
        EXPECT_EQ(b.Canvas()->Pixel(x, y), -1) << x << "," << y;
}

TEST_F(GraphicsMendsTest, ASizeNoMemoryHoldsIsRefusedAndKeepsTheBitmap) {
    TBitmap b;
    paintHalves(b);
    try {
        // 100000 x 100000 is 10^10 pixels, more than a signed 32-bit count can hold, so the resize
        // is refused with EOutOfResources.
        b.SetSize(100000, 100000);
        ADD_FAILURE() << "the huge size was taken";
    } catch (const rtl::EOutOfResources& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Out of system resources"));
    }
    // After the refusal the old 4 x 4 size and its blue right half are still there.
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 4);
    EXPECT_EQ(b.Canvas()->Pixel(3, 0), clBlue);
}

} // namespace
