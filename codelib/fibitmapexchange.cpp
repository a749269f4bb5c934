/*
 * Moves TFIBitmap images to and from the platform's exchange forms: global-memory blocks, the
 * clipboard's CF_DIB, vcl::TBitmap objects and their handles, and a captured window. It also draws
 * images onto canvases found by device-context handle. Outgoing pictures come from ToPackedDIB, or
 * from standardOf and pictureOf, which turn any image type into a standard bitmap and then into a
 * QImage through win::dibToImage. Incoming ones are rebuilt as a packed DIB and installed with
 * FromPackedDIB, so the target sees one OnChange and keeps its old image on failure. Bitmaps
 * handed out as handles go into a mutex-guarded set, so DeleteBitmapHandle frees only those.
 */
#include "codelib/fibitmapexchange.h"

#include "codelib/fiapi.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/graphichandles.h"
#include "platform/vcl/wincontrol.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/dibbridge.h"
#include "platform/win/globalmemory.h"
#include "platform/win/messagebox.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace codelib {

namespace {

// --- pictures of FreeImage handles ------------------------------------------------

// Frees a converted copy, leaves the original alone.
struct StandardDib {
    FIBITMAP* dib = nullptr;
    // Set only when standardOf made a new handle, so the destructor never frees the caller's
    // handle.
    bool owned = false;
    ~StandardDib() {
        if (owned) FreeImage_Unload(dib);
    }
};

// The handle as a standard bitmap (FIT_BITMAP): other image types are
// converted first — one channel scaled to 8-bit grey, 16-bit colour to 24 or
// 32 bits, floating-point colour tone-mapped.
void standardOf(FIBITMAP* dib, StandardDib& out) {
    // A FIT_BITMAP or null input passes through as is and stays unowned.
    out.dib = dib;
    if (!dib || FreeImage_GetImageType(dib) == FIT_BITMAP) return;
    FIBITMAP* made = nullptr;
    switch (FreeImage_GetImageType(dib)) {
    case FIT_RGB16:
        made = FreeImage_ConvertTo24Bits(dib);
        break;
    case FIT_RGBA16:
        made = FreeImage_ConvertTo32Bits(dib);
        break;
    case FIT_RGBF:
        made = FreeImage_ToneMapping(dib, FITMO_DRAGO03, 0, 0);
        break;
    case FIT_RGBAF:
        // The alpha channel is dropped by going through an RGBF copy, which is freed as soon as
        // the tone-mapped result exists.
        if (FIBITMAP* rgbf = FreeImage_ConvertToRGBF(dib)) {
            made = FreeImage_ToneMapping(rgbf, FITMO_DRAGO03, 0, 0);
            FreeImage_Unload(rgbf);
        }
        break;
    default:
        // Remaining types, such as one-channel integer or float images, are scaled linearly (TRUE)
        // into a standard bitmap.
        made = FreeImage_ConvertToStandardType(dib, TRUE);
    }
    // On a failed conversion out.dib becomes nullptr rather than the original, so callers see the
    // failure instead of reading non-standard pixels.
    out.dib = made;
    out.owned = made != nullptr;
}

// The info block of a standard handle: its header, its colour table and,
// for a header that says BI_BITFIELDS, its masks.
QByteArray infoBlock(FIBITMAP* dib) {
    // A copy of the header, so biSize and biClrUsed can be rewritten without touching the image's
    // own header.
    BITMAPINFOHEADER header = *FreeImage_GetInfoHeader(dib);
    header.biSize = sizeof header;
    const unsigned colors = FreeImage_GetColorsUsed(dib);
    // States the real palette count so a reader knows how many 4-byte entries follow; an 8-bit
    // grey image gives 256 entries, 1024 bytes.
    header.biClrUsed = colors;
    QByteArray info(reinterpret_cast<const char*>(&header), sizeof header);
    if (colors && FreeImage_GetPalette(dib))
        info.append(reinterpret_cast<const char*>(FreeImage_GetPalette(dib)),
                    static_cast<qsizetype>(colors * 4));
    if (header.biCompression == 3) { // BI_BITFIELDS
        const std::uint32_t masks[3] = {FreeImage_GetRedMask(dib), FreeImage_GetGreenMask(dib),
                                        FreeImage_GetBlueMask(dib)};
        info.append(reinterpret_cast<const char*>(masks), sizeof masks);
    }
    return info;
}

// The picture of a handle, top row first.
QImage pictureOf(FIBITMAP* dib, win::DibAlpha alpha) {
    StandardDib standard;
    standardOf(dib, standard);
    if (!standard.dib || !FreeImage_HasPixels(standard.dib)) return QImage();
    const QByteArray info = infoBlock(standard.dib);
    // FreeImage rows are padded to 4 bytes, so a 101-pixel-wide 24-bit image has a pitch of 304;
    // with 50 rows that is 15200 bytes.
    const std::size_t bits =
        std::size_t{FreeImage_GetPitch(standard.dib)} * FreeImage_GetHeight(standard.dib);
    return win::dibToImage(info.constData(), static_cast<std::size_t>(info.size()),
                           FreeImage_GetBits(standard.dib), bits, alpha);
}

// The picture for alpha drawing: 32-bit pixels as premultiplied; a palette
// image with transparency made 32-bit and premultiplied here.
QImage alphaPictureOf(FIBITMAP* dib) {
    StandardDib standard;
    standardOf(dib, standard);
    if (!standard.dib) return QImage();
    // pictureOf runs standardOf again, which passes this FIT_BITMAP handle straight through.
    if (FreeImage_GetBPP(standard.dib) == 32)
        return pictureOf(standard.dib, win::DibAlpha::Premultiplied);
    // Any depth other than 32 goes through a temporary 32-bit copy, premultiplied here and freed
    // once the picture is made.
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(standard.dib);
    if (!rgba) return QImage();
    FreeImage_PreMultiplyWithAlpha(rgba);
    QImage img = pictureOf(rgba, win::DibAlpha::Premultiplied);
    FreeImage_Unload(rgba);
    return img;
}

vcl::TCanvas* canvasOf(rtl::Handle dc) {
    // Callers treat a null answer as nowhere to draw and do nothing.
    return static_cast<vcl::TCanvas*>(
        rtl::HandleTable::global().lookup(dc, rtl::HandleKind::DeviceContext));
}

// The pixels between x and x + width (and y and y + height), whichever way
// round: a negative width covers x + width .. x - 1.
QRect spanned(const QRect& r) {
    const int w = r.width(), h = r.height();
    // QRect(10, 5, -4, 3) gives QRect(6, 5, 4, 3), covering columns 6 to 9.
    return QRect(w < 0 ? r.x() + w : r.x(), h < 0 ? r.y() + h : r.y(), std::abs(w), std::abs(h));
}

// Copies part of a picture into a rectangle of a canvas, nearest-neighbour;
// negative sizes mirror, as GDI's stretching does.
void paint(rtl::Handle dc, const QImage& img, QRect dest, QRect src,
           QPainter::CompositionMode mode) {
    vcl::TCanvas* canvas = canvasOf(dc);
    if (!canvas || img.isNull() || !dest.width() || !dest.height() || !src.width() || !src.height())
        return;
    // Mirroring happens when exactly one of the two widths is negative; two negatives cancel out.
    const bool mirrorX = (dest.width() < 0) != (src.width() < 0);
    const bool mirrorY = (dest.height() < 0) != (src.height() < 0);
    dest = spanned(dest);
    src = spanned(src);
    QPainter* p = canvas->painter();
    if (!p) return;
    // Changing and Changed bracket the drawing so the canvas can react to the change.
    canvas->Changing();
    // save and restore keep the render hint and composition mode from leaking into later drawing
    // on this canvas.
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setCompositionMode(mode);
    QImage part = img.copy(src);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    // drawImage scales the part to the destination size; with smoothing off this is
    // nearest-neighbour.
    p->drawImage(dest, part);
    p->restore();
    canvas->Changed();
}

// Bitmaps this file made for callers (ToHBITMAP, DIBToDIBSection): only
// these may be freed through DeleteBitmapHandle.
std::mutex madeLock;
std::set<vcl::TBitmap*>& madeBitmaps() {
    static std::set<vcl::TBitmap*> made;
    return made;
}

vcl::TPixelFormat formatOfDepth(unsigned bpp) {
    switch (bpp) {
    case 1:
        return vcl::TPixelFormat::pf1bit;
    case 4:
        return vcl::TPixelFormat::pf4bit;
    case 8:
        return vcl::TPixelFormat::pf8bit;
    case 16:
        return vcl::TPixelFormat::pf15bit; // FreeImage's default 16-bit layout is 5-5-5
    case 24:
        return vcl::TPixelFormat::pf24bit;
    default:
        return vcl::TPixelFormat::pf32bit;
    }
}

int depthOfFormat(vcl::TPixelFormat f) {
    switch (f) {
    case vcl::TPixelFormat::pf1bit:
        return 1;
    case vcl::TPixelFormat::pf4bit:
        return 4;
    case vcl::TPixelFormat::pf8bit:
        return 8;
    case vcl::TPixelFormat::pf15bit:
    case vcl::TPixelFormat::pf16bit:
        return 16;
    case vcl::TPixelFormat::pf24bit:
        return 24;
    default:
        return 32; // the screen's depth
    }
}

std::unique_ptr<vcl::TBitmap> bitmapOf(FIBITMAP* dib) {
    if (!dib) return nullptr;
    StandardDib standard;
    standardOf(dib, standard);
    if (!standard.dib) return nullptr;
    const unsigned bpp = FreeImage_GetBPP(standard.dib);
    // 32-bit pixels keep their fourth byte as the bitmap's alpha.
    QImage img = pictureOf(standard.dib, win::DibAlpha::Ignore);
    if (img.isNull()) return nullptr;
    // The picture was made ignoring alpha, so for 32-bit images the alpha byte is copied back from
    // FreeImage's own rows.
    if (bpp == 32) {
        img = img.convertToFormat(QImage::Format_ARGB32);
        for (unsigned y = 0; y < FreeImage_GetHeight(standard.dib); ++y) {
            const BYTE* row = FreeImage_GetScanLine(standard.dib, static_cast<int>(y));
            auto* line =
                reinterpret_cast<QRgb*>(img.scanLine(img.height() - 1 - static_cast<int>(y)));
            for (int x = 0; x < img.width(); ++x)
                line[x] = (line[x] & 0xFFFFFFu) | static_cast<QRgb>(row[4 * x + FI_RGBA_ALPHA])
                                                      << 24;
        }
    }
    auto bitmap = std::make_unique<vcl::TBitmap>();
    // The pixel format follows the standard copy's depth, so a 16-bit image is marked 5-5-5.
    bitmap->SetPixelFormat(formatOfDepth(bpp));
    bitmap->setImage(img);
    return bitmap;
}

rtl::Handle issueMade(std::unique_ptr<vcl::TBitmap> bitmap) {
    // A bitmap without a handle is destroyed by the unique_ptr on return, and the caller gets
    // kNoHandle.
    if (!bitmap) return rtl::kNoHandle;
    const rtl::Handle h = bitmap->Handle();
    if (!h) return rtl::kNoHandle;
    std::lock_guard lock(madeLock);
    // Ownership passes to the set; the caller holds only the handle until DeleteBitmapHandle.
    madeBitmaps().insert(bitmap.release());
    return h;
}

bool fromImage(TFIBitmap* bitmap, const QImage& img, int bpp) {
    // An empty packed block, for example from a null image, answers false and leaves the bitmap
    // untouched.
    const QByteArray dib = win::imageToPackedDib(img, bpp);
    return !dib.isEmpty() &&
           bitmap->FromPackedDIB(dib.constData(), static_cast<std::size_t>(dib.size()));
}

} // namespace

// --- global-memory handles and the clipboard ----------------------------------------

rtl::Handle ToHandle(const TFIBitmap* Bitmap) {
    if (!Bitmap || !Bitmap->IsValid()) return rtl::kNoHandle;
    // The global block belongs to the caller; a nil or empty bitmap yields kNoHandle.
    return win::GlobalAllocBytes(Bitmap->ToPackedDIB());
}

bool FromHandle(TFIBitmap* Bitmap, rtl::Handle HMem) {
    if (!Bitmap) return false;
    const void* data = win::GlobalLock(HMem);
    // A handle that cannot be locked answers false without touching the bitmap.
    if (!data) return false;
    const bool ok = Bitmap->FromPackedDIB(data, win::GlobalSize(HMem));
    win::GlobalUnlock(HMem);
    return ok;
}

bool ToClipboard(const TFIBitmap* Bitmap, rtl::Handle NewOwner) {
    win::ClipboardService& clipboard = win::ClipboardService::current();
    if (!clipboard.open()) return false;
    // Cleared first, so formats left by an earlier owner do not stay beside the new CF_DIB.
    clipboard.clear();
    const rtl::Handle block = ToHandle(Bitmap);
    bool set = block != rtl::kNoHandle;
    if (set) clipboard.setData(win::CF_DIB, win::GlobalBytes(block));
    // The block only carries the bytes to setData and is freed here whether or not it was used.
    win::GlobalFree(block);
    clipboard.close();
    // The desktop's clipboard takes the data only when it is closed: the
    // answer is what it then holds, not what was handed to it.
    if (set) {
        set = clipboard.open() && clipboard.data(win::CF_DIB).has_value();
        clipboard.close();
    }
    // Any failure after a successful open, including a nil or empty bitmap, shows the error box; a
    // failed first open returns false silently.
    if (!set) {
        win::MessageBoxRequest box;
        box.text = QStringLiteral("Unable to set Clipboard data");
        box.caption = QStringLiteral("FreeImage");
        box.flags = win::MB_ICONERROR;
        box.owner = NewOwner;
        win::messageBoxService().show(box);
    }
    return set;
}

bool FromClipboard(TFIBitmap* Bitmap) {
    if (!Bitmap) return false;
    win::ClipboardService& clipboard = win::ClipboardService::current();
    if (!clipboard.open()) return false;
    const std::optional<QByteArray> dib = clipboard.data(win::CF_DIB);
    // Closed before decoding, so the clipboard is not held while FromPackedDIB runs.
    clipboard.close();
    return dib && Bitmap->FromPackedDIB(dib->constData(), static_cast<std::size_t>(dib->size()));
}

// --- bitmap handles and TBitmap objects ---------------------------------------------

rtl::Handle ToHBITMAP(const TFIBitmap* Bitmap) {
    // The returned handle must be released with DeleteBitmapHandle; a nil or empty bitmap gives
    // kNoHandle.
    return Bitmap ? issueMade(bitmapOf(Bitmap->DIB())) : rtl::kNoHandle;
}

bool DeleteBitmapHandle(rtl::Handle HBmp) {
    void* target = rtl::HandleTable::global().lookup(HBmp, rtl::HandleKind::Bitmap);
    auto* bitmap =
        target ? dynamic_cast<vcl::TBitmap*>(static_cast<rtl::TObject*>(target)) : nullptr;
    {
        std::lock_guard lock(madeLock);
        // Handles that were not issued here, or were already deleted, answer false and are left
        // alone; the bitmap is deleted outside the lock.
        if (!bitmap || !madeBitmaps().erase(bitmap)) return false;
    }
    delete bitmap;
    return true;
}

std::unique_ptr<vcl::TBitmap> ToTBitmap(const TFIBitmap* Bitmap) {
    // The caller owns the result; it is not entered into the set, so DeleteBitmapHandle refuses
    // its handle.
    return Bitmap ? bitmapOf(Bitmap->DIB()) : nullptr;
}

bool FromTBitmap(TFIBitmap* Bitmap, vcl::TBitmap* Bmp) {
    if (!Bitmap || !Bmp || Bmp->Empty()) return false;
    // 15- and 16-bit formats are rebuilt at 16 bits; formats not listed in depthOfFormat are
    // rebuilt at 32.
    return fromImage(Bitmap, Bmp->image(), depthOfFormat(Bmp->PixelFormat()));
}

bool FromHBITMAP(TFIBitmap* Bitmap, rtl::Handle HBmp) {
    void* target = rtl::HandleTable::global().lookup(HBmp, rtl::HandleKind::Bitmap);
    // An unknown handle, or one of another kind, gives a null bmp and so false.
    auto* bmp = target ? dynamic_cast<vcl::TBitmap*>(static_cast<rtl::TObject*>(target)) : nullptr;
    return FromTBitmap(Bitmap, bmp);
}

// --- window capture -----------------------------------------------------------------

bool CaptureWindow(TFIBitmap* Bitmap, rtl::Handle ApplicationWindow, rtl::Handle SelectedWindow) {
    vcl::TWinControl* selected = vcl::TWinControl::FindControl(SelectedWindow);
    QWidget* widget = selected ? selected->widget() : nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!Bitmap || !widget || !screen) return false;
    // The window's rectangle on the screen, clipped to the screen.
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    QRect r(origin, widget->size());
    const QSize screenSize = screen->geometry().size();
    // Clipping example: a 200x100 widget at (-20, 30) on a 1920x1080 screen gives r = (0, 30,
    // 180x100) and offsetX 20, so the grab starts 20 pixels into the widget.
    r.setRight(std::min(r.right(), screenSize.width() - 1));
    r.setBottom(std::min(r.bottom(), screenSize.height() - 1));
    const int offsetX = r.left() < 0 ? -r.left() : 0, offsetY = r.top() < 0 ? -r.top() : 0;
    r.setLeft(std::max(r.left(), 0));
    r.setTop(std::max(r.top(), 0));
    if (r.width() <= 0 || r.height() <= 0) return false;

    vcl::TWinControl* app = vcl::TWinControl::FindControl(ApplicationWindow);
    QWidget* appWidget = app && app != selected ? app->widget() : nullptr;
    // An application window that is an ancestor is never hidden, since hiding it would also hide
    // the selected widget.
    const bool hide = appWidget && appWidget->isVisible() && !appWidget->isAncestorOf(widget);
    if (hide) appWidget->hide();
    const QImage shot = widget->grab(QRect(offsetX, offsetY, r.width(), r.height())).toImage();
    // Shown and raised again even when the grab produced nothing.
    if (hide) {
        appWidget->show();
        appWidget->raise();
    }
    // Stored as a 32-bit image without alpha (Format_RGB32).
    return !shot.isNull() && fromImage(Bitmap, shot.convertToFormat(QImage::Format_RGB32), 32);
}

// --- drawing --------------------------------------------------------------------------

void Draw(const TFIBitmap* Bitmap, rtl::Handle DC, int DestX, int DestY) {
    if (Bitmap) DrawDIB(Bitmap->DIB(), DC, DestX, DestY);
}

void DrawEx(const TFIBitmap* Bitmap, rtl::Handle DC, int DestX, int DestY, int DestWidth,
            int DestHeight, int SrcX, int SrcY, int SrcWidth, int SrcHeight) {
    // Unlike AlphaDrawEx, the source rectangle here goes through win::dibSourceRect with the
    // image's height.
    if (!Bitmap || !Bitmap->IsValid() || !canvasOf(DC)) return;
    const QImage img = pictureOf(Bitmap->DIB(), win::DibAlpha::Ignore);
    const QRect src =
        win::dibSourceRect(SrcX, SrcY, SrcWidth, SrcHeight, static_cast<int>(Bitmap->Height()));
    // Source mode replaces the destination pixels rather than blending them.
    paint(DC, img, QRect(DestX, DestY, DestWidth, DestHeight), src,
          QPainter::CompositionMode_Source);
}

void DrawRect(const TFIBitmap* Bitmap, rtl::Handle DC, const vcl::TRect& DestRect,
              const vcl::TRect& SrcRect) {
    DrawEx(Bitmap, DC, DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(),
           SrcRect.Left, SrcRect.Top, SrcRect.Width(), SrcRect.Height());
}

void AlphaDraw(const TFIBitmap* Bitmap, rtl::Handle DC, int DestX, int DestY) {
    if (!Bitmap) return;
    // The whole image at its own size.
    const int w = static_cast<int>(Bitmap->Width()), h = static_cast<int>(Bitmap->Height());
    AlphaDrawEx(Bitmap, DC, DestX, DestY, w, h, 0, 0, w, h);
}

void AlphaDrawEx(const TFIBitmap* Bitmap, rtl::Handle DC, int DestX, int DestY, int DestWidth,
                 int DestHeight, int SrcX, int SrcY, int SrcWidth, int SrcHeight) {
    if (!Bitmap || !Bitmap->IsValid()) return;
    // Without transparency the opaque DrawEx path is used, including its dibSourceRect handling of
    // the source rectangle.
    if (!Bitmap->Transparent()) {
        DrawEx(Bitmap, DC, DestX, DestY, DestWidth, DestHeight, SrcX, SrcY, SrcWidth, SrcHeight);
        return;
    }
    if (!canvasOf(DC)) return;
    // The premultiplied picture is blended over the canvas with SourceOver; the source rectangle
    // is used as given.
    paint(DC, alphaPictureOf(Bitmap->DIB()), QRect(DestX, DestY, DestWidth, DestHeight),
          QRect(SrcX, SrcY, SrcWidth, SrcHeight), QPainter::CompositionMode_SourceOver);
}

void AlphaDrawRect(const TFIBitmap* Bitmap, rtl::Handle DC, const vcl::TRect& DestRect,
                   const vcl::TRect& SrcRect) {
    AlphaDrawEx(Bitmap, DC, DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(),
                SrcRect.Left, SrcRect.Top, SrcRect.Width(), SrcRect.Height());
}

void DrawDIB(FIBITMAP* DIB, rtl::Handle DC, int X, int Y) {
    if (!DIB || !canvasOf(DC)) return;
    const QImage img = pictureOf(DIB, win::DibAlpha::Ignore);
    // Drawn at its own size from the whole picture; the canvas must exist, or nothing is drawn.
    paint(DC, img, QRect(QPoint(X, Y), img.size()), img.rect(), QPainter::CompositionMode_Source);
}

void StretchDrawDIB(FIBITMAP* DIB, rtl::Handle DC, int SrcX, int SrcY, int Width, int Height,
                    int DestX, int DestY, std::int32_t Rop) {
    vcl::TCanvas* canvas = canvasOf(DC);
    // A non-positive width or height draws nothing.
    if (!DIB || !canvas || Width <= 0 || Height <= 0) return;
    // A temporary TBitmap wraps the picture so its canvas can act as the source of CopyRect.
    vcl::TBitmap source;
    source.setImage(pictureOf(DIB, win::DibAlpha::Ignore));
    if (source.Empty()) return;
    const QRect src =
        win::dibSourceRect(SrcX, SrcY, Width, Height, static_cast<int>(FreeImage_GetHeight(DIB)));
    const vcl::TCopyMode mode = canvas->CopyMode();
    // Rop applies only to this copy; the earlier copy mode is restored right after.
    canvas->SetCopyMode(Rop);
    canvas->CopyRect(vcl::Bounds(DestX, DestY, Width, Height), source.Canvas(),
                     vcl::TRect::from(src));
    canvas->SetCopyMode(mode);
}

rtl::Handle DIBToDIBSection(FIBITMAP* DIB) {
    // Like ToHBITMAP but from a raw handle; the result is likewise freed with DeleteBitmapHandle.
    return issueMade(bitmapOf(DIB));
}

} // namespace codelib
