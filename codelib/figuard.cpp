#include "codelib/figuard_p.h"

#include "codelib/fimessages.h"

#include "platform/rtl/sourcefile.h"

#include <turbojpeg.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace codelib::fi {

QByteArray nativeName(const QString& fileName) {
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFile::encodeName(name);
}

std::FILE* openFile(const QString& fileName, const char* mode, FIFormat format) {
    // Through the open for named files: fopen of a FIFO waits for its writer.
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = update ? O_RDWR : O_WRONLY;
    if (mode[0] == 'r')
        flags = update ? O_RDWR : O_RDONLY;
    else
        flags |= O_CREAT | (mode[0] == 'a' ? O_APPEND : O_TRUNC);
    const rtl::OpenedFile opened = rtl::openRegularFile(fileName, flags);
    std::FILE* f = opened ? ::fdopen(opened.fd, mode) : nullptr;
    if (!f) {
        const QString why = opened ? QString::fromLocal8Bit(std::strerror(errno)) : opened.reason();
        if (opened) ::close(opened.fd);
        FIReportMessage(format, QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, why));
    }
    return f;
}

bool openable(const QString& fileName, FIFormat format, bool mayBeNew) {
    const rtl::OpenedFile opened = rtl::openRegularFile(fileName, O_RDONLY);
    if (opened) {
        ::close(opened.fd);
        return true;
    }
    if (mayBeNew && opened.error == ENOENT) return true;
    FIReportMessage(format,
                    QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, opened.reason()));
    return false;
}

namespace {

unsigned DLL_CALLCONV stdioRead(void* buffer, unsigned size, unsigned count, fi_handle h) {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(h)));
}
unsigned DLL_CALLCONV stdioWrite(void* buffer, unsigned size, unsigned count, fi_handle h) {
    return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<std::FILE*>(h)));
}
int DLL_CALLCONV stdioSeek(fi_handle h, long offset, int origin) {
    return std::fseek(static_cast<std::FILE*>(h), offset, origin);
}
long DLL_CALLCONV stdioTell(fi_handle h) {
    return std::ftell(static_cast<std::FILE*>(h));
}

unsigned DLL_CALLCONV memRead(void* buffer, unsigned size, unsigned count, fi_handle h) {
    return FreeImage_ReadMemory(buffer, size, count, static_cast<FIMEMORY*>(h));
}
unsigned DLL_CALLCONV memWrite(void* buffer, unsigned size, unsigned count, fi_handle h) {
    return FreeImage_WriteMemory(buffer, size, count, static_cast<FIMEMORY*>(h));
}
int DLL_CALLCONV memSeek(fi_handle h, long offset, int origin) {
    return FreeImage_SeekMemory(static_cast<FIMEMORY*>(h), offset, origin) ? 0 : -1;
}
long DLL_CALLCONV memTell(fi_handle h) {
    return FreeImage_TellMemory(static_cast<FIMEMORY*>(h));
}

bool readBytes(FreeImageIO* io, FIHandle h, void* buffer, unsigned count) {
    return io->read_proc(buffer, 1, count, h) == count;
}

// Skips the data sub-blocks that follow a GIF extension or image; false at
// the end of the data.
bool skipSubBlocks(FreeImageIO* io, FIHandle h) {
    for (;;) {
        std::uint8_t len = 0;
        if (!readBytes(io, h, &len, 1)) return false;
        if (len == 0) return true;
        if (io->seek_proc(h, len, SEEK_CUR) != 0) return false;
    }
}

// FreeImage's GIF decoder allocates each frame at its own size (at most 8
// bits per pixel) and, with GIF_PLAYBACK, the logical screen at 32 bits.
// Only sizes are checked; a damaged file is left to the decoder.
bool gifFits(FreeImageIO* io, FIHandle h, int flags) {
    std::uint8_t header[13];
    if (!readBytes(io, h, header, sizeof header) || std::memcmp(header, "GIF", 3) != 0) return true;
    const int screenWidth = header[6] | header[7] << 8;
    const int screenHeight = header[8] | header[9] << 8;
    if ((flags & GIF_PLAYBACK) && !fits(screenWidth, screenHeight, 32, FIF_GIF)) return false;
    if (header[10] & 0x80) io->seek_proc(h, 3L << ((header[10] & 7) + 1), SEEK_CUR);
    for (;;) {
        std::uint8_t block = 0;
        if (!readBytes(io, h, &block, 1)) return true;
        if (block == 0x21) { // extension: label, then sub-blocks
            std::uint8_t label;
            if (!readBytes(io, h, &label, 1) || !skipSubBlocks(io, h)) return true;
        } else if (block == 0x2C) { // image descriptor
            std::uint8_t d[9];
            if (!readBytes(io, h, d, sizeof d)) return true;
            if (!fits(d[4] | d[5] << 8, d[6] | d[7] << 8, 8, FIF_GIF)) return false;
            if (d[8] & 0x80) io->seek_proc(h, 3L << ((d[8] & 7) + 1), SEEK_CUR);
            std::uint8_t codeSize;
            if (!readBytes(io, h, &codeSize, 1) || !skipSubBlocks(io, h)) return true;
        } else {
            return true; // trailer or damage
        }
    }
}

std::uint32_t be16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 8 | p[1];
}
std::uint32_t be32(const std::uint8_t* p) {
    return be16(p) << 16 | be16(p + 2);
}
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The sizes other formats without a header-only load declare at their
// start, read the way FreeImage's decoders read them, with the depth they
// decode to (JPEG 2000: the 32-bit samples of the codec).
bool declaredFits(FIFormat format, FreeImageIO* io, FIHandle h) {
    std::uint8_t head[4096];
    const unsigned n = io->read_proc(head, 1, sizeof head, h);
    auto has = [n](unsigned bytes) { return n >= bytes; };
    switch (format) {
    case FIF_SGI: // magic, storage, bytes per channel, dimension, x, y, z
        if (!has(12) || be16(head) != 474) return true;
        return fits(be16(head + 6), be16(head + 8),
                    std::clamp<std::uint32_t>(be16(head + 10), 1, 4) * 8 *
                        std::max(head[3], std::uint8_t{1}),
                    format);
    case FIF_DDS: // "DDS ", size, flags, height, width
        if (!has(20) || std::memcmp(head, "DDS ", 4) != 0) return true;
        return fits(le32(head + 16), le32(head + 12), 32, format);
    case FIF_PICT: { // 512 bytes of application data, size, frame
        if (!has(522)) return true;
        const std::uint8_t* frame = head + 514;
        const int top = static_cast<std::int16_t>(be16(frame)),
                  left = static_cast<std::int16_t>(be16(frame + 2));
        const int bottom = static_cast<std::int16_t>(be16(frame + 4)),
                  right = static_cast<std::int16_t>(be16(frame + 6));
        return fits(right - left, bottom - top, 32, format);
    }
    case FIF_LBM: { // "FORM", size, "ILBM" or "PBM ", then chunks up to "BMHD"
        if (!has(12) || std::memcmp(head, "FORM", 4) != 0) return true;
        for (unsigned at = 12; at + 8 + 9 <= n;) {
            const std::uint32_t size = be32(head + at + 4);
            if (std::memcmp(head + at, "BMHD", 4) == 0)
                return fits(be16(head + at + 8), be16(head + at + 10), head[at + 16] <= 8 ? 8 : 32,
                            format);
            if (size > n) return true;
            at += 8 + size + (size & 1);
        }
        return true;
    }
    case FIF_J2K: // SOC, SIZ: length, capabilities, extents, offsets, ..., components
        if (!has(42) || be16(head) != 0xFF4F || be16(head + 2) != 0xFF51) return true;
        return fits(std::int64_t{be32(head + 8)} - be32(head + 16),
                    std::int64_t{be32(head + 12)} - be32(head + 20),
                    std::int64_t{be16(head + 40)} * 32, format);
    case FIF_JP2: { // the image header box: height, width, components
        for (unsigned at = 0; at + 14 <= n; ++at)
            if (std::memcmp(head + at, "ihdr", 4) == 0)
                return fits(be32(head + at + 8), be32(head + at + 4),
                            std::int64_t{be16(head + at + 12)} * 32, format);
        return true;
    }
    default:
        return true;
    }
}

// A JPEG's size from its header alone, through libturbojpeg's header call.
// FreeImage's header-only load of a progressive JPEG still starts the
// decompressor, which allocates the coefficients of the whole picture
// before answering: a forged header of a few hundred bytes claiming
// 65500 x 65500 cost minutes and gigabytes. The header call reads markers up
// to the first scan and allocates nothing that grows with the picture. The
// bytes are read in growing steps, so a header behind large APP segments is
// still found and a small file is read once. False when libturbojpeg cannot
// read a header; the position is left wherever reading stopped.
struct JpegSize {
    int width = 0, height = 0, bpp = 0;
    std::uint64_t coefficients = 0; // the decoder's whole-picture buffers
};

// The coefficient buffers libjpeg keeps for the whole picture while it
// decodes a JPEG of several scans (progressive, or a first scan without
// every component), read from the markers up to the first scan: per
// component its blocks, rounded up to whole sampling units, at 64
// two-byte coefficients each. 0 for a single-scan file (decoded a row of
// blocks at a time) or markers that do not add up (the decoder fails
// on those).
std::uint64_t jpegCoefficientBytes(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    struct Component {
        unsigned h, v;
    };
    Component components[4];
    unsigned count = 0, width = 0, height = 0;
    bool progressive = false, frame = false;
    for (qsizetype at = 2; at + 4 <= n;) {
        if (p[at] != 0xFF) return 0;
        const std::uint8_t marker = p[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        const qsizetype length = be16(p + at + 2);
        const std::uint8_t* seg = p + at + 4;
        if (length < 2 || at + 2 + length > n) return 0;
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (length < 8) return 0;
            height = be16(seg + 1);
            width = be16(seg + 3);
            count = seg[5];
            if (count == 0 || count > 4 || length < 8 + 3 * qsizetype(count)) return 0;
            for (unsigned i = 0; i < count; ++i) {
                components[i] = {unsigned(seg[6 + 3 * i + 1] >> 4),
                                 unsigned(seg[6 + 3 * i + 1] & 15)};
                if (components[i].h == 0 || components[i].v == 0) return 0;
            }
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            frame = true;
        } else if (marker == 0xDA) { // the first scan
            if (!frame || length < 3) return 0;
            if (!progressive && seg[0] >= count) return 0;
            unsigned hMax = 1, vMax = 1;
            for (unsigned i = 0; i < count; ++i) {
                hMax = std::max(hMax, components[i].h);
                vMax = std::max(vMax, components[i].v);
            }
            std::uint64_t total = 0;
            for (unsigned i = 0; i < count; ++i) {
                const Component& c = components[i];
                auto blocks = [](std::uint64_t side, unsigned samp, unsigned max) {
                    const std::uint64_t b = (side * samp + max * 8 - 1) / (max * 8);
                    return (b + samp - 1) / samp * samp;
                };
                total += blocks(width, c.h, hMax) * blocks(height, c.v, vMax) * 128;
            }
            return total;
        }
        at += 2 + length;
    }
    return 0;
}
bool jpegSize(FreeImageIO* io, FIHandle h, JpegSize& size) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return false;
    QByteArray head;
    bool found = false;
    for (qsizetype step = 64 * 1024;; step *= 2) {
        const qsizetype had = head.size();
        head.resize(had + step);
        const unsigned got = io->read_proc(head.data() + had, 1, static_cast<unsigned>(step), h);
        head.resize(had + got);
        int subsamp = 0, colorspace = 0;
        if (tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(head.constData()),
                                static_cast<unsigned long>(head.size()), &size.width, &size.height,
                                &subsamp, &colorspace) == 0) {
            size.bpp = colorspace == TJCS_GRAY                              ? 8
                       : colorspace == TJCS_CMYK || colorspace == TJCS_YCCK ? 32
                                                                            : 24;
            size.coefficients = jpegCoefficientBytes(head);
            found = true;
            break;
        }
        if (got < static_cast<unsigned>(step) || head.size() > INT32_MAX / 4) break; // all read
    }
    tjDestroy(tj);
    return found;
}

} // namespace

FreeImageIO* stdioIO() {
    static FreeImageIO io{stdioRead, stdioWrite, stdioSeek, stdioTell};
    return &io;
}

FreeImageIO* memoryIO() {
    static FreeImageIO io{memRead, memWrite, memSeek, memTell};
    return &io;
}

std::uint64_t pixelBytes(std::int64_t width, std::int64_t height, std::int64_t bpp) noexcept {
    auto magnitude = [](std::int64_t v) {
        return v < 0 ? 0 - static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    };
    const unsigned __int128 pitch = (magnitude(width) * magnitude(bpp) + 31) / 32 * 4;
    const unsigned __int128 bytes = pitch * magnitude(height);
    return bytes > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(bytes);
}

bool fits(std::int64_t width, std::int64_t height, std::int64_t bpp, FIFormat format,
          std::uint64_t workBytes) {
    const std::uint64_t pixels = pixelBytes(width, height, bpp);
    const std::uint64_t total = pixels + std::min(workBytes, UINT64_MAX - pixels);
    if (total <= kFIMaxPixelBytes) return true;
    const QString size =
        QStringLiteral("%1 x %2 pixels at %3 bits per pixel").arg(width).arg(height).arg(bpp);
    const QString limit = QString::number(kFIMaxPixelBytes >> 20);
    FIReportMessage(
        format, workBytes == 0
                    ? QStringLiteral("Image too large: %1 need more than %2 MiB").arg(size, limit)
                    : QStringLiteral("Image too large: %1 need more than %2 MiB "
                                     "with the decoder's %3 MiB of working memory")
                          .arg(size, limit)
                          .arg(workBytes >> 20));
    return false;
}

unsigned typeBpp(FIImageType type, unsigned bitmapBpp) noexcept {
    switch (type) {
    case FIT_BITMAP:
        return bitmapBpp;
    case FIT_UINT16:
    case FIT_INT16:
        return 16;
    case FIT_UINT32:
    case FIT_INT32:
    case FIT_FLOAT:
        return 32;
    case FIT_DOUBLE:
        return 64;
    case FIT_RGB16:
        return 48;
    case FIT_RGBA16:
        return 64;
    case FIT_RGBF:
        return 96;
    default:
        return 128; // FIT_COMPLEX, FIT_RGBAF, unknown
    }
}

bool headerFits(FIFormat format, FreeImageIO* io, FIHandle handle, int flags) {
    if (!io || (flags & FIF_LOAD_NOPIXELS)) return true;
    const auto fif = static_cast<FREE_IMAGE_FORMAT>(format);
    const long start = io->tell_proc(handle);
    bool ok = true;
    if (format == FIF_GIF) {
        ok = gifFits(io, handle, flags);
    } else if (format == FIF_JPEG) {
        // A header libturbojpeg cannot read is left to the decoder, which
        // uses the same library and fails there.
        JpegSize size;
        ok = !jpegSize(io, handle, size) ||
             fits(size.width, size.height, size.bpp, format, size.coefficients);
    } else if (format >= 0 && !FreeImage_FIFSupportsNoPixels(fif)) {
        ok = declaredFits(format, io, handle);
    } else if (format >= 0) {
        if (FIBITMAP* header =
                FreeImage_LoadFromHandle(fif, io, handle, flags | FIF_LOAD_NOPIXELS)) {
            ok = fits(FreeImage_GetWidth(header), FreeImage_GetHeight(header),
                      typeBpp(FreeImage_GetImageType(header), FreeImage_GetBPP(header)), format);
            FreeImage_Unload(header);
        }
    }
    io->seek_proc(handle, start, SEEK_SET);
    return ok;
}

bool headerWhole(FIFormat format, FreeImageIO* io, FIHandle handle) {
    // FreeImage's TARGA decoder reads its 18-byte header without looking at
    // how much it got: from a shorter file the sizes are whatever the stack
    // held (seen as a 4.6 GB picture that its flip then overran).
    constexpr unsigned kTargaHeader = 18;
    if (!io || format != FIF_TARGA) return true;
    const long start = io->tell_proc(handle);
    std::uint8_t head[kTargaHeader];
    const unsigned got = io->read_proc(head, 1, kTargaHeader, handle);
    io->seek_proc(handle, start, SEEK_SET);
    if (got == kTargaHeader) return true;
    FIReportMessage(format, QStringLiteral("Damaged file: %1 bytes, shorter than the %2-byte "
                                           "header of its format")
                                .arg(got)
                                .arg(kTargaHeader));
    return false;
}

FIBITMAP* loadChecked(FIFormat format, FreeImageIO* io, FIHandle handle, int flags) {
    if (!headerWhole(format, io, handle)) return nullptr;
    if (io && format == FIF_JPEG && (flags & FIF_LOAD_NOPIXELS)) {
        // The header of a JPEG too large to load is answered from
        // libturbojpeg's reading (without the file's metadata), so that
        // asking for it cannot start FreeImage's decompressor either.
        const long start = io->tell_proc(handle);
        JpegSize size;
        const bool read = jpegSize(io, handle, size);
        io->seek_proc(handle, start, SEEK_SET);
        if (read &&
            pixelBytes(size.width, size.height, size.bpp) + size.coefficients > kFIMaxPixelBytes)
            return FreeImage_AllocateHeader(TRUE, size.width, size.height, size.bpp,
                                            FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                            FI_RGBA_BLUE_MASK);
    }
    if (!headerFits(format, io, handle, flags)) return nullptr;
    return FreeImage_LoadFromHandle(static_cast<FREE_IMAGE_FORMAT>(format), io, handle, flags);
}

} // namespace codelib::fi
