#pragma once
// The bridge between device-independent bitmaps and QImage, for drawing
// them (SetDIBitsToDevice, StretchDIBits, AlphaBlend) and for making them
// from pictures (GetDIBits). A DIB is given as its info block (a 40-byte
// BITMAPINFOHEADER, biClrUsed colour entries — all 2^bpp at 8 bits or less
// when it says 0 — and, for BI_BITFIELDS, the red, green and blue masks
// after them, as the clipboard's CF_DIB lays them out) and its pixel rows
// apart: bottom row first for a positive biHeight, top row first for a
// negative one, each row padded to 32 bits. Every standard depth is read:
// 1, 4 and 8 bits through the colour table, 16 bits as 5-5-5 (BI_RGB) or by
// masks, 24 bits as blue, green, red, 32 bits as blue, green, red and a
// fourth byte (BI_RGB) or by masks. Blocks whose sizes do not add up give a
// null image, never a read past their end.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <cstddef>
#include <cstdint>

namespace win {

// What the fourth byte of a 32-bit pixel means when drawing.
enum class DibAlpha : std::uint8_t {
    Ignore,        // opaque, as SetDIBitsToDevice and StretchDIBits draw
    Premultiplied, // colour already multiplied by alpha, as AlphaBlend takes it
};

// The picture of a DIB, top row first: Format_RGB32 for DibAlpha::Ignore
// and for depths without alpha, else Format_ARGB32_Premultiplied (a colour
// channel above its alpha is cut down to it, which keeps the pixel a valid
// premultiplied one). Null for a block that is not a DIB of a standard depth
// or whose rows are shorter than the header says.
QImage dibToImage(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize,
                  DibAlpha alpha = DibAlpha::Ignore);
// The same for a packed DIB (the info block and the rows in one block).
QImage packedDibToImage(const QByteArray& dib, DibAlpha alpha = DibAlpha::Ignore);

// A packed bottom-up DIB of image at bitCount bits per pixel, as GetDIBits
// gives it: 1 bit black and white (colour table black, white), 4 bits
// against the 16 standard VGA colours, 8 bits with a palette of the
// picture's colours, 16 bits 5-5-5, 24 bits, 32 bits with the image's alpha
// in the fourth byte. Empty for a null image or another depth.
QByteArray imageToPackedDib(const QImage& image, int bitCount);

// Offset of the pixel rows in a packed DIB, and whether its header can be
// read at all (0 when not).
std::size_t packedDibBitsOffset(const QByteArray& dib);

// The source rectangle of StretchDIBits in the picture's own top-down rows.
// The source Y that StretchDIBits takes counts from the bottom of a
// bottom-up DIB (height > 0) and from the top of a top-down one, so the
// rectangle (x, y, w, h) of a bottom-up DIB of that height covers rows
// height - y - h to height - y - 1 of the picture.
QRect dibSourceRect(int x, int y, int width, int height, int dibHeight);

} // namespace win
