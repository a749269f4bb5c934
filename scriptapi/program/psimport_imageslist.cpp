/*
 * Publishes the thumbnail list TImagesList, its items TImageItem, their types and four view-style
 * menu routines to scripts. Hand-written thunks cover the cases the binding macros do not: copying
 * the image info into the script's 40-byte record, returning a bulk add as a dynamic array of item
 * handles, refusing nil objects and checking style values. CompileImport declares the item types
 * before TImageItem, whose properties name them, and declares TListStyles before the routines that
 * take it. ExecImport binds the two classes and then the routines.
 */
#include "scriptapi/program/psimport_imageslist.h"

#include "media/imageslist.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/pascal/types.h"
#include "platform/pascal/value.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"

#include <cstring>

namespace scriptapi {

namespace {

using namespace visual;
using media::TImageItem;
using media::TImagesList;
using pascal::NativeCall;

const TypeDecl kItemTypes[] = {
    {"TCheckType", "( ectNone, ectNoneWithSpace, ectBox, ectRadio )"},
    {"TItemType", "( itNormal, itVirtual )"},
    {"TImageInfo", "record Format : FIFormat; ImageType : FIImageType; ColorType : FIColorType; "
                   "Width : Cardinal; Height : Cardinal; BitsPerPixel : Cardinal; ColorsUsed : "
                   "Cardinal; DotsPerMeterX : Cardinal; DotsPerMeterY : Cardinal; GrayScale : "
                   "Boolean; Transparent : Boolean; end"},
};
const TypeDecl kViewStyle[] = {
    {"TImagesListViewStyle", "( ilvsThumbnail, ilvsFilmStrip, ilvsTile, ilvsReport )"},
};
const TypeDecl kListStyles[] = {
    {"TListStyles", "set of TListStyle"},
};

// TImageInfo as scripts lay it out: nine 4-byte numbers, two Booleans.
struct ScriptImageInfo {
    // The field order and widths must match the script's TImageInfo record: three enumerations
    // stored as 32-bit values, six Cardinals, then two one-byte Booleans.
    std::int32_t format, imageType, colorType;
    std::uint32_t width, height, bitsPerPixel, colorsUsed, dotsPerMeterX, dotsPerMeterY;
    std::uint8_t grayScale, transparent;
};
// Nine 4-byte fields make 36 bytes, the two Booleans bring it to 38, and alignment pads it to 40;
// any changed field breaks the build instead of writing past the script's record.
static_assert(sizeof(ScriptImageInfo) == 40);

// Each declared field from the item's field of the same name (the item
// also holds the thumbnail's size, which scripts do not see).
void TImageItem_ImageInfo_Read(NativeCall& c) {
    const media::TImageInfo& i = self<TImageItem>(c).ImageInfo;
    // Zero-initialised so the two padding bytes copied out are 0.
    ScriptImageInfo s{};
    s.format = i.Format;
    s.imageType = i.ImageType;
    s.colorType = i.ColorType;
    s.width = i.Width;
    s.height = i.Height;
    s.bitsPerPixel = i.BitsPerPixel;
    s.colorsUsed = i.ColorsUsed;
    s.dotsPerMeterX = i.DotsPerMeterX;
    s.dotsPerMeterY = i.DotsPerMeterY;
    // Booleans are stored as exactly 0 or 1.
    s.grayScale = i.GrayScale ? 1 : 0;
    s.transparent = i.Transparent ? 1 : 0;
    // Copies all 40 bytes into the result slot that the call supplies for the record.
    std::memcpy(c.result->p, &s, sizeof s);
}

// The item's own stream, the same object on every read (nil for a file
// item); the script may read or write it but not free it: it goes with the
// item.
void TImageItem_Image_Read(NativeCall& c) {
    returnOwned(c, self<TImageItem>(c).Image.get());
}

// Declared only and never called; decltype uses it to get the field type T from a member pointer.
template <class C, class T> T valueOf(T C::*);
// F is a template argument, so FileName, ItemType and ExtIndex each get their own read thunk.
template <auto F> void itemField(NativeCall& c) {
    using T = decltype(valueOf(F));
    ValOf<T, Wide>::ret(c, self<TImageItem>(c).*F);
}

// Entries with a nullptr writer are read-only to scripts; Extracted is the only item property they
// can set.
const MemberDecl kItemMembers[] = {
    KS_RO("Caption", "WideString", &TImageItem::ItemCaption),
    KS_RW("Extracted", "Boolean", &TImageItem::Extracted, &TImageItem::SetExtracted),
    property("FileName", "WideString", 1, &itemField<&TImageItem::FileName>, nullptr),
    property("ItemType", "TItemType", 1, &itemField<&TImageItem::ItemType>, nullptr),
    property("ImageInfo", "TImageInfo", 1, TImageItem_ImageInfo_Read, nullptr),
    property("Image", "TMemoryStream", 1, TImageItem_Image_Read, nullptr),
    property("ExtIndex", "Integer", 1, &itemField<&TImageItem::ExtIndex>, nullptr),
};

// The declared Constructor Create(AOwner) builds nothing here; lists come from kListFactories.
void TImagesList_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TImagesList.Create");
}

// The items added, as a copied array of their handles.
void TImagesList_AddImagesFromFiles(NativeCall& c) {
    // The file list at argument 1 must be a live object; nil raises before the list is changed.
    auto* files = objectArg<rtl::TWideStrings>(c, 1);
    if (!files) raiseNilObject();
    const listview::TEasyItemArray items = self<TImagesList>(c).AddImagesFromFiles(files);
    std::vector<std::uint32_t> handles;
    handles.reserve(items.size());
    // Each added item contributes one 32-bit handle, in the order they were added.
    for (listview::TEasyItem* i : items)
        handles.push_back(i->requireHandle());
    // Allocates a dynamic array typed from the declared TLVItemArray result's element type, with
    // one slot per item; the kOutOfMemory sentinel becomes EOutOfMemory.
    void* arr = pascal::dynNew(c.sig->result->base, handles.size());
    if (arr == pascal::kOutOfMemory) throw rtl::EOutOfMemory(QStringLiteral("Out of memory"));
    // With no items the copy is skipped and the script receives an empty array; three items copy
    // 12 bytes.
    if (!handles.empty()) std::memcpy(arr, handles.data(), handles.size() * sizeof(std::uint32_t));
    c.result->p = arr;
}

void TImagesList_AddImageFromStream(NativeCall& c) {
    // A nil stream raises; the name and size at arguments 2 and 3 pass through, and the new item
    // is returned.
    auto* stream = objectArg<rtl::TStream>(c, 1);
    if (!stream) raiseNilObject();
    returnObject(c, self<TImagesList>(c).AddImageFromStream(stream, wideArg(c, 2), c.intArg(3)));
}

// LockoutRebuild is a plain field that lambdas read and write directly, with no setter.
const MemberDecl kListMembers[] = {
    method("Constructor Create(AOwner: TComponent)", TImagesList_Create),
    KS_M("Function AddImageFromFile( const FileName : WideString) : TImageItem",
         &TImagesList::AddImageFromFile),
    method("function AddImagesFromFiles(Files: TWideStringList): TLVItemArray",
           TImagesList_AddImagesFromFiles),
    method("Function AddImageFromStream( Stream : TStream; const OnlyFileName : WideString; Size "
           ": Integer) : TImageItem",
           TImagesList_AddImageFromStream),
    KS_M("Procedure RebuildThumbs", &TImagesList::RebuildThumbs),
    KS_M("procedure SetThumbnailSize(AWidth, AHeight: Integer)", &TImagesList::SetThumbnailSize),
    KS_RW("EnlargeThumbs", "Boolean", &TImagesList::EnlargeThumbs, &TImagesList::SetEnlargeThumbs),
    property(
        "LockoutRebuild", "Boolean", 0,
        [](NativeCall& c) { c.returnBool(self<TImagesList>(c).LockoutRebuild); },
        [](NativeCall& c) { self<TImagesList>(c).LockoutRebuild = c.boolArg(1); }),
    KS_RW("ShowDetails", "Boolean", &TImagesList::ShowDetails, &TImagesList::SetShowDetails),
};

// Every inherited constructor name yields a TImagesList: the three Create forms use makeOwned, and
// CreateParented uses makeParented.
const FactoryDecl kListFactories[] = {
    {"TImagesList.Create", makeOwned<TImagesList>},
    {"TListView.Create", makeOwned<TImagesList>},
    {"TComponent.Create", makeOwned<TImagesList>},
    {"TWinControl.CreateParented", makeParented<TImagesList>},
};

// TImageItem has no factories; the list's add methods return items.
const ClassTable kItem = {"TImageItem", "TLVItem", &TImageItem::staticClassInfo,
                          kItemMembers, nullptr,   {}};
const ClassTable kList = {"TImagesList", "TListView", &TImagesList::staticClassInfo,
                          kListMembers,  nullptr,     kListFactories};

// The routines: the list view and the menu item must be live objects.
media::TListView& listArg(const NativeCall& c) {
    // The list view is argument 0 in all four routines; nil raises.
    auto* l = objectArg<media::TListView>(c, 0);
    if (!l) raiseNilObject();
    return *l;
}
listview::TListStyle styleArg(const NativeCall& c, int k) {
    // Accepts 0 up to kListStyleCount minus 1; a negative value or kListStyleCount itself raises
    // ERangeError.
    const std::int64_t v = c.intArg(k);
    if (v < 0 || v >= listview::kListStyleCount)
        throw rtl::ERangeError(QStringLiteral("Range check error"));
    return static_cast<listview::TListStyle>(v);
}
listview::TListStyles stylesArg(const NativeCall& c, int k) {
    // Out-of-range bits are silently dropped rather than raising; if the count were 4, the mask
    // would be 15, so bits 0b110011 would become 0b0011.
    return listview::TListStyles::fromBits(setArg(c, k) & ((1u << listview::kListStyleCount) - 1));
}
vcl::TMenuItem& rootArg(const NativeCall& c) {
    // The root menu item is argument 1, which pushes the name and style arguments one slot later
    // in the Fill routines.
    auto* m = objectArg<vcl::TMenuItem>(c, 1);
    if (!m) raiseNilObject();
    return *m;
}

void GetViewStylesPopupMenu(NativeCall& c) {
    returnObject(c, media::GetViewStylesPopupMenu(&listArg(c), wideArg(c, 1), styleArg(c, 2)));
}
void GetViewStylesPopupMenuEx(NativeCall& c) {
    // The Ex form adds the allowed-styles set as argument 3.
    returnObject(c, media::GetViewStylesPopupMenuEx(&listArg(c), wideArg(c, 1), styleArg(c, 2),
                                                    stylesArg(c, 3)));
}
void FillMenuWithViewStyles(NativeCall& c) {
    // Name at 2, default style at 3, checked before the menu is filled.
    media::FillMenuWithViewStyles(&listArg(c), &rootArg(c), wideArg(c, 2), styleArg(c, 3));
}
void FillMenuWithViewStylesEx(NativeCall& c) {
    media::FillMenuWithViewStylesEx(&listArg(c), &rootArg(c), wideArg(c, 2), styleArg(c, 3),
                                    stylesArg(c, 4));
}

const RoutineDecl kRoutines[] = {
    {"function GetViewStylesPopupMenu(ListView: TListView; const XMLStoreName: WideString; "
     "DefaultView: TListStyle): TPopupMenu",
     GetViewStylesPopupMenu},
    {"function GetViewStylesPopupMenuEx(ListView: TListView; const XMLStoreName: WideString; "
     "DefaultView: TListStyle; AllowedStyles: TListStyles): TPopupMenu",
     GetViewStylesPopupMenuEx},
    {"procedure FillMenuWithViewStyles(ListView: TListView; RootItem: TMenuItem; const "
     "XMLStoreName: WideString; DefaultView: TListStyle)",
     FillMenuWithViewStyles},
    {"procedure FillMenuWithViewStylesEx(ListView: TListView; RootItem: TMenuItem; const "
     "XMLStoreName: WideString; DefaultView: TListStyle; AllowedStyles: TListStyles)",
     FillMenuWithViewStylesEx},
};

} // namespace

// Each type is declared before the first declaration that refers to it.
void TPSImport_ImagesList::CompileImport(pascal::Compiler& compiler) {
    declareTypes(compiler, kItemTypes);
    DeclareScriptClass(compiler, kItem);
    declareTypes(compiler, kViewStyle);
    DeclareScriptClass(compiler, kList);
    declareTypes(compiler, kListStyles);
    declareRoutines(compiler, kRoutines);
}

// Bind order follows the declare order, with TImageItem before TImagesList.
void TPSImport_ImagesList::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kItem);
    BindScriptClass(exec, kList);
    BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
