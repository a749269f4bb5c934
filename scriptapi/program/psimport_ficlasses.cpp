/*
 * Exposes the codelib FreeImage wrapper classes to Pascal scripts, together with a few free
 * routines for colour lookup and JPEG transforms. Each native thunk reads its arguments from the
 * NativeCall by position, calls the object obtained through self<T>, and answers through
 * returnBool, returnInt, returnAnsi, returnFloat or returnNewObject. Member tables pair each
 * script declaration string with its thunk, or with nullptr where the parameters are library
 * pointer types that scripts cannot express. Class tables add the parent class name and the
 * factories. DeclareScriptUnit gives these tables to the compiler in an order where each name is
 * declared before it is used; BindScriptUnit and BindScriptRoutines attach the same tables to the
 * executor.
 */
#include "scriptapi/program/psimport_ficlasses.h"

#include "codelib/fibitmap.h"
#include "codelib/fibitmapexchange.h"
#include "codelib/ficolornames.h"
#include "codelib/fiinformer.h"
#include "codelib/fijpegtransform.h"
#include "codelib/fimemoryio.h"
#include "codelib/fimultibitmap.h"
#include "codelib/fitag.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/visualargs.h"

#include "platform/pascal/value.h"
#include "platform/rtl/stream.h"
#include "platform/vcl/bitmap.h"

namespace scriptapi {

namespace {

using codelib::TFIBitmap;
using codelib::TFIInformer;
using codelib::TFIMemoryIO;
using codelib::TFIMultiBitmap;
using codelib::TFIObject;
using codelib::TFITag;
using pascal::NativeCall;
using visual::i32;
using visual::rectArg;

// Narrows the script's 64-bit integer to int with a plain cast, with no range check. Used for
// enumeration-like codes such as formats, image types, channels and metadata models.
int code(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}
// A plain unsigned cast, so a negative script value wraps: -1 arrives as 4294967295. Used for
// Cardinal parameters such as coordinates, masks and tag sizes.
unsigned u32(const NativeCall& c, int k) {
    return static_cast<unsigned>(c.intArg(k));
}
// Window, device-context and memory handles travel through scripts as plain integers and are cast
// back to rtl::Handle here.
rtl::Handle handleArg(const NativeCall& c, int k) {
    return static_cast<rtl::Handle>(c.intArg(k));
}
// The script passes the ordinal of the TResType enumeration declared in kTypes. That ordinal is
// cast straight to codelib::TResType.
codelib::TResType resArg(const NativeCall& c, int k) {
    return static_cast<codelib::TResType>(c.intArg(k));
}
// Reads a TFIBitmap object argument. Used for the Source, Dest and channel parameters of the
// bitmap and multi-bitmap methods.
TFIBitmap* bitmapArg(const NativeCall& c, int k) {
    return objectArg<TFIBitmap>(c, k);
}

// --- TFIObject ----------------------------------------------------------------------

// Each class's own IsValid answers (a virtual call).
void TFIObject_IsValid(NativeCall& c) {
    c.returnBool(self<TFIObject>(c).IsValid());
}

// --- TFIInformer --------------------------------------------------------------------

#define KS_INF_TEXT(Name)                                                                          \
    void TFIInformer_##Name(NativeCall& c) {                                                       \
        returnAnsi(c, self<TFIInformer>(c).Name());                                                \
    }
// KS_INF_TEXT and KS_INF_TEXT_OF_FIF paste Name into both the thunk name TFIInformer_Name and the
// member call. The _OF_FIF form also passes argument 1 as a format code. The thunks answer as
// 8-bit script strings.
#define KS_INF_TEXT_OF_FIF(Name)                                                                   \
    void TFIInformer_##Name(NativeCall& c) {                                                       \
        returnAnsi(c, self<TFIInformer>(c).Name(code(c, 1)));                                      \
    }
// Same shape as the text macro, but the answer is a Boolean. Used for the Supports* queries, which
// take one format code.
#define KS_INF_BOOL_OF_FIF(Name)                                                                   \
    void TFIInformer_##Name(NativeCall& c) {                                                       \
        c.returnBool(self<TFIInformer>(c).Name(code(c, 1)));                                       \
    }
// Each expansion defines one TFIInformer_* thunk, which kTFIInformerMembers references by that
// exact name.
KS_INF_TEXT(GetFreeImageVersion)
KS_INF_TEXT(GetCopyrightMessage)
KS_INF_TEXT_OF_FIF(GetFormatFromFIF)
KS_INF_TEXT_OF_FIF(GetFIFExensionList)
KS_INF_TEXT_OF_FIF(GetFIFDescription)
KS_INF_TEXT_OF_FIF(GetFIFRegExpr)
KS_INF_BOOL_OF_FIF(SupportsReading)
KS_INF_BOOL_OF_FIF(SupportsWriting)
KS_INF_BOOL_OF_FIF(SupportsICCProfiles)

void TFIInformer_GetFIFCount(NativeCall& c) {
    c.returnInt(self<TFIInformer>(c).GetFIFCount());
}
void TFIInformer_GetFIFFromFormat(NativeCall& c) {
    // The format name arrives as 8-bit script text. The result is returned as an Integer, which is
    // how the FIFormat type travels.
    c.returnInt(self<TFIInformer>(c).GetFIFFromFormat(ansiArg(c, 1)));
}
void TFIInformer_GetFIFFromMime(NativeCall& c) {
    c.returnInt(self<TFIInformer>(c).GetFIFFromMime(ansiArg(c, 1)));
}
void TFIInformer_GetFileTypeFromFile(NativeCall& c) {
    // File names for the informer are WideString in the declarations, so they are read with
    // wideArg and not converted from 8-bit text.
    c.returnInt(self<TFIInformer>(c).GetFileTypeFromFile(wideArg(c, 1)));
}
void TFIInformer_GetFileTypeFromMemory(NativeCall& c) {
    // The TFIMemoryIO argument comes from the script, and the informer only queries it for its
    // type.
    c.returnInt(self<TFIInformer>(c).GetFileTypeFromMemory(objectArg<TFIMemoryIO>(c, 1)));
}
void TFIInformer_GetFileTypeFromStream(NativeCall& c) {
    c.returnInt(self<TFIInformer>(c).GetFileTypeFromStream(objectArg<rtl::TStream>(c, 1)));
}
void TFIInformer_GetFIFFromFileName(NativeCall& c) {
    c.returnInt(self<TFIInformer>(c).GetFIFFromFileName(wideArg(c, 1)));
}
void TFIInformer_SupportsExportType(NativeCall& c) {
    // Both arguments are codes, a format and an image type, in the declared order.
    c.returnBool(self<TFIInformer>(c).SupportsExportType(code(c, 1), code(c, 2)));
}
void TFIInformer_SupportsExportBPP(NativeCall& c) {
    // The bit depth uses i32, while the format uses code; both narrow the script integer to 32
    // bits.
    c.returnBool(self<TFIInformer>(c).SupportsExportBPP(code(c, 1), i32(c, 2)));
}
// The library's path is the script's 8-bit text (cp1251).
void TFIInformer_RegisterExternalPlugin(NativeCall& c) {
    c.returnInt(self<TFIInformer>(c).RegisterExternalPlugin(
        ansiArgWide(c, 1), ansiArg(c, 2), ansiArg(c, 3), ansiArg(c, 4), ansiArg(c, 5)));
}
void TFIInformer_PluginEnabled_Read(NativeCall& c) {
    // Indexed read: argument 1 is the index (the format), and the Boolean is the value read.
    c.returnBool(self<TFIInformer>(c).PluginEnabled(code(c, 1)));
}
void TFIInformer_PluginEnabled_Write(NativeCall& c) {
    // Indexed write: the assigned value comes first and the index second. For
    // Informer.PluginEnabled[5] := True, boolArg(1) is True and intArg(2) is 5. That is why the
    // index is read from argument 2.
    self<TFIInformer>(c).SetPluginEnabled(code(c, 2), c.boolArg(1));
}

// --- TFITag ---------------------------------------------------------------------------

void TFITag_Clone(NativeCall& c) {
    // Clone hands back an owning pointer. Its release() passes the new tag to returnNewObject, so
    // the C++ side no longer owns it.
    returnNewObject(c, self<TFITag>(c).Clone().release());
}
void TFITag_ToString(NativeCall& c) {
    // The model code comes first and the Make string second, as in the script declaration.
    returnAnsi(c, self<TFITag>(c).ToString(code(c, 1), ansiArg(c, 2)));
}
void TFITag_Key_Read(NativeCall& c) {
    returnAnsi(c, self<TFITag>(c).Key());
}
void TFITag_Key_Write(NativeCall& c) {
    // Key, Description, ID, TagType, Count and Length are read/write pairs. The value to set is
    // always argument 1, since these properties have no index.
    self<TFITag>(c).SetKey(ansiArg(c, 1));
}
void TFITag_Description_Read(NativeCall& c) {
    returnAnsi(c, self<TFITag>(c).Description());
}
void TFITag_Description_Write(NativeCall& c) {
    self<TFITag>(c).SetDescription(ansiArg(c, 1));
}
void TFITag_ID_Read(NativeCall& c) {
    c.returnInt(self<TFITag>(c).ID());
}
void TFITag_ID_Write(NativeCall& c) {
    // ID is declared as Word, so the cast keeps only the low 16 bits: 65537 is stored as 1.
    self<TFITag>(c).SetID(static_cast<std::uint16_t>(c.intArg(1)));
}
void TFITag_TagType_Read(NativeCall& c) {
    c.returnInt(self<TFITag>(c).TagType());
}
void TFITag_TagType_Write(NativeCall& c) {
    // The tag type is a code narrowed to int and passed on unchanged.
    self<TFITag>(c).SetTagType(code(c, 1));
}
void TFITag_Count_Read(NativeCall& c) {
    c.returnInt(self<TFITag>(c).Count());
}
void TFITag_Count_Write(NativeCall& c) {
    // Count and Length are Cardinal, so a negative script value wraps to a large unsigned count.
    self<TFITag>(c).SetCount(u32(c, 1));
}
void TFITag_Length_Read(NativeCall& c) {
    c.returnInt(self<TFITag>(c).Length());
}
void TFITag_Length_Write(NativeCall& c) {
    self<TFITag>(c).SetLength(u32(c, 1));
}

// --- TFIBitmap --------------------------------------------------------------------------

void TFIBitmap_Create(NativeCall& c) {
    // Scripts build bitmaps through kTFIBitmapFactories (makeBitmap, which reads the four
    // constructor arguments). This entry only hands the name to noFactory.
    RuntimeClasses::noFactory(c, "TFIBitmap.Create");
}

// The KS_BMP_* macros stamp out bitmap thunks by argument shape: no argument, one code, one or two
// floats.
#define KS_BMP_BOOL(Name)                                                                          \
    void TFIBitmap_##Name(NativeCall& c) {                                                         \
        c.returnBool(self<TFIBitmap>(c).Name());                                                   \
    }
#define KS_BMP_BOOL_INT(Name)                                                                      \
    void TFIBitmap_##Name(NativeCall& c) {                                                         \
        c.returnBool(self<TFIBitmap>(c).Name(code(c, 1)));                                         \
    }
#define KS_BMP_BOOL_FLOAT(Name)                                                                    \
    void TFIBitmap_##Name(NativeCall& c) {                                                         \
        c.returnBool(self<TFIBitmap>(c).Name(c.floatArg(1)));                                      \
    }
#define KS_BMP_BOOL_FLOAT2(Name)                                                                   \
    void TFIBitmap_##Name(NativeCall& c) {                                                         \
        c.returnBool(self<TFIBitmap>(c).Name(c.floatArg(1), c.floatArg(2)));                       \
    }
// Adds the _Read suffix so the generated names match what KS_RO and KS_RW paste together in the
// member table.
#define KS_BMP_UINT(Name)                                                                          \
    void TFIBitmap_##Name##_Read(NativeCall& c) {                                                  \
        c.returnInt(self<TFIBitmap>(c).Name());                                                    \
    }

// Every expansion below is referenced by name in kTFIBitmapMembers. The Tmo* forms take two
// doubles, and the CanSave, ColorQuantize, Dither and MultigridPoissonSolver forms take one code.
KS_BMP_BOOL(IsGrayScale)
KS_BMP_BOOL(HasBackgroundColor)
KS_BMP_BOOL(ConvertTo4Bits)
KS_BMP_BOOL(ConvertTo8Bits)
KS_BMP_BOOL(ConvertToGrayscale)
KS_BMP_BOOL(ConvertTo16Bits555)
KS_BMP_BOOL(ConvertTo16Bits565)
KS_BMP_BOOL(ConvertTo24Bits)
KS_BMP_BOOL(ConvertTo32Bits)
KS_BMP_BOOL(ConvertToRGBF)
KS_BMP_BOOL(FlipHorizontal)
KS_BMP_BOOL(FlipVertical)
KS_BMP_BOOL(Invert)
KS_BMP_BOOL(PreMultiplyWithAlpha)
KS_BMP_BOOL_INT(CanSave)
KS_BMP_BOOL_INT(ColorQuantize)
KS_BMP_BOOL_INT(Dither)
KS_BMP_BOOL_INT(MultigridPoissonSolver)
KS_BMP_BOOL_FLOAT(Rotate)
KS_BMP_BOOL_FLOAT(AdjustGamma)
KS_BMP_BOOL_FLOAT(AdjustBrightness)
KS_BMP_BOOL_FLOAT(AdjustContrast)
KS_BMP_BOOL_FLOAT2(TmoDrago03)
KS_BMP_BOOL_FLOAT2(TmoReinhard05)
KS_BMP_BOOL_FLOAT2(TmoFattal02)

void TFIBitmap_SetSize(NativeCall& c) {
    // Width, Height and Bpp are read as signed 32-bit values and the three masks as unsigned,
    // following the declared Integer and Cardinal types.
    c.returnBool(self<TFIBitmap>(c).SetSize(i32(c, 1), i32(c, 2), i32(c, 3), u32(c, 4), u32(c, 5),
                                            u32(c, 6)));
}
void TFIBitmap_SetSizeEx(NativeCall& c) {
    // The Ex form takes the image type first and then the same size and mask arguments as SetSize,
    // shifted by one position.
    c.returnBool(self<TFIBitmap>(c).SetSizeEx(code(c, 1), i32(c, 2), i32(c, 3), i32(c, 4),
                                              u32(c, 5), u32(c, 6), u32(c, 7)));
}
void TFIBitmap_Assign(NativeCall& c) {
    // The Source bitmap comes from the script as an object argument.
    self<TFIBitmap>(c).Assign(bitmapArg(c, 1));
}
void TFIBitmap_Change(NativeCall& c) {
    self<TFIBitmap>(c).Change();
}
// A virtual call: each class's own Clear runs.
void TFIBitmap_Clear(NativeCall& c) {
    // The DoChange flag is the first and only argument.
    self<TFIBitmap>(c).Clear(c.boolArg(1));
}
void TFIBitmap_LoadFromFile(NativeCall& c) {
    // The file name is a WideString and the flags follow as a signed 32-bit value.
    c.returnBool(self<TFIBitmap>(c).LoadFromFile(wideArg(c, 1), i32(c, 2)));
}
void TFIBitmap_LoadFromMemory(NativeCall& c) {
    c.returnBool(self<TFIBitmap>(c).LoadFromMemory(objectArg<TFIMemoryIO>(c, 1), i32(c, 2)));
}
void TFIBitmap_LoadFromStream(NativeCall& c) {
    c.returnBool(self<TFIBitmap>(c).LoadFromStream(objectArg<rtl::TStream>(c, 1), i32(c, 2)));
}
void TFIBitmap_SaveToFile(NativeCall& c) {
    // Argument order follows the declaration: file name, format code, then flags.
    c.returnBool(self<TFIBitmap>(c).SaveToFile(wideArg(c, 1), code(c, 2), i32(c, 3)));
}
void TFIBitmap_SaveToMemory(NativeCall& c) {
    // The format comes before the target memory stream, unlike the load methods, which take the
    // stream first and the flag second.
    c.returnBool(
        self<TFIBitmap>(c).SaveToMemory(code(c, 1), objectArg<TFIMemoryIO>(c, 2), i32(c, 3)));
}
void TFIBitmap_SaveToStream(NativeCall& c) {
    c.returnBool(
        self<TFIBitmap>(c).SaveToStream(code(c, 1), objectArg<rtl::TStream>(c, 2), i32(c, 3)));
}
void TFIBitmap_GetPixelIndex(NativeCall& c) {
    // The Byte var parameter is emulated by copying. The script's current value is loaded,
    // GetPixelIndex may overwrite it through the reference, and the result is stored back whether
    // or not the call succeeded. On failure the script therefore sees whatever the call left in
    // value, starting from its own prior value.
    std::uint8_t value = loadVar<std::uint8_t>(c, 3);
    const bool ok = self<TFIBitmap>(c).GetPixelIndex(u32(c, 1), u32(c, 2), value);
    storeVar<std::uint8_t>(c, 3, value);
    c.returnBool(ok);
}
void TFIBitmap_SetPixelIndex(NativeCall& c) {
    // Value is declared as Byte, so only the low 8 bits reach the bitmap: 300 becomes 44.
    c.returnBool(self<TFIBitmap>(c).SetPixelIndex(u32(c, 1), u32(c, 2),
                                                  static_cast<std::uint8_t>(c.intArg(3))));
}
void TFIBitmap_ConvertToStandartType(NativeCall& c) {
    c.returnBool(self<TFIBitmap>(c).ConvertToStandartType(c.boolArg(1)));
}
void TFIBitmap_ConvertToType(NativeCall& c) {
    c.returnBool(self<TFIBitmap>(c).ConvertToType(code(c, 1), c.boolArg(2)));
}
void TFIBitmap_Threshold(NativeCall& c) {
    // The threshold is truncated to 8 bits the same way as SetPixelIndex's value.
    c.returnBool(self<TFIBitmap>(c).Threshold(static_cast<std::uint8_t>(c.intArg(1))));
}
void TFIBitmap_ToneMapping(NativeCall& c) {
    // The operator is a code, followed by the two parameters whose meaning depends on that
    // operator.
    c.returnBool(self<TFIBitmap>(c).ToneMapping(code(c, 1), c.floatArg(2), c.floatArg(3)));
}
void TFIBitmap_DestroyICCProfile(NativeCall& c) {
    self<TFIBitmap>(c).DestroyICCProfile();
}
void TFIBitmap_GetMetadataCount(NativeCall& c) {
    // Counts the tags of the given metadata model. The model is passed as a code.
    c.returnInt(self<TFIBitmap>(c).GetMetadataCount(code(c, 1)));
}
// The tag found is stored into the script's tag, or into a new one the
// script owns when its variable holds nil.
void TFIBitmap_GetMetadata(NativeCall& c) {
    // The var Tag parameter holds an object handle, which objectOf resolves. A resolved object
    // that is not a TFITag gives a null pointer here.
    TFITag* tag = dynamic_cast<TFITag*>(objectOf(loadVar<std::uint32_t>(c, 3)));
    // A non-zero handle that is not a TFITag is rejected before the bitmap is touched. A zero
    // handle (nil) leaves tag null, so GetMetadata receives a null pointer to fill.
    if (!tag && loadVar<std::uint32_t>(c, 3)) raiseWrongClass();
    TFITag* before = tag;
    const bool ok = self<TFIBitmap>(c).GetMetadata(code(c, 1), ansiArg(c, 2), tag);
    // Only a replaced pointer is written back. requireHandle gives the new tag a script handle so
    // the script variable refers to it; if the script's own tag was reused, the variable is left
    // unchanged.
    if (tag != before) storeVar<std::uint32_t>(c, 3, tag->requireHandle());
    c.returnBool(ok);
}
void TFIBitmap_SetMetadata(NativeCall& c) {
    // The tag is passed in by object argument and nothing is written back.
    c.returnBool(
        self<TFIBitmap>(c).SetMetadata(code(c, 1), ansiArg(c, 2), objectArg<TFITag>(c, 3)));
}
void TFIBitmap_RotateEx(NativeCall& c) {
    // Five doubles in the declared order (angle, shifts, origin), then the UseMask flag.
    c.returnBool(self<TFIBitmap>(c).RotateEx(c.floatArg(1), c.floatArg(2), c.floatArg(3),
                                             c.floatArg(4), c.floatArg(5), c.boolArg(6)));
}
void TFIBitmap_Rescale(NativeCall& c) {
    // The new size and the filter code are followed by the Dest bitmap.
    c.returnBool(self<TFIBitmap>(c).Rescale(i32(c, 1), i32(c, 2), code(c, 3), bitmapArg(c, 4)));
}
void TFIBitmap_MakeThumbnail(NativeCall& c) {
    // The maximum pixel size and the Convert flag are followed by the Dest bitmap.
    c.returnBool(self<TFIBitmap>(c).MakeThumbnail(i32(c, 1), c.boolArg(2), bitmapArg(c, 3)));
}
void TFIBitmap_AdjustColors(NativeCall& c) {
    // Brightness, contrast and gamma as doubles, then the Invert flag.
    c.returnBool(
        self<TFIBitmap>(c).AdjustColors(c.floatArg(1), c.floatArg(2), c.floatArg(3), c.boolArg(4)));
}
void TFIBitmap_SwapPaletteIndices(NativeCall& c) {
    std::uint8_t a = loadVar<std::uint8_t>(c, 1), b = loadVar<std::uint8_t>(c, 2);
    // The returned Cardinal passes back through returnInt.
    c.returnInt(self<TFIBitmap>(c).SwapPaletteIndices(a, b));
}
void TFIBitmap_Copy(NativeCall& c) {
    // The rectangle is given as Left, Top, Right, Bottom, followed by the Dest bitmap.
    c.returnBool(
        self<TFIBitmap>(c).Copy(i32(c, 1), i32(c, 2), i32(c, 3), i32(c, 4), bitmapArg(c, 5)));
}
void TFIBitmap_Paste(NativeCall& c) {
    // Src comes first, then its Left and Top position, and finally the Alpha value.
    c.returnBool(self<TFIBitmap>(c).Paste(bitmapArg(c, 1), i32(c, 2), i32(c, 3), i32(c, 4)));
}
void TFIBitmap_SplitChannels(NativeCall& c) {
    // Each of the three channel bitmaps is a separate object argument, in red, green, blue order.
    c.returnBool(
        self<TFIBitmap>(c).SplitChannels(bitmapArg(c, 1), bitmapArg(c, 2), bitmapArg(c, 3)));
}
void TFIBitmap_CombineChannels(NativeCall& c) {
    c.returnBool(
        self<TFIBitmap>(c).CombineChannels(bitmapArg(c, 1), bitmapArg(c, 2), bitmapArg(c, 3)));
}
// The exchange members (codelib/fibitmapexchange.h).
void TFIBitmap_CaptureWindow(NativeCall& c) {
    // These are free functions in codelib that take the bitmap pointer. They are exposed to
    // scripts as if they were TFIBitmap methods.
    c.returnBool(codelib::CaptureWindow(&self<TFIBitmap>(c), handleArg(c, 1), handleArg(c, 2)));
}
void TFIBitmap_FromClipboard(NativeCall& c) {
    c.returnBool(codelib::FromClipboard(&self<TFIBitmap>(c)));
}
void TFIBitmap_FromHandle(NativeCall& c) {
    c.returnBool(codelib::FromHandle(&self<TFIBitmap>(c), handleArg(c, 1)));
}
void TFIBitmap_FromHBITMAP(NativeCall& c) {
    c.returnBool(codelib::FromHBITMAP(&self<TFIBitmap>(c), handleArg(c, 1)));
}
void TFIBitmap_FromTBitmap(NativeCall& c) {
    c.returnBool(codelib::FromTBitmap(&self<TFIBitmap>(c), objectArg<vcl::TBitmap>(c, 1)));
}
void TFIBitmap_ToClipboard(NativeCall& c) {
    // NewOwner is a window handle read as an integer.
    c.returnBool(codelib::ToClipboard(&self<TFIBitmap>(c), handleArg(c, 1)));
}
void TFIBitmap_ToHandle(NativeCall& c) {
    // The handle is returned to the script as a plain integer.
    c.returnInt(codelib::ToHandle(&self<TFIBitmap>(c)));
}
void TFIBitmap_ToHBITMAP(NativeCall& c) {
    // The HBITMAP is returned as a plain integer, like ToHandle.
    c.returnInt(codelib::ToHBITMAP(&self<TFIBitmap>(c)));
}
void TFIBitmap_ToTBitmap(NativeCall& c) {
    // ToTBitmap builds a new VCL bitmap. Its owning pointer is released to returnNewObject, so the
    // script receives a new object on each call.
    returnNewObject(c, codelib::ToTBitmap(&self<TFIBitmap>(c)).release());
}
void TFIBitmap_Draw(NativeCall& c) {
    // The device context is a handle and is followed by the destination position.
    codelib::Draw(&self<TFIBitmap>(c), handleArg(c, 1), i32(c, 2), i32(c, 3));
}
void TFIBitmap_DrawEx(NativeCall& c) {
    // After the device context come four destination values and four source values, in the order
    // of the declaration.
    codelib::DrawEx(&self<TFIBitmap>(c), handleArg(c, 1), i32(c, 2), i32(c, 3), i32(c, 4),
                    i32(c, 5), i32(c, 6), i32(c, 7), i32(c, 8), i32(c, 9));
}
void TFIBitmap_DrawRect(NativeCall& c) {
    // TRect parameters are read by rectArg at positions 2 and 3.
    codelib::DrawRect(&self<TFIBitmap>(c), handleArg(c, 1), rectArg(c, 2), rectArg(c, 3));
}
void TFIBitmap_AlphaDraw(NativeCall& c) {
    // Same arguments as Draw. The alpha-aware drawing is done by codelib::AlphaDraw.
    codelib::AlphaDraw(&self<TFIBitmap>(c), handleArg(c, 1), i32(c, 2), i32(c, 3));
}
void TFIBitmap_AlphaDrawEx(NativeCall& c) {
    // Same arguments as DrawEx, passed to the alpha-aware codelib function.
    codelib::AlphaDrawEx(&self<TFIBitmap>(c), handleArg(c, 1), i32(c, 2), i32(c, 3), i32(c, 4),
                         i32(c, 5), i32(c, 6), i32(c, 7), i32(c, 8), i32(c, 9));
}
void TFIBitmap_AlphaDrawRect(NativeCall& c) {
    // Same TRect handling as DrawRect, passed to the alpha-aware codelib function.
    codelib::AlphaDrawRect(&self<TFIBitmap>(c), handleArg(c, 1), rectArg(c, 2), rectArg(c, 3));
}

// These expansions create the _Read thunks for the read-only properties. TransparentIndex's reader
// also serves the read/write property, whose writer is defined separately below.
KS_BMP_UINT(Width)
KS_BMP_UINT(Height)
KS_BMP_UINT(BitsPerPixel)
KS_BMP_UINT(ImageType)
KS_BMP_UINT(ColorType)
KS_BMP_UINT(Line)
KS_BMP_UINT(Pitch)
KS_BMP_UINT(DIBSize)
KS_BMP_UINT(ColorsUsed)
KS_BMP_UINT(PaletteSize)
KS_BMP_UINT(RedMask)
KS_BMP_UINT(GreenMask)
KS_BMP_UINT(BlueMask)
KS_BMP_UINT(TransparencyCount)
KS_BMP_UINT(TransparentIndex)

void TFIBitmap_HorzResolution_Read(NativeCall& c) {
    // The resolution properties are indexed by TResType. When reading, the index is argument 1.
    c.returnFloat(self<TFIBitmap>(c).HorzResolution(resArg(c, 1)));
}
void TFIBitmap_HorzResolution_Write(NativeCall& c) {
    // When writing, the assigned double is argument 1 and the TResType index is argument 2.
    self<TFIBitmap>(c).SetHorzResolution(resArg(c, 2), c.floatArg(1));
}
void TFIBitmap_VertResolution_Read(NativeCall& c) {
    c.returnFloat(self<TFIBitmap>(c).VertResolution(resArg(c, 1)));
}
void TFIBitmap_VertResolution_Write(NativeCall& c) {
    // Same value-then-index order as HorzResolution_Write.
    self<TFIBitmap>(c).SetVertResolution(resArg(c, 2), c.floatArg(1));
}
void TFIBitmap_Transparent_Read(NativeCall& c) {
    c.returnBool(self<TFIBitmap>(c).Transparent());
}
void TFIBitmap_Transparent_Write(NativeCall& c) {
    self<TFIBitmap>(c).SetTransparent(c.boolArg(1));
}
void TFIBitmap_TransparentIndex_Write(NativeCall& c) {
    // Pairs with the TransparentIndex reader generated by KS_BMP_UINT for the KS_RW entry.
    self<TFIBitmap>(c).SetTransparentIndex(i32(c, 1));
}
void TFIBitmap_Channel_Read(NativeCall& c) {
    // Each read builds a new bitmap holding one channel, and ownership goes to the script. Reading
    // Channel[c] twice yields two separate objects.
    returnNewObject(c, self<TFIBitmap>(c).Channel(code(c, 1)).release());
}
void TFIBitmap_Channel_Write(NativeCall& c) {
    // The assigned bitmap is argument 1 and the channel index is argument 2.
    self<TFIBitmap>(c).SetChannel(code(c, 2), bitmapArg(c, 1));
}
void TFIBitmap_ComplexChannel_Read(NativeCall& c) {
    // Works like Channel_Read but calls ComplexChannel.
    returnNewObject(c, self<TFIBitmap>(c).ComplexChannel(code(c, 1)).release());
}
void TFIBitmap_ComplexChannel_Write(NativeCall& c) {
    // Same value-then-index order as Channel_Write.
    self<TFIBitmap>(c).SetComplexChannel(code(c, 2), bitmapArg(c, 1));
}
void TFIBitmap_OnChange_Read(NativeCall& c) {
    // The stored notify event is returned as a script event value.
    returnEvent(c, self<TFIBitmap>(c).OnChange());
}
void TFIBitmap_OnChange_Write(NativeCall& c) {
    // notifyEventArg turns the script's TNotifyEvent (declared in kTypes) into the bitmap's
    // handler.
    self<TFIBitmap>(c).SetOnChange(notifyEventArg(c, 1));
}
// OnChanging is bound without a declaration: its parameters (the library's
// handles) are no script types, so no script reaches it. Reading answers
// nil; writing nil clears it.
void TFIBitmap_OnChanging_Read(NativeCall& c) {
    c.returnInt(0);
}
void TFIBitmap_OnChanging_Write(NativeCall& c) {
    // A non-zero value is ignored, so the only effect a write can have is clearing the handler.
    if (c.intArg(1) == 0) self<TFIBitmap>(c).SetOnChanging({});
}

// --- TFIMemoryIO ------------------------------------------------------------------------

void TFIMemoryIO_Tell(NativeCall& c) {
    // The current position is returned as an integer.
    c.returnInt(self<TFIMemoryIO>(c).Tell());
}
void TFIMemoryIO_Seek(NativeCall& c) {
    // Offset is a signed 32-bit value. Origin is declared as Word, so only its low 16 bits are
    // kept.
    c.returnBool(self<TFIMemoryIO>(c).Seek(i32(c, 1), static_cast<std::uint16_t>(c.intArg(2))));
}
void TFIMemoryIO_Format_Read(NativeCall& c) {
    // The format code of the stream's contents is returned as an integer.
    c.returnInt(self<TFIMemoryIO>(c).Format());
}

// --- TFIMultiBitmap ---------------------------------------------------------------------

void TFIMultiBitmap_Create(NativeCall& c) {
    // Script construction goes through makeMultiBitmap in kTFIMultiBitmapFactories, which reads
    // KeepCacheInMemory.
    RuntimeClasses::noFactory(c, "TFIMultiBitmap.Create");
}
// File names of the multi-page bitmap are the script's 8-bit text (cp1251).
void TFIMultiBitmap_CreateBitmap(NativeCall& c) {
    c.returnBool(self<TFIMultiBitmap>(c).CreateBitmap(code(c, 1), ansiArgWide(c, 2), i32(c, 3)));
}
void TFIMultiBitmap_Open(NativeCall& c) {
    // Arguments: the file name converted from 8-bit text, the ReadOnly flag, then the flags.
    c.returnBool(self<TFIMultiBitmap>(c).Open(ansiArgWide(c, 1), c.boolArg(2), i32(c, 3)));
}
void TFIMultiBitmap_Close(NativeCall& c) {
    // Flags are the only argument.
    c.returnBool(self<TFIMultiBitmap>(c).Close(i32(c, 1)));
}
void TFIMultiBitmap_AppendPage(NativeCall& c) {
    self<TFIMultiBitmap>(c).AppendPage(bitmapArg(c, 1));
}
void TFIMultiBitmap_InsertPage(NativeCall& c) {
    // The page number comes before the bitmap, as in the declaration.
    self<TFIMultiBitmap>(c).InsertPage(i32(c, 1), bitmapArg(c, 2));
}
void TFIMultiBitmap_DeletePage(NativeCall& c) {
    self<TFIMultiBitmap>(c).DeletePage(i32(c, 1));
}
void TFIMultiBitmap_MovePage(NativeCall& c) {
    // Target comes first and Source second.
    c.returnBool(self<TFIMultiBitmap>(c).MovePage(i32(c, 1), i32(c, 2)));
}
void TFIMultiBitmap_LockPage(NativeCall& c) {
    // The page is locked into the DestBitmap that the script supplies.
    self<TFIMultiBitmap>(c).LockPage(i32(c, 1), bitmapArg(c, 2));
}
void TFIMultiBitmap_UnlockPage(NativeCall& c) {
    // The Changed flag tells UnlockPage whether the page was modified.
    self<TFIMultiBitmap>(c).UnlockPage(bitmapArg(c, 1), c.boolArg(2));
}
// The script's Pages is one Integer variable: at most one number is written.
void TFIMultiBitmap_GetLockedPageNumbers(NativeCall& c) {
    std::int32_t page = loadVar<std::int32_t>(c, 1);
    // The requested count is clamped to 1 so the call cannot write past the single page slot. A
    // script Count of 5 is passed as 1, while 0 or a negative count is passed unchanged.
    int count = std::min(loadVar<std::int32_t>(c, 2), 1);
    const bool ok = self<TFIMultiBitmap>(c).GetLockedPageNumbers(&page, count);
    // Both page and count are written back whatever the call returned, so the script sees the
    // count reported by GetLockedPageNumbers.
    storeVar<std::int32_t>(c, 1, page);
    storeVar<std::int32_t>(c, 2, count);
    c.returnBool(ok);
}
void TFIMultiBitmap_MemoryCache_Read(NativeCall& c) {
    c.returnBool(self<TFIMultiBitmap>(c).MemoryCache());
}
void TFIMultiBitmap_MemoryCache_Write(NativeCall& c) {
    // The cache flag is the property's only argument.
    self<TFIMultiBitmap>(c).SetMemoryCache(c.boolArg(1));
}
void TFIMultiBitmap_PageCount_Read(NativeCall& c) {
    c.returnInt(self<TFIMultiBitmap>(c).PageCount());
}
void TFIMultiBitmap_LockedPageCount_Read(NativeCall& c) {
    // Returns the number of locked pages, not their numbers.
    c.returnInt(self<TFIMultiBitmap>(c).LockedPageCount());
}

// --- routines -----------------------------------------------------------------------------

// The program's one information object: a script cannot free it.
void Informer(NativeCall& c) {
    TFIInformer* informer = codelib::Informer();
    // The ownership flag is set again on every call before the shared object is handed out, so
    // each script reference sees it as program-owned.
    informer->setProgramOwned(true);
    returnObject(c, informer);
}
// The lookup function is chosen at compile time, giving one thunk per colour table. Routines have
// no self, so they read their first parameter at argument 0, while the method thunks start at
// argument 1.
template <bool (*Lookup)(const std::string&, std::uint8_t&, std::uint8_t&, std::uint8_t&)>
void lookupColor(NativeCall& c) {
    std::uint8_t r = loadVar<std::uint8_t>(c, 1), g = loadVar<std::uint8_t>(c, 2),
                 b = loadVar<std::uint8_t>(c, 3);
    // The three Byte var parameters go in by reference. All three are stored back whether or not
    // the colour name was found.
    const bool ok = Lookup(ansiArg(c, 0), r, g, b);
    storeVar<std::uint8_t>(c, 1, r);
    storeVar<std::uint8_t>(c, 2, g);
    storeVar<std::uint8_t>(c, 3, b);
    c.returnBool(ok);
}
void JPEGTransform(NativeCall& c) {
    // Both file names are converted from 8-bit script text. The operation code and the Perfect
    // flag follow them.
    c.returnBool(
        codelib::JPEGTransform(ansiArgWide(c, 0), ansiArgWide(c, 1), code(c, 2), c.boolArg(3)));
}
void JPEGCrop(NativeCall& c) {
    // The crop rectangle follows the two file names as Left, Top, Right, Bottom.
    c.returnBool(codelib::JPEGCrop(ansiArgWide(c, 0), ansiArgWide(c, 1), i32(c, 2), i32(c, 3),
                                   i32(c, 4), i32(c, 5)));
}

// --- tables -------------------------------------------------------------------------------

#define KS_RO(Class, Name, Type) property(#Name, Type, 1, Class##_##Name##_Read, nullptr)
// KS_RO and KS_RW paste Class_Name_Read and Class_Name_Write, so each property needs thunks with
// exactly those names. Flag 1 with a null writer marks read-only, and flag 0 marks read/write.
#define KS_RW(Class, Name, Type)                                                                   \
    property(#Name, Type, 0, Class##_##Name##_Read, Class##_##Name##_Write)
// A member scripts cannot see (its types are no script types).
#define KS_HIDDEN_RO(Name, Type) property(Name, Type, 1, nullptr, nullptr)
// These members are declared so that scripts compile against the full member list, but no thunk is
// attached for either reading or writing.
#define KS_HIDDEN_RW(Name, Type) property(Name, Type, 0, nullptr, nullptr)

// TNotifyEvent and TResType are declared before any class, because the OnChange and resolution
// properties use them. The TResType ordinals follow the order listed.
const TypeDecl kTypes[] = {
    {"TNotifyEvent", "Procedure ( Sender : TObject)"},
    {"TResType", "(rtDotsPerInch, rtDotsPerMeter, rtDotsPerCentimeter)"},
};

// The base class has only IsValid; the subclasses list their own members.
const MemberDecl kTFIObjectMembers[] = {
    method("Function IsValid : Boolean", TFIObject_IsValid),
};

// Entries with a nullptr thunk, such as GetFileTypeFromHandle and RegisterLocalPlugin, are
// declared but have no native implementation. Their parameters are library pointer and callback
// types.
const MemberDecl kTFIInformerMembers[] = {
    method("Function GetFreeImageVersion : string", TFIInformer_GetFreeImageVersion),
    method("Function GetCopyrightMessage : string", TFIInformer_GetCopyrightMessage),
    method("Function GetFIFCount : Integer", TFIInformer_GetFIFCount),
    method("Function GetFIFFromFormat( const Format : string) : FIFormat",
           TFIInformer_GetFIFFromFormat),
    method("Function GetFIFFromMime( const Mime : string) : FIFormat", TFIInformer_GetFIFFromMime),
    method("Function GetFormatFromFIF( FIF : FIFormat) : string", TFIInformer_GetFormatFromFIF),
    method("Function GetFIFExensionList( FIF : FIFormat) : string", TFIInformer_GetFIFExensionList),
    method("Function GetFIFDescription( FIF : FIFormat) : string", TFIInformer_GetFIFDescription),
    method("Function GetFIFRegExpr( FIF : FIFormat) : string", TFIInformer_GetFIFRegExpr),
    method("Function GetFileTypeFromFile( const FileName : WideString) : FIFormat",
           TFIInformer_GetFileTypeFromFile),
    method("Function GetFileTypeFromHandle( IO : PFreeImageIO; Handle : fi_handle; Size : "
           "Integer) : FIFormat",
           nullptr),
    method("Function GetFileTypeFromMemory( MemIO : TFIMemoryIO) : FIFormat",
           TFIInformer_GetFileTypeFromMemory),
    method("Function GetFileTypeFromStream( Stream : TStream) : FIFormat",
           TFIInformer_GetFileTypeFromStream),
    method("Function GetFIFFromFileName( const FileName : WideString) : FIFormat",
           TFIInformer_GetFIFFromFileName),
    method("Function SupportsReading( FIF : FIFormat) : Boolean", TFIInformer_SupportsReading),
    method("Function SupportsWriting( FIF : FIFormat) : Boolean", TFIInformer_SupportsWriting),
    method("Function SupportsExportType( FIF : FIFormat; ImageType : FIImageType) : Boolean",
           TFIInformer_SupportsExportType),
    method("Function SupportsExportBPP( FIF : FIFormat; BitsPerPixel : Integer) : Boolean",
           TFIInformer_SupportsExportBPP),
    method("Function SupportsICCProfiles( FIF : FIFormat) : Boolean",
           TFIInformer_SupportsICCProfiles),
    method("Function RegisterLocalPlugin( InitProc : FI_InitProc; const Format, Description, "
           "Extension, RegExpr : string) : FIFormat",
           nullptr),
    method("Function RegisterExternalPlugin( const Path, Format, Description, Extension, RegExpr "
           ": string) : FIFormat",
           TFIInformer_RegisterExternalPlugin),
    KS_RW(TFIInformer, PluginEnabled, "Boolean FIFormat"),
};

// The PFITAG constructor has no thunk. Scripts create tags through the TObject.Create factory
// instead.
const MemberDecl kTFITagMembers[] = {
    method("Constructor Create( ATag : PFITAG)", nullptr),
    method("Function Clone : TFITag", TFITag_Clone),
    method("Function ToString( Model : FIMDModel; Make : string) : string", TFITag_ToString),
    KS_RW(TFITag, Key, "string"),
    KS_RW(TFITag, Description, "string"),
    KS_RW(TFITag, ID, "Word"),
    KS_RW(TFITag, TagType, "FIMDType"),
    KS_RW(TFITag, Count, "Cardinal"),
    KS_RW(TFITag, Length, "Cardinal"),
    KS_HIDDEN_RW("Value", "Pointer"),
    KS_HIDDEN_RO("Tag", "PFITAG"),
};

// Methods whose parameters are raw pointers, handles or TRGBQuad records are declared with
// nullptr. Everything else maps to a thunk above.
const MemberDecl kTFIBitmapMembers[] = {
    method("Constructor Create( ImageType : FIImageType; Width : Integer; Height : Integer; Bpp "
           ": Integer)",
           TFIBitmap_Create),
    method("Constructor CreateFromRawBits( Bits : PByte; Width, Height, Pitch : Integer; Bpp : "
           "Cardinal; RedMask, GreenMask, BlueMask : Cardinal; TopDown : Boolean)",
           nullptr),
    method("Function SetSize( Width, Height, Bpp : Integer; RedMask : Cardinal; GreenMask : "
           "Cardinal; BlueMask : Cardinal) : Boolean",
           TFIBitmap_SetSize),
    method("Function SetSizeEx( ImageType : FIImageType; Width, Height, Bpp : Integer; RedMask : "
           "Cardinal; GreenMask : Cardinal; BlueMask : Cardinal) : Boolean",
           TFIBitmap_SetSizeEx),
    method("Procedure Assign( Source : TFIBitmap)", TFIBitmap_Assign),
    method("Procedure Change", TFIBitmap_Change),
    method("Procedure Clear( DoChange : Boolean)", TFIBitmap_Clear),
    method("Function IsGrayScale : Boolean", TFIBitmap_IsGrayScale),
    method("Function HasBackgroundColor : Boolean", TFIBitmap_HasBackgroundColor),
    method("Function LoadFromFile( const FileName : WideString; Flags : Integer) : Boolean",
           TFIBitmap_LoadFromFile),
    method("Function LoadFromHandle( IO : PFreeImageIO; Handle : fi_handle; Flag : Integer) : "
           "Boolean",
           nullptr),
    method("Function LoadFromMemory( MemIO : TFIMemoryIO; Flag : Integer) : Boolean",
           TFIBitmap_LoadFromMemory),
    method("Function LoadFromStream( Stream : TStream; Flag : Integer) : Boolean",
           TFIBitmap_LoadFromStream),
    method("Function CanSave( Format : FIFormat) : Boolean", TFIBitmap_CanSave),
    method("Function SaveToFile( const FileName : WideString; Format : FIFormat; Flags : "
           "Integer) : Boolean",
           TFIBitmap_SaveToFile),
    method("Function SaveToHandle( Format : FIFormat; IO : PFreeImageIO; Handle : fi_handle; "
           "Flag : Integer) : Boolean",
           nullptr),
    method("Function SaveToMemory( Format : FIFormat; MemIO : TFIMemoryIO; Flag : Integer) : "
           "Boolean",
           TFIBitmap_SaveToMemory),
    method("Function SaveToStream( Format : FIFormat; Stream : TStream; Flag : Integer) : "
           "Boolean",
           TFIBitmap_SaveToStream),
    method("Function GetPixelIndex( X, Y : Cardinal; var Value : Byte) : Boolean",
           TFIBitmap_GetPixelIndex),
    method("Function GetPixelColor( X, Y : Cardinal; var Value : TRGBQuad) : Boolean", nullptr),
    method("Function SetPixelIndex( X, Y : Cardinal; Value : Byte) : Boolean",
           TFIBitmap_SetPixelIndex),
    method("Function SetPixelColor( X, Y : Cardinal; var Value : TRGBQuad) : Boolean", nullptr),
    method("Function ConvertTo4Bits : Boolean", TFIBitmap_ConvertTo4Bits),
    method("Function ConvertTo8Bits : Boolean", TFIBitmap_ConvertTo8Bits),
    method("Function ConvertToGrayscale : Boolean", TFIBitmap_ConvertToGrayscale),
    method("Function ConvertTo16Bits555 : Boolean", TFIBitmap_ConvertTo16Bits555),
    method("Function ConvertTo16Bits565 : Boolean", TFIBitmap_ConvertTo16Bits565),
    method("Function ConvertTo24Bits : Boolean", TFIBitmap_ConvertTo24Bits),
    method("Function ConvertTo32Bits : Boolean", TFIBitmap_ConvertTo32Bits),
    method("Function ConvertToStandartType( ScaleLinear : Boolean) : Boolean",
           TFIBitmap_ConvertToStandartType),
    method("Function ConvertToType( ImageType : FIImageType; ScaleLinear : Boolean) : Boolean",
           TFIBitmap_ConvertToType),
    method("Function ConvertToRGBF : Boolean", TFIBitmap_ConvertToRGBF),
    method("Function ConvertToRawBits( Bits : PByte; Pitch : Integer; Bpp, RedMask, GreenMask, "
           "BlueMask : Cardinal; TopDown : Boolean) : Pointer",
           nullptr),
    method("Function ColorQuantize( Algorithm : FIQuantize) : Boolean", TFIBitmap_ColorQuantize),
    method("Function ColorQuantizeEx( Algorithm : FIQuantize; PaletteSize : Integer; "
           "ReserveSize : Integer; ReservePalette : PRGBQuad) : Boolean",
           nullptr),
    method("Function Threshold( T : Byte) : Boolean", TFIBitmap_Threshold),
    method("Function Dither( Algorithm : FIDither) : Boolean", TFIBitmap_Dither),
    method("Function ToneMapping( TMO : FIToneMappingOperator; FirstParam, SecondParam : Double) "
           ": Boolean",
           TFIBitmap_ToneMapping),
    method("Function TmoDrago03( Gamma, Exposure : Double) : Boolean", TFIBitmap_TmoDrago03),
    method("Function TmoReinhard05( Intensity, Contrast : Double) : Boolean",
           TFIBitmap_TmoReinhard05),
    method("Function TmoFattal02( ColorSaturation, Attenuation : Double) : Boolean",
           TFIBitmap_TmoFattal02),
    method("Function CreateICCProfile( Data : Pointer; Size : Longint) : PFIICCPROFILE", nullptr),
    method("Procedure DestroyICCProfile", TFIBitmap_DestroyICCProfile),
    method("Function GetICCProfile : PFIICCPROFILE", nullptr),
    method("Function GetMetadataCount( Model : FIMDModel) : Cardinal", TFIBitmap_GetMetadataCount),
    method("Function FindFirstMetadata( Model : FIMDModel; var Tag : TFITag) : PFIMETADATA",
           nullptr),
    method("Function FindNextMetadata( MDHandle : PFIMETADATA; var Tag : TFITag) : Boolean",
           nullptr),
    method("Procedure FindCloseMetadata( MDHandle : PFIMETADATA)", nullptr),
    method("Function GetMetadata( Model : FIMDModel; const Key : string; var Tag : TFITag) : "
           "Boolean",
           TFIBitmap_GetMetadata),
    method("Function SetMetadata( Model : FIMDModel; const Key : string; Tag : TFITag) : Boolean",
           TFIBitmap_SetMetadata),
    method("Function Rotate( Angle : Double) : Boolean", TFIBitmap_Rotate),
    method("Function RotateEx( Angle, XShift, YShift, XOrigin, YOrigin : Double; UseMask : "
           "Boolean) : Boolean",
           TFIBitmap_RotateEx),
    method("Function FlipHorizontal : Boolean", TFIBitmap_FlipHorizontal),
    method("Function FlipVertical : Boolean", TFIBitmap_FlipVertical),
    method("Function Rescale( NewWidth, NewHeight : Integer; Filter : FIFilter; Dest : "
           "TFIBitmap) : Boolean",
           TFIBitmap_Rescale),
    method("Function MakeThumbnail( MaxPizelSize : Integer; Convert : Boolean; Dest : TFIBitmap) "
           ": Boolean",
           TFIBitmap_MakeThumbnail),
    method("Function AdjustCurve( Lut : PByte; Channel : FIColorChannel) : Boolean", nullptr),
    method("Function AdjustGamma( Gamma : Double) : Boolean", TFIBitmap_AdjustGamma),
    method("Function AdjustBrightness( Percentage : Double) : Boolean", TFIBitmap_AdjustBrightness),
    method("Function AdjustContrast( Percentage : Double) : Boolean", TFIBitmap_AdjustContrast),
    method("Function Invert : Boolean", TFIBitmap_Invert),
    method("Function GetHistogram( Histo : PDWORD; Channel : FIColorChannel) : Boolean", nullptr),
    method("Function AdjustColors( Brightness, Contrast, Gamma : Double; Invert : Boolean) : "
           "Boolean",
           TFIBitmap_AdjustColors),
    method("Function ApplyColorMapping( SrcColors : PRGBQuad; DstColors : PRGBQuad; Count : "
           "Cardinal; IgnoreAlpha : Boolean; Swap : Boolean) : Cardinal",
           nullptr),
    method("Function SwapColors( ColorA : PRGBQuad; ColorB : PRGBQuad; IgnoreAlpha : Boolean) : "
           "Cardinal",
           nullptr),
    method("Function ApplyPaletteIndexMapping( SrcIndices : PByte; DstIndices : PByte; Count : "
           "Cardinal; Swap : Boolean) : Cardinal",
           nullptr),
    method("Function SwapPaletteIndices( var IndexA, IndexB : Byte) : Cardinal",
           TFIBitmap_SwapPaletteIndices),
    method("Function Copy( Left, Top, Right, Bottom : Integer; Dest : TFIBitmap) : Boolean",
           TFIBitmap_Copy),
    method("Function Paste( Src : TFIBitmap; Left, Top : Integer; Alpha : Integer) : Boolean",
           TFIBitmap_Paste),
    method("Function Composite( UseFileBkg : Boolean; AppBkColor : PRGBQuad; BkgImage : "
           "TFIBitmap) : Boolean",
           nullptr),
    method("Function PreMultiplyWithAlpha : Boolean", TFIBitmap_PreMultiplyWithAlpha),
    method("Function MultigridPoissonSolver( NCycle : Integer) : Boolean",
           TFIBitmap_MultigridPoissonSolver),
    method("Function SplitChannels( RedChannel, GreenChannel, BlueChannel : TFIBitmap) : Boolean",
           TFIBitmap_SplitChannels),
    method("Function CombineChannels( Red, Green, Blue : TFIBitmap) : Boolean",
           TFIBitmap_CombineChannels),
    method("function CaptureWindow(ApplicationWindow, SelectedWindow: HWND): Boolean",
           TFIBitmap_CaptureWindow),
    method("function FromClipboard: Boolean", TFIBitmap_FromClipboard),
    method("function FromHandle(HMem: THandle): Boolean", TFIBitmap_FromHandle),
    method("function FromHBITMAP(HBmp: HBITMAP): Boolean", TFIBitmap_FromHBITMAP),
    method("function FromTBitmap(Bmp: TBitmap): Boolean", TFIBitmap_FromTBitmap),
    method("function ToClipboard(NewOwner: HWND): Boolean", TFIBitmap_ToClipboard),
    method("function ToHandle: THandle", TFIBitmap_ToHandle),
    method("function ToHBITMAP: HBITMAP", TFIBitmap_ToHBITMAP),
    method("function ToTBitmap: TBitmap", TFIBitmap_ToTBitmap),
    method("procedure Draw(DC: HDC; DestX, DestY: Integer)", TFIBitmap_Draw),
    method("procedure DrawEx(DC: HDC; DestX, DestY, DestWidth, DestHeight, SrcX, SrcY, SrcWidth, "
           "SrcHeight: Integer)",
           TFIBitmap_DrawEx),
    method("procedure DrawRect(DC: HDC; DestRect, SrcRect: TRect)", TFIBitmap_DrawRect),
    method("procedure AlphaDraw(DC: HDC; DestX, DestY: Integer)", TFIBitmap_AlphaDraw),
    method("procedure AlphaDrawEx(DC: HDC; DestX, DestY, DestWidth, DestHeight, SrcX, SrcY, "
           "SrcWidth, SrcHeight: Integer)",
           TFIBitmap_AlphaDrawEx),
    method("procedure AlphaDrawRect(DC: HDC; DestRect, SrcRect: TRect)", TFIBitmap_AlphaDrawRect),
    KS_HIDDEN_RW("DIB", "PFIBITMAP"),
    KS_RO(TFIBitmap, Width, "Cardinal"),
    KS_RO(TFIBitmap, Height, "Cardinal"),
    KS_RO(TFIBitmap, BitsPerPixel, "Cardinal"),
    KS_RO(TFIBitmap, ImageType, "FIImageType"),
    KS_RO(TFIBitmap, ColorType, "FIColorType"),
    KS_RO(TFIBitmap, Line, "Cardinal"),
    KS_RO(TFIBitmap, Pitch, "Cardinal"),
    KS_RO(TFIBitmap, DIBSize, "Cardinal"),
    KS_HIDDEN_RO("Palette", "PRGBQuad"),
    KS_RO(TFIBitmap, ColorsUsed, "Cardinal"),
    KS_RO(TFIBitmap, PaletteSize, "Cardinal"),
    KS_HIDDEN_RO("Info", "PBitmapInfo"),
    KS_HIDDEN_RO("InfoHeader", "PBitmapInfoHeader"),
    KS_RW(TFIBitmap, HorzResolution, "Double TResType"),
    KS_RW(TFIBitmap, VertResolution, "Double TResType"),
    KS_RO(TFIBitmap, RedMask, "Cardinal"),
    KS_RO(TFIBitmap, GreenMask, "Cardinal"),
    KS_RO(TFIBitmap, BlueMask, "Cardinal"),
    KS_RW(TFIBitmap, Transparent, "Boolean"),
    KS_RW(TFIBitmap, TransparentIndex, "Integer"),
    KS_RO(TFIBitmap, TransparencyCount, "Cardinal"),
    KS_HIDDEN_RW("TransparencyTable", "PByte"),
    KS_HIDDEN_RW("BackgroundColor", "TRGBQuad"),
    KS_HIDDEN_RO("Bits", "PByte"),
    KS_HIDDEN_RO("ScanLine", "PByte Integer"),
    KS_RW(TFIBitmap, Channel, "TFIBitmap FIColorChannel"),
    KS_RW(TFIBitmap, ComplexChannel, "TFIBitmap FIColorChannel"),
    KS_RW(TFIBitmap, OnChange, "TNotifyEvent"),
};

// Only Tell, Seek and the Format property have thunks. The remaining members take buffers or
// library pointers.
const MemberDecl kTFIMemoryIOMembers[] = {
    method("Constructor Create( Data : PByte; SizeInBytes : DWORD)", nullptr),
    method("Function Read( Buffer : Pointer; Size, Count : Cardinal) : Cardinal", nullptr),
    method("Function Write( Buffer : Pointer; Size, Count : Cardinal) : Cardinal", nullptr),
    method("Function Tell : Longint", TFIMemoryIO_Tell),
    method("Function Seek( Offset : Longint; Origin : Word) : Boolean", TFIMemoryIO_Seek),
    method("Function Acquire( var Data : PByte; var SizeInBytes : DWORD) : Boolean", nullptr),
    method("Function LoadBitmap( Format : FIFormat; Flags : Integer) : PFIBITMAP", nullptr),
    method("Function SaveBitmap( Format : FIFormat; Bitmap : PFIBITMAP; Flags : Integer) : "
           "Boolean",
           nullptr),
    KS_RO(TFIMemoryIO, Format, "FIFormat"),
    KS_HIDDEN_RO("Memory", "PFIMEMORY"),
};

// The Create entry points at the noFactory thunk, while actual construction goes through
// makeMultiBitmap.
const MemberDecl kTFIMultiBitmapMembers[] = {
    method("Constructor Create( KeepCacheInMemory : Boolean)", TFIMultiBitmap_Create),
    method("Function CreateBitmap( Format : FIFormat; const FileName : string; Flags : Integer) "
           ": Boolean",
           TFIMultiBitmap_CreateBitmap),
    method("Function Open( const FileName : string; ReadOnly : Boolean; Flags : Integer) : "
           "Boolean",
           TFIMultiBitmap_Open),
    method("Function Close( Flags : Integer) : Boolean", TFIMultiBitmap_Close),
    method("Procedure AppendPage( Bitmap : TFIBitmap)", TFIMultiBitmap_AppendPage),
    method("Procedure InsertPage( Page : Integer; Bitmap : TFIBitmap)", TFIMultiBitmap_InsertPage),
    method("Procedure DeletePage( Page : Integer)", TFIMultiBitmap_DeletePage),
    method("Function MovePage( Target, Source : Integer) : Boolean", TFIMultiBitmap_MovePage),
    method("Procedure LockPage( Page : Integer; DestBitmap : TFIBitmap)", TFIMultiBitmap_LockPage),
    method("Procedure UnlockPage( Bitmap : TFIBitmap; Changed : Boolean)",
           TFIMultiBitmap_UnlockPage),
    method("Function GetLockedPageNumbers( var Pages : Integer; var Count : Integer) : Boolean",
           TFIMultiBitmap_GetLockedPageNumbers),
    KS_HIDDEN_RW("MultiBitmap", "PFIMULTIBITMAP"),
    KS_RW(TFIMultiBitmap, MemoryCache, "Boolean"),
    KS_RO(TFIMultiBitmap, PageCount, "Integer"),
    KS_RO(TFIMultiBitmap, LockedPageCount, "Integer"),
};

// Default-constructs the class for the plain TObject.Create constructor.
template <class T> rtl::TObject* make(NativeCall&) {
    return new T;
}
rtl::TObject* makeBitmap(NativeCall& c) {
    // Reads the constructor arguments in declared order: image type, width, height, bits per
    // pixel.
    return new TFIBitmap(code(c, 1), i32(c, 2), i32(c, 3), i32(c, 4));
}
rtl::TObject* makeMultiBitmap(NativeCall& c) {
    // The single argument is KeepCacheInMemory.
    return new TFIMultiBitmap(c.boolArg(1));
}

// TObject's constructor makes what the parameterless constructor of each
// class makes: a tag from FreeImage_CreateTag, a growable memory stream, an
// empty bitmap — never an object without its library handle.
const FactoryDecl kTFIObjectFactories[] = {{"TObject.Create", make<TFIObject>}};
const FactoryDecl kTFIInformerFactories[] = {{"TObject.Create", make<TFIInformer>}};
const FactoryDecl kTFITagFactories[] = {{"TObject.Create", make<TFITag>}};
// Only TFIBitmap and TFIMultiBitmap have a second factory, for their own named constructors with
// parameters.
const FactoryDecl kTFIBitmapFactories[] = {{"TObject.Create", make<TFIBitmap>},
                                           {"TFIBitmap.Create", makeBitmap}};
const FactoryDecl kTFIMemoryIOFactories[] = {{"TObject.Create", make<TFIMemoryIO>}};
const FactoryDecl kTFIMultiBitmapFactories[] = {{"TObject.Create", make<TFIMultiBitmap>},
                                                {"TFIMultiBitmap.Create", makeMultiBitmap}};

// Each subclass table names TFIObject as its parent, so TFIObject is declared and bound before the
// others.
const ClassTable kTFIObject = {"TFIObject",       "TObject", &TFIObject::staticClassInfo,
                               kTFIObjectMembers, nullptr,   kTFIObjectFactories};
const ClassTable kTFIInformer = {"TFIInformer",       "TFIObject", &TFIInformer::staticClassInfo,
                                 kTFIInformerMembers, nullptr,     kTFIInformerFactories};
const ClassTable kTFITag = {"TFITag",       "TFIObject", &TFITag::staticClassInfo,
                            kTFITagMembers, nullptr,     kTFITagFactories};
const ClassTable kTFIBitmap = {"TFIBitmap",       "TFIObject", &TFIBitmap::staticClassInfo,
                               kTFIBitmapMembers, nullptr,     kTFIBitmapFactories};
const ClassTable kTFIMemoryIO = {"TFIMemoryIO",       "TFIObject", &TFIMemoryIO::staticClassInfo,
                                 kTFIMemoryIOMembers, nullptr,     kTFIMemoryIOFactories};
const ClassTable kTFIMultiBitmap = {
    "TFIMultiBitmap",       "TFIObject", &TFIMultiBitmap::staticClassInfo,
    kTFIMultiBitmapMembers, nullptr,     kTFIMultiBitmapFactories};

const RoutineDecl kRoutines[] = {
    {"Function Informer : TFIInformer", Informer},
    {"Function LookupX11Color( const Color : string; var Red, Green, Blue : Byte) : Boolean",
     lookupColor<codelib::LookupX11Color>},
    {"Function LookupSVGColor( const Color : string; var Red, Green, Blue : Byte) : Boolean",
     lookupColor<codelib::LookupSVGColor>},
    {"Function JPEGTransform( const Source, Dest : string; Operation : FIJpegOperation; Perfect "
     ": Boolean) : Boolean",
     JPEGTransform},
    {"Function JPEGCrop( const Source, Dest : string; Left, Top, Right, Bottom : Integer) : "
     "Boolean",
     JPEGCrop},
};

} // namespace

void TPSImport_FIClasses::DeclareScriptUnit(pascal::Compiler& c) {
    // The shared types are declared first, because later member declarations refer to TNotifyEvent
    // and TResType.
    declareTypes(c, kTypes);
    DeclareScriptClass(c, kTFIObject);
    // The forward declaration lets the informer's GetFileTypeFromMemory name TFIMemoryIO before
    // its full declaration.
    declareClassAhead(c, "TFIMemoryIO");
    DeclareScriptClass(c, kTFIInformer);
    DeclareScriptClass(c, kTFITag);
    // TFIBitmap's own members take TFIBitmap parameters, so the name is made known before its
    // member list is declared. TFITag is declared earlier for GetMetadata and SetMetadata.
    declareClassAhead(c, "TFIBitmap");
    DeclareScriptClass(c, kTFIBitmap);
    DeclareScriptClass(c, kTFIMemoryIO);
    DeclareScriptClass(c, kTFIMultiBitmap);
    // The routines come last, since they name TFIInformer and the colour and JPEG parameter types.
    declareRoutines(c, kRoutines);
}

void TPSImport_FIClasses::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTFIObject);
    BindScriptClass(exec, kTFIInformer);
    BindScriptClass(exec, kTFITag);
    BindScriptClass(exec, kTFIBitmap);
    BindScriptClass(exec, kTFIMemoryIO);
    BindScriptClass(exec, kTFIMultiBitmap);
    // OnChanging is attached straight to the executor's TFIBitmap binding by name, with no
    // declaration in kTFIBitmapMembers. This matches the note on its thunks.
    exec.bindClass(RuntimeClasses::nativeOf<TFIBitmap>(), "TFIBitmap")
        .registerProperty("OnChanging", TFIBitmap_OnChanging_Read, TFIBitmap_OnChanging_Write);
}

void TPSImport_FIClasses::BindScriptRoutines(pascal::Executor& exec) {
    // Binds the same routine table that DeclareScriptUnit declared, so the names and thunks match.
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
