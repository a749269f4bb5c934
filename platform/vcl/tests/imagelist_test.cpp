// Image lists: strips cut into images, masks, drawing, editing, errors.

#include "vcltesting.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/imagelist.h"

using namespace vcl;

namespace {

class ImageListTest : public vcltest::VclTest {
protected:
    // A strip of n 16 x 16 images in the given colours.
    static TBitmap* strip(std::initializer_list<TColor> colours) {
        // The caller owns the returned bitmap; the tests hold it in a unique_ptr.
        auto* b = new TBitmap();
        // Each colour takes a 16-pixel column, so three colours make a 48 x 16 strip.
        b->SetSize(16 * static_cast<int>(colours.size()), 16);
        int x = 0;
        for (TColor c : colours) {
            b->Canvas()->Brush()->SetColor(c);
            // Bounds takes an origin and a size, where Rect takes two corners.
            b->Canvas()->FillRect(Bounds(x, 0, 16, 16));
            x += 16;
        }
        return b;
    }
};

TEST_F(ImageListTest, AStripBecomesOneImagePerWidth) {
    TImageList list;
    std::unique_ptr<TBitmap> b(strip({clRed, clLime, clBlue}));
    // Add returns the index of the first new image. The 48-pixel strip is cut at the list's width
    // into 3 images, which shows that width to be 16 here.
    EXPECT_EQ(list.Add(b.get(), nullptr), 0);
    EXPECT_EQ(list.Count(), 3);
    // The second add appends at index 3, so indices 3 to 5 repeat red, lime and blue, and image 5
    // is blue.
    EXPECT_EQ(list.Add(b.get(), nullptr), 3);
    EXPECT_EQ(QColor(list.image(1).pixel(3, 3)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(list.image(5).pixel(3, 3)), QColor(0, 0, 255));
    try {
        // Only indices 0 to 5 exist, so 9 is rejected.
        list.Delete(9);
        ADD_FAILURE() << "no exception";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid ImageList Index"));
    }
    TBitmap empty;
    // A bitmap with no size yields no images and is refused.
    EXPECT_THROW(list.Add(&empty, nullptr), rtl::EInvalidOperation);
    // Moving index 0 to 5 carries the red image to the end of the list.
    list.Move(0, 5);
    EXPECT_EQ(QColor(list.image(5).pixel(0, 0)), QColor(255, 0, 0));
    // An index of -1 deletes every image.
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ImageListTest, MasksMakePixelsTransparent) {
    TImageList list;
    std::unique_ptr<TBitmap> b(strip({clFuchsia}));
    b->Canvas()->Brush()->SetColor(clBlue);
    b->Canvas()->FillRect(Rect(4, 4, 8, 8));
    // Each pixel of the transparent colour gets alpha 0. The blue square at 4..7 keeps full alpha.
    list.AddMasked(b.get(), clFuchsia);
    EXPECT_EQ(qAlpha(list.image(0).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(list.image(0).pixel(5, 5)), 255);
    // Drawn on a canvas, transparent pixels keep the background.
    TBitmap target;
    target.SetSize(20, 20);
    // The image is drawn at (2,2) on a white target. Target (2,2) is image (0,0), which is
    // transparent, and target (7,7) is image (5,5), which is blue.
    list.Draw(target.Canvas(), 2, 2, 0);
    EXPECT_EQ(target.Canvas()->Pixel(2, 2), clWhite);
    EXPECT_EQ(target.Canvas()->Pixel(7, 7), clBlue);
    // A disabled image is drawn faded.
    list.Draw(target.Canvas(), 2, 2, 0, false);
    EXPECT_NE(target.Canvas()->Pixel(7, 7), clBlue);
    // A mask bitmap: its white pixels are transparent.
    std::unique_ptr<TBitmap> mask(strip({clBlack}));
    mask->Canvas()->Brush()->SetColor(clWhite);
    // The left 8 columns of the mask are white, so image pixel (5,5) is transparent and (10,10),
    // which falls in the black part, stays opaque.
    mask->Canvas()->FillRect(Rect(0, 0, 8, 16));
    list.Add(b.get(), mask.get());
    EXPECT_EQ(qAlpha(list.image(1).pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(list.image(1).pixel(10, 10)), 255);
}

TEST_F(ImageListTest, BitmapsIconsAndSizes) {
    TImageList list(24, 24);
    EXPECT_EQ(list.Width(), 24);
    std::unique_ptr<TBitmap> b(strip({clRed}));
    // The strip is only 16 wide, less than the list's 24, so it yields one image instead of zero.
    list.Add(b.get(), nullptr); // a smaller picture fits into one image
    EXPECT_EQ(list.Count(), 1);
    TBitmap out;
    // The background colour fills whatever the 16 x 16 picture leaves uncovered in the 24 x 24
    // result, which is why (20,20) reads yellow.
    list.SetBkColor(clYellow);
    EXPECT_TRUE(list.GetBitmap(0, &out));
    EXPECT_EQ(out.Width(), 24);
    EXPECT_EQ(out.Canvas()->Pixel(2, 2), clRed);
    EXPECT_EQ(out.Canvas()->Pixel(20, 20), clYellow);
    // For an index with no image, GetBitmap returns false.
    EXPECT_FALSE(list.GetBitmap(3, &out));
    TIcon icon;
    list.GetIcon(0, &icon);
    EXPECT_EQ(icon.Width(), 24);
    // The icon is appended after image 0, so it gets index 1.
    EXPECT_EQ(list.AddIcon(&icon), 1);
    EXPECT_TRUE(list.Overlay(1, 0));
    EXPECT_FALSE(list.Overlay(1, 4));
    int changes = 0;
    list.SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    // Changing the size removes every image and raises OnChange exactly once.
    list.SetWidth(16); // a new size empties the list
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(changes, 1);
    // The list's handle is registered in the global handle table under the Other kind.
    EXPECT_NE(rtl::HandleTable::global().lookup(list.Handle(), rtl::HandleKind::Other), nullptr);
}

} // namespace
