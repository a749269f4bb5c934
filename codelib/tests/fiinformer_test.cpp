// TFIInformer, plug-in registration, the format list and open-dialog
// filter, the colour names and where FreeImage's messages go.

#include "codelib/fibitmap.h"
#include "codelib/ficolornames.h"
#include "codelib/fiformatfilter.h"
#include "codelib/fiinformer.h"
#include "codelib/fimemoryio.h"
#include "codelib/fimessages.h"

#include "platform/rtl/textcase.h"

#include "fitesthelpers.h"
#include "fitestplugin.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

using codelib::FILastMessage;
using codelib::Informer;
using codelib::TFIBitmap;
using codelib::TFormatArray;
using codelib::TFormatInfo;

namespace {

TEST(TFIInformer, LibraryAndFormatQueries) {
    codelib::TFIInformer* i = Informer();
    // Only the major version is checked, so any FreeImage 3.x release satisfies it.
    EXPECT_EQ(i->GetFreeImageVersion().substr(0, 2), "3.");
    EXPECT_FALSE(i->GetCopyrightMessage().empty());
    // Every later check that a registered plug-in gets a code of at least 37 relies on this floor
    // for the built-in formats.
    EXPECT_GE(i->GetFIFCount(), 37);

    // Each row fixes a format code, the name and MIME type expected for it, one extension that
    // must appear in its list, and whether reading and writing are expected; a null mime skips the
    // MIME lookup for formats that have none.
    struct Case {
        int fif;
        const char* format;
        const char* mime;
        const char* extension; // one of its extensions
        bool reads, writes;
    };
    // KOALA covers a read-only format and G3 a format that neither reads nor writes, so both
    // answers of SupportsReading and SupportsWriting are exercised.
    for (const Case c : {Case{FIF_PNG, "PNG", "image/png", "png", true, true},
                         Case{FIF_JPEG, "JPEG", "image/jpeg", "jpe", true, true},
                         Case{FIF_TIFF, "TIFF", "image/tiff", "tiff", true, true},
                         Case{FIF_KOALA, "KOALA", nullptr, "koa", true, false},
                         Case{FIF_FAXG3, "G3", nullptr, "g3", false, false}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(i->GetFormatFromFIF(c.fif), c.format);
        // The name lookup must round-trip with GetFormatFromFIF for each listed format.
        EXPECT_EQ(i->GetFIFFromFormat(c.format), c.fif);
        if (c.mime) {
            EXPECT_EQ(i->GetFIFFromMime(c.mime), c.fif);
        }
        // A substring search is used because the list is comma-separated; "jpe" is found inside a
        // list that holds several JPEG extensions.
        EXPECT_NE(i->GetFIFExensionList(c.fif).find(c.extension), std::string::npos);
        EXPECT_FALSE(i->GetFIFDescription(c.fif).empty());
        EXPECT_EQ(i->SupportsReading(c.fif), c.reads);
        EXPECT_EQ(i->SupportsWriting(c.fif), c.writes);
    }
    // The name lookup ignores case: "png" gives the same code as "PNG".
    EXPECT_EQ(i->GetFIFFromFormat("png"), FIF_PNG);
    EXPECT_EQ(i->GetFIFRegExpr(FIF_BMP), "^BM");
    // Unknown codes and names answer empty texts and -1 (FreeImage's own
    // answers are null pointers).
    for (int fif : {-1, 999}) {
        EXPECT_EQ(i->GetFormatFromFIF(fif), "");
        EXPECT_EQ(i->GetFIFExensionList(fif), "");
        EXPECT_EQ(i->GetFIFDescription(fif), "");
        EXPECT_EQ(i->GetFIFRegExpr(fif), "");
        EXPECT_FALSE(i->SupportsReading(fif));
        EXPECT_FALSE(i->PluginEnabled(fif));
    }
    EXPECT_EQ(i->GetFIFFromFormat("NOPE"), -1);
    EXPECT_EQ(i->GetFIFFromMime("x/nope"), -1);

    // TIFF accepts float pictures while PNG does not, and GIF exports 8 bits per pixel but not 24,
    // so each query is seen answering both ways.
    EXPECT_TRUE(i->SupportsExportType(FIF_TIFF, FIT_FLOAT));
    EXPECT_FALSE(i->SupportsExportType(FIF_PNG, FIT_FLOAT));
    EXPECT_TRUE(i->SupportsExportBPP(FIF_GIF, 8));
    EXPECT_FALSE(i->SupportsExportBPP(FIF_GIF, 24));
    EXPECT_TRUE(i->SupportsICCProfiles(FIF_PNG));
    EXPECT_FALSE(i->SupportsICCProfiles(FIF_BMP));
}

TEST(TFIInformer, DetectionByExtensionAndContent) {
    codelib::TFIInformer* i = Informer();
    struct Case {
        const char* name;
        int fif;
    };
    // Extensions match without regard to case ("JPEG", "Tif"), the folder part is skipped for both
    // slash styles, and a name with no extension, an empty name or a non-picture last extension
    // such as ".gz" gives -1.
    for (const Case c : {Case{"снимок.JPEG", FIF_JPEG}, Case{"C:\\Фото\\снимок.jpg", FIF_JPEG},
                         Case{"/фото/x.Tif", FIF_TIFF}, Case{"без расширения", -1},
                         Case{"архив.tar.gz", -1}, Case{"", -1}})
        EXPECT_EQ(i->GetFIFFromFileName(QString::fromUtf8(c.name)), c.fif) << c.name;

    fitest::TempFolder dir;
    TFIBitmap b;
    fitest::fillPattern(b, 4, 4);
    // The ".dat" name keeps the extension from matching, so the PNG answer on the next lines can
    // only come from the file's content.
    const QString file = dir.file(QStringLiteral("рисунок.dat"));
    ASSERT_TRUE(b.SaveToFile(file, FIF_PNG));
    EXPECT_EQ(i->GetFileTypeFromFile(file), FIF_PNG);
    // A file that does not exist gives -1 rather than an error.
    EXPECT_EQ(i->GetFileTypeFromFile(dir.file(QStringLiteral("нет"))), -1);
    std::FILE* f = std::fopen(QFile::encodeName(file).constData(), "rb");
    ASSERT_TRUE(f);
    // The fields are, in order, read, write, seek and tell; write stays null because detection and
    // loading only read.
    FreeImageIO io{
        [](void* buf, unsigned s, unsigned c, fi_handle h) {
            return static_cast<unsigned>(std::fread(buf, s, c, static_cast<FILE*>(h)));
        },
        nullptr, [](fi_handle h, long o, int w) { return std::fseek(static_cast<FILE*>(h), o, w); },
        [](fi_handle h) { return std::ftell(static_cast<FILE*>(h)); }};
    EXPECT_EQ(i->GetFileTypeFromHandle(&io, f), FIF_PNG);
    // Detection must put the stream back where it started; otherwise the LoadFromHandle call below
    // would begin mid-file and fail.
    EXPECT_EQ(std::ftell(f), 0);
    TFIBitmap viaHandle;
    EXPECT_TRUE(viaHandle.LoadFromHandle(&io, f));
    std::fclose(f);
    EXPECT_EQ(viaHandle.Width(), 4u);
    // A null IO table or a null handle gives -1 instead of being dereferenced.
    EXPECT_EQ(i->GetFileTypeFromHandle(nullptr, nullptr), -1);
    EXPECT_EQ(i->GetFileTypeFromMemory(nullptr), -1);
}

TEST(TFIInformer, OneProgramOwnedInstanceForAllThreads) {
    std::vector<codelib::TFIInformer*> seen(8);
    std::vector<std::thread> threads;
    // Eight threads ask for the instance at the same time; each stores the pointer it got into its
    // own slot.
    for (auto& s : seen)
        threads.emplace_back([&s] { s = Informer(); });
    for (auto& t : threads)
        t.join();
    // Every thread must have seen the very object that the main thread gets now.
    for (auto* s : seen)
        EXPECT_EQ(s, Informer());
    // A script is refused when it tries to free the shared instance through its handle.
    EXPECT_EQ(rtl::TObject::freeFromScript(Informer()->handle()), rtl::HandleStatus::Refused);
    EXPECT_EQ(Informer()->ClassName(), QStringLiteral("TFIInformer"));
    EXPECT_TRUE(Informer()->InheritsFrom("TFIObject"));
}

TEST(TFIInformer, DisabledPluginsReadNothing) {
    fitest::TempFolder dir;
    TFIBitmap b;
    fitest::fillPattern(b, 4, 4);
    const QString file = dir.file(QStringLiteral("снимок.tga"));
    // No format is passed, so the ".tga" extension chooses the format, and the PluginEnabled check
    // below then confirms Targa is on before it is switched off.
    ASSERT_TRUE(b.SaveToFile(file));
    codelib::TFIInformer* i = Informer();
    ASSERT_TRUE(i->PluginEnabled(FIF_TARGA));
    // The instance is shared by the whole program, so the plug-in must be switched back on before
    // the test ends (as it is below), or later loads of Targa files would fail too.
    i->SetPluginEnabled(FIF_TARGA, false);
    EXPECT_FALSE(i->PluginEnabled(FIF_TARGA));
    TFIBitmap loaded;
    EXPECT_FALSE(loaded.LoadFromFile(file));
    i->SetPluginEnabled(FIF_TARGA, true);
    // Loading the same file again after re-enabling shows that the earlier refusal came only from
    // the disabled plug-in.
    EXPECT_TRUE(loaded.LoadFromFile(file));
}

TEST(TFIInformer, LocalAndExternalPlugins) {
    codelib::TFIInformer* i = Informer();
    fitest::TempFolder dir;
    // A null init function is rejected with -1 and registers nothing.
    EXPECT_EQ(i->RegisterLocalPlugin(nullptr), -1);
    const int local =
        i->RegisterLocalPlugin(fitestPluginInit, "KSTLOCAL", "Local test picture", "kstl", "");
    // New plug-ins are numbered after the built-in formats, so the code is at least 37.
    ASSERT_GE(local, 37);
    EXPECT_EQ(i->GetFIFFromFormat("KSTLOCAL"), local);
    EXPECT_EQ(i->GetFIFDescription(local), "Local test picture");
    const QString file = dir.file(QStringLiteral("тест.kstl"));
    // The helper's arguments give the width, the height and the one colour written for all pixels;
    // here 3 x 2 is checked through the width and one pixel.
    fitest::writeFile(file, fitestPluginFile(3, 2, 10, 20, 30));
    TFIBitmap b;
    ASSERT_TRUE(b.LoadFromFile(file));
    EXPECT_EQ(b.Width(), 3u);
    EXPECT_EQ(fitest::pixel(b, 2, 1), (codelib::TRGBQuad{30, 20, 10, 0}));

    // A library path that does not exist fails with -1 and leaves the "Cannot load plug-in"
    // message.
    EXPECT_EQ(i->RegisterExternalPlugin(dir.file(QStringLiteral("нет.so"))), -1);
    EXPECT_TRUE(FILastMessage().contains(QLatin1String("Cannot load plug-in")));
    // libm loads but exports no Init entry, so registration fails with a different message.
    EXPECT_EQ(i->RegisterExternalPlugin(QStringLiteral("libm.so.6")), -1);
    EXPECT_TRUE(FILastMessage().contains(QLatin1String("no Init")));
    // The path comes from the build through the KS_FI_TEST_PLUGIN macro; on failure the last
    // message is printed to explain why.
    const int external = i->RegisterExternalPlugin(QStringLiteral(KS_FI_TEST_PLUGIN));
    ASSERT_GE(external, 37) << FILastMessage().toStdString();
    EXPECT_EQ(i->GetFormatFromFIF(external), "KST");
    // Once registered, the external format's extension takes part in name-based detection.
    EXPECT_EQ(i->GetFIFFromFileName(QStringLiteral("x.kst")), external);
    const QString kst = dir.file(QStringLiteral("внешний.kst"));
    fitest::writeFile(kst, fitestPluginFile(1, 4, 200, 100, 50));
    ASSERT_TRUE(b.LoadFromFile(kst));
    EXPECT_EQ(b.Height(), 4u);
    EXPECT_EQ(fitest::pixel(b, 0, 3).rgbRed, 200);
}

// BuildFormatList turns each extension list into one entry per extension, and GetFormatFilter
// builds "title|all patterns|NAME - description|pattern|…" with the name in upper case.
TEST(GetFormatList, SplitsSortsAndBuildsTheFilter) {
    // Two formats: BMP with the list "bmp", JPEG with "jpg,jpe".
    const TFormatArray two =
        codelib::BuildFormatList({{"bmp", "Windows Bitmap"}, {"jpg,jpe", "JPEG Picture"}});
    // Three entries come from two formats because "jpg,jpe" splits in two; sorting gives bmp, jpe,
    // jpg.
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(codelib::GetFormatFilter(QStringLiteral("All"), two),
              QStringLiteral("All|*.bmp;*.jpe;*.jpg|BMP - Windows Bitmap|*.bmp|JPE - JPEG "
                             "Picture|*.jpe|JPG - JPEG Picture|*.jpg"));
    // With no formats, the filter is only the title, with no trailing bar.
    EXPECT_EQ(codelib::GetFormatFilter(QStringLiteral("Все"), TFormatArray{}),
              QStringLiteral("Все"));
    // Case of A to Z ignored, equal extensions in format order, tokens kept
    // as they are (a blank after a comma stays and sorts first).
    const TFormatArray mixed = codelib::BuildFormatList(
        {{"PNG,b", "first"}, {"a,png", "second"}, {"c, d", "third"}, {"", "none"}});
    QStringList order;
    for (const TFormatInfo& f : mixed)
        order << f.Extension + QLatin1Char('=') + f.Description;
    // Each extension gets a leading dot. "c, d" yields ". d", whose blank sorts before any letter.
    // "PNG" and "png" tie when case is ignored and keep their format order (first, then second).
    // The empty list "" adds no entry, which is why four formats give six entries.
    EXPECT_EQ(order, QStringList({". d=third", ".a=second", ".b=first", ".c=third", ".PNG=first",
                                  ".png=second"}));
}

TEST(GetFormatList, OffersEveryReadableFormatOfTheLibrary) {
    TFormatArray formats;
    codelib::GetFormatList(formats);
    std::size_t expected = 0;
    // The expected count adds up the comma-separated extensions of each readable format, so
    // formats that cannot be read add nothing and every extension token adds one entry.
    for (int fif = 0; fif < FreeImage_GetFIFCount(); ++fif)
        if (FreeImage_FIFSupportsReading(static_cast<FREE_IMAGE_FORMAT>(fif)))
            expected += QString::fromLatin1(
                            FreeImage_GetFIFExtensionList(static_cast<FREE_IMAGE_FORMAT>(fif)))
                            .split(QLatin1Char(','))
                            .size();
    EXPECT_EQ(formats.size(), expected);
    // Neighbouring entries must be in non-decreasing order under the same name comparison the
    // program uses.
    for (std::size_t k = 1; k < formats.size(); ++k)
        EXPECT_LE(rtl::compareNames(formats[k - 1].Extension, formats[k].Extension), 0);
    auto has = [&](const char* ext) {
        return std::count_if(formats.begin(), formats.end(), [&](const TFormatInfo& f) {
            return f.Extension == QLatin1String(ext);
        });
    };
    // PNG appears once, so one format's extension is not listed twice.
    EXPECT_EQ(has(".png"), 1);
    EXPECT_EQ(has(".pbm"), 2); // ASCII and raw PBM
    EXPECT_EQ(has(".g3"), 0);  // listed by Debian's FreeImage but not readable
    const QString filter = codelib::GetFormatFilter(QStringLiteral("Все изображения"));
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Все изображения|*.")));
    EXPECT_TRUE(filter.contains(QStringLiteral("|PNG - Portable Network Graphics|*.png|")));
    EXPECT_FALSE(filter.endsWith(QLatin1Char('|')));
    // With n entries, the filter has one bar after the title, one after the combined patterns, and
    // two per entry except the last. The two-format example above has n = 3 and 1 + 1 + 2·3 − 1 =
    // 7 bars.
    EXPECT_EQ(filter.count(QLatin1Char('|')), 1 + 1 + 2 * static_cast<int>(formats.size()) - 1);
}

TEST(ColorNames, X11AndSvgTables) {
    // The channels start non-zero so that the failing lookup below is seen to reset all three to
    // zero.
    std::uint8_t r = 1, g = 2, b = 3;
    ASSERT_TRUE(codelib::LookupX11Color("red", r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    ASSERT_TRUE(codelib::LookupSVGColor("darkorange", r, g, b));
    EXPECT_EQ(g, 140);
    // X11 names are matched without regard to case, as "LightSteelBlue" shows.
    ASSERT_TRUE(codelib::LookupX11Color("LightSteelBlue", r, g, b));
    EXPECT_EQ(b, 222);
    EXPECT_FALSE(codelib::LookupX11Color("нет такого", r, g, b));
    // After an unknown name, the sum of zero proves that every channel was reset, not left from
    // the previous lookup.
    EXPECT_EQ(r + g + b, 0);
    EXPECT_FALSE(codelib::LookupSVGColor("", r, g, b));
}

TEST(FIMessages, ReachTheSinkAndTheirOwnThread) {
    // The sink can be called from any thread that uses FreeImage, so the collected lists are
    // guarded by a mutex.
    struct Seen {
        std::mutex m;
        QStringList messages;
        QList<int> formats;
    } seen;
    codelib::SetFIMessageSink([&](int format, const QString& text) {
        std::lock_guard lock(seen.m);
        seen.messages << text;
        seen.formats << format;
    });
    QByteArray junk = fitest::noise(64);
    // The prepended bytes make content detection pick PNG; the random bytes after them make the
    // decoder fail and report.
    junk.prepend("\x89PNG\r\n\x1a\n");
    codelib::TFIMemoryIO memory(reinterpret_cast<std::uint8_t*>(junk.data()),
                                static_cast<std::uint32_t>(junk.size()));
    TFIBitmap b;
    EXPECT_FALSE(b.LoadFromMemory(&memory));
    const QString mine = FILastMessage();
    EXPECT_FALSE(mine.isEmpty());
    // The last message also records which format's plug-in raised it.
    EXPECT_EQ(codelib::FILastMessageFormat(), FIF_PNG);
    std::thread([&] {
        // The last message is kept per thread, so a new thread starts with none and its own
        // failure does not overwrite the main thread's message.
        EXPECT_TRUE(FILastMessage().isEmpty());
        TFIBitmap other;
        EXPECT_FALSE(other.LoadFromFile(QStringLiteral("/nonexistent/нет.png")));
        EXPECT_TRUE(FILastMessage().contains(QLatin1String("Cannot open")));
    }).join();
    EXPECT_EQ(FILastMessage(), mine);
    // libtiff's own complaints come the same way.
    QByteArray tiff("II*\0\x08\0\0\0\xff\xff", 10);
    codelib::TFIMemoryIO cut(reinterpret_cast<std::uint8_t*>(tiff.data()),
                             static_cast<std::uint32_t>(tiff.size()));
    EXPECT_FALSE(b.LoadFromMemory(&cut));
    // The sink is removed before the collected lists are read, so no further messages arrive
    // during the checks.
    codelib::SetFIMessageSink({});
    {
        std::lock_guard lock(seen.m);
        EXPECT_TRUE(seen.formats.contains(FIF_TIFF));
        EXPECT_FALSE(seen.messages.filter(QStringLiteral("TIFFFetchDirectory")).isEmpty())
            << seen.messages.join(QLatin1Char('\n')).toStdString();
    }
    {
        std::lock_guard lock(seen.m);
        EXPECT_TRUE(seen.messages.contains(mine));
        // The other thread's "Cannot open" failure also reached the same sink, and exactly once.
        EXPECT_TRUE(seen.messages.filter(QStringLiteral("Cannot open")).size() == 1);
    }
    codelib::FIClearLastMessage();
    EXPECT_TRUE(FILastMessage().isEmpty());
    // Clearing the message also resets the recorded format to -1.
    EXPECT_EQ(codelib::FILastMessageFormat(), -1);
}

} // namespace
