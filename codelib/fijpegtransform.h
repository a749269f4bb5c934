#pragma once
// Lossless transformations of JPEG files: rotations, flips and transpositions
// of the compressed blocks, and crops on block boundaries, so that nothing is
// decoded and encoded again. Debian's FreeImage is built without its JPEG
// transformations; libturbojpeg does the work with FreeImage's meaning of
// the arguments. Markers (Exif, comments, ICC profiles) are copied.
// Source and Dest may name the same file: the source is read whole first and
// the result replaces Dest only when complete. Failures answer false with
// the reason in FILastMessage.

#include "codelib/fitypes.h"

#include <QString>

namespace codelib {

// Operation: FIJpegOperation (0 none, 1 flip horizontally, 2 flip
// vertically, 3 transpose, 4 transverse, 5/6/7 rotate 90/180/270 degrees
// clockwise). Perfect: fail when the image's width or height is not a
// whole number of blocks where the operation needs it; otherwise such edge
// blocks are trimmed off.
bool JPEGTransform(const QString& Source, const QString& Dest, FIJpegOperation Operation,
                   bool Perfect);

// Keeps the rectangle from (Left, Top) to (Right, Bottom), exclusive; the
// rectangle is normalised, clipped to the image and its top-left corner
// moved up and left to the nearest block boundary.
bool JPEGCrop(const QString& Source, const QString& Dest, int Left, int Top, int Right, int Bottom);

} // namespace codelib
