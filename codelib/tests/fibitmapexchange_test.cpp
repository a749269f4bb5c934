// The FreeImage bitmap's exchange with the windowing side: memory handles,
// the clipboard (the double and Qt's in-process clipboard), bitmap handles,
// drawing on a TBitmap's canvas and window capture, offscreen.

#include "codelib/fibitmapexchange.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/form.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/globalmemory.h"
#include "platform/win/messageboxresponder.h"

#include "codelib/fiapi.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using codelib::TFIBitmap;
using codelib::TRGBQuad;

class Exchange : public ::testing::Test {
protected:
    // Creates one QApplication for the whole suite if none exists, as the clipboard, screens and
    // widgets need it. argc and argv are static because QApplication keeps referring to them while
    // it lives.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "codelib_exchange_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        vcl::initialize();
    }
    // Installs a responder that records message boxes instead of showing them. It keeps the
    // service it replaced so TearDown can put it back.
    void SetUp() override {
        auto responder = std::make_unique<win::MessageBoxResponder>();
        boxes = responder.get();
        previousBoxes = win::setMessageBoxService(std::move(responder));
    }
    void TearDown() override {
        win::setMessageBoxService(std::move(previousBoxes));
        // Removes the clipboard service, so each test installs its own.
        win::ClipboardService::install(nullptr);
    }
    // The reference stays valid only while the double is installed, because the service owns it.
    win::ClipboardDouble& installDouble() {
        auto d = std::make_unique<win::ClipboardDouble>();
        win::ClipboardDouble& ref = *d;
        win::ClipboardService::install(std::move(d));
        return ref;
    }
    win::MessageBoxResponder* boxes = nullptr;
    std::unique_ptr<win::MessageBoxService> previousBoxes;
};

// A picture whose rows differ: red at the top left, blue at the bottom
// right, green elsewhere (FreeImage's y counts from the bottom).
void fill(TFIBitmap& b, int w, int h, int bpp = 24) {
    ASSERT_TRUE(b.SetSize(w, h, bpp, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TRGBQuad c{0, 255, 0, 255};
            // TRGBQuad lists blue first, so {0, 0, 255} is red. y == h - 1 is the top row because
            // y counts from the bottom.
            if (x == 0 && y == h - 1) c = TRGBQuad{0, 0, 255, 255};
            if (x == w - 1 && y == 0) c = TRGBQuad{255, 0, 0, 255};
            b.SetPixelColor(static_cast<unsigned>(x), static_cast<unsigned>(y), c);
        }
}

QRgb at(vcl::TBitmap& b, int x, int y) {
    // Forces alpha to opaque so that qRgb colours compare equal whatever alpha the canvas holds.
    return b.image().pixel(x, y) | 0xFF000000u;
}

// Makes a w x h 32-bit TBitmap filled with one colour, used as a drawing target.
std::unique_ptr<vcl::TBitmap> canvasOf(int w, int h, QRgb background) {
    auto b = std::make_unique<vcl::TBitmap>();
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(background);
    b->setImage(img);
    return b;
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kWhite = qRgb(255, 255, 255);

// --- memory handles ------------------------------------------------------------------

TEST_F(Exchange, HandlesHoldThePackedDibAndComeBack) {
    struct Case {
        const char* name;
        int bpp;
        std::size_t size;
    };
    // The expected global block size is the packed DIB exactly: 40 header bytes, no palette and a
    // 12-byte pitch for 24 bits, or 1024 palette bytes and a 4-byte pitch for 8 bits.
    for (const Case c :
         {Case{"24-bit 3 x 2", 24, 40 + 0 + 12 * 2}, Case{"8-bit 3 x 2", 8, 40 + 1024 + 4 * 2}}) {
        SCOPED_TRACE(c.name);
        TFIBitmap b;
        ASSERT_TRUE(b.SetSize(3, 2, c.bpp));
        if (c.bpp == 8) {
            b.Palette()[7] = TRGBQuad{1, 2, 3, 0};
            b.SetPixelIndex(2, 1, 7);
        } else {
            b.SetPixelColor(2, 1, TRGBQuad{1, 2, 3, 0});
        }
        const rtl::Handle h = codelib::ToHandle(&b);
        ASSERT_NE(h, rtl::kNoHandle);
        EXPECT_EQ(win::GlobalSize(h), c.size);
        TFIBitmap back;
        int changes = 0;
        back.SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changes; }));
        ASSERT_TRUE(codelib::FromHandle(&back, h));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(back.Width(), 3u);
        EXPECT_EQ(back.Height(), 2u);
        EXPECT_EQ(back.BitsPerPixel(), static_cast<unsigned>(c.bpp));
        // Comparing the packed blocks checks header, palette and pixels together.
        EXPECT_EQ(back.ToPackedDIB(), b.ToPackedDIB());
        // GlobalFree returns no handle on success, after which the same handle must no longer
        // read.
        EXPECT_EQ(win::GlobalFree(h), rtl::kNoHandle);
        EXPECT_FALSE(codelib::FromHandle(&back, h)) << "a freed block";
    }
    TFIBitmap empty;
    EXPECT_EQ(codelib::ToHandle(&empty), rtl::kNoHandle);
    EXPECT_FALSE(codelib::FromHandle(&empty, rtl::kNoHandle));
    vcl::TBitmap other;
    EXPECT_FALSE(codelib::FromHandle(&empty, other.Handle())) << "a handle of another kind";
}

TEST_F(Exchange, SixteenBitBlocksKeepTheirMasks) {
    QByteArray block(40, '\0');
    // Ten 32-bit words: header size 40, width 2, height 2, planes 1 in the low half and bit count
    // 16 in the high half, compression 3 for bit fields, image size 8, then zeros.
    const std::uint32_t header[] = {40, 2, 2, 1u | 16u << 16, 3, 8, 0, 0, 0, 0};
    std::memcpy(block.data(), header, sizeof header);
    const std::uint32_t masks[] = {0xF800, 0x07E0, 0x001F};
    block.append(reinterpret_cast<const char*>(masks), sizeof masks);
    // Two rows of two 16-bit pixels, 4 bytes each, so no padding. The first value, 0xF800, is the
    // bottom-left pixel and is pure red.
    const std::uint16_t pixels[] = {0xF800, 0x001F, 0x07E0, 0xFFFF};
    block.append(reinterpret_cast<const char*>(pixels), sizeof pixels);
    const rtl::Handle h = win::GlobalAllocBytes(block);
    TFIBitmap b;
    ASSERT_TRUE(codelib::FromHandle(&b, h));
    EXPECT_EQ(b.RedMask(), 0xF800u);
    EXPECT_EQ(b.GreenMask(), 0x07E0u);
    EXPECT_EQ(b.BlueMask(), 0x001Fu);
    TRGBQuad c;
    ASSERT_TRUE(b.GetPixelColor(0, 0, c));
    EXPECT_EQ(c.rgbRed, 255);
    win::GlobalFree(h);
}

// --- the clipboard ------------------------------------------------------------------

TEST_F(Exchange, ClipboardDoubleBothWays) {
    win::ClipboardDouble& clipboard = installDouble();
    TFIBitmap b, back;
    fill(b, 4, 3);
    // A text entry is stored first so the test can see that setting the picture empties the
    // clipboard.
    clipboard.store[win::CF_UNICODETEXT] = QByteArray("x\0", 2);
    ASSERT_TRUE(codelib::ToClipboard(&b, 0));
    EXPECT_EQ(clipboard.store.size(), 1u) << "the clipboard is emptied first";
    EXPECT_EQ(clipboard.store[win::CF_DIB], b.ToPackedDIB());
    ASSERT_TRUE(codelib::FromClipboard(&back));
    EXPECT_EQ(back.ToPackedDIB(), b.ToPackedDIB());
    EXPECT_TRUE(boxes->requests().empty());

    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The cases change the same double in order, so the third must clear heldByOther again. Its
    // block starts with a header size of 40 but holds only four more bytes.
    const Case failures[] = {
        {"no picture", [&] { clipboard.store.clear(); }},
        {"held by another program", [&] { clipboard.heldByOther = true; }},
        {"a block that is no picture",
         [&] {
             clipboard.heldByOther = false;
             clipboard.store[win::CF_DIB] = QByteArray("\x28\0\0\0junk", 8);
         }},
    };
    for (const Case& c : failures) {
        c.arrange();
        TFIBitmap kept;
        fill(kept, 2, 2);
        EXPECT_FALSE(codelib::FromClipboard(&kept)) << c.name;
        // A failed read leaves the target's size as it was.
        EXPECT_EQ(kept.Width(), 2u) << c.name;
    }
    clipboard.heldByOther = true;
    EXPECT_FALSE(codelib::ToClipboard(&b, 0));
    EXPECT_TRUE(boxes->requests().empty()) << "a clipboard that does not open shows nothing";
}

// A desktop clipboard that takes data and keeps none of it.
class ForgetfulClipboard final : public win::ClipboardService {
public:
    bool open() override { return true; }
    void close() override {}
    void clear() override {}
    std::vector<std::uint16_t> formats() override { return {}; }
    std::optional<QByteArray> data(std::uint16_t) override { return std::nullopt; }
    void setData(std::uint16_t, const QByteArray&) override {}
};

TEST_F(Exchange, APictureTheClipboardDoesNotKeepIsNotSet) {
    win::ClipboardService::install(std::make_unique<ForgetfulClipboard>());
    TFIBitmap b;
    fill(b, 2, 2);
    // Setting fails because the data cannot be read back, and one error box is shown.
    EXPECT_FALSE(codelib::ToClipboard(&b, 0));
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_EQ(boxes->requests()[0].text, QStringLiteral("Unable to set Clipboard data"));
}

TEST_F(Exchange, SettingNothingShowsTheFreeImageBox) {
    installDouble();
    TFIBitmap empty;
    // An arbitrary handle value, only checked to be passed through as the box's owner.
    const rtl::Handle owner = 0x12345;
    EXPECT_FALSE(codelib::ToClipboard(&empty, owner));
    ASSERT_EQ(boxes->requests().size(), 1u);
    const win::MessageBoxRequest& box = boxes->requests()[0];
    EXPECT_EQ(box.text, QStringLiteral("Unable to set Clipboard data"));
    EXPECT_EQ(box.caption, QStringLiteral("FreeImage"));
    EXPECT_EQ(box.flags, win::MB_ICONERROR);
    EXPECT_EQ(box.owner, owner);
}

// A picture of the given kind whose every byte differs from its
// neighbours': the palette entries, the masks and the pixel bytes (the
// fourth byte of 32-bit pixels runs from transparent to opaque).
struct ClipCase {
    const char* name;
    codelib::FIImageType type;
    int bpp;
    unsigned red = 0, green = 0, blue = 0;
    bool standard = true; // other programs get a picture of it
};

// Palette entries get blue 255 - i, green i * 7 and red i * 3. Pixel bytes step by 37, which is
// odd, so 256 consecutive bytes never repeat a value.
void fillBytes(TFIBitmap& b, const ClipCase& c) {
    ASSERT_TRUE(b.SetSizeEx(c.type, 5, 3, c.bpp, c.red, c.green, c.blue)) << c.name;
    if (TRGBQuad* pal = b.Palette())
        for (unsigned i = 0; i < b.ColorsUsed(); ++i)
            pal[i] = TRGBQuad{static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7),
                              static_cast<std::uint8_t>(i * 3), 0};
    std::uint8_t* bits = b.Bits();
    for (unsigned i = 0; i < b.Pitch() * b.Height(); ++i)
        bits[i] = static_cast<std::uint8_t>(i * 37 + 11);
}

// Every kind, including non-standard types, must come back with identical packed bytes through
// Qt's clipboard.
TEST_F(Exchange, QtClipboardKeepsEveryKindOfPicture) {
    win::ClipboardService::install(std::make_unique<win::QtClipboardService>());
    const ClipCase cases[] = {
        {"1 bit, own palette", FIT_BITMAP, 1},
        {"4 bits, own palette", FIT_BITMAP, 4},
        {"8 bits, own palette", FIT_BITMAP, 8},
        {"16 bits 5-5-5", FIT_BITMAP, 16, FI16_555_RED_MASK, FI16_555_GREEN_MASK,
         FI16_555_BLUE_MASK},
        {"16 bits 5-6-5", FIT_BITMAP, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK,
         FI16_565_BLUE_MASK},
        {"24 bits", FIT_BITMAP, 24},
        {"32 bits with alpha", FIT_BITMAP, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
         FI_RGBA_BLUE_MASK},
        {"FIT_UINT16", FIT_UINT16, 16, 0, 0, 0, false},
        {"FIT_RGB16", FIT_RGB16, 48, 0, 0, 0, false},
        {"FIT_FLOAT", FIT_FLOAT, 32, 0, 0, 0, false},
        {"FIT_RGBAF", FIT_RGBAF, 128, 0, 0, 0, false},
    };
    for (const ClipCase& c : cases) {
        TFIBitmap b, back;
        fillBytes(b, c);
        // Marking 32-bit pictures transparent is what makes the alpha byte part of the picture
        // other programs see.
        if (b.ImageType() == FIT_BITMAP && c.bpp == 32) b.SetTransparent(true);
        ASSERT_TRUE(codelib::ToClipboard(&b, 0)) << c.name;
        ASSERT_TRUE(codelib::FromClipboard(&back)) << c.name;
        EXPECT_EQ(back.ImageType(), c.type) << c.name;
        EXPECT_EQ(back.BitsPerPixel(), b.BitsPerPixel()) << c.name;
        EXPECT_EQ(back.ToPackedDIB(), b.ToPackedDIB()) << c.name;

        // Other programs see a picture of each plain bitmap.
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(mime) << c.name;
        EXPECT_EQ(mime->hasFormat(QStringLiteral("image/png")), c.standard) << c.name;
        // top points at the top row, the last one stored. PNG pixel (1, 0) is the second pixel of
        // that row, and its alpha is that pixel's fourth byte.
        if (c.standard && c.bpp == 32) {
            QImage png;
            ASSERT_TRUE(png.loadFromData(mime->data(QStringLiteral("image/png")), "PNG"));
            const std::uint8_t* top = b.Bits() + b.Pitch() * (b.Height() - 1);
            EXPECT_TRUE(png.hasAlphaChannel()) << c.name;
            EXPECT_EQ(qAlpha(png.pixel(1, 0)), top[4 + 3]) << c.name;
        }
    }
    EXPECT_TRUE(boxes->requests().empty()) << "no box for pictures that were set";
}

TEST_F(Exchange, QtClipboardReadsOtherProgramsPictures) {
    win::ClipboardService::install(std::make_unique<win::QtClipboardService>());
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(kGreen);
    img.setPixel(0, 0, kRed);
    // An image set straight on Qt's clipboard, as another program would, with red at the top left.
    QGuiApplication::clipboard()->setImage(img);
    TFIBitmap back;
    ASSERT_TRUE(codelib::FromClipboard(&back));
    TRGBQuad c;
    // y 1 of a 2-row bitmap is the top row. The reserved byte is compared with itself, so alpha is
    // not checked.
    back.GetPixelColor(0, 1, c);
    EXPECT_EQ((TRGBQuad{0, 0, 255, c.rgbReserved}), c);

    QGuiApplication::clipboard()->clear();
    TFIBitmap kept;
    EXPECT_FALSE(codelib::FromClipboard(&kept)) << "nothing on the clipboard";
}

// --- bitmap handles ---------------------------------------------------------------

TEST_F(Exchange, BitmapHandlesAtEveryDepth) {
    // Each depth is made from the 24-bit fill: thresholding for 1 bit, conversions for 4, 16 and
    // 32 bits, quantizing for 8 bits, and none for 24.
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bpp);
        TFIBitmap b;
        fill(b, 6, 3, 24);
        if (bpp == 1) {
            ASSERT_TRUE(b.Threshold(100));
        }
        if (bpp == 4) {
            ASSERT_TRUE(b.ConvertTo4Bits());
        }
        if (bpp == 8) {
            ASSERT_TRUE(b.ColorQuantize(FIQ_WUQUANT));
        }
        if (bpp == 16) {
            ASSERT_TRUE(b.ConvertTo16Bits555());
        }
        if (bpp == 32) {
            ASSERT_TRUE(b.ConvertTo32Bits());
        }
        ASSERT_EQ(b.BitsPerPixel(), static_cast<unsigned>(bpp));
        const rtl::Handle h = codelib::ToHBITMAP(&b);
        ASSERT_NE(h, rtl::kNoHandle);
        TFIBitmap back;
        ASSERT_TRUE(codelib::FromHBITMAP(&back, h));
        EXPECT_EQ(back.BitsPerPixel(), static_cast<unsigned>(bpp));
        EXPECT_EQ(back.Width(), 6u);
        // Colours are checked only at 8 bits and up, at the bottom-left, top-right and a middle
        // pixel. Copies of both bitmaps are widened to 24 bits. The tolerance of 16 in the red
        // plus blue difference allows for quantizing and 5-bit rounding.
        if (bpp >= 8) {
            TRGBQuad p, q;
            for (auto [x, y] : {std::pair{0u, 2u}, {5u, 0u}, {3u, 1u}}) {
                TFIBitmap a24, b24;
                a24.Assign(&b);
                b24.Assign(&back);
                a24.ConvertTo24Bits();
                b24.ConvertTo24Bits();
                a24.GetPixelColor(x, y, p);
                b24.GetPixelColor(x, y, q);
                EXPECT_LE(std::abs(p.rgbRed - q.rgbRed) + std::abs(p.rgbBlue - q.rgbBlue), 16)
                    << x << "," << y;
            }
        }
        // Only a handle made by ToHBITMAP deletes, and only once.
        EXPECT_TRUE(codelib::DeleteBitmapHandle(h));
        EXPECT_FALSE(codelib::DeleteBitmapHandle(h)) << "freed twice";
        EXPECT_FALSE(codelib::FromHBITMAP(&back, h)) << "a freed handle";
    }
    vcl::TBitmap foreign;
    foreign.SetSize(2, 2);
    EXPECT_FALSE(codelib::DeleteBitmapHandle(foreign.Handle())) << "not made here";
    TFIBitmap b;
    // A handle that ToHBITMAP did not make is still readable, though DeleteBitmapHandle refuses
    // it.
    EXPECT_TRUE(codelib::FromHBITMAP(&b, foreign.Handle()));
    EXPECT_EQ(b.BitsPerPixel(), 32u) << "a device bitmap reads at the screen's depth";
    EXPECT_FALSE(codelib::FromHBITMAP(&b, rtl::kNoHandle));
    vcl::TBitmap empty;
    // A TBitmap with no size gives a handle that does not read.
    EXPECT_FALSE(codelib::FromHBITMAP(&b, empty.Handle()));
    TFIBitmap none;
    EXPECT_EQ(codelib::ToHBITMAP(&none), rtl::kNoHandle);
}

TEST_F(Exchange, TBitmapsKeepAlpha) {
    TFIBitmap b;
    fill(b, 2, 2, 32);
    b.SetPixelColor(0, 0, TRGBQuad{0, 0, 255, 100});
    std::unique_ptr<vcl::TBitmap> t = codelib::ToTBitmap(&b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->PixelFormat(), vcl::TPixelFormat::pf32bit);
    // FreeImage's y 0 is the bottom row, which is row 1 of the top-down 2-row image, and its alpha
    // of 100 is kept.
    EXPECT_EQ(qAlpha(t->image().pixel(0, 1)), 100);
    TFIBitmap back;
    ASSERT_TRUE(codelib::FromTBitmap(&back, t.get()));
    TRGBQuad c;
    back.GetPixelColor(0, 0, c);
    EXPECT_EQ(c, (TRGBQuad{0, 0, 255, 100}));
    TFIBitmap empty;
    EXPECT_EQ(codelib::ToTBitmap(&empty), nullptr);
    EXPECT_FALSE(codelib::FromTBitmap(&back, nullptr));
}

// --- drawing ------------------------------------------------------------------------

TEST_F(Exchange, DrawingOnACanvas) {
    TFIBitmap b;
    fill(b, 3, 2); // top row: red, green, green; bottom row: green, green, blue
    struct Case {
        const char* name;
        std::function<void(rtl::Handle)> draw;
        std::vector<std::tuple<int, int, QRgb>> probes;
    };
    // Each case draws onto a fresh 7 x 5 white canvas and probes canvas pixels, with y counting
    // from the top. Draw at (1, 1) puts the red top-left pixel at (1, 1) and the blue bottom-right
    // pixel at (3, 2). Stretching 3 x 2 to 6 x 4 makes each source pixel a 2 x 2 block. Source
    // rectangles count y from the bottom row, so the one-row cases draw green, green, blue and
    // leave row 1 white. A negative destination width mirrors the picture.
    const Case cases[] = {
        {"Draw",
         [&](rtl::Handle dc) { codelib::Draw(&b, dc, 1, 1); },
         {{0, 0, kWhite}, {1, 1, kRed}, {3, 2, kBlue}, {2, 1, kGreen}, {4, 1, kWhite}}},
        {"DrawEx stretched twice, nearest-neighbour",
         [&](rtl::Handle dc) { codelib::DrawEx(&b, dc, 0, 0, 6, 4, 0, 0, 3, 2); },
         {{0, 0, kRed}, {1, 1, kRed}, {2, 0, kGreen}, {5, 3, kBlue}, {4, 2, kBlue}}},
        {"DrawEx source Y 0 is the bottom row",
         [&](rtl::Handle dc) { codelib::DrawEx(&b, dc, 0, 0, 3, 1, 0, 0, 3, 1); },
         {{0, 0, kGreen}, {2, 0, kBlue}, {0, 1, kWhite}}},
        {"DrawEx mirrored",
         [&](rtl::Handle dc) { codelib::DrawEx(&b, dc, 3, 0, -3, 2, 0, 0, 3, 2); },
         {{0, 1, kBlue}, {2, 0, kRed}}},
        {"DrawRect",
         [&](rtl::Handle dc) {
             // Source pixel x 2, y 0 is the blue bottom-right one, drawn alone at (1, 0) with its
             // neighbours left white.
             codelib::DrawRect(&b, dc, vcl::TRect{1, 0, 2, 1}, vcl::TRect{2, 0, 3, 1});
         },
         {{1, 0, kBlue}, {0, 0, kWhite}, {2, 0, kWhite}}},
        {"AlphaDrawEx of an opaque bitmap is DrawEx",
         [&](rtl::Handle dc) { codelib::AlphaDrawEx(&b, dc, 0, 0, 3, 1, 0, 0, 3, 1); },
         {{0, 0, kGreen}, {2, 0, kBlue}}},
        {"DrawDIB",
         [&](rtl::Handle dc) { codelib::DrawDIB(b.DIB(), dc, 0, 0); },
         {{0, 0, kRed}, {2, 1, kBlue}}},
        {"StretchDrawDIB inverting the source",
         [&](rtl::Handle dc) {
             // The inverted bottom row lands on canvas row 3: green becomes magenta and blue
             // becomes yellow.
             codelib::StretchDrawDIB(b.DIB(), dc, 0, 0, 3, 1, 0, 3, vcl::cmNotSrcCopy);
         },
         {{0, 3, qRgb(255, 0, 255)}, {2, 3, qRgb(255, 255, 0)}, {0, 0, kWhite}}},
        {"StretchDrawDIB xor onto white",
         [&](rtl::Handle dc) {
             // XOR onto white gives the inverse colour, so the red pixel shows as cyan at (1, 0).
             codelib::StretchDrawDIB(b.DIB(), dc, 0, 1, 3, 1, 1, 0, vcl::cmSrcInvert);
         },
         {{1, 0, qRgb(0, 255, 255)}, {0, 0, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = canvasOf(7, 5, kWhite);
        c.draw(target->Canvas()->Handle());
        for (auto [x, y, colour] : c.probes)
            EXPECT_EQ(at(*target, x, y), colour) << x << "," << y;
        // Every drawing call must leave the canvas copy mode at cmSrcCopy.
        EXPECT_EQ(target->Canvas()->CopyMode(), vcl::cmSrcCopy);
    }
    // Nothing to draw, or nowhere to draw it.
    auto target = canvasOf(3, 3, kWhite);
    TFIBitmap empty;
    codelib::Draw(&empty, target->Canvas()->Handle(), 0, 0);
    codelib::AlphaDraw(&empty, target->Canvas()->Handle(), 0, 0);
    codelib::Draw(&b, rtl::kNoHandle, 0, 0);
    codelib::Draw(&b, target->Handle(), 0, 0); // a bitmap handle is no device context
    EXPECT_EQ(at(*target, 0, 0), kWhite);
}

TEST_F(Exchange, AlphaDrawComposesPremultipliedPixels) {
    TFIBitmap b;
    ASSERT_TRUE(b.SetSize(2, 1, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    b.SetPixelColor(0, 0, TRGBQuad{0, 0, 128, 128}); // red at half alpha, premultiplied
    b.SetPixelColor(1, 0, TRGBQuad{0, 0, 0, 0});     // fully transparent
    b.SetTransparent(true);
    auto target = canvasOf(2, 1, kBlue);
    // Premultiplied red 128 at alpha 128 over blue gives red 128 + 0 and blue 255 x (255 - 128) /
    // 255, about 127. The fully transparent pixel leaves the blue as it was.
    codelib::AlphaDraw(&b, target->Canvas()->Handle(), 0, 0);
    const QRgb half = at(*target, 0, 0);
    EXPECT_NEAR(qRed(half), 128, 2);
    EXPECT_NEAR(qBlue(half), 127, 2);
    EXPECT_EQ(at(*target, 1, 0), kBlue);
    // A 32-bit image with alpha counts as transparent whatever its flag says.
    b.SetTransparent(false);
    EXPECT_TRUE(b.Transparent());
}

TEST_F(Exchange, OtherImageTypesAreConvertedToDraw) {
    // A 16-bit greyscale image at its extremes, 0 and 65535, must draw as black and white.
    TFIBitmap grey(FIT_UINT16, 2, 1, 16);
    auto* bits = reinterpret_cast<std::uint16_t*>(grey.Bits());
    bits[0] = 0;
    bits[1] = 65535;
    auto target = canvasOf(2, 1, kRed);
    codelib::Draw(&grey, target->Canvas()->Handle(), 0, 0);
    EXPECT_EQ(at(*target, 0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(at(*target, 1, 0), kWhite);
    // A DIB section is made even for a non-standard type, and DeleteBitmapHandle accepts it.
    const rtl::Handle h = codelib::DIBToDIBSection(grey.DIB());
    ASSERT_NE(h, rtl::kNoHandle);
    EXPECT_TRUE(codelib::DeleteBitmapHandle(h));
    EXPECT_EQ(codelib::DIBToDIBSection(nullptr), rtl::kNoHandle);
}

// --- window capture -------------------------------------------------------------------

TEST_F(Exchange, CaptureOwnWindows) {
    // A small main form at the origin and a red form on top of it. processEvents lets both be
    // shown and painted before the capture.
    auto* app = new vcl::TForm(nullptr);
    app->SetBounds(0, 0, 50, 50);
    app->Show();
    auto* form = new vcl::TForm(nullptr);
    form->SetColor(vcl::clRed);
    form->SetBounds(30, 40, 120, 80);
    form->Show();
    QApplication::processEvents();
    TFIBitmap shot;
    ASSERT_TRUE(codelib::CaptureWindow(&shot, app->Handle(), form->Handle()));
    EXPECT_GT(shot.Width(), 0u);
    EXPECT_EQ(shot.BitsPerPixel(), 32u);
    TRGBQuad c;
    shot.GetPixelColor(shot.Width() / 2, shot.Height() / 2, c);
    EXPECT_EQ(c.rgbRed, 255);
    EXPECT_EQ(c.rgbBlue, 0);
    // The capture hides the main form while it runs and must show it again.
    EXPECT_TRUE(app->widget()->isVisible()) << "shown again";

    // Wholly past the right edge of the screen: nothing happens.
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    form->SetBounds(screenWidth + 20, 40, 120, 80);
    QApplication::processEvents();
    TFIBitmap kept;
    fill(kept, 2, 2);
    // A window wholly off the screen fails and leaves the target's size as it was.
    EXPECT_FALSE(codelib::CaptureWindow(&kept, app->Handle(), form->Handle()));
    EXPECT_EQ(kept.Width(), 2u);
    // Half past it: the part on the screen.
    form->SetBounds(screenWidth - 60, 40, 120, 80);
    QApplication::processEvents();
    ASSERT_TRUE(codelib::CaptureWindow(&kept, app->Handle(), form->Handle()));
    // Only 60 pixels of the 120-pixel width are on the screen, so the capture is at most that
    // wide.
    EXPECT_LE(kept.Width(), 60u);
    // Handles that are no window of the program.
    EXPECT_FALSE(codelib::CaptureWindow(&kept, app->Handle(), rtl::kNoHandle));
    // An arbitrary value that is no window of the program.
    EXPECT_FALSE(codelib::CaptureWindow(&kept, app->Handle(), 0x7FFF1234));
    delete form;
    delete app;
}

} // namespace
