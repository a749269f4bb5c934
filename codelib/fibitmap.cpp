/*
 * Wraps one FreeImage handle, dib_, as an image that can be loaded, saved, converted, edited in
 * place, queried for metadata and packed into or read from a device-independent bitmap block.
 * Every operation that produces a new handle passes it to ReplaceDIB, whose install step lets the
 * onChanging_ handler see or swap the old and new handles, releases the old one and then fires
 * Change. In-place edits work on dib_ directly and fire Change themselves. A page borrowed from a
 * TFIMultiBitmap is remembered in lockOwner_, so letting it go hands it back to that owner instead
 * of unloading it. Sizes are checked with fi::fits before anything large is allocated, and every
 * getter answers with a neutral value when there is no handle.
 */
#include "codelib/fibitmap.h"

#include "codelib/figuard_p.h"
#include "codelib/fiinformer.h"
#include "codelib/fimemoryio.h"
#include "codelib/fimessages.h"
#include "codelib/fimultibitmap.h"
#include "codelib/fitag.h"

#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <utility>

namespace codelib {

// The pointer casts in rgb() depend on this: a TRGBQuad is handed to FreeImage as an RGBQUAD with
// no copying, so both must have the same size and the same channel offsets.
static_assert(sizeof(TRGBQuad) == sizeof(RGBQUAD) && offsetof(TRGBQuad, rgbRed) == FI_RGBA_RED &&
                  offsetof(TRGBQuad, rgbBlue) == FI_RGBA_BLUE,
              "TRGBQuad must be laid out as FreeImage's RGBQUAD");
// GetHistogram passes a std::uint32_t array where FreeImage expects DWORDs, which is only sound if
// both have the same width.
static_assert(sizeof(DWORD) == sizeof(std::uint32_t));

namespace {

// Dividing dots per metre by this gives dots per inch: for example, 2835 dots per metre is about
// 72 dpi.
constexpr double kInchesPerMeter = 39.37007874015748;

// Valid only because of the layout assertion above; the result points at the caller's own
// TRGBQuad.
RGBQUAD* rgb(TRGBQuad* q) {
    return reinterpret_cast<RGBQUAD*>(q);
}

// The value is passed through unchanged, so FIMDModel values must equal FreeImage's metadata model
// numbers.
FREE_IMAGE_MDMODEL model(FIMDModel m) {
    return static_cast<FREE_IMAGE_MDMODEL>(m);
}

// As with model(), FIColorChannel values must equal FreeImage's channel numbers.
FREE_IMAGE_COLOR_CHANNEL channel(FIColorChannel c) {
    return static_cast<FREE_IMAGE_COLOR_CHANNEL>(c);
}

// Dots per metre from a resolution: truncated toward zero; negative and
// not-a-number values give 0, values beyond the field its largest value.
unsigned toDots(double value) {
    // Written as a negated comparison so that NaN, for which every comparison is false, also
    // returns 0.
    if (!(value > 0)) return 0;
    if (value >= 4294967295.0) return 4294967295u;
    return static_cast<unsigned>(value);
}

// FreeImage stores dots per metre; this turns them into the unit asked for, e.g. 3780 with
// rtDotsPerCentimeter gives 37.8. An unlisted unit gives 0.
double fromDots(unsigned dots, TResType r) {
    switch (r) {
    case rtDotsPerInch:
        return dots / kInchesPerMeter;
    case rtDotsPerMeter:
        return dots;
    case rtDotsPerCentimeter:
        return dots / 100.0;
    }
    return 0;
}

// Turns Value in unit r into whole dots per metre and hands it to the setter, e.g. 72 dpi becomes
// 72 × 39.37 = 2834.6, stored as 2834. An unlisted unit calls nothing and returns false.
bool setDots(FIBITMAP* dib, TResType r, double value, void (*set)(FIBITMAP*, unsigned)) {
    switch (r) {
    case rtDotsPerInch:
        set(dib, toDots(value * kInchesPerMeter));
        return true;
    case rtDotsPerMeter:
        set(dib, toDots(value));
        return true;
    case rtDotsPerCentimeter:
        set(dib, toDots(value * 100));
        return true;
    }
    return false;
}

// Stores a copy of a tag a lookup found (nullptr: none) into Tag.
void storeFound(FITAG* found, TFITag*& tag) {
    // The clone is owned by whichever TFITag receives it. An existing Tag is reused through
    // Attach, even with nullptr when nothing was found. A new TFITag is created, and owned by the
    // caller, only when there was a tag to copy.
    FITAG* copy = found ? FreeImage_CloneTag(found) : nullptr;
    if (tag)
        tag->Attach(copy);
    else if (copy)
        tag = new TFITag(copy);
}

// Unknown formats get a plain message; known ones are named by FreeImage's format string, so the
// user learns which format lacks a reader.
void reportUnreadable(FIFormat format, const QString& what) {
    if (format == kFIFormatUnknown)
        FIReportMessage(format, QStringLiteral("Unknown image format: %1").arg(what));
    else
        FIReportMessage(format, QStringLiteral("Format %1 cannot be read: %2")
                                    .arg(QString::fromLatin1(FreeImage_GetFormatFromFIF(
                                        static_cast<FREE_IMAGE_FORMAT>(format))))
                                    .arg(what));
}

// FreeImage fails some loads without a word; say at least that it failed.
FIBITMAP* noteFailure(FIBITMAP* dib, FIFormat format, const QString& what) {
    // The loaders call FIClearLastMessage first, so an empty last message here means FreeImage
    // said nothing about this failure.
    if (!dib && FILastMessage().isEmpty())
        FIReportMessage(format, QStringLiteral("Cannot read the image: %1").arg(what));
    return dib;
}

// An unknown format and a format the informer cannot read both end here with a report and false,
// before any file is opened.
bool readable(FIFormat format, const QString& what) {
    if (format != kFIFormatUnknown && Informer()->SupportsReading(format)) return true;
    reportUnreadable(format, what);
    return false;
}

} // namespace

// --- life ----------------------------------------------------------------------

TFIBitmap::TFIBitmap(FIImageType ImageType, int Width, int Height, int Bpp) {
    // Any non-positive dimension or depth leaves the bitmap with no image rather than allocating.
    if (Width > 0 && Height > 0 && Bpp > 0) SetSizeEx(ImageType, Width, Height, Bpp, 0, 0, 0);
}

std::unique_ptr<TFIBitmap> TFIBitmap::CreateFromRawBits(std::uint8_t* Bits, int Width, int Height,
                                                        int Pitch, unsigned Bpp, unsigned RedMask,
                                                        unsigned GreenMask, unsigned BlueMask,
                                                        bool TopDown) {
    // A bitmap object is always returned. It stays empty when Bits is null, the size is too large,
    // or the conversion returns null, because ReplaceDIB ignores a null handle.
    auto bitmap = std::make_unique<TFIBitmap>();
    if (Bits && fi::fits(Width, Height, Bpp))
        bitmap->ReplaceDIB(FreeImage_ConvertFromRawBits(Bits, Width, Height, Pitch, Bpp, RedMask,
                                                        GreenMask, BlueMask, TopDown));
    return bitmap;
}

TFIBitmap::~TFIBitmap() {
    // The qualified call runs this class's Clear whatever a derived class does, and passes false
    // so no change event fires during destruction.
    TFIBitmap::Clear(false);
}

// Releases the handle without clearing dib_; callers must do that. lockOwner_ is reset before
// pageLetGo runs, so the bitmap no longer counts as holding the page whatever the owner does with
// it. Free decides whether the handle is unloaded (or, for a held page, what the owner is told).
void TFIBitmap::letGo(bool free) {
    if (!dib_) return;
    if (TFIMultiBitmap* owner = lockOwner_) {
        lockOwner_ = nullptr;
        owner->pageLetGo(this, dib_, free);
    } else if (free) {
        FreeImage_Unload(dib_);
    }
}

void TFIBitmap::Clear(bool DoChange) {
    if (!dib_) return;
    letGo(true);
    // Cleared only after letGo, which still needs dib_ to know what to release.
    dib_ = nullptr;
    if (DoChange) Change();
}

void TFIBitmap::Assign(const TFIBitmap* Source) {
    // A null or invalid source empties this bitmap and announces it. Self-assignment returns
    // before cloning. If the clone fails, ReplaceDIB returns false and the current image stays.
    if (!Source || !Source->IsValid()) {
        Clear(true);
        return;
    }
    if (Source == this) return;
    ReplaceDIB(FreeImage_Clone(Source->dib_));
}

bool TFIBitmap::SetSize(int Width, int Height, int Bpp, unsigned RedMask, unsigned GreenMask,
                        unsigned BlueMask) {
    // The old image goes first, so any failure below leaves the bitmap empty and returns false.
    Clear(false);
    if (!fi::fits(Width, Height, Bpp)) return false;
    FIBITMAP* dib = FreeImage_Allocate(Width, Height, Bpp, RedMask, GreenMask, BlueMask);
    if (!dib) return false;
    adopt(dib);
    // Only palette depths get a grey ramp. FreeImage_GetColorsUsed gives 2, 16 or 256 entries
    // here, and a single-entry palette would divide by zero, hence colors > 1.
    if (Bpp == 1 || Bpp == 4 || Bpp == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(dib);
        const unsigned colors = FreeImage_GetColorsUsed(dib);
        // Spread over 0..255: a ramp of the indexes themselves made a new
        // 1-bit image black on black.
        for (unsigned i = 0; palette && colors > 1 && i < colors; ++i)
            palette[i].rgbBlue = palette[i].rgbGreen = palette[i].rgbRed =
                static_cast<BYTE>(i * 255 / (colors - 1));
    }
    Change();
    return true;
}

bool TFIBitmap::SetSizeEx(FIImageType ImageType, int Width, int Height, int Bpp, unsigned RedMask,
                          unsigned GreenMask, unsigned BlueMask) {
    // Standard bitmaps take the palette-aware path above; only the other types are allocated with
    // FreeImage_AllocateT.
    if (ImageType == FIT_BITMAP) return SetSize(Width, Height, Bpp, RedMask, GreenMask, BlueMask);
    Clear(false);
    // The size check uses the bits per pixel that fi::typeBpp reports for this type and depth, not
    // the raw Bpp argument.
    if (!fi::fits(Width, Height, fi::typeBpp(ImageType, Bpp))) return false;
    FIBITMAP* dib = FreeImage_AllocateT(static_cast<FREE_IMAGE_TYPE>(ImageType), Width, Height, Bpp,
                                        RedMask, GreenMask, BlueMask);
    if (!dib) return false;
    adopt(dib);
    Change();
    return true;
}

bool TFIBitmap::IsEmpty() const {
    // True with no image as well as for a 0 by 0 image.
    return !IsValid() || (Width() == 0 && Height() == 0);
}

bool TFIBitmap::IsGrayScale() const {
    // Only 8-bit images qualify, so 1- and 4-bit grey palettes report false. Both grey
    // orientations count.
    if (!dib_ || FreeImage_GetBPP(dib_) != 8) return false;
    const FREE_IMAGE_COLOR_TYPE type = FreeImage_GetColorType(dib_);
    return type == FIC_MINISBLACK || type == FIC_MINISWHITE;
}

bool TFIBitmap::HasBackgroundColor() const {
    return dib_ && FreeImage_HasBackgroundColor(dib_) != 0;
}

void TFIBitmap::Change() {
    if (onChange_) onChange_(this);
}

// The handler is called only when the handles differ. It may rewrite either handle through the
// references and set handled to take over the old one.
bool TFIBitmap::Changing(FIBITMAP*& OldDIB, FIBITMAP*& NewDIB) {
    bool handled = false;
    if (OldDIB != NewDIB && onChanging_) onChanging_(this, OldDIB, NewDIB, handled);
    return handled;
}

bool TFIBitmap::ReplaceDIB(FIBITMAP* NewDIB) {
    return install(NewDIB, nullptr);
}

// Every new handle is installed here. A null NewDIB is refused and the current image stays.
// Otherwise the handler is consulted, the old handle is released according to its answer, dib_
// takes the final new handle, a page from lockOwner is registered with its owner, and Change
// fires.
bool TFIBitmap::install(FIBITMAP* NewDIB, TFIMultiBitmap* lockOwner) {
    if (!NewDIB) return false;
    FIBITMAP* const current = dib_;
    FIBITMAP* oldDIB = current;
    FIBITMAP* newDIB = NewDIB;
    bool handled = false;
    // If the handler throws, nothing has been installed yet. The offered handle is returned to its
    // multi-bitmap owner or unloaded, and the exception propagates with dib_ unchanged.
    try {
        handled = Changing(oldDIB, newDIB);
    } catch (...) {
        // The new handle was never installed: it must not leak.
        if (NewDIB != dib_) {
            if (lockOwner)
                lockOwner->discardPage(NewDIB);
            else
                FreeImage_Unload(NewDIB);
        }
        throw;
    }
    // When the handler leaves the current handle in place as the new one, nothing is released.
    if (newDIB != current) {
        // The current handle goes: freed, unless the handler took it over
        // (Handled) or put another handle in its place, which is then freed.
        letGo(!handled && oldDIB == current);
        // A substitute old handle from the handler is unloaded only when not handled and when it
        // is neither null nor the handle being installed.
        if (!handled && oldDIB != current && oldDIB && oldDIB != newDIB) FreeImage_Unload(oldDIB);
    }
    dib_ = newDIB;
    // The owner is recorded only if the handler kept the offered page. A substitute handle is
    // owned by this bitmap alone.
    if (lockOwner && newDIB == NewDIB) {
        lockOwner_ = lockOwner;
        lockOwner->pageHeld(this, NewDIB);
    }
    // Fires even if the handler swapped nothing, so listeners hear of every successful install.
    Change();
    return true;
}

// --- loading and saving --------------------------------------------------------

bool TFIBitmap::LoadFromFile(const QString& FileName, int Flags) {
    // Cleared first so noteFailure can tell whether FreeImage already explained a failure.
    FIClearLastMessage();
    TFIInformer* informer = Informer();
    FIFormat format = informer->GetFileTypeFromFile(FileName);
    // The file's content decides first; the name's extension is the fallback when the content is
    // not recognised.
    if (format == kFIFormatUnknown) format = informer->GetFIFFromFileName(FileName);
    if (!readable(format, FileName)) return false;
    std::FILE* file = fi::openFile(FileName, "rb", format);
    if (!file) return false;
    FIBITMAP* dib = fi::loadChecked(format, fi::stdioIO(), file, Flags);
    // The file is closed before the result is installed; a failed load leaves the current image in
    // place because ReplaceDIB refuses null.
    std::fclose(file);
    return ReplaceDIB(noteFailure(dib, format, FileName));
}

bool TFIBitmap::LoadFromHandle(FreeImageIO* IO, FIHandle Handle, int Flag) {
    FIClearLastMessage();
    if (!IO) return false;
    const FIFormat format = Informer()->GetFileTypeFromHandle(IO, Handle, 16);
    const QString what = QStringLiteral("handle");
    if (!readable(format, what)) return false;
    return ReplaceDIB(noteFailure(fi::loadChecked(format, IO, Handle, Flag), format, what));
}

bool TFIBitmap::LoadFromMemory(TFIMemoryIO* MemIO, int Flag) {
    FIClearLastMessage();
    if (!MemIO) return false;
    // The memory stream names its own format, so no probing happens here.
    const FIFormat format = MemIO->Format();
    const QString what = QStringLiteral("memory");
    if (!readable(format, what)) return false;
    return ReplaceDIB(noteFailure(MemIO->LoadBitmap(format, Flag), format, what));
}

bool TFIBitmap::LoadFromStream(rtl::TStream* Stream, int Flag) {
    FIClearLastMessage();
    if (!Stream) return false;
    // The whole stream is read from its start, whatever its position was.
    Stream->SetPosition(0);
    const std::int64_t size = Stream->Size();
    // TFIMemoryIO takes a 32-bit length, so larger streams, and empty ones, are refused with a
    // report.
    if (size <= 0 || size > UINT32_MAX) {
        reportUnreadable(kFIFormatUnknown, QStringLiteral("stream of %1 bytes").arg(size));
        return false;
    }
    QByteArray buffer(static_cast<qsizetype>(size), Qt::Uninitialized);
    const std::int64_t got = Stream->Read(buffer.data(), size);
    // A short read is accepted; only the bytes actually read are given to the memory stream.
    if (got <= 0) return false;
    TFIMemoryIO memory(reinterpret_cast<std::uint8_t*>(buffer.data()),
                       static_cast<std::uint32_t>(got));
    return LoadFromMemory(&memory, Flag);
}

// Non-standard types (float, 16-bit and so on) need export support for that type; standard bitmaps
// need a writer and support for their bit depth.
bool TFIBitmap::CanSave(FIFormat Format) const {
    if (!dib_ || Format == kFIFormatUnknown) return false;
    TFIInformer* informer = Informer();
    const FIImageType type = ImageType();
    if (type != FIT_BITMAP) return informer->SupportsExportType(Format, type);
    return informer->SupportsWriting(Format) &&
           informer->SupportsExportBPP(Format, static_cast<int>(BitsPerPixel()));
}

bool TFIBitmap::SaveToFile(const QString& FileName, FIFormat Format, int Flags) {
    FIClearLastMessage();
    if (Format == kFIFormatUnknown) Format = Informer()->GetFIFFromFileName(FileName);
    // A report is made only when there is an image; with none the call just returns false.
    if (!CanSave(Format)) {
        if (dib_)
            FIReportMessage(
                Format,
                QStringLiteral("Format %1 cannot store this image: %2").arg(Format).arg(FileName));
        return false;
    }
    // Encoded in memory, then written beside the file and renamed over it:
    // an encoder that fails half-way leaves the old file whole.
    FIMEMORY* memory = FreeImage_OpenMemory(nullptr, 0);
    if (!memory) return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    // AcquireMemory gives a pointer into the memory stream, valid until FreeImage_CloseMemory,
    // which is why the file is written before closing.
    bool ok = FreeImage_SaveToMemory(static_cast<FREE_IMAGE_FORMAT>(Format), dib_, memory, Flags) &&
              FreeImage_AcquireMemory(memory, &data, &size);
    if (ok) {
        const rtl::FileResult written = rtl::writeFileDurably(
            FileName, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
        // A failed durable write reports its own error text under this format and turns the result
        // false.
        if (!written) {
            FIReportMessage(Format, written.error);
            ok = false;
        }
    }
    FreeImage_CloseMemory(memory);
    return ok;
}

bool TFIBitmap::SaveToHandle(FIFormat Format, FreeImageIO* IO, FIHandle Handle, int Flag) {
    FIClearLastMessage();
    // Short-circuited, so FreeImage is never called with a null IO or an unsaveable format.
    return IO && CanSave(Format) &&
           FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(Format), dib_, IO, Handle, Flag) !=
               0;
}

bool TFIBitmap::SaveToMemory(FIFormat Format, TFIMemoryIO* MemIO, int Flag) {
    FIClearLastMessage();
    return MemIO && CanSave(Format) && MemIO->SaveBitmap(Format, dib_, Flag);
}

bool TFIBitmap::SaveToStream(FIFormat Format, rtl::TStream* Stream, int Flag) {
    if (!Stream) return false;
    // The image is fully encoded in memory first, so nothing reaches Stream if encoding fails.
    // SaveToMemory clears the last message.
    TFIMemoryIO memory;
    if (!SaveToMemory(Format, &memory, Flag)) return false;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!memory.Acquire(data, size)) return false;
    Stream->WriteBuffer(data, size);
    return true;
}

// --- pixels --------------------------------------------------------------------

bool TFIBitmap::GetPixelIndex(unsigned X, unsigned Y, std::uint8_t& Value) const {
    return dib_ && FreeImage_GetPixelIndex(dib_, X, Y, &Value) != 0;
}

bool TFIBitmap::GetPixelColor(unsigned X, unsigned Y, TRGBQuad& Value) const {
    return dib_ && FreeImage_GetPixelColor(dib_, X, Y, rgb(&Value)) != 0;
}

bool TFIBitmap::SetPixelIndex(unsigned X, unsigned Y, std::uint8_t Value) {
    if (!dib_ || !FreeImage_SetPixelIndex(dib_, X, Y, &Value)) return false;
    Change();
    return true;
}

bool TFIBitmap::SetPixelColor(unsigned X, unsigned Y, const TRGBQuad& Value) {
    // Copied because FreeImage takes a non-const colour pointer.
    TRGBQuad color = Value;
    if (!dib_ || !FreeImage_SetPixelColor(dib_, X, Y, rgb(&color))) return false;
    Change();
    return true;
}

// --- new images ----------------------------------------------------------------

template <class Fn> bool TFIBitmap::convert(unsigned bpp, Fn fn) {
    // Bpp is the depth of the result, used only for the size check; 0 skips the check. A null
    // result from fn leaves the current image, because ReplaceDIB refuses it. The source stays
    // alive during fn and is released by install afterwards.
    if (!dib_) return false;
    if (bpp && !fi::fits(Width(), Height(), bpp)) return false;
    return ReplaceDIB(fn(dib_));
}

bool TFIBitmap::ConvertTo4Bits() {
    return convert(4, FreeImage_ConvertTo4Bits);
}

bool TFIBitmap::ConvertTo8Bits() {
    return convert(8, FreeImage_ConvertTo8Bits);
}

bool TFIBitmap::ConvertToGrayscale() {
    return convert(8, FreeImage_ConvertToGreyscale);
}

bool TFIBitmap::ConvertTo16Bits555() {
    return convert(16, FreeImage_ConvertTo16Bits555);
}

bool TFIBitmap::ConvertTo16Bits565() {
    return convert(16, FreeImage_ConvertTo16Bits565);
}

bool TFIBitmap::ConvertTo24Bits() {
    return convert(24, FreeImage_ConvertTo24Bits);
}

bool TFIBitmap::ConvertTo32Bits() {
    return convert(32, FreeImage_ConvertTo32Bits);
}

bool TFIBitmap::ConvertToStandartType(bool ScaleLinear) {
    // 32 bits per pixel is the depth the size check assumes for the standard-type result.
    return convert(32,
                   [&](FIBITMAP* d) { return FreeImage_ConvertToStandardType(d, ScaleLinear); });
}

bool TFIBitmap::ConvertToType(FIImageType ImageType, bool ScaleLinear) {
    // The size check uses fi::typeBpp of the target type, with 32 as the depth argument.
    return convert(fi::typeBpp(ImageType, 32), [&](FIBITMAP* d) {
        return FreeImage_ConvertToType(d, static_cast<FREE_IMAGE_TYPE>(ImageType), ScaleLinear);
    });
}

bool TFIBitmap::ConvertToRGBF() {
    if (!dib_) return false;
    // Low-depth standard bitmaps are first widened to 24 bits. That step installs its result and
    // fires Change, so if the float conversion then fails, the 24-bit image remains.
    if (ImageType() == FIT_BITMAP && BitsPerPixel() < 24 && !ConvertTo24Bits()) return false;
    return convert(96, FreeImage_ConvertToRGBF);
}

bool TFIBitmap::ColorQuantize(FIQuantize Algorithm) {
    return convert(8, [&](FIBITMAP* d) {
        return FreeImage_ColorQuantize(d, static_cast<FREE_IMAGE_QUANTIZE>(Algorithm));
    });
}

bool TFIBitmap::ColorQuantizeEx(FIQuantize Algorithm, int PaletteSize, int ReserveSize,
                                TRGBQuad* ReservePalette) {
    // Without a reserve palette, its size is forced to 0 so FreeImage is not told to read entries
    // from a null pointer.
    if (!ReservePalette) ReserveSize = 0;
    return convert(8, [&](FIBITMAP* d) {
        return FreeImage_ColorQuantizeEx(d, static_cast<FREE_IMAGE_QUANTIZE>(Algorithm),
                                         PaletteSize, ReserveSize, rgb(ReservePalette));
    });
}

bool TFIBitmap::Threshold(std::uint8_t T) {
    return convert(8, [&](FIBITMAP* d) { return FreeImage_Threshold(d, T); });
}

bool TFIBitmap::Dither(FIDither Algorithm) {
    return convert(8, [&](FIBITMAP* d) {
        return FreeImage_Dither(d, static_cast<FREE_IMAGE_DITHER>(Algorithm));
    });
}

// Tone mapping works on float copies of the image.
bool TFIBitmap::ToneMapping(FIToneMappingOperator TMO, double FirstParam, double SecondParam) {
    // 128 bits per pixel, four 32-bit floats, is the depth the size check assumes.
    return convert(128, [&](FIBITMAP* d) {
        return FreeImage_ToneMapping(d, static_cast<FREE_IMAGE_TMO>(TMO), FirstParam, SecondParam);
    });
}

bool TFIBitmap::TmoDrago03(double Gamma, double Exposure) {
    return convert(128, [&](FIBITMAP* d) { return FreeImage_TmoDrago03(d, Gamma, Exposure); });
}

bool TFIBitmap::TmoReinhard05(double Intensity, double Contrast) {
    return convert(128,
                   [&](FIBITMAP* d) { return FreeImage_TmoReinhard05(d, Intensity, Contrast); });
}

bool TFIBitmap::TmoFattal02(double ColorSaturation, double Attenuation) {
    return convert(
        128, [&](FIBITMAP* d) { return FreeImage_TmoFattal02(d, ColorSaturation, Attenuation); });
}

bool TFIBitmap::MultigridPoissonSolver(int NCycle) {
    return convert(128, [&](FIBITMAP* d) { return FreeImage_MultigridPoissonSolver(d, NCycle); });
}

bool TFIBitmap::Rotate(double Angle) {
    if (!dib_) return false;
    const unsigned bpp = BitsPerPixel();
    // Only these depths are rotated; any other returns false before anything is allocated.
    if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // The rotated picture's bounding box.
    const double rad = Angle * std::numbers::pi / 180;
    const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // An infinite or NaN angle gives a non-finite sine or cosine and is refused.
    if (!std::isfinite(c) || !std::isfinite(s)) return false;
    const double w = Width(), h = Height();
    if (!fi::fits(static_cast<std::int64_t>(w * c + h * s) + 2,
                  static_cast<std::int64_t>(w * s + h * c) + 2, bpp))
        return false;
    // FreeImage 3.18 has no FreeImage_RotateClassic any more: FreeImage_Rotate
    // without a background colour is the same rotation.
    return ReplaceDIB(FreeImage_Rotate(dib_, Angle, nullptr));
}

bool TFIBitmap::RotateEx(double Angle, double XShift, double YShift, double XOrigin, double YOrigin,
                         bool UseMask) {
    // Depths below 8 bits are refused here.
    if (!dib_ || BitsPerPixel() < 8) return false;
    return ReplaceDIB(FreeImage_RotateEx(dib_, Angle, XShift, YShift, XOrigin, YOrigin, UseMask));
}

bool TFIBitmap::Composite(const TRGBQuad& AppBgColor, bool UseFileBg, TFIBitmap* Bg) {
    // A null Bg is allowed; an invalid one is refused. The file background is used only if
    // UseFileBg is set.
    if (Bg && !Bg->IsValid()) return false;
    // The composite result is checked at 32 bits per pixel, the same size as the source.
    if (!dib_ || !fi::fits(Width(), Height(), 32)) return false;
    TRGBQuad background = AppBgColor;
    return ReplaceDIB(
        FreeImage_Composite(dib_, UseFileBg, rgb(&background), Bg ? Bg->dib_ : nullptr));
}

// --- new images elsewhere ----------------------------------------------------------

bool TFIBitmap::Rescale(int NewWidth, int NewHeight, FIFilter Filter, TFIBitmap* Dest) {
    if (!dib_) return false;
    // Palette images come out at up to 32 bits per pixel.
    const unsigned bpp = ImageType() == FIT_BITMAP ? std::max(BitsPerPixel(), 32u) : BitsPerPixel();
    if (!fi::fits(NewWidth, NewHeight, bpp)) return false;
    FIBITMAP* result =
        FreeImage_Rescale(dib_, NewWidth, NewHeight, static_cast<FREE_IMAGE_FILTER>(Filter));
    // With a Dest the result goes there and this image is unchanged; without one this bitmap is
    // replaced.
    return (Dest ? Dest : this)->ReplaceDIB(result);
}

bool TFIBitmap::MakeThumbnail(int MaxPizelSize, bool Convert, TFIBitmap* Dest) {
    if (!dib_) return false;
    // A negative size counts as 0 for the check. Worked case: 4000 by 3000 with 256 checks 256 by
    // 256 at 32 bits or more.
    const std::int64_t side = std::max(MaxPizelSize, 0);
    if (!fi::fits(std::min<std::int64_t>(Width(), side), std::min<std::int64_t>(Height(), side),
                  std::max(BitsPerPixel(), 32u)))
        return false;
    FIBITMAP* result = FreeImage_MakeThumbnail(dib_, MaxPizelSize, Convert);
    return (Dest ? Dest : this)->ReplaceDIB(result);
}

bool TFIBitmap::Copy(int Left, int Top, int Right, int Bottom, TFIBitmap* Dest) const {
    // Const, so Dest cannot default to this bitmap; a null Dest returns false.
    if (!dib_ || !Dest) return false;
    return Dest->ReplaceDIB(FreeImage_Copy(dib_, Left, Top, Right, Bottom));
}

bool TFIBitmap::SplitChannels(TFIBitmap* RedChannel, TFIBitmap* GreenChannel,
                              TFIBitmap* BlueChannel) const {
    if (!dib_) return false;
    // All three are taken before any target changes, so that this bitmap may
    // be one of the targets.
    TFIBitmap* targets[] = {RedChannel, GreenChannel, BlueChannel};
    const FREE_IMAGE_COLOR_CHANNEL channels[] = {FICC_RED, FICC_GREEN, FICC_BLUE};
    FIBITMAP* parts[3] = {};
    for (int i = 0; i < 3; ++i)
        if (targets[i]) parts[i] = FreeImage_GetChannel(dib_, channels[i]);
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        if (!targets[i]) {
            all = false;
            continue;
        }
        try {
            // The slot is emptied before ReplaceDIB takes the handle, because install already
            // unloads or keeps it even when it throws. The catch below then frees only the
            // channels not yet handed over.
            targets[i]->ReplaceDIB(std::exchange(parts[i], nullptr));
        } catch (...) {
            for (FIBITMAP* rest : parts)
                if (rest) FreeImage_Unload(rest);
            throw;
        }
        // True only if all three targets were given and each holds an image afterwards. A null
        // target makes the result false, but the given targets are still filled.
        all = all && targets[i]->IsValid();
    }
    return all;
}

bool TFIBitmap::CombineChannels(TFIBitmap* Red, TFIBitmap* Green, TFIBitmap* Blue) {
    // An empty bitmap becomes a 24-bit image the size of Red; an existing image is used as it is.
    if (!dib_ && Red && Red->IsValid() && fi::fits(Red->Width(), Red->Height(), 24))
        adopt(FreeImage_Allocate(static_cast<int>(Red->Width()), static_cast<int>(Red->Height()),
                                 24, 0xFF0000, 0xFF00, 0xFF));
    if (!dib_) return false;
    auto set = [this](TFIBitmap* source, FREE_IMAGE_COLOR_CHANNEL c) {
        return source && source->dib_ && FreeImage_SetChannel(dib_, source->dib_, c);
    };
    // Stops at the first channel that fails, leaving earlier channels already written. Change
    // fires either way, since some pixels may have changed.
    const bool ok = set(Red, FICC_RED) && set(Green, FICC_GREEN) && set(Blue, FICC_BLUE);
    Change();
    return ok;
}

// Nullptr only without an image; a failed extraction returns an empty bitmap object.
std::unique_ptr<TFIBitmap> TFIBitmap::Channel(FIColorChannel C) const {
    if (!dib_) return nullptr;
    auto result = std::make_unique<TFIBitmap>();
    result->ReplaceDIB(FreeImage_GetChannel(dib_, channel(C)));
    return result;
}

std::unique_ptr<TFIBitmap> TFIBitmap::ComplexChannel(FIColorChannel C) const {
    if (!dib_) return nullptr;
    auto result = std::make_unique<TFIBitmap>();
    result->ReplaceDIB(FreeImage_GetComplexChannel(dib_, channel(C)));
    return result;
}

void TFIBitmap::SetChannel(FIColorChannel C, TFIBitmap* Value) {
    // Change fires only when FreeImage reports the channel written.
    if (dib_ && Value && Value->dib_ && FreeImage_SetChannel(dib_, Value->dib_, channel(C)))
        Change();
}

void TFIBitmap::SetComplexChannel(FIColorChannel C, TFIBitmap* Value) {
    if (dib_ && Value && Value->dib_ && FreeImage_SetComplexChannel(dib_, Value->dib_, channel(C)))
        Change();
}

// --- in place --------------------------------------------------------------------

namespace {

// Change fires even when fn fails, and the result is what FreeImage reported.
template <class Fn> bool inPlace(TFIBitmap* bitmap, Fn fn) {
    if (!bitmap->IsValid()) return false;
    const bool ok = fn(bitmap->DIB()) != 0;
    bitmap->Change();
    return ok;
}

} // namespace

bool TFIBitmap::FlipHorizontal() {
    return inPlace(this, FreeImage_FlipHorizontal);
}

bool TFIBitmap::FlipVertical() {
    return inPlace(this, FreeImage_FlipVertical);
}

bool TFIBitmap::AdjustCurve(std::uint8_t* Lut, FIColorChannel Channel) {
    return inPlace(this, [&](FIBITMAP* d) {
        // A null Lut fails without calling FreeImage, yet Change still fires through inPlace.
        return Lut ? FreeImage_AdjustCurve(d, Lut, channel(Channel)) : FALSE;
    });
}

bool TFIBitmap::AdjustGamma(double Gamma) {
    return inPlace(this, [&](FIBITMAP* d) { return FreeImage_AdjustGamma(d, Gamma); });
}

bool TFIBitmap::AdjustBrightness(double Percentage) {
    return inPlace(this, [&](FIBITMAP* d) { return FreeImage_AdjustBrightness(d, Percentage); });
}

bool TFIBitmap::AdjustContrast(double Percentage) {
    return inPlace(this, [&](FIBITMAP* d) { return FreeImage_AdjustContrast(d, Percentage); });
}

bool TFIBitmap::Invert() {
    return inPlace(this, FreeImage_Invert);
}

bool TFIBitmap::Paste(TFIBitmap* Src, int Left, int Top, int Alpha) {
    return inPlace(this, [&](FIBITMAP* d) -> BOOL {
        if (!Src || !Src->dib_) return FALSE;
        if (Src->dib_ != d) return FreeImage_Paste(d, Src->dib_, Left, Top, Alpha);
        // Pasting an image onto itself would copy between overlapping rows.
        FIBITMAP* copy = FreeImage_Clone(d);
        const BOOL ok = copy && FreeImage_Paste(d, copy, Left, Top, Alpha);
        FreeImage_Unload(copy);
        return ok;
    });
}

bool TFIBitmap::PreMultiplyWithAlpha() {
    // Change fires only if the premultiplication succeeded.
    if (!dib_ || !FreeImage_PreMultiplyWithAlpha(dib_)) return false;
    Change();
    return true;
}

bool TFIBitmap::AdjustColors(double Brightness, double Contrast, double Gamma, bool Invert) {
    return dib_ && FreeImage_AdjustColors(dib_, Brightness, Contrast, Gamma, Invert) != 0;
}

// --- palettes and colour mapping ---------------------------------------------------

unsigned TFIBitmap::ApplyColorMapping(TRGBQuad* SrcColors, TRGBQuad* DestColors, unsigned Count,
                                      bool IgnoreAlpha, bool Swap) {
    // Returns the count FreeImage reports, or 0 with no image or either colour array null.
    if (!dib_ || !SrcColors || !DestColors) return 0;
    return FreeImage_ApplyColorMapping(dib_, rgb(SrcColors), rgb(DestColors), Count, IgnoreAlpha,
                                       Swap);
}

unsigned TFIBitmap::SwapColors(const TRGBQuad& ColorA, const TRGBQuad& ColorB, bool IgnoreAlpha) {
    if (!dib_) return 0;
    // Copied because FreeImage takes non-const colour pointers.
    TRGBQuad a = ColorA, b = ColorB;
    return FreeImage_SwapColors(dib_, rgb(&a), rgb(&b), IgnoreAlpha);
}

unsigned TFIBitmap::ApplyPaletteIndexMapping(std::uint8_t* SrcIndices, std::uint8_t* DestIndices,
                                             unsigned Count, bool Swap) {
    if (!dib_ || !SrcIndices || !DestIndices) return 0;
    return FreeImage_ApplyPaletteIndexMapping(dib_, SrcIndices, DestIndices, Count, Swap);
}

unsigned TFIBitmap::SwapPaletteIndices(std::uint8_t IndexA, std::uint8_t IndexB) {
    if (!dib_) return 0;
    // The indices are passed by address, pointing at the local copies.
    return FreeImage_SwapPaletteIndices(dib_, &IndexA, &IndexB);
}

bool TFIBitmap::GetHistogram(std::uint32_t* Histo, FIColorChannel Channel) const {
    // Histo must have room for FreeImage's 256 entries; a null Histo returns false.
    return dib_ && Histo &&
           FreeImage_GetHistogram(dib_, reinterpret_cast<DWORD*>(Histo), channel(Channel)) != 0;
}

// --- metadata and ICC profile ------------------------------------------------------

FIICCPROFILE* TFIBitmap::CreateICCProfile(void* Data, long Size) {
    // Every ICC call is a no-op or nullptr when there is no image.
    return dib_ ? FreeImage_CreateICCProfile(dib_, Data, Size) : nullptr;
}

void TFIBitmap::DestroyICCProfile() {
    if (dib_) FreeImage_DestroyICCProfile(dib_);
}

FIICCPROFILE* TFIBitmap::GetICCProfile() const {
    return dib_ ? FreeImage_GetICCProfile(dib_) : nullptr;
}

unsigned TFIBitmap::GetMetadataCount(FIMDModel Model) const {
    return dib_ ? FreeImage_GetMetadataCount(model(Model), dib_) : 0;
}

FIMETADATA* TFIBitmap::FindFirstMetadata(FIMDModel Model, TFITag*& Tag) const {
    FITAG* found = nullptr;
    // A non-null search must later be closed with FindCloseMetadata. Tag receives a copy of the
    // first tag, or nothing when the search did not start.
    FIMETADATA* search = dib_ ? FreeImage_FindFirstMetadata(model(Model), dib_, &found) : nullptr;
    storeFound(search ? found : nullptr, Tag);
    return search;
}

bool TFIBitmap::FindNextMetadata(FIMETADATA* MDHandle, TFITag*& Tag) const {
    FITAG* found = nullptr;
    // A null search handle gives false and leaves Tag holding no tag copy.
    const bool ok = MDHandle && FreeImage_FindNextMetadata(MDHandle, &found);
    storeFound(ok ? found : nullptr, Tag);
    return ok;
}

void TFIBitmap::FindCloseMetadata(FIMETADATA* MDHandle) const {
    if (MDHandle) FreeImage_FindCloseMetadata(MDHandle);
}

bool TFIBitmap::GetMetadata(FIMDModel Model, const std::string& Key, TFITag*& Tag) const {
    FITAG* found = nullptr;
    // The key is passed by its C string; Tag receives a copy only when the lookup succeeded.
    const bool ok = dib_ && FreeImage_GetMetadata(model(Model), dib_, Key.c_str(), &found);
    storeFound(ok ? found : nullptr, Tag);
    return ok;
}

bool TFIBitmap::SetMetadata(FIMDModel Model, const std::string& Key, const TFITag* Tag) {
    if (!dib_) return false;
    FITAG* tag = Tag ? Tag->Tag() : nullptr;
    // A tag whose count and length disagree with its value is refused before FreeImage sees it; a
    // null Tag is passed on as null.
    if (tag && !Tag->IsConsistent()) {
        FIReportMessage(kFIFormatUnknown,
                        QStringLiteral("Tag \"%1\": its count and length do not match its value")
                            .arg(QString::fromLatin1(Key)));
        return false;
    }
    return FreeImage_SetMetadata(model(Model), dib_, Key.c_str(), tag) != 0;
}

QByteArray TFIBitmap::ConvertToRawBits(int Pitch, unsigned Bpp, unsigned RedMask,
                                       unsigned GreenMask, unsigned BlueMask, bool TopDown) const {
    // Only standard bitmaps, and only these target depths, are converted.
    if (!dib_ || ImageType() != FIT_BITMAP) return {};
    if (Bpp != 1 && Bpp != 4 && Bpp != 8 && Bpp != 16 && Bpp != 24 && Bpp != 32) return {};
    // Bytes one row needs: width 10 at 4 bits gives (40+7)/8 = 5, so Pitch must be at least 5.
    const std::uint64_t line = (std::uint64_t{Width()} * Bpp + 7) / 8;
    if (Pitch <= 0 || static_cast<std::uint64_t>(Pitch) < line) return {};
    const std::uint64_t size = static_cast<std::uint64_t>(Pitch) * Height();
    // The buffer is bounded by kFIMaxPixelBytes before anything is allocated.
    if (size == 0 || size > kFIMaxPixelBytes) return {};
    // Zero-filled, so padding beyond each row's bytes is zero.
    QByteArray bits(static_cast<qsizetype>(size), '\0');
    FreeImage_ConvertToRawBits(reinterpret_cast<BYTE*>(bits.data()), dib_, Pitch, Bpp, RedMask,
                               GreenMask, BlueMask, TopDown);
    return bits;
}

// --- packed device-independent bitmaps ---------------------------------------------

namespace {

// Non-standard image types are marked by writing 255 plus the type into biCompression;
// FromPackedDIB reads the mark back.
constexpr std::uint32_t kBiRgb = 0, kBiBitfields = 3, kTypeMark = 255;
constexpr std::size_t kHeaderSize = 40;
static_assert(sizeof(BITMAPINFOHEADER) == kHeaderSize);

} // namespace

QByteArray TFIBitmap::ToPackedDIB() const {
    if (!dib_) return {};
    // A copy, so the fields changed below do not alter the image's own header.
    BITMAPINFOHEADER header = *FreeImage_GetInfoHeader(dib_);
    const std::size_t colors = FreeImage_GetColorsUsed(dib_);
    // FreeImage's 16-bit images say BI_BITFIELDS: a reader then expects the
    // masks after the palette, so they are written.
    const bool masks = header.biCompression == kBiBitfields;
    const FIImageType type = ImageType();
    if (type != FIT_BITMAP) header.biCompression = kTypeMark + static_cast<std::uint32_t>(type);
    // Always written as a 40-byte header, whatever size the image's header reports.
    header.biSize = kHeaderSize;
    const std::size_t pixels = std::size_t{FreeImage_GetPitch(dib_)} * FreeImage_GetHeight(dib_);
    // Layout: header, palette of colors×4 bytes, 12 bytes of masks when used, then pitch×height
    // bytes of rows. For example, an 8-bit 100 by 10 image with pitch 100 gives 40+1024+1000 =
    // 2064.
    QByteArray block(static_cast<qsizetype>(kHeaderSize + colors * 4 + (masks ? 12 : 0) + pixels),
                     '\0');
    char* out = block.data();
    std::memcpy(out, &header, kHeaderSize);
    out += kHeaderSize;
    // The palette space is reserved from the colour count and stays zero if the handle returns no
    // palette.
    if (colors && FreeImage_GetPalette(dib_))
        std::memcpy(out, FreeImage_GetPalette(dib_), colors * 4);
    out += colors * 4;
    if (masks) {
        const std::uint32_t rgb[3] = {FreeImage_GetRedMask(dib_), FreeImage_GetGreenMask(dib_),
                                      FreeImage_GetBlueMask(dib_)};
        std::memcpy(out, rgb, sizeof rgb);
        out += sizeof rgb;
    }
    // Rows are copied in the handle's own order and pitch, unchanged.
    std::memcpy(out, FreeImage_GetBits(dib_), pixels);
    return block;
}

bool TFIBitmap::FromPackedDIB(const void* Data, std::size_t Size) {
    // Anything shorter than a header is refused before it is read.
    if (!Data || Size < kHeaderSize) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(Data);
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, kHeaderSize);
    // INT32_MIN is refused because its negation below would overflow.
    if (header.biSize != kHeaderSize || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == INT32_MIN)
        return false;
    // The subtraction is unsigned and wraps for small values; the test below uses mark only when
    // biCompression exceeds 255.
    const std::uint32_t mark = header.biCompression - kTypeMark;
    // Outside that range of types, including plain 0 or 3 compressions, the block is read as a
    // standard bitmap.
    const FIImageType type =
        header.biCompression > kTypeMark && mark >= FIT_UINT16 && mark <= FIT_RGBAF
            ? static_cast<FIImageType>(mark)
            : FIT_BITMAP;
    const int bpp = header.biBitCount;
    if (type == FIT_BITMAP) {
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
        if (header.biCompression != kBiRgb && header.biCompression != kBiBitfields) return false;
    }
    const bool topDown = header.biHeight < 0;
    const int width = header.biWidth, height = topDown ? -header.biHeight : header.biHeight;
    // The palette: biClrUsed entries, all 2^bpp when it says 0 (the format's
    // rule); images of 16 bits and more keep a palette only as a hint.
    const std::uint64_t colors =
        bpp < 16 && header.biClrUsed == 0 ? std::uint64_t{1} << bpp : header.biClrUsed;
    std::uint64_t offset = kHeaderSize + colors * 4;
    std::uint32_t masks[3] = {0, 0, 0};
    if (type == FIT_BITMAP && header.biCompression == kBiBitfields) {
        // The three masks follow the palette and must lie inside the block.
        if (offset + sizeof masks > Size) return false;
        std::memcpy(masks, bytes + offset, sizeof masks);
        offset += sizeof masks;
    } else if (type == FIT_BITMAP && bpp == 16) {
        // A 16-bit block without bitfields is read with the 5-5-5 masks.
        masks[0] = FI16_555_RED_MASK, masks[1] = FI16_555_GREEN_MASK, masks[2] = FI16_555_BLUE_MASK;
    }
    // The rows must be in the block before anything is allocated: a block of
    // a hundred bytes claiming a gigabyte picture costs nothing.
    if (offset > Size || offset + fi::pixelBytes(width, height, fi::typeBpp(type, bpp)) > Size ||
        !fi::fits(width, height, fi::typeBpp(type, bpp)))
        return false;
    FIBITMAP* dib = type == FIT_BITMAP
                        ? FreeImage_Allocate(width, height, bpp, masks[0], masks[1], masks[2])
                        : FreeImage_AllocateT(static_cast<FREE_IMAGE_TYPE>(type), width, height,
                                              bpp, masks[0], masks[1], masks[2]);
    if (!dib) return false;
    // Checked again with the pitch of the handle just allocated, since that is how much is copied.
    const std::uint64_t pixels = std::uint64_t{FreeImage_GetPitch(dib)} * FreeImage_GetHeight(dib);
    if (offset + pixels > Size) {
        FreeImage_Unload(dib);
        return false;
    }
    // Only palette depths copy entries, no more than either the block declares or the handle
    // holds.
    if (RGBQUAD* palette = bpp < 16 ? FreeImage_GetPalette(dib) : nullptr)
        std::memcpy(palette, bytes + kHeaderSize,
                    std::min<std::uint64_t>(colors, FreeImage_GetColorsUsed(dib)) * 4);
    std::memcpy(FreeImage_GetBits(dib), bytes + offset, pixels);
    // A top-down block (negative height) is copied as it stands and then flipped.
    if (topDown) FreeImage_FlipVertical(dib);
    // Zero or negative resolutions are stored as 0.
    FreeImage_SetDotsPerMeterX(dib, header.biXPelsPerMeter > 0 ? header.biXPelsPerMeter : 0);
    FreeImage_SetDotsPerMeterY(dib, header.biYPelsPerMeter > 0 ? header.biYPelsPerMeter : 0);
    // The picture is complete before anyone hears of it.
    Clear(false);
    adopt(dib);
    Change();
    return true;
}

// --- properties ----------------------------------------------------------------------
// FreeImage 3.18 dereferences a nil handle in most of its getters, so every
// one is guarded here.

unsigned TFIBitmap::Width() const {
    return dib_ ? FreeImage_GetWidth(dib_) : 0;
}

unsigned TFIBitmap::Height() const {
    return dib_ ? FreeImage_GetHeight(dib_) : 0;
}

unsigned TFIBitmap::BitsPerPixel() const {
    return dib_ ? FreeImage_GetBPP(dib_) : 0;
}

FIImageType TFIBitmap::ImageType() const {
    return dib_ ? FreeImage_GetImageType(dib_) : FIT_UNKNOWN;
}

FIColorType TFIBitmap::ColorType() const {
    // 0 stands for the colour type when there is no image.
    return dib_ ? FreeImage_GetColorType(dib_) : 0;
}

unsigned TFIBitmap::Line() const {
    return dib_ ? FreeImage_GetLine(dib_) : 0;
}

unsigned TFIBitmap::Pitch() const {
    return dib_ ? FreeImage_GetPitch(dib_) : 0;
}

unsigned TFIBitmap::DIBSize() const {
    return dib_ ? FreeImage_GetDIBSize(dib_) : 0;
}

TRGBQuad* TFIBitmap::Palette() const {
    return dib_ ? reinterpret_cast<TRGBQuad*>(FreeImage_GetPalette(dib_)) : nullptr;
}

unsigned TFIBitmap::ColorsUsed() const {
    return dib_ ? FreeImage_GetColorsUsed(dib_) : 0;
}

tagBITMAPINFO* TFIBitmap::Info() const {
    return dib_ ? FreeImage_GetInfo(dib_) : nullptr;
}

tagBITMAPINFOHEADER* TFIBitmap::InfoHeader() const {
    return dib_ ? FreeImage_GetInfoHeader(dib_) : nullptr;
}

unsigned TFIBitmap::TransparencyCount() const {
    return dib_ ? FreeImage_GetTransparencyCount(dib_) : 0;
}

unsigned TFIBitmap::RedMask() const {
    return dib_ ? FreeImage_GetRedMask(dib_) : 0;
}

unsigned TFIBitmap::GreenMask() const {
    return dib_ ? FreeImage_GetGreenMask(dib_) : 0;
}

unsigned TFIBitmap::BlueMask() const {
    return dib_ ? FreeImage_GetBlueMask(dib_) : 0;
}

std::uint8_t* TFIBitmap::Bits() const {
    return dib_ ? FreeImage_GetBits(dib_) : nullptr;
}

std::uint8_t* TFIBitmap::ScanLine(int Y) const {
    // Out-of-range rows, including negative ones, give nullptr instead of reaching FreeImage.
    if (!dib_ || Y < 0 || static_cast<unsigned>(Y) >= Height()) return nullptr;
    return FreeImage_GetScanLine(dib_, Y);
}

double TFIBitmap::HorzResolution(TResType R) const {
    // The stored dots per metre are converted by fromDots into the unit asked for.
    return dib_ ? fromDots(FreeImage_GetDotsPerMeterX(dib_), R) : 0;
}

void TFIBitmap::SetHorzResolution(TResType R, double Value) {
    if (!dib_) return;
    // The value is converted into whole dots per metre by setDots; Change fires afterwards.
    setDots(dib_, R, Value, FreeImage_SetDotsPerMeterX);
    Change();
}

double TFIBitmap::VertResolution(TResType R) const {
    return dib_ ? fromDots(FreeImage_GetDotsPerMeterY(dib_), R) : 0;
}

void TFIBitmap::SetVertResolution(TResType R, double Value) {
    if (!dib_) return;
    setDots(dib_, R, Value, FreeImage_SetDotsPerMeterY);
    Change();
}

bool TFIBitmap::Transparent() const {
    return dib_ && FreeImage_IsTransparent(dib_) != 0;
}

void TFIBitmap::SetTransparent(bool Value) {
    if (!dib_) return;
    FreeImage_SetTransparent(dib_, Value);
    Change();
}

int TFIBitmap::TransparentIndex() const {
    // -1 stands for no transparent index when there is no image.
    return dib_ ? FreeImage_GetTransparentIndex(dib_) : -1;
}

void TFIBitmap::SetTransparentIndex(int Value) {
    if (!dib_) return;
    FreeImage_SetTransparentIndex(dib_, Value);
    Change();
}

std::uint8_t* TFIBitmap::TransparencyTable() const {
    return dib_ ? FreeImage_GetTransparencyTable(dib_) : nullptr;
}

void TFIBitmap::SetTransparencyTable(const std::uint8_t* Value) {
    if (!dib_ || !Value) return;
    int count = 0;
    // The table length follows the palette size for the depth; other depths leave the table alone.
    switch (BitsPerPixel()) {
    case 1:
        count = 2;
        break;
    case 4:
        count = 16;
        break;
    case 8:
        count = 256;
        break;
    default:
        return;
    }
    // FreeImage takes a non-const table pointer; the count makes it read 2, 16 or 256 entries from
    // Value.
    FreeImage_SetTransparencyTable(dib_, const_cast<BYTE*>(Value), count);
    Change();
}

TRGBQuad TFIBitmap::BackgroundColor() const {
    TRGBQuad color;
    if (dib_) FreeImage_GetBackgroundColor(dib_, rgb(&color));
    return color;
}

void TFIBitmap::SetBackgroundColor(const TRGBQuad& Value) {
    if (!dib_) return;
    // Copied because FreeImage takes a non-const colour pointer.
    TRGBQuad color = Value;
    FreeImage_SetBackgroundColor(dib_, rgb(&color));
    Change();
}

} // namespace codelib
