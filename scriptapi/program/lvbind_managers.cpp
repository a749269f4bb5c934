/*
 * Binds the list view's manager objects, and a few helpers it hands to scripts, to script classes
 * as tables of member rows. Each row pairs a script declaration with adapter functions. When a
 * script reaches a row, the adapter gets a NativeCall whose argument 0 is the object: it fetches
 * that object with self<>, converts the other arguments, checks that any item, group or column
 * belongs to the manager's own list, and then assigns the field or calls the method. Each table is
 * wrapped in a ClassTable that a function builds once, as a function-local static, and returns by
 * reference.
 */
#include "scriptapi/program/lvbind_managers_p.h"

#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/listview/easylistview.h"
#include "platform/listview/lvmanagers.h"
#include "platform/pascal/types.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

// The rows of these tables are made of a few small adapters, each
// parameterised by the member it reaches: fieldRead/fieldWrite for a plain
// field, managerCall for a method of a manager (whose item, group and column
// arguments must belong to the manager's own list), visual::call for the
// rest. A list keeps raw pointers to what a manager is given (the anchor,
// the focused column, the item being edited or dragged) and forgets only its
// own objects when they go, so an object of another list is refused rather
// than kept.

namespace scriptapi::lvbind {

namespace {

using namespace listview;
using pascal::NativeCall;
using visual::Val;

// --- fields --------------------------------------------------------------------------

template <class M> struct FieldOf;
// Splits a pointer to data member into its class and field type. For example,
// &TEasyBackgroundManager::Caption gives Class = TEasyBackgroundManager and Type = the type of
// Caption. The primary template has no body, so F must be a pointer to data member or the adapters
// fail to compile.
template <class C, class T> struct FieldOf<T C::*> {
    using Class = C;
    using Type = T;
};

// The script value is chosen by the field's C++ type through Val<Type>::ret, so one adapter serves
// Boolean, Integer, TColor, TRect and string fields alike.
template <auto F> void fieldRead(NativeCall& c) {
    using P = FieldOf<decltype(F)>;
    Val<typename P::Type>::ret(c, self<typename P::Class>(c).*F);
}
// Argument 1 is the new value, converted by Val<Type>::arg and stored straight into the field,
// without calling any method of the class.
template <auto F> void fieldWrite(NativeCall& c) {
    using P = FieldOf<decltype(F)>;
    self<typename P::Class>(c).*F = Val<typename P::Type>::arg(c, 1);
}

#define KS_FIELD(Name, Type, F) ::scriptapi::property(Name, Type, 0, &fieldRead<F>, &fieldWrite<F>)

// --- objects of the manager's own list -----------------------------------------------

[[noreturn]] void raiseForeign(const char* what) {
    // The message names the kind: for example "The group belongs to another list view".
    // [[noreturn]] lets ownArg call this inside a condition with no value to return afterwards.
    throw rtl::EInvalidOperation(
        QStringLiteral("The %1 belongs to another list view").arg(QLatin1StringView(what)));
}

// Resolved at compile time; any T other than item or group is named "column", which fits the three
// part types this file passes in.
template <class T> constexpr const char* kindName() {
    if constexpr (std::is_same_v<T, TEasyItem>)
        return "item";
    else if constexpr (std::is_same_v<T, TEasyGroup>)
        return "group";
    else
        return "column";
}

// An item, group or column argument (nil allowed) that must be one of list's.
template <class T> T* ownArg(const NativeCall& c, int k, const TCustomEasyListview* list) {
    // Nil is returned as is, without the owner check, so scripts may pass nil wherever the
    // parameter allows it.
    T* o = objectArg<T>(c, k);
    // The check runs before the manager sees the object, so a list never stores a raw pointer to
    // another list's item, group or column.
    if (o && o->OwnerListView() != list) raiseForeign(kindName<T>());
    return o;
}

// True only for the three part pointer types. managerArg uses it to pick which parameters get the
// owner check; every other parameter goes through Val.
template <class T> struct IsListPart : std::false_type {};
template <> struct IsListPart<TEasyItem*> : std::true_type {};
template <> struct IsListPart<TEasyGroup*> : std::true_type {};
template <> struct IsListPart<TEasyColumn*> : std::true_type {};

// A is the parameter type exactly as the method declares it. remove_cvref strips a const or a
// reference, so that, for example, TEasyItem* const& still counts as a part.
template <class A> A managerArg(const NativeCall& c, int k, const TCustomEasyListview* list) {
    using T = std::remove_cvref_t<A>;
    if constexpr (IsListPart<T>::value)
        return ownArg<std::remove_pointer_t<T>>(c, k, list);
    else
        return Val<T>::arg(c, k);
}

// A copied TLVItemArray; the items stay the list's.
void returnItems(NativeCall& c, const TEasyItemArray& items) {
    // Allocates a script dynamic array of the declared result element type, with one element per
    // item. An empty list gives a zero-length array, and the loop below does not run.
    void* arr = pascal::dynNew(c.sig->result->base, items.size());
    // dynNew reports failure with the kOutOfMemory marker rather than by throwing, so the marker
    // is turned into a script exception here.
    if (arr == pascal::kOutOfMemory) throw rtl::EOutOfMemory(QStringLiteral("Out of memory"));
    // Each element is the 32-bit value requireHandle gives for that item, written at byte offset i
    // × 4. For example, the third item goes to offset 8. memcpy is used because arr is untyped
    // storage.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint32_t h = items[i]->requireHandle();
        std::memcpy(static_cast<char*>(arr) + i * sizeof h, &h, sizeof h);
    }
    // The script receives the array through the result slot; the items themselves stay in the
    // list.
    c.result->p = arr;
}

// Item-array results take the handle-copying path, and every other result type goes through
// Val<R>::ret.
template <class R> void returnValue(NativeCall& c, const R& r) {
    if constexpr (std::is_same_v<R, TEasyItemArray>)
        returnItems(c, r);
    else
        Val<R>::ret(c, r);
}

template <auto M, std::size_t... I> void managerCallWith(NativeCall& c, std::index_sequence<I...>) {
    using F = visual::Fn<decltype(M)>;
    using Args = typename F::Args;
    using R = std::remove_cvref_t<typename F::Ret>;
    // The object is fetched as the class that declares M, so a method inherited from a base is
    // called on that base.
    auto& m = self<typename F::Class>(c);
    // Marked maybe_unused because a method with no parameters, such as CheckAll, never reads list.
    [[maybe_unused]] const TCustomEasyListview* list = m.OwnerList();
    // Arguments are taken in order, so the first foreign one is the one named.
    std::tuple<std::remove_cvref_t<std::tuple_element_t<I, Args>>...> args{
        managerArg<std::tuple_element_t<I, Args>>(c, int(I) + 1, list)...};
    // Procedures return nothing to the script, and functions hand their result to returnValue.
    if constexpr (std::is_void_v<R>)
        (m.*M)(std::get<I>(args)...);
    else
        returnValue<R>(c, (m.*M)(std::get<I>(args)...));
}

// The entry point of a manager's method M: argument 0 the manager, the others
// its parameters.
template <auto M> void managerCall(NativeCall& c) {
    // arity is M's parameter count, so the index sequence yields one conversion per parameter.
    managerCallWith<M>(c, std::make_index_sequence<visual::Fn<decltype(M)>::arity>{});
}

// Rows built with this macro get the owner check on item, group and column parameters, and get
// item-array results converted.
#define KS_MM(Text, Fn) ::scriptapi::method(Text, &managerCall<Fn>)

// A field holding one of the list's items, groups or columns.
template <auto F> void partFieldWrite(NativeCall& c) {
    using P = FieldOf<decltype(F)>;
    // The owner list is read from the manager the field belongs to, so the new value is checked
    // against that manager's list.
    auto& m = self<typename P::Class>(c);
    // Nil is accepted, which lets a script clear the field. A foreign object raises before the
    // assignment, so the field keeps its old value.
    m.*F = ownArg<std::remove_pointer_t<typename P::Type>>(c, 1, m.OwnerList());
}
// Reads like a plain field, but writes only after the owner check.
#define KS_PART(Name, Type, F)                                                                     \
    ::scriptapi::property(Name, Type, 0, &fieldRead<F>, &partFieldWrite<F>)

// Fields that several managers each declare, under one name and type, with
// no common class declaring them: each row is written once here and made
// for every manager that publishes it (`kEnabled<TEasyEditManager>`), in
// that manager's table and order. Getters the visual layer's classes share
// (Count, Width, Height, Font) come from visual::rows the same way.
template <class T>
constexpr MemberDecl kAlphaBlend = KS_FIELD("AlphaBlend", "Boolean", &T::AlphaBlend);
// Each instantiation names &T::field, so using one of these for a manager without that field fails
// to compile instead of binding some other member.
template <class T>
constexpr MemberDecl kAutoScroll = KS_FIELD("AutoScroll", "Boolean", &T::AutoScroll);
template <class T>
constexpr MemberDecl kAutoScrollAccelerator = KS_FIELD("AutoScrollAccelerator", "Byte",
                                                       &T::AutoScrollAccelerator);
template <class T>
constexpr MemberDecl kAutoScrollDelay = KS_FIELD("AutoScrollDelay", "Integer", &T::AutoScrollDelay);
template <class T>
constexpr MemberDecl kAutoScrollMargin = KS_FIELD("AutoScrollMargin", "Integer",
                                                  &T::AutoScrollMargin);
template <class T>
constexpr MemberDecl kAutoScrollTime = KS_FIELD("AutoScrollTime", "Integer", &T::AutoScrollTime);
template <class T> constexpr MemberDecl kColor = KS_FIELD("Color", "TColor", &T::Color);
template <class T> constexpr MemberDecl kEnabled = KS_FIELD("Enabled", "Boolean", &T::Enabled);
template <class T>
constexpr MemberDecl kMouseButton = KS_FIELD("MouseButton", "TMouseButtonsEx", &T::MouseButton);

// Rows bound once, on the class that introduces them: every manager
// publishes its list by name.
const MemberDecl kOwnedPersistentBound[] = {
    KS_RO("OwnerList", "TListView", &TEasyOwnedPersistent::OwnerList),
};
// The single binding pairs TEasyOwnedPersistent's class info with its rows. Each KS_MANAGER_PUB
// row refers here by name, so OwnerList is declared once yet appears in each manager's table at
// the position that row takes.
const MemberBindings kManagerBindings[] = {
    {&TEasyOwnedPersistent::staticClassInfo, kOwnedPersistentBound},
};
// Returned as a span over the static array, so every KS_MANAGER_PUB row refers to the same
// bindings.
std::span<const MemberBindings> managerBindings() {
    return kManagerBindings;
}
#define KS_MANAGER_PUB(Name) ::scriptapi::published(Name, &managerBindings)

// --- TLVBackgroundManager ------------------------------------------------------------

using BG = TEasyBackgroundManager;

// Written by hand because the canvas goes through visual::required and the rectangle through
// visual::rectArg rather than the generic adapters; argument 3 is PaintDefault.
void BG_PaintTo(NativeCall& c) {
    BG& m = self<BG>(c);
    m.PaintTo(&visual::required<vcl::TCanvas>(c, 1), visual::rectArg(c, 2), c.boolArg(3));
}

// The shared rows kAlphaBlend<BG> and kEnabled<BG> become rows bound to this manager's own fields.
const MemberDecl kBackground[] = {
    method("Procedure PaintTo( ACanvas : TCanvas; ARect : TRect; PaintDefault : Boolean)",
           BG_PaintTo),
    kAlphaBlend<BG>,
    KS_SUB("AlphaImage", "TBitmap", &BG::AlphaImage),
    KS_FIELD("BlendAlpha", "Integer", &BG::BlendAlpha),
    KS_FIELD("BlendMode", "TBlendMode", &BG::BlendMode),
    KS_FIELD("Caption", "WideString", &BG::Caption),
    KS_FIELD("CaptionAlignment", "TAlignment", &BG::CaptionAlignment),
    KS_FIELD("CaptionShow", "Boolean", &BG::CaptionShow),
    KS_FIELD("CaptionShowOnlyWhenEmpty", "Boolean", &BG::CaptionShowOnlyWhenEmpty),
    KS_FIELD("CaptionSingleLine", "Boolean", &BG::CaptionSingleLine),
    KS_FIELD("CaptionVertAlignment", "TVertAlignment", &BG::CaptionVertAlignment),
    kEnabled<BG>,
    KS_SUB("Image", "TBitmap", &BG::Image),
    KS_FIELD("OffsetTrack", "Boolean", &BG::OffsetTrack),
    KS_FIELD("OffsetX", "Integer", &BG::OffsetX),
    KS_FIELD("OffsetY", "Integer", &BG::OffsetY),
    KS_MANAGER_PUB("OwnerList"),
    KS_FIELD("Tile", "Boolean", &BG::Tile),
    KS_FIELD("Transparent", "Boolean", &BG::Transparent),
};

// --- TLVCellSize, TLVCellSizes -------------------------------------------------------

using CS = TEasyCellSize;
using CSS = TEasyCellSizes;

// Width and Height come from the getters that visual::rows shares across classes; SetSize is the
// row that changes both.
const MemberDecl kCellSize[] = {
    KS_M("Procedure SetSize( AWidth, AHeight : Integer)", &CS::SetSize),
    KS_FIELD("AutoSize", "Boolean", &CS::AutoSize),
    visual::rows::kHeight<CS>,
    KS_MANAGER_PUB("OwnerList"),
    visual::rows::kWidth<CS>,
};

// Assigning a cell size copies the one given into the list's own; nil
// changes nothing.
template <auto G> void cellSizeWrite(NativeCall& c) {
    // G is a member function of TEasyCellSizes that returns one of the list's own cell-size
    // objects, so the target is always the list's object and never the one the script passed.
    CS* target = (self<CSS>(c).*G)();
    const CS* source = objectArg<CS>(c, 1);
    // Assigning nil, or assigning a size to itself (Report := Report), leaves the target
    // untouched.
    if (!source || source == target) return;
    // Values are copied, not the object: after Report := Icon, Report is still the list's own
    // object, now with Icon's AutoSize, Width and Height.
    target->AutoSize = source->AutoSize;
    target->SetSize(source->Width(), source->Height());
}
// Reads give the list's own object through visual::owned<G>, and writes copy values into it
// through cellSizeWrite.
#define KS_CELL(Name, G)                                                                           \
    ::scriptapi::property(Name, "TLVCellSize", 0, &visual::owned<G>, &cellSizeWrite<G>)

const MemberDecl kCellSizes[] = {
    KS_CELL("FilmStrip", &CSS::FilmStrip), KS_CELL("Icon", &CSS::Icon),
    KS_CELL("SmallIcon", &CSS::SmallIcon), KS_CELL("Grid", &CSS::Grid),
    KS_CELL("Thumbnail", &CSS::Thumbnail), KS_CELL("Tile", &CSS::Tile),
    KS_CELL("List", &CSS::List),           KS_MANAGER_PUB("OwnerList"),
    KS_CELL("Report", &CSS::Report),
};

// --- TLVCheckManager -----------------------------------------------------------------

using CM = TEasyCheckManager;

// CheckedToArray returns its items as a handle array through returnItems, and each Group or Item
// parameter is checked against this manager's list.
const MemberDecl kCheck[] = {
    KS_MM("Function CheckedToArray : TLVItemArray", &CM::CheckedToArray),
    KS_MM("Procedure CheckAll", &CM::CheckAll),
    KS_MM("Procedure CheckAllInGroup( Group : TLVGroup)", &CM::CheckAllInGroup),
    KS_MM("Function First : TLVItem", &CM::First),
    KS_MM("Function FirstInGroup( Group : TLVGroup) : TLVItem", &CM::FirstInGroup),
    KS_MM("Function Next( Item : TLVItem) : TLVItem", &CM::Next),
    KS_MM("Function NextInGroup( Item : TLVItem) : TLVItem", &CM::NextInGroup),
    KS_MM("Procedure DeleteChecked", &CM::DeleteChecked),
    KS_MM("Procedure UnCheckAll", &CM::UnCheckAll),
    KS_MM("Procedure UnCheckAllInGroup( Group : TLVGroup)", &CM::UnCheckAllInGroup),
    visual::rows::kCount<CM>,
    KS_MANAGER_PUB("OwnerList"),
};

// --- TLVHeaderDragManager, TLVDragManager --------------------------------------------

using HDM = TEasyHeaderDragManager;
using DM = TEasyOLEDragManager;

// Holds only fields; the auto-scroll rows are the shared templates made for this manager.
const MemberDecl kHeaderDrag[] = {
    kAutoScroll<HDM>,
    kAutoScrollAccelerator<HDM>,
    kAutoScrollDelay<HDM>,
    kAutoScrollMargin<HDM>,
    kAutoScrollTime<HDM>,
    KS_FIELD("DragCursor", "TCursor", &HDM::DragCursor),
    KS_FIELD("EnableDragImage", "Boolean", &HDM::EnableDragImage),
    kMouseButton<HDM>,
    KS_MANAGER_PUB("OwnerList"),
};

// Its class table names TLVHeaderDragManager as its parent, and this table lists only the rows it
// adds. DragItem and DropTarget are read-only, so the only item a script hands over is
// InitializeDrag's HitItem, which is checked.
const MemberDecl kDrag[] = {
    KS_MM("Procedure FinalizeDrag( KeyState : TKeyStates)", &DM::FinalizeDrag),
    KS_MM("Function InitializeDrag( HitItem : TLVItem; WindowPoint : TPoint; KeyState : "
          "TKeyStates) : Boolean",
          &DM::InitializeDrag),
    KS_FIELD("DragAnchorPt", "TPoint", &DM::DragAnchorPt),
    KS_RO("DragItem", "TLVItem", &DM::DragItem),
    KS_RO("DragTarget", "Boolean", &DM::DragTarget),
    KS_RO("DropTarget", "TLVItem", &DM::DropTarget),
    KS_FIELD("DragImageHeight", "Integer", &DM::DragImageHeight),
    KS_FIELD("DragImageWidth", "Integer", &DM::DragImageWidth),
    kEnabled<DM>,
    KS_FIELD("HilightDropTarget", "Boolean", &DM::HilightDropTarget),
};

// --- TLVEditManager ------------------------------------------------------------------

using EM = TEasyEditManager;

// The script's EndEdit takes the text, as Enter does.
void EM_EndEdit(NativeCall& c) {
    // The script declaration has no parameter, so true is always passed.
    self<EM>(c).EndEdit(true);
}

// BeginEdit checks both Item and Column against the list, so editing cannot start on another
// list's item.
const MemberDecl kEdit[] = {
    KS_MM("Procedure BeginEdit( Item : TLVItem; Column : TLVColumn)", &EM::BeginEdit),
    method("Procedure EndEdit", EM_EndEdit),
    KS_RO("Editing", "Boolean", &EM::Editing),
    KS_RO("EditItem", "TLVItem", &EM::EditItem),
    KS_FIELD("AutoEditDelayTime", "Integer", &EM::AutoEditDelayTime),
    kColor<EM>,
    kEnabled<EM>,
    visual::rows::kFont<EM>,
    KS_MANAGER_PUB("OwnerList"),
    KS_FIELD("TabMoveFocus", "Boolean", &EM::TabMoveFocus),
};

// --- TLVHotTrackManager --------------------------------------------------------------

using HT = TEasyHotTrackManager;

// Holds plain fields only; scripts write them with no setter involved.
const MemberDecl kHotTrack[] = {
    kColor<HT>,
    kEnabled<HT>,
    KS_FIELD("Cursor", "TCursor", &HT::Cursor),
    KS_FIELD("GroupTrack", "THotTrackRectGroups", &HT::GroupTrack),
    KS_FIELD("ItemTrack", "THotTrackRectItems", &HT::ItemTrack),
    KS_FIELD("OnlyFocused", "Boolean", &HT::OnlyFocused),
    KS_MANAGER_PUB("OwnerList"),
    KS_FIELD("Underline", "Boolean", &HT::Underline),
};

// --- TLVIncrementalSearchManager -----------------------------------------------------

using IS = TEasyIncrementalSearchManager;

// ClearSearch and ResetSearch take no arguments, so they go through KS_M rather than the
// owner-checked KS_MM.
const MemberDecl kSearch[] = {
    KS_M("Procedure ClearSearch", &IS::ClearSearch),
    KS_M("Procedure ResetSearch", &IS::ResetSearch),
    KS_FIELD("State", "TIncrementalSearchStates", &IS::State),
    KS_FIELD("Direction", "TIncrementalSearchDir", &IS::Direction),
    kEnabled<IS>,
    KS_FIELD("ItemType", "TIncrementalSearchItemType", &IS::ItemType),
    KS_MANAGER_PUB("OwnerList"),
    KS_FIELD("ResetTime", "Integer", &IS::ResetTime),
    KS_FIELD("StartType", "TIncrementalSearchStart", &IS::StartType),
};

// --- TLVScrollbarManager -------------------------------------------------------------

using SB = TEasyScrollbarManager;

// AnOffsetX and AnOffsetY are var parameters, so the script's current values are loaded first,
// then passed to ValidateOffsets as references.
void SB_ValidateOffsets(NativeCall& c) {
    const SB& m = self<SB>(c);
    int x = loadVar<std::int32_t>(c, 1), y = loadVar<std::int32_t>(c, 2);
    m.ValidateOffsets(x, y);
    // Whatever ValidateOffsets leaves in x and y is written back into the script's variables,
    // converted to the 32-bit Integer the script stores.
    storeVar<std::int32_t>(c, 1, x);
    storeVar<std::int32_t>(c, 2, y);
}

// OffsetX and OffsetY are read-write through setter methods, while the fields at the end of the
// table are written directly.
const MemberDecl kScrollbar[] = {
    KS_M("Procedure ReCalculateScrollbars( Redraw : Boolean; Force : Boolean)",
         &SB::ReCalculateScrollbars),
    KS_M("Procedure Scroll( DeltaX, DeltaY : Integer)", &SB::Scroll),
    KS_M("Procedure SetViewRect( AViewRect : TRect; InvalidateWindow : Boolean)", &SB::SetViewRect),
    method("Procedure ValidateOffsets( var AnOffsetX, AnOffsetY : Integer)", SB_ValidateOffsets),
    KS_M("Function ViewableViewportRect : TRect", &SB::ViewableViewportRect),
    KS_RO("HorzBarVisible", "Boolean", &SB::HorzBarVisible),
    KS_RO("Line", "Integer", &SB::Line),
    KS_RO("MaxOffsetX", "Integer", &SB::MaxOffsetX),
    KS_RO("MaxOffsetY", "Integer", &SB::MaxOffsetY),
    KS_RW("OffsetX", "Integer", &SB::OffsetX, &SB::SetOffsetX),
    KS_RW("OffsetY", "Integer", &SB::OffsetY, &SB::SetOffsetY),
    KS_MANAGER_PUB("OwnerList"),
    KS_RO("Rebuilding", "Boolean", &SB::Rebuilding),
    KS_RO("VertBarVisible", "Boolean", &SB::VertBarVisible),
    KS_RO("ViewHeight", "Integer", &SB::ViewHeight),
    KS_RO("ViewRect", "TRect", &SB::ViewRect),
    KS_RO("ViewWidth", "Integer", &SB::ViewWidth),
    KS_FIELD("HorzEnabled", "Boolean", &SB::HorzEnabled),
    KS_FIELD("SnapHorzView", "Boolean", &SB::SnapHorzView),
    KS_FIELD("VertEnabled", "Boolean", &SB::VertEnabled),
};

// --- TLVSelectionManager -------------------------------------------------------------

using SM = TEasySelectionManager;

// FocusedItem goes through SetFocusedItem rather than a field write, and its argument is
// owner-checked first. A nil argument is passed on to the setter.
void SM_FocusedItem_Write(NativeCall& c) {
    SM& m = self<SM>(c);
    m.SetFocusedItem(ownArg<TEasyItem>(c, 1, m.OwnerList()));
}

// AnchorItem, FocusedColumn and FocusedGroup are written straight into their fields after the
// owner check, while FocusedItem goes through its setter. SelectedToArray returns a handle array.
const MemberDecl kSelection[] = {
    KS_MM("Function SelectedToArray : TLVItemArray", &SM::SelectedToArray),
    KS_MM("Procedure ClearAll", &SM::ClearAll),
    KS_MM("Procedure ClearAllExcept( Item : TLVItem)", &SM::ClearAllExcept),
    KS_MM("Function First : TLVItem", &SM::First),
    KS_MM("Function FirstInGroup( Group : TLVGroup) : TLVItem", &SM::FirstInGroup),
    KS_MM("Procedure FocusFirst", &SM::FocusFirst),
    KS_MM("Procedure DecMultiChangeCount", &SM::DecMultiChangeCount),
    KS_MM("Procedure DeleteSelected( SelectPrevItem : Boolean)", &SM::DeleteSelected),
    KS_MM("Procedure GroupSelectBeginUpdate", &SM::GroupSelectBeginUpdate),
    KS_MM("Procedure GroupSelectEndUpdate", &SM::GroupSelectEndUpdate),
    KS_MM("Procedure IncMultiChangeCount", &SM::IncMultiChangeCount),
    KS_MM("Procedure InvalidateVisibleSelected( ValidateWindow : Boolean)",
          &SM::InvalidateVisibleSelected),
    KS_MM("Procedure Invert", &SM::Invert),
    KS_MM("Function Next( Item : TLVItem) : TLVItem", &SM::Next),
    KS_MM("Function NextInGroup( Group : TLVGroup; Item : TLVItem) : TLVItem", &SM::NextInGroup),
    KS_MM("Procedure SelectAll", &SM::SelectAll),
    KS_MM("Procedure SelectFirst", &SM::SelectFirst),
    KS_MM("Procedure SelectGroupItems( Group : TLVGroup; ClearOtherItems : Boolean)",
          &SM::SelectGroupItems),
    KS_MM("Procedure SelectRange( FromItem, ToItem : TLVItem; RectSelect : Boolean; ClearFirst : "
          "Boolean)",
          &SM::SelectRange),
    KS_MM("Procedure SelectRect( ViewportSelRect : TRect; ClearFirst : Boolean)", &SM::SelectRect),
    KS_PART("AnchorItem", "TLVItem", &SM::AnchorItem),
    visual::rows::kCount<SM>,
    KS_PART("FocusedColumn", "TLVColumn", &SM::FocusedColumn),
    ::scriptapi::property("FocusedItem", "TLVItem", 0, &visual::call<&SM::FocusedItem>,
                          SM_FocusedItem_Write),
    KS_PART("FocusedGroup", "TLVGroup", &SM::FocusedGroup),
    KS_RO("Selecting", "Boolean", &SM::Selecting),
    KS_MANAGER_PUB("OwnerList"),
    kAlphaBlend<SM>,
    KS_FIELD("AlphaBlendSelRect", "Boolean", &SM::AlphaBlendSelRect),
    kAutoScroll<SM>,
    kAutoScrollAccelerator<SM>,
    kAutoScrollDelay<SM>,
    kAutoScrollMargin<SM>,
    kAutoScrollTime<SM>,
    KS_FIELD("BlendAlphaImage", "Byte", &SM::BlendAlphaImage),
    KS_FIELD("BlendAlphaSelRect", "Byte", &SM::BlendAlphaSelRect),
    KS_FIELD("BlendAlphaTextRect", "Byte", &SM::BlendAlphaTextRect),
    KS_FIELD("BlendColorSelRect", "TColor", &SM::BlendColorSelRect),
    KS_FIELD("BlendIcon", "Boolean", &SM::BlendIcon),
    KS_FIELD("BlurAlphaBkGnd", "Boolean", &SM::BlurAlphaBkGnd),
    KS_FIELD("BorderColor", "TColor", &SM::BorderColor),
    KS_FIELD("BorderColorSelRect", "TColor", &SM::BorderColorSelRect),
    kColor<SM>,
    kEnabled<SM>,
    KS_FIELD("EnableDragSelect", "Boolean", &SM::EnableDragSelect),
    KS_FIELD("ForceDefaultBlend", "Boolean", &SM::ForceDefaultBlend),
    KS_FIELD("FullCellPaint", "Boolean", &SM::FullCellPaint),
    KS_FIELD("FullItemPaint", "Boolean", &SM::FullItemPaint),
    KS_FIELD("FullRowSelect", "Boolean", &SM::FullRowSelect),
    KS_FIELD("Gradient", "Boolean", &SM::Gradient),
    KS_FIELD("GradientColorBottom", "TColor", &SM::GradientColorBottom),
    KS_FIELD("GradientColorTop", "TColor", &SM::GradientColorTop),
    KS_FIELD("GroupSelections", "Boolean", &SM::GroupSelections),
    KS_FIELD("InactiveBorderColor", "TColor", &SM::InactiveBorderColor),
    KS_FIELD("InactiveColor", "TColor", &SM::InactiveColor),
    KS_FIELD("InactiveTextColor", "TColor", &SM::InactiveTextColor),
    kMouseButton<SM>,
    KS_FIELD("MouseButtonSelRect", "TMouseButtonsEx", &SM::MouseButtonSelRect),
    KS_FIELD("MultiSelect", "Boolean", &SM::MultiSelect),
    KS_FIELD("PopupMode", "Boolean", &SM::PopupMode),
    KS_FIELD("RectSelect", "Boolean", &SM::RectSelect),
    KS_FIELD("ResizeGroupOnFocus", "Boolean", &SM::ResizeGroupOnFocus),
    KS_FIELD("RoundRect", "Boolean", &SM::RoundRect),
    KS_FIELD("RoundRectRadius", "Byte", &SM::RoundRectRadius),
    KS_FIELD("TextColor", "TColor", &SM::TextColor),
    KS_FIELD("UseFocusRect", "Boolean", &SM::UseFocusRect),
};

// --- TLVSortManager ------------------------------------------------------------------

using SO = TEasySortManager;

// ReGroup's Column is checked against this manager's list, so regrouping by another list's column
// raises.
const MemberDecl kSort[] = {
    KS_MM("Procedure BeginUpdate", &SO::BeginUpdate),
    KS_MM("Procedure EndUpdate", &SO::EndUpdate),
    KS_MM("Procedure ReGroup( Column : TLVColumn)", &SO::ReGroup),
    KS_MM("Procedure SortAll( Force : Boolean)", &SO::SortAll),
    KS_MANAGER_PUB("OwnerList"),
    KS_FIELD("Algorithm", "TSortAlgorithm", &SO::Algorithm),
    KS_FIELD("AutoRegroup", "Boolean", &SO::AutoRegroup),
    KS_FIELD("AutoSort", "Boolean", &SO::AutoSort),
    KS_FIELD("LockoutSort", "Boolean", &SO::LockoutSort),
};

// --- TLVAlphaBlender -----------------------------------------------------------------

using AB = TEasyAlphaBlender;

// The list-view argument is taken as given, without the owner check that KS_MM rows make.
void AB_BasicBlend(NativeCall& c) {
    AB& b = self<AB>(c);
    // The Byte is narrowed with static_cast, so only the low 8 bits reach the blender: an Integer
    // of 300 arrives as 44.
    b.BasicBlend(objectArg<TCustomEasyListview>(c, 1), objectArg<vcl::TCanvas>(c, 2),
                 visual::rectArg(c, 3), static_cast<vcl::TColor>(c.intArg(4)),
                 static_cast<std::uint8_t>(c.intArg(5)), c.boolArg(6));
}
// Blend's five arguments are taken as given, in order, with no owner check.
void AB_Blend(NativeCall& c) {
    AB& b = self<AB>(c);
    b.Blend(objectArg<TCustomEasyListview>(c, 1), objectArg<rtl::TObject>(c, 2),
            objectArg<vcl::TCanvas>(c, 3), visual::rectArg(c, 4), objectArg<vcl::TBitmap>(c, 5));
}
// The three var parameters are loaded before the call, so GetBlendParams starts from the script's
// current values rather than from zero.
void AB_GetBlendParams(NativeCall& c) {
    AB& b = self<AB>(c);
    std::uint8_t alpha = loadVar<std::uint8_t>(c, 3);
    vcl::TColor color = loadVar<std::int32_t>(c, 4);
    bool doBlend = loadVar<std::uint8_t>(c, 5) != 0;
    b.GetBlendParams(objectArg<TCustomEasyListview>(c, 1), objectArg<rtl::TObject>(c, 2), alpha,
                     color, doBlend);
    storeVar<std::uint8_t>(c, 3, alpha);
    storeVar<std::int32_t>(c, 4, color);
    // The Boolean is stored as one byte, 1 for true and 0 for false, matching how it was read
    // above (any non-zero byte counts as true).
    storeVar<std::uint8_t>(c, 5, doBlend ? 1 : 0);
}

// Methods only; each one is adapted by hand because of its var or mixed object parameters.
const MemberDecl kBlender[] = {
    method("Procedure BasicBlend( Listview : TListView; ACanvas : TCanvas; ViewportRect : TRect; "
           "Color : TColor; Alpha : Byte; UseScrollPostion : Boolean)",
           AB_BasicBlend),
    method("Procedure Blend( Listview : TListView; Obj : TObject; ACanvas : TCanvas; ViewportRect "
           ": TRect; Image : TBitmap)",
           AB_Blend),
    method("Procedure GetBlendParams( Listview : TListView; Obj : TObject; var BlendAlpha : Byte; "
           "var BlendColor : TColor; var DoBlend : Boolean)",
           AB_GetBlendParams),
};

// --- TLVHintInfo ---------------------------------------------------------------------

using HI = TEasyHintInfo;

// The hint window's canvas, while a handler draws the hint.
void HI_Canvas_Read(NativeCall& c) {
    // The canvas is returned through visual::returnOwned, in the same way as the other sub-objects
    // the program owns.
    visual::returnOwned(c, self<HI>(c).Canvas);
}
void HI_Canvas_Write(NativeCall& c) {
    // Stores the given canvas pointer into the hint info as is, without the owner check or a copy.
    self<HI>(c).Canvas = objectArg<vcl::TCanvas>(c, 1);
}

// Apart from Canvas, every row is a plain field read and written directly.
const MemberDecl kHintInfo[] = {
    ::scriptapi::property("Canvas", "TCanvas", 0, HI_Canvas_Read, HI_Canvas_Write),
    kColor<HI>,
    KS_FIELD("CursorPos", "TPoint", &HI::CursorPos),
    KS_FIELD("Bounds", "TRect", &HI::Bounds),
    KS_FIELD("HideTimeout", "Integer", &HI::HideTimeout),
    KS_FIELD("HintType", "THintType", &HI::HintType),
    KS_FIELD("MaxWidth", "Integer", &HI::MaxWidth),
    KS_FIELD("ReshowTimeout", "Integer", &HI::ReshowTimeout),
    KS_FIELD("Text", "WideString", &HI::Text),
    KS_FIELD("WindowPos", "TPoint", &HI::WindowPos),
};

} // namespace

// Built on the first call as a function-local static, then returned by reference on every call. It
// has the same shape as the tables that KS_LV_TABLE builds below.
const ClassTable& backgroundManagerTable() {
    static const ClassTable t{
        "TLVBackgroundManager", "TPersistent", &BG::staticClassInfo, kBackground, nullptr, {}};
    return t;
}

} // namespace scriptapi::lvbind

namespace scriptapi::lvbind {

// Each use defines a function that builds its ClassTable once and returns the same object on every
// call. Runtime supplies the class info that links script objects to the C++ class.
#define KS_LV_TABLE(Fn, Name, Parent, Runtime, Members)                                            \
    const ClassTable& Fn() {                                                                       \
        static const ClassTable t{Name, Parent, &Runtime::staticClassInfo, Members, nullptr, {}};  \
        return t;                                                                                  \
    }

// Every table here has TPersistent as its parent, except TLVDragManager, whose parent is
// TLVHeaderDragManager.
KS_LV_TABLE(cellSizeTable, "TLVCellSize", "TPersistent", CS, kCellSize)
KS_LV_TABLE(cellSizesTable, "TLVCellSizes", "TPersistent", CSS, kCellSizes)
KS_LV_TABLE(checkManagerTable, "TLVCheckManager", "TPersistent", CM, kCheck)
KS_LV_TABLE(headerDragManagerTable, "TLVHeaderDragManager", "TPersistent", HDM, kHeaderDrag)
KS_LV_TABLE(dragManagerTable, "TLVDragManager", "TLVHeaderDragManager", DM, kDrag)
KS_LV_TABLE(editManagerTable, "TLVEditManager", "TPersistent", EM, kEdit)
KS_LV_TABLE(hotTrackManagerTable, "TLVHotTrackManager", "TPersistent", HT, kHotTrack)
KS_LV_TABLE(incrementalSearchManagerTable, "TLVIncrementalSearchManager", "TPersistent", IS,
            kSearch)
KS_LV_TABLE(scrollbarManagerTable, "TLVScrollbarManager", "TPersistent", SB, kScrollbar)
KS_LV_TABLE(selectionManagerTable, "TLVSelectionManager", "TPersistent", SM, kSelection)
KS_LV_TABLE(sortManagerTable, "TLVSortManager", "TPersistent", SO, kSort)
KS_LV_TABLE(alphaBlenderTable, "TLVAlphaBlender", "TPersistent", AB, kBlender)
KS_LV_TABLE(hintInfoTable, "TLVHintInfo", "TPersistent", HI, kHintInfo)

#undef KS_LV_TABLE

} // namespace scriptapi::lvbind
