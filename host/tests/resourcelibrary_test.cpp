// The resource library: the file the program ships holds every picture,
// strip and template the windows ask for; loaders cut strips into frames of
// the strip's whole height with alpha kept; a missing library or resource
// behaves as the program expects.
#include "codelib/fibitmap.h"
#include "host/resourcelibrary.h"
#include "hosttesting.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/customimagelist.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString shipped = QStringLiteral(KS_RESOURCES_DLL);

TEST(ResourceLibrary, TheShippedFileHoldsWhatTheWindowsAskFor) {
    hosttest::ensureApp();
    for (const char* name : {"LOGO", "NOLOGO", "BUG", "UPDATE", "WAIT", "ANIMATION"}) {
        std::unique_ptr<codelib::TFIBitmap> png =
            host::LoadResourcePNG(QString::fromLatin1(name), shipped);
        EXPECT_FALSE(png->IsEmpty()) << name;
    }
    // The animation strips are square frames side by side.
    for (const char* name : {"WAIT", "ANIMATION"}) {
        auto png = host::LoadResourcePNG(QString::fromLatin1(name), shipped);
        EXPECT_GT(png->Width(), png->Height()) << name;
        EXPECT_EQ(png->Width() % png->Height(), 0) << name;
    }
    const struct {
        const char* name;
        int count;
    } strips[] = {{"MAIN", 8}, {"EDITOR", 2}};
    for (const auto& s : strips) {
        auto list = host::LoadResourceImageList(QString::fromLatin1(s.name), 16, shipped);
        EXPECT_EQ(list->Count(), s.count) << s.name;
        EXPECT_EQ(list->Height(), 16) << s.name;
    }
    const struct {
        const char* name;
        QStringList placeholders;
    } templates[] = {
        {"UPLOADERINFO",
         {"$name", "$url", "$limits", "$copyright", "$info", "$author", "$version", "$proxy"}},
        {"UPDATECHANNELINFO", {"$title", "$description", "$language", "$downloadurl", "$forumurl"}},
        {"UPDATEITEMINFO",
         {"$title", "$description", "$language", "$copyright", "$newversion", "$url", "$forumurl"}},
        {"CHANNELINFO", {"$title", "$description", "$language", "$lastpubdate"}},
        {"UPDATEVIEWER", {}},
        {"CHANNELCHECKER", {}},
    };
    for (const auto& t : templates) {
        const QString html = host::LoadResourceHTML(QString::fromLatin1(t.name), shipped);
        EXPECT_TRUE(html.startsWith(QStringLiteral("<html>"))) << t.name;
        for (const QString& p : t.placeholders)
            EXPECT_TRUE(html.contains(p)) << t.name << " " << p.toStdString();
    }
    // Names ignore letter case, as the platform's resource names do.
    EXPECT_FALSE(host::LoadResourceHTML(QStringLiteral("uploaderInfo"), shipped).isEmpty());
}

TEST(ResourceLibrary, MissingLibraryOrResource) {
    hosttest::ensureApp();
    QTemporaryDir dir;
    const QString none = dir.path() + QStringLiteral("/Resources.dll");
    EXPECT_TRUE(host::LoadResourcePNG(QStringLiteral("LOGO"), none)->IsEmpty());
    EXPECT_TRUE(host::LoadResourceHTML(QStringLiteral("UPLOADERINFO"), none).isEmpty());
    EXPECT_EQ(host::LoadResourceImageList(QStringLiteral("MAIN"), 16, none)->Count(), 0);
    // A damaged file is no library either.
    QFile junk(none);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a resource file");
    junk.close();
    EXPECT_FALSE(host::ResourceLibrary(none).IsOpen());
    EXPECT_TRUE(host::LoadResourcePNG(QStringLiteral("LOGO"), none)->IsEmpty());
    // In an open library a missing picture is the platform's error; a
    // missing template or strip is empty.
    EXPECT_THROW(host::LoadResourcePNG(QStringLiteral("NOSUCH"), shipped), rtl::EResNotFound);
    EXPECT_TRUE(host::LoadResourceHTML(QStringLiteral("NOSUCH"), shipped).isEmpty());
    EXPECT_EQ(host::LoadResourceImageList(QStringLiteral("NOSUCH"), 16, shipped)->Count(), 0);
}

TEST(ResourceLibrary, StripsAreCutIntoFramesOfTheirWholeHeightWithAlpha) {
    hosttest::ensureApp();
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/IMAGELIST"));
    // 48 × 16: three frames, the middle one half transparent, the last row
    // of each frame coloured so that cutting a row would show.
    QImage strip(48, 16, QImage::Format_ARGB32);
    strip.fill(qRgba(255, 0, 0, 255));
    for (int x = 16; x < 32; ++x)
        for (int y = 0; y < 16; ++y)
            strip.setPixel(x, y, qRgba(0, 0, 255, 128));
    for (int x = 0; x < 48; ++x)
        strip.setPixel(x, 15, qRgba(0, 255, 0, 255));
    ASSERT_TRUE(strip.save(dir.path() + QStringLiteral("/IMAGELIST/STRIP"), "PNG"));
    QFile qrc(dir.path() + QStringLiteral("/r.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
    qrc.write("<RCC><qresource prefix=\"/\"><file>IMAGELIST/STRIP</file></qresource></RCC>");
    qrc.close();
    const QString lib = dir.path() + QStringLiteral("/Resources.dll");
    QProcess rcc;
    rcc.setWorkingDirectory(dir.path());
    rcc.start(QStringLiteral(KS_RCC), {QStringLiteral("--binary"), QStringLiteral("--output"), lib,
                                       QStringLiteral("r.qrc")});
    ASSERT_TRUE(rcc.waitForFinished(30000));
    ASSERT_EQ(rcc.exitCode(), 0) << rcc.readAllStandardError().toStdString();

    auto list = host::LoadResourceImageList(QStringLiteral("STRIP"), 16, lib);
    ASSERT_EQ(list->Count(), 3);
    const QImage frame = list->image(1);
    EXPECT_EQ(frame.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(frame.pixel(4, 4)), 128);
    EXPECT_EQ(qBlue(frame.pixel(4, 4)), 255);
    EXPECT_EQ(frame.pixel(4, 15), qRgba(0, 255, 0, 255))
        << "the strip's last row belongs to the frame";
    // A frame size wider than the strip gives no frame.
    EXPECT_EQ(host::LoadResourceImageList(QStringLiteral("STRIP"), 64, lib)->Count(), 0);
}

} // namespace
