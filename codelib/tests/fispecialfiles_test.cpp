// The picture layer given a FIFO, a device or a link to one of them where a
// picture file belongs: each use fails at once with a message saying why
// (FreeImage's own opens would wait on the FIFO) and leaves the entry as it
// was.

#include "codelib/fibitmap.h"
#include "codelib/fijpegtransform.h"
#include "codelib/fimessages.h"
#include "codelib/fimultibitmap.h"

#include "fitesthelpers.h"
#include "platform/rtl/tests/specialfiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace codelib;

TEST(FISpecialFiles, PictureFilesThatAreNoRegularFilesAreRefusedAtOnce) {
    fitest::TempFolder folder;
    TFIBitmap picture;
    fitest::fillPattern(picture, 16, 16);
    const QString jpeg = folder.file(QStringLiteral("good.jpg"));
    ASSERT_TRUE(picture.SaveToFile(jpeg, FIF_JPEG, 0));
    const QString dest = folder.file(QStringLiteral("out.jpg"));
    struct Use {
        const char* what;
        std::function<bool(const QString&)> run;
    };
    const Use uses[] = {
        {"TFIBitmap.LoadFromFile", [](const QString& f) { return TFIBitmap().LoadFromFile(f, 0); }},
        {"JPEGTransform from it",
         [&](const QString& f) { return JPEGTransform(f, dest, 5, false); }},
        {"JPEGTransform onto it",
         [&](const QString& f) { return JPEGTransform(jpeg, f, 5, false); }},
        {"JPEGCrop from it", [&](const QString& f) { return JPEGCrop(f, dest, 0, 0, 8, 8); }},
        {"TFIMultiBitmap.Open", [](const QString& f) { return TFIMultiBitmap().Open(f, true, 0); }},
        {"TFIMultiBitmap.CreateBitmap",
         [](const QString& f) { return TFIMultiBitmap().CreateBitmap(FIF_GIF, f, 0); }},
    };
    for (const Use& use : uses) {
        rtltest::SpecialFiles files(QStringLiteral("gif"));
        const std::string before = files.state();
        for (const rtltest::SpecialFiles::Target& target : files.targets()) {
            SCOPED_TRACE(std::string(use.what) + " on " + target.what);
            FIClearLastMessage();
            bool ok = true;
            {
                rtltest::HangGuard guard({files.fifo});
                ok = use.run(target.path);
                EXPECT_FALSE(guard.fired()) << "the open waited on the FIFO";
            }
            EXPECT_FALSE(ok);
            // Readers report the open's cause, the durable writer its own
            // Russian one.
            EXPECT_TRUE(FILastMessage().contains(QLatin1String("not a regular file"),
                                                 Qt::CaseInsensitive) ||
                        FILastMessage().contains(QStringLiteral("Это не обычный файл")))
                << FILastMessage().toStdString();
            EXPECT_EQ(files.state(), before);
        }
    }
}

} // namespace
