// The picture workloads through the program's FreeImage layer (TFIBitmap),
// the same work as plain.c does on FreeImage directly:
//   bench_picture_ours startup
//   bench_picture_ours rescale IN OUT       load, Lanczos3 to 1920 px wide, JPEG q90
//   bench_picture_ours thumbs OUTDIR IN...  load, 160 px thumbnail, JPEG q90 each
#include "codelib/fibitmap.h"
#include "codelib/fiinformer.h"

#include <QString>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kJpeg = 2;     // FIF_JPEG
constexpr int kLanczos3 = 5; // FILTER_LANCZOS3
constexpr int kQuality = 90;

QString arg(const char* s) {
    return QString::fromLocal8Bit(s);
}

} // namespace

int main(int argc, char** argv) {
    using codelib::TFIBitmap;
    if (argc >= 2 && std::strcmp(argv[1], "startup") == 0) {
        TFIBitmap b;
        return codelib::Informer()->GetFIFCount() > 0 ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "rescale") == 0) {
        TFIBitmap b;
        if (!b.LoadFromFile(arg(argv[2]))) return 1;
        const int height = static_cast<int>(std::lround(double(b.Height()) * 1920 / b.Width()));
        if (!b.Rescale(1920, height, kLanczos3)) return 1;
        return b.SaveToFile(arg(argv[3]), kJpeg, kQuality) ? 0 : 1;
    }
    if (argc >= 4 && std::strcmp(argv[1], "thumbs") == 0) {
        const QString out = arg(argv[2]);
        for (int i = 3; i < argc; ++i) {
            TFIBitmap b, thumb;
            if (!b.LoadFromFile(arg(argv[i])) || !b.MakeThumbnail(160, true, &thumb)) return 1;
            if (!thumb.SaveToFile(out + QStringLiteral("/%1.jpg").arg(i), kJpeg, kQuality))
                return 1;
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: bench_picture_ours startup | rescale IN OUT | thumbs OUTDIR IN...\n");
    return 2;
}
