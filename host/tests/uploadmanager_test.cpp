/*
 * Tests TUploadManager's scan of an upload folder. Each test copies prebuilt fixture plug-ins into
 * a fresh temporary tree, builds a manager over it, and checks which libraries are listed and in
 * what order, the numbers and texts read from each, the icon beside a library, and out-of-range
 * info indexes. The fixtures append "factory NAME" and "last-release NAME" lines to the file named
 * by KS_UPLOAD_FIXTURE_LOG, which SetUp points into the test's folder, so tests can count factory
 * calls and releases. mapped() checks through /proc/self/maps that no library from the tree stays
 * loaded.
 */
#include "host/uploadmanager.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/imagelist.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using host::TPluginInfo;
using host::TUploadManager;

// Path of a built fixture variant under the KS_UPLOAD_FIXTURES folder.
QString fixture(const char* name) {
    return QStringLiteral(KS_UPLOAD_FIXTURES "/") + QLatin1String(name) + QStringLiteral(".so");
}

// A program folder's upload tree, built from the fixtures, and the event
// log the fixtures write.
class UploadTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // argc and argv are static because QApplication needs them to stay valid for its whole
        // lifetime; the application is created only when none exists yet.
        static int argc = 1;
        static char name[] = "host_upload_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QStringLiteral("/upload/");
        log = dir.path() + QStringLiteral("/events.txt");
        qputenv("KS_UPLOAD_FIXTURE_LOG", QFile::encodeName(log));
    }
    void TearDown() override { qunsetenv("KS_UPLOAD_FIXTURE_LOG"); }

    // Creates the parent folders first, so nested targets such as "A/z.so" can be copied.
    void put(const char* fixtureName, const QString& relative) {
        const QString target = root + relative;
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(fixture(fixtureName), target)) << relative.toStdString();
    }
    QStringList events() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // True while any mapped file's path contains the upload root, that is, while a plug-in library
    // from the tree is still loaded.
    bool mapped() const {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(root));
    }

    QTemporaryDir dir;
    QString root, log;
};

TEST_F(UploadTree, ListsTheGoodOnesInSortedOrderAndRefusesTheRest) {
    put("fixture_bee", QStringLiteral("b.so"));
    put("fixture_zed", QStringLiteral("A/z.so"));
    put("fixture_bad_abi", QStringLiteral("bad-abi.so"));
    put("fixture_no_export", QStringLiteral("c/no-export.so"));
    put("fixture_null_factory", QStringLiteral("null-factory.so"));
    put("fixture_null_table", QStringLiteral("null-table.so"));
    put("fixture_writable", QStringLiteral("writable.so"));
    // Mode 0757 lets others write the file, which is one of the reasons for refusing a library.
    ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("writable.so")).constData(), 0757),
              0);
    {
        // A file with the .so suffix that is not a library at all.
        QFile text(root + QStringLiteral("text.so"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a library");
    }
    put("fixture_bee", QStringLiteral("b.so.txt")); // not *.so

    TUploadManager manager(root);
    // Of the nine files, only Bee and Zed are listed. "A/z.so" sorts before "b.so" because 'A'
    // (65) comes before 'b' (98).
    ASSERT_EQ(manager.PluginCount(), 2);
    EXPECT_EQ(manager.GetPluginInfo(0).FileName, root + QStringLiteral("A/z.so"));
    EXPECT_EQ(manager.GetPluginInfo(0).Name, u"Zed"_qs);
    EXPECT_EQ(manager.GetPluginInfo(1).FileName, root + QStringLiteral("b.so"));
    EXPECT_EQ(manager.GetPluginInfo(1).Name, u"Bee"_qs);

    // Refused before their factory runs: a wrong version, a missing export,
    // a file others may write. The factories that give nothing (or an
    // object without a table) ran, and nothing of theirs is listed.
    QStringList factories = events().filter(QStringLiteral("factory "));
    // Only the set of events is compared, not their order.
    factories.sort();
    EXPECT_EQ(factories, (QStringList{"factory Bee", "factory NullFactory", "factory NullTable",
                                      "factory Zed"}));
    // Every reference given back, exactly once; every library unloaded.
    QStringList releases = events().filter(QStringLiteral("release "));
    releases.sort();
    // NullFactory gave no object, and NullTable's object has no table to call Release through, so
    // only the two listed plug-ins log a release.
    EXPECT_EQ(releases, (QStringList{"last-release Bee", "last-release Zed"}));
    EXPECT_FALSE(mapped()) << "a plug-in library stayed loaded";
}

TEST_F(UploadTree, DescriptionFlagsAndTexts) {
    put("fixture_bee", QStringLiteral("bee.so"));
    put("fixture_zed", QStringLiteral("zed.so"));
    QImage icon(32, 24, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // zed.png sits beside zed.so and is 32×24, so it is the icon for Zed only.
    ASSERT_TRUE(icon.save(root + QStringLiteral("zed.png")));

    TUploadManager manager(root);
    ASSERT_EQ(manager.PluginCount(), 2);
    const TPluginInfo bee = manager.GetPluginInfo(0);
    const TPluginInfo zed = manager.GetPluginInfo(1);

    struct Flag {
        const char* name;
        bool bee, zed;
    };
    // Numbers: 0 is 2 for Bee and 1 for Zed; 1 is 0; 2 is 2 (1 for Zed);
    // 3 is -1 (1 for Zed); 7 is 1; 8 is 2^32 + 1, whose low half is 1; 9 and
    // 10 are 1. Only exactly 1 is yes.
    const Flag flags[] = {
        {"images", bee.SupportImages, zed.SupportImages},
        {"audio", bee.SupportAudio, zed.SupportAudio},
        {"video", bee.SupportVideo, zed.SupportVideo},
        {"files", bee.SupportFiles, zed.SupportFiles},
        {"desc", bee.SupportDesc, zed.SupportDesc},
        {"pass", bee.SupportPass, zed.SupportPass},
        {"delete", bee.SupportDelete, zed.SupportDelete},
        {"proxy", bee.SupportProxy, zed.SupportProxy},
    };
    // These follow the order of flags above; for example Bee's "desc" is true because its number 7
    // is exactly 1.
    const bool expectBee[] = {false, false, false, false, true, false, true, true};
    const bool expectZed[] = {true, false, true, true, true, false, true, true};
    for (size_t i = 0; i < std::size(flags); ++i) {
        SCOPED_TRACE(flags[i].name);
        EXPECT_EQ(flags[i].bee, expectBee[i]);
        EXPECT_EQ(flags[i].zed, expectZed[i]);
    }
    EXPECT_EQ(bee.MaxSize, 1099511627776LL);
    // Number 5 is 0x100000800, and its low 32 bits are 0x800, which is 2048.
    EXPECT_EQ(bee.MaxWidth, 2048) << "the low 32 bits";
    EXPECT_EQ(bee.MaxHeight, 600);
    EXPECT_EQ(bee.URL, u"http://example.invalid/"_qs);
    EXPECT_EQ(bee.Version, u"1.0"_qs);
    EXPECT_EQ(bee.Copyright, QString()) << "NULL is the empty string";
    EXPECT_EQ(bee.Info, QStringView(u"i\uFFFDx").toString()) << "an unpaired surrogate is replaced";
    EXPECT_EQ(bee.Author, u"Автор"_qs);
    // Text 6 holds 40000 characters and is cut to 32768 UTF-16 units, which is 64 KiB at 2 bytes
    // each.
    EXPECT_EQ(bee.Exts, QString(32768, u'e')) << "texts are read up to 64 KiB";

    // The icon beside the library, and none for the other.
    EXPECT_EQ(bee.ImageIndex, -1);
    EXPECT_EQ(zed.ImageIndex, 0);
    ASSERT_EQ(manager.ImageList()->Count(), 1);
    // The 32×24 icon is expected to be fitted to 16×16 and still red at its centre.
    EXPECT_EQ(manager.ImageList()->image(0).size(), QSize(16, 16));
    EXPECT_EQ(manager.ImageList()->image(0).pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(UploadTree, InfoIndexesAndCaption) {
    put("fixture_bee", QStringLiteral("bee.so"));
    TUploadManager manager(root);
    ASSERT_EQ(manager.PluginCount(), 1);
    // Index -1 gives a default TPluginInfo rather than throwing; its ImageIndex is 0, unlike the
    // -1 that Bee gets when it has no icon.
    const TPluginInfo none = manager.GetPluginInfo(-1);
    EXPECT_EQ(none, TPluginInfo{});
    EXPECT_EQ(none.ImageIndex, 0);
    EXPECT_TRUE(none.FileName.isEmpty());
    EXPECT_THROW(manager.GetPluginInfo(1), rtl::EListError);
    EXPECT_EQ(manager.ProgressCaption(), u"Выполнение операции..."_qs);

    // A folder that does not exist gives an empty manager without throwing.
    TUploadManager empty(dir.path() + QStringLiteral("/nothing-here/"));
    EXPECT_EQ(empty.PluginCount(), 0);
    EXPECT_THROW(empty.GetPluginInfo(0), rtl::EListError);
}

} // namespace
