// The picture control: its geometry on tables (fitting with ties to even,
// the zoom area on screens at other offsets, when a click zooms), the
// picture as painted, transparency on the button face and the zoom window.
#include "codelib/fibitmap.h"
#include "media/imageex.h"
#include "platform/vcl/application.h"
#include "platform/vcl/color.h"
#include "platform/vcl/form.h"
#include "platform/vcl/mouse.h"
#include "vcltesting.h"

#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

using media::TImageSize;
using vcl::TRect;

// Ties go to the even neighbour on both signs: 2.5 gives 2, -1.5 gives -2, while 186.51 is not a
// tie and gives 187.
TEST(ImageExGeometry, RoundsTiesToEven) {
    const struct {
        long double value;
        int expected;
    } cases[] = {{0.5L, 0},     {1.5L, 2},      {2.5L, 2},  {187.5L, 188},
                 {186.5L, 186}, {186.51L, 187}, {-0.5L, 0}, {-1.5L, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(media::RoundEven(c.value), c.expected) << static_cast<double>(c.value);
}

TEST(ImageExGeometry, FitsAPictureIntoItsBox) {
    const struct {
        const char* name;
        TImageSize box, picture, fitted;
        TRect rect;
    } cases[] = {
        {"large picture shrunk, height a tie up",
         {250, 200},
         {4000, 3000},
         {250, 188},
         {0, 6, 250, 194}},
        {"small picture kept at its size, centred",
         {250, 200},
         {100, 50},
         {100, 50},
         {75, 75, 175, 125}},
        {"a tie down to even", {250, 100}, {500, 5}, {250, 2}, {0, 49, 250, 51}},
        {"tall picture", {250, 200}, {300, 1000}, {60, 200}, {95, 0, 155, 200}},
        {"control of no width", {0, 200}, {4000, 3000}, {0, 0}, {0, 100, 0, 100}},
        {"empty picture", {250, 200}, {0, 0}, {0, 0}, {125, 100, 125, 100}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(media::FittedSize(c.box, c.picture), c.fitted) << c.name;
        EXPECT_EQ(media::PictureRect(c.box, c.fitted), c.rect) << c.name;
    }
}

TEST(ImageExGeometry, ZoomsIntoFiveSixthsOfTheScreen) {
    EXPECT_EQ(media::ZoomArea({1920, 1080}), (TImageSize{1600, 900}));
    EXPECT_EQ(media::ZoomArea({1280, 1024}), (TImageSize{1065, 850}));
    const struct {
        const char* name;
        TImageSize area, picture, zoom;
    } cases[] = {
        {"4000 x 3000 on a full-HD screen", {1600, 900}, {4000, 3000}, {1200, 900}},
        {"height a tie up on a 1280 x 1024 screen", {1065, 850}, {4000, 3000}, {1065, 799}},
        {"a picture smaller than the area is not enlarged", {1600, 900}, {800, 600}, {800, 600}},
        {"no screen", {0, 0}, {800, 600}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::ZoomSize(c.area, c.picture), c.zoom) << c.name;
}

TEST(ImageExGeometry, ZoomsOnlyAReducedPicture) {
    const struct {
        const char* name;
        bool clickable, empty;
        TImageSize control, picture;
        bool zoomable;
    } cases[] = {
        {"reduced picture", true, false, {250, 200}, {4000, 3000}, true},
        {"not clickable", false, false, {250, 200}, {4000, 3000}, false},
        {"empty", true, true, {250, 200}, {4000, 3000}, false},
        {"shown at its own size", true, false, {250, 200}, {100, 50}, false},
        {"narrower control, picture fits the zoom", true, false, {900, 900}, {1000, 800}, true},
        {"control larger both ways", true, false, {1200, 900}, {1000, 800}, false},
    };
    for (const auto& c : cases) {
        // Every case uses the 1600 × 900 area, so zoom holds the picture's size there.
        const TImageSize zoom = media::ZoomSize({1600, 900}, c.picture);
        EXPECT_EQ(media::IsZoomable(c.clickable, c.empty, c.control, c.picture, zoom), c.zoomable)
            << c.name;
    }
}

TEST(ImageExGeometry, PointsOnThePictureIncludeBothEnds) {
    const TRect r{0, 6, 250, 194};
    const struct {
        int x, y;
        bool on;
    } cases[] = {{0, 6, true},  {250, 194, true}, {125, 100, true}, {251, 100, false},
                 {0, 5, false}, {-1, 100, false}, {125, 195, false}};
    for (const auto& c : cases)
        EXPECT_EQ(media::OnPicture(r, c.x, c.y), c.on) << c.x << "," << c.y;
}

TEST(ImageExGeometry, ZoomWindowStaysOnTheControlsOwnScreen) {
    const struct {
        const char* name;
        TRect control, monitor;
        TImageSize zoom;
        TRect bounds;
    } cases[] = {
        {"primary screen, clamped at its corner",
         {100, 100, 350, 300},
         {0, 0, 1920, 1080},
         {1200, 900},
         {0, 0, 1200, 900}},
        {"primary screen, centred on the control",
         {800, 500, 1050, 700},
         {0, 0, 1920, 1080},
         {400, 300},
         {725, 450, 1125, 750}},
        {"clamped at the far edge",
         {1800, 1000, 1900, 1050},
         {0, 0, 1920, 1080},
         {400, 300},
         {1520, 780, 1920, 1080}},
        {"second screen to the right",
         {2000, 500, 2250, 700},
         {1920, 0, 3200, 1024},
         {1065, 799},
         {1920, 201, 2985, 1000}},
        {"screen left of the primary",
         {-1000, 100, -750, 300},
         {-1280, 0, 0, 1024},
         {1065, 799},
         {-1280, 0, -215, 799}},
        {"screen above the primary",
         {300, -900, 550, -700},
         {0, -1080, 1920, 0},
         {400, 300},
         {225, -950, 625, -650}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::ZoomBounds(c.control, c.zoom, c.monitor), c.bounds) << c.name;
}

TEST(ScaledImageCache, ScalesOncePerSize) {
    media::TScaledImageCache cache;
    QImage source(400, 300, QImage::Format_RGB32);
    source.fill(Qt::red);
    cache.SetSource(source);
    EXPECT_EQ(cache.Scaled({200, 150}).size(), QSize(200, 150));
    EXPECT_EQ(cache.Scaled({200, 150}).size(), QSize(200, 150));
    // The second request for 200 × 150 is served from the cache, so only one scaling is counted.
    EXPECT_EQ(cache.ScaleCount(), 1);
    // Asking for the source's own size returns the source itself and counts no scaling.
    EXPECT_EQ(cache.Scaled({400, 300}).cacheKey(), source.cacheKey()); // own size: no copy
    EXPECT_EQ(cache.Scaled({100, 75}).size(), QSize(100, 75));
    EXPECT_EQ(cache.ScaleCount(), 2);
    // A zero dimension gives a null image.
    EXPECT_TRUE(cache.Scaled({0, 75}).isNull());
}

class ImageEx : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The form is owned by the unique_ptr, and the image is created with the form as owner;
        // TearDown resets only the form.
        form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetBounds(100, 100, 400, 300);
        image = new media::TImageEx(form.get());
        image->SetParent(form.get());
        image->SetBounds(10, 10, 250, 200);
    }
    void TearDown() override {
        form.reset();
        VclTest::TearDown();
    }
    QString picture(const QString& name, QImage img) {
        const QString file = dir.filePath(name);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(img.save(file));
        return file;
    }
    static QImage solid(int w, int h, QColor colour) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        return img;
    }
    QTemporaryDir dir;
    std::unique_ptr<vcl::TForm> form;
    media::TImageEx* image = nullptr;
};

TEST_F(ImageEx, PaintsTheFittedPictureCentredWithItsFrame) {
    image->LoadFromFile(picture(QStringLiteral("big.png"), solid(2000, 1500, Qt::red)));
    image->SetDrawFrame(true);
    form->Show();
    vcltest::waitIdle();
    // 2000 × 1500 scaled by 0.125 is 250 × 187.5, a tie rounded to 188.
    EXPECT_EQ(image->Fitted(), (TImageSize{250, 188}));
    const QImage shot = vcltest::grab(image);
    ASSERT_EQ(shot.size(), QSize(250, 200));
    EXPECT_EQ(QColor(shot.pixel(125, 100)), QColor(Qt::red));
    // Row 3 is in the 6-pixel band above the picture, so it must match the form's own pixel;
    // pixelAt's value is unpacked with red in the low byte.
    EXPECT_EQ(QColor(shot.pixel(125, 3)).rgb(),
              QColor(vcltest::pixelAt(form.get(), 0, 0) & 0xFF,
                     (vcltest::pixelAt(form.get(), 0, 0) >> 8) & 0xFF,
                     (vcltest::pixelAt(form.get(), 0, 0) >> 16) & 0xFF)
                  .rgb()); // the band above the picture shows what is behind
    int dark = 0;          // the dash-dot frame along the left edge
    for (int y = 0; y < 200; ++y)
        if (qGray(shot.pixel(0, y)) < 100) ++dark;
    // The frame is dashed, so some but not all of the 200 left-edge pixels are dark.
    EXPECT_GT(dark, 50);
    EXPECT_LT(dark, 200);
    // Repaints at the same size reuse the scaled picture.
    const int scaled = image->Cache().ScaleCount();
    image->Invalidate();
    vcltest::grab(image);
    EXPECT_EQ(image->Cache().ScaleCount(), scaled);
}

TEST_F(ImageEx, ZeroWidthPaintsNothingAndEmptyNamesClear) {
    image->LoadFromFile(picture(QStringLiteral("p.png"), solid(40, 30, Qt::blue)));
    EXPECT_FALSE(image->Picture()->IsEmpty());
    // An empty name clears both the picture and the source image.
    image->LoadFromFile(QString());
    EXPECT_TRUE(image->Picture()->IsEmpty());
    EXPECT_TRUE(image->SourceImage().isNull());
    image->LoadFromFile(picture(QStringLiteral("p2.png"), solid(40, 30, Qt::blue)));
    // With no width the picture fits to 0 × 0 and cannot be zoomed.
    image->SetWidth(0);
    form->Show();
    vcltest::waitIdle();
    EXPECT_EQ(image->Fitted(), (TImageSize{0, 0}));
    EXPECT_FALSE(image->Zoomable());
}

TEST_F(ImageEx, NoPictureLeavesTheControlEmpty) {
    const QString text = dir.filePath(QStringLiteral("note.png"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    f.close();
    // A file named .png whose contents are not an image leaves the picture empty.
    image->LoadFromFile(text);
    EXPECT_TRUE(image->Picture()->IsEmpty());
    // Clearing an already empty control leaves it empty.
    image->Clear();
    EXPECT_TRUE(image->Picture()->IsEmpty());
}

TEST_F(ImageEx, TransparentPicturesStandOnTheButtonFace) {
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    image->LoadFromFile(picture(QStringLiteral("clear.png"), img));
    ASSERT_FALSE(image->Picture()->IsEmpty());
    const std::int32_t face = vcl::ColorToRGB(vcl::clBtnFace);
    // ColorToRGB's value keeps red in the low byte, so it is unpacked the same way.
    const QColor expected(face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF);
    // Fully transparent pixels of the loaded picture are replaced by the button face colour in the
    // source image.
    EXPECT_EQ(QColor(image->SourceImage().pixel(5, 5)).rgb(), expected.rgb());
}

TEST_F(ImageEx, ClickOpensTheZoomWindowThatKeysClose) {
    image->SetClickable(true);
    image->LoadFromFile(picture(QStringLiteral("big.png"), solid(2000, 1500, Qt::green)));
    form->Show();
    vcltest::waitIdle();
    ASSERT_TRUE(image->Zoomable());
    // Read before the click so the open window can be compared with them.
    const vcl::TRect expected = image->ZoomBoundsNow();
    const TImageSize zoom = image->ZoomSizeNow();
    EXPECT_EQ(expected.Width(), zoom.Width);
    const struct { Qt::Key key; } keys[] = {{Qt::Key_Escape}, {Qt::Key_Return}, {Qt::Key_Space}};
    for (const auto& k : keys) {
        // The pointer is placed on the same point the click goes to.
        vcl::Mouse->SetCursorPos(image->ClientToScreen(vcl::TPoint{125, 100}));
        bool seen = false;
        // The timer fires while the zoom window is open; the click returns only after the key has
        // closed it, which the checks after the click rely on.
        QTimer::singleShot(30, [&] {
            media::TImageExZoom* z = image->ZoomWindow();
            ASSERT_NE(z, nullptr);
            seen = true;
            EXPECT_EQ(z->BoundsRect(), expected);
            EXPECT_EQ(z->BorderStyle(), vcl::TBorderStyle::bsNone);
            EXPECT_EQ(z->Cursor(), vcl::crHandPoint);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : QApplication::activeWindow(),
                            k.key);
            // The key starts the close at once.
            EXPECT_TRUE(z->Closing());
        });
        vcltest::click(image, 125, 100);
        EXPECT_TRUE(seen) << k.key;
        EXPECT_EQ(image->ZoomWindow(), nullptr);
    }
    // A click off the picture (the band above it) opens nothing.
    vcl::Mouse->SetCursorPos(image->ClientToScreen(vcl::TPoint{125, 2}));
    // y = 2 lies in the band above the picture, which starts at row 6.
    vcltest::click(image, 125, 2);
    EXPECT_EQ(image->ZoomWindow(), nullptr);
}

TEST_F(ImageEx, FreeingTheFormDuringTheZoomEndsItSafely) {
    image->SetClickable(true);
    image->LoadFromFile(picture(QStringLiteral("big.png"), solid(2000, 1500, Qt::green)));
    form->Show();
    vcltest::waitIdle();
    vcl::Mouse->SetCursorPos(image->ClientToScreen(vcl::TPoint{125, 100}));
    bool freed = false;
    QPointer<QVariantAnimation> fade;
    QTimer::singleShot(30, [&] {
        ASSERT_NE(image->ZoomWindow(), nullptr);
        // Kept in a QPointer, which becomes null once the animation object is deleted.
        fade = image->ZoomWindow()->Fade();
        ASSERT_FALSE(fade.isNull());
        // Frees the form while the click is still in progress; image now points at freed memory.
        form.reset(); // the control and its zoom window go with it
        freed = true;
    });
    vcltest::click(image, 125, 100);
    EXPECT_TRUE(freed);
    // Cleared so nothing later uses the freed control.
    image = nullptr;
    // Its fade-in stopped with it: it would set the freed window's alpha.
    EXPECT_TRUE(fade.isNull());
    // Runs the event loop for twice the fade time so any leftover fade timers would fire.
    vcltest::pump(2 * media::TImageExZoom::FadeMs);
}

TEST_F(ImageEx, PointerIsTheHandOverAZoomablePicture) {
    image->LoadFromFile(picture(QStringLiteral("big.png"), solid(2000, 1500, Qt::green)));
    form->Show();
    vcltest::waitIdle();
    const struct {
        const char* name;
        bool clickable;
        int x, y;
        vcl::TCursor cursor;
    } cases[] = {{"on the picture", true, 125, 100, vcl::crHandPoint},
                 {"above it", true, 125, 2, vcl::crDefault},
                 {"on its bottom edge", true, 125, 194, vcl::crHandPoint},
                 {"not clickable", false, 125, 100, vcl::crDefault}};
    for (const auto& c : cases) {
        image->SetClickable(c.clickable);
        // From another point first: a move to where the pointer already is
        // sends no event.
        QTest::mouseMove(image->widget(), QPoint(c.x == 1 ? 2 : 1, 1));
        vcltest::pump();
        QTest::mouseMove(image->widget(), QPoint(c.x, c.y));
        vcltest::pump();
        // The hand shows only on the picture, including its bottom row 194, and only when the
        // control is clickable.
        EXPECT_EQ(image->Cursor(), c.cursor) << c.name;
    }
}

} // namespace
