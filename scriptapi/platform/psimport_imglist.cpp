/*
 * Exposes the image-list base class to Pascal scripts. On the compiler side, the enum, set and
 * alias types in kTypes are declared, followed by the TCustomImageList class described by
 * kTCustomImageList. On the executor side, the same table is bound, so each declared signature
 * reaches its native L_ handler. Each handler gets the receiver with self<L>, reads arguments by
 * their position in the declared signature (the first parameter is index 1), calls the matching
 * TCustomImageList member and passes any result back through returnInt, returnBool or
 * returnRecord. Property accessors come in _Read/_Write pairs, mostly generated by the KS_ macros,
 * and construction goes through the two factories in kFactories.
 */
#include "scriptapi/platform/psimport_imglist.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/visualargs.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/icon.h"

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;
using vcl::TBitmap;
using vcl::TCanvas;
using vcl::TCustomImageList;
using vcl::TIcon;
using L = TCustomImageList;

// Reads a THandle argument from the script's integer slot and converts it to rtl::Handle with
// static_cast. It serves the Instance parameters and the Handle property setter.
rtl::Handle handleArg(const NativeCall& c, int k) {
    return static_cast<rtl::Handle>(c.intArg(k));
}
// Turns a TLoadResources set argument into the native flag set, keeping only the low six bits, one
// for each TLoadResource member declared in kTypes. Any higher bits are dropped, so 0x47 becomes
// 0x07.
vcl::TLoadResources loadFlags(const NativeCall& c, int k) {
    return vcl::TLoadResources::fromBits(setArg(c, k) & 0x3F);
}

// The script-visible CreateSize entry only calls RuntimeClasses::noFactory with the name
// "TCustomImageList.CreateSize". The object itself is built by makeSized, which is registered
// under that same name in kFactories.
void L_CreateSize(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TCustomImageList.CreateSize");
}
// Both bitmaps are fetched with objectArg, while canvas and source-list arguments elsewhere use
// required and pass an address.
void L_Add(NativeCall& c) {
    c.returnInt(self<L>(c).Add(objectArg<TBitmap>(c, 1), objectArg<TBitmap>(c, 2)));
}
void L_AddIcon(NativeCall& c) {
    c.returnInt(self<L>(c).AddIcon(objectArg<TIcon>(c, 1)));
}
void L_AddImage(NativeCall& c) {
    // The source list comes from required<L> and its address is passed; Index selects which of its
    // images is taken.
    c.returnInt(self<L>(c).AddImage(&required<L>(c, 1), i32(c, 2)));
}
void L_AddImages(NativeCall& c) {
    self<L>(c).AddImages(&required<L>(c, 1));
}
void L_AddMasked(NativeCall& c) {
    c.returnInt(self<L>(c).AddMasked(objectArg<TBitmap>(c, 1), i32(c, 2)));
}
void L_Clear(NativeCall& c) {
    self<L>(c).Clear();
}
void L_Delete(NativeCall& c) {
    self<L>(c).Delete(i32(c, 1));
}
void L_Draw(NativeCall& c) {
    // Argument order follows the declaration: canvas, X, Y and Index, then Enabled at index 5.
    self<L>(c).Draw(&required<TCanvas>(c, 1), i32(c, 2), i32(c, 3), i32(c, 4), c.boolArg(5));
}
void L_DrawEx(NativeCall& c) {
    // DrawEx inserts the drawing style and image type at indices 5 and 6, both converted with
    // en<>. This pushes Enabled to index 7.
    self<L>(c).DrawEx(&required<TCanvas>(c, 1), i32(c, 2), i32(c, 3), i32(c, 4),
                      en<vcl::TDrawingStyle>(c, 5), en<vcl::TImageType>(c, 6), c.boolArg(7));
}
void L_DrawOverlay(NativeCall& c) {
    // Overlay is declared as TOverlay, which kTypes aliases to Integer, so it is read as a plain
    // i32 at index 5, right after ImageIndex at index 4.
    self<L>(c).DrawOverlay(&required<TCanvas>(c, 1), i32(c, 2), i32(c, 3), i32(c, 4), i32(c, 5),
                           c.boolArg(6));
}
void L_DrawOverlayEx(NativeCall& c) {
    self<L>(c).DrawOverlayEx(&required<TCanvas>(c, 1), i32(c, 2), i32(c, 3), i32(c, 4), i32(c, 5),
                             en<vcl::TDrawingStyle>(c, 6), en<vcl::TImageType>(c, 7), c.boolArg(8));
}
void L_FileLoad(NativeCall& c) {
    // The Name string is converted through ansiArgWide, then passed along with the resource type
    // and the mask colour at index 3.
    c.returnBool(self<L>(c).FileLoad(en<vcl::TResType>(c, 1), ansiArgWide(c, 2), i32(c, 3)));
}
void L_GetBitmap(NativeCall& c) {
    c.returnBool(self<L>(c).GetBitmap(i32(c, 1), &required<TBitmap>(c, 2)));
}
void L_GetHotSpot(NativeCall& c) {
    // The TPoint result goes back as a record through returnRecord rather than as an integer.
    returnRecord(c, self<L>(c).GetHotSpot());
}
void L_GetIcon(NativeCall& c) {
    self<L>(c).GetIcon(i32(c, 1), &required<TIcon>(c, 2));
}
void L_GetIconEx(NativeCall& c) {
    self<L>(c).GetIconEx(i32(c, 1), &required<TIcon>(c, 2), en<vcl::TDrawingStyle>(c, 3),
                         en<vcl::TImageType>(c, 4));
}
void L_GetImageBitmap(NativeCall& c) {
    // The HBITMAP return type in the signature is delivered to the script as a plain integer, and
    // the same holds for GetMaskBitmap.
    c.returnInt(self<L>(c).GetImageBitmap());
}
void L_GetMaskBitmap(NativeCall& c) {
    c.returnInt(self<L>(c).GetMaskBitmap());
}
void L_GetResource(NativeCall& c) {
    // LoadFlags at index 4 passes through loadFlags, so only its six defined bits reach
    // GetResource.
    c.returnBool(self<L>(c).GetResource(en<vcl::TResType>(c, 1), ansiArgWide(c, 2), i32(c, 3),
                                        loadFlags(c, 4), i32(c, 5)));
}
void L_GetInstResS(NativeCall& c) {
    // GetInstResS and GetInstResI both call GetInstRes. Their script names differ so that each one
    // selects a single overload; this one passes the resource by name.
    c.returnBool(self<L>(c).GetInstRes(handleArg(c, 1), en<vcl::TResType>(c, 2), ansiArgWide(c, 3),
                                       i32(c, 4), loadFlags(c, 5), i32(c, 6)));
}
void L_GetInstResI(NativeCall& c) {
    // This is the numeric variant. ResID, declared as DWORD, is cast from the integer slot to
    // std::uint32_t, so a negative script value wraps; for example, -1 becomes 4294967295.
    c.returnBool(self<L>(c).GetInstRes(handleArg(c, 1), en<vcl::TResType>(c, 2),
                                       static_cast<std::uint32_t>(c.intArg(3)), i32(c, 4),
                                       loadFlags(c, 5), i32(c, 6)));
}
void L_HandleAllocated(NativeCall& c) {
    c.returnBool(self<L>(c).HandleAllocated());
}
void L_Insert(NativeCall& c) {
    self<L>(c).Insert(i32(c, 1), objectArg<TBitmap>(c, 2), objectArg<TBitmap>(c, 3));
}
void L_InsertIcon(NativeCall& c) {
    self<L>(c).InsertIcon(i32(c, 1), objectArg<TIcon>(c, 2));
}
void L_InsertMasked(NativeCall& c) {
    self<L>(c).InsertMasked(i32(c, 1), objectArg<TBitmap>(c, 2), i32(c, 3));
}
void L_Move(NativeCall& c) {
    self<L>(c).Move(i32(c, 1), i32(c, 2));
}
void L_Overlay(NativeCall& c) {
    c.returnBool(self<L>(c).Overlay(i32(c, 1), i32(c, 2)));
}
void L_ResourceLoad(NativeCall& c) {
    c.returnBool(self<L>(c).ResourceLoad(en<vcl::TResType>(c, 1), ansiArgWide(c, 2), i32(c, 3)));
}
void L_ResInstLoad(NativeCall& c) {
    c.returnBool(self<L>(c).ResInstLoad(handleArg(c, 1), en<vcl::TResType>(c, 2), ansiArgWide(c, 3),
                                        i32(c, 4)));
}
void L_Replace(NativeCall& c) {
    self<L>(c).Replace(i32(c, 1), objectArg<TBitmap>(c, 2), objectArg<TBitmap>(c, 3));
}
void L_ReplaceIcon(NativeCall& c) {
    self<L>(c).ReplaceIcon(i32(c, 1), objectArg<TIcon>(c, 2));
}
void L_ReplaceMasked(NativeCall& c) {
    self<L>(c).ReplaceMasked(i32(c, 1), objectArg<TBitmap>(c, 2), i32(c, 3));
}

// Count has only a reader; its KS_RO entry below registers a null writer.
void L_Count_Read(NativeCall& c) {
    c.returnInt(self<L>(c).Count());
}
void L_Handle_Read(NativeCall& c) {
    // The handle is returned through returnInt, and writes come back through handleArg in
    // L_Handle_Write.
    c.returnInt(self<L>(c).Handle());
}
void L_Handle_Write(NativeCall& c) {
    self<L>(c).SetHandle(handleArg(c, 1));
}
// Generates an L_<Name>_Read/L_<Name>_Write pair for an integer-valued property, calling Name()
// and SetName() on the list. The TColor properties BlendColor and BkColor use it too.
#define KS_INT(Name)                                                                               \
    void L_##Name##_Read(NativeCall& c) {                                                          \
        c.returnInt(self<L>(c).Name());                                                            \
    }                                                                                              \
    void L_##Name##_Write(NativeCall& c) {                                                         \
        self<L>(c).Set##Name(i32(c, 1));                                                           \
    }
// Generates the same pair for enum properties: the reader casts the enum to int, and the writer
// converts the script integer with en<Enum>.
#define KS_ENUM(Name, Enum)                                                                        \
    void L_##Name##_Read(NativeCall& c) {                                                          \
        c.returnInt(static_cast<int>(self<L>(c).Name()));                                          \
    }                                                                                              \
    void L_##Name##_Write(NativeCall& c) {                                                         \
        self<L>(c).Set##Name(en<Enum>(c, 1));                                                      \
    }
// Generates the same pair for Boolean properties, using returnBool and boolArg.
#define KS_BOOL(Name)                                                                              \
    void L_##Name##_Read(NativeCall& c) {                                                          \
        c.returnBool(self<L>(c).Name());                                                           \
    }                                                                                              \
    void L_##Name##_Write(NativeCall& c) {                                                         \
        self<L>(c).Set##Name(c.boolArg(1));                                                        \
    }
// Each line defines one reader/writer pair. Its name must match a KS_RW entry in kMembers, because
// that macro pastes the same L_<Name>_Read/_Write identifiers.
KS_INT(AllocBy)
KS_INT(BlendColor)
KS_INT(BkColor)
KS_ENUM(DrawingStyle, vcl::TDrawingStyle)
KS_INT(Height)
KS_ENUM(ImageType, vcl::TImageType)
KS_BOOL(Masked)
KS_BOOL(ShareImages)
KS_INT(Width)
void L_OnChange_Read(NativeCall& c) {
    // OnChange is a TNotifyEvent, so it is handled by hand through returnEvent and notifyEventArg
    // rather than by a KS_ macro.
    returnEvent(c, self<L>(c).OnChange());
}
void L_OnChange_Write(NativeCall& c) {
    self<L>(c).SetOnChange(notifyEventArg(c, 1));
}

// Factory behind CreateSize: arguments 1 and 2 are AWidth and AHeight.
rtl::TObject* makeSized(NativeCall& c) {
    return new TCustomImageList(i32(c, 1), i32(c, 2));
}
// Factory registered as "TComponent.Create": argument 1 is the owner component, fetched with
// objectArg.
rtl::TObject* makeOwned(NativeCall& c) {
    return new TCustomImageList(objectArg<rtl::TComponent>(c, 1));
}

// Read-only property entry, registered with flag 1 and a null writer.
#define KS_RO(Name, Type) property(#Name, Type, 1, L_##Name##_Read, nullptr)
// Read-write entry, registered with flag 0 and both accessors. Both macros depend on the
// L_<Name>_Read/_Write names produced by the KS_ macros.
#define KS_RW(Name, Type) property(#Name, Type, 0, L_##Name##_Read, L_##Name##_Write)

// Each method string is the Pascal signature the script compiler sees. Its parameter order fixes
// the argument indices that the paired handler reads.
const MemberDecl kMembers[] = {
    method("Constructor CreateSize( AWidth, AHeight : Integer)", L_CreateSize),
    method("Function Add( Image, Mask : TBitmap) : Integer", L_Add),
    method("Function AddIcon( Image : TIcon) : Integer", L_AddIcon),
    method("Function AddImage( Value : TCustomImageList; Index : Integer) : Integer", L_AddImage),
    method("Procedure AddImages( Value : TCustomImageList)", L_AddImages),
    method("Function AddMasked( Image : TBitmap; MaskColor : TColor) : Integer", L_AddMasked),
    method("Procedure Clear", L_Clear),
    method("Procedure Delete( Index : Integer)", L_Delete),
    method("Procedure Draw( Canvas : TCanvas; X, Y, Index : Integer; Enabled : Boolean);", L_Draw),
    method("Procedure DrawEx( Canvas : TCanvas; X, Y, Index : Integer; ADrawingStyle : "
           "TDrawingStyle; AImageType : TImageType; Enabled : Boolean);",
           L_DrawEx),
    method("Procedure DrawOverlay( Canvas : TCanvas; X, Y : Integer; ImageIndex : Integer; "
           "Overlay : TOverlay; Enabled : Boolean);",
           L_DrawOverlay),
    method("Procedure DrawOverlayEx( Canvas : TCanvas; X, Y : Integer; ImageIndex : Integer; "
           "Overlay : TOverlay; ADrawingStyle : TDrawingStyle; AImageType : TImageType; Enabled "
           ": Boolean);",
           L_DrawOverlayEx),
    method("Function FileLoad( ResType : TResType; const Name : string; MaskColor : TColor) : "
           "Boolean",
           L_FileLoad),
    method("Function GetBitmap( Index : Integer; Image : TBitmap) : Boolean", L_GetBitmap),
    method("Function GetHotSpot : TPoint", L_GetHotSpot),
    method("Procedure GetIcon( Index : Integer; Image : TIcon);", L_GetIcon),
    method("Procedure GetIconEx( Index : Integer; Image : TIcon; ADrawingStyle : TDrawingStyle; "
           "AImageType : TImageType);",
           L_GetIconEx),
    method("Function GetImageBitmap : HBITMAP", L_GetImageBitmap),
    method("Function GetMaskBitmap : HBITMAP", L_GetMaskBitmap),
    method("Function GetResource( ResType : TResType; const Name : string; Width : Integer; "
           "LoadFlags : TLoadResources; MaskColor : TColor) : Boolean",
           L_GetResource),
    method("Function GetInstResS( Instance : THandle; ResType : TResType; const Name : string; "
           "Width : Integer; LoadFlags : TLoadResources; MaskColor : TColor) : Boolean;",
           L_GetInstResS),
    method("Function GetInstResI( Instance : THandle; ResType : TResType; ResID : DWORD; Width : "
           "Integer; LoadFlags : TLoadResources; MaskColor : TColor) : Boolean;",
           L_GetInstResI),
    method("Function HandleAllocated : Boolean", L_HandleAllocated),
    method("Procedure Insert( Index : Integer; Image, Mask : TBitmap)", L_Insert),
    method("Procedure InsertIcon( Index : Integer; Image : TIcon)", L_InsertIcon),
    method("Procedure InsertMasked( Index : Integer; Image : TBitmap; MaskColor : TColor)",
           L_InsertMasked),
    method("Procedure Move( CurIndex, NewIndex : Integer)", L_Move),
    method("Function Overlay( ImageIndex : Integer; Overlay : TOverlay) : Boolean", L_Overlay),
    method("Function ResourceLoad( ResType : TResType; const Name : string; MaskColor : TColor) "
           ": Boolean",
           L_ResourceLoad),
    method("Function ResInstLoad( Instance : THandle; ResType : TResType; const Name : string; "
           "MaskColor : TColor) : Boolean",
           L_ResInstLoad),
    method("Procedure Replace( Index : Integer; Image, Mask : TBitmap)", L_Replace),
    method("Procedure ReplaceIcon( Index : Integer; Image : TIcon)", L_ReplaceIcon),
    method("Procedure ReplaceMasked( Index : Integer; NewImage : TBitmap; MaskColor : TColor)",
           L_ReplaceMasked),
    KS_RO(Count, "Integer"),
    KS_RW(Handle, "THandle"),
    KS_RW(AllocBy, "Integer"),
    KS_RW(BlendColor, "TColor"),
    KS_RW(BkColor, "TColor"),
    KS_RW(DrawingStyle, "TDrawingStyle"),
    KS_RW(Height, "Integer"),
    KS_RW(ImageType, "TImageType"),
    KS_RW(Masked, "Boolean"),
    KS_RW(ShareImages, "Boolean"),
    KS_RW(Width, "Integer"),
    KS_RW(OnChange, "TNotifyEvent"),
};
// Maps constructor names to native factories. The "TComponent.Create" entry lets the Create
// constructor declared on the parent class build a TCustomImageList.
const FactoryDecl kFactories[] = {{"TCustomImageList.CreateSize", makeSized},
                                  {"TComponent.Create", makeOwned}};

// Gives the script class name, its script parent TComponent, the native class info, the members
// and the factories.
const ClassTable kTCustomImageList = {
    "TCustomImageList", "TComponent", &TCustomImageList::staticClassInfo,
    kMembers,           nullptr,      kFactories};

// Declares the script-side types that the member signatures refer to. TOverlay and TImageIndex are
// Integer aliases, and TLoadResources is the six-member set whose bits loadFlags masks.
const TypeDecl kTypes[] = {
    {"TDrawingStyle", "( dsFocus, dsSelected, dsNormal, dsTransparent )"},
    {"TImageType", "( itImage, itMask )"},
    {"TResType", "( rtBitmap, rtCursor, rtIcon )"},
    {"TOverlay", "Integer"},
    {"TLoadResource",
     "( lrDefaultColor, lrDefaultSize, lrFromFile, lrMap3DColors, lrTransparent, lrMonoChrome )"},
    {"TLoadResources", "set of TLoadResource"},
    {"TImageIndex", "Integer"},
};

} // namespace

// Types are declared before the class, because its member signatures name TDrawingStyle,
// TImageType, TResType, TOverlay and TLoadResources.
void TPSImport_ImgList::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes);
    DeclareScriptClass(c, kTCustomImageList);
}

// Only the class table is bound at run time; in this file kTypes is used only on the compiler
// side.
void TPSImport_ImgList::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTCustomImageList);
}

} // namespace scriptapi
