#pragma once
// The members of TFIBitmap that meet the windowing side — global-memory
// handles around packed DIBs, the clipboard, bitmap handles and TBitmap
// objects, window capture, drawing on device contexts — and three routines
// that do the same for a bare FreeImage handle. They live here, in the
// visual code library, so that the FreeImage layer itself (fibitmap.h)
// stays free of widgets; each takes the bitmap as its first argument and
// keeps the member's name and the rest of its arguments (scripts see them as
// TFIBitmap methods).
//
// Handles are entries of the process-wide table: a memory handle is a
// global-memory block (platform/win/globalmemory.h), a bitmap handle
// (HBITMAP) a vcl TBitmap, a device context (HDC) a canvas, a window handle
// (HWND) a windowed control. A handle of the wrong kind or a dead one is
// refused like 0. Drawing goes through the DIB bridge
// (platform/win/dibbridge.h): 32-bit pixels opaque for Draw and DrawEx,
// premultiplied over the destination for AlphaDraw*, images of other types
// than FIT_BITMAP converted to a standard one first; stretching is
// nearest-neighbour. The drawing members draw nothing for an empty bitmap
// or a canvas that cannot draw at the moment. User-interface thread only.

#include "codelib/fibitmap.h"

#include "platform/rtl/handles.h"
#include "platform/vcl/types.h"

#include <memory>

namespace vcl {
class TBitmap;
}

namespace codelib {

// --- global-memory handles and the clipboard ---

// A global-memory block holding the packed DIB (TFIBitmap::ToPackedDIB);
// 0 when empty. The caller owns it (win::GlobalFree).
rtl::Handle ToHandle(const TFIBitmap* Bitmap);
// Reads a packed DIB from a global-memory block (FromPackedDIB: one
// OnChange); false for 0, a handle that is no block, or a block that is no
// picture.
bool FromHandle(TFIBitmap* Bitmap, rtl::Handle HMem);
// Empties the clipboard and puts the picture on it as CF_DIB, the exact
// packed DIB (marked FreeImage types included), which FromClipboard reads
// back without loss. When that fails (an empty bitmap has no picture to
// set, or the clipboard does not hold it once closed) the box "Unable to set
// Clipboard data" (caption "FreeImage", MB_ICONERROR, owner NewOwner) is
// shown and the answer is false. A clipboard that cannot be opened answers
// false without a box. The clipboard is closed in every case; the block
// made for it is freed in every case (the clipboard keeps its own copy).
bool ToClipboard(const TFIBitmap* Bitmap, rtl::Handle NewOwner);
// The clipboard's CF_DIB picture; false when there is none or it is no
// picture FromPackedDIB takes.
bool FromClipboard(TFIBitmap* Bitmap);

// --- bitmap handles and TBitmap objects ---

// A new TBitmap (bitmap handle) with the picture, at its depth; 0 when
// empty. The caller owns it: DeleteBitmapHandle frees it.
rtl::Handle ToHBITMAP(const TFIBitmap* Bitmap);
// Frees a bitmap that ToHBITMAP, DIBToDIBSection or CaptureWindow made;
// false for any other handle (bitmaps other parts own are never freed here).
bool DeleteBitmapHandle(rtl::Handle HBmp);
// A new TBitmap with the picture; nullptr when empty.
std::unique_ptr<vcl::TBitmap> ToTBitmap(const TFIBitmap* Bitmap);
// The picture of the TBitmap behind a bitmap handle, read back at the
// TBitmap's depth (GetDIBits); false for 0, an unknown handle, an empty
// TBitmap or a picture the bitmap cannot take.
bool FromHBITMAP(TFIBitmap* Bitmap, rtl::Handle HBmp);
bool FromTBitmap(TFIBitmap* Bitmap, vcl::TBitmap* Bmp);

// --- window capture ---

// The picture of one of the program's own windows (SelectedWindow), as
// much of it as lies on the screen, taken while ApplicationWindow is hidden
// (it is shown again afterwards). The window is rendered by its own widgets,
// so this works on every display (X11, Wayland, offscreen); windows of other
// programs cannot be captured. False, with nothing hidden, when the window
// is not the program's or lies wholly off the screen; else the outcome of
// reading the captured picture.
bool CaptureWindow(TFIBitmap* Bitmap, rtl::Handle ApplicationWindow, rtl::Handle SelectedWindow);

// --- drawing on a device context (a canvas's Handle) ---

// The whole picture at (DestX, DestY), unscaled and opaque (SetDIBitsToDevice).
void Draw(const TFIBitmap* Bitmap, rtl::Handle DC, int DestX, int DestY);
// The source rectangle stretched into the destination (StretchDIBits with
// SRCCOPY): SrcY counts from the bottom row of the picture, as it does for
// every bottom-up DIB; negative sizes mirror.
void DrawEx(const TFIBitmap* Bitmap, rtl::Handle DC, int DestX, int DestY, int DestWidth,
            int DestHeight, int SrcX, int SrcY, int SrcWidth, int SrcHeight);
void DrawRect(const TFIBitmap* Bitmap, rtl::Handle DC, const vcl::TRect& DestRect,
              const vcl::TRect& SrcRect);
// A transparent bitmap (its Transparent property) is drawn over the
// destination with its alpha, the colours taken as premultiplied (AlphaBlend
// with AC_SRC_ALPHA, whose source rectangle counts from the top, as a
// memory context does); a palette image with a transparency table is first
// made 32-bit and premultiplied. Any other bitmap: DrawEx.
void AlphaDraw(const TFIBitmap* Bitmap, rtl::Handle DC, int DestX, int DestY);
void AlphaDrawEx(const TFIBitmap* Bitmap, rtl::Handle DC, int DestX, int DestY, int DestWidth,
                 int DestHeight, int SrcX, int SrcY, int SrcWidth, int SrcHeight);
void AlphaDrawRect(const TFIBitmap* Bitmap, rtl::Handle DC, const vcl::TRect& DestRect,
                   const vcl::TRect& SrcRect);

// --- bare FreeImage handles ---

// As Draw for that handle.
void DrawDIB(FIBITMAP* DIB, rtl::Handle DC, int X, int Y);
// A Width x Height part copied unscaled from (SrcX, SrcY) (counted from the
// bottom row) to (DestX, DestY) with the raster operation Rop, through the
// canvas's copy modes (the ones Qt cannot do, with a pattern, copy).
void StretchDrawDIB(FIBITMAP* DIB, rtl::Handle DC, int SrcX, int SrcY, int Width, int Height,
                    int DestX, int DestY, std::int32_t Rop);
// A new bitmap handle (as ToHBITMAP) holding the handle's picture; 0 for nil
// or a picture that cannot be made. The caller owns it.
rtl::Handle DIBToDIBSection(FIBITMAP* DIB);

} // namespace codelib
