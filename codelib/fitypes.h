#pragma once
// The vocabulary of the FreeImage object layer. FreeImage's own handle types
// stay opaque here (only the layer's .cpp files include FreeImage.h, so its
// Windows-style typedefs do not leak into the program); the code types that
// scripts pass as plain integers carry FreeImage's numeric values unchanged.

#include <cstdint>

struct FIBITMAP;
struct FIMULTIBITMAP;
struct FIMEMORY;
struct FITAG;
struct FIMETADATA;
struct FIICCPROFILE;
struct FreeImageIO;
struct Plugin;
struct tagBITMAPINFO;
struct tagBITMAPINFOHEADER;

namespace codelib {

using FIFormat = int;              // FIF_*, -1 = no format
using FIImageType = int;           // FIT_*
using FIColorType = int;           // FIC_*
using FIQuantize = int;            // FIQ_*
using FIDither = int;              // FID_*
using FIFilter = int;              // FILTER_*
using FIToneMappingOperator = int; // FITMO_*
using FIColorChannel = int;        // FICC_*
using FIMDType = int;              // FIDT_*
using FIMDModel = int;             // FIMD_*
using FIJpegOperation = int;       // 0 none, 1 flip H, 2 flip V, 3 transpose, 4 transverse,
                                   // 5 rotate 90, 6 rotate 180, 7 rotate 270 (clockwise)

inline constexpr FIFormat kFIFormatUnknown = -1;
inline constexpr FIImageType kFIImageBitmap = 1; // FIT_BITMAP, the standard bitmap type

// FreeImage's I/O handle (fi_handle).
using FIHandle = void*;
// A local plug-in's initialisation routine (FI_InitProc).
using FIInitProc = void (*)(Plugin* plugin, int formatId);

// One palette entry or pixel colour, laid out as FreeImage's RGBQUAD.
struct TRGBQuad {
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
    friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};

// The unit of the resolution properties.
enum TResType : std::uint8_t { rtDotsPerInch, rtDotsPerMeter, rtDotsPerCentimeter };

// The most pixel memory one image may take: 1 GiB, more than a 32-bit
// process could ever hold. Images that would need more (a file whose header
// claims huge dimensions, a script asking for a huge bitmap) are refused
// with a message instead of being allocated: with Linux's over-commit a
// huge allocation succeeds and the program is killed while filling it.
inline constexpr std::uint64_t kFIMaxPixelBytes = std::uint64_t{1} << 30;

} // namespace codelib
