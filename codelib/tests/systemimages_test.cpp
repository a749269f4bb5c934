/*
 * Tests TSystemImages, an image list sized from a kind number that follows the system icon list.
 * Kinds 0 to 3 give 16, 32, 48 and 256 pixels, and the count always equals the system list's
 * count. Kind 4 empties the list while the kind stays at 3. A lookup by name falls back first to
 * the generic icon of its family, then to the generic application icon, and last to a drawn image
 * of the asked size. The shared instance grows as new names enter the system list.
 */
#include "codelib/extlist.h"
#include "codelib/systemimages.h"

#include "platform/win/systemiconlist.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using codelib::TSystemImages;

class SystemImagesTest : public ::testing::Test {
protected:
    // Images need a QGuiApplication, and one is created only if no application exists yet.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "codelib_images_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    }
};

TEST_F(SystemImagesTest, KindsGiveTheirSizes) {
    // Looking up a name first makes sure the system list is not empty, so image(0) can be read
    // below.
    win::SystemIconList::instance().indexOf(QStringLiteral("text-x-generic"));
    TSystemImages images;
    const struct {
        int kind;
        int px;
    } kinds[] = {{0, 16}, {1, 32}, {2, 48}, {3, 256}};
    // For each kind, both sides of image(0) match the pixel size, and the count is the system
    // list's count.
    for (auto k : kinds) {
        SCOPED_TRACE(k.kind);
        images.SetImageSize(static_cast<std::uint8_t>(k.kind));
        EXPECT_EQ(images.ImageSize(), k.kind);
        EXPECT_EQ(images.Width(), k.px);
        EXPECT_EQ(images.Height(), k.px);
        ASSERT_EQ(images.Count(), win::SystemIconList::instance().count());
        EXPECT_EQ(images.image(0).size(), QSize(k.px, k.px));
    }
    // Kind 4 has no system list: the count drops to 0 while ImageSize still reports 3.
    images.SetImageSize(4);
    EXPECT_EQ(images.Count(), 0) << "no such system list";
    EXPECT_EQ(images.ImageSize(), 3);
}

TEST_F(SystemImagesTest, EachNameFallsBackToGenericThenToADrawnSheet) {
    // Both images are converted to ARGB32 before comparing, so a difference in pixel format alone
    // does not count as different.
    auto same = [](const QImage& a, const QImage& b) {
        return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage generic = TSystemImages::iconImage(QStringLiteral("image-x-generic"), 16);
    const QImage appGeneric = TSystemImages::iconImage(QStringLiteral("application-x-generic"), 16);
    EXPECT_FALSE(same(generic, appGeneric)) << "the theme's own icons differ";
    // An unknown name in the image family gives the generic image icon. A name without a family,
    // "nokind", gives the generic application icon. An empty name still yields an image of the
    // requested 48 × 48.
    EXPECT_TRUE(same(TSystemImages::iconImage(QStringLiteral("image-x-no-such-icon"), 16), generic))
        << "an unknown image type draws the generic image icon";
    EXPECT_TRUE(same(TSystemImages::iconImage(QStringLiteral("nokind"), 16), appGeneric));
    EXPECT_EQ(TSystemImages::iconImage(QString(), 48).size(), QSize(48, 48));
}

// SystemImages always returns the same instance. New entries, whether from the extension cache or
// straight from the system list, show up in its count. Its newest image is 16 pixels, the kind 0
// size.
TEST_F(SystemImagesTest, TheSharedListFollowsTheSystemList) {
    TSystemImages* shared = codelib::SystemImages();
    const int before = shared->Count();
    codelib::TExtList cache;
    const int index = cache.SysIndex(QStringLiteral(".kestrune-test-unknown-ext"));
    ASSERT_GE(index, 0);
    (void)win::SystemIconList::instance().indexOf(QStringLiteral("x-kestrune-fresh-name"));
    EXPECT_EQ(codelib::SystemImages(), shared);
    EXPECT_GT(shared->Count(), before);
    EXPECT_EQ(shared->Count(), win::SystemIconList::instance().count());
    EXPECT_EQ(shared->image(shared->Count() - 1).size(), QSize(16, 16));
}

} // namespace
