#pragma once
// Private helpers of the FreeImage layer: file names for FreeImage's narrow
// functions, handle I/O over stdio files and FreeImage memory streams, and
// the size guard that keeps an image's pixel memory within kFIMaxPixelBytes
// (fitypes.h). Included only by the layer's .cpp files.

#include "codelib/fitypes.h"

#include "codelib/fiapi.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>

namespace codelib::fi {

// The name FreeImage's narrow functions take: "\" read as "/" (scripts
// written for Windows use it), encoded as the file system's UTF-8.
QByteArray nativeName(const QString& fileName);

// Opens a file for FreeImage's handle I/O; reports the system's reason on
// failure. The caller closes it with fclose.
std::FILE* openFile(const QString& fileName, const char* mode, FIFormat format);
// For FreeImage's functions that open a file by name: true when the name is
// a regular file that opens for reading (or, mayBeNew, is not there yet);
// otherwise reports why, as openFile does. A FIFO would block them.
bool openable(const QString& fileName, FIFormat format, bool mayBeNew);

// Handle I/O over a stdio FILE* and over a FreeImage memory stream (FIMEMORY*).
FreeImageIO* stdioIO();
FreeImageIO* memoryIO();

// Pixel memory of a width x height image at bpp bits per pixel, rows padded
// to 32 bits; sizes are taken as absolute values (as FreeImage does);
// saturates instead of overflowing.
std::uint64_t pixelBytes(std::int64_t width, std::int64_t height, std::int64_t bpp) noexcept;

// True when such an image, with workBytes of the decoder's own buffers
// beside its pixels, fits kFIMaxPixelBytes; otherwise reports "Image too
// large: ..." for the format and answers false.
bool fits(std::int64_t width, std::int64_t height, std::int64_t bpp, FIFormat format = -1,
          std::uint64_t workBytes = 0);

// Bits per pixel of an image of this FreeImage type; for FIT_BITMAP the
// given depth. Unknown types answer the largest depth of any type.
unsigned typeBpp(FIImageType type, unsigned bitmapBpp) noexcept;

// Reads the header of the image at the handle's position and answers
// whether the image the decoder would allocate fits the limit; the position
// is restored. JPEG headers are read by libturbojpeg (FreeImage's
// header-only load of a progressive JPEG allocates the whole picture's
// coefficients), and those coefficients count against the limit beside the
// pixels; other formats FreeImage can read headers of
// (FIF_LOAD_NOPIXELS) are asked through a header-only load; for GIF, SGI,
// DDS, PICT, IFF and JPEG 2000 the sizes are read here. WBMP and KOALA cannot claim more than 512
// MiB; XBM and MNG are left to their decoders. Header-only loads pass.
bool headerFits(FIFormat format, FreeImageIO* io, FIHandle handle, int flags);

// False, with a message, when the data at the handle's position is shorter
// than a header its format's decoder reads without checking the length
// (TARGA's); the position is restored.
bool headerWhole(FIFormat format, FreeImageIO* io, FIHandle handle);

// FreeImage_LoadFromHandle behind headerWhole and headerFits (header-only
// loads too go through the first).
FIBITMAP* loadChecked(FIFormat format, FreeImageIO* io, FIHandle handle, int flags);

} // namespace codelib::fi
