/*
 * Declares a table with one function pointer for each FreeImage function in
 * KS_FREEIMAGE_FUNCTIONS, filled from the shared library on first use. Object-like macros then
 * replace each FreeImage_Name with the matching table member. freeImage() returns the table after
 * an acquire load of detail::gFreeImage. Otherwise it falls back to detail::loadFreeImage, which
 * loads once and raises rtl::Exception when the table cannot be completed. The struct must expand
 * the X-list before the FreeImage_ macros exist, so that its decltype names the library's
 * declarations. freeImageAvailable gives a test that does not raise.
 */
#pragma once
// The FreeImage functions the program calls, resolved from the library on
// first use. FreeImage (with its codecs: libjpeg, libpng, libtiff, OpenEXR,
// libraw, libwebp, OpenJPEG, ...) is not linked: most scripts never touch a
// picture, and linking it made every start of the program relocate and
// fault in those libraries. Including this header after (or instead of)
// <FreeImage.h> turns each FreeImage_Name(...) call into a call through the
// table, so call sites read as FreeImage's own calls.
//
// The first call loads "libfreeimage.so.3" and resolves every name below at
// once; when the library or one of the names is missing, that call (and each
// later one) raises rtl::Exception saying which, and nothing else happens.
// Include it only in .cpp files.

#include <FreeImage.h>

#include <atomic>

// Exported by FreeImage 3.18 for its plug-ins but missing from its public
// header: a bitmap of that size without pixel memory, as header-only loads
// answer.
extern "C" FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeader(BOOL header_only, int width, int height,
                                                           int bpp, unsigned red_mask,
                                                           unsigned green_mask, unsigned blue_mask);

// Every FreeImage function the program calls, without its "FreeImage_"
// prefix. A name missing here is a link error (FreeImage is not linked); a
// name here without its #define below calls the unlinked symbol, also a link
// error.
#define KS_FREEIMAGE_FUNCTIONS(X)                                                                  \
    X(AcquireMemory)                                                                               \
    X(AdjustBrightness)                                                                            \
    X(AdjustColors)                                                                                \
    X(AdjustContrast)                                                                              \
    X(AdjustCurve)                                                                                 \
    X(AdjustGamma)                                                                                 \
    X(Allocate)                                                                                    \
    X(AllocateHeader)                                                                              \
    X(AllocateT)                                                                                   \
    X(AppendPage)                                                                                  \
    X(ApplyColorMapping)                                                                           \
    X(ApplyPaletteIndexMapping)                                                                    \
    X(Clone)                                                                                       \
    X(CloneTag)                                                                                    \
    X(CloseMemory)                                                                                 \
    X(CloseMultiBitmap)                                                                            \
    X(ColorQuantize)                                                                               \
    X(ColorQuantizeEx)                                                                             \
    X(Composite)                                                                                   \
    X(ConvertFromRawBits)                                                                          \
    X(ConvertTo16Bits555)                                                                          \
    X(ConvertTo16Bits565)                                                                          \
    X(ConvertTo24Bits)                                                                             \
    X(ConvertTo32Bits)                                                                             \
    X(ConvertTo4Bits)                                                                              \
    X(ConvertTo8Bits)                                                                              \
    X(ConvertToGreyscale)                                                                          \
    X(ConvertToRGBF)                                                                               \
    X(ConvertToRawBits)                                                                            \
    X(ConvertToStandardType)                                                                       \
    X(ConvertToType)                                                                               \
    X(Copy)                                                                                        \
    X(CreateICCProfile)                                                                            \
    X(CreateTag)                                                                                   \
    X(DeletePage)                                                                                  \
    X(DeleteTag)                                                                                   \
    X(DestroyICCProfile)                                                                           \
    X(Dither)                                                                                      \
    X(FIFSupportsExportBPP)                                                                        \
    X(FIFSupportsExportType)                                                                       \
    X(FIFSupportsICCProfiles)                                                                      \
    X(FIFSupportsNoPixels)                                                                         \
    X(FIFSupportsReading)                                                                          \
    X(FIFSupportsWriting)                                                                          \
    X(FindCloseMetadata)                                                                           \
    X(FindFirstMetadata)                                                                           \
    X(FindNextMetadata)                                                                            \
    X(FlipHorizontal)                                                                              \
    X(FlipVertical)                                                                                \
    X(GetBPP)                                                                                      \
    X(GetBackgroundColor)                                                                          \
    X(GetBits)                                                                                     \
    X(GetBlueMask)                                                                                 \
    X(GetChannel)                                                                                  \
    X(GetColorType)                                                                                \
    X(GetColorsUsed)                                                                               \
    X(GetComplexChannel)                                                                           \
    X(GetCopyrightMessage)                                                                         \
    X(GetDIBSize)                                                                                  \
    X(GetDotsPerMeterX)                                                                            \
    X(GetDotsPerMeterY)                                                                            \
    X(GetFIFCount)                                                                                 \
    X(GetFIFDescription)                                                                           \
    X(GetFIFExtensionList)                                                                         \
    X(GetFIFFromFilename)                                                                          \
    X(GetFIFFromFormat)                                                                            \
    X(GetFIFFromMime)                                                                              \
    X(GetFIFRegExpr)                                                                               \
    X(GetFileType)                                                                                 \
    X(GetFileTypeFromHandle)                                                                       \
    X(GetFileTypeFromMemory)                                                                       \
    X(GetFormatFromFIF)                                                                            \
    X(GetGreenMask)                                                                                \
    X(GetHeight)                                                                                   \
    X(GetHistogram)                                                                                \
    X(GetICCProfile)                                                                               \
    X(GetImageType)                                                                                \
    X(GetInfo)                                                                                     \
    X(GetInfoHeader)                                                                               \
    X(GetLine)                                                                                     \
    X(GetLockedPageNumbers)                                                                        \
    X(GetMetadata)                                                                                 \
    X(GetMetadataCount)                                                                            \
    X(GetPageCount)                                                                                \
    X(GetPalette)                                                                                  \
    X(GetPitch)                                                                                    \
    X(GetPixelColor)                                                                               \
    X(GetPixelIndex)                                                                               \
    X(GetRedMask)                                                                                  \
    X(GetScanLine)                                                                                 \
    X(GetTagCount)                                                                                 \
    X(GetTagDescription)                                                                           \
    X(GetTagID)                                                                                    \
    X(GetTagKey)                                                                                   \
    X(GetTagLength)                                                                                \
    X(GetTagType)                                                                                  \
    X(GetTagValue)                                                                                 \
    X(GetTransparencyCount)                                                                        \
    X(GetTransparencyTable)                                                                        \
    X(GetTransparentIndex)                                                                         \
    X(GetVersion)                                                                                  \
    X(GetWidth)                                                                                    \
    X(HasBackgroundColor)                                                                          \
    X(HasPixels)                                                                                   \
    X(InsertPage)                                                                                  \
    X(Invert)                                                                                      \
    X(IsPluginEnabled)                                                                             \
    X(IsTransparent)                                                                               \
    X(LoadFromHandle)                                                                              \
    X(LoadFromMemory)                                                                              \
    X(LockPage)                                                                                    \
    X(LookupSVGColor)                                                                              \
    X(LookupX11Color)                                                                              \
    X(MakeThumbnail)                                                                               \
    X(MovePage)                                                                                    \
    X(MultigridPoissonSolver)                                                                      \
    X(OpenMemory)                                                                                  \
    X(OpenMultiBitmap)                                                                             \
    X(Paste)                                                                                       \
    X(PreMultiplyWithAlpha)                                                                        \
    X(ReadMemory)                                                                                  \
    X(RegisterLocalPlugin)                                                                         \
    X(Rescale)                                                                                     \
    X(Rotate)                                                                                      \
    X(RotateEx)                                                                                    \
    X(SaveToHandle)                                                                                \
    X(SaveToMemory)                                                                                \
    X(SeekMemory)                                                                                  \
    X(SetBackgroundColor)                                                                          \
    X(SetChannel)                                                                                  \
    X(SetComplexChannel)                                                                           \
    X(SetDotsPerMeterX)                                                                            \
    X(SetDotsPerMeterY)                                                                            \
    X(SetMetadata)                                                                                 \
    X(SetOutputMessage)                                                                            \
    X(SetPixelColor)                                                                               \
    X(SetPixelIndex)                                                                               \
    X(SetPluginEnabled)                                                                            \
    X(SetTagCount)                                                                                 \
    X(SetTagDescription)                                                                           \
    X(SetTagID)                                                                                    \
    X(SetTagKey)                                                                                   \
    X(SetTagLength)                                                                                \
    X(SetTagType)                                                                                  \
    X(SetTagValue)                                                                                 \
    X(SetTransparencyTable)                                                                        \
    X(SetTransparent)                                                                              \
    X(SetTransparentIndex)                                                                         \
    X(SwapColors)                                                                                  \
    X(SwapPaletteIndices)                                                                          \
    X(TagToString)                                                                                 \
    X(TellMemory)                                                                                  \
    X(Threshold)                                                                                   \
    X(TmoDrago03)                                                                                  \
    X(TmoFattal02)                                                                                 \
    X(TmoReinhard05)                                                                               \
    X(ToneMapping)                                                                                 \
    X(Unload)                                                                                      \
    X(UnlockPage)                                                                                  \
    X(WriteMemory)

namespace codelib::fi {

// One member for each listed name, typed from the FreeImage.h declaration of the same function and
// null at first; the loader publishes the table only when every member is filled.
struct FreeImageApi {
// Token pasting builds ::FreeImage_Name, which still names the real declaration here because the
// redirecting macros are defined further down; defining them above this point would make the
// decltype refer to the table itself.
#define KS_FI_MEMBER(name) decltype(&::FreeImage_##name) name = nullptr;
    // Adding a function takes an X entry in the list, which also makes fiapi.cpp resolve it, and a
    // matching define below.
    KS_FREEIMAGE_FUNCTIONS(KS_FI_MEMBER)
#undef KS_FI_MEMBER
};

// The library's handle for dlsym (its dependencies, libtiff among them, are
// searched too); loads it like freeImage(). Never null: failures raise.
void* freeImageLibrary();

namespace detail {
// Null until the loader has resolved every name; it is stored with release order, so a reader that
// sees the pointer also sees the filled table.
extern std::atomic<const FreeImageApi*> gFreeImage; // set once the table is complete
// Runs the one-time load; after a failed load, each call raises again with the saved reason.
const FreeImageApi& loadFreeImage();                // loads or raises rtl::Exception
} // namespace detail

// The table, loaded on first use; raises rtl::Exception ("FreeImage library
// not available: ...") when the library cannot be loaded.
inline const FreeImageApi& freeImage() {
    // Fast path once loading has succeeded: one acquire load per call, pairing with the release
    // store in the loader.
    if (const FreeImageApi* api = detail::gFreeImage.load(std::memory_order_acquire)) [[likely]]
        return *api;
    // Slow path: taken before the first load finishes, and on every call when loading failed,
    // which then throws instead of returning.
    return detail::loadFreeImage();
}

// True when the library is loaded (or loads now); false when it cannot be.
// Never raises.
bool freeImageAvailable() noexcept;

} // namespace codelib::fi

// Each macro expands to a member access in parentheses, so FreeImage_AcquireMemory(stream, &data,
// &size) becomes (::codelib::fi::freeImage().AcquireMemory)(stream, &data, &size). Since C++17 the
// called expression is evaluated before the arguments, so the library is loaded, or rtl::Exception
// is thrown, before any argument expression runs.
#define FreeImage_AcquireMemory (::codelib::fi::freeImage().AcquireMemory)
// A define whose name is not in KS_FREEIMAGE_FUNCTIONS fails to compile because FreeImageApi has
// no such member, so the list and these defines must be kept in step.
#define FreeImage_AdjustBrightness (::codelib::fi::freeImage().AdjustBrightness)
#define FreeImage_AdjustColors (::codelib::fi::freeImage().AdjustColors)
#define FreeImage_AdjustContrast (::codelib::fi::freeImage().AdjustContrast)
#define FreeImage_AdjustCurve (::codelib::fi::freeImage().AdjustCurve)
#define FreeImage_AdjustGamma (::codelib::fi::freeImage().AdjustGamma)
// A caller can meet two kinds of failure: Allocate returns null when FreeImage cannot make the
// bitmap, while a library that cannot be loaded raises rtl::Exception, and then no bitmap call
// happens at all.
#define FreeImage_Allocate (::codelib::fi::freeImage().Allocate)
// The extern declaration above comes before this define, so it still declares the real symbol that
// FreeImageApi's decltype uses. The pointer is resolved by dlsym like the others, so a library
// without this export makes the whole load fail.
#define FreeImage_AllocateHeader (::codelib::fi::freeImage().AllocateHeader)
// AllocateT makes bitmaps of other pixel types, such as 16-bit or float; GetImageType reports that
// type, while Allocate makes only standard bitmaps.
#define FreeImage_AllocateT (::codelib::fi::freeImage().AllocateT)
#define FreeImage_AppendPage (::codelib::fi::freeImage().AppendPage)
#define FreeImage_ApplyColorMapping (::codelib::fi::freeImage().ApplyColorMapping)
#define FreeImage_ApplyPaletteIndexMapping (::codelib::fi::freeImage().ApplyPaletteIndexMapping)
// Clone and the ConvertTo, Rescale, Rotate, Copy and MakeThumbnail calls return a new bitmap. The
// source stays with the caller, and the caller must release both with FreeImage_Unload.
#define FreeImage_Clone (::codelib::fi::freeImage().Clone)
#define FreeImage_CloneTag (::codelib::fi::freeImage().CloneTag)
// A stream from OpenMemory is closed with CloseMemory. When a caller's buffer was passed to
// OpenMemory, the caller keeps that buffer; when none was passed, the stream owns its growing
// buffer until it is closed.
#define FreeImage_CloseMemory (::codelib::fi::freeImage().CloseMemory)
#define FreeImage_CloseMultiBitmap (::codelib::fi::freeImage().CloseMultiBitmap)
// Quantizing turns a 24- or 32-bit source into a new 8-bit bitmap with a palette.
#define FreeImage_ColorQuantize (::codelib::fi::freeImage().ColorQuantize)
#define FreeImage_ColorQuantizeEx (::codelib::fi::freeImage().ColorQuantizeEx)
// Composite returns a new 24-bit bitmap, blending the source's transparency over a background
// colour.
#define FreeImage_Composite (::codelib::fi::freeImage().Composite)
// Raw-bit conversion takes an explicit pitch and a top-down flag. For width 3 at 24 bits a row
// needs 9 bytes, but FreeImage pads its own rows to a 4-byte boundary, which gives 12.
#define FreeImage_ConvertFromRawBits (::codelib::fi::freeImage().ConvertFromRawBits)
#define FreeImage_ConvertTo16Bits555 (::codelib::fi::freeImage().ConvertTo16Bits555)
#define FreeImage_ConvertTo16Bits565 (::codelib::fi::freeImage().ConvertTo16Bits565)
#define FreeImage_ConvertTo24Bits (::codelib::fi::freeImage().ConvertTo24Bits)
#define FreeImage_ConvertTo32Bits (::codelib::fi::freeImage().ConvertTo32Bits)
#define FreeImage_ConvertTo4Bits (::codelib::fi::freeImage().ConvertTo4Bits)
#define FreeImage_ConvertTo8Bits (::codelib::fi::freeImage().ConvertTo8Bits)
#define FreeImage_ConvertToGreyscale (::codelib::fi::freeImage().ConvertToGreyscale)
#define FreeImage_ConvertToRGBF (::codelib::fi::freeImage().ConvertToRGBF)
#define FreeImage_ConvertToRawBits (::codelib::fi::freeImage().ConvertToRawBits)
#define FreeImage_ConvertToStandardType (::codelib::fi::freeImage().ConvertToStandardType)
// ConvertToType returns a new bitmap of the requested pixel type; ConvertToStandardType brings a
// non-standard type back to a standard bitmap.
#define FreeImage_ConvertToType (::codelib::fi::freeImage().ConvertToType)
#define FreeImage_Copy (::codelib::fi::freeImage().Copy)
#define FreeImage_CreateICCProfile (::codelib::fi::freeImage().CreateICCProfile)
#define FreeImage_CreateTag (::codelib::fi::freeImage().CreateTag)
#define FreeImage_DeletePage (::codelib::fi::freeImage().DeletePage)
// Tags made by CreateTag or CloneTag belong to the caller and are released with DeleteTag. A tag
// handed out by GetMetadata or the FindFirstMetadata and FindNextMetadata calls belongs to the
// bitmap.
#define FreeImage_DeleteTag (::codelib::fi::freeImage().DeleteTag)
#define FreeImage_DestroyICCProfile (::codelib::fi::freeImage().DestroyICCProfile)
#define FreeImage_Dither (::codelib::fi::freeImage().Dither)
#define FreeImage_FIFSupportsExportBPP (::codelib::fi::freeImage().FIFSupportsExportBPP)
#define FreeImage_FIFSupportsExportType (::codelib::fi::freeImage().FIFSupportsExportType)
#define FreeImage_FIFSupportsICCProfiles (::codelib::fi::freeImage().FIFSupportsICCProfiles)
#define FreeImage_FIFSupportsNoPixels (::codelib::fi::freeImage().FIFSupportsNoPixels)
#define FreeImage_FIFSupportsReading (::codelib::fi::freeImage().FIFSupportsReading)
#define FreeImage_FIFSupportsWriting (::codelib::fi::freeImage().FIFSupportsWriting)
// A search handle from FindFirstMetadata stays open until FindCloseMetadata. FindFirstMetadata
// returns null when the model has no tags, and then there is nothing to close.
#define FreeImage_FindCloseMetadata (::codelib::fi::freeImage().FindCloseMetadata)
#define FreeImage_FindFirstMetadata (::codelib::fi::freeImage().FindFirstMetadata)
#define FreeImage_FindNextMetadata (::codelib::fi::freeImage().FindNextMetadata)
#define FreeImage_FlipHorizontal (::codelib::fi::freeImage().FlipHorizontal)
#define FreeImage_FlipVertical (::codelib::fi::freeImage().FlipVertical)
#define FreeImage_GetBPP (::codelib::fi::freeImage().GetBPP)
#define FreeImage_GetBackgroundColor (::codelib::fi::freeImage().GetBackgroundColor)
#define FreeImage_GetBits (::codelib::fi::freeImage().GetBits)
#define FreeImage_GetBlueMask (::codelib::fi::freeImage().GetBlueMask)
#define FreeImage_GetChannel (::codelib::fi::freeImage().GetChannel)
#define FreeImage_GetColorType (::codelib::fi::freeImage().GetColorType)
#define FreeImage_GetColorsUsed (::codelib::fi::freeImage().GetColorsUsed)
#define FreeImage_GetComplexChannel (::codelib::fi::freeImage().GetComplexChannel)
#define FreeImage_GetCopyrightMessage (::codelib::fi::freeImage().GetCopyrightMessage)
#define FreeImage_GetDIBSize (::codelib::fi::freeImage().GetDIBSize)
// Resolution is in dots per metre: 96 dpi is 96 / 0.0254, about 3780.
#define FreeImage_GetDotsPerMeterX (::codelib::fi::freeImage().GetDotsPerMeterX)
#define FreeImage_GetDotsPerMeterY (::codelib::fi::freeImage().GetDotsPerMeterY)
#define FreeImage_GetFIFCount (::codelib::fi::freeImage().GetFIFCount)
#define FreeImage_GetFIFDescription (::codelib::fi::freeImage().GetFIFDescription)
#define FreeImage_GetFIFExtensionList (::codelib::fi::freeImage().GetFIFExtensionList)
// Returns FIF_UNKNOWN (-1) when no format matches the file name.
#define FreeImage_GetFIFFromFilename (::codelib::fi::freeImage().GetFIFFromFilename)
#define FreeImage_GetFIFFromFormat (::codelib::fi::freeImage().GetFIFFromFormat)
#define FreeImage_GetFIFFromMime (::codelib::fi::freeImage().GetFIFFromMime)
#define FreeImage_GetFIFRegExpr (::codelib::fi::freeImage().GetFIFRegExpr)
#define FreeImage_GetFileType (::codelib::fi::freeImage().GetFileType)
#define FreeImage_GetFileTypeFromHandle (::codelib::fi::freeImage().GetFileTypeFromHandle)
#define FreeImage_GetFileTypeFromMemory (::codelib::fi::freeImage().GetFileTypeFromMemory)
#define FreeImage_GetFormatFromFIF (::codelib::fi::freeImage().GetFormatFromFIF)
#define FreeImage_GetGreenMask (::codelib::fi::freeImage().GetGreenMask)
#define FreeImage_GetHeight (::codelib::fi::freeImage().GetHeight)
// The caller passes an array of 256 DWORDs, one count for each level.
#define FreeImage_GetHistogram (::codelib::fi::freeImage().GetHistogram)
#define FreeImage_GetICCProfile (::codelib::fi::freeImage().GetICCProfile)
#define FreeImage_GetImageType (::codelib::fi::freeImage().GetImageType)
#define FreeImage_GetInfo (::codelib::fi::freeImage().GetInfo)
#define FreeImage_GetInfoHeader (::codelib::fi::freeImage().GetInfoHeader)
#define FreeImage_GetLine (::codelib::fi::freeImage().GetLine)
#define FreeImage_GetLockedPageNumbers (::codelib::fi::freeImage().GetLockedPageNumbers)
#define FreeImage_GetMetadata (::codelib::fi::freeImage().GetMetadata)
#define FreeImage_GetMetadataCount (::codelib::fi::freeImage().GetMetadataCount)
#define FreeImage_GetPageCount (::codelib::fi::freeImage().GetPageCount)
// Null for bitmaps above 8 bits per pixel, which have no palette; for an 8-bit bitmap,
// GetColorsUsed gives 256.
#define FreeImage_GetPalette (::codelib::fi::freeImage().GetPalette)
#define FreeImage_GetPitch (::codelib::fi::freeImage().GetPitch)
#define FreeImage_GetPixelColor (::codelib::fi::freeImage().GetPixelColor)
#define FreeImage_GetPixelIndex (::codelib::fi::freeImage().GetPixelIndex)
#define FreeImage_GetRedMask (::codelib::fi::freeImage().GetRedMask)
// Scan lines count from the bottom: GetScanLine(dib, 0) is the lowest row, and one row follows the
// next GetPitch bytes later, which can be more than width times bytes per pixel.
#define FreeImage_GetScanLine (::codelib::fi::freeImage().GetScanLine)
#define FreeImage_GetTagCount (::codelib::fi::freeImage().GetTagCount)
#define FreeImage_GetTagDescription (::codelib::fi::freeImage().GetTagDescription)
#define FreeImage_GetTagID (::codelib::fi::freeImage().GetTagID)
#define FreeImage_GetTagKey (::codelib::fi::freeImage().GetTagKey)
#define FreeImage_GetTagLength (::codelib::fi::freeImage().GetTagLength)
#define FreeImage_GetTagType (::codelib::fi::freeImage().GetTagType)
// GetTagValue points into the tag's own storage, which lives as long as the tag.
#define FreeImage_GetTagValue (::codelib::fi::freeImage().GetTagValue)
#define FreeImage_GetTransparencyCount (::codelib::fi::freeImage().GetTransparencyCount)
#define FreeImage_GetTransparencyTable (::codelib::fi::freeImage().GetTransparencyTable)
#define FreeImage_GetTransparentIndex (::codelib::fi::freeImage().GetTransparentIndex)
#define FreeImage_GetVersion (::codelib::fi::freeImage().GetVersion)
#define FreeImage_GetWidth (::codelib::fi::freeImage().GetWidth)
#define FreeImage_HasBackgroundColor (::codelib::fi::freeImage().HasBackgroundColor)
// False for a bitmap made by AllocateHeader or loaded header-only: such a bitmap still reports its
// width, height and depth, but has no pixel memory.
#define FreeImage_HasPixels (::codelib::fi::freeImage().HasPixels)
#define FreeImage_InsertPage (::codelib::fi::freeImage().InsertPage)
#define FreeImage_Invert (::codelib::fi::freeImage().Invert)
#define FreeImage_IsPluginEnabled (::codelib::fi::freeImage().IsPluginEnabled)
#define FreeImage_IsTransparent (::codelib::fi::freeImage().IsTransparent)
#define FreeImage_LoadFromHandle (::codelib::fi::freeImage().LoadFromHandle)
#define FreeImage_LoadFromMemory (::codelib::fi::freeImage().LoadFromMemory)
// A page from LockPage is given back with UnlockPage, together with whether it changed; it is
// never released with Unload.
#define FreeImage_LockPage (::codelib::fi::freeImage().LockPage)
#define FreeImage_LookupSVGColor (::codelib::fi::freeImage().LookupSVGColor)
#define FreeImage_LookupX11Color (::codelib::fi::freeImage().LookupX11Color)
#define FreeImage_MakeThumbnail (::codelib::fi::freeImage().MakeThumbnail)
#define FreeImage_MovePage (::codelib::fi::freeImage().MovePage)
#define FreeImage_MultigridPoissonSolver (::codelib::fi::freeImage().MultigridPoissonSolver)
#define FreeImage_OpenMemory (::codelib::fi::freeImage().OpenMemory)
// Page edits on a multi-page bitmap opened for writing are written out when CloseMultiBitmap
// closes it.
#define FreeImage_OpenMultiBitmap (::codelib::fi::freeImage().OpenMultiBitmap)
// Paste, the Flip calls, Invert and the Adjust calls change the target bitmap in place and return
// FALSE on failure instead of returning a new bitmap.
#define FreeImage_Paste (::codelib::fi::freeImage().Paste)
#define FreeImage_PreMultiplyWithAlpha (::codelib::fi::freeImage().PreMultiplyWithAlpha)
#define FreeImage_ReadMemory (::codelib::fi::freeImage().ReadMemory)
// The plug-in is registered inside the loaded library, so later GetFIFCount and format lookups
// through the table include it.
#define FreeImage_RegisterLocalPlugin (::codelib::fi::freeImage().RegisterLocalPlugin)
#define FreeImage_Rescale (::codelib::fi::freeImage().Rescale)
#define FreeImage_Rotate (::codelib::fi::freeImage().Rotate)
#define FreeImage_RotateEx (::codelib::fi::freeImage().RotateEx)
#define FreeImage_SaveToHandle (::codelib::fi::freeImage().SaveToHandle)
// Writes into a stream opened without a caller buffer; AcquireMemory then exposes the written
// bytes, which the stream owns until CloseMemory.
#define FreeImage_SaveToMemory (::codelib::fi::freeImage().SaveToMemory)
#define FreeImage_SeekMemory (::codelib::fi::freeImage().SeekMemory)
#define FreeImage_SetBackgroundColor (::codelib::fi::freeImage().SetBackgroundColor)
#define FreeImage_SetChannel (::codelib::fi::freeImage().SetChannel)
#define FreeImage_SetComplexChannel (::codelib::fi::freeImage().SetComplexChannel)
#define FreeImage_SetDotsPerMeterX (::codelib::fi::freeImage().SetDotsPerMeterX)
#define FreeImage_SetDotsPerMeterY (::codelib::fi::freeImage().SetDotsPerMeterY)
#define FreeImage_SetMetadata (::codelib::fi::freeImage().SetMetadata)
// The handler is kept by the loaded library, which stays open for the rest of the process once the
// table is complete.
#define FreeImage_SetOutputMessage (::codelib::fi::freeImage().SetOutputMessage)
#define FreeImage_SetPixelColor (::codelib::fi::freeImage().SetPixelColor)
#define FreeImage_SetPixelIndex (::codelib::fi::freeImage().SetPixelIndex)
#define FreeImage_SetPluginEnabled (::codelib::fi::freeImage().SetPluginEnabled)
#define FreeImage_SetTagCount (::codelib::fi::freeImage().SetTagCount)
#define FreeImage_SetTagDescription (::codelib::fi::freeImage().SetTagDescription)
#define FreeImage_SetTagID (::codelib::fi::freeImage().SetTagID)
#define FreeImage_SetTagKey (::codelib::fi::freeImage().SetTagKey)
#define FreeImage_SetTagLength (::codelib::fi::freeImage().SetTagLength)
#define FreeImage_SetTagType (::codelib::fi::freeImage().SetTagType)
#define FreeImage_SetTagValue (::codelib::fi::freeImage().SetTagValue)
// The transparency table holds one alpha byte for each palette index, so an 8-bit bitmap takes at
// most 256 entries.
#define FreeImage_SetTransparencyTable (::codelib::fi::freeImage().SetTransparencyTable)
#define FreeImage_SetTransparent (::codelib::fi::freeImage().SetTransparent)
#define FreeImage_SetTransparentIndex (::codelib::fi::freeImage().SetTransparentIndex)
#define FreeImage_SwapColors (::codelib::fi::freeImage().SwapColors)
#define FreeImage_SwapPaletteIndices (::codelib::fi::freeImage().SwapPaletteIndices)
#define FreeImage_TagToString (::codelib::fi::freeImage().TagToString)
#define FreeImage_TellMemory (::codelib::fi::freeImage().TellMemory)
// Threshold and Dither each return a new 1-bit bitmap.
#define FreeImage_Threshold (::codelib::fi::freeImage().Threshold)
#define FreeImage_TmoDrago03 (::codelib::fi::freeImage().TmoDrago03)
#define FreeImage_TmoFattal02 (::codelib::fi::freeImage().TmoFattal02)
#define FreeImage_TmoReinhard05 (::codelib::fi::freeImage().TmoReinhard05)
// ToneMapping and the three Tmo operators turn a high-dynamic-range bitmap into a new 24-bit one.
#define FreeImage_ToneMapping (::codelib::fi::freeImage().ToneMapping)
// With object-like macros, a bare FreeImage_Unload, used as a deleter for example, yields the
// table's pointer, of the same type as &::FreeImage_Unload, and loads the library at that point.
// But &FreeImage_Unload takes the address of the member, which is a pointer to that pointer.
#define FreeImage_Unload (::codelib::fi::freeImage().Unload)
#define FreeImage_UnlockPage (::codelib::fi::freeImage().UnlockPage)
// Every later use of these names in the translation unit is rewritten. A header included after
// this one that declares a FreeImage_ function would have its declaration turned into a member
// access, and it would not compile.
#define FreeImage_WriteMemory (::codelib::fi::freeImage().WriteMemory)
