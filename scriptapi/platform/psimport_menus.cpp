/*
 * Makes menu items, main menus, pop-up menus and the menu-building and shortcut routines callable
 * from Pascal scripts. Each small wrapper unpacks a NativeCall, calls the matching vcl method and
 * returns the result through returnInt, returnBool, returnObject or a string or set helper. The
 * wrappers are collected into MemberDecl rows, each pairing a Pascal declaration with its native
 * function, and those rows are grouped into ClassTables. DeclareScriptUnit feeds the tables to the
 * compiler in an order where every type exists before it is named. BindScriptUnit and
 * BindScriptRoutines then attach the same tables at run time.
 */
#include "scriptapi/platform/psimport_menus.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualcells.h"

#include "platform/rtl/codepage.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/shortcuts.h"

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;
using vcl::TMainMenu;
using vcl::TMenu;
using vcl::TMenuItem;
using vcl::TPopupMenu;
using I = TMenuItem;

// Handles travel as plain script integers. This helper reads argument k with intArg and casts it,
// and the Handle and WindowHandle readers send handles back through returnInt.
rtl::Handle handleArg(const NativeCall& c, int k) {
    return static_cast<rtl::Handle>(c.intArg(k));
}

// --- TMenuItem -------------------------------------------------------------------------------

void I_InitiateAction(NativeCall& c) {
    // In every method wrapper, self<>(c) yields the receiving object and the script's own
    // arguments begin at index 1. The free routines further down read from index 0 instead.
    self<I>(c).InitiateAction();
}
void I_Insert(NativeCall& c) {
    // The index comes from argument 1 and the item from argument 2. required<> yields a reference,
    // so its address is passed; objectArg<> in other wrappers yields a pointer directly.
    self<I>(c).Insert(i32(c, 1), &required<I>(c, 2));
}
void I_Delete(NativeCall& c) {
    self<I>(c).Delete(i32(c, 1));
}
void I_Clear(NativeCall& c) {
    self<I>(c).Clear();
}
void I_Click(NativeCall& c) {
    self<I>(c).Click();
}
void I_Find(NativeCall& c) {
    // The script passes an 8-bit string, and ansiArgWide widens it before the search because the
    // item API takes wide text.
    returnObject(c, self<I>(c).Find(ansiArgWide(c, 1)));
}
void I_IndexOf(NativeCall& c) {
    // Here the item is read with objectArg<> rather than required<>, and its position comes back
    // as a script integer.
    c.returnInt(self<I>(c).IndexOf(objectArg<I>(c, 1)));
}
void I_IsLine(NativeCall& c) {
    c.returnBool(self<I>(c).IsLine());
}
void I_GetImageList(NativeCall& c) {
    returnObject(c, self<I>(c).GetImageList());
}
void I_GetParentMenu(NativeCall& c) {
    returnObject(c, self<I>(c).GetParentMenu());
}
void I_NewTopLine(NativeCall& c) {
    c.returnInt(self<I>(c).NewTopLine());
}
void I_NewBottomLine(NativeCall& c) {
    c.returnInt(self<I>(c).NewBottomLine());
}
void I_InsertNewLineBefore(NativeCall& c) {
    c.returnInt(self<I>(c).InsertNewLineBefore(&required<I>(c, 1)));
}
void I_InsertNewLineAfter(NativeCall& c) {
    c.returnInt(self<I>(c).InsertNewLineAfter(&required<I>(c, 1)));
}
void I_Add(NativeCall& c) {
    self<I>(c).Add(&required<I>(c, 1));
}
void I_AddItems(NativeCall& c) {
    // objectsArg<> reads the script's open array of TMenuItem, declared as const AItems in the
    // member table, and hands the whole collection over in one call.
    self<I>(c).AddItems(objectsArg<I>(c, 1));
}
void I_Remove(NativeCall& c) {
    self<I>(c).Remove(&required<I>(c, 1));
}
void I_RethinkHotkeys(NativeCall& c) {
    c.returnBool(self<I>(c).RethinkHotkeys());
}
void I_RethinkLines(NativeCall& c) {
    c.returnBool(self<I>(c).RethinkLines());
}

// Command, Handle, Count, Items and Parent are marked KS_RO in the table, so only readers exist
// for them.
void I_Command_Read(NativeCall& c) {
    c.returnInt(self<I>(c).Command());
}
void I_Handle_Read(NativeCall& c) {
    c.returnInt(self<I>(c).Handle());
}
void I_Count_Read(NativeCall& c) {
    c.returnInt(self<I>(c).Count());
}
// Items is indexed: its table type "TMenuItem Integer" adds an Integer index, which reaches this
// reader as argument 1.
void I_Items_Read(NativeCall& c) {
    returnObject(c, self<I>(c).Items(i32(c, 1)));
}
void I_MenuIndex_Read(NativeCall& c) {
    c.returnInt(self<I>(c).MenuIndex());
}
// In every _Write wrapper in this file, the new value is argument 1.
void I_MenuIndex_Write(NativeCall& c) {
    self<I>(c).SetMenuIndex(i32(c, 1));
}
void I_Parent_Read(NativeCall& c) {
    returnObject(c, self<I>(c).Parent());
}
void I_Action_Read(NativeCall& c) {
    returnObject(c, self<I>(c).Action());
}
void I_Action_Write(NativeCall& c) {
    self<I>(c).SetAction(objectArg<rtl::TBasicAction>(c, 1));
}
// Each KS_ macro emits a reader and a writer named I_<Name>_Read and I_<Name>_Write. These are
// exactly the names KS_RW(I, Name, ...) pastes together in the member table, so the two must stay
// in step. The writer calls Set<Name> on the item.
#define KS_BOOL(Name)                                                                              \
    void I_##Name##_Read(NativeCall& c) {                                                          \
        c.returnBool(self<I>(c).Name());                                                           \
    }                                                                                              \
    void I_##Name##_Write(NativeCall& c) {                                                         \
        self<I>(c).Set##Name(c.boolArg(1));                                                        \
    }
// Enumerations cross as ordinals. The reader casts the value to int, and the writer converts
// argument 1 back with en<Enum>.
#define KS_ENUM(Name, Enum)                                                                        \
    void I_##Name##_Read(NativeCall& c) {                                                          \
        c.returnInt(static_cast<int>(self<I>(c).Name()));                                          \
    }                                                                                              \
    void I_##Name##_Write(NativeCall& c) {                                                         \
        self<I>(c).Set##Name(en<Enum>(c, 1));                                                      \
    }
#define KS_INT(Name)                                                                               \
    void I_##Name##_Read(NativeCall& c) {                                                          \
        c.returnInt(self<I>(c).Name());                                                            \
    }                                                                                              \
    void I_##Name##_Write(NativeCall& c) {                                                         \
        self<I>(c).Set##Name(i32(c, 1));                                                           \
    }
// Script strings are 8-bit while the item stores wide text. The reader narrows with
// returnWideAsAnsi and the writer widens with ansiArgWide.
#define KS_ANSI(Name)                                                                              \
    void I_##Name##_Read(NativeCall& c) {                                                          \
        returnWideAsAnsi(c, self<I>(c).Name());                                                    \
    }                                                                                              \
    void I_##Name##_Write(NativeCall& c) {                                                         \
        self<I>(c).Set##Name(ansiArgWide(c, 1));                                                   \
    }
// These expansions supply the I_* reader and writer pairs that the KS_RW rows for AutoCheck,
// AutoHotkeys and AutoLineReduction refer to.
KS_BOOL(AutoCheck)
KS_ENUM(AutoHotkeys, vcl::TMenuItemAutoFlag)
KS_ENUM(AutoLineReduction, vcl::TMenuItemAutoFlag)
void I_Bitmap_Read(NativeCall& c) {
    // Unlike the other object readers in this file, the bitmap goes back through returnOwned
    // rather than returnObject.
    returnOwned(c, self<I>(c).Bitmap());
}
void I_Bitmap_Write(NativeCall& c) {
    self<I>(c).SetBitmap(objectArg<vcl::TBitmap>(c, 1));
}
KS_ENUM(Break, vcl::TMenuBreak)
KS_ANSI(Caption)
KS_BOOL(Checked)
void I_SubMenuImages_Read(NativeCall& c) {
    returnObject(c, self<I>(c).SubMenuImages());
}
void I_SubMenuImages_Write(NativeCall& c) {
    self<I>(c).SetSubMenuImages(objectArg<vcl::TCustomImageList>(c, 1));
}
KS_BOOL(Default)
KS_BOOL(Enabled)
void I_GroupIndex_Read(NativeCall& c) {
    // GroupIndex is declared as Byte, and the writer keeps only the low eight bits of the script
    // integer. For example, 300 arrives as 44 (300 - 256).
    c.returnInt(self<I>(c).GroupIndex());
}
void I_GroupIndex_Write(NativeCall& c) {
    self<I>(c).SetGroupIndex(static_cast<std::uint8_t>(c.intArg(1)));
}
KS_INT(HelpContext)
KS_ANSI(Hint)
KS_INT(ImageIndex)
KS_BOOL(RadioItem)
void I_ShortCut_Read(NativeCall& c) {
    // TShortCut crosses as an integer, and the writer casts argument 1 to vcl::TShortCut. The
    // shortcut routines below use the same integer form.
    c.returnInt(self<I>(c).ShortCut());
}
void I_ShortCut_Write(NativeCall& c) {
    self<I>(c).SetShortCut(static_cast<vcl::TShortCut>(c.intArg(1)));
}
KS_BOOL(Visible)
#define KS_EVENT(P, Class, Name, Event)                                                            \
    void P##_##Name##_Read(NativeCall& c) {                                                        \
        returnEvent(c, self<Class>(c).Name());                                                     \
    }                                                                                              \
    void P##_##Name##_Write(NativeCall& c) {                                                       \
        self<Class>(c).Set##Name(eventArg<Event>(c, 1));                                           \
    }
KS_EVENT(I, I, OnClick, rtl::TNotifyEvent)
KS_EVENT(I, I, OnDrawItem, vcl::TMenuDrawItemEvent)
KS_EVENT(I, I, OnAdvancedDrawItem, vcl::TAdvancedMenuDrawItemEvent)
KS_EVENT(I, I, OnMeasureItem, vcl::TMenuMeasureItemEvent)

// --- TMenu, TMainMenu, TPopupMenu ---------------------------------------------------------

void TMenu_CreateMenuItem(NativeCall& c) {
    returnObject(c, self<TMenu>(c).CreateMenuItem());
}
void TMenu_DispatchCommand(NativeCall& c) {
    // The command is cut to 16 bits to match the Word parameter, so 65537 reaches DispatchCommand
    // as 1.
    c.returnBool(self<TMenu>(c).DispatchCommand(static_cast<std::uint16_t>(c.intArg(1))));
}
void TMenu_DispatchPopup(NativeCall& c) {
    // The popup handle arrives as an integer in argument 1 and is cast by handleArg.
    c.returnBool(self<TMenu>(c).DispatchPopup(handleArg(c, 1)));
}
void TMenu_FindItem(NativeCall& c) {
    // Value is argument 1, and Kind is argument 2, converted from its ordinal with
    // en<TFindItemKind>. The found item goes back as an object.
    returnObject(c, self<TMenu>(c).FindItem(i32(c, 1), en<vcl::TFindItemKind>(c, 2)));
}
void TMenu_GetHelpContext(NativeCall& c) {
    // Both arguments pass straight through: the integer value from argument 1 and the ByCommand
    // flag from argument 2.
    c.returnInt(self<TMenu>(c).GetHelpContext(i32(c, 1), c.boolArg(2)));
}
void TMenu_IsRightToLeft(NativeCall& c) {
    c.returnBool(self<TMenu>(c).IsRightToLeft());
}
void TMenu_ParentBiDiModeChanged(NativeCall& c) {
    self<TMenu>(c).ParentBiDiModeChanged();
}
void TMenu_ParentBiDiModeChangedEx(NativeCall& c) {
    self<TMenu>(c).ParentBiDiModeChangedEx(objectArg<rtl::TObject>(c, 1));
}
void TMenu_Images_Read(NativeCall& c) {
    returnObject(c, self<TMenu>(c).Images());
}
void TMenu_Images_Write(NativeCall& c) {
    self<TMenu>(c).SetImages(objectArg<vcl::TCustomImageList>(c, 1));
}
void TMenu_BiDiMode_Read(NativeCall& c) {
    // The bidirectional mode crosses as its ordinal in both directions.
    c.returnInt(static_cast<int>(self<TMenu>(c).BiDiMode()));
}
void TMenu_BiDiMode_Write(NativeCall& c) {
    self<TMenu>(c).SetBiDiMode(en<vcl::TBiDiMode>(c, 1));
}
void TMenu_Handle_Read(NativeCall& c) {
    c.returnInt(self<TMenu>(c).Handle());
}
void TMenu_OwnerDraw_Read(NativeCall& c) {
    c.returnBool(self<TMenu>(c).OwnerDraw());
}
void TMenu_OwnerDraw_Write(NativeCall& c) {
    self<TMenu>(c).SetOwnerDraw(c.boolArg(1));
}
void TMenu_ParentBiDiMode_Read(NativeCall& c) {
    c.returnBool(self<TMenu>(c).ParentBiDiMode());
}
void TMenu_ParentBiDiMode_Write(NativeCall& c) {
    self<TMenu>(c).SetParentBiDiMode(c.boolArg(1));
}
void TMenu_WindowHandle_Read(NativeCall& c) {
    // WindowHandle is read-write. Both directions use the integer form that handleArg casts.
    c.returnInt(self<TMenu>(c).WindowHandle());
}
void TMenu_WindowHandle_Write(NativeCall& c) {
    self<TMenu>(c).SetWindowHandle(handleArg(c, 1));
}
void TMenu_Items_Read(NativeCall& c) {
    // On TMenu, Items takes no index and is read-only; it returns a single object, unlike the
    // indexed TMenuItem.Items.
    returnObject(c, self<TMenu>(c).Items());
}

void TMainMenu_Merge(NativeCall& c) {
    // The other menu comes from argument 1 through objectArg<>, for both Merge and Unmerge.
    self<TMainMenu>(c).Merge(objectArg<TMainMenu>(c, 1));
}
void TMainMenu_Unmerge(NativeCall& c) {
    self<TMainMenu>(c).Unmerge(objectArg<TMainMenu>(c, 1));
}
// In-place menus of embedded documents do not exist here: the call changes
// neither the menu nor Widths.
void TMainMenu_PopulateOle2Menu(NativeCall& c) {
    // Only argument 1, the shared menu handle, is read. Groups is passed as an empty list and
    // Widths as a local vector that is dropped on return, so the script's array arguments are
    // never read or written.
    std::vector<std::int32_t> widths;
    self<TMainMenu>(c).PopulateOle2Menu(handleArg(c, 1), {}, widths);
}
void TMainMenu_SetOle2MenuHandle(NativeCall& c) {
    self<TMainMenu>(c).SetOle2MenuHandle(handleArg(c, 1));
}
void TMainMenu_AutoMerge_Read(NativeCall& c) {
    c.returnBool(self<TMainMenu>(c).AutoMerge());
}
void TMainMenu_AutoMerge_Write(NativeCall& c) {
    self<TMainMenu>(c).SetAutoMerge(c.boolArg(1));
}
KS_EVENT(TMainMenu, TMainMenu, OnChange, vcl::TMenuChangeEvent)

void TPopupMenu_Popup(NativeCall& c) {
    // X and Y come from arguments 1 and 2.
    self<TPopupMenu>(c).Popup(i32(c, 1), i32(c, 2));
}
void TPopupMenu_PopupComponent_Read(NativeCall& c) {
    returnObject(c, self<TPopupMenu>(c).PopupComponent());
}
void TPopupMenu_PopupComponent_Write(NativeCall& c) {
    self<TPopupMenu>(c).SetPopupComponent(objectArg<rtl::TComponent>(c, 1));
}
void TPopupMenu_PopupPoint_Read(NativeCall& c) {
    // PopupPoint is read-only and goes back as a TPoint record through returnRecord.
    returnRecord(c, self<TPopupMenu>(c).PopupPoint());
}
void TPopupMenu_Alignment_Read(NativeCall& c) {
    c.returnInt(static_cast<int>(self<TPopupMenu>(c).Alignment()));
}
void TPopupMenu_Alignment_Write(NativeCall& c) {
    self<TPopupMenu>(c).SetAlignment(en<vcl::TPopupAlignment>(c, 1));
}
void TPopupMenu_AutoPopup_Read(NativeCall& c) {
    c.returnBool(self<TPopupMenu>(c).AutoPopup());
}
void TPopupMenu_AutoPopup_Write(NativeCall& c) {
    self<TPopupMenu>(c).SetAutoPopup(c.boolArg(1));
}
void TPopupMenu_HelpContext_Read(NativeCall& c) {
    c.returnInt(self<TPopupMenu>(c).HelpContext());
}
void TPopupMenu_HelpContext_Write(NativeCall& c) {
    self<TPopupMenu>(c).SetHelpContext(i32(c, 1));
}
void TPopupMenu_MenuAnimation_Read(NativeCall& c) {
    // The animation set goes to the script as its bit mask, one bit per TMenuAnimations value.
    returnSet(c, self<TPopupMenu>(c).MenuAnimation().bits());
}
void TPopupMenu_MenuAnimation_Write(NativeCall& c) {
    // The mask 0x1F keeps the five bits that TMenuAnimations defines and drops any others the
    // script sets. For example, 0x23 becomes 0x03.
    self<TPopupMenu>(c).SetMenuAnimation(vcl::TMenuAnimation::fromBits(setArg(c, 1) & 0x1F));
}
void TPopupMenu_TrackButton_Read(NativeCall& c) {
    c.returnInt(static_cast<int>(self<TPopupMenu>(c).TrackButton()));
}
void TPopupMenu_TrackButton_Write(NativeCall& c) {
    self<TPopupMenu>(c).SetTrackButton(en<vcl::TTrackButton>(c, 1));
}
KS_EVENT(TPopupMenu, TPopupMenu, OnChange, vcl::TMenuChangeEvent)
KS_EVENT(TPopupMenu, TPopupMenu, OnPopup, rtl::TNotifyEvent)

// --- routines ---------------------------------------------------------------------------------

// A TShiftState (seven values) is one byte in script memory.
vcl::TShiftState shiftArg(const NativeCall& c, int k) {
    // The byte is copied from the argument's memory rather than read through intArg. The mask 0x7F
    // keeps the seven defined bits, so 0xFF becomes 0x7F.
    std::uint8_t b = 0;
    std::memcpy(&b, c.args[k].p, 1);
    return vcl::TShiftState::fromBits(b & 0x7F);
}
void ShortCut(NativeCall& c) {
    // A free routine has no receiver, so its arguments start at 0. The key is narrowed to the 16
    // bits of Word.
    c.returnInt(vcl::ShortCut(static_cast<std::uint16_t>(c.intArg(0)), shiftArg(c, 1)));
}
void ShortCutToKey(NativeCall& c) {
    // Both outputs are var parameters. The key is stored as a 16-bit value into argument 1, and
    // the shift state as one byte into argument 2, the same one-byte layout that shiftArg reads.
    std::uint16_t key = 0;
    vcl::TShiftState shift;
    vcl::ShortCutToKey(static_cast<vcl::TShortCut>(c.intArg(0)), key, shift);
    storeVar<std::uint16_t>(c, 1, key);
    storeVar<std::uint8_t>(c, 2, static_cast<std::uint8_t>(shift.bits()));
}
void ShortCutToText(NativeCall& c) {
    // The shortcut text is produced as wide text and narrowed to the script's 8-bit string.
    returnWideAsAnsi(c, vcl::ShortCutToText(static_cast<vcl::TShortCut>(c.intArg(0))));
}
void TextToShortCut(NativeCall& c) {
    c.returnInt(vcl::TextToShortCut(ansiArgWide(c, 0)));
}
void NewMenu(NativeCall& c) {
    // Owner, name and items come from arguments 0, 1 and 2, in the order of the Pascal signature
    // in kRoutines1; the items are read as an open array.
    returnObject(
        c, vcl::NewMenu(objectArg<rtl::TComponent>(c, 0), ansiArgWide(c, 1), objectsArg<I>(c, 2)));
}
void NewPopupMenu(NativeCall& c) {
    // Arguments 0 to 4 follow the Pascal signature: owner, name, alignment ordinal, AutoPopup flag
    // and the items array.
    returnObject(c, vcl::NewPopupMenu(objectArg<rtl::TComponent>(c, 0), ansiArgWide(c, 1),
                                      en<vcl::TPopupAlignment>(c, 2), c.boolArg(3),
                                      objectsArg<I>(c, 4)));
}
void NewSubMenu(NativeCall& c) {
    // Caption, help context, name, items and the enabled flag are read from arguments 0 to 4, in
    // the same order as the declaration.
    returnObject(c, vcl::NewSubMenu(ansiArgWide(c, 0), i32(c, 1), ansiArgWide(c, 2),
                                    objectsArg<I>(c, 3), c.boolArg(4)));
}
void NewItem(NativeCall& c) {
    // The OnClick handler in argument 4 is read with notifyEventArg. The other arguments follow
    // the declared order, with the shortcut cast from its integer form.
    returnObject(c, vcl::NewItem(ansiArgWide(c, 0), static_cast<vcl::TShortCut>(c.intArg(1)),
                                 c.boolArg(2), c.boolArg(3), notifyEventArg(c, 4), i32(c, 5),
                                 ansiArgWide(c, 6)));
}
void NewLine(NativeCall& c) {
    returnObject(c, vcl::NewLine());
}
void StripHotkey(NativeCall& c) {
    returnWideAsAnsi(c, vcl::StripHotkey(ansiArgWide(c, 0)));
}
void GetHotkey(NativeCall& c) {
    returnWideAsAnsi(c, vcl::GetHotkey(ansiArgWide(c, 0)));
}

// --- tables ------------------------------------------------------------------------------------

template <class T> rtl::TObject* makeComponent(NativeCall& c) {
    // This is the factory behind the "TComponent.Create" constructor that each class table
    // registers. The owner is read from argument 1, and the new object is returned as a TObject
    // pointer.
    return new T(objectArg<rtl::TComponent>(c, 1));
}

// KS_RO and KS_RW build property rows from the wrapper names P_<Name>_Read and P_<Name>_Write. The
// third field is 1 for read-only rows and 0 for read-write ones, and read-only rows pass nullptr
// as the writer.
#define KS_RO(P, Name, Type) property(#Name, Type, 1, P##_##Name##_Read, nullptr)
#define KS_RW(P, Name, Type) property(#Name, Type, 0, P##_##Name##_Read, P##_##Name##_Write)

// Each row pairs the Pascal declaration the compiler sees with the wrapper that serves it. A
// declaration's argument order must therefore match the indices the wrapper reads.
const MemberDecl kTMenuItemMembers[] = {
    method("Procedure InitiateAction", I_InitiateAction),
    method("Procedure Insert( Index : Integer; Item : TMenuItem)", I_Insert),
    method("Procedure Delete( Index : Integer)", I_Delete),
    method("Procedure Clear", I_Clear),
    method("Procedure Click", I_Click),
    method("Function Find( ACaption : string) : TMenuItem", I_Find),
    method("Function IndexOf( Item : TMenuItem) : Integer", I_IndexOf),
    method("Function IsLine : Boolean", I_IsLine),
    method("Function GetImageList : TCustomImageList", I_GetImageList),
    method("Function GetParentMenu : TMenu", I_GetParentMenu),
    method("Function NewTopLine : Integer", I_NewTopLine),
    method("Function NewBottomLine : Integer", I_NewBottomLine),
    method("Function InsertNewLineBefore( AItem : TMenuItem) : Integer", I_InsertNewLineBefore),
    method("Function InsertNewLineAfter( AItem : TMenuItem) : Integer", I_InsertNewLineAfter),
    method("Procedure Add( Item : TMenuItem);", I_Add),
    method("Procedure AddItems( const AItems : array of TMenuItem);", I_AddItems),
    method("Procedure Remove( Item : TMenuItem)", I_Remove),
    method("Function RethinkHotkeys : Boolean", I_RethinkHotkeys),
    method("Function RethinkLines : Boolean", I_RethinkLines),
    KS_RO(I, Command, "Word"),
    KS_RO(I, Handle, "THandle"),
    KS_RO(I, Count, "Integer"),
    KS_RO(I, Items, "TMenuItem Integer"),
    KS_RW(I, MenuIndex, "Integer"),
    KS_RO(I, Parent, "TMenuItem"),
    KS_RW(I, Action, "TBasicAction"),
    KS_RW(I, AutoCheck, "Boolean"),
    KS_RW(I, AutoHotkeys, "TMenuItemAutoFlag"),
    KS_RW(I, AutoLineReduction, "TMenuItemAutoFlag"),
    KS_RW(I, Bitmap, "TBitmap"),
    KS_RW(I, Break, "TMenuBreak"),
    KS_RW(I, Caption, "string"),
    KS_RW(I, Checked, "Boolean"),
    KS_RW(I, SubMenuImages, "TCustomImageList"),
    KS_RW(I, Default, "Boolean"),
    KS_RW(I, Enabled, "Boolean"),
    KS_RW(I, GroupIndex, "Byte"),
    KS_RW(I, HelpContext, "THelpContext"),
    KS_RW(I, Hint, "string"),
    KS_RW(I, ImageIndex, "TImageIndex"),
    KS_RW(I, RadioItem, "Boolean"),
    KS_RW(I, ShortCut, "TShortCut"),
    KS_RW(I, Visible, "Boolean"),
    KS_RW(I, OnClick, "TNotifyEvent"),
    KS_RW(I, OnDrawItem, "TMenuDrawItemEvent"),
    KS_RW(I, OnAdvancedDrawItem, "TAdvancedMenuDrawItemEvent"),
    KS_RW(I, OnMeasureItem, "TMenuMeasureItemEvent"),
};
const FactoryDecl kTMenuItemFactories[] = {{"TComponent.Create", makeComponent<I>}};

const MemberDecl kTMenuMembers[] = {
    method("Function CreateMenuItem : TMenuItem", TMenu_CreateMenuItem),
    method("Function DispatchCommand( ACommand : Word) : Boolean", TMenu_DispatchCommand),
    method("Function DispatchPopup( AHandle : THandle) : Boolean", TMenu_DispatchPopup),
    method("Function FindItem( Value : Integer; Kind : TFindItemKind) : TMenuItem", TMenu_FindItem),
    method("Function GetHelpContext( Value : Integer; ByCommand : Boolean) : THelpContext",
           TMenu_GetHelpContext),
    method("Function IsRightToLeft : Boolean", TMenu_IsRightToLeft),
    method("Procedure ParentBiDiModeChanged;", TMenu_ParentBiDiModeChanged),
    method("Procedure ParentBiDiModeChangedEx( AControl : TObject);",
           TMenu_ParentBiDiModeChangedEx),
    property("AutoHotkeys", "TMenuAutoFlag", 0, nullptr, nullptr),
    property("AutoLineReduction", "TMenuAutoFlag", 0, nullptr, nullptr),
    KS_RW(TMenu, Images, "TCustomImageList"),
    KS_RW(TMenu, BiDiMode, "TBiDiMode"),
    KS_RO(TMenu, Handle, "THandle"),
    KS_RW(TMenu, OwnerDraw, "Boolean"),
    KS_RW(TMenu, ParentBiDiMode, "Boolean"),
    KS_RW(TMenu, WindowHandle, "HWND"),
    KS_RO(TMenu, Items, "TMenuItem"),
};
const FactoryDecl kTMenuFactories[] = {{"TComponent.Create", makeComponent<TMenu>}};

// BiDiMode, Images, OwnerDraw and ParentBiDiMode reuse the TMenu_ wrappers, which reach the object
// through self<TMenu>. kTMainMenu names TMenu as its script parent.
const MemberDecl kTMainMenuMembers[] = {
    method("Procedure Merge( Menu : TMainMenu)", TMainMenu_Merge),
    method("Procedure Unmerge( Menu : TMainMenu)", TMainMenu_Unmerge),
    method("Procedure PopulateOle2Menu( SharedMenu : THandle; const Groups : array of Integer; "
           "var Widths : array of Longint)",
           TMainMenu_PopulateOle2Menu),
    method("Procedure SetOle2MenuHandle( Handle : THandle)", TMainMenu_SetOle2MenuHandle),
    property("AutoHotkeys", "TMenuAutoFlag", 0, nullptr, nullptr),
    property("AutoLineReduction", "TMenuAutoFlag", 0, nullptr, nullptr),
    KS_RW(TMainMenu, AutoMerge, "Boolean"),
    KS_RW(TMenu, BiDiMode, "TBiDiMode"),
    KS_RW(TMenu, Images, "TCustomImageList"),
    KS_RW(TMenu, OwnerDraw, "Boolean"),
    KS_RW(TMenu, ParentBiDiMode, "Boolean"),
    KS_RW(TMainMenu, OnChange, "TMenuChangeEvent"),
};
const FactoryDecl kTMainMenuFactories[] = {{"TComponent.Create", makeComponent<TMainMenu>}};

// As with TMainMenu, the properties shared with TMenu go through the TMenu_ wrappers, while
// Alignment, HelpContext, MenuAnimation and the rest use TPopupMenu-specific wrappers.
const MemberDecl kTPopupMenuMembers[] = {
    method("Procedure Popup( X, Y : Integer)", TPopupMenu_Popup),
    KS_RW(TPopupMenu, PopupComponent, "TComponent"),
    KS_RO(TPopupMenu, PopupPoint, "TPoint"),
    KS_RW(TPopupMenu, Alignment, "TPopupAlignment"),
    property("AutoHotkeys", "TMenuAutoFlag", 0, nullptr, nullptr),
    property("AutoLineReduction", "TMenuAutoFlag", 0, nullptr, nullptr),
    KS_RW(TPopupMenu, AutoPopup, "Boolean"),
    KS_RW(TMenu, BiDiMode, "TBiDiMode"),
    KS_RW(TPopupMenu, HelpContext, "THelpContext"),
    KS_RW(TMenu, Images, "TCustomImageList"),
    KS_RW(TPopupMenu, MenuAnimation, "TMenuAnimation"),
    KS_RW(TMenu, OwnerDraw, "Boolean"),
    KS_RW(TMenu, ParentBiDiMode, "Boolean"),
    KS_RW(TPopupMenu, TrackButton, "TTrackButton"),
    KS_RW(TPopupMenu, OnChange, "TMenuChangeEvent"),
    KS_RW(TPopupMenu, OnPopup, "TNotifyEvent"),
};
const FactoryDecl kTPopupMenuFactories[] = {{"TComponent.Create", makeComponent<TPopupMenu>}};

// The fields are: script class name, script parent, class info, members, a fifth entry that only
// TMenuItem fills (with "Items"), and factories.
const ClassTable kTMenuItem = {"TMenuItem",       "TComponent", &I::staticClassInfo,
                               kTMenuItemMembers, "Items",      kTMenuItemFactories};
const ClassTable kTMenu = {"TMenu",       "TComponent", &TMenu::staticClassInfo,
                           kTMenuMembers, nullptr,      kTMenuFactories};
const ClassTable kTMainMenu = {"TMainMenu",       "TMenu", &TMainMenu::staticClassInfo,
                               kTMainMenuMembers, nullptr, kTMainMenuFactories};
const ClassTable kTPopupMenu = {"TPopupMenu",       "TMenu", &TPopupMenu::staticClassInfo,
                                kTPopupMenuMembers, nullptr, kTPopupMenuFactories};

// These types are declared before TMenuItem because its members use TMenuBreak, TMenuItemAutoFlag
// and the three draw and measure event types.
const TypeDecl kTypes1[] = {
    {"TMenuBreak", "( mbNone, mbBreak, mbBarBreak )"},
    {"TMenuDrawItemEvent",
     "Procedure ( Sender : TObject; ACanvas : TCanvas; ARect : TRect; Selected : Boolean)"},
    {"TAdvancedMenuDrawItemEvent",
     "Procedure ( Sender : TObject; ACanvas : TCanvas; ARect : TRect; State : TOwnerDrawState)"},
    {"TMenuMeasureItemEvent",
     "Procedure ( Sender : TObject; ACanvas : TCanvas; var Width, Height : Integer)"},
    {"TMenuItemAutoFlag", "( maAutomatic, maManual, maParent )"},
};
// These come after TMenuItem, which TMenuChangeEvent names, and before TMenu, whose FindItem takes
// TFindItemKind.
const TypeDecl kTypes2[] = {
    {"TMenuChangeEvent", "Procedure ( Sender : TObject; Source : TMenuItem; Rebuild : Boolean)"},
    {"TFindItemKind", "( fkCommand, fkHandle, fkShortCut )"},
};
// These are needed by TPopupMenu's Alignment, TrackButton and MenuAnimation. TMenuAnimation is a
// set over the five TMenuAnimations values, which matches the 0x1F mask in its writer.
const TypeDecl kTypes3[] = {
    {"TPopupAlignment", "( paLeft, paRight, paCenter )"},
    {"TTrackButton", "( tbRightButton, tbLeftButton )"},
    {"TMenuAnimations", "( maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone )"},
    {"TMenuAnimation", "set of TMenuAnimations"},
};

// These routines return TMainMenu, TPopupMenu and TMenuItem, so they are declared after all four
// classes.
const RoutineDecl kRoutines1[] = {
    {"Function ShortCut( Key : Word; Shift : TShiftState) : TShortCut", ShortCut},
    {"Procedure ShortCutToKey( ShortCut : TShortCut; var Key : Word; var Shift : TShiftState)",
     ShortCutToKey},
    {"Function ShortCutToText( ShortCut : TShortCut) : string", ShortCutToText},
    {"Function TextToShortCut( Text : string) : TShortCut", TextToShortCut},
    {"Function NewMenu( Owner : TComponent; const AName : string; const Items : array of "
     "TMenuItem) : TMainMenu",
     NewMenu},
    {"Function NewPopupMenu( Owner : TComponent; const AName : string; Alignment : "
     "TPopupAlignment; AutoPopup : Boolean; const Items : array of TMenuItem) : TPopupMenu",
     NewPopupMenu},
    {"Function NewSubMenu( const ACaption : string; hCtx : THelpContext; const AName : string; "
     "const Items : array of TMenuItem; AEnabled : Boolean) : TMenuItem",
     NewSubMenu},
    {"Function NewItem( const ACaption : string; AShortCut : TShortCut; AChecked, AEnabled : "
     "Boolean; AOnClick : TNotifyEvent; hCtx : THelpContext; const AName : string) : TMenuItem",
     NewItem},
    {"Function NewLine : TMenuItem", NewLine},
};
const ConstDecl kConstants[] = {
    textConst("cHotkeyPrefix", "String", "&"),
    textConst("cLineCaption", "String", "-"),
    textConst("cDialogSuffix", "String", "..."),
};
const RoutineDecl kRoutines2[] = {
    {"Function StripHotkey( const Text : string) : string", StripHotkey},
    {"Function GetHotkey( const Text : string) : string", GetHotkey},
};

} // namespace

// TMenu is declared ahead because TMenuItem's GetParentMenu returns it before kTMenu itself is
// declared. Each declareTypes call sits just before the first class whose members need those
// types.
void TPSImport_Menus::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes1);
    declareClassAhead(c, "TMenu");
    DeclareScriptClass(c, kTMenuItem);
    declareTypes(c, kTypes2);
    DeclareScriptClass(c, kTMenu);
    DeclareScriptClass(c, kTMainMenu);
    declareTypes(c, kTypes3);
    DeclareScriptClass(c, kTPopupMenu);
    declareRoutines(c, kRoutines1);
    declareConstants(c, kConstants);
    declareRoutines(c, kRoutines2);
}

// Only the classes are bound here. The routines in kRoutines1 and kRoutines2 are attached by
// BindScriptRoutines, which ExecImport calls right after this.
void TPSImport_Menus::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTMenuItem);
    BindScriptClass(exec, kTMenu);
    BindScriptClass(exec, kTMainMenu);
    BindScriptClass(exec, kTPopupMenu);
}

// This binds the same routine tables the compiler saw, so every declared routine gets its native
// function.
void TPSImport_Menus::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines1);
    scriptapi::BindScriptRoutines(exec, kRoutines2);
}

} // namespace scriptapi
