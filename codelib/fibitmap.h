#pragma once
// TFIBitmap: the program's one image type. It owns a single FreeImage
// bitmap handle (DIB) and turns FreeImage's functions into members with one
// validity rule — a bitmap is valid exactly when it holds a handle, and most
// members answer false, 0, nullptr or -1 when it does not — and two events:
// OnChanging (a new handle is about to replace the old one) and OnChange.
//
// The handle is freed exactly once: by Clear, by ReplaceDIB (unless an
// OnChanging handler takes it over) or by the destructor. A page locked from
// a TFIMultiBitmap is given back to it instead of being freed (see
// fimultibitmap.h).
//
// Members that make a new image (conversions, rotations, tone mapping...)
// install FreeImage's result through ReplaceDIB, so a FreeImage failure
// leaves the bitmap and its events untouched. Members that change the image
// in place raise OnChange whatever FreeImage answered. Nothing raises errors
// of its own; FreeImage's messages go where fimessages.h says. Images whose
// pixels would exceed kFIMaxPixelBytes are neither loaded nor made.
//
// Not thread-safe: one bitmap belongs to one thread at a time.

#include "codelib/fiobject.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rtl {
class TStream;
}

namespace codelib {

class TFIBitmap;
class TFIMemoryIO;
class TFIMultiBitmap;
class TFITag;

// Sender, the old and the new handle (a handler may change either), and
// Handled (false on entry): a handler that sets it takes the old handle over.
using TFIBitmapChangingEvent =
    rtl::TEvent<void(rtl::TObject* Sender, FIBITMAP*& OldDIB, FIBITMAP*& NewDIB, bool& Handled)>;

class TFIBitmap : public TFIObject {
    KS_RTL_CLASS(TFIBitmap, "TFIBitmap", TFIObject)
public:
    // An empty bitmap; with Width, Height and Bpp all above 0 it is
    // allocated at once (SetSizeEx, its result ignored).
    explicit TFIBitmap(FIImageType ImageType = kFIImageBitmap, int Width = 0, int Height = 0,
                       int Bpp = 0);
    // A bitmap holding FreeImage_ConvertFromRawBits of the arguments (Pitch
    // bytes per row, Height rows at Bits); empty when that fails.
    static std::unique_ptr<TFIBitmap> CreateFromRawBits(std::uint8_t* Bits, int Width, int Height,
                                                        int Pitch, unsigned Bpp, unsigned RedMask,
                                                        unsigned GreenMask, unsigned BlueMask,
                                                        bool TopDown = false);
    ~TFIBitmap() override;

    // --- life ---
    bool IsValid() const override { return dib_ != nullptr; }
    // Frees the image; OnChange only when DoChange. Nothing for an empty bitmap.
    virtual void Clear(bool DoChange);
    // A copy of Source's image; nil or empty Source clears (with OnChange).
    void Assign(const TFIBitmap* Source);
    // Frees the image and allocates a new one: palettes of 1, 4 and 8 bits
    // become a grey ramp from black to white (entry i of n = i * 255 / (n - 1)).
    // False leaves the bitmap empty without any event.
    bool SetSize(int Width, int Height, int Bpp, unsigned RedMask = 0, unsigned GreenMask = 0,
                 unsigned BlueMask = 0);
    bool SetSizeEx(FIImageType ImageType, int Width, int Height, int Bpp, unsigned RedMask = 0,
                   unsigned GreenMask = 0, unsigned BlueMask = 0);
    // Not valid, or 0 x 0.
    bool IsEmpty() const;
    // 8 bits per pixel with a grey palette (FIC_MINISBLACK or FIC_MINISWHITE).
    bool IsGrayScale() const;
    bool HasBackgroundColor() const;
    // Raises OnChange.
    virtual void Change();
    // Installs a new handle (taken over): nullptr answers false and changes
    // nothing; otherwise OnChanging, the old handle freed unless handled,
    // the new one stored, OnChange, true.
    virtual bool ReplaceDIB(FIBITMAP* NewDIB);

    // --- loading and saving ---
    // The format by content, else by extension; false when neither names a
    // readable format or FreeImage fails.
    bool LoadFromFile(const QString& FileName, int Flags = 0);
    bool LoadFromHandle(FreeImageIO* IO, FIHandle Handle, int Flag = 0);
    bool LoadFromMemory(TFIMemoryIO* MemIO, int Flag = 0);
    // The whole stream, from its start whatever its position.
    bool LoadFromStream(rtl::TStream* Stream, int Flag = 0);
    // Whether Format can store this image's type and depth.
    bool CanSave(FIFormat Format) const;
    // Format -1 takes the format from the extension.
    bool SaveToFile(const QString& FileName, FIFormat Format = kFIFormatUnknown, int Flags = 0);
    bool SaveToHandle(FIFormat Format, FreeImageIO* IO, FIHandle Handle, int Flag = 0);
    bool SaveToMemory(FIFormat Format, TFIMemoryIO* MemIO, int Flag = 0);
    // Writes the encoded image at the stream's position; a short write
    // raises the stream's error.
    bool SaveToStream(FIFormat Format, rtl::TStream* Stream, int Flag = 0);

    // --- pixels ---
    bool GetPixelIndex(unsigned X, unsigned Y, std::uint8_t& Value) const;
    bool GetPixelColor(unsigned X, unsigned Y, TRGBQuad& Value) const;
    // OnChange on success.
    bool SetPixelIndex(unsigned X, unsigned Y, std::uint8_t Value);
    bool SetPixelColor(unsigned X, unsigned Y, const TRGBQuad& Value);

    // --- new images (through ReplaceDIB) ---
    bool ConvertTo4Bits();
    bool ConvertTo8Bits();
    bool ConvertToGrayscale();
    bool ConvertTo16Bits555();
    bool ConvertTo16Bits565();
    bool ConvertTo24Bits();
    bool ConvertTo32Bits();
    bool ConvertToStandartType(bool ScaleLinear);
    bool ConvertToType(FIImageType ImageType, bool ScaleLinear);
    // Standard bitmaps below 24 bits are first converted to 24 bits.
    bool ConvertToRGBF();
    bool ColorQuantize(FIQuantize Algorithm);
    bool ColorQuantizeEx(FIQuantize Algorithm, int PaletteSize = 256, int ReserveSize = 0,
                         TRGBQuad* ReservePalette = nullptr);
    bool Threshold(std::uint8_t T);
    bool Dither(FIDither Algorithm);
    bool ToneMapping(FIToneMappingOperator TMO, double FirstParam = 0, double SecondParam = 0);
    bool TmoDrago03(double Gamma = 2.2, double Exposure = 0);
    bool TmoReinhard05(double Intensity = 0, double Contrast = 0);
    bool TmoFattal02(double ColorSaturation = 0.5, double Attenuation = 0.85);
    bool MultigridPoissonSolver(int NCycle = 3);
    // Only at 1, 8, 24 and 32 bits per pixel.
    bool Rotate(double Angle);
    // Only at 8 bits per pixel and more.
    bool RotateEx(double Angle, double XShift, double YShift, double XOrigin, double YOrigin,
                  bool UseMask);
    // Over AppBgColor, the file's background (UseFileBg) or the image Bg
    // (given and empty: false).
    bool Composite(const TRGBQuad& AppBgColor, bool UseFileBg = false, TFIBitmap* Bg = nullptr);

    // --- new images elsewhere ---
    // The result goes to Dest when given, else to this bitmap.
    bool Rescale(int NewWidth, int NewHeight, FIFilter Filter, TFIBitmap* Dest = nullptr);
    bool MakeThumbnail(int MaxPizelSize, bool Convert = true, TFIBitmap* Dest = nullptr);
    // Dest is required (false without it).
    bool Copy(int Left, int Top, int Right, int Bottom, TFIBitmap* Dest) const;
    // Red, green and blue channels into the three targets; true when all
    // three hold an image afterwards.
    bool SplitChannels(TFIBitmap* RedChannel, TFIBitmap* GreenChannel,
                       TFIBitmap* BlueChannel) const;
    // Into this image, or into a new 24-bit image the size of Red when empty.
    bool CombineChannels(TFIBitmap* Red, TFIBitmap* Green, TFIBitmap* Blue);
    // A new bitmap (the caller owns it) holding the channel; empty when
    // FreeImage has none; nullptr when this bitmap is empty.
    std::unique_ptr<TFIBitmap> Channel(FIColorChannel C) const;
    std::unique_ptr<TFIBitmap> ComplexChannel(FIColorChannel C) const;
    void SetChannel(FIColorChannel C, TFIBitmap* Value);
    void SetComplexChannel(FIColorChannel C, TFIBitmap* Value);

    // --- in place (OnChange whatever FreeImage answered) ---
    bool FlipHorizontal();
    bool FlipVertical();
    // Lut holds 256 entries.
    bool AdjustCurve(std::uint8_t* Lut, FIColorChannel Channel);
    bool AdjustGamma(double Gamma);
    bool AdjustBrightness(double Percentage);
    bool AdjustContrast(double Percentage);
    bool Invert();
    bool Paste(TFIBitmap* Src, int Left, int Top, int Alpha);
    // OnChange only on success.
    bool PreMultiplyWithAlpha();
    // No OnChange.
    bool AdjustColors(double Brightness, double Contrast, double Gamma, bool Invert);

    // --- palettes and colour mapping (no OnChange; FreeImage's counts) ---
    unsigned ApplyColorMapping(TRGBQuad* SrcColors, TRGBQuad* DestColors, unsigned Count,
                               bool IgnoreAlpha, bool Swap);
    unsigned SwapColors(const TRGBQuad& ColorA, const TRGBQuad& ColorB, bool IgnoreAlpha);
    unsigned ApplyPaletteIndexMapping(std::uint8_t* SrcIndices, std::uint8_t* DestIndices,
                                      unsigned Count, bool Swap);
    unsigned SwapPaletteIndices(std::uint8_t IndexA, std::uint8_t IndexB);
    // Histo holds 256 entries.
    bool GetHistogram(std::uint32_t* Histo, FIColorChannel Channel = 5 /* FICC_BLACK */) const;

    // --- metadata and ICC profile ---
    FIICCPROFILE* CreateICCProfile(void* Data, long Size);
    void DestroyICCProfile();
    FIICCPROFILE* GetICCProfile() const;
    unsigned GetMetadataCount(FIMDModel Model) const;
    // The lookups store a copy of the tag found into Tag (see fitag.h); a nil
    // Tag receives a new TFITag that the caller owns. Not found: Tag's
    // handle becomes empty. The search handle is the caller's to close.
    FIMETADATA* FindFirstMetadata(FIMDModel Model, TFITag*& Tag) const;
    bool FindNextMetadata(FIMETADATA* MDHandle, TFITag*& Tag) const;
    void FindCloseMetadata(FIMETADATA* MDHandle) const;
    bool GetMetadata(FIMDModel Model, const std::string& Key, TFITag*& Tag) const;
    // Stores a copy of Tag under Key; a nil Tag removes the key.
    bool SetMetadata(FIMDModel Model, const std::string& Key, const TFITag* Tag);

    // The pixels converted to Bpp bits (1, 4, 8, 16, 24 or 32) in rows of
    // Pitch bytes (at least one row's bytes), bottom row first unless
    // TopDown; empty when that is not possible.
    QByteArray ConvertToRawBits(int Pitch, unsigned Bpp, unsigned RedMask, unsigned GreenMask,
                                unsigned BlueMask, bool TopDown) const;

    // --- packed device-independent bitmaps (the clipboard's CF_DIB) ---
    // The block the global-memory and clipboard members hand to other
    // programs: the 40-byte info header, ColorsUsed palette entries, for a
    // header that says BI_BITFIELDS (FreeImage's 16-bit images) the red,
    // green and blue masks, then Pitch x Height bytes of rows, bottom row
    // first. An image type other than FIT_BITMAP is marked as 255 + type in
    // biCompression. Empty when the bitmap is empty.
    QByteArray ToPackedDIB() const;
    // Reads such a block (BI_RGB or BI_BITFIELDS, a 40-byte header, a
    // top-down one too). Installs the picture with one OnChange and no
    // OnChanging; false, with the bitmap as it was, for a block whose sizes
    // do not add up or whose picture would be too large.
    bool FromPackedDIB(const void* Data, std::size_t Size);

    // --- properties (0, nullptr, -1 or false when empty) ---
    FIBITMAP* DIB() const noexcept { return dib_; }
    void SetDIB(FIBITMAP* Value) { ReplaceDIB(Value); }
    unsigned Width() const;
    unsigned Height() const;
    unsigned BitsPerPixel() const;
    FIImageType ImageType() const;
    FIColorType ColorType() const;
    unsigned Line() const;
    unsigned Pitch() const;
    unsigned DIBSize() const;
    TRGBQuad* Palette() const;
    unsigned ColorsUsed() const;
    unsigned PaletteSize() const { return ColorsUsed() * 4; }
    tagBITMAPINFO* Info() const;
    tagBITMAPINFOHEADER* InfoHeader() const;
    unsigned TransparencyCount() const;
    unsigned RedMask() const;
    unsigned GreenMask() const;
    unsigned BlueMask() const;
    std::uint8_t* Bits() const;
    // nullptr unless 0 <= Y < Height.
    std::uint8_t* ScanLine(int Y) const;
    double HorzResolution(TResType R) const;
    void SetHorzResolution(TResType R, double Value);
    double VertResolution(TResType R) const;
    void SetVertResolution(TResType R, double Value);
    bool Transparent() const;
    void SetTransparent(bool Value);
    int TransparentIndex() const;
    void SetTransparentIndex(int Value);
    std::uint8_t* TransparencyTable() const;
    // Reads 2 entries at 1 bit per pixel, 16 at 4, 256 at 8; other depths:
    // nothing.
    void SetTransparencyTable(const std::uint8_t* Value);
    // All zero when empty or without a background colour.
    TRGBQuad BackgroundColor() const;
    void SetBackgroundColor(const TRGBQuad& Value);

    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    const TFIBitmapChangingEvent& OnChanging() const noexcept { return onChanging_; }
    void SetOnChanging(TFIBitmapChangingEvent e) { onChanging_ = std::move(e); }

protected:
    // Raises OnChanging when the handles differ; answers Handled.
    virtual bool Changing(FIBITMAP*& OldDIB, FIBITMAP*& NewDIB);

private:
    friend class TFIMultiBitmap;

    // ReplaceDIB's steps; lockOwner is the multi-page bitmap NewDIB is a
    // locked page of (nullptr for plain handles).
    bool install(FIBITMAP* NewDIB, TFIMultiBitmap* lockOwner);
    // Lets go of the current handle: freed (or given back to the multi-page
    // bitmap it was locked from) when free is set, else forgotten.
    void letGo(bool free);
    // Installs a handle made by this bitmap's own allocation (no OnChanging).
    void adopt(FIBITMAP* dib) noexcept { dib_ = dib; }
    // Converts through fn unless the result (Width x Height at bpp) would be
    // too large.
    template <class Fn> bool convert(unsigned bpp, Fn fn);

    FIBITMAP* dib_ = nullptr;
    TFIMultiBitmap* lockOwner_ = nullptr; // set while dib_ is a locked page of it
    rtl::TNotifyEvent onChange_;
    TFIBitmapChangingEvent onChanging_;
};

} // namespace codelib
