/*
 * Lets Pascal scripts use the ID-based virtual list control, its header and its columns.
 * CompileImport declares the ID types, forward declarations, classes and event types in an order
 * where each declaration names only types already known, and ExecImport binds the same three class
 * tables to their handlers. Every list member goes through list<Name>, which checks the object's
 * run-time class before any argument is read. Header and column members reach their object through
 * self<>. Headers and columns are handed out with returnOwned or flagged program-owned, and ID,
 * index and column results are copied into new script arrays.
 */
#include "scriptapi/program/psimport_virtuallist.h"

#include "media/virtuallist.h"
#include "scriptapi/platform/visualcells.h"

// Event parameters of the virtual list: the sender as its handle, the image
// list a handler answers.
namespace scriptapi::eventdetail {
// An explicit specialization has to be declared before any use that would instantiate Cell for
// that type, so these two come ahead of the binding headers included below.
template <> struct Cell<media::TVirtualList*> : ObjectCell<media::TVirtualList> {};
template <> struct Cell<vcl::TCustomImageList*> : ObjectCell<vcl::TCustomImageList> {};
} // namespace scriptapi::eventdetail

#include "scriptapi/program/psimport_virtuallist_common.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/pascal/types.h"
#include "platform/pascal/value.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace scriptapi {

namespace {

using namespace visual;
using media::TVirtualColumn;
using media::TVirtualHeader;
using media::TVirtualList;
using pascal::NativeCall;
using VC = TVirtualColumn;
using VH = TVirtualHeader;
using VL = TVirtualList;

// A member's name as a template argument, for the error that names it.
template <std::size_t N> struct MemberName {
    // N counts the literal's terminating NUL, so "Header" gives N = 7 and text keeps the
    // terminator for QLatin1String.
    char text[N];
    // The constexpr constructor lets a string literal serve as a class-type template argument,
    // with N deduced from the literal. Each distinct name makes its own instantiation of list<>
    // and the helpers built on it.
    constexpr MemberName(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// The list a TVirtualList member works on. The file list is a TVirtualList
// to scripts but another tree control at run time: the members of the
// virtual list's rows, columns, events and options do not exist on it, and
// calling one is a script error that names the member.
template <MemberName Name> VL& list(const NativeCall& c) {
    // Argument 0 is the object the script called the member on.
    rtl::TObject* o = objectOf(c.objArg(0));
    if (!o) raiseNilObject();
    // Succeeds for a TVirtualList or any class derived from it.
    if (auto* l = dynamic_cast<VL*>(o)) return *l;
    // A tree control that is not a virtual list gets a message naming both the member and the
    // run-time class, for example "TVirtualList.AddItem is not available on a " followed by
    // ClassName().
    if (dynamic_cast<vtree::TBaseVirtualTree*>(o))
        throw rtl::EInvalidOperation(QStringLiteral("TVirtualList.%1 is not available on a %2")
                                         .arg(QLatin1String(Name.text), o->ClassName()));
    // Any other class falls to the generic wrong-class error.
    raiseWrongClass();
}

// A short name for ValOf; every list helper below converts in Wide mode.
template <class T, class Mode> using Arg = ValOf<T, Mode>;

// A TVirtualList method or read helper over a member function: the object
// checked as above, the arguments and the result as call<> passes them.
template <MemberName Name, auto M, std::size_t... I>
void onListWith(NativeCall& c, std::index_sequence<I...>) {
    using F = Fn<decltype(M)>;
    using Args = typename F::Args;
    // The class check runs before any argument is converted, so a file list raises the
    // member-named error even when the arguments are bad.
    VL& l = list<Name>(c);
    // Script argument I + 1 feeds C++ parameter I, because argument 0 is the object. For
    // AddItem(ID), the ID is script argument 1.
    if constexpr (std::is_void_v<typename F::Ret>) {
        (l.*M)(Arg<std::tuple_element_t<I, Args>, Wide>::arg(c, int(I) + 1)...);
    } else {
        // decltype(auto) keeps a reference result as a reference, so ret receives the member's own
        // value and no copy is made here.
        decltype(auto) r = (l.*M)(Arg<std::tuple_element_t<I, Args>, Wide>::arg(c, int(I) + 1)...);
        Arg<typename F::Ret, Wide>::ret(c, r);
    }
}
template <MemberName Name, auto M> void onList(NativeCall& c) {
    // One index per parameter of M; a member with no parameters expands to an empty argument list.
    onListWith<Name, M>(c, std::make_index_sequence<Fn<decltype(M)>::arity>{});
}

// Event properties are the list's event fields.
template <MemberName Name, auto F> void eventRead(NativeCall& c) {
    // Returns the current handler stored in the list's event field F.
    returnEvent(c, list<Name>(c).*F);
}
template <MemberName Name, auto F> void eventWrite(NativeCall& c) {
    // The list is checked before argument 1 is read.
    VL& l = list<Name>(c);
    using E = std::remove_cvref_t<decltype(l.*F)>;
    // E is the field's own type with const and reference removed, so eventArg converts script
    // argument 1 to exactly the handler type the field stores.
    l.*F = eventArg<E>(c, 1);
}

// A copied array of integers (TIDsArray, TIndexesArray) as the result.
template <class T> void returnIntegers(NativeCall& c, const std::vector<T>& v) {
    // The copy is a raw memcpy into a script array whose elements are 4 bytes wide (TItemID is
    // Integer, TItemIndex is Cardinal), so T must have that width.
    static_assert(sizeof(T) == 4);
    // The element type comes from the declared result type of the script signature, and the array
    // gets v.size() elements.
    void* arr = pascal::dynNew(c.sig->result->base, v.size());
    // dynNew reports failure through the kOutOfMemory sentinel, not through a null pointer.
    if (arr == pascal::kOutOfMemory) throw rtl::EOutOfMemory(QStringLiteral("Out of memory"));
    // An empty vector may give a null data() pointer, so an empty result is only allocated and
    // never copied into.
    if (!v.empty()) std::memcpy(arr, v.data(), v.size() * sizeof(T));
    // The script receives the new array through the result slot.
    c.result->p = arr;
}
// A copied array of the header's columns; the columns stay the header's.
void returnColumns(NativeCall& c, const media::TVirtualColumnArray& v) {
    // Handles are 32-bit, so the column array can reuse returnIntegers' 4-byte copy.
    std::vector<std::uint32_t> handles;
    handles.reserve(v.size());
    for (TVirtualColumn* col : v) {
        // Each column is flagged program-owned before its handle goes into the array.
        col->setProgramOwned(true);
        handles.push_back(col->requireHandle());
    }
    returnIntegers(c, handles);
}

// M takes no arguments; the vector it returns is copied into a new script array.
template <MemberName Name, auto M> void ids(NativeCall& c) {
    returnIntegers(c, (list<Name>(c).*M)());
}

// A row index a script hands in goes to the list as it is: an index no row
// has reads False or -1 and changes nothing there, so a script may walk the
// rows with IndexToID until it answers -1.
media::TItemIndex rowIndex(const NativeCall& c, int k) {
    // The value goes through only a cast, with no range check here.
    return static_cast<media::TItemIndex>(c.intArg(k));
}

// Indexed states: the index is argument 1 on reading; on writing the value
// is argument 1 and the index argument 2.
template <MemberName Name, bool (VL::*G)(media::TItemID) const> void byIDRead(NativeCall& c) {
    // Reading takes the item ID from script argument 1.
    c.returnBool((list<Name>(c).*G)(static_cast<media::TItemID>(c.intArg(1))));
}
// For SelectedID[5] := True the script passes True as argument 1 and 5 as argument 2, so the
// setter receives (5, True).
template <MemberName Name, void (VL::*S)(media::TItemID, bool)> void byIDWrite(NativeCall& c) {
    (list<Name>(c).*S)(static_cast<media::TItemID>(c.intArg(2)), c.boolArg(1));
}
template <MemberName Name, bool (VL::*G)(media::TItemIndex) const> void byIndexRead(NativeCall& c) {
    c.returnBool((list<Name>(c).*G)(rowIndex(c, 1)));
}
// Same order as byIDWrite, with the index passed unchanged through rowIndex.
template <MemberName Name, void (VL::*S)(media::TItemIndex, bool)>
void byIndexWrite(NativeCall& c) {
    (list<Name>(c).*S)(rowIndex(c, 2), c.boolArg(1));
}

// InsertItem at an index no row has makes the new row the first one.
void TVirtualList_InsertItem(NativeCall& c) {
    // Index is argument 1 and ID is argument 2, matching the script declaration. The list's answer
    // comes back as an integer.
    c.returnInt(
        list<"InsertItem">(c).InsertItem(rowIndex(c, 1), static_cast<media::TItemID>(c.intArg(2))));
}
// These index members are written out by hand, not routed through onList, so their index takes
// rowIndex's unchecked path.
void TVirtualList_DeleteIndex(NativeCall& c) {
    c.returnBool(list<"DeleteIndex">(c).DeleteIndex(rowIndex(c, 1)));
}
void TVirtualList_IndexToID(NativeCall& c) {
    c.returnInt(list<"IndexToID">(c).IndexToID(rowIndex(c, 1)));
}
void TVirtualList_InvalidateIndex(NativeCall& c) {
    list<"InvalidateIndex">(c).InvalidateIndex(rowIndex(c, 1));
}
void TVirtualList_Header(NativeCall& c) {
    // The list keeps the header, which goes to the script program-owned.
    returnOwned(c, list<"Header">(c).Header());
}

// The header belongs to its list: a header outliving the list would reach a
// freed tree. Create therefore answers the list's own header (program-owned,
// as Header gives it), never a second one.
void TVirtualHeader_Create(NativeCall& c) {
    // Argument 1 is the List parameter of the constructor declaration.
    auto* l = objectArg<VL>(c, 1);
    if (!l) raiseNilObject();
    // Calling Create twice on the same list gives the same header object both times.
    returnOwned(c, l->Header());
}

// A plain field of the run-time class (the column's ID).
template <class C, class T> C classOf(T C::*);
template <auto F> void fieldRead(NativeCall& c) {
    using C = decltype(classOf(F));
    // The field is returned as an integer.
    c.returnInt(self<C>(c).*F);
}
template <auto F> void fieldWrite(NativeCall& c) {
    using C = decltype(classOf(F));
    // The script integer is cast to the field's own type before it is stored.
    auto& field = self<C>(c).*F;
    field = static_cast<std::remove_reference_t<decltype(field)>>(c.intArg(1));
}

// Columns reach scripts as their header's.
template <auto M> void column(NativeCall& c) {
    using F = Fn<decltype(M)>;
    // The object is the class that owns M, which is the header for every use below.
    auto& h = self<typename F::Class>(c);
    // When M takes a parameter, script argument 1 is cast to that parameter's type, for example
    // the TColID of AddColumn or the index of ColumnFromIndex.
    if constexpr (F::arity == 0)
        returnOwned(c, (h.*M)());
    else
        returnOwned(c, (h.*M)(static_cast<std::tuple_element_t<0, typename F::Args>>(c.intArg(1))));
}
template <auto M> void columns(NativeCall& c) {
    // The header's column array is returned as handles, which returnColumns copies.
    returnColumns(c, (self<VH>(c).*M)());
}
// The new column's place is checked like a row's: 0..ColumnCount.
void TVirtualHeader_InsertColumn(NativeCall& c) {
    // Only insertion is bounds-checked here. DeleteColumnFromIndex and ColumnFromIndex pass their
    // index straight to the header.
    VH& h = self<VH>(c);
    const auto index = static_cast<media::TColIndex>(c.intArg(1));
    // With 3 columns, indexes 0 to 3 pass, and 3 appends at the end. Index 4 raises "List index
    // out of bounds (4)".
    if (index > h.ColumnCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    returnOwned(c, h.InsertColumn(index, static_cast<media::TColID>(c.intArg(2))));
}
void TVirtualColumn_Header_Read(NativeCall& c) {
    // The column's header is returned program-owned, the same way TVirtualList.Header returns it.
    returnOwned(c, self<VC>(c).Header());
}

// Text is the script declaration and Name the member name that list<> puts into its error.
#define VL_M(Text, Name, Fn) method(Text, &onList<Name, Fn>)
// The reader and the writer both go through list<>, so a file list raises on reading as well as on
// writing.
#define VL_RW(Name, Type, Get, Set) property(Name, Type, 0, &onList<Name, Get>, &onList<Name, Set>)
// Property index 0, with reading and writing through the event field helpers.
#define VL_EVENT(Name, Type, Field)                                                                \
    property(Name, Type, 0, &eventRead<Name, Field>, &eventWrite<Name, Field>)
// The type string gives the value type and then the index type, and the index travels as described
// for byIDRead and byIDWrite.
#define VL_BYID(Name, Get, Set)                                                                    \
    property(Name, "Boolean TItemID", 0, &byIDRead<Name, Get>, &byIDWrite<Name, Set>)
// Same as VL_BYID, with row indexes passed through rowIndex.
#define VL_BYINDEX(Name, Get, Set)                                                                 \
    property(Name, "Boolean TItemIndex", 0, &byIndexRead<Name, Get>, &byIndexWrite<Name, Set>)

// TItem and the two array types use TItemID and TItemIndex, so those are declared first in this
// table.
const TypeDecl kIdTypes[] = {
    {"TColID", "Integer"},
    {"TColIndex", "Cardinal"},
    {"TItemID", "Integer"},
    {"TItemIndex", "Cardinal"},
    {"TItem", "record ID : TItemID; end"},
    {"TIDsArray", "array of TItemID"},
    {"TIndexesArray", "array of TItemIndex"},
};
// Declared apart from the ID types because it names TVirtualColumn. CompileImport declares it
// after the column class and before the header, whose Get*Columns functions return it.
const TypeDecl kColumnArray[] = {
    {"TVirtualColumnArray", "array of TVirtualColumn"},
};
// The signatures refer to TVirtualList, which CompileImport has forward-declared before this table
// is declared.
const TypeDecl kEventTypes[] = {
    {"TOnChangeItemEvent", "Procedure ( Sender : TVirtualList; ID : TItemID; Index : TItemIndex)"},
    {"TOnDropFiles", "Procedure ( Sender : TVirtualList; DropItemID : TItemID; DropItemIndex : "
                     "TItemIndex; Files : TWideStringList)"},
    {"TOnGetItemTextEvent", "Procedure ( Sender : TVirtualList; Column : TColIndex; ID : TItemID; "
                            "Index : TItemIndex; var Text : WideString)"},
    {"TOnGetItemImageListEvent", "Function ( Sender : TVirtualList; Column : TColIndex; ItemID : "
                                 "TItemID; ItemIndex : TItemIndex) : TImageList"},
    {"TOnGetItemImageIndexEvent", "Function ( Sender : TVirtualList; Column : TColIndex; ItemID : "
                                  "TItemID; ItemIndex : TItemIndex) : Integer"},
};

// The column members declared for scripts. ID is a plain field, read and written through fieldRead
// and fieldWrite.
const MemberDecl kColumnMembers[] = {
    // Its constructor takes the tree's own column, a type scripts do not
    // have: the compiler drops it and scripts get columns from the header.
    method("Constructor Create( List : TVirtualList; Column : TVirtualTreeColumn)", nullptr),
    KS_RW("AllowClick", "Boolean", &VC::AllowClick, &VC::SetAllowClick),
    rows::kDraggable<VC>,
    rows::kEnabled<VC>,
    KS_RW("Resizable", "Boolean", &VC::Resizable, &VC::SetResizable),
    rows::kVisible<VC>,
    rows::kAlignment<VC>,
    KS_RW("Caption", "WideString", &VC::Caption, &VC::SetCaption),
    property("ID", "TColID", 0, &fieldRead<&VC::ID>, &fieldWrite<&VC::ID>),
    KS_RW("Index", "Integer", &VC::Index, &VC::SetIndex),
    KS_RW("Position", "Cardinal", &VC::Position, &VC::SetPosition),
    KS_RW("Width", "Cardinal", &VC::Width, &VC::SetWidth),
    property("Header", "TVirtualHeader", 1, TVirtualColumn_Header_Read, nullptr),
    KS_RO("List", "TVirtualList", &VC::List),
};

// Create hands back the list's existing header. AddColumn and the ColumnFrom* lookups return
// columns through column<>, and InsertColumn uses its bounds-checked handler.
const MemberDecl kHeaderMembers[] = {
    method("Constructor Create( List : TVirtualList)", TVirtualHeader_Create),
    method("Function AddColumn( ID : TColID) : TVirtualColumn", &column<&VH::AddColumn>),
    method("Function InsertColumn( Index : TColIndex; ID : TColID) : TVirtualColumn",
           TVirtualHeader_InsertColumn),
    KS_M("Function DeleteColumn( Column : TVirtualColumn) : Boolean", &VH::DeleteColumn),
    KS_M("Function DeleteColumnFromID( ID : TColID) : Boolean", &VH::DeleteColumnFromID),
    KS_M("Function DeleteColumnFromIndex( Index : TColIndex) : Boolean",
         &VH::DeleteColumnFromIndex),
    KS_M("Function ColumnCount : Cardinal", &VH::ColumnCount),
    KS_M("Procedure DeleteAllColumns", &VH::DeleteAllColumns),
    method("Function ColumnFromID( ID : TColID) : TVirtualColumn", &column<&VH::ColumnFromID>),
    method("Function ColumnFromIndex( Index : TColIndex) : TVirtualColumn",
           &column<&VH::ColumnFromIndex>),
    method("Function ColumnFromPosition( Position : Cardinal) : TVirtualColumn",
           &column<&VH::ColumnFromPosition>),
    KS_M("Procedure AutoFitColumns( Animated : Boolean)", &VH::AutoFitColumns),
    method("Function GetEnabledColumns : TVirtualColumnArray", &columns<&VH::GetEnabledColumns>),
    method("Function GetDisabledColumns : TVirtualColumnArray", &columns<&VH::GetDisabledColumns>),
    method("Function GetHideColumns : TVirtualColumnArray", &columns<&VH::GetHideColumns>),
    method("Function GetVisibleColumns : TVirtualColumnArray", &columns<&VH::GetVisibleColumns>),
    KS_RW("AutoResize", "Boolean", &VH::AutoResize, &VH::SetAutoResize),
    KS_RW("ColumnResize", "Boolean", &VH::ColumnResize, &VH::SetColumnResize),
    KS_RW("DblClickResize", "Boolean", &VH::DblClickResize, &VH::SetDblClickResize),
    rows::kDraggable<VH>,
    rows::kHeight<VH>,
    rows::kVisible<VH>,
};

// Each member goes through list<> with its own name, so a file list raises a message that names
// the member. This includes BeginUpdate and EndUpdate, which are base-tree members called on the
// checked list.
const MemberDecl kListMembers[] = {
    VL_M("Function AddItem( ID : TItemID) : TItemIndex", "AddItem", &VL::AddItem),
    method("Function InsertItem( Index : TItemIndex; ID : TItemID) : TItemIndex",
           TVirtualList_InsertItem),
    VL_M("Function DeleteItem( ID : TItemID) : Boolean", "DeleteItem", &VL::DeleteItem),
    method("Function DeleteIndex( Index : TItemIndex) : Boolean", TVirtualList_DeleteIndex),
    VL_M("Procedure DeleteAllItems", "DeleteAllItems", &VL::DeleteAllItems),
    VL_M("Procedure DeleteSelectedItems", "DeleteSelectedItems", &VL::DeleteSelectedItems),
    VL_M("Procedure DeleteCheckedItems", "DeleteCheckedItems", &VL::DeleteCheckedItems),
    VL_M("Procedure DeleteHideItems", "DeleteHideItems", &VL::DeleteHideItems),
    VL_M("Procedure CheckAll", "CheckAll", &VL::CheckAll),
    VL_M("Procedure UncheckAll", "UncheckAll", &VL::UncheckAll),
    VL_M("Procedure InvertChecked", "InvertChecked", &VL::InvertChecked),
    VL_M("Procedure SelectAll", "SelectAll", &VL::SelectAll),
    VL_M("Procedure UnselectAll", "UnselectAll", &VL::UnselectAll),
    VL_M("Procedure InvertSelection", "InvertSelection", &VL::InvertSelection),
    VL_M("Procedure BeginUpdate", "BeginUpdate", &vtree::TBaseVirtualTree::BeginUpdate),
    VL_M("Procedure EndUpdate", "EndUpdate", &vtree::TBaseVirtualTree::EndUpdate),
    VL_M("Function IDToIndex( ID : TItemID) : TItemIndex", "IDToIndex", &VL::IDToIndex),
    method("Function IndexToID( Index : TItemIndex) : TItemID", TVirtualList_IndexToID),
    VL_M("Procedure InvalidateList", "InvalidateList", &VL::InvalidateList),
    VL_M("Procedure InvalidateItem( ID : TItemID)", "InvalidateItem", &VL::InvalidateItem),
    method("Procedure InvalidateIndex( Index : TItemIndex)", TVirtualList_InvalidateIndex),
    VL_M("Procedure InvalidateColumn( Column : TVirtualColumn)", "InvalidateColumn",
         &VL::InvalidateColumn),
    VL_M("Procedure InvalidateColumnIndex( ColumnIndex : Integer)", "InvalidateColumnIndex",
         &VL::InvalidateColumnIndex),
    VL_M("Function GetItemAt( X, Y : Integer) : TItemID", "GetItemAt", &VL::GetItemAt),
    VL_M("Function GetIndexAt( X, Y : Integer) : TItemIndex", "GetIndexAt", &VL::GetIndexAt),
    method("Function GetItems : TIDsArray", &ids<"GetItems", &VL::GetItems>),
    method("Function GetCheckedItems : TIDsArray", &ids<"GetCheckedItems", &VL::GetCheckedItems>),
    method("Function GetEnabledItems : TIDsArray", &ids<"GetEnabledItems", &VL::GetEnabledItems>),
    method("Function GetSelectedItems : TIDsArray",
           &ids<"GetSelectedItems", &VL::GetSelectedItems>),
    method("Function GetVisibleItems : TIDsArray", &ids<"GetVisibleItems", &VL::GetVisibleItems>),
    method("Function GetItemIndexes : TIndexesArray", &ids<"GetItemIndexes", &VL::GetItemIndexes>),
    method("Function GetCheckedItemIndexes : TIndexesArray",
           &ids<"GetCheckedItemIndexes", &VL::GetCheckedItemIndexes>),
    method("Function GetEnabledItemIndexes : TIndexesArray",
           &ids<"GetEnabledItemIndexes", &VL::GetEnabledItemIndexes>),
    method("Function GetSelectedItemIndexes : TIndexesArray",
           &ids<"GetSelectedItemIndexes", &VL::GetSelectedItemIndexes>),
    method("Function GetVisibleItemIndexes : TIndexesArray",
           &ids<"GetVisibleItemIndexes", &VL::GetVisibleItemIndexes>),
    method("Function Header : TVirtualHeader", TVirtualList_Header),
    VL_M("Function Count : Integer", "Count", &VL::Count),
    VL_M("Function CheckedCount : Integer", "CheckedCount", &VL::CheckedCount),
    VL_M("Function EnabledCount : Integer", "EnabledCount", &VL::EnabledCount),
    VL_M("Function SelectedCount : Integer", "SelectedCount", &VL::SelectedCount),
    VL_M("Function VisibleCount : Integer", "VisibleCount", &VL::VisibleCount),
    VL_EVENT("OnChangeItem", "TOnChangeItemEvent", &VL::OnChangeItem),
    VL_EVENT("OnDropFiles", "TOnDropFiles", &VL::OnDropFiles),
    VL_EVENT("OnGetItemText", "TOnGetItemTextEvent", &VL::OnGetItemText),
    VL_EVENT("OnGetItemImageList", "TOnGetItemImageListEvent", &VL::OnGetItemImageList),
    VL_EVENT("OnGetItemImageIndex", "TOnGetItemImageIndexEvent", &VL::OnGetItemImageIndex),
    VL_RW("CheckSupport", "Boolean", &VL::CheckSupport, &VL::SetCheckSupport),
    VL_RW("DropFilesSupport", "Boolean", &VL::DropFilesSupport, &VL::SetDropFilesSupport),
    VL_RW("HeaderMenuSupport", "Boolean", &VL::HeaderMenuSupport, &VL::SetHeaderMenuSupport),
    VL_RW("ImagesSupport", "Boolean", &VL::ImagesSupport, &VL::SetImagesSupport),
    VL_RW("MultiSelect", "Boolean", &VL::MultiSelect, &VL::SetMultiSelect),
    VL_RW("RadioButtons", "Boolean", &VL::RadioButtons, &VL::SetRadioButtons),
    VL_RW("ItemHeight", "Cardinal", &VL::ItemHeight, &VL::SetItemHeight),
    VL_BYID("CheckedID", &VL::CheckedID, &VL::SetCheckedID),
    VL_BYID("EnabledID", &VL::EnabledID, &VL::SetEnabledID),
    VL_BYID("SelectedID", &VL::SelectedID, &VL::SetSelectedID),
    VL_BYID("VisibleID", &VL::VisibleID, &VL::SetVisibleID),
    VL_BYINDEX("CheckedIndex", &VL::CheckedIndex, &VL::SetCheckedIndex),
    VL_BYINDEX("EnabledIndex", &VL::EnabledIndex, &VL::SetEnabledIndex),
    VL_BYINDEX("SelectedIndex", &VL::SelectedIndex, &VL::SetSelectedIndex),
    VL_BYINDEX("VisibleIndex", &VL::VisibleIndex, &VL::SetVisibleIndex),
};

// The list's own members, then the common tree properties.
const std::vector<MemberDecl>& listMembers() {
    // Built once, on the first call; C++ makes this local static initialization run only once even
    // under concurrent calls.
    static const std::vector<MemberDecl> all = [] {
        std::vector<MemberDecl> v(std::begin(kListMembers), std::end(kListMembers));
        // Appends the 53 common tree rows, which are compiled in a separate file, after the list's
        // own members.
        const std::span<const MemberDecl> tree = virtualListTreeMembers();
        v.insert(v.end(), tree.begin(), tree.end());
        return v;
    }();
    return all;
}

// Column and header tables have no factories ({}), unlike the list, which gets
// winControlFactories.
const ClassTable kColumn = {"TVirtualColumn", "TObject", &VC::staticClassInfo,
                            kColumnMembers,   nullptr,   {}};
const ClassTable kHeader = {"TVirtualHeader", "TObject", &VH::staticClassInfo,
                            kHeaderMembers,   nullptr,   {}};
const ClassTable& listTable() {
    // Kept as a function-local static because listMembers() is built at run time; this also makes
    // sure the vector exists before the table refers to it.
    static const ClassTable t = {"TVirtualList", "TWinControl", &VL::staticClassInfo,
                                 listMembers(),  nullptr,       winControlFactories<VL>};
    return t;
}

} // namespace

void TPSImport_VirtualList::CompileImport(pascal::Compiler& compiler) {
    declareTypes(compiler, kIdTypes);
    // The column members name TVirtualHeader and TVirtualList before those classes are declared,
    // so both are declared ahead of the column class.
    declareClassAhead(compiler, "TVirtualHeader");
    declareClassAhead(compiler, "TVirtualList");
    DeclareScriptClass(compiler, kColumn);
    // Comes after TVirtualColumn and before the header, whose Get*Columns functions return this
    // type.
    declareTypes(compiler, kColumnArray);
    DeclareScriptClass(compiler, kHeader);
    // Declared after the forward declaration of TVirtualList, which the signatures name, and
    // before the list class, whose event properties use them.
    declareTypes(compiler, kEventTypes);
    DeclareScriptClass(compiler, listTable());
}

// Only the three classes are bound; the declared types need no handlers.
void TPSImport_VirtualList::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kColumn);
    BindScriptClass(exec, kHeader);
    BindScriptClass(exec, listTable());
}

} // namespace scriptapi
