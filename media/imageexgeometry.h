#pragma once
// The numbers of the picture control as pure functions: the size a picture
// is drawn at in its box, the size of the zoom window, whether a click
// zooms, where the picture lies and where the zoom window opens. Sizes are
// divided in extended precision and rounded to the nearest integer, ties to
// even, so 187.5 pixels are drawn as 188 and 186.5 as 186.

#include "platform/vcl/types.h"

namespace media {

struct TImageSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TImageSize&, const TImageSize&) = default;
};

// The nearest integer, ties to even.
int RoundEven(long double value);

// The picture (w x h) shrunk to fit a W x H box, never enlarged; 0 x 0 when
// any side is 0.
TImageSize FittedSize(TImageSize box, TImageSize picture);
// The area a zoom window may take on a screen of that size: five sixths of
// each side (each side div 6 * 5).
TImageSize ZoomArea(TImageSize screen);
// The picture shrunk to fit the zoom area, never enlarged; 0 x 0 when the
// area or the picture has no size.
TImageSize ZoomSize(TImageSize area, TImageSize picture);
// A click zooms when the control is clickable, holds a picture, the picture
// as drawn is smaller than the zoom window both ways, and the control is
// smaller than the picture in at least one direction.
bool IsZoomable(bool clickable, bool empty, TImageSize control, TImageSize picture,
                TImageSize zoom);
// Where the fitted picture is drawn in the control's client area: centred.
vcl::TRect PictureRect(TImageSize control, TImageSize fitted);
// Whether a client point is on that rectangle, both ends included.
bool OnPicture(const vcl::TRect& picture, int x, int y);
// The zoom window's bounds: centred on the control (its rectangle on the
// screen) and kept inside the monitor the control is on (its bounds), so a
// control on a second screen, or on a screen left of or above the primary
// one, zooms on its own screen.
vcl::TRect ZoomBounds(const vcl::TRect& controlOnScreen, TImageSize zoom,
                      const vcl::TRect& monitor);

} // namespace media
