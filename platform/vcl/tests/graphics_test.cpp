// Colours, fonts, cursors, the canvas's pixel rules on a bitmap, bitmaps in
// streams (damaged ones too), icons and pictures.

#include "vcltesting.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streammemory.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/font.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/picture.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>

using namespace vcl;

namespace {

// Checks colour, cursor, charset and font conversions, drawing rules on a TCanvas backed by a
// TBitmap, BMP streaming and picture loading by file extension. GraphicsTest adds nothing to the
// base fixture. CanvasTest prepares one bitmap and reuses its canvas, and PixelRules resets size,
// pen and brush before every drawing case so each starts from a white 10 x 10 image. TColor keeps
// red in the low byte, as the RGB and QColor round trips show. Stream tests write a bitmap to a
// TMemoryStream and read it back, also checking what a load does with trailing or damaged bytes.
class GraphicsTest : public vcltest::VclTest {};

TEST_F(GraphicsTest, SystemColoursResolveAndStayDistinct) {
    EXPECT_EQ(clInactiveBorder, static_cast<TColor>(0xFF00000B));
    EXPECT_EQ(clInactiveCaption, static_cast<TColor>(0xFF000003));
    // The two system colours must resolve to different RGB values.
    EXPECT_NE(ColorToRGB(clInactiveBorder), ColorToRGB(clInactiveCaption));
    const QColor face = QGuiApplication::palette().color(QPalette::Window);
    // clBtnFace follows the application palette's window colour.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(face.red(), face.green(), face.blue()));
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(clBlue), QColor(0, 0, 255));
    // fromQColor packs red into the low byte: QColor(1, 2, 3) gives 0x030201.
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), 0x030201);
}

TEST_F(GraphicsTest, ColourNames) {
    struct {
        TColor value;
        const char* text;
    } const named[] = {{clBlack, "clBlack"},     {clSilver, "clSilver"},
                       {clBtnFace, "clBtnFace"}, {clNone, "clNone"},
                       {clWindow, "clWindow"},   {0x123456, "$00123456"},
                       {clDefault, "clDefault"}, {static_cast<TColor>(0xFF00002A), "$FF00002A"}};
    // Each entry must survive both directions; a colour with no name prints as $ and eight hex
    // digits and parses back to the same value.
    for (const auto& n : named) {
        EXPECT_EQ(ColorToString(n.value), QString::fromLatin1(n.text));
        EXPECT_EQ(StringToColor(QString::fromLatin1(n.text)), n.value) << n.text;
    }
    // Parsing ignores case, accepts clLtGray as clSilver and reads plain decimal numbers, 255
    // being red.
    EXPECT_EQ(StringToColor(QStringLiteral("CLWHITE")), clWhite);
    EXPECT_EQ(StringToColor(QStringLiteral("clLtGray")), clSilver);
    EXPECT_EQ(StringToColor(QStringLiteral("255")), clRed);
    // Text that is neither a name nor a number throws EConvertError, while IdentToColor just
    // returns false for an unknown name.
    EXPECT_THROW(StringToColor(QStringLiteral("blue-ish")), rtl::EConvertError);
    std::int32_t v = 0;
    EXPECT_FALSE(IdentToColor(QStringLiteral("clPink"), v));
    QString ident;
    // Charset identifiers convert both ways, matching case-insensitively on input; a value with no
    // identifier makes CharsetToIdent return false.
    EXPECT_TRUE(CharsetToIdent(RUSSIAN_CHARSET, ident));
    EXPECT_EQ(ident, QStringLiteral("RUSSIAN_CHARSET"));
    EXPECT_TRUE(IdentToCharset(QStringLiteral("default_charset"), v));
    EXPECT_EQ(v, DEFAULT_CHARSET);
    EXPECT_FALSE(CharsetToIdent(3, ident));
}

TEST_F(GraphicsTest, CursorNames) {
    // crSize and crSizeAll share one value, which prints as crSizeAll.
    EXPECT_EQ(crSize, crSizeAll);
    EXPECT_EQ(CursorToString(crHourGlass), QStringLiteral("crHourGlass"));
    EXPECT_EQ(CursorToString(crSize), QStringLiteral("crSizeAll"));
    // Cursor values with no name print as their number, and numbers parse back, -11 being
    // crHourGlass.
    EXPECT_EQ(CursorToString(5), QStringLiteral("5"));
    EXPECT_EQ(StringToCursor(QStringLiteral("crsize")), crSizeAll);
    EXPECT_EQ(StringToCursor(QStringLiteral("-11")), crHourGlass);
    EXPECT_THROW(StringToCursor(QStringLiteral("crPointer")), rtl::EConvertError);
    Qt::CursorShape shape;
    // crDefault maps to no Qt shape.
    EXPECT_FALSE(toQtCursorShape(crDefault, shape));
    ASSERT_TRUE(toQtCursorShape(crHourGlass, shape));
    EXPECT_EQ(shape, Qt::WaitCursor);
}

TEST_F(GraphicsTest, FontSizeAndHeight) {
    struct {
        int size, height;
    } const sizes[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {20, -27}};
    TFont f;
    for (const auto& s : sizes) {
        f.SetSize(s.size);
        EXPECT_EQ(f.Height(), s.height) << s.size;
        EXPECT_EQ(f.Size(), s.size) << s.size;
        EXPECT_EQ(f.toQFont().pixelSize(), -s.height);
    }
    f.SetSize(10);
    // At 120 pixels per inch the same 10 pt gives 10 * 120 / 72 = 16.67, so -17, while Size stays
    // 10.
    f.SetPixelsPerInch(120);
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Height(), -17);
    f.SetStyle({TFontStyle::fsBold, TFontStyle::fsStrikeOut});
    const QFont q = f.toQFont();
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_FALSE(q.italic());
}

TEST_F(GraphicsTest, FontAssignIsOneChange) {
    TFont a, b;
    int changes = 0;
    a.SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    b.SetName(QStringLiteral("Serif"));
    b.SetSize(14);
    b.SetColor(clRed);
    // Copying name, size and colour together fires OnChange once; assigning equal values again
    // fires nothing, and a null source throws EConvertError.
    a.Assign(&b);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(a.sameAs(b));
    a.Assign(&b);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(a.Assign(nullptr), rtl::EConvertError);
}

// A white 10 x 10 bitmap with a black pen and a red brush.
class CanvasTest : public vcltest::VclTest {
protected:
    // c points at the bitmap's own canvas and is kept for the fixture's lifetime.
    void SetUp() override {
        VclTest::SetUp();
        bmp.SetSize(10, 10);
        c = bmp.Canvas();
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetColor(clRed);
    }
    // Reads through the canvas, so coordinates outside the bitmap give the invalid colour checked
    // at the end of PixelRules.
    TColor at(int x, int y) { return c->Pixel(x, y); }
    TBitmap bmp;
    TCanvas* c = nullptr;
};

TEST_F(CanvasTest, PixelRules) {
    struct Case {
        const char* what;
        std::function<void(TCanvas*)> draw;
        std::vector<std::tuple<int, int, TColor>> pixels;
    };
    // Each case names a rule, draws on the reset canvas and lists pixels with the colour they must
    // then have.
    const Case cases[] = {
        {"a line stops short of its end",
         [](TCanvas* k) {
             k->MoveTo(0, 0);
             k->LineTo(5, 0);
         },
         {{0, 0, clBlack}, {4, 0, clBlack}, {5, 0, clWhite}}},
        {"a rectangle's right and bottom lie outside",
         [](TCanvas* k) { k->Rectangle(1, 1, 5, 5); },
         {{1, 1, clBlack}, {4, 4, clBlack}, {2, 2, clRed}, {5, 5, clWhite}, {5, 1, clWhite}}},
        {"FillRect fills up to the edges",
         [](TCanvas* k) { k->FillRect(Rect(0, 0, 3, 3)); },
         {{0, 0, clRed}, {2, 2, clRed}, {3, 3, clWhite}, {3, 0, clWhite}}},
        {"FrameRect draws with the brush",
         [](TCanvas* k) { k->FrameRect(Rect(2, 2, 6, 6)); },
         {{2, 2, clRed}, {5, 5, clRed}, {3, 3, clWhite}, {6, 6, clWhite}}},
        {"an ellipse fills its centre",
         [](TCanvas* k) { k->Ellipse(0, 0, 10, 10); },
         {{5, 5, clRed}, {0, 0, clWhite}}},
        {"a clear brush leaves the inside",
         [](TCanvas* k) {
             k->Brush()->SetStyle(TBrushStyle::bsClear);
             k->Rectangle(0, 0, 6, 6);
         },
         {{0, 0, clBlack}, {3, 3, clWhite}}},
        {"a clear pen draws no outline",
         [](TCanvas* k) {
             k->Pen()->SetStyle(TPenStyle::psClear);
             k->Rectangle(0, 0, 6, 6);
         },
         {{0, 0, clRed}, {4, 4, clRed}, {5, 5, clWhite}}},
        {"xor twice restores",
         [](TCanvas* k) {
             // A white pen XORed onto white gives black; row 3, drawn twice, turns white again,
             // while row 5, drawn once, stays black.
             k->Pen()->SetColor(clWhite);
             k->Pen()->SetMode(TPenMode::pmXor);
             for (int i = 0; i < 2; ++i) {
                 k->MoveTo(0, 3);
                 k->LineTo(9, 3);
             }
             k->MoveTo(0, 5);
             k->LineTo(9, 5);
         },
         {{4, 3, clWhite}, {4, 5, clBlack}}},
        {"pixels are set and read",
         [](TCanvas* k) { k->SetPixel(7, 8, clLime); },
         {{7, 8, clLime}, {8, 8, clWhite}}},
        {"flood fill stops at other colours",
         [](TCanvas* k) {
             // A black row at y = 4 splits the white image; filling the white surface from (1, 1)
             // stops there, so rows below stay white.
             k->Brush()->SetColor(clBlack);
             k->FillRect(Rect(0, 4, 10, 5));
             k->Brush()->SetColor(clBlue);
             k->FloodFill(1, 1, clWhite, TFillStyle::fsSurface);
         },
         {{1, 1, clBlue}, {9, 3, clBlue}, {1, 4, clBlack}, {1, 6, clWhite}}},
    };
    for (const Case& k : cases) {
        // Shrinking to 0 x 0 first discards the previous drawing, because resizing alone keeps the
        // picture; pen and brush are reset because some cases change style, mode or colour.
        bmp.SetSize(0, 0);
        bmp.SetSize(10, 10);
        c->Pen()->SetColor(clBlack);
        c->Pen()->SetStyle(TPenStyle::psSolid);
        c->Pen()->SetMode(TPenMode::pmCopy);
        c->Brush()->SetColor(clRed);
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
        k.draw(c);
        for (const auto& [x, y, colour] : k.pixels)
            EXPECT_EQ(at(x, y), colour) << k.what << " at " << x << "," << y;
    }
    EXPECT_EQ(at(-1, 0), -1); // CLR_INVALID
}

TEST_F(CanvasTest, PolygonsArcsAndRoundedRectangles) {
    bmp.SetSize(40, 40);
    // The outline uses the pen and the interior the brush, so a vertex is black and the centre
    // red.
    c->Polygon({{2, 2}, {20, 2}, {20, 20}, {2, 20}});
    EXPECT_EQ(at(10, 10), clRed);
    EXPECT_EQ(at(2, 2), clBlack);
    EXPECT_EQ(at(30, 30), clWhite);
    // A polyline only strokes its segments and fills nothing, so a point inside its corner stays
    // white.
    c->Polyline({{0, 30}, {10, 30}, {10, 39}});
    EXPECT_EQ(at(5, 30), clBlack);
    EXPECT_EQ(at(10, 35), clBlack);
    EXPECT_EQ(at(5, 35), clWhite);
    c->Brush()->SetColor(clBlue);
    // A quarter pie to the upper right of the centre (20, 20) of 20..40.
    c->Pie(20, 0, 40, 20, 40, 10, 30, 0);
    // (34, 6) lies within the arc from the radial through (40, 10) to the one through (30, 0);
    // (26, 14) lies on the opposite side of the box's centre.
    EXPECT_EQ(at(34, 6), clBlue);
    EXPECT_EQ(at(26, 14), clWhite);
    // With 8 x 8 corner ellipses the very corner pixel stays unpainted while the middle takes the
    // blue brush.
    c->RoundRect(22, 22, 38, 38, 8, 8);
    EXPECT_EQ(at(30, 30), clBlue);
    EXPECT_EQ(at(22, 22), clWhite); // the rounded corner
}

TEST_F(CanvasTest, TextMovesThePenAndPaintsItsBackground) {
    bmp.SetSize(200, 40);
    c->Font()->SetColor(clBlack);
    const int w = c->TextWidth(QStringLiteral("Привет"));
    const int h = c->TextHeight(QStringLiteral("Привет"));
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // TextExtent must agree with TextWidth and TextHeight for the same string.
    EXPECT_EQ(c->TextExtent(QStringLiteral("Привет")), (TSize{w, h}));
    c->TextOut(10, 5, QStringLiteral("Привет"));
    // TextOut moves the pen to the end of the text: x grows by the width, y stays 5.
    EXPECT_EQ(c->PenPos(), (TPoint{10 + w, 5}));
    // An opaque brush fills the text's box; the corner shows it.
    EXPECT_EQ(at(10, 5), clRed);
    // Two pixels past the text's box lie outside the opaque background.
    EXPECT_EQ(at(10 + w + 2, 5), clWhite);
    // With a clear brush no background is painted, so the box corner at (100, 5) keeps the
    // bitmap's white.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->TextOut(100, 5, QStringLiteral("x"));
    EXPECT_EQ(at(100, 5), clWhite);
}

TEST_F(CanvasTest, FormattedTextMeasuresAndShortens) {
    TRect r = Rect(0, 0, 1000, 0);
    QString text = QStringLiteral("A fairly long line of text");
    // tfCalcRect only measures: the 1000-wide, zero-height rectangle is resized to the single
    // line's width and height.
    c->TextRect(r, text, TTextFormat{TTextFormats::tfCalcRect, TTextFormats::tfSingleLine});
    EXPECT_EQ(r.Width(), c->TextWidth(text));
    EXPECT_EQ(r.Height(), c->TextHeight(text));
    // Only as wide as the first two words, so the rest cannot fit; tfModifyString writes the
    // shortened text back into text, which must end in an ellipsis and then fit.
    TRect narrow = Rect(0, 0, c->TextWidth(QStringLiteral("A fairly")), 20);
    c->TextRect(narrow, text,
                TTextFormat{TTextFormats::tfEndEllipsis, TTextFormats::tfModifyString,
                            TTextFormats::tfSingleLine});
    EXPECT_TRUE(text.endsWith(QChar(0x2026)) || text.endsWith(QStringLiteral("...")))
        << text.toStdString();
    EXPECT_LE(c->TextWidth(text), narrow.Width());
}

TEST_F(CanvasTest, DrawStretchAndCopy) {
    TBitmap small;
    small.SetSize(2, 2);
    small.Canvas()->Brush()->SetColor(clBlue);
    small.Canvas()->FillRect(Rect(0, 0, 2, 2));
    // Draw copies the 2 x 2 bitmap at its own size, covering (3, 3) to (4, 4) only.
    c->Draw(3, 3, &small);
    EXPECT_EQ(at(3, 3), clBlue);
    EXPECT_EQ(at(4, 4), clBlue);
    EXPECT_EQ(at(5, 5), clWhite);
    // StretchDraw scales it to fill the 10 x 4 rectangle, reaching (9, 9).
    c->StretchDraw(Rect(0, 6, 10, 10), &small);
    EXPECT_EQ(at(9, 9), clBlue);

    TBitmap target;
    target.SetSize(10, 10);
    // Copies c's area (3, 3)-(6, 6) to target's (0, 0)-(3, 3): blue at (3, 3) lands at (0, 0) and
    // white at (5, 5) lands at (2, 2).
    target.Canvas()->CopyRect(Rect(0, 0, 3, 3), c, Rect(3, 3, 6, 6));
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clBlue);
    EXPECT_EQ(target.Canvas()->Pixel(2, 2), clWhite);
    // cmSrcInvert XORs the copy with what target already holds, so blue over blue gives black.
    target.Canvas()->SetCopyMode(cmSrcInvert);
    target.Canvas()->CopyRect(Rect(0, 0, 3, 3), c, Rect(3, 3, 6, 6));
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clBlack);
}

TEST_F(GraphicsTest, BitmapSizeKeepsThePicture) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    b.SetSize(4, 4);
    b.Canvas()->SetPixel(1, 1, clRed);
    // Resizing keeps existing pixels and fills new area with white; shrinking the height to 3
    // still keeps (1, 1).
    b.SetSize(8, 3);
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(7, 2), clWhite);
    EXPECT_EQ(b.Width(), 8);
    EXPECT_EQ(b.Height(), 3);
    // The bitmap's handle is registered in the global handle table under the Bitmap kind and maps
    // back to the object.
    EXPECT_EQ(static_cast<TBitmap*>(
                  rtl::HandleTable::global().lookup(b.Handle(), rtl::HandleKind::Bitmap)),
              &b);
}

TEST_F(GraphicsTest, BitmapsGoThroughStreamsAsBmp) {
    struct {
        TPixelFormat format;
        TColor colour, expected;
    } const formats[] = {
        {TPixelFormat::pf24bit, 0x123456, 0x123456},
        {TPixelFormat::pf32bit, 0x654321, 0x654321},
        {TPixelFormat::pf1bit, clWhite, clWhite},
        {TPixelFormat::pf8bit, clRed, clRed},
    };
    // Every row expects back exactly the colour written, including the low-depth 1-bit and 8-bit
    // formats.
    for (const auto& f : formats) {
        TBitmap b;
        b.SetSize(5, 3);
        b.SetPixelFormat(f.format);
        b.Canvas()->SetPixel(2, 1, f.colour);
        rtl::TMemoryStream s;
        b.SaveToStream(&s);
        const std::int64_t size = s.Size();
        // Bytes after the bitmap let the test check that LoadFromStream stops at the bitmap's end
        // instead of reading to the stream's end.
        const char tail[] = "rest";
        s.WriteBuffer(tail, 4);
        s.SetPosition(0);
        TBitmap back;
        back.LoadFromStream(&s);
        EXPECT_EQ(back.PixelFormat(), f.format);
        EXPECT_EQ(back.Width(), 5);
        EXPECT_EQ(back.Canvas()->Pixel(2, 1), f.expected);
        // Only the bitmap's own bytes are read.
        EXPECT_EQ(s.Position(), size);
    }
}

TEST_F(GraphicsTest, DamagedBitmapDataIsRefused) {
    TBitmap good;
    good.SetSize(4, 4);
    rtl::TMemoryStream s;
    good.SaveToStream(&s);
    const QByteArray bytes(s.Memory(), static_cast<int>(s.Size()));
    // Text that is not a BMP, a valid file cut to 20 bytes, a BM signature followed by 0xFF
    // filler, and nothing at all.
    const QByteArray damaged[] = {
        QByteArray("not a bitmap at all"),
        bytes.left(20),
        QByteArray("BM") + QByteArray(60, '\xFF'),
        QByteArray(),
    };
    for (const QByteArray& d : damaged) {
        TBitmap b;
        b.SetSize(3, 3);
        rtl::TMemoryStream in;
        // An empty array is not written, leaving a zero-length stream.
        if (!d.isEmpty()) in.WriteBuffer(d.constData(), d.size());
        in.SetPosition(0);
        try {
            b.LoadFromStream(&in);
            ADD_FAILURE() << "accepted " << d.size() << " bytes";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Bitmap image is not valid"));
        }
        // A refused load leaves the bitmap as it was, still 3 pixels wide.
        EXPECT_EQ(b.Width(), 3);
    }
}

TEST_F(GraphicsTest, IconsAndPictures) {
    QTemporaryDir dir;
    TIcon icon;
    EXPECT_TRUE(icon.Empty());
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    icon.setImage(img);
    // Icons cannot be resized: SetSize throws EInvalidGraphicOperation.
    EXPECT_THROW(icon.SetSize(32, 32), EInvalidGraphicOperation);
    const QString icoPath = dir.filePath(QStringLiteral("a.ico"));
    icon.SaveToFile(icoPath);

    TPicture picture;
    // TPicture picks the graphic class from the file extension; the BMP case below shows the match
    // ignores case and accepts a non-Latin file name.
    picture.LoadFromFile(icoPath);
    EXPECT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 16);

    TBitmap b;
    b.SetSize(7, 9);
    const QString bmpPath = dir.filePath(QStringLiteral("Картинка.BMP"));
    b.SaveToFile(bmpPath);
    picture.LoadFromFile(bmpPath);
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Bitmap()->Height(), 9);

    try {
        // The error names the extension even though no such file was written.
        picture.LoadFromFile(dir.filePath(QStringLiteral("photo.png")));
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unknown picture file extension (.png)"));
    }
    // A format the program registers is used from then on.
    TPicture::RegisterFileFormat(QStringLiteral("xbm"), QStringLiteral("Test"),
                                 [] { return std::unique_ptr<TGraphic>(new TBitmap()); });
    const QString xbm = dir.filePath(QStringLiteral("b.xbm"));
    b.SaveToFile(xbm);
    picture.LoadFromFile(xbm);
    EXPECT_EQ(picture.Width(), 7);
    // Unregistering removes the extension so later tests do not see it.
    TPicture::UnregisterFileFormat(QStringLiteral("xbm"));
    // A picture asked for its bitmap while holding an icon converts it.
    picture.LoadFromFile(icoPath);
    EXPECT_EQ(picture.Bitmap()->Width(), 16);
}

} // namespace

namespace {
// Width and Height set one after the other on an empty bitmap give the
// full size, in either order.
TEST(BitmapSize, SidesSetOneAtATimeMakeTheFullSize) {
    vcl::TBitmap a;
    a.SetWidth(6);
    EXPECT_EQ(a.Width(), 6);
    // With only the width set the bitmap is still empty, yet the width is kept until the height
    // arrives.
    EXPECT_TRUE(a.Empty());
    a.SetHeight(4);
    EXPECT_EQ(a.Width(), 6);
    EXPECT_EQ(a.Height(), 4);
    EXPECT_FALSE(a.Empty());
    vcl::TBitmap b;
    b.SetHeight(3);
    b.SetWidth(5);
    // Width * 10 + Height checks both sides in one number: 5 and 3 give 53.
    EXPECT_EQ(b.Width() * 10 + b.Height(), 53);
}
} // namespace
