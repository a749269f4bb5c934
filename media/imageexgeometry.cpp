/*
 * Computes the picture control's geometry as stateless functions over integer sizes. shrinkInto
 * does the fitting, both for the control's box (FittedSize) and for the zoom area (ZoomSize).
 * IsZoomable compares those two results, and PictureRect and ZoomBounds turn sizes into rectangles
 * in client and screen coordinates.
 */
#include "media/imageexgeometry.h"

#include <algorithm>
#include <cmath>

namespace media {

int RoundEven(long double value) {
    // nearbyint rounds in the current mode, which is to nearest, ties to even.
    return static_cast<int>(std::nearbyintl(value));
}

namespace {

// The picture divided by its larger ratio to the box, at least 1.
TImageSize shrinkInto(TImageSize box, TImageSize picture) {
    if (box.Width <= 0 || box.Height <= 0 || picture.Width <= 0 || picture.Height <= 0) return {};
    const long double w = picture.Width;
    const long double h = picture.Height;
    // The 1.0L floor is what stops enlarging. Example: a 400 x 300 picture in a 200 x 200 box has
    // ratios 2 and 1.5, so s = 2 and the result is 200 x 150; a 100 x 50 picture in the same box
    // gets s = 1 and keeps its size.
    const long double s = std::max({w / box.Width, h / box.Height, 1.0L});
    return {RoundEven(w / s), RoundEven(h / s)};
}

} // namespace

TImageSize FittedSize(TImageSize box, TImageSize picture) {
    return shrinkInto(box, picture);
}

TImageSize ZoomArea(TImageSize screen) {
    // Dividing before multiplying: 1920 x 1080 gives 320 * 5 = 1600 by 180 * 5 = 900; a negative
    // side counts as 0.
    return {std::max(0, screen.Width) / 6 * 5, std::max(0, screen.Height) / 6 * 5};
}

TImageSize ZoomSize(TImageSize area, TImageSize picture) {
    return shrinkInto(area, picture);
}

bool IsZoomable(bool clickable, bool empty, TImageSize control, TImageSize picture,
                TImageSize zoom) {
    if (!clickable || empty) return false;
    const TImageSize fitted = FittedSize(control, picture);
    // No zoom when the window would show the picture no larger, on either side, than the control
    // already does.
    if (fitted.Width >= zoom.Width || fitted.Height >= zoom.Height) return false;
    return control.Width < picture.Width || control.Height < picture.Height;
}

vcl::TRect PictureRect(TImageSize control, TImageSize fitted) {
    const int left = (control.Width - fitted.Width) / 2;
    const int top = (control.Height - fitted.Height) / 2;
    return vcl::TRect{left, top, left + fitted.Width, top + fitted.Height};
}

bool OnPicture(const vcl::TRect& picture, int x, int y) {
    return picture.Left <= x && x <= picture.Right && picture.Top <= y && y <= picture.Bottom;
}

vcl::TRect ZoomBounds(const vcl::TRect& controlOnScreen, TImageSize zoom,
                      const vcl::TRect& monitor) {
    auto place = [](int controlStart, int controlSize, int zoomSize, int start, int size) {
        // Centres the window on the control, then clamps it into the monitor. Example: control at
        // 100, 200 wide, zoom 600, monitor from 0: offset 100 - 0 - 200 = -100 becomes 0. The
        // upper clamp comes last, so it wins if the two clash.
        int offset = controlStart - start - (zoomSize - controlSize) / 2;
        offset = std::max(offset, 0);
        offset = std::min(offset, size - zoomSize);
        return start + offset;
    };
    const int x = place(controlOnScreen.Left, controlOnScreen.Width(), zoom.Width, monitor.Left,
                        monitor.Width());
    const int y = place(controlOnScreen.Top, controlOnScreen.Height(), zoom.Height, monitor.Top,
                        monitor.Height());
    return vcl::TRect{x, y, x + zoom.Width, y + zoom.Height};
}

} // namespace media
