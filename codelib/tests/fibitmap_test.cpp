// TFIBitmap: life, events, the validity rule, properties and the image
// operations, checked on pixels.

#include "codelib/fibitmap.h"
#include "codelib/fimemoryio.h"
#include "codelib/fimessages.h"

#include "fitesthelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using codelib::rtDotsPerCentimeter;
using codelib::rtDotsPerInch;
using codelib::rtDotsPerMeter;
using codelib::TFIBitmap;
using codelib::TRGBQuad;
using fitest::fillPattern;
using fitest::pixel;
using fitest::Recorder;

namespace {

// An image is allocated only when width, height and depth are all positive. Otherwise the bitmap
// stays empty and invalid, as with a height of -1.
TEST(TFIBitmap, CreateAllocatesOnlyWithThreePositiveSizes) {
    TFIBitmap full(FIT_BITMAP, 100, 50, 24);
    EXPECT_TRUE(full.IsValid());
    EXPECT_EQ(full.Width(), 100u);
    EXPECT_EQ(full.Height(), 50u);
    EXPECT_EQ(full.BitsPerPixel(), 24u);
    EXPECT_FALSE(full.IsEmpty());
    for (auto [w, h, bpp] : {std::tuple{0, 0, 0}, {10, 10, 0}, {0, 10, 8}, {10, -1, 8}}) {
        TFIBitmap empty(FIT_BITMAP, w, h, bpp);
        EXPECT_FALSE(empty.IsValid()) << w << "x" << h << "x" << bpp;
        EXPECT_TRUE(empty.IsEmpty());
    }
    TFIBitmap floats(FIT_FLOAT, 4, 3, 32);
    EXPECT_EQ(floats.ImageType(), FIT_FLOAT);
    EXPECT_EQ(floats.BitsPerPixel(), 32u);
}

TEST(TFIBitmap, SetSizeMakesGreyRampPalettes) {
    // The ramp runs from black to white whatever the depth: entry i of n is
    // i * 255 / (n - 1), so a new 1-bit image is black and white.
    struct Case {
        const char* name;
        int bpp;
        unsigned colors;
        unsigned probe;
        std::uint8_t grey;
    };
    // The probes trace the ramp: entry 1 of 2 is 1 * 255 / 1 = 255, entry 5 of 16 is 5 * 255 / 15
    // = 85, and entry 200 of 256 is 200 * 255 / 255 = 200.
    for (const Case c : {Case{"1-bit white", 1, 2, 1, 255}, Case{"4-bit middle", 4, 16, 5, 85},
                         Case{"4-bit white", 4, 16, 15, 255}, Case{"8-bit", 8, 256, 200, 200}}) {
        TFIBitmap b;
        ASSERT_TRUE(b.SetSize(16, 16, c.bpp)) << c.name;
        ASSERT_EQ(b.ColorsUsed(), c.colors) << c.name;
        // Each palette entry takes four bytes, so PaletteSize is four times the colour count.
        EXPECT_EQ(b.PaletteSize(), c.colors * 4);
        const TRGBQuad e = b.Palette()[c.probe];
        EXPECT_EQ(e.rgbRed, c.grey) << c.name;
        EXPECT_EQ(e.rgbGreen, c.grey) << c.name;
        EXPECT_EQ(e.rgbBlue, c.grey) << c.name;
        EXPECT_EQ(b.Palette()[0].rgbRed, 0) << c.name;
        if (c.bpp != 4) {
            EXPECT_EQ(b.ColorType(), FIC_MINISBLACK) << c.name;
        }
    }
}

// Only an 8-bit image whose palette entries are all grey counts as greyscale, whichever way the
// ramp runs. One coloured entry, a 4-bit or 24-bit depth, or an empty bitmap all answer false.
TEST(TFIBitmap, GrayScaleMeansAnEightBitGreyPalette) {
    struct Case {
        const char* name;
        int bpp;
        std::function<void(TFIBitmap&)> edit;
        bool grey;
    };
    const Case cases[] = {
        {"8-bit ramp (min is black)", 8, [](TFIBitmap&) {}, true},
        {"8-bit inverted ramp (min is white)", 8,
         [](TFIBitmap& b) {
             for (unsigned i = 0; i < 256; ++i) {
                 const auto v = static_cast<std::uint8_t>(255 - i);
                 b.Palette()[i] = TRGBQuad{v, v, v, 0};
             }
         },
         true},
        {"8-bit colour palette", 8,
         [](TFIBitmap& b) {
             // TRGBQuad fields run blue, green, red, reserved, so this entry is pure red, as the
             // red pixel of the conversion test also shows.
             b.Palette()[3] = TRGBQuad{0, 0, 255, 0};
         },
         false},
        {"4-bit ramp", 4, [](TFIBitmap&) {}, false},
        {"24-bit", 24, [](TFIBitmap&) {}, false},
    };
    for (const Case& c : cases) {
        TFIBitmap b;
        ASSERT_TRUE(b.SetSize(4, 4, c.bpp)) << c.name;
        c.edit(b);
        EXPECT_EQ(b.IsGrayScale(), c.grey) << c.name;
    }
    EXPECT_FALSE(TFIBitmap().IsGrayScale());
}

TEST(TFIBitmap, FailedSetSizeLeavesItEmptyWithoutEvents) {
    struct Case {
        int w, h, bpp;
        const char* message; // part of FILastMessage, "" for FreeImage's own
    };
    // An empty expected text matches any message, so the zero-width case checks only that the call
    // fails; the huge sizes must also report being too large.
    for (const Case c : {Case{0, 16, 24, ""}, Case{100000, 100000, 32, "too large"},
                         Case{70000, 70000, 8, "too large"}}) {
        TFIBitmap b(FIT_BITMAP, 8, 8, 24);
        Recorder r(b);
        // Cleared first, so the message read below comes from this call.
        codelib::FIClearLastMessage();
        // Although the bitmap held an 8 by 8 image, a failed SetSize leaves it empty and raises no
        // event.
        EXPECT_FALSE(b.SetSize(c.w, c.h, c.bpp));
        EXPECT_FALSE(b.IsValid());
        EXPECT_EQ(r.joined(), QString()) << c.w;
        EXPECT_TRUE(codelib::FILastMessage().contains(QLatin1String(c.message)))
            << codelib::FILastMessage().toStdString();
    }
    TFIBitmap b(FIT_BITMAP, 8, 8, 24);
    EXPECT_FALSE(b.SetSizeEx(FIT_RGBAF, 50000, 50000, 0));
    EXPECT_FALSE(b.IsValid());
}

// On an empty bitmap the conversion fails without events. On a real image it raises changing and
// then change, in that order.
TEST(TFIBitmap, NewImagesRaiseChangingThenChange) {
    TFIBitmap b;
    Recorder r(b);
    EXPECT_FALSE(b.ConvertTo24Bits());
    EXPECT_EQ(r.joined(), QString());
    ASSERT_TRUE(b.SetSize(8, 8, 8));
    r.events.clear();
    EXPECT_TRUE(b.ConvertTo24Bits());
    EXPECT_EQ(r.joined(), QStringLiteral("changing change"));
    EXPECT_EQ(b.BitsPerPixel(), 24u);
}

// The changing handler gets the old and new handles by reference, along with a handled flag.
// Setting the flag stops the bitmap from freeing the old handle, so the test unloads it itself.
// Replacing the new handle, after unloading the one given, makes the bitmap adopt the replacement,
// which is three pixels wide.
TEST(TFIBitmap, ChangingHandlerCanKeepOldHandleOrSwapNewOne) {
    TFIBitmap b(FIT_BITMAP, 6, 4, 8);
    FIBITMAP* kept = nullptr;
    b.SetOnChanging(codelib::TFIBitmapChangingEvent(
        [&](rtl::TObject*, FIBITMAP*& oldDIB, FIBITMAP*&, bool& handled) {
            kept = oldDIB;
            handled = true;
        }));
    FIBITMAP* const before = b.DIB();
    ASSERT_TRUE(b.ConvertTo24Bits());
    ASSERT_EQ(kept, before);
    // Still alive: the bitmap did not free it (the sanitizers would see).
    EXPECT_EQ(FreeImage_GetWidth(kept), 6u);
    FreeImage_Unload(kept);

    FIBITMAP* replacement = FreeImage_Allocate(3, 2, 32, 0, 0, 0);
    b.SetOnChanging(
        codelib::TFIBitmapChangingEvent([&](rtl::TObject*, FIBITMAP*&, FIBITMAP*& newDIB, bool&) {
            FreeImage_Unload(newDIB);
            newDIB = replacement;
        }));
    ASSERT_TRUE(b.ConvertTo8Bits());
    EXPECT_EQ(b.DIB(), replacement);
    EXPECT_EQ(b.Width(), 3u);
}

TEST(TFIBitmap, ThrowingOrSwappingChangingHandlers) {
    TFIBitmap b(FIT_BITMAP, 4, 4, 8);
    FIBITMAP* const before = b.DIB();
    b.SetOnChanging(codelib::TFIBitmapChangingEvent(
        [](rtl::TObject*, FIBITMAP*&, FIBITMAP*&, bool&) { throw std::runtime_error("no"); }));
    // A handler's exception reaches the caller, and the bitmap keeps its old handle and depth.
    EXPECT_THROW(b.ConvertTo24Bits(), std::runtime_error);
    EXPECT_EQ(b.DIB(), before); // the new image was freed (the leak check would see)
    EXPECT_EQ(b.BitsPerPixel(), 8u);

    // A handler that puts another handle in the old one's place takes the
    // old one over; the bitmap frees the one it was given.
    FIBITMAP* taken = nullptr;
    b.SetOnChanging(
        codelib::TFIBitmapChangingEvent([&](rtl::TObject*, FIBITMAP*& oldDIB, FIBITMAP*&, bool&) {
            taken = oldDIB;
            oldDIB = FreeImage_Allocate(2, 2, 8, 0, 0, 0);
        }));
    ASSERT_TRUE(b.ConvertTo24Bits());
    ASSERT_EQ(taken, before);
    EXPECT_EQ(FreeImage_GetWidth(taken), 4u);
    FreeImage_Unload(taken);
}

TEST(TFIBitmap, InPlaceOperationsRaiseChangeWhateverFreeImageSays) {
    // A header-only bitmap is valid but has no pixels, so FreeImage refuses
    // to flip it.
    TFIBitmap source(FIT_BITMAP, 4, 4, 24);
    codelib::TFIMemoryIO png;
    ASSERT_TRUE(source.SaveToMemory(FIF_PNG, &png));
    // Rewound so that loading starts from the first byte written.
    png.Seek(0, SEEK_SET);
    TFIBitmap header;
    ASSERT_TRUE(header.LoadFromMemory(&png, FIF_LOAD_NOPIXELS));
    ASSERT_FALSE(FreeImage_HasPixels(header.DIB()));
    Recorder r(header);
    // The flip fails on a header-only image yet still raises change. AdjustColors raises nothing,
    // both when it fails here and when it succeeds on the source.
    EXPECT_FALSE(header.FlipHorizontal());
    EXPECT_EQ(r.joined(), QStringLiteral("change"));
    r.events.clear();
    EXPECT_FALSE(header.AdjustColors(10, 10, 1, false));
    Recorder rs(source);
    EXPECT_TRUE(source.AdjustColors(10, 10, 1, false));
    EXPECT_EQ(r.joined() + rs.joined(), QString());
    EXPECT_TRUE(source.Invert());
    EXPECT_EQ(rs.joined(), QStringLiteral("change"));
}

// Rotate(90) succeeds at 1, 8, 24 and 32 bits and fails at 4 and 16, leaving the handle untouched;
// RotateEx succeeds only at 8, 24 and 32 bits.
TEST(TFIBitmap, RotationsKeepToTheirDepths) {
    struct Case {
        int bpp;
        bool rotate, rotateEx;
    };
    for (const Case c : {Case{1, true, false}, Case{4, false, false}, Case{8, true, true},
                         Case{16, false, false}, Case{24, true, true}, Case{32, true, true}}) {
        TFIBitmap b(FIT_BITMAP, 8, 6, c.bpp);
        FIBITMAP* before = b.DIB();
        EXPECT_EQ(b.Rotate(90), c.rotate) << c.bpp;
        if (!c.rotate) {
            EXPECT_EQ(b.DIB(), before);
        }
        TFIBitmap e(FIT_BITMAP, 8, 6, c.bpp);
        EXPECT_EQ(e.RotateEx(0, 1, 1, 0, 0, false), c.rotateEx) << c.bpp;
    }
}

// A half turn matches flipping both ways, pixel for pixel, and a quarter turn swaps 10 by 6 to 6
// by 10.
TEST(TFIBitmap, RotateByHalfTurnEqualsBothFlips) {
    TFIBitmap a, b;
    fillPattern(a, 10, 6);
    b.Assign(&a);
    ASSERT_TRUE(a.Rotate(180));
    ASSERT_TRUE(b.FlipHorizontal());
    ASSERT_TRUE(b.FlipVertical());
    EXPECT_EQ(fitest::maxDifference(a, b), 0);
    ASSERT_TRUE(a.Rotate(90));
    EXPECT_EQ(a.Width(), 6u);
    EXPECT_EQ(a.Height(), 10u);
}

TEST(TFIBitmap, ResolutionUnits) {
    TFIBitmap b(FIT_BITMAP, 4, 4, 24);
    const double horz = b.HorzResolution(rtDotsPerMeter);
    Recorder r(b);
    b.SetVertResolution(rtDotsPerInch, 300);
    EXPECT_EQ(r.joined(), QStringLiteral("change"));
    // Resolution is kept in dots per metre: 300 / 0.0254 = 11811.02 is stored as 11811. That reads
    // back as 11811 * 0.0254 = 299.9994 dots per inch and 11811 / 100 = 118.11 per centimetre, and
    // the horizontal value is left as it was.
    EXPECT_EQ(b.VertResolution(rtDotsPerMeter), 11811);
    EXPECT_NEAR(b.VertResolution(rtDotsPerInch), 299.9994, 1e-4);
    EXPECT_DOUBLE_EQ(b.VertResolution(rtDotsPerCentimeter), 118.11);
    EXPECT_EQ(b.HorzResolution(rtDotsPerMeter), horz);
    b.SetHorzResolution(rtDotsPerCentimeter, 50);
    // 50 dots per centimetre is 5000 per metre.
    EXPECT_EQ(b.HorzResolution(rtDotsPerMeter), 5000);
    b.SetHorzResolution(static_cast<codelib::TResType>(7), 99); // writes nothing
    EXPECT_EQ(b.HorzResolution(rtDotsPerMeter), 5000);
    // An unknown unit reads as 0.
    EXPECT_EQ(b.HorzResolution(static_cast<codelib::TResType>(7)), 0);
    b.SetHorzResolution(rtDotsPerMeter, -5);
    // A negative resolution is stored as 0.
    EXPECT_EQ(b.HorzResolution(rtDotsPerMeter), 0);
    EXPECT_EQ(TFIBitmap().VertResolution(rtDotsPerInch), 0);
}

// Assign makes a separate handle with equal pixels. Assigning a bitmap to itself raises nothing,
// assigning nil empties it with one change, and clearing an already empty bitmap raises nothing.
TEST(TFIBitmap, AssignCopiesAndEmpties) {
    TFIBitmap a, b;
    fillPattern(a, 5, 3);
    b.Assign(&a);
    EXPECT_NE(b.DIB(), a.DIB());
    EXPECT_EQ(fitest::maxDifference(a, b), 0);
    Recorder r(b);
    b.Assign(&b);
    EXPECT_EQ(r.joined(), QString());
    b.Assign(nullptr);
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(r.joined(), QStringLiteral("change"));
    r.events.clear();
    b.Clear(true); // already empty: nothing
    EXPECT_EQ(r.joined(), QString());
}

// Every member on an empty bitmap: the validity answers, and no crash (the
// library's own getters dereference a nil handle).
TEST(TFIBitmap, EmptyBitmapAnswersEverything) {
    TFIBitmap e;
    Recorder r(e);
    TFIBitmap other(FIT_BITMAP, 2, 2, 24);
    std::uint8_t index = 7;
    TRGBQuad color;
    // All size, count and mask getters of an empty bitmap add up to zero.
    EXPECT_EQ(e.Width() + e.Height() + e.BitsPerPixel() + e.Line() + e.Pitch() + e.DIBSize() +
                  e.ColorsUsed() + e.PaletteSize() + e.TransparencyCount() + e.RedMask() +
                  e.GreenMask() + e.BlueMask(),
              0u);
    EXPECT_EQ(e.ImageType(), FIT_UNKNOWN);
    EXPECT_EQ(e.Palette(), nullptr);
    EXPECT_EQ(e.Info(), nullptr);
    EXPECT_EQ(e.InfoHeader(), nullptr);
    EXPECT_EQ(e.Bits(), nullptr);
    EXPECT_EQ(e.ScanLine(0), nullptr);
    EXPECT_EQ(e.TransparencyTable(), nullptr);
    EXPECT_EQ(e.TransparentIndex(), -1);
    EXPECT_FALSE(e.Transparent());
    EXPECT_EQ(e.BackgroundColor(), TRGBQuad{});
    EXPECT_FALSE(e.IsGrayScale() || e.HasBackgroundColor() || e.CanSave(FIF_PNG));
    EXPECT_FALSE(e.GetPixelIndex(0, 0, index) || e.GetPixelColor(0, 0, color) ||
                 e.SetPixelIndex(0, 0, 1) || e.SetPixelColor(0, 0, color));
    // Every operation below must fail on the empty bitmap; the loop index names any that does not.
    const std::function<bool()> ops[] = {
        [&] { return e.ConvertTo4Bits(); },
        [&] { return e.ConvertTo8Bits(); },
        [&] { return e.ConvertToGrayscale(); },
        [&] { return e.ConvertTo16Bits555(); },
        [&] { return e.ConvertTo16Bits565(); },
        [&] { return e.ConvertTo24Bits(); },
        [&] { return e.ConvertTo32Bits(); },
        [&] { return e.ConvertToStandartType(true); },
        [&] { return e.ConvertToType(FIT_FLOAT, true); },
        [&] { return e.ConvertToRGBF(); },
        [&] { return e.ColorQuantize(FIQ_WUQUANT); },
        [&] { return e.ColorQuantizeEx(0); },
        [&] { return e.Threshold(128); },
        [&] { return e.Dither(FID_FS); },
        [&] { return e.ToneMapping(FITMO_DRAGO03); },
        [&] { return e.TmoDrago03(); },
        [&] { return e.TmoReinhard05(); },
        [&] { return e.TmoFattal02(); },
        [&] { return e.MultigridPoissonSolver(); },
        [&] { return e.Rotate(90); },
        [&] { return e.RotateEx(1, 0, 0, 0, 0, false); },
        [&] { return e.Composite(TRGBQuad{}, false, nullptr); },
        [&] { return e.Rescale(2, 2, FILTER_BOX); },
        [&] { return e.MakeThumbnail(2); },
        [&] { return e.Copy(0, 0, 1, 1, &other); },
        [&] { return e.SplitChannels(&other, &other, &other); },
        [&] { return e.CombineChannels(nullptr, nullptr, nullptr); },
        [&] { return e.FlipHorizontal(); },
        [&] { return e.FlipVertical(); },
        [&] { return e.AdjustCurve(nullptr, FICC_RGB); },
        [&] { return e.AdjustGamma(2); },
        [&] { return e.AdjustBrightness(5); },
        [&] { return e.AdjustContrast(5); },
        [&] { return e.Invert(); },
        [&] { return e.Paste(&other, 0, 0, 255); },
        [&] { return e.PreMultiplyWithAlpha(); },
        [&] { return e.AdjustColors(1, 1, 1, true); },
        [&] { return e.GetHistogram(nullptr); },
        [&] { return e.SaveToFile("x.png"); },
        [&] { return e.SetMetadata(FIMD_COMMENTS, "k", nullptr); },
    };
    for (std::size_t i = 0; i < std::size(ops); ++i)
        EXPECT_FALSE(ops[i]()) << "operation " << i;
    EXPECT_EQ(e.Channel(FICC_RED), nullptr);
    EXPECT_EQ(e.ComplexChannel(FICC_REAL), nullptr);
    e.SetChannel(FICC_RED, &other);
    e.SetTransparent(true);
    e.SetTransparentIndex(1);
    e.SetBackgroundColor(TRGBQuad{});
    e.SetHorzResolution(rtDotsPerInch, 72);
    std::uint8_t table[256] = {};
    e.SetTransparencyTable(table);
    e.DestroyICCProfile();
    EXPECT_EQ(e.GetICCProfile(), nullptr);
    EXPECT_EQ(e.GetMetadataCount(FIMD_COMMENTS), 0u);
    EXPECT_EQ(e.ApplyColorMapping(&color, &color, 1, true, false) +
                  e.SwapColors(color, color, true) + e.SwapPaletteIndices(1, 2),
              0u);
    EXPECT_TRUE(e.ConvertToRawBits(4, 24, 0, 0, 0, false).isEmpty());
    // None of the calls above raised an event on the empty bitmap.
    EXPECT_EQ(r.joined(), QString());
    EXPECT_FALSE(other.Copy(0, 0, 1, 1, nullptr)); // Dest is required
}

TEST(TFIBitmap, ConversionsOnPixels) {
    // The source row is pure red, white and a dark grey of 10; each case works on its own copy
    // made with Assign.
    const TRGBQuad red{0, 0, 255, 0}, white{255, 255, 255, 0}, dark{10, 10, 10, 0};
    TFIBitmap b;
    ASSERT_TRUE(b.SetSize(3, 1, 24));
    b.SetPixelColor(0, 0, red);
    b.SetPixelColor(1, 0, white);
    b.SetPixelColor(2, 0, dark);

    struct Case {
        const char* name;
        std::function<bool(TFIBitmap&)> op;
        unsigned bpp;
        std::function<void(const TFIBitmap&)> check;
    };
    auto index = [](const TFIBitmap& t, unsigned x) {
        std::uint8_t i = 0;
        EXPECT_TRUE(t.GetPixelIndex(x, 0, i));
        return i;
    };
    const Case cases[] = {
        {"grey", [](TFIBitmap& t) { return t.ConvertToGrayscale(); }, 8,
         [&](const TFIBitmap& t) {
             // Rec. 709 luma: 0.2126 of pure red is 54.
             EXPECT_NEAR(index(t, 0), 54, 1);
             EXPECT_EQ(index(t, 1), 255);
             EXPECT_EQ(index(t, 2), 10);
         }},
        {"32", [](TFIBitmap& t) { return t.ConvertTo32Bits(); }, 32,
         [&](const TFIBitmap& t) {
             // Converting to 32 bits adds a fully opaque alpha of 255.
             EXPECT_EQ(pixel(t, 0, 0), (TRGBQuad{0, 0, 255, 255}));
             EXPECT_EQ(pixel(t, 2, 0), (TRGBQuad{10, 10, 10, 255}));
         }},
        {"565", [](TFIBitmap& t) { return t.ConvertTo16Bits565() && t.ConvertTo24Bits(); }, 24,
         [&](const TFIBitmap& t) {
             // With 5 bits for red and 6 for green the low bits are lost, so after the round trip
             // 255 may read as low as 248 for red or 252 for green.
             EXPECT_GE(pixel(t, 0, 0).rgbRed, 248);
             EXPECT_LE(pixel(t, 0, 0).rgbGreen, 3);
             EXPECT_GE(pixel(t, 1, 0).rgbGreen, 252);
         }},
        {"threshold", [](TFIBitmap& t) { return t.Threshold(100); }, 1,
         [&](const TFIBitmap& t) {
             // Red and the dark grey fall below the threshold of 100 and become 0, while white
             // becomes 1.
             EXPECT_EQ(index(t, 0), 0);
             EXPECT_EQ(index(t, 1), 1);
             EXPECT_EQ(index(t, 2), 0);
         }},
        {"rgbf", [](TFIBitmap& t) { return t.ConvertToRGBF(); }, 96,
         [&](const TFIBitmap& t) {
             const float* row = reinterpret_cast<const float*>(t.ScanLine(0));
             EXPECT_FLOAT_EQ(row[0], 1.0f); // red of pixel 0
             EXPECT_FLOAT_EQ(row[1], 0.0f);
             // Each pixel is three floats scaled to 0..1, so index 6 is the first component of the
             // third pixel, the dark grey at 10 / 255.
             EXPECT_NEAR(row[6], 10 / 255.0f, 1e-6);
         }},
        {"quantize", [](TFIBitmap& t) { return t.ColorQuantize(FIQ_WUQUANT); }, 8,
         [&](const TFIBitmap& t) {
             // The palette entry used by the red pixel stays close to pure red.
             const TRGBQuad q = t.Palette()[index(t, 0)];
             EXPECT_GE(q.rgbRed, 250);
             EXPECT_LE(q.rgbBlue, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFIBitmap t;
        t.Assign(&b);
        ASSERT_TRUE(c.op(t));
        EXPECT_EQ(t.BitsPerPixel(), c.bpp);
        c.check(t);
    }
    // 8-bit palette image to RGBF goes through 24 bits first.
    TFIBitmap p(FIT_BITMAP, 2, 2, 8);
    ASSERT_TRUE(p.ConvertToRGBF());
    EXPECT_EQ(p.ImageType(), FIT_RGBF);
}

TEST(TFIBitmap, RescaleAndThumbnailGoToDestOrSelf) {
    // Four 2 x 2 blocks of flat colour shrink to one pixel each.
    TFIBitmap b;
    fillPattern(b, 4, 4);
    // x & ~1 rounds down to an even number, so each 2 by 2 block shares one colour and the box
    // filter gives exactly that colour back.
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
            b.SetPixelColor(x, y, fitest::patternColor(x & ~1u, y & ~1u, 4, 4));
    TFIBitmap dest;
    ASSERT_TRUE(b.Rescale(2, 2, FILTER_BOX, &dest));
    // When a destination is given, the source keeps its size.
    EXPECT_EQ(b.Width(), 4u);
    ASSERT_EQ(dest.Width(), 2u);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 2; ++x)
            EXPECT_EQ(pixel(dest, x, y), pixel(b, x * 2, y * 2)) << x << "," << y;
    EXPECT_FALSE(b.Rescale(0, 5, FILTER_BOX));
    EXPECT_FALSE(b.Rescale(60000, 60000, FILTER_BOX)); // refused before FreeImage allocates
    ASSERT_TRUE(b.MakeThumbnail(2));
    EXPECT_EQ(b.Width(), 2u);
    TFIBitmap wide(FIT_BITMAP, 40, 10, 24);
    // A 40 by 10 image limited to a largest side of 8 keeps its ratio and becomes 8 by 2 in dest.
    ASSERT_TRUE(wide.MakeThumbnail(8, true, &dest));
    EXPECT_EQ(dest.Width(), 8u);
    EXPECT_EQ(dest.Height(), 2u);
}

TEST(TFIBitmap, CopyPasteAndComposite) {
    TFIBitmap b, part;
    fillPattern(b, 8, 6);
    // The right and bottom edges are exclusive, giving 4 by 3. pixel() counts rows from the
    // bottom, so part's row 0, the rectangle's third row from the top, is b's row 6 - 1 - 2 = 3.
    ASSERT_TRUE(b.Copy(4, 0, 8, 3, &part));
    ASSERT_EQ(part.Width(), 4u);
    ASSERT_EQ(part.Height(), 3u);
    // FreeImage's rectangles count rows from the top.
    EXPECT_EQ(pixel(part, 0, 0), pixel(b, 4, 3));
    // A rectangle reaching past the image's edges is refused.
    EXPECT_FALSE(b.Copy(0, 0, 20, 20, &part));
    TFIBitmap target(FIT_BITMAP, 8, 6, 24);
    ASSERT_TRUE(target.Paste(&part, 0, 0, 256));
    // Pasted at the top left, part's top row 2 lands on target's top row 5.
    EXPECT_EQ(pixel(target, 0, 5), pixel(part, 0, 2));
    EXPECT_FALSE(target.Paste(nullptr, 0, 0, 256));
    EXPECT_TRUE(b.Paste(&b, 0, 0, 256)); // onto itself

    TFIBitmap rgba(FIT_BITMAP, 2, 1, 32);
    rgba.SetPixelColor(0, 0, TRGBQuad{0, 0, 200, 0});   // fully transparent
    rgba.SetPixelColor(1, 0, TRGBQuad{0, 0, 200, 255}); // opaque
    TFIBitmap emptyBg;
    // An empty background bitmap is refused. Without one, the transparent pixel takes the green
    // background, the opaque one keeps its red of 200, and the result drops to 24 bits.
    EXPECT_FALSE(rgba.Composite(TRGBQuad{0, 255, 0, 0}, false, &emptyBg));
    ASSERT_TRUE(rgba.Composite(TRGBQuad{0, 255, 0, 0}));
    EXPECT_EQ(rgba.BitsPerPixel(), 24u);
    EXPECT_EQ(pixel(rgba, 0, 0).rgbGreen, 255);
    EXPECT_EQ(pixel(rgba, 1, 0).rgbRed, 200);
}

TEST(TFIBitmap, ChannelsSplitAndCombineBack) {
    TFIBitmap b;
    fillPattern(b, 6, 4);
    TFIBitmap r, g, bl;
    // Each channel comes out as an 8-bit image, and recombining them gives back the original; a
    // nil channel on either side fails.
    ASSERT_TRUE(b.SplitChannels(&r, &g, &bl));
    EXPECT_EQ(r.BitsPerPixel(), 8u);
    EXPECT_FALSE(b.SplitChannels(&r, nullptr, &bl));
    TFIBitmap combined;
    ASSERT_TRUE(combined.CombineChannels(&r, &g, &bl));
    EXPECT_EQ(combined.BitsPerPixel(), 24u);
    EXPECT_EQ(fitest::maxDifference(b, combined), 0);
    TFIBitmap none;
    EXPECT_FALSE(none.CombineChannels(&r, nullptr, &bl));

    // The green channel reads back as indexes equal to b's green values.
    auto green = b.Channel(FICC_GREEN);
    ASSERT_TRUE(green && green->IsValid());
    std::uint8_t v = 0;
    ASSERT_TRUE(green->GetPixelIndex(0, 3, v));
    EXPECT_EQ(v, pixel(b, 0, 3).rgbGreen);
    auto alpha = b.Channel(FICC_ALPHA); // a 24-bit image has none
    ASSERT_TRUE(alpha);
    EXPECT_FALSE(alpha->IsValid());
    Recorder rec(b);
    // Copying green into blue raises one change and makes the two values equal.
    b.SetChannel(FICC_BLUE, green.get());
    EXPECT_EQ(rec.joined(), QStringLiteral("change"));
    EXPECT_EQ(pixel(b, 0, 3).rgbBlue, pixel(b, 0, 3).rgbGreen);
}

TEST(TFIBitmap, PixelsTransparencyAndBackground) {
    TFIBitmap b(FIT_BITMAP, 4, 4, 8);
    Recorder r(b);
    // Only an in-range write raises change; x = 4 is past the width and fails without an event.
    EXPECT_TRUE(b.SetPixelIndex(1, 2, 77));
    EXPECT_FALSE(b.SetPixelIndex(4, 0, 1)); // outside: no event
    EXPECT_EQ(r.joined(), QStringLiteral("change"));
    std::uint8_t v = 0;
    EXPECT_TRUE(b.GetPixelIndex(1, 2, v));
    EXPECT_EQ(v, 77);
    EXPECT_EQ(b.ScanLine(2)[1], 77);
    // Rows outside 0..3 give nil.
    EXPECT_EQ(b.ScanLine(4), nullptr);
    EXPECT_EQ(b.ScanLine(-1), nullptr);

    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(255 - i);
    b.SetTransparencyTable(table);
    // All 256 entries are kept, so entry 10 reads 255 - 10 = 245.
    EXPECT_EQ(b.TransparencyCount(), 256u);
    EXPECT_EQ(b.TransparencyTable()[10], 245);
    b.SetTransparentIndex(3);
    EXPECT_EQ(b.TransparentIndex(), 3);
    EXPECT_TRUE(b.Transparent());
    TFIBitmap rgb(FIT_BITMAP, 2, 2, 24);
    rgb.SetTransparencyTable(table); // 24 bits: nothing
    EXPECT_EQ(rgb.TransparencyCount(), 0u);

    EXPECT_FALSE(rgb.HasBackgroundColor());
    EXPECT_EQ(rgb.BackgroundColor(), TRGBQuad{});
    rgb.SetBackgroundColor(TRGBQuad{1, 2, 3, 0});
    // A background colour exists only once it has been set.
    EXPECT_TRUE(rgb.HasBackgroundColor());
    EXPECT_EQ(rgb.BackgroundColor(), (TRGBQuad{1, 2, 3, 0}));
}

TEST(TFIBitmap, PaletteMappingAndHistogram) {
    TFIBitmap b(FIT_BITMAP, 4, 1, 8);
    for (unsigned x = 0; x < 4; ++x)
        b.SetPixelIndex(x, 0, static_cast<std::uint8_t>(x < 3 ? 5 : 9));
    // The swap returns the number of pixels changed: the three 5s become 9 and the one 9 becomes
    // 5, so the histogram then finds three 9s and one 5.
    EXPECT_EQ(b.SwapPaletteIndices(5, 9), 4u);
    std::uint8_t v = 0;
    b.GetPixelIndex(0, 0, v);
    EXPECT_EQ(v, 9);
    std::uint32_t histo[256] = {};
    ASSERT_TRUE(b.GetHistogram(histo, FICC_BLACK));
    EXPECT_EQ(histo[9], 3u);
    EXPECT_EQ(histo[5], 1u);

    TFIBitmap c(FIT_BITMAP, 2, 1, 24);
    c.SetPixelColor(0, 0, TRGBQuad{1, 1, 1, 0});
    // Only the one matching pixel changes.
    EXPECT_EQ(c.SwapColors(TRGBQuad{1, 1, 1, 0}, TRGBQuad{9, 9, 9, 0}, true), 1u);
    EXPECT_EQ(pixel(c, 0, 0), (TRGBQuad{9, 9, 9, 0}));
}

TEST(TFIBitmap, RawBitsBothWays) {
    TFIBitmap b;
    fillPattern(b, 5, 3);
    const QByteArray raw =
        b.ConvertToRawBits(16, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, true);
    // 5 pixels at 3 bytes need 15 bytes a row, which fits a pitch of 16, giving 16 * 3 = 48 bytes;
    // a pitch of 14 is too short.
    ASSERT_EQ(raw.size(), 16 * 3);
    EXPECT_TRUE(b.ConvertToRawBits(14, 24, 0, 0, 0, false).isEmpty()); // rows too short
    // A depth of 7 is refused.
    EXPECT_TRUE(b.ConvertToRawBits(16, 7, 0, 0, 0, false).isEmpty());
    // A writable copy is made because CreateFromRawBits takes a non-const pointer.
    QByteArray copy = raw;
    auto again =
        TFIBitmap::CreateFromRawBits(reinterpret_cast<std::uint8_t*>(copy.data()), 5, 3, 16, 24,
                                     FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, true);
    ASSERT_TRUE(again->IsValid());
    EXPECT_EQ(fitest::maxDifference(b, *again), 0);
}

} // namespace
