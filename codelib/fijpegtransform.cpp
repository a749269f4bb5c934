/*
 * Implements the lossless JPEG operations with libturbojpeg. Both entry points share transform(),
 * which reads the whole source into memory, reads the header, checks the subsampling and the
 * coefficient memory, and lets a per-operation callback fill the tjtransform. It then runs
 * tjTransform and writes the result durably. Messages are reported under FIF_JPEG after
 * FIClearLastMessage, so the last message belongs to this call. Small owning structs free the
 * handle and the output buffer on every return path.
 */
#include "codelib/fijpegtransform.h"

#include "codelib/figuard_p.h"
#include "codelib/fimessages.h"
#include "platform/rtl/sourcefile.h"
#include "platform/rtl/textfile.h"

#include <QFile>
#include <turbojpeg.h>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <utility>

namespace codelib {

namespace {

void report(const QString& text) {
    FIReportMessage(FIF_JPEG, text);
}

struct TjHandle {
    // tjInitTransform may give null; transform() tests h before any use.
    tjhandle h = tjInitTransform();
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
    // Reads the message held by the handle, so it is called while tj is still alive.
    QString error() const { return QString::fromLatin1(tjGetErrorStr2(h)); }
};

struct TjBuffer {
    // tjTransform allocates this buffer; the destructor frees it on every return, including after
    // the write.
    unsigned char* data = nullptr;
    unsigned long size = 0;
    ~TjBuffer() { tjFree(data); }
};

bool readSource(const QString& name, QByteArray& bytes) {
    // Through the open for named files: a FIFO would block QFile's open.
    const rtl::OpenedFile opened = rtl::openRegularFile(name, O_RDONLY);
    QFile file;
    // With AutoCloseHandle QFile owns the descriptor once its open succeeds; if only QFile's open
    // fails, the descriptor is closed by hand.
    if (!opened || !file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (opened) ::close(opened.fd);
        report(QStringLiteral("Cannot open file \"%1\": %2")
                   .arg(name, opened ? file.errorString() : opened.reason()));
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > static_cast<qint64>(kFIMaxPixelBytes)) {
        report(QStringLiteral("JPEG file too large: %1").arg(name));
        return false;
    }
    bytes = file.readAll();
    // An empty file and a failed read both end here.
    if (bytes.isEmpty()) {
        report(QStringLiteral("Not a JPEG file: %1").arg(name));
        return false;
    }
    return true;
}

// The result replaces Dest durably (temporary file beside it, renamed over
// it), so a failed write leaves Dest as it was.
bool writeDest(const QString& name, const TjBuffer& out) {
    const rtl::FileResult r =
        rtl::writeFileDurably(name, QByteArrayView(out.data, static_cast<qsizetype>(out.size)));
    if (!r) report(r.error);
    return r.ok;
}

struct JpegHeader {
    // subsamp stays -1 until the header is read.
    int width = 0, height = 0, subsamp = -1;
};

// One tjTransform of Source into Dest; prepare fills the transform once the
// header is known and may refuse.
template <class Prepare>
bool transform(const QString& source, const QString& dest, Prepare prepare) {
    FIInitialise();
    FIClearLastMessage();
    QByteArray bytes;
    if (!readSource(source, bytes)) return false;
    TjHandle tj;
    if (!tj.h) {
        report(QStringLiteral("Cannot start the JPEG transformer"));
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<unsigned long>(bytes.size());
    JpegHeader header;
    int colorspace = 0;
    if (tjDecompressHeader3(tj.h, data, size, &header.width, &header.height, &header.subsamp,
                            &colorspace) != 0) {
        report(QStringLiteral("%1: %2").arg(source, tj.error()));
        return false;
    }
    // subsamp later indexes tjMCUWidth and tjMCUHeight in JPEGCrop, so any value outside
    // 0..TJ_NUMSAMP-1 is refused here.
    if (header.subsamp < 0 || header.subsamp >= TJ_NUMSAMP) {
        report(QStringLiteral("%1: unsupported chroma subsampling").arg(source));
        return false;
    }
    // The transformer holds every DCT coefficient: two bytes per sample of
    // up to four components.
    if (!fi::fits(header.width, header.height, 64, FIF_JPEG)) return false;
    // Zero-initialised: no crop region, no options and no custom filter unless prepare sets them.
    tjtransform xform{};
    if (!prepare(header, xform)) return false;
    TjBuffer out;
    // One transform on one input. TJFLAG_LIMITSCANS makes turbojpeg refuse progressive files with
    // an excessive number of scans.
    if (tjTransform(tj.h, data, size, 1, &out.data, &out.size, &xform, TJFLAG_LIMITSCANS) != 0) {
        report(QStringLiteral("%1: %2").arg(source, tj.error()));
        return false;
    }
    return writeDest(dest, out);
}

} // namespace

bool JPEGTransform(const QString& Source, const QString& Dest, FIJpegOperation Operation,
                   bool Perfect) {
    return transform(Source, Dest, [&](const JpegHeader&, tjtransform& xform) {
        // FreeImage's operation codes are turbojpeg's, in the same order.
        static_assert(TJXOP_NONE == 0 && TJXOP_HFLIP == 1 && TJXOP_VFLIP == 2 &&
                      TJXOP_TRANSPOSE == 3 && TJXOP_TRANSVERSE == 4 && TJXOP_ROT90 == 5 &&
                      TJXOP_ROT180 == 6 && TJXOP_ROT270 == 7);
        // Any value outside 0..7, for example 8, is refused before turbojpeg sees it.
        if (Operation < TJXOP_NONE || Operation > TJXOP_ROT270) {
            report(QStringLiteral("Unknown JPEG transformation %1").arg(Operation));
            return false;
        }
        xform.op = Operation;
        // PERFECT makes turbojpeg fail on partial edge blocks; TRIM drops them instead.
        xform.options = Perfect ? TJXOPT_PERFECT : TJXOPT_TRIM;
        return true;
    });
}

bool JPEGCrop(const QString& Source, const QString& Dest, int Left, int Top, int Right,
              int Bottom) {
    return transform(Source, Dest, [&](const JpegHeader& header, tjtransform& xform) {
        // Reversed corners are swapped: Left 10 and Right 3 become 3 and 10.
        if (Left > Right) std::swap(Left, Right);
        if (Top > Bottom) std::swap(Top, Bottom);
        // Clipping to the image: with width 100, Right 150 becomes 100 and Left -5 becomes 0.
        Left = std::clamp(Left, 0, header.width);
        Right = std::clamp(Right, 0, header.width);
        Top = std::clamp(Top, 0, header.height);
        Bottom = std::clamp(Bottom, 0, header.height);
        // Blocks cannot be split: the corner moves to a block boundary and
        // the far edges stay.
        Left -= Left % tjMCUWidth[header.subsamp];
        Top -= Top % tjMCUHeight[header.subsamp];
        // After clipping, a rectangle lying wholly outside the image has zero width or height.
        if (Right - Left <= 0 || Bottom - Top <= 0) {
            report(QStringLiteral("%1: the crop rectangle is empty").arg(Source));
            return false;
        }
        xform.r = tjregion{Left, Top, Right - Left, Bottom - Top};
        xform.op = TJXOP_NONE;
        xform.options = TJXOPT_CROP;
        return true;
    });
}

} // namespace codelib
