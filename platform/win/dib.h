#pragma once
// Device-independent bitmaps (the clipboard's CF_DIB and bitmap resources:
// a BITMAPINFOHEADER, the colour table and the pixels, without the BMP file
// header) to and from QImage.

#include <QByteArray>
#include <QImage>

namespace win {

// BMP file bytes for a DIB; bytes that already start with a file header are
// returned as they are.
QByteArray dibWithFileHeader(const QByteArray& dib);
// The picture of a DIB (or of BMP file bytes); a null image when the bytes
// are not a bitmap.
QImage imageFromDib(const QByteArray& dib);
// A DIB of the picture (24 bits, or 32 with an alpha channel); empty for a
// null image.
QByteArray dibFromImage(const QImage& image);

} // namespace win
